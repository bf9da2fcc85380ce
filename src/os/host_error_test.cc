/*
 * Pins down the translation of host errors into error numbers, the match between HostFault and
 * errno, and the texts and exceptions built from them. The mapping tests run over tables of named
 * cases, while the raising tests catch the RunError and look at its number and, where one was
 * given, its detail.
 */
#include "os/host_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "text/run_error.h"

namespace ferrow {
namespace {

TEST(ErrorNumberFor, MapsEachHostErrorToItsNumber) {
  struct Case {
    const char* name;
    int hostError;
    int expected;
  };
  // The expected values are plain numbers, not the enumerators, so that a changed enumerator value
  // fails here too. EPROTO and 0 have no case of their own and test the default.
  const Case cases[] = {
      {"missing file", ENOENT, 53},
      {"missing directory on the way", ENOTDIR, 76},
      {"name taken", EEXIST, 58},
      {"another mount", EXDEV, 74},
      {"access refused", EACCES, 75},
      {"operation not permitted", EPERM, 75},
      {"a directory", EISDIR, 75},
      {"read-only file system", EROFS, 70},
      {"file busy", ETXTBSY, 70},
      {"disk full", ENOSPC, 61},
      {"quota exceeded", EDQUOT, 61},
      {"file too large", EFBIG, 61},
      {"no handle for the process", EMFILE, 67},
      {"no handle for the system", ENFILE, 67},
      {"name too long", ENAMETOOLONG, 64},
      {"device not configured", ENXIO, 71},
      {"no medium", ENOMEDIUM, 71},
      {"unreadable medium", EBADMSG, 72},
      {"memory short", ENOMEM, 7},
      {"input/output error", EIO, 57},
      {"anything else", EPROTO, 57},
      {"no error code", 0, 57},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure, which otherwise would show only the two numbers.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorNumberFor(c.hostError), c.expected);
  }
}

TEST(HostFault, StandsForItsHostCodeAndNoOther) {
  struct Case {
    const char* name;
    HostFault fault;
    int code;
    bool missing;
  };
  const Case cases[] = {
      {"no entry", HostFault::kNoEntry, ENOENT, true},
      {"not a directory", HostFault::kNotDirectory, ENOTDIR, true},
      {"a directory", HostFault::kIsDirectory, EISDIR, false},
      {"access denied", HostFault::kAccessDenied, EACCES, false},
      {"not permitted", HostFault::kNotPermitted, EPERM, false},
      {"exists", HostFault::kExists, EEXIST, false},
      {"another mount", HostFault::kOtherMount, EXDEV, false},
      {"disk full", HostFault::kDiskFull, ENOSPC, false},
      {"invalid", HostFault::kInvalid, EINVAL, false},
      {"unsupported", HostFault::kUnsupported, ENOSYS, false},
      {"a link", HostFault::kLink, ELOOP, false},
      {"no reader", HostFault::kNoReader, ENXIO, false},
      {"name too long", HostFault::kNameTooLong, ENAMETOOLONG, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HostCode(c.fault), c.code);
    EXPECT_EQ(IsMissing(c.code), c.missing);
    // Tries each code against the fault of each row. The 13 codes differ from one another, so
    // IsFault may hold only where a row meets itself.
    for (const Case& other : cases) {
      EXPECT_EQ(IsFault(c.code, other.fault), c.code == other.code)
          << other.name;
    }
  }
  // 0 means success and must count neither as a missing name nor as a fault.
  EXPECT_FALSE(IsMissing(0));
  EXPECT_FALSE(IsFault(0, HostFault::kNoEntry));
}

TEST(RaiseHostError, ThrowsTheNumberOfTheCurrentErrno) {
  // Set right before the call, because RaiseHostError takes whatever errno holds at that moment.
  errno = ENOSPC;
  try {
    RaiseHostError();
    // FAIL leaves the test, so a call that returns cannot pass unnoticed by skipping the catch.
    FAIL() << "RaiseHostError returned";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 61);
  }
}

TEST(RaiseHostError, ThrowsTheNumberOfAGivenCode) {
  try {
    RaiseHostErrorFor(EROFS);
    FAIL() << "RaiseHostError returned";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 70);
  }
}

TEST(FailureDetail, JoinsTheOperationTheNamedPathAndTheReason) {
  EXPECT_EQ(FailureDetail(
                "open",
                NamedPath("C:\\LOGS\\TICKS.LOG   ", "/srv/bbs/LOGS/TICKS.LOG"),
                ENOENT),
            "cannot open C:\\LOGS\\TICKS.LOG (/srv/bbs/LOGS/TICKS.LOG): No "
            "such file or directory");
  // The blanks in front and the one inside are part of the name and must stay.
  EXPECT_EQ(NamedPath("  A B  ", "/x/A B"), "  A B (/x/A B)")
      << "only the blanks that fill the end are dropped";
  EXPECT_EQ(HostReason(EACCES), "Permission denied");
}

TEST(RaiseHostFailure, ThrowsTheNumberWithTheDetail) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    int expected;
  };
  // Each call sits in a lambda so that it throws inside the try below and not while the table is
  // built. EINVAL shows the rename exception: the table gives it 57, a rename 5. EACCES keeps its
  // 75 in both.
  const Case cases[] = {
      {"a host error", [] { RaiseHostFailure(ENOSPC, "full"); }, 61},
      {"a rename error the drive reports",
       [] { RaiseRenameFailure(EACCES, "full"); }, 75},
      {"a rename error the drive does not report",
       [] { RaiseRenameFailure(EINVAL, "full"); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.raise();
      // Unlike FAIL this does not leave the test, so the remaining rows still run.
      ADD_FAILURE() << "nothing raised";
    } catch (const RunError& error) {
      EXPECT_EQ(error.number(), c.expected);
      EXPECT_EQ(error.detail(), "full");
    }
  }
}

}  // namespace
}  // namespace ferrow
