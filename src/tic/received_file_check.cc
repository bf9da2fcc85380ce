#include "tic/received_file_check.h"

#include <memory>
#include <string>

#include "text/crc32.h"
#include "text/run_error.h"

namespace ferrow {

std::uint32_t FileCrc(Files& files, const DosPath& file) {
  std::unique_ptr<HostFile> host = files.Open(file, HostFileMode::kInput);
  Crc32 crc;
  std::uint64_t offset = 0;
  for (;;) {
    const std::string chunk = host->ReadAt(offset, kCrcChunk);
    crc.Add(chunk);
    offset += chunk.size();
    // A read gives fewer bytes than asked only at the end of the file.
    if (chunk.size() < kCrcChunk) break;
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
