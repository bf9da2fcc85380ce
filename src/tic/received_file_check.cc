#include "tic/received_file_check.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "text/crc32.h"
#include "text/run_error.h"

namespace ferrow {

std::uint32_t FileCrc(Files& files, const DosPath& file) {
  std::unique_ptr<HostFile> host = files.Open(file, HostFileMode::kInput);
  // One buffer for every read, left uncleared: a file smaller than a chunk
  // gets one byte more than its size, so that one read finds its end.
  const std::size_t size = static_cast<std::size_t>(
      std::min<std::uint64_t>(host->Size() + 1, kCrcChunk));
  const std::unique_ptr<char[]> buffer =
      std::make_unique_for_overwrite<char[]>(size);
  const std::span<char> into(buffer.get(), size);
  Crc32 crc;
  std::uint64_t offset = 0;
  for (;;) {
    const std::size_t got = host->ReadAt(offset, into);
    crc.Add(std::string_view(buffer.get(), got));
    offset += got;
    // A read gives fewer bytes than asked only at the end of the file.
    if (got < size) break;
  }
  host->Close();
  return crc.Value();
}

ReceivedFileCheck CheckReceivedFile(Files& files, const DosPath& received,
                                    const TicRecord& tic) {
  if (!received.exists) throw RunError(kFileNotFound);
  ReceivedFileCheck check;
  // The entry itself counts: a link is never published, whatever it leads
  // to, and nothing but a regular file is read for its CRC.
  if (!received.entry.isRegular) {
    check.problem = TicketProblem::kNotRegularFile;
    return check;
  }
  check.size = received.entry.size;
  if (tic.sizeClaim && *tic.sizeClaim != check.size) {
    check.problem = TicketProblem::kBadSize;
    return check;
  }
  if (tic.crcClaim) {
    check.crc = FileCrc(files, received);
    if (*check.crc != *tic.crcClaim) check.problem = TicketProblem::kBadCrc;
  }
  return check;
}

}  // namespace ferrow
