// Running a command line through the host's command interpreter.
#pragma once

#include <string>
#include <vector>

namespace ferrow {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs the command line through a shell's -c and waits for its end. Gives its
  // exit status (128 + the signal number when a signal ended it). Raises 5
  // when it cannot be started, 7 when memory is short.
  virtual int Run(const std::string& commandLine) = 0;
};

// Runs command lines through the host's shell, /bin/sh unless another is
// named.
class ShellCommandRunner : public CommandRunner {
 public:
  explicit ShellCommandRunner(std::string shell = "/bin/sh")
      : shell_(std::move(shell)) {}
  // A shell that cannot be started raises 5 with the detail "cannot run
  // <command line> (<shell>): <reason>".
  int Run(const std::string& commandLine) override;

 private:
  std::string shell_;
};

// Runs no command: keeps each command line it is given, in order, and gives
// 0 for it, for a run that is to change nothing.
class RecordedCommands : public CommandRunner {
 public:
  int Run(const std::string& commandLine) override {
    commands_.push_back(commandLine);
    return 0;
  }
  const std::vector<std::string>& commands() const { return commands_; }

 private:
  std::vector<std::string> commands_;
};

// True when the shell would find a program of that name: a name with a
// slash names an executable file itself; any other is looked for in the
// directories of PATH, as the shell looks for it. Shell built-ins and
// functions are not known here.
bool CommandOnPath(const std::string& name);

// Quotes a text for the shell so that it stays one word.
std::string ShellQuote(const std::string& text);

}  // namespace ferrow
