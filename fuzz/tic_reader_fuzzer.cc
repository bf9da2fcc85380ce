// Feeds arbitrary ticket contents to the ticket reader and the checks made
// on what it read: every value fits its field and holds no line end, the
// claims are what their lines spell, and a file name the checks let through
// names one plain file of the inbound directory that is none of the run's
// own, no device and holds no control byte, and a long name one a run can
// carry under an 8.3 alias; the ticket's log line keeps its
// width and carries no control byte but its line end. With links set, a
// ticket is taken only from a link, with the link's password, and what a
// refusal writes never depends on the ticket's password.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/memory_files.h"
#include "outputs/activity_log.h"
#include "platform/names.h"
#include "settings/area_table.h"
#include "settings/link_table.h"
#include "testing/memory_file.h"
#include "text/run_error.h"
#include "text/text_ops.h"
#include "tic/area_index.h"
#include "tic/area_router.h"
#include "tic/dos_alias.h"
#include "tic/file_placement.h"
#include "tic/outcome_table.h"
#include "tic/sender_check.h"
#include "tic/tic_reader.h"

namespace {

constexpr char kTarget[] = "tic reader";

void Require(bool holds, const char* what) {
  ferrow::FuzzRequire(kTarget, holds, what);
}

bool HasLineEnd(const std::string& text) {
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Two areas, one reached by its network name.
const ferrow::AreaTable& Areas() {
  static const ferrow::AreaTable table = [] {
    ferrow::AreaTable areas;
    areas.slots[0].tag.Store("UTILS");
    areas.slots[0].path.Store("C:\\FILES\\UTIL\\");
    areas.slots[1].tag.Store("NODES");
    areas.slots[1].echo.Store("FIDONET.NODELIST");
    areas.slots[1].path.Store("C:\\FILES\\NODES\\");
    return areas;
  }();
  return table;
}

// Two links, one with a password, and this system's address.
const ferrow::LinkTable& Links() {
  static const ferrow::LinkTable table = [] {
    ferrow::LinkTable links;
    links.links.push_back({{2, 250, 1, 0}, "Secret"});
    links.links.push_back({{2, 250, 2, 0}, ""});
    links.own.push_back({2, 250, 9, 0});
    return links;
  }();
  return table;
}

bool BlankAtAnEnd(const std::string& text) {
  return !text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                           text.back() == ' ' || text.back() == '\t');
}

// The sender check against the links: a ticket is taken only from a link,
// with its password when it has one, and the words of a refusal do not
// depend on the ticket's password.
void CheckSenderRules(ferrow::TicRecord& tic) {
  Require(ferrow::CheckSender(ferrow::LinkTable{}, tic) ==
              ferrow::TicketOutcome::kNone,
          "a ticket refused without links");
  const ferrow::TicketOutcome outcome = ferrow::CheckSender(Links(), tic);
  const auto sender =
      ferrow::ReadAddress(std::string(ferrow::SenderAddress(tic)));
  const ferrow::Link* link =
      sender ? ferrow::FindLink(Links(), *sender) : nullptr;
  if (outcome == ferrow::TicketOutcome::kNone) {
    Require(link != nullptr, "a ticket taken from no link");
    Require(link->password.empty() ||
                ferrow::SamePassword(tic.password, link->password),
            "a ticket taken without its link's password");
    return;
  }
  Require(outcome != ferrow::TicketOutcome::kUnknownLink || link == nullptr,
          "a link's ticket told as from no link");
  // The words of the refusal are the same whatever the password says.
  ferrow::DosPath listed;
  ferrow::RouteTarget target;
  ferrow::TicketContext ticket(listed, tic, target);
  ticket.ticketPath = "C:\\IN\\A.TIC";
  ticket.setAsideName = "A.bad";
  const ferrow::OutcomeRow& row = ferrow::OutcomeRowOf(outcome);
  const std::string note = row.logNote(ticket);
  const std::string notice = row.notice(ticket);
  const std::string password = tic.password;
  tic.password = "\x01other";
  Require(row.logNote(ticket) == note && row.notice(ticket) == notice,
          "a refusal's words depend on the ticket's password");
  tic.password = password;
}

// A long name let through is one a run can carry: no drive or directory
// part, no control byte, no wildcard, at most 255 bytes, no device's or
// ticket's name, found in the inbound directory by its own bytes, and its
// alias an 8.3 name of no ticket.
void CheckLongName(ferrow::MemoryFiles& memory, const std::string& name) {
  Require(name.size() <= 255, "a long name of more than 255 bytes let through");
  for (const char c : name) {
    Require(
        !ferrow::IsControlByte(c) &&
            std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos,
        "a long name with an unsafe byte let through");
  }
  Require(!ferrow::IsDeviceName(name), "a long device's name let through");
  const std::string alias = ferrow::DosAlias(name, 1);
  Require(!ferrow::IsTicketName(name) && !ferrow::IsTicketName(alias),
          "a long ticket's name let through");
  const std::size_t stem = std::min(alias.find('.'), alias.size());
  Require(alias.size() <= 12 && stem > 0 && stem <= 8 &&
              alias.find('.', stem + 1) == std::string::npos,
          "an alias of other than 8.3 form");
  const ferrow::DosPath path = memory.files.ResolveExact(name);
  Require(path.directoryExists && path.finalPart.size() == name.size(),
          "a long name not looked up in the inbound directory");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  ferrow::MemoryFiles& memory = ferrow::TheMemoryFiles();
  ferrow::PutInput("A.TIC", data, size);
  ferrow::Channels channels{memory.files};
  channels.OpenInput("A.TIC", ferrow::kConfigChannel);
  ferrow::TicRecord tic;
  ferrow::ReadTicket(channels, tic);
  Require(!channels.IsOpen(ferrow::kConfigChannel), "the ticket left open");

  Require(tic.areaTag.Padded().size() == 8 &&
              tic.fileName.Padded().size() == 12 &&
              tic.description.Padded().size() == 60,
          "a field of another width");
  for (const std::string* value :
       {&tic.areaValue, &tic.fileValue, &tic.replaces, &tic.from, &tic.password,
        &tic.to}) {
    Require(!HasLineEnd(*value), "a value holds a line end");
  }
  for (const std::string* value : {&tic.from, &tic.password, &tic.to}) {
    Require(!BlankAtAnEnd(*value), "a From, Pw or To value with blanks");
  }
  CheckSenderRules(tic);
  Require(!HasLineEnd(tic.description.Padded()), "a description line end");
  Require(tic.fileValue.empty() || tic.fileValue.back() != ' ',
          "the file value keeps a trailing blank");
  const std::string fileName = tic.fileName.Trimmed();
  Require(tic.fileValue.compare(0, fileName.size(), fileName) == 0,
          "the file name is not the start of the file value");
  Require(!tic.sizeClaim || *tic.sizeClaim <= 9999999999ull,
          "a size claim of more than ten digits");
  Require(tic.replaces.empty() ||
              (tic.replaces.front() != ' ' && tic.replaces.front() != '\t' &&
               tic.replaces.back() != ' ' && tic.replaces.back() != '\t'),
          "a Replaces pattern with blanks at its ends");

  static const ferrow::AreaIndex index(Areas());
  const int slot = ferrow::FindTicketSlot(index, tic);
  Require(slot >= 0 && slot <= ferrow::kAreaSlots, "a slot out of range");
  const ferrow::TicketOutcome problem = ferrow::FindTicketProblem(slot, tic);
  if (problem == ferrow::TicketOutcome::kNone && ferrow::HasLongName(tic)) {
    Require(slot > 0, "an unknown area let through");
    CheckLongName(memory, tic.fileValue);
  } else if (problem == ferrow::TicketOutcome::kNone) {
    const std::string name = tic.fileName.Trimmed();
    Require(slot > 0, "an unknown area let through");
    Require(ferrow::IsPlainFileName(name), "a name with a path let through");
    Require(!ferrow::IsTicketName(name), "a ticket's name let through");
    for (const char c : name) {
      Require(!ferrow::IsControlByte(c), "a control byte let through");
    }
    Require(!ferrow::IsDeviceName(name), "a device's name let through");
    // A name the rules let through resolves in the inbound directory.
    try {
      const ferrow::DosPath path =
          memory.files.Resolve(name, ferrow::NameUse::kFile);
      Require(path.directoryExists, "a plain name outside the directory");
    } catch (const ferrow::RunError& error) {
      Require(error.number() == ferrow::kBadFileName,
              "a plain name raised something but 64");
    }
    // The names of the run's own files, told apart here the plain way.
    const std::string upper = ferrow::UpperCase(name);
    const std::size_t dot = upper.rfind('.');
    const std::string extension =
        dot == std::string::npos ? "" : upper.substr(dot + 1);
    const bool setAside =
        extension == "BAD" ||
        (extension.size() == 3 && extension[0] == 'B' &&
         std::isdigit(static_cast<unsigned char>(extension[1])) &&
         std::isdigit(static_cast<unsigned char>(extension[2])) &&
         extension != "B00");
    Require(ferrow::IsSetAsideName(name) == setAside,
            "a set-aside ticket's name told wrongly");
    const ferrow::AreaSlot& area = Areas().slots[slot - 1];
    Require(ferrow::NamesTheListing(area, tic.fileName) ==
                (upper == ferrow::UpperCase(area.tag.Trimmed()) + ".BBS"),
            "the area's listing told wrongly");
  }

  // The ticket's lines keep their layout whatever it said.
  std::string log;
  ferrow::BufferedOutput logChannel = ferrow::MemoryOutput(log);
  ferrow::WriteLogLine(logChannel, tic);
  logChannel.Close();
  Require(log.size() == 81 && log.ends_with("\r\n"),
          "a log line of another length");
  for (std::size_t at = 0; at + 2 < log.size(); ++at) {
    Require(!ferrow::IsControlByte(log[at]), "a control byte in the log line");
  }
  return 0;
}
