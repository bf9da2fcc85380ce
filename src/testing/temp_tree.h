// TempTree: a scratch directory for tests that touch real files. It maps drive
// C: to itself, enters it, and removes it afterwards, but keeps it when the
// test failed so that its files can be looked at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os/file_system.h"
#include "platform/files.h"

namespace ferrow {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // Host path of the tree's root (drive C:).
  const std::string& root() const { return root_; }
  // Host path of a path relative to the root ("a/b.txt").
  std::string Path(std::string_view relative) const;

  // The text with every ROOT in it standing for the root's host path.
  std::string Rooted(std::string text) const;
  // Writes bytes into a file below the root, making its directories.
  void Write(std::string_view relative, std::string_view bytes) const;
  // Makes a directory (and its parents) below the root.
  void MakeDirectory(std::string_view relative) const;
  // The bytes of a file below the root; fails the test when it is missing.
  std::string Read(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  // The names in a directory below the root, hidden ones included, sorted.
  std::vector<std::string> Entries(std::string_view relative) const;
  // Enters a directory below the root (host chdir) and maps the drives of
  // files() anew.
  void Enter(std::string_view relative) const;
  // The real file system with the tree's drives mapped, for tests that work
  // on files.
  Files& files() const { return files_; }

 private:
  std::string root_;
  std::string previousDirectory_;
  PosixFileSystem system_;
  mutable Files files_{system_};
};

}  // namespace ferrow
