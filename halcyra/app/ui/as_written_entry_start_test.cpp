// Chart entry and task replay as a user meets them, on the real start-up with a fresh HALCYRA_HOME:
// a place looked up in the atlas, then a zone and coordinates typed over it and the date changed
// (the chart is cast where the form says, not at the looked-up place); and two interpretation files
// chosen while a task list records, replayed with other sorts current (each file goes back to the
// sort it was chosen for).
#include <gtest/gtest.h>

#include <QDir>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QImage>
#include <QTest>

#include <string>
#include <vector>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/cp1252.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/program/instance_handover.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/tasks/ui/task_recorder_window.h"
#include "platform/atlas/atlas_fixture.h"
#include "tests/test_support.h"
#include "tests/type_into.h"

namespace hy {
namespace {

class AsWrittenEntryStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyTaskRecorder();
    DestroyChartView();
    ResetTaskList();
    ResetAtlasBindingForTests();
    test::ProgramRunTest::TearDown();
  }
  MainWindow& Start(bool with_atlas) {
    if (with_atlas) {
      std::string error;
      const std::string& atlas = atlas::SharedFixtureAtlas(&error);
      EXPECT_FALSE(atlas.empty()) << error;
      ResetAtlasBindingForTests(atlas);
    }
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
};

using test::TypeInto;

TEST_F(AsWrittenEntryStartTest, ZoneAndCoordinatesTypedOverALookedUpPlaceAreCast) {
  MainWindow& w = Start(true);
  ASSERT_TRUE(AtlasBinding().UseAtlas);
  enum Step { kZone, kDateArrow, kDateTyped, kLatitude, kLongitude };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool typed;  // false: nothing typed over the place, the date change re-resolves it
  };
  const Case cases[] = {
      {"zone, date arrow, coordinates", {kZone, kDateArrow, kLatitude, kLongitude}, true},
      {"zone, coordinates, date typed", {kZone, kLatitude, kLongitude, kDateTyped}, true},
      {"coordinates, date arrow, zone", {kLatitude, kLongitude, kDateArrow, kZone}, true},
      {"date only", {kDateTyped}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString looked_up_latitude, looked_up_zone;
    bool entered = false;
    SetAtlasModalRunner([&](QDialog& dialog) {
      if (dialog.objectName() != "ChartEntry") {
        ADD_FAILURE() << "unexpected window " << dialog.objectName().toStdString();
        return 0;
      }
      entered = true;
      dialog.show();
      QApplication::setActiveWindow(&dialog);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs));
      EXPECT_TRUE(dialog.findChild<QCheckBox*>("CheckAuto")->isChecked());
      auto field = [&dialog](const char* name) { return dialog.findChild<QLineEdit*>(name); };
      TypeInto(field("ChartName"), "Typed place");
      TypeInto(field("ChartDate"), "10 Jun 1990");
      TypeInto(field("ChartTime"), "12:00");
      TypeInto(dialog.findChild<QComboBox*>("Placename"), "London");
      TypeInto(field("Country"), "England");
      looked_up_latitude = field("Latitude")->text();
      looked_up_zone = field("TimezoneEntry")->text();
      for (Step step : c.steps) {
        switch (step) {
          case kZone: TypeInto(field("TimezoneEntry"), "-10:30"); break;
          case kDateArrow: dialog.findChild<QSpinBox*>("udDate2")->stepUp(); break;  // one year on
          case kDateTyped: TypeInto(field("ChartDate"), "10 Jan 1991"); break;
          case kLatitude: TypeInto(field("Latitude"), "35S55"); break;
          case kLongitude: TypeInto(field("Longitude"), "138E34"); break;
        }
      }
      QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
      dialog.hide();
      return 0;
    });
    const int before = w.GetChartCount();
    w.Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
    ASSERT_TRUE(entered);
    EXPECT_TRUE(looked_up_latitude.startsWith("51")) << looked_up_latitude.toStdString();
    ASSERT_EQ(w.GetChartCount(), before + 1);
    const ChartDetails& cast = ChartTable(CurrentChart()).Record.Details;
    if (c.typed) {
      EXPECT_NEAR(cast.Latitude, -(35 + 55 / 60.0), 1e-4);
      EXPECT_NEAR(cast.Longitude, -(138 + 34 / 60.0), 1e-4);
      EXPECT_NEAR(cast.Zone.ZoneHours, -10.5, 1e-6);
    } else {
      // London in January: Greenwich time, whatever the June date gave when looked up.
      EXPECT_NEAR(cast.Latitude, 51.5, 0.1);
      EXPECT_NEAR(cast.Zone.ZoneHours, 0.0, 1e-6);
      EXPECT_NE(looked_up_zone.toStdString(), ZoneText(cast.Zone)) << "the June zone was kept";
    }
  }
}

