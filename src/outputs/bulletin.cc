#include "outputs/bulletin.h"

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "run/run_state.h"
#include "settings/settings.h"
#include "text/box_bytes.h"
#include "text/text_channel.h"
#include "text/text_ops.h"
#include "tic/tic_record.h"

namespace ferrow {

namespace {

// The title box is 24 characters wide and starts at this column.
constexpr long kBoxColumn = 28;
constexpr long kBoxInside = 22;
constexpr long kDescriptionColumn = 24;

void Line(std::string_view text) {
  WriteText(kBulletinChannel, text);
  EndLine(kBulletinChannel);
}

void BoxLine(std::string_view text) {
  MoveToColumn(kBulletinChannel, kBoxColumn);
  Line(text);
}

std::string Byte(unsigned char b) { return RepeatByte(1, b); }

std::string Rule() { return "@09@" + RepeatByte(80, kBoxHorizontal) + "@0F@"; }

}  // namespace

void OpenBulletin() {
  RunState& state = TheRunState();
  state.bulletinOpen = false;
  const FixedField& name = TheSettings().BULL;
  if (name.StartsBlank()) return;
  OpenChannel(name.Trimmed(), kBulletinChannel, ChannelKind::kOutput);
  state.bulletinOpen = true;

  Line("@CLS@");
  BoxLine("@09@" + Byte(kBoxTopLeft) + RepeatByte(kBoxInside, kBoxHorizontal) +
          Byte(kBoxTopRight));
  BoxLine(Byte(kBoxVertical) + "@0E@ Ferrow Tic Prossesor @09@" +
          Byte(kBoxVertical));
  BoxLine(Byte(kBoxBottomLeft) + RepeatByte(kBoxInside, kBoxHorizontal) +
          Byte(kBoxBottomRight));
  Line("@0E@ File Name         Description");
  Line(Rule());
}

void WriteBulletinLine() {
  if (!TheRunState().bulletinOpen) return;
  const TicRecord& tic = CurrentTic();
  WriteText(kBulletinChannel, "@0B@" + tic.fileName.Padded());
  MoveToColumn(kBulletinChannel, kDescriptionColumn);
  Line("@0D@" + tic.description.Trimmed());
}

void WriteBulletinFooter() {
  if (!TheRunState().bulletinOpen) return;
  EndLine(kBulletinChannel);
  Line(Rule());
  Line("Recieved: " + NumberText(TheRunState().ticCount) + "files, on " +
       ShortDate());
}

}  // namespace ferrow
