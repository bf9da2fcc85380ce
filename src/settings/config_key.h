// ConfigKey: one row of the key table of a configuration file, with
// everything the readers, the checks of a run, the configuration check and
// the manual page know about the key.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "settings/key_field.h"
#include "settings/value_form.h"
#include "text/run_error.h"

namespace ferrow {

// What a run makes of a value whose first character is a blank; an empty
// value and a key not given start blank too.
enum class BlankStart : unsigned char {
  kKept,     // kept as part of the value, as in a free text
  kMistake,  // kept, but it turns a name, tag or number into another one
  kDefault,  // taken as not given: ReadSettings stores defaultText instead
  kDefaultOnOpen,  // taken as not given: defaultText is stored when the file
                   // the value names is opened
  kNoBulletin,     // taken as not given: no bulletin is made
  kBuiltIn,        // taken as not given: the program does the job itself
  kNoLimit,        // a value given blank sets no limit; ReadSettings stores
                   // defaultText only when no line gives the key
};

// The directory a relative name that a value gives is taken from.
enum class NameBase : unsigned char {
  kStartDirectory,
  kInboundDirectory,  // the run's working directory while it takes tickets
};

template <typename Record>
struct ConfigKey {
  // The key as written before its "=", such as "BBSID"; for a key of an
  // area slot the words before " N=", such as "File Area".
  std::string_view name;
  // The field of the record the value is stored into.
  KeyField Record::*field;
  // The characters of a value the key takes; 0 takes as many as the field
  // is wide.
  long taken = 0;
  // A longer value stops the run before it writes anything, where a cut
  // would change which tickets an area takes, where a file goes or what
  // runs; other values are cut.
  bool refusedWhenLonger = false;
  // The error a run stops with when the value is blank throughout; none when
  // the key may be left out.
  std::optional<ErrorNumber> requiredBy = std::nullopt;
  BlankStart blankStart = BlankStart::kMistake;
  // What a value given must look like or name; a run refuses a value of a
  // refused form that lacks it, and the configuration check tells of any.
  ValueForm form = ValueForm::kAny;
  // The numbers a kNumber value may give.
  NumberRange range = {};
  // The words the configuration check puts into its findings: for kYesNo
  // what Y makes a run do ("replaces"), for kCommand what a run makes with
  // the command and lacks when the shell does not find it ("reply packet").
  std::string_view formWords = {};
  // Where a relative name the value gives is taken from, for the forms that
  // name something.
  NameBase namedFrom = NameBase::kStartDirectory;
  // The run makes or writes files where the value names (a directory, or a
  // file and its directory); the configuration check tells when the user
  // running it may not.
  bool writtenByRun = false;
  // The default for kDefault and kDefaultOnOpen; empty otherwise.
  std::string_view defaultText = {};
  // What the value is for, as the manual page and the example file say it.
  std::string_view meaning = {};

  // The characters the key takes into its field of record.
  long Taken(const Record& record) const {
    return taken > 0 ? taken : static_cast<long>((record.*field).width());
  }
  // True when value (trailing blanks dropped) has the key's form.
  bool HasItsForm(std::string_view value) const {
    return HasForm(value, form, range);
  }
  constexpr bool Required() const { return requiredBy.has_value(); }
  // True when a blank first character makes a run use a default.
  constexpr bool HasDefault() const {
    return blankStart == BlankStart::kDefault ||
           blankStart == BlankStart::kDefaultOnOpen;
  }
  // True when a run can store defaultText into the field.
  constexpr bool UsesDefaultText() const {
    return HasDefault() || blankStart == BlankStart::kNoLimit;
  }
};

// True when a table's rows can work: distinct names without "=", so that no
// key is the beginning of another and a line matches at most one; distinct
// fields; a default text exactly where a default is used; a range exactly
// for a number, words exactly for a yes/no or a command, a place to take
// names from only where the value names something; and a meaning for every
// key.
template <typename Record, std::size_t N>
constexpr bool WellFormed(const ConfigKey<Record> (&table)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    const ConfigKey<Record>& key = table[i];
    if (key.name.empty() || key.name.find('=') != std::string_view::npos ||
        key.taken < 0 || key.UsesDefaultText() == key.defaultText.empty() ||
        key.meaning.empty()) {
      return false;
    }
    const bool number = key.form == ValueForm::kNumber;
    const bool worded =
        key.form == ValueForm::kYesNo || key.form == ValueForm::kCommand;
    if (number != (key.range.high > 0) || key.range.low < 0 ||
        key.range.low > key.range.high || worded == key.formWords.empty() ||
        (key.namedFrom != NameBase::kStartDirectory &&
         !NamesSomething(key.form))) {
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (table[j].name == key.name || table[j].field == key.field) {
        return false;
      }
    }
  }
  return true;
}

// The row of table whose field is field. Raises 5 when it holds none, which
// only a call with a field that no key fills can do.
template <typename Record, typename Table>
const ConfigKey<Record>& KeyFor(const Table& table, KeyField Record::*field) {
  for (const ConfigKey<Record>& key : table) {
    if (key.field == field) return key;
  }
  throw RunError(kIllegalFunctionCall);
}

}  // namespace ferrow
