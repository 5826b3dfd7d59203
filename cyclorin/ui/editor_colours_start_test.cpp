// Cyclorin started on a home whose main settings file names the user's colour files: the signs take
// the colours of the file named there, and the sign fills those of the fill file, as the main
// program's wheels do. The editors read the same settings file as the main program.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "cyclorin/design/design_files.h"
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/ui/wheel_window.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"
#include "plattera/editor/editor_shared.h"

namespace hy {
namespace {

class LastDeparturesBEditorColoursStartTest : public test::WheelTest {
 protected:
  void TearDown() override {
    ResetWheelEditor();
    MainSettingsPath().clear();
    WheelTest::TearDown();
  }
  // Colour `i` (0-based) of a colour file of 4-byte colours in the user's Points & Colors folder.
  std::uint32_t FileColour(const std::string& file, int i) {
    const std::optional<std::string> bytes = ReadWholeFile(ColourFolderFile(file));
    if (!bytes || bytes->size() < static_cast<std::size_t>(4 * (i + 1))) {
      ADD_FAILURE() << file << " is not there";
      return 0xFFFFFFFF;
    }
    std::uint32_t c = 0;
    for (int b = 3; b >= 0; --b) c = (c << 8) | static_cast<unsigned char>((*bytes)[static_cast<std::size_t>(4 * i + b)]);
    return c;
  }
};

TEST_F(LastDeparturesBEditorColoursStartTest, TheColourFilesOfTheMainSettingsFileAreTheEditorsToo) {
  // A new process: nothing has named the main settings file yet.
  MainSettingsPath().clear();
  ResetWheelEditor();
  InitFolders(0);
  WriteUserFile(kFolderSettings, "Halcyra9.ini", "[Halcyra]\r\nColSgnFileName=black\r\nColSgnFillFileName=elemfill\r\n");
  // The shipped colour files, as the first start of the main program leaves them.
  for (const char* name : {"black.csg", "elemfill.csg", "elements.csg"}) {
    ASSERT_TRUE(EnsureUserFile(name, kFolderPointsColors)) << name;
  }

  InitEditorGlobals("cyclorin.html");
  EXPECT_EQ(ReadIniString("Halcyra", "ColSgnFillFileName", ""), "elemfill")
      << "the editors' start reads nothing of the main settings file";
  InitWheelEditorGlobals();
  EXPECT_EQ(WheelColourFileSettings().ColSgnFileName, "black");
  EXPECT_EQ(WheelColourFileSettings().ColSgnFillFileName, "elemfill");
  for (int sign = 1; sign <= 12; ++sign) {
    EXPECT_EQ(ColourTables().SignColours[static_cast<std::size_t>(sign)], FileColour("black.csg", sign - 1)) << sign;
    EXPECT_EQ(ColourTables().SignFillColours[static_cast<std::size_t>(sign)], FileColour("elemfill.csg", sign - 1))
        << sign;
  }
  EXPECT_NE(FileColour("elemfill.csg", 0), FileColour("elements.csg", 0));

  // The window opens on them (the preview draws with the tables above).
  WheelWindow w("");
  w.show();
  EXPECT_TRUE(w.isVisible());
}

// A colour file that cannot be opened (the name of a folder) is reported as the editor reports a
// file it cannot open: its path under "Open Error", then the file error's message when there is one
// (a folder has none). A colour file that is not there is no error: it is made, empty, and its
// colours are all 0.
TEST_F(LastDeparturesBEditorColoursStartTest, AnUnopenableColourFileIsAnOpenErrorAndAMissingOneIsBlack) {
  MainSettingsPath().clear();
  ResetWheelEditor();
  InitFolders(0);
  WriteUserFile(kFolderSettings, "Halcyra9.ini", "[Halcyra]\r\nColSgnFileName=afolder\r\nColPntFileName=nosuch\r\n");
  const std::string folder = ColourFolderFile("afolder.csg");
  ASSERT_TRUE(MakeFolderPath(folder));
  // Colours left by an earlier load, which the missing point file must not keep.
  for (std::uint32_t& c : ColourTables().PointColours) c = 0x123456;

  InitEditorGlobals("cyclorin.html");
  InitWheelEditorGlobals();
  std::vector<std::string> boxes;
  for (const MessageRequest& m : messages().shown) boxes.push_back(m.title + ": " + m.prompt);
  // The sign file and the sign fill file (the same name when no fill file is named).
  const std::vector<std::string> expected = {"Open Error: " + folder, "Open Error: " + folder};
  EXPECT_EQ(boxes, expected);
  for (int p = 1; p <= 35; ++p) EXPECT_EQ(ColourTables().PointColours[static_cast<std::size_t>(p)], 0u) << p;
  EXPECT_TRUE(FileExists(ColourFolderFile("nosuch.cpt")));
  EXPECT_EQ(std::filesystem::file_size(ColourFolderFile("nosuch.cpt")), 0u);

  WheelWindow w("");
  w.show();
  EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace hy
