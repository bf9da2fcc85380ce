#include "outputs/reply_packet.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "outputs/upload_message.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

// The message is read this much at a time.
constexpr std::size_t kPackChunk = 64 * 1024;

// Where the archive's bytes go, and the error the file raised, which the
// archive library cannot carry through its own calls.
struct PacketSink {
  HostFile& file;
  std::optional<RunError> failure;
};

// Once the file has failed, the rest of the archive is passed over and the
// failure raised when the archive is closed: the library is left to end its
// work as usual, since it does not let go of all it holds after a write
// that fails.
la_ssize_t WriteToPacket(struct archive*, void* data, const void* bytes,
                         size_t length) {
  PacketSink& sink = *static_cast<PacketSink*>(data);
  if (sink.failure) return static_cast<la_ssize_t>(length);
  try {
    sink.file.Write(std::string_view(static_cast<const char*>(bytes), length));
  } catch (const RunError& error) {
    sink.failure = error;
  }
  return static_cast<la_ssize_t>(length);
}

struct ArchiveFree {
  void operator()(struct archive* archive) const {
    archive_write_free(archive);
  }
};
struct EntryFree {
  void operator()(struct archive_entry* entry) const {
    archive_entry_free(entry);
  }
};

// Raises what made an archive call fail: the file's own error, or the
// library's words.
void Check(int result, struct archive* archive, const PacketSink& sink,
           const DosPath& packet) {
  if (result == ARCHIVE_OK) return;
  if (sink.failure) throw *sink.failure;
  const char* why = archive_error_string(archive);
  throw RunError(kDeviceIoError)
      .With("cannot pack " + packet.name + " (" + packet.hostPath +
            "): " + (why != nullptr ? why : "the archive library failed"));
}

// Writes the archive of the message into the open packet file.
void WriteArchive(HostFile& message, HostFile& packetFile,
                  const DosPath& packet, const std::string& member,
                  const Clock& clock) {
  PacketSink sink{packetFile, std::nullopt};
  std::unique_ptr<struct archive, ArchiveFree> archive(archive_write_new());
  if (!archive) throw RunError(kOutOfMemory);
  struct archive* a = archive.get();
  Check(archive_write_set_format_zip(a), a, sink, packet);
  Check(archive_write_set_options(a, "zip:compression=deflate"), a, sink,
        packet);
  // No blocking: the file gets the archive's bytes and nothing after them.
  Check(archive_write_set_bytes_per_block(a, 0), a, sink, packet);
  Check(archive_write_open(a, &sink, nullptr, WriteToPacket, nullptr), a, sink,
        packet);
  std::unique_ptr<struct archive_entry, EntryFree> entry(archive_entry_new());
  if (!entry) throw RunError(kOutOfMemory);
  archive_entry_set_pathname(entry.get(), member.c_str());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), 0644);
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(message.Size()));
  archive_entry_set_mtime(entry.get(),
                          static_cast<time_t>(EpochSeconds(clock.Now())), 0);
  Check(archive_write_header(a, entry.get()), a, sink, packet);
  for (std::uint64_t offset = 0;;) {
    const std::string chunk = message.ReadAt(offset, kPackChunk);
    if (!chunk.empty() && archive_write_data(a, chunk.data(), chunk.size()) !=
                              static_cast<la_ssize_t>(chunk.size())) {
      Check(ARCHIVE_FATAL, a, sink, packet);
    }
    offset += chunk.size();
    if (chunk.size() < kPackChunk) break;
  }
  Check(archive_write_close(a), a, sink, packet);
  if (sink.failure) throw *sink.failure;
}

}  // namespace

void WriteReplyPacket(Files& files, const Settings& settings,
                      const Clock& clock) {
  const DosPath message =
      files.Resolve(MessageFileName(settings), NameUse::kFile);
  const DosPath packet =
      files.Resolve(ReplyPacketName(settings), NameUse::kNewFile);
  const std::string member = UpperCase(settings.BBSID.Trimmed()) + ".MSG";
  std::unique_ptr<HostFile> input = files.Open(message, HostFileMode::kInput);
  // Written under a hidden name and renamed over the packet at its close; a
  // packet that fails before is removed, and an older one stays.
  std::unique_ptr<HostFile> output = files.Open(packet, HostFileMode::kOutput);
  WriteArchive(*input, *output, packet, member, clock);
  output->Sync();
  output->Close();
  input->Close();
}

}  // namespace ferrow
