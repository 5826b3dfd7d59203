// The dynamic report's selection dialog and event list, held as a user meets them after a fresh
// start: charts deleted while the dialog is open, Escape during a run, the wheel over a file row,
// the commands that need a picked line and the run's date box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class FullLookDynamicStart : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetProgramRun();
  }
  void TearDown() override {
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    window_.reset();
    SetAtlasModalRunner({});
    ChartWindowOpenerHooks() = {};
    ResetProgramRun();
    TempHomeTest::TearDown();
  }
  MainWindow* Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return window_.get();
  }
  // A chart cast through Chart > New under `name`.
  void Cast(const QString& name) {
    test::CastThroughChartNew(*window_, {QString(name)});
  }
  DynamicEntryDialog* OpenSelection() {
    window_->Action("DynTransits")->trigger();
    return DynamicEntryInstance();
  }
  // Selects the main list's row `row` (from 1) alone and deletes it, answering OK.
  void DeleteRow(int row) {
    window_->SelectSingleChart(row);
    messages().QueueAnswer(kIdOk);
    window_->Action("ChartDelete")->trigger();
  }
  std::unique_ptr<MainWindow> window_;
};

// A chart deleted in the main window leaves the open selection dialog's chart list and alternate
// chart box at once, and View then runs nothing; the main window's preview follows the list.
class FullLookFaultDynamicDeletedChartStartTest : public FullLookDynamicStart {};

TEST_F(FullLookFaultDynamicDeletedChartStartTest, DeletedChartLeavesTheDialogListsAndThePreview) {
  ASSERT_NE(Start(), nullptr);
  Cast("Eps");
  Cast("Two");
  ASSERT_EQ(window_->GetChartCount(), 2);
  DynamicEntryDialog* dialog = OpenSelection();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->ChartList()->count(), 2);

  // The first chart goes: the dialog lists the other one only; the main list selects it and the
  // preview shows it.
  DeleteRow(1);
  ASSERT_EQ(window_->GetChartCount(), 1);
  ASSERT_EQ(dialog->ChartList()->count(), 1);
  EXPECT_TRUE(dialog->ChartList()->item(0)->text().contains("Two")) << dialog->ChartList()->item(0)->text().toStdString();
  ASSERT_EQ(dialog->AltRadix()->count(), 1);
  EXPECT_TRUE(dialog->AltRadix()->itemText(0).contains("Two"));
  int id = 0;
  ASSERT_TRUE(window_->GetChartIndex(id));
  EXPECT_EQ(ChartTable(CurrentChart()).ChartId, id);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Name, "Two");

  // The last one goes: the dialog's lists are empty, View runs nothing, the preview is blank.
  DeleteRow(1);
  ASSERT_EQ(window_->GetChartCount(), 0);
  EXPECT_EQ(dialog->ChartList()->count(), 0);
  EXPECT_EQ(dialog->AltRadix()->count(), 0);
  dialog->OKButton()->click();
  EXPECT_TRUE(!DynamicEventsWindowInstance() || !DynamicEventsWindowInstance()->isVisible());
  EXPECT_EQ(window_->findChild<QTreeWidget*>("Window1")->topLevelItemCount(), 0);
  EXPECT_TRUE(window_->findChild<QLabel*>("lblSaved")->text().isEmpty());
  EXPECT_TRUE(window_->findChild<QLabel*>("PreviewDetails")->text().isEmpty());
  // The wheel picture holds no caption: one colour all over.
  QWidget* wheel = window_->findChild<QWidget*>("PreviewWheel");
  ASSERT_NE(wheel, nullptr);
  wheel->resize(200, 200);
  const QImage picture = wheel->grab().toImage();
  bool one_colour = true;
  for (int y = 0; y < picture.height() && one_colour; y += 2)
    for (int x = 0; x < picture.width() && one_colour; x += 2) one_colour = picture.pixel(x, y) == picture.pixel(0, 0);
  EXPECT_TRUE(one_colour) << "the deleted chart's heading stays in the preview";
}

// Escape during a run stops it: the event list is the active window while it runs, not the
// selection dialog that started it.
class FullLookFaultDynamicEscapeStartTest : public FullLookDynamicStart {};

