#include "outputs/command_batch.h"

#include "text/text_ops.h"

namespace ferrow {

namespace {

// The batch's last line always names a directory field of at least this many
// characters, blank-padded.
constexpr std::size_t kDirectoryWidth = 24;

void Line(TextChannel& batch, std::string_view text) {
  batch.Write(text);
  batch.EndLine();
}

}  // namespace

void CreateCommandBatch(Channels& channels) {
  channels.Open("fermsg.bat", kBatchChannel, ChannelKind::kOutput);
}

void WriteBatchOpening(TextChannel& batch, const Settings& settings) {
  Line(batch, "@echo off");
  // WCDIR supplies only its drive; the BBS always lives in \wildcat on it.
  Line(batch, LeftPart(settings.WCDIR.Padded(), 2));
  Line(batch, "cd\\wildcat");
}

void WriteMailCommand(TextChannel& batch, const FixedField& uploader) {
  Line(batch, "WCMAIL " + uploader.Trimmed() + " /UPLOAD");
}

void WriteFileCommand(TextChannel& batch, std::string_view listingName,
                      std::string_view fileArea, const FixedField& uploader) {
  Line(batch, "WCFILE /A:ADD /D:" + UpperCase(listingName) +
                  " /P:1,12,14,78 /F:" + TrimRight(fileArea) +
                  " /N:" + uploader.Trimmed() + " /G /K /T /E");
}

void QueueFileCommand(TextChannel& batch, QueuedCommands& queued, int slot,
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

void WriteBatchClosing(TextChannel& batch, const FixedField& startDrive,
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
