// Pages and texts that read, on the real start-up with a fresh HALCYRA_HOME: the square charts in
// the dark screen scheme, a filled wheel with crystal cusps whose cusp texts stand apart, the
// eclipse search of 2024-2025 with every cell inside its column on screen and on paper, and the
// page margins confirmed as typed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/pages/page_catalog.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/prefs/ui/user_input.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/search/eclipse_columns.h"
#include "halcyra/search/eclipse_report.h"
#include "halcyra/search/eclipse_set.h"
#include "halcyra/search/ui/eclipse_report_view.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/wheel_design.h"

namespace hy {
namespace {

// Walks one program session through four stages and checks what the user would see by measuring
// it: pixels of the square page, text boxes recorded for the drawn wheel, column widths against
// font metrics, and text extracted from a printed PDF. The stages share one chart, one main window
// and a printer set to write a file, and run in sequence. Dialogs that would wait for a user are
// answered by runners, queued calls or polling timers, each put in place before the action that
// opens the dialog.
class PagesReadStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    // EclFind() gives a reference, so existence is asked first; the test may have stopped before
    // the eclipse window was opened.
    if (EclFindExists()) delete &EclFind();
    PrintQueue().Clear(false);
    SetColourSchemeRunner({});
    SetUserInputModalRunner({});
    DestroyFileManager();
    DestroyChartView();
    DestroyPrintWait();
    ResetPageBrowserState();
    // The program's printer outlives this test, so its file name is cleared and a later print does
    // not go to this run's PDF.
    ProgramPrinter().setOutputFileName(QString());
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
    ClearDrawnWheels();
  }
  // Acts on a top-level window of the class and name as soon as it shows.
  template <typename T>
  static void WhenShown(const char* name, std::function<void(T&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, name, act] {
      // Both class and object name must match, because a cast to a base such as QDialog would
      // accept other dialogs as well. The timer stops before act runs, so an event loop started
      // inside act cannot call it twice. The return matters too: act may destroy windows still in
      // the list being walked.
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* t = qobject_cast<T*>(w);
        if (!t || !t->isVisible() || t->objectName() != name) continue;
        poll->stop();
        poll->deleteLater();
        act(*t);
        return;
      }
    });
    poll->start();
  }
  // A window at 800x600 and 1920x1080, for a look (only when pictures are asked for).
  static void Look(QWidget& w, const std::string& name, const std::function<void()>& redraw = {}) {
    if (!std::getenv("HY_SCREENSHOT_DIR")) return;
    const QSize kept = w.size();
    for (const QSize size : {QSize(800, 600), QSize(1920, 1080)}) {
      w.resize(size);
      QApplication::processEvents();
      if (redraw) redraw();
      test::Screenshot(w, (name + "_" + std::to_string(size.width()) + ".png").c_str());
    }
    // The former size comes back, so taking pictures does not change what the later checks
    // measure.
    w.resize(kept);
    QApplication::processEvents();
    if (redraw) redraw();
  }
};

// Pixels of near-black ink (text drawn black) in a rectangle of the image.
int NearBlack(const QImage& image, const QRect& rect) {
  int n = 0;
  // Clipping keeps pixelColor inside the image; a rectangle wholly outside gives an empty one and
  // a count of 0. Lightness is the mean of the largest and smallest colour component, so grey 10
  // counts as near-black and grey 30 does not.
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += image.pixelColor(x, y).lightness() < 12;
  return n;
}
// Counts pixels whose largest colour component is above 160, so strong colours count as light
// along with white: pure red has value 255 although its lightness is only about 127.
int Light(const QImage& image, const QRect& rect) {
  int n = 0;
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += image.pixelColor(x, y).value() > 160;
  return n;
}

