#include "run/area_failure.h"

namespace ferrow {

namespace {

// The system's reason at the end of a failure's detail ("...: Read-only file
// system"), or the number's standard message.
std::string ReasonOf(const RunError& error) {
  const std::string& detail = error.detail();
  const std::size_t colon = detail.rfind(": ");
  if (colon == std::string::npos) return StandardMessage(error.number());
  return detail.substr(colon + 2);
}

}  // namespace

std::optional<std::string> AreaProblemOf(const RunError& error, WayStep step,
                                         bool areaWritable) {
  if (step == WayStep::kOther) return std::nullopt;
  const ErrorNumber number = error.number();
  // A directory missing, refused or read-only, or a listing that is not a
  // file of its own; what else fails (the host's limits, a device's fault)
  // is no one area's.
  const bool refused = number == kPermissionDenied ||
                       number == kPathFileAccessError ||
                       number == kPathNotFound;
  if (number != kDiskFull && !refused) return std::nullopt;
  // A move refused may be the inbound directory's.
  if (step == WayStep::kMove && refused && areaWritable) return std::nullopt;
  return ReasonOf(error);
}

}  // namespace ferrow
