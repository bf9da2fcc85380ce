/*
 * Compares two status records already taken, without asking the host for anything itself.
 */
#include "os/entry_file.h"

namespace ferrow {

bool Unchanged(const FileStatus& opened, const FileStatus& now) {
  return now.size == opened.size && now.modified == opened.modified;
}

bool SameFile(const FileStatus& a, const FileStatus& b) {
  return a.device == b.device && a.inode == b.inode;
}

}  // namespace ferrow
