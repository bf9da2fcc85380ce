// LinkTable: the systems whose tickets a run takes (LINK1 to LINK9), each
// with the password its tickets must carry, and this system's own addresses
// (ADDRESS), as the settings give them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/address.h"
#include "settings/settings.h"

namespace ferrow {

struct Link {
  Address address;
  // Empty when the link's tickets need none.
  std::string password;
};

struct LinkTable {
  std::vector<Link> links;
  std::vector<Address> own;
  // True when a run checks who sent a ticket.
  bool Checks() const { return !links.empty(); }
};

// The password a LINKn value gives: the text after its first word, trailing
// blanks and tabs dropped; empty when it gives none.
std::string_view LinkPassword(std::string_view value);
// The links and own addresses of settings whose forms a run has checked
// (CheckSettingForms), from the keys of the link and address-list forms: a
// blank LINKn gives no link, a blank ADDRESS no own address.
LinkTable ReadLinkTable(const Settings& settings);
// The link of the address, or null.
const Link* FindLink(const LinkTable& table, const Address& address);
// True when two passwords are equal with ASCII case ignored.
bool SamePassword(std::string_view given, std::string_view expected);

}  // namespace ferrow
