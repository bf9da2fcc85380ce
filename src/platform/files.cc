#include "platform/files.h"

#include <cerrno>
#include <vector>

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

// Raises 75 for what may not be deleted: a directory, or a file without any
// write permission, which is read-only.
void RequireDeletable(const FileStatus& entry) {
  if (entry.isDirectory) throw RunError(kPathFileAccessError);
  if (entry.isRegular && (entry.mode & 0222) == 0) {
    throw RunError(kPathFileAccessError);
  }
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
  if (!resolved.directoryExists) throw RunError(kPathNotFound);
  if (resolved.finalPart.empty()) throw RunError(kPathFileAccessError);
  if (!HasWildcard(resolved.finalPart)) {
    DeleteFile(resolved);
    return;
  }
  HeldDirectory& directory = *resolved.directory;
  const std::vector<std::string> victims =
      MatchingFiles(directory, resolved.finalPart);
  if (victims.empty()) throw RunError(kFileNotFound);
  // Every file is checked before the first goes, so a refusal deletes none.
  for (const std::string& victim : victims) {
    FileStatus entry;
    if (int error =
            system_.StatAt(directory.descriptor(), victim, false, entry);
        error != 0) {
      RaiseHostErrorFor(error);
    }
    RequireDeletable(entry);
  }
  for (const std::string& victim : victims) {
    if (int error = system_.UnlinkAt(directory.descriptor(), victim);
        error != 0) {
      RaiseHostErrorFor(error);
    }
    directory.NoteRemoved(victim);
  }
}

void Files::DeleteFile(const DosPath& file) {
  if (!file.directoryExists) throw RunError(kPathNotFound);
  if (file.finalPart.empty()) throw RunError(kPathFileAccessError);
  if (!file.exists) throw RunError(kFileNotFound);
  RequireDeletable(file.entry);
  if (int error =
          system_.UnlinkAt(file.directory->descriptor(), file.finalPart);
      error != 0) {
    RaiseHostErrorFor(error);
  }
  file.directory->NoteRemoved(file.finalPart);
}

void Files::RenameFile(std::string_view oldName, std::string_view newName) {
  const DosPath from = Resolve(oldName, NameUse::kFile);
  const DosPath to = Resolve(newName, NameUse::kFile);
  RenameFile(from, to);
}

void Files::RenameFile(const DosPath& from, const DosPath& to) {
  if (from.drive != to.drive) throw RunError(kRenameAcrossDisks);
  if (!from.directoryExists) throw RunError(kPathNotFound);
  if (!from.exists || from.finalPart.empty()) throw RunError(kFileNotFound);
  if (!to.directoryExists) throw RunError(kPathNotFound);
  // The host's rename would replace the target: a name taken in any case is
  // refused first.
  if (to.exists) throw RunError(kFileAlreadyExists);

  HeldDirectory& fromDirectory = *from.directory;
  HeldDirectory& toDirectory = *to.directory;
  const int error = system_.RenameAt(fromDirectory.descriptor(), from.finalPart,
                                     toDirectory.descriptor(), to.finalPart);
  if (error == EEXIST) throw RunError(kFileAlreadyExists);
  if (error == ENOENT) {
    // The file went since it was found, or the target's directory did.
    FileStatus entry;
    if (system_.StatAt(fromDirectory.descriptor(), from.finalPart, false,
                       entry) != 0) {
      throw RunError(kFileNotFound);
    }
    throw RunError(kPathNotFound);
  }
  if (error == EXDEV) {
    MoveAcrossMounts(system_, fromDirectory, from.finalPart, toDirectory,
                     to.finalPart);
  } else if (error != 0) {
    RaiseRenameErrorFor(error);
  }
  fromDirectory.NoteRemoved(from.finalPart);
  toDirectory.NoteAdded(to.finalPart);
}

void Files::ChangeDirectory(std::string_view path) {
  const DosPath resolved = Resolve(path, NameUse::kDirectory);
  if (!resolved.directoryExists || !resolved.exists) {
    throw RunError(kPathNotFound);
  }
  if (!resolved.target.isDirectory) throw RunError(kPathFileAccessError);
  const std::shared_ptr<HeldDirectory> directory = names_.DirectoryOf(resolved);
  if (!directory) throw RunError(kPathNotFound);
  if (int error = system_.CanEnter(directory->descriptor()); error != 0) {
    RaiseHostErrorFor(error);
  }
  // The host's working directory follows the current drive, so that commands
  // run where the run stands.
  if (resolved.drive == CurrentDrive()) {
    if (int error = system_.ChangeWorkingDirectory(directory->descriptor());
        error != 0) {
      RaiseHostErrorFor(error);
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

}  // namespace ferrow
