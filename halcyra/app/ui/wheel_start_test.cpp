// The wheel objects as a user meets them: the real start-up on a fresh HALCYRA_HOME, the shipped
// glyphs, colours, schemes and designs in place, the display switches reached through the main
// window's Chart Options menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/nakshatra_mgr.h"
#include "halcyra/wheel/wheel_design.h"
#include "halcyra/wheel/wheel_services.h"
#include "halcyra/wheel/zodiac_ring.h"
#include "platform/message_backend.h"
#include "platform/profile.h"
#include "tests/test_support.h"

namespace hy {
namespace {

void ResetRun() {
  ResetProgramRun();
  ResetWheelServices();
}

class WheelStartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
  }
  void TearDown() override {
    window_.reset();
    ResetRun();
    TempHomeTest::TearDown();
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(WheelStartTest, FreshStartHasGlyphsColoursDesignsAndWorkingDisplayMenus) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().prompt;

  // The program-wide objects exist and are filled from the shipped files.
  EXPECT_EQ(Glyphs().Sign(1), std::string(1, static_cast<char>(220)));
  EXPECT_EQ(GlyphText(Glyphs().Point(3)), QString(QChar(0x2609)));
  EXPECT_GE(Glyphs().NumExtraPoints(), 10);
  EXPECT_EQ(NakshatraMgr().Name(1), "Ashwini");
  // Aspect texts and colours follow the active aspect set and the aspect colour file.
  AspectDefinition square;
  ASSERT_TRUE(GetAspectRecord(4, square));
  EXPECT_EQ(AspectAbbrevForGlyphs(4), square.Abbrev);
  ASSERT_TRUE(AspectDisplay().AspectColour);
  EXPECT_EQ(AspectDisplay().AspectColour(4).value_or(1u), ColourTables().AspectColours[4]);
  EXPECT_EQ(FontManager().ScreenFont(), "KV Sans Serif 3");
  EXPECT_TRUE(DisplayOptions().ProportionalHouses());
  EXPECT_EQ(ColourSchemes()[0].Name, "Light Background");
  EXPECT_EQ(ColourSchemes()[1].Name, "Std");
  EXPECT_NE(ColourTables().SignColours[1], 0u);
  EXPECT_NE(ColourTables().AspectColours[2], 0u);
  EXPECT_EQ(MainSettings().ColSgnFillFileName, "elemfill");  // the scheme's files are the settings'
  EXPECT_TRUE(FileExists(FolderPath(kFolderPointsColors) + "colschem.ini"));

  // The default design of every chart count is in the user's folder, reads clean and draws.
  for (int charts = 1; charts <= 7; ++charts) {
    for (bool dial : {false, true}) {
      const std::string path = ResolveDesignPath("", dial, charts);
      bool repaired = true;
      const auto design = ReadWheelDesignFile(path, true, &repaired);
      ASSERT_TRUE(design.has_value()) << path;
      EXPECT_FALSE(repaired) << path;
      EXPECT_EQ(design->IsDial(), dial) << path;
      QImage image(400, 400, QImage::Format_ARGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      DrawZodiacRing(painter, *design, WheelProjector(QPointF(200, 200), 190, 0));
      painter.end();
      int ink = 0;
      for (int y = 0; y < 400; y += 2) {
        for (int x = 0; x < 400; x += 2) ink += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
      }
      EXPECT_GT(ink, 200) << path;
    }
  }

  // Chart Options > Display Options: the switches show their state and change the settings.
  QAction* lines = window_->findChild<QAction*>("AspLines");
  QAction* nodal = window_->findChild<QAction*>("mnuNodalOpposition");
  ASSERT_NE(lines, nullptr);
  ASSERT_NE(nodal, nullptr);
  EXPECT_TRUE(lines->isEnabled());
  EXPECT_TRUE(lines->isChecked());
  EXPECT_EQ(lines->text(), "&Aspect Lines On");
  EXPECT_EQ(nodal->text(), "&Nodal Opposition Off");
  EXPECT_FALSE(nodal->isChecked());
  lines->trigger();
  EXPECT_FALSE(DisplayOptions().AspectLines());
  EXPECT_FALSE(MainSettings().AspectLines);
  EXPECT_EQ(lines->text(), "&Aspect Lines Off");
  EXPECT_FALSE(lines->isChecked());
  nodal->trigger();
  EXPECT_TRUE(MainSettings().ShowNodalOpposition);
  window_->findChild<QAction*>("PutPropOn")->trigger();
  EXPECT_TRUE(MainSettings().NonPropHouses);

  // The switches are written with the other settings.
  WriteSettings();
  EXPECT_EQ(ProfileReadString(MainSettingsPath(), "Halcyra", "AspectLines", ""), "0");
  EXPECT_EQ(ProfileReadString(MainSettingsPath(), "Halcyra", "NonPropHouses", ""), "-1");
}

}  // namespace
}  // namespace hy
