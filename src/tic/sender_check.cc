#include "tic/sender_check.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "settings/address.h"

namespace ferrow {

namespace {

// The addresses a To value holds; a word may carry a comma after it, as
// between a name and an address.
std::vector<Address> AddressesIn(std::string_view value) {
  std::vector<Address> addresses;
  for (std::string_view word : Words(value)) {
    while (!word.empty() && word.back() == ',') word.remove_suffix(1);
    if (const auto address = ReadAddress(word)) addresses.push_back(*address);
  }
  return addresses;
}

bool ForThisSystem(const LinkTable& links, const TicRecord& tic) {
  if (links.own.empty()) return true;
  const std::vector<Address> named = AddressesIn(tic.to);
  // A To line that names no address says nothing about the system.
  if (named.empty()) return true;
  return std::any_of(named.begin(), named.end(), [&](const Address& address) {
    return std::find(links.own.begin(), links.own.end(), address) !=
           links.own.end();
  });
}

}  // namespace

std::string_view SenderAddress(const TicRecord& tic) {
  return FirstWord(tic.from);
}

TicketOutcome CheckSender(const LinkTable& links, const TicRecord& tic) {
  if (!links.Checks()) return TicketOutcome::kNone;
  const std::string_view sender = SenderAddress(tic);
  if (sender.empty()) return TicketOutcome::kNoFromLine;
  const std::optional<Address> address = ReadAddress(sender);
  const Link* link = address ? FindLink(links, *address) : nullptr;
  if (link == nullptr) return TicketOutcome::kUnknownLink;
  if (!link->password.empty()) {
    if (tic.password.empty()) return TicketOutcome::kNoPassword;
    if (!SamePassword(tic.password, link->password)) {
      return TicketOutcome::kWrongPassword;
    }
  }
  if (!ForThisSystem(links, tic)) return TicketOutcome::kNotForThisSystem;
  return TicketOutcome::kNone;
}

}  // namespace ferrow
