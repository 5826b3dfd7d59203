#include "halcyra/app/ui/main_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "halcyra/app/chart_commands.h"
#include "halcyra/app/main_settings.h"
#include "halcyra/app/program_tables.h"
#include "halcyra/app/startup.h"
#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

ChartRecord TestRecord(const std::string& name) {
  return test::MakeChart(name, 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England");
}

// Everything a run of the program keeps in memory, back to a fresh start.
void ResetRun() {
  ResetChartTable();
  ResetChartList();
  ResetMenuState();
  ResetMainSettings();
  ResetStartup();
  ResetProgramTables();
  ResetOpenChartFiles();
  RetainedCount() = 0;
  ResetChartEntryWindow();
  EditedChart() = 0;
}

double Wrap180(double degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees <= -180) degrees += 360;
  return degrees;
}

// What the chart-entry window shows when it is launched, and the OK that follows.
struct EntryVisit {
  std::string caption;
  std::string name;
  bool apply_enabled = false;
  int edited_slot = -1;
};

int ChartsInFile(const std::string& path) {
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return -1;
  CloseChartFile(CurrentFileFormat(), handle);
  return count;
}

int SlotFilesLeft() {
  return static_cast<int>(
      QDir(QString::fromStdString(FolderPath(kFolderAppDataLocal))).entryList({"~S7*"}, QDir::Files).size());
}

class MainWindowTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetRun();
    MigrateFinalPauseMs() = 0;
    SetNewChartCommand([this](QWidget*) { CastChart(TestRecord(next_name_)); });
  }
  void TearDown() override {
    window_.reset();
    SetNewChartCommand({});
    SetUnsavedChartsPrompt({});
    SetChartFileChooser({});
    SetAtlasModalRunner({});
    ResetRun();
    TempHomeTest::TearDown();
  }
  MainWindow& Start() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  std::string Label(const char* name) { return window_->findChild<QLabel*>(name)->text().toStdString(); }
  // The chart-entry window's modal run: notes what it shows, types a new name (and time, when
  // given) and presses OK, or Cancel when `cancel`.
  void AnswerEntryWindow(EntryVisit& visit, const QString& name, const QString& time = {}, bool cancel = false) {
    SetAtlasModalRunner([&visit, name, time, cancel](QDialog& dialog) {
      auto* name_field = dialog.findChild<QLineEdit*>("ChartName");
      visit.caption = dialog.windowTitle().toStdString();
      visit.name = name_field->text().toStdString();
      visit.apply_enabled = dialog.findChild<QPushButton*>("btnApply")->isEnabled();
      visit.edited_slot = EditedChart();
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      name_field->setText(name);
      if (!time.isEmpty()) dialog.findChild<QLineEdit*>("ChartTime")->setText(time);
      dialog.findChild<QPushButton*>(cancel ? "CancelButton" : "OK_Command")->click();
      return 0;
    });
  }

  std::string next_name_ = "Ada";
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, ACastChartIsListedPreviewedSavedRetainedAndFoundAtTheNextStart) {
  MainWindow& w = Start();
  EXPECT_FALSE(w.Action("ChartSave")->isEnabled());
  EXPECT_TRUE(w.Action("ChartOpen")->isEnabled());

  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  EXPECT_EQ(w.GetChartSelCount(), 1);
  EXPECT_GT(w.Preview()->topLevelItemCount(), 12);
  EXPECT_EQ(w.Preview()->topLevelItem(0)->text(0).toStdString(), "Moon");
  EXPECT_NE(Label("PanelStatus").find("Ada"), std::string::npos);
  EXPECT_EQ(Label("lblSaved"), "Not Saved");
  EXPECT_TRUE(w.Action("ChartSave")->isEnabled());
  EXPECT_TRUE(w.Action("ChartDelete")->isEnabled());

  const std::string chart_file = FolderPath(kFolderCharts) + "Test.HYcht";
  SetChartFileChooser([&](QWidget*, const std::string&, const std::string&) { return chart_file; });
  w.Action("ChartSave")->trigger();
  EXPECT_EQ(ChartsInFile(chart_file), 1);
  EXPECT_EQ(Label("lblSaved"), "Is Saved");

  w.Action("ChartRetain")->trigger();
  EXPECT_EQ(messages().shown.back().prompt, "1 new charts have been added to your list of retained charts.");
  EXPECT_EQ(Label("lblSaved"), "Is Retained");

  bool asked = false;
  SetUnsavedChartsPrompt([&](QWidget*, const std::vector<int>&) { return asked = true; });
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(asked);
  EXPECT_EQ(SlotFilesLeft(), 0);

  window_.reset();
  ResetRun();
  messages().shown.clear();
  MainWindow& again = Start();
  ASSERT_EQ(again.GetChartCount(), 1);
  int id = 0;
  ASSERT_TRUE(again.GetChartIndex(id));
  EXPECT_EQ(ChartNameText(GetChartSlot(id)), "Ada");
  EXPECT_EQ(Label("lblSaved"), "Is Retained");
  EXPECT_TRUE(again.Action("ChartSave")->isEnabled());
  EXPECT_TRUE(messages().shown.empty());
}

