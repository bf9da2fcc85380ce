/*
 * Makes a unique directory, points FERROW_DRIVE_C at it, enters it and maps the drives. The
 * destructor goes back to the earlier directory and unsets the variable before it removes the
 * tree. The variable and the working directory belong to the whole process, so a second tree alive
 * at the same time takes them over.
 */
#include "testing/temp_tree.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ferrow {

namespace fs = std::filesystem;

TempTree::TempTree() {
  const char* base = getenv("TMPDIR");
  // An empty TMPDIR counts as unset: both give /tmp/ferrow-XXXXXX.
  std::string pattern =
      std::string(base && *base ? base : "/tmp") + "/ferrow-XXXXXX";
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
    return;
  }
  // Resolves symbolic links, so that root_ matches the path the system reports once the tree is
  // entered.
  root_ = fs::canonical(made).string();
  previousDirectory_ = fs::current_path().string();
  setenv("FERROW_DRIVE_C", root_.c_str(), 1);
  Enter("");
}

TempTree::~TempTree() {
  std::error_code ignored;
  // Leaves the tree first, so that the process does not stay in a deleted directory.
  fs::current_path(previousDirectory_, ignored);
  unsetenv("FERROW_DRIVE_C");
  const testing::TestInfo* info =
      testing::UnitTest::GetInstance()->current_test_info();
  // info is null when no test is running; the tree is then removed.
  if (info != nullptr && info->result()->Failed()) {
    std::cerr << "TempTree kept: " << root_ << "\n";
    return;
  }
  fs::remove_all(root_, ignored);
}

std::string TempTree::Path(std::string_view relative) const {
  if (relative.empty()) return root_;
  return root_ + "/" + std::string(relative);
}

std::string TempTree::Rooted(std::string text) const {
  for (std::size_t at; (at = text.find("ROOT")) != std::string::npos;) {
    text.replace(at, 4, root_);
  }
  return text;
}

void TempTree::Write(std::string_view relative, std::string_view bytes) const {
  fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Catches a failed open too, as writing to an unopened stream marks it failed.
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

void TempTree::MakeDirectory(std::string_view relative) const {
  fs::create_directories(Path(relative));
}

std::string TempTree::Read(std::string_view relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing file " << Path(relative);
    return "";
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempTree::Exists(std::string_view relative) const {
  return fs::exists(Path(relative));
}

std::vector<std::string> TempTree::Entries(std::string_view relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path(relative))) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no set order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

void TempTree::Enter(std::string_view relative) const {
  fs::current_path(Path(relative));
  if (!files_.MapDrives()) {
    ADD_FAILURE() << "no drive maps " << Path(relative);
  }
}

}  // namespace ferrow
