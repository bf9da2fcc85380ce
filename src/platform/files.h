// Files: the file system as the run sees it, with DOS names on mapped drives.
// Every name is resolved once into a DosPath; operations work relative to
// the held directories, so a bare name costs one host call. An operation
// that fails on a file or directory raises its number with a detail for the
// sysop: the operation, the name as given, its host path and the system's
// reason ("cannot delete IN\A.TIC (/bbs/IN/A.TIC): Permission denied"); a
// drive that is not mapped names its variable; a name the rules refuse (64)
// has no detail.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "os/entry_file.h"
#include "os/file_system.h"
#include "os/host_file.h"
#include "platform/drives.h"
#include "platform/mount_move.h"
#include "platform/names.h"
#include "platform/packed_names.h"

namespace ferrow {

class Files {
 public:
  explicit Files(FileSystem& system)
      : system_(system), names_(system, drives_) {}
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  FileSystem& system() { return system_; }

  // Maps the drives afresh from the environment and the working directory
  // (see DriveTable::Map) and forgets every held directory. Returns false
  // when the working directory lies under no mapped drive.
  bool MapDrives();
  // The current drive's letter, upper case.
  char CurrentDrive() const { return drives_.current(); }
  // The upper-case drive letter that a name lies on.
  char DriveOf(std::string_view name) const;

  // Resolves a name (see Names::Resolve). Raises 64, 68.
  DosPath Resolve(std::string_view name, NameUse use);
  // Resolves a bare name in the current directory by its bytes as given
  // (see Names::ResolveExact). Raises 64.
  DosPath ResolveExact(std::string_view name);
  // The host path a name stands for. Raises 64, 68.
  std::string HostPathOf(std::string_view name);

  // Opens a resolved file. Output writes a new file under a hidden name
  // beside it, which takes the name when the file is closed (a file let go
  // unclosed is removed); whatever stands at the name is replaced then,
  // never opened. New makes a file of the run's own anew under the name.
  // Append creates or opens it without shortening, with the write position
  // at its end, never through a link and never waiting: an entry that is no
  // regular file of one link raises 75 with the detail "cannot open <name>
  // (<host path>): it is <what it is>". No open for writing follows a link
  // or waits on a pipe or a device. Raises
  // 53 (input of a missing file), 76 (directory missing), 75 (a directory, or
  // refused), 70 (read-only file system), 67, 57.
  std::unique_ptr<HostFile> Open(const DosPath& file, HostFileMode mode);
  // Opens a resolved file by its entry (see EntryFile): a symbolic link is
  // not followed, and a pipe or a device neither holds the open up nor is
  // read; an entry the name was resolved to as no regular file is not
  // opened at all. Raises 53 when the entry has gone, 76, and the errors of
  // opening (75, 67, 57, ...).
  EntryFile OpenEntry(const DosPath& file);
  // Opens it as OpenEntry does and asks the host for a read lease on it,
  // held until the file is closed; the EntryFile's lease tells what the
  // host said (no lease is asked for an entry that is not opened).
  EntryFile OpenEntryLeased(const DosPath& file);
  // The time the file system of a resolved file's directory stamps on a
  // file written now, by its own clock; the host's clock where it cannot
  // tell.
  FileTime FileSystemNow(const DosPath& file);
  // Opens for reading a file the run writes too (a listing it rewrites), by
  // its entry as OpenEntry does: only a regular file of one link, as an
  // append takes; raises 75 "cannot open <name> (<host path>): it is <what>"
  // for anything else, and what OpenEntry raises.
  std::unique_ptr<HostFile> OpenOwnFile(const DosPath& file);