// The first start opens maximised; a normal placement written at shut-down is restored next time.
TEST_F(MainWindowTest, WindowPlacementIsKeptFromOneRunToTheNext) {
  MainWindow& w = Start();
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  w.setWindowState(Qt::WindowNoState);
  w.setGeometry(40, 60, 700, 500);
  const QRect placed = w.geometry();
  EXPECT_TRUE(w.close());

  window_.reset();
  ResetRun();
  MainWindow& again = Start();
  EXPECT_FALSE(again.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(again.geometry().size(), placed.size());
  EXPECT_EQ(again.geometry().topLeft(), placed.topLeft());
}

// The edit commands follow whether the current chart can be saved; a chart marked as read from a
// file whose place is unknown says so in the saved label's tip.
TEST_F(MainWindowTest, CurrentChartDecidesEditCommandsAndSavedLabelTip) {
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  int id = 0;
  ASSERT_TRUE(w.GetChartIndex(id));
  ChartSlot& slot = ChartTable(GetChartSlot(id));
  EXPECT_TRUE(w.Action("ChartEdit")->isEnabled());

  slot.Record.ChartType = 5;  // a derived-ascendant combined chart cannot be saved
  slot.Record.Method = 3;
  w.RefreshCurrentChart();
  EXPECT_EQ(Label("lblSaved"), "Cannot Be Saved");
  EXPECT_FALSE(w.Action("ChartEdit")->isEnabled());
  EXPECT_FALSE(w.Action("ChartSave")->isEnabled());

  slot.Record.ChartType = 1;
  slot.Record.Method = 1;
  slot.Saved = true;
  slot.FileName.clear();
  w.RefreshCurrentChart();
  EXPECT_TRUE(w.Action("ChartEdit")->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("lblSaved")->toolTip().toStdString(),
            "Saved file location not found - chart re-save is recommended");
}

// Several selected charts: one file question, no already-saved question, all into that file; a
// cancelled file question saves nothing.
TEST_F(MainWindowTest, SavingSeveralChartsAsksForTheFileOnce) {
  MainWindow& w = Start();
  for (const char* name : {"One", "Two", "Three"}) {
    next_name_ = name;
    w.Action("ChartCreate")->trigger();
  }
  ASSERT_EQ(w.GetChartCount(), 3);
  messages().shown.clear();  // casting may have noted missing ephemeris files once
  const std::string chart_file = FolderPath(kFolderCharts) + "Several.HYcht";
  int asked = 0;
  std::string answer;
  SetChartFileChooser([&](QWidget*, const std::string&, const std::string&) {
    ++asked;
    return answer;
  });
  w.ChartList()->selectAll();
  ASSERT_EQ(w.GetChartSelCount(), 3);
  w.Action("ChartSave")->trigger();  // cancelled
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ChartsInFile(chart_file), -1);
  EXPECT_TRUE(messages().shown.empty());

  answer = chart_file;
  asked = 0;
  w.Action("ChartSave")->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ChartsInFile(chart_file), 3);
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_FALSE(ChartSaving().SavingSeveralCharts);
  for (int row = 1; row <= 3; ++row) EXPECT_TRUE(ChartTable(SlotOfRow(row)).Saved) << row;

  // One saved chart saved again: the already-saved question comes first.
  w.SelectSingleChart(2);
  messages().QueueAnswer(kIdCancel);
  w.Action("ChartSave")->trigger();
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().prompt, "This chart is already saved. Do you wish to save another copy?");
  EXPECT_EQ(ChartsInFile(chart_file), 3);
}

