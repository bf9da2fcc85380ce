#include "tic/area_router.h"

#include "os/host_error.h"
#include "platform/names.h"
#include "platform/pattern_match.h"
#include "settings/value_form.h"
#include "text/run_error.h"
#include "text/text_ops.h"
#include "tic/dos_alias.h"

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

bool HasLongName(const TicRecord& tic) {
  // A name that fits its field is what it always was: placed under itself,
  // or refused.
  return tic.fileValue.size() > tic.fileName.width();
}

std::string_view LongNameProblemOf(const TicRecord& tic) {
  const std::string& name = tic.fileValue;
  if (const std::string_view problem = LongNameProblem(name);
      !problem.empty()) {
    return problem;
  }
  if (IsDeviceName(name)) return "a DOS device name";
  if (IsTicketName(name) || IsTicketName(DosAlias(name, 1))) {
    return "a ticket's name";
  }
  return {};
}

TicketOutcome FindTicketProblem(int slot, const TicRecord& tic) {
  if (slot == 0) return TicketOutcome::kUnknownArea;
  if (HasLongName(tic)) {
    return LongNameProblemOf(tic).empty() ? TicketOutcome::kNone
                                          : TicketOutcome::kBadFileName;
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

std::string ListingName(const AreaSlot& slot) {
  return std::string(slot.path.TrimmedView()) + ListingFileName(slot);
}

void RouteTo(const AreaSlot& slot, RouteTarget& target) {
  target.comment.Store(slot.comment.Padded());
  target.fileArea.Store(slot.fileArea.Padded());
  target.path.Store(slot.path.Padded());
  target.listingName = ListingName(slot);
}

bool NamesTheListing(const AreaSlot& slot, const FixedField& fileName) {
  // Both names start with the slot's path.
  return SameUpperCase(fileName.TrimmedView(), ListingFileName(slot));
}

bool ReplacesOldFile(const TicRecord& tic, const AreaSlot& slot) {
  if (MeansYes(slot.replace.TrimmedView())) return true;
  if (tic.replaces.empty()) return false;
  // A long name's ticket may name what it replaces by the long name.
  return MatchesPattern(tic.fileName.Trimmed(), tic.replaces) ||
         (HasLongName(tic) && MatchesPattern(tic.fileValue, tic.replaces));
}

DosPath FindReceivedFile(Files& files, const FixedField& fileName) {
  return files.Resolve(fileName.TrimmedView(), NameUse::kFile);
}

DosPath FindTicketFile(Files& files, const TicRecord& tic) {
  if (HasLongName(tic)) return files.ResolveExact(tic.fileValue);
  return FindReceivedFile(files, tic.fileName);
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
