// What a new user meets in the first hour with the whole program, started as a user starts it on a
// fresh HALCYRA_HOME: the splash that goes and leaves the keyboard to the main window, the desktop's
// own keys, the default place taken from the system's zone, default selections the installed
// ephemeris can compute, the true obliquity in the houses, and the help window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <map>
#include <set>
#include <swephexp.h>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/main_settings.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/profile.h"
#include "platform/system_zone.h"

namespace hy {
namespace {

class FirstHourTwoTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetSystemTimeZoneId("Australia/Adelaide");
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
  MainWindow& Start(bool show = false) {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, show);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // Runs the event loop as the program's own does, for `ms` milliseconds.
  static void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  static bool SplashShown() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "Initial" && top->isVisible()) return true;
    return false;
  }
  static QString Label(MainWindow& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }
};

TEST_F(FirstHourTwoTest, SplashClosesAndChartNewTakesTheKeyboard) {
  MainWindow& w = Start(true);
  // A first start on an empty home: the splash is up over the main window, then goes by itself once
  // the program's loop runs, however long the start-up took.
  RunLoop(1500);
  EXPECT_FALSE(SplashShown());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(QApplication::activeWindow(), &w);

  // F2, the New key, opens the chart entry, which has the keyboard.
  QString entry_title;
  bool entry_has_focus = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    entry_title = dialog.windowTitle();
    QTimer::singleShot(0, &dialog, [&] {
      entry_has_focus = QApplication::activeModalWidget() == &dialog || dialog.isAncestorOf(QApplication::focusWidget());
      dialog.reject();
    });
    return dialog.exec();
  });
  QTest::keyClick(QApplication::activeWindow() ? QApplication::activeWindow() : &w, Qt::Key_F2);
  SetAtlasModalRunner({});
  EXPECT_FALSE(entry_title.isEmpty());
  EXPECT_TRUE(entry_has_focus);

  // The main path on: a chart cast, the user guide opened from the Help menu.
  test::CastThroughChartNew(w, {"First Hour", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  w.Action("HelpIndex")->trigger();
  bool help_seen = false;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() != "HelpWindow" || !top->isVisible()) continue;
    help_seen = true;
    auto* text = top->findChild<QTextBrowser*>("HelpText");
    EXPECT_TRUE(text->source().toLocalFile().endsWith("index.html"));
    EXPECT_TRUE(text->toPlainText().contains("User Guide"));
    // The pages link to each other inside the window.
    text->setSource(text->source().resolved(QUrl("keys.html")));
    EXPECT_TRUE(text->source().toLocalFile().endsWith("keys.html"));
    EXPECT_TRUE(text->toPlainText().contains("Ctrl+N"));
    top->close();
  }
  EXPECT_TRUE(help_seen);
}