TEST_F(MainWindowTest, CancellingTheUnsavedChartsQuestionKeepsTheProgramRunning) {
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  next_name_ = "Bea";
  w.Action("ChartCreate")->trigger();
  w.SelectSingleChart(1);
  const int current_id = ChartTable(CurrentChart()).ChartId;

  std::vector<int> asked_about;
  SetUnsavedChartsPrompt([&](QWidget*, const std::vector<int>& ids) {
    asked_about = ids;
    CurrentChart() = -1;  // what the dialog's reloading may leave behind
    return false;
  });
  EXPECT_FALSE(w.close());
  EXPECT_EQ(asked_about, (std::vector<int>{1, 2}));
  ASSERT_TRUE(IsListSlot(CurrentChart()));
  EXPECT_EQ(ChartTable(CurrentChart()).ChartId, current_id);
  EXPECT_EQ(SlotFilesLeft(), 2);  // nothing of the shut-down ran

  SetUnsavedChartsPrompt([](QWidget*, const std::vector<int>&) { return true; });
  EXPECT_TRUE(w.close());
  EXPECT_EQ(SlotFilesLeft(), 0);
}

TEST_F(MainWindowTest, DeletingTheSelectedChartsEmptiesTheListAndTheMenuState) {
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  w.Action("ChartCreate")->trigger();
  w.ChartList()->selectAll();
  messages().QueueAnswer(kIdCancel);
  w.Action("ChartDelete")->trigger();
  EXPECT_EQ(w.GetChartCount(), 2);
  messages().QueueAnswer(kIdOk);
  w.Action("ChartDelete")->trigger();
  EXPECT_EQ(messages().shown.back().prompt,
            "2 charts are currently selected. Do you wish to remove them from the list of Calculated Charts?");
  EXPECT_EQ(w.GetChartCount(), 0);
  EXPECT_EQ(ChartList().NumListCharts(), 0);
  EXPECT_FALSE(w.Action("ChartSave")->isEnabled());
  EXPECT_FALSE(LastMenuState());
}

