#include "outputs/upload_message.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "run/run_state.h"
#include "settings/settings.h"
#include "text/fixed_field.h"
#include "text/text_channel.h"
#include "text/text_ops.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

namespace {

constexpr std::uint64_t kBlockSize = 128;
// File offset of the header's block count (header offsets 116-121).
constexpr std::uint64_t kBlockCountOffset = 244;
constexpr std::size_t kBlockCountWidth = 6;
// The sender field holds 25 characters; a longer UPLOADER would push the rest
// of the header out of its columns.
constexpr long kSenderWidth = 25;

constexpr char kLineMark[] = "\xE3";
constexpr char kActiveMark[] = "\xE1";
constexpr char kTagMark[] = "\xFE";

// Bytes written to the message file since it was created. The closing needs
// it to pad to a whole block and to count the blocks.
std::uint64_t messageLength = 0;

void Put(std::string_view text) {
  WriteText(kMessageChannel, text);
  messageLength += text.size();
}

void MoveTo(long column) {
  const long before = ChannelColumn(kMessageChannel);
  MoveToColumn(kMessageChannel, column);
  const long after = ChannelColumn(kMessageChannel);
  // A move that had to start a new line wrote CR LF before its blanks.
  messageLength += after >= before ? after - before : after + 2;
}

std::string MessageName(std::string_view id, std::string_view extension) {
  return TheSettings().QWKDIR.Trimmed() + std::string(id) +
         std::string(extension);
}

}  // namespace

std::string MessageFileName() {
  return MessageName(TheSettings().BBSID.Trimmed(), ".msg");
}

std::string ReplyPacketName() {
  return MessageName(TheSettings().BBSID.Trimmed(), ".rep");
}

void CreateUploadMessage() {
  OpenChannel(MessageName(TheSettings().BBSID.Padded(), ".msg"),
              kMessageChannel, ChannelKind::kOutput);
  messageLength = 0;
}

void WriteMessageHeader() {
  const Settings& settings = TheSettings();
  Put(UpperCase(settings.BBSID.Padded()));
  MoveTo(130);
  Put(settings.CONF.Padded());
  MoveTo(137);
  Put(ShortDate());
  Put(ShortTime());
  Put(settings.REPLY.Trimmed());
  MoveTo(175);
  Put(TrimRight(LeftPart(settings.UPLOADER.Padded(), kSenderWidth)));
  MoveTo(200);
  Put(settings.SUBJECT.Trimmed());
  MoveTo(245);
  // The block count is known only at the closing; its columns stay blank.
  MoveTo(251);
  Put(kActiveMark);
  Put(RepeatByte(6, ' '));
  Put(settings.HEADER.Trimmed());
  Put(kLineMark);
  Put(kLineMark);
}

void WriteMessageEntry() {
  const RouteTarget& target = CurrentTarget();
  Put(" ");
  Put(CurrentTic().fileName.Padded());
  Put(RepeatByte(8, ' '));
  Put("In Area: ");
  Put(target.fileArea.Trimmed());
  Put(RepeatByte(3, ' '));
  Put(target.comment.Trimmed());
  Put(kLineMark);
}

void WriteMessageClosing() {
  const Settings& settings = TheSettings();
  Put(kLineMark);
  Put(settings.CLOSER.Trimmed());
  Put(kLineMark);
  Put(std::string(" ") + kTagMark + " ");
  Put(settings.TAGLINE.Trimmed());
  Put(std::string(" ") + kTagMark);
  Put(std::string(kLineMark) + "---" + kLineMark);

  const std::uint64_t partial = messageLength % kBlockSize;
  if (partial != 0)
    Put(RepeatByte(static_cast<long>(kBlockSize - partial), ' '));

  // The count covers the header block and the text, not the BBSID block.
  FixedField blockCount(kBlockCountWidth);
  blockCount.Store(std::to_string(messageLength / kBlockSize - 1));
  OverwriteAt(kMessageChannel, kBlockCountOffset, blockCount.Padded());
}

}  // namespace ferrow
