/*
 * Appends pieces to files from a child process and brings the counts back to the test. The
 * constructor hands the loop to child_; Stop ends it and turns the raw bytes of its report into
 * one count per file.
 */
#include "testing/foreign_writer.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace ferrow {

namespace {

// Appends piece after piece until told to stop; reports the counts of whole
// pieces per file, or nothing when a file cannot be opened or written.
std::string WriteUntilStopped(const std::vector<std::string>& paths,
                              const ForeignWriter::Piece& piece,
                              int pauseMicroseconds,
                              const std::function<bool()>& keepGoing) {
  std::vector<int> descriptors;
  for (const std::string& path : paths) {
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // _exit ends the child without running the exit handlers it shares with the test.
    if (descriptor < 0) _exit(2);
    descriptors.push_back(descriptor);
  }
  std::vector<long> written(paths.size(), 0);
  // Microseconds become nanoseconds: 250 gives 250000. Values must stay below 1000000, since
  // nanosleep refuses a full second in this field.
  const timespec pause{0, static_cast<long>(pauseMicroseconds) * 1000};
  // Asked once a round, so a round begun reaches every file.
  for (long n = 0; keepGoing(); ++n) {
    for (std::size_t file = 0; file < paths.size(); ++file) {
      const std::string bytes = piece(file, n);
      // O_APPEND puts each write at the file's current end, whoever wrote last; a short write ends
      // the child.
      if (write(descriptors[file], bytes.data(), bytes.size()) !=
          static_cast<ssize_t>(bytes.size())) {
        _exit(3);
      }
      ++written[file];
    }
    nanosleep(&pause, nullptr);
  }
  std::string report(written.size() * sizeof(long), '\0');
  std::memcpy(report.data(), written.data(), report.size());
  return report;
}

}  // namespace

ForeignWriter::ForeignWriter(std::vector<std::string> paths, Piece piece,
                             int pauseMicroseconds)
    : files_(paths.size()),
      child_([paths, piece,
              pauseMicroseconds](const std::function<bool()>& keepGoing) {
        return WriteUntilStopped(paths, piece, pauseMicroseconds, keepGoing);
      }) {}

std::vector<long> ForeignWriter::Stop() {
  const std::optional<std::string> report = child_.Stop();
  std::vector<long> written;
  // A report of another size counts as none: two files with 8-byte longs need exactly 16 bytes.
  if (!report || report->size() != files_ * sizeof(long)) return written;
  written.resize(files_);
  std::memcpy(written.data(), report->data(), report->size());
  return written;
}

}  // namespace ferrow
