#include "tic/alias_file.h"

#include <memory>

#include "channels/end_of_text.h"
#include "text/text_ops.h"

namespace ferrow {

namespace {

std::string Key(std::string_view area, std::string_view name) {
  std::string key = UpperCase(area);
  key += '\t';
  key += UpperCase(name);
  return key;
}

}  // namespace

void AliasFile::Start() {
  Files& files = channels_.files();
  name_ = files.InCurrentDirectory(kAliasFileName);
  const DosPath path = files.Resolve(name_, NameUse::kFile);
  if (!path.exists) return;
  const std::string whole = files.Open(path, HostFileMode::kInput)->ReadRest();
  // A DOS editor's end-of-text mark ends the text.
  const std::string_view bytes =
      std::string_view(whole).substr(0, whole.find(kEndOfText));
  std::size_t at = 0;
  for (std::size_t end = bytes.find('\n'); end != std::string::npos;
       at = end + 1, end = bytes.find('\n', at)) {
    std::string_view line(bytes.data() + at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Neither an alias nor a long name holds a tab: the last two split the
    // line.
    const std::size_t second = line.rfind('\t');
    if (second == std::string_view::npos || second == 0) continue;
    const std::size_t first = line.rfind('\t', second - 1);
    if (first == std::string_view::npos) continue;
    Keep(line.substr(0, first), line.substr(first + 1, second - first - 1),
         line.substr(second + 1));
  }
  cut_ = at < whole.size();
  cutAt_ = at;
}

const std::string* AliasFile::AliasOf(std::string_view area,
                                      std::string_view longName) const {
  const auto found = aliases_.find(Key(area, longName));
  return found == aliases_.end() ? nullptr : &found->second;
}

const std::string* AliasFile::LongNameOf(std::string_view area,
                                         std::string_view alias) const {
  const auto found = longNames_.find(Key(area, alias));
  return found == longNames_.end() ? nullptr : &found->second;
}

void AliasFile::Add(std::string_view area, std::string_view alias,
                    std::string_view longName) {
  SharedAppend& file = Appending();
  const SharedAppend::Point before = file.Mark();
  file.Write(area);
  file.Write("\t");
  file.Write(alias);
  file.Write("\t");
  file.Write(longName);
  file.EndLine();
  file.WriteThrough(before);
  Keep(area, alias, longName);
}

void AliasFile::Close() { channels_.Close(kAliasChannel); }

void AliasFile::Keep(std::string_view area, std::string_view alias,
                     std::string_view longName) {
  aliases_.insert_or_assign(Key(area, longName), std::string(alias));
  longNames_.insert_or_assign(Key(area, alias), std::string(longName));
}

// The file is the run's own, written by no other program while the run
// holds its lock.
SharedAppend& AliasFile::Appending() {
  if (channels_.IsOpen(kAliasChannel)) {
    return channels_.Appending(kAliasChannel);
  }
  SharedAppend& file = channels_.OpenAppend(name_, kAliasChannel);
  file.FindEndOnlyAtOpen();
  // A line a kill cut short was begun by a run that made nothing of it.
  if (cut_) file.CutBackTo(cutAt_);
  cut_ = false;
  return file;
}

}  // namespace ferrow
