#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/directory_search.h"
#include "platform/drives.h"
#include "platform/host_error.h"
#include "platform/name_cache.h"
#include "platform/names.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

std::string JoinPath(const std::string& directory, const std::string& part) {
  if (directory == "/") return "/" + part;
  return directory + "/" + part;
}

// A rename that fails for a reason the drive does not report is an illegal
// call; the others keep the number of their host error.
[[noreturn]] void RaiseRenameError(int hostError) {
  if (hostError != EIO && ErrorNumberFor(hostError) == kDeviceIoError) {
    throw RunError(kIllegalFunctionCall);
  }
  RaiseHostErrorFor(hostError);
}

// rename(2) that never replaces an existing target. Gives 0 or the errno.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0) {
    return 0;
  }
  // File systems without the flag: the caller has tested that the target is
  // free.
  if (errno == EINVAL || errno == ENOSYS) {
    if (rename(from.c_str(), to.c_str()) == 0) return 0;
  }
  return errno;
}

// A temporary copy in the target directory; removed unless it was kept.
class TemporaryCopy {
 public:
  explicit TemporaryCopy(const std::string& directory)
      : path_(JoinPath(directory, ".ferrow-move-XXXXXX")) {
    descriptor_ = mkostemp(path_.data(), O_CLOEXEC);
    if (descriptor_ < 0) RaiseHostError();
  }
  ~TemporaryCopy() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!kept_) unlink(path_.c_str());
  }
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;

  int descriptor() const { return descriptor_; }
  const std::string& path() const { return path_; }
  void CloseWritten() {
    int descriptor = descriptor_;
    descriptor_ = -1;
    if (close(descriptor) != 0 && errno != EINTR) RaiseHostError();
  }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  int descriptor_ = -1;
  bool kept_ = false;
};

class InputDescriptor {
 public:
  explicit InputDescriptor(const std::string& path)
      : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (descriptor_ < 0) RaiseHostError();
  }
  ~InputDescriptor() { close(descriptor_); }
  InputDescriptor(const InputDescriptor&) = delete;
  InputDescriptor& operator=(const InputDescriptor&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

void CopyBytes(int from, int to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t got = read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      RaiseHostError();
    }
    if (got == 0) return;
    ssize_t done = 0;
    while (done < got) {
      ssize_t put =
          write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        RaiseHostError();
      }
      done += put;
    }
  }
}

void SyncDirectory(const std::string& directory) {
  int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

// Moves a file onto another mount: the copy is complete and on the disk under
// its new name before the source goes, so an interruption never loses it.
void MoveAcrossMounts(const std::string& from, const std::string& to,
                      const std::string& toDirectory) {
  InputDescriptor source(from);
  struct stat info;
  if (fstat(source.get(), &info) != 0) RaiseHostError();
  if (!S_ISREG(info.st_mode)) throw RunError(kIllegalFunctionCall);

  TemporaryCopy copy(toDirectory);
  CopyBytes(source.get(), copy.descriptor());
  // The moved file keeps its permissions and its date.
  const timespec times[2] = {info.st_atim, info.st_mtim};
  if (fchmod(copy.descriptor(), info.st_mode & 07777) != 0 ||
      futimens(copy.descriptor(), times) != 0 ||
      fsync(copy.descriptor()) != 0) {
    RaiseHostError();
  }
  copy.CloseWritten();
  if (int error = RenameNoReplace(copy.path(), to); error != 0) {
    if (error == EEXIST) throw RunError(kFileAlreadyExists);
    RaiseRenameError(error);
  }
  copy.Keep();
  SyncDirectory(toDirectory);
  if (unlink(from.c_str()) != 0) RaiseHostError();
}

std::string BelowRoot(const std::string& hostPath, const std::string& root) {
  if (root == "/") return hostPath.substr(1);
  if (hostPath.size() <= root.size()) return std::string();
  return hostPath.substr(root.size() + 1);
}

bool IsKind(const std::string& hostPath, mode_t kind) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

}  // namespace

