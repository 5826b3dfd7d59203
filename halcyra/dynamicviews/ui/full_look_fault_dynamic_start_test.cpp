// Faults met in the dynamic report's windows, each from a fresh start as a user meets it: the event
// summary opened from the time map as narrow as a bare window while the event list is wide, a
// recorded task whose replay leaves the event list and the time map up after the user closed them,
// the time map closed by Escape in the middle of a line drag, the event list's first incoming line
// left blank by a scroll, a click below its last whole line picking the line cut by the list's
// foot, a place typed into the selection dialog after a cancelled list of places that was never
// looked up, a place picked from a list that the look-ups before had not refilled, and a
// saved-selections file of noise read as selections and rewritten.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "halcyra/app/ui/atlas_program_run_test.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/time_map_drawing.h"
#include "halcyra/dynamicviews/time_map_lines.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/tasks/task_player.h"
#include "halcyra/tasks/task_recording.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"
#include "tests/activate_window.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultDynamicStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete TimeMapWindowInstance();
    delete DynamicEntryInstance();
    DynamicSelectionOpener() = nullptr;
    delete DynamicEventsWindowInstance();
    ResetTaskList();
    DestroyPrintWait();
    ProgramRunTest::TearDown();
    // What InstallFeatures installed, so that later tests start as they expect.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    TimeMapOpener() = nullptr;
    SetTaskPlayerServices({});
    SetGraphicEphemerisTaskHooks({});
    RecordedStepWindowCloser() = nullptr;
  }
  // A fresh start with every feature, a chart cast through Chart > New and the default year of
  // transits from the first of this month, shown in the event list.
  DynamicEventsWindow* StartAndRunYear() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    if (!window_) {
      ADD_FAILURE() << stop;
      return nullptr;
    }
    test::CastThroughChartNew(*window_, {"Fault Client"});
    if (window_->GetChartCount() != 1) return nullptr;
    window_->Action("DynTransits")->trigger();
    if (!DynamicEntryInstance()) return nullptr;
    const QDate today = QDate::currentDate();
    DynamicEntryInstance()->ChartDate()->setText(
        QLocale::c().toString(QDate(today.year(), today.month(), 1), "d MMM yyyy"));
    DynamicEntryInstance()->OKButton()->click();
    return DynamicEventsWindowInstance();
  }
  // Runs `open` and returns the width of the "Dynamic Item Summary" line box it shows (0: none came).
  static int SummaryLineBoxWidth(const std::function<void()>& open) {
    int width = 0;
    test::WhenModal("DynInfo", [&width](QWidget& box) {
      if (auto* lines = box.findChild<QListWidget*>("ReportBox")) width = lines->width();
      test::Screenshot(box, "full_look_fault_summary.png");
    });
    open();
    return width;
  }
  // The list's page made a line taller than it was, with half a line more at its foot; the lines'
  // height.
  static int LeaveHalfALineAtTheFoot(DynamicEventsWindow& events) {
    QListWidget* list = events.List();
    const int row = list->sizeHintForRow(0);
    if (row < 4) return row;
    const int page = (list->viewport()->height() / row + 1) * row + row / 2;
    events.resize(events.width(), events.height() + page - list->viewport()->height());
    test::WaitFor([list, page] { return list->viewport()->height() == page; });
    list->scrollToTop();
    QApplication::processEvents();
    return row;
  }
  // The list as the window shows it now: the window's stored picture, not a fresh drawing.
  static QImage ListAsShown(QListWidget& list) {
    QWidget* top = list.window();
    auto* picture = top->backingStore() ? dynamic_cast<QImage*>(top->backingStore()->paintDevice()) : nullptr;
    if (!picture) return {};
    const double ratio = picture->devicePixelRatio();
    const QRect area(list.viewport()->mapTo(top, QPoint(0, 0)), list.viewport()->size());
    return picture->copy(QRect((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize()))
        .scaled(area.size());
  }
};

