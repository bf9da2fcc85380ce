#include "platform/signals.h"

#include <signal.h>

#include "text/run_error.h"

namespace ferrow {

namespace {

volatile sig_atomic_t stopAsked = 0;

void NoteStop(int) { stopAsked = 1; }

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = NoteStop;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls go on; the stop is taken at the next step.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal, &action, nullptr);
  }
}

void CheckInterrupt() {
  if (stopAsked == 0) return;
  // One signal stops the run once; the reaction to the stop may go on.
  stopAsked = 0;
  throw RunError(kRunInterrupted);
}

}  // namespace ferrow
