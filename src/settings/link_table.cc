/*
 * Builds the table of links and own addresses by walking the key table and choosing rows by the
 * form of their value, not by their name. FindLink then looks a sender up in that table, and
 * SamePassword compares what it sent with what the link expects.
 */
#include "settings/link_table.h"

#include <algorithm>
#include <cstddef>

#include "settings/settings_keys.h"

namespace ferrow {

namespace {

char FoldCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string_view LinkPassword(std::string_view value) {
  return AfterFirstWord(value);
}

LinkTable ReadLinkTable(const Settings& settings) {
  LinkTable table;
  for (const SettingKey& key : SettingKeys()) {
    const std::string_view value = (settings.*key.field).TrimmedView();
    if (key.form == ValueForm::kLink) {
      if (const auto address = ReadAddress(FirstWord(value))) {
        // Links stand in the order of the key table, whatever the order of the lines in the file.
        table.links.push_back({*address, std::string(LinkPassword(value))});
      }
    } else if (key.form == ValueForm::kAddressList) {
      for (std::string_view word : Words(value)) {
        if (const auto address = ReadAddress(word)) {
          table.own.push_back(*address);
        }
      }
    }
  }
  return table;
}

const Link* FindLink(const LinkTable& table, const Address& address) {
  const auto found =
      std::find_if(table.links.begin(), table.links.end(),
                   [&](const Link& link) { return link.address == address; });
  // The pointer leads into table.links, so it holds only while that vector is left unchanged.
  return found == table.links.end() ? nullptr : &*found;
}

bool SamePassword(std::string_view given, std::string_view expected) {
  if (given.size() != expected.size()) return false;
  // Every byte is looked at, whatever the first difference.
  unsigned char differ = 0;
  for (std::size_t at = 0; at < given.size(); ++at) {
    // XOR gives 0 only for equal folded bytes, and OR keeps a difference once seen.
    differ |= static_cast<unsigned char>(FoldCase(given[at]) ^
                                         FoldCase(expected[at]));
  }
  return differ == 0;
}

}  // namespace ferrow
