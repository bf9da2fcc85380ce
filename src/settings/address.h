// Address: a system's network address, zone:net/node[.point][@domain], as
// the settings give this system's own and its links', and as a ticket's From
// and To lines name a system.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace ferrow {

// The parts two addresses are compared on; point 0 is no point, and the
// domain is no part of it.
struct Address {
  long zone = 0;
  long net = 0;
  long node = 0;
  long point = 0;
  bool operator==(const Address&) const = default;
};

// The address text spells: zone 1 to 32767; net, node and point 0 to 32767
// in decimal digits, leading zeros ignored; then, when "@" follows, the rest
// of the text is the domain, put into domain when given (it stays empty
// without "@"). None when the text is no address.
std::optional<Address> ReadAddress(
    std::string_view text, std::optional<std::string_view>* domain = nullptr);
// The words of text, split at blanks and tabs.
std::vector<std::string_view> Words(std::string_view text);
// The text's first word, or empty when it has none.
std::string_view FirstWord(std::string_view text);
// The text after its first word and the blanks and tabs that follow it,
// trailing blanks and tabs dropped; empty when there is nothing more.
std::string_view AfterFirstWord(std::string_view text);

}  // namespace ferrow
