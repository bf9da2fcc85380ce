// Times a ferrow run over 10,000 tickets with the screen drawn on a real
// terminal (an 80 x 25 tmux window) against the same run with the standard
// output on /dev/null, where nothing of the screen is written. Prints the
// median of each over the repeats and their ratio.
//
//   screen_bench [tickets [repeats]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_tree.h"
#include "os/command_runner.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  double seconds = 0;
  bool ok = false;
};

// A shell command's standard output, without its final line end.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string FerrowCommand(const fs::path& root) {
  return "cd " + ferrow::ShellQuote((root / "FERROW").string()) +
         " && FERROW_DRIVE_C=" + ferrow::ShellQuote(root.string()) + " " +
         ferrow::ShellQuote(FERROW_BINARY);
}

bool Succeeded(const fs::path& root, long n, int status) {
  return status == 0 && ferrow::bench::MovedFiles(root) == n;
}

Run RunToNull(const fs::path& root, long n) {
  const std::string command =
      FerrowCommand(root) + " </dev/null >/dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const int raw = std::system(command.c_str());
  Run run;
  run.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  run.ok = Succeeded(root, n, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);
  return run;
}

// The shell in the pane times the run itself, so that starting tmux does not
// count, writes the status and the nanoseconds to a file and signals a tmux
// channel that this program waits on.
Run RunOnTerminal(const fs::path& root, long n) {
  std::random_device random;
  const std::string socket = "ferrow-bench-" + std::to_string(random());
  const fs::path timing = root / "screen-timing";
  const std::string script =
      "t0=$(date +%s%N); " + FerrowCommand(root) +
      "; s=$?; t1=$(date +%s%N); echo \"$s $((t1 - t0))\" >" +
      ferrow::ShellQuote(timing.string()) +
      "; tmux wait-for -S ferrow-done; sleep 600";
  const std::string tmux = "env -u TMUX tmux -L " + ferrow::ShellQuote(socket);
  std::system((tmux +
               " -f /dev/null new-session -d -x 80 -y 25 "
               "-e TERM=xterm-256color " +
               ferrow::ShellQuote(script))
                  .c_str());
  // A run that hangs (waiting for a key after a fatal stop) is given up.
  std::system(("timeout 600 " + tmux + " wait-for ferrow-done").c_str());
  const std::string socketPath = Output(tmux + " display -p '#{socket_path}'");
  std::system((tmux + " kill-server 2>/dev/null").c_str());
  // The server leaves its socket behind.
  if (!socketPath.empty()) fs::remove(socketPath);
  Run run;
  std::ifstream in(timing);
  int status = -1;
  long long nanoseconds = 0;
  if (in >> status >> nanoseconds) run.seconds = nanoseconds / 1e9;
  run.ok = Succeeded(root, n, status);
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 10000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  if (std::system("tmux -V >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "screen_bench: tmux is needed\n");
    return 1;
  }
  const char* tmp = std::getenv("TMPDIR");
  const fs::path root =
      fs::path(tmp && *tmp ? tmp : "/tmp") / "ferrow-screen-bench-tree";
  std::vector<double> screen;
  std::vector<double> redirected;
  bool ok = true;
  std::printf("%10s %8s %14s %14s\n", "tickets", "repeat", "screen s",
              "/dev/null s");
  for (int i = 1; i <= repeats; ++i) {
    ferrow::bench::BuildTree(root, n);
    const Run onTerminal = RunOnTerminal(root, n);
    ferrow::bench::BuildTree(root, n);
    const Run toNull = RunToNull(root, n);
    ok = ok && onTerminal.ok && toNull.ok;
    screen.push_back(onTerminal.seconds);
    redirected.push_back(toNull.seconds);
    std::printf("%10ld %8d %14.3f %14.3f%s\n", n, i, onTerminal.seconds,
                toNull.seconds,
                onTerminal.ok && toNull.ok ? "" : "  (run FAILED)");
  }
  const double screenMedian = Median(screen);
  const double nullMedian = Median(redirected);
  std::printf(
      "median: screen %.3f s, /dev/null %.3f s, ratio %.2f (goal: "
      "at most 1.2)\n",
      screenMedian, nullMedian, screenMedian / nullMedian);
  fs::remove_all(root);
  return ok ? 0 : 1;
}
