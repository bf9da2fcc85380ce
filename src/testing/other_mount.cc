/*
 * Compares device numbers, and makes a directory below /dev/shm only when they differ.
 */
#include "testing/other_mount.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace ferrow {

OtherMount::OtherMount(const TempTree& tree) {
  struct stat treeInfo, shmInfo;
  if (stat("/dev/shm", &shmInfo) != 0 ||
      stat(tree.root().c_str(), &treeInfo) != 0 ||
      shmInfo.st_dev == treeInfo.st_dev) {
    return;
  }
  std::string made = "/dev/shm/ferrow-mount-XXXXXX";
  // mkdtemp writes the final name over the X's in made; on failure path_ stays empty.
  if (mkdtemp(made.data()) != nullptr) path_ = made;
}

OtherMount::~OtherMount() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace ferrow