TEST_F(FirstHourTwoTest, DesktopKeys) {
  MainWindow& w = Start();
  // Every key of the desktop's own commands does what it does in every program, or nothing, but for
  // the keys of old, which a text field with the focus keeps for itself: Ctrl+C shows the current
  // chart, Ctrl+Ins copies and edits it, Ctrl+N opens its events, Ctrl+Z toggles its zodiac, Ctrl+O
  // is Clone and Ctrl+S Save Settings.
  const std::map<QKeySequence::StandardKey, std::set<std::string>> allowed = {
      {QKeySequence::New, {"ChartEditEvents"}}, {QKeySequence::Open, {"mnuChartClone"}},
      {QKeySequence::Save, {"SaveDefaults"}}, {QKeySequence::SaveAs, {"ChartSave"}},
      {QKeySequence::Print, {"PrintChart"}},  {QKeySequence::Undo, {"ChartToggleZodiac"}},
      {QKeySequence::Copy, {"ViewChart", "ChartCopy"}}, {QKeySequence::Close, {}},
      {QKeySequence::Quit, {"ExitSystem"}},   {QKeySequence::HelpContents, {"HelpIndex"}}};
  const QList<QAction*> actions = w.findChildren<QAction*>();
  for (const auto& [standard, names] : allowed) {
    for (const QKeySequence& key : QKeySequence::keyBindings(standard)) {
      for (QAction* a : actions) {
        if (!a->shortcuts().contains(key)) continue;
        EXPECT_TRUE(names.count(a->objectName().toStdString()))
            << key.toString().toStdString() << " runs " << a->objectName().toStdString();
      }
    }
  }
  EXPECT_TRUE(w.Action("ChartSave")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
  EXPECT_TRUE(w.Action("ExitSystem")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));

  // A chart switched to the sidereal zodiac says so at once, and is marked changed.
  test::CastThroughChartNew(w, {"Switched", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  EXPECT_EQ(Label(w, "Info8"), "Tropical");
  {
    // The settings panel's values are drawn in their colours (navy for the points in use).
    QLabel* info = w.findChild<QLabel*>("Info1");
    const QImage shot = info->grab().toImage();
    int navy = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) navy += shot.pixelColor(x, y).blue() > 2 * shot.pixelColor(x, y).red() + 40;
    EXPECT_EQ(info->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_GT(navy, 0) << info->text().toStdString();
  }
  const QString before = Label(w, "lblSaved");
  w.Action("ChartToggleZodiac")->trigger();
  EXPECT_NE(ChartTable(CurrentChart()).Record.Zodiac, 1);
  // The panel names the default zodiac alone, whatever the current chart's.
  EXPECT_EQ(Label(w, "Info8").toStdString(), std::string(ZodiacName(CalcOptions().Ayanamsa)));
  // Never saved, it still reads "Not Saved": the changed mark belongs to a chart whose file holds it.
  EXPECT_EQ(Label(w, "lblSaved"), "Not Saved") << before.toStdString();
}

TEST_F(FirstHourTwoTest, DefaultPlaceFromZone) {
  std::string error;
  const std::string& atlas = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas.empty()) << error;
  struct Case {
    const char* zone;
    const char* place;
  };
  for (const Case& c : {Case{"Europe/London", "London"}, Case{"Etc/UTC", "London"}, Case{"UTC", "London"},
                        Case{"Europe/Paris", "Paris"}}) {
    SCOPED_TRACE(c.zone);
    window_.reset();
    ResetProgramRun();
    // A fresh home for each: the place is chosen on a first start only.
    QDir(QString::fromStdString(home())).removeRecursively();
    QDir().mkpath(QString::fromStdString(home()));
    ResetAtlasBindingForTests(atlas);
    SetSystemTimeZoneId(c.zone);
    Start();
    EXPECT_EQ(TrimBlanks(DefaultPlace().Place), c.place);
    EXPECT_EQ(ProfileReadString(MainSettingsPath(), "Halcyra", "Place", ""), c.place);
  }
  // A later start keeps the place the settings hold, whatever the zone.
  window_.reset();
  ResetProgramRun();
  ResetAtlasBindingForTests(atlas);
  SetSystemTimeZoneId("Europe/London");
  Start();
  EXPECT_EQ(TrimBlanks(DefaultPlace().Place), "Paris");
}

TEST_F(FirstHourTwoTest, DefaultSelectionComputable) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Computable", "15 Jun 1990", "14:30", "-2:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  // No box about ephemeris files: every point of the shipped selections is computed.
  for (const MessageRequest& m : boxes_->shown) EXPECT_EQ(m.prompt.find("phemeris"), std::string::npos) << m.prompt;
  const ChartSlot& chart = ChartTable(CurrentChart());
  const PointSelectionState& sel = PointSelections();
  for (int p = 1; p <= NumPoints(); ++p) {
    for (const PointSelection* list : {&sel.DisplayedPoints, &sel.AspectedPoints, &sel.TransitingPoints}) {
      if (list->IsSelected(p, 1)) EXPECT_GE(chart.Longitude[static_cast<std::size_t>(p)], 0.0) << "point " << p;
    }
  }
  // The transits a new user runs: the planets without the Moon, to the natal planets and angles.
  // (The run's own request and tables are put back afterwards: other runs of the program in this
  // process start from them.)
  const DynamicRequestRecord kept_request = DynamicRequest(0);
  const DynamicPointTables kept_tables = DynamicPointSelections();
  DynamicPointSelections() = DynamicPointTables{};
  PrepareDefaultDynamicRequest();
  const DynamicPointTables tables = DynamicPointSelections();
  DynamicRequest(0) = kept_request;
  DynamicPointSelections() = kept_tables;
  EXPECT_FALSE(tables.Transiting.IsSelected(1, 1));
  for (int p : {3, 5, 6, 7, 8, 9, 10, 11, 12}) EXPECT_TRUE(tables.Transiting.IsSelected(p, 1)) << p;
  for (int p : {1, 3, 12, 22, 23}) EXPECT_TRUE(tables.Radix.IsSelected(p, 1)) << p;
  int radix = 0, transiting = 0;
  for (int p = 1; p <= NumPoints(); ++p) {
    radix += tables.Radix.IsSelected(p, 1);
    transiting += tables.Transiting.IsSelected(p, 1);
  }
  EXPECT_EQ(radix, 12);
  EXPECT_EQ(transiting, 9);
}

TEST_F(FirstHourTwoTest, HousesUseTheTrueObliquityUnlessTheSettingsSayOtherwise) {
  Start();
  EXPECT_TRUE(CalcOptions().UseTrueObliquity);
  ChartRecord r;
  r.ChartType = ChartType::kNatal;
  r.Method = 1;
  r.HouseSystem = 5;
  r.Zodiac = 1;
  r.Coordinates = 1;
  r.Details.Name = "London";
  r.Details.Latitude = 51.5f;
  r.Details.Longitude = 0.12f;
  r.Details.Moment = DateTimeRecord{2000, 1, 1, 12, 0, 0};
  const int slot = NewChartSlot();
  ASSERT_TRUE(CalcChartForListing(r, ChartTable(slot)));
  double cusps[13] = {}, ascmc[10] = {};
  swe::HousesEx(swe::JulDay(2000, 1, 1, 12.0, SE_GREG_CAL), 0, 51.5f, -0.12f, 'P', cusps, ascmc);
  EXPECT_NEAR(ChartTable(slot).Cusps[1], ascmc[0], 2.0 / 3600.0);
  EXPECT_NEAR(ChartTable(slot).Cusps[10], ascmc[1], 2.0 / 3600.0);
  // A stored choice of the mean obliquity still holds.
  WriteIniNumber("Halcyra", "UseTrueObliquity", 0);
  ReadSettings();
  EXPECT_FALSE(CalcOptions().UseTrueObliquity);
}

}  // namespace
}  // namespace hy
