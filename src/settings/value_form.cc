/*
 * Decides whether a value has the form its key asks for and words the complaint when it has not.
 * HasForm gives the verdict. FormRefusal gives a short line with the key and its file, FormFinding
 * a longer one with the mend. Neither of these two tests the value, so a caller has to ask HasForm
 * first. The address forms all rest on IsAddress.
 */
#include "settings/value_form.h"

#include <cstddef>

#include "settings/address.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

// Nine digits give at most 999999999, which fits a long even where it has 32 bits, so NumberOf
// cannot overflow.
constexpr std::size_t kMostDigits = 9;

// Signs, blanks and an empty text all fail, so "-1" and "+5" are no numbers here.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The number the digits give; digits past kMostDigits give -1, a number
// past every range.
long NumberOf(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  // Leading zeros are already gone, so they do not count against the limit: 0000000000012 has two
  // digits here.
  if (digits.size() > kMostDigits) return -1;
  long number = 0;
  // With "042" the zero is dropped, then 4 and 4 * 10 + 2 give 42.
  for (char c : digits) number = number * 10 + (c - '0');
  return number;
}

// AllDigits must come first, since NumberOf takes every character for a digit.
bool InRange(std::string_view text, long low, long high) {
  if (!AllDigits(text)) return false;
  const long number = NumberOf(text);
  return number >= low && number <= high;
}

// The count of digits when the range is every number of up to that many
// digits, such as 0 to 999; 0 for any other range.
int DigitsOfWholeRange(NumberRange range) {
  // For 0 to 999 top goes 9, 99, 999 and the answer is 3. For 0 to 500 it passes 500 at 999
  // without having met it, so the answer is 0.
  if (range.low != 0) return 0;
  long top = 9;
  for (int digits = 1; top <= range.high; ++digits, top = top * 10 + 9) {
    if (top == range.high) return digits;
  }
  return 0;
}

std::string RangeText(NumberRange range) {
  return std::to_string(range.low) + " to " + std::to_string(range.high);
}

// From 1 to 8 characters. The letters are compared as ASCII ranges, so the locale does not change
// what is taken, and a dot is refused.
bool IsDomain(std::string_view text) {
  if (text.empty() || text.size() > 8) return false;
  for (char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '-' && c != '_') return false;
  }
  return true;
}

}  // namespace

bool HasForm(std::string_view value, ValueForm form, NumberRange range) {
  value = TrimRightView(value);
  // A blank value has every form. Whether a key may be left blank is not decided here.
  if (value.empty()) return true;
  switch (form) {
    // Any text will do for these forms; whether the directory, file or command exists is for
    // LookForValue to find out.
    case ValueForm::kAny:
    case ValueForm::kDirectory:
    case ValueForm::kFile:
    case ValueForm::kCommand:
      return true;
    case ValueForm::kYesNo:
      return value == "Y" || value == "y" || value == "N" || value == "n";
    case ValueForm::kDirectoryPrefix:
      // value is not empty here, so back() has a character to read.
      return value.back() == '\\' || value.back() == '/';
    case ValueForm::kAddress:
      return IsAddress(value);
    case ValueForm::kNumber:
      return InRange(value, range.low, range.high);
    case ValueForm::kAddressList:
      return IsAddressList(value);
    case ValueForm::kLink:
      return IsLink(value);
  }
  return true;
}

// Anything but a single Y or y means no, so "YES" and a blank value do too.
bool MeansYes(std::string_view value) {
  value = TrimRightView(value);
  return value == "Y" || value == "y";
}

// ReadAddress runs first and fills domain, which stays unset for an address without one. A domain
// that is given must also pass IsDomain.
bool IsAddress(std::string_view value) {
  std::optional<std::string_view> domain;
  return ReadAddress(value, &domain) && (!domain || IsDomain(*domain));
}

// A leading blank refuses the list, though blanks separate its addresses. One bad word refuses all
// of it.
bool IsAddressList(std::string_view value) {
  if (value.empty() || value.front() == ' ' || value.front() == '\t') {
    return false;
  }
  for (std::string_view word : Words(value)) {
    if (!IsAddress(word)) return false;
  }
  return true;
}

// Just the first word is tested. What follows it, such as a password, may be any text.
bool IsLink(std::string_view value) {
  if (value.empty() || value.front() == ' ' || value.front() == '\t') {
    return false;
  }
  return IsAddress(FirstWord(value));
}

// The value itself is not repeated in the text, whatever the form. A form without a case here
// gives an empty text.
std::string FormRefusal(std::string_view key, std::string_view fileName,
                        ValueForm form, NumberRange range) {
  const std::string where = std::string(key) + " in " + std::string(fileName);
  switch (form) {
    case ValueForm::kDirectoryPrefix:
      return where + " does not end in \\.";
    case ValueForm::kAddress:
      return where + " is not an address.";
    case ValueForm::kAddressList:
      return where + " is not a list of addresses.";
    case ValueForm::kLink:
      return where + " does not begin with an address.";
    case ValueForm::kNumber:
      // The range is named when it says more than a count of digits would: 1 to 99 is spelled out,
      // 0 to 999 is not.
      if (DigitsOfWholeRange(range) == 0) {
        return where + " is not a number from " + RangeText(range) + ".";
      }
      return where + " is not a number.";
    default:
      break;
  }
  return "";
}

// Without a value the text names the key alone. yes is set into the sentence for a yes-or-no key,
// after "only Y or y", and is not used by the other forms.
std::string FormFinding(const std::string& key, ValueForm form,
                        NumberRange range,
                        std::optional<std::string_view> value,
                        std::string_view yes) {
  const std::string shown = value ? key + " " + QuotedText(*value) : key;
  switch (form) {
    // A wrong answer here does not stop a run, so this text says what the run takes it for.
    // FormRefusal has no line for this form.
    case ValueForm::kYesNo:
      return key + " is " + QuotedText(value.value_or("")) +
             ", which a run takes as N: only Y or y " + std::string(yes) +
             ". Write " + key + "=Y or " + key + "=N.";
    case ValueForm::kDirectoryPrefix:
      return shown + " does not end in \\, and a run stops on it: the " +
             "file names are joined to it. End it with \\.";
    case ValueForm::kAddress:
      return shown + " is not an address, and a run stops on it. Write it " +
             "as zone:net/node, with .point and @domain when needed, such " +
             "as 2:250/1.";
    case ValueForm::kAddressList:
      return shown + " is not a list of addresses, and a run stops on it. " +
             "Write each as zone:net/node, with .point and @domain when " +
             "needed, separated by blanks, such as 2:250/1 21:1/100.";
    case ValueForm::kLink:
      // The value may hold a password: it is never shown.
      return key + " does not begin with an address, and a run stops on " +
             "it. Write the link's address, such as 2:250/1, and after a " +
             "blank its password when it has one.";
    case ValueForm::kNumber:
      // A range of 0 to 999 gives 3, and the advice reads "1 to 3 digits". Other ranges get their
      // two limits instead.
      if (const int digits = DigitsOfWholeRange(range); digits > 0) {
        return shown + " is not a number, and a run stops on it. Give it 1 " +
               "to " + std::to_string(digits) + " digits.";
      }
      return shown + " is not a number from " + RangeText(range) +
             ", and a run stops on it. Give it a number from " +
             RangeText(range) + ".";
    default:
      break;
  }
  return "";
}

}  // namespace ferrow
