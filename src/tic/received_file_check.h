// Checking a received file against what its ticket claims: its size and its
// CRC-32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/files.h"
#include "tic/area_router.h"
#include "tic/tic_record.h"

namespace ferrow {

// The most bytes of a file held in memory at once while its CRC is taken.
constexpr std::size_t kCrcChunk = 64 * 1024;

struct ReceivedFileCheck {
  // kNone, kNotRegularFile, kBadSize or kBadCrc.
  TicketProblem problem = TicketProblem::kNone;
  // The file's length in bytes, and its CRC-32 when the file was read.
  std::uint64_t size = 0;
  std::optional<std::uint32_t> crc;
};

// The CRC-32 of a resolved file, read once from its start to its end in
// pieces of at most kCrcChunk bytes. Raises the errors of Files::Open (53,
// 75, ...) and of reading.
std::uint32_t FileCrc(Files& files, const DosPath& file);

// Checks the received file: first that it is there (53 when it is not),
// then that its entry is a regular file itself
// (kNotRegularFile for a symbolic link, a dangling one included, a
// directory or anything else), then its size as the resolved name found it
// against the ticket's claim (kBadSize), then, only when the ticket claims a
// CRC and the size agrees, the CRC read from the file (kBadCrc). A ticket
// without claims passes without the file being opened. Raises 53 and the
// errors of FileCrc.
ReceivedFileCheck CheckReceivedFile(Files& files, const DosPath& received,
                                    const TicRecord& tic);

}  // namespace ferrow
