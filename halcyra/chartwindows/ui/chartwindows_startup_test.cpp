// The user's road through the chart view: the program starts on a fresh home, a chart is cast,
// View > Current Chart shows it on the single-wheel page, a click on a planet names it, the page is
// saved as PNG, SVG and PDF, View > Page Topic Index puts a second page beside it, Quit hides the
// window and View > Last Image brings it back.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QTreeView>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QGuiApplication>

#include <cmath>

#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/chartwindows/ui/chart_windows_run_test.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/chartwindows/ui/event_selection_panel.h"
#include "halcyra/chartwindows/ui/font_select_dialog.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/wheel/wheel_design.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ChartViewStartupTest : public test::ChartWindowsRunTest {
 protected:
  void TearDown() override {
    DestroyChartPreview();
    ResetChartDB();
    ChartDatabaseWindowHooks().preview_chart = {};
    ChartWindowsRunTest::TearDown();
  }
};

// The shots added pages; the walk goes on with the first one only.
void ClearImagesForShots(ChartView& view) {
  view.ClearImages();
  view.ShowChartsOnPage(ViewPageFiles()[0], {ChartTable(CurrentChart()).ChartId});
}

// A displayed point at least 12 degrees from every other one: its glyph stands at its longitude.
int LonePoint(const ChartSlot& s) {
  for (int k = 1; k <= s.DisplayedCount; ++k) {
    const int p = s.DisplayList[static_cast<std::size_t>(k)];
    bool alone = true;
    for (int j = 1; j <= s.DisplayedCount && alone; ++j) {
      const int q = s.DisplayList[static_cast<std::size_t>(j)];
      double d = std::fabs(s.Longitude[static_cast<std::size_t>(p)] - s.Longitude[static_cast<std::size_t>(q)]);
      if (d > 180) d = 360 - d;
      if (q != p && d < 12) alone = false;
    }
    if (alone) return p;
  }
  return 0;
}

