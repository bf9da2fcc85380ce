#include "platform/mount_move.h"

#include <cstdint>
#include <utility>

#include "os/host_error.h"
#include "text/crc32.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

// The copy is read and written this much at a time.
constexpr std::size_t kCopyPiece = 1 << 16;

// Raises a failed host call of the move, with the detail that names both
// files.
class MoveChecker {
 public:
  explicit MoveChecker(const std::string& what) : what_(what) {}
  void operator()(int error) const {
    if (error != 0) RaiseHostFailure(error, Detail(error));
  }
  // Raises number with the reason the host would give.
  [[noreturn]] void Refuse(ErrorNumber number, HostFault reason) const {
    throw RunError(number).With(Detail(HostCode(reason)));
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
    if (!IsFault(error, HostFault::kNoEntry)) check(error);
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

// The whole source, read from its start, one piece after another; each
// piece read goes into crc on its way.
void CopyBytes(FileSystem& system, HostFile& from, int to,
               const MoveChecker& check, Crc32& crc) {
  for (std::uint64_t offset = 0;;) {
    const std::string piece = from.ReadAt(offset, kCopyPiece);
    crc.Add(piece);
    std::size_t done = 0;
    while (done < piece.size()) {
      std::size_t put = 0;
      check(system.Write(to, piece.data() + done, piece.size() - done, put));
      if (put == 0) check.Refuse(kDiskFull, HostFault::kDiskFull);
      done += put;
    }
    offset += piece.size();
    // A read gives fewer bytes than asked only at the end of the file.
    if (piece.size() < kCopyPiece) return;
  }
}

}  // namespace

std::string MoveCopyName(const std::string& target) {
  return ".ferrow-move-" + target;
}

void MoveAcrossMounts(FileSystem& system, const EntryFile& source,
                      HeldDirectory& fromDirectory, const std::string& from,
                      HeldDirectory& toDirectory, const std::string& to,
                      const std::string& what, MoveOnto onto, CopyCrc* crc) {
  const MoveChecker check(what);
  if (!source.file) check.Refuse(kIllegalFunctionCall, HostFault::kInvalid);
  const FileStatus& status = source.status;

  HiddenCopy copy(system, toDirectory, MoveCopyName(to), check);
  // The copy is never readable by more people than the source, not even
  // while it is partial; the bytes written below move its date again.
  check(system.CopyModeAndTimes(copy.descriptor(), status));
  Crc32 copied;
  CopyBytes(system, *source.file, copy.descriptor(), check, copied);
  // A file that grew or was written while it was copied is not complete:
  // the copy goes, and the file waits.
  if (!Unchanged(status, source.file->Status())) {
    throw RunError(kFileGrowing)
        .With(FailureDetail("move", what, kStillBeingWritten));
  }
  // Bytes other than the ticket's are not placed: the copy goes, and the
  // file stays where it was received.
  if (crc != nullptr) {
    crc->taken = copied.Value();
    if (*crc->taken != crc->claimed) {
      throw RunError(kCopyBadCrc)
          .With(FailureDetail("move", what, kCrcDiffers));
    }
  }
  // The moved file keeps its permissions and its date.
  check(system.CopyModeAndTimes(copy.descriptor(), status));
  check(system.Sync(copy.descriptor()));
  copy.CloseWritten();
  // The source's name must still hold the file that was copied, or removing
  // it would remove another.
  FileStatus named;
  const int looked =
      system.StatAt(fromDirectory.descriptor(), from, false, named);
  if (looked != 0 || !SameFile(named, status)) {
    throw RunError(kFileChanged)
        .With(FailureDetail("move", what, kChangedWhileChecked));
  }
  const int error =
      onto == MoveOnto::kReplacing
          ? system.ReplaceAt(toDirectory.descriptor(), copy.name(),
                             toDirectory.descriptor(), to)
          : system.RenameAt(toDirectory.descriptor(), copy.name(),
                            toDirectory.descriptor(), to);
  if (IsFault(error, HostFault::kExists)) {
    check.Refuse(kFileAlreadyExists, HostFault::kExists);
  }
  if (error != 0) check.RaiseRename(error);
  copy.Keep();
  // The new name is on the disk before the old one goes.
  system.SyncDirectory(toDirectory.descriptor());
  check(system.UnlinkAt(fromDirectory.descriptor(), from));
}

}  // namespace ferrow
