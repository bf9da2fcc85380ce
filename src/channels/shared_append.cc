/*
 * Pairs a buffer, which keeps pending bytes and the column, with a sink that tracks the file's end
 * and what it was handed since the last mark. Undoing drops the pending bytes first, then has the
 * sink restore the file. A new Mark makes the sink forget earlier writes, so older points no
 * longer serve.
 */
#include "channels/shared_append.h"

#include <optional>
#include <string>
#include <utility>

#include "text/run_error.h"

namespace ferrow {

SharedAppend::SharedAppend(std::unique_ptr<HostFile> file)
    : BufferedOutput(std::make_unique<SharedAppendFile>(std::move(file))) {}

SharedAppend::Point SharedAppend::Mark() {
  RequireOpen();
  // Bytes still pending at the sink's mark would count as written after it and be taken back too.
  WriteOut();
  Point point = File().Mark();
  point.column = column();
  return point;
}

bool SharedAppend::GoBackTo(const Point& point) {
  RequireOpen();
  DropPending(point.column);
  return File().TakeBack(point);
}

void SharedAppend::CutBackTo(std::uint64_t length) {
  RequireOpen();
  DropPending(0);
  File().CutBackTo(length);
}

void SharedAppend::WriteThrough(const Point& point) {
  RequireOpen();
  HandPendingOr([&](const RunError& error) -> std::optional<RunError> {
    // Runs before the error is raised, so the caller finds the file already restored.
    if (GoBackTo(point)) return std::nullopt;
    RunError kept = error;
    const std::string left =
        "what was written of it stays, since another program wrote after it";
    kept.With(error.detail().empty() ? left : error.detail() + "; " + left);
    return kept;
  });
}

void SharedAppend::Reopen() {
  RestartColumn();
  File().FindEndAgain();
}

bool SharedAppend::IsEntry(const FileStatus& status) const {
  return IsOpen() && File().IsEntry(status);
}

bool SharedAppend::HoldsAt(std::uint64_t offset, std::string_view bytes) {
  return File().HoldsAt(offset, bytes);
}

bool SharedAppend::Holds(const FileStatus& status) const {
  // The sink compares lengths by handed-over bytes only, so pending ones must rule out a match
  // here.
  return IsOpen() && !HasPending() && File().Holds(status);
}

}  // namespace ferrow
