#include "platform/mount_move.h"

#include <cerrno>
#include <vector>

#include "platform/host_error.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

void Check(int error) {
  if (error != 0) RaiseHostErrorFor(error);
}

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(FileSystem& system) : system_(system) {}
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
    Check(system_.Close(descriptor));
  }

 private:
  FileSystem& system_;
  int descriptor_ = -1;
};

// A temporary copy in the target directory; removed unless it was kept.
class TemporaryCopy {
 public:
  TemporaryCopy(FileSystem& system, HeldDirectory& directory)
      : system_(system), directory_(directory), descriptor_(system) {
    Check(system.OpenTemporaryAt(directory.descriptor(), name_,
                                 descriptor_.get()));
    made_ = true;
  }
  ~TemporaryCopy() {
    if (made_ && !kept_) system_.UnlinkAt(directory_.descriptor(), name_);
  }
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;

  int descriptor() { return descriptor_.get(); }
  const std::string& name() const { return name_; }
  void CloseWritten() { descriptor_.Close(); }
  void Keep() { kept_ = true; }

 private:
  FileSystem& system_;
  HeldDirectory& directory_;
  std::string name_ = ".ferrow-move-XXXXXX";
  Descriptor descriptor_;
  bool made_ = false;
  bool kept_ = false;
};

void CopyBytes(FileSystem& system, int from, int to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    std::size_t got = 0;
    Check(system.Read(from, buffer.data(), buffer.size(), got));
    if (got == 0) return;
    std::size_t done = 0;
    while (done < got) {
      std::size_t put = 0;
      Check(system.Write(to, buffer.data() + done, got - done, put));
      if (put == 0) throw RunError(kDiskFull);
      done += put;
    }
  }
}

}  // namespace

void MoveAcrossMounts(FileSystem& system, HeldDirectory& fromDirectory,
                      const std::string& from, HeldDirectory& toDirectory,
                      const std::string& to) {
  Descriptor source(system);
  Check(system.OpenAt(fromDirectory.descriptor(), from, OpenMode::kRead,
                      source.get()));
  FileStatus status;
  Check(system.Stat(source.get(), status));
  if (!status.isRegular) throw RunError(kIllegalFunctionCall);

  TemporaryCopy copy(system, toDirectory);
  CopyBytes(system, source.get(), copy.descriptor());
  // The moved file keeps its permissions and its date.
  Check(system.CopyModeAndTimes(copy.descriptor(), status));
  Check(system.Sync(copy.descriptor()));
  copy.CloseWritten();
  const int error = system.RenameAt(toDirectory.descriptor(), copy.name(),
                                    toDirectory.descriptor(), to);
  if (error == EEXIST) throw RunError(kFileAlreadyExists);
  if (error != 0) RaiseRenameErrorFor(error);
  copy.Keep();
  // The new name is on the disk before the old one goes.
  system.SyncDirectory(toDirectory.descriptor());
  Check(system.UnlinkAt(fromDirectory.descriptor(), from));
}

}  // namespace ferrow
