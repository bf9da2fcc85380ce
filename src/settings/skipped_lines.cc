#include "settings/skipped_lines.h"

#include <cstddef>
#include <vector>

#include "settings/area_keys.h"
#include "settings/area_table.h"
#include "settings/settings_keys.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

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
  return !name.empty();
}

// The line's beginning as the sysop wrote it, quoted, up to its "=".
std::string Quoted(const KeyPart& part) {
  constexpr std::size_t kShown = 40;
  std::string shown(part.written.substr(0, kShown));
  if (part.written.size() > kShown) shown += "...";
  return QuotedText(shown + "=");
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

const SettingKey* SettingKeyNamed(std::string_view upperName) {
  for (const SettingKey& key : SettingKeys()) {
    if (key.name == upperName) return &key;
  }
  return nullptr;
}

// An area key in any case and spacing: its row and the digits after its
// name (perhaps none).
struct LooseAreaKey {
  const AreaKey* key = nullptr;
  std::string digits;
};

// The text without its blanks and tabs, in upper case.
std::string Compact(std::string_view text) {
  std::string compact;
  for (char c : UpperCase(text)) {
    if (!IsBlank(c)) compact += c;
  }
  return compact;
}

// "from 1 to 99", or "1 to 99" without from.
std::string SlotRange(bool bare = false) {
  return std::string(bare ? "" : "from ") + "1 to " +
         std::to_string(kAreaSlots);
}

LooseAreaKey LooseAreaKeyOf(std::string_view name) {
  const std::string compact = Compact(name);
  // The longest key name that begins the line, should one name begin
  // another.
  const AreaKey* found = nullptr;
  std::size_t foundLength = 0;
  for (const AreaKey& key : AreaKeys()) {
    const std::string word = Compact(key.name);
    if (compact.starts_with(word) && word.size() > foundLength) {
      found = &key;
      foundLength = word.size();
    }
  }
  if (found == nullptr) return {};
  const std::string digits = compact.substr(foundLength);
  for (char c : digits) {
    if (c < '0' || c > '9') return {};
  }
  return {found, digits};
}

}  // namespace

std::string SkippedSettingLine(std::string_view line) {
  KeyPart part;
  if (SettingKeyOf(line) != nullptr || !SplitKeyPart(line, part)) return "";
  if (const SettingKey* key = SettingKeyNamed(UpperCase(part.name))) {
    return SkippedLine(part, part.name != key->name,
                       "the key is not in upper case",
                       std::string(key->name) + "=", kSettingsFileName);
  }
  if (LooseAreaKeyOf(part.name).key != nullptr) {
    return Quoted(part) + " belongs in ferrow.bbs, so a run skips it here. " +
           "Move the line to ferrow.bbs.";
  }
  return "";
}

std::string SkippedAreaLine(std::string_view line) {
  KeyPart part;
  if (AreaKeyOf(line).key != nullptr || !SplitKeyPart(line, part)) return "";
  const LooseAreaKey loose = LooseAreaKeyOf(part.name);
  if (loose.key != nullptr) {
    const std::string word(loose.key->name);
    if (loose.digits.empty()) {
      return Quoted(part) + " names no slot, so a run skips this line. " +
             "Write it as " + word + " N=, with N " + SlotRange() + ".";
    }
    // More digits than a slot number has are out of range whatever they say.
    const int number = loose.digits.size() > 3 ? 0 : std::stoi(loose.digits);
    if (number < 1 || number > kAreaSlots) {
      return Quoted(part) + " names slot " + loose.digits +
             ", but the slots are " + SlotRange(true) +
             ", so a run skips this line. Give it a slot " + SlotRange() + ".";
    }
    const std::string intended = AreaKeyName(*loose.key, number);
    return SkippedLine(part, part.name != intended,
                       "the key is not written as " + QuotedText(intended),
                       intended + "=", kAreaFileName);
  }
  if (SettingKeyNamed(UpperCase(part.name)) != nullptr) {
    return Quoted(part) + " belongs in ferrow.cfg, so a run skips it here. " +
           "Move the line to ferrow.cfg.";
  }
  return "";
}

}  // namespace ferrow
