// Returns every process-wide record to its start state; tests run many runs in
// one process.
#pragma once

namespace ferrow {

void ResetRunRecords();

}  // namespace ferrow
