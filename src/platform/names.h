// The system's DOS-style names: completing and testing them, and resolving
// them onto held host directories, matching every component without regard
// to ASCII case.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "os/file_system.h"
#include "platform/drives.h"
#include "platform/held_directory.h"

namespace ferrow {

enum class NameUse {
  kFile,        // a file to open, rename or test: no wildcards
  kNewFile,     // as kFile, for a name expected to be free (a target): the
                // directory's listing is looked at first, so that a free name
                // costs one call
  kPlacedFile,  // as kNewFile, for a file a run places in its area: the
                // directory is looked at once a second at most, a name
                // another program took since being refused by the move,
                // which never replaces
  kListed,      // as kFile, for a bare name the directory's listing has just
                // given as a regular file: taken as that without a look of its
                // own (the entry's mode and size unknown), for an open by its
                // entry to tell what it is
  kPattern,    // a search or delete pattern: wildcards allowed in the last part
  kDirectory,  // a directory to change into
};

// A name resolved once: its drive, the held directory that contains its final
// part, and that part as the directory stores it.
struct DosPath {
  // The name as it was given.
  std::string name;
  char drive = 'C';
  // The directory that holds the final part; null when it does not exist.
  std::shared_ptr<HeldDirectory> directory;
  // Where the resolver keeps that directory: the drive and the components.
  std::string directoryKey;
  // Host path of that directory. Every existing component has the spelling
  // the file system holds; a missing one keeps the spelling given.
  std::string hostDirectory;
  // The final component as stored, or as given when it does not exist; empty
  // when the name names a directory itself (ends in a separator, "." or "..").
  std::string finalPart;
  std::string hostPath;
  // Every directory on the way to the final component exists.
  bool directoryExists = false;
  // The final component exists (any kind of entry).
  bool exists = false;
  // The entry itself (a link as a link), and what it leads to (the same when
  // it is no link; neither file nor directory when a link leads nowhere).
  FileStatus entry;
  FileStatus target;
};

// True when name is one bare file name that the rules accept: no drive or
// directory part, no wildcard, no refused byte, not empty, "." or "..".
bool IsPlainFileName(std::string_view name);

// Resolves names on a drive table, holding every directory it has found so
// that it is walked only once in a run.
class Names {
 public:
  Names(FileSystem& system, DriveTable& drives)
      : system_(system), drives_(drives) {}

  // Completes a name: drive (current one when absent), directory (relative to
  // that drive's current directory), . and .. resolved without climbing above
  // the root, blanks at the end of a component and before the extension's dot
  // dropped; then finds it. Raises 64 for a byte below 0x20, '"', '+', ',',
  // ';', '<', '=', '>', '[', ']', '|', a colon other than the drive's, a
  // wildcard outside a pattern's last part, or a name too long for the host;
  // 68 for a drive that is not mapped (64 wins), with the detail "drive D: is
  // not mapped; set FERROW_DRIVE_D".
  DosPath Resolve(std::string_view name, NameUse use);
  // Resolves a bare name in the current directory of the current drive by
  // its bytes as given, every blank kept, the bytes " + , ; = [ ] taken as
  // any other: a long file name as a mailer stored it. Raises 64 for an
  // empty name, "." or "..", a byte below 0x20, a separator, a colon, a
  // wildcard, '"', '<', '>', '|', or a name too long for the host.
  DosPath ResolveExact(std::string_view name);
  // The held directory a resolved directory name stands for: the directory
  // itself when the name ends in a separator, else its final part when that is
  // a directory. Null when there is none.
  std::shared_ptr<HeldDirectory> DirectoryOf(const DosPath& path);
  // Hands each held directory to each, in no particular order.
  void EachHeld(const std::function<void(HeldDirectory&)>& each) const {
    for (const auto& [key, held] : held_) each(*held);
  }
  // Forgets every held directory, for a new mapping of the drives.
  void Forget() {
    held_.clear();
    remembered_.clear();
  }

 private:
  struct Found {
    bool exists = false;
    bool directoryGone = false;
    FileStatus entry;
    FileStatus target;
  };
  // Looks spelling up in directory as use says. spelling is the part as
  // given; it becomes the stored spelling when the entry found is stored
  // under another, and stays as it is when nothing is found.
  Found Lookup(HeldDirectory& directory, std::string& spelling,
               NameUse use = NameUse::kFile);
  std::shared_ptr<HeldDirectory> Root(char drive);
  // The held directory that the components name, whose key is key; null
  // when one on the way is missing. Sets hostPath to its host path.
  std::shared_ptr<HeldDirectory> Walk(
      char drive, const std::vector<std::string>& components,
      const std::string& key, std::string& hostPath);
  std::shared_ptr<HeldDirectory> Hold(const std::string& key,
                                      HeldDirectory& parent,
                                      const std::string& spelling,
                                      const FileStatus& status);
  void Drop(const std::string& key);
  // Looks up resolved's final part, holding it as given, in its held
  // directory as use says, and fills in the rest; false, with the final part
  // left as given, when that directory has been removed.
  bool FindFinalPart(DosPath& resolved, NameUse use);
  // What the one pass over a name's bytes finds out besides refusing them.
  struct Shape {
    // The part before the final component: up to the last separator, or the
    // drive, or nothing.
    std::string_view directoryPart;
    // The final component holds a wildcard.
    bool finalWildcard = false;
  };
  // Raises 64 for a refused byte or a colon other than the drive's; gives the
  // name's shape.
  static Shape CheckBytes(std::string_view name);
  // Resolves a name of that shape at once into resolved, in the directory an
  // earlier name of the same directory part found, while that directory is
  // held. False when there is none or the name is not a plain file name
  // there; resolved then holds nothing but perhaps a final part, which
  // Resolve sets anew.
  bool ResolveInHeld(std::string_view name, const Shape& shape, NameUse use,
                     DosPath& resolved);
  void Remember(std::string_view directoryPart, const DosPath& resolved);
  // The key of a directory part in remembered_, built in rememberedKey_ so
  // that a look-up costs no new text; valid until the next call.
  const std::string& RememberedKey(std::string_view directoryPart);

  // A directory part of a name as given (with the drive it stands on, and
  // that drive's current directory when it is relative), and what it
  // resolved to.
  struct Remembered {
    std::weak_ptr<HeldDirectory> directory;
    std::string key;
    std::string hostDirectory;
    char drive = 'C';
  };

  FileSystem& system_;
  DriveTable& drives_;
  // By drive and the components as given, such as "C:FIDO/INBOUND".
  std::unordered_map<std::string, std::shared_ptr<HeldDirectory>> held_;
  std::unordered_map<std::string, Remembered> remembered_;
  std::string rememberedKey_;
};

}  // namespace ferrow
