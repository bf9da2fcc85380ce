#include "platform/files.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "os/host_error.h"
#include "platform/mount_move.h"
#include "platform/pattern_match.h"
#include "platform/published_file.h"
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
// call, with the reason the host would give.
[[noreturn]] void Refuse(ErrorNumber number, std::string_view operation,
                         const std::string& what, HostFault reason,
                         const char* file = __builtin_FILE(),
                         unsigned line = __builtin_LINE()) {
  throw RunError(number, file, line)
      .With(FailureDetail(operation, what, HostCode(reason)));
}

// Raises 75 for what may not be deleted: a directory, or a file without any
// write permission, which is read-only. what() names the entry.
template <typename What>
void RequireDeletable(const FileStatus& entry, const What& what) {
  if (entry.isDirectory) {
    Refuse(kPathFileAccessError, "delete", what(), HostFault::kIsDirectory);
  }
  if (entry.isRegular && (entry.mode & 0222) == 0) {
    Refuse(kPathFileAccessError, "delete", what(), HostFault::kAccessDenied);
  }
}

std::string Named(const DosPath& path) {
  return NamedPath(path.name, path.hostPath);
}

// The directory a pattern searches, for the sysop: "the directory of *.tic
// (/bbs/IN)".
std::string DirectoryNamed(const DosPath& pattern) {
  return NamedPath("the directory of " + pattern.name, pattern.hostDirectory);
}

// What an entry found under a checked file's name is: the checked file as it
// was checked, the checked file written since (still being written), or
// another entry (a link to it made since counts as another).
enum class FoundEntry { kChecked, kWritten, kOther };

FoundEntry Compare(const FileStatus& found, const EntryFile& checked) {
  if (!SameFile(found, checked.status) || found.links > 1) {
    return FoundEntry::kOther;
  }
  return Unchanged(checked.status, found) ? FoundEntry::kChecked
                                          : FoundEntry::kWritten;
}

// Raises 249 for a checked file written since its check, 250 for another
// entry under its name.
[[noreturn]] void RaiseNotChecked(FoundEntry found, std::string_view operation,
                                  const std::string& what) {
  throw RunError(found == FoundEntry::kWritten ? kFileGrowing : kFileChanged)
      .With(FailureDetail(operation, what,
                          found == FoundEntry::kWritten
                              ? kStillBeingWritten
                              : kChangedWhileChecked));
}

// Raises what keeps an entry moved by mistake from going back.
void CheckUndone(int error, std::string_view operation,
                 const std::string& what) {
  if (error != 0) {
    RaiseRenameFailure(
        error, FailureDetail("undo the " + std::string(operation) + " of", what,
                             error));
  }
}

// Hands each entry of the directory a pattern searches to each. A directory
// removed meanwhile has no entries: false, and what was handed over before
// does not count. One that cannot be listed raises its own reason (75 when
// refused, 67 for too many open files, ...), never passing for an empty one.
bool ListEntries(FileSystem& system, const DosPath& pattern,
                 const FileSystem::EntryVisitor& each) {
  const int error = system.List(pattern.directory->descriptor(), each);
  if (IsFault(error, HostFault::kNoEntry)) return false;
  if (error != 0) {
    RaiseHostFailure(error,
                     FailureDetail("list", DirectoryNamed(pattern), error));
  }
  return true;
}

// What keeps an entry from being a file the run appends to: anything but a
// regular file of one link. Empty when it is one.
std::string UnappendableKind(const FileStatus& entry) {
  if (entry.isLink) return "a symbolic link";
  if (entry.isDirectory) return "a directory";
  if (entry.isPipe) return "a named pipe";
  if (entry.isDevice) return "a device";
  if (!entry.isRegular) return "neither a file nor a directory";
  if (entry.links > 1) {
    return "a file of " + std::to_string(entry.links) + " links";
  }
  return "";
}

// Raises 75 for a file the run cannot append to, with the detail "cannot
// open <named>: it is <kind>".
[[noreturn]] void RaiseNotAppendable(const std::string& named,
                                     const std::string& kind) {
  throw RunError(kPathFileAccessError)
      .With(FailureDetail("open", named, "it is " + kind));
}