TEST_F(FullLookFaultDynamicEscapeStartTest, EscapeDuringARunStopsIt) {
  ASSERT_NE(Start(), nullptr);
  Cast("Eps");
  DynamicEntryDialog* dialog = OpenSelection();
  ASSERT_NE(dialog, nullptr);
  dialog->show();
  dialog->activateWindow();
  QWidget* active_in_run = nullptr;
  QWidget* focus_in_run = nullptr;
  bool escaped = false;
  QTimer escape;
  escape.setInterval(0);
  QObject::connect(&escape, &QTimer::timeout, [&] {
    DynamicEventsWindow* view = DynamicEventsWindowInstance();
    if (escaped || !view || !view->Running()) return;
    escaped = true;
    // The offscreen platform makes no window active while the run holds the loop; the event list
    // asked for the keyboard, so the key goes where it put the focus (the window manager test and
    // the desk hold the activation itself).
    active_in_run = view->isActiveWindow() ? view : QApplication::activeWindow();
    focus_in_run = view->focusWidget();
    QTest::keyClick(focus_in_run ? focus_in_run : static_cast<QWidget*>(view), Qt::Key_Escape);
  });
  escape.start();
  dialog->OKButton()->click();
  escape.stop();
  ASSERT_TRUE(escaped) << "the run never yielded";
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  if (active_in_run) EXPECT_EQ(active_in_run, view) << active_in_run->windowTitle().toStdString();
  EXPECT_EQ(focus_in_run, view->findChild<QPushButton*>("CancelButton")) << "Cancel has the keyboard";
  EXPECT_TRUE(DynamicRunStopped());
  EXPECT_TRUE(view->isVisible()) << "the window stays to show what was found";
}

// The wheel over a file row of the point and aspect panel leaves the row's file as it is: the
// file changes only through the file-management window.
class FullLookFaultDynamicFileRowWheelStartTest : public FullLookDynamicStart {};

TEST_F(FullLookFaultDynamicFileRowWheelStartTest, WheelOverAFileRowKeepsItsFile) {
  ASSERT_NE(Start(), nullptr);
  Cast("Eps");
  DynamicEntryDialog* dialog = OpenSelection();
  ASSERT_NE(dialog, nullptr);
  dialog->show();
  bool stepped_any = false;
  for (int n = 1; n <= 8; ++n) {
    auto* row = dialog->findChild<QComboBox*>(QString("SelectionFile%1").arg(n));
    ASSERT_NE(row, nullptr) << n;
    if (row->count() < 2) continue;
    stepped_any = true;
    const QString before = row->currentText();
    for (const int delta : {-120, 120, -120}) {
      const QPoint at = row->rect().center();
      QWheelEvent wheel(at, row->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(row, &wheel);
      EXPECT_EQ(row->currentText(), before) << "row " << n << ", wheel " << delta;
    }
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Down);
    EXPECT_EQ(row->currentText(), before) << "row " << n << ", Down";
  }
  EXPECT_TRUE(stepped_any) << "no row offers two files";
}

// After a run: Item Info and View Chart act only on a line the user picked, and the date box
// shows the date the run reached, not a count of events.
class FullLookBDynamicEventListStartTest : public FullLookDynamicStart {};

TEST_F(FullLookBDynamicEventListStartTest, CommandsNeedAPickedLineAndTheDateBoxShowsTheDate) {
  ASSERT_NE(Start(), nullptr);
  Cast("Eps");
  DynamicEntryDialog* dialog = OpenSelection();
  ASSERT_NE(dialog, nullptr);
  dialog->OKButton()->click();
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->Running());
  ASSERT_GT(DynamicReport(0).TranLines(), 2);

  const QString date = view->Status()->text();
  EXPECT_FALSE(date.contains("event")) << date.toStdString();
  EXPECT_TRUE(date.contains(QString::number(DynamicRequest(0).StartDate.Year)) ||
              date.contains(QString::number(DynamicRequest(0).StartDate.Year + 1)))
      << date.toStdString();

  // A current line the list made for itself, not picked: nothing to act on.
  QListWidget* list = view->List();
  list->setFocus();
  list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  list->clearSelection();
  EXPECT_EQ(view->SelectedLine(), 0);
  EXPECT_TRUE(view->ItemInfoText().isEmpty()) << view->ItemInfoText().toStdString();
  const int charts = window_->GetChartCount();
  view->ViewButton()->click();
  EXPECT_EQ(window_->GetChartCount(), charts) << "View Chart cast the first line's charts";

  // The first line picked: Item Info tells of it.
  int first_event = 1;
  while (first_event <= DynamicReport(0).TranLines() && DynamicReport(0).TrIndex(first_event) <= 0) ++first_event;
  list->setCurrentRow(first_event - 1);
  EXPECT_EQ(view->SelectedLine(), first_event);
  EXPECT_FALSE(view->ItemInfoText().isEmpty());
}

}  // namespace
}  // namespace hy
