/*
 * Writes a file under a hidden name in its own directory and renames it over the final name on
 * Close. CreatePublished has CreateNewFile make the hidden file and gives it to a PublishedFile,
 * which passes reading and writing on to it. Until the rename succeeds the final name is
 * untouched, and letting the object go removes the hidden entry. The shared HeldDirectory supplies
 * the descriptor for these steps and is told which names come and go.
 */
#include "platform/published_file.h"

#include <utility>

#include "os/host_error.h"
#include "platform/held_directory.h"
#include "text/run_error.h"

namespace ferrow {

namespace {

// How often the hidden name is made again when another entry takes it
// between its removal and its creation.
constexpr int kCreateTries = 3;

class PublishedFile : public HostFile {
 public:
  PublishedFile(FileSystem& system, const DosPath& file, std::string hidden,
                std::unique_ptr<HostFile> written)
      : system_(system),
        directory_(file.directory),
        hidden_(std::move(hidden)),
        finalPart_(file.finalPart),
        named_(NamedPath(file.name, file.hostPath)),
        written_(std::move(written)) {}

  // Also cleans up after a Close that raised, since published_ is then still false. The directory
  // is told of the removal only when the unlink worked.
  ~PublishedFile() override {
    if (published_) return;
    written_.reset();
    if (system_.UnlinkAt(directory_->descriptor(), hidden_) == 0) {
      directory_->NoteRemoved(hidden_);
    }
  }

  const std::string& hostPath() const override { return written_->hostPath(); }
  std::uint64_t Size() override { return written_->Size(); }
  std::size_t ReadAt(std::uint64_t offset, std::span<char> into) override {
    return written_->ReadAt(offset, into);
  }
  void Write(std::string_view bytes) override { written_->Write(bytes); }
  void SeekWrite(std::uint64_t offset) override { written_->SeekWrite(offset); }
  void Append(std::string_view bytes, std::size_t& put) override {
    written_->Append(bytes, put);
  }
  void WriteAt(std::uint64_t offset, std::string_view bytes) override {
    written_->WriteAt(offset, bytes);
  }
  void Truncate(std::uint64_t length) override { written_->Truncate(length); }
  FileStatus Status() override { return written_->Status(); }
  void Sync() override { written_->Sync(); }
  bool Is(const FileStatus& status) const override {
    return written_->Is(status);
  }
  bool IsEntry(const FileStatus& status) const override {
    return written_->IsEntry(status);
  }

  // Closing comes before the rename, so a failure to close raises while the name still holds its
  // old entry. A second call after success does nothing.
  void Close() override {
    if (published_) return;
    written_->Close();
    const int directory = directory_->descriptor();
    // renameat replaces the entry at the name, whatever it is, and follows
    // no link.
    if (int error =
            system_.ReplaceAt(directory, hidden_, directory, finalPart_);
        error != 0) {
      RaiseHostFailure(error, FailureDetail("publish", named_, error));
    }
    // From here the hidden name is gone, and the destructor must not try to remove it.
    published_ = true;
    directory_->NoteRemoved(hidden_);
    // The final name may have held another entry, so it is noted as removed before the new one is
    // added.
    directory_->NoteRemoved(finalPart_);
    directory_->NoteAdded(finalPart_);
  }

 private:
  FileSystem& system_;
  // Shared, so the directory's descriptor stays usable for the rename or the removal as long as
  // this file lives.
  std::shared_ptr<HeldDirectory> directory_;
  std::string hidden_;
  std::string finalPart_;
  std::string named_;
  std::unique_ptr<HostFile> written_;
  bool published_ = false;
};

}  // namespace

// "LIST.BBS" gives ".ferrow-new-LIST.BBS". The name is the same in each run, which is how a later
// one finds and removes a leftover.
std::string PublishingName(const std::string& finalPart) {
  return ".ferrow-new-" + finalPart;
}

std::unique_ptr<HostFile> CreateNewFile(FileSystem& system, const DosPath& file,
                                        const std::string& name) {
  const int directory = file.directory->descriptor();
  int descriptor = -1;
  int error = 0;
  for (int tries = 0; tries < kCreateTries; ++tries) {
    // What a killed run left under the name goes first; removing an entry
    // never follows it.
    const int removed = system.UnlinkAt(directory, name);
    // A missing entry is the normal case here, not an error.
    if (removed != 0 && !IsMissing(removed)) {
      error = removed;
      break;
    }
    error = system.OpenAt(directory, name, OpenMode::kCreate, descriptor);
    // Only a name taken again since the removal is worth another try. After the third such failure
    // error is still set and is raised below.
    if (!IsFault(error, HostFault::kExists)) break;
  }
  const std::string named = NamedPath(file.name, file.hostPath);
  if (error != 0) RaiseHostFailure(error, FailureDetail("open", named, error));
  file.directory->NoteRemoved(name);
  file.directory->NoteAdded(name);
  FileStatus status;
  // No HostFile owns the descriptor yet, so a failure here has to close it and remove the new
  // entry by hand.
  if (int looked = system.Stat(descriptor, status); looked != 0) {
    system.Close(descriptor);
    system.UnlinkAt(directory, name);
    RaiseHostFailure(looked, FailureDetail("open", named, looked));
  }
  // The file gets the paths of the final name, not of the hidden one it is open under.
  return MakeHostFile(system, descriptor, file.hostPath, file.name, status);
}

std::unique_ptr<HostFile> CreatePublished(FileSystem& system,
                                          const DosPath& file) {
  const std::string hidden = PublishingName(file.finalPart);
  return std::make_unique<PublishedFile>(system, file, hidden,
                                         CreateNewFile(system, file, hidden));
}

}  // namespace ferrow
