// The time map as a user meets it: the real start-up on a fresh HALCYRA_HOME, a chart cast through
// Chart > New, Dynamic > Transits & Progressions, then the report's Time Map button: the map of the
// report's transit groups under its date scale, marked, moved, explained, annotated by dates,
// scrolled, deleted from, printed and closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLocale>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "halcyra/program/main_settings.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/time_map_drawing.h"
#include "halcyra/dynamicviews/time_map_lines.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/settings_files.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class TimeMapStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    delete TimeMapWindowInstance();
    delete DynamicEntryInstance();
    DynamicSelectionOpener() = nullptr;
    delete DynamicEventsWindowInstance();
    TimeMapOpener() = nullptr;
    ProgramRunTest::TearDown();
  }
};

TEST_F(TimeMapStartTest, TimeMapOfTheTransitsReport) {
  InstallDynamicWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Map Client"});
  ASSERT_EQ(w.GetChartCount(), 1);

  // The menu item opens the selection dialog; its "&View" runs the default year of transits, here
  // from the first of this month.
  w.Action("DynTransits")->trigger();
  ASSERT_NE(DynamicEntryInstance(), nullptr);
  const QDate today = QDate::currentDate();
  DynamicEntryInstance()->ChartDate()->setText(QLocale::c().toString(QDate(today.year(), today.month(), 1), "d MMM yyyy"));
  DynamicEntryInstance()->OKButton()->click();
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 100);
  ASSERT_NE(events->MapButton(), nullptr);
  EXPECT_EQ(events->MapButton()->text(), "&Time Map");
  ASSERT_TRUE(events->MapButton()->isEnabled());
  test::Screenshot(*events, "dynamic_events_time_map_button.png");

  events->MapButton()->click();
  TimeMapWindow* map = TimeMapWindowInstance();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->isVisible());
  EXPECT_EQ(map->windowTitle(), "Astrological Time Map");
  QApplication::processEvents();

  // One line per transit group; every event of the report is in exactly one.
  ASSERT_GT(MapLineCount(), 10);
  EXPECT_LT(MapLineCount(), report.TranEvents());
  std::vector<int> seen(static_cast<std::size_t>(report.TranEvents() + 1), 0);
  for (int k = 1; k <= MapLineCount(); ++k)
    for (int j = MapLineFirstHit()[static_cast<std::size_t>(k)]; j < MapLineFirstHit()[static_cast<std::size_t>(k + 1)]; ++j)
      ++seen[static_cast<std::size_t>(MapHitLines()[static_cast<std::size_t>(j)])];
  for (int e = 1; e <= report.TranEvents(); ++e) ASSERT_EQ(seen[static_cast<std::size_t>(e)], 1) << e;

  // The year's scale: a date mark at the first of each of the eleven later months.
  const TimeMapView& view = map->View();
  EXPECT_EQ(view.PeriodDays, static_cast<int>(std::nearbyint(report.Duration())));
  EXPECT_EQ(view.MarkCount, 11);
  EXPECT_GT(view.TimeLeft, 100);
  EXPECT_EQ(view.TimeRight, map->MapPicture()->width());
  EXPECT_NE(map->Header()->text().indexOf("Map Client"), -1) << map->Header()->text().toStdString();
  EXPECT_GT(map->Scroll()->maximum(), 0);  // a year of transits fills more than a page
  EXPECT_FALSE(map->DatesCheck(0)->isEnabled());  // hit numbers; no entering and leaving events
  test::Screenshot(*map, "time_map.png");
  // The width is fixed: a wider window is refused and the time bars stay as drawn.
  {
    const double right = view.TimeRight;
    const int old_width = map->width();
    EXPECT_EQ(map->maximumWidth(), map->minimumWidth());
    map->resize(old_width + 300, map->height());
    QApplication::processEvents();
    EXPECT_EQ(map->width(), old_width);
    EXPECT_EQ(view.TimeRight, right);
  }

  // A click on the second line marks it, a second click unmarks it.
  const double pitch = view.LinePitch;
  QWidget* picture = map->MapPicture();
  const QPoint second_line(200, static_cast<int>(pitch * 1.5));
  QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, second_line);
  EXPECT_TRUE(view.Order.LineMarked[2]);
  QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, second_line);
  EXPECT_FALSE(view.Order.LineMarked[2]);

  // Dragging the first line onto the third moves it there.
  QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, QPoint(200, static_cast<int>(pitch * 0.5)));
  QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, QPoint(200, static_cast<int>(pitch * 2.5)));
  EXPECT_EQ(view.Order.LineOrder[1], 2);
  EXPECT_EQ(view.Order.LineOrder[3], 1);

  // The read-out names the date under the mouse.
  const QPointF over(view.TimeLeft + 5, pitch * 0.5);
  QMouseEvent move(QEvent::MouseMove, over, picture->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  EXPECT_TRUE(map->Popup()->isVisible());
  EXPECT_EQ(map->Popup()->text(), map->DateAt(over.x()));
  EXPECT_FALSE(map->Popup()->text().isEmpty());

  // A double click explains the line's transit.
  bool summary = false;
  QString summary_text;
  test::WhenReady([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr; }, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    summary = box->objectName() == "DynInfo";
    // The interpretation on top, the transit's lines below it as the event list draws them.
    if (auto* lines = box->findChild<QListWidget*>("ReportBox"))
      for (int i = 0; i < lines->count(); ++i) summary_text += lines->item(i)->text();
    if (!box->findChild<QPlainTextEdit*>("Interps")) summary_text.clear();
    test::Screenshot(*box, "time_map_summary.png");
    box->accept();
  });
  QTest::mouseDClick(picture, Qt::LeftButton, Qt::NoModifier, QPoint(200, static_cast<int>(pitch * 0.5)));
  EXPECT_TRUE(summary);
  EXPECT_FALSE(summary_text.isEmpty());
  for (int p = 1; p <= MapLineCount(); ++p)
    if (view.Order.LineMarked[static_cast<std::size_t>(p)]) map->ToggleMark(p);

  // Dates under the hits.
  map->AnnotationOption(1)->click();
  EXPECT_EQ(view.AnnotationType, 1);
  test::Screenshot(*map, "time_map_dates.png");

  // Scrolling by one line draws the next line at the bottom.
  map->Scroll()->setValue(1);
  EXPECT_EQ(map->DisplayRowAt(0), 2);
  map->Scroll()->setValue(0);

  // Delete: nothing marked says so; two marked lines go after the confirmation.
  const int lines = MapLineCount();
  boxes_->shown.clear();
  map->DeleteButton()->click();
  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown.back().title, "Cannot Delete");
  map->ToggleMark(1);
  map->ToggleMark(2);
  map->DeleteButton()->click();
  EXPECT_EQ(boxes_->shown.back().title, "Confirm Deletion");
  EXPECT_EQ(MapLineCount(), lines - 2);
  EXPECT_EQ(map->Scroll()->maximum(), MapLineCount() - 1);

  // Printed to PDF: pages with the title, the scale and every line.
  const QString pdf = QString::fromStdString(home()) + "time_map.pdf";
  {
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    QPainter painter(&writer);
    std::string error;
    EXPECT_TRUE(map->PrintMap(painter, error)) << error;
  }
  EXPECT_GT(QFileInfo(pdf).size(), 2000);
  if (const char* dir = std::getenv("HY_SCREENSHOT_DIR")) QFile::copy(pdf, QString(dir) + "/time_map.pdf");

  // Quit ends the map and keeps the annotation choice.
  map->QuitButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(TimeMapWindowInstance(), nullptr);
  EXPECT_EQ(MapLineCount(), 0);
  EXPECT_EQ(ReadIniNumber(kSecProduct, "TimeMapDates", 0), -1);

  // Opened again it keeps the dates; a new run of the report closes it, as its lines are gone.
  events->MapButton()->click();
  map = TimeMapWindowInstance();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->AnnotationOption(1)->isChecked());
  EXPECT_GT(MapLineCount(), 10);
  w.Action("DynTransits")->trigger();
  DynamicEntryInstance()->OKButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(TimeMapWindowInstance(), nullptr);
  EXPECT_EQ(MapLineCount(), 0);
  EXPECT_TRUE(events->MapButton()->isEnabled());
}

}  // namespace
}  // namespace hy
