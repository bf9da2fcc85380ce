#include "settings/value_form.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrow {
namespace {

constexpr NumberRange kThreeDigits = {0, 999};
constexpr NumberRange kOneToNine = {1, 9};

TEST(HasForm, EachFormTakesItsValuesAndNoOthers) {
  struct Case {
    const char* name;
    std::string value;
    ValueForm form;
    NumberRange range;
    bool expected;
  };
  const Case cases[] = {
      {"blank has every form", "   ", ValueForm::kNumber, kOneToNine, true},
      {"any text", " x\t", ValueForm::kAny, {}, true},
      {"Y", "Y  ", ValueForm::kYesNo, {}, true},
      {"n", "n", ValueForm::kYesNo, {}, true},
      {"yes is no yes/no", "yes", ValueForm::kYesNo, {}, false},
      {"leading blank spoils Y", " Y", ValueForm::kYesNo, {}, false},
      {"prefix with \\", "C:\\QWK\\", ValueForm::kDirectoryPrefix, {}, true},
      {"prefix with /", "C:/QWK/", ValueForm::kDirectoryPrefix, {}, true},
      {"prefix without end", "C:\\QWK", ValueForm::kDirectoryPrefix, {}, false},
      {"a directory needs no end", "C:\\IN", ValueForm::kDirectory, {}, true},
      {"digits in range", "007", ValueForm::kNumber, kThreeDigits, true},
      {"letters", "FID", ValueForm::kNumber, kThreeDigits, false},
      {"leading blank", " 12", ValueForm::kNumber, kThreeDigits, false},
      {"sign", "-1", ValueForm::kNumber, kThreeDigits, false},
      {"below the range", "0", ValueForm::kNumber, kOneToNine, false},
      {"above the range", "10", ValueForm::kNumber, kOneToNine, false},
      {"many digits", "99999999999999999999", ValueForm::kNumber, kThreeDigits,
       false},
      {"top of the range", "9", ValueForm::kNumber, kOneToNine, true},
      {"address", "2:250/1", ValueForm::kAddress, {}, true},
      {"address with point and domain",
       "1:229/426.12@fidonet",
       ValueForm::kAddress,
       {},
       true},
      {"one address", "2:250/1  ", ValueForm::kAddressList, {}, true},
      {"addresses",
       "2:250/1 2:250/1.3@fido\t21:1/100",
       ValueForm::kAddressList,
       {},
       true},
      {"a word that is no address",
       "2:250/1 node",
       ValueForm::kAddressList,
       {},
       false},
      {"a list with a leading blank",
       " 2:250/1",
       ValueForm::kAddressList,
       {},
       false},
      {"a link without a password", "2:250/1", ValueForm::kLink, {}, true},
      {"a link with a password",
       "2:250/1.0@fidonet Sec ret ",
       ValueForm::kLink,
       {},
       true},
      {"a link after a tab", "2:250/1\tSECRET", ValueForm::kLink, {}, true},
      {"a password alone", "SECRET", ValueForm::kLink, {}, false},
      {"a link with a leading blank",
       " 2:250/1 SECRET",
       ValueForm::kLink,
       {},
       false},
      {"a link whose address is out of range",
       "2:250/40000 SECRET",
       ValueForm::kLink,
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HasForm(c.value, c.form, c.range), c.expected);
  }
}

TEST(IsAddress, TakesZoneNetNodePointAndDomainInTheirRanges) {
  struct Case {
    const char* value;
    bool expected;
  };
  const Case cases[] = {
      {"2:250/1", true},           {"32767:0/0.32767", true},
      {"1:2/3@a-b_c", true},       {"0:250/1", false},
      {"32768:1/1", false},        {"2:250", false},
      {"2/250:1", false},          {":250/1", false},
      {"2:250/", false},           {"2:250/1.", false},
      {"2:250/1@", false},         {"2:250/1@fidonet9x", false},
      {"2:250/1@fido.net", false}, {"2:250/1.2.3", false},
      {"2:250/1 x", false},        {"2:+250/1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IsAddress(c.value), c.expected);
  }
}

TEST(MeansYes, OnlyYInEitherCase) {
  EXPECT_TRUE(MeansYes("Y"));
  EXPECT_TRUE(MeansYes("y  "));
  EXPECT_FALSE(MeansYes(" Y"));
  EXPECT_FALSE(MeansYes("yes"));
  EXPECT_FALSE(MeansYes("N"));
  EXPECT_FALSE(MeansYes(""));
}

// A run refuses only the forms it cannot use; the others it reads as they
// come, and the configuration check tells of them.
TEST(FormWords, RunRefusalsAndCheckFindings) {
  struct Case {
    const char* name;
    ValueForm form;
    NumberRange range;
    std::string refusal;
    std::string finding;
  };
  const Case cases[] = {
      {"yes/no",
       ValueForm::kYesNo,
       {},
       "",
       "K is \"v\", which a run takes as N: only Y or y does. Write K=Y or "
       "K=N."},
      {"prefix",
       ValueForm::kDirectoryPrefix,
       {},
       "K in f.cfg does not end in \\.",
       "K \"v\" does not end in \\, and a run stops on it: the file names are "
       "joined to it. End it with \\."},
      {"every number of 3 digits", ValueForm::kNumber, kThreeDigits,
       "K in f.cfg is not a number.",
       "K \"v\" is not a number, and a run stops on it. Give it 1 to 3 "
       "digits."},
      {"a range", ValueForm::kNumber, kOneToNine,
       "K in f.cfg is not a number from 1 to 9.",
       "K \"v\" is not a number from 1 to 9, and a run stops on it. Give it "
       "a number from 1 to 9."},
      {"address",
       ValueForm::kAddress,
       {},
       "K in f.cfg is not an address.",
       "K \"v\" is not an address, and a run stops on it. Write it as "
       "zone:net/node, with .point and @domain when needed, such as "
       "2:250/1."},
      {"addresses",
       ValueForm::kAddressList,
       {},
       "K in f.cfg is not a list of addresses.",
       "K \"v\" is not a list of addresses, and a run stops on it. Write "
       "each as zone:net/node, with .point and @domain when needed, "
       "separated by blanks, such as 2:250/1 21:1/100."},
      // A link's value may hold its password: the value is never shown.
      {"link",
       ValueForm::kLink,
       {},
       "K in f.cfg does not begin with an address.",
       "K does not begin with an address, and a run stops on it. Write the "
       "link's address, such as 2:250/1, and after a blank its password "
       "when it has one."},
      {"a command is looked for, not read", ValueForm::kCommand, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Refused(c.form), !c.refusal.empty());
    EXPECT_EQ(FormRefusal("K", "f.cfg", c.form, c.range), c.refusal);
    EXPECT_EQ(FormFinding("K", c.form, c.range, "v", "does"), c.finding);
  }
}

}  // namespace
}  // namespace ferrow
