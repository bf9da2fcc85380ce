// End-to-end runs over tickets made to harm: File values that name DOS
// devices, set-aside names taken beforehand so that no ticket can be set
// aside, and control bytes in a ticket's values and name, which must never
// reach a DOS caller's terminal through an output file or the sysop's
// terminal through the standard error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/expected_lines.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

std::string TicketBytes(const std::string& area, const std::string& file,
                        const std::string& description) {
  return "Area " + area + "\r\nFile " + file + "\r\nDesc " + description +
         "\r\n";
}

// The lines of a text that contain the part.
std::vector<std::string> LinesWith(const std::string& text,
                                   const std::string& part) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find(part) != std::string::npos) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// True when no byte of the text is a control byte other than those of CR LF
// line ends.
bool OnlyLineEndsAreControlBytes(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const bool lineEnd =
        (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ||
        (byte == '\n' && at > 0 && text[at - 1] == '\r');
    if ((byte < 0x20 || byte == 0x7F) && !lineEnd) return false;
  }
  return true;
}

// True when every byte of the standard error is printable ASCII or the line
// feed that ends a line.
bool StandardErrorIsPrintable(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c != '\n' && (byte < 0x20 || byte >= 0x7F)) return false;
  }
  return true;
}

// Names that every set-aside ticket EVIL.TIC could take are held by files
// that another program put into the inbound directory: the ticket to be set
// aside stays where it is, once noted and once named, and the run places
// the good ticket and ends as usual.
TEST(HostileTickets, TakenSetAsideNamesNeverStopTheRun) {
  TempTree tree;
  WriteStandardSetup(tree);
  tree.Write("IN/EVIL.bad", "taken");
  for (int i = 1; i <= 99; ++i) {
    tree.Write("IN/EVIL.b" + std::string(i < 10 ? "0" : "") + std::to_string(i),
               "taken");
  }
  const std::string evil = TicketBytes("UTILS", "NUL", "the null device");
  tree.Write("IN/EVIL.TIC", evil);
  tree.Write("IN/GOOD.TIC", TicketBytes("UTILS", "FOO.ZIP", "A good file"));
  tree.Write("IN/FOO.ZIP", "foo");

  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "ferrow: left C:\\IN\\EVIL.TIC where it is: EVIL.bad and EVIL.b01 "
            "to EVIL.b99 are all taken; it was to be set aside: bad file name "
            "NUL (a DOS device name)\n");
  EXPECT_EQ(tree.Read("IN/EVIL.TIC"), evil);
  EXPECT_EQ(tree.Read("IN/EVIL.bad"), "taken");
  EXPECT_EQ(tree.Read("IN/EVIL.b99"), "taken");
  EXPECT_FALSE(tree.Exists("IN/GOOD.TIC"));
  EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
  EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
            ListingLine("FOO.ZIP", "A good file"));
  EXPECT_EQ(tree.Read("FERROW/TICKS.LOG"),
            kLogStart + LogLine("UTILS", "NUL", "the null device") +
                NoteLine("NUL", ": Set-aside names all taken") +
                LogLine("UTILS", "FOO.ZIP", "A good file") + kLogRule);
}