TEST_F(ChartViewStartupTest, CastChartOpensOnTheUniPageAndIsClickedAndSaved) {
  ASSERT_NO_FATAL_FAILURE(StartWithChartWindows());
  MainWindow& w = *window_;
  EXPECT_FALSE(w.Action("ViewChart")->isEnabled());  // no chart yet
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_TRUE(w.Action("ViewChart")->isEnabled());

  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  const int e = view.SelectedEntry();
  ASSERT_EQ(e, 1);
  EXPECT_EQ(ViewEntry(e)->PageFile, ViewPageFiles()[0]);
  EXPECT_NE(ViewEntry(e)->Caption.find("Ada"), std::string::npos);
  ASSERT_FALSE(view.EntryImage(e).isNull());
  EXPECT_TRUE(w.Action("LastImage")->isEnabled());
  EXPECT_TRUE(view.findChild<QPushButton*>("SaveButton")->isEnabled());  // a cast chart not yet in a file

  // A click on a planet's glyph, where the wheel drawing placed it, finds the planet.
  const int slot = CurrentChart();
  ChartSlot& s = ChartTable(slot);
  if (s.DisplayedCount == 0) BuildDisplayedPoints(s, false);
  const int point = LonePoint(s);
  ASSERT_GT(point, 0);
  const PlacedGlyph* glyph = nullptr;
  for (const DrawnWheelRecord& r : DrawnWheels()) {
    for (const PlacedGlyph& g : r.Glyphs) {
      if (r.PageSlot == e && g.Point == point) glyph = &g;
    }
  }
  ASSERT_NE(glyph, nullptr) << "the wheel drawing left no glyph of point " << point;
  const double dpr = view.EntryImage(e).devicePixelRatio();
  const PageHitResult hit = view.ClickPicture(glyph->Centre / dpr);
  EXPECT_EQ(hit.Point1, point);
  view.EndPendingPair();

  // Save As in three formats.
  for (const char* ext : {"png", "svg", "pdf"}) {
    std::string error;
    EXPECT_TRUE(view.SaveImageAs(home() + "HYPage." + ext, error)) << error;
    EXPECT_GT(QFile(QString::fromStdString(home() + "HYPage." + ext)).size(), 500) << ext;
  }
  if (const char* shots = std::getenv("HY_CHARTVIEW_SHOTS")) {
    const QString dir(shots);
    QApplication::processEvents();
    view.grab().save(dir + "/chart_view_e2e.png");
    view.SetViewType(1);
    QApplication::processEvents();
    view.grab().save(dir + "/chart_view_preview.png");
    view.SetViewType(0);
    CopyImageDialog copy(&view);
    copy.show();
    QApplication::processEvents();
    copy.grab().save(dir + "/copy_dialog.png");
    AspectHighlightDialog highlight(&view);
    highlight.show();
    QApplication::processEvents();
    highlight.grab().save(dir + "/aspect_highlight.png");
    FontSelectDialog fonts(&view);
    fonts.show();
    QApplication::processEvents();
    fonts.grab().save(dir + "/font_selection.png");
    SlotEvents(slot) = {ChartEvent{test::MakeChart("Wedding", 2015, 6, 1, 15, 0, 0, 0.0f, 51.48f, 0.0f, "UT",
                                                  "Greenwich", "England").Details, ""}};
    EventSelectionPanel events(slot, [](int) {}, &view);
    events.show();
    QApplication::processEvents();
    events.grab().save(dir + "/event_selection.png");
    // A dial with its pointer panel.
    WheelOrDial() = 1;
    view.ShowChartsOnPage(FolderPath(kFolderProgram) + "dial.pag", {ChartTable(slot).ChartId});
    const DisplayedWheel& dial = DisplayedPage(view.SelectedEntry())->PageWheels[0];
    const double r = view.EntryImage(view.SelectedEntry()).devicePixelRatio();
    const QPointF hub((dial.CentreX - dial.InnerRadius / 2.0) / r, dial.CentreY / r);
    view.ClickPicture(hub);
    view.ClickPicture(hub);
    QApplication::processEvents();
    view.grab().save(dir + "/chart_view_dial.png");
    WheelOrDial() = 0;
    view.SelectRow(1);
    ClearImagesForShots(view);
  }

  // View > Page Topic Index: the chosen page (the browser offers the page shown, for the same chart)
  // is the page already listed: its line is shown again, no second line is added.
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* b = qobject_cast<PageBrowser*>(top); b && b->isVisible()) {
        QPushButton* ok = b->findChild<QPushButton*>("btnSelect");
        if (ok && ok->isEnabled()) ok->click(); else b->reject();
      }
    }
  });
  w.Action("ViewPage")->trigger();
  EXPECT_EQ(view.SelectedEntry(), 1);
  EXPECT_EQ(view.ShownEntry(), 1);
  EXPECT_EQ(ChartViewRowCount(), 1);

  // Quit hides it; Last Image brings it back with its pages.
  view.Quit();
  EXPECT_FALSE(view.isVisible());
  w.Action("LastImage")->trigger();
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(ChartViewRowCount(), 1);
  for (const MessageRequest& m : messages().shown) {
    EXPECT_TRUE(m.title != "Draw Error" && m.title != "Copy Error") << m.prompt;
  }
}

// View > Current Chart+Grid for the first chart, then View > Page Topic Index with the second chart
// selected: the page chosen in the browser is a new page beside the grid page, which keeps its page
// and its chart.
TEST_F(ChartViewStartupTest, PageTopicIndexAddsAPageBesideThePageShown) {
  ASSERT_NO_FATAL_FAILURE(StartWithChartWindows());
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 2);
  const int first = ChartList().ListChartIds[0], second = ChartList().ListChartIds[1];
  w.SelectSingleChart(1);
  w.Action("ViewChGr")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_EQ(ChartViewRowCount(), 1);
  const int grid_entry = view.SelectedEntry();
  const std::string grid_page = ViewEntry(grid_entry)->PageFile;
  ASSERT_EQ(ViewEntry(grid_entry)->ChartIds[0], first);
  view.hide();

  w.SelectSingleChart(2);
  std::string offered;
  QTimer::singleShot(0, [&offered] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* b = qobject_cast<PageBrowser*>(top); b && b->isVisible()) {
        QPushButton* ok = b->findChild<QPushButton*>("btnSelect");
        offered = b->windowTitle().toStdString();
        if (ok && ok->isEnabled()) ok->click(); else b->reject();
      }
    }
  });
  w.Action("ViewPage")->trigger();
  EXPECT_FALSE(offered.empty());
  ASSERT_EQ(ChartViewRowCount(), 2);
  EXPECT_EQ(ViewEntry(grid_entry)->PageFile, grid_page);
  EXPECT_EQ(ViewEntry(grid_entry)->ChartIds[0], first);
  const int uni_entry = view.SelectedEntry();
  ASSERT_NE(uni_entry, grid_entry);
  EXPECT_TRUE(AsciiEqualNoCase(FileNamePart(ViewEntry(uni_entry)->PageFile), "uni.pag")) << ViewEntry(uni_entry)->PageFile;
  EXPECT_EQ(ViewEntry(uni_entry)->ChartIds[0], second);
}

