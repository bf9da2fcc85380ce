// The description an archive carries: the first line with text of its
// top-level FILE_ID.DIZ, read through libarchive from a file already open.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "os/host_file.h"

namespace ferrow {

// The most bytes of a description file that are decompressed.
constexpr std::size_t kDizMost = 64 * 1024;

// The description line of a description file's text: the first line (ended
// by LF, CR or CR LF; a Ctrl-Z ends the text) that holds text once escape
// sequences (ESC [ ... up to its final byte, and ESC with its intermediate
// bytes and final byte) and control bytes are removed, a tab becoming a
// blank, blanks at both ends trimmed. Bytes above 127 are kept as they are.
// Empty when no line holds text.
std::string DizLine(std::string_view text);

// The description line (DizLine) of the archive's first regular member
// named FILE_ID.DIZ in any case, with no directory part, from at most
// kDizMost of its decompressed bytes; reading stops at the line. Empty when
// the file is no archive of a format read here (ZIP, LHA, RAR, 7-Zip, tar,
// CAB, cpio, ar, ISO 9660, XAR, also compressed with gzip, bzip2, xz, lzma
// or zstd), is damaged, holds no such member, or holds no line with text in
// those bytes. The file is read only through ReadAt, never by its name.
// Raises the errors of reading the file.
std::string ArchiveDescription(HostFile& archive);

}  // namespace ferrow