// The summary of a time-map line is as wide as the event list's line box, as the summary from the
// list's own Item Info is: a layout that fits the list fits the summary, Pos2 included.
TEST_F(FullLookFaultDynamicStartTest, SummaryFromTheTimeMapIsAsWideAsTheEventList) {
  DynamicEventsWindow* events = StartAndRunYear();
  ASSERT_NE(events, nullptr);
  ASSERT_GT(DynamicReport(0).TranEvents(), 20);
  // The user has sized the event list: its line box is far from the 640 pixels of a bare window.
  events->resize(events->minimumWidth(), events->height());
  QApplication::processEvents();
  const int list_width = events->List()->width();
  ASSERT_LT(list_width, 600);

  // Item Info on the first event line.
  int first_event_row = -1;
  for (int i = 0; i < events->List()->count() && first_event_row < 0; ++i)
    if (DynamicReport(0).TrIndex(i + 1) > 0) first_event_row = i;
  ASSERT_GE(first_event_row, 0);
  events->List()->setCurrentRow(first_event_row);
  const int from_list = SummaryLineBoxWidth([events] { events->InfoButton()->click(); });
  EXPECT_EQ(from_list, list_width);

  // A double click on the time map's first line.
  events->MapButton()->click();
  TimeMapWindow* map = TimeMapWindowInstance();
  ASSERT_NE(map, nullptr);
  QApplication::processEvents();
  const double pitch = map->View().LinePitch;
  const int from_map = SummaryLineBoxWidth([map, pitch] {
    QTest::mouseDClick(map->MapPicture(), Qt::LeftButton, Qt::NoModifier, QPoint(200, static_cast<int>(pitch * 0.5)));
  });
  EXPECT_EQ(from_map, list_width) << "the time map's summary is " << from_map << " px wide";
}

// Recording: the report viewed, its time map shown, the map quit, the list quit. The replay shows
// the two windows for their steps and closes them after, as the user did.
TEST_F(FullLookFaultDynamicStartTest, RecordedTaskClosesTheEventListAndTheTimeMapItShowed) {
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Task Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int chart_id = ChartTable(CurrentChart()).ChartId;

  StartTaskRecording();
  w.Action("DynTransits")->trigger();
  ASSERT_NE(DynamicEntryInstance(), nullptr);
  DynamicEntryInstance()->ChartDate()->setText("1 Jan 2027");
  DynamicEntryInstance()->OKButton()->click();
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  ASSERT_GT(DynamicReport(0).TranLines(), 0);
  events->MapButton()->click();
  ASSERT_NE(TimeMapWindowInstance(), nullptr);
  TimeMapWindowInstance()->QuitButton()->click();
  QApplication::processEvents();
  events->QuitButton()->click();
  QApplication::processEvents();
  EXPECT_FALSE(events->isVisible());
  StopTaskRecording();

  ASSERT_EQ(TaskList().Header.StepCount, 2);
  EXPECT_EQ(TaskList().Step(1).StepKind, kTaskDynamicReport);
  EXPECT_EQ(TaskList().Step(1).OptionC, 0) << "the list was still up when its map was shown";
  EXPECT_EQ(TaskList().Step(2).StepKind, kTaskTimemap);
  EXPECT_EQ(TaskList().Step(2).OptionC, 1) << "the map and the list were closed after the map's step";

  // The replay ends with neither window up.
  EXPECT_TRUE(RunTask({0, chart_id}));
  QApplication::processEvents();
  events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  EXPECT_FALSE(events->isVisible()) << "\"Dynamic Events Report\" stays up";
  TimeMapWindow* map = TimeMapWindowInstance();
  EXPECT_TRUE(map == nullptr || !map->isVisible()) << "\"Astrological Time Map\" stays up";

  // Closing by the close box or Escape is closing too: a map shown again and closed by Escape while
  // recording marks its step.
  StartTaskRecording();
  w.Action("DynTransits")->trigger();
  DynamicEntryInstance()->OKButton()->click();
  events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  events->MapButton()->click();
  ASSERT_NE(TimeMapWindowInstance(), nullptr);
  QTest::keyClick(TimeMapWindowInstance(), Qt::Key_Escape);
  QApplication::processEvents();
  StopTaskRecording();
  ASSERT_EQ(TaskList().Header.StepCount, 2);
  EXPECT_EQ(TaskList().Step(2).StepKind, kTaskTimemap);
  EXPECT_EQ(TaskList().Step(2).OptionC, 1);
}