// Raises 75 when the entry is no regular file of one link.
void RequireAppendable(const FileStatus& entry, const std::string& named) {
  const std::string kind = UnappendableKind(entry);
  if (!kind.empty()) RaiseNotAppendable(named, kind);
}

int OpenDescriptor(FileSystem& system, const DosPath& file, HostFileMode mode) {
  const int directory = file.directory->descriptor();
  int descriptor = -1;
  int error = 0;
  switch (mode) {
    case HostFileMode::kInput:
      error =
          system.OpenAt(directory, file.finalPart, OpenMode::kRead, descriptor);
      break;
    case HostFileMode::kOutput:
      // A device the sysop named (a null device, a printer) is written in
      // place, never replaced; nobody but the system makes one.
      error = system.OpenAt(directory, file.finalPart, OpenMode::kDevice,
                            descriptor);
      break;
    case HostFileMode::kNew:
    case HostFileMode::kAppend:
      // Read access lets the channel look for a Ctrl-Z at the end; a file
      // that may only be written is still appended to.
      error = system.OpenAt(directory, file.finalPart, OpenMode::kReadWrite,
                            descriptor);
      if (IsFault(error, HostFault::kAccessDenied)) {
        error = system.OpenAt(directory, file.finalPart, OpenMode::kWrite,
                              descriptor);
      }
      break;
  }
  // A link or a pipe that took the name since it was resolved.
  const bool appending = mode != HostFileMode::kInput;
  if (appending && IsFault(error, HostFault::kLink)) {
    RaiseNotAppendable(NamedPath(file.name, file.hostPath), "a symbolic link");
  }
  if (appending && IsFault(error, HostFault::kNoReader)) {
    RaiseNotAppendable(NamedPath(file.name, file.hostPath), "a named pipe");
  }
  if (error != 0) {
    RaiseHostFailure(
        error,
        FailureDetail("open", NamedPath(file.name, file.hostPath), error));
  }
  return descriptor;
}

// A placed file takes the owner and group of its area's directory and loses
// write permission for others, so that whoever sent it can no longer change
// it; a run that may not give a file away (its change of owner refused)
// leaves it as it is. Neither change follows a link.
void GiveToDirectoryOwner(FileSystem& system, const HeldDirectory& directory,
                          const std::string& name) {
  const int held = directory.descriptor();
  if (system.ChangeOwnerAt(held, name, directory.owner(), directory.group()) !=
      0) {
    return;
  }
  FileStatus placed;
  if (system.StatAt(held, name, false, placed) == 0 && placed.isRegular &&
      (placed.mode & 0002) != 0) {
    system.ChangeModeAt(held, name, placed.mode & ~0002u);
  }
}

