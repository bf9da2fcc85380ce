// OtherMount: a scratch directory on another file system than a test's
// tree (below /dev/shm), for moves that must copy; removed at the end.
#pragma once

#include <string>

#include "testing/temp_tree.h"

namespace ferrow {

class OtherMount {
 public:
  // Makes the directory, unless /dev/shm lies on the tree's own file system
  // or is missing; path() is empty then.
  explicit OtherMount(const TempTree& tree);
  ~OtherMount();
  OtherMount(const OtherMount&) = delete;
  OtherMount& operator=(const OtherMount&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace ferrow
