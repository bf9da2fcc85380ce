#include "channels/channels.h"

#include <utility>

#include "channels/file_sink.h"
#include "os/host_error.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

bool Channels::Slot::IsOpen() const {
  return input ? input->IsOpen() : output && output->IsOpen();
}

const std::string& Channels::Slot::hostPath() const {
  return input ? input->hostPath() : output->hostPath();
}

void Channels::Slot::Close() {
  if (input) {
    input->Close();
  } else {
    output->Close();
  }
}

// Raises 52 for an empty name. Blanks only fill a name, so a name of blanks
// is an empty one.
void Channels::RequireName(std::string_view name) const {
  bool emptyName = name.find_first_not_of(' ') == std::string_view::npos;
  if (emptyName) throw RunError(kBadFileNumber);
}

TextInput& Channels::OpenInput(std::string_view name, int number) {
  RequireName(name);
  RequireNumber(number);
  return OpenInput(files_.Resolve(name, NameUse::kFile), number);
}

TextInput& Channels::OpenInput(const DosPath& file, int number) {
  RequireNumber(number);
  RequireFree(file.hostPath, true, file.name);
  return Put(
      std::make_unique<TextInput>(files_.Open(file, HostFileMode::kInput)),
      number);
}

BufferedOutput& Channels::OpenOutput(std::string_view name, int number) {
  RequireName(name);
  RequireNumber(number);
  return OpenOutput(files_.Resolve(name, NameUse::kFile), number);
}

BufferedOutput& Channels::OpenOutput(const DosPath& file, int number) {
  RequireNumber(number);
  // Tested before opening, because opening for output empties the file.
  RequireFree(file.hostPath, false, file.name);
  auto output = std::make_unique<BufferedOutput>(
      std::make_unique<FileSink>(files_.Open(file, HostFileMode::kOutput)));
  Slot& slot = Place(number);
  slot.output = std::move(output);
  return *slot.output;
}

SharedAppend& Channels::OpenAppend(std::string_view name, int number) {
  RequireName(name);
  RequireNumber(number);
  return OpenAppend(files_.Resolve(name, NameUse::kFile), number);
}

SharedAppend& Channels::OpenAppend(const DosPath& file, int number) {
  RequireNumber(number);
  RequireFree(file.hostPath, false, file.name);
  return Put(
      std::make_unique<SharedAppend>(files_.Open(file, HostFileMode::kAppend)),
      number);
}

TextInput& Channels::Adopt(std::unique_ptr<TextInput> input, int number) {
  RequireNumber(number);
  RequireFree(input->hostPath(), true, input->hostPath());
  return Put(std::move(input), number);
}

SharedAppend& Channels::Adopt(std::unique_ptr<SharedAppend> append,
                              int number) {
  RequireNumber(number);
  RequireFree(append->hostPath(), false, append->hostPath());
  return Put(std::move(append), number);
}

TextInput& Channels::Put(std::unique_ptr<TextInput> input, int number) {
  Slot& slot = Place(number);
  slot.input = std::move(input);
  return *slot.input;
}

SharedAppend& Channels::Put(std::unique_ptr<SharedAppend> append, int number) {
  Slot& slot = Place(number);
  slot.append = append.get();
  slot.output = std::move(append);
  return *slot.append;
}

Channels::Slot& Channels::Place(int number) {
  if (number > highestUsed_) highestUsed_ = number;
  open_[number] = Slot{};
  return open_[number];
}

Channels::Slot& Channels::OpenSlot(int number) {
  if (!IsOpen(number)) throw RunError(kBadFileNumber);
  return open_[number];
}

BufferedOutput& Channels::At(int number) {
  Slot& slot = OpenSlot(number);
  if (!slot.output) throw RunError(kBadFileMode);
  return *slot.output;
}

TextInput& Channels::Input(int number) {
  Slot& slot = OpenSlot(number);
  if (!slot.input) throw RunError(kBadFileMode);
  return *slot.input;
}

SharedAppend& Channels::Appending(int number) {
  Slot& slot = OpenSlot(number);
  if (!slot.append) throw RunError(kBadFileMode);
  return *slot.append;
}

bool Channels::IsOpen(int number) const {
  return number >= 1 && number <= kLastChannel && open_[number].IsOpen();
}

bool Channels::HoldsFile(const std::string& hostPath) const {
  for (const Slot& open : Used()) {
    if (open.IsOpen() && SameUpperCase(open.hostPath(), hostPath)) return true;
  }
  return false;
}

void Channels::WriteOut(int number) {
  if (!IsOpen(number) || !open_[number].output) return;
  open_[number].output->WriteOut();
}

void Channels::Close(int number) {
  if (!IsOpen(number)) return;
  Slot& closing = open_[number];
  try {
    closing.Close();
  } catch (const RunError&) {
    // A channel whose pending bytes could not be written out stays open, so
    // that closing it again still closes its file.
    if (!closing.IsOpen()) closing = Slot{};
    throw;
  }
  closing = Slot{};
}

void Channels::MarkWhole(int number) {
  if (IsOpen(number)) open_[number].whole = true;
}

void Channels::DiscardUnfinished(int number) {
  if (!IsOpen(number) || !open_[number].output || open_[number].whole) return;
  // Letting go of a file that was never closed removes what was written
  // under its hidden name.
  open_[number] = Slot{};
}

std::unique_ptr<SharedAppend> Channels::Release(int number) {
  Slot& slot = OpenSlot(number);
  if (!slot.append) throw RunError(kBadFileMode);
  std::unique_ptr<SharedAppend> released(
      static_cast<SharedAppend*>(slot.output.release()));
  slot = Slot{};
  return released;
}

void Channels::CloseAll() {
  for (int number = 1; number <= highestUsed_; ++number) {
    try {
      Close(number);
    } catch (const RunError&) {
      // Closing is done on every way out of the run, a failed one included;
      // one file that cannot be written out must not keep the others open.
      open_[number] = Slot{};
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
void Channels::RequireFree(const std::string& hostPath, bool reading,
                           std::string_view name) const {
  for (const Slot& open : Used()) {
    if (!open.IsOpen() || !SameUpperCase(open.hostPath(), hostPath)) continue;
    if (reading && open.input) continue;
    throw RunError(kFileAlreadyOpen)
        .With("cannot open " + NamedPath(name, hostPath) +
              ": the run has it open already as another of its files");
  }
}

}  // namespace ferrow
