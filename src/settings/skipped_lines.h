// Lines of ferrow.cfg and ferrow.bbs that look like a key but that the
// readers skip, and what the configuration check tells the sysop about them.
#pragma once

#include <string>
#include <string_view>

namespace ferrow {

// For a line that gives no key of ferrow.cfg but looks like one (another
// case, blanks around the key or before "=", a byte-order mark, or a key of
// ferrow.bbs): what is wrong and how to write it. Empty for any other line.
std::string SkippedSettingLine(std::string_view line);
// The same for ferrow.bbs: another case or spacing ("Area5=", "File  Area
// 1="), a slot outside 1 to 99 ("Area 100="), no slot at all, a byte-order
// mark, or a key of ferrow.cfg.
std::string SkippedAreaLine(std::string_view line);

}  // namespace ferrow
