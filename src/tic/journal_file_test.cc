/*
 * Drives JournalFile against a real file in a temporary tree and compares the bytes of ferrow.jnl,
 * or the error raised, after each step. Each case gets a JournalInTree of its own, so no journal
 * or open channel carries over to the next. Start comes before Append in these tests, since it
 * sets the full name under which the journal is opened and deleted. The expected bytes come from
 * JournalLine, so the tests check where records go and what is cut, not how a record is laid out.
 */
#include "tic/journal_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "testing/faulty_file_system.h"
#include "testing/temp_tree.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

using Call = FaultyFileSystem::Call;

// The line end belongs to the expected bytes: Append writes the first line and its end separately,
// before the first record of an empty file.
const std::string kFirst = "Ferrow run journal 2\r\n";

// Equal arguments give equal records, so JournalLine of one call is the line that Append must
// write for another.
JournalRecord Record(const std::string& ticket, const std::string& file) {
  JournalRecord record;
  record.ticketName = ticket;
  record.slot = 1;
  record.placedName = "C:\\FILES\\" + file;
  record.target.listingName = "C:\\FILES\\UTILS.bbs";
  record.tic.fileName.Store(file);
  record.tic.description.Store("a file");
  return record;
}

// A journal in the tree's root, the start directory, on a file system that
// fails what a test asks it to.
struct JournalInTree {
  JournalInTree() { files.MapDrives(); }

  // The order of the members matters: each of faulty, files, channels and journal is built on the
  // one declared before it, and they are destroyed in reverse, the journal first.
  TempTree tree;
  PosixFileSystem posix;
  FaultyFileSystem faulty{posix};
  Files files{faulty};
  Channels channels{files};
  JournalFile journal{channels};
};

TEST(JournalFile, IsMadeWithItsFirstRecordAndGrowsARecordAWrite) {
  JournalInTree t;
  t.journal.Start();
  EXPECT_FALSE(t.journal.HasRecords());
  EXPECT_FALSE(t.tree.Exists("ferrow.jnl")) << "no journal before a record";
  const std::string a = JournalLine(Record("A.TIC", "A.ZIP"));
  const std::string b = JournalLine(Record("B.TIC", "B.ZIP"));
  t.faulty.ResetCounts();
  t.journal.Append(Record("A.TIC", "A.ZIP"));
  EXPECT_EQ(t.tree.Read("ferrow.jnl"), kFirst + a);
  // Counted afresh here, because the first append also opened the journal and wrote its first
  // line; the second finds the channel open.
  t.faulty.ResetCounts();
  const SharedAppend::Point beforeB =
      t.journal.Append(Record("B.TIC", "B.ZIP"));
  EXPECT_EQ(t.faulty.Total(), 1)
      << "one write straight to the file, which only the run writes";
  EXPECT_EQ(t.tree.Read("ferrow.jnl"), kFirst + a + b);
  // Going back to the point before B removes B's line alone. The point from the first append lies
  // before the first line too, so taking that one back would empty the file.
  t.journal.TakeBack(beforeB);
  EXPECT_EQ(t.tree.Read("ferrow.jnl"), kFirst + a);
  // Remove deletes the file by name and leaves the channel alone, so the channel is closed first.
  t.journal.Close();
  t.journal.Remove();
  EXPECT_FALSE(t.tree.Exists("ferrow.jnl"));
}

// Start cuts the file back to its complete part before the append, so the new record begins on a
// line of its own.
TEST(JournalFile, TakesTheRecordsOfAnEarlierRunAndGoesOnAfterThem) {
  const std::string a = JournalLine(Record("A.TIC", "A.ZIP"));
  const std::string b = JournalLine(Record("B.TIC", "B.ZIP"));
  const std::string c = JournalLine(Record("C.TIC", "C.ZIP"));
  struct Case {
    const char* name;
    std::string before;
    std::size_t records;
    std::string after;  // once a record for C.TIC is appended
  };
  // Nine bytes of B's line are no complete record, so one record is kept and C follows A directly.
  // Seven bytes of the first line leave nothing complete: the file is cut to empty, and Append
  // writes the whole first line again.
  const Case cases[] = {
      {"complete records", kFirst + a + b, 2, kFirst + a + b + c},
      {"a cut last record", kFirst + a + b.substr(0, 9), 1, kFirst + a + c},
      {"a cut first line", kFirst.substr(0, 7), 0, kFirst + c},
      {"an empty file", "", 0, kFirst + c},
      // Its first line names this layout before anything is added, so that
      // a version that knows only the earlier one refuses the journal.
      {"the earlier layout", "Ferrow run journal 1\r\n" + a + b, 2,
       kFirst + a + b + c},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JournalInTree t;
    t.tree.Write("ferrow.jnl", c.before);
    t.journal.Start();
    const std::vector<JournalRecord> records = t.journal.TakeRecords();
    // An ASSERT, as the next lines read records[0]; with too few records the test ends here.
    ASSERT_EQ(records.size(), c.records);
    if (c.records > 0) {
      EXPECT_EQ(records[0].ticketName, "A.TIC");
    }
    t.journal.Append(Record("C.TIC", "C.ZIP"));
    EXPECT_EQ(t.tree.Read("ferrow.jnl"), c.after);
  }
}

