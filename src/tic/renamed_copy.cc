#include "tic/renamed_copy.h"

#include <memory>
#include <utility>

#include "channels/text_input.h"
#include "os/entry_file.h"
#include "text/run_error.h"
#include "text/text_ops.h"
#include "tic/area_router.h"
#include "tic/file_placement.h"
#include "tic/received_file_check.h"
#include "tic/tic_reader.h"

namespace ferrow {

namespace {

// True when a form may be taken at all: not one of the run's own files.
bool MayBeTaken(const Channels& channels, const DosPath& form) {
  return form.exists && !channels.HoldsFile(form.hostPath) &&
         !IsTicketName(form.finalPart) && !IsSetAsideName(form.finalPart);
}

// True when the file has the ticket's size and CRC-32; read only when its
// size agrees.
bool HasTheTicketsBytes(Files& files, const DosPath& form,
                        const TicRecord& tic) {
  if (!form.entry.isRegular || form.entry.links > 1) return false;
  if (tic.sizeClaim && *tic.sizeClaim != form.entry.size) return false;
  return FileCrc(files, form) == *tic.crcClaim;
}

// True when a ticket of the pattern other than self names the file name in
// its File line, in any case. The tickets are read on channel 1, which the
// current ticket has left closed; one gone meanwhile names nothing.
bool NamedByAnotherTicket(Files& files, Channels& channels,
                          std::string_view pattern, const DosPath& self,
                          std::string_view name) {
  const PackedNames tickets = files.PlainFileMatches(pattern);
  for (std::size_t at = 0; at < tickets.size(); ++at) {
    if (SameUpperCase(tickets[at], self.finalPart)) continue;
    EntryFile entry;
    try {
      entry = files.OpenEntry(files.Resolve(tickets[at], NameUse::kFile));
    } catch (const RunError& error) {
      if (error.number() == kFileNotFound) continue;
      throw;
    }
    if (!entry.file) continue;
    channels.Adopt(std::make_unique<TextInput>(std::move(entry.file)),
                   kConfigChannel);
    TicRecord other;
    ReadTicket(channels, other);
    if (SameUpperCase(other.fileName.TrimmedView(), name)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> RenamedForms(std::string_view name) {
  std::vector<std::string> forms;
  const std::string_view::size_type dot = name.rfind('.');
  if (dot != std::string_view::npos && dot + 1 < name.size()) {
    for (char digit = '0'; digit <= '9'; ++digit) {
      std::string form(name);
      form.back() = digit;
      if (form != name) forms.push_back(std::move(form));
    }
  }
  for (char digit = '1'; digit <= '9'; ++digit) {
    forms.push_back(std::string(name) + '.' + digit);
  }
  return forms;
}

std::optional<DosPath> FindRenamedCopy(Files& files, Channels& channels,
                                       std::string_view ticketPattern,
                                       const TicketContext& ticket) {
  // Without a CRC, a file of another name could be anybody's.
  if (!ticket.tic.crcClaim) return std::nullopt;
  for (const std::string& form : RenamedForms(ticket.tic.fileName.Trimmed())) {
    DosPath path = files.Resolve(form, NameUse::kFile);
    if (MayBeTaken(channels, path) &&
        HasTheTicketsBytes(files, path, ticket.tic) &&
        !NamedByAnotherTicket(files, channels, ticketPattern, ticket.ticket,
                              path.finalPart)) {
      return path;
    }
  }
  return std::nullopt;
}

}  // namespace ferrow
