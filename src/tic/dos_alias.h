// DOS aliases: the 8.3 names a DOS system gave a long file name, and what
// keeps a long name from being carried under one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ferrow {

// The most bytes a long file name may hold.
inline constexpr std::size_t kMostLongNameBytes = 255;
// The highest number an alias may carry: a stem of one character, ~ and six
// digits.
inline constexpr int kMostAliasNumber = 999999;

// True for a byte a DOS file name may hold: a letter, a digit, one of
// ! # $ % & ' ( ) - @ ^ _ ` { } ~, or any byte from 0x80 up.
bool IsDosNameByte(char c);
// Why a long file name cannot be carried under an alias, in the
// sysop's words ("a directory part", "a control byte", "longer than 255
// bytes", ...); empty when it can. A long name holds no drive or directory
// part, no control byte, none of " * < > ? |, is not "." or "..", is up to
// 255 bytes and keeps at least one DOS name byte before its last dot.
std::string_view LongNameProblem(std::string_view name);
// The alias with the number (1 to kMostAliasNumber): the DOS name bytes of
// the part before the last dot (every dot in it dropped), upper case, as
// many of them as leave room for ~ and the number within 8 (6 with ~1 to
// ~9, 5 with ~10 to ~99, ...); then, when the part after the last dot holds
// DOS name bytes, a dot and the first 3 of them, upper case.
// "LongFileName-Tools-1.2.zip" with 1 gives "LONGFI~1.ZIP".
std::string DosAlias(std::string_view longName, int number);

}  // namespace ferrow
