// The chart list's Delete, the chart entry's OK on a field it cannot read, and the first Edit of a
// run, on the real start-up with a fresh HALCYRA_HOME, driven as a user drives them: clicks with
// Ctrl on the list and the Del key, typing and Alt+letter in the entry window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/instance_handover.h"

namespace hy {
namespace {

class DeepLookFaultEntry : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    ResetChartDB();
    ResetChartDatabase();
  }
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ResetChartDB();
    ResetChartDatabase();
    ProgramRunTest::TearDown();
  }
  void Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    window_->show();
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  // A new run of the program in the same home, as starting it again does.
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_->close();
    window_.reset();
    ResetProgramRun();
    ResetChartDB();
    ResetChartDatabase();
    ResetFeatureHooks();
    Start();
  }
  static void ShowActive(QDialog& dialog) {
    dialog.show();
    dialog.raise();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  std::vector<std::string> ListedNames() const {
    std::vector<std::string> names;
    for (int row = 1; row <= window_->GetChartCount(); ++row) names.push_back(ChartNameText(SlotOfRow(row)));
    return names;
  }
  std::size_t BoxesTitled(const std::string& title) const {
    std::size_t n = 0;
    for (const MessageRequest& box : boxes_->shown) n += box.title == title;
    return n;
  }
};

// Five charts; rows chosen by a click and then Ctrl+clicks; Del and OK in "Confirm Deletion":
// exactly the chosen rows go, whichever was clicked last (the current row) and in whatever order,
// and the other charts stay in their order.
class DeepLookFaultListDeleteStartTest : public DeepLookFaultEntry {};

TEST_F(DeepLookFaultListDeleteStartTest, DelRemovesEveryChosenRowAndKeepsTheOthersInOrder) {
  struct Case {
    std::vector<int> clicked;  // rows from 1: the first clicked alone, the others with Ctrl
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {{1, 3, 5}, {"R2", "R4"}},        // the last row clicked is the list's last
      {{5, 3, 1}, {"R2", "R4"}},        // the current row is the first
      {{2, 4}, {"R1", "R3", "R5"}},     // the current row is inside the list
      {{3, 4, 5}, {"R1", "R2"}},        // adjacent rows up to the end
      {{4, 2, 1}, {"R3", "R5"}},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.clicked));
    if (first) {
      ASSERT_NO_FATAL_FAILURE(Start());
      first = false;
    } else {
      ASSERT_NO_FATAL_FAILURE(Restart());
    }
    for (const char* name : {"R1", "R2", "R3", "R4", "R5"})
      test::CastThroughChartNew(*window_, {name, "15 May 1990", "12:00", "0:00"});
    ASSERT_EQ(window_->GetChartCount(), 5);
    ChartListView* list = window_->ChartList();
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    for (std::size_t i = 0; i < c.clicked.size(); ++i) {
      QTreeWidgetItem* item = list->topLevelItem(c.clicked[i] - 1);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                        list->visualItemRect(item).center());
    }
    ASSERT_EQ(window_->GetChartSelCount(), static_cast<int>(c.clicked.size()));
    ASSERT_EQ(window_->GetChartListIndex(), c.clicked.back() - 1);
    boxes_->shown.clear();
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(BoxesTitled("Confirm Deletion"), 1u);
    EXPECT_EQ(boxes_->shown.front().prompt,
              std::to_string(c.clicked.size()) +
                  " charts are currently selected. Do you wish to remove them from the list of Calculated Charts?");
    EXPECT_EQ(ListedNames(), c.kept);
    EXPECT_EQ(ChartList().NumListCharts(), static_cast<int>(c.kept.size()));
    EXPECT_GE(window_->GetChartListIndex(), 0) << "no chart is current after the delete";
  }
}

// Chart > New; a date or a time the parser cannot read, typed with the focus left in its field;
// then OK (Alt+O) and OK More (Alt+M), pressed again and again: each press says why, once, keeps
// the focus and the text in the field and casts nothing. A click on OK with the mouse leaves the
// field: the field's own check says so, once, and the click goes no further. Once the fields are
// mended, OK casts the chart.
class DeepLookFaultRepeatedOkStartTest : public DeepLookFaultEntry {};

