/*
 * Fills the settings record from ferrow.cfg and judges it afterwards. Lines are stored as they
 * come, so a later one replaces an earlier one, and defaults go in only after the last line, when
 * it is known which fields stayed blank. The checks expect a record that was read this way and go
 * by the order of the keys, not of the lines. Two finders return the offending key, and the
 * raising functions turn it into an error.
 */
#include "settings/settings_file.h"

#include <cstddef>
#include <string>
#include <vector>

#include "settings/config_lines.h"
#include "settings/settings_keys.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

bool BlankThroughout(const FixedField& field) {
  return TrimRight(field.Padded()).empty();
}

}  // namespace

void ReadSettings(Files& files, Channels& channels, Settings& settings,
                  KeyLines* lines) {
  if (lines != nullptr) {
    *lines = KeyLines{};
    // One slot for each key up front, so a key that no line gives keeps number 0.
    lines->given.resize(SettingKeys().size());
  }
  long number = 0;
  ReadConfigLines(
      files, channels, kSettingsFileName, kSettingsFileMissing,
      [&](const std::string& line) {
        ++number;
        const SettingKey* key = SettingKeyOf(line);
        if (lines != nullptr) {
          (key == nullptr ? lines->others.emplace_back()
                          : lines->given[static_cast<std::size_t>(
                                key - SettingKeys().data())]) = {number, line};
        }
        if (key == nullptr) return;
        // The value starts right after the key and its "=".
        const long column = static_cast<long>(key->name.size()) + 2;
        (settings.*key->field).StoreValue(line, column, key->Taken(settings));
      });
  for (const SettingKey& key : SettingKeys()) {
    KeyField& field = settings.*key.field;
    if (key.blankStart == BlankStart::kDefault && field.StartsBlank()) {
      field.Store(key.defaultText);
    }
    // An empty "WAITDAYS=" is an answer in itself and stays blank; only a file without the key
    // gets the default.
    if (key.blankStart == BlankStart::kNoLimit && !field.present()) {
      field.Store(key.defaultText);
    }
  }
}

const KeyLine& SettingLine(const KeyLines& lines, const SettingKey& key) {
  // The index comes from the address of key, so key must be a row of SettingKeys() itself, not a
  // copy.
  return lines.given[static_cast<std::size_t>(&key - SettingKeys().data())];
}

const SettingKey* SettingWithoutForm(const Settings& settings) {
  for (const SettingKey& key : SettingKeys()) {
    const KeyField& value = settings.*key.field;
    // A value a run takes as not given has no form to keep.
    if (key.HasDefault() && value.StartsBlank()) continue;
    if (Refused(key.form) && !key.HasItsForm(value.Padded())) return &key;
  }
  return nullptr;
}

void CheckSettingForms(const Settings& settings) {
  if (const SettingKey* key = SettingWithoutForm(settings)) {
    throw RunError(kValueRefused)
        .With(FormRefusal(key->name, kSettingsFileName, key->form, key->range));
  }
}

const SettingKey* TooLongSetting(const Settings& settings) {
  for (const SettingKey& key : SettingKeys()) {
    // The stored text was already cut, so only given() can show the excess: a BULL of 31
    // characters is held as 30.
    if (key.refusedWhenLonger &&
        (settings.*key.field).given() > key.Taken(settings)) {
      return &key;
    }
  }
  return nullptr;
}

void CheckSettings(const Settings& settings) {
  for (const SettingKey& key : SettingKeys()) {
    if (key.Required() && BlankThroughout(settings.*key.field)) {
      throw RunError(*key.requiredBy);
    }
  }
  if (const SettingKey* key = TooLongSetting(settings)) {
    throw RunError(kValueTooLong)
        .With(
            TooLongMessage(key->name, kSettingsFileName, key->Taken(settings)));
  }
}

}  // namespace ferrow
