#include "platform/drives.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "testing/drive_mapping.h"
#include "testing/temp_tree.h"

namespace ferrow {
namespace {

namespace fs = std::filesystem;

TEST(InitDrives, MakesTheDriveOfTheWorkingDirectoryCurrent) {
  TempTree tree;
  tree.MakeDirectory("Fido/Inbound");
  tree.Enter("Fido/Inbound");
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_EQ(DriveRoot('C'), tree.root());
  EXPECT_EQ(DriveDirectory('C'), "Fido/Inbound");
}

TEST(InitDrives, LongestMappedRootWins) {
  TempTree tree;
  tree.MakeDirectory("ddrive/Sub");
  DriveMapping d('D', tree.Path("ddrive"));
  tree.Enter("ddrive/Sub");
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(DriveDirectory('D'), "Sub");
  // Every other drive starts at its root.
  EXPECT_EQ(DriveDirectory('C'), "");
}

TEST(InitDrives, OnlyMappedLettersExistAndCDefaultsToTheHostRoot) {
  TempTree tree;
  EXPECT_FALSE(DriveRoot('Q').has_value());
  EXPECT_FALSE(DriveRoot('A').has_value());
  unsetenv("FERROW_DRIVE_C");
  ASSERT_TRUE(InitDrives());
  EXPECT_EQ(DriveRoot('C'), "/");
  EXPECT_EQ(DriveDirectory('C'), tree.root().substr(1));
  setenv("FERROW_DRIVE_C", tree.root().c_str(), 1);
}

TEST(InitDrives, RootIsTakenWithoutItsTrailingSlash) {
  TempTree tree;
  tree.MakeDirectory("ddrive");
  DriveMapping d('D', tree.Path("ddrive") + "/");
  ASSERT_TRUE(InitDrives());
  EXPECT_EQ(DriveRoot('D'), tree.Path("ddrive"));
  EXPECT_EQ(CurrentDrive(), 'C');
}

TEST(InitDrives, FailsOutsideEveryMappedRoot) {
  TempTree tree;
  tree.MakeDirectory("inner");
  setenv("FERROW_DRIVE_C", tree.Path("inner").c_str(), 1);
  EXPECT_FALSE(InitDrives());
  setenv("FERROW_DRIVE_C", tree.root().c_str(), 1);
  EXPECT_TRUE(InitDrives());
}

TEST(InitDrives, StartsAfreshEachTime) {
  TempTree tree;
  tree.MakeDirectory("ddrive");
  {
    DriveMapping d('D', tree.Path("ddrive"));
    ASSERT_TRUE(InitDrives());
    SetDriveDirectory('C', "somewhere");
    EXPECT_TRUE(DriveRoot('D').has_value());
  }
  ASSERT_TRUE(InitDrives());
  EXPECT_EQ(DriveDirectory('C'), "");
  EXPECT_FALSE(DriveRoot('D').has_value());
}

TEST(SetDriveDirectory, ChangesOnlyThatDrive) {
  TempTree tree;
  tree.MakeDirectory("ddrive");
  DriveMapping d('D', tree.Path("ddrive"));
  ASSERT_TRUE(InitDrives());
  SetDriveDirectory('d', "Files");
  EXPECT_EQ(DriveDirectory('D'), "Files");
  EXPECT_EQ(DriveDirectory('C'), "");
  EXPECT_EQ(CurrentDrive(), 'C');
}

}  // namespace
}  // namespace ferrow
