// Text operations on byte strings; bytes are never converted.
#pragma once

#include <string>
#include <string_view>

namespace ferrow {

// Text without its trailing blanks (0x20 only; a tab or NUL stops it).
std::string TrimRight(std::string_view text);
// The same bytes as TrimRight, as a view of text.
std::string_view TrimRightView(std::string_view text);
// Letters a to z become A to Z; every other byte is unchanged.
std::string UpperCase(std::string_view text);
// True when a and b are the same text once both are in upper case, without
// making either.
bool SameUpperCase(std::string_view a, std::string_view b);
// The first n bytes. Raises 5 for a negative n.
std::string LeftPart(std::string_view text, long n);
// The last n bytes. Raises 5 for a negative n.
std::string RightPart(std::string_view text, long n);
// At most n bytes from the 1-based position start. Raises 5 for start < 1 or
// a negative n.
std::string MidPart(std::string_view text, long start, long n);
// n copies of byte b. Raises 5 for a negative n.
std::string RepeatByte(long n, unsigned char b);
// The number form: sign position (blank or "-"), the digits, one blank.
std::string NumberText(long long n);
// The text between double quotes, as a message shows a value: a control
// byte that would not show is written escaped, a tab as \t, a carriage
// return as \r, a line feed as \n, any other as \xHH.
std::string QuotedText(std::string_view text);
// True for a byte that is no character: below 0x20, and 0x7F.
bool IsControlByte(char c);
// A value from outside as an output file carries it: every control byte a
// blank, every other byte (those from 0x80 up, of code page 437, too)
// unchanged, so that a DOS caller's terminal never meets an escape code.
std::string BlankControlBytes(std::string_view text);
// Text for the standard error, where outside bytes must not act on the
// terminal: printable ASCII (0x20 to 0x7E) unchanged, a tab as \t, every
// other byte (control bytes and those from 0x80 up, which are code page 437
// and would garble a UTF-8 terminal) as \xHH.
std::string EscapedText(std::string_view text);

}  // namespace ferrow
