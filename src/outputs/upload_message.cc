/*
 * Builds a QWK reply message as one run of bytes without line ends. The calls must come in order:
 * create the channel, write the header, then the entries, then the closing. The header leaves
 * blanks for the block count, and the closing pads the text and goes back to fill them in, so the
 * message is incomplete until then.
 */
#include "outputs/upload_message.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "text/fixed_field.h"
#include "text/text_ops.h"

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

// Puts no separator between directory and id, so QWKDIR must bring its own trailing backslash.
std::string MessageName(const Settings& settings, std::string_view id,
                        std::string_view extension) {
  return settings.QWKDIR.Trimmed() + std::string(id) + std::string(extension);
}

}  // namespace

std::string MessageFileName(const Settings& settings) {
  return MessageName(settings, settings.BBSID.Trimmed(), ".msg");
}

std::string ReplyPacketName(const Settings& settings) {
  return MessageName(settings, settings.BBSID.Trimmed(), ".rep");
}

void CreateUploadMessage(Channels& channels, const Settings& settings) {
  channels.OpenOutput(MessageName(settings, settings.BBSID.Padded(), ".msg"),
                      kMessageChannel);
}

void WriteMessageHeader(BufferedOutput& message, const Settings& settings,
                        const Clock& clock) {
  message.Write(UpperCase(settings.BBSID.Padded()));
  // Columns count from 1 over the whole message, so column 130 is file offset 129, the second byte
  // of the header block that follows the 128-byte BBSID block.
  message.MoveToColumn(130);
  message.Write(settings.CONF.Padded());
  message.MoveToColumn(137);
  message.Write(ShortDate(clock));
  message.Write(ShortTime(clock));
  message.Write(settings.REPLY.Trimmed());
  message.MoveToColumn(175);
  // Cut first and trimmed after, so the text ends at column 199 at the latest and SUBJECT can
  // start at 200.
  message.Write(TrimRight(LeftPart(settings.UPLOADER.Padded(), kSenderWidth)));
  message.MoveToColumn(200);
  // Not cut to a width: a long subject runs on into the columns after it.
  message.Write(settings.SUBJECT.Trimmed());
  message.MoveToColumn(245);
  // The block count is known only at the closing; its columns stay blank.
  message.MoveToColumn(251);
  message.Write(kActiveMark);
  message.Write(RepeatByte(6, ' '));
  message.Write(settings.HEADER.Trimmed());
  message.Write(kLineMark);
  message.Write(kLineMark);
}

void WriteMessageEntry(BufferedOutput& message, const TicRecord& tic,
                       const RouteTarget& target) {
  message.Write(" ");
  message.Write(BlankControlBytes(tic.fileName.Padded()));
  message.Write("        In Area: ");
  message.Write(target.fileArea.TrimmedView());
  message.Write("   ");
  message.Write(target.comment.TrimmedView());
  message.Write(kLineMark);
}

void WriteMessageClosing(BufferedOutput& message, const Settings& settings) {
  message.Write(kLineMark);
  message.Write(settings.CLOSER.Trimmed());
  message.Write(kLineMark);
  message.Write(std::string(" ") + kTagMark + " ");
  message.Write(settings.TAGLINE.Trimmed());
  message.Write(std::string(" ") + kTagMark);
  message.Write(std::string(kLineMark) + "---" + kLineMark);

  // With 435 bytes written, 51 lie in the last block and 77 blanks complete it. A message that
  // already ends on a block gets none.
  const std::uint64_t partial = message.position() % kBlockSize;
  if (partial != 0) {
    message.Write(RepeatByte(static_cast<long>(kBlockSize - partial), ' '));
  }

  // The count covers the header block and the text, not the BBSID block.
  FixedField blockCount(kBlockCountWidth);
  // Has to follow the padding, because the division would drop a partial block: 512 bytes are 4
  // blocks, which gives a count of 3.
  blockCount.Store(std::to_string(message.position() / kBlockSize - 1));
  // All six columns are replaced, the digits from the left and blanks after them.
  message.OverwriteAt(kBlockCountOffset, blockCount.Padded());
}

}  // namespace ferrow