// A line moved by dragging, then a second drag broken off with Escape: the drag ends (its drop moves
// nothing) and the map stays up with the move already made. The drag shows the vertical double
// arrow while the button is held.
TEST_F(FullLookFaultDynamicStartTest, EscapeDuringALineDragEndsOnlyTheDrag) {
  DynamicEventsWindow* events = StartAndRunYear();
  ASSERT_NE(events, nullptr);
  events->MapButton()->click();
  TimeMapWindow* map = TimeMapWindowInstance();
  ASSERT_NE(map, nullptr);
  ASSERT_GT(MapLineCount(), 5);
  QApplication::processEvents();
  const TimeMapView& view = map->View();
  QWidget* picture = map->MapPicture();
  picture->setFocus();
  const auto row_at = [&view](int p) { return QPoint(60, static_cast<int>(view.LinePitch * (p - 0.5))); };
  const auto drag_to = [picture, &row_at](int p) {
    QMouseEvent move(QEvent::MouseMove, QPointF(row_at(p)), QPointF(picture->mapToGlobal(row_at(p))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
  };

  // Line 1 dragged onto position 3.
  QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, row_at(1));
  EXPECT_EQ(picture->cursor().shape(), Qt::SizeVerCursor) << "no drag icon while the button is held";
  drag_to(2);
  drag_to(3);
  EXPECT_EQ(picture->cursor().shape(), Qt::SizeVerCursor);
  QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, row_at(3));
  const std::vector<int> moved = {view.Order.LineOrder[1], view.Order.LineOrder[2], view.Order.LineOrder[3]};
  ASSERT_EQ(moved, (std::vector<int>{2, 3, 1}));
  EXPECT_NE(picture->cursor().shape(), Qt::SizeVerCursor);

  // Line 4 pressed, dragged two rows down, Escape, then the button let go there.
  QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, row_at(4));
  drag_to(5);
  drag_to(6);
  QTest::keyClick(picture, Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_TRUE(TimeMapWindowInstance() == map && map->isVisible())
      << "Escape during a drag closed \"Astrological Time Map\"";
  EXPECT_NE(picture->cursor().shape(), Qt::SizeVerCursor) << "the drag icon stays after the drag ended";
  QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, row_at(6));
  for (int p = 1; p <= 6; ++p) {
    const int expected = p <= 3 ? moved[static_cast<std::size_t>(p - 1)] : p;
    EXPECT_EQ(view.Order.LineOrder[static_cast<std::size_t>(p)], expected) << "position " << p;
    EXPECT_FALSE(view.Order.LineMarked[static_cast<std::size_t>(p)]) << "position " << p;
  }

  // Away from a drag Escape closes the map, as before.
  QTest::keyClick(picture, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(TimeMapWindowInstance(), nullptr);
}

