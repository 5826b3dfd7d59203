// The square charts and the page-layout editor from a fresh start: View > Page Topic Index lists the
// shipped "Square Charts" page; Edit hands the editor beside the program the page's path; OK shows
// the four square forms of the natal chart in the chart view, their points in colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_catalog.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "platform/program_file_dir.h"

namespace hy {
namespace {

class SquareChartsStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    ResetPageBrowserState();
    SetProgramLauncher([this](const ProgramLaunch& launch) {
      launched_.push_back(launch);
      return true;
    });
  }
  void TearDown() override {
    DestroyChartView();
    SetProgramLauncher({});
    OverrideProgramFileDir("");
    ResetPageBrowserState();
    ProgramRunTest::TearDown();
    // What InstallFeatures set, as the program's end leaves it.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
  }
  std::vector<ProgramLaunch> launched_;
};

// Pixels of strong colour (not grey, black or white) inside a rectangle of the image.
int ColouredPixels(const QImage& image, const QRect& rect) {
  int n = 0;
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int hi = std::max({c.red(), c.green(), c.blue()}), lo = std::min({c.red(), c.green(), c.blue()});
      if (hi - lo > 60) ++n;
    }
  }
  return n;
}

TEST_F(SquareChartsStartTest, PageTopicIndexListsSquareChartsEditsThemAndDrawsTheFourForms) {
  const std::string bin = home() + "bin/";
  OverrideProgramFileDir(bin);
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  test::CastThroughChartNew(*window_, {"Ada", "15/05/1990", "12:00", ""});
  ASSERT_EQ(window_->GetChartCount(), 1);

  const std::string square = FolderPath(kFolderProgram) + "square.pag";
  std::string title;
  bool listed = false;
  QTimer::singleShot(0, [&] {
    PageBrowser* browser = qobject_cast<PageBrowser*>(QApplication::activeModalWidget());
    if (!browser) {
      ADD_FAILURE() << "no page browser";
      return;
    }
    const int page = PageBrowserStatus().Catalog->LookupPage("square", kFolderProgram);
    listed = page != 0 && browser->SelectPage(page);
    if (auto read = ReadPageFile(square, 0, true)) title = read->Title();
    test::Screenshot(*browser, "page_browser_square.png");
    browser->findChild<QPushButton*>("btnPageEdit")->click();
    browser->findChild<QPushButton*>("btnSelect")->click();
  });
  window_->Action("ViewPage")->trigger();
  EXPECT_TRUE(listed);
  EXPECT_EQ(title, "Square Charts");

  // Edit started the editor beside the program on the user's own copy of the shipped page.
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(launched_[0].Program, bin + "plattera");
  const std::string copy = FolderPath(kFolderPages) + "square.pag";
  EXPECT_EQ(launched_[0].Arguments, std::vector<std::string>{copy});
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(copy)));

  // The chart view shows the four forms drawn for the chart, each with points in colour.
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  const QImage image = view.EntryImage(view.ShownEntry());
  ASSERT_FALSE(image.isNull());
  test::Screenshot(view, "square_charts_page.png");
  // Where the page drawing left each object, in the image's pixels.
  const DisplayedPageSlot* shown = DisplayedPage(view.ShownEntry());
  ASSERT_NE(shown, nullptr);
  int forms = 0;
  for (const DrawnObject& o : shown->PageObjectList.Records) {
    if (o.ObjectClassID < 55 || o.ObjectClassID > 58) continue;
    ++forms;
    const QRect r(QPoint(o.Left, o.Top), QPoint(o.Right, o.Bottom));
    EXPECT_GT(ColouredPixels(image, r), 20) << "form of class " << o.ObjectClassID;
  }
  EXPECT_EQ(forms, 4);
  for (const MessageRequest& m : boxes_->shown) {
    EXPECT_TRUE(m.title != "Draw Error" && m.title != "Open Error") << m.prompt;
  }
  window_->SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