void DeleteFile(std::string_view name) {
  ResolvedName resolved = ResolveName(name, NameUse::kPattern);
  if (!resolved.directoryExists) throw RunError(kPathNotFound);
  if (resolved.finalPart.empty()) throw RunError(kPathFileAccessError);
  std::vector<std::string> victims;
  if (HasWildcard(resolved.finalPart)) {
    victims = MatchingFiles(resolved.hostDirectory, resolved.finalPart);
  } else if (resolved.exists) {
    victims.push_back(resolved.finalPart);
  }
  if (victims.empty()) throw RunError(kFileNotFound);

  // Every file is checked before the first goes, so a refusal deletes none.
  for (const std::string& victim : victims) {
    struct stat info;
    if (lstat(JoinPath(resolved.hostDirectory, victim).c_str(), &info) != 0) {
      RaiseHostError();
    }
    if (S_ISDIR(info.st_mode)) throw RunError(kPathFileAccessError);
    // A file without any write permission is read-only.
    if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0) {
      throw RunError(kPathFileAccessError);
    }
  }
  for (const std::string& victim : victims) {
    if (unlink(JoinPath(resolved.hostDirectory, victim).c_str()) != 0) {
      RaiseHostError();
    }
    NoteEntryRemoved(resolved.hostDirectory, victim);
  }
}

void RenameFile(std::string_view oldName, std::string_view newName) {
  ResolvedName from = ResolveName(oldName, NameUse::kFile);
  ResolvedName to = ResolveName(newName, NameUse::kFile);
  if (from.drive != to.drive) throw RunError(kRenameAcrossDisks);
  if (!from.directoryExists) throw RunError(kPathNotFound);
  if (!from.exists || from.finalPart.empty()) throw RunError(kFileNotFound);
  if (!to.directoryExists) throw RunError(kPathNotFound);
  // rename(2) would replace the target: a name taken in any case is refused
  // first.
  if (to.exists) throw RunError(kFileAlreadyExists);

  if (int error = RenameNoReplace(from.hostPath, to.hostPath); error != 0) {
    if (error == EEXIST) throw RunError(kFileAlreadyExists);
    if (error != EXDEV) RaiseRenameError(error);
    MoveAcrossMounts(from.hostPath, to.hostPath, to.hostDirectory);
  }
  NoteEntryRemoved(from.hostDirectory, from.finalPart);
  NoteEntryAdded(to.hostDirectory, to.finalPart);
}

void ChangeDirectory(std::string_view path) {
  ResolvedName resolved = ResolveName(path, NameUse::kDirectory);
  if (!resolved.directoryExists || !resolved.exists) {
    throw RunError(kPathNotFound);
  }
  if (!IsKind(resolved.hostPath, S_IFDIR)) {
    throw RunError(kPathFileAccessError);
  }
  if (access(resolved.hostPath.c_str(), X_OK) != 0) RaiseHostError();
  // The host's working directory follows the current drive, so that commands
  // run where the run stands.
  if (resolved.drive == CurrentDrive() &&
      chdir(resolved.hostPath.c_str()) != 0) {
    RaiseHostError();
  }
  SetDriveDirectory(resolved.drive,
                    BelowRoot(resolved.hostPath, *DriveRoot(resolved.drive)));
}

std::string CurrentDirectory() {
  const char drive = CurrentDrive();
  std::string text = std::string(1, drive) + ":\\";
  for (char c : DriveDirectory(drive)) text += c == '/' ? '\\' : c;
  return text;
}

bool FileExists(std::string_view name) {
  ResolvedName resolved = ResolveName(name, NameUse::kFile);
  return resolved.exists && !resolved.finalPart.empty() &&
         IsKind(resolved.hostPath, S_IFREG);
}

bool DirectoryExists(std::string_view name) {
  ResolvedName resolved = ResolveName(name, NameUse::kDirectory);
  return resolved.exists && IsKind(resolved.hostPath, S_IFDIR);
}

bool NameExists(std::string_view name) {
  return ResolveName(name, NameUse::kFile).exists;
}

char DriveOf(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') {
    char letter = name[0];
    if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 32);
    if (letter >= 'A' && letter <= 'Z') return letter;
  }
  return CurrentDrive();
}

}  // namespace ferrow