// A notch of the wheel down the event list: the lines that come in at the foot are drawn, the first
// of them too, and each whole line on the page shows as a fresh drawing of the list shows it.
TEST_F(FullLookFaultDynamicStartTest, EventListDrawsEveryWholeLineAfterAWheelScroll) {
  DynamicEventsWindow* events = StartAndRunYear();
  ASSERT_NE(events, nullptr);
  QListWidget* list = events->List();
  ASSERT_GT(list->count(), 40);
  const int row = LeaveHalfALineAtTheFoot(*events);
  ASSERT_GE(row, 4);
  ASSERT_TRUE(test::WaitFor([list] { return !ListAsShown(*list).isNull() && list->isVisible(); }));
  for (int notch = 1; notch <= 3; ++notch) {
    SCOPED_TRACE(testing::Message() << "after notch " << notch);
    const int before = list->verticalScrollBar()->value();
    const QPoint at(list->viewport()->width() / 2, row * 3);
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    ASSERT_GT(list->verticalScrollBar()->value(), before) << "the wheel scrolled the list";
    const int page = list->viewport()->height() / row;
    ASSERT_NE(list->viewport()->height() % row, 0) << "no line is cut at the foot";
    // Row by row, what the window shows against the list drawn afresh.
    QString differing;
    const auto every_line_drawn = [&] {
      const QImage shown = ListAsShown(*list);
      const QImage fresh = list->viewport()->grab().toImage().convertToFormat(shown.format());
      if (shown.isNull() || shown.size() != fresh.size()) return false;
      differing.clear();
      for (int r = 0; r < page; ++r) {
        const QRect band(0, r * row, shown.width(), row);
        if (shown.copy(band) != fresh.copy(band)) differing += QString(" %1").arg(r + 1);
      }
      return differing.isEmpty();
    };
    EXPECT_TRUE(test::WaitFor(every_line_drawn, 20000)) << "lines on the page not as drawn:" << differing.toStdString();
    test::Screenshot(*events, "full_look_fault_event_list_wheel.png");
  }
}

// A press in the strip under the last whole line picks nothing and leaves the page where it is; a
// press on the last whole line picks that line.
TEST_F(FullLookFaultDynamicStartTest, EventListClickBelowTheLastWholeLinePicksNothing) {
  DynamicEventsWindow* events = StartAndRunYear();
  ASSERT_NE(events, nullptr);
  QListWidget* list = events->List();
  ASSERT_GT(list->count(), 40);
  const int row = LeaveHalfALineAtTheFoot(*events);
  ASSERT_GE(row, 4);
  const int foot = list->viewport()->height() / row * row;
  ASSERT_LT(foot, list->viewport()->height()) << "no line is cut at the foot";
  struct Case {
    const char* where;
    int y;
    int picked_row;  // -1: none
  };
  const Case cases[] = {
      {"the first pixel under the last whole line", foot, -1},
      {"the middle of the cut line", foot + row / 4, -1},
      {"the list's last pixel", list->viewport()->height() - 1, -1},
      {"the last whole line's last pixel", foot - 1, foot / row - 1},
      {"the first line", row / 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    list->clearSelection();
    list->setCurrentItem(nullptr);
    list->scrollToTop();
    QApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, c.y));
    test::RunQueued();
    const QModelIndexList picked = list->selectionModel()->selectedRows();
    if (c.picked_row < 0) {
      EXPECT_TRUE(picked.isEmpty()) << "picked line " << picked.value(0).row() + 1;
    } else {
      ASSERT_EQ(picked.size(), 1);
      EXPECT_EQ(picked[0].row(), c.picked_row);
    }
    EXPECT_EQ(list->verticalScrollBar()->value(), 0) << "the page moved";
  }
  // Nor does a double click there reach the line under it (Item Info held back meanwhile: it would
  // open its summary); its press drops the line picked, as every press off the lines does.
  events->InfoButton()->setEnabled(false);
  int double_clicked = 0;
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [&double_clicked] { ++double_clicked; });
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, foot + 1));
  test::RunQueued();
  EXPECT_EQ(double_clicked, 0) << "a double click under the last whole line reached the cut line";
  EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty()) << "a line is still picked";
}

