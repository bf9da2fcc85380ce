#include "platform/held_directory.h"

#include <algorithm>
#include <cerrno>

#include "platform/host_error.h"

namespace ferrow {

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

HeldDirectory::HeldDirectory(FileSystem& system, std::string hostPath,
                             int descriptor, const FileStatus& status)
    : system_(system),
      hostPath_(std::move(hostPath)),
      descriptor_(descriptor),
      device_(status.device),
      inode_(status.inode) {}

HeldDirectory::~HeldDirectory() { system_.Close(descriptor_); }

std::string HeldDirectory::PathOf(std::string_view name) const {
  if (name.empty()) return hostPath_;
  if (hostPath_ == "/") return "/" + std::string(name);
  return hostPath_ + "/" + std::string(name);
}

bool HeldDirectory::Fresh(const FileStatus& now) {
  if (!listed_) return false;
  if (now.modified != modified_) {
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
  entries_.clear();
  listed_ = true;
  modified_ = now.modified;
  trusted_ = now.modified < system_.CoarseNow();
  ownChangePending_ = false;
  ++listings_;
  std::vector<DirectoryEntry> listing;
  if (const int error = system_.List(descriptor_, listing); error != 0) {
    // Names in another case cannot be found without the listing: its
    // failure is raised, never taken for an empty directory.
    listed_ = false;
    if (error != ENOENT) {
      RaiseHostFailure(error, FailureDetail("list", hostPath_, error));
    }
    return;
  }
  for (const DirectoryEntry& entry : listing) {
    std::vector<std::string>& spellings = entries_[FoldName(entry.name)];
    spellings.push_back(entry.name);
  }
  for (auto& [folded, spellings] : entries_) {
    std::sort(spellings.begin(), spellings.end());
  }
}

std::optional<std::string> HeldDirectory::FindFolded(std::string_view name,
                                                     bool& directoryGone) {
  FileStatus now;
  directoryGone =
      system_.Stat(descriptor_, now) != 0 || !now.isDirectory || now.links == 0;
  if (directoryGone) {
    listed_ = false;
    entries_.clear();
    return std::nullopt;
  }
  if (!Fresh(now)) Relist(now);
  auto entry = entries_.find(FoldName(name));
  if (entry == entries_.end()) return std::nullopt;
  return entry->second.front();
}

void HeldDirectory::NoteOwnChange() {
  ownChangePending_ = true;
  ownChange_ = system_.FineNow();
}

void HeldDirectory::NoteAdded(const std::string& name) {
  if (!listed_) return;
  std::vector<std::string>& spellings = entries_[FoldName(name)];
  auto at = std::lower_bound(spellings.begin(), spellings.end(), name);
  if (at == spellings.end() || *at != name) spellings.insert(at, name);
  NoteOwnChange();
}

void HeldDirectory::NoteRemoved(const std::string& name) {
  if (!listed_) return;
  auto found = entries_.find(FoldName(name));
  if (found != entries_.end()) {
    std::vector<std::string>& spellings = found->second;
    spellings.erase(std::remove(spellings.begin(), spellings.end(), name),
                    spellings.end());
    if (spellings.empty()) entries_.erase(found);
  }
  NoteOwnChange();
}

}  // namespace ferrow
