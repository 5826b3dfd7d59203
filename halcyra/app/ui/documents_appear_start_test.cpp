// Documents meant for the word processor on a desktop with no program for them: the real start-up,
// the real desktop opener (xdg-open) finding nothing registered. The full report then shows in the
// program's own document window, and the ephemeris export says where its file went.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

#include <functional>
#include <string>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calendar/ui/ephemeris_windows.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"

namespace hy {
namespace {

class DocumentsAppearStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (ephemeris_used_) {
      delete &EphemerisView();
      delete &EphemerisGenerator();
    }
    DestroyIntPrint();
    DestroyInterpDocument();
    SetIntPrintRunner({});
    ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
  }
  // Turns the event loop until `done` holds: the opener's answer comes back through it.
  static bool WaitFor(const std::function<bool()>& done) { return test::WaitFor(done); }
  bool ephemeris_used_ = false;
};

TEST_F(DocumentsAppearStartTest, TheFullReportAndTheEphemerisExportAppearWithoutAWordProcessor) {
  const test::NoDesktopHandlers none(home());
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  MainSettings().WordProcessor.clear();
  MainSettings().UseDefaultWP = true;
  test::CastThroughChartNew(w, {"Paper Chart", "1 Jan 2000", "12:00", "GMT 0:00"});
  ASSERT_EQ(w.GetChartCount(), 1);

  // Reports > Full Report... > View: nothing takes interps.rtf, so the program shows it itself.
  SetIntPrintRunner([](IntPrint& dialog) {
    dialog.show();
    dialog.OKButton->click();
    dialog.hide();
  });
  w.Action("InterpsFull")->trigger();
  EXPECT_FALSE(InterpDocumentExists() && TheInterpDocument().isVisible()) << "shown before the opener answered";
  ASSERT_TRUE(WaitFor([] { return InterpDocumentExists() && TheInterpDocument().isVisible(); }));
  frmInterpDocument& view = TheInterpDocument();
  EXPECT_EQ(view.windowTitle(), "Interpretations Report");
  EXPECT_TRUE(view.Text()->toPlainText().contains("Paper Chart")) << view.Text()->toPlainText().left(500).toStdString();
  test::Screenshot(view, "report_without_word_processor.png");
  view.close();

  // Utilities > Ephemeris Generator > View > Export to a .csv file: the user learns where it went.
  ephemeris_used_ = true;
  w.Bars()->RunButton(49);
  EphemerisGeneratorDialog& dialog = EphemerisGenerator();
  ASSERT_TRUE(dialog.isVisible());
  dialog.findChild<QLineEdit*>("StartDate")->setText("1 Jan 2025");
  dialog.findChild<QLineEdit*>("EndDate")->setText("1 Feb 2025");
  dialog.findChild<QPushButton*>("btnView")->click();
  EphemerisViewer& viewer = EphemerisView();
  ASSERT_TRUE(viewer.isVisible());
  const std::string csv = FolderPath(kFolderReports) + "Ephem.csv";
  const std::size_t before = boxes_->shown.size();
  viewer.ExportTo(csv);
  auto where = [this, before, &csv] {
    for (std::size_t i = before; i < boxes_->shown.size(); ++i)
      if (boxes_->shown[i].prompt.find("The file was written to:") != std::string::npos &&
          boxes_->shown[i].prompt.find(csv) != std::string::npos)
        return true;
    return false;
  };
  ASSERT_TRUE(WaitFor(where));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(csv)));
}

}  // namespace
}  // namespace hy
