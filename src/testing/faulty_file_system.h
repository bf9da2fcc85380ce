// FaultyFileSystem: wraps a file system and makes chosen host calls fail with
// a chosen errno, or runs a step of the test just before them, so that tests
// can reach the failures a real disk gives only rarely, a disk that fills up
// in the middle of a write included. It also counts the calls by kind; the
// clocks, which cannot fail, go to the wrapped file system uncounted.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "os/file_system.h"
#include "os/file_system_wrapper.h"

namespace ferrow {

class FaultyFileSystem : public FileSystemWrapper {
 public:
  enum class Call {
    kStatAt,
    kStat,
    kOpenAt,
    kClose,
    kReadAt,
    kRead,
    kWrite,
    kWriteAt,
    kSeek,
    kSync,
    kSyncDirectory,
    kCopyModeAndTimes,
    kUnlinkAt,
    kRenameAt,
    kReplaceAt,
    kList,
    kChangeWorkingDirectory,
    kCanEnter,
    kTruncate,
    kAppend,
    kExchangeAt,
    kChangeOwner,
    kChangeMode,
    kTakeReadLease,
    kStampNow,
    kSyncFileSystem,
  };
  static constexpr int kCalls = static_cast<int>(Call::kSyncFileSystem) + 1;

  explicit FaultyFileSystem(FileSystem& base) : FileSystemWrapper(base) {}

  // The nth call of the kind from now on (1 for the next one) fails with
  // error instead of reaching the host.
  void FailNth(Call call, int n, int error);
  // Every call of the kind on the name fails with error. A call names the
  // final part of its name, or for an open file the name it was opened by;
  // a rename names both its names.
  void FailOn(Call call, const std::string& name, int error);
  // Runs step once, just before the next call of the kind on the name.
  void Before(Call call, const std::string& name, std::function<void()> step);
  // Runs step once, just before the nth host call of any kind from now on (1
  // for the next one), so that a test can end a run at every call in turn.
  void BeforeNthCall(long n, std::function<void()> step);
  // From now on the writes to the file of that name take bytes bytes in all,
  // as a disk with that much room left would: a write gets as much of its
  // bytes through as there is room for, and once the room is used up each
  // write fails with error (ENOSPC, EFBIG). Cutting the file shorter gives
  // the bytes it cut off back to the room.
  void LimitRoom(const std::string& name, std::uint64_t bytes, int error);

  // From now on every lease is granted without reaching the host, so that
  // nothing holds up a test's own writes to a leased file: they stand for
  // a writer the run's checks must catch where a lease does not hold one
  // up (one broken by the host's timeout, or never taken).
  void GrantLeasesUnheld() { leasesUnheld_ = true; }
  // From now on the coarse clock stands still at time, so that what the run
  // decides by it (a batch's age, the start of a sync) does not hang on how
  // fast the machine is.
  void StopCoarseClock(FileTime time) { stoppedClock_ = time; }
  FileTime CoarseNow() override {
    return stoppedClock_ ? *stoppedClock_ : FileSystemWrapper::CoarseNow();
  }

  long Count(Call call) const { return counts_[static_cast<int>(call)]; }
  long Total() const;
  void ResetCounts() { counts_.fill(0); }

  int StatAt(int directory, const std::string& name, bool follow,
             FileStatus& status) override;
  int Stat(int descriptor, FileStatus& status) override;
  int OpenAt(int directory, const std::string& name, OpenMode mode,
             int& descriptor) override;
  int Close(int descriptor) override;
  int ReadAt(int descriptor, std::uint64_t offset, char* bytes,
             std::size_t size, std::size_t& got) override;
  int Read(int descriptor, char* bytes, std::size_t size,
           std::size_t& got) override;
  int Write(int descriptor, const char* bytes, std::size_t size,
            std::size_t& put) override;
  int WriteAt(int descriptor, std::uint64_t offset, const char* bytes,
              std::size_t size, std::size_t& put) override;
  int Append(int descriptor, const char* bytes, std::size_t size,
             std::size_t& put) override;
  int Seek(int descriptor, std::uint64_t offset) override;
  int Sync(int descriptor) override;
  int SyncDirectory(int directory) override;
  int SyncFileSystem(int descriptor) override;
  int CopyModeAndTimes(int descriptor, const FileStatus& from) override;
  int ChangeOwnerAt(int directory, const std::string& name, std::uint32_t owner,
                    std::uint32_t group) override;
  int ChangeModeAt(int directory, const std::string& name,
                   unsigned mode) override;
  int UnlinkAt(int directory, const std::string& name) override;
  int RenameAt(int fromDirectory, const std::string& from, int toDirectory,
               const std::string& to) override;
  int ReplaceAt(int fromDirectory, const std::string& from, int toDirectory,
                const std::string& to) override;
  int ExchangeAt(int fromDirectory, const std::string& from, int toDirectory,
                 const std::string& to) override;
  int List(int directory, const EntryVisitor& each) override;
  int ChangeWorkingDirectory(int directory) override;
  int CanEnter(int directory) override;
  int Truncate(int descriptor, std::uint64_t length) override;
  int TakeReadLease(int descriptor) override;
  int StampNow(int directory, FileTime& now) override;

 private:
  struct Rule {
    Call call;
    std::string name;  // empty: any name
    int countdown;     // 0: every matching call
    int error;
    std::function<void()> step;
  };
  struct Room {
    std::string name;
    std::uint64_t bytes;
    int error;
  };
  // The room left for writes to the file open as descriptor, or null.
  Room* RoomOf(int descriptor);
  // Runs a write of the file open as descriptor within its room, if any.
  template <typename Step>
  int WithinRoom(int descriptor, std::size_t size, std::size_t& put,
                 Step write);
  // Counts the call and gives the errno it is to fail with, or 0.
  int Enter(Call call, const std::string& name,
            const std::string& otherName = "");
  const std::string& NameOf(int descriptor) const;

  std::vector<Rule> rules_;
  std::vector<Room> rooms_;
  std::array<long, kCalls> counts_{};
  // BeforeNthCall's step and the calls still to come before it.
  long nthCallCountdown_ = 0;
  std::function<void()> nthCallStep_;
  std::unordered_map<int, std::string> opened_;
  bool leasesUnheld_ = false;
  std::optional<FileTime> stoppedClock_;
};

}  // namespace ferrow
