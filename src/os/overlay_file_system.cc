/*
 * Lays a run's file changes over a real file system and keeps them in memory; the methods here use
 * the real one to look, check and read. A name goes through Locate, which finds the layer's record
 * of its directory, and then EntryOf: no entry means the target answers, an entry with content is
 * the layer's file, and an entry without content is a removed name. Entries and open files share a
 * Content, so a write through one descriptor shows under the name and through other descriptors.
 * Descriptors missing from open_ belong to the target. Changes finally reads the entries to tell
 * what was removed, written or moved.
 */
#include "os/overlay_file_system.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <set>
#include <utility>

namespace ferrow {

namespace {

// The disk's refusal to make, rename or remove entries in one of the
// directories (a read-only mount, no write permission), or 0: the layer
// refuses what the disk would.
int Refusal(FileSystem& disk, std::initializer_list<int> directories) {
  // The first directory that refuses decides the error; "." asks about the directory itself.
  for (const int directory : directories) {
    if (const int error = disk.CanWrite(directory, "."); error != 0) {
      return error;
    }
  }
  return 0;
}

// Descriptors of the layer's open files lie far above the host's.
constexpr int kFirstDescriptor = 1 << 28;
// Inodes of the files the layer makes, far above those a disk hands out.
constexpr std::uint64_t kFirstInode = 0xF000000000000000ull;
// Files the layer makes are made as a new file of the run would be.
constexpr unsigned kNewFileMode = 0644;
constexpr std::size_t kChunk = 64 * 1024;

// The host path of an open directory, as the process's descriptors name it.
std::string PathOfDescriptor(int descriptor) {
  // The working directory is a special value and not an open descriptor, so it has no link under
  // fd and needs cwd instead.
  const std::string link = descriptor == kWorkingDirectory
                               ? std::string("/proc/self/cwd")
                               : "/proc/self/fd/" + std::to_string(descriptor);
  std::string path(4096, '\0');
  const ssize_t length = readlink(link.c_str(), path.data(), path.size());
  if (length < 0) return link;
  // readlink writes no terminating zero; only the length it returns tells where the path ends.
  path.resize(static_cast<std::size_t>(length));
  return path;
}

std::string Joined(const std::string& directory, const std::string& name) {
  // The root already ends in a slash: "/" and "A" give "/A", not "//A". Changes compares these
  // paths as text, so one file must always be spelled the same way.
  return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

}  // namespace

// A file the layer holds: its bytes in memory, or a real file, named by its
// host path, read through until it is written.
struct OverlayFileSystem::Content {
  // While false, the file is read through origin, and bytes and status are not used. Nothing sets
  // it back once Materialize has made it true.
  bool inMemory = false;
  // Written in the layer: made there, or changed since it was read.
  bool changed = false;
  std::string bytes;
  // A file in memory: its status but for the size.
  FileStatus status;
  // A mode set in the layer, which StatusOf puts over the file's own. Being separate, it can be
  // set without reading the file into memory.
  std::optional<unsigned> mode;
  // Where the real file stands.
  std::string origin;
};

namespace {

// Reads a real file's bytes into memory.
int Materialize(FileSystem& real, OverlayFileSystem::Content& content) {
  // Loading twice would overwrite what was written in the layer since the first time.
  if (content.inMemory) return 0;
  int descriptor = -1;
  if (const int error = real.OpenAt(kWorkingDirectory, content.origin,
                                    OpenMode::kReadEntry, descriptor);
      error != 0) {
    return error;
  }
  int error = real.Stat(descriptor, content.status);
  std::string whole;
  // Reads on until a read gives nothing, so a short read does no harm. A file of 70000 bytes takes
  // three rounds: 65536, 4464 and 0.
  while (error == 0) {
    std::string chunk(kChunk, '\0');
    std::size_t got = 0;
    error =
        real.ReadAt(descriptor, whole.size(), chunk.data(), chunk.size(), got);
    whole.append(chunk.data(), got);
    if (got == 0) break;
  }
  real.Close(descriptor);
  // bytes and inMemory are set only after a complete read; after a failure the file is still read
  // through its origin.
  if (error != 0) return error;
  content.bytes = std::move(whole);
  content.inMemory = true;
  return 0;
}

}  // namespace

// Both counters only climb, so the number of a closed file is not handed out again and a stale
// descriptor finds no other file.
OverlayFileSystem::OverlayFileSystem(FileSystem& real)
    : FileSystemWrapper(real),
      nextDescriptor_(kFirstDescriptor),
      nextInode_(kFirstInode) {}

// Only files that were opened while not in memory hold a real descriptor; the others carry -1.
OverlayFileSystem::~OverlayFileSystem() {
  for (const auto& [descriptor, file] : open_) {
    if (file.realDescriptor >= 0) target().Close(file.realDescriptor);
  }
}

// Splits the name at its last slash and opens what stands before it: "LOGS/A.TXT" gives the
// directory LOGS and the name "A.TXT". Directories are known by device and inode, so that
// different paths to one directory meet the same entries. place is filled in only on success, so
// callers must test the error before they use EntryOf.
int OverlayFileSystem::Locate(int directory, const std::string& name,
                              Place& place) {
  const std::size_t slash = name.rfind('/');
  int held = directory;
  bool opened = false;
  if (slash != std::string::npos) {
    // For "/A.TXT" the part before the slash is empty, and the root has to be named outright.
    const std::string parent = slash == 0 ? "/" : name.substr(0, slash);
    if (const int error =
            target().OpenAt(directory, parent, OpenMode::kDirectory, held);
        error != 0) {
      return error;
    }
    opened = true;
  }
  FileStatus status;
  // Stat needs an open descriptor, which the working directory's special value is not.
  const int error = held == kWorkingDirectory
                        ? target().StatAt(held, ".", true, status)
                        : target().Stat(held, status);
  if (error == 0) {
    const DirectoryId id{status.device, status.inode};
    auto found = directories_.find(id);
    // The first visit records the directory's path, which must be read while held is still open.
    if (found == directories_.end()) {
      found =
          directories_
              .emplace(id, Directory{PathOfDescriptor(held), status.device, {}})
              .first;
    }
    // A pointer into directories_. Rename and ExchangeAt hold two of them, so adding a directory
    // must not move those already there.
    place.directory = &found->second;
    place.name = slash == std::string::npos ? name : name.substr(slash + 1);
  }
  // Only a parent opened here is closed; the caller's own descriptor stays open.
  if (opened) target().Close(held);
  return error;
}

// Null says that the layer knows nothing of the name, which differs from an entry whose content is
// null: that name is removed, whatever the disk holds.
OverlayFileSystem::Entry* OverlayFileSystem::EntryOf(const Place& place) {
  const auto found = place.directory->entries.find(place.name);
  return found == place.directory->entries.end() ? nullptr : &found->second;
}

bool OverlayFileSystem::RealExists(int directory, const std::string& name) {
  FileStatus status;
  // Links are not followed, so a link counts as there even when it leads nowhere.
  return target().StatAt(directory, name, false, status) == 0;
}

// Gives the content behind a name, read into memory if bytes is set. For a name without an entry
// it makes a fresh Content over the real file but does not record it: the caller has to put it
// into the entries, or changes made to it are lost.
int OverlayFileSystem::ContentAt(int directory, const std::string& name,
                                 const Place& place, bool bytes,
                                 std::shared_ptr<Content>& content) {
  if (Entry* entry = EntryOf(place)) {
    if (!entry->content) return ENOENT;
    content = entry->content;
    return bytes ? Materialize(target(), *content) : 0;
  }
  FileStatus status;
  if (const int error = target().StatAt(directory, name, false, status);
      error != 0) {
    return error;
  }
  // Directories are turned away here, so no entry stands for one, and a rename of a real directory
  // ends with EISDIR.
  if (status.isDirectory) return EISDIR;
  auto made = std::make_shared<Content>();
  made->origin = Joined(place.directory->hostPath, place.name);
  if (bytes) {
    if (const int error = Materialize(target(), *made); error != 0) {
      return error;
    }
  }
  content = std::move(made);
  return 0;
}

int OverlayFileSystem::StatusOf(const Content& content, FileStatus& status) {
  if (content.inMemory) {
    status = content.status;
    // Writes do not keep status.size up to date; the size is taken from the bytes each time.
    status.size = content.bytes.size();
  } else if (const int error = target().StatAt(kWorkingDirectory,
                                               content.origin, false, status);
             error != 0) {
    return error;
  }
  if (content.mode) status.mode = *content.mode;
  return 0;
}

int OverlayFileSystem::NewDescriptor(std::shared_ptr<Content> content,
                                     bool writable, int& descriptor) {
  int real = -1;
  // Opened by origin, because the layer may have moved the file to a name the disk does not know.
  if (!content->inMemory) {
    if (const int error = target().OpenAt(kWorkingDirectory, content->origin,
                                          OpenMode::kReadEntry, real);
        error != 0) {
      return error;
    }
  }
  // The number is taken only after the real open succeeded, so a failure leaves no trace.
  descriptor = nextDescriptor_++;
  open_.emplace(descriptor, OpenFile{std::move(content), 0, writable, real});
  return 0;
}

// Null marks a descriptor the layer did not hand out, which the reading calls pass on to the
// target.
OverlayFileSystem::OpenFile* OverlayFileSystem::Virtual(int descriptor) {
  const auto found = open_.find(descriptor);
  return found == open_.end() ? nullptr : &found->second;
}

int OverlayFileSystem::StatAt(int directory, const std::string& name,
                              bool follow, FileStatus& status) {
  Place place;
  // If the directory cannot be found, the target gets the same question below and its error is the
  // answer. follow matters only for names without an entry.
  if (Locate(directory, name, place) == 0) {
    if (const Entry* entry = EntryOf(place)) {
      if (!entry->content) return ENOENT;
      return StatusOf(*entry->content, status);
    }
  }
  return target().StatAt(directory, name, follow, status);
}

int OverlayFileSystem::Stat(int descriptor, FileStatus& status) {
  if (const OpenFile* file = Virtual(descriptor)) {
    return StatusOf(*file->content, status);
  }
  return target().Stat(descriptor, status);
}

int OverlayFileSystem::OpenAt(int directory, const std::string& name,
                              OpenMode mode, int& descriptor) {
  Place place;
  if (const int error = Locate(directory, name, place); error != 0) {
    return error;
  }
  Entry* entry = EntryOf(place);
  switch (mode) {
    case OpenMode::kDirectory:
      // Entries stand for files only, so a name the layer holds is either no directory or gone.
      if (entry) return entry->content ? ENOTDIR : ENOENT;
      return target().OpenAt(directory, name, mode, descriptor);
    case OpenMode::kRead:
    case OpenMode::kReadEntry:
      if (!entry) return target().OpenAt(directory, name, mode, descriptor);
      if (!entry->content) return ENOENT;
      // The descriptor shares the entry's content and so sees later writes to the file.
      return NewDescriptor(entry->content, false, descriptor);
    case OpenMode::kCreate:
    case OpenMode::kReadWrite:
    case OpenMode::kWrite:
    case OpenMode::kDevice:
      break;
  }
  const bool there =
      entry ? entry->content != nullptr : RealExists(directory, name);
  // A write the disk would refuse is refused here too, so that a run on the
  // layer meets what a real run would.
  if (!entry) {
    // A file that is there is asked about by its name, a missing one through ".", since it needs
    // room for a new entry.
    if (const int error = target().CanWrite(directory, there ? name : ".");
        error != 0) {
      return error;
    }
  }
  // kCreate insists on a new name and kDevice on an existing one; kReadWrite and kWrite take both
  // and make the file if it is missing.
  if (there && mode == OpenMode::kCreate) return EEXIST;
  if (!there && mode == OpenMode::kDevice) return ENOENT;
  std::shared_ptr<Content> content;
  // Kinds of real entries whose bytes the layer cannot stand in for. ENXIO is what a non-blocking
  // open for writing gives for a pipe without a reader.
  if (there && !entry) {
    FileStatus real;
    target().StatAt(directory, name, false, real);
    if (real.isLink) return ELOOP;
    if (real.isDirectory) return EISDIR;
    if (real.isPipe && mode == OpenMode::kWrite) return ENXIO;
  }
  if (there) {
    // The bytes are loaded now because WriteAt, Append and Truncate work on them directly and do
    // not load them.
    if (const int error = ContentAt(directory, name, place, true, content);
        error != 0) {
      return error;
    }
  } else {
    content = std::make_shared<Content>();
    content->inMemory = true;
    // Set before the first write, so that a file created and left empty is still reported as
    // written, with size 0.
    content->changed = true;
    FileStatus& status = content->status;
    status.isRegular = true;
    status.mode = kNewFileMode;
    status.device = place.directory->device;
    status.inode = nextInode_++;
    status.links = 1;
    status.modified = status.accessed = target().FineNow();
  }
  // Made only after the checks have passed: an entry left behind by a failed open would have no
  // content and hide the name as removed. realBefore is recorded once, so a real file removed and
  // then created again still counts as replacing one on the disk.
  if (!entry) {
    entry = &place.directory->entries[place.name];
    entry->realBefore = there;
  }
  entry->content = content;
  return NewDescriptor(std::move(content), true, descriptor);
}

int OverlayFileSystem::Close(int descriptor) {
  const auto found = open_.find(descriptor);
  if (found == open_.end()) return target().Close(descriptor);
  if (found->second.realDescriptor >= 0) {
    target().Close(found->second.realDescriptor);
  }
  // Gives up this descriptor's share of the content; a file already unlinked disappears with its
  // last holder.
  open_.erase(found);
  return 0;
}

int OverlayFileSystem::ReadAt(int descriptor, std::uint64_t offset, char* bytes,
                              std::size_t size, std::size_t& got) {
  const OpenFile* file = Virtual(descriptor);
  if (!file) return target().ReadAt(descriptor, offset, bytes, size, got);
  const Content& content = *file->content;
  // Tested at each read: once a writer has loaded the file, readers that opened it earlier change
  // over to the bytes in memory.
  if (!content.inMemory) {
    return target().ReadAt(file->realDescriptor, offset, bytes, size, got);
  }
  got = 0;
  // At or past the end the read succeeds with got 0. With 5 bytes held, asking for 8 at offset 3
  // gives 2.
  if (offset < content.bytes.size()) {
    got = std::min<std::uint64_t>(size, content.bytes.size() - offset);
    std::memcpy(bytes, content.bytes.data() + offset, got);
  }
  return 0;
}

int OverlayFileSystem::Read(int descriptor, char* bytes, std::size_t size,
                            std::size_t& got) {
  OpenFile* file = Virtual(descriptor);
  if (!file) return target().Read(descriptor, bytes, size, got);
  const int error = ReadAt(descriptor, file->position, bytes, size, got);
  if (error == 0) file->position += got;
  return error;
}

int OverlayFileSystem::WriteAt(int descriptor, std::uint64_t offset,
                               const char* bytes, std::size_t size,
                               std::size_t& put) {
  put = 0;
  const OpenFile* file = Virtual(descriptor);
  // A real descriptor is only ever one the layer reads through.
  if (!file || !file->writable) return EBADF;
  Content& content = *file->content;
  // The file grows as needed and the gap is filled with zeros: 2 bytes written at offset 8 of a
  // 5-byte file make it 10 long, with zeros at 5 to 7. The bytes are in memory already, since
  // OpenAt loads a file before it hands out a writable descriptor.
  if (content.bytes.size() < offset + size) content.bytes.resize(offset + size);
  std::memcpy(content.bytes.data() + offset, bytes, size);
  content.status.modified = target().FineNow();
  content.changed = true;
  put = size;
  return 0;
}

int OverlayFileSystem::Write(int descriptor, const char* bytes,
                             std::size_t size, std::size_t& put) {
  OpenFile* file = Virtual(descriptor);
  if (!file) return EBADF;
  const int error = WriteAt(descriptor, file->position, bytes, size, put);
  // WriteAt sets put to 0 when it refuses, so the position then stays where it was.
  file->position += put;
  return error;
}

int OverlayFileSystem::Append(int descriptor, const char* bytes,
                              std::size_t size, std::size_t& put) {
  const OpenFile* file = Virtual(descriptor);
  if (!file) return EBADF;
  // The end is taken at the moment of the call and so includes what other descriptors wrote; this
  // descriptor's position does not move.
  return WriteAt(descriptor, file->content->bytes.size(), bytes, size, put);
}

int OverlayFileSystem::Seek(int descriptor, std::uint64_t offset) {
  OpenFile* file = Virtual(descriptor);
  if (!file) return target().Seek(descriptor, offset);
  // A position past the end is accepted; the file grows only when something is written there.
  file->position = offset;
  return 0;
}

// Written bytes live in memory, so there is nothing to bring to the disk.
int OverlayFileSystem::Sync(int) { return 0; }

int OverlayFileSystem::Truncate(int descriptor, std::uint64_t length) {
  const OpenFile* file = Virtual(descriptor);
  if (!file || !file->writable) return EBADF;
  // Cuts the file, or lengthens it with zeros if length lies past the end; the position stays.
  file->content->bytes.resize(length);
  file->content->status.modified = target().FineNow();
  file->content->changed = true;
  return 0;
}

int OverlayFileSystem::SyncDirectory(int) { return 0; }

int OverlayFileSystem::CopyModeAndTimes(int descriptor,
                                        const FileStatus& from) {
  const OpenFile* file = Virtual(descriptor);
  if (!file || !file->writable) return EBADF;
  // Goes into the separate mode, which StatusOf prefers to the one in status.
  file->content->mode = from.mode;
  file->content->changed = true;
  file->content->status.modified = from.modified;
  file->content->status.accessed = from.accessed;
  return 0;
}

int OverlayFileSystem::ChangeOwnerAt(int, const std::string&, std::uint32_t,
                                     std::uint32_t) {
  // Accepted without a record: Changes reports nothing of it.
  return 0;
}

int OverlayFileSystem::ChangeModeAt(int directory, const std::string& name,
                                    unsigned mode) {
  Place place;
  if (const int error = Locate(directory, name, place); error != 0) {
    return error;
  }
  std::shared_ptr<Content> content;
  const bool taken = EntryOf(place) != nullptr;
  // The bytes are not needed for a mode, so a large file stays on the disk. changed is not set
  // either, and a new mode alone does not appear in Changes.
  if (const int error = ContentAt(directory, name, place, false, content);
      error != 0) {
    return error;
  }
  content->mode = mode;
  // The file was just found on the disk, hence true for realBefore.
  if (!taken) place.directory->entries[place.name] = Entry{content, true};
  return 0;
}

int OverlayFileSystem::UnlinkAt(int directory, const std::string& name) {
  Place place;
  if (const int error = Locate(directory, name, place); error != 0) {
    return error;
  }
  if (const int error = Refusal(target(), {directory}); error != 0) {
    return error;
  }
  if (Entry* entry = EntryOf(place)) {
    if (!entry->content) return ENOENT;
    // The entry stays as a mark without content; erasing it would let the real file of that name
    // show through again. Descriptors still open keep their own share of the content.
    entry->content.reset();
    return 0;
  }
  FileStatus status;
  if (const int error = target().StatAt(directory, name, false, status);
      error != 0) {
    return error;
  }
  if (status.isDirectory) return EISDIR;
  place.directory->entries[place.name] = Entry{nullptr, true};
  return 0;
}

// Moves a content from one name to another and leaves a removal mark behind. The file's bytes are
// not read, so moving a large file costs nothing.
int OverlayFileSystem::Rename(int fromDirectory, const std::string& from,
                              int toDirectory, const std::string& to,
                              bool replace) {
  Place source;
  Place targetPlace;
  if (const int error = Locate(fromDirectory, from, source); error != 0) {
    return error;
  }
  if (const int error = Locate(toDirectory, to, targetPlace); error != 0) {
    return error;
  }
  if (const int error = Refusal(target(), {fromDirectory, toDirectory});
      error != 0) {
    return error;
  }
  std::shared_ptr<Content> content;
  if (const int error = ContentAt(fromDirectory, from, source, false, content);
      error != 0) {
    return error;
  }
  // A file renamed to itself is left alone, even without replace. The test comes after ContentAt,
  // so a missing name still fails, and before the marks are set, which would otherwise remove the
  // file.
  if (source.directory == targetPlace.directory &&
      source.name == targetPlace.name) {
    return 0;
  }
  const Entry* old = EntryOf(targetPlace);
  const bool there =
      old ? old->content != nullptr : RealExists(toDirectory, to);
  if (there && !replace) return EEXIST;
  // Only a name without an entry can be a real directory.
  if (!old) {
    FileStatus status;
    if (there && target().StatAt(toDirectory, to, false, status) == 0 &&
        status.isDirectory) {
      return EISDIR;
    }
  }
  // realBefore belongs to the name and not to the content that moves, and both values must be read
  // before the entries are overwritten. Moving a real A.TXT to a new B.TXT gives B.TXT the content
  // with false, and A.TXT no content with true.
  const bool targetRealBefore = old ? old->realBefore : there;
  Entry* left = EntryOf(source);
  const bool sourceRealBefore = left ? left->realBefore : true;
  targetPlace.directory->entries[targetPlace.name] =
      Entry{content, targetRealBefore};
  source.directory->entries[source.name] = Entry{nullptr, sourceRealBefore};
  return 0;
}

int OverlayFileSystem::RenameAt(int fromDirectory, const std::string& from,
                                int toDirectory, const std::string& to) {
  return Rename(fromDirectory, from, toDirectory, to, false);
}

int OverlayFileSystem::ReplaceAt(int fromDirectory, const std::string& from,
                                 int toDirectory, const std::string& to) {
  return Rename(fromDirectory, from, toDirectory, to, true);
}

// Swaps the contents of two names, both of which must exist. Both contents are fetched before
// either entry is set, and each name keeps its own realBefore.
int OverlayFileSystem::ExchangeAt(int fromDirectory, const std::string& from,
                                  int toDirectory, const std::string& to) {
  Place one;
  Place other;
  if (const int error = Locate(fromDirectory, from, one); error != 0) {
    return error;
  }
  if (const int error = Locate(toDirectory, to, other); error != 0) {
    return error;
  }
  if (const int error = Refusal(target(), {fromDirectory, toDirectory});
      error != 0) {
    return error;
  }
  std::shared_ptr<Content> first;
  std::shared_ptr<Content> second;
  if (const int error = ContentAt(fromDirectory, from, one, false, first);
      error != 0) {
    return error;
  }
  if (const int error = ContentAt(toDirectory, to, other, false, second);
      error != 0) {
    return error;
  }
  const Entry* oneEntry = EntryOf(one);
  const Entry* otherEntry = EntryOf(other);
  const bool oneBefore = oneEntry ? oneEntry->realBefore : true;
  const bool otherBefore = otherEntry ? otherEntry->realBefore : true;
  one.directory->entries[one.name] = Entry{second, oneBefore};
  other.directory->entries[other.name] = Entry{first, otherBefore};
  return 0;
}

int OverlayFileSystem::List(int directory, const EntryVisitor& each) {
  Place place;
  // "." has no slash, so Locate gives the record of the directory itself; the name in place is not
  // used.
  if (Locate(directory, ".", place) != 0) {
    return target().List(directory, each);
  }
  const std::map<std::string, Entry>& entries = place.directory->entries;
  // Real names with an entry are held back, whether removed or replaced. The loop below adds those
  // that still have content, so a name appears once.
  const int error = target().List(directory, [&](const DirectoryEntry& entry) {
    if (entries.find(std::string(entry.name)) == entries.end()) each(entry);
  });
  if (error != 0) return error;
  for (const auto& [name, entry] : entries) {
    if (!entry.content) continue;
    FileStatus status;
    DirectoryEntry listed;
    listed.name = name;
    listed.kind = StatusOf(*entry.content, status) == 0 && status.isRegular
                      ? DirectoryEntry::Kind::kRegular
                      : DirectoryEntry::Kind::kOther;
    each(listed);
  }
  return 0;
}

// Needs two passes: whether a missing name was removed or only moved can be told only after the
// files that still stand elsewhere are known.
std::vector<LayerChange> OverlayFileSystem::Changes() {
  // The real files that still stand somewhere in the layer, moved or not.
  std::set<std::string> kept;
  for (const auto& [id, directory] : directories_) {
    for (const auto& [name, entry] : directory.entries) {
      if (entry.content && !entry.content->changed) {
        kept.insert(entry.content->origin);
      }
    }
  }
  std::vector<LayerChange> changes;
  for (const auto& [id, directory] : directories_) {
    for (const auto& [name, entry] : directory.entries) {
      const std::string path = Joined(directory.hostPath, name);
      LayerChange change;
      change.path = path;
      change.replaced = entry.realBefore;
      if (!entry.content) {
        // The real file of the name, unless it went to another name.
        if (!entry.realBefore || kept.contains(path)) continue;
        // A file moved from A to B and then written has changed set and is not in kept, so A is
        // reported as removed and B as written. A file both made and removed in the layer was
        // passed over above.
        change.kind = LayerChange::Kind::kRemoved;
      } else if (entry.content->changed) {
        change.kind = LayerChange::Kind::kWritten;
        change.size = entry.content->bytes.size();
      } else {
        // Unchanged and under its own path: the file was only opened for writing, given a mode, or
        // moved away and back.
        if (entry.content->origin == path) continue;
        change.kind = LayerChange::Kind::kMoved;
        change.from = entry.content->origin;
      }
      changes.push_back(std::move(change));
    }
  }
  // The loops go directory by directory; sorting by path gives an order that does not depend on
  // how directories_ is arranged.
  std::sort(changes.begin(), changes.end(),
            [](const LayerChange& a, const LayerChange& b) {
              return a.path < b.path;
            });
  return changes;
}

}  // namespace ferrow
