#include "settings/area_keys.h"

#include <cstddef>

namespace ferrow {

namespace {

constexpr AreaKey kAreaKeys[] = {
    {.name = "Area",
     .field = &AreaSlot::tag,
     .refusedWhenLonger = true,
     .meaning = "The area tag the tickets name"},
    {.name = "Comment",
     .field = &AreaSlot::comment,
     .blankStart = BlankStart::kKept,
     .meaning = "The area's description in the message"},
    {.name = "Path",
     .field = &AreaSlot::path,
     .refusedWhenLonger = true,
     .form = ValueForm::kDirectoryPrefix,
     .namedFrom = NameBase::kInboundDirectory,
     .writtenByRun = true,
     .meaning = "The directory the area's files go to"},
    {.name = "File Area",
     .field = &AreaSlot::fileArea,
     .refusedWhenLonger = true,
     .form = ValueForm::kNumber,
     .range = {0, 999},
     .meaning = "The BBS's file area number"},
    {.name = "Echo",
     .field = &AreaSlot::echo,
     .refusedWhenLonger = true,
     .meaning = "The network's name of the area, for tags of any length"},
    {.name = "Replace",
     .field = &AreaSlot::replace,
     .form = ValueForm::kYesNo,
     .formWords = "replaces",
     .meaning = "Y: a file sent again under a name the area holds replaces it"},
    {.name = "Diz",
     .field = &AreaSlot::diz,
     .form = ValueForm::kYesNo,
     .formWords = "reads FILE_ID.DIZ",
     .meaning = "N: a file its ticket does not describe takes no description "
                "from its FILE_ID.DIZ"},
};

// The area reader stores no default and the run requires no key of a slot;
// a slot's keys take as many characters as their fields are wide.
constexpr bool SlotKeysPlain() {
  for (const AreaKey& key : kAreaKeys) {
    if (key.Required() || key.HasDefault() || key.taken != 0 ||
        key.blankStart == BlankStart::kNoBulletin ||
        key.blankStart == BlankStart::kBuiltIn) {
      return false;
    }
  }
  return true;
}
static_assert(SlotKeysPlain());
static_assert(WellFormed(kAreaKeys));
// A slot number is one or two digits.
static_assert(kAreaSlots >= 1 && kAreaSlots <= 99);

// The slot whose number, as AreaKeyName writes it, begins text and is
// followed by "="; 0 when none is.
int SlotBefore(std::string_view text) {
  int slot = 0;
  std::size_t at = 0;
  // A slot number is written without a leading zero.
  if (text.empty() || text[0] < '1' || text[0] > '9') return 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    slot = slot * 10 + (text[at] - '0');
    if (slot > kAreaSlots) return 0;
    ++at;
  }
  return at < text.size() && text[at] == '=' ? slot : 0;
}

}  // namespace

std::span<const AreaKey> AreaKeys() { return kAreaKeys; }

std::string AreaKeyName(const AreaKey& key, int slot) {
  return std::string(key.name) + " " + std::to_string(slot);
}

AreaKeyLine AreaKeyOf(std::string_view line) {
  for (const AreaKey& key : kAreaKeys) {
    if (!line.starts_with(key.name)) continue;
    const std::string_view rest = line.substr(key.name.size());
    if (!rest.starts_with(' ')) continue;
    if (const int slot = SlotBefore(rest.substr(1)); slot != 0) {
      return {&key, slot};
    }
  }
  return {};
}

}  // namespace ferrow
