// The process-wide records of a run.
#include "run/reset_records.h"
#include "run/run_state.h"
#include "settings/area_table.h"
#include "settings/settings.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

// Built on the first call and kept until the program ends; every caller shares the one object. The
// four functions below work the same way.
RunState& TheRunState() {
  static RunState state;
  return state;
}

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

AreaTable& TheAreaTable() {
  static AreaTable table;
  return table;
}

TicRecord& CurrentTic() {
  static TicRecord record;
  return record;
}

RouteTarget& CurrentTarget() {
  static RouteTarget target;
  return target;
}

// Assigns into the existing objects, so references taken earlier stay valid and see the start
// values. The members of a Run are separate objects and keep theirs.
void ResetRunRecords() {
  TheRunState() = RunState{};
  TheSettings() = Settings{};
  TheAreaTable() = AreaTable{};
  CurrentTic() = TicRecord{};
  CurrentTarget() = RouteTarget{};
}

}  // namespace ferrow
