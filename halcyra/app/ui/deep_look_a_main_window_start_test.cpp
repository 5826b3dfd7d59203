// The main window and the chart view as a user meets them: the Animate button of a multi-wheel
// page, the picture mailed from the chart view, the bars without the toolkit's own menu, the
// minute's duties behind another window, and the chart panels at their designed sizes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <string>
#include <vector>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"

namespace hy {
namespace {

class DeepLookAMainWindowStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyAnimationWindow();
    SetMailLauncher(nullptr);
    if (window_) window_->SkipUnsavedCheck = true;
    test::ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // Anna and Bob in the list, both selected, Bob the current row.
  void TwoChartsBothSelected(MainWindow& w) {
    test::CastThroughChartNew(w, {"Anna", "3 Mar 1980", "10:00 am", "GMT"});
    test::CastThroughChartNew(w, {"Bob", "4 Apr 1985", "4:00 pm", "GMT"});
    ASSERT_EQ(w.GetChartCount(), 2);
    ChartListView* list = w.ChartList();
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(list->model()->index(1, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(w.GetChartSelCount(), 2);
  }
  static int IdOfRow(int row) { return hy::ChartList().ListChartIds[static_cast<std::size_t>(row - 1)]; }
};

// The chart view's Animate on a BiWheel page starts what Dynamic > Animate BiWheel starts: the
// current chart fixed inside, its transits moving outside.
TEST_F(DeepLookAMainWindowStartTest, AnimateOnABiWheelPageAnimatesTheCurrentChartsTransits) {
  MainWindow& w = Start();
  ASSERT_NO_FATAL_FAILURE(TwoChartsBothSelected(w));
  const int bob = IdOfRow(2);
  w.Action("ChartBiWheel")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  view.findChild<QPushButton*>("animPage")->click();
  QApplication::processEvents();
  EXPECT_FALSE(view.isVisible());
  ASSERT_TRUE(AnimationWindowInstance().isVisible());
  ASSERT_EQ(AnimChartCount(), 2);
  const AnimChartRecord& inner = AnimCharts()[0];
  const AnimChartRecord& outer = AnimCharts()[1];
  EXPECT_EQ(inner.ChartId, bob);
  EXPECT_TRUE(inner.Fixed);
  EXPECT_EQ(outer.ChartId, bob);
  EXPECT_FALSE(outer.Fixed);
  EXPECT_EQ(outer.Method, 12);  // transits
}

// A picture mailed from the chart view carries the version and the credit lines, each line ended.
TEST_F(DeepLookAMainWindowStartTest, APictureMailedFromTheChartViewNamesTheVersionAndTheCredits) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Mailed", "1 Jan 2000", "12:00", "GMT"});
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  static std::vector<std::string> mailed;
  mailed.clear();
  SetMailLauncher([](const std::vector<std::string>& arguments, std::string&) {
    mailed = arguments;
    return true;
  });
  const std::string jpeg = home() + "mailed.jpg";
  auto* poll = new QTimer;  // answers the save dialog once it shows
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, jpeg] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (!dialog || !dialog->isVisible() || dialog->objectName() != "SaveImageDialog") continue;
      if (!test::ChooseFileAndAccept(*dialog, jpeg)) return;
      poll->stop();
      poll->deleteLater();
      return;
    }
  });
  poll->start();
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CopyImageDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->ChooseCode(6);  // a JPEG by e-mail
    dialog->findChild<QPushButton*>("btnOK")->click();
  });
  view.findChild<QPushButton*>("ImageButton")->click();
  ASSERT_GE(mailed.size(), 4u);
  EXPECT_EQ(mailed[1], "Halcyra Graphic");
  const std::string body = mailed[3];
  EXPECT_EQ(body.rfind("Output from Halcyra " + Startup().VersionText + "\r\n", 0), 0u) << body;
  EXPECT_NE(body.find("Created by "), std::string::npos) << body;
  EXPECT_EQ(body.substr(body.size() - 2), "\r\n") << body;
}

