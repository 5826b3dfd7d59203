// A chart page as its design, its colour scheme and the chart options ask, on the real start-up with
// a fresh HALCYRA_HOME: a design with a constellation zodiac and crystal cusps chosen through the
// chart view's Wheel Style, the dark screen scheme chosen in Color Scheme..., an aspect filtered out
// in Aspect Highlighting & Filtering, and the page printed to a PDF printer in the printer scheme.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/wheel_design.h"
#include "halcyra/wheel/zodiac_ring.h"

namespace hy {
namespace {

class PagesAsDesignedStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    PrintQueue().Clear(false);
    SetColourSchemeRunner({});
    DestroyFileManager();
    DestroyChartView();
    DestroyPrintWait();
    ProgramPrinter().setOutputFileName(QString());
    PrintColourDepth() = 0.0f;
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
    ResetAspectFilter();
    ClearDrawnWheels();
    ResetChartViewEntries();
  }
  static void WhenPrintDialogShows(std::function<void(PrintWait&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
      if (!PrintWaitExists() || !ThePrintWait().isVisible()) return;
      poll->stop();
      poll->deleteLater();
      act(ThePrintWait());
    });
    poll->start();
  }
  // The share of the page's ink drawn in one of `colours` (within a small distance).
  static double ShareIn(const QImage& image, const std::vector<QColor>& colours) {
    int matched = 0, ink = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 245 && c.green() > 245 && c.blue() > 245) continue;
        ++ink;
        for (const QColor& k : colours) {
          if (std::abs(c.red() - k.red()) + std::abs(c.green() - k.green()) + std::abs(c.blue() - k.blue()) < 24) {
            ++matched;
            break;
          }
        }
      }
    }
    return ink == 0 ? 0.0 : static_cast<double>(matched) / ink;
  }
  // The chart view at 800x600 and at full size, for a look (only when pictures are asked for).
  static void Look(ChartView& view, const std::string& name) {
    if (!std::getenv("HY_SCREENSHOT_DIR")) return;
    const QSize kept = view.size();
    for (const QSize size : {QSize(800, 600), QSize(1600, 1000)}) {
      view.resize(size);
      QApplication::processEvents();
      view.DoReDraw();
      test::Screenshot(view, (name + "_" + std::to_string(size.width()) + ".png").c_str());
    }
    view.resize(kept);
    QApplication::processEvents();
    view.DoReDraw();
  }
  static QImage PdfPicture(const std::string& pdf, const std::string& stem) {
    QProcess p;
    p.start("pdftoppm", {"-png", "-r", "60", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(stem)});
    p.waitForFinished(30000);
    return QImage(QString::fromStdString(stem + ".png"));
  }
};

