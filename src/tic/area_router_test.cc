#include "tic/area_router.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <thread>

#include "os/file_system.h"
#include "platform/files.h"
#include "settings/area_table.h"
#include "testing/drive_mapping.h"
#include "testing/faulty_file_system.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"
#include "text/fixed_field.h"
#include "text/run_error.h"
#include "text/text_ops.h"
#include "tic/area_index.h"
#include "tic/route_target.h"
#include "tic/tic_record.h"

namespace ferrow {
namespace {

// A ticket's file name as the ticket reader stores it.
FixedField FileName(const std::string& name) {
  TicRecord tic;
  tic.fileName.Store(name);
  return tic.fileName;
}

// A ticket with Area and File values as the reader stores them: cut to their
// fields and kept whole.
TicRecord Ticket(const std::string& area, const std::string& file) {
  TicRecord tic;
  tic.areaTag.Store(area);
  tic.areaValue = area;
  tic.fileName.Store(file);
  tic.fileValue = file;
  return tic;
}

AreaSlot Slot(const std::string& tag, const std::string& path) {
  AreaSlot slot;
  slot.tag.Store(tag);
  slot.comment.Store("Utilities");
  slot.path.Store(path);
  slot.fileArea.Store("12");
  return slot;
}

TEST(FindSlot, ComparesWholeTagsWithoutRegardToCase) {
  struct Case {
    const char* name;
    std::string ticketTag;
    int expected;
  };
  const Case cases[] = {
      {"exact", "UTILS", 2},
      {"other case", "utils", 2},
      {"lower slot wins over same tag", "GAMES", 1},
      {"leading blank must match", " NEW", 3},
      {"without the blank", "NEW", 0},
      {"no slot", "OTHER", 0},
      {"blank tag never matches blank slots", "", 0},
  };
  AreaTable table;
  table.slots[0].tag.Store("games");
  table.slots[1].tag.Store("UTILS");
  table.slots[2].tag.Store(" NEW");
  table.slots[3].tag.Store("GAMES");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TicRecord tic;
    tic.areaTag.Store(c.ticketTag);
    EXPECT_EQ(FindSlot(AreaIndex(table), tic.areaTag), c.expected);
  }
}

TEST(FindTicketSlot, AnAreaValueLongerThanATagMatchesNoSlot) {
  struct Case {
    const char* name;
    std::string area;
    int expected;
  };
  const Case cases[] = {
      {"8 characters", "HAMRADIO", 1},
      {"8 characters in another case", "hamradio", 1},
      {"9 characters whose first 8 are a tag", "HAMRADIO_", 0},
      {"another echo of the same first 8", "HAMRADIO_SW", 0},
      {"short tag", "NET", 2},
      {"blank", "", 0},
  };
  AreaTable table;
  table.slots[0].tag.Store("HAMRADIO");
  table.slots[1].tag.Store("NET");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindTicketSlot(AreaIndex(table), Ticket(c.area, "FOO.ZIP")),
              c.expected);
  }
}

// Network tags of any length are carried by a slot's Echo; its Area then
// only names the listing.
TEST(FindTicketSlot, ASlotWithAnEchoTakesTheWholeValueOnly) {
  struct Case {
    const char* name;
    std::string area;
    int expected;
  };
  const Case cases[] = {
      {"a long echo", "HAMRADIO_HW", 1},
      {"the echo in another case", "hamradio_hw", 1},
      {"blanks and brackets", "[HNET] INFO", 2},
      {"the echo's first part is not enough", "[HNET]", 0},
      {"longer than the echo", "HAMRADIO_HW2", 0},
      {"the Area of a slot with an Echo takes nothing", "HAMHW", 0},
      {"a slot without an Echo still matches its tag", "NET", 3},
      {"the first matching slot wins", "TQW_DEMOS", 4},
      {"blank", "", 0},
  };
  AreaTable table;
  table.slots[0].tag.Store("HAMHW");
  table.slots[0].echo.Store("HAMRADIO_HW");
  table.slots[1].tag.Store("HNETINFO");
  table.slots[1].echo.Store("[HNET] INFO   ");
  table.slots[2].tag.Store("NET");
  table.slots[3].tag.Store("DEMOS");
  table.slots[3].echo.Store("tqw_demos");
  table.slots[4].tag.Store("DEMOS2");
  table.slots[4].echo.Store("TQW_DEMOS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindTicketSlot(AreaIndex(table), Ticket(c.area, "FOO.ZIP")),
              c.expected);
  }
  // Tried by its tag alone, a slot with an Echo is passed over.
  EXPECT_EQ(FindSlot(AreaIndex(table), Ticket("HAMHW", "FOO.ZIP").areaTag), 0);
}

