// Channels: the run's open files by number, 1 to 255, and what the numbers
// mean. Opening a number that is open, or a file another channel holds,
// raises 55; a number that is not open raises 52.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "channels/text_channel.h"
#include "platform/files.h"

namespace ferrow {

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
  kJournalChannel = 9,
};

class Channels {
 public:
  explicit Channels(Files& files) : files_(files) {}
  // Closes what is still open, with all that was written to it.
  ~Channels() { CloseAll(); }
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  Files& files() { return files_; }

  // Opens the named file as the channel. Output empties or creates the file;
  // append creates it or continues it. Raises 52 (empty name, number outside
  // 1..255), 53 (input of a missing file), 55 (number open, or the file open
  // in another channel unless both are inputs), and the name and file errors
  // of the platform.
  TextChannel& Open(std::string_view name, int number, ChannelKind kind);
  // The same for a name already resolved.
  TextChannel& Open(const DosPath& file, int number, ChannelKind kind);
  // Makes an open channel the number, as Open would. Raises 52, 55.
  TextChannel& Adopt(std::unique_ptr<TextChannel> channel, int number);
  // The open channel. Raises 52 when the number is not open.
  TextChannel& At(int number);
  // True when the channel number is open.
  bool IsOpen(int number) const;
  // True when an open channel holds the file of the host path.
  bool HoldsFile(const std::string& hostPath) const;
  // Writes out and closes the channel; a number that is not open is ignored.
  void Close(int number);
  // Takes the open channel out of the table without closing it, with its
  // pending bytes. Raises 52 when the number is not open.
  std::unique_ptr<TextChannel> Release(int number);
  // Closes every open channel with all that was written to it. Failures
  // while writing out are passed over, so every channel is closed: this is
  // the way out of a run that has already failed.
  void CloseAll();

 private:
  static constexpr int kLastChannel = 255;
  void RequireNumber(int number) const;
  void RequireFree(const std::string& hostPath, ChannelKind kind,
                   std::string_view name) const;
  // Puts the channel into the table as the number.
  TextChannel& Place(std::unique_ptr<TextChannel> channel, int number);
  // The table up to the highest number a channel was ever placed at: the
  // numbers beyond it hold nothing, so a search for a file stops there.
  std::span<const std::unique_ptr<TextChannel>> Used() const {
    return {open_.data(), static_cast<std::size_t>(highestUsed_) + 1};
  }

  Files& files_;
  std::array<std::unique_ptr<TextChannel>, kLastChannel + 1> open_;
  int highestUsed_ = 0;
};

}  // namespace ferrow
