#include "platform/names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "os/host_error.h"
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

// What a byte is to the rules of names: one bit for each kind, none for a
// byte that may stand anywhere in a name. Looked up in a table, as every
// byte of every name is.
enum ByteKind : std::uint8_t {
  kRefusedByte = 1,  // a byte below 0x20 or " + , ; < = > [ ] |
  kSeparatorByte = 2,
  kWildcardByte = 4,
  kColonByte = 8,
};

constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 0; c < 0x20; ++c) kinds[c] = kRefusedByte;
  for (const char c : std::string_view("\"+,;<=>[]|")) {
    kinds[static_cast<unsigned char>(c)] = kRefusedByte;
  }
  kinds['\\'] = kinds['/'] = kSeparatorByte;
  kinds['*'] = kinds['?'] = kWildcardByte;
  kinds[':'] = kColonByte;
  return kinds;
}();

std::uint8_t KindOf(char c) {
  return kByteKinds[static_cast<unsigned char>(c)];
}

bool HasWildcard(std::string_view text) {
  for (char c : text) {
    if (IsWildcard(c)) return true;
  }
  return false;
}

// Blanks only fill: those at the end of a component and those directly before
// the dot of its extension are not part of the name. Sets text to part
// without them, reusing text's room.
void DropFillBlanks(std::string_view part, std::string& text) {
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  const std::size_t dot = part.rfind('.');
  std::size_t start = dot;
  if (dot != std::string_view::npos) {
    while (start > 0 && part[start - 1] == ' ') --start;
  }
  if (start == dot) {
    text.assign(part);
    return;
  }
  text.assign(part.substr(0, start));
  text.append(part.substr(dot));
}

std::string DropFillBlanks(std::string_view part) {
  std::string text;
  DropFillBlanks(part, text);
  return text;
}

// Hands each part of a path between its separators, its fill blanks
// dropped, to each.
template <typename Each>
void ForEachPart(std::string_view text, Each each) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsSeparator(text[i])) {
      each(DropFillBlanks(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  each(DropFillBlanks(text.substr(start)));
}

// The key of the directory that the first count components name.
std::string KeyOf(char drive, const std::vector<std::string>& components,
                  std::size_t count) {
  std::string key(1, drive);
  key += ':';
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) key += '/';
    key += components[i];
  }
  return key;
}

std::string ChildKey(const std::string& key, const std::string& part) {
  return key.back() == ':' ? key + part : key + "/" + part;
}

// Raises the reason a name cannot be looked up that does not say it is
// missing: refused, too many open files, a failing disk.
[[noreturn]] void RaiseLookupFailure(int error, const std::string& hostPath) {
  RaiseHostFailure(error, FailureDetail("look up", hostPath, error));
}

// Gives up on a directory that vanished and was found again so often that it
// keeps changing under the run.
constexpr int kResolveAttempts = 3;

}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A refused byte, a separator, a wildcard and a colon: a byte of any kind.
  for (char c : name) {
    if (KindOf(c) != 0) return false;
  }
  return true;
}

Names::Found Names::Lookup(HeldDirectory& directory, std::string& spelling,
                           NameUse use) {
  Found found;
  auto probe = [&](const std::string& candidate) {
    int error =
        system_.StatAt(directory.descriptor(), candidate, false, found.entry);
    if (IsFault(error, HostFault::kNameTooLong)) throw RunError(kBadFileName);
    if (IsMissing(error)) return false;
    // Any other reason is no missing file: it is raised as what it is.
    if (error != 0) RaiseLookupFailure(error, directory.PathOf(candidate));
    found.exists = true;
    found.target = found.entry;
    if (found.entry.isLink && system_.StatAt(directory.descriptor(), candidate,
                                             true, found.target) != 0) {
      // A link that leads nowhere is an entry, but neither file nor
      // directory.
      found.target = FileStatus{};
    }
    return true;
  };
  // Only an entry found under another spelling changes the one given.
  auto probeStored = [&](std::optional<std::string>& stored) {
    if (!probe(*stored)) return false;
    spelling = std::move(*stored);
    return true;
  };
  // A name expected to be free is looked for in the listing first: when no
  // entry folds equal to it, it is free without a look of its own.
  if (use == NameUse::kNewFile || use == NameUse::kPlacedFile) {
    std::optional<std::string> stored = directory.FindFolded(
        spelling, found.directoryGone,
        use == NameUse::kPlacedFile ? HeldDirectory::Look::kOnceASecond
                                    : HeldDirectory::Look::kNow);
    if (stored && !probe(spelling)) probeStored(stored);
    return found;
  }
  // The exact spelling first; only when it is missing an entry that folds
  // equal to it.
  if (probe(spelling)) return found;
  std::optional<std::string> stored =
      directory.FindFolded(spelling, found.directoryGone);
  if (stored) probeStored(stored);
  return found;
}

