// The program started as a user starts it, held against what its windows must show: the zone list's
// order by zone time, the default columns of the main chart list and of the chart selection panel, a
// toolbar button that runs its command whatever its menu item's state, windows read whole at their
// least size, the line width of the highlighting bands and the Current Settings panel.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <cmath>
#include <string>
#include <vector>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/toolbar_layout.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/main_chart_list.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartwindows/ui/chart_selection_panel.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/reports/ui/report_view.h"

namespace hy {
namespace {

class LastDeparturesAStart : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    SetProgramLauncher({});
    SetChartSelectionObserver(nullptr);
    SetIntPrintRunner({});
    SetChartFileChooser({});
    test::ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    window_->show();
    QApplication::processEvents();
    return *window_;
  }
  // Lets the event loop run until `done` holds (within the bound of a loaded machine).
  template <class Condition>
  static bool WaitFor(Condition done) {
    return test::WaitFor(done);
  }
};

// Chart > New, Zone..., "Zone Time": the lines stand in the order of their text, as a sorted list
// orders them.
class LastDeparturesAZoneOrderStartTest : public LastDeparturesAStart {};

TEST_F(LastDeparturesAZoneOrderStartTest, ZoneTimeLinesSortByTheirText) {
  MainWindow& w = Start();
  QStringList lines, zone_times;
  bool listed = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (dialog.objectName() == "TimeZones") {
      dialog.findChild<QRadioButton*>("OptionFull_1")->click();
      auto* list = dialog.findChild<QTreeWidget*>("TimeZoneList");
      for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        lines << item->text(0) + "\t" + item->text(1) + "\t" + item->text(2);
        zone_times << item->text(0).trimmed();
      }
      listed = true;
      dialog.findChild<QPushButton*>("CancelButton")->click();
      return 0;
    }
    dialog.findChild<QPushButton*>("ZoneButton")->click();
    dialog.findChild<QPushButton*>("CancelButton")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_TRUE(listed);
  ASSERT_GT(lines.size(), 20);
  for (int i = 1; i < lines.size(); ++i) {
    EXPECT_LE(QString::compare(lines[i - 1], lines[i], Qt::CaseInsensitive), 0) << lines[i - 1].toStdString() << " / "
                                                                               << lines[i].toStdString();
  }
  auto before = [&](const char* a, const char* b) {
    const auto i = zone_times.indexOf(a), j = zone_times.indexOf(b);
    return i >= 0 && j >= 0 && i < j;
  };
  EXPECT_TRUE(before("-14:00", "-1:00"));
  EXPECT_TRUE(before("+10:00", "+1:00"));
  EXPECT_TRUE(before("+0:00", "-1:00"));
}

// A fresh home: the main window's list and the chart selection panel show Type, "#" and Name, Name
// filling what the other two leave of each list (the panel's fixed width is the narrower).
class LastDeparturesAChartListColumnsStartTest : public LastDeparturesAStart {};

TEST_F(LastDeparturesAChartListColumnsStartTest, BothListsShowTypeNumberAndName) {
  MainWindow& w = Start();
  auto* list = w.findChild<QTreeWidget*>("lvCharts");
  ASSERT_TRUE(list);
  const double scale = list->logicalDpiX() / 96.0;
  const int type_width = static_cast<int>(std::lround(60 * scale));
  const int number_width = static_cast<int>(std::lround(25 * scale));
  auto name_width = [&] { return list->width() - static_cast<int>(std::lround(91 * scale)); };
  auto check = [&](QTreeWidget& l, const char* which) {
    SCOPED_TRACE(which);
    ASSERT_EQ(l.columnCount(), 3);
    EXPECT_EQ(l.headerItem()->text(0), "Type");
    EXPECT_EQ(l.headerItem()->text(1), "#");
    EXPECT_EQ(l.headerItem()->text(2), "Name");
    EXPECT_NEAR(l.columnWidth(0), type_width, 1);
    EXPECT_NEAR(l.columnWidth(1), number_width, 1);
    EXPECT_NEAR(l.columnWidth(2), name_width(), 1) << "main list " << list->width() << " wide";
  };
  ASSERT_TRUE(WaitFor([&] { return list->isVisible() && std::abs(list->columnWidth(2) - name_width()) <= 1; }))
      << list->columnWidth(2) << " of " << list->width();
  check(*list, "main window");

  // A wider window: Name still fills the list.
  w.resize(w.width() + 120, w.height());
  ASSERT_TRUE(WaitFor([&] { return std::abs(list->columnWidth(2) - name_width()) <= 1; }));
  check(*list, "main window widened");

  // The chart selection panel of the report window's Charts... shows the main list's columns.
  test::CastThroughChartNew(w, {"Ann", "15 May 1990", "12:00", "0:00"});
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  bool shown = false;
  SetChartSelectionObserver([&](ChartSelectionPanel& panel) {
    shown = true;
    // The same columns, Type and # as wide as the main list's; the panel's width is fixed and
    // narrower, so Name takes what they leave of it, and every column stays in view.
    QTreeWidget& l = *panel.List();
    SCOPED_TRACE("chart selection");
    ASSERT_EQ(l.columnCount(), 3);
    EXPECT_EQ(l.headerItem()->text(0), "Type");
    EXPECT_EQ(l.headerItem()->text(1), "#");
    EXPECT_EQ(l.headerItem()->text(2), "Name");
    EXPECT_NEAR(l.columnWidth(0), type_width, 1);
    EXPECT_NEAR(l.columnWidth(1), number_width, 1);
    EXPECT_GT(l.columnWidth(2), number_width);
    EXPECT_LE(l.columnWidth(0) + l.columnWidth(1) + l.columnWidth(2), l.viewport()->width());
    panel.reject();
  });
  view.findChild<QPushButton*>("btnCharts")->click();
  SetChartSelectionObserver(nullptr);
  EXPECT_TRUE(shown);
}

