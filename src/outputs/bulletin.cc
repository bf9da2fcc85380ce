/*
 * Writes the run's display text line by line to one buffered output. OpenBulletin has to come
 * first and give true, since it opens the channel meant for the other two functions; ticket lines
 * follow, and the footer comes last. Each of the three ends its last line, so the next starts on a
 * fresh one.
 */
#include "outputs/bulletin.h"

#include <string>
#include <string_view>

#include "text/box_bytes.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

// The title box is 24 characters wide and starts at this column.
constexpr long kBoxColumn = 28;
// The two corners or sides make up the rest of the 24. The title with its outer blanks is 22
// characters as well; text of another length would push the right side out of line.
constexpr long kBoxInside = 22;
constexpr long kDescriptionColumn = 24;

void Line(BufferedOutput& bulletin, std::string_view text) {
  bulletin.Write(text);
  bulletin.EndLine();
}

void BoxLine(BufferedOutput& bulletin, std::string_view text) {
  bulletin.MoveToColumn(kBoxColumn);
  Line(bulletin, text);
}

std::string Byte(unsigned char b) { return RepeatByte(1, b); }

std::string Rule() { return "@09@" + RepeatByte(80, kBoxHorizontal) + "@0F@"; }

}  // namespace

bool OpenBulletin(Channels& channels, const FixedField& bull) {
  if (bull.StartsBlank()) return false;
  BufferedOutput& bulletin =
      channels.OpenOutput(bull.Trimmed(), kBulletinChannel);

  Line(bulletin, "@CLS@");
  BoxLine(bulletin, "@09@" + Byte(kBoxTopLeft) +
                        RepeatByte(kBoxInside, kBoxHorizontal) +
                        Byte(kBoxTopRight));
  BoxLine(bulletin, Byte(kBoxVertical) + "@0E@ Ferrow Tic Prossesor @09@" +
                        Byte(kBoxVertical));
  BoxLine(bulletin, Byte(kBoxBottomLeft) +
                        RepeatByte(kBoxInside, kBoxHorizontal) +
                        Byte(kBoxBottomRight));
  // The four-byte colour code, ten characters and nine blanks put "Description" at column 24,
  // where each ticket line places its second code.
  Line(bulletin, "@0E@ File Name         Description");
  Line(bulletin, Rule());
  return true;
}

void WriteBulletinLine(BufferedOutput& bulletin, const TicRecord& tic) {
  bulletin.Write("@0B@");
  bulletin.Write(BlankControlBytes(tic.fileName.Padded()));
  bulletin.MoveToColumn(kDescriptionColumn);
  bulletin.Write("@0D@");
  Line(bulletin, BlankControlBytes(tic.description.TrimmedView()));
}

void WriteBulletinFooter(BufferedOutput& bulletin, long long placedCount,
                         const Clock& clock) {
  // The line before is already ended, so this adds an empty one.
  bulletin.EndLine();
  Line(bulletin, Rule());
  Line(bulletin, "Recieved: " + NumberText(placedCount) + "files, on " +
                     ShortDate(clock));
}

}  // namespace ferrow
