// ValueForm: what a value of a configuration file must look like or name,
// with the test of a value, the words a run refuses it with and the words
// the configuration check tells the sysop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ferrow {

enum class ValueForm : unsigned char {
  kAny,
  kYesNo,            // Y or N in any case; a run takes any other value as N
  kDirectory,        // names a directory that exists
  kDirectoryPrefix,  // ends in \ or /: file names are joined to it directly;
                     // names a directory that exists
  kFile,             // names a file a run writes, in a directory that exists
  kCommand,          // a command line whose first word a shell finds
  kAddress,          // zone:net/node[.point][@domain]
  kNumber,           // decimal digits that give a number of its range
  kAddressList,      // addresses, separated by blanks
  kLink,             // an address, then after a blank a password or nothing;
                     // the configuration check never shows the value
};

// The numbers a kNumber value may give, both ends included.
struct NumberRange {
  long low = 0;
  long high = 0;
};

// True when a run stops on a value given in another form, before it writes
// anything: a directory prefix, an address, a number, a list of addresses and
// a link, since a link set-up a run cannot read must not take every ticket.
constexpr bool Refused(ValueForm form) {
  return form == ValueForm::kDirectoryPrefix || form == ValueForm::kAddress ||
         form == ValueForm::kNumber || form == ValueForm::kAddressList ||
         form == ValueForm::kLink;
}
// True for the forms of the link set-up (kLink, kAddressList), whose values
// a run never writes, not even to say what is wrong with one: a mistyped
// value may hold a link's password.
constexpr bool KeptFromRun(ValueForm form) {
  return form == ValueForm::kLink || form == ValueForm::kAddressList;
}
// True when the value is looked for on the disk (or the PATH) by the
// configuration check.
constexpr bool NamesSomething(ValueForm form) {
  return form == ValueForm::kDirectory || form == ValueForm::kDirectoryPrefix ||
         form == ValueForm::kFile || form == ValueForm::kCommand;
}

// True when a value (trailing blanks dropped) has the form as text; a blank
// value has every form, and the forms that name something have any text.
bool HasForm(std::string_view value, ValueForm form, NumberRange range = {});
// True when a yes/no value means yes: Y or y, trailing blanks dropped.
bool MeansYes(std::string_view value);
// True for zone:net/node[.point][@domain]: zone 1 to 32767; net, node and
// point 0 to 32767 in decimal digits; a domain of 1 to 8 letters, digits,
// "-" or "_".
bool IsAddress(std::string_view value);
// True for one or more addresses separated by blanks or tabs, the first at
// the start of the value.
bool IsAddressList(std::string_view value);
// True for an address at the start of the value, alone or followed by
// blanks or tabs and a password (any text).
bool IsLink(std::string_view value);

// The words a run stops with when a value lacks a refused form, such as
// "Path 1 in ferrow.bbs does not end in \."; empty for any other form.
std::string FormRefusal(std::string_view key, std::string_view fileName,
                        ValueForm form, NumberRange range = {});
// What the configuration check says of a value (trailing blanks dropped)
// that lacks its form, and the mend; yes names what Y makes a run do, such
// as "replaces". Empty for the forms that name something. Without a value
// the words name the key alone.
std::string FormFinding(const std::string& key, ValueForm form,
                        NumberRange range,
                        std::optional<std::string_view> value,
                        std::string_view yes);

}  // namespace ferrow
