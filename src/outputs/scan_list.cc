#include "outputs/scan_list.h"

#include "settings/settings.h"
#include "text/text_channel.h"
#include "text/text_ops.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

void OpenScanList() {
  FixedField& name = TheSettings().SCANLIST;
  // The default stays in SCANLIST for the rest of the run.
  if (name.StartsBlank()) name.Store("runlater.txt");
  OpenChannel(name.Trimmed(), kScanListChannel, ChannelKind::kOutput);
}

void WriteScanLine() {
  WriteText(kScanListChannel, UpperCase(CurrentTarget().path.Trimmed()) +
                                  CurrentTic().fileName.Padded());
  EndLine(kScanListChannel);
}

}  // namespace ferrow
