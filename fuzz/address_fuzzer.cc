// Feeds arbitrary text to the address reader and the value forms built on
// it: an address read is in its ranges and reads back the same when written
// plainly, with leading zeros or with a point 0; the settings' forms take
// only what the reader reads; words hold no blank or tab and a link's
// password none at its ends.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/memory_files.h"
#include "settings/address.h"
#include "settings/link_table.h"
#include "settings/value_form.h"

namespace {

constexpr char kTarget[] = "address";
constexpr long kMost = 32767;

void Require(bool holds, const char* what) {
  ferrow::FuzzRequire(kTarget, holds, what);
}

bool HasBlank(std::string_view text) {
  return text.find_first_of(" \t") != std::string_view::npos;
}

bool BlankAtAnEnd(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                           text.back() == ' ' || text.back() == '\t');
}

std::string Plain(const ferrow::Address& a, const std::string& zeros) {
  return zeros + std::to_string(a.zone) + ":" + zeros + std::to_string(a.net) +
         "/" + zeros + std::to_string(a.node) +
         (a.point != 0 || !zeros.empty() ? "." + zeros + std::to_string(a.point)
                                         : "");
}

void CheckAddress(std::string_view text) {
  std::optional<std::string_view> domain;
  const std::optional<ferrow::Address> address =
      ferrow::ReadAddress(text, &domain);
  if (!address) {
    Require(!ferrow::IsAddress(text),
            "the form takes what the reader does not");
    return;
  }
  Require(address->zone >= 1 && address->zone <= kMost && address->net >= 0 &&
              address->net <= kMost && address->node >= 0 &&
              address->node <= kMost && address->point >= 0 &&
              address->point <= kMost,
          "a part out of its range");
  Require(!domain ||
              (domain->data() >= text.data() &&
               domain->data() + domain->size() == text.data() + text.size() &&
               domain->data()[-1] == '@'),
          "the domain is not the text after @");
  for (const std::string zeros : {"", "00"}) {
    const std::string written = Plain(*address, zeros);
    const std::optional<ferrow::Address> again = ferrow::ReadAddress(written);
    Require(again && *again == *address, "an address written reads otherwise");
    Require(ferrow::IsAddress(written), "a plain address refused by its form");
    const std::optional<ferrow::Address> withDomain =
        ferrow::ReadAddress(written + "@fidonet");
    Require(withDomain && *withDomain == *address,
            "a domain changes the address");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckAddress(text);

  const auto words = ferrow::Words(text);
  for (std::string_view word : words) {
    Require(!word.empty() && !HasBlank(word), "a word with a blank");
    CheckAddress(word);
  }
  const std::string_view first = ferrow::FirstWord(text);
  Require(words.empty() ? first.empty() : first == words.front(),
          "the first word is not the first of the words");
  const std::string_view password = ferrow::LinkPassword(text);
  Require(!BlankAtAnEnd(password), "a password with a blank at an end");
  Require(words.size() > 1 || password.empty(), "a password without a word");
  Require(password.empty() || password.ends_with(words.back()),
          "a password that does not run to the last word");

  // The forms of the settings: a link and a list of addresses begin at the
  // value's start, and each of their addresses reads.
  if (ferrow::IsLink(text)) {
    Require(!words.empty() && first.data() == text.data() &&
                ferrow::ReadAddress(first).has_value(),
            "a link without an address first");
  }
  if (ferrow::IsAddressList(text)) {
    for (std::string_view word : words) {
      Require(ferrow::IsAddress(word), "a list of words that are no address");
    }
  }
  Require(ferrow::HasForm(text, ferrow::ValueForm::kLink) ==
              (ferrow::IsLink(text) ||
               text.find_first_not_of(' ') == std::string::npos),
          "the link form differs from IsLink");
  return 0;
}
