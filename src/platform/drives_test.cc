/*
 * Checks how DriveTable picks the current drive and keeps a directory for each letter. Each test
 * builds a temporary tree before it calls Map, because Map reads the FERROW_DRIVE_ variables and
 * the host's working directory, both shared by the whole process. Tests that change FERROW_DRIVE_C
 * by hand therefore put it back before they end.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "testing/drive_mapping.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

TEST(DriveTableMap, MakesTheDriveOfTheWorkingDirectoryCurrent) {
  TempTree tree;
  tree.MakeDirectory("Fido/Inbound");
  tree.Enter("Fido/Inbound");
  DriveTable drives;
  ASSERT_TRUE(drives.Map());
  EXPECT_EQ(drives.current(), 'C');
  EXPECT_EQ(drives.Root('C'), tree.root());
  EXPECT_EQ(drives.Directory('C'), "Fido/Inbound");
}

TEST(DriveTableMap, LongestMappedRootWins) {
  TempTree tree;
  tree.MakeDirectory("ddrive/Sub");
  DriveMapping d('D', tree.Path("ddrive"));
  tree.Enter("ddrive/Sub");
  DriveTable drives;
  // Both C: and D: hold the working directory here; D: wins because its root is longer by
  // "/ddrive".
  ASSERT_TRUE(drives.Map());
  EXPECT_EQ(drives.current(), 'D');
  EXPECT_EQ(drives.Directory('D'), "Sub");
  // Every other drive starts at its root.
  EXPECT_EQ(drives.Directory('C'), "");
}

TEST(DriveTableMap, OnlyMappedLettersExistAndCDefaultsToTheHostRoot) {
  TempTree tree;
  DriveTable drives;
  ASSERT_TRUE(drives.Map());
  EXPECT_FALSE(drives.Root('Q').has_value());
  EXPECT_FALSE(drives.Root('A').has_value());
  // '@' is the character just before 'A', so it tests the lower bound of the letter check.
  EXPECT_FALSE(drives.Root('@').has_value());
  EXPECT_EQ(drives.Directory('@'), "");
  unsetenv("FERROW_DRIVE_C");
  ASSERT_TRUE(drives.Map());
  EXPECT_EQ(drives.Root('C'), "/");
  EXPECT_EQ(drives.Directory('C'), tree.root().substr(1));
  setenv("FERROW_DRIVE_C", tree.root().c_str(), 1);
}

TEST(DriveTableMap, RootIsTakenWithoutItsTrailingSlash) {
  TempTree tree;
  tree.MakeDirectory("ddrive");
  DriveMapping d('D', tree.Path("ddrive") + "/");
  DriveTable drives;
  ASSERT_TRUE(drives.Map());
  EXPECT_EQ(drives.Root('D'), tree.Path("ddrive"));
  EXPECT_EQ(drives.current(), 'C');
}

TEST(DriveTableMap, FailsOutsideEveryMappedRoot) {
  TempTree tree;
  tree.MakeDirectory("inner");
  DriveTable drives;
  setenv("FERROW_DRIVE_C", tree.Path("inner").c_str(), 1);
  EXPECT_FALSE(drives.Map());
  setenv("FERROW_DRIVE_C", tree.root().c_str(), 1);
  EXPECT_TRUE(drives.Map());
}

TEST(DriveTableMap, StartsAfreshEachTime) {
  TempTree tree;
  tree.MakeDirectory("ddrive");
  DriveTable drives;
  {
    DriveMapping d('D', tree.Path("ddrive"));
    ASSERT_TRUE(drives.Map());
    // The name need not exist, since the table stores just the text; the next Map must clear it.
    drives.SetDirectory('C', "somewhere");
    EXPECT_TRUE(drives.Root('D').has_value());
  }
  ASSERT_TRUE(drives.Map());
  EXPECT_EQ(drives.Directory('C'), "");
  EXPECT_FALSE(drives.Root('D').has_value());
}

TEST(DriveTableSetDirectory, ChangesOnlyThatDrive) {
  TempTree tree;
  tree.MakeDirectory("ddrive");
  DriveMapping d('D', tree.Path("ddrive"));
  DriveTable drives;
  ASSERT_TRUE(drives.Map());
  // The lower-case letter must reach the same slot as 'D'.
  drives.SetDirectory('d', "Files");
  EXPECT_EQ(drives.Directory('D'), "Files");
  EXPECT_EQ(drives.Directory('C'), "");
  EXPECT_EQ(drives.current(), 'C');
}

}  // namespace
}  // namespace ferrow