std::shared_ptr<HeldDirectory> Names::Root(char drive) {
  const std::string key = KeyOf(drive, {}, 0);
  if (auto held = held_.find(key); held != held_.end()) return held->second;
  const std::optional<std::string> root = drives_.Root(drive);
  int descriptor = -1;
  if (!root) return nullptr;
  if (const int error = system_.OpenAt(kWorkingDirectory, *root,
                                       OpenMode::kDirectory, descriptor);
      error != 0) {
    if (!IsMissing(error)) {
      RaiseLookupFailure(error, *root);
    }
    return nullptr;
  }
  FileStatus status;
  if (system_.Stat(descriptor, status) != 0 || !status.isDirectory) {
    system_.Close(descriptor);
    return nullptr;
  }
  auto held =
      std::make_shared<HeldDirectory>(system_, *root, descriptor, status);
  held_[key] = held;
  return held;
}

std::shared_ptr<HeldDirectory> Names::Hold(const std::string& key,
                                           HeldDirectory& parent,
                                           const std::string& spelling,
                                           const FileStatus& status) {
  if (auto held = held_.find(key); held != held_.end()) {
    if (held->second->Is(status)) return held->second;
    Drop(key);
  }
  int descriptor = -1;
  if (const int error = system_.OpenAt(parent.descriptor(), spelling,
                                       OpenMode::kDirectory, descriptor);
      error != 0) {
    if (!IsMissing(error)) {
      RaiseLookupFailure(error, parent.PathOf(spelling));
    }
    return nullptr;
  }
  auto held = std::make_shared<HeldDirectory>(system_, parent.PathOf(spelling),
                                              descriptor, status);
  held_[key] = held;
  return held;
}

void Names::Drop(const std::string& key) {
  for (auto held = held_.begin(); held != held_.end();) {
    const std::string& other = held->first;
    const bool below = other.size() > key.size() &&
                       other.compare(0, key.size(), key) == 0 &&
                       (key.back() == ':' || other[key.size()] == '/');
    if (other == key || below) {
      held = held_.erase(held);
    } else {
      ++held;
    }
  }
}

std::shared_ptr<HeldDirectory> Names::Walk(
    char drive, const std::vector<std::string>& components,
    const std::string& key, std::string& hostPath) {
  // Each held directory on the way that turns out removed costs one more
  // walk.
  const int attempts = kResolveAttempts + static_cast<int>(components.size());
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // The deepest directory on the way that is held already.
    std::size_t start = components.size();
    std::shared_ptr<HeldDirectory> current;
    for (;; --start) {
      auto held = held_.find(
          start == components.size() ? key : KeyOf(drive, components, start));
      if (held != held_.end()) {
        current = held->second;
        break;
      }
      if (start == 0) break;
    }
    if (!current) {
      start = 0;
      current = Root(drive);
    }
    if (!current) break;
    bool gone = false;
    for (std::size_t i = start; i < components.size(); ++i) {
      std::string spelling = components[i];
      const Found found = Lookup(*current, spelling);
      std::shared_ptr<HeldDirectory> next;
      if (found.exists && found.target.isDirectory) {
        next = Hold(KeyOf(drive, components, i + 1), *current, spelling,
                    found.target);
      }
      if (next) {
        current = next;
        continue;
      }
      if (found.directoryGone) {
        Drop(KeyOf(drive, components, i));
        gone = true;
        break;
      }
      hostPath = current->PathOf(spelling);
      for (std::size_t j = i + 1; j < components.size(); ++j) {
        hostPath += "/" + components[j];
      }
      return nullptr;
    }
    if (gone) continue;
    hostPath = current->hostPath();
    return current;
  }
  // No directory on the way is there: the path keeps the spelling given.
  hostPath = drives_.Root(drive).value_or("/");
  for (const std::string& component : components) {
    hostPath = JoinHostPath(hostPath, component);
  }
  return nullptr;
}