// Each File value that names a DOS device is set aside as a bad file name
// and never placed; names that only look like one are placed.
TEST(HostileTickets, DosDeviceNamesAreNeverPlaced) {
  struct Case {
    const char* file;
    bool device;
  };
  const Case cases[] = {
      {"CON", true},       {"CON.ZIP", true},  {"nul.txt", true},
      {"Com1.zip", true},  {"CLOCK$", true},   {"LPT9.ARJ", true},
      {"CONS.ZIP", false}, {"COM10", false},   {"LPT0", false},
      {"NULL.TXT", false}, {"COM.ZIP", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempTree tree;
    WriteStandardSetup(tree);
    tree.Write("IN/A.TIC", TicketBytes("UTILS", c.file, "desc"));
    tree.Write(std::string("IN/") + c.file, "sent");
    const FerrowResult r = RunFerrow(tree);
    EXPECT_EQ(r.status, 0) << r.err;
    if (c.device) {
      EXPECT_EQ(r.err, std::string("ferrow: set aside C:\\IN\\A.TIC as A.bad: "
                                   "bad file name ") +
                           c.file + " (a DOS device name)\n");
      EXPECT_TRUE(tree.Exists("IN/A.bad"));
      EXPECT_EQ(tree.Read(std::string("IN/") + c.file), "sent");
      EXPECT_FALSE(tree.Exists(std::string("FILES/UTIL/") + c.file));
      EXPECT_FALSE(tree.Exists("FILES/UTIL/UTILS.bbs"));
    } else {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(tree.Read(std::string("FILES/UTIL/") + c.file), "sent");
    }
  }
}

// A description with ANSI escape codes, a tab and DEL, and an area tag with
// an escape byte: every output file shows each control byte as a blank and
// keeps the code page 437 bytes of the description and the file name; the
// standard error shows the area tag's bytes escaped.
TEST(HostileTickets, ControlBytesOfATicketAreBlanksInEveryOutput) {
  TempTree tree;
  WriteStandardSetup(tree, "BULL=C:\\FERROW\\NEWFILES.BBS\r\n");
  const std::string name = "CAF\x82.ZIP";  // 0x82: e acute in code page 437
  const std::string description =
      "\x1B[2J\x1B[0;59;\"DEL *.*\";13p\tNew \xB0\x7F!";
  const std::string shown = " [2J [0;59;\"DEL *.*\";13p New \xB0 !";
  tree.Write("IN/GOOD.TIC", TicketBytes("UTILS", name, description));
  tree.Write("IN/" + name, "cafe");
  tree.Write("IN/ZAP.TIC", TicketBytes("NO\x1BSUCH", "Z.ZIP", "bell\x07"));
  tree.Write("IN/Z.ZIP", "z");

  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(tree.Read("FILES/UTIL/" + name), "cafe");
  EXPECT_EQ(r.err,
            "ferrow: set aside C:\\IN\\ZAP.TIC as ZAP.bad: unknown area "
            "NO\\x1BSUCH\n");

  const std::string listing = tree.Read("FILES/UTIL/UTILS.bbs");
  const std::string log = tree.Read("FERROW/TICKS.LOG");
  const std::string bulletin = tree.Read("FERROW/NEWFILES.BBS");
  const std::string message = tree.Read("QWK/MYBBS.rep");
  const std::string scan = tree.Read("FERROW/runlater.txt");
  EXPECT_EQ(listing, ListingLine(name, shown));
  EXPECT_EQ(log, kLogStart + LogLine("UTILS", name, shown) +
                     LogLine("NO SUCH", "Z.ZIP", "bell ") +
                     NoteLine("Z.ZIP", ": Unknown area NO SUCH") + kLogRule);
  EXPECT_NE(
      bulletin.find("@0B@" + Pad(name, 12) + "       @0D@" + shown + "\r\n"),
      std::string::npos)
      << bulletin;
  EXPECT_NE(message.find(" " + Pad(name, 12) +
                         "        In Area: 12   "
                         "Utilities\xE3"),
            std::string::npos);
  EXPECT_EQ(scan, "C:\\FILES\\UTIL\\" + Pad(name, 12) + "\r\n");
  const struct {
    const char* name;
    const std::string& bytes;
  } outputs[] = {
      {"listing", listing},   {"log", log},
      {"bulletin", bulletin}, {"message", message},
      {"scan list", scan},    {"batch", tree.Read("FERROW/fermsg.bat")}};
  for (const auto& output : outputs) {
    SCOPED_TRACE(output.name);
    EXPECT_TRUE(OnlyLineEndsAreControlBytes(output.bytes));
  }
}

// Tickets named with control bytes: a name the name rules refuse (an escape
// code and a line feed) is left untouched, and one they let through (DEL)
// is handled; on the standard error both names stand escaped, each notice
// on one line of its own.
TEST(HostileTickets, TicketNamesWithControlBytesAreShownEscaped) {
  TempTree tree;
  WriteStandardSetup(tree);
  const std::string refused = "\x1B[2J\n.TIC";
  tree.Write("IN/" + refused, TicketBytes("UTILS", "FOO.ZIP", "desc"));
  tree.Write("IN/A\x7F.TIC", TicketBytes("NOSUCH", "FOO.ZIP", "desc"));
  tree.Write("IN/FOO.ZIP", "foo");

  const FerrowResult r = RunFerrow(tree);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(StandardErrorIsPrintable(r.err)) << r.err;
  EXPECT_EQ(LinesWith(r.err, "untouched"),
            std::vector<std::string>{
                "ferrow: left C:\\IN\\\\x1B[2J\\x0A.TIC untouched: the name "
                "rules refuse its name"});
  EXPECT_EQ(LinesWith(r.err, "set aside"),
            std::vector<std::string>{
                "ferrow: set aside C:\\IN\\A\\x7F.TIC as A\\x7F.bad: unknown "
                "area NOSUCH"});
  EXPECT_EQ(LinesWith(r.err, "ferrow: ").size(), 2u) << r.err;
  EXPECT_TRUE(tree.Exists("IN/" + refused));
  EXPECT_TRUE(tree.Exists("IN/A\x7F.bad"));
  EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "foo");
}

}  // namespace
}  // namespace ferrow