// Slots past the fifth route as the first five do, the first slot in
// number order that takes a ticket winning, by its tag or its Echo.
TEST(FindTicketSlot, TriesAllNinetyNineSlotsInNumberOrder) {
  struct Case {
    const char* name;
    std::string area;
    int expected;
  };
  const Case cases[] = {
      {"slot 6", "SIX", 6},
      {"slot 12", "twelve", 12},
      {"slot 99", "LAST", 99},
      {"an Echo before a tag", "MIXED", 20},
      {"a tag before an Echo", "ORDER", 40},
      {"a tag given twice", "DUP", 60},
      {"an Echo given twice", "LONG.ECHO.NAME", 80},
      {"no slot", "NONE", 0},
  };
  AreaTable table;
  table.slots[5].tag.Store("SIX");
  table.slots[11].tag.Store("TWELVE");
  table.slots[98].tag.Store("LAST");
  table.slots[19].tag.Store("MIXEDE");
  table.slots[19].echo.Store("mixed");
  table.slots[29].tag.Store("MIXED");
  table.slots[39].tag.Store("ORDER");
  table.slots[49].tag.Store("ORDERE");
  table.slots[49].echo.Store("ORDER");
  table.slots[59].tag.Store("DUP");
  table.slots[69].tag.Store("dup");
  table.slots[79].tag.Store("L1");
  table.slots[79].echo.Store("LONG.ECHO.NAME");
  table.slots[89].tag.Store("L2");
  table.slots[89].echo.Store("long.echo.name");
  const AreaIndex index(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindTicketSlot(index, Ticket(c.area, "FOO.ZIP")), c.expected);
  }
}

// The index gives what trying the slots one by one gives, on tables whose
// tags and echoes repeat in other cases and whose echoes share tags' names.
TEST(FindTicketSlot, TheIndexAgreesWithTryingEachSlotInTurn) {
  const auto tryEach = [](const AreaTable& areas, const TicRecord& tic) {
    const std::string& value = tic.areaValue;
    if (value.empty()) return 0;
    for (int slot = 1; slot <= kAreaSlots; ++slot) {
      const AreaSlot& area = areas.slots[slot - 1];
      const bool takes =
          area.echo.Trimmed().empty()
              ? value.size() <= tic.areaTag.width() &&
                    SameUpperCase(area.tag.Padded(), tic.areaTag.Padded())
              : SameUpperCase(area.echo.Trimmed(), value);
      if (takes) return slot;
    }
    return 0;
  };
  const std::string names[] = {"A",           "a", "B",  "LONGER.NAME",
                               "longer.name", "",  " A", "ABCDEFGHI"};
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::size_t below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::size_t>((seed >> 16) % below);
  };
  for (int round = 0; round < 50; ++round) {
    AreaTable table;
    for (AreaSlot& slot : table.slots) {
      slot.tag.Store(names[next(std::size(names))]);
      if (next(3) == 0) slot.echo.Store(names[next(std::size(names))]);
    }
    const AreaIndex index(table);
    for (const std::string& area : names) {
      SCOPED_TRACE("round " + std::to_string(round) + ", area \"" + area +
                   "\"");
      const TicRecord tic = Ticket(area, "FOO.ZIP");
      EXPECT_EQ(FindTicketSlot(index, tic), tryEach(table, tic));
    }
  }
}