TEST_F(PagesAsDesignedStartTest, ConstellationsCrystalCuspsDarkSchemeFilterAndPrinterSchemeReachThePage) {
  const std::string pdf = home() + "printer.pdf";
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(pdf));
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  // The user's own design: the filled single wheel with a constellation zodiac and crystal cusps.
  const std::string designs = FolderPath(kFolderWheelsDials);
  std::optional<WheelDesignRecord> design = ReadWheelDesignFile(designs + "unifill.wh1", false);
  ASSERT_TRUE(design);
  design->Zodiac(1, 1).ZodiacType = 3;
  design->CuspAnnotation[0].CuspStyle = 2;
  design->CuspAnnotation[0].ShowInterceptions = -1;
  design->CuspAnnotation[0].InnerTickLength = design->CuspAnnotation[0].OuterTickLength = 0.03f;
  ASSERT_TRUE(WriteWheelDesignFile(designs + "constell.wh1", *design));

  test::CastThroughChartNew(w, {"Millennium Baby", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());

  // Wheel Style: the design is chosen in File Management and the page drawn with it.
  QTimer::singleShot(0, [] {
    FileManagerDialog& d = FileManagerWindow();
    ASSERT_TRUE(d.isVisible());
    const std::vector<std::string> names = d.FileNames();
    const auto at = std::find(names.begin(), names.end(), "constell.wh1");
    ASSERT_NE(at, names.end());
    d.SetSelectedIndex(static_cast<int>(at - names.begin()));
    test::Screenshot(d, "pages_as_designed_file_management.png");
    d.findChild<QPushButton*>("OKButton")->click();
  });
  view.findChild<QPushButton*>("btnWheel")->click();
  ASSERT_EQ(MainSettings().WheelFile[0], "constell.wh1");
  ASSERT_FALSE(DrawnWheels().empty());
  Look(view, "pages_as_designed_constellations_crystal");

  // Color Scheme...: the dark screen scheme; the page's background turns dark.
  SetColourSchemeRunner([](ColourSchemeDialog& d) {
    d.ChooseScheme("Dark Background");
    d.Ok();
    return 1;
  });
  QAction* scheme = view.findChild<QAction*>("ColorsScheme");
  ASSERT_NE(scheme, nullptr);
  scheme->trigger();
  ASSERT_EQ(ColourSchemes()[0].Name, "Dark Background");
  const std::uint32_t dark = ColourSchemes()[0].BackColor;
  QImage shown = view.EntryImage(view.SelectedEntry()).copy();
  shown.setDevicePixelRatio(1);
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixelColor(2, 2), ToQColor(dark));
  Look(view, "pages_as_designed_dark");

  // Aspect Highlighting & Filtering: by individual aspect, the opposition, applied.
  const AspectSet& set = AspectTables().Active;
  int opposition = 0;
  for (int i = 1; i <= set.Count(); ++i)
    if (std::abs(set.At(i)->Angle - 180.0) < 1e-9) opposition = i;
  ASSERT_GT(opposition, 0);
  view.findChild<QAction*>("mnuAspectHighlighting")->trigger();
  auto* dialog = view.findChild<AspectHighlightDialog*>();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QRadioButton*>("optFilter5")->click();
  auto* aspects = dialog->findChild<QComboBox*>("cmbAspect");
  const int item = aspects->findData(opposition);
  ASSERT_GE(item, 0);
  aspects->setCurrentIndex(item);
  emit aspects->activated(item);
  ClearDrawnWheels(view.SelectedEntry());
  dialog->findChild<QPushButton*>("btnApply")->click();
  EXPECT_EQ(MainSettings().FilterAlgorithm, 5);
  EXPECT_EQ(AspectFilter().Algorithm, 5);
  EXPECT_EQ(AspectFilter().Aspect, opposition);
  // The chart view's wheel (the main window's preview keeps a filter of its own).
  const DrawnWheelRecord* view_wheel = nullptr;
  for (const DrawnWheelRecord& r : DrawnWheels())
    if (r.PageSlot == view.SelectedEntry()) view_wheel = &r;
  ASSERT_NE(view_wheel, nullptr);
  const DrawnWheelRecord& filtered = *view_wheel;
  ASSERT_FALSE(filtered.AspectLines.empty());
  for (const DrawnAspectLine& l : filtered.AspectLines) EXPECT_EQ(l.AspectId, set.At(opposition)->ID);
  Look(view, "pages_as_designed_filtered");
  dialog->close();

  // Print: the page goes to the PDF printer in the printer scheme, on white paper.
  WhenPrintDialogShows([](PrintWait& d) { d.findChild<QPushButton*>("OKButton")->click(); });
  QPushButton* print = view.findChild<QPushButton*>("PrintButton");
  ASSERT_TRUE(print->isEnabled());
  print->click();
  const QImage printed = PdfPicture(pdf, home() + "printed");
  ASSERT_FALSE(printed.isNull());
  EXPECT_EQ(printed.pixelColor(1, 1), QColor(Qt::white));
  // The screen scheme's bright sign and point colours are on the page saved as a PDF file, and
  // not on the printed one: the printer scheme draws them black.
  std::vector<QColor> screen_colours;
  for (int i = 1; i <= 12; ++i) {
    const std::uint32_t c = ColourTables().SignColours[static_cast<std::size_t>(i)];
    if (std::max({c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu}) > 128) screen_colours.push_back(ToQColor(c));
  }
  ASSERT_FALSE(screen_colours.empty());
  std::string error;
  ASSERT_TRUE(view.SaveImageAs(home() + "saved.pdf", error)) << error;
  const QImage saved = PdfPicture(home() + "saved.pdf", home() + "saved");
  ASSERT_FALSE(saved.isNull());
  EXPECT_LT(ShareIn(printed, screen_colours) * 4, ShareIn(saved, screen_colours))
      << ShareIn(printed, screen_colours) << " " << ShareIn(saved, screen_colours);
  // The screen keeps the dark scheme's colours.
  EXPECT_EQ(CurrentColours().ColPntFileName, ColourSchemes()[0].PointsFile);
  w.SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
