#include "text/text_channel.h"

#include <array>
#include <memory>
#include <utility>

#include "platform/host_file.h"
#include "platform/names.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

constexpr int kLastChannel = 255;
// Every file channel is this wide, which means no line is ever broken.
constexpr long kChannelWidth = 255;
// Output is held back until this much is pending, or the channel closes.
constexpr std::size_t kBufferSize = 64 * 1024;
// An appended file is searched for its end-of-text mark this far back.
constexpr std::uint64_t kEndMarkWindow = 128;
constexpr char kEndOfText = 0x1A;
constexpr char kLineEnd[] = "\r\n";

struct Channel {
  ChannelKind kind;
  std::unique_ptr<HostFile> file;
  std::string hostPath;
  long column = 0;
  // Output and append: bytes written but not yet handed to the file.
  std::string pending;
  // Input: the file's bytes up to its first end-of-text mark.
  std::string bytes;
  std::size_t readPosition = 0;
};

std::array<std::unique_ptr<Channel>, kLastChannel + 1>& Channels() {
  static std::array<std::unique_ptr<Channel>, kLastChannel + 1> channels;
  return channels;
}

bool InRange(int channel) { return channel >= 1 && channel <= kLastChannel; }

Channel& OpenOne(int channel) {
  if (!InRange(channel) || !Channels()[channel]) throw RunError(kBadFileNumber);
  return *Channels()[channel];
}

Channel& Writable(int channel) {
  Channel& open = OpenOne(channel);
  if (open.kind == ChannelKind::kInput) throw RunError(kBadFileMode);
  return open;
}

Channel& Readable(int channel) {
  Channel& open = OpenOne(channel);
  if (open.kind != ChannelKind::kInput) throw RunError(kBadFileMode);
  return open;
}

// Runs one write to the channel's file. A disk that cannot take the bytes
// closes the channel: nothing more can be written to it.
template <typename WriteStep>
void WriteToFile(int channel, WriteStep step) {
  try {
    step(*Channels()[channel]->file);
  } catch (const RunError& error) {
    if (error.number() == kDiskFull) Channels()[channel].reset();
    throw;
  }
}

// Hands the pending bytes to the file. They leave the buffer first, so that a
// failed write is not repeated when the channel closes later.
void WriteOut(int channel) {
  std::string pending = std::move(Channels()[channel]->pending);
  Channels()[channel]->pending.clear();
  if (pending.empty()) return;
  WriteToFile(channel, [&](HostFile& file) { file.Write(pending); });
}

void AdvanceColumn(long& column, std::string_view bytes) {
  for (char byte : bytes) {
    if (byte == '\r') {
      column = 0;
    } else if (static_cast<unsigned char>(byte) >= 0x20) {
      ++column;
    }
  }
}

void Put(int channel, std::string_view bytes) {
  Channel& open = Writable(channel);
  open.pending.append(bytes);
  AdvanceColumn(open.column, bytes);
  if (open.pending.size() >= kBufferSize) WriteOut(channel);
}

std::string ReadWhole(HostFile& file) {
  std::uint64_t size = file.Size();
  std::string bytes;
  while (bytes.size() < size) {
    std::string chunk = file.ReadAt(bytes.size(), size - bytes.size());
    if (chunk.empty()) break;
    bytes += chunk;
  }
  return bytes;
}

// Writing goes on at the first end-of-text mark near the end, overwriting it,
// or at the end of the file when there is none.
void PlaceAppendPosition(HostFile& file) {
  std::uint64_t size = file.Size();
  std::uint64_t from = size > kEndMarkWindow ? size - kEndMarkWindow : 0;
  std::string tail = file.ReadAt(from, static_cast<std::size_t>(size - from));
  std::size_t mark = tail.find(kEndOfText);
  if (mark != std::string::npos) file.SeekWrite(from + mark);
}