TEST_F(PagesReadStartTest, SquareChartsDarkCrystalCuspsEclipseColumnsAndMargins) {
  const std::string pdf = home() + "eclipses.pdf";
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(QString::fromStdString(pdf));
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Millennium Baby", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);

  // ---- The square charts in the dark screen scheme ----
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  SetColourSchemeRunner([](ColourSchemeDialog& d) {
    d.ChooseScheme("Dark Background");
    d.Ok();
    return 1;
  });
  view.findChild<QAction*>("ColorsScheme")->trigger();
  ASSERT_EQ(ColourSchemes()[0].Name, "Dark Background");
  // Queued before the trigger below, because the page browser is modal; the call runs once the
  // browser's own event loop is turning.
  QTimer::singleShot(0, [] {
    auto* browser = qobject_cast<PageBrowser*>(QApplication::activeModalWidget());
    if (!browser) {
      ADD_FAILURE() << "no page browser";
      return;
    }
    const int page = PageBrowserStatus().Catalog->LookupPage("square", kFolderProgram);
    // A page number of 0 fails the check without reaching SelectPage. EXPECT does not return, so
    // the button is still clicked and the modal browser is not left waiting.
    EXPECT_TRUE(page != 0 && browser->SelectPage(page));
    browser->findChild<QPushButton*>("btnSelect")->click();
  });
  w.Action("ViewPage")->trigger();
  ASSERT_TRUE(view.isVisible());
  {
    const QImage page = view.EntryImage(view.ShownEntry()).copy();
    ASSERT_FALSE(page.isNull());
    const DisplayedPageSlot* shown = DisplayedPage(view.ShownEntry());
    ASSERT_NE(shown, nullptr);
    int forms = 0;
    for (const DrawnObject& o : shown->PageObjectList.Records) {
      if (o.ObjectClassID < 55 || o.ObjectClassID > 58) continue;
      ++forms;
      // A QRect built from two corner points includes both: Left 10 and Right 19 make it 10 pixels
      // wide.
      const QRect r(QPoint(o.Left, o.Top), QPoint(o.Right, o.Bottom));
      // The numbers and points read light on the dark page; none is left black on it.
      EXPECT_LT(NearBlack(page, r), 20) << "form of class " << o.ObjectClassID;
      // Lack of black alone would also hold for a form that drew nothing, so a minimum of light
      // pixels is asked for as well.
      EXPECT_GT(Light(page, r), 100) << "form of class " << o.ObjectClassID;
    }
    // Without this count the loop would pass on a page that has none of these forms.
    EXPECT_EQ(forms, 4);
    Look(view, "pages_read_square_dark", [&view] { view.DoReDraw(); });
  }

  // ---- A filled wheel with crystal cusps: the cusp texts stand apart ----
  const std::string designs = FolderPath(kFolderWheelsDials);
  std::optional<WheelDesignRecord> design = ReadWheelDesignFile(designs + "unifill.wh1", false);
  ASSERT_TRUE(design);
  design->CuspAnnotation[0].CuspStyle = 2;
  // Saved under a new name, so unifill.wh1 keeps its own cusp style, and written before the file
  // manager is asked to pick it.
  ASSERT_TRUE(WriteWheelDesignFile(designs + "crystal.wh1", *design));
  w.Action("ViewChart")->trigger();
  test::AnswerFileManager("crystal.wh1");
  view.findChild<QPushButton*>("btnWheel")->click();
  ASSERT_EQ(MainSettings().WheelFile[0], "crystal.wh1");
  const DrawnWheelRecord* wheel = nullptr;
  for (const DrawnWheelRecord& r : DrawnWheels())
    if (r.PageSlot == view.SelectedEntry()) wheel = &r;
  ASSERT_NE(wheel, nullptr);
  const std::vector<QRectF>& cusp_texts = wheel->CuspTextBoxes;
  // A lower bound on the boxes keeps the pair check below from passing on an empty list; 36 boxes
  // give 630 pairs.
  ASSERT_GE(cusp_texts.size(), 36u);
  // Each pair is compared once. The boxes are shrunk by 0.5 on each side, so neighbours that touch
  // or overlap by up to one unit pass: spans 0 to 10 and 9.5 to 20 become 0.5 to 9.5 and 10 to
  // 19.5.
  for (std::size_t i = 0; i < cusp_texts.size(); ++i)
    for (std::size_t j = i + 1; j < cusp_texts.size(); ++j)
      EXPECT_FALSE(cusp_texts[i].adjusted(0.5, 0.5, -0.5, -0.5).intersects(cusp_texts[j].adjusted(0.5, 0.5, -0.5, -0.5)))
          << "cusp texts at (" << cusp_texts[i].center().x() << "," << cusp_texts[i].center().y() << ") and ("
          << cusp_texts[j].center().x() << "," << cusp_texts[j].center().y() << ")";
  Look(view, "pages_read_crystal_cusps", [&view] { view.DoReDraw(); });
  view.close();

  // ---- Dynamic > Eclipse Search, 2024 to 2025 ----
  w.Action("DynEclipses")->trigger();
  ASSERT_TRUE(EclFindExists());
  FindEclipsesWindow& ecl = EclFind();
  ecl.findChild<QLineEdit*>("txtDate0")->setText("1 Jan 2024");
  ecl.findChild<QLineEdit*>("txtDate1")->setText("31 Dec 2025");
  ecl.findChild<QPushButton*>("btnSearch")->click();
  const EclipseSet& found = ecl.Eclipses();
  ASSERT_GE(found.Count(), 8);
  // Every cell's text within its column: measured in the list's font, against the laid-out bounds.
  auto check_screen = [&](const std::string& when) {
    const EclipseReportContext& report = ecl.ReportContext();
    EclipseReportView& rv = ecl.ReportView();
    ASSERT_TRUE(rv.BoundsValid()) << when;
    QFont font = rv.LinesBox()->font();
    // Bold text is usually wider, so the measuring font must follow the report's setting.
    font.setBold(report.bold);
    const QFontMetricsF metrics(font);
    const EclipseColumnSet& columns = *report.columns;
    for (int c = 1; c <= columns.Count(); ++c) {
      if (!columns.Counts(c, report.has_solar, report.has_lunar)) continue;
      // Columns count from 1, and column c runs from bounds[c] to bounds[c + 1]. Edges at 40 and
      // 130 leave 90 pixels for the text.
      const int room = rv.BoundX(report.bounds[static_cast<std::size_t>(c + 1)]) - rv.BoundX(report.bounds[static_cast<std::size_t>(c)]);
      for (int i = 1; i <= found.Count(); ++i) {
        const std::string text = found.Eclipse(i).TextDataIn(columns.Column(c)->ColumnType(), report.glyphs);
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(text)), room)
            << when << ": column " << columns.Column(c)->LongDescription() << " row " << i << " \"" << text << "\"";
      }
    }
    // Every column within the heading and the lines, which scroll sideways where the view is
    // narrower than they are: the last column can be brought into view.
    const int right = rv.BoundX(report.bounds[static_cast<std::size_t>(columns.Count() + 1)]);
    EXPECT_LE(right, rv.HeadingBox()->width()) << when;
    EXPECT_LE(right, rv.LinesBox()->width()) << when;
    const QScrollArea* area = rv.ColumnsScroll();
    const int shown = area->viewport()->width();
    // The bar's maximum plus the visible width is the furthest point that can be reached: with
    // columns ending at 1000 in a view of 800, a maximum of 200 is just enough.
    if (right > shown) {
      EXPECT_TRUE(area->horizontalScrollBar()->isVisible()) << when << ": columns " << right << " px in " << shown;
      EXPECT_GE(area->horizontalScrollBar()->maximum() + shown, right) << when;
    }
    EXPECT_TRUE(QRect(QPoint(0, 0), ecl.size()).contains(QRect(area->mapTo(&ecl, QPoint(0, 0)), area->size()))) << when;
  };
  QApplication::processEvents();  // as the user sees it
  check_screen("as opened");
  for (const QSize size : {QSize(800, 600), QSize(1920, 1080)}) {
    ecl.resize(size);
    // The resize has to be worked through by the layout before the column bounds are read again.
    QApplication::processEvents();
    check_screen(std::to_string(size.width()) + " px");
  }
  Look(ecl, "pages_read_eclipses");

  // Print: the whole values, uncut, on the PDF.
  WhenShown<QDialog>("PrintWait", [](QDialog& dialog) { dialog.findChild<QPushButton*>("OKButton")->click(); });
  // The poll for the print dialog is already running, so OK is pressed while this click is still
  // waiting.
  ecl.findChild<QPushButton*>("btnPrint")->click();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  QProcess text;
  // The -layout option keeps the text placed as on the page, and the final "-" sends it to
  // standard output.
  text.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  text.waitForFinished(20000);
  const std::string printed = text.readAllStandardOutput().toStdString();
  EXPECT_EQ(printed.find(".."), std::string::npos) << printed;
  for (int i = 1; i <= found.Count(); ++i) {
    for (int type : {8, 9, 11}) {
      // The value is asked for as text rather than glyphs, to be comparable with the extracted
      // text. Empty cells are skipped, since an empty string is found in any text and would prove
      // nothing.
      const std::string cell = found.Eclipse(i).TextDataIn(type, false);
      if (!cell.empty()) EXPECT_NE(printed.find(cell), std::string::npos) << "\"" << cell << "\" in\n" << printed;
    }
  }
  ecl.findChild<QPushButton*>("btnQuit")->click();

  // ---- Chart > Page Margins...: the margins confirmed as typed ----
  boxes_->shown.clear();
  SetUserInputModalRunner([](UserInput& input) {
    input.cmbUserText->setEditText("0.02 0.02 0.03 0.03");
    input.OkClicked();
  });
  w.Action("Margins")->trigger();
  const MessageRequest* confirm = nullptr;
  for (const MessageRequest& m : boxes_->shown)
    if (m.title == "Reset Margins?") confirm = &m;
  ASSERT_NE(confirm, nullptr);
  EXPECT_NE(confirm->prompt.find("Left\t0.02\t(2% of width)"), std::string::npos) << confirm->prompt;
  EXPECT_NE(confirm->prompt.find("Bottom\t0.03\t(3% of height)"), std::string::npos) << confirm->prompt;
  // In single precision 0.02 is about 0.01999999955, so a margin that went through a float and was
  // written out in full would show as 0.0199. The next check catches the same loss in the stored
  // value, as it allows only a few units in the last place of a double.
  EXPECT_EQ(confirm->prompt.find("0.0199"), std::string::npos) << confirm->prompt;
  EXPECT_DOUBLE_EQ(MainSettings().LMargin, 0.02);
  w.SkipUnsavedCheck = true;
}

}  // namespace
}  // namespace hy
