// Reading a ticket's area tag, file name and description.
#pragma once

#include "text/text_channel.h"
#include "tic/tic_record.h"

namespace ferrow {

// Reads the ticket open on channel 1 into the record, which starts blank,
// and closes channel 1. A line counts as an Area, File or Desc line when the
// word before its first blank or tab (the whole line when it has none) is
// that keyword in any case; its value starts in column 6, cut to the field's
// width; the last occurrence wins. Raises the errors of reading a line.
void ReadTicket(Channels& channels, TicRecord& record);

}  // namespace ferrow
