// The DOS aliases runs made for long file names, kept in ferrow.lfn in the
// start directory on channel 10, so that a long name sent again to an area
// meets the alias it was placed under. One line per alias, CR LF at its
// end: the area's listing name, the alias and the long name, joined by
// tabs. Read when a run starts; a line is appended, and written through,
// when an alias is made, before anything of its file is placed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "channels/channels.h"

namespace ferrow {

inline constexpr char kAliasFileName[] = "ferrow.lfn";

class AliasFile {
 public:
  explicit AliasFile(Channels& channels) : channels_(channels) {}
  AliasFile(const AliasFile&) = delete;
  AliasFile& operator=(const AliasFile&) = delete;

  // Reads ferrow.lfn in the current directory, when there is one, and keeps
  // its complete lines (ended by LF, a CR before it dropped) up to the first
  // Ctrl-Z, which ends its text; a last line a kill cut short, and what
  // follows the text, are cut off before the next line is appended. A line
  // without two tabs is passed over. Raises the errors of resolving, opening
  // and reading it.
  void Start();
  // The alias made for the long name in the area (its listing name), both
  // compared without regard to ASCII case; null when none was made.
  const std::string* AliasOf(std::string_view area,
                             std::string_view longName) const;
  // The long name the alias in the area was made for, compared in the same
  // way; null when the alias is none.
  const std::string* LongNameOf(std::string_view area,
                                std::string_view alias) const;
  // Keeps the alias of the long name in the area and appends its line to
  // the file Start named at once, creating it when there is none. What the file
  // does not take whole is taken back, and the error raised (61 for a full
  // disk), before the alias is kept.
  void Add(std::string_view area, std::string_view alias,
           std::string_view longName);
  // Closes channel 10 when it is open. Raises what closing raises.
  void Close();

 private:
  void Keep(std::string_view area, std::string_view alias,
            std::string_view longName);
  SharedAppend& Appending();

  Channels& channels_;
  // The file's full DOS name, so that it names the same file from the
  // inbound directory.
  std::string name_;
  // The length of the file's complete lines when one was cut short after
  // them.
  std::uint64_t cutAt_ = 0;
  bool cut_ = false;
  // By the area and the long name (or the alias), upper case, joined by a
  // tab.
  std::unordered_map<std::string, std::string> aliases_;
  std::unordered_map<std::string, std::string> longNames_;
};

}  // namespace ferrow
