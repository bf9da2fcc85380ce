// The exit statuses of the program, each with what it tells the caller.
#pragma once

namespace ferrow {

// The run finished and the reply packet was made, or there was nothing to
// do.
constexpr int kExitDone = 0;
// A fatal stop; the error log and the standard error say why.
constexpr int kExitFatal = 1;
// The command line cannot be followed: an unknown option, a stray argument,
// or a -C directory that cannot be entered. Nothing was read or written.
constexpr int kExitUsage = 2;
// The finish stage ran, but no reply packet was made; the message stays.
constexpr int kExitNoPacket = 3;
// Another run holds the start directory; nothing was done.
constexpr int kExitAnotherRun = 75;
// An emergency stop during a reaction to an error.
constexpr int kExitEmergency = 255;

}  // namespace ferrow
