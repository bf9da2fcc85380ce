/*
 * Turns an error number and the source place that raised it into a message and a short place code.
 * The constructor works out all parts once: the message by table lookup, a 16-bit hash of the
 * file's base name, and the low 16 bits of the line. PlaceText() only prints the last two.
 */
#include "text/run_error.h"

#include <cstdio>
#include <string_view>

namespace ferrow {

namespace {

struct MessageEntry {
  ErrorNumber number;
  const char* message;
};

constexpr MessageEntry kMessages[] = {
    {kIllegalFunctionCall, "Illegal function call"},
    {kOutOfMemory, "Out of memory"},
    {kBadFileNumber, "Bad file name or number"},
    {kFileNotFound, "File not found"},
    {kBadFileMode, "Bad file mode"},
    {kFileAlreadyOpen, "File already open"},
    {kDeviceIoError, "Device I/O error"},
    {kFileAlreadyExists, "File already exists"},
    {kDiskFull, "Disk full"},
    {kInputPastEnd, "Input past end of file"},
    {kBadFileName, "Bad file name"},
    {kTooManyFiles, "Too many files"},
    {kDeviceUnavailable, "Device unavailable"},
    {kPermissionDenied, "Permission denied"},
    {kDiskNotReady, "Disk not ready"},
    {kDiskMediaError, "Disk-media error"},
    {kRenameAcrossDisks, "Rename across disks"},
    {kPathFileAccessError, "Path/File access error"},
    {kPathNotFound, "Path not found"},
    {kValueTooLong, "Value too long"},
    {kNoAreaSet, "No area set"},
    {kValueRefused, "Value refused"},
    {kJournalUnusable, "Run journal unusable"},
    {kFileGrowing, "File still being written"},
    {kFileChanged, "File changed while checked"},
    {kCopyBadCrc, "Bad CRC"},
};

// The base name of a source file, so that the place does not depend on the
// directory the program was built in.
std::string_view BaseName(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// FNV-1a over the base name, folded to 16 bits.
std::uint16_t FileGroup(std::string_view path) {
  std::uint32_t hash = 2166136261u;
  // Unsigned bytes keep values above 127 from being sign-extended into the hash.
  for (unsigned char byte : BaseName(path)) {
    hash ^= byte;
    hash *= 16777619u;
  }
  // Both halves count: an empty name leaves 0x811C9DC5, which folds to 0x811C ^ 0x9DC5 = 0x1CD9.
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

}  // namespace

std::string StandardMessage(ErrorNumber number) {
  for (const MessageEntry& entry : kMessages) {
    if (entry.number == number) return entry.message;
  }
  return "Unprintable error";
}

RunError::RunError(ErrorNumber number, const char* file, unsigned line)
    : number_(number),
      segment_(FileGroup(file)),
      offset_(static_cast<std::uint16_t>(line & 0xFFFFu)),
      message_(StandardMessage(number)) {}

std::string RunError::PlaceText() const {
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(segment_),
                static_cast<unsigned>(offset_));
  return text;
}

}  // namespace ferrow
