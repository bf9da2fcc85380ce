#include "outputs/command_batch.h"

#include "text/text_ops.h"

namespace ferrow {

namespace {

// The batch's last line always names a directory field of at least this many
// characters, blank-padded.
constexpr std::size_t kDirectoryWidth = 24;

void Line(BufferedOutput& batch, std::string_view text) {
  batch.Write(text);
  batch.EndLine();
}

}  // namespace

DosPath CreateCommandBatch(Channels& channels) {
  DosPath batch = channels.files().Resolve("fermsg.bat", NameUse::kFile);
  CreateCommandBatch(channels, batch);
  return batch;
}

void CreateCommandBatch(Channels& channels, const DosPath& batch) {
  channels.OpenOutput(batch, kBatchChannel);
}

void WriteBatchOpening(BufferedOutput& batch, const Settings& settings) {
  Line(batch, "@echo off");
  // WCDIR supplies only its drive; the BBS always lives in \wildcat on it.
  Line(batch, LeftPart(settings.WCDIR.Padded(), 2));
  Line(batch, "cd\\wildcat");
}

void WriteMailCommand(BufferedOutput& batch, const FixedField& uploader) {
  Line(batch, "WCMAIL " + uploader.Trimmed() + " /UPLOAD");
}

void WriteFileCommand(BufferedOutput& batch, std::string_view listingName,
                      std::string_view fileArea, const FixedField& uploader) {
  Line(batch, "WCFILE /A:ADD /D:" + UpperCase(listingName) +
                  " /P:1,12,14,78 /F:" + TrimRight(fileArea) +
                  " /N:" + uploader.Trimmed() + " /G /K /T /E");
}

void QueueFileCommand(BufferedOutput& batch, QueuedCommands& queued, int slot,
                      const RouteTarget& target, const FixedField& uploader) {
  const std::string_view fileArea = target.fileArea.TrimmedView();
  if (!queued.mail) {
    WriteMailCommand(batch, uploader);
    queued.mail = true;
  }
  FileCommandNote& written = queued.slots[static_cast<std::size_t>(slot - 1)];
  // The batch names the listing in upper case: a spelling in another case
  // is the same line.
  if (SameUpperCase(written.listingName, target.listingName) &&
      written.fileArea == fileArea) {
    return;
  }
  WriteFileCommand(batch, target.listingName, fileArea, uploader);
  written.listingName = target.listingName;
  written.fileArea = fileArea;
}

void WriteBatchClosing(BufferedOutput& batch, const FixedField& startDrive,
                       const std::string& startDirectory) {
  Line(batch, "CLS");
  Line(batch, startDrive.Padded());
  std::string directory = startDirectory;
  if (directory.size() < kDirectoryWidth) {
    directory.resize(kDirectoryWidth, ' ');
  }
  Line(batch, "CD " + directory);
}

}  // namespace ferrow
