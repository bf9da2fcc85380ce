#include "run/notices.h"

#include <string>

#include "os/terminal.h"
#include "text/text_ops.h"

namespace ferrow {

void Notify(Run& run, std::string_view line) {
  // A notice quotes names and values from outside, whose bytes must not act
  // on the sysop's terminal.
  std::string text = "ferrow: " + EscapedText(line) + "\n";
  if (StandardOutputIsTerminal()) {
    run.notices.push_back(std::move(text));
  } else {
    WriteStandardError(text);
  }
}

void FlushNotices(Run& run) {
  for (const std::string& text : run.notices) WriteStandardError(text);
  // Emptied so that a second flush repeats nothing.
  run.notices.clear();
}

}  // namespace ferrow
