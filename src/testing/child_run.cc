/*
 * Runs ferrow from a forked copy of the test process and passes the results back through files in
 * the tree. The child writes its report and leaves with status 0; the parent waits for that before
 * it reads and removes the files, so a partial report is not taken for a result.
 */
#include "testing/child_run.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace ferrow {

namespace {

// Where the child leaves what it saw, beside the tree's other files.
struct ReportFiles {
  explicit ReportFiles(const TempTree& tree)
      : numbers(tree.Path(".child-numbers")),
        out(tree.Path(".child-out")),
        err(tree.Path(".child-err")) {}
  std::string numbers, out, err;
};

std::string Take(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::remove(path.c_str());
  return bytes;
}

[[noreturn]] void RunAndReport(const TempTree& tree, const ChildLimits& limits,
                               const FerrowOptions& options,
                               const ReportFiles& files) {
  // The limit is set before RunFerrow because processes started afterwards inherit it.
  if (limits.fileSize != 0) {
    // The child's own report files stay far below any limit a test sets.
    const rlimit limit{limits.fileSize, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
  }
  const FerrowResult result = RunFerrow(tree, options);
  rusage usage{};
  // RUSAGE_CHILDREN counts only children already waited for, so it is read after the run. In the
  // test process itself it would also cover earlier runs.
  if (getrusage(RUSAGE_CHILDREN, &usage) != 0) _exit(3);
  // Each stream is a temporary that is flushed and closed at the end of its statement, which _exit
  // would not do.
  std::ofstream(files.out, std::ios::binary) << result.out;
  std::ofstream(files.err, std::ios::binary) << result.err;
  std::ofstream(files.numbers) << result.status << ' ' << usage.ru_maxrss;
  // No destructor or exit handler of the test process runs in the child.
  _exit(0);
}

}  // namespace

ChildRun RunFerrowInChild(const TempTree& tree, const ChildLimits& limits,
                          const FerrowOptions& options) {
  const ReportFiles files(tree);
  ChildRun run;
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "cannot fork";
    return run;
  }
  if (child == 0) RunAndReport(tree, limits, options, files);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // The message shows the raw wait status: on Linux, an exit with 2 after a failed setrlimit
  // appears as 512.
  if (waited != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the child that ran ferrow failed, status " << status;
    return run;
  }
  std::ifstream(files.numbers) >> run.result.status >> run.peakKilobytes;
  std::remove(files.numbers.c_str());
  run.result.out = Take(files.out);
  run.result.err = Take(files.err);
  return run;
}

}  // namespace ferrow
