/*
 * The effective user decides how writes are blocked, and Mend() undoes just the way that was used,
 * then clears the flags so a second call does nothing.
 */
#include "testing/read_only_directory.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace ferrow {

ReadOnlyDirectory::ReadOnlyDirectory(std::string path)
    : path_(std::move(path)) {
  if (geteuid() != 0) {
    made_ = chmod(path_.c_str(), 0555) == 0;
    return;
  }
  mounted_ =
      mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) == 0;
  // Linux ignores MS_RDONLY on a first bind, hence the remount.
  made_ = mounted_ && mount(nullptr, path_.c_str(), nullptr,
                            MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void ReadOnlyDirectory::Mend() {
  if (mounted_) {
    umount2(path_.c_str(), MNT_DETACH);
    mounted_ = false;
  } else if (made_) {
    chmod(path_.c_str(), 0755);
  }
  made_ = false;
}

}  // namespace ferrow
