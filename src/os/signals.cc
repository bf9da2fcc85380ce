#include "os/signals.h"

#include <signal.h>

#include "text/run_error.h"

namespace ferrow {

namespace {

volatile sig_atomic_t stopAsked = 0;

void NoteStop(int) { stopAsked = 1; }

// A lease break: another program waits to write a file the run holds
// leased, and gets it when the run closes it, once its move is done.
void LetLeaseBreakWait(int) {}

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
  // A write past the file-size limit then fails with EFBIG, which stops the
  // run as a full disk does, with every file in a known state.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
  // A lease break is told by SIGIO, which would end the run. A handler, not
  // an ignored signal, so that the commands the run starts get SIGIO as
  // it was.
  struct sigaction leaseBreak {};
  leaseBreak.sa_handler = LetLeaseBreakWait;
  sigemptyset(&leaseBreak.sa_mask);
  leaseBreak.sa_flags = SA_RESTART;
  sigaction(SIGIO, &leaseBreak, nullptr);
  // A terminal never stops a run, which would then hold its lock and take no
  // stop signal until it is woken: a write or a mode change from the
  // background goes on, and a read there fails instead.
  sigaction(SIGTTOU, &ignore, nullptr);
  sigaction(SIGTTIN, &ignore, nullptr);
}

void CheckInterrupt() {
  // One signal stops the run once; the reaction to the stop may go on.
  if (TakeStopRequest()) throw RunError(kRunInterrupted);
}

bool TakeStopRequest() {
  if (stopAsked == 0) return false;
  stopAsked = 0;
  return true;
}

}  // namespace ferrow
