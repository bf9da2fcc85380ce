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

namespace {

// Raises 249 for a received file that another program may be writing.
[[noreturn]] void RaiseStillBeingWritten(const DosPath& received) {
  throw RunError(kFileGrowing)
      .With(FailureDetail("check", NamedPath(received.name, received.hostPath),
                          kStillBeingWritten));
}

// Whether the file was modified within the kSettleSeconds before now, both
// by the file system's clock. A date a little after now counts too (a date
// from a finer clock than the one now is read from, or a file server's
// clock a little ahead); one further ahead was given to the file, not
// stamped by a write.
bool ModifiedJustNow(const FileTime& modified, const FileTime& now) {
  const FileTime settled{now.seconds - kSettleSeconds, now.nanoseconds};
  const FileTime ahead{now.seconds + kSettleSeconds, now.nanoseconds};
  return settled <= modified && modified <= ahead;
}

// Raises 249 unless the host tells that nobody has the file open for
// writing; where it cannot tell, a file modified just now counts as being
// written.
void RequireNoWriter(Files& files, const DosPath& received,
                     const EntryFile& opened) {
  switch (opened.lease) {
    case WriterLease::kHeld:
    case WriterLease::kNotAsked:
      return;
    case WriterLease::kWriterOpen:
      RaiseStillBeingWritten(received);
    case WriterLease::kNotGranted:
      if (ModifiedJustNow(opened.status.modified,
                          files.FileSystemNow(received))) {
        RaiseStillBeingWritten(received);
      }
      return;
  }
}

}  // namespace

std::optional<std::uint32_t> CrcRead(const ReceivedFileCheck& check) {
  if (check.crc || !check.crcByCopy) return check.crc;
  return check.crcByCopy->taken;
}

CopyCrc* CrcForCopy(ReceivedFileCheck& check) {
  return check.crcByCopy ? &*check.crcByCopy : nullptr;
}

ReceivedFileCheck CheckReceivedFile(Files& files, const DosPath& received,
                                    const TicRecord& tic, CrcTaking taking) {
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
  // Every received file is opened and leased: the lease tells that nobody
  // is writing it, and keeps anybody from starting until it has moved.
  check.file = files.OpenEntryLeased(received);
  if (!check.file.file || check.file.status.links > 1) {
    check.problem = TicketOutcome::kNotRegularFile;
    return check;
  }
  RequireNoWriter(files, received, check.file);
  HostFile& file = *check.file.file;
  check.size = check.file.status.size;
  if (tic.sizeClaim && check.size < *tic.sizeClaim) {
    // The rest of it may still come: the ticket waits for it.
    check.problem = TicketOutcome::kStillArriving;
    return check;
  }
  if (tic.sizeClaim && *tic.sizeClaim != check.size) {
    check.problem = TicketOutcome::kBadSize;
  } else if (tic.crcClaim && taking == CrcTaking::kByCopy) {
    check.crcByCopy = CopyCrc{*tic.crcClaim, std::nullopt};
    return check;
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
    RaiseStillBeingWritten(received);
  }
  return check;
}

}  // namespace ferrow
