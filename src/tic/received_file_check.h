// Checking a received file against what its ticket claims: its kind, size
// and CRC-32, from its entry as it was looked at, or from the file opened
// once by its entry when its bytes are read; the file moved must be that
// file, unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "os/entry_file.h"
#include "platform/files.h"
#include "platform/mount_move.h"
#include "tic/tic_record.h"
#include "tic/ticket_outcome.h"

namespace ferrow {

// The most bytes of a file held in memory at once while its CRC is taken.
constexpr std::size_t kCrcChunk = 64 * 1024;

struct ReceivedFileCheck {
  // kNone, kNotRegularFile, kStillArriving, kBadSize or kBadCrc.
  TicketOutcome problem = TicketOutcome::kNone;
  // The received file as its entry was looked at, or opened by its entry
  // when its bytes were read (see CheckReceivedFile): the status is the
  // open file's then. The file is null when it was not opened.
  EntryFile file;
  // The file's length in bytes, and its CRC-32 when the file was read.
  std::uint64_t size = 0;
  std::optional<std::uint32_t> crc;
  // Set when the CRC-32 the ticket claims is held against the file by the
  // copy that moves it (CrcTaking::kByCopy); the copy fills in its taken.
  std::optional<CopyCrc> crcByCopy;
};

// Who reads a received file for its CRC-32: its check, or its move, which
// copies it onto another file system and takes the CRC of what it copies.
enum class CrcTaking { kByCheck, kByCopy };

// The CRC-32 of the received file as its check or its copy read it; none
// while neither has.
std::optional<std::uint32_t> CrcRead(const ReceivedFileCheck& check);
// What the move of the checked file is to hold its copy's CRC-32 against:
// null unless the check left the CRC to the copy.
CopyCrc* CrcForCopy(ReceivedFileCheck& check);

// The CRC-32 of an open file, read once from its start to its end in pieces
// of at most kCrcChunk bytes. Raises the errors of reading.
std::uint32_t FileCrc(HostFile& file);
// The same for a resolved file, opened for it. Raises the errors of
// Files::Open (53, 75, ...) and of reading.
std::uint32_t FileCrc(Files& files, const DosPath& file);

// A received file modified this many seconds before the run looked at it,
// by its file system's clock, counts as still being written where the host
// cannot tell whether another program has it open for writing.
constexpr int kSettleSeconds = 2;

// Checks the received file: first that it is there (53 when it is not),
// then what the look that found it says of the entry itself, never
// following a link: an entry that is no regular file (a symbolic link, a
// dangling one included, a directory, a pipe or anything else) or a file
// with more than one hard link is kNotRegularFile. Otherwise it is opened
// once by its entry with a read lease (Files::OpenEntryLeased), never
// waiting on a pipe, and held open with its lease in the check's file: a
// file another program holds open for writing, or, where the run may not
// lease it, one modified within the last kSettleSeconds, is still being
// written, and 249 is raised with the detail "cannot check <name> (<host
// path>): still being written". Its size from the open file is held
// against the claim: shorter is kStillArriving, longer kBadSize; then,
// only when the ticket claims a CRC and the size agrees, its CRC is read
// from it (kBadCrc). A file that disagrees is looked at once more: when its
// size or date has moved it is still being written (249). A file that
// agrees is looked at again by its move. With CrcTaking::kByCopy the file
// is not read at all: the claim goes into crcByCopy, for the copy to hold
// the bytes it copies against. Raises 53, 249 and the errors of opening and
// reading.
ReceivedFileCheck CheckReceivedFile(Files& files, const DosPath& received,
                                    const TicRecord& tic,
                                    CrcTaking taking = CrcTaking::kByCheck);

}  // namespace ferrow
