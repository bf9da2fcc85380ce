#include "text/run_error.h"

#include <cstdio>
#include <string_view>

namespace ferrow {

namespace {

struct MessageEntry {
  int number;
  const char* message;
};

constexpr MessageEntry kMessages[] = {
    {5, "Illegal function call"},
    {7, "Out of memory"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {245, "Value too long"},
    {246, "No area set"},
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
  for (unsigned char byte : BaseName(path)) {
    hash ^= byte;
    hash *= 16777619u;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

}  // namespace

std::string StandardMessage(int number) {
  for (const MessageEntry& entry : kMessages) {
    if (entry.number == number) return entry.message;
  }
  return "Unprintable error";
}

RunError::RunError(int number, const char* file, unsigned line)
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
