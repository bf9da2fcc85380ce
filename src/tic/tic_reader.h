// Reading a ticket's area tag, file name, description, the claims it makes
// about its received file, and who sent it to whom.
#pragma once

#include "channels/channels.h"
#include "tic/tic_record.h"

namespace ferrow {

// Reads the ticket open on channel 1 into the record, which starts blank,
// and closes channel 1. A line counts as an Area, File, Desc, Size or Crc
// line when the word before its first blank or tab (the whole line when it
// has none) is that keyword in any case; its value is the text after the
// keyword and one separator. Area, File and Desc are stored cut to their
// fields' widths, and the Area and File values also whole, trailing blanks
// dropped. When the File value is blank, the last Lfile or Fullname line's
// value is taken as the File value. A Size value of 1 to 10 decimal digits and
// a Crc value of 1 to 8 hexadecimal digits in any case, blanks and tabs at
// both ends dropped, are claims; any other value makes none. For every
// keyword the last line wins, even one that makes no claim. When no Desc
// line has text after trimming, the first LDesc line with text is the
// description, cut as Desc is; either kind of line with text marks the
// record as describedByTicket. The last Replaces line's value, blanks and
// tabs at both ends dropped, is the pattern of the files it replaces; the
// last From, Pw and To lines' values, the same way, name the sender, its
// password and the system the ticket is for. Raises the errors of reading a
// line.
void ReadTicket(Channels& channels, TicRecord& record);

}  // namespace ferrow
