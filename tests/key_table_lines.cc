// Prints the key tables of ferrow.cfg and ferrow.bbs for the manual page
// test, one key a line in table order, its facts separated by tabs:
//
//   file, key, characters taken, refused|cut, required|optional,
//   what a leading blank gives, default text, meaning, the value's form
//   (any, yes-no, dir, dir-prefix, file, command, address, address-list,
//   link, or number:L-H),
//   where a relative name is taken from (start|inbound)
//
// The key of an area slot is written "<name> N". A fact that is empty is
// written "-", since the shell's read joins empty fields between tabs.
#include <iostream>
#include <string>
#include <string_view>

#include "settings/area_keys.h"
#include "settings/settings_keys.h"

namespace ferrow {
namespace {

std::string_view BlankStartWord(BlankStart blankStart) {
  switch (blankStart) {
    case BlankStart::kKept:
      return "kept";
    case BlankStart::kMistake:
      return "mistake";
    case BlankStart::kDefault:
      return "default";
    case BlankStart::kDefaultOnOpen:
      return "default-on-open";
    case BlankStart::kNoBulletin:
      return "no-bulletin";
    case BlankStart::kBuiltIn:
      return "built-in";
    case BlankStart::kNoLimit:
      return "no-limit";
  }
  return "?";
}

std::string FormWord(ValueForm form, NumberRange range) {
  switch (form) {
    case ValueForm::kAny:
      return "any";
    case ValueForm::kYesNo:
      return "yes-no";
    case ValueForm::kDirectory:
      return "dir";
    case ValueForm::kDirectoryPrefix:
      return "dir-prefix";
    case ValueForm::kFile:
      return "file";
    case ValueForm::kCommand:
      return "command";
    case ValueForm::kAddress:
      return "address";
    case ValueForm::kAddressList:
      return "address-list";
    case ValueForm::kLink:
      return "link";
    case ValueForm::kNumber:
      return "number:" + std::to_string(range.low) + "-" +
             std::to_string(range.high);
  }
  return "?";
}

std::string_view OrDash(std::string_view text) {
  return text.empty() ? "-" : text;
}

template <typename Record>
void PrintKey(std::string_view file, const std::string& name,
              const ConfigKey<Record>& key) {
  std::cout << file << '\t' << name << '\t' << key.Taken(Record{}) << '\t'
            << (key.refusedWhenLonger ? "refused" : "cut") << '\t'
            << (key.Required() ? "required" : "optional") << '\t'
            << BlankStartWord(key.blankStart) << '\t' << OrDash(key.defaultText)
            << '\t' << OrDash(key.meaning) << '\t'
            << FormWord(key.form, key.range) << '\t'
            << (key.namedFrom == NameBase::kInboundDirectory ? "inbound"
                                                             : "start")
            << '\n';
}

}  // namespace
}  // namespace ferrow

int main() {
  using namespace ferrow;
  for (const SettingKey& key : SettingKeys()) {
    PrintKey(kSettingsFileName, std::string(key.name), key);
  }
  for (const AreaKey& key : AreaKeys()) {
    PrintKey(kAreaFileName, std::string(key.name) + " N", key);
  }
  return std::cout.flush() ? 0 : 1;
}
