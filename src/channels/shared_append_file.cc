#include "channels/shared_append_file.h"

#include <algorithm>
#include <utility>

#include "channels/end_of_text.h"
#include "text/run_error.h"

namespace ferrow {

SharedAppendFile::SharedAppendFile(std::unique_ptr<HostFile> file)
    : file_(std::move(file)), hostPath_(file_->hostPath()) {
  fileEnd_ = file_->Size();
  PlaceAppendPosition();
  endFound_ = true;
}

// Writing goes on at the file's end of text, overwriting its end-of-text
// mark. The bytes from there on are kept, to be put back when a write is
// taken back.
void SharedAppendFile::PlaceAppendPosition() {
  TextEnd end = FindTextEnd(*file_, fileEnd_);
  // A file cut shorter meanwhile ends where the read ends.
  fileEnd_ = end.fileEnd;
  at_ = end.at;
  beyond_ = std::move(end.beyond);
}

void SharedAppendFile::NoteHandedOver(std::string_view bytes) {
  beyond_.erase(0, std::min(bytes.size(), beyond_.size()));
  at_ += bytes.size();
  fileEnd_ = std::max(fileEnd_, at_);
}

void SharedAppendFile::Hand(std::string_view bytes) {
  if (bytes.find(kEndOfText) != std::string_view::npos) wroteEndMark_ = true;
  // Another program may have written since this run last did: its end as
  // found now counts, with the end-of-text rule. Right after an open the end
  // has just been found.
  bool moved = false;
  if (!endFound_ && !endOnlyAtOpen_) {
    const std::uint64_t size = file_->Status().size;
    moved = size != fileEnd_;
    if (moved) {
      fileEnd_ = size;
      PlaceAppendPosition();
    }
  }
  endFound_ = false;
  if (handed_) {
    handed_->interleaved = handed_->interleaved || moved;
  } else {
    handed_ = Handed{at_, fileEnd_, beyond_, fileEnd_, true, false};
  }
  if (at_ == fileEnd_) {
    // At the end as it is at the moment of the write, so that lines another
    // program appends at the same time are never written over.
    std::size_t put = 0;
    try {
      file_->Append(bytes, put);
    } catch (const RunError&) {
      handed_->endAfter = fileEnd_ + put;
      throw;
    }
  } else {
    // Over an end-of-text mark and what follows it.
    try {
      file_->SeekWrite(at_);
      file_->Write(bytes);
    } catch (const RunError&) {
      handed_->endAfter = std::max(fileEnd_, at_ + bytes.size());
      handed_->exact = false;
      throw;
    }
  }
  NoteHandedOver(bytes);
  handed_->endAfter = fileEnd_;
}

void SharedAppendFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  file_->WriteAt(offset, bytes);
  // The bytes kept from the write position on stay those of the file.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint64_t byte = offset + i;
    if (byte >= at_ && byte < at_ + beyond_.size()) {
      beyond_[static_cast<std::size_t>(byte - at_)] = bytes[i];
    }
  }
}

void SharedAppendFile::Close() {
  std::unique_ptr<HostFile> closing = std::move(file_);
  closing->Close();
}

bool SharedAppendFile::HoldsAt(std::uint64_t offset, std::string_view bytes) {
  return IsOpen() && file_->ReadAt(offset, bytes.size()) == bytes;
}

bool SharedAppendFile::Holds(const FileStatus& status) const {
  // A file of another length has been written by someone else since.
  return IsOpen() && file_->Is(status) && status.size == fileEnd_;
}

void SharedAppendFile::FindEndAgain() {
  endFound_ = true;
  // When this run wrote the file's end itself, without a Ctrl-Z, its last
  // 128 bytes hold none: the file goes on where it stopped, and what it ends
  // with is known.
  if (at_ == fileEnd_ && !wroteEndMark_) return;
  PlaceAppendPosition();
  wroteEndMark_ = false;
}

AppendPoint SharedAppendFile::Mark() {
  handed_.reset();
  return AppendPoint{at_, fileEnd_, 0, wroteEndMark_, beyond_};
}

bool SharedAppendFile::TakeBack(const AppendPoint& point) {
  wroteEndMark_ = point.wroteEndMark;
  if (!handed_) return true;
  const Handed handed = std::move(*handed_);
  handed_.reset();
  const std::uint64_t size = file_->Status().size;
  const bool alone =
      !handed.interleaved &&
      (handed.exact ? size == handed.endAfter : size <= handed.endAfter);
  if (!alone) {
    // Another program wrote after these bytes: cutting them out would cut
    // its bytes too, so the file stays as it is.
    fileEnd_ = size;
    PlaceAppendPosition();
    return false;
  }
  file_->Truncate(handed.sizeBefore);
  // Only what was written over is put back, so that a disk without room for
  // a single byte more still takes it.
  if (!handed.overwritten.empty() &&
      file_->ReadAt(handed.from, handed.overwritten.size()) !=
          handed.overwritten) {
    file_->WriteAt(handed.from, handed.overwritten);
  }
  at_ = handed.from;
  fileEnd_ = handed.sizeBefore;
  beyond_ = handed.overwritten;
  return true;
}

void SharedAppendFile::CutBackTo(std::uint64_t length) {
  handed_.reset();
  file_->Truncate(length);
  // The file now ends where the next byte goes, as after an open.
  at_ = length;
  fileEnd_ = length;
  endFound_ = true;
  wroteEndMark_ = false;
  beyond_.clear();
}

}  // namespace ferrow
