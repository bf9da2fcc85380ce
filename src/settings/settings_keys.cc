/*
 * Holds the table that says, for each key of ferrow.cfg, which field it fills, how much it takes,
 * what a blank means, which form its value has and which error its absence raises. The reader, the
 * defaults, the checks and the link table all work from these rows, so their order decides which
 * refusal comes first and how links are listed. The place of a row is also its index into the
 * lines the reader records. The rows are tested while compiling, and SettingKeyOf matches a line
 * to one of them.
 */
#include "settings/settings_keys.h"

namespace ferrow {

namespace {

constexpr std::string_view kLinkMeaning =
    "A link whose tickets a run takes: its address and, after a blank, the "
    "password its tickets must carry";

// The row of a link: a cut or unreadable value would let tickets in that
// the sysop meant to keep out, so both stop a run.
constexpr SettingKey LinkKey(std::string_view name, KeyField Settings::*field) {
  // Members not named here keep the defaults of SettingKey, so a link raises no error for being
  // absent. Designated initializers must follow the order in which the members are declared, here
  // and in the table.
  return {.name = name,
          .field = field,
          .refusedWhenLonger = true,
          .form = ValueForm::kLink,
          .meaning = kLinkMeaning};
}

// Moving a row changes which key a refusal names first. The reader itself stores defaultText only
// for kDefault and kNoLimit; with another blankStart, as for SCANLIST, the field stays blank after
// reading. The upper ends of the number ranges fit their fields: 999 fills the 3 characters of
// CONF, 9999 the 4 of WAITDAYS.
constexpr SettingKey kSettingKeys[] = {
    {.name = "BBSID",
     .field = &Settings::BBSID,
     .refusedWhenLonger = true,
     .requiredBy = kBbsidNotSet,
     .meaning = "The BBS identifier"},
    {.name = "UPLOADER",
     .field = &Settings::UPLOADER,
     .refusedWhenLonger = true,
     .blankStart = BlankStart::kDefault,
     .defaultText = "SYSOP",
     .meaning = "The sender of the message"},
    // The field is 25 wide, but the key takes 20.
    {.name = "REPLY",
     .field = &Settings::REPLY,
     .taken = 20,
     .blankStart = BlankStart::kDefault,
     .defaultText = "ALL",
     .meaning = "The addressee of the message"},
    {.name = "SUBJECT",
     .field = &Settings::SUBJECT,
     .blankStart = BlankStart::kDefault,
     .defaultText = "New Files Recieved",
     .meaning = "The subject of the message"},
    {.name = "CONF",
     .field = &Settings::CONF,
     .refusedWhenLonger = true,
     .blankStart = BlankStart::kDefault,
     .form = ValueForm::kNumber,
     .range = {0, 999},
     .defaultText = "1",
     .meaning = "The conference the message is posted in"},
    {.name = "HEADER",
     .field = &Settings::HEADER,
     .blankStart = BlankStart::kDefault,
     .defaultText = "The following files have been recieved: ",
     .meaning = "The line of the message before the list of files"},
    {.name = "CLOSER",
     .field = &Settings::CLOSER,
     .blankStart = BlankStart::kDefault,
     .defaultText = "Now available for download",
     .meaning = "The line of the message after the list of files"},
    {.name = "TAGLINE",
     .field = &Settings::TAGLINE,
     .blankStart = BlankStart::kDefault,
     .defaultText = "Ferrow v1.00, the Tic processer for Wildcat!",
     .meaning = "The tagline at the end of the message"},
    {.name = "PACKER",
     .field = &Settings::PACKER,
     .refusedWhenLonger = true,
     .blankStart = BlankStart::kBuiltIn,
     .form = ValueForm::kCommand,
     .formWords = "reply packet",
     .meaning = "The command that packs the message into the reply packet"},
    {.name = "INBOUND",
     .field = &Settings::INBOUND,
     .refusedWhenLonger = true,
     .requiredBy = kInboundNotSet,
     .form = ValueForm::kDirectory,
     .meaning = "The directory that holds the tickets and the received files"},
    {.name = "QWKDIR",
     .field = &Settings::QWKDIR,
     .refusedWhenLonger = true,
     .form = ValueForm::kDirectoryPrefix,
     .writtenByRun = true,
     .meaning = "The directory of the message and the reply packet"},
    {.name = "WCDIR",
     .field = &Settings::WCDIR,
     .meaning = "The BBS's directory"},
    {.name = "SCANLIST",
     .field = &Settings::SCANLIST,
     .refusedWhenLonger = true,
     .blankStart = BlankStart::kDefaultOnOpen,
     .form = ValueForm::kFile,
     .defaultText = kDefaultScanList,
     .meaning = "The scan list, made anew by every run"},
    {.name = "REPORT",
     .field = &Settings::REPORT,
     .refusedWhenLonger = true,
     .requiredBy = kReportNotSet,
     .form = ValueForm::kFile,
     .writtenByRun = true,
     .meaning =
         "The activity log, appended to by every run and made when missing"},
    {.name = "BULL",
     .field = &Settings::BULL,
     .refusedWhenLonger = true,
     .blankStart = BlankStart::kNoBulletin,
     .form = ValueForm::kFile,
     .namedFrom = NameBase::kInboundDirectory,
     .meaning =
         "The bulletin display file, made anew by every run that has tickets"},
    {.name = "ADDRESS",
     .field = &Settings::ADDRESS,
     .refusedWhenLonger = true,
     .form = ValueForm::kAddressList,
     .meaning = "This system's addresses, separated by blanks; with a link "
                "set, a ticket whose To line names another system is set "
                "aside"},
    LinkKey("LINK1", &Settings::LINK1),
    LinkKey("LINK2", &Settings::LINK2),
    LinkKey("LINK3", &Settings::LINK3),
    LinkKey("LINK4", &Settings::LINK4),
    LinkKey("LINK5", &Settings::LINK5),
    LinkKey("LINK6", &Settings::LINK6),
    LinkKey("LINK7", &Settings::LINK7),
    LinkKey("LINK8", &Settings::LINK8),
    LinkKey("LINK9", &Settings::LINK9),
    {.name = "WAITDAYS",
     .field = &Settings::WAITDAYS,
     .refusedWhenLonger = true,
     .blankStart = BlankStart::kNoLimit,
     .form = ValueForm::kNumber,
     .range = {1, 9999},
     .defaultText = "3",
     .meaning = "The days a ticket waits for its file before it is set "
                "aside; blank waits for ever"},
};

// A key in upper case, digits after its first letter, as the configuration
// check expects when it names the key of a line written in another case.
constexpr bool UpperCaseName(std::string_view name) {
  for (char c : name) {
    const bool digit = c >= '0' && c <= '9';
    // A digit passes unless it equals the first character, which cannot happen in a name that
    // begins with a letter. LINK1 passes; 1LINK fails at its first character, and Link at its i.
    if ((c < 'A' || c > 'Z') && (!digit || c == name.front())) return false;
  }
  // An empty name runs through the loop without a failure and is refused here. As a row it would
  // match any line that begins with "=".
  return !name.empty();
}

constexpr bool NamesUpperCase() {
  for (const SettingKey& key : kSettingKeys) {
    if (!UpperCaseName(key.name)) return false;
  }
  return true;
}
// Both assertions are worked out by the compiler, so a malformed row stops the build and not a
// run.
static_assert(NamesUpperCase(), "a key of ferrow.cfg is written in upper case");
static_assert(WellFormed(kSettingKeys));

}  // namespace

// The span looks into a static array, so the address of a row stays the same for the whole run.
// Callers rely on that when they keep a pointer to a row or subtract data() from it to get an
// index.
std::span<const SettingKey> SettingKeys() { return kSettingKeys; }

const SettingKey* SettingKeyOf(std::string_view line) {
  for (const SettingKey& key : kSettingKeys) {
    // The size test comes first so that the character after the name can be read; a bare "CONF" is
    // turned away by it. That character must be "=", which keeps "LINK10=" from passing for LINK1.
    // The names hold only capitals and digits, so two different names cannot both match one line.
    if (line.size() > key.name.size() && line.starts_with(key.name) &&
        line[key.name.size()] == '=') {
      return &key;
    }
  }
  return nullptr;
}

}  // namespace ferrow
