/*
 * Writes and reads back the tab-joined lines that tell why tickets were set aside. Start must run
 * before the first Add, which opens the file under the name Start stored; ReadSetAsideRecords
 * works on bytes alone and needs neither.
 */
#include "tic/set_aside_file.h"

#include "text/text_ops.h"

namespace ferrow {

std::unordered_map<std::string, SetAsideRecord> ReadSetAsideRecords(
    std::string_view bytes) {
  std::unordered_map<std::string, SetAsideRecord> records;
  // Only text up to an LF counts as a line, so a cut last one is never looked at.
  for (std::size_t at = 0, end = bytes.find('\n');
       end != std::string_view::npos;
       at = end + 1, end = bytes.find('\n', at)) {
    std::string_view line = bytes.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string_view fields[4];
    std::size_t from = 0;
    bool whole = true;
    for (int field = 0; field < 3 && whole; ++field) {
      const std::size_t tab = line.find('\t', from);
      // Without a tab, from wraps round to 0 below, but the loop ends and the line is dropped
      // before from is used again.
      if (tab == std::string_view::npos) whole = false;
      fields[field] = line.substr(from, tab - from);
      from = tab + 1;
    }
    if (!whole || fields[0].empty()) continue;
    // The reason is all that follows the third tab, further tabs included.
    fields[3] = line.substr(from);
    records.insert_or_assign(
        UpperCase(fields[0]),
        SetAsideRecord{std::string(fields[0]), std::string(fields[1]),
                       std::string(fields[2]), std::string(fields[3])});
  }
  return records;
}

void SetAsideFile::Start() {
  name_ = channels_.files().InCurrentDirectory(kSetAsideFileName);
}

void SetAsideFile::Add(const SetAsideRecord& record) {
  // The file is the run's own, written by no other program while the run
  // holds its lock.
  if (!channels_.IsOpen(kSetAsideChannel)) {
    channels_.OpenAppend(name_, kSetAsideChannel).FindEndOnlyAtOpen();
  }
  SharedAppend& file = channels_.Appending(kSetAsideChannel);
  // Marked before the first byte, so that WriteThrough covers the whole line.
  const SharedAppend::Point before = file.Mark();
  // Blanks keep a ticket's tabs and line ends from splitting the line.
  file.Write(BlankControlBytes(record.setAsideName));
  file.Write("\t");
  file.Write(BlankControlBytes(record.ticket));
  file.Write("\t");
  file.Write(record.when);
  file.Write("\t");
  file.Write(BlankControlBytes(record.reason));
  file.EndLine();
  file.WriteThrough(before);
}

std::string SetAsideFile::When(const Clock& clock) {
  return DateText(clock) + " " + TimeText(clock);
}

}  // namespace ferrow
