// The lines a run on the standard set-up (see ferrow_run.h) writes under the
// clock the end-to-end tests pin, for comparing outputs byte for byte.
#pragma once

#include <string>

#include "testing/test_text.h"

namespace ferrow {

// The activity log's start line and closing rule.
inline const std::string kLogStart = "03-07-26  14:05:09\r\n";
inline const std::string kLogRule = std::string(80, '\xC4') + "\r\n";
// The batch's opening lines, the mail line that follows them once a file is
// placed, and its closing lines for C:\FERROW.
inline const std::string kBatchOpening = "@echo off\r\nC:\r\ncd\\wildcat\r\n";
inline const std::string kMailLine = "WCMAIL Sysop /UPLOAD\r\n";
inline const std::string kBatchClosing =
    "CLS\r\nC:\r\nCD " + Pad("C:\\FERROW", 24) + "\r\n";

// A ticket's activity-log line.
inline std::string LogLine(const std::string& tag, const std::string& file,
                           const std::string& description) {
  return Pad(tag, 8) + "  " + Pad(file, 12) + ": " + Pad(description, 55) +
         "\r\n";
}
// A note under a ticket's line, such as ": Unknown area X".
inline std::string NoteLine(const std::string& file, const std::string& note) {
  return std::string(10, ' ') + Pad(file, 12) + note + "\r\n";
}
// A listing line.
inline std::string ListingLine(const std::string& file,
                               const std::string& description) {
  return Pad(file, 12) + " " + Pad(description, 60) + "\r\n";
}

}  // namespace ferrow
