// Channels: the run's open files by number, 1 to 255, and what the numbers
// mean. Each number holds an input (TextInput) or an output (BufferedOutput,
// a SharedAppend when it appends). Opening a number that is open, or a file
// another channel holds, raises 55; a number that is not open raises 52, and
// one that holds the other kind of channel 54.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "channels/buffered_output.h"
#include "channels/shared_append.h"
#include "channels/text_input.h"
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
  kAliasChannel = 10,  // the aliases of long file names, ferrow.lfn
  kSetAsideChannel = 11,  // why tickets were set aside, ferrow.bad
};

class Channels {
 public:
  explicit Channels(Files& files) : files_(files) {}
  // Closes what is still open, with all that was written to it.
  ~Channels() { CloseAll(); }
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  Files& files() { return files_; }

  // Opens the named file as the channel: for input, for output (emptying or
  // creating the file) or for appending (creating it or continuing it).
  // Raises 52 (empty name, number outside 1..255), 53 (input of a missing
  // file), 55 (number open, or the file open in another channel unless both
  // are inputs), and the name and file errors of the platform.
  TextInput& OpenInput(std::string_view name, int number);
  BufferedOutput& OpenOutput(std::string_view name, int number);
  SharedAppend& OpenAppend(std::string_view name, int number);
  // The same for a name already resolved.
  TextInput& OpenInput(const DosPath& file, int number);
  BufferedOutput& OpenOutput(const DosPath& file, int number);
  SharedAppend& OpenAppend(const DosPath& file, int number);
  // Makes an open channel the number, as an open would. Raises 52, 55.
  TextInput& Adopt(std::unique_ptr<TextInput> input, int number);
  SharedAppend& Adopt(std::unique_ptr<SharedAppend> append, int number);
  // The open output. Raises 52 when the number is not open, 54 when it is an
  // input.
  BufferedOutput& At(int number);
  // The open input. Raises 52 when the number is not open, 54 when it is an
  // output.
  TextInput& Input(int number);
  // The open append. Raises 52 when the number is not open, 54 when it is no
  // append.
  SharedAppend& Appending(int number);
  // True when the channel number is open.
  bool IsOpen(int number) const;
  // True when an open channel holds the file of the host path, in any case:
  // a file written whole is not yet under its name to be found in its
  // stored spelling.
  bool HoldsFile(const std::string& hostPath) const;
  // Writes out the pending bytes of an open output; a number that is not
  // open, or holds an input, is ignored.
  void WriteOut(int number);
  // Writes out and closes the channel; a number that is not open is ignored.
  void Close(int number);
  // Marks the open output as written whole, so that DiscardUnfinished passes
  // it over; a number that is not open is ignored.
  void MarkWhole(int number);
  // Lets the open output go, unless it is marked whole, without writing out
  // what is pending: a file written under a hidden name is removed, and its
  // name keeps the file it held. A number that is not open, or holds an
  // input, is ignored. Raises nothing.
  void DiscardUnfinished(int number);
  // Takes the open append out of the table without closing it, with its
  // pending bytes. Raises 52 when the number is not open, 54 when it is no
  // append.
  std::unique_ptr<SharedAppend> Release(int number);
  // Closes every open channel with all that was written to it. Failures
  // while writing out are passed over, so every channel is closed: this is
  // the way out of a run that has already failed.
  void CloseAll();

 private:
  // One number of the table: an input, or an output (which is also append
  // when it appends), or nothing.
  struct Slot {
    std::unique_ptr<TextInput> input;
    std::unique_ptr<BufferedOutput> output;
    SharedAppend* append = nullptr;
    bool whole = false;
    bool IsOpen() const;
    const std::string& hostPath() const;
    void Close();
  };

  static constexpr int kLastChannel = 255;
  void RequireName(std::string_view name) const;
  void RequireNumber(int number) const;
  void RequireFree(const std::string& hostPath, bool reading,
                   std::string_view name) const;
  // The open slot of the number; raises 52 when it is not open.
  Slot& OpenSlot(int number);
  // Puts the channel into the table as the number.
  TextInput& Put(std::unique_ptr<TextInput> input, int number);
  SharedAppend& Put(std::unique_ptr<SharedAppend> append, int number);
  // Empties the number's slot for a channel to come, noting it as used.
  Slot& Place(int number);
  // The table up to the highest number a channel was ever placed at: the
  // numbers beyond it hold nothing, so a search for a file stops there.
  std::span<const Slot> Used() const {
    return {open_.data(), static_cast<std::size_t>(highestUsed_) + 1};
  }

  Files& files_;
  std::array<Slot, kLastChannel + 1> open_;
  int highestUsed_ = 0;
};

}  // namespace ferrow