TEST(FindTicketProblem, TagFirstThenFileName) {
  struct Case {
    const char* name;
    int slot;
    std::string file;
    TicketOutcome expected;
  };
  const Case cases[] = {
      {"routable", 1, "FOO.ZIP", TicketOutcome::kNone},
      {"inner blank is fine", 1, "MY FILE.ZIP", TicketOutcome::kNone},
      {"no slot", 0, "FOO.ZIP", TicketOutcome::kUnknownArea},
      {"no slot and bad name", 0, "..", TicketOutcome::kUnknownArea},
      {"blank", 1, "", TicketOutcome::kBadFileName},
      {"dot", 1, ".", TicketOutcome::kBadFileName},
      {"backslash", 1, "A\\B.ZIP", TicketOutcome::kBadFileName},
      {"colon", 1, "C:B.ZIP", TicketOutcome::kBadFileName},
      {"question mark", 1, "B?.ZIP", TicketOutcome::kBadFileName},
      {"control byte", 1, "B\x01.ZIP", TicketOutcome::kBadFileName},
      {"DEL, which the outputs would show as a blank", 1, "B\x7F.ZIP",
       TicketOutcome::kBadFileName},
      {"code page 437 is fine", 1,
       "\x80"
       "BER.ZIP",
       TicketOutcome::kNone},
      {"bar", 1, "A|B", TicketOutcome::kBadFileName},
      {"12 characters", 1, "ABCDEFGH.ZIP", TicketOutcome::kNone},
      // A long name is carried under its alias, unless it is unsafe.
      {"13 characters", 1, "freedos-1.3-l", TicketOutcome::kNone},
      {"a long name whose first 12 are a name", 1, "freedos-1.3-lite.zip",
       TicketOutcome::kNone},
      {"a long name with bytes DOS names refuse", 1, "Tools [v1], a+b=c.zip",
       TicketOutcome::kNone},
      {"255 bytes", 1, std::string(251, 'a') + ".zip", TicketOutcome::kNone},
      {"256 bytes", 1, std::string(252, 'a') + ".zip",
       TicketOutcome::kBadFileName},
      {"a long name with a directory part", 1, "..\\LongFileName.zip",
       TicketOutcome::kBadFileName},
      {"a long name on a drive", 1, "C:LongFileName.zip",
       TicketOutcome::kBadFileName},
      {"a long name with a control byte", 1, "LongFile\x1BName.zip",
       TicketOutcome::kBadFileName},
      {"a long name with DEL", 1, "LongFile\x7FName.zip",
       TicketOutcome::kBadFileName},
      {"a long name with a wildcard", 1, "LongFile*Name.zip",
       TicketOutcome::kBadFileName},
      {"a long name of a device", 1, "CON.LongExtension",
       TicketOutcome::kBadFileName},
      {"a long ticket's name", 1, "LongTicketName.tic",
       TicketOutcome::kBadFileName},
      {"a long name whose alias is a ticket's", 1, "LongTicketName.ticket",
       TicketOutcome::kBadFileName},
      {"a long name of dots and blanks", 1, ". . . . . . .zip",
       TicketOutcome::kBadFileName},
      {"no slot and long name", 0, "freedos-1.3-lite.zip",
       TicketOutcome::kUnknownArea},
      {"a ticket's name", 1, "A.TIC", TicketOutcome::kBadFileName},
      {"a ticket's name in another case", 1, "news.Tic",
       TicketOutcome::kBadFileName},
      {"only an extension", 1, ".tic", TicketOutcome::kBadFileName},
      {"no slot and a ticket's name", 0, "A.TIC", TicketOutcome::kUnknownArea},
      {"a longer extension", 1, "README.TICX", TicketOutcome::kNone},
      {"not the last extension", 1, "NEWS.TIC.ZIP", TicketOutcome::kNone},
      {"TIC without a dot", 1, "TIC", TicketOutcome::kNone},
      {"TIC as the name", 1, "TIC.ZIP", TicketOutcome::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindTicketProblem(c.slot, Ticket("UTILS", c.file)), c.expected);
  }
}