// View > Last Image with nothing drawn (the toolbar's button stays pressable), Clear Images' question,
// and a recent page whose file is gone: each says so in its own words and loses nothing.
TEST_F(ChartViewStartupTest, LastImageClearImagesAndAMissingRecentPageSaySo) {
  ASSERT_NO_FATAL_FAILURE(StartWithChartWindows());
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);

  messages().shown.clear();
  w.Action("LastImage")->setEnabled(true);
  w.Action("LastImage")->trigger();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt, "There are no existing images to display.");
  EXPECT_EQ(messages().shown[0].style, kMbIconExclamation);
  EXPECT_EQ(messages().shown[0].title, "Halcyra");
  EXPECT_FALSE(ChartViewExists() && ChartViewWindow().isVisible());

  w.Action("ViewChart")->trigger();
  ASSERT_EQ(ChartViewRowCount(), 1);
  // Cancel keeps the pages; OK clears them.
  messages().shown.clear();
  messages().QueueAnswer(kIdCancel);
  w.Action("ClearImages")->trigger();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt,
            "This will clear all existing chart and grid images and free associated memory. Do you wish to proceed?");
  EXPECT_EQ(messages().shown[0].style, kMbOkCancel | kMbIconQuestion);
  EXPECT_EQ(messages().shown[0].title, "Clear Images");
  EXPECT_EQ(ChartViewRowCount(), 1);
  messages().QueueAnswer(kIdOk);
  w.Action("ClearImages")->trigger();
  EXPECT_EQ(ChartViewRowCount(), 0);

  // A recent page deleted since: the message names it, then the page browser is offered.
  const std::string gone = home() + "Pages/gone.pag";
  AddRecentPage(gone);
  messages().shown.clear();
  bool browser_offered = false;
  QTimer::singleShot(0, [&browser_offered] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* b = qobject_cast<PageBrowser*>(top); b && b->isVisible()) {
        browser_offered = true;
        b->reject();
      }
    }
  });
  w.Action("mnuViewUser1")->trigger();
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown[0].prompt,
            "This user defined page file has been deleted:\r\n\r\n" + gone + "\r\n\r\nPlease try another one.");
  EXPECT_EQ(messages().shown[0].title, "Cannot View");
  EXPECT_TRUE(browser_offered);
  EXPECT_EQ(ChartViewRowCount(), 0);
}

// The chart database's "Preview" box: a cast chart is saved, Chart > Open lists it, ticking the box
// draws the selected chart in the preview window, a resize draws it again at the new size, and
// closing the window clears the box.
TEST_F(ChartViewStartupTest, TheChartDatabasePreviewBoxDrawsTheSelectedChart) {
  ASSERT_NO_FATAL_FAILURE(StartWithChartWindows());
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  std::string file;
  SetChartFileChooser([&](QWidget*, const std::string& folder, const std::string& proposed) {
    return file = folder + proposed;
  });
  w.Action("ChartSave")->trigger();
  SetChartFileChooser({});
  ASSERT_FALSE(file.empty());

  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  auto* list = db.findChild<QTreeView*>("lstPrimary");
  auto* preview = db.findChild<QCheckBox*>("chkPreview");
  ASSERT_EQ(list->model()->rowCount(), 1);
  ASSERT_TRUE(preview->isEnabled());
  list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  list->setCurrentIndex(list->model()->index(0, 0));
  EXPECT_FALSE(ChartPreviewLoaded());
  preview->setChecked(true);

  ASSERT_TRUE(ChartPreviewLoaded());
  ChartPreviewWindow& pw = ChartPreview();
  EXPECT_TRUE(pw.isVisible());
  EXPECT_EQ(pw.windowTitle().toStdString(), "Chart Preview");
  // A window of its own: it shows the database's charts, but neither hides nor closes with it.
  EXPECT_EQ(pw.parentWidget(), nullptr);
  EXPECT_TRUE(pw.isWindow());
  EXPECT_EQ(pw.PreviewFile, file);
  EXPECT_EQ(pw.PreviewIndex, 1);
  EXPECT_EQ(pw.PreviewSlot, 0);
  // Something was drawn: the wheel's ink covers part of the picture.
  auto inked = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 2)
      for (int x = 0; x < img.width(); x += 2)
        if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
  };
  ASSERT_FALSE(pw.Picture().isNull());
  EXPECT_GT(inked(pw.Picture()), 200);

  // A resize draws the remembered chart again at the new size.
  pw.resize(520, 600);
  QApplication::processEvents();
  const QSize drawn = pw.Picture().size() / pw.Picture().devicePixelRatio();
  EXPECT_GT(drawn.width(), 450);
  EXPECT_GT(inked(pw.Picture()), 200);

  // A record that is not in the file is reported and the remembered chart stays.
  EXPECT_FALSE(pw.DrawPreviewFromFile(file, 5, ""));
  EXPECT_EQ(pw.PreviewIndex, 1);
  EXPECT_GT(inked(pw.Picture()), 20);  // the message is written in the picture
  if (const char* shots = std::getenv("HY_CHARTVIEW_SHOTS")) {
    pw.grab().save(QString::fromUtf8(shots) + "/chart_preview_unreadable.png");
  }

  if (const char* shots = std::getenv("HY_CHARTVIEW_SHOTS")) {
    pw.DoReDraw();
    QApplication::processEvents();
    pw.grab().save(QString(shots) + "/chart_preview.png");
  }

  pw.OnTopBox()->setChecked(true);
  pw.close();
  EXPECT_FALSE(preview->isChecked());
  EXPECT_EQ(ReadFormNumber("frmPreview", "OnTop", "", 0), 1);
}

