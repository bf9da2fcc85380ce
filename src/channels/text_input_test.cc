/*
 * Checks which error numbers a text input raises once it is closed and once it is read to its end,
 * on inputs built from bytes in memory.
 */
#include "channels/text_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testing/memory_file.h"
#include "testing/test_text.h"
#include "text/run_error.h"

namespace ferrow {
namespace {

// An input that has been closed takes nothing more: every operation raises
// 52.
TEST(TextInput, EveryOperationOnAClosedChannelRaises52) {
  struct Case {
    const char* name;
    std::function<void(TextInput&)> call;
  };
  const Case cases[] = {
      {"read", [](TextInput& t) { t.ReadLine(); }},
      {"end test", [](TextInput& t) { t.AtEnd(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One line is left unread, so that the error can only come from the closing and not from the
    // end of the input.
    std::string bytes = "line\r\n";
    TextInput channel = MemoryInput(bytes);
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(RaisedNumber([&] { c.call(channel); }), kBadFileNumber);
    // Closing again leaves it as it is.
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
  }
}

TEST(TextInput, ReadLineAtTheEndRaises62) {
  // No line end follows the text; it still counts as a line.
  std::string bytes = "only";
  TextInput channel = MemoryInput(bytes);
  EXPECT_FALSE(channel.AtEnd());
  EXPECT_EQ(channel.ReadLine(), "only");
  EXPECT_TRUE(channel.AtEnd());
  EXPECT_EQ(RaisedNumber([&] { channel.ReadLine(); }), kInputPastEnd);
  // The failed read leaves the input open: on a closed one this would raise 52.
  EXPECT_TRUE(channel.AtEnd());
}

}  // namespace
}  // namespace ferrow
