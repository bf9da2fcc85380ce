// Feeds arbitrary ferrow.lfn contents to the reader of the aliases a run
// keeps, and the same bytes as a long name to the alias rules: every line
// with two tabs is found again by its area and long name and by its area and
// alias; an alias added is appended after the complete lines before the
// first Ctrl-Z, a cut last line and what follows the text cut off, and read
// back by the next run; a long name the rules carry
// gets an 8.3 alias of DOS name bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/memory_files.h"
#include "tic/alias_file.h"
#include "tic/dos_alias.h"

namespace {

constexpr char kTarget[] = "alias file";
constexpr char kArea[] = "C:\\FILES\\UTIL\\UTILS.bbs";

void Require(bool holds, const char* what) {
  ferrow::FuzzRequire(kTarget, holds, what);
}

// Every line with two tabs is found again; the lines are taken from the
// last, so that a line found later for the same key is the one kept.
void CheckLines(std::string_view bytes, const ferrow::AliasFile& aliases) {
  std::size_t at = 0;
  for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
       at = end + 1, end = bytes.find('\n', at)) {
    std::string_view line = bytes.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t second = line.rfind('\t');
    if (second == std::string_view::npos || second == 0) continue;
    const std::size_t first = line.rfind('\t', second - 1);
    if (first == std::string_view::npos) continue;
    const std::string_view area = line.substr(0, first);
    const std::string_view alias = line.substr(first + 1, second - first - 1);
    const std::string_view longName = line.substr(second + 1);
    Require(aliases.AliasOf(area, longName) != nullptr,
            "a line's long name not found");
    Require(aliases.LongNameOf(area, alias) != nullptr,
            "a line's alias not found");
  }
}

void CheckAdded(std::string_view bytes) {
  ferrow::MemoryFiles& memory = ferrow::TheMemoryFiles();
  memory.system.Put(ferrow::kAliasFileName, std::string(bytes));
  {
    ferrow::Channels channels{memory.files};
    ferrow::AliasFile aliases{channels};
    aliases.Start();
    CheckLines(bytes.substr(0, bytes.find('\x1A')), aliases);
    aliases.Add(kArea, "LONGFI~9.ZIP", "LongFileName-Fuzz.zip");
    aliases.Close();
  }
  const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
  const std::size_t complete = text.rfind('\n');
  const std::string kept(
      text.substr(0, complete == std::string_view::npos ? 0 : complete + 1));
  const std::string line =
      std::string(kArea) + "\tLONGFI~9.ZIP\tLongFileName-Fuzz.zip\r\n";
  Require(memory.system.Get(ferrow::kAliasFileName) == kept + line,
          "an added alias not appended after the complete lines of the text");
  ferrow::Channels channels{memory.files};
  ferrow::AliasFile next{channels};
  next.Start();
  const std::string* alias = next.AliasOf(kArea, "LONGFILENAME-FUZZ.ZIP");
  Require(alias != nullptr && *alias == "LONGFI~9.ZIP",
          "an added alias not read back");
}

bool IsAliasByte(char c) {
  return ferrow::IsDosNameByte(c) && !(c >= 'a' && c <= 'z');
}

void CheckAlias(std::string_view longName) {
  if (!ferrow::LongNameProblem(longName).empty()) return;
  for (const int number : {1, 10, ferrow::kMostAliasNumber}) {
    const std::string alias = ferrow::DosAlias(longName, number);
    const std::string tail = "~" + std::to_string(number);
    const std::size_t dot = alias.find('.');
    const std::string stem = alias.substr(0, dot);
    Require(
        stem.size() <= 8 && stem.size() > tail.size() && stem.ends_with(tail),
        "an alias stem of other than 8.3 form");
    Require(std::all_of(stem.begin(), stem.end() - tail.size(), IsAliasByte),
            "an alias stem byte DOS names refuse");
    if (dot == std::string::npos) continue;
    const std::string extension = alias.substr(dot + 1);
    Require(!extension.empty() && extension.size() <= 3 &&
                std::all_of(extension.begin(), extension.end(), IsAliasByte),
            "an alias extension of other than 8.3 form");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckAdded(bytes);
  CheckAlias(bytes);
  return 0;
}
