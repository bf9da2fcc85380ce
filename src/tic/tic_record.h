// TicRecord: the values the system takes from the current ticket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "text/fixed_field.h"

namespace ferrow {

struct TicRecord {
  // The values cut to their fields, as every output shows them.
  FixedField areaTag{8};
  FixedField fileName{12};
  FixedField description{60};
  // True when a Desc or LDesc line has text: the ticket describes its file
  // itself, and no description is looked for in the file.
  bool describedByTicket = false;
  // The Area and File values as the ticket gives them, trailing blanks
  // dropped: a value longer than its field is refused rather than cut.
  std::string areaValue;
  std::string fileValue;
  // What the Size and Crc lines claim for the received file; empty when the
  // ticket makes no claim.
  std::optional<std::uint64_t> sizeClaim;
  std::optional<std::uint32_t> crcClaim;
  // The Replaces line's DOS wildcard pattern, blanks and tabs at both ends
  // dropped; empty when the ticket has none.
  std::string replaces;
  // The From, Pw and To lines' values, blanks and tabs at both ends dropped;
  // empty when the ticket has none. The password is never written anywhere.
  std::string from;
  std::string password;
  std::string to;
};

}  // namespace ferrow
