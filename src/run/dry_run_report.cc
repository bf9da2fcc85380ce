/*
 * Builds the report text in memory: changes are first turned into lines, then all three lists pass
 * through one section writer that does the escaping.
 */
#include "run/dry_run_report.h"

#include "text/text_ops.h"

namespace ferrow {

namespace {

// Paths go in raw here, since Section escapes the finished line; escaping here too would do it
// twice.
std::string ChangeLine(const LayerChange& change) {
  switch (change.kind) {
    case LayerChange::Kind::kWritten:
      return (change.replaced ? "rewrite " : "write ") + change.path + " (" +
             std::to_string(change.size) + " bytes)";
    case LayerChange::Kind::kMoved:
      return "move " + change.from + " to " + change.path +
             (change.replaced ? ", replacing it" : "");
    case LayerChange::Kind::kRemoved:
      break;
  }
  // Removal leaves the switch by break, so a kind without a case of its own would also read as a
  // removal.
  return "remove " + change.path;
}

void Section(std::string& report, const char* title,
             const std::vector<std::string>& lines) {
  report += title;
  report += '\n';
  // An empty list still gets its title, so the report keeps its three sections.
  if (lines.empty()) report += "  none\n";
  for (const std::string& line : lines) {
    report += "  " + EscapedText(line) + "\n";
  }
}

}  // namespace

std::string DryRunReport(const std::vector<std::string>& tickets,
                         const std::vector<LayerChange>& changes,
                         const std::vector<std::string>& commands) {
  std::string report;
  Section(report, "What the run would do:", tickets);
  std::vector<std::string> changed;
  for (const LayerChange& change : changes)
    changed.push_back(ChangeLine(change));
  Section(report, "Files it would change:", changed);
  Section(report, "Commands it would run:", commands);
  report += "Nothing on the disk was changed.\n";
  return report;
}

}  // namespace ferrow
