// End-to-end runs on inputs far larger than the memory a run may take: the
// run reads them as streams and keeps of a long line only what a field can
// use, so its peak stays the same whatever the sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "testing/child_run.h"
#include "testing/ferrow_run.h"
#include "testing/temp_tree.h"
#include "testing/test_text.h"

namespace ferrow {
namespace {

// Under AddressSanitizer the shadow memory and the quarantine make the
// resident size say nothing about the run's own use.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

constexpr long kPeakLimitKilobytes = 64 * 1024;  // 64 MiB
constexpr std::uint64_t kLongTicketLine = 256ull << 20;
// Twice the limit: a file read whole would go past it; the tickets, the
// files met most often, get the larger size.
constexpr std::uint64_t kLongLine = 128ull << 20;

// Writes head, then count bytes of fill, then tail, into a file below the
// tree, a mebibyte at a time.
void WriteLong(const TempTree& tree, const std::string& relative,
               const std::string& head, std::uint64_t count, char fill,
               const std::string& tail) {
  tree.Write(relative, "");
  std::ofstream out(tree.Path(relative), std::ios::binary);
  out << head;
  const std::string block(1 << 20, fill);
  for (std::uint64_t left = count; left > 0;) {
    const std::uint64_t part = std::min<std::uint64_t>(left, block.size());
    out.write(block.data(), static_cast<std::streamsize>(part));
    left -= part;
  }
  out << tail;
  ASSERT_TRUE(out.good()) << relative;
}

std::uintmax_t SizeOf(const TempTree& tree, const std::string& relative) {
  return std::filesystem::file_size(tree.Path(relative));
}

TEST(BoundedMemoryRun, InputsOfHundredsOfMiBRunNormallyInUnder64MiB) {
  if (kUnderAddressSanitizer) {
    GTEST_SKIP() << "resident memory under AddressSanitizer is not the run's";
  }
  const std::string kTicket = "Area UTILS\r\nFile FOO.ZIP\r\nDesc A file\r\n";
  struct Case {
    const char* name;
    std::function<void(const TempTree&)> prepare;
    std::function<void(const TempTree&)> check;
  };
  const Case cases[] = {
      {"a ticket whose description is one line of 256 MiB",
       [](const TempTree& tree) {
         WriteLong(tree, "IN/BIG.TIC", "Area UTILS\r\nFile FOO.ZIP\r\nDesc ",
                   kLongTicketLine, 'd', "\r\n");
       },
       [](const TempTree& tree) {
         EXPECT_EQ(tree.Read("FILES/UTIL/UTILS.bbs"),
                   Pad("FOO.ZIP", 12) + " " + std::string(60, 'd') + "\r\n");
         EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
         EXPECT_FALSE(tree.Exists("IN/BIG.TIC"));
       }},
      {"a ticket of one line of 256 MiB without a line end",
       [](const TempTree& tree) {
         WriteLong(tree, "IN/BIG.TIC", "", kLongTicketLine, 'x', "");
       },
       [](const TempTree& tree) {
         // No area tag: it is set aside, and its file is left alone.
         EXPECT_FALSE(tree.Exists("IN/BIG.TIC"));
         EXPECT_EQ(tree.Read("IN/FOO.ZIP"), "foo");
         EXPECT_FALSE(tree.Exists("FILES/UTIL/UTILS.bbs"));
       }},
      {"a settings file with a line of 128 MiB",
       [kTicket](const TempTree& tree) {
         const std::string settings = tree.Read("FERROW/ferrow.cfg");
         WriteLong(tree, "FERROW/ferrow.cfg", settings + ";", kLongLine, 'c',
                   "\r\nSUBJECT=Read past the long line\r\n");
         tree.Write("IN/BIG.TIC", kTicket);
       },
       [](const TempTree& tree) {
         EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
         // The packer copied the message into the reply packet.
         EXPECT_NE(tree.Read("QWK/MYBBS.rep")
                       .find(Pad("Read past the long line", 45)),
                   std::string::npos);
       }},
      {"an area table with a line of 128 MiB",
       [kTicket](const TempTree& tree) {
         const std::string areas = tree.Read("FERROW/ferrow.bbs");
         WriteLong(tree, "FERROW/ferrow.bbs", "Comment 3=", kLongLine, 'a',
                   "\r\n" + areas);
         tree.Write("IN/BIG.TIC", kTicket);
       },
       [](const TempTree& tree) {
         EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
       }},
      {"an error log of 128 MiB",
       [kTicket](const TempTree& tree) {
         WriteLong(tree, "FERROW/ferrow.err", "", kLongLine, 'e', "\r\n");
         tree.Write("IN/BIG.TIC", kTicket);
       },
       [](const TempTree& tree) {
         EXPECT_EQ(tree.Read("FILES/UTIL/FOO.ZIP"), "foo");
         EXPECT_EQ(SizeOf(tree, "FERROW/ferrow.err"), kLongLine + 2)
             << "a log with content gets no header";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    WriteStandardSetup(tree);
    tree.Write("IN/FOO.ZIP", "foo");
    c.prepare(tree);
    const ChildRun run = RunFerrowInChild(tree);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_GT(run.peakKilobytes, 0);
    EXPECT_LT(run.peakKilobytes, kPeakLimitKilobytes);
    c.check(tree);
  }
}

// A tree of the standard set-up with tickets T0000000.TIC ... and their
// files F0000000.ZIP ..., and other entries X0000000.DAT ... that no ticket
// names, all in the inbound directory.
void WriteInbound(const TempTree& tree, int tickets, int others) {
  WriteStandardSetup(tree);
  char name[16];
  for (int n = 0; n < tickets; ++n) {
    std::snprintf(name, sizeof name, "F%07d.ZIP", n);
    const std::string file = name;
    tree.Write("IN/" + file, "x");
    std::snprintf(name, sizeof name, "T%07d.TIC", n);
    WriteTicket(tree, name, n % 2 ? "GAMES" : "UTILS", file, "A file");
  }
  // Links to a few files outside, which costs less than as many files; no
  // file system takes 65,000 links to one file.
  constexpr int kLinksPerFile = 50000;
  for (int n = 0; n < others; ++n) {
    const std::string file = "OTHER/" + std::to_string(n / kLinksPerFile);
    if (n % kLinksPerFile == 0) tree.Write(file, "");
    std::snprintf(name, sizeof name, "X%07d.DAT", n);
    std::filesystem::create_hard_link(tree.Path(file),
                                      tree.Path(std::string("IN/") + name));
  }
}

// The peak of a whole run over such an inbound directory, in KiB, after
// checking that every ticket was placed.
long PeakOfRun(int tickets, int others) {
  TempTree tree;
  WriteInbound(tree, tickets, others);
  const ChildRun run = RunFerrowInChild(tree);
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  char name[32];
  for (int n : {0, tickets - 1}) {
    std::snprintf(name, sizeof name, "FILES/%s/F%07d.ZIP",
                  n % 2 ? "GAMES" : "UTIL", n);
    EXPECT_TRUE(tree.Exists(name)) << name;
  }
  return run.peakKilobytes;
}

// What a run keeps of its inbound directory is the tickets' names and, of
// each directory it holds, what finding a name in any case needs, packed in
// arenas of bytes. An inbound entry (a ticket and its file are two) may cost
// 36 bytes: 1.5 times what the least work takes for a million tickets, 48 MB
// for a heap string and a pointer each. An entry that is no ticket is only
// listed, and may cost 12 bytes: 12 MB for a million.
TEST(BoundedMemoryRun, InboundEntriesCostNoMoreThanTheirPackedNames) {
  if (kUnderAddressSanitizer) {
    GTEST_SKIP() << "resident memory under AddressSanitizer is not the run's";
  }
  struct Case {
    const char* name;
    int tickets;
    int others;
    int bytesPerEntry;
  };
  const Case cases[] = {
      {"10 tickets among 50,000 other entries", 10, 50000, 12},
      {"20,000 tickets", 20000, 0, 36},
  };
  const long reference = PeakOfRun(10, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long entries = 2L * c.tickets + c.others;
    const long peak = PeakOfRun(c.tickets, c.others);
    EXPECT_LE(peak - reference, entries * c.bytesPerEntry / 1024)
        << "peak " << peak << " KiB, " << reference
        << " KiB with 10 tickets alone";
  }
}

}  // namespace
}  // namespace ferrow
