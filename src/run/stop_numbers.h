// Error numbers the run itself raises for conditions that stop it before any
// file operation fails: missing configuration files and settings that cannot
// work. The error dispatch gives each its own fatal message.
#pragma once

namespace ferrow {

enum StopNumber : int {
  kSettingsFileMissing = 240,  // ferrow.cfg
  kAreaFileMissing = 241,      // ferrow.bbs
  kBbsidNotSet = 242,
  kInboundNotSet = 243,
  kReportNotSet = 244,
};

}  // namespace ferrow