// A line picked, then a click on the line cut by the list's foot: the pick is dropped, as a press
// anywhere off the lines drops it. Page Down and Page Up move the page and leave the line picked
// where it is.
TEST_F(FullLookFaultDynamicStartTest, EventListCutLineDropsThePickAndPageKeysKeepIt) {
  DynamicEventsWindow* events = StartAndRunYear();
  ASSERT_NE(events, nullptr);
  QListWidget* list = events->List();
  ASSERT_GT(list->count(), 40);
  const int row = LeaveHalfALineAtTheFoot(*events);
  ASSERT_GE(row, 4);
  const int foot = list->viewport()->height() / row * row;
  ASSERT_LT(foot, list->viewport()->height()) << "no line is cut at the foot";
  struct Case {
    const char* what;
    std::function<void()> act;
    int picked_row;  // -1: none
  };
  const Case cases[] = {
      {"a click on the cut line",
       [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, foot + row / 4)); }, -1},
      {"Page Down", [&] { QTest::keyClick(list, Qt::Key_PageDown); }, 2},
      {"Page Down twice, then Page Up",
       [&] {
         QTest::keyClick(list, Qt::Key_PageDown);
         QTest::keyClick(list, Qt::Key_PageDown);
         QTest::keyClick(list, Qt::Key_PageUp);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list->scrollToTop();
    QApplication::processEvents();
    // The third line picked by a click, as a user picks it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 2 * row + row / 2));
    test::RunQueued();
    ASSERT_EQ(list->selectionModel()->selectedRows().value(0).row(), 2);
    list->setFocus();
    c.act();
    test::RunQueued();
    const QModelIndexList picked = list->selectionModel()->selectedRows();
    if (c.picked_row < 0) {
      EXPECT_TRUE(picked.isEmpty()) << "still picked: line " << picked.value(0).row() + 1;
    } else {
      ASSERT_EQ(picked.size(), 1);
      EXPECT_EQ(picked[0].row(), c.picked_row);
    }
  }
  // The page keys do move the page.
  list->scrollToTop();
  QTest::keyClick(list, Qt::Key_PageDown);
  test::RunQueued();
  EXPECT_GT(list->verticalScrollBar()->value(), 0);
}

// A saved-selections file filled with noise (1740 bytes): Graphic Ephemeris opened and cancelled,
// then Transits & Progressions (and the other way round for the graphic ephemeris's file). Each
// time the read error is said, the dialog keeps its own first values, and the file is what it was.
TEST_F(FullLookFaultDynamicStartTest, ADamagedSelectionsFileIsRefusedAndKept) {
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Noise Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  std::mt19937 random(1740);
  std::string noise(1740, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  noise[0] = '\x7B';
  noise[1] = '\xC4';
  struct Case {
    const char* file;
    const char* first;
    const char* then;
    int mode;
  };
  for (const Case& c : {Case{"dynsetup.fil", "DynEphemeris", "DynTransits", 0},
                        Case{"ephsetup.fil", "DynTransits", "DynEphemeris", 1},
                        Case{"dynsetup.fil", nullptr, "DynTransits", 0}}) {
    SCOPED_TRACE(std::string(c.file) + (c.first ? " after the other mode" : " at the first opening"));
    delete DynamicEntryInstance();
    const std::string path = FolderPath(kFolderSettings) + "/" + c.file;
    std::filesystem::remove(FolderPath(kFolderSettings) + "/dynsetup.fil");
    std::filesystem::remove(FolderPath(kFolderSettings) + "/ephsetup.fil");
    ASSERT_TRUE(WriteFileAtomically(path, noise));
    boxes_->shown.clear();
    if (c.first) {
      w.Action(c.first)->trigger();
      ASSERT_NE(DynamicEntryInstance(), nullptr);
      DynamicEntryInstance()->CancelButton()->click();
    }
    w.Action(c.then)->trigger();
    DynamicEntryDialog* d = DynamicEntryInstance();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Mode(), c.mode);
    int read_errors = 0;
    for (const MessageRequest& m : boxes_->shown)
      if (m.title == "Read Error" && m.prompt.rfind("Unable to read this dynamic setup.", 0) == 0) ++read_errors;
    EXPECT_EQ(read_errors, 1) << (boxes_->shown.empty() ? std::string("no message") : boxes_->shown.back().prompt);
    EXPECT_EQ(ReadWholeFile(path).value_or(""), noise) << "the file was rewritten";
    EXPECT_EQ(d->Period()->text(), "1");
    EXPECT_FALSE(d->ChartDate()->text().trimmed().isEmpty()) << "no start date";
    EXPECT_FALSE(d->Latitude()->text().trimmed().isEmpty()) << "no place";
    if (c.mode == 0) {
      for (int i : {2, 3, 4, 5, 6, 7, 8, 10, 14, 15, 16})
        EXPECT_FALSE(d->CheckDyn(i)->isChecked()) << "switch " << i << " was set from the noise";
      EXPECT_TRUE(d->CheckDyn(1)->isChecked());
    }
    test::Screenshot(*d, c.mode == 0 ? "full_look_fault_damaged_dynsetup.png" : "full_look_fault_damaged_ephsetup.png");
    d->CancelButton()->click();
  }
}