// Button 37 runs the map command: with no chart it says a chart is needed; with one it stays
// clickable and runs the command of its (hidden) menu item, which says the program cannot start.
class LastDeparturesAToolbarButtonStartTest : public LastDeparturesAStart {};

TEST_F(LastDeparturesAToolbarButtonStartTest, AButtonRunsItsCommandWhateverItsItemsState) {
  MainWindow& w = Start();
  std::vector<ProgramLaunch> launched;
  SetProgramLauncher([&](const ProgramLaunch& launch) {
    launched.push_back(launch);
    return false;
  });
  QAction* button = w.Bars()->Button(37);
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->isVisible());
  QToolButton* tool = nullptr;
  for (QToolButton* b : w.findChildren<QToolButton*>())
    if (b->defaultAction() == button) tool = b;
  ASSERT_TRUE(tool);
  ASSERT_FALSE(w.Action("Maps")->isVisible());  // the map program is not installed

  EXPECT_TRUE(tool->isEnabled());
  boxes_->shown.clear();
  tool->click();
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_NE(boxes_->shown[0].prompt.find("You must have at least one calculated chart before you can use this button."),
            std::string::npos);

  test::CastThroughChartNew(w, {"Ann", "15 May 1990", "12:00", "0:00"});
  QApplication::processEvents();
  EXPECT_TRUE(tool->isEnabled());
  EXPECT_TRUE(button->isEnabled());
  boxes_->shown.clear();
  tool->click();
  ASSERT_EQ(launched.size(), 1u);
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].prompt.rfind("Unable to launch application.", 0), 0u) << boxes_->shown[0].prompt;

  // No button follows its menu item: a greyed item leaves its button as it was.
  for (int id = 1; id <= kToolbarButtonCount; ++id) {
    QAction* b = w.Bars()->Button(id);
    QAction* item = w.Action(ToolbarButton(id)->command);
    if (!b || !item) continue;
    const bool before = b->isEnabled(), item_before = item->isEnabled();
    item->setEnabled(!item_before);
    EXPECT_EQ(b->isEnabled(), before) << id;
    item->setEnabled(item_before);
  }
}

// The Chart Database at its least size keeps the chart summary clear of the caption below it, and
// the "Select Text for Report" box is wide enough for its title.
class LastDeparturesASmallThingsStartTest : public LastDeparturesAStart {};

TEST_F(LastDeparturesASmallThingsStartTest, SmallWindowsAreReadWhole) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Ann Abbot", "15 May 1990", "12:00", "0:00"});
  SetChartFileChooser([](QWidget*, const std::string& folder, const std::string& name) { return folder + name; });
  w.Action("ChartSave")->trigger();
  SetChartFileChooser({});

  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  auto* rows = db.findChild<QTreeView*>("lstPrimary");
  ASSERT_EQ(rows->model()->rowCount(), 1);
  rows->setCurrentIndex(rows->model()->index(0, 0));
  db.resize(640, 430);
  QApplication::processEvents();
  auto* summary = db.findChild<QLabel*>("PrimaryView");
  auto* caption = db.findChild<QLabel*>("lblComments");
  ASSERT_TRUE(WaitFor([&] { return summary->text().contains("Placidus"); })) << summary->text().toStdString();
  EXPECT_LE(db.width(), 640);
  EXPECT_LE(db.height(), 430);
  const QRect shown = summary->geometry();
  EXPECT_LT(shown.bottom(), caption->geometry().top()) << "the summary runs into \"Life Events & Comments\"";
  // The whole summary has room in its box.
  EXPECT_LE(summary->heightForWidth(shown.width()), shown.height()) << summary->text().toStdString();
  db.hide();

  bool asked = false;
  SetIntPrintRunner([&](IntPrint& dialog) {
    asked = true;
    dialog.show();
    QApplication::processEvents();
    QFont bold = dialog.font();
    bold.setBold(true);
    EXPECT_EQ(dialog.windowTitle(), "Select Text for Report");
    EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 100);
    dialog.reject();
  });
  w.Action("InterpsFull")->trigger();
  EXPECT_TRUE(asked);
}

