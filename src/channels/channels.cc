#include "channels/channels.h"

#include <utility>

#include "os/host_error.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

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

TextChannel& Channels::Open(std::string_view name, int number,
                            ChannelKind kind) {
  // Blanks only fill a name, so a name of blanks is an empty one.
  bool emptyName = name.find_first_not_of(' ') == std::string_view::npos;
  if (emptyName) throw RunError(kBadFileNumber);
  RequireNumber(number);
  return Open(files_.Resolve(name, NameUse::kFile), number, kind);
}

TextChannel& Channels::Open(const DosPath& file, int number, ChannelKind kind) {
  RequireNumber(number);
  // Tested before opening, because opening for output empties the file.
  RequireFree(file.hostPath, kind, file.name);
  return Place(
      std::make_unique<TextChannel>(kind, files_.Open(file, ModeOf(kind))),
      number);
}

TextChannel& Channels::Adopt(std::unique_ptr<TextChannel> channel, int number) {
  RequireNumber(number);
  RequireFree(channel->hostPath(), channel->kind(), channel->hostPath());
  return Place(std::move(channel), number);
}

TextChannel& Channels::Place(std::unique_ptr<TextChannel> channel, int number) {
  open_[number] = std::move(channel);
  if (number > highestUsed_) highestUsed_ = number;
  return *open_[number];
}

TextChannel& Channels::At(int number) {
  if (!IsOpen(number)) throw RunError(kBadFileNumber);
  return *open_[number];
}

bool Channels::IsOpen(int number) const {
  return number >= 1 && number <= kLastChannel && open_[number] &&
         open_[number]->IsOpen();
}

bool Channels::HoldsFile(const std::string& hostPath) const {
  for (const std::unique_ptr<TextChannel>& open : Used()) {
    if (open && open->IsOpen() && open->hostPath() == hostPath) return true;
  }
  return false;
}

void Channels::Close(int number) {
  if (!IsOpen(number)) return;
  TextChannel& closing = *open_[number];
  try {
    closing.Close();
  } catch (const RunError&) {
    // A channel whose pending bytes could not be written out stays open, so
    // that closing it again still closes its file.
    if (!closing.IsOpen()) open_[number].reset();
    throw;
  }
  open_[number].reset();
}

std::unique_ptr<TextChannel> Channels::Release(int number) {
  if (!IsOpen(number)) throw RunError(kBadFileNumber);
  return std::move(open_[number]);
}

void Channels::CloseAll() {
  for (int number = 1; number <= highestUsed_; ++number) {
    try {
      Close(number);
    } catch (const RunError&) {
      // Closing is done on every way out of the run, a failed one included;
      // one file that cannot be written out must not keep the others open.
      open_[number].reset();
    }
  }
}

// Raises 52 for a number outside the table, 55 for one that is open.
void Channels::RequireNumber(int number) const {
  if (number < 1 || number > kLastChannel) throw RunError(kBadFileNumber);
  if (IsOpen(number)) throw RunError(kFileAlreadyOpen);
}

// Raises 55 when another channel holds the file, unless both only read it;
// the detail names the file by name.
void Channels::RequireFree(const std::string& hostPath, ChannelKind kind,
                           std::string_view name) const {
  for (const std::unique_ptr<TextChannel>& open : Used()) {
    if (!open || !open->IsOpen() || open->hostPath() != hostPath) continue;
    if (kind == ChannelKind::kInput && open->kind() == ChannelKind::kInput) {
      continue;
    }
    throw RunError(kFileAlreadyOpen)
        .With("cannot open " + NamedPath(name, hostPath) +
              ": the run has it open already as another of its files");
  }
}

}  // namespace ferrow
