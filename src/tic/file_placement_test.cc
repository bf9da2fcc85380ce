#include "tic/file_placement.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

// The names set-aside tickets take, in any case, and the names near them
// that they never take.
TEST(SetAsideName, IsBadOrANumberedExtension) {
  struct Case {
    const char* name;
    bool setAside;
  };
  const Case cases[] = {
      {"OLD.bad", true},   {"OLD.BAD", true},  {"old.b01", true},
      {"OLD.B99", true},   {"OLD.B42", true},  {"A.TIC.bad", true},
      {"OLD.b00", false},  {"OLD.b1", false},  {"OLD.b100", false},
      {"OLD.bax", false},  {"OLD.ZIP", false}, {"OLD.c01", false},
      {"OLD.b0x", false},  {"bad", false},     {"OLD", false},
      {"OLD.BADS", false}, {"OLD.b9a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSetAsideName(c.name), c.setAside);
  }
}

}  // namespace
}  // namespace ferrow
