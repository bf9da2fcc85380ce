// BackgroundRun: the built ferrow started in a TempTree without waiting for
// it, so that a test can kill it at a moment of its choosing.
#pragma once

#include <string>

#include "testing/temp_tree.h"

namespace ferrow {

class BackgroundRun {
 public:
  // Starts ferrow in the directory below the tree's root, with drive C: on
  // the tree, the real clock, no terminal and its output thrown away.
  explicit BackgroundRun(const TempTree& tree,
                         const std::string& startDirectory = "FERROW");
  // Kills and reaps a run still going.
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  // Sends SIGKILL; a run that has ended is left alone.
  void Kill();
  // Waits for the end: true when a signal ended the run, false when it
  // exited (status() then gives its exit status).
  bool WaitKilled();
  // True when the run has ended; it is reaped then, as WaitKilled does.
  bool Ended();
  int status() const { return status_; }
  // The run's process, for signals a test sends it.
  int pid() const { return pid_; }

 private:
  // Waits with the options of waitpid and notes how the run ended.
  void Reap(int options);

  int pid_ = -1;
  bool reaped_ = false;
  bool killed_ = false;
  int status_ = -1;
};

}  // namespace ferrow