// A right click on a bar or on the Current Settings panel opens no menu: the bars are shown and
// hidden from the Preferences menu alone.
TEST_F(DeepLookAMainWindowStartTest, ARightClickOnTheBarsOpensNoMenu) {
  MainWindow& w = Start();
  w.resize(1200, 850);
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.createPopupMenu(), nullptr);
  for (const char* bar : {"Toolbar1", "PanelInfo"}) {
    auto* toolbar = w.findChild<QWidget*>(bar);
    ASSERT_TRUE(toolbar && toolbar->isVisible()) << bar;
    QWidget* target = toolbar->childAt(toolbar->width() / 2, toolbar->height() / 2);
    if (!target) target = toolbar;
    const QPoint at = target->rect().center();
    QTimer::singleShot(0, [bar] {
      // Were a menu up, it is named in the failure and closed.
      if (QWidget* popup = QApplication::activePopupWidget()) {
        ADD_FAILURE() << bar << ": a menu opened";
        popup->close();
      }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << bar;
    EXPECT_TRUE(toolbar->isVisible()) << bar;
  }
}

// While another window of the program is active, the minute's duties wait: the bars keep their
// texts and only the counter moves on; back in the main window the next tick refreshes them.
TEST_F(DeepLookAMainWindowStartTest, TheBarsWaitWhileAnotherWindowIsActive) {
  MainWindow& w = Start();
  w.show();
  w.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w, 20000);
  w.TimerTick();
  QLabel* time = w.Bars()->PanelNow(2);
  ASSERT_FALSE(time->text().isEmpty());

  QWidget other;
  other.setWindowTitle("About Halcyra");
  other.show();
  other.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &other, 20000);
  time->setText("stale");
  const int before = w.MainTimerTicks;
  w.TimerTick();
  EXPECT_EQ(time->text(), "stale");
  EXPECT_EQ(w.MainTimerTicks, before + 1);

  other.close();
  w.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w, 20000);
  w.TimerTick();
  EXPECT_NE(time->text(), "stale");
}

// The preview and the chart list keep their designed sizes in a large window, centred with three
// sevenths of the free width on each side and one seventh between them.
TEST_F(DeepLookAMainWindowStartTest, TheChartPanelsKeepTheirSizesAndStandCentred) {
  MainWindow& w = Start();
  w.show();
  QApplication::processEvents();  // the window is fitted to the screen when it first shows
  QSize preview_size, list_size;
  for (const QSize& size : {QSize(1500, 1100), QSize(1900, 1200)}) {
    SCOPED_TRACE(size.width());
    w.resize(size);
    QApplication::processEvents();
    auto* preview = w.findChild<QGroupBox*>("PanelCurChart");
    auto* list = w.findChild<QGroupBox*>("PanelCharts");
    QWidget* area = w.centralWidget();
    if (preview_size.isValid()) {
      EXPECT_EQ(preview->size(), preview_size);
      EXPECT_EQ(list->size(), list_size);
    }
    preview_size = preview->size();
    list_size = list->size();
    const int free = area->width() - preview->width() - list->width();
    ASSERT_GT(free, 0);
    EXPECT_NEAR(preview->x(), free * 3 / 7, 1);
    EXPECT_NEAR(list->x() - preview->geometry().right() - 1, free / 7, 1);
    EXPECT_EQ(preview->y(), list->y());
    // The free height is shared equally above the Current Settings panel, between it and the chart
    // panels, and below them (the remainder of the share below).
    auto* info = w.findChild<QWidget*>("PanelInfo");
    ASSERT_NE(info, nullptr);
    const int below = area->height() - preview->geometry().bottom() - 1;
    EXPECT_NEAR(preview->y() - info->geometry().bottom() - 1, below, 2);
    EXPECT_NEAR(info->y(), below, 2);
  }
  // A window smaller than the design keeps them at their sizes, side by side from the left edge
  // with no margin or space between them: they run under the bars rather than shrink.
  w.resize(700, 500);
  QApplication::processEvents();
  auto* preview = w.findChild<QGroupBox*>("PanelCurChart");
  auto* list = w.findChild<QGroupBox*>("PanelCharts");
  EXPECT_EQ(preview->size(), preview_size);
  EXPECT_EQ(list->size(), list_size);
  EXPECT_EQ(preview->x(), 0);
  EXPECT_EQ(list->x(), preview->geometry().right() + 1);
}

}  // namespace
}  // namespace hy