TEST_F(AsWrittenEntryStartTest, ReplayedInterpretationFileStepsSetTheSortsTheyWereChosenFor) {
  MainWindow& w = Start(false);
  w.Action("UtilAssist")->trigger();
  TaskRecorderWindow* recorder = TaskRecorderInstance();
  ASSERT_TRUE(recorder && recorder->isVisible());
  recorder->Button(3)->trigger();  // record
  ASSERT_TRUE(TaskList().TaskRecording);
  // Reports > Interpretation Files > Natal...: calendar.int; then Synastry...: synastry.int.
  bool shown = false;
  test::AnswerFileManager("calendar.int", &shown);
  w.Action("HelpInterpFile1")->trigger();
  ASSERT_TRUE(shown);
  shown = false;
  test::AnswerFileManager("synastry.int", &shown);
  w.Action("HelpInterpFile6")->trigger();
  ASSERT_TRUE(shown);
  recorder->Button(5)->trigger();  // stop
  ASSERT_FALSE(TaskList().TaskRecording);
  ASSERT_EQ(TaskList().Header.StepCount, 2);

  // Other files in force and Firdaria current; the replay puts both files back where chosen.
  MainSettingsRecord& m = MainSettings();
  m.InterpFile[0] = "standard";
  m.InterpFile[5] = "standard";
  const std::string firdaria = m.InterpFile[10];
  InterpFiles().CurrentInterpKind = 11;
  ASSERT_TRUE(recorder->Button(6)->isEnabled());
  recorder->Button(6)->trigger();  // run
  EXPECT_EQ(m.InterpFile[0], "calendar");
  EXPECT_EQ(m.InterpFile[5], "synastry");
  EXPECT_EQ(m.InterpFile[10], firdaria);
  EXPECT_EQ(InterpFiles().CurrentInterpKind, 6);
}


// A chart command handed over by a second instance, LOAD file 2 /V, while the list has other charts
// selected: the loaded chart alone is selected and shown on a page.
TEST_F(AsWrittenEntryStartTest, LoadWithViewShowsTheLoadedChartAlone) {
  MainWindow& w = Start(false);
  test::CastThroughChartNew(w, {"First", "1 Jan 2000", "12:00", "GMT"});
  test::CastThroughChartNew(w, {"Second", "2 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 2);
  w.ChartList()->selectAll();
  ASSERT_TRUE(w.ChartItemIsSelected(1) && w.ChartItemIsSelected(2));
  const std::string file = FolderPath(kFolderCharts) + "Two.HYcht";
  ASSERT_TRUE(test::WriteTwoChartFile(file));
  ProcessCommandLine("LOAD \"" + file + "\" 2 /V");
  ASSERT_EQ(w.GetChartCount(), 3);
  EXPECT_FALSE(w.ChartItemIsSelected(1));
  EXPECT_FALSE(w.ChartItemIsSelected(2));
  EXPECT_TRUE(w.ChartItemIsSelected(3));
  ChartView& view = ChartViewWindow();
  EXPECT_TRUE(view.isVisible());
  EXPECT_GE(view.SelectedEntry(), 1);
}


// A chart file in a folder whose name begins with a V ("/…/vera/Two.HYcht"): started with
// "LOAD <file> 2 /V" the program lists and shows the file's second chart, and a later hand-over
// "load <file>" (no switch) lists both charts and shows none. The path's "/v" is not the switch.
TEST_F(AsWrittenEntryStartTest, ChartCommandsLoadFilesWhoseFoldersBeginWithAV) {
  const std::string folder = home() + "vera";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  const std::string file = folder + "/Two.HYcht";
  ASSERT_TRUE(test::WriteTwoChartFile(file));
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("LOAD " + file + " 2 /V", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  ASSERT_EQ(w.GetChartCount(), 1);
  EXPECT_EQ(TrimBlanks(ChartTable(CurrentChart()).Record.Details.Name), "Bob Burns");
  ChartView& view = ChartViewWindow();
  EXPECT_TRUE(view.isVisible());
  view.hide();

  ProcessCommandLine("load " + file);
  ASSERT_EQ(w.GetChartCount(), 3);
  EXPECT_FALSE(view.isVisible());
}

// A user-defined point whose symbol is the Moon's glyph, chosen through Options: the wheel's glyph of
// the point is the Moon's (not the glyph of the symbol's first byte), and the current chart's
// preview shows the point at once.
TEST_F(AsWrittenEntryStartTest, UserPointsChosenShowTheirOwnGlyphInThePreviewAtOnce) {
  MainWindow& w = Start(false);
  w.show();
  test::CastThroughChartNew(w, {"Preview", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const std::string moon = Glyphs().Point(1);
  ASSERT_EQ(moon.size(), 1u);
  ASSERT_GE(static_cast<unsigned char>(moon[0]), 128) << "the Moon's glyph code is a byte above 127";
  UserPointRecord point;
  point.PointType = 2;  // a fixed position, away from the planets
  point.FixedLongitude = 100.0;
  point.Name = "Mark";
  point.Abbreviation = "Mrk";
  point.Symbol = Cp1252ToUtf8(moon);
  ASSERT_TRUE(WriteUserPointFile(FolderPath(kFolderPointsColors) + "moonmark.ptu", {point}));
  QApplication::processEvents();
  const QImage before = w.PreviewWheel()->grab().toImage();
  bool shown = false;
  test::AnswerFileManager("moonmark.ptu", &shown);
  QAction* choose = w.Action("UserDefinedPoints");
  ASSERT_TRUE(choose);
  choose->trigger();
  ASSERT_TRUE(shown);
  ASSERT_EQ(NumPoints(), 51);
  EXPECT_EQ(Glyphs().Point(51), moon);
  QApplication::processEvents();
  EXPECT_NE(w.PreviewWheel()->grab().toImage(), before) << "the preview waited for another click";
}

}  // namespace
}  // namespace hy
