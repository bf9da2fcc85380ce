/*
 * Looks up what a configuration value names and words what is wrong with it, an empty text meaning
 * that there is nothing to say. LookForValue turns the value into the name to look for and picks
 * the lookup by the form. LookForWriteAccess starts from the same name but keeps quiet about a
 * missing directory, which LookForValue already reports. No state is kept between calls; the disk
 * is reached through the Files handed in.
 */
#include "settings/value_checks.h"

#include "os/command_runner.h"
#include "os/host_error.h"

namespace ferrow {

namespace {

// Either slash counts, so "C:/QWK/" gets no second separator in NameLookedFor.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string LookForDirectory(Files& files, const std::string& key,
                             const std::string& name) {
  const DosPath directory = files.Resolve(name, NameUse::kDirectory);
  const std::string named = NamedPath(name, directory.hostPath);
  // A missing parent and a missing last part get the same message, since creating the directory
  // mends both.
  if (!directory.directoryExists || !directory.exists) {
    return key + " names " + named + ", which does not exist, and a run " +
           "stops on it. Create the directory or correct " + key + ".";
  }
  // Comes after the test for existence, so target describes something that is there.
  if (!directory.target.isDirectory) {
    return key + " names " + named + ", which is no directory, and a run " +
           "stops on it. Correct " + key + ".";
  }
  return "";
}

// The file itself may be missing: "IN\NEW.BBS" passes as soon as IN exists. What fails is a
// missing directory or a name that is itself a directory.
std::string LookForFileDirectory(Files& files, const std::string& key,
                                 const std::string& name) {
  const DosPath path = files.Resolve(name, NameUse::kFile);
  const std::string named = NamedPath(name, path.hostPath);
  if (!path.directoryExists) {
    return key + " names " + named + ", whose directory does not exist, " +
           "and a run stops on it. Create the directory or correct " + key +
           ".";
  }
  // An empty final part leaves no file name to open. target is looked at only when the path
  // exists.
  if (path.finalPart.empty() || (path.exists && path.target.isDirectory)) {
    return key + " names " + named + ", which is a directory, and a run " +
           "stops on it. Name a file.";
  }
  return "";
}

std::string LookForCommand(const std::string& key, std::string_view formWords,
                           bool builtIn, const std::string& command) {
  const std::vector<std::string> words = CommandWords(command);
  // The test for no words must come first, since words[0] needs at least one. Just the first word
  // is looked up: for "sh -c true" that is sh.
  if (words.empty() || CommandOnPath(words[0])) return "";
  return key + " runs " + words[0] + ", which is no program on the PATH, " +
         "so a run makes no " + std::string(formWords) + ". Install it, " +
         "name it with its directory" +
         (builtIn ? ", or leave " + key + " empty to pack without one" : "") +
         ".";
}

// Begins with the period that ends the caller's sentence and closes with one of its own, so the
// texts before it must not end in a period.
constexpr char kGiveWriteAccess[] =
    ". Give that user write permission (on a mount that is not read-only), "
    "or run as the user the BBS's files belong to.";

}  // namespace

// Forms other than directories and files return at once, since there is no place to write. A
// directory prefix is resolved with its final separator, as in LookForValue.
std::string LookForWriteAccess(Files& files, const std::string& key,
                               ValueForm form, const std::string& value,
                               std::string_view consequence) {
  const std::string name = NameLookedFor(form, value);
  const bool directory =
      form == ValueForm::kDirectory || form == ValueForm::kDirectoryPrefix;
  if (!directory && form != ValueForm::kFile) return "";
  const DosPath path =
      files.Resolve(name, directory ? NameUse::kDirectory : NameUse::kFile);
  // A missing directory is left to LookForValue. A missing file in an existing directory still
  // goes on to CanWrite, because a run would make it there.
  if (!path.directoryExists || (directory && !path.exists) ||
      files.CanWrite(path)) {
    return "";
  }
  return key + " names " + NamedPath(name, path.hostPath) +
         ", which the user running this check cannot write, and " +
         std::string(consequence) + kGiveWriteAccess;
}

// The start directory comes from Files and not from a key, so the text names no setting to
// correct.
std::string LookForStartDirectoryAccess(Files& files) {
  const std::string start = files.CurrentDirectory();
  const DosPath path = files.Resolve(start, NameUse::kDirectory);
  if (!path.exists || files.CanWrite(path)) return "";
  return "The start directory " + NamedPath(start, path.hostPath) +
         ", where a run makes fermsg.bat, ferrow.err and its journal, " +
         "cannot be written by the user running this check, and a run " +
         "stops on it" + kGiveWriteAccess;
}

// Quotes have no special meaning here: a quoted name with a blank in it is split in two.
std::vector<std::string> CommandWords(std::string_view command) {
  std::vector<std::string> words;
  for (std::string_view rest = command; !rest.empty();) {
    const std::size_t start = rest.find_first_not_of(" \t");
    // Nothing but blanks is left, as after the last word of "zip -q ", so no empty word is added.
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = rest.find_first_of(" \t");
    words.emplace_back(rest.substr(0, end));
    // For the last word end is npos. substr cuts that to the length by itself, but remove_prefix
    // must not be given more than the size.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  return words;
}

// The drive is cut off first: "C:\BBS" leaves "\BBS" and stands alone, "C:NEW.BBS" leaves
// "NEW.BBS" and does not. "C:" leaves nothing and does not either.
bool StandsAlone(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  return !name.empty() && IsSeparator(name.front());
}

// "C:\QWK" becomes "C:\QWK\". An empty prefix stays empty, since a lone separator would name the
// root, and back() needs a character.
std::string NameLookedFor(ValueForm form, const std::string& value) {
  if (form != ValueForm::kDirectoryPrefix || value.empty() ||
      IsSeparator(value.back())) {
    return value;
  }
  return value + "\\";
}

std::string LookForValue(Files& files, const std::string& key, ValueForm form,
                         std::string_view formWords, bool builtIn,
                         const std::string& value) {
  const std::string name = NameLookedFor(form, value);
  switch (form) {
    case ValueForm::kDirectory:
    case ValueForm::kDirectoryPrefix:
      return LookForDirectory(files, key, name);
    case ValueForm::kFile:
      return LookForFileDirectory(files, key, name);
    case ValueForm::kCommand:
      return LookForCommand(key, formWords, builtIn, name);
    // The remaining forms, such as a number, name nothing on the disk or the PATH.
    default:
      break;
  }
  return "";
}

}  // namespace ferrow
