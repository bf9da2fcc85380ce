// Feeds arbitrary ferrow.cfg contents to the settings reader and the run's
// check of what it read: every field keeps its width, a key with a default
// is never left blank, and the check refuses exactly the settings its key
// table says a run cannot work with, naming the key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/memory_files.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"
#include "text/run_error.h"
#include "text/text_ops.h"

namespace {

constexpr char kTarget[] = "settings reader";

void Require(bool holds, const char* what) {
  ferrow::FuzzRequire(kTarget, holds, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  ferrow::MemoryFiles& memory = ferrow::TheMemoryFiles();
  ferrow::PutInput(std::string(ferrow::kSettingsFileName), data, size);
  ferrow::Channels channels{memory.files};
  ferrow::Settings settings;
  const ferrow::Settings blank;
  ferrow::ReadSettings(memory.files, channels, settings);
  Require(!channels.IsOpen(ferrow::kConfigChannel), "ferrow.cfg left open");

  // What the check must refuse, told from the key table.
  const ferrow::SettingKey* required = nullptr;
  const ferrow::SettingKey* tooLong = nullptr;
  for (const ferrow::SettingKey& key : ferrow::SettingKeys()) {
    const ferrow::KeyField& field = settings.*key.field;
    Require(field.width() == (blank.*key.field).width(),
            "a field of another width");
    Require(field.given() >= 0, "a negative length given");
    if (key.blankStart == ferrow::BlankStart::kDefault) {
      Require(!field.StartsBlank(), "a default not stored");
    }
    if (key.Required() && required == nullptr &&
        ferrow::TrimRight(field.Padded()).empty()) {
      required = &key;
    }
    if (key.refusedWhenLonger && tooLong == nullptr &&
        field.given() > key.Taken(settings)) {
      tooLong = &key;
    }
  }
  const auto check = [&settings] { ferrow::CheckSettings(settings); };
  if (required != nullptr) {
    // A blank required key is refused before any length.
    try {
      check();
      ferrow::FuzzFailure(kTarget, "a blank required key passed");
    } catch (const ferrow::RunError& error) {
      Require(error.number() == *required->requiredBy,
              "a blank required key refused as something else");
    }
    return 0;
  }
  ferrow::RequireTooLongRefusal(
      kTarget, check,
      tooLong == nullptr ? ""
                         : std::string(tooLong->name) + " in " +
                               std::string(ferrow::kSettingsFileName));
  return 0;
}