class FullLookFaultDynamicPlaceStartTest : public test::AtlasProgramRunTest {
 protected:
  void TearDown() override {
    delete DynamicEntryInstance();
    DynamicSelectionOpener() = nullptr;
    delete DynamicEventsWindowInstance();
    AtlasProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    TimeMapOpener() = nullptr;
    SetTaskPlayerServices({});
    SetGraphicEphemerisTaskHooks({});
    RecordedStepWindowCloser() = nullptr;
  }
  // A key pressed where the keyboard is, as the user presses it.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, key, modifiers);
  }
  static void TypeHere(const QString& text) {
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(at); combo && combo->lineEdit()) at = combo->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(at)) edit->selectAll();
    QTest::keyClicks(at, text);
  }
};

// A place that is not in the atlas, typed and left: the atlas's list of places comes, and the user
// cancels it. Back in the place field by Shift+Tab, another place typed, Tab to the country and Tab
// on: that place is looked up, as every leave of the pair with a changed place is, and its
// coordinates come in. The country left a second time, unchanged, is still a leave.
TEST_F(FullLookFaultDynamicPlaceStartTest, APlaceTypedAfterACancelledPlaceListIsLookedUp) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Place Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  ASSERT_NO_FATAL_FAILURE(test::Activate(*d));
  ASSERT_TRUE(d->OptionReloc()->isChecked());
  const QString latitude_before = d->Latitude()->text();
  QStringList lists;
  SetAtlasModalRunner([&lists](QDialog& dialog) {
    lists << dialog.windowTitle();
    dialog.reject();
    return static_cast<int>(QDialog::Rejected);
  });

  d->Placename()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(test::WaitFor([d] { return d->Placename()->hasFocus(); }));
  ASSERT_NO_FATAL_FAILURE(TypeHere("Qqqvvw"));
  ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
  ASSERT_TRUE(d->Country()->hasFocus());
  ASSERT_NO_FATAL_FAILURE(TypeHere("Britain (UK)"));
  EXPECT_TRUE(lists.isEmpty()) << "moving to the country looked the place up";
  ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
  ASSERT_EQ(lists.size(), 1) << "leaving the pair looked nothing up";
  EXPECT_EQ(lists[0], "Select Place in Britain (UK)");
  EXPECT_EQ(d->Latitude()->text(), latitude_before) << "a cancelled list leaves the coordinates";

  // Shift+Tab back to the place, another one typed, then Tab and Tab.
  while (!d->Placename()->hasFocus() && QApplication::focusWidget()) {
    QWidget* before = QApplication::focusWidget();
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Backtab, Qt::ShiftModifier));
    ASSERT_NE(QApplication::focusWidget(), before);
  }
  ASSERT_NO_FATAL_FAILURE(TypeHere("Goxhill"));
  ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
  ASSERT_TRUE(d->Country()->hasFocus());
  ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
  EXPECT_EQ(lists.size(), 1) << "Goxhill is in the atlas: no list";
  EXPECT_TRUE(d->Latitude()->text().startsWith("53")) << "the coordinates stayed " << d->Latitude()->text().toStdString();
  EXPECT_TRUE(d->Longitude()->text().startsWith("000")) << d->Longitude()->text().toStdString();
  EXPECT_EQ(d->Placename()->currentText(), "Goxhill");
  test::Screenshot(*d, "full_look_fault_place_after_cancelled_list.png");
}