// A journal that cannot be used stops the run with a message that names it
// and says what to do, and is left as it is.
TEST(JournalFile, AJournalThatCannotBeUsedIsRefusedUntouched) {
  const std::string a = JournalLine(Record("A.TIC", "A.ZIP"));
  struct Case {
    const char* name;
    std::string bytes;  // empty: a directory of the journal's name
    int openError;      // an errno the open gets, or 0
    std::string message;
  };
  const Case cases[] = {
      {"another version", "Ferrow run journal 7\r\n" + a, 0,
       "The run journal C:\\ferrow.jnl was written by another version of "
       "Ferrow. Run that version once to announce the files it lists, or "
       "announce them by hand and remove the journal."},
      {"not a journal", "some notes\r\n", 0,
       "C:\\ferrow.jnl is not a run journal: its first line is not \"Ferrow "
       "run journal 2\". Rename or remove it; a run keeps its journal under "
       "that name."},
      {"a damaged record", kFirst + a + "A.TIC\t1\r\n" + a, 0,
       "The run journal C:\\ferrow.jnl is damaged at line 3. It lists files a "
       "stopped run placed but did not announce: mend that line (the README "
       "shows a record's layout), or announce its file by hand and remove the "
       "line; the next run then announces the others."},
      {"a journal that cannot be opened", kFirst + a, EACCES,
       "The run journal C:\\ferrow.jnl cannot be read (cannot open "
       "C:\\ferrow.jnl (ROOT/ferrow.jnl): Permission denied). It lists files a "
       "stopped run placed but did not announce: make it a readable file and "
       "start the run again."},
      {"a directory", "", 0,
       "The run journal C:\\ferrow.jnl cannot be read (ROOT/ferrow.jnl is not "
       "a file). It lists files a stopped run placed but did not announce: "
       "make it a readable file and start the run again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JournalInTree t;
    // No bytes stands for a directory here, since an empty file is a journal that Start accepts.
    if (c.bytes.empty()) {
      t.tree.MakeDirectory("ferrow.jnl");
    } else {
      t.tree.Write("ferrow.jnl", c.bytes);
    }
    if (c.openError != 0) t.faulty.FailOn(Call::kOpenAt, "ferrow.jnl", EACCES);
    // The expected texts say ROOT where the real message has the temporary tree's path, which is
    // known only at run time.
    const std::string message = t.tree.Rooted(c.message);
    try {
      t.journal.Start();
      ADD_FAILURE() << "no error raised";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number(), kJournalUnusable);
      EXPECT_EQ(error.detail(), message);
    }
    // ReadJournalFile raises before Start reaches OpenChannel, so the channel was never opened and
    // nothing in the file was cut or overwritten.
    EXPECT_FALSE(t.channels.IsOpen(kJournalChannel));
    if (!c.bytes.empty()) {
      EXPECT_EQ(t.tree.Read("ferrow.jnl"), c.bytes);
    }
  }
}

TEST(JournalFile, ARecordTheDiskDoesNotTakeWholeIsTakenBack) {
  JournalInTree t;
  t.journal.Start();
  t.journal.Append(Record("A.TIC", "A.ZIP"));
  const std::string before = t.tree.Read("ferrow.jnl");
  // The limit is set after A's record is in the file, so the failure falls on B's alone.
  t.faulty.LimitRoom("ferrow.jnl", 10, ENOSPC);
  try {
    t.journal.Append(Record("B.TIC", "B.ZIP"));
    ADD_FAILURE() << "no error raised";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), kDiskFull);
  }
  // The bytes must equal those from before the append: a part of B's line left behind would stand
  // in front of the next record.
  EXPECT_EQ(t.tree.Read("ferrow.jnl"), before);
}

}  // namespace
}  // namespace ferrow
