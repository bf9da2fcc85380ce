// ListingEdit: what placing a ticket's file does to its area's listing, so
// that the placement can order the listing's change with the file's move and
// undo it when the move fails. The listing's lines themselves are written
// by outputs/ (AreaListingEdit).
#pragma once

#include <cstdint>

namespace ferrow {

class ListingEdit {
 public:
  virtual ~ListingEdit() = default;

  // Opens the listing; gives the offset where the ticket's line goes.
  virtual std::uint64_t LineOffset() = 0;
  // Appends the ticket's line, handed to the file at once.
  virtual void AppendLine() = 0;
  // Takes the listing's lines of the ticket's file name out and puts the
  // ticket's line in, rewritten beside the listing and put in its place in
  // one step; appends the line when no line names the file.
  virtual void ReplaceLines() = 0;
  // Puts the listing back as it was before the change. Gives false when an
  // appended line had to stay, since another program wrote after it.
  virtual bool Undo() = 0;
  // Removes what the change left beside the listing and writes the listing
  // out.
  virtual void Close() = 0;
};

}  // namespace ferrow
