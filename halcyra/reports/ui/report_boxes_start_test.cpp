// A user's road through every shipped tabulation: the real start-up on a fresh HALCYRA_HOME with
// the chart pages, page drawing and report boxes installed as the program installs them; cast
// London 2000-01-01 12:00 UT through Chart > New, open Reports > Current Chart > Tabulations and
// show each tabulation in turn. Every box of every tabulation is filled by its own box routine
// (none falls back to the labelled frame the renderer draws for a kind without one).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QImage>

#include <map>
#include <set>

#include "halcyra/program/chart_commands.h"
#include "halcyra/reports/tabulation.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/chartwindows/ui/chart_selection_panel.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/reportboxes/report_boxes.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/reports/page_report_list.h"
#include "halcyra/reports/reports_test_fixture.h"
#include "halcyra/reports/zodiacal_releasing.h"
#include "halcyra/reports/ashtkoot.h"
#include "halcyra/reports/ui/chart_events_dialog.h"
#include "halcyra/reports/ui/report_box.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/reports/ui/reports_install.h"

namespace hy::test {
namespace {

class ReportBoxesStartTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
    // As main() installs them.
    InstallChartPages();
    InstallPageDrawing();
    InstallReportBoxes();
    InstallChartWindows();
    InstallReports();
  }
  void TearDown() override {
    DestroyReportView();
    DestroyMultiWheel();
    SetAshtkootWheelsReports({});
    SetChartSelectionObserver(nullptr);
    window_.reset();
    SetReportCommand({});
    SetAshtkootCommand({});
    SetChartEventsRunner({});
    ClearAshtkootNames();
    SetPageObjectDrawers({});
    SetAtlasModalRunner({});
    ResetRun();
    TempHomeTest::TearDown();
  }
  static void ResetRun() {
    ResetChartTable();
    ResetChartList();
    ResetMenuState();
    ResetMainSettings();
    ResetStartup();
    ClearLateStartupSteps();
    ResetProgramTables();
    ResetOpenChartFiles();
    RetainedCount() = 0;
    ResetChartEntryWindow();
    EditedChart() = 0;
    ResetSwissEphState();
    ResetReportLineBuffer();
    ResetReportState();
    ResetReleasing();
    ReleasingTargetText().clear();
  }
  // Every text of the report table last filled, joined by "|".
  static std::string TableText() {
    const ReportTableStore& s = ReportTableData();
    std::string out;
    for (int c = 1; c <= s.CellCount; ++c) out += s.Cells[static_cast<std::size_t>(c)].Text + "|";
    return out;
  }
  void Shot(QWidget& w, const std::string& name) {
    const QByteArray folder = qgetenv("HY_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "1";
    QApplication::processEvents();
    w.grab().save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + "_x" + scale + ".png");
  }
  int EntryNamed(const std::string& short_name) {
    for (std::size_t i = 0; i < PageReportList().size(); ++i)
      if (PageReportList()[i].ShortName == short_name) return static_cast<int>(i) + 1;
    return 0;
  }
  std::unique_ptr<MainWindow> window_;
};