  // Deletes every plain file that matches the name (wildcards allowed). Raises
  // 53 when none matches, 75 for a read-only file or directory, 64, 68, 76.
  void DeleteFile(std::string_view name);
  // Deletes one resolved file, as DeleteFile does.
  void DeleteFile(const DosPath& file);
  // Raises what DeleteFile would refuse the resolved file for before any
  // host call (53, 75 for a directory or a read-only file, 76), and deletes
  // nothing, so that a step that ends in the delete can be refused first.
  void CheckDeletable(const DosPath& file);
  // Whether the run may make files in the directory that holds the
  // resolved name: false for a directory that is missing, that the user
  // may not write, or on a read-only mount.
  bool CanWriteInDirectoryOf(const DosPath& file);
  // Whether the run may write what the resolved name names: a directory
  // (make files in it), a file that exists, or the directory a missing
  // file would be made in. False where that is missing.
  bool CanWrite(const DosPath& path);
  // Makes everything written so far to each file system that holds a
  // directory of the run durable, with one syncfs a file system: file bytes,
  // the other programs' included, and directory entries. Gives the time of
  // the coarse clock read before the first call: a file whose last change
  // lies before it is on the disk. Raises the host's failure (57 for an input
  // or output error, 61, ...) with the detail "cannot sync <host path>:
  // <reason>".
  FileTime MakeDurable();
  // Gives the file oldName the name newName, moving it into another directory
  // or another drive. Across mounts, and to another drive letter, it copies
  // from the file opened by its entry to a temporary name in the target
  // directory, flushes, renames into place and then deletes the source.
  // Raises 53 (no such file), 58 (newName exists, in any case), 76 (a
  // directory missing), 64, 68, 75, 5.
  void RenameFile(std::string_view oldName, std::string_view newName);
  // The same for resolved names. With checked, the file the entry held when
  // it was looked at or opened by its entry (see OpenEntry), the move places
  // that file or nothing: the entry moved is looked at in its new place, and
  // put back when it is not that file as it was checked; 249 (the copy
  // removed, or the file put back) when its size or date has moved since, as
  // a file still being written does; 250 when from no longer names it, or
  // names it with another link. Each has a detail naming the file. A file
  // placed with checked takes the owner and group of its new directory and
  // loses write permission for others where the run may give it away.
  // With crc, a move that copies takes the CRC-32 of the bytes it copies
  // and places nothing when it is not the claimed one (251, see
  // MoveAcrossMounts); a rename leaves crc as it is.
  void RenameFile(const DosPath& from, const DosPath& to,
                  const EntryFile* checked = nullptr, CopyCrc* crc = nullptr);
  // Puts the file from in the place of the existing regular file old, under
  // the name spelling in old's directory, in one step: a rename over it, or
  // across mounts and drives a hidden copy renamed over it. When spelling
  // differs from old's stored name only in case, the old name is removed
  // right after, unless the file system holds both as one entry. Raises 53
  // (from or old gone), 75 (old is no regular file), 76, and the errors of
  // renaming and copying; a failure leaves old as it was.
  // With checked and crc, as RenameFile; a file put back after 250 has
  // replaced old already, which is then gone.
  void ReplaceFile(const DosPath& from, const DosPath& old,
                   const std::string& spelling,
                   const EntryFile* checked = nullptr, CopyCrc* crc = nullptr);
  // True when moving the resolved file from to the resolved name to copies
  // it: to lies on another drive, or its directory on another file system
  // than from's. False while either directory is missing.
  bool MovesByCopy(const DosPath& from, const DosPath& to) const;
  // Raises 76 when the directory that is to hold a resolved file does not
  // exist, with the detail "cannot <operation> <directory> (<host path>):
  // <reason>", the reason "Not a directory" when a part of its way is a
  // file. Looks only when the directory is missing.
  void RequireDirectoryOf(const DosPath& file, std::string_view operation);
  // Makes the path the current directory of its drive; the current drive does
  // not change. Raises 76 (missing), 75 (not a directory or refused), 64, 68.
  void ChangeDirectory(std::string_view path);
  // The current drive and directory, such as C:\FIDO\INBOUND, or C:\ at a
  // root.
  std::string CurrentDirectory() const;
  // The full DOS name of a bare name in the current directory, such as
  // C:\FIDO\INBOUND\A.TIC, which names the same file from any directory.
  std::string InCurrentDirectory(std::string_view name) const;

  // Every name that matches the pattern: the plain, non-hidden files of the
  // pattern's directory (none for a missing directory), in ascending byte
  // order of their stored names; * and ? keep their DOS meaning within the
  // name and the extension, without regard to case, and a pattern that ends
  // in a separator takes every file. Raises 64, 68, and the reason a
  // directory that is there cannot be listed (75, 67, 57, ...), with the
  // detail "cannot list ...".
  PackedNames Matches(std::string_view pattern);
  // Those of them that are plain files themselves: a symbolic link is left
  // out, whatever it leads to; none for a missing directory. Raises what
  // Matches raises.
  PackedNames PlainFileMatches(std::string_view pattern);

 private:
  // The names of the plain files of the searched pattern's directory that
  // match pattern, in ascending byte order; with linksFollowed, symbolic
  // links that lead to one too. Raises what listing the directory raises.
  PackedNames MatchingFiles(const DosPath& searched, std::string_view pattern,
                            bool linksFollowed = true);
  PackedNames SearchMatches(std::string_view pattern, bool linksFollowed);
  // The move of a resolved file onto a mount its directory is not on, or to
  // another drive: from the checked file's open file, or from one opened by
  // its entry now, which must be the checked file unchanged (249, 250).
  void MoveByCopy(const DosPath& from, HeldDirectory& toDirectory,
                  const std::string& to, const std::string& what, MoveOnto onto,
                  const EntryFile* checked, CopyCrc* crc);
  // Puts the checked file in old's place by exchanging the two entries, so
  // that another entry swapped in for it trades back and old stays (250);
  // then removes the old file from from's name. Gives the host error of the
  // exchange.
  int ExchangeChecked(const EntryFile& checked, const DosPath& from,
                      const DosPath& old, std::string_view operation,
                      const std::string& what);
  // After a rename: the entry now under to must be the checked file as it
  // was checked; otherwise it is put back under from's name and 249 (the
  // file written since) or 250 (another entry) raised. what is built only
  // then.
  void RequireMoved(const EntryFile& checked, const DosPath& from,
                    HeldDirectory& toDirectory, const std::string& to,
                    std::string_view operation,
                    const std::function<std::string()>& what);

  EntryFile OpenEntry(const DosPath& file, bool leased);

  FileSystem& system_;
  DriveTable drives_;
  Names names_;
};

}  // namespace ferrow
