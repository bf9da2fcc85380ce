// Numbered text channels: files written in items with a tracked current column,
// or read line by line. Bytes are written and read as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrow {

enum class ChannelKind { kInput, kOutput, kAppend };

// Channel numbers of the run's files.
enum ChannelNumber : int {
  kConfigChannel = 1,  // settings, area table, then each ticket
  kListingChannel = 2,
  kBulletinChannel = 3,
  kActivityLogChannel = 4,
  kBatchChannel = 5,
  kErrorLogChannel = 6,
  kMessageChannel = 7,
  kScanListChannel = 8,
};

// Opens the named file as the channel. Output empties or creates the file;
// append creates it or continues at the first Ctrl-Z among its last 128 bytes
// (or at its end). Raises 52 (empty name, number outside 1..255), 53 (input of
// a missing file), 55 (number open, or the file open in another channel unless
// both are inputs), and the name and file errors of the platform.
void OpenChannel(std::string_view name, int channel, ChannelKind kind);
// Writes out and closes the channel; a number that is not open is ignored.
void CloseChannel(int channel);
// Closes every open channel with all that was written to it. Failures while
// writing out are passed over, so every channel is closed.
void CloseAll();
// True when the channel number is open.
bool ChannelOpen(int channel);

// Writes the bytes as they are. Raises 52 (not open), 54 (input channel),
// 61 (disk full; the channel is then closed) or 57.
void WriteText(int channel, std::string_view text);
// Writes n in the number form.
void WriteNumber(int channel, long long n);
// Moves to the 1-based column c: CR LF first when already past it, then blanks.
void MoveToColumn(int channel, long c);
// Writes CR LF.
void EndLine(int channel);
// Overwrites bytes already written, at a byte offset from the start of the
// file, and leaves the write position and column as they were.
void OverwriteAt(int channel, std::uint64_t offset, std::string_view bytes);
// The current column: characters on the current line so far.
long ChannelColumn(int channel);

// The next line of an input channel: CR, LF or CR LF end it; NUL bytes are
// dropped; the first Ctrl-Z ends the file. Raises 62 at the end, 52, 54.
std::string ReadLine(int channel);
// True when an input channel has no further line. Raises 52, 54.
bool AtEnd(int channel);

}  // namespace ferrow
