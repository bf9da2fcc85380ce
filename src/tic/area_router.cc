#include "tic/area_router.h"

#include "os/host_error.h"
#include "platform/names.h"
#include "platform/pattern_match.h"
#include "settings/value_form.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

// The listing's name in the slot's directory: the tag trimmed and ".bbs".
std::string ListingFileName(const AreaSlot& slot) {
  return std::string(slot.tag.TrimmedView()) + ".bbs";
}

}  // namespace

int FindSlot(const AreaIndex& areas, const FixedField& areaTag) {
  const std::string tag = areaTag.Padded();
  if (TrimRight(tag).empty()) return 0;
  return areas.FirstByTag(tag);
}

int FindTicketSlot(const AreaIndex& areas, const TicRecord& tic) {
  const std::string& value = tic.areaValue;
  if (value.empty()) return 0;
  const int byEcho = areas.FirstByEcho(value);
  const bool fitsATag = value.size() <= tic.areaTag.width();
  const int byTag = fitsATag ? areas.FirstByTag(tic.areaTag.Padded()) : 0;
  // Of a slot with an Echo and one without that both take the ticket, the
  // one of the lower number does.
  if (byEcho == 0 || byTag == 0) return byEcho + byTag;
  return byEcho < byTag ? byEcho : byTag;
}

TicketOutcome FindTicketProblem(int slot, const TicRecord& tic) {
  if (slot == 0) return TicketOutcome::kUnknownArea;
  // A name cut to its field would name another file, which then never comes.
  if (tic.fileValue.size() > tic.fileName.width()) {
    return TicketOutcome::kBadFileName;
  }
  // A received file's name must name one file in the inbound directory and
  // no other place.
  const std::string_view name = tic.fileName.TrimmedView();
  if (!IsPlainFileName(name)) return TicketOutcome::kBadFileName;
  // The outputs show a control byte as a blank, and so would name another
  // file; the name rules refuse those below 0x20 already.
  for (const char c : name) {
    if (IsControlByte(c)) return TicketOutcome::kBadFileName;
  }
  // No DOS program can open a device's name as a file.
  if (IsDeviceName(name)) return TicketOutcome::kBadFileName;
  // A ticket is never a ticket's file: placing it would publish a ticket
  // and leave the file it names behind.
  if (IsTicketName(name)) return TicketOutcome::kBadFileName;
  return TicketOutcome::kNone;
}

bool IsTicketName(std::string_view name) {
  const std::string_view::size_type dot = name.rfind('.');
  return dot != std::string_view::npos &&
         SameUpperCase(name.substr(dot + 1), "TIC");
}

bool IsDeviceName(std::string_view name) {
  // DOS looks at the name before the extension, without its fill blanks.
  const std::string stem =
      UpperCase(TrimRightView(name.substr(0, name.find('.'))));
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL",
                                                  "CLOCK$"};
  for (const std::string_view device : kDevices) {
    if (stem == device) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9.
  return stem.size() == 4 &&
         (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

std::string TargetName(const AreaSlot& slot, const FixedField& fileName) {
  std::string name(slot.path.TrimmedView());
  name += fileName.TrimmedView();
  return name;
}

void RouteTo(const AreaSlot& slot, RouteTarget& target) {
  target.comment.Store(slot.comment.Padded());
  target.fileArea.Store(slot.fileArea.Padded());
  target.path.Store(slot.path.Padded());
  target.listingName = slot.path.TrimmedView();
  target.listingName += ListingFileName(slot);
}

bool NamesTheListing(const AreaSlot& slot, const FixedField& fileName) {
  // Both names start with the slot's path.
  return SameUpperCase(fileName.TrimmedView(), ListingFileName(slot));
}

bool ReplacesOldFile(const TicRecord& tic, const AreaSlot& slot) {
  if (MeansYes(slot.replace.TrimmedView())) return true;
  return !tic.replaces.empty() &&
         MatchesPattern(tic.fileName.Trimmed(), tic.replaces);
}

DosPath FindReceivedFile(Files& files, const FixedField& fileName) {
  return files.Resolve(fileName.TrimmedView(), NameUse::kFile);
}

DosPath FindTarget(Files& files, const AreaSlot& slot,
                   const FixedField& fileName) {
  // Without a path the target would be the received file itself.
  if (slot.path.StartsBlank()) {
    throw RunError(kPathNotFound)
        .With("area " + slot.tag.Trimmed() +
              " has no Path in ferrow.bbs (its \"Path N=\" line is missing, "
              "blank, or has a blank before or after \"=\"), so its files "
              "have no directory to go to");
  }
  DosPath target =
      files.Resolve(TargetName(slot, fileName), NameUse::kPlacedFile);
  files.RequireDirectoryOf(target, "move into");
  return target;
}

}  // namespace ferrow