TEST_F(ReportBoxesStartTest, EveryShippedTabulationIsDrawnByItsBoxes) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.show();
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    auto type = [&](const char* field, const QString& text) {
      QLineEdit* e = dialog.findChild<QLineEdit*>(field);
      e->setFocus(Qt::TabFocusReason);
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Backspace);
      QTest::keyClicks(e, text);
    };
    type("ChartName", "London 2000");
    type("ChartDate", "1 Jan 2000");
    type("ChartTime", "12:00");
    type("TimezoneEntry", "GMT 0:00");
    type("Latitude", "51N30");
    type("Longitude", "0W07");
    dialog.findChild<QWidget*>("txtSource")->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  // Record every kind the renderer asked for and every kind no box filled.
  std::set<int> asked, unfilled;
  std::map<int, std::string> by_kind;  // the table each kind filled last
  PageObjectDrawers drawers = InstalledPageObjectDrawers();
  ASSERT_TRUE(drawers.FillReportBox);
  drawers.FillReportBox = [&, fill = drawers.FillReportBox](const PageDrawArgs& args, int kind, int slot, int second,
                                                             ReportTable& table) {
    asked.insert(kind);
    const bool filled = fill(args, kind, slot, second, table);
    if (!filled) unfilled.insert(kind);
    by_kind[kind] = TableText();
    return filled;
  };
  SetPageObjectDrawers(std::move(drawers));

  ReportView& view = TheReportView();
  view.resize(1100, 760);
  QApplication::processEvents();
  auto* tabs = view.findChild<QTabWidget*>("TabStrip1");
  ASSERT_TRUE(tabs);
  tabs->setCurrentIndex(1);
  QApplication::processEvents();
  ASSERT_TRUE(view.ShowsTabulations());
  auto* list = view.findChild<QListWidget*>("lstPageObjects");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), static_cast<int>(PageReportList().size()));
  std::map<std::string, std::string> texts;
  for (int i = 0; i < list->count(); ++i) {
    list->setCurrentRow(i);
    QApplication::processEvents();
    const std::string name = PageReportList()[static_cast<std::size_t>(i)].ShortName;
    texts[name] = TableText();
    Shot(view, "s3-43_tabulation_" + std::to_string(i + 1));
  }
  // Every kind these tabulations hold has its box.
  for (int kind : unfilled) ADD_FAILURE() << "kind " << kind << " shows its placeholder";
  for (int kind : {27, 30, 54, 58, 72, 74, 75, 76, 77, 78, 79, 80, 81}) EXPECT_TRUE(asked.count(kind)) << kind;
  // Chinese Mansions: the Moon (right ascension 220.6) between kappa Virginis and alpha Librae.
  EXPECT_NE(by_kind[72].find("CHINESE LUNAR MANSIONS"), std::string::npos) << by_kind[72];
  EXPECT_NE(by_kind[72].find(" 2nd|K'ang|Neck|"), std::string::npos) << by_kind[72];
  EXPECT_EQ(by_kind[72].find("|-|"), std::string::npos) << by_kind[72];

  // Almuten Scores: the schemes of the shipped "general.alm", each with its ranking.
  EXPECT_NE(by_kind[30].find("Almuten of the Chart"), std::string::npos) << by_kind[30];
  EXPECT_NE(by_kind[30].find(" Score|"), std::string::npos) << by_kind[30];
  // The astrodynes tabulations.
  EXPECT_NE(by_kind[74].find("ASTRODYNES - PLANETS"), std::string::npos) << by_kind[74];
  EXPECT_NE(by_kind[77].find("ASTRODYNES - HOUSE TYPES"), std::string::npos);
  EXPECT_NE(by_kind[78].find("ASTRODYNES - SIGN TYPES"), std::string::npos);
  EXPECT_NE(by_kind[79].find("STRONGEST"), std::string::npos);
  // Aspects - Closest: the aspect list with its orb columns.
  EXPECT_NE(by_kind[27].find("Asp|Abbr|Angle|Lum-A|Lum-S|Oth-A|Oth-S|"), std::string::npos) << by_kind[27];
  // Direction of Divisions: the Ascendant's terms, row after row until it cannot be directed.
  EXPECT_NE(by_kind[58].find("DIRECTIONS (Ptolemaic)"), std::string::npos) << by_kind[58];
  // The 36-year cycle of the chart's year.
  EXPECT_NE(by_kind[54].find("36Yr of "), std::string::npos) << by_kind[54];
  // The essential dignities through the shipped "essdig.alm": the Moon in its fall, -9.
  EXPECT_NE(by_kind[16].find("|-9 |"), std::string::npos) << by_kind[16];
  EXPECT_NE(by_kind[16].find("|+2 |"), std::string::npos);
  (void)texts;

  // A chart page with the boxes, as the report window draws it, in a small window too.
  view.resize(800, 600);
  for (const char* name : {"Almuten Scores", "AstroDyne Plan&Asp", "Direction of Divisions", "Chinese Mansions"}) {
    list->setCurrentRow(EntryNamed(name) - 1);
    QApplication::processEvents();
    Shot(view, std::string("s3-43_800x600_") + name);
  }
  list->setCurrentRow(EntryNamed("Almuten Scores") - 1);
  QApplication::processEvents();
  auto* box = view.findChild<ReportBox*>("ReportBox");
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->Tabulation().isNull());
}

}  // namespace
}  // namespace hy::test
