// A message box that comes up while the chart view draws its page, on the real start-up with a fresh
// HALCYRA_HOME: the box is a real modal box with its own event loop, answered with Return, and the
// window manager places the chart view just shown while the first box is up (a resize lands in the
// box's event loop). Whatever the page met is told after it has been drawn, one box after another,
// and the chart view ends showing the page at the size it was last given.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/drawing_scope.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

// The boxes as the program shows them (a modal box over the active window, and what a drawing met
// shown once the work is back in the event loop), each answered with Return once it is up. While the
// first box is up over a shown chart view, the view is given another size, as the window manager
// does with a window it has just mapped.
class PlacingBoxes : public RecordingMessageBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    shown.push_back(request);
    most_up = std::max(most_up, ++up);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(request.title));
    box.setText(QString::fromStdString(request.prompt));
    box.addButton(QMessageBox::Ok);
    const bool place = !placed_ && ChartViewExists() && ChartViewWindow().isVisible();
    placed_ = placed_ || place;
    bool resized = false;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, &box, [&] {
      if (!box.isVisible()) return;
      if (place) {
        ChartView& view = ChartViewWindow();
        if (!resized) {
          view.resize(view.size() + QSize(160, 120));
          resized = true;
          return;
        }
        placed_size = view.size();  // as the screen let it be
      }
      turn.stop();
      QTest::keyClick(&box, Qt::Key_Return);
    });
    turn.start();
    box.exec();
    --up;
    return {DefaultButtonOfStyle(request.style), false};
  }
  void ShowAfterWork(std::function<void()> show) override {
    QMetaObject::invokeMethod(qApp, std::move(show), Qt::QueuedConnection);
  }

  int up = 0;
  int most_up = 0;
  QSize placed_size;

 private:
  bool placed_ = false;
};

class DeepLookFaultDrawingStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyChartView();
    DestroyFileManager();
    ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    window_->show();
    test::CastThroughChartNew(*window_, {"Drawn Twice", "1 Jan 2000", "12:00", "GMT"});
    EXPECT_EQ(window_->GetChartCount(), 1);
    return *window_;
  }
  // From here on the boxes are real ones.
  PlacingBoxes& UseRealBoxes() {
    auto backend = std::make_unique<PlacingBoxes>();
    PlacingBoxes& boxes = *backend;
    SetMessageBackend(std::move(backend));
    boxes_ = nullptr;
    return boxes;
  }
  // Ctrl+C (View > Current Chart), then every box answered.
  static void ViewCurrentChart(MainWindow& w, PlacingBoxes& boxes) {
    w.Action("ViewChart")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.shown.empty() && boxes.up == 0 && !DrawingMessagesWaiting(), 60000);
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
  }
  // The chart view shows its page drawn at the size of its picture area.
  static void ExpectPageAtItsSize(ChartView& view) {
    const int entry = view.ShownEntry();
    ASSERT_GT(entry, 0);
    const QSize area = view.findChild<QScrollArea*>("pictureArea")->maximumViewportSize().expandedTo(QSize(200, 150));
    EXPECT_FALSE(view.EntryImage(entry).isNull());
    EXPECT_EQ(view.EntryImage(entry).deviceIndependentSize().toSize(), area);
  }
};

TEST_F(DeepLookFaultDrawingStartTest, AWheelDesignDamagedWhileTheProgramRunsIsToldAfterThePageAndNeverInsideIt) {
  MainWindow& w = Start();
  // The design of one-chart wheels damaged by hand: its first number (the version) set to 3.
  WriteBytes(FolderPath(kFolderWheelsDials) + "uni2.wh1", std::string("\x03\x00garbage", 9));
  PlacingBoxes& boxes = UseRealBoxes();
  ViewCurrentChart(w, boxes);
  // One box at a time; for each drawing (the first, and the one the placing of the window asks for)
  // the reader's word on the file first, then the page's own.
  EXPECT_EQ(boxes.most_up, 1);
  ASSERT_GE(boxes.shown.size(), 2u);
  ASSERT_EQ(boxes.shown.size() % 2, 0u);
  for (std::size_t i = 0; i < boxes.shown.size(); i += 2) {
    EXPECT_EQ(boxes.shown[i].prompt.rfind("Invalid Wheel File Version: ", 0), 0u) << boxes.shown[i].prompt;
    EXPECT_EQ(boxes.shown[i + 1].title, "Draw Error") << i;
  }
  ASSERT_TRUE(ChartViewExists());
  EXPECT_EQ(ChartViewWindow().size(), boxes.placed_size);
  // The program goes on: the design mended, Redraw draws the page at the size the view was given.
  QFile::remove(QString::fromStdString(FolderPath(kFolderWheelsDials) + "uni2.wh1"));
  ChartViewWindow().DoReDraw();
  ExpectPageAtItsSize(ChartViewWindow());
}

TEST_F(DeepLookFaultDrawingStartTest, AnEmptyPointFileChosenForTheChartWarnsOnceAtATimeAndThePageIsDrawn) {
  MainWindow& w = Start();
  WriteBytes(FolderPath(kFolderPointsColors) + "empty.pts", "");
  // Chart Options > Current Chart's Points..., empty.pts, Select.
  bool chosen = false;
  test::AnswerFileManager("empty.pts", &chosen);
  w.Action("SelectPointsCur")->trigger();
  ASSERT_TRUE(chosen);
  PlacingBoxes& boxes = UseRealBoxes();
  ViewCurrentChart(w, boxes);
  EXPECT_EQ(boxes.most_up, 1);
  // The file warns at each reading, each warning its own box after the other.
  for (const MessageRequest& m : boxes.shown) EXPECT_EQ(m.title, "Empty File") << m.prompt;
  ASSERT_TRUE(ChartViewExists());
  EXPECT_EQ(ChartViewWindow().size(), boxes.placed_size);
  ExpectPageAtItsSize(ChartViewWindow());
}

}  // namespace
}  // namespace hy