bool Names::FindFinalPart(DosPath& resolved, NameUse use) {
  if (use == NameUse::kListed) {
    resolved.exists = true;
    resolved.entry.isRegular = resolved.target.isRegular = true;
    resolved.hostPath = resolved.directory->PathOf(resolved.finalPart);
    return true;
  }
  const Found found = Lookup(*resolved.directory, resolved.finalPart, use);
  if (found.directoryGone) return false;
  resolved.exists = found.exists;
  resolved.entry = found.entry;
  resolved.target = found.target;
  resolved.hostPath = resolved.directory->PathOf(resolved.finalPart);
  return true;
}

Names::Shape Names::CheckBytes(std::string_view name) {
  std::size_t directoryEnd = 0;
  bool wildcard = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Most bytes are of no kind: one look at the table passes them.
    const std::uint8_t kind = KindOf(name[i]);
    if (kind == 0) continue;
    if (kind & kRefusedByte) throw RunError(kBadFileName);
    if (kind & kColonByte) {
      if (!(i == 1 && IsLetter(name[0]))) throw RunError(kBadFileName);
    } else if (kind & kSeparatorByte) {
      directoryEnd = i + 1;
      wildcard = false;
    } else {
      wildcard = true;
    }
  }
  // Without a separator, the directory part is the drive, if any.
  if (directoryEnd == 0 && name.size() >= 2 && name[1] == ':') {
    directoryEnd = 2;
  }
  return Shape{name.substr(0, directoryEnd), wildcard};
}

namespace {

// The most directory parts remembered; past it they are all forgotten.
constexpr std::size_t kRememberedDirectories = 1024;

}  // namespace

const std::string& Names::RememberedKey(std::string_view directoryPart) {
  const bool drive = directoryPart.size() >= 2 && directoryPart[1] == ':';
  const char letter = drive ? Upper(directoryPart[0]) : drives_.current();
  const std::string_view rest = directoryPart.substr(drive ? 2 : 0);
  std::string& key = rememberedKey_;
  key.assign(1, letter);
  // A relative part names another directory when the drive's current one
  // changes.
  if (rest.empty() || !IsSeparator(rest[0])) key += drives_.Directory(letter);
  key += '\0';
  key += directoryPart;
  return key;
}

void Names::Remember(std::string_view directoryPart, const DosPath& resolved) {
  if (remembered_.size() >= kRememberedDirectories) remembered_.clear();
  remembered_[RememberedKey(directoryPart)] =
      Remembered{resolved.directory, resolved.directoryKey,
                 resolved.hostDirectory, resolved.drive};
}

bool Names::ResolveInHeld(std::string_view name, const Shape& shape,
                          NameUse use, DosPath& resolved) {
  if (use == NameUse::kPattern || use == NameUse::kDirectory) return false;
  if (shape.finalWildcard) return false;
  std::string& finalPart = resolved.finalPart;
  DropFillBlanks(name.substr(shape.directoryPart.size()), finalPart);
  if (finalPart.empty() || finalPart == "." || finalPart == ".." ||
      finalPart.size() > NAME_MAX) {
    return false;
  }
  const auto found = remembered_.find(RememberedKey(shape.directoryPart));
  if (found == remembered_.end()) return false;
  const Remembered& directory = found->second;
  // Only while the directory is still held: one let go is walked again.
  const auto held = held_.find(directory.key);
  if (held == held_.end() || held->second != directory.directory.lock()) {
    return false;
  }
  resolved.name = name;
  resolved.drive = directory.drive;
  resolved.directory = held->second;
  resolved.directoryKey = directory.key;
  resolved.hostDirectory = directory.hostDirectory;
  resolved.directoryExists = true;
  if (!FindFinalPart(resolved, use)) {
    Drop(directory.key);
    resolved = DosPath();
    return false;
  }
  if (resolved.hostPath.size() >= kHostPathLimit) throw RunError(kBadFileName);
  return true;
}