// An electional search whose criteria use a radix chart previews each found moment with the radix
// chart on one wheel: the radix inside under "Inner Wheel" (top left), the moment outside under
// "Outer Wheel" (top right).
TEST_F(ChartViewStartupTest, AnElectionalPreviewWithARadixChartShowsInnerAndOuterWheel) {
  ASSERT_NO_FATAL_FAILURE(StartWithChartWindows());
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  const int radix = CurrentChart();
  ASSERT_TRUE(IsValidSlot(radix));

  ElectionalRequest& request = TheElectionalRequest();
  request.Criteria.UsesRadix = true;
  request.Criteria.RadixChartId = ChartTable(radix).ChartId;
  request.Criteria.RadixSlot = radix;
  ElectionalEvent found;
  found.Kind = kIsExact;
  SetDate(2026, 6, 21, found.Moment);
  found.Moment.Hour = 9;
  found.JulianDay = 2461212.875;
  found.Zone = {0.0f, "GMT"};
  ElectionalEvents() = {found};
  ElectionalResultsWindow& results = ElectionalResults(&w);
  results.BeginSearch("FIND x");
  results.AddEventRow(1);
  results.FinishSearch("Finished - 1 match ", "FIND x");
  results.show();
  results.List()->setCurrentIndex(results.List()->model()->index(0, 0));
  results.findChild<QCheckBox*>("chkPreview")->setChecked(true);
  QApplication::processEvents();

  ASSERT_TRUE(ChartPreviewLoaded());
  ChartPreviewWindow& pw = ChartPreviewFor(&results);
  EXPECT_TRUE(pw.PreviewMulti);
  ASSERT_EQ(pw.PreviewCount, 2);
  EXPECT_EQ(pw.PreviewCharts[0], radix);
  // What the picture writes in its corners: the radix chart's block, then the moment's.
  const ChartDetailsBoxText box = ChartDetailsBoxLines(pw.PreviewCharts, 2);
  ASSERT_GE(box.top_left.size(), 2u);
  ASSERT_GE(box.top_right.size(), 2u);
  EXPECT_EQ(box.top_left[0].text, "Inner Wheel");
  EXPECT_EQ(box.top_left[1].text, "Ada");
  EXPECT_EQ(box.top_right[0].text, "Outer Wheel");
  // The top left corner holds the inner block's ink; a plain wheel leaves it empty.
  const QImage picture = pw.Picture();
  int ink = 0;
  for (int y = 0; y < picture.height() / 12; ++y)
    for (int x = 0; x < picture.width() / 5; ++x)
      if (qGray(picture.pixel(x, y)) < 128) ++ink;
  EXPECT_GT(ink, 20);
  if (const char* shots = std::getenv("HY_CHARTVIEW_SHOTS")) {
    pw.resize(560, 560);
    QApplication::processEvents();
    pw.DoReDraw();
    QApplication::processEvents();
    pw.grab().save(QString(shots) + "/bi_wheel_preview.png");
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      screen->grabWindow(0).save(QString(shots) + "/bi_wheel_preview_screen.png");
    }
  }
  pw.close();
  results.close();
  DestroyElectionalResults();
  ElectionalEvents().clear();
  request = ElectionalRequest();
}

}  // namespace
}  // namespace hy
