/*
 * Checks how an address is read from text and how a line is split into words. Each text in a table
 * goes through ReadAddress, and the address and the domain it gives back are compared apart from
 * each other. The word helpers are then tried on mixed blanks and tabs, on blank text and on a
 * first word that nothing follows.
 */
#include "settings/address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrow {
namespace {

TEST(ReadAddress, GivesZoneNetNodeAndPointWithTheDomainApart) {
  struct Case {
    const char* text;
    std::optional<Address> address;
    // No value stands for a text without "@", an empty string for "@" with nothing after it.
    std::optional<std::string> domain;
  };
  const Case cases[] = {
      {"2:250/1", Address{2, 250, 1, 0}, std::nullopt},
      {"2:250/1.0", Address{2, 250, 1, 0}, std::nullopt},
      {"2:250/1.3", Address{2, 250, 1, 3}, std::nullopt},
      {"002:0250/001.03", Address{2, 250, 1, 3}, std::nullopt},
      {"2:250/1@fidonet", Address{2, 250, 1, 0}, "fidonet"},
      // The domain is any text after "@" here; the settings' own form is
      // stricter.
      {"2:250/1.3@fido.net.org", Address{2, 250, 1, 3}, "fido.net.org"},
      {"2:250/1@", Address{2, 250, 1, 0}, ""},
      {"32767:32767/32767.32767", Address{32767, 32767, 32767, 32767},
       std::nullopt},
      {"0000000000000000000002:250/1", Address{2, 250, 1, 0}, std::nullopt},
      {"0:250/1", std::nullopt, std::nullopt},
      {"2:250/32768", std::nullopt, std::nullopt},
      {"2:250/99999999999999999999", std::nullopt, std::nullopt},
      {"2:250", std::nullopt, std::nullopt},
      {"2:250/", std::nullopt, std::nullopt},
      {"2:250/1.", std::nullopt, std::nullopt},
      {"2:250/1.2.3", std::nullopt, std::nullopt},
      {"2:250/1 x", std::nullopt, std::nullopt},
      {"2:-250/1", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Filled beforehand, so a text without "@" passes only when ReadAddress clears it.
    std::optional<std::string_view> domain = "left from before";
    const std::optional<Address> address = ReadAddress(c.text, &domain);
    EXPECT_EQ(address, c.address);
    if (c.address) {
      EXPECT_EQ(domain.has_value(), c.domain.has_value());
      // EXPECT_EQ does not stop the test, so both are tested before either is read.
      if (domain && c.domain) {
        EXPECT_EQ(*domain, *c.domain);
      }
    }
  }
}

TEST(AddressWords, SplitAtBlanksAndTabs) {
  EXPECT_EQ(Words(" 2:250/1\t 21:1/100  "),
            (std::vector<std::string_view>{"2:250/1", "21:1/100"}));
  EXPECT_TRUE(Words(" \t ").empty());
  EXPECT_EQ(FirstWord("\t2:250/1 Joe Sysop"), "2:250/1");
  EXPECT_EQ(FirstWord("   "), "");
  // The blank inside "Sec ret" stays; only those around it go.
  EXPECT_EQ(AfterFirstWord("2:250/1  Sec ret \t"), "Sec ret");
  EXPECT_EQ(AfterFirstWord("2:250/1\tSECRET"), "SECRET");
  EXPECT_EQ(AfterFirstWord("2:250/1   "), "");
  EXPECT_EQ(AfterFirstWord(""), "");
}

}  // namespace
}  // namespace ferrow
