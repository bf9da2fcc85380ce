#include "platform/mount_move.h"

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/host_error.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

// Raises a failed host call of the move, with the detail that names both
// files.
class MoveChecker {
 public:
  explicit MoveChecker(const std::string& what) : what_(what) {}
  void operator()(int error) const {
    if (error != 0) RaiseHostFailure(error, Detail(error));
  }
  [[noreturn]] void Refuse(ErrorNumber number, int error) const {
    throw RunError(number).With(Detail(error));
  }
  [[noreturn]] void RaiseRename(int error) const {
    RaiseRenameFailure(error, Detail(error));
  }

 private:
  std::string Detail(int error) const {
    return FailureDetail("move", what_, error);
  }
  const std::string& what_;
};

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  Descriptor(FileSystem& system, const MoveChecker& check)
      : system_(system), check_(check) {}
  ~Descriptor() {
    if (descriptor_ >= 0) system_.Close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int& get() { return descriptor_; }
  // Closes now and raises what the close reports.
  void Close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    check_(system_.Close(descriptor));
  }

 private:
  FileSystem& system_;
  const MoveChecker& check_;
  int descriptor_ = -1;
};

// The copy under its hidden name beside the target; removed unless it was
// kept.
class HiddenCopy {
 public:
  HiddenCopy(FileSystem& system, HeldDirectory& directory, std::string name,
             const MoveChecker& check)
      : system_(system),
        directory_(directory),
        name_(std::move(name)),
        descriptor_(system, check) {
    // A copy that a killed run left under this name goes first: it may carry
    // the source's permissions already (read-only ones included), or be a
    // link, and opening it in place could fail or write through the link.
    const int error = system.UnlinkAt(directory.descriptor(), name_);
    if (error != ENOENT) check(error);
    check(system.OpenAt(directory.descriptor(), name_, OpenMode::kCreate,
                        descriptor_.get()));
    made_ = true;
  }
  ~HiddenCopy() {
    if (made_ && !kept_) system_.UnlinkAt(directory_.descriptor(), name_);
  }
  HiddenCopy(const HiddenCopy&) = delete;
  HiddenCopy& operator=(const HiddenCopy&) = delete;

  int descriptor() { return descriptor_.get(); }
  const std::string& name() const { return name_; }
  void CloseWritten() { descriptor_.Close(); }
  void Keep() { kept_ = true; }

 private:
  FileSystem& system_;
  HeldDirectory& directory_;
  const std::string name_;
  Descriptor descriptor_;
  bool made_ = false;
  bool kept_ = false;
};

void CopyBytes(FileSystem& system, int from, int to, const MoveChecker& check) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    std::size_t got = 0;
    check(system.Read(from, buffer.data(), buffer.size(), got));
    if (got == 0) return;
    std::size_t done = 0;
    while (done < got) {
      std::size_t put = 0;
      check(system.Write(to, buffer.data() + done, got - done, put));
      if (put == 0) check.Refuse(kDiskFull, ENOSPC);
      done += put;
    }
  }
}

}  // namespace

std::string MoveCopyName(const std::string& target) {
  return ".ferrow-move-" + target;
}

void MoveAcrossMounts(FileSystem& system, HeldDirectory& fromDirectory,
                      const std::string& from, HeldDirectory& toDirectory,
                      const std::string& to, const std::string& what,
                      MoveOnto onto) {
  const MoveChecker check(what);
  Descriptor source(system, check);
  check(system.OpenAt(fromDirectory.descriptor(), from, OpenMode::kRead,
                      source.get()));
  FileStatus status;
  check(system.Stat(source.get(), status));
  if (!status.isRegular) check.Refuse(kIllegalFunctionCall, EINVAL);

  HiddenCopy copy(system, toDirectory, MoveCopyName(to), check);
  // The copy is never readable by more people than the source, not even
  // while it is partial; the bytes written below move its date again.
  check(system.CopyModeAndTimes(copy.descriptor(), status));
  CopyBytes(system, source.get(), copy.descriptor(), check);
  // The moved file keeps its permissions and its date.
  check(system.CopyModeAndTimes(copy.descriptor(), status));
  check(system.Sync(copy.descriptor()));
  copy.CloseWritten();
  const int error =
      onto == MoveOnto::kReplacing
          ? system.ReplaceAt(toDirectory.descriptor(), copy.name(),
                             toDirectory.descriptor(), to)
          : system.RenameAt(toDirectory.descriptor(), copy.name(),
                            toDirectory.descriptor(), to);
  if (error == EEXIST) check.Refuse(kFileAlreadyExists, EEXIST);
  if (error != 0) check.RaiseRename(error);
  copy.Keep();
  // The new name is on the disk before the old one goes.
  system.SyncDirectory(toDirectory.descriptor());
  check(system.UnlinkAt(fromDirectory.descriptor(), from));
}

}  // namespace ferrow
