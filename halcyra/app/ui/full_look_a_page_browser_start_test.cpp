// The page browser from View > Page Topic Index in a fresh home: its size grip, the one-line input
// it asks names in, and the grid after an empty topic is deleted.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QSizeGrip>

#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/pages/page_catalog.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/program/ui/main_window_base.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookAPageBrowserStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    ResetPageBrowserState();
    ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
  }
};

bool HasDarkPixels(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) < 128) return true;
  return false;
}

TEST_F(FullLookAPageBrowserStartTest, GripInputSizeAndTheGridKeptAfterAnEmptyTopicIsDeleted) {
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Browser Client"});
  bool looked = false;
  test::WhenModal("PageBrowser", [&](QWidget& dialog) {
    auto& browser = static_cast<PageBrowser&>(dialog);
    QApplication::processEvents();
    // The grip sits in the window's bottom right corner.
    auto* grip = browser.findChild<QSizeGrip*>();
    ASSERT_TRUE(grip);
    EXPECT_TRUE(grip->isVisible());
    EXPECT_LE((browser.rect().bottomRight() - grip->geometry().bottomRight()).manhattanLength(), 2);

    // Add New Topic asks in the one-line input, whose client area is its design's.
    QSize input;
    test::WhenModal("UserInputSimple", [&input](QWidget& asked) {
      input = asked.size();
      static_cast<QDialog&>(asked).accept();
    });
    browser.AddTopic();
    EXPECT_EQ(input, QSize(262, 150));
    PageCatalog& catalog = *PageBrowserStatus().Catalog;
    ASSERT_GT(catalog.LookupCategory("New Category"), 0);

    // The empty topic deleted: no category is current and the grid keeps its last drawing.
    auto* grid = browser.findChild<QWidget*>("GraphicBrowser");
    ASSERT_TRUE(grid);
    const QImage before = grid->grab().toImage();
    EXPECT_TRUE(HasDarkPixels(before)) << "the empty category's words are not drawn";
    browser.DeleteEmptyTopic();
    QApplication::processEvents();
    EXPECT_EQ(catalog.LookupCategory("New Category"), 0);
    EXPECT_EQ(PageBrowserStatus().CurrentCategory, 0);
    EXPECT_EQ(grid->grab().toImage(), before);
    looked = true;
    browser.reject();
  });
  w.Action("ViewPage")->trigger();
  EXPECT_TRUE(looked);
  w.SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
