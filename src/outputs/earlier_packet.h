// A reply packet an earlier run left that the BBS has not taken yet: it is
// kept under a numbered name beside it before a new packet is made, so that
// no run's announcements are lost.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"
#include "settings/settings.h"

namespace ferrow {

// The numbered names a kept packet may take: <BBSID>.r01 to .r99.
constexpr int kKeptPacketNumbers = 99;

// The kept packet's name for number (1 to kKeptPacketNumbers): the reply
// packet's name with .rNN for .rep.
std::string KeptPacketName(const Settings& settings, int number);

// When the reply packet (ReplyPacketName) exists, renames it to the first
// free kept packet's name and gives that name's host path; gives nullopt
// when there is none. Raises 58 when every kept name is taken (the packet
// stays), and the errors of the rename.
std::optional<std::string> KeepEarlierPacket(Files& files,
                                             const Settings& settings);

}  // namespace ferrow
