#include "tic/diz_description.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>

#include "channels/end_of_text.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr char kEscape = 0x1B;
// The archive is read, and its member decompressed, this much at a time.
constexpr std::size_t kDizChunk = 16 * 1024;

// The bytes from at on after an escape sequence that starts at at.
std::size_t AfterEscape(std::string_view line, std::size_t at) {
  ++at;
  if (at < line.size() && line[at] == '[') {
    // ESC [: parameters and intermediates up to the final byte.
    for (++at; at < line.size(); ++at) {
      const auto c = static_cast<unsigned char>(line[at]);
      if (c >= 0x40 && c <= 0x7E) return at + 1;
    }
    return at;
  }
  while (at < line.size() && line[at] >= 0x20 && line[at] <= 0x2F) ++at;
  if (at < line.size() && line[at] >= 0x30 && line[at] <= 0x7E) ++at;
  return at;
}

// A line of a description file as a description: no escape sequence, no
// control byte, a tab as a blank, blanks at both ends trimmed.
std::string CleanLine(std::string_view line) {
  std::string clean;
  for (std::size_t at = 0; at < line.size();) {
    const auto c = static_cast<unsigned char>(line[at]);
    if (c == kEscape) {
      at = AfterEscape(line, at);
      continue;
    }
    if (c == '\t') {
      clean += ' ';
    } else if (c >= 0x20 && c != 0x7F) {
      clean += static_cast<char>(c);
    }
    ++at;
  }
  const std::size_t first = clean.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

// Takes a description file's text piece by piece and keeps its first line
// with text.
class LineFinder {
 public:
  // Takes the next bytes; true once the line is found or the text ended.
  bool Take(std::string_view bytes) {
    for (const char c : bytes) {
      if (done_) return true;
      if (c == '\n' || c == '\r' || c == kEndOfText) {
        found_ = CleanLine(line_);
        line_.clear();
        done_ = !found_.empty() || c == kEndOfText;
      } else {
        line_ += c;
      }
    }
    return done_;
  }
  // The line found; the last line counts when the text ends without a line
  // end.
  std::string Finish() {
    if (!done_) found_ = CleanLine(line_);
    done_ = true;
    return found_;
  }

 private:
  std::string line_;
  std::string found_;
  bool done_ = false;
};

// The open file as the archive library reads it, and the error the file
// raised, which the library cannot carry through its own calls.
struct ArchiveSource {
  HostFile& file;
  std::uint64_t size = 0;
  std::uint64_t offset = 0;
  std::unique_ptr<char[]> buffer;
  std::optional<RunError> failure;
};

la_ssize_t ReadSource(struct archive* archive, void* data, const void** bytes) {
  ArchiveSource& source = *static_cast<ArchiveSource*>(data);
  try {
    const std::size_t got = source.file.ReadAt(
        source.offset, std::span<char>(source.buffer.get(), kDizChunk));
    source.offset += got;
    *bytes = source.buffer.get();
    return static_cast<la_ssize_t>(got);
  } catch (const RunError& error) {
    source.failure = error;
    archive_set_error(archive, -1, "the file cannot be read");
    return ARCHIVE_FATAL;
  }
}

la_int64_t SeekSource(struct archive*, void* data, la_int64_t offset,
                      int whence) {
  ArchiveSource& source = *static_cast<ArchiveSource*>(data);
  const auto size = static_cast<la_int64_t>(source.size);
  la_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<la_int64_t>(source.offset);
  if (whence == SEEK_END) base = size;
  if (offset < -base || offset > size - base) return ARCHIVE_FATAL;
  source.offset = static_cast<std::uint64_t>(base + offset);
  return base + offset;
}

la_int64_t SkipSource(struct archive*, void* data, la_int64_t request) {
  ArchiveSource& source = *static_cast<ArchiveSource*>(data);
  if (request <= 0) return 0;
  const std::uint64_t skipped = std::min<std::uint64_t>(
      static_cast<std::uint64_t>(request),
      source.size - std::min(source.offset, source.size));
  source.offset += skipped;
  return static_cast<la_int64_t>(skipped);
}

struct ArchiveFree {
  void operator()(struct archive* archive) const { archive_read_free(archive); }
};

// The formats and filters read. Those that could run an outside program
// (a filter the library was built without) or read files named inside the
// archive (mtree) are not among them: a filter the library could only run
// as a program makes the whole reading give nothing.
bool SupportFormats(struct archive* a) {
  using Support = int (*)(struct archive*);
  static constexpr Support kSupports[] = {
      archive_read_support_format_7zip,    archive_read_support_format_ar,
      archive_read_support_format_cab,     archive_read_support_format_cpio,
      archive_read_support_format_iso9660, archive_read_support_format_lha,
      archive_read_support_format_rar,     archive_read_support_format_rar5,
      archive_read_support_format_tar,     archive_read_support_format_xar,
      archive_read_support_format_zip,     archive_read_support_filter_gzip,
      archive_read_support_filter_bzip2,   archive_read_support_filter_xz,
      archive_read_support_filter_lzma,    archive_read_support_filter_zstd,
  };
  return std::ranges::all_of(
      kSupports, [a](Support support) { return support(a) == ARCHIVE_OK; });
}

// True for a member named FILE_ID.DIZ in any case, with no directory part
// (a tar's ./ included).
bool IsDizMember(struct archive_entry* entry) {
  if (archive_entry_filetype(entry) != AE_IFREG) return false;
  const char* path = archive_entry_pathname(entry);
  if (path == nullptr) return false;
  std::string_view name(path);
  if (name.starts_with("./")) name.remove_prefix(2);
  return SameUpperCase(name, "FILE_ID.DIZ");
}

// The description line of the current member, from at most kDizMost of its
// bytes.
std::string MemberLine(struct archive* a, struct archive_entry* entry,
                       ArchiveSource& source) {
  LineFinder finder;
  for (std::size_t taken = 0; taken < kDizMost;) {
    const la_ssize_t got =
        archive_read_data(a, source.buffer.get() + kDizChunk,
                          std::min(kDizChunk, kDizMost - taken));
    if (got < 0) return "";
    if (got == 0) return finder.Finish();
    const std::string_view bytes(source.buffer.get() + kDizChunk,
                                 static_cast<std::size_t>(got));
    if (finder.Take(bytes)) return finder.Finish();
    taken += bytes.size();
  }
  // A member that goes on past the bound has no line that ends there.
  const bool whole = archive_entry_size_is_set(entry) != 0 &&
                     archive_entry_size(entry) <= la_int64_t{kDizMost};
  return whole ? finder.Finish() : "";
}

std::string ReadDescription(struct archive* a, ArchiveSource& source) {
  if (!SupportFormats(a)) return "";
  archive_read_set_read_callback(a, ReadSource);
  archive_read_set_seek_callback(a, SeekSource);
  archive_read_set_skip_callback(a, SkipSource);
  archive_read_set_callback_data(a, &source);
  if (archive_read_open1(a) != ARCHIVE_OK) return "";
  struct archive_entry* entry = nullptr;
  for (;;) {
    const int result = archive_read_next_header(a, &entry);
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) return "";
    if (IsDizMember(entry)) return MemberLine(a, entry, source);
  }
}

}  // namespace

std::string DizLine(std::string_view text) {
  LineFinder finder;
  finder.Take(text);
  return finder.Finish();
}

std::string ArchiveDescription(HostFile& archive) {
  // One buffer for the file's bytes, a second for the member's.
  ArchiveSource source{archive, archive.Size(), 0,
                       std::make_unique_for_overwrite<char[]>(2 * kDizChunk),
                       std::nullopt};
  std::unique_ptr<struct archive, ArchiveFree> reading(archive_read_new());
  if (!reading) throw RunError(kOutOfMemory);
  std::string line = ReadDescription(reading.get(), source);
  if (source.failure) throw *source.failure;
  return line;
}

}  // namespace ferrow
