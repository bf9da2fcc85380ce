/*
 * Reads addresses of the form zone:net/node, with an optional .point and @domain, and splits
 * settings text into words at blanks and tabs. ReadAddress works from left to right: TakeNumber
 * and TakeMark each cut what they accept off the front of the same view. The words and the domain
 * are views into the caller's text, so that text must outlive them.
 */
#include "settings/address.h"

#include <cstddef>

namespace ferrow {

namespace {

constexpr long kMostInAddress = 32767;
constexpr std::string_view kBlanks = " \t";

// Takes the number text begins with, up to the first of ends or its end,
// leading zeros ignored; none when there are no digits or the number is out
// of low to 32767.
std::optional<long> TakeNumber(std::string_view& text, std::string_view ends,
                               long low) {
  const std::string_view digits = text.substr(0, text.find_first_of(ends));
  if (digits.empty()) return std::nullopt;
  long number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // The check after each digit keeps the number small: at most 32767 * 10 + 9 = 327679 is
    // reached before it returns, so long cannot overflow.
    number = number * 10 + (c - '0');
    // Past the range stays past it, however many digits follow.
    if (number > kMostInAddress) return std::nullopt;
  }
  // The text is shortened after the last check, so a refused number leaves it as it was.
  if (number < low) return std::nullopt;
  text.remove_prefix(digits.size());
  return number;
}

// A false result takes nothing, which lets ReadAddress use it to probe for the optional parts.
bool TakeMark(std::string_view& text, char mark) {
  if (text.empty() || text.front() != mark) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

// "2:280/5.3@net" gives 2, 280, 5 and 3 with the domain "net". A zone of 0 is refused, while net,
// node and point may be 0.
std::optional<Address> ReadAddress(std::string_view text,
                                   std::optional<std::string_view>* domain) {
  Address address;
  const auto zone = TakeNumber(text, ":", 1);
  if (!zone || !TakeMark(text, ':')) return std::nullopt;
  const auto net = TakeNumber(text, "/", 0);
  if (!net || !TakeMark(text, '/')) return std::nullopt;
  const auto node = TakeNumber(text, ".@", 0);
  if (!node) return std::nullopt;
  // The point is 0 unless one follows, so "2:280/5" and "2:280/5.0" give the same address.
  address = {*zone, *net, *node, 0};
  if (TakeMark(text, '.')) {
    const auto point = TakeNumber(text, "@", 0);
    if (!point) return std::nullopt;
    address.point = *point;
  }
  // Reached once the numbers are good; an earlier refusal leaves the caller's domain untouched.
  if (domain != nullptr) domain->reset();
  if (TakeMark(text, '@')) {
    if (domain != nullptr) *domain = text;
    return address;
  }
  if (!text.empty()) return std::nullopt;
  return address;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::size_t end = text.find_first_of(kBlanks);
    words.push_back(text.substr(0, end));
    // The last word has no blank after it, and remove_prefix must not be given npos, so the whole
    // rest goes.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  return words;
}

std::string_view FirstWord(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  return text.substr(0, text.find_first_of(kBlanks));
}

std::string_view AfterFirstWord(std::string_view text) {
  const std::string_view word = FirstWord(text);
  // An empty word has no place within text, so the pointer difference below would have no meaning.
  if (word.empty()) return {};
  text.remove_prefix(static_cast<std::size_t>(word.data() - text.data()) +
                     word.size());
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  // Blanks inside the rest stay: "  ab  c d " gives "c d". A non-blank was just found, so
  // find_last_not_of cannot fail here.
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

}  // namespace ferrow
