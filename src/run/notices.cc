#include "run/notices.h"

#include <string>

#include "os/terminal.h"

namespace ferrow {

void Notify(Run& run, std::string_view line) {
  std::string text = "ferrow: " + std::string(line) + "\n";
  if (StandardOutputIsTerminal()) {
    run.notices.push_back(std::move(text));
  } else {
    WriteStandardError(text);
  }
}

void FlushNotices(Run& run) {
  for (const std::string& text : run.notices) WriteStandardError(text);
  run.notices.clear();
}

}  // namespace ferrow
