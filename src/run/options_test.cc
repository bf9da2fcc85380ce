/*
 * Checks how command lines turn into an action, flags, directories and an error text, and what the
 * help and version texts hold. The parsing tests are tables: each row goes through Parse, which
 * builds an argument vector for ParseOptions, and the result is compared field by field. The C
 * library keeps its parser's place between calls, so running many rows in one process relies on
 * ParseOptions starting it afresh each time. The last two tests read UsageText and VersionText
 * directly, without parsing.
 */
#include "run/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrow {
namespace {

// Parses a command line given as its arguments after the program name.
ProgramOptions Parse(const std::vector<std::string>& arguments) {
  // The strings own the characters that argv points into, so the list must be complete before the
  // first pointer is taken: a later insert could move them.
  std::vector<std::string> words = {"ferrow"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // A C argument vector ends in a null pointer, which the count passed below leaves out: {"-C",
  // "bbs"} gives a count of 3 and four pointers.
  argv.push_back(nullptr);
  // The result outlives words and argv because ParseOptions copies directories and error texts
  // into strings of its own.
  return ParseOptions(static_cast<int>(words.size()), argv.data());
}

// Pins the order in which actions win and the exact wording of refusals. The first refusal is the
// one kept: in "-x --fast stray" the later option and the leftover word do not replace "unknown
// option -x".
TEST(ParseOptions, ActionsDirectoriesAndRefusals) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    ProgramAction action;
    std::vector<std::string> directories;
    // Not empty for kHelp in one row: "--fast -h" shows the help, yet the refusal stays recorded.
    std::string error;
  };
  // For "--retry=all" getopt_long reports the known option's value in optopt, so the text says it
  // takes no value, cut at the equals sign; for "--fast=yes" optopt is 0, which gives "unknown
  // option --fast".
  const Case cases[] = {
      {"nothing is the run", {}, ProgramAction::kRun, {}, ""},
      {"-h", {"-h"}, ProgramAction::kHelp, {}, ""},
      {"--help", {"--help"}, ProgramAction::kHelp, {}, ""},
      {"-V", {"-V"}, ProgramAction::kVersion, {}, ""},
      {"--version", {"--version"}, ProgramAction::kVersion, {}, ""},
      {"--check", {"--check"}, ProgramAction::kCheck, {}, ""},
      {"--status", {"--status"}, ProgramAction::kStatus, {}, ""},
      {"--retry", {"--retry"}, ProgramAction::kRetry, {}, ""},
      {"the check wins over the status",
       {"--status", "--check"},
       ProgramAction::kCheck,
       {},
       ""},
      {"a value for --retry",
       {"--retry=all"},
       ProgramAction::kUsageError,
       {},
       "option --retry takes no value"},
      {"a value for --dry-run",
       {"--dry-run=1"},
       ProgramAction::kUsageError,
       {},
       "option --dry-run takes no value"},
      {"-C before the run",
       {"-C", "/bbs/ferrow"},
       ProgramAction::kRun,
       {"/bbs/ferrow"},
       ""},
      {"-C joined to its directory",
       {"-Cferrow"},
       ProgramAction::kRun,
       {"ferrow"},
       ""},
      {"-C after --check",
       {"--check", "-C", "cfg"},
       ProgramAction::kCheck,
       {"cfg"},
       ""},
      {"-C twice, in order",
       {"-C", "bbs", "-C", "ferrow"},
       ProgramAction::kRun,
       {"bbs", "ferrow"},
       ""},
      {"help wins over the rest",
       {"--check", "-V", "--help"},
       ProgramAction::kHelp,
       {},
       ""},
      {"help wins over a refusal",
       {"--fast", "-h"},
       ProgramAction::kHelp,
       {},
       "unknown option --fast"},
      {"version wins over the check",
       {"--check", "-V"},
       ProgramAction::kVersion,
       {},
       ""},
      {"unknown long option",
       {"--fast"},
       ProgramAction::kUsageError,
       {},
       "unknown option --fast"},
      {"unknown long option with a value",
       {"--fast=yes"},
       ProgramAction::kUsageError,
       {},
       "unknown option --fast"},
      {"unknown short option",
       {"-x"},
       ProgramAction::kUsageError,
       {},
       "unknown option -x"},
      {"unknown short option among known ones",
       {"-Vx"},
       ProgramAction::kUsageError,
       {},
       "unknown option -x"},
      {"-C without its directory",
       {"-C"},
       ProgramAction::kUsageError,
       {},
       "option -C needs a directory"},
      {"a value for --check",
       {"--check=yes"},
       ProgramAction::kUsageError,
       {},
       "option --check takes no value"},
      {"a value for --version",
       {"--version=2"},
       ProgramAction::kUsageError,
       {},
       "option --version takes no value"},
      {"a stray argument",
       {"run"},
       ProgramAction::kUsageError,
       {},
       "unexpected argument run"},
      {"a stray argument after an option",
       {"--check", "now"},
       ProgramAction::kUsageError,
       {},
       "unexpected argument now"},
      {"the first refusal is named",
       {"-x", "--fast", "stray"},
       ProgramAction::kUsageError,
       {},
       "unknown option -x"},
      {"a lone dash is an argument",
       {"-"},
       ProgramAction::kUsageError,
       {},
       "unexpected argument -"},
      {"an argument after --help, which takes none",
       {"--help", "extra"},
       ProgramAction::kUsageError,
       {},
       "unexpected argument extra"},
      {"a value for --verbose",
       {"--verbose=2"},
       ProgramAction::kUsageError,
       {},
       "option --verbose takes no value"},
      {"-- ends the options", {"--"}, ProgramAction::kRun, {}, ""},
      {"an abbreviated long option", {"--chec"}, ProgramAction::kCheck, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramOptions options = Parse(c.arguments);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.directories, c.directories);
    EXPECT_EQ(options.error, c.error);
  }
}