DosPath Names::Resolve(std::string_view name, NameUse use) {
  const Shape shape = CheckBytes(name);
  DosPath resolved;
  // A name in a directory a name of the same directory part found before
  // is looked up there at once, without walking its path again.
  if (ResolveInHeld(name, shape, use, resolved)) return resolved;

  resolved.name = name;
  std::string_view rest = name;
  resolved.drive = drives_.current();
  if (rest.size() >= 2 && rest[1] == ':') {
    resolved.drive = Upper(rest[0]);
    rest.remove_prefix(2);
  }
  const bool absolute = !rest.empty() && IsSeparator(rest[0]);
  if (absolute) rest.remove_prefix(1);

  // . and .. are resolved on the names alone; .. stops at the root. The
  // drive's current directory comes first unless the name is absolute.
  const std::string& current = drives_.Directory(resolved.drive);
  auto separators = [](std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), IsSeparator));
  };
  std::vector<std::string> components;
  components.reserve(1 + separators(rest) +
                     (absolute ? 0 : 1 + separators(current)));
  auto add = [&components](std::string part) {
    if (part.empty() || part == ".") return;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      return;
    }
    components.push_back(std::move(part));
  };
  if (!absolute) ForEachPart(current, add);
  // The name's own parts: none too long for the host, a wildcard only in a
  // pattern's last part. A name that ends in a separator, ".", ".." or
  // nothing names a directory: its final part is empty and hostDirectory is
  // that directory itself.
  bool wildcardBefore = false;
  bool namesDirectory = false;
  ForEachPart(rest, [&](std::string part) {
    if (part.size() > NAME_MAX || wildcardBefore) throw RunError(kBadFileName);
    if (HasWildcard(part)) {
      if (use != NameUse::kPattern) throw RunError(kBadFileName);
      wildcardBefore = true;
    }
    namesDirectory = part.empty() || part == "." || part == "..";
    add(std::move(part));
  });

  if (!drives_.Root(resolved.drive)) {
    const std::string letter(1, resolved.drive);
    throw RunError(kDeviceUnavailable)
        .With("drive " + letter + ": is not mapped; set FERROW_DRIVE_" +
              letter);
  }

  // Set anew whatever ResolveInHeld left in it.
  resolved.finalPart.clear();
  if (!namesDirectory) {
    resolved.finalPart = std::move(components.back());
    components.pop_back();
  }
  const std::string& finalPart = resolved.finalPart;
  resolved.directoryKey = KeyOf(resolved.drive, components, components.size());

  for (int attempt = 0; attempt < kResolveAttempts; ++attempt) {
    resolved.directory = Walk(resolved.drive, components, resolved.directoryKey,
                              resolved.hostDirectory);
    resolved.directoryExists = resolved.directory != nullptr;
    if (namesDirectory) {
      resolved.hostPath = resolved.hostDirectory;
      resolved.exists = resolved.directoryExists;
      resolved.entry.isDirectory = resolved.target.isDirectory =
          resolved.exists;
    } else if (resolved.directoryExists && !HasWildcard(finalPart)) {
      // A removed directory leaves the final part as given for the next
      // attempt.
      if (!FindFinalPart(resolved, use)) {
        Drop(resolved.directoryKey);
        continue;
      }
      if (use != NameUse::kPattern) Remember(shape.directoryPart, resolved);
    } else {
      resolved.hostPath = JoinHostPath(resolved.hostDirectory, finalPart);
    }
    break;
  }
  if (resolved.hostPath.size() >= kHostPathLimit) throw RunError(kBadFileName);
  return resolved;
}

DosPath Names::ResolveExact(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > NAME_MAX) {
    throw RunError(kBadFileName);
  }
  for (const char c : name) {
    const std::uint8_t kind = KindOf(c);
    // Of the refused bytes only those no host or DOS file name may hold.
    const bool unsafe =
        (kind & ~kRefusedByte) != 0 || static_cast<unsigned char>(c) < 0x20 ||
        std::string_view("\"<>|").find(c) != std::string_view::npos;
    if (unsafe) throw RunError(kBadFileName);
  }
  DosPath resolved;
  for (int attempt = 0; attempt < kResolveAttempts; ++attempt) {
    resolved = Resolve(".", NameUse::kDirectory);
    resolved.name = name;
    resolved.finalPart = name;
    resolved.entry = resolved.target = FileStatus{};
    resolved.exists = false;
    if (resolved.directory && FindFinalPart(resolved, NameUse::kFile)) break;
    // A directory removed meanwhile is walked again.
    if (resolved.directory) Drop(resolved.directoryKey);
    resolved.hostPath = JoinHostPath(resolved.hostDirectory, name);
    if (!resolved.directory) break;
  }
  if (resolved.hostPath.size() >= kHostPathLimit) throw RunError(kBadFileName);
  return resolved;
}

std::shared_ptr<HeldDirectory> Names::DirectoryOf(const DosPath& path) {
  if (path.finalPart.empty()) return path.directory;
  if (!path.directory || !path.exists || !path.target.isDirectory) {
    return nullptr;
  }
  return Hold(ChildKey(path.directoryKey, path.finalPart), *path.directory,
              path.finalPart, path.target);
}

}  // namespace ferrow
