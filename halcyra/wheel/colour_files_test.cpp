#include "halcyra/wheel/colour_files.h"

#include <gtest/gtest.h>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/wheel/nakshatra_mgr.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "platform/profile.h"

namespace hy {
namespace {

std::string Colour4(std::uint32_t c) {
  std::string b(4, '\0');
  for (int k = 0; k < 4; ++k) b[static_cast<std::size_t>(k)] = static_cast<char>((c >> (8 * k)) & 0xFF);
  return b;
}
std::string Index2(int i) { return std::string{static_cast<char>(i & 0xFF), static_cast<char>((i >> 8) & 0xFF)}; }

class ColourFilesTest : public test::WheelTest {
 protected:
  void TearDown() override {
    SetUserPointCount(0);
    WheelTest::TearDown();
  }
};

TEST_F(ColourFilesTest, FileFormIsDecidedFromTheFileItself) {
  std::array<std::uint32_t, 101> table{};
  bool failed = true;

  // 14 two-byte palette indexes (28 bytes, exactly 2 x 14): the older form.
  std::string old_form;
  for (int i = 0; i < 14; ++i) old_form += Index2(i == 0 ? 7 : i);
  ReadColourFile(WriteFile("a.csg", old_form), table.data(), 14, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(table[1], ColourRgb(192, 192, 192));
  EXPECT_EQ(table[13], ColourRgb(255, 0, 0));
  EXPECT_EQ(table[14], ColourRgb(255, 0, 255));

  // Still the older form with an index outside the palette: its entry keeps its colour, the
  // others are read as indexes.
  table.fill(ColourRgb(1, 2, 3));
  std::string odd_index;
  for (int i = 0; i < 13; ++i) odd_index += Index2(i % 2 == 0 ? 12 : 9);
  odd_index += Index2(16);
  ReadColourFile(WriteFile("e.csg", odd_index), table.data(), 14, failed);
  EXPECT_EQ(table[1], ColourRgb(255, 0, 0));
  EXPECT_EQ(table[2], ColourRgb(0, 0, 255));
  EXPECT_EQ(table[13], ColourRgb(255, 0, 0));
  EXPECT_EQ(table[14], ColourRgb(1, 2, 3));

  // 29 bytes or more: four-byte colours.
  table.fill(0);
  std::string colours;
  for (int i = 1; i <= 7; ++i) colours += Colour4(ColourRgb(10 * i, 100, 3));
  ReadColourFile(WriteFile("b.csg", colours + "x"), table.data(), 14, failed);
  EXPECT_EQ(table[1], ColourRgb(10, 100, 3));
  EXPECT_EQ(table[7], ColourRgb(70, 100, 3));
  EXPECT_EQ(table[8], 0u);  // past the end of a short file: unchanged

  // A point file written for 50 points, read with 100 points in use, is still four-byte colours.
  SetUserPointCount(50);
  table.fill(0);
  std::string points;
  for (int p = 1; p <= 50; ++p) points += Colour4(ColourRgb(p, 200, 255 - p));
  ReadColourFile(WriteFile("c.cpt", points), table.data(), NumPoints(), failed);
  EXPECT_EQ(table[1], ColourRgb(1, 200, 254));
  EXPECT_EQ(table[50], ColourRgb(50, 200, 205));
  EXPECT_EQ(table[51], 0u);

  // An empty file changes nothing; a missing one is reported as failed.
  table.fill(ColourRgb(1, 2, 3));
  ReadColourFile(WriteFile("d.cas", ""), table.data(), 26, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(table[1], ColourRgb(1, 2, 3));
  ReadColourFile(home() + "missing.cas", table.data(), 26, failed);
  EXPECT_TRUE(failed);

  // A new file of each kind: n black colours.
  ASSERT_TRUE(WriteBlankColourFile(home() + "new.csg", 1));
  EXPECT_EQ(ReadFile(home() + "new.csg").size(), 48u);
  ASSERT_TRUE(WriteBlankColourFile(home() + "new.cnk", 4));
  EXPECT_EQ(ReadFile(home() + "new.cnk").size(), 108u);
}

TEST_F(ColourFilesTest, ShippedSchemesNameShippedFilesAndApplyThem) {
  const std::vector<std::string> screens = [] {
    EnsureUserFile("colschem.ini", kFolderPointsColors);
    return ListColourSchemes(0);
  }();
  ASSERT_GE(screens.size(), 2u);
  EXPECT_EQ(screens[0], "Light Background");
  EXPECT_EQ(ListColourSchemes(1).at(0), "Std");
  for (int kind : {0, 1}) {
    for (const std::string& name : ListColourSchemes(kind)) {
      ColourScheme s;
      LoadColourScheme(s, kind, name);
      for (const auto& [file, ext] : {std::pair{s.SignsFile, ".csg"}, {s.SignFillFile, ".csg"}, {s.PointsFile, ".cpt"},
                                      {s.AspectsFile, ".cas"}, {s.NakshatraFile, ".cnk"}, {s.NakshatraFillFile, ".cnk"}}) {
        ASSERT_FALSE(file.empty()) << name;
        EXPECT_TRUE(EnsureUserFile(file + ext, kFolderPointsColors)) << name << ": " << file << ext;
      }
    }
  }
  LoadColourSchemes({"Light Background", "Std", "Light Background", "Dark Background"});
  ApplyColourScheme(ColourSchemes()[0], 0);
  const ColourTablesRecord& t = ColourTables();
  EXPECT_EQ(t.SignColours[1], t.SignColours[5]);  // Aries and Leo: both fire
  EXPECT_NE(t.SignColours[1], t.SignColours[2]);
  EXPECT_NE(t.SignFillColours[1], t.SignColours[1]);
  EXPECT_EQ(t.AspectColours[2], t.AspectColours[4]);  // opposition and square: both hard
  EXPECT_NE(NakshatraMgr().FillColor(1), NakshatraMgr().FillColor(14));
  EXPECT_EQ(CurrentSchemeIndex(), 0);
  EXPECT_EQ(BackgroundColour(), ColourRgb(255, 255, 255));
  ApplyColourScheme(ColourSchemes()[3], 0);
  EXPECT_TRUE(Contrast().dark_background);
  ApplyColourScheme(ColourSchemes()[1], 1);
  EXPECT_EQ(ColourTables().SignColours[1], 0u);  // the printer's signs are black
  EXPECT_EQ(CurrentSchemeIndex(), 1);
}

TEST_F(ColourFilesTest, SchemesLoadSaveListAndDelete) {
  const std::string ini = WriteUserFile(kFolderPointsColors, "colschem.ini",
                                    "[Screen: Mine]\nSigns=mysigns\nPalette=3\n[ screen: Other]\n[screen: Lower]\n"
                                    "[Printer: Paper]\nSigns=ink\nBackColor=5\n");
  ColourScheme s;
  s.AspectsFile = "keep";
  s.BackColor = 77;
  LoadColourScheme(s, 0, "Mine");
  EXPECT_EQ(s.Name, "Mine");
  EXPECT_EQ(s.SignsFile, "mysigns");
  EXPECT_EQ(s.AspectsFile, "keep");
  EXPECT_EQ(s.Palette, 0);  // 3 is out of range
  EXPECT_EQ(s.BackColor, 77u);
  ColourScheme absent = s;
  LoadColourScheme(absent, 0, "Nowhere");
  EXPECT_EQ(absent.Name, "Nowhere");
  EXPECT_TRUE(SchemesMatch(absent, s));
  EXPECT_EQ(ListColourSchemes(0), std::vector<std::string>{"Mine"});
  EXPECT_EQ(ListColourSchemes(1), std::vector<std::string>{"Paper"});

  // A typed name can never break the file: brackets and line breaks are cleaned, empty is refused.
  ColourScheme typed = s;
  ASSERT_TRUE(SaveColourSchemeAs(typed, 0, "  Evening ]\r\n[Printer: x] "));
  EXPECT_EQ(typed.Name, "Evening )  (Printer: x)");
  EXPECT_FALSE(SaveColourSchemeAs(typed, 0, " \r\n "));
  EXPECT_EQ(ListColourSchemes(0), (std::vector<std::string>{"Mine", "Evening )  (Printer: x)"}));
  EXPECT_EQ(ListColourSchemes(1), std::vector<std::string>{"Paper"});
  ColourScheme back;
  LoadColourScheme(back, 0, typed.Name);
  EXPECT_EQ(back.SignsFile, "mysigns");

  // Saving asks for the name through the installed window.
  bool saved = true;
  SaveColourScheme(typed, 1, "Preset", saved);
  EXPECT_FALSE(saved);  // no window installed
  SetSchemeNameAsker([](const std::string& caption, const std::string&, const std::string& preset) {
    return caption == "Save Color Scheme" ? preset + " 2" : std::string();
  });
  SaveColourScheme(typed, 1, "Preset", saved);
  EXPECT_TRUE(saved);
  EXPECT_EQ(ListColourSchemes(1), (std::vector<std::string>{"Paper", "Preset 2"}));
  EXPECT_EQ(ProfileReadString(ini, "Printer: Preset 2", "BackColor", "none"), "none");  // printers keep no background

  DeleteColourScheme(0, "Mine");
  EXPECT_EQ(ListColourSchemes(0), std::vector<std::string>{"Evening )  (Printer: x)"});
  SaveArtScheme(2, "Mine");
  EXPECT_EQ(ProfileReadString(ini, "ArtSchemes", "Scheme2", ""), "Mine");
}

TEST_F(ColourFilesTest, SchemesMatchIgnoresNameAndTiling) {
  ColourScheme a;
  a.Name = "A";
  a.SignsFile = "x";
  ColourScheme b = a;
  b.Name = "B";
  b.TileGraphic = !a.TileGraphic;
  EXPECT_TRUE(SchemesMatch(a, b));
  b.BackGraphic = "pic.jpg";
  EXPECT_FALSE(SchemesMatch(a, b));
  // A bare background picture name is taken from the program data folder.
  b.AspectsFile = b.PointsFile = b.SignsFile = b.SignFillFile = b.NakshatraFile = b.NakshatraFillFile = "none";
  ApplyColourScheme(b, 0);
  EXPECT_EQ(CurrentColours().BackGraphic, FolderPath(kFolderProgram) + "pic.jpg");
  b.BackGraphic = "/pics/p.jpg";
  ApplyColourScheme(b, 0);
  EXPECT_EQ(CurrentColours().BackGraphic, "/pics/p.jpg");
}

}  // namespace
}  // namespace hy
