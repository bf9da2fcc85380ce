#include "outputs/bulletin.h"

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "run/run_state.h"
#include "settings/settings.h"
#include "text/text_channel.h"
#include "text/text_ops.h"
#include "tic/tic_record.h"

namespace ferrow {

namespace {

// Double-line box characters of the PC character set.
constexpr unsigned char kTopLeft = 201;
constexpr unsigned char kHorizontal = 205;
constexpr unsigned char kTopRight = 187;
constexpr unsigned char kVertical = 186;
constexpr unsigned char kBottomLeft = 200;
constexpr unsigned char kBottomRight = 188;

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

std::string Rule() { return "@09@" + RepeatByte(80, kHorizontal) + "@0F@"; }

}  // namespace

void OpenBulletin() {
  RunState& state = TheRunState();
  state.bulletinOpen = false;
  const FixedField& name = TheSettings().BULL;
  if (name.StartsBlank()) return;
  OpenChannel(name.Trimmed(), kBulletinChannel, ChannelKind::kOutput);
  state.bulletinOpen = true;

  Line("@CLS@");
  BoxLine("@09@" + Byte(kTopLeft) + RepeatByte(kBoxInside, kHorizontal) +
          Byte(kTopRight));
  BoxLine(Byte(kVertical) + "@0E@ Ferrow Tic Prossesor @09@" + Byte(kVertical));
  BoxLine(Byte(kBottomLeft) + RepeatByte(kBoxInside, kHorizontal) +
          Byte(kBottomRight));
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
