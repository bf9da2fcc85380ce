// RecordingCommandRunner: records the command lines it is given and runs
// none; gives a fixed status. For tests.
#pragma once

#include <string>
#include <vector>

#include "os/command_runner.h"

namespace ferrow {

class RecordingCommandRunner : public CommandRunner {
 public:
  explicit RecordingCommandRunner(int status = 0) : status_(status) {}
  int Run(const std::string& commandLine) override {
    commands.push_back(commandLine);
    return status_;
  }

  std::vector<std::string> commands;

 private:
  int status_;
};

}  // namespace ferrow