TEST_F(MainWindowTest, UnsavedChartsWindowSavesCancelsAndDiscards) {
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  w.Action("ChartCreate")->trigger();

  {
    UnsavedChartsDialog dialog(UnsavedChartIds());
    EXPECT_EQ(dialog.RowCount(), 2);
    EXPECT_EQ(dialog.findChild<QGroupBox*>("FrameSave")->title().toStdString(), " Save Location  - 2 Charts Selected ");
    dialog.reject();  // Escape or the close box
    EXPECT_TRUE(dialog.Cancelled());
  }
  {
    // No family file yet: File... makes it in the Charts folder and saves into it at once.
    UnsavedChartsDialog dialog(UnsavedChartIds());
    dialog.findChild<QPushButton*>("btnFile")->click();
    EXPECT_EQ(dialog.RowCount(), 0);
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnDiscardAll")->text().toStdString(), "E&xit");
    EXPECT_EQ(ChartsInFile(FolderPath(kFolderCharts) + "My Family.HYcht"), 2);
    EXPECT_TRUE(UnsavedChartIds().empty());
  }
  w.Action("ChartCreate")->trigger();
  {
    UnsavedChartsDialog dialog(UnsavedChartIds());
    EXPECT_EQ(dialog.findChild<QGroupBox*>("FrameSave")->title().toStdString(), " Save Location  - 1 Chart Selected ");
    messages().QueueAnswer(kIdOk);
    dialog.findChild<QPushButton*>("btnDiscardAll")->click();
    EXPECT_EQ(messages().shown.back().title, "Discarding unsaved Charts");
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
}

TEST_F(MainWindowTest, EditRecalculatesTheCurrentChartInItsSlotAndCopyEditAddsANewChart) {
  MainWindow& w = Start();
  EXPECT_FALSE(w.Action("ChartEdit")->isEnabled());
  EXPECT_FALSE(w.Action("ChartCopy")->isEnabled());
  w.Action("ChartCreate")->trigger();
  next_name_ = "Bea";
  w.Action("ChartCreate")->trigger();
  EXPECT_TRUE(w.Action("ChartEdit")->isEnabled());
  EXPECT_TRUE(w.Action("ChartCopy")->isEnabled());
  EXPECT_TRUE(w.Action("ChartEditEvents")->isEnabled());
  EXPECT_TRUE(w.Action("ChartEditComment")->isEnabled());

  w.SelectSingleChart(1);
  const int slot = CurrentChart();
  const int id = ChartTable(slot).ChartId;
  const double moon_noon = ChartTable(slot).Longitude[ChartPoint::kMoon];
  messages().shown.clear();

  // Cancel changes nothing and ends the edit.
  EntryVisit visit;
  AnswerEntryWindow(visit, "Ignored", {}, true);
  w.Action("ChartEdit")->trigger();
  EXPECT_EQ(visit.edited_slot, slot);
  EXPECT_EQ(EditedChart(), 0);
  EXPECT_EQ(ChartNameText(slot), "Ada");

  AnswerEntryWindow(visit, "Ada Lovelace", "3:00 pm");
  w.Action("ChartEdit")->trigger();
  EXPECT_EQ(visit.caption, "Edit Chart Data");
  EXPECT_EQ(visit.name, "Ada");
  EXPECT_FALSE(visit.apply_enabled);
  EXPECT_EQ(visit.edited_slot, slot);
  EXPECT_TRUE(messages().shown.empty()) << messages().shown[0].prompt;
  EXPECT_EQ(EditedChart(), 0);
  EXPECT_EQ(w.GetChartCount(), 2);
  EXPECT_EQ(ChartTable(slot).ChartId, id);
  EXPECT_EQ(ChartNameText(slot), "Ada Lovelace");
  EXPECT_EQ(ChartTable(slot).Record.Details.Moment.Hour, 15);
  // Three hours later the Moon has moved 3/24 of its 11.8..15.4 degrees a day.
  const double moved = Wrap180(ChartTable(slot).Longitude[ChartPoint::kMoon] - moon_noon);
  EXPECT_GT(moved, 1.45);
  EXPECT_LT(moved, 1.95);
  int current = 0;
  ASSERT_TRUE(w.GetChartIndex(current));
  EXPECT_EQ(current, id);
  EXPECT_NE(Label("PanelStatus").find("Ada Lovelace"), std::string::npos);

  // Copy & Edit: a new listed chart; the original stays as it is.
  const double moon_edited = ChartTable(slot).Longitude[ChartPoint::kMoon];
  AnswerEntryWindow(visit, "Ada copy");
  w.Action("ChartCopy")->trigger();
  EXPECT_EQ(visit.caption, "New Chart Data Entry");
  EXPECT_EQ(visit.name, "Ada Lovelace");
  EXPECT_TRUE(visit.apply_enabled);
  EXPECT_EQ(visit.edited_slot, 0);
  ASSERT_EQ(w.GetChartCount(), 3);
  const int copy_slot = SlotOfRow(3);
  EXPECT_NE(copy_slot, slot);
  EXPECT_NE(ChartTable(copy_slot).ChartId, id);
  EXPECT_EQ(ChartNameText(copy_slot), "Ada copy");
  EXPECT_NEAR(ChartTable(copy_slot).Longitude[ChartPoint::kMoon], moon_edited, 1e-6);
  EXPECT_EQ(ChartTable(slot).ChartId, id);
  EXPECT_EQ(ChartNameText(slot), "Ada Lovelace");
  EXPECT_EQ(ChartNameText(SlotOfRow(2)), "Bea");
  ASSERT_TRUE(w.GetChartIndex(current));
  EXPECT_EQ(current, ChartTable(copy_slot).ChartId);
}

// Each toggle recalculates the selected chart in its slot with the option switched; a second
// toggle brings the first positions back; with nothing selected nothing changes.
TEST_F(MainWindowTest, TogglesRecalculateTheSelectedChartInItsSlot) {
  struct Case {
    const char* item;
    std::function<void(const ChartSlot& before, const ChartSlot& after)> check;
  };
  const Case cases[] = {
      {"ChartToggleZodiac",
       [](const ChartSlot& before, const ChartSlot& after) {
         EXPECT_NE(after.Record.Zodiac, ZodiacCode::kTropical);
         // Every point moves back by the same ayanamsa, about 23 to 25 degrees in 1990.
         const double sun_shift = Wrap180(before.Longitude[ChartPoint::kSun] - after.Longitude[ChartPoint::kSun]);
         const double moon_shift = Wrap180(before.Longitude[ChartPoint::kMoon] - after.Longitude[ChartPoint::kMoon]);
         EXPECT_GT(sun_shift, 22.0);
         EXPECT_LT(sun_shift, 26.0);
         EXPECT_NEAR(moon_shift, sun_shift, 1e-3);
       }},
      {"ChartToggleNode",
       [](const ChartSlot& before, const ChartSlot& after) {
         EXPECT_NE(after.TrueNode, before.TrueNode);
         // The true node swings around the mean node by less than two degrees.
         const double d = std::abs(Wrap180(after.Longitude[ChartPoint::kNorthNode] -
                                           before.Longitude[ChartPoint::kNorthNode]));
         EXPECT_GT(d, 1e-4);
         EXPECT_LT(d, 2.0);
         EXPECT_NEAR(after.Longitude[ChartPoint::kSun], before.Longitude[ChartPoint::kSun], 1e-9);
       }},
      {"ChartToggleCoords",
       [](const ChartSlot& before, const ChartSlot& after) {
         EXPECT_EQ(after.Record.Coordinates, CoordinateCode::kHeliocentric);
         EXPECT_GT(std::abs(Wrap180(after.Longitude[ChartPoint::kMars] - before.Longitude[ChartPoint::kMars])), 1.0);
       }},
  };
  MainWindow& w = Start();
  w.Action("ChartCreate")->trigger();
  next_name_ = "Bea";
  w.Action("ChartCreate")->trigger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QAction* item = w.Action(c.item);
    ASSERT_TRUE(item->isEnabled());
    w.SelectSingleChart(1);
    const int slot = CurrentChart();
    const ChartSlot before = ChartTable(slot);
    const ChartSlot other = ChartTable(SlotOfRow(2));

    w.ClearChartSelection();
    item->trigger();
    EXPECT_EQ(ChartTable(slot).Record, before.Record);
    EXPECT_EQ(ChartTable(slot).Longitude, before.Longitude);

    w.SelectSingleChart(1);
    item->trigger();
    const ChartSlot after = ChartTable(slot);
    EXPECT_EQ(after.ChartId, before.ChartId);
    EXPECT_EQ(w.GetChartCount(), 2);
    c.check(before, after);
    EXPECT_EQ(ChartTable(SlotOfRow(2)).Longitude, other.Longitude);  // not selected
    EXPECT_EQ(w.Preview()->topLevelItem(0)->text(1).toStdString(),
              FormatZodiacPosSecs(after.Longitude[ChartPoint::kMoon]) +
                  (after.RetroFlag[ChartPoint::kMoon] ? " R" : ""));

    item->trigger();
    const ChartSlot back = ChartTable(slot);
    EXPECT_EQ(back.ChartId, before.ChartId);
    EXPECT_EQ(back.Record, before.Record);
    EXPECT_EQ(back.TrueNode, before.TrueNode);
    for (int p = 1; p <= NumPoints(); ++p) {
      EXPECT_NEAR(back.Longitude[static_cast<std::size_t>(p)], before.Longitude[static_cast<std::size_t>(p)], 1e-9)
          << "point " << p;
    }
    for (int h = 1; h <= 12; ++h) {
      EXPECT_NEAR(back.Cusps[static_cast<std::size_t>(h)], before.Cusps[static_cast<std::size_t>(h)], 1e-9)
          << "cusp " << h;
    }
  }
}

}  // namespace
}  // namespace hy
