/*
 * Decides whether a value has the form its key asks for and words the refusal when it does not.
 * Both functions switch over ValueForm, so a new form needs a case in each.
 */
#include "settings/config_key.h"

namespace ferrow {

bool HasForm(std::string_view value, ValueForm form) {
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  if (value.empty()) return true;
  switch (form) {
    case ValueForm::kAny:
      return true;
    case ValueForm::kDirectoryPrefix:
      return value.back() == '\\' || value.back() == '/';
    case ValueForm::kNumber:
      // With trailing blanks gone, "12 " passes as two digits, while " 12" and "1234" fail.
      return value.size() <= 3 &&
             value.find_first_not_of("0123456789") == std::string_view::npos;
  }
  return true;
}

std::string FormRefusal(std::string_view key, std::string_view fileName,
                        ValueForm form) {
  const std::string where = std::string(key) + " in " + std::string(fileName);
  switch (form) {
    case ValueForm::kAny:
      break;
    case ValueForm::kDirectoryPrefix:
      return where + " does not end in \\.";
    case ValueForm::kNumber:
      return where + " is not a number.";
  }
  return "";
}

}  // namespace ferrow