// Places looked up one after another are remembered, newest first, and the place list shows them in
// that order at once: a place picked from the list comes with its own coordinates, not those of the
// place that stood at that position before the look-ups.
TEST_F(FullLookFaultDynamicPlaceStartTest, APlacePickedAfterLookUpsComesWithItsOwnCoordinates) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Place Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  ASSERT_NO_FATAL_FAILURE(test::Activate(*d));
  ASSERT_TRUE(d->OptionReloc()->isChecked());
  QStringList lists;
  SetAtlasModalRunner([&lists](QDialog& dialog) {
    lists << dialog.windowTitle();
    dialog.reject();
    return static_cast<int>(QDialog::Rejected);
  });
  for (const char* place : {"Goxhill", "Saltfleet", "Castlethorpe"}) {
    SCOPED_TRACE(place);
    d->Placename()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::WaitFor([d] { return d->Placename()->hasFocus(); }));
    ASSERT_NO_FATAL_FAILURE(TypeHere(place));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    ASSERT_TRUE(d->Country()->hasFocus());
    ASSERT_NO_FATAL_FAILURE(TypeHere("Britain (UK)"));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    ASSERT_EQ(d->Placename()->currentText(), place);
    ASSERT_TRUE(d->Latitude()->text().startsWith("5")) << "not looked up: " << d->Latitude()->text().toStdString();
  }
  EXPECT_TRUE(lists.isEmpty()) << "each place is in the atlas: no list";
  QComboBox* list = d->Placename();
  // After the favourite place, the recent places, newest first.
  const int castlethorpe = list->findText("Castlethorpe"), saltfleet = list->findText("Saltfleet"),
            goxhill = list->findText("Goxhill");
  ASSERT_GE(castlethorpe, 0);
  EXPECT_LT(castlethorpe, saltfleet);
  EXPECT_LT(saltfleet, goxhill);
  // Goxhill picked from the list, as a click on its line does.
  ASSERT_GE(goxhill, 0);
  list->setCurrentIndex(goxhill);
  emit list->activated(goxhill);
  EXPECT_EQ(list->currentText(), "Goxhill");
  EXPECT_TRUE(d->Latitude()->text().startsWith("53")) << d->Latitude()->text().toStdString();
  EXPECT_TRUE(d->Latitude()->text().contains("40")) << d->Latitude()->text().toStdString();
  EXPECT_TRUE(d->Longitude()->text().startsWith("000")) << d->Longitude()->text().toStdString();
}

// A place that is not in the atlas typed as the relocated place, then a click into the longitude:
// the atlas's list of places comes and is cancelled; the place was not found, and the dialog says
// so once, leaving the coordinates as they were.
TEST_F(FullLookFaultDynamicPlaceStartTest, ACancelledPlaceListSaysThePlaceWasNotFound) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Place Client"});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  ASSERT_NO_FATAL_FAILURE(test::Activate(*d));
  ASSERT_TRUE(d->OptionReloc()->isChecked());
  const QString latitude_before = d->Latitude()->text();
  QStringList lists;
  SetAtlasModalRunner([&lists](QDialog& dialog) {
    lists << dialog.windowTitle();
    dialog.reject();
    return static_cast<int>(QDialog::Rejected);
  });
  d->Placename()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(test::WaitFor([d] { return d->Placename()->hasFocus(); }));
  ASSERT_NO_FATAL_FAILURE(TypeHere("Qqqvvw"));
  const std::size_t boxes = boxes_->shown.size();
  QTest::mouseClick(d->Longitude(), Qt::LeftButton, Qt::NoModifier, d->Longitude()->rect().center());
  test::RunQueued();
  ASSERT_EQ(lists.size(), 1) << "leaving the place looked nothing up";
  EXPECT_TRUE(lists[0].startsWith("Select Place in ")) << lists[0].toStdString();
  std::vector<std::string> titles;
  for (std::size_t i = boxes; i < boxes_->shown.size(); ++i) titles.push_back(boxes_->shown[i].title);
  ASSERT_EQ(titles.size(), 1u) << ::testing::PrintToString(titles);
  EXPECT_EQ(titles[0], "Place Not Found");
  EXPECT_EQ(boxes_->shown[boxes].prompt, "The place name 'Qqqvvw' was not found in any place file.");
  EXPECT_EQ(d->Latitude()->text(), latitude_before);
}

}  // namespace
}  // namespace hy
