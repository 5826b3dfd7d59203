// The user's road through the chart pages: the program starts on a fresh home, the page-object
// definition files are written, a chart is cast, View > Page Topic Index opens the page browser
// with the shipped pages, the single-wheel page is chosen and shown for the chart in the chart view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

// Runs the whole program in a temporary home, so files written by start-up and by the page browser
// can be checked from an empty state.
class PagesStartupTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // Chart window state outlives a single test, so it is reset both here and in TearDown.
    test::ResetChartWindowsRun();
    MigrateFinalPauseMs() = 0;
    // Replaces the new-chart command with one that casts a fixed chart, so ChartCreate finishes
    // without anyone filling in an entry dialog.
    SetNewChartCommand([](QWidget*) {
      CastChart(test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England"));
    });
  }
  // Takes things down in reverse: the chart view goes before the main window, then the hooks, and
  // the temporary home last, after its users are gone.
  void TearDown() override {
    DestroyChartView();
    window_.reset();
    test::UninstallChartViewHooks();
    test::ResetChartWindowsRun();
    TempHomeTest::TearDown();
  }
  // Held by the fixture and not the test body, so TearDown controls when it goes, even after a
  // failed ASSERT returns early.
  std::unique_ptr<MainWindow> window_;
};

TEST_F(PagesStartupTest, ViewPageChoosesAShippedPageAndShowsItForTheChart) {
  // The installers must come before StartMainProgram: InstallChartPages only registers start-up
  // steps, and those build the page object types and write the definition files.
  InstallChartPages();
  InstallPageDrawing();
  InstallChartWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  // The start-up wrote the editor's definition files.
  const std::string local = FolderPath(kFolderAppDataLocal);
  // The exact size, 19929 bytes, also proves that the file exists, since QFileInfo reports 0 for a
  // missing one.
  EXPECT_EQ(QFileInfo(QString::fromStdString(local + "objects.dfn")).size(), 91 * 219);
  EXPECT_TRUE(FileExists(local + "plist.dfn"));
  EXPECT_TRUE(FileExists(local + "astrlist.dfn"));

  EXPECT_FALSE(w.Action("ViewPage")->isEnabled());  // no chart yet
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_TRUE(w.Action("ViewPage")->isEnabled());

  // When the variable is unset the pointer is null and no pictures are saved; the checks are the
  // same either way.
  const char* shots = std::getenv("HY_PAGE_RENDER_DIR");
  int thumbnails = 0;
  std::string category;
  // Queued before the trigger below, because the browser runs its own event loop and the trigger
  // does not return until it closes. The timer fires inside that loop and plays the user.
  // Capturing locals by reference works because they outlive the trigger.
  QTimer::singleShot(0, [&] {
    PageBrowser* browser = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* b = qobject_cast<PageBrowser*>(top); b && b->isVisible()) browser = b;
    }
    if (!browser) {
      ADD_FAILURE() << "no page browser shown";
      return;
    }
    thumbnails = browser->DisplayCount();
    auto* list = browser->findChild<QListWidget*>("CategoryList");
    if (list && list->currentItem()) category = list->currentItem()->text().toStdString();
    if (shots) browser->grab().save(QString(shots) + "/page_browser.png");
    QPushButton* ok = browser->findChild<QPushButton*>("btnSelect");
    if (ok->isEnabled()) {
      ok->click();
    } else {
      ADD_FAILURE() << "no page selected; program data folder " << FolderPath(kFolderProgram);
      // The browser has to be closed on this path too, or its loop would keep the test waiting.
      browser->reject();
    }
  });
  w.Action("ViewPage")->trigger();

  EXPECT_EQ(thumbnails, 6);  // the single-chart pages of the shipped catalogue
  EXPECT_EQ(category, "Single Charts");
  // Start-up sets this same path, so the check shows that the page accepted in the browser was the
  // preselected single-wheel page.
  EXPECT_EQ(CurrentPagePath(), FolderPath(kFolderProgram) + "uni.pag");
  EXPECT_EQ(RecentPages().count, 1);
  ASSERT_TRUE(ChartViewExists());
  ChartView& view = ChartViewWindow();
  EXPECT_TRUE(view.isVisible());
  const QImage& image = view.EntryImage(view.ShownEntry());
  ASSERT_FALSE(image.isNull());
  // A valid image could still be blank; more than half a percent of it must carry ink.
  EXPECT_GT(test::InkShare(image, 0, 0, image.width(), image.height()), 0.005);
  if (shots) view.grab().save(QString(shots) + "/page_view.png");
  view.hide();

  // The catalogue the browser made is kept in the user's Pages folder.
  EXPECT_TRUE(FileExists(FolderPath(kFolderPages) + "PageCatalog.txt"));
  // Errors shown along the way would not stop the run, so the recorded messages are searched for
  // the three error titles, and a hit prints its prompt.
  for (const MessageRequest& m : messages().shown) {
    EXPECT_TRUE(m.title != "Draw Error" && m.title != "Open Error" && m.title != "Page Catalog Error") << m.prompt;
  }
}

}  // namespace
}  // namespace hy
