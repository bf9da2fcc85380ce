#include "testing/ferrow_command.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "os/command_runner.h"

namespace ferrow {

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::map<std::string, std::string> TreeSnapshot(const TempTree& tree) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(tree.root())) {
    const std::string relative =
        fs::relative(entry.path(), tree.root()).generic_string();
    entries[relative] =
        entry.is_directory() ? "" : Slurp(entry.path().string());
  }
  return entries;
}

FerrowResult RunFerrowWith(const TempTree& tree,
                           const std::vector<std::string>& arguments,
                           const FerrowOptions& options) {
  // Outside the tree, so that a test of what a command leaves in the tree
  // sees only that.
  const std::string outFile = tree.root() + ".stdout";
  const std::string errFile = tree.root() + ".stderr";
  std::string command = "cd " + ShellQuote(tree.Path(options.startDirectory)) +
                        " && env FERROW_DRIVE_C=" + ShellQuote(tree.root()) +
                        " ASAN_OPTIONS=verify_asan_link_order=0 " +
                        options.environment + " ";
  if (!options.fakeTime.empty()) {
    // Only the clock is faked: faketime would shift the dates of some looks
    // at a file (fstat) and not of others (fstatat), and the run compares
    // them.
    command +=
        "NO_FAKE_STAT=1 faketime -f " + ShellQuote(options.fakeTime) + " ";
  }
  // Right before the program, so that the limit ends the program itself
  // (faketime runs it as a child of its own).
  if (options.timeLimit > 0) {
    command += "timeout -k 5 " + std::to_string(options.timeLimit) + " ";
  }
  // Set right before the program starts, so that the shell keeps the
  // descriptors its redirections need.
  if (options.openFiles > 0) {
    const std::string limit = std::to_string(options.openFiles);
    command += "prlimit --nofile=" + limit + ":" + limit + " ";
  }
  command += ShellQuote(FERROW_BINARY);
  for (const std::string& argument : arguments) {
    command += " " + ShellQuote(argument);
  }
  command += " </dev/null >" +
             ShellQuote(options.outputTo.empty() ? outFile : options.outputTo) +
             " 2>" + ShellQuote(errFile);
  const int raw = std::system(command.c_str());
  FerrowResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = Slurp(outFile);
  result.err = Slurp(errFile);
  std::remove(outFile.c_str());
  std::remove(errFile.c_str());
  return result;
}

}  // namespace ferrow