// The highlighting dialog's line width takes a typed value into its range; the Current Settings
// panel's cells stand raised and its zodiac is the default one alone.
class LastDeparturesASecondLookStartTest : public LastDeparturesAStart {};

TEST_F(LastDeparturesASecondLookStartTest, LineWidthsAndTheSettingsPanel) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Ann", "15 May 1990", "12:00", "0:00"});
  w.Action("mnuAspectHighlighting")->trigger();
  QDialog* dialog = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible() && d->findChild<QSpinBox*>("udMaxThickness")) dialog = d;
  }
  ASSERT_TRUE(dialog);
  dialog->findChild<QRadioButton*>("optType5")->click();
  auto* bands = dialog->findChild<QListWidget*>("lstOrbs");
  ASSERT_GE(bands->count(), 1);
  bands->setCurrentRow(0);
  auto* width = dialog->findChild<QSpinBox*>("udMaxThickness");
  dialog->activateWindow();
  WaitFor([&] { return dialog->isActiveWindow(); });
  struct Typed {
    const char* text;
    int value;
  };
  for (const Typed& t : {Typed{"25", 10}, Typed{"0", 1}, Typed{"7", 7}}) {
    SCOPED_TRACE(t.text);
    width->setFocus(Qt::TabFocusReason);
    width->selectAll();
    QTest::keyClicks(width, t.text);
    QTest::keyClick(width, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(width->value(), t.value);
    EXPECT_TRUE(bands->item(0)->text().endsWith("LineWidth = " + QString::number(t.value))) << bands->item(0)->text().toStdString();
  }
  dialog->close();

  // The panel's 2 x 7 cells: top and left lines light, bottom and right lines in the dark shadow.
  auto* panel = w.findChild<QWidget*>("Info");
  ASSERT_TRUE(panel);
  ASSERT_TRUE(WaitFor([&] { return panel->isVisible() && panel->height() > 50; }));
  const QImage picture = panel->grab().toImage();
  const QColor light = panel->palette().color(QPalette::Light), shadow = panel->palette().color(QPalette::Shadow);
  ASSERT_NE(light.rgb(), shadow.rgb());
  // Each cell is half the panel wide and a seventh of the rows' height: rows 1 to 7 on the left,
  // 8 to 14 on the right.
  ASSERT_TRUE(panel->layout());
  const QRect area = panel->layout()->geometry();
  for (int row = 1; row <= 14; ++row) {
    SCOPED_TRACE(row);
    const int c = row <= 7 ? 0 : 1, r = (row - 1) % 7;
    const QRect cell(QPoint(c * panel->width() / 2, area.top() + r * area.height() / 7),
                     QPoint((c + 1) * panel->width() / 2 - 1, area.top() + (r + 1) * area.height() / 7 - 1));
    // The row's caption and value stand inside its cell.
    EXPECT_TRUE(cell.contains(panel->findChild<QLabel*>(QString("InfoCaption%1").arg(row))->geometry().center()));
    EXPECT_TRUE(cell.contains(panel->findChild<QLabel*>(QString("Info%1").arg(row))->geometry().center()));
    int top = 0, bottom = 0, across = 0;
    for (int x = cell.left() + 3; x < cell.right() - 3; ++x, ++across) {
      top += picture.pixel(x, cell.top()) == light.rgb();
      bottom += picture.pixel(x, cell.bottom()) == shadow.rgb();
    }
    EXPECT_GT(top, across * 9 / 10);
    EXPECT_GT(bottom, across * 9 / 10);
    EXPECT_EQ(picture.pixel(cell.left(), cell.center().y()), light.rgb());
    EXPECT_EQ(picture.pixel(cell.right(), cell.center().y()), shadow.rgb());
  }

  // A chart in another zodiac leaves the Zodiac row at the default zodiac.
  w.Action("ChartToggleZodiac")->trigger();
  QApplication::processEvents();
  auto* zodiac = w.findChild<QLabel*>("Info8");
  EXPECT_EQ(zodiac->text().toStdString(), std::string(ZodiacName(CalcOptions().Ayanamsa)));
}

}  // namespace
}  // namespace hy
