/*
 * Finds the stored spelling of a name in a held directory through a kept listing. FindFolded takes
 * the directory's status by its descriptor, Fresh compares that status with the listing's
 * modification time, and Relist rebuilds the listing when it no longer stands. NoteAdded and
 * NoteRemoved patch the listing instead, and leave a pending mark that lets Fresh accept the new
 * modification time they cause.
 */
#include "platform/held_directory.h"

#include "os/host_error.h"

namespace ferrow {

HeldDirectory::HeldDirectory(FileSystem& system, std::string hostPath,
                             int descriptor, const FileStatus& status)
    : system_(system),
      hostPath_(std::move(hostPath)),
      descriptor_(descriptor),
      device_(status.device),
      inode_(status.inode),
      owner_(status.owner),
      group_(status.group) {}

HeldDirectory::~HeldDirectory() { system_.Close(descriptor_); }

std::string JoinHostPath(std::string_view directory, std::string_view name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  // The root already ends in a slash: "/" and "a" give "/a", not "//a".
  if (directory != "/") path += directory;
  path += '/';
  path += name;
  return path;
}

std::string HeldDirectory::PathOf(std::string_view name) const {
  if (name.empty()) return hostPath_;
  return JoinHostPath(hostPath_, name);
}

bool HeldDirectory::Fresh(const FileStatus& now) {
  if (!listed_) return false;
  if (now.modified != modified_) {
    // With an own change noted at 10.5, a modification time of 10.4 is taken over and the listing
    // stands, while 10.6 means a new listing.
    if (!ownChangePending_ || now.modified > ownChange_) return false;
    // Changed by the system itself, and by nobody else since.
    modified_ = now.modified;
    ownChangePending_ = false;
  }
  // A listing made within the tick of the directory's last change is listed
  // once more when that tick is over; until then it stands.
  return trusted_ || !(modified_ < system_.CoarseNow());
}

void HeldDirectory::Relist(const FileStatus& now) {
  entries_.Clear();
  listed_ = true;
  // This time was read before the listing starts, so a change made while it runs can show as a
  // later time at the next look.
  modified_ = now.modified;
  trusted_ = now.modified < system_.CoarseNow();
  ownChangePending_ = false;
  ++listings_;
  const int error = system_.List(
      descriptor_,
      [this](const DirectoryEntry& entry) { entries_.Add(entry.name); });
  if (error != 0) {
    // Names in another case cannot be found without the listing: its
    // failure is raised, never taken for an empty directory.
    entries_.Clear();
    listed_ = false;
    // A missing entry raises nothing: with listed_ false, the next FindFolded looks again.
    if (!IsFault(error, HostFault::kNoEntry)) {
      RaiseHostFailure(error, FailureDetail("list", hostPath_, error));
    }
  }
}

std::optional<std::string> HeldDirectory::FindFolded(std::string_view name,
                                                     bool& directoryGone,
                                                     Look look) {
  directoryGone = false;
  const std::int64_t second = system_.CoarseNow().seconds;
  if (!listed_ || look == Look::kNow || second != lookedAt_) {
    FileStatus now;
    // An open descriptor outlives the directory's removal, so Stat can still succeed; no links
    // left is what tells.
    directoryGone = system_.Stat(descriptor_, now) != 0 || !now.isDirectory ||
                    now.links == 0;
    if (directoryGone) {
      listed_ = false;
      entries_.Clear();
      return std::nullopt;
    }
    lookedAt_ = second;
    if (!Fresh(now)) Relist(now);
  }
  const std::optional<std::string_view> stored = entries_.Find(name);
  if (!stored) return std::nullopt;
  return std::string(*stored);
}

void HeldDirectory::NoteOwnChange() {
  ownChangePending_ = true;
  ownChange_ = system_.FineNow();
}

void HeldDirectory::NoteAdded(std::string_view name) {
  if (!listed_) return;
  entries_.Add(name);
  NoteOwnChange();
}

void HeldDirectory::NoteRemoved(std::string_view name) {
  if (!listed_) return;
  entries_.Remove(name);
  NoteOwnChange();
}

}  // namespace ferrow
