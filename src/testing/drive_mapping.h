// DriveMapping: maps a drive letter onto a host directory for the life of a
// test and takes the mapping away afterwards. Files::MapDrives reads it.
#pragma once

#include <stdlib.h>

#include <string>

namespace ferrow {

class DriveMapping {
 public:
  DriveMapping(char letter, const std::string& hostPath)
      : variable_(std::string("FERROW_DRIVE_") + letter) {
    setenv(variable_.c_str(), hostPath.c_str(), 1);
  }
  ~DriveMapping() { unsetenv(variable_.c_str()); }
  DriveMapping(const DriveMapping&) = delete;
  DriveMapping& operator=(const DriveMapping&) = delete;

 private:
  std::string variable_;
};

}  // namespace ferrow
