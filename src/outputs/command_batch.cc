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

// True when a slot's note of its WCFILE line (the listing name upper-cased,
// a tab, the file area) is the one for this listing and file area.
bool IsCommandFor(std::string_view written, std::string_view listingName,
                  std::string_view fileArea) {
  const std::size_t tab = listingName.size();
  return written.size() == tab + 1 + fileArea.size() &&
         SameUpperCase(written.substr(0, tab), listingName) &&
         written[tab] == '\t' && written.substr(tab + 1) == fileArea;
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

void WriteFileCommand(TextChannel& batch, std::string_view listingNameUpper,
                      std::string_view fileAreaTrimmed,
                      const FixedField& uploader) {
  Line(batch, "WCFILE /A:ADD /D:" + UpperCase(listingNameUpper) +
                  " /P:1,12,14,78 /F:" + TrimRight(fileAreaTrimmed) +
                  " /N:" + uploader.Trimmed() + " /G /K /T /E");
}

void QueueFileCommand(TextChannel& batch, QueuedCommands& queued, int slot,
                      const RouteTarget& target, const FixedField& uploader) {
  const std::string_view fileArea = target.fileArea.TrimmedView();
  if (!queued.mail) {
    WriteMailCommand(batch, uploader);
    queued.mail = true;
  }
  std::string& written = queued.slots[static_cast<std::size_t>(slot - 1)];
  if (IsCommandFor(written, target.listingName, fileArea)) return;
  const std::string listing = UpperCase(target.listingName);
  WriteFileCommand(batch, listing, fileArea, uploader);
  written = listing + '\t';
  written += fileArea;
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
