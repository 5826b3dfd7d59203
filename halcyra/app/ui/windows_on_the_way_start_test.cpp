// Windows met on the way through the program: Find Eclipses comes back in front when the chart it
// opened is closed; a shipped page the user edited is their saved copy in the page browser; the
// mouse wheel scrolls the page browser's thumbnails.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/page_catalog.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/search/ui/eclipse_report_view.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "platform/file_io.h"

namespace hy {
namespace {

// Starts the whole program inside the test process and walks it through a table of named steps,
// all against the same main window. Each step drives real widgets and reads back what the program
// did. The steps share process-wide state: the launcher and page apply hooks, the page catalog
// behind the browser, and the page files on disk. They therefore run in table order, and the
// teardown clears the hooks before the base fixture ends the run.
class LastDeparturesBWindowsStartTest : public test::ProgramRunTest {
 protected:
  // The hooks outlive a step, and the apply target refers to a string local to the step that set
  // it, so both are cleared here. Find Eclipses may still be open when a failed assertion left its
  // step before the closing line.
  void TearDown() override {
    SetProgramLauncher({});
    SetPageApplyTarget("ChartView", nullptr);
    if (EclFindExists()) EclFind().close();
    test::ProgramRunTest::TearDown();
  }
  void Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    window_->show();
    QApplication::setActiveWindow(window_.get());
  }
  // Waits (within the bound of a loaded machine) until `done` holds.
  static bool Eventually(const std::function<bool()>& done) { return test::WaitFor(done); }
  // The "uni" page of "Single Charts" in a browser.
  static int UniPage(PageBrowser& browser) {
    PageCatalog& catalog = *PageBrowserStatus().Catalog;
    browser.SelectCategoryNumber(catalog.LookupCategory("Single Charts"));
    // Here `i` is a position in the browser's current list, counted from 1, and PageAt turns it
    // into the catalog's page number. The position is what gets returned, since SelectItem takes
    // one; 0 therefore can mean "not found".
    for (int i = 1; i <= browser.DisplayCount(); ++i) {
      if (catalog.PageName(browser.PageAt(i)) == "uni") return i;
    }
    return 0;
  }
};

TEST_F(LastDeparturesBWindowsStartTest, CallerInFrontUsersOwnPageAndTheWheelScrolls) {
  Start();
  struct Case {
    const char* what;
    std::function<void()> steps;
  };
  // An ASSERT inside a step returns from that lambda only, so a failed step is cut short and the
  // next one still runs.
  const std::vector<Case> cases = {
      {"Find Eclipses comes back in front when the chart it opened is closed",
       [&] {
         window_->Action("DynEclipses")->trigger();
         ASSERT_TRUE(EclFindExists());
         FindEclipsesWindow& ecl = EclFind();
         ecl.findChild<QLineEdit*>("txtDate0")->setText("1 Jan 2024");
         ecl.findChild<QLineEdit*>("txtDate1")->setText("31 Dec 2025");
         ecl.findChild<QPushButton*>("btnSearch")->click();
         ASSERT_GE(ecl.Eclipses().Count(), 1);
         EclipseReportView& view = ecl.ReportView();
         // Half a row height down lies inside the first row, which the count above has shown to
         // exist. Press and release together make the click.
         view.LinesMousePress(view.RowHeight() / 2, Qt::NoModifier);
         view.LinesMouseRelease();
         ASSERT_EQ(ecl.Eclipses().NumberSelected(), 1);
         ecl.findChild<QPushButton*>("btnChart")->click();
         ASSERT_TRUE(ChartViewExists());
         ChartView& chart = ChartViewWindow();
         // The chart has to take the front first, or the check after its closing would pass even
         // if Find Eclipses had never lost it.
         EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == &chart; }));
         chart.close();  // the window's close box
         EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == &ecl; }))
             << "in front: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                                              : std::string("none"));
         ecl.close();
       }},
      {"the user's saved copy of a shipped page is what the browser shows and draws",
       [&] {
         // Returning true reports a successful launch, so EditPage carries on as if the editor had
         // opened.
         SetProgramLauncher([](const ProgramLaunch&) { return true; });  // Plattera, not started here
         std::string applied;
         SetPageApplyTarget("ChartView", [&](const std::string& path) { applied = path; });
         const std::string copy = FolderPath(kFolderPages) + "uni.pag";
         {
           // The inner scope destroys this browser before the file is rewritten, so the checks
           // below use one opened with the copy already there.
           PageBrowser browser(-1, "", false, "ChartView", true);
           const int uni = UniPage(browser);
           ASSERT_GT(uni, 0);
           browser.SelectItem(uni);
           browser.EditPage();  // the user's copy, as Plattera opens and saves it
           browser.reject();
         }
         // Checked before the write below, which would otherwise create the file itself and hide
         // an EditPage that made no copy.
         ASSERT_TRUE(QFile::exists(QString::fromStdString(copy)));
         // What Plattera saved: another layout under the same name.
         const std::optional<std::string> edited = ReadWholeFile(FolderPath(kFolderProgram) + "whlgrid.pag");
         ASSERT_TRUE(edited);
         ASSERT_TRUE(WriteFileAtomically(copy, *edited));
         PageBrowser browser(-1, "", false, "ChartView", true);
         const int uni = UniPage(browser);
         ASSERT_GT(uni, 0);
         EXPECT_EQ(PageBrowserStatus().Catalog->FullPagePath(browser.PageAt(uni)), copy);
         browser.SelectItem(uni);  // Auto Apply: the chart view draws the page chosen
         EXPECT_EQ(applied, copy);
         int named_uni = 0;
         PageCatalog& catalog = *PageBrowserStatus().Catalog;
         // Counts over the whole catalog, not just "Single Charts", so a copy listed under another
         // category would give 2.
         for (int page = 1; page <= catalog.NumPages(); ++page) named_uni += catalog.PageName(page) == "uni" ? 1 : 0;
         EXPECT_EQ(named_uni, 1) << "the user's copy is listed as a page of its own";
         browser.reject();
       }},
      {"the mouse wheel scrolls the thumbnails",
       [&] {
         PageBrowser browser(-1, "", false, "ChartView", false);
         browser.resize(440, 540);
         browser.show();
         QApplication::processEvents();
         // The category with the most pages: more than the window shows at once.
         PageCatalog& catalog = *PageBrowserStatus().Catalog;
         int most = 0, most_count = 0;
         for (int c = 1; c <= catalog.NumCategories(); ++c) {
           browser.SelectCategoryNumber(c);
           if (browser.DisplayCount() > most_count) {
             most = c;
             most_count = browser.DisplayCount();
           }
         }
         // The loop leaves the last category selected, so the fullest is chosen again. With counts
         // of 4, 9 and 9, `most` is 2, as a tie keeps the earlier one.
         browser.SelectCategoryNumber(most);
         QApplication::processEvents();
         auto* bar = browser.findChild<QScrollBar*>("GraphicScroll");
         auto* thumbnails = browser.findChild<QWidget*>("GraphicBrowser");
         ASSERT_TRUE(bar && thumbnails);
         ASSERT_TRUE(bar->isEnabled()) << most_count << " pages fit the window";
         // Starting from the top means that a value above 0 can only come from the wheel.
         bar->setValue(0);
         const QPointF at(thumbnails->width() / 2.0, thumbnails->height() / 2.0);
         // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user.
         // sendEvent delivers it synchronously, so the bar can be read straight afterwards.
         QWheelEvent down(at, thumbnails->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
         QApplication::sendEvent(thumbnails, &down);
         EXPECT_GT(bar->value(), 0);
         browser.reject();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.steps();
  }
}

}  // namespace
}  // namespace hy
