#include "platform/files.h"

#include <cerrno>
#include <vector>

#include "platform/directory_search.h"
#include "platform/host_error.h"
#include "platform/mount_move.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

std::string BelowRoot(const std::string& hostPath, const std::string& root) {
  if (root == "/") return hostPath.substr(1);
  if (hostPath.size() <= root.size()) return std::string();
  return hostPath.substr(root.size() + 1);
}

// Raises number for an operation that the system refuses before any host
// call, with the reason hostError would give.
[[noreturn]] void Refuse(int number, std::string_view operation,
                         const std::string& what, int hostError,
                         const char* file = __builtin_FILE(),
                         unsigned line = __builtin_LINE()) {
  throw RunError(number, file, line)
      .With(FailureDetail(operation, what, hostError));
}

// Raises 75 for what may not be deleted: a directory, or a file without any
// write permission, which is read-only. what() names the entry.
template <typename What>
void RequireDeletable(const FileStatus& entry, const What& what) {
  if (entry.isDirectory) {
    Refuse(kPathFileAccessError, "delete", what(), EISDIR);
  }
  if (entry.isRegular && (entry.mode & 0222) == 0) {
    Refuse(kPathFileAccessError, "delete", what(), EACCES);
  }
}

std::string Named(const DosPath& path) {
  return NamedPath(path.name, path.hostPath);
}

}  // namespace

bool Files::MapDrives() {
  names_.Forget();
  return drives_.Map();
}

char Files::DriveOf(std::string_view name) const {
  if (name.size() >= 2 && name[1] == ':') {
    char letter = name[0];
    if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 32);
    if (letter >= 'A' && letter <= 'Z') return letter;
  }
  return CurrentDrive();
}

DosPath Files::Resolve(std::string_view name, NameUse use) {
  return names_.Resolve(name, use);
}

std::string Files::HostPathOf(std::string_view name) {
  return Resolve(name, NameUse::kFile).hostPath;
}

void Files::DeleteFile(std::string_view name) {
  const DosPath resolved = Resolve(name, NameUse::kPattern);
  if (!resolved.directoryExists) {
    Refuse(kPathNotFound, "delete", Named(resolved), ENOENT);
  }
  if (resolved.finalPart.empty()) {
    Refuse(kPathFileAccessError, "delete", Named(resolved), EISDIR);
  }
  if (!HasWildcard(resolved.finalPart)) {
    DeleteFile(resolved);
    return;
  }
  HeldDirectory& directory = *resolved.directory;
  const PackedNames victims = MatchingFiles(directory, resolved.finalPart);
  if (victims.empty()) {
    Refuse(kFileNotFound, "delete", Named(resolved), ENOENT);
  }
  // Each victim is named by the pattern and its own host path.
  auto victimName = [&](std::string_view victim) {
    return NamedPath(resolved.name, directory.PathOf(victim));
  };
  // Every file is checked before the first goes, so a refusal deletes none.
  for (std::size_t at = 0; at < victims.size(); ++at) {
    const std::string victim(victims[at]);
    FileStatus entry;
    if (int error =
            system_.StatAt(directory.descriptor(), victim, false, entry);
        error != 0) {
      RaiseHostFailure(error,
                       FailureDetail("delete", victimName(victim), error));
    }
    RequireDeletable(entry, [&] { return victimName(victim); });
  }
  for (std::size_t at = 0; at < victims.size(); ++at) {
    const std::string victim(victims[at]);
    if (int error = system_.UnlinkAt(directory.descriptor(), victim);
        error != 0) {
      RaiseHostFailure(error,
                       FailureDetail("delete", victimName(victim), error));
    }
    directory.NoteRemoved(victim);
  }
}

void Files::CheckDeletable(const DosPath& file) {
  if (!file.directoryExists) {
    Refuse(kPathNotFound, "delete", Named(file), ENOENT);
  }
  if (file.finalPart.empty()) {
    Refuse(kPathFileAccessError, "delete", Named(file), EISDIR);
  }
  if (!file.exists) Refuse(kFileNotFound, "delete", Named(file), ENOENT);
  RequireDeletable(file.entry, [&file] { return Named(file); });
}

void Files::DeleteFile(const DosPath& file) {
  CheckDeletable(file);
  if (int error =
          system_.UnlinkAt(file.directory->descriptor(), file.finalPart);
      error != 0) {
    RaiseHostFailure(error, FailureDetail("delete", Named(file), error));
  }
  file.directory->NoteRemoved(file.finalPart);
}

void Files::RenameFile(std::string_view oldName, std::string_view newName) {
  const DosPath from = Resolve(oldName, NameUse::kFile);
  const DosPath to = Resolve(newName, NameUse::kFile);
  RenameFile(from, to);
}