// Raises 55 when another channel holds the file, unless both only read it.
void RequireFree(const std::string& hostPath, ChannelKind kind) {
  for (const std::unique_ptr<Channel>& open : Channels()) {
    if (!open || open->hostPath != hostPath) continue;
    if (kind == ChannelKind::kInput && open->kind == ChannelKind::kInput) {
      continue;
    }
    throw RunError(kFileAlreadyOpen);
  }
}

HostFileMode ModeOf(ChannelKind kind) {
  switch (kind) {
    case ChannelKind::kInput:
      return HostFileMode::kInput;
    case ChannelKind::kOutput:
      return HostFileMode::kOutput;
    case ChannelKind::kAppend:
      return HostFileMode::kAppend;
  }
  return HostFileMode::kInput;
}

}  // namespace

void OpenChannel(std::string_view name, int channel, ChannelKind kind) {
  // Blanks only fill a name, so a name of blanks is an empty one.
  bool emptyName = name.find_first_not_of(' ') == std::string_view::npos;
  if (!InRange(channel) || emptyName) throw RunError(kBadFileNumber);
  if (Channels()[channel]) throw RunError(kFileAlreadyOpen);
  // Tested before opening, because opening for output empties the file.
  RequireFree(HostPathOf(name), kind);

  auto open = std::make_unique<Channel>();
  open->kind = kind;
  open->file = HostFile::Open(name, ModeOf(kind));
  open->hostPath = open->file->hostPath();
  RequireFree(open->hostPath, kind);
  if (kind == ChannelKind::kInput) {
    open->bytes = ReadWhole(*open->file);
    std::size_t mark = open->bytes.find(kEndOfText);
    if (mark != std::string::npos) open->bytes.resize(mark);
  } else if (kind == ChannelKind::kAppend) {
    PlaceAppendPosition(*open->file);
  }
  Channels()[channel] = std::move(open);
}

void CloseChannel(int channel) {
  if (!InRange(channel) || !Channels()[channel]) return;
  if (Channels()[channel]->kind != ChannelKind::kInput) WriteOut(channel);
  std::unique_ptr<Channel> closing = std::move(Channels()[channel]);
  closing->file->Close();
}

void CloseAll() {
  for (int channel = 1; channel <= kLastChannel; ++channel) {
    try {
      CloseChannel(channel);
    } catch (const RunError&) {
      // Closing is done on every way out of the run, a failed one included;
      // one file that cannot be written out must not keep the others open.
      Channels()[channel].reset();
    }
  }
}

bool ChannelOpen(int channel) {
  return InRange(channel) && Channels()[channel] != nullptr;
}

void WriteText(int channel, std::string_view text) { Put(channel, text); }

void WriteNumber(int channel, long long n) { Put(channel, NumberText(n)); }

void MoveToColumn(int channel, long c) {
  Channel& open = Writable(channel);
  if (c < 0) c = 0;
  if (c > kChannelWidth) c %= kChannelWidth;
  long target = c > 1 ? c - 1 : 0;
  if (open.column > target) Put(channel, kLineEnd);
  if (target > open.column) Put(channel, RepeatByte(target - open.column, ' '));
}

void EndLine(int channel) { Put(channel, kLineEnd); }

void OverwriteAt(int channel, std::uint64_t offset, std::string_view bytes) {
  Writable(channel);
  WriteOut(channel);
  WriteToFile(channel, [&](HostFile& file) { file.WriteAt(offset, bytes); });
}

long ChannelColumn(int channel) { return OpenOne(channel).column; }

std::string ReadLine(int channel) {
  Channel& open = Readable(channel);
  const std::string& bytes = open.bytes;
  std::size_t& position = open.readPosition;
  if (position >= bytes.size()) throw RunError(kInputPastEnd);
  std::string line;
  while (position < bytes.size()) {
    char byte = bytes[position++];
    if (byte == '\r') {
      if (position < bytes.size() && bytes[position] == '\n') ++position;
      return line;
    }
    if (byte == '\n') return line;
    if (byte != '\0') line.push_back(byte);
  }
  return line;
}

bool AtEnd(int channel) {
  Channel& open = Readable(channel);
  return open.readPosition >= open.bytes.size();
}

}  // namespace ferrow
