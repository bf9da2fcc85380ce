// HeldDirectory: a directory resolved once in a run, held open so that every
// operation in it works relative to its descriptor, with the folded spellings
// of its entries for finding a name in any case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "os/file_system.h"
#include "platform/folded_names.h"

namespace ferrow {

// The host path of an entry of a host directory.
std::string JoinHostPath(std::string_view directory, std::string_view name);

class HeldDirectory {
 public:
  // Takes over an open directory descriptor; closes it when destroyed.
  HeldDirectory(FileSystem& system, std::string hostPath, int descriptor,
                const FileStatus& status);
  ~HeldDirectory();
  HeldDirectory(const HeldDirectory&) = delete;
  HeldDirectory& operator=(const HeldDirectory&) = delete;

  const std::string& hostPath() const { return hostPath_; }
  int descriptor() const { return descriptor_; }
  // The file system that holds it.
  std::uint64_t device() const { return device_; }
  // The directory's owner and group when it was opened.
  std::uint32_t owner() const { return owner_; }
  std::uint32_t group() const { return group_; }
  // True when this is the directory an entry's status describes.
  bool Is(const FileStatus& status) const {
    return status.device == device_ && status.inode == inode_;
  }

  // The host path of an entry of this directory.
  std::string PathOf(std::string_view name) const;
  // How often FindFolded looks at the directory: at each call, or at most
  // once a second of the clock, the listing with the system's own changes
  // standing within the second of the last look.
  enum class Look { kNow, kOnceASecond };
  // The stored spelling of an entry whose name folds equal to name (the
  // first in byte order when several do), or nothing. Looks at the directory
  // as look says, and lists it again when it changed since the last listing
  // other than by the system's own changes noted below. Sets directoryGone when
  // the directory itself has been removed. Raises what listing it raises (75,
  // 67, 57, ...), with the detail "cannot list <host path>: <reason>".
  std::optional<std::string> FindFolded(std::string_view name,
                                        bool& directoryGone,
                                        Look look = Look::kNow);
  // The system's own changes to the directory: they keep the listing current,
  // so the change costs no new listing.
  void NoteAdded(std::string_view name);
  void NoteRemoved(std::string_view name);
  // How many times this directory has been listed.
  long listings() const { return listings_; }

 private:
  bool Fresh(const FileStatus& now);
  void Relist(const FileStatus& now);
  void NoteOwnChange();

  FileSystem& system_;
  std::string hostPath_;
  int descriptor_;
  std::uint64_t device_;
  std::uint64_t inode_;
  std::uint32_t owner_;
  std::uint32_t group_;
  bool listed_ = false;
  // The modification time at the last listing, or after an own change.
  FileTime modified_;
  // The clock's second at the last look at the directory.
  std::int64_t lookedAt_ = 0;
  // False when the directory changed within the clock tick of the listing, so
  // that a later change could carry the same modification time.
  bool trusted_ = false;
  // Set by an own change until a look at the directory takes its new
  // modification time: any time up to ownChange_ is the system's own.
  bool ownChangePending_ = false;
  FileTime ownChange_;
  // The entries' spellings at the last listing, with the own changes since.
  FoldedNames entries_;
  long listings_ = 0;
};

}  // namespace ferrow