void Files::RenameFile(const DosPath& from, const DosPath& to) {
  // A file that stays in its directory is renamed; one that leaves it is
  // moved.
  const std::string_view operation =
      from.hostDirectory == to.hostDirectory ? "rename" : "move";
  // Built only for a failure: a move that succeeds costs no text.
  auto what = [&from, &to] { return Named(from) + " to " + Named(to); };
  if (from.drive != to.drive) {
    Refuse(kRenameAcrossDisks, operation, what(), EXDEV);
  }
  if (!from.directoryExists) Refuse(kPathNotFound, operation, what(), ENOENT);
  if (!from.exists || from.finalPart.empty()) {
    Refuse(kFileNotFound, operation, what(), ENOENT);
  }
  if (!to.directoryExists) Refuse(kPathNotFound, operation, what(), ENOENT);
  // The host's rename would replace the target: a name taken in any case is
  // refused first.
  if (to.exists) Refuse(kFileAlreadyExists, operation, what(), EEXIST);

  HeldDirectory& fromDirectory = *from.directory;
  HeldDirectory& toDirectory = *to.directory;
  const int error = system_.RenameAt(fromDirectory.descriptor(), from.finalPart,
                                     toDirectory.descriptor(), to.finalPart);
  if (error == EEXIST) Refuse(kFileAlreadyExists, operation, what(), EEXIST);
  if (error == ENOENT) {
    // The file went since it was found, or the target's directory did.
    FileStatus entry;
    if (system_.StatAt(fromDirectory.descriptor(), from.finalPart, false,
                       entry) != 0) {
      Refuse(kFileNotFound, operation, what(), ENOENT);
    }
    Refuse(kPathNotFound, operation, what(), ENOENT);
  }
  if (error == EXDEV) {
    MoveAcrossMounts(system_, fromDirectory, from.finalPart, toDirectory,
                     to.finalPart, what());
  } else if (error != 0) {
    RaiseRenameFailure(error, FailureDetail(operation, what(), error));
  }
  fromDirectory.NoteRemoved(from.finalPart);
  toDirectory.NoteAdded(to.finalPart);
}

void Files::ChangeDirectory(std::string_view path) {
  const DosPath resolved = Resolve(path, NameUse::kDirectory);
  constexpr std::string_view kOperation = "change directory to";
  if (!resolved.directoryExists || !resolved.exists) {
    Refuse(kPathNotFound, kOperation, Named(resolved), ENOENT);
  }
  if (!resolved.target.isDirectory) {
    Refuse(kPathFileAccessError, kOperation, Named(resolved), ENOTDIR);
  }
  const std::shared_ptr<HeldDirectory> directory = names_.DirectoryOf(resolved);
  if (!directory) Refuse(kPathNotFound, kOperation, Named(resolved), ENOENT);
  if (int error = system_.CanEnter(directory->descriptor()); error != 0) {
    RaiseHostFailure(error, FailureDetail(kOperation, Named(resolved), error));
  }
  // The host's working directory follows the current drive, so that commands
  // run where the run stands.
  if (resolved.drive == CurrentDrive()) {
    if (int error = system_.ChangeWorkingDirectory(directory->descriptor());
        error != 0) {
      RaiseHostFailure(error,
                       FailureDetail(kOperation, Named(resolved), error));
    }
  }
  drives_.SetDirectory(
      resolved.drive,
      BelowRoot(directory->hostPath(), *drives_.Root(resolved.drive)));
}

std::string Files::CurrentDirectory() const {
  const char drive = CurrentDrive();
  std::string text = std::string(1, drive) + ":\\";
  for (char c : drives_.Directory(drive)) text += c == '/' ? '\\' : c;
  return text;
}

bool Files::FileExists(std::string_view name) {
  const DosPath resolved = Resolve(name, NameUse::kFile);
  return resolved.exists && !resolved.finalPart.empty() &&
         resolved.target.isRegular;
}

bool Files::DirectoryExists(std::string_view name) {
  const DosPath resolved = Resolve(name, NameUse::kDirectory);
  return resolved.exists && resolved.target.isDirectory;
}

bool Files::NameExists(std::string_view name) {
  return Resolve(name, NameUse::kFile).exists;
}

long long Files::CountPlainFiles(std::string_view pattern) {
  const DosPath resolved = Resolve(pattern, NameUse::kPattern);
  if (!resolved.directoryExists) return 0;
  const std::string part =
      resolved.finalPart.empty() ? "*.*" : resolved.finalPart;
  const int directory = resolved.directory->descriptor();
  long long count = 0;
  const int error = system_.List(directory, [&](const DirectoryEntry& entry) {
    // Names that begin with a dot are hidden, as in a search.
    if (entry.name[0] == '.' || !MatchesPattern(entry.name, part)) return;
    if (entry.kind == DirectoryEntry::Kind::kLinkOrUnknown) {
      // The entry itself, not what a link leads to.
      FileStatus status;
      if (system_.StatAt(directory, std::string(entry.name), false, status) ==
              0 &&
          status.isRegular) {
        ++count;
      }
    } else if (entry.kind == DirectoryEntry::Kind::kRegular) {
      ++count;
    }
  });
  return error == 0 ? count : 0;
}

}  // namespace ferrow
