// Looking for what a value names, on the disk or the PATH, as the
// configuration check does before a run would find it missing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "settings/config_key.h"

namespace ferrow {

// The words of a command line, split at blanks and tabs.
std::vector<std::string> CommandWords(std::string_view command);
// True when a name does not depend on the current directory of its drive.
bool StandsAlone(std::string_view name);
// The name that is looked for: a directory prefix as the directory it is
// meant to name (with its final \), any other value as it is.
std::string NameLookedFor(ValueForm form, const std::string& value);

// Looks from the current directory for what value (trailing blanks dropped)
// names by the form: a directory, a directory prefix's directory, a file's
// directory (and that the name is no directory), or a command's first word
// on the PATH. Gives what the configuration check says of the value, with
// the mend, when it is not found; empty when it is or the form names
// nothing. formWords and builtIn are the row's, for a command. Raises what
// the file system raises.
std::string LookForValue(Files& files, const std::string& key, ValueForm form,
                         std::string_view formWords, bool builtIn,
                         const std::string& value);

// Whether the user running the check may write where value names by the
// form: a directory (make files in it), a file (it, or the directory it
// would be made in). Gives what the configuration check says, with
// consequence (what a run does then), when the user may not; empty when
// the user may, or when it is missing, which LookForValue tells.
std::string LookForWriteAccess(Files& files, const std::string& key,
                               ValueForm form, const std::string& value,
                               std::string_view consequence);
// What the configuration check says of a start directory the user running
// it may not write; empty when the user may.
std::string LookForStartDirectoryAccess(Files& files);

// The same with the facts of the key's row.
template <typename Record>
std::string LookForValue(Files& files, const std::string& key,
                         const ConfigKey<Record>& row,
                         const std::string& value) {
  return LookForValue(files, key, row.form, row.formWords,
                      row.blankStart == BlankStart::kBuiltIn, value);
}

}  // namespace ferrow