TEST_F(DeepLookFaultRepeatedOkStartTest, EveryPressOfOkOnABadDateOrTimeSaysSoOnce) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    const char* field;
    const char* bad;
    const char* title;
    const char* good;
  };
  const Case cases[] = {
      {"ChartDate", "1/1/60000", "Date Error", "1 Jan 2000"},
      {"ChartTime", "25:99", "Error in Time", "12:00"},
  };
  bool seen = false;
  auto drive = [&](QDialog& d) {
    seen = true;
    ShowActive(d);
    d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    d.findChild<QLineEdit*>("ChartName")->setText("Bad moment");
    auto* ok = d.findChild<QPushButton*>("OK_Command");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.field);
      auto* field = d.findChild<QLineEdit*>(c.field);
      field->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 10000));
      field->selectAll();
      QTest::keyClicks(field, c.bad);
      for (Qt::Key key : {Qt::Key_O, Qt::Key_O, Qt::Key_M, Qt::Key_M, Qt::Key_O}) {
        const std::size_t before = boxes_->shown.size();
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes_->shown.size() > before; }, 10000));
        ASSERT_EQ(boxes_->shown.size(), before + 1) << "one message for one press";
        EXPECT_EQ(boxes_->shown.back().title, c.title);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text().toStdString(), c.bad);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(window_->GetChartCount(), 0);
      }
      const std::size_t before = boxes_->shown.size();
      QTest::mouseClick(ok, Qt::LeftButton);
      ASSERT_EQ(boxes_->shown.size(), before + 1) << "a click on OK told twice";
      EXPECT_EQ(boxes_->shown.back().title, c.title);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(window_->GetChartCount(), 0);
      ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 10000));
      field->selectAll();
      QTest::keyClicks(field, c.good);
    }
    const std::size_t before = boxes_->shown.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 10000));
    EXPECT_EQ(boxes_->shown.size(), before);
  };
  SetAtlasModalRunner([&](QDialog& d) {
    drive(d);
    if (d.isVisible()) d.reject();  // a failed step leaves the window for the test's end
    return d.result();
  });
  window_->Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  EXPECT_TRUE(seen);
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"Bad moment"});
}

// An event chart saved in a chart file; the program started again; the chart edited in the first
// opening of the entry window of that run, and OK at once: the chart stays an event, as the
// window's Event Type showed. By the chart database's Edit... and by Chart > Edit on the list.
class DeepLookFaultFirstEditOfRunStartTest : public DeepLookFaultEntry {};

TEST_F(DeepLookFaultFirstEditOfRunStartTest, TheFirstEditOfARunKeepsTheEventType) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string file = FolderPath(kFolderCharts) + "Eclipses.HYcht";
  {
    OpenChartFileEntry e;
    ChartListEntry c;
    c.Record.ChartType = c.Record.Method = 1;
    c.Record.EventType = EventType::kEvent;
    c.Record.Details.Name = "Solar Eclipse 2 Aug 2027";
    c.Record.Details.Moment = {2027, 8, 2, 10, 7, 0};
    c.Record.Details.Place = "Luxor";
    c.Record.Details.Country = "Egypt";
    c.Record.Details.Latitude = 25.7f;
    c.Record.Details.Longitude = -32.65f;
    c.Record.HouseSystem = HouseSystemCode::kPlacidus;
    c.Record.Zodiac = ZodiacCode::kTropical;
    c.Record.Coordinates = CoordinateCode::kGeocentric;
    e.Charts.push_back(c);
    ASSERT_TRUE(SaveChartFile(file, ChartFileFormat::kCurrent, e));
  }
  struct Route {
    const char* name;
    std::function<void()> edit;  // opens the entry window on the chart
  };
  const Route routes[] = {
      {"chart database", [&] {
         ProcessCommandLine("LIST \"" + file + "\"");
         ASSERT_TRUE(ChartDBLoaded());
         ChartDatabaseDialog& db = ChartDB();
         auto* list = db.findChild<QTreeView*>("lstPrimary");
         ASSERT_EQ(list->model()->rowCount(), 1);
         list->setCurrentIndex(list->model()->index(0, 0));
         list->selectionModel()->select(list->model()->index(0, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
         db.findChild<QPushButton*>("EditButton")->click();
       }},
      {"Chart > Edit", [&] {
         ProcessCommandLine("LOAD \"" + file + "\" 1");
         ASSERT_EQ(window_->GetChartCount(), 1);
         window_->SelectSingleChart(1);
         window_->Action("ChartEdit")->trigger();
       }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    ASSERT_NO_FATAL_FAILURE(Restart());
    bool seen = false;
    SetAtlasModalRunner([&](QDialog& d) {
      seen = true;
      EXPECT_EQ(d.findChild<QComboBox*>("cmbEventType")->currentText(), "Event");
      d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      d.findChild<QPushButton*>("OK_Command")->click();
      return 0;
    });
    route.edit();
    SetAtlasModalRunner({});
    ASSERT_TRUE(seen);
    ASSERT_EQ(window_->GetChartCount(), 1);
    const ChartSlot& chart = ChartTable(SlotOfRow(1));
    EXPECT_EQ(chart.Record.EventType, EventType::kEvent);
    EXPECT_EQ(ChartNameText(SlotOfRow(1)), "Solar Eclipse 2 Aug 2027");
    EXPECT_EQ(window_->ChartList()->topLevelItem(0)->text(0).toStdString(),
              ChartKindName(chart.Record.ChartType, chart.Record.Method, EventType::kEvent));
  }
}

}  // namespace
}  // namespace hy
