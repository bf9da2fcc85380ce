#include "outputs/scan_list.h"

#include "settings/settings_keys.h"
#include "text/text_ops.h"

namespace ferrow {

void OpenScanList(Channels& channels, FixedField& scanList) {
  // The default stays in SCANLIST for the rest of the run.
  if (scanList.StartsBlank()) scanList.Store(kDefaultScanList);
  channels.OpenOutput(scanList.Trimmed(), kScanListChannel);
}

void WriteScanLine(BufferedOutput& scan, const RouteTarget& target,
                   const TicRecord& tic) {
  scan.Write(UpperCase(target.path.TrimmedView()));
  scan.Write(BlankControlBytes(tic.fileName.Padded()));
  scan.EndLine();
}

}  // namespace ferrow
