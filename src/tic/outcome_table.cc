/*
 * Turns the outcome of a ticket into the words a run tells about it. Each row of one table ties an
 * outcome to its fate, its flags and up to two functions that build text from the TicketContext: a
 * short one that begins with a colon, to follow other text, and a longer notice. OutcomeRowOf
 * finds the row, and the caller then calls its functions, so the context must be filled by that
 * time. The notices of tickets to be set aside share SetAside, which words them by whether a free
 * name was found.
 */
#include "tic/outcome_table.h"

#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "os/host_error.h"
#include "tic/area_router.h"
#include "tic/file_placement.h"
#include "tic/sender_check.h"

namespace ferrow {

namespace {

// Fills the digits from the right, four bits at a time, and runs through all eight places so that
// leading zeros stay: 0x1A2B gives 00001A2B.
std::string Hex8(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  for (int at = 7; at >= 0; --at, value >>= 4) text[at] = kDigits[value & 0xFu];
  return text;
}

// What an entry that is no regular file is, in the sysop's words; a file
// with more than one hard link tells how many.
std::string EntryKind(const FileStatus& entry) {
  // Each text is a predicate that follows the entry's name, as in "A.ZIP has 2 links". The tests
  // run in order, so the link count is told only for an entry that is neither a link nor a
  // directory.
  if (entry.isLink) return "is a symbolic link";
  if (entry.isDirectory) return "is a directory";
  if (entry.isRegular) return "has " + std::to_string(entry.links) + " links";
  return "is neither a file nor a directory";
}

// A ticket's value that is longer than the field it goes into.
std::string LongerThan(const FixedField& field) {
  return " (longer than " + std::to_string(field.width()) + " characters)";
}

// Expects either setAsideFor, when every set-aside name was taken and the ticket stayed, or
// setAsideName, when it was renamed. For A.TIC with a bad CRC and no free name, the text says that
// A.bad and A.b01 to A.b99 are all taken and ends with the CRC reason, so the reason is told in
// both cases.
std::string SetAside(const TicketContext& ticket, const std::string& reason) {
  if (ticket.setAsideFor != TicketOutcome::kNone) {
    return "left " + ticket.ticketPath +
           " where it is: " + SetAsideNames(ticket.ticket.finalPart) +
           " are all taken; it was to be set aside: " + reason;
  }
  return "set aside " + ticket.ticketPath + " as " + ticket.setAsideName +
         ": " + reason;
}

// Serves directly as a row's notice. The detail is the whole first half of the sentence, so an
// outcome that uses this needs it filled.
std::string Waits(const TicketContext& ticket) {
  return ticket.detail + "; its ticket waits for a later run";
}

// The shared empty check is static because a reference is returned: it outlives the call, and a
// ticket with no received file still gives the rows something to read.
const ReceivedFileCheck& CheckOf(const TicketContext& ticket) {
  static const ReceivedFileCheck kNone;
  return ticket.received ? ticket.received->check : kNone;
}

// The sender as the ticket names it; never its password.
std::string Sender(const TicketContext& ticket) {
  return std::string(SenderAddress(ticket.tic));
}

// Rows are found by outcome and not by position, so their order is free, but each outcome needs
// one row: of two, the second would never be reached. A null function means that there is no such
// text, and a caller has to test for it. Lambdas that return a bare literal state std::string, so
// that they give a string as the others do.
const OutcomeRow kRows[] = {
    {TicketOutcome::kPlaced, TicketFate::kPlaced, false, nullptr,
     [](const TicketContext& t) { return "placed " + t.areaFile.name; }, true},
    {TicketOutcome::kReplaced, TicketFate::kPlaced, false,
     [](const TicketContext&) -> std::string { return ": Replaced"; },
     [](const TicketContext& t) { return "replaced " + t.areaFile.name; },
     true},
    {TicketOutcome::kFinishedFromJournal, TicketFate::kFinished, false, nullptr,
     [](const TicketContext& t) {
       // Uses placedName and not areaFile, unlike the two rows above, as the file was placed by an
       // earlier run.
       return "finished " + t.ticketPath + ": " + t.placedName +
              " was placed by a run that stopped before deleting the ticket";
     },
     true},
    {TicketOutcome::kNotFound, TicketFate::kWaits, true,
     [](const TicketContext& t) {
       // The one row without a notice function; its short text is all that is told.
       return ": Not found in " + std::string(t.inbound);
     },
     nullptr},
    {TicketOutcome::kStillBeingWritten, TicketFate::kWaits, false,
     [](const TicketContext&) -> std::string {
       return ": Still being written";
     },
     Waits, true},
    {TicketOutcome::kNameTaken, TicketFate::kWaits, false,
     [](const TicketContext&) -> std::string {
       return ": Name taken meanwhile";
     },
     Waits, true},
    {TicketOutcome::kUnknownArea, TicketFate::kSetAside, false,
     [](const TicketContext& t) { return ": Unknown area " + t.tic.areaValue; },
     [](const TicketContext& t) {
       const TicRecord& tic = t.tic;
       if (tic.areaValue.empty()) return SetAside(t, "no area tag");
       // areaValue is the value at its full length, areaTag a field of fixed width. When the value
       // does not fit, the notice gives the width as well, as the value alone would not show why
       // no area matched.
       if (tic.areaValue.size() > tic.areaTag.width()) {
         return SetAside(
             t, "unknown area " + tic.areaValue + LongerThan(tic.areaTag));
       }
       return SetAside(t, "unknown area " + tic.areaValue);
     }},
    {TicketOutcome::kBadFileName, TicketFate::kSetAside, false,
     [](const TicketContext&) -> std::string { return ": Bad file name"; },
     [](const TicketContext& t) {
       const TicRecord& tic = t.tic;
       const std::string bad = "bad file name " + tic.fileValue;
       // Tested first, since the later reasons all quote the value, and an empty one would leave a
       // gap in the sentence.
       if (tic.fileValue.empty()) return SetAside(t, "no file name");
       // A long name is judged by its own rules and never reaches the tests below. When
       // LongNameProblemOf finds nothing wrong with the name itself, the reason is the one in
       // ownFile.
       if (HasLongName(tic)) {
         const std::string_view why = LongNameProblemOf(tic);
         return SetAside(
             t, bad + " (" + std::string(why.empty() ? t.ownFile : why) + ")");
       }
       if (IsTicketName(tic.fileName.Trimmed())) {
         return SetAside(t, bad + " (a ticket's name)");
       }
       if (IsDeviceName(tic.fileName.Trimmed())) {
         return SetAside(t, bad + " (a DOS device name)");
       }
       // Comes after the ticket and device tests, so a name that fails one of those is told with
       // that reason even when ownFile is filled too.
       if (!t.ownFile.empty()) {
         return SetAside(t, bad + " (" + std::string(t.ownFile) + ")");
       }
       return SetAside(t, bad);
     }},
    {TicketOutcome::kNotRegularFile, TicketFate::kSetAside, false,
     [](const TicketContext&) -> std::string { return ": Not a regular file"; },
     [](const TicketContext& t) {
       // Needs a received file: the path is read from it directly, while CheckOf would do without
       // one.
       return SetAside(t, "not a regular file (" + t.received->path.name + " " +
                              EntryKind(CheckOf(t).file.status) + ")");
     }},
    {TicketOutcome::kBadSize, TicketFate::kSetAside, false,
     [](const TicketContext&) -> std::string { return ": Bad size"; },
     [](const TicketContext& t) {
       // The claim is optional, and value_or prints 0 for a missing one instead of reading an
       // empty optional. A claim of 1000 against a file of 998 reads "bad size (ticket 1000 bytes,
       // file 998 bytes)".
       return SetAside(t, "bad size (ticket " +
                              std::to_string(t.tic.sizeClaim.value_or(0)) +
                              " bytes, file " +
                              std::to_string(CheckOf(t).size) + " bytes)");
     }},
    {TicketOutcome::kBadCrc, TicketFate::kSetAside, false,
     [](const TicketContext&) -> std::string { return ": Bad CRC"; },
     [](const TicketContext& t) {
       // Both values go through Hex8, so they have the same length and can be compared digit by
       // digit: a claim of 0xBEEF is shown as 0000BEEF.
       return SetAside(t, "bad CRC (ticket " +
                              Hex8(t.tic.crcClaim.value_or(0)) + ", file " +
                              Hex8(CrcRead(CheckOf(t)).value_or(0)) + ")");
     }},
    {TicketOutcome::kDuplicate, TicketFate::kSetAside, false,
     [](const TicketContext&) -> std::string { return ": Duplicate"; },
     [](const TicketContext& t) {
       // A duplicate may have no old file to point to; the ticket's own file name is told then,
       // and old() is read only below this test.
       if (t.old() == nullptr) {
         return SetAside(t, "duplicate: " + t.tic.fileName.Trimmed() +
                                " is placed already");
       }
       return SetAside(
           t, "duplicate of " + t.old()->name + " (the same size and CRC)");
     }},
    {TicketOutcome::kExistsInArea, TicketFate::kSetAside, false,
     [](const TicketContext&) -> std::string {
       return ": File exists in area";
     },
     [](const TicketContext& t) {
       return SetAside(t, t.areaFile.name + " exists already");
     }},
    {TicketOutcome::kChangedWhileChecked, TicketFate::kSetAside, false,
     [](const TicketContext&) -> std::string {
       return ": Changed while checked";
     },
     [](const TicketContext& t) {
       return SetAside(t, "changed while checked (" + t.received->path.name +
                              " was another entry when it was moved)");
     }},
    {TicketOutcome::kSetAsideNamesTaken, TicketFate::kStays, false,
     [](const TicketContext&) -> std::string {
       return ": Set-aside names all taken";
     },
     [](const TicketContext& t) {
       // Borrows the notice of the outcome that was to set the ticket aside. With kBadCrc in
       // setAsideFor, that row calls SetAside, which sees the field filled and writes "left"
       // instead of "set aside". The field must name an outcome with a notice: kNone has no row
       // and raises, and this outcome itself would call without end.
       return OutcomeRowOf(t.setAsideFor).notice(t);
     }},
    {TicketOutcome::kNoFromLine, TicketFate::kSetAside, false,
     [](const TicketContext&) -> std::string { return ": No From line"; },
     [](const TicketContext& t) { return SetAside(t, "no From line"); }},
    {TicketOutcome::kUnknownLink, TicketFate::kSetAside, false,
     [](const TicketContext& t) { return ": Unknown link " + Sender(t); },
     [](const TicketContext& t) {
       return SetAside(t, "unknown link " + Sender(t));
     }},
    {TicketOutcome::kNoPassword, TicketFate::kSetAside, false,
     [](const TicketContext& t) { return ": No password from " + Sender(t); },
     [](const TicketContext& t) {
       return SetAside(t, "no password from " + Sender(t));
     }},
    {TicketOutcome::kWrongPassword, TicketFate::kSetAside, false,
     [](const TicketContext& t) {
       return ": Wrong password from " + Sender(t);
     },
     [](const TicketContext& t) {
       return SetAside(t, "wrong password from " + Sender(t));
     }},
    {TicketOutcome::kNotForThisSystem, TicketFate::kSetAside, false,
     [](const TicketContext&) -> std::string {
       return ": Not for this system";
     },
     [](const TicketContext& t) {
       return SetAside(t, "not for this system (To " + t.tic.to + ")");
     }},
    {TicketOutcome::kStillArriving, TicketFate::kWaits, false,
     [](const TicketContext&) -> std::string { return ": Still arriving"; },
     [](const TicketContext& t) {
       // Gives the size so far against the claimed one, such as "(512 of 2048 bytes)".
       return "cannot place " +
              NamedPath(t.received->path.name, t.received->path.hostPath) +
              ": still arriving (" + std::to_string(CheckOf(t).size) + " of " +
              std::to_string(t.tic.sizeClaim.value_or(0)) +
              " bytes); its ticket waits for a later run";
     },
     true},
    {TicketOutcome::kNotReceived, TicketFate::kSetAside, false,
     [](const TicketContext& t) {
       return ": Not received in " + std::to_string(t.waitDays) + " days";
     },
     [](const TicketContext& t) {
       // Quotes fileValue, the name as the ticket gives it, since no received file exists whose
       // path could be told.
       return SetAside(t, "its file " + t.tic.fileValue + " not received in " +
                              std::to_string(t.waitDays) + " days");
     }},
    {TicketOutcome::kAreaNotUsable, TicketFate::kWaits, false,
     [](const TicketContext& t) {
       // The short text carries areaProblem for every ticket of the area, whether or not the
       // notice below has a detail to tell.
       return ": Area not usable: " + t.areaProblem;
     },
     // Told once an area: the later tickets of the area carry no detail.
     [](const TicketContext& t) -> std::string {
       // An empty string stands for no notice here, besides the null function of another row, so a
       // caller has to allow for both.
       if (t.detail.empty()) return {};
       return "area " + t.tic.areaTag.Trimmed() +
              " is not usable: " + t.detail +
              "; its tickets wait for a later run";
     }},
};

}  // namespace

// Looks through the rows in order. The reference points into the static table, so it may be kept.
const OutcomeRow& OutcomeRowOf(TicketOutcome outcome) {
  for (const OutcomeRow& row : kRows) {
    if (row.outcome == outcome) return row;
  }
  // Reached for kNone, and for an outcome added to the enumeration without a row; the gap shows
  // only when that outcome is asked for, not when the program is built.
  throw std::logic_error("a ticket outcome without its row");
}

}  // namespace ferrow
