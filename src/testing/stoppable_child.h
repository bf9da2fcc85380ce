// StoppableChild: a child process of the test that does its work until it is
// asked to stop, for a minute at most, and then hands a short report back:
// the other program of a race test.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace ferrow {

class StoppableChild {
 public:
  // The child's work: it goes on while keepGoing() is true and gives its
  // report.
  using Work =
      std::function<std::string(const std::function<bool()>& keepGoing)>;

  // Starts the work in a child process, which dies with the test.
  explicit StoppableChild(Work work);
  // Stops a child still going.
  ~StoppableChild();
  StoppableChild(const StoppableChild&) = delete;
  StoppableChild& operator=(const StoppableChild&) = delete;

  // Asks the child to stop after its current step (SIGTERM) and gives its
  // report; nothing when it could not report.
  std::optional<std::string> Stop();

 private:
  pid_t pid_ = -1;
  int report_ = -1;
};

}  // namespace ferrow
