#include "platform/drives.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

#include "os/working_directory.h"

namespace ferrow {

namespace {

int IndexOf(char letter) {
  unsigned char upper = static_cast<unsigned char>(
      std::toupper(static_cast<unsigned char>(letter)));
  if (upper < 'A' || upper > 'Z') return -1;
  return upper - 'A';
}

// The canonical form of a configured root: the real path when it exists, so
// that it compares with the working directory, else the path as given without
// a trailing slash.
std::string CanonicalRoot(const std::string& given) {
  const std::optional<std::string> real = RealPath(given);
  std::string path = real ? *real : given;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The part of path below root, or nothing when path is not under root.
std::optional<std::string> Below(const std::string& path,
                                 const std::string& root) {
  if (root == "/") {
    if (path.empty() || path[0] != '/') return std::nullopt;
    return path.substr(1);
  }
  if (path == root) return std::string();
  if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
      path[root.size()] == '/') {
    return path.substr(root.size() + 1);
  }
  return std::nullopt;
}

// The value of the drive's FERROW_DRIVE_ variable; null when it is not set
// or empty.
const char* DriveVariable(char letter) {
  const std::string variable = std::string("FERROW_DRIVE_") + letter;
  const char* value = std::getenv(variable.c_str());
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

bool DriveTable::VariableSet(char letter) {
  return DriveVariable(letter) != nullptr;
}

bool DriveTable::Map() {
  drives_ = {};
  current_ = 'C';
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (const char* value = DriveVariable(letter)) {
      drives_[letter - 'A'].root = CanonicalRoot(value);
    } else if (letter == 'C') {
      drives_[letter - 'A'].root = std::string("/");
    }
  }

  const std::optional<std::string> workingDirectory = WorkingDirectory();
  if (!workingDirectory) return false;

  // The longest matching root wins; among equal roots the first letter.
  int best = -1;
  std::size_t bestLength = 0;
  std::string bestBelow;
  for (int i = 0; i < 26; ++i) {
    const Drive& drive = drives_[i];
    if (!drive.root) continue;
    std::optional<std::string> below = Below(*workingDirectory, *drive.root);
    if (!below) continue;
    if (best < 0 || drive.root->size() > bestLength) {
      best = i;
      bestLength = drive.root->size();
      bestBelow = *below;
    }
  }
  if (best < 0) return false;
  current_ = static_cast<char>('A' + best);
  drives_[best].directory = bestBelow;
  return true;
}

const std::optional<std::string>& DriveTable::Root(char letter) const {
  static const std::optional<std::string> kUnmapped;
  int index = IndexOf(letter);
  if (index < 0) return kUnmapped;
  return drives_[index].root;
}

const std::string& DriveTable::Directory(char letter) const {
  static const std::string kNone;
  int index = IndexOf(letter);
  if (index < 0) return kNone;
  return drives_[index].directory;
}

void DriveTable::SetDirectory(char letter, const std::string& below) {
  int index = IndexOf(letter);
  if (index < 0) return;
  drives_[index].directory = below;
}

}  // namespace ferrow
