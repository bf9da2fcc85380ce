#include "outputs/command_batch.h"

#include <string>
#include <string_view>

#include "run/run_state.h"
#include "settings/settings.h"
#include "text/text_channel.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

// The batch's last line always names a directory field of at least this many
// characters, blank-padded.
constexpr std::size_t kDirectoryWidth = 24;

void Line(std::string_view text) {
  WriteText(kBatchChannel, text);
  EndLine(kBatchChannel);
}

}  // namespace

void CreateCommandBatch() {
  OpenChannel("fermsg.bat", kBatchChannel, ChannelKind::kOutput);
}

void WriteBatchOpening() {
  const Settings& settings = TheSettings();
  Line("@echo off");
  // WCDIR supplies only its drive; the BBS always lives in \wildcat on it.
  Line(LeftPart(settings.WCDIR.Padded(), 2));
  Line("cd\\wildcat");
  Line("WCMAIL " + settings.UPLOADER.Trimmed() + " /UPLOAD");
}

void WriteFileCommand(std::string_view listingNameUpper,
                      std::string_view fileAreaTrimmed) {
  Line("WCFILE /A:ADD /D:" + UpperCase(listingNameUpper) +
       " /P:1,12,14,78 /F:" + TrimRight(fileAreaTrimmed) +
       " /N:" + TheSettings().UPLOADER.Trimmed() + " /G /K /T /E");
}

void WriteBatchClosing() {
  const RunState& state = TheRunState();
  Line("CLS");
  Line(state.startDrive.Padded());
  std::string directory = state.startDirectory;
  if (directory.size() < kDirectoryWidth)
    directory.resize(kDirectoryWidth, ' ');
  Line("CD " + directory);
}

}  // namespace ferrow
