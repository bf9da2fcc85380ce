// OverlayFileSystem: a layer in memory over a real file system, so that a
// whole run can be made without changing anything on the disk. Reads fall
// through to the real file system until a file is written, renamed or
// deleted in the layer; from then on the layer holds that name: a new or
// written file's bytes, a file moved to another name (read from the real
// file, which stays where it is), or a deletion. Listings merge the layer's
// names into the real directory's. Syncs and ownership changes do nothing;
// directories are the real ones and are never made or changed. Names are
// kept by the directory (its device and inode) and the final part, so that
// a directory opened twice holds one set of changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/file_system_wrapper.h"

namespace ferrow {

// One change the layer holds, as its host path says it.
struct LayerChange {
  enum class Kind {
    kWritten,  // a file made or changed, bytes in the layer
    kMoved,    // a real file under a new name (from)
    kRemoved,  // a real file deleted
  };
  Kind kind = Kind::kWritten;
  std::string path;
  // kMoved: where the file was. kWritten: empty.
  std::string from;
  // kWritten: the layer's bytes, and whether the real file of the name was
  // there before (changed rather than made).
  std::uint64_t size = 0;
  bool replaced = false;
};

class OverlayFileSystem : public FileSystemWrapper {
 public:
  explicit OverlayFileSystem(FileSystem& real);
  // Closes the real files that open descriptors of the layer read through.
  ~OverlayFileSystem() override;
  OverlayFileSystem(const OverlayFileSystem&) = delete;
  OverlayFileSystem& operator=(const OverlayFileSystem&) = delete;

  int StatAt(int directory, const std::string& name, bool follow,
             FileStatus& status) override;
  int Stat(int descriptor, FileStatus& status) override;
  int OpenAt(int directory, const std::string& name, OpenMode mode,
             int& descriptor) override;
  int Close(int descriptor) override;
  int ReadAt(int descriptor, std::uint64_t offset, char* bytes,
             std::size_t size, std::size_t& got) override;
  int Read(int descriptor, char* bytes, std::size_t size,
           std::size_t& got) override;
  int Write(int descriptor, const char* bytes, std::size_t size,
            std::size_t& put) override;
  int WriteAt(int descriptor, std::uint64_t offset, const char* bytes,
              std::size_t size, std::size_t& put) override;
  int Append(int descriptor, const char* bytes, std::size_t size,
             std::size_t& put) override;
  int Seek(int descriptor, std::uint64_t offset) override;
  int Sync(int descriptor) override;
  int Truncate(int descriptor, std::uint64_t length) override;
  int SyncDirectory(int directory) override;
  int CopyModeAndTimes(int descriptor, const FileStatus& from) override;
  int ChangeOwnerAt(int directory, const std::string& name, std::uint32_t owner,
                    std::uint32_t group) override;
  int ChangeModeAt(int directory, const std::string& name,
                   unsigned mode) override;
  int UnlinkAt(int directory, const std::string& name) override;
  int RenameAt(int fromDirectory, const std::string& from, int toDirectory,
               const std::string& to) override;
  int ReplaceAt(int fromDirectory, const std::string& from, int toDirectory,
                const std::string& to) override;
  int ExchangeAt(int fromDirectory, const std::string& from, int toDirectory,
                 const std::string& to) override;
  int List(int directory, const EntryVisitor& each) override;

  // What the layer holds against the real file system, sorted by path: the
  // files written, moved and removed. A file made and gone again in the
  // layer (a hidden name renamed over another), and one opened for writing
  // but not written, is no change; a real file gone from its name is a
  // removal only when no name of the layer holds it.
  std::vector<LayerChange> Changes();

  struct Content;

 private:
  // A directory by its device and inode.
  using DirectoryId = std::pair<std::uint64_t, std::uint64_t>;
  // What the layer holds under a name: a file, or nothing (deleted).
  struct Entry {
    std::shared_ptr<Content> content;
    // A real file stood under the name before the layer took it.
    bool realBefore = false;
  };
  struct Directory {
    std::string hostPath;
    std::uint64_t device = 0;
    std::map<std::string, Entry> entries;
  };
  struct Place {
    Directory* directory = nullptr;
    std::string name;
  };
  struct OpenFile {
    std::shared_ptr<Content> content;
    std::uint64_t position = 0;
    bool writable = false;
    // A real file read through: its descriptor, closed with this one.
    int realDescriptor = -1;
  };

  // The directory of a name relative to an open directory, and the name's
  // final part; the directory null when it cannot be found.
  int Locate(int directory, const std::string& name, Place& place);
  // The layer's entry of a place, or null when the real file system holds
  // the name.
  Entry* EntryOf(const Place& place);
  // The content under a place: the layer's, or one made on the real file
  // (moved, or with its bytes read when writable). Gives an errno.
  int ContentAt(int directory, const std::string& name, const Place& place,
                bool bytes, std::shared_ptr<Content>& content);
  int Rename(int fromDirectory, const std::string& from, int toDirectory,
             const std::string& to, bool replace);
  bool RealExists(int directory, const std::string& name);
  int StatusOf(const Content& content, FileStatus& status);
  // Opens the content as a descriptor of the layer. Gives an errno.
  int NewDescriptor(std::shared_ptr<Content> content, bool writable,
                    int& descriptor);
  OpenFile* Virtual(int descriptor);

  std::map<DirectoryId, Directory> directories_;
  std::map<int, OpenFile> open_;
  int nextDescriptor_;
  std::uint64_t nextInode_;
};

}  // namespace ferrow