// No DOS program opens a device's name as a file, whatever its case or
// extension; names that only begin like one, or number one wrongly, are
// files.
TEST(FindTicketProblem, ADosDeviceNameIsABadFileName) {
  struct Case {
    const char* file;
    bool device;
  };
  const Case cases[] = {
      {"CON", true},        {"PRN", true},        {"AUX", true},
      {"NUL", true},        {"CLOCK$", true},     {"COM1", true},
      {"COM9", true},       {"LPT1", true},       {"LPT9", true},
      {"CON.ZIP", true},    {"nul.txt", true},    {"Com1.zip", true},
      {"clock$.arj", true}, {"lpt3.", true},      {"CON .ZIP", true},
      {"Prn.Tar.Gz", true}, {"CONS.ZIP", false},  {"COM10", false},
      {"LPT0", false},      {"NULL.TXT", false},  {"COM.ZIP", false},
      {"XCON.ZIP", false},  {"CLOCK.ZIP", false}, {"ZIP.CON", false},
      {"AUX1", false},      {"COM0.ZIP", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(IsDeviceName(c.file), c.device);
    EXPECT_EQ(FindTicketProblem(1, Ticket("UTILS", c.file)),
              c.device ? TicketOutcome::kBadFileName : TicketOutcome::kNone);
  }
}

TEST(TargetName, PathAndFileNameTrimmedAndJoinedAsTheyAre) {
  struct Case {
    const char* name;
    std::string path;
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"directory path", "C:\\FILES\\UTIL\\", "foo.zip",
       "C:\\FILES\\UTIL\\foo.zip"},
      // Without the final backslash the file lands beside the directory.
      {"no final backslash", "C:\\FILES\\UTIL", "FOO.ZIP",
       "C:\\FILES\\UTILFOO.ZIP"},
      {"full-width fields", "C:\\A2345678\\B23456789\\C2\\", "ABCDEFGH.ZIP",
       "C:\\A2345678\\B23456789\\C2\\ABCDEFGH.ZIP"},
      {"blank path", "", "FOO.ZIP", "FOO.ZIP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TargetName(Slot("UTILS", c.path), FileName(c.file)), c.expected);
  }
}

TEST(RouteTo, CopiesTheSlotAndNamesItsListingAfterTheTag) {
  AreaSlot slot = Slot("Utils", "c:\\files\\util\\");
  slot.comment.Store("Handy tools for the sysop");
  slot.fileArea.Store("7");
  RouteTarget target;
  RouteTo(slot, target);
  EXPECT_EQ(target.comment.Padded(), Pad("Handy tools for the sysop", 28));
  EXPECT_EQ(target.fileArea.Padded(), "7  ");
  EXPECT_EQ(target.path.Padded(), Pad("c:\\files\\util\\", 25));
  // Spelled as the table spells it; the batch upper-cases it.
  EXPECT_EQ(target.listingName, "c:\\files\\util\\Utils.bbs");

  // A tag with a leading blank keeps it; the padding of both goes. Filled
  // again, the target keeps nothing of the slot before.
  AreaSlot blank = Slot(" NEW", "D:\\NEW\\");
  blank.comment.Store("New");
  blank.fileArea.Store("3");
  RouteTo(blank, target);
  EXPECT_EQ(target.listingName, "D:\\NEW\\ NEW.bbs");
  EXPECT_EQ(target.comment.Padded(), Pad("New", 28));
  EXPECT_EQ(target.fileArea.Padded(), "3  ");
  EXPECT_EQ(target.path.Padded(), Pad("D:\\NEW\\", 25));
}

// The checks made on real files before a routed ticket is deleted.
TEST(RoutedTicketChecks, ReceivedFileTargetPlaceAndTakenName) {
  TempTree tree;
  tree.MakeDirectory("OTHER");
  DriveMapping driveD('D', tree.Path("OTHER"));
  tree.Write("IN/foo.zip", "f");
  tree.Write("IN/taken.zip", "t");
  tree.MakeDirectory("IN/DIR.ZIP");
  tree.Write("FILES/UTIL/TAKEN.ZIP", "t");
  tree.Enter("IN");

  struct Case {
    const char* name;
    std::string path;
    std::string file;
    std::string receivedFile;  // the entry it finds, below the tree; "": none
    int place;                 // number FindTarget raises, 0 for none
    std::string target;        // the name it gives, below the tree
    bool taken;
  };
  const Case cases[] = {
      {"routable in any case", "C:\\FILES\\UTIL\\", "FOO.ZIP", "IN/foo.zip", 0,
       "FILES/UTIL/FOO.ZIP", false},
      {"file not yet received", "C:\\FILES\\UTIL\\", "LATE.ZIP", "", 0,
       "FILES/UTIL/LATE.ZIP", false},
      {"a directory is found, to be refused as no regular file",
       "C:\\FILES\\UTIL\\", "DIR.ZIP", "IN/DIR.ZIP", 0, "FILES/UTIL/DIR.ZIP",
       false},
      {"target taken in another case", "C:\\FILES\\UTIL\\", "taken.zip",
       "IN/taken.zip", 0, "FILES/UTIL/TAKEN.ZIP", true},
      {"missing directory", "C:\\NOWHERE\\", "FOO.ZIP", "IN/foo.zip",
       kPathNotFound, "", false},
      {"another drive", "D:\\", "FOO.ZIP", "IN/foo.zip", 0, "OTHER/FOO.ZIP",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AreaSlot slot = Slot("UTILS", c.path);
    const FixedField file = FileName(c.file);
    const DosPath received = FindReceivedFile(tree.files(), file);
    EXPECT_EQ(received.exists, !c.receivedFile.empty());
    if (received.exists) {
      EXPECT_EQ(received.hostPath, tree.Path(c.receivedFile));
    }
    DosPath target;
    EXPECT_EQ(
        RaisedNumber([&] { target = FindTarget(tree.files(), slot, file); }),
        c.place);
    if (c.place == 0) {
      EXPECT_EQ(target.hostPath, tree.Path(c.target));
      EXPECT_EQ(target.exists, c.taken);
    }
  }
}

// A target's name is expected to be free: the listing its directory keeps
// answers for it, so a free name costs one host call, and a name that any
// entry holds, in any case, is still found.
TEST(FindTarget, AFreeNameCostsOneCallAndATakenOneIsFoundInAnyCase) {
  TempTree tree;
  tree.Write("FILES/UTIL/Taken.Zip", "t");
  PosixFileSystem posix;
  FaultyFileSystem counting(posix);
  Files files(counting);
  ASSERT_TRUE(files.MapDrives());
  const AreaSlot slot = Slot("UTILS", "C:\\FILES\\UTIL\\");
  // Listed once its last change is a clock tick old, the listing stands.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  FindTarget(files, slot, FileName("FIRST.ZIP"));
  struct Case {
    const char* name;
    std::string file;
    bool taken;
    std::string stored;
    long calls;  // at most
  };
  const Case cases[] = {
      {"free", "FREE.ZIP", false, "FREE.ZIP", 1},
      {"taken in another case", "TAKEN.ZIP", true, "Taken.Zip", 3},
      {"taken exactly", "Taken.Zip", true, "Taken.Zip", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    counting.ResetCounts();
    const DosPath target = FindTarget(files, slot, FileName(c.file));
    EXPECT_EQ(target.exists, c.taken);
    EXPECT_EQ(target.finalPart, c.stored);
    EXPECT_LE(counting.Total(), c.calls);
  }
  // A name another program makes later is found once the second of the
  // last look at the directory is over; within it the move, which never
  // replaces, refuses the name and leaves the other program's file.
  const std::int64_t second = posix.CoarseNow().seconds;
  tree.Write("FILES/UTIL/FREE.ZIP", "theirs");
  tree.Write("IN/FREE.ZIP", "ours");
  const DosPath stale = FindTarget(files, slot, FileName("FREE.ZIP"));
  if (posix.CoarseNow().seconds == second) {
    EXPECT_FALSE(stale.exists);
    EXPECT_EQ(RaisedNumber([&] {
                files.RenameFile(
                    files.Resolve("C:\\IN\\FREE.ZIP", NameUse::kFile), stale);
              }),
              kFileAlreadyExists);
    EXPECT_EQ(tree.Read("FILES/UTIL/FREE.ZIP"), "theirs");
    EXPECT_EQ(tree.Read("IN/FREE.ZIP"), "ours");
  }
  while (posix.CoarseNow().seconds == second) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  tree.Write("FILES/UTIL/free.zip", "f");
  const DosPath late = FindTarget(files, slot, FileName("free.ZIP"));
  EXPECT_TRUE(late.exists);
}

}  // namespace
}  // namespace ferrow