// The host's answer to a read lease on an open file, in the run's words.
WriterLease LeaseOn(FileSystem& system, int descriptor) {
  const int error = system.TakeReadLease(descriptor);
  if (error == 0) return WriterLease::kHeld;
  if (IsFault(error, HostFault::kInUse)) return WriterLease::kWriterOpen;
  // Not the owner and no right to lease others' files, no leases on this
  // file system, or any other refusal: the host does not tell.
  return WriterLease::kNotGranted;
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

DosPath Files::ResolveExact(std::string_view name) {
  return names_.ResolveExact(name);
}

std::string Files::HostPathOf(std::string_view name) {
  return Resolve(name, NameUse::kFile).hostPath;
}

void Files::DeleteFile(std::string_view name) {
  const DosPath resolved = Resolve(name, NameUse::kPattern);
  if (!resolved.directoryExists) {
    Refuse(kPathNotFound, "delete", Named(resolved), HostFault::kNoEntry);
  }
  if (resolved.finalPart.empty()) {
    Refuse(kPathFileAccessError, "delete", Named(resolved),
           HostFault::kIsDirectory);
  }
  if (!HasWildcard(resolved.finalPart)) {
    DeleteFile(resolved);
    return;
  }
  HeldDirectory& directory = *resolved.directory;
  const PackedNames victims = MatchingFiles(resolved, resolved.finalPart);
  if (victims.empty()) {
    Refuse(kFileNotFound, "delete", Named(resolved), HostFault::kNoEntry);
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

bool Files::CanWriteInDirectoryOf(const DosPath& file) {
  return file.directoryExists && file.directory &&
         system_.CanWrite(file.directory->descriptor(), ".") == 0;
}

bool Files::CanWrite(const DosPath& path) {
  if (path.exists && path.target.isDirectory) {
    const std::shared_ptr<HeldDirectory> directory = names_.DirectoryOf(path);
    return directory && system_.CanWrite(directory->descriptor(), ".") == 0;
  }
  if (!path.exists || path.finalPart.empty()) {
    return CanWriteInDirectoryOf(path);
  }
  return path.directoryExists && path.directory &&
         system_.CanWrite(path.directory->descriptor(), path.finalPart) == 0;
}

void Files::CheckDeletable(const DosPath& file) {
  if (!file.directoryExists) {
    Refuse(kPathNotFound, "delete", Named(file), HostFault::kNoEntry);
  }
  if (file.finalPart.empty()) {
    Refuse(kPathFileAccessError, "delete", Named(file),
           HostFault::kIsDirectory);
  }
  if (!file.exists)
    Refuse(kFileNotFound, "delete", Named(file), HostFault::kNoEntry);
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

FileTime Files::MakeDurable() {
  const FileTime before = system_.CoarseNow();
  // A handful of file systems at most: the inbound's, the areas', the
  // outputs'.
  std::vector<std::uint64_t> synced;
  names_.EachHeld([&](HeldDirectory& directory) {
    if (std::ranges::find(synced, directory.device()) != synced.end()) return;
    if (int error = system_.SyncFileSystem(directory.descriptor());
        error != 0) {
      RaiseHostFailure(error,
                       FailureDetail("sync", directory.hostPath(), error));
    }
    synced.push_back(directory.device());
  });
  return before;
}

void Files::RenameFile(std::string_view oldName, std::string_view newName) {
  const DosPath from = Resolve(oldName, NameUse::kFile);
  const DosPath to = Resolve(newName, NameUse::kFile);
  RenameFile(from, to);
}

void Files::RenameFile(const DosPath& from, const DosPath& to,
                       const EntryFile* checked, CopyCrc* crc) {
  // A file that stays in its directory is renamed; one that leaves it is
  // moved.
  const std::string_view operation =
      from.hostDirectory == to.hostDirectory ? "rename" : "move";
  // Built only for a failure: a move that succeeds costs no text.
  auto what = [&from, &to] { return Named(from) + " to " + Named(to); };
  if (!from.directoryExists)
    Refuse(kPathNotFound, operation, what(), HostFault::kNoEntry);
  if (!from.exists || from.finalPart.empty()) {
    Refuse(kFileNotFound, operation, what(), HostFault::kNoEntry);
  }
  if (!to.directoryExists)
    Refuse(kPathNotFound, operation, what(), HostFault::kNoEntry);
  // The host's rename would replace the target: a name taken in any case is
  // refused first.
  if (to.exists)
    Refuse(kFileAlreadyExists, operation, what(), HostFault::kExists);

  HeldDirectory& fromDirectory = *from.directory;
  HeldDirectory& toDirectory = *to.directory;
  // Another drive letter is another disk to the BBS, wherever its host
  // directory lies: the file goes the way of a move across mounts.
  const int error =
      from.drive != to.drive
          ? HostCode(HostFault::kOtherMount)
          : system_.RenameAt(fromDirectory.descriptor(), from.finalPart,
                             toDirectory.descriptor(), to.finalPart);
  if (IsFault(error, HostFault::kExists))
    Refuse(kFileAlreadyExists, operation, what(), HostFault::kExists);
  if (IsFault(error, HostFault::kNoEntry)) {
    // The file went since it was found, or the target's directory did.
    FileStatus entry;
    if (system_.StatAt(fromDirectory.descriptor(), from.finalPart, false,
                       entry) != 0) {
      Refuse(kFileNotFound, operation, what(), HostFault::kNoEntry);
    }
    Refuse(kPathNotFound, operation, what(), HostFault::kNoEntry);
  }
  if (IsFault(error, HostFault::kOtherMount)) {
    MoveByCopy(from, toDirectory, to.finalPart, what(), MoveOnto::kFreeName,
               checked, crc);
  } else if (error != 0) {
    RaiseRenameFailure(error, FailureDetail(operation, what(), error));
  } else if (checked != nullptr) {
    RequireMoved(*checked, from, toDirectory, to.finalPart, operation, what);
  }
  fromDirectory.NoteRemoved(from.finalPart);
  toDirectory.NoteAdded(to.finalPart);
  if (checked != nullptr)
    GiveToDirectoryOwner(system_, toDirectory, to.finalPart);
}

void Files::MoveByCopy(const DosPath& from, HeldDirectory& toDirectory,
                       const std::string& to, const std::string& what,
                       MoveOnto onto, const EntryFile* checked, CopyCrc* crc) {
  // The copy reads from a file opened by its entry: the checked file's own,
  // or one opened now, which must be the checked file as it was checked.
  EntryFile opened;
  if (checked == nullptr || !checked->file) {
    opened = OpenEntry(from);
    if (checked != nullptr) {
      const FoundEntry found =
          opened.file ? Compare(opened.status, *checked) : FoundEntry::kOther;
      if (found != FoundEntry::kChecked) RaiseNotChecked(found, "move", what);
    }
    checked = &opened;
  }
  MoveAcrossMounts(system_, *checked, *from.directory, from.finalPart,
                   toDirectory, to, what, onto, crc);
}

bool Files::MovesByCopy(const DosPath& from, const DosPath& to) const {
  if (!from.directory || !to.directory) return false;
  return from.drive != to.drive ||
         from.directory->device() != to.directory->device();
}

void Files::RequireMoved(const EntryFile& checked, const DosPath& from,
                         HeldDirectory& toDirectory, const std::string& to,
                         std::string_view operation,
                         const std::function<std::string()>& what) {
  FileStatus placed;
  const int looked =
      system_.StatAt(toDirectory.descriptor(), to, false, placed);
  const FoundEntry found =
      looked == 0 ? Compare(placed, checked) : FoundEntry::kOther;
  if (found == FoundEntry::kChecked) return;
  if (looked == 0) {
    // Another entry took the file's name between its check and its move, or
    // the file was written meanwhile: it goes back where it was, and nothing
    // is placed.
    CheckUndone(system_.RenameAt(toDirectory.descriptor(), to,
                                 from.directory->descriptor(), from.finalPart),
                operation, what());
  }
  RaiseNotChecked(found, operation, what());
}

void Files::ReplaceFile(const DosPath& from, const DosPath& old,
                        const std::string& spelling, const EntryFile* checked,
                        CopyCrc* crc) {
  const std::string_view operation =
      from.hostDirectory == old.hostDirectory ? "rename" : "move";
  const std::string what = Named(from) + " over " + Named(old);
  if (!from.directoryExists || !old.directoryExists) {
    Refuse(kPathNotFound, operation, what, HostFault::kNoEntry);
  }
  if (!from.exists || from.finalPart.empty() || !old.exists) {
    Refuse(kFileNotFound, operation, what, HostFault::kNoEntry);
  }
  if (!old.entry.isRegular)
    Refuse(kPathFileAccessError, operation, what, HostFault::kNotPermitted);

  HeldDirectory& fromDirectory = *from.directory;
  HeldDirectory& toDirectory = *old.directory;
  // Exchanged, the checked file stands under the old file's name until it
  // takes the ticket's spelling.
  std::string placedAs = spelling;
  int error = HostCode(HostFault::kOtherMount);
  if (from.drive == old.drive && checked != nullptr) {
    error = ExchangeChecked(*checked, from, old, operation, what);
    placedAs = old.finalPart;
  } else if (from.drive == old.drive) {
    error = system_.ReplaceAt(fromDirectory.descriptor(), from.finalPart,
                              toDirectory.descriptor(), spelling);
  }
  if (IsFault(error, HostFault::kOtherMount)) {
    MoveByCopy(from, toDirectory, spelling, what, MoveOnto::kReplacing, checked,
               crc);
    placedAs = spelling;
  } else if (IsFault(error, HostFault::kNoEntry)) {
    Refuse(kFileNotFound, operation, what, HostFault::kNoEntry);
  } else if (error != 0) {
    RaiseRenameFailure(error, FailureDetail(operation, what, error));
  }
  fromDirectory.NoteRemoved(from.finalPart);
  toDirectory.NoteAdded(placedAs);
  const int dir = toDirectory.descriptor();
  if (placedAs != spelling) {
    // In one step, as a file system that ignores case needs for a name that
    // differs only in case.
    if (int renamed = system_.ReplaceAt(dir, placedAs, dir, spelling);
        renamed != 0) {
      RaiseRenameFailure(renamed, FailureDetail(operation, what, renamed));
    }
    toDirectory.NoteRemoved(placedAs);
    toDirectory.NoteAdded(spelling);
  }
  if (checked != nullptr) {
    GiveToDirectoryOwner(system_, toDirectory, spelling);
  }
  if (spelling == old.finalPart) return;
  // A file system that ignores case has put the new name in the old entry's
  // place already; one that keeps case still holds the old name beside it.
  FileStatus placed;
  FileStatus left;
  if (system_.StatAt(dir, old.finalPart, false, left) != 0) return;
  if (system_.StatAt(dir, spelling, false, placed) == 0 &&
      placed.device == left.device && placed.inode == left.inode) {
    return;
  }
  if (int unlinked = system_.UnlinkAt(dir, old.finalPart); unlinked != 0) {
    RaiseHostFailure(unlinked, FailureDetail("delete", Named(old), unlinked));
  }
  toDirectory.NoteRemoved(old.finalPart);
}

void Files::RequireDirectoryOf(const DosPath& file,
                               std::string_view operation) {
  if (file.directoryExists) return;
  const std::size_t last = file.name.find_last_of("\\/");
  const std::string directory =
      last == std::string::npos ? "" : file.name.substr(0, last + 1);
  // The nearest part of the way that exists tells why: a file where a
  // directory should be, or a directory without the next part.
  HostFault reason = HostFault::kNoEntry;
  for (std::string way = directory; !way.empty();) {
    const std::size_t end = way.find_last_not_of("\\/");
    if (end == std::string::npos || way[end] == ':') break;
    way.resize(end + 1);
    const DosPath part = Resolve(way, NameUse::kFile);
    if (part.exists) {
      if (!part.target.isDirectory) reason = HostFault::kNotDirectory;
      break;
    }
    if (part.directoryExists) break;
    way.resize(way.find_last_of("\\/:") + 1);
  }
  Refuse(kPathNotFound, operation, NamedPath(directory, file.hostDirectory),
         reason);
}

int Files::ExchangeChecked(const EntryFile& checked, const DosPath& from,
                           const DosPath& old, std::string_view operation,
                           const std::string& what) {
  const int fromDir = from.directory->descriptor();
  const int toDir = old.directory->descriptor();
  const int error =
      system_.ExchangeAt(fromDir, from.finalPart, toDir, old.finalPart);
  if (IsFault(error, HostFault::kInvalid) ||
      IsFault(error, HostFault::kUnsupported)) {
    // A file system that cannot exchange: the name is looked at right
    // before it replaces the old file.
    FileStatus named;
    if (system_.StatAt(fromDir, from.finalPart, false, named) == 0) {
      if (const FoundEntry found = Compare(named, checked);
          found != FoundEntry::kChecked) {
        RaiseNotChecked(found, operation, what);
      }
    }
    return system_.ReplaceAt(fromDir, from.finalPart, toDir, old.finalPart);
  }
  if (error != 0) return error;
  // The checked file now stands in the old one's place, and the old file
  // under the received file's name; another entry swapped in for the
  // checked file trades back, and the old file stays as it was.
  FileStatus placed;
  const FoundEntry found =
      system_.StatAt(toDir, old.finalPart, false, placed) == 0
          ? Compare(placed, checked)
          : FoundEntry::kOther;
  if (found != FoundEntry::kChecked) {
    CheckUndone(
        system_.ExchangeAt(fromDir, from.finalPart, toDir, old.finalPart),
        operation, what);
    RaiseNotChecked(found, operation, what);
  }
  FileStatus left;
  if (system_.StatAt(fromDir, from.finalPart, false, left) == 0 &&
      SameFile(left, old.entry)) {
    if (int unlinked = system_.UnlinkAt(fromDir, from.finalPart);
        unlinked != 0) {
      RaiseHostFailure(unlinked,
                       FailureDetail("delete", Named(from), unlinked));
    }
  }
  return 0;
}

void Files::ChangeDirectory(std::string_view path) {
  const DosPath resolved = Resolve(path, NameUse::kDirectory);
  constexpr std::string_view kOperation = "change directory to";
  if (!resolved.directoryExists || !resolved.exists) {
    Refuse(kPathNotFound, kOperation, Named(resolved), HostFault::kNoEntry);
  }
  if (!resolved.target.isDirectory) {
    Refuse(kPathFileAccessError, kOperation, Named(resolved),
           HostFault::kNotDirectory);
  }
  const std::shared_ptr<HeldDirectory> directory = names_.DirectoryOf(resolved);
  if (!directory)
    Refuse(kPathNotFound, kOperation, Named(resolved), HostFault::kNoEntry);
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

std::string Files::InCurrentDirectory(std::string_view name) const {
  std::string directory = CurrentDirectory();
  if (!directory.ends_with('\\')) directory += '\\';
  return directory + std::string(name);
}

std::unique_ptr<HostFile> Files::Open(const DosPath& file, HostFileMode mode) {
  const std::string named = NamedPath(file.name, file.hostPath);
  // Refusals before any host call carry the reason the host would give.
  auto refuse = [&named](ErrorNumber number, HostFault reason) {
    throw RunError(number).With(FailureDetail("open", named, HostCode(reason)));
  };
  if (!file.directoryExists) refuse(kPathNotFound, HostFault::kNoEntry);
  if (file.finalPart.empty())
    refuse(kPathFileAccessError, HostFault::kIsDirectory);
  if (!file.exists && mode == HostFileMode::kInput) {
    refuse(kFileNotFound, HostFault::kNoEntry);
  }
  if (mode == HostFileMode::kNew) {
    return CreateNewFile(system_, file, file.finalPart);
  }
  // An output replaces the entry at its name, a link included, and so looks
  // at the entry; an input reads what it leads to.
  const FileStatus& standing =
      mode == HostFileMode::kInput ? file.target : file.entry;
  if (file.exists && standing.isDirectory) {
    refuse(kPathFileAccessError, HostFault::kIsDirectory);
  }
  // A file without any write permission is read-only, even for a user whom
  // the host would let write it.
  if (file.exists && mode != HostFileMode::kInput && standing.isRegular &&
      (standing.mode & 0222) == 0) {
    refuse(kPathFileAccessError, HostFault::kAccessDenied);
  }
  if (mode == HostFileMode::kOutput && !(file.exists && file.entry.isDevice)) {
    return CreatePublished(system_, file);
  }
  if (mode == HostFileMode::kAppend && file.exists) {
    RequireAppendable(file.entry, named);
  }

  const int descriptor = OpenDescriptor(system_, file, mode);
  // An input was just looked at; appending goes on at the end the file has
  // now, which must still be a regular file of one link.
  FileStatus status = file.target;
  if (mode == HostFileMode::kAppend) {
    const int error = system_.Stat(descriptor, status);
    if (error != 0) {
      system_.Close(descriptor);
      RaiseHostFailure(error, FailureDetail("open", named, error));
    }
    try {
      RequireAppendable(status, named);
    } catch (const RunError&) {
      system_.Close(descriptor);
      throw;
    }
  } else if (mode == HostFileMode::kOutput) {
    const int error = system_.Stat(descriptor, status);
    if (error != 0 || !status.isDevice) {
      system_.Close(descriptor);
      if (error != 0) {
        RaiseHostFailure(error, FailureDetail("open", named, error));
      }
      RaiseNotAppendable(named, UnappendableKind(status));
    }
  }
  auto opened =
      MakeHostFile(system_, descriptor, file.hostPath, file.name, status);
  if (mode == HostFileMode::kAppend) opened->SeekWrite(status.size);
  if (!file.exists) file.directory->NoteAdded(file.finalPart);
  return opened;
}

std::unique_ptr<HostFile> Files::OpenOwnFile(const DosPath& file) {
  const std::string named = NamedPath(file.name, file.hostPath);
  if (file.exists) RequireAppendable(file.entry, named);
  EntryFile opened = OpenEntry(file);
  RequireAppendable(opened.status, named);
  return std::move(opened.file);
}

EntryFile Files::OpenEntry(const DosPath& file) {
  return OpenEntry(file, false);
}

EntryFile Files::OpenEntryLeased(const DosPath& file) {
  return OpenEntry(file, true);
}

FileTime Files::FileSystemNow(const DosPath& file) {
  FileTime now;
  if (file.directory == nullptr ||
      system_.StampNow(file.directory->descriptor(), now) != 0) {
    return system_.FineNow();
  }
  return now;
}

EntryFile Files::OpenEntry(const DosPath& file, bool leased) {
  if (!file.directoryExists) {
    Refuse(kPathNotFound, "open", Named(file), HostFault::kNoEntry);
  }
  if (!file.exists || file.finalPart.empty()) {
    Refuse(kFileNotFound, "open", Named(file), HostFault::kNoEntry);
  }
  EntryFile opened;
  opened.status = file.entry;
  if (!file.entry.isRegular) return opened;
  int descriptor = -1;
  const int error = system_.OpenAt(file.directory->descriptor(), file.finalPart,
                                   OpenMode::kReadEntry, descriptor);
  if (IsFault(error, HostFault::kLink) ||
      IsFault(error, HostFault::kNoReader)) {
    // A link, or a socket, took the name since it was resolved.
    opened.status = FileStatus{};
    opened.status.isLink = IsFault(error, HostFault::kLink);
    return opened;
  }
  if (error != 0) {
    RaiseHostFailure(error, FailureDetail("open", Named(file), error));
  }
  // The lease comes before the look, so that a file leased is as it was
  // looked at until it is closed.
  if (leased) opened.lease = LeaseOn(system_, descriptor);
  if (int stat = system_.Stat(descriptor, opened.status); stat != 0) {
    system_.Close(descriptor);
    RaiseHostFailure(stat, FailureDetail("open", Named(file), stat));
  }
  if (!opened.status.isRegular) {
    system_.Close(descriptor);
    return opened;
  }
  opened.file = MakeHostFile(system_, descriptor, file.hostPath, file.name,
                             opened.status);
  return opened;
}

PackedNames Files::MatchingFiles(const DosPath& searched,
                                 std::string_view pattern, bool linksFollowed) {
  HeldDirectory& directory = *searched.directory;
  PackedNames names;
  const bool listed =
      ListEntries(system_, searched, [&](const DirectoryEntry& entry) {
        // Names that begin with a dot are hidden, like "." and "..".
        if (entry.name[0] == '.') return;
        if (!MatchesPattern(entry.name, pattern)) return;
        if (entry.kind == DirectoryEntry::Kind::kLinkOrUnknown) {
          FileStatus target;
          if (system_.StatAt(directory.descriptor(), std::string(entry.name),
                             linksFollowed, target) != 0 ||
              !target.isRegular) {
            return;
          }
        } else if (entry.kind != DirectoryEntry::Kind::kRegular) {
          return;
        }
        names.Add(entry.name);
      });
  if (!listed) return PackedNames();
  names.Sort();
  return names;
}

PackedNames Files::SearchMatches(std::string_view pattern, bool linksFollowed) {
  const DosPath resolved = Resolve(pattern, NameUse::kPattern);
  if (!resolved.directoryExists) return PackedNames();
  // A pattern that ends in a separator searches every file of the directory.
  return MatchingFiles(resolved,
                       resolved.finalPart.empty() ? "*.*" : resolved.finalPart,
                       linksFollowed);
}

PackedNames Files::Matches(std::string_view pattern) {
  return SearchMatches(pattern, true);
}

PackedNames Files::PlainFileMatches(std::string_view pattern) {
  return SearchMatches(pattern, false);
}

}  // namespace ferrow
