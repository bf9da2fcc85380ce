// ReadOnlyDirectory: a directory that takes no new file while it lives, for
// tests of what a run and the configuration check make of one.
#pragma once

#include <string>

namespace ferrow {

class ReadOnlyDirectory {
 public:
  // A read-only bind mount of the directory on itself for root (whom modes
  // do not stop), no write permission for anyone else. made() tells whether
  // it worked (a machine without mount rights cannot).
  explicit ReadOnlyDirectory(std::string path);
  ~ReadOnlyDirectory() { Mend(); }
  ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
  ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

  bool made() const { return made_; }
  // Makes the directory writable again.
  void Mend();

 private:
  std::string path_;
  bool mounted_ = false;
  bool made_ = false;
};

}  // namespace ferrow
