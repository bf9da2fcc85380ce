#include "platform/names.h"

#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/drives.h"
#include "platform/name_cache.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsWildcard(char c) { return c == '*' || c == '?'; }
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsRefusedByte(unsigned char c) {
  if (c < 0x20) return true;
  switch (c) {
    case '"':
    case '+':
    case ',':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|':
      return true;
    default:
      return false;
  }
}

bool HasWildcard(std::string_view text) {
  for (char c : text) {
    if (IsWildcard(c)) return true;
  }
  return false;
}

// Blanks only fill: those at the end of a component and those directly before
// the dot of its extension are not part of the name.
std::string DropFillBlanks(std::string_view part) {
  std::string text(part);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::size_t dot = text.rfind('.');
  if (dot != std::string::npos) {
    std::size_t start = dot;
    while (start > 0 && text[start - 1] == ' ') --start;
    text.erase(start, dot - start);
  }
  return text;
}

std::vector<std::string> SplitParts(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsSeparator(text[i])) {
      parts.push_back(DropFillBlanks(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  parts.push_back(DropFillBlanks(text.substr(start)));
  return parts;
}

std::string JoinPath(const std::string& directory, const std::string& part) {
  if (directory == "/") return "/" + part;
  return directory + "/" + part;
}

struct Entry {
  bool exists = false;
  bool isDirectory = false;
  std::string spelling;
};

Entry Probe(const std::string& path, const std::string& spelling) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENAMETOOLONG) throw RunError(kBadFileName);
    return Entry{};
  }
  bool isDirectory = S_ISDIR(info.st_mode);
  if (S_ISLNK(info.st_mode)) {
    struct stat target;
    isDirectory = stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
  }
  return Entry{true, isDirectory, spelling};
}

// Finds a component in an existing directory: the exact spelling first, and
// only when that is missing an entry that folds equal to it.
Entry Lookup(const std::string& directory, const std::string& part) {
  Entry exact = Probe(JoinPath(directory, part), part);
  if (exact.exists) return exact;
  std::optional<std::string> stored = FindFoldedEntry(directory, part);
  if (!stored) return Entry{false, false, part};
  Entry folded = Probe(JoinPath(directory, *stored), *stored);
  if (!folded.exists) return Entry{false, false, part};
  return folded;
}

void CheckBytes(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (IsRefusedByte(static_cast<unsigned char>(c))) {
      throw RunError(kBadFileName);
    }
    if (c == ':' && !(i == 1 && IsLetter(name[0]))) {
      throw RunError(kBadFileName);
    }
  }
}

}  // namespace

ResolvedName ResolveName(std::string_view name, NameUse use) {
  CheckBytes(name);

  ResolvedName resolved;
  std::string_view rest = name;
  resolved.drive = CurrentDrive();
  if (rest.size() >= 2 && rest[1] == ':') {
    resolved.drive = Upper(rest[0]);
    rest.remove_prefix(2);
  }
  const bool absolute = !rest.empty() && IsSeparator(rest[0]);
  if (absolute) rest.remove_prefix(1);

  const std::vector<std::string> parts = SplitParts(rest);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].size() > NAME_MAX) throw RunError(kBadFileName);
    if (!HasWildcard(parts[i])) continue;
    if (use != NameUse::kPattern || i + 1 != parts.size()) {
      throw RunError(kBadFileName);
    }
  }

  const std::optional<std::string> root = DriveRoot(resolved.drive);
  if (!root) throw RunError(kDeviceUnavailable);

  // . and .. are resolved on the names alone; .. stops at the root.
  std::vector<std::string> components;
  auto add = [&components](const std::string& part) {
    if (part.empty() || part == ".") return;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      return;
    }
    components.push_back(part);
  };
  if (!absolute) {
    for (const std::string& part : SplitParts(DriveDirectory(resolved.drive))) {
      add(part);
    }
  }
  for (const std::string& part : parts) add(part);

  // A name that ends in a separator, ".", ".." or nothing names a directory:
  // its final part is empty and hostDirectory is that directory itself.
  const std::string& last = parts.back();
  const bool namesDirectory = last.empty() || last == "." || last == "..";
  std::string finalPart;
  if (!namesDirectory) {
    finalPart = components.back();
    components.pop_back();
  }

  std::string path = *root;
  struct stat rootInfo;
  bool directoryExists =
      stat(path.c_str(), &rootInfo) == 0 && S_ISDIR(rootInfo.st_mode);
  for (const std::string& component : components) {
    if (directoryExists) {
      Entry entry = Lookup(path, component);
      path = JoinPath(path, entry.spelling);
      directoryExists = entry.exists && entry.isDirectory;
    } else {
      path = JoinPath(path, component);
    }
  }

  resolved.hostDirectory = path;
  resolved.directoryExists = directoryExists;
  if (namesDirectory) {
    resolved.hostPath = path;
    resolved.exists = directoryExists;
  } else if (directoryExists && !HasWildcard(finalPart)) {
    Entry entry = Lookup(path, finalPart);
    resolved.finalPart = entry.spelling;
    resolved.exists = entry.exists;
    resolved.hostPath = JoinPath(path, entry.spelling);
  } else {
    resolved.finalPart = finalPart;
    resolved.hostPath = JoinPath(path, finalPart);
  }
  if (resolved.hostPath.size() >= PATH_MAX) throw RunError(kBadFileName);
  return resolved;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (IsRefusedByte(static_cast<unsigned char>(c)) || IsSeparator(c) ||
        IsWildcard(c) || c == ':') {
      return false;
    }
  }
  return true;
}

std::string HostPathOf(std::string_view name) {
  return ResolveName(name, NameUse::kFile).hostPath;
}

}  // namespace ferrow
