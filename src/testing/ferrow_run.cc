#include "testing/ferrow_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/command_runner.h"

namespace ferrow {

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

FerrowResult RunFerrow(const TempTree& tree, const FerrowOptions& options) {
  const std::string outFile = tree.Path(".ferrow-stdout");
  const std::string errFile = tree.Path(".ferrow-stderr");
  std::string command = "cd " + ShellQuote(tree.Path(options.startDirectory)) +
                        " && env FERROW_DRIVE_C=" + ShellQuote(tree.root()) +
                        // faketime preloads its library ahead of the
                        // sanitizer runtime; that order is fine here.
                        " ASAN_OPTIONS=verify_asan_link_order=0 " +
                        options.environment + " ";
  if (!options.fakeTime.empty()) {
    command += "faketime -f " + ShellQuote(options.fakeTime) + " ";
  }
  command += ShellQuote(FERROW_BINARY) + " </dev/null >" + ShellQuote(outFile) +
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

void WriteStandardSetup(const TempTree& tree, const std::string& extraSettings,
                        const std::string& extraAreas) {
  tree.Write("FERROW/ferrow.cfg",
             "BBSID=MYBBS\r\n"
             "UPLOADER=Sysop\r\n"
             "INBOUND=C:\\IN\r\n"
             "QWKDIR=C:\\QWK\\\r\n"
             "WCDIR=C:\\WILDCAT\r\n"
             "REPORT=TICKS.LOG\r\n"
             "PACKER=sh -c 'cp \"$1\" \"$0\"'\r\n" +
                 extraSettings);
  tree.Write("FERROW/ferrow.bbs",
             "Area 1=UTILS\r\n"
             "Comment 1=Utilities\r\n"
             "Path 1=C:\\FILES\\UTIL\\\r\n"
             "File Area 1=12\r\n"
             "Area 2=GAMES\r\n"
             "Comment 2=Games\r\n"
             "Path 2=C:\\FILES\\GAMES\\\r\n"
             "File Area 2=14\r\n" +
                 extraAreas);
  tree.MakeDirectory("IN");
  tree.MakeDirectory("QWK");
  tree.MakeDirectory("FILES/UTIL");
  tree.MakeDirectory("FILES/GAMES");
}

void WriteTicket(const TempTree& tree, const std::string& ticketName,
                 const std::string& area, const std::string& file,
                 const std::string& description) {
  tree.Write("IN/" + ticketName, "Area " + area + "\r\nFile " + file +
                                     "\r\nDesc " + description + "\r\n");
}

}  // namespace ferrow
