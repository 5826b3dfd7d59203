#pragma once
// A temporary HALCYRA_HOME with the folder table set up and every wheel object fresh; the shipped
// files of the "Points & Colors" and "Wheels & Dials" folders are copied on first use.
#include "halcyra/foundation/folder_table.h"
#include "halcyra/wheel/wheel_services.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy::test {

class WheelTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    ResetWheelServices();
  }
  void TearDown() override {
    ResetWheelServices();
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  // Full path of a file in the user's "Points & Colors" folder.
  std::string ColourFolderFile(const std::string& name) { return FolderPath(kFolderPointsColors) + name; }
  std::string DesignFolderFile(const std::string& name) { return FolderPath(kFolderWheelsDials) + name; }
  // Writes a file into folder `entry` of the folder table (below the temporary home).
  std::string WriteUserFile(int entry, const std::string& name, const std::string& bytes) {
    return WriteFile(FolderPath(entry).substr(home().size()) + name, bytes);
  }
};

}  // namespace hy::test
