/*
 * Two constant tables drive the work: the exact lookups walk them with the reader's own test, the
 * loose ones forgive case and stray blanks. A line that passes the exact test is a key and gets no
 * message. Otherwise the part before "=" is split off, trimmed and compared loosely, first with
 * the keys of the file at hand, then with those of the other file, and the match decides the
 * advice. Nothing is kept between calls.
 */
#include "run/config_keys.h"

#include <cstddef>
#include <vector>

#include "text/text_ops.h"

namespace ferrow {

namespace {

// An empty last column means that a leading blank stays in the value. The lookups hand out
// addresses of these rows, which stay valid for the whole run.
constexpr SettingRule kSettingRules[] = {
    {"BBSID", &Settings::BBSID, &GivenLengths::BBSID, 8, true, true, ""},
    {"UPLOADER", &Settings::UPLOADER, &GivenLengths::UPLOADER, 30, true, false,
     "uses the default \"SYSOP\""},
    {"REPLY", &Settings::REPLY, &GivenLengths::REPLY, 20, false, false,
     "uses the default \"ALL\""},
    {"SUBJECT", &Settings::SUBJECT, &GivenLengths::SUBJECT, 30, false, false,
     "uses the default \"New Files Recieved\""},
    {"CONF", &Settings::CONF, &GivenLengths::CONF, 3, true, false,
     "uses the default \"1\""},
    {"HEADER", &Settings::HEADER, &GivenLengths::HEADER, 60, false, false,
     "uses the default \"The following files have been recieved: \""},
    {"CLOSER", &Settings::CLOSER, &GivenLengths::CLOSER, 60, false, false,
     "uses the default \"Now available for download\""},
    {"TAGLINE", &Settings::TAGLINE, &GivenLengths::TAGLINE, 60, false, false,
     "uses the default \"Ferrow v1.00, the Tic processer for Wildcat!\""},
    {"PACKER", &Settings::PACKER, &GivenLengths::PACKER, 60, true, false,
     "uses the default \"PKZIP\""},
    {"INBOUND", &Settings::INBOUND, &GivenLengths::INBOUND, 30, true, true, ""},
    {"QWKDIR", &Settings::QWKDIR, &GivenLengths::QWKDIR, 30, true, false, ""},
    {"WCDIR", &Settings::WCDIR, &GivenLengths::WCDIR, 30, false, false, ""},
    {"SCANLIST", &Settings::SCANLIST, &GivenLengths::SCANLIST, 30, true, false,
     "uses the default \"runlater.txt\""},
    {"REPORT", &Settings::REPORT, &GivenLengths::REPORT, 30, true, true, ""},
    {"BULL", &Settings::BULL, &GivenLengths::BULL, 30, true, false,
     "makes no bulletin"},
};

// The words carry the exact case and the single blank that AreaRuleOf requires. LooseAreaKeyOf
// reaches the rows by index, so a row added here needs its index there too.
constexpr AreaRule kAreaRules[] = {
    {"Area", &AreaSlot::tag, &SlotLengths::tag, true, true},
    {"Comment", &AreaSlot::comment, &SlotLengths::comment, false, false},
    {"Path", &AreaSlot::path, &SlotLengths::path, true, true},
    {"File Area", &AreaSlot::fileArea, &SlotLengths::fileArea, true, true},
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The parts of a line that might be meant as "key=value": what stands
// before the first "=" as written, and the same without the blanks around it.
struct KeyPart {
  bool byteOrderMark = false;
  std::string_view written;  // after a byte-order mark, up to the "="
  std::string_view name;     // written without blanks or tabs around it
};

// False for a line without "=" or with nothing but blanks before it.
bool SplitKeyPart(std::string_view line, KeyPart& part) {
  // The mark has to go before the name is cut out, or its three bytes would count as part of the
  // key and no rule would match.
  if (line.starts_with(kByteOrderMark)) {
    part.byteOrderMark = true;
    line.remove_prefix(kByteOrderMark.size());
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  part.written = line.substr(0, equals);
  std::string_view name = part.written;
  while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  part.name = name;
  // A true result promises that written holds at least one character that is not blank, which
  // Reasons needs before it takes front() and back().
  return !name.empty();
}

// The line's beginning as the sysop wrote it, quoted, up to its "=".
std::string Quoted(const KeyPart& part) {
  constexpr std::size_t kShown = 40;
  std::string shown(part.written.substr(0, kShown));
  if (part.written.size() > kShown) shown += "...";
  return "\"" + shown + "=\"";
}

// The reasons a key line was not taken, joined for the sysop.
std::string Reasons(const KeyPart& part, bool spelledOtherwise,
                    const std::string& spelling) {
  std::vector<std::string> reasons;
  if (part.byteOrderMark)
    reasons.push_back("a byte-order mark stands before it");
  if (IsBlank(part.written.front())) {
    reasons.push_back("blanks stand before the key");
  }
  if (IsBlank(part.written.back())) {
    reasons.push_back("blanks stand before \"=\"");
  }
  if (spelledOtherwise) reasons.push_back(spelling);
  std::string text;
  for (const std::string& reason : reasons) {
    if (!text.empty()) text += ", ";
    text += reason;
  }
  return text;
}

// Callers come here only after the exact lookup has failed, so at least one reason applies and the
// brackets are never empty: a correct spelling with no mark and no blanks around it would have
// matched.
std::string SkippedLine(const KeyPart& part, bool spelledOtherwise,
                        const std::string& spelling,
                        const std::string& intended,
                        std::string_view fileName) {
  std::string text =
      Quoted(part) + " is not a key, so a run skips this line (" +
      Reasons(part, spelledOtherwise, spelling) + "). Write it as " + intended +
      ", at the start of the line";
  if (part.byteOrderMark) {
    text +=
        ", and save " + std::string(fileName) + " without the byte-order mark";
  }
  return text + ".";
}

// Compares the whole name, so the caller must pass it in upper case and trimmed. Blanks inside are
// not forgiven: "IN BOUND" finds nothing, while an area key may be spaced freely.
const SettingRule* SettingRuleNamed(std::string_view upperName) {
  for (const SettingRule& rule : kSettingRules) {
    if (rule.key == upperName) return &rule;
  }
  return nullptr;
}

// An area key in any case and spacing: its rule and the digits after its
// word (perhaps none).
struct LooseAreaKey {
  const AreaRule* rule = nullptr;
  std::string digits;
};

// Both sides lose their blanks and case first: "File  Area 2" becomes "FILEAREA2", the word
// "FILEAREA" matches and "2" is left as the digits. Whether the slot exists is left to the caller.
LooseAreaKey LooseAreaKeyOf(std::string_view name) {
  std::string compact;
  for (char c : UpperCase(name)) {
    if (!IsBlank(c)) compact += c;
  }
  // File Area before Area, whose word it ends with.
  for (const int index : {3, 0, 1, 2}) {
    const AreaRule& rule = kAreaRules[index];
    std::string word;
    for (char c : UpperCase(rule.word)) {
      if (c != ' ') word += c;
    }
    if (!compact.starts_with(word)) continue;
    const std::string digits = compact.substr(word.size());
    for (char c : digits) {
      // One character that is no digit ends the whole search, since no other word could match the
      // same beginning: "Areas 1" leaves "S1" and is no key.
      if (c < '0' || c > '9') return {};
    }
    return {&rule, digits};
  }
  return {};
}

}  // namespace

std::span<const SettingRule> SettingRules() { return kSettingRules; }

std::span<const AreaRule> AreaRules() { return kAreaRules; }

std::string AreaKeyName(const AreaRule& rule, int slot) {
  return std::string(rule.word) + " " + std::to_string(slot);
}

const SettingRule* SettingRuleOf(std::string_view line) {
  for (const SettingRule& rule : kSettingRules) {
    // The length test keeps the index inside the line, and the "=" test keeps a longer word such
    // as "BULLETIN=" from passing for BULL.
    if (line.size() > rule.key.size() && line.starts_with(rule.key) &&
        line[rule.key.size()] == '=') {
      return &rule;
    }
  }
  return nullptr;
}

const AreaRule* AreaRuleOf(std::string_view line, int& slot) {
  for (slot = 1; slot <= kAreaSlots; ++slot) {
    for (const AreaRule& rule : kAreaRules) {
      // The "=" belongs to the comparison, or "Area 10=" would be taken for slot 1.
      if (line.starts_with(AreaKeyName(rule, slot) + "=")) return &rule;
    }
  }
  // After the loop the counter stands one past the last slot, so it is put back to 0 for no slot.
  slot = 0;
  return nullptr;
}

std::string SkippedSettingLine(std::string_view line) {
  KeyPart part;
  if (SettingRuleOf(line) != nullptr || !SplitKeyPart(line, part)) return "";
  if (const SettingRule* rule = SettingRuleNamed(UpperCase(part.name))) {
    return SkippedLine(part, part.name != rule->key,
                       "the key is not in upper case",
                       std::string(rule->key) + "=", kSettingsFileName);
  }
  if (LooseAreaKeyOf(part.name).rule != nullptr) {
    return Quoted(part) + " belongs in ferrow.bbs, so a run skips it here. " +
           "Move the line to ferrow.bbs.";
  }
  return "";
}

std::string SkippedAreaLine(std::string_view line) {
  KeyPart part;
  int slot = 0;
  if (AreaRuleOf(line, slot) != nullptr || !SplitKeyPart(line, part)) {
    return "";
  }
  const LooseAreaKey loose = LooseAreaKeyOf(part.name);
  if (loose.rule != nullptr) {
    const std::string word(loose.rule->word);
    if (loose.digits.empty()) {
      return Quoted(part) + " names no slot, so a run skips this line. " +
             "Write it as " + word + " N=, with N from 1 to 5.";
    }
    // More digits than a slot number has are out of range whatever they say.
    const int number = loose.digits.size() > 3 ? 0 : std::stoi(loose.digits);
    // A number of four or more digits arrives as 0 and is refused like slot 0, so std::stoi gets
    // at most three digits and cannot overflow.
    if (number < 1 || number > kAreaSlots) {
      return Quoted(part) + " names slot " + loose.digits +
             ", but the slots are 1 to 5, so a run skips this line. Give " +
             "it a slot from 1 to 5.";
    }
    // The number drops leading zeros: "Area 005" gives 5, so the advice is "Area 5=" and the
    // difference in spelling is the reason given.
    const std::string intended = AreaKeyName(*loose.rule, number);
    return SkippedLine(part, part.name != intended,
                       "the key is not written as \"" + intended + "\"",
                       intended + "=", kAreaFileName);
  }
  if (SettingRuleNamed(UpperCase(part.name)) != nullptr) {
    return Quoted(part) + " belongs in ferrow.cfg, so a run skips it here. " +
           "Move the line to ferrow.cfg.";
  }
  return "";
}

}  // namespace ferrow
