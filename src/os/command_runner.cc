#include "os/command_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "os/host_error.h"
#include "text/run_error.h"

namespace ferrow {

bool CommandOnPath(const std::string& name) {
  if (name.empty()) return false;
  const auto runnable = [](const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
  };
  if (name.find('/') != std::string::npos) return runnable(name);
  const char* path = getenv("PATH");
  // The shell's own search path when none is set.
  const std::string directories =
      path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  for (std::size_t start = 0;;) {
    const std::size_t end = directories.find(':', start);
    const std::string_view part =
        std::string_view(directories).substr(start, end - start);
    // An empty part of PATH is the working directory.
    std::string candidate(part.empty() ? std::string_view(".") : part);
    candidate.append(1, '/').append(name);
    if (runnable(candidate)) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

namespace {

// Names the command line with the shell that was to run it.
[[noreturn]] void RaiseStartFailure(const std::string& commandLine,
                                    const std::string& shell, int hostError) {
  throw RunError(hostError == ENOMEM ? kOutOfMemory : kIllegalFunctionCall)
      .With(FailureDetail("run", NamedPath(commandLine, shell), hostError));
}

// The child's side: runs the shell, or reports why it could not through the
// pipe that closes by itself when exec succeeds.
[[noreturn]] void RunShell(const std::string& shell,
                           const std::string& commandLine, int report) {
  execl(shell.c_str(), "sh", "-c", commandLine.c_str(),
        static_cast<char*>(nullptr));
  int error = errno;
  ssize_t ignored = write(report, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

}  // namespace

int ShellCommandRunner::Run(const std::string& commandLine) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0)
    RaiseStartFailure(commandLine, shell_, errno);
  // Output the program has buffered goes out before the command's.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) {
    int error = errno;
    close(report[0]);
    close(report[1]);
    RaiseStartFailure(commandLine, shell_, error);
  }
  if (child == 0) {
    close(report[0]);
    RunShell(shell_, commandLine, report[1]);
  }
  close(report[1]);

  int execError = 0;
  ssize_t got;
  do {
    got = read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) RaiseStartFailure(commandLine, shell_, errno);
  }
  if (got == static_cast<ssize_t>(sizeof execError)) {
    RaiseStartFailure(commandLine, shell_, execError);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace ferrow
