#include "tic/received_file_check.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "os/host_error.h"
#include "text/crc32.h"
#include "text/run_error.h"

namespace ferrow {

std::uint32_t FileCrc(HostFile& file) {
  // One buffer for every read, left uncleared: a file smaller than a chunk
  // gets one byte more than its size, so that one read finds its end.
  const std::size_t size = static_cast<std::size_t>(
      std::min<std::uint64_t>(file.Size() + 1, kCrcChunk));
  const std::unique_ptr<char[]> buffer =
      std::make_unique_for_overwrite<char[]>(size);
  const std::span<char> into(buffer.get(), size);
  Crc32 crc;
  std::uint64_t offset = 0;
  for (;;) {
    const std::size_t got = file.ReadAt(offset, into);
    crc.Add(std::string_view(buffer.get(), got));
    offset += got;
    // A read gives fewer bytes than asked only at the end of the file.
    if (got < size) break;
  }
  return crc.Value();
}

std::uint32_t FileCrc(Files& files, const DosPath& file) {
  std::unique_ptr<HostFile> host = files.Open(file, HostFileMode::kInput);
  const std::uint32_t crc = FileCrc(*host);
  host->Close();
  return crc;
}

ReceivedFileCheck CheckReceivedFile(Files& files, const DosPath& received,
                                    const TicRecord& tic) {
  if (!received.exists) throw RunError(kFileNotFound);
  ReceivedFileCheck check;
  // The entry itself counts: a link is never published, whatever it leads
  // to, and nothing but a regular file is read for its CRC. A second link
  // to a file may be someone's way to a file they could not read.
  check.file.status = received.entry;
  check.size = received.entry.size;
  if (!received.entry.isRegular || received.entry.links > 1) {
    check.problem = TicketOutcome::kNotRegularFile;
    return check;
  }
  const bool sizeAgrees = !tic.sizeClaim || *tic.sizeClaim == check.size;
  // A file whose bytes need not be read is not opened: the look that found
  // it is its check, and its move makes sure that the entry moved is the
  // file looked at, unchanged.
  if (sizeAgrees && !tic.crcClaim) return check;
  check.file = files.OpenEntry(received);
  if (!check.file.file || check.file.status.links > 1) {
    check.problem = TicketOutcome::kNotRegularFile;
    return check;
  }
  HostFile& file = *check.file.file;
  check.size = check.file.status.size;
  if (tic.sizeClaim && *tic.sizeClaim != check.size) {
    check.problem = TicketOutcome::kBadSize;
  } else if (tic.crcClaim) {
    check.crc = FileCrc(file);
    if (*check.crc == *tic.crcClaim) return check;
    check.problem = TicketOutcome::kBadCrc;
  } else {
    return check;
  }
  // A file still being written is not set aside for what it is so far: its
  // ticket waits. A file that agrees is looked at again when it is moved.
  if (!Unchanged(check.file.status, file.Status())) {
    throw RunError(kFileGrowing)
        .With(FailureDetail("check",
                            NamedPath(received.name, received.hostPath),
                            kStillBeingWritten));
  }
  return check;
}

}  // namespace ferrow
