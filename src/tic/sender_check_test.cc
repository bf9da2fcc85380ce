/*
 * Runs CheckSender over a table of tickets and compares the outcome with the one each row names. A
 * row's settings text goes through ReadSettingsFile and ReadLinkTable to become the link table,
 * while its From, Pw and To values are put straight into a TicRecord, so no ticket text is parsed
 * here. A second test covers SenderAddress, the word CheckSender looks the link up by.
 */
#include "tic/sender_check.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/config_files.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

// The link rules, a row each: the links and own addresses of ferrow.cfg,
// the ticket's From, Pw and To values as the reader leaves them, and what
// becomes of the ticket.
TEST(CheckSender, TakesOnlyALinksTicketWithItsPasswordForThisSystem) {
  // The three links differ on purpose: one with a mixed-case password, one without any, and one
  // that is a point with a domain. Each setting ends in CR LF, so kOwn can be appended directly.
  const std::string kLinks =
      "LINK1=2:250/1 Secret\r\nLINK2=2:250/2\r\nLINK3=1:2/3.4@othernet PW2\r\n";
  // A node and its point, so a To value can match either address. Given without kLinks, these
  // leave the table without a link, and the check ends before it looks at To.
  const std::string kOwn = "ADDRESS=2:250/9 2:250/9.5\r\n";
  struct Case {
    const char* name;
    std::string settings;
    // An empty string stands for a ticket without that line.
    std::string from, password, to;
    TicketOutcome outcome;
  };
  // Rows with two faults pin the order of the checks: an unknown sender with a foreign To gives
  // kUnknownLink, and a missing password with a foreign To gives kNoPassword. For "Sysop,
  // 2:250/8", the first word yields no address and the second equals neither own address, hence
  // kNotForThisSystem; "Sysop" alone yields no address, so the ticket passes.
  const Case cases[] = {
      {"no link: everything is taken", kOwn, "", "", "1:1/1",
       TicketOutcome::kNone},
      {"no From line", kLinks, "", "Secret", "", TicketOutcome::kNoFromLine},
      {"a link with its password", kLinks, "2:250/1", "Secret", "",
       TicketOutcome::kNone},
      {"the password in another case", kLinks, "2:250/1", "sECRET", "",
       TicketOutcome::kNone},
      {"a name after the address", kLinks, "2:250/1 Joe Sysop", "Secret", "",
       TicketOutcome::kNone},
      {"leading zeros, point 0 and a domain", kLinks, "002:0250/001.0@fidonet",
       "Secret", "", TicketOutcome::kNone},
      {"a point of the link is another system", kLinks, "2:250/1.1", "Secret",
       "", TicketOutcome::kUnknownLink},
      {"another node", kLinks, "2:250/7", "Secret", "",
       TicketOutcome::kUnknownLink},
      {"no address at all", kLinks, "Joe", "Secret", "",
       TicketOutcome::kUnknownLink},
      {"the password as the From", kLinks, "Secret", "", "",
       TicketOutcome::kUnknownLink},
      {"a link's point with its password", kLinks, "1:2/3.4", "pw2", "",
       TicketOutcome::kNone},
      {"no password", kLinks, "2:250/1", "", "", TicketOutcome::kNoPassword},
      {"a wrong password", kLinks, "2:250/1", "Secret2", "",
       TicketOutcome::kWrongPassword},
      {"another link's password", kLinks, "2:250/1", "PW2", "",
       TicketOutcome::kWrongPassword},
      {"a link without a password takes none", kLinks, "2:250/2", "", "",
       TicketOutcome::kNone},
      {"a link without a password takes any", kLinks, "2:250/2", "whatever", "",
       TicketOutcome::kNone},
      {"To another system", kLinks + kOwn, "2:250/1", "Secret", "2:250/8",
       TicketOutcome::kNotForThisSystem},
      {"To this system", kLinks + kOwn, "2:250/1", "Secret", "2:250/9@fidonet",
       TicketOutcome::kNone},
      {"To this system's point", kLinks + kOwn, "2:250/1", "Secret",
       "2:250/09.5", TicketOutcome::kNone},
      {"To a name and this system", kLinks + kOwn, "2:250/1", "Secret",
       "Sysop, 2:250/9", TicketOutcome::kNone},
      {"To a name and another system", kLinks + kOwn, "2:250/1", "Secret",
       "Sysop, 2:250/8", TicketOutcome::kNotForThisSystem},
      {"To a name only", kLinks + kOwn, "2:250/1", "Secret", "Sysop",
       TicketOutcome::kNone},
      {"To another system without ADDRESS", kLinks, "2:250/1", "Secret",
       "2:250/8", TicketOutcome::kNone},
      {"the sender is checked before To", kLinks + kOwn, "2:250/7", "Secret",
       "2:250/8", TicketOutcome::kUnknownLink},
      {"the password is checked before To", kLinks + kOwn, "2:250/1", "",
       "2:250/8", TicketOutcome::kNoPassword},
  };
  TempTree tree;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LinkTable links = ReadLinkTable(ReadSettingsFile(tree, c.settings));
    // A new record for each row keeps one ticket's values out of the next.
    TicRecord tic;
    tic.from = c.from;
    tic.password = c.password;
    tic.to = c.to;
    EXPECT_EQ(CheckSender(links, tic), c.outcome);
  }
}

TEST(SenderAddress, IsTheFromValuesFirstWord) {
  TicRecord tic;
  tic.from = "2:250/1@fidonet Joe Sysop";
  // The domain stays, since the word is returned as written; only CheckSender turns it into an
  // address.
  EXPECT_EQ(SenderAddress(tic), "2:250/1@fidonet");
  tic.from = "";
  EXPECT_EQ(SenderAddress(tic), "");
}

}  // namespace
}  // namespace ferrow
