// Running a command line through the host's command interpreter.
#pragma once

#include <string>

namespace ferrow {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs the command line through /bin/sh -c and waits for its end. Gives its
  // exit status (128 + the signal number when a signal ended it). Raises 5
  // when it cannot be started, 7 when memory is short.
  virtual int Run(const std::string& commandLine) = 0;
};

class ShellCommandRunner : public CommandRunner {
 public:
  int Run(const std::string& commandLine) override;
};

// Quotes a text for the shell so that it stays one word.
std::string ShellQuote(const std::string& text);

}  // namespace ferrow
