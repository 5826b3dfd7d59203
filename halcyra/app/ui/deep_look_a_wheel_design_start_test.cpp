// A wheel design that cannot be read, chosen for the wheel of a shown page through the object's
// properties, on the real start-up with a fresh HALCYRA_HOME: the design reader says what is wrong
// with the file and the page ends at that wheel with its "Draw Error", no wheel drawn in its place.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/pagedraw/ui/object_properties_dialog.h"
#include "halcyra/pages/displayed_pages.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

class DeepLookAWheelDesignStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyChartView();
    ProgramRunTest::TearDown();
  }
};

TEST_F(DeepLookAWheelDesignStartTest, AnUnreadableDesignChosenForAWheelEndsThePageThere) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Wheel", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const std::string bad = FolderPath(kFolderWheelsDials) + "bad.wh1";
  {
    std::ofstream file(bad, std::ios::binary);
    file << std::string("\x03\x00garbage", 9);  // first field 3: a version the reader does not know
  }

  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  const int entry = view.ShownEntry();
  const DisplayedPageSlot* page = DisplayedPage(entry);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->PageWheelCount, 1);
  const DisplayedWheel wheel = page->PageWheels[0];

  // Right click on the wheel, Properties of UniWheel..., Wheel File "bad", Save.
  const qreal dpr = view.EntryImage(entry).devicePixelRatio();
  const QPointF at(wheel.CentreX / dpr, wheel.CentreY / dpr);
  view.RightClick(at, view.Picture()->mapToGlobal(at.toPoint()));
  view.ChartOptionsMenu()->hide();
  QAction* properties = view.findChild<QAction*>("mnuObjectProperties");
  ASSERT_NE(properties, nullptr);
  bool saved = false;
  QTimer::singleShot(0, [&saved] {
    auto* d = qobject_cast<ObjectPropertiesDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    saved = d->SetRowValue("Wheel File", "bad");
    d->findChild<QPushButton*>("btnSave")->click();
  });
  boxes_->shown.clear();
  properties->trigger();
  ASSERT_TRUE(saved);

  // The reader's message, then the page's "Draw Error" for the page file; no wheel was drawn.
  std::size_t version = boxes_->shown.size();
  for (std::size_t i = 0; i < boxes_->shown.size(); ++i) {
    if (boxes_->shown[i].prompt == "Invalid Wheel File Version: " + bad) version = i;
  }
  ASSERT_LT(version, boxes_->shown.size());
  ASSERT_EQ(version + 2, boxes_->shown.size());
  const DisplayedPageSlot* after = DisplayedPage(view.ShownEntry());
  ASSERT_NE(after, nullptr);
  const MessageRequest& draw_error = boxes_->shown.back();
  EXPECT_EQ(draw_error.title, "Draw Error");
  EXPECT_EQ(draw_error.prompt, "Error whilst in " + after->PageObjectList.PageFile + "\r\n\r\n" + ErrorDescription(0));
  EXPECT_EQ(after->PageWheelCount, 0);
}

}  // namespace
}  // namespace hy
