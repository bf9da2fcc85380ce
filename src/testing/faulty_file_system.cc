/*
 * Stands between a caller and the wrapped file system and decides, call by call, whether the host
 * is reached. Each host call defined here first passes Enter, which counts it, runs a step that is
 * due and looks for a rule that fails it; on 0 the call goes on to target(). Calls on a descriptor
 * are matched by the name that OpenAt noted in opened_ and that Close drops again. Writes also
 * pass WithinRoom, which cuts them to the room left for that name, and Truncate gives room back.
 */
#include "testing/faulty_file_system.h"

#include <algorithm>
#include <numeric>

namespace ferrow {

void FaultyFileSystem::FailNth(Call call, int n, int error) {
  // With n at 3, two matching calls bring the countdown to 1, and the third fails and removes the
  // rule. An n of 0 would make it a rule for every call of the kind.
  rules_.push_back(Rule{call, "", n, error, nullptr});
}

void FaultyFileSystem::FailOn(Call call, const std::string& name, int error) {
  // Countdown 0 keeps the rule for good: Enter neither lowers it nor erases the rule.
  rules_.push_back(Rule{call, name, 0, error, nullptr});
}

void FaultyFileSystem::Before(Call call, const std::string& name,
                              std::function<void()> step) {
  // Countdown 1 makes the rule fire on the next match and then go; error 0 lets that call carry on
  // to the host after the step.
  rules_.push_back(Rule{call, name, 1, 0, std::move(step)});
}

void FaultyFileSystem::BeforeNthCall(long n, std::function<void()> step) {
  // There is one such countdown, so a second call replaces a step still waiting. With n at 0 or
  // below the step does not run.
  nthCallCountdown_ = n;
  nthCallStep_ = std::move(step);
}

void FaultyFileSystem::LimitRoom(const std::string& name, std::uint64_t bytes,
                                 int error) {
  rooms_.push_back(Room{name, bytes, error});
}

// Rooms go by name, not by descriptor, so two descriptors opened by the same last name part draw
// on one room. The pointer is good only until LimitRoom adds another room.
FaultyFileSystem::Room* FaultyFileSystem::RoomOf(int descriptor) {
  const std::string& name = NameOf(descriptor);
  for (Room& room : rooms_) {
    if (room.name == name) return &room;
  }
  return nullptr;
}

long FaultyFileSystem::Total() const {
  // The 0L start makes the sum a long, as the counters are; a plain 0 would add up in int.
  return std::accumulate(counts_.begin(), counts_.end(), 0L);
}

// A descriptor not opened through this object, or closed since, has the empty name, which only
// rules without a name match. The static string lets a reference be returned then too; a reference
// to a noted name lasts until Close erases it.
const std::string& FaultyFileSystem::NameOf(int descriptor) const {
  static const std::string none;
  auto found = opened_.find(descriptor);
  return found == opened_.end() ? none : found->second;
}

int FaultyFileSystem::Enter(Call call, const std::string& name,
                            const std::string& otherName) {
  // Counted before anything else, so a call that is then made to fail counts too, and a step sees
  // its own call in Count and Total.
  ++counts_[static_cast<int>(call)];
  if (nthCallCountdown_ > 0 && --nthCallCountdown_ == 0) {
    // Moved out before it runs, so that the step can itself call BeforeNthCall for the next one.
    // It runs ahead of the rules, so a rule it adds can already apply to this call.
    std::function<void()> step = std::move(nthCallStep_);
    if (step) step();
  }
  // Rules are tried in the order they were set, and the first one due ends the search. After
  // Before and then FailOn for the same call and name, the first call runs the step and reaches
  // the host, and the second fails.
  for (auto rule = rules_.begin(); rule != rules_.end(); ++rule) {
    if (rule->call != call) continue;
    if (!rule->name.empty() && rule->name != name && rule->name != otherName) {
      continue;
    }
    // A rule still counting takes this call as one of its n, but the search goes on, so a later
    // rule can still fail the same call. A call ended by an earlier rule does not lower this
    // countdown.
    if (rule->countdown > 1) {
      --rule->countdown;
      continue;
    }
    // Error and step are taken out first, because erasing ends the rule and the step may add
    // rules, which can move the vector's contents. Once the step runs, the iterator must not be
    // used.
    const int error = rule->error;
    std::function<void()> step = std::move(rule->step);
    if (rule->countdown == 1) rules_.erase(rule);
    if (step) step();
    return error;
  }
  return 0;
}

int FaultyFileSystem::StatAt(int directory, const std::string& name,
                             bool follow, FileStatus& status) {
  if (int error = Enter(Call::kStatAt, name)) return error;
  return target().StatAt(directory, name, follow, status);
}

int FaultyFileSystem::Stat(int descriptor, FileStatus& status) {
  if (int error = Enter(Call::kStat, NameOf(descriptor))) return error;
  return target().Stat(descriptor, status);
}

int FaultyFileSystem::OpenAt(int directory, const std::string& name,
                             OpenMode mode, int& descriptor) {
  if (int error = Enter(Call::kOpenAt, name)) return error;
  const int error = target().OpenAt(directory, name, mode, descriptor);
  // Only a success gives a descriptor to note: one opened as "a/b.txt" is noted as "b.txt". The
  // assignment replaces any name left under a reused number.
  if (error == 0) {
    // A descriptor is known by the last part of the name it was opened by.
    const std::size_t slash = name.rfind('/');
    opened_[descriptor] =
        slash == std::string::npos ? name : name.substr(slash + 1);
  }
  return error;
}

int FaultyFileSystem::Close(int descriptor) {
  // Enter needs the name, so it comes before the erase; the erase keeps the number from matching
  // the old name's rules after the close.
  const int error = Enter(Call::kClose, NameOf(descriptor));
  opened_.erase(descriptor);
  // The descriptor is closed even when the call is to report a failure, as
  // the host closes it on a failed close.
  const int result = target().Close(descriptor);
  return error != 0 ? error : result;
}

int FaultyFileSystem::ReadAt(int descriptor, std::uint64_t offset, char* bytes,
                             std::size_t size, std::size_t& got) {
  if (int error = Enter(Call::kReadAt, NameOf(descriptor))) return error;
  return target().ReadAt(descriptor, offset, bytes, size, got);
}

int FaultyFileSystem::Read(int descriptor, char* bytes, std::size_t size,
                           std::size_t& got) {
  if (int error = Enter(Call::kRead, NameOf(descriptor))) return error;
  return target().Read(descriptor, bytes, size, got);
}

// Shared by the three kinds of write; write takes the number of bytes it may pass on and sets put.
// With a room of 10, a write of 8 goes through whole and leaves 2; the next write of 8 is cut to 2
// and succeeds with put at 2, a short write the caller has to continue; a third fails with the
// room's error without reaching the host.
template <typename Step>
int FaultyFileSystem::WithinRoom(int descriptor, std::size_t size,
                                 std::size_t& put, Step write) {
  Room* room = RoomOf(descriptor);
  if (room == nullptr) return write(size);
  if (room->bytes == 0) return room->error;
  // The result is at most size, so the cast back loses nothing.
  const std::size_t fits =
      static_cast<std::size_t>(std::min<std::uint64_t>(size, room->bytes));
  const int error = write(fits);
  // Charged by what was written, not by what was asked for, and a failed write costs nothing. put
  // must not exceed fits, or this unsigned count would wrap around.
  if (error == 0) room->bytes -= put;
  return error;
}

int FaultyFileSystem::Write(int descriptor, const char* bytes, std::size_t size,
                            std::size_t& put) {
  // The rules come before the room, so a rule's error is the one reported even when the room is
  // used up, and a write failed by a rule uses no room.
  if (int error = Enter(Call::kWrite, NameOf(descriptor))) return error;
  return WithinRoom(descriptor, size, put, [&](std::size_t fits) {
    return target().Write(descriptor, bytes, fits, put);
  });
}

int FaultyFileSystem::WriteAt(int descriptor, std::uint64_t offset,
                              const char* bytes, std::size_t size,
                              std::size_t& put) {
  if (int error = Enter(Call::kWriteAt, NameOf(descriptor))) return error;
  return WithinRoom(descriptor, size, put, [&](std::size_t fits) {
    return target().WriteAt(descriptor, offset, bytes, fits, put);
  });
}

int FaultyFileSystem::Append(int descriptor, const char* bytes,
                             std::size_t size, std::size_t& put) {
  if (int error = Enter(Call::kAppend, NameOf(descriptor))) return error;
  return WithinRoom(descriptor, size, put, [&](std::size_t fits) {
    return target().Append(descriptor, bytes, fits, put);
  });
}

int FaultyFileSystem::Seek(int descriptor, std::uint64_t offset) {
  if (int error = Enter(Call::kSeek, NameOf(descriptor))) return error;
  return target().Seek(descriptor, offset);
}

int FaultyFileSystem::Sync(int descriptor) {
  if (int error = Enter(Call::kSync, NameOf(descriptor))) return error;
  return target().Sync(descriptor);
}

int FaultyFileSystem::SyncDirectory(int directory) {
  if (int error = Enter(Call::kSyncDirectory, NameOf(directory))) return error;
  return target().SyncDirectory(directory);
}

int FaultyFileSystem::SyncFileSystem(int descriptor) {
  if (int error = Enter(Call::kSyncFileSystem, NameOf(descriptor))) {
    return error;
  }
  return target().SyncFileSystem(descriptor);
}

int FaultyFileSystem::CopyModeAndTimes(int descriptor, const FileStatus& from) {
  if (int error = Enter(Call::kCopyModeAndTimes, NameOf(descriptor))) {
    return error;
  }
  return target().CopyModeAndTimes(descriptor, from);
}

int FaultyFileSystem::ChangeOwnerAt(int directory, const std::string& name,
                                    std::uint32_t owner, std::uint32_t group) {
  if (int error = Enter(Call::kChangeOwner, name)) return error;
  return target().ChangeOwnerAt(directory, name, owner, group);
}

int FaultyFileSystem::ChangeModeAt(int directory, const std::string& name,
                                   unsigned mode) {
  if (int error = Enter(Call::kChangeMode, name)) return error;
  return target().ChangeModeAt(directory, name, mode);
}

int FaultyFileSystem::UnlinkAt(int directory, const std::string& name) {
  if (int error = Enter(Call::kUnlinkAt, name)) return error;
  return target().UnlinkAt(directory, name);
}

int FaultyFileSystem::RenameAt(int fromDirectory, const std::string& from,
                               int toDirectory, const std::string& to) {
  // A rule on either the old or the new name matches. opened_ is left alone, so a descriptor open
  // on the file keeps its old name for rules and rooms.
  if (int error = Enter(Call::kRenameAt, from, to)) return error;
  return target().RenameAt(fromDirectory, from, toDirectory, to);
}

int FaultyFileSystem::ReplaceAt(int fromDirectory, const std::string& from,
                                int toDirectory, const std::string& to) {
  if (int error = Enter(Call::kReplaceAt, from, to)) return error;
  return target().ReplaceAt(fromDirectory, from, toDirectory, to);
}

int FaultyFileSystem::ExchangeAt(int fromDirectory, const std::string& from,
                                 int toDirectory, const std::string& to) {
  if (int error = Enter(Call::kExchangeAt, from, to)) return error;
  return target().ExchangeAt(fromDirectory, from, toDirectory, to);
}

int FaultyFileSystem::List(int directory, const EntryVisitor& each) {
  if (int error = Enter(Call::kList, NameOf(directory))) return error;
  return target().List(directory, each);
}

int FaultyFileSystem::ChangeWorkingDirectory(int directory) {
  if (int error = Enter(Call::kChangeWorkingDirectory, NameOf(directory))) {
    return error;
  }
  return target().ChangeWorkingDirectory(directory);
}

int FaultyFileSystem::CanEnter(int directory) {
  if (int error = Enter(Call::kCanEnter, NameOf(directory))) return error;
  return target().CanEnter(directory);
}

int FaultyFileSystem::TakeReadLease(int descriptor) {
  if (int error = Enter(Call::kTakeReadLease, NameOf(descriptor))) {
    return error;
  }
  // Tested after Enter, so that a lease granted this way is still counted and can still be made to
  // fail.
  if (leasesUnheld_) return 0;
  return target().TakeReadLease(descriptor);
}

int FaultyFileSystem::StampNow(int directory, FileTime& now) {
  if (int error = Enter(Call::kStampNow, NameOf(directory))) return error;
  return target().StampNow(directory, now);
}

int FaultyFileSystem::Truncate(int descriptor, std::uint64_t length) {
  if (int error = Enter(Call::kTruncate, NameOf(descriptor))) return error;
  FileStatus before;
  // Asked of target() directly, so that this extra look is neither counted nor failed by a rule.
  // It must come before the cut, which changes the size.
  const bool sized = target().Stat(descriptor, before) == 0;
  const int error = target().Truncate(descriptor, length);
  Room* room = RoomOf(descriptor);
  // Cutting 100 bytes to 40 returns 60 to the room. A length at or beyond the old size returns
  // nothing, which also keeps the subtraction from wrapping.
  if (error == 0 && room != nullptr && sized && before.size > length) {
    room->bytes += before.size - length;
  }
  return error;
}

}  // namespace ferrow