// -v and --verbose make any action verbose; without them none is.
TEST(ParseOptions, VerboseGoesWithEveryAction) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    ProgramAction action;
    bool verbose;
  };
  // In "-vC bbs" the v takes no argument, so C follows it in the same word and takes "bbs"; were
  // it left over, the action would be kUsageError.
  const Case cases[] = {
      {"the run", {}, ProgramAction::kRun, false},
      {"-v", {"-v"}, ProgramAction::kRun, true},
      {"--verbose", {"--verbose"}, ProgramAction::kRun, true},
      {"joined to -C", {"-vC", "bbs"}, ProgramAction::kRun, true},
      {"with --check", {"--check", "-v"}, ProgramAction::kCheck, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramOptions options = Parse(c.arguments);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.verbose, c.verbose);
  }
}

// A dry run is a flag beside the action, not an action of its own, so every row expects kRun.
TEST(ParseOptions, DryRunMakesTheRunADryOne) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool dryRun;
  };
  const Case cases[] = {
      {"-n", {"-n"}, true},
      {"--dry-run", {"--dry-run"}, true},
      {"-n among others", {"-nC", "bbs"}, true},
      {"a plain run", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramOptions options = Parse(c.arguments);
    EXPECT_EQ(options.action, ProgramAction::kRun);
    EXPECT_EQ(options.dryRun, c.dryRun);
  }
}

TEST(UsageText, NamesEveryOptionAndFitsTheTerminal) {
  const std::string usage = UsageText();
  for (const char* option :
       {"-C DIR", "--check", "-v, --verbose", "-n, --dry-run", "--status",
        "--retry", "-h, --help", "-V, --version", "FERROW_DRIVE_"}) {
    SCOPED_TRACE(option);
    EXPECT_NE(usage.find(option), std::string::npos);
  }
  // Must stop the test on failure: without a final line end, find would give npos, and npos + 1
  // wraps to 0, so the loop below would start over without end.
  ASSERT_TRUE(usage.ends_with("\n"));
  // Steps from line to line, past each line end: the first line is 63 characters long, so end is
  // 63 and the next start 64.
  for (std::size_t start = 0, end; start < usage.size(); start = end + 1) {
    end = usage.find('\n', start);
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
  }
}

// The version the package carries, and the holder of the copyright.
TEST(VersionText, NamesTheVersionAndTheCopyright) {
  // The build supplies both values as string literals, so a change of either there needs the same
  // change here.
  EXPECT_EQ(VersionText(),
            "ferrow 1.00\nCopyright (C) 2026 Ferrow developers\n");
}

}  // namespace
}  // namespace ferrow
