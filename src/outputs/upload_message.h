// The upload message: one QWK reply message on channel 7 that announces the
// files of a run, written as header, one entry per ticket, and closing.
#pragma once

#include <string>

#include "channels/channels.h"
#include "os/clock.h"
#include "settings/settings.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {

// QWKDIR trimmed, BBSID trimmed and ".msg": the name the pack and delete
// commands use.
std::string MessageFileName(const Settings& settings);
// QWKDIR trimmed, BBSID trimmed and ".rep": the reply packet's name.
std::string ReplyPacketName(const Settings& settings);

// Creates (or empties) the message file as channel 7 for output. The name is
// QWKDIR trimmed, BBSID padded and ".msg"; the blanks before the dot are not
// part of a name, so it is the file of MessageFileName(). Raises the open
// errors of Channels::Open (55, 64, 68, 70, 75, 76, ...).
void CreateUploadMessage(Channels& channels, const Settings& settings);

// Writes the BBSID block and the 128-byte message header (conference, date
// and time, REPLY, the first 25 characters of UPLOADER, SUBJECT, blanks where
// the block count goes, the active mark 225, six blanks), then HEADER trimmed
// and two line marks 227. No line end. Raises 61, 57.
void WriteMessageHeader(BufferedOutput& message, const Settings& settings,
                        const Clock& clock);
// Writes the ticket's line of the message text: a blank, the file name
// padded to 12 (its control bytes blanks, BlankControlBytes), eight blanks, "In
// Area: ", the target's file area trimmed, three blanks, its comment trimmed,
// byte 227. Raises 61, 57.
void WriteMessageEntry(BufferedOutput& message, const TicRecord& tic,
                       const RouteTarget& target);
// Writes the closing text (227, CLOSER, 227, blank 254 blank, TAGLINE, blank
// 254, 227 "---" 227), pads the message with blanks to a whole 128-byte block
// and puts the number of blocks after the BBSID block into header offsets
// 116-121. Writes no line end. Raises 61, 57.
void WriteMessageClosing(BufferedOutput& message, const Settings& settings);

}  // namespace ferrow
