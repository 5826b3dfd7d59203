// The program started as a user starts it, with a fresh HALCYRA_HOME, and driven through its
// windows: what the settings file holds after a close, the Current Settings panel's columns and the
// low window, the charts selected in the list for the two-chart reports, About, the interpretations
// window's font, the station mark in the wheel, the half grid, the colour scheme preview and the
// atlas window's times.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFontDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "halcyra/app/ui/about_help.h"
#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/hit_testing.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/interps/ui/interps_install.h"
#include "halcyra/interps/ui/interps_window.h"
#include "halcyra/interps/ui/midpoint_options_dialog.h"
#include "halcyra/interps/ui/word_processor.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/profile.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class RowByRowA : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // Closes the program as the user does (the settings are kept) and starts it again.
  void Close() {
    window_->SkipUnsavedCheck = true;
    window_->close();
    window_.reset();
    ResetProgramRun();
  }
  MainWindow& Restart() {
    Close();
    return Start();
  }
  // The lines of a section of a file, as they stand in it.
  static std::vector<std::string> SectionLines(const std::string& path, const std::string& section) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') {
        inside = line == "[" + section + "]";
        continue;
      }
      if (inside) lines.push_back(line);
    }
    return lines;
  }
  static bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
};

// The sign form puts a blank before zero and positive numbers in the file itself; the aspect
// filter's pattern is written with the other filter keys, between the aspect and the point.
class RowByRowASettingsFileStartTest : public RowByRowA {};

TEST_F(RowByRowASettingsFileStartTest, AFreshHomeClosedWritesTheSignFormAndThePatternKey) {
  Start();
  Close();
  const std::string path = MainSettingsPath();
  const std::vector<std::string> product = SectionLines(path, kSecProduct);
  ASSERT_FALSE(product.empty()) << path;
  for (const char* line : {"MFMonochrome= 0", "Rounding= 0", "UserSVP= 0", "Palette= 0", "Sound=-1"}) {
    EXPECT_TRUE(Holds(product, line)) << line;
  }
  // The F form has no blank.
  EXPECT_TRUE(Holds(product, "VersionMark=9008"));
  const std::vector<std::string> filter = SectionLines(path, kSecFilter);
  ASSERT_FALSE(filter.empty());
  const auto at = [&filter](const std::string& line) {
    return std::find(filter.begin(), filter.end(), line) - filter.begin();
  };
  EXPECT_TRUE(Holds(filter, "AspectPattern=1"));
  EXPECT_TRUE(Holds(filter, "Point=3"));
  EXPECT_EQ(at("AspectPattern=1"), at("Aspect=2") + 1);
  EXPECT_EQ(at("Point=3"), at("AspectPattern=1") + 1);
  // What was written reads back as written.
  MainWindow& w = Start();
  (void)w;
  EXPECT_FALSE(MainSettings().Rounding);
  EXPECT_EQ(MainSettings().FilterAspectPattern, 1);
}


// The panel's four column positions are fractions of its width: 2 %, 20 %, 52 % and 75 %.
class RowByRowACurrentSettingsStartTest : public RowByRowA {};

TEST_F(RowByRowACurrentSettingsStartTest, CaptionsAndValuesStandAtTheirFractionsOfThePanel) {
  MainWindow& w = Start();
  w.show();
  for (const QSize size : {QSize(1900, 1000), QSize(1200, 800)}) {
    w.resize(size);
    QTest::qWait(50);
    auto* info = w.findChild<QWidget*>("Info");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isVisible());
    const double width = info->width();
    struct Column {
      int row;
      const char* prefix;
      double fraction;
    };
    for (const Column& c : {Column{1, "InfoCaption", 0.02}, Column{1, "Info", 0.20}, Column{7, "InfoCaption", 0.02},
                            Column{8, "InfoCaption", 0.52}, Column{8, "Info", 0.75}, Column{14, "Info", 0.75}}) {
      auto* label = info->findChild<QLabel*>(QString("%1%2").arg(c.prefix).arg(c.row));
      ASSERT_NE(label, nullptr);
      EXPECT_NEAR(label->x(), c.fraction * width, 1.0) << c.prefix << c.row << " at " << size.width();
    }
    // Row 8 stands on the first line, as row 1 does; row 14 on the seventh, as row 7.
    EXPECT_EQ(info->findChild<QLabel*>("InfoCaption8")->y(), info->findChild<QLabel*>("InfoCaption1")->y());
    EXPECT_EQ(info->findChild<QLabel*>("Info14")->y(), info->findChild<QLabel*>("Info7")->y());
    EXPECT_GT(info->findChild<QLabel*>("Info7")->y(), info->findChild<QLabel*>("Info6")->y());
  }
  test::Screenshot(w, "row_by_row_current_settings.png");
}

// A window lower than 10455 twips never shows all five bars: after a restart in such a window the
// settings panel is hidden and its menu item unticked.
TEST_F(RowByRowACurrentSettingsStartTest, ALowWindowHidesThePanelAtTheNextStart) {
  MainWindow& w = Start();
  w.show();
  EXPECT_TRUE(w.Action("mnuPrefView2")->isChecked());
  w.showNormal();
  w.resize(1200, 650);
  QTest::qWait(50);
  MainWindow& again = Restart();
  again.show();
  QTest::qWait(50);
  ASSERT_LT(again.height() * 15, 10455) << again.height();
  EXPECT_FALSE(again.Action("mnuPrefView2")->isChecked());
  EXPECT_FALSE(again.findChild<QWidget*>("PanelInfo")->isVisibleTo(&again));
  for (const char* bar : {"Toolbar1", "Toolbar2", "Toolbar3", "Toolbar4"}) {
    EXPECT_TRUE(again.findChild<QToolBar*>(bar)->isVisibleTo(&again)) << bar;
  }
}

// Two charts selected in the list are used in list order, whichever was selected first; with any
// other number the two-chart commands open the chart selection and nothing else.
class RowByRowASelectedChartsStartTest : public RowByRowA {
 protected:
  void SetUp() override {
    RowByRowA::SetUp();
    SetIntPrintRunner([this](IntPrint&) {
      ++int_prints_;
      first_name_ = InterpPeople().InterpNames[0];
      second_name_ = InterpPeople().InterpNames[1];
    });
    SetProgramStarter([](const QString&, const QStringList&) { return true; });
    SetUrlOpener([](const QUrl&) { return true; });
  }
  void TearDown() override {
    SetIntPrintRunner({});
    SetMidpointOptionsRunner({});
    SetProgramStarter({});
    SetUrlOpener({});
    DestroyReportView();
    DestroyMultiWheel();
    RowByRowA::TearDown();
  }
  // Charts cast one after the other; then a click on the entry `first` (row from 1) and a
  // Ctrl+click on each of `more`.
  MainWindow& StartWithCharts(const std::vector<QString>& names) {
    MainWindow& w = Start();
    w.show();
    for (const QString& name : names) test::CastThroughChartNew(w, {name, "1 Jan 2000", "12:00", "GMT"});
    EXPECT_EQ(w.GetChartCount(), static_cast<int>(names.size()));
    return w;
  }
  static void ClickRows(MainWindow& w, const std::vector<int>& rows) {
    ChartListView* list = w.ChartList();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      QTreeWidgetItem* item = list->topLevelItem(rows[i] - 1);
      ASSERT_NE(item, nullptr);
      const QPoint at = list->visualItemRect(item).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier, at);
    }
    ASSERT_EQ(w.GetChartSelCount(), static_cast<int>(rows.size()));
  }
  static std::string RowName(MainWindow&, int row) {
    return ChartTable(GetChartSlot(ChartList().ListChartIds[static_cast<std::size_t>(row - 1)])).Record.Details.Name;
  }
  static std::string SlotName(int slot) { return IsValidSlot(slot) ? ChartTable(slot).Record.Details.Name : ""; }
  int int_prints_ = 0;
  std::string first_name_, second_name_;
};

TEST_F(RowByRowASelectedChartsStartTest, TwoSelectedAreUsedInListOrderWhateverOrderTheyWereClicked) {
  MainWindow& w = StartWithCharts({"Alpha", "Beta"});
  const std::string top = RowName(w, 1), bottom = RowName(w, 2);
  ASSERT_NE(top, bottom);
  for (const std::vector<int>& clicks : {std::vector<int>{1, 2}, std::vector<int>{2, 1}}) {
    ClickRows(w, clicks);
    w.Action("ReportSynastry")->trigger();
    ASSERT_TRUE(ReportViewExists());
    EXPECT_EQ(SlotName(CurrentChart()), top) << "clicked " << clicks[0] << " first";
    EXPECT_EQ(SlotName(Reports().SecondChart), bottom);
    TheReportView().hide();
    int_prints_ = 0;
    w.Action("InterpsSyn")->trigger();
    EXPECT_EQ(int_prints_, 1);
    EXPECT_EQ(first_name_, top) << "clicked " << clicks[0] << " first";
    EXPECT_EQ(second_name_, bottom);
  }
}

TEST_F(RowByRowASelectedChartsStartTest, OneOrThreeSelectedOpenTheChartSelectionAndNothingElse) {
  MainWindow& w = StartWithCharts({"Alpha", "Beta", "Gamma"});
  for (const std::vector<int>& clicks : {std::vector<int>{1}, std::vector<int>{1, 2, 3}}) {
    for (const char* item : {"ReportSynastry", "InterpsSyn"}) {
      DestroyMultiWheel();
      DestroyReportView();
      ClickRows(w, clicks);
      const std::size_t boxes = boxes_->shown.size();
      int_prints_ = 0;
      w.Action(item)->trigger();
      EXPECT_TRUE(MultiWheel().isVisible()) << item << " with " << clicks.size();
      EXPECT_EQ(MultiWheelPageFile(), ViewMenuPage(9)) << item;
      EXPECT_EQ(boxes_->shown.size(), boxes) << item << ": " << (boxes_->shown.empty() ? "" : boxes_->shown.back().prompt);
      EXPECT_EQ(int_prints_, 0) << item;
      EXPECT_FALSE(ReportViewExists() && TheReportView().isVisible()) << item;
      MultiWheel().hide();
    }
  }
}

// Without a chart the chart reports silently do nothing; the synastry items open the chart
// selection.
TEST_F(RowByRowASelectedChartsStartTest, WithoutAChartTheReportsDoNothingAndSynastryOpensTheSelection) {
  MainWindow& w = Start();
  ASSERT_EQ(w.GetChartCount(), 0);
  int dialogs = 0;
  SetMidpointOptionsRunner([&dialogs](frmMidpMod&) {
    ++dialogs;
    return 0;
  });
  for (const char* item : {"InterpsFull", "ReportCurrent", "mnuMidpoints0", "mnuMidpoints1", "mnuFirdaria0"}) {
    QAction* action = w.Action(item);
    ASSERT_NE(action, nullptr) << item;
    const std::size_t boxes = boxes_->shown.size();
    if (action->isEnabled()) action->trigger();
    EXPECT_EQ(boxes_->shown.size(), boxes) << item << ": " << (boxes_->shown.empty() ? "" : boxes_->shown.back().prompt);
    EXPECT_FALSE(ReportViewExists() && TheReportView().isVisible()) << item;
  }
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(int_prints_, 0);
  for (const char* item : {"InterpsSyn", "ReportSynastry"}) {
    DestroyMultiWheel();
    if (!w.Action(item)->isEnabled()) continue;
    w.Action(item)->trigger();
    EXPECT_TRUE(MultiWheel().isVisible()) << item;
    EXPECT_EQ(int_prints_, 0) << item;
    MultiWheel().hide();
  }
}

// Only the planets-to-midpoints report asks for its options; the general one has no dialog.
TEST_F(RowByRowASelectedChartsStartTest, OnlyThePlanetsToMidpointsReportHasItsOptionsDialog) {
  MainWindow& w = StartWithCharts({"Alpha"});
  int dialogs = 0;
  SetMidpointOptionsRunner([&dialogs](frmMidpMod&) {
    ++dialogs;
    MidpointReportSettings().MidpointReportCancelled = true;  // Cancel
    return 0;
  });
  w.Action("mnuMidpoints1")->trigger();
  EXPECT_EQ(dialogs, 0);
  w.Action("mnuMidpoints0")->trigger();
  EXPECT_EQ(dialogs, 1);
}

// About shows the years of publication with the distributor's name.
class RowByRowAAboutStartTest : public RowByRowA {};

TEST_F(RowByRowAAboutStartTest, TheYearsOfPublicationStandWithTheDistributorsName) {
  MainWindow& w = Start();
  QString shown;
  QTimer::singleShot(0, [&shown] {
    QWidget* about = QApplication::activeModalWidget();
    if (!about) return;
    for (QLabel* label : about->findChildren<QLabel*>()) {
      if (label->text().contains(QString::fromStdString(ProgramTables().PublisherName))) shown = label->text();
    }
    about->close();
  });
  w.Action("About")->trigger();
  ASSERT_FALSE(ProgramTables().PublisherName.empty());
  EXPECT_TRUE(shown.contains(QRegularExpression("\\b20\\d\\d\\b"))) << shown.toStdString();
  EXPECT_EQ(shown, AboutWindow::PublishedText());
}

// The interpretations window's font is kept with its size and style when the window closes.
class RowByRowAInterpretationsFontStartTest : public RowByRowA {
 protected:
  void TearDown() override {
    if (InterpsExists()) delete &TheInterps();
    RowByRowA::TearDown();
  }
};

TEST_F(RowByRowAInterpretationsFontStartTest, TheChosenFontNameIsWrittenAndComesBackAfterARestart) {
  MainWindow& w = Start();
  w.Action("HelpInterp")->trigger();
  ASSERT_TRUE(InterpsExists());
  Interps& interps = TheInterps();
  const QString before = interps.InterpText()->font().family();
  const QString chosen = before == "DejaVu Serif" ? "Noto Serif" : "DejaVu Serif";
  QFont font(chosen);
  font.setPointSize(12);
  font.setItalic(true);
  QTimer::singleShot(0, [font] {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->setCurrentFont(font);
    dialog->accept();
  });
  interps.findChild<QAction*>("OptionFont")->trigger();
  ASSERT_EQ(interps.InterpText()->font().family(), chosen);
  QTest::keyClick(&interps, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(ProfileReadString(MainSettingsPath(), kSecProduct, "InterpFont", ""), chosen.toStdString());
  delete &TheInterps();  // the window of a new run
  Restart().Action("HelpInterp")->trigger();
  ASSERT_TRUE(InterpsExists());
  const QFont again = TheInterps().InterpText()->font();
  EXPECT_EQ(again.family(), chosen);
  EXPECT_TRUE(again.italic());
  EXPECT_EQ(again.pointSizeF(), 12.0);
}

// With the stations shown in wheels (the default), a point near its station carries the station
// mark in the wheel: in the retrograde colour when retrograde, else in black.
class RowByRowAStationMarkStartTest : public RowByRowA {
 protected:
  void TearDown() override {
    DestroyChartView();
    RowByRowA::TearDown();
  }
};

TEST_F(RowByRowAStationMarkStartTest, MercuryAtItsStationShowsTheStationMark) {
  MainWindow& w = Start();
  ASSERT_TRUE(MainSettings().ShowInWheels);
  // 29 Jun 2026 1:00 pm BST: Mercury stands at its station.
  test::CastThroughChartNew(w, {"Mercury Station", "29 Jun 2026", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int slot = CurrentChart();
  ASSERT_TRUE(IsValidSlot(slot));
  ClearDrawnWheels();
  w.Action("ViewChart")->trigger();
  ASSERT_TRUE(ChartViewExists());
  QApplication::processEvents();
  ASSERT_FALSE(DrawnWheels().empty());
  const QString station = GlyphText(Glyphs().Station());
  const QString retro = GlyphText(Glyphs().Retrograde());
  bool mercury = false, sun = false;
  for (const PlacedGlyph& g : DrawnWheels().back().Glyphs) {
    if (g.Point == 5) {
      mercury = true;
      EXPECT_EQ(g.Mark, station);
      const bool retrograde = ChartTable(slot).RetroFlag[5];
      EXPECT_EQ(g.MarkColour == QColor(Qt::black), !retrograde) << g.MarkColour.name().toStdString();
    }
    if (g.Point == 1) {
      sun = true;
      EXPECT_TRUE(g.Mark.isEmpty()) << g.Mark.toStdString();
    }
    // A retrograde point away from its station keeps the retrograde mark, in the retrograde colour
    // (the sign colours' entry 13).
    if (g.Point != 5 && g.Point >= 1 && g.Point <= 12 && ChartTable(slot).RetroFlag[static_cast<std::size_t>(g.Point)]) {
      EXPECT_TRUE(g.Mark == retro || g.Mark == station) << g.Point;
      if (g.Mark == retro) {
        const std::uint32_t c = ColourTables().SignColours[13];
        EXPECT_EQ(g.MarkColour.rgb(), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF).rgb()) << g.Point;
      }
    }
  }
  EXPECT_TRUE(mercury);
  EXPECT_TRUE(sun);
  // Switched off, Mercury shows only what its motion says.
  MainSettings().ShowInWheels = false;
  ClearDrawnWheels();
  ChartViewWindow().ShowChartsOnPage(ViewMenuPage(0), {ChartTable(slot).ChartId});
  ASSERT_FALSE(DrawnWheels().empty());
  for (const PlacedGlyph& g : DrawnWheels().back().Glyphs) {
    if (g.Point == 5) EXPECT_EQ(g.Mark, ChartTable(slot).RetroFlag[5] ? retro : QString());
  }
}

// The half grid names each row's point in its left column, as the diagonal names the columns'.
class RowByRowAHalfGridStartTest : public RowByRowA {
 protected:
  void TearDown() override {
    DestroyChartView();
    RowByRowA::TearDown();
  }
  // Share of the pixels of a box that differ from the page's background.
  static double Ink(const QImage& image, const QRectF& box) {
    const QColor background = image.pixelColor(0, 0);
    int ink = 0, total = 0;
    for (int y = std::max(0, static_cast<int>(box.top())); y < std::min(image.height(), static_cast<int>(box.bottom())); ++y) {
      for (int x = std::max(0, static_cast<int>(box.left())); x < std::min(image.width(), static_cast<int>(box.right())); ++x) {
        ++total;
        if (image.pixelColor(x, y) != background) ++ink;
      }
    }
    return total == 0 ? 0.0 : static_cast<double>(ink) / total;
  }
};

TEST_F(RowByRowAHalfGridStartTest, EveryRowButTheFirstPointHasItsGlyphInTheLeftColumn) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Grid", "1 Jan 2000", "12:00", "GMT"});
  w.Action("ViewChGr")->trigger();
  ASSERT_TRUE(ChartViewExists());
  ChartView& view = ChartViewWindow();
  view.resize(1000, 800);
  QApplication::processEvents();
  const int entry = view.ShownEntry();
  const DisplayedPageSlot* page = DisplayedPage(entry);
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->PageGridCount, 1);
  const GridRecord& grid = page->PageGrids[0];
  ASSERT_TRUE(grid.HalfGrid);
  const QImage& image = view.EntryImage(entry);
  ASSERT_FALSE(image.isNull());
  const double cw = grid.CellWidth, ch = grid.CellHeight;
  const int rows = static_cast<int>(grid.ColumnPoints.size()) - 1;
  ASSERT_GE(rows, 5);
  // Row k's glyph cell: left of the cells, on the row's line; the first row is cell row 0.
  for (int k = 0; k < rows; ++k) {
    const QRectF cell(grid.Left - cw + 0.2 * cw, grid.Top + (k + 0.2) * ch, 0.6 * cw, 0.6 * ch);
    EXPECT_GT(Ink(image, cell), 0.02) << "row " << k + 1 << " (point " << grid.ColumnPoints[static_cast<std::size_t>(k + 1)] << ")";
  }
  // Above the first row nothing stands in the left column: the first point heads the diagonal.
  EXPECT_EQ(Ink(image, QRectF(grid.Left - cw + 0.2 * cw, grid.Top - ch + 0.2 * ch, 0.6 * cw, 0.6 * ch)), 0.0);
  test::Screenshot(view, "row_by_row_half_grid.png");
}

// The half grid on the chart view: its square in n + 2 cells each way, the frame around the left
// column, and a click on what is drawn names it: a row's glyph in the left column, a glyph on the
// diagonal, a cell's pair.
TEST_F(RowByRowAHalfGridStartTest, TheFrameHoldsTheLeftColumnAndClicksNameWhatIsDrawnThere) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Grid", "1 Jan 2000", "12:00", "GMT"});
  w.Action("ViewChGr")->trigger();
  ASSERT_TRUE(ChartViewExists());
  ChartView& view = ChartViewWindow();
  view.resize(1000, 800);
  QApplication::processEvents();
  const int entry = view.ShownEntry();
  const DisplayedPageSlot* page = DisplayedPage(entry);
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->PageGridCount, 1);
  const GridRecord& grid = page->PageGrids[0];
  ASSERT_TRUE(grid.HalfGrid);
  const QImage& image = view.EntryImage(entry);
  const double cw = grid.CellWidth, ch = grid.CellHeight;
  const int n = static_cast<int>(grid.ColumnPoints.size());
  ASSERT_GE(n, 6);
  // The square's side is n + 2 cells: the frame is n + 1 cells wide (the left column with the
  // staircase) and n cells high.
  EXPECT_NEAR(grid.Width, (n + 1) * cw, 1.0);
  EXPECT_NEAR(grid.Height, n * ch, 1.0);
  // The frame's left edge runs down the outside of the left column, from the top of the first
  // glyph's row to the bottom.
  for (double f : {0.1, 0.5, 0.9}) {
    EXPECT_GT(Ink(image, QRectF(grid.Left - cw - 1.5, grid.Top - ch + f * grid.Height - 4, 3, 8)), 0.2) << f;
  }
  auto hit_at = [&](double x_cells, double y_cells) {  // in cells from the staircase's top left
    return HitTestChartPage(entry, static_cast<float>(grid.Left + x_cells * cw), static_cast<float>(grid.Top + y_cells * ch));
  };
  const auto& cols = grid.ColumnPoints;
  PageHitResult h = hit_at(-0.5, 2.5);  // the fourth point's glyph in the left column
  EXPECT_EQ(h.Kind, 1);
  EXPECT_EQ(h.Point1, cols[3]);
  h = hit_at(2.5, 1.5);  // the third point's glyph on the diagonal
  EXPECT_EQ(h.Kind, 1);
  EXPECT_EQ(h.Point1, cols[2]);
  h = hit_at(1.5, 2.5);  // the fourth point's row, the second point's column
  EXPECT_EQ(h.Kind, 6);
  EXPECT_EQ(h.Point1, cols[1]);
  EXPECT_EQ(h.Point2, cols[3]);
  EXPECT_EQ(hit_at(-0.5, -0.5).Kind, 0);  // the corner above the left column
  EXPECT_EQ(hit_at(3.5, 0.5).Kind, 0);    // above the staircase
  // A click in the window on the left column's glyph names the point.
  const double dpr = image.devicePixelRatio();
  const PageHitResult clicked = view.ClickPicture(QPointF((grid.Left - 0.5 * cw) / dpr, (grid.Top + 4.5 * ch) / dpr));
  EXPECT_EQ(clicked.Kind, 1);
  EXPECT_EQ(clicked.Point1, cols[5]);
}

// The main window's preview on a dark screen scheme: the background fills the whole preview and
// the caption is written in the colour black turns into there (white).
class RowByRowAColourSchemePreviewStartTest : public RowByRowA {
 protected:
  void TearDown() override {
    SetColourSchemeRunner({});
    RowByRowA::TearDown();
  }
};

TEST_F(RowByRowAColourSchemePreviewStartTest, TheDarkBackgroundFillsThePreviewAndTheCaptionTurnsWhite) {
  MainWindow& w = Start();
  w.show();
  w.resize(1200, 800);
  test::CastThroughChartNew(w, {"Dark Sky", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(MainSettings().PreviewOption, 0);
  bool chosen = false;
  SetColourSchemeRunner([&chosen](ColourSchemeDialog& d) {
    d.ChooseScheme("Dark Background");
    chosen = true;
    d.Ok();
    return 1;
  });
  w.Action("ColorsScheme")->trigger();
  ASSERT_TRUE(chosen);
  QApplication::processEvents();
  const QColor dark = QColor(BackgroundColour() & 0xFF, (BackgroundColour() >> 8) & 0xFF, (BackgroundColour() >> 16) & 0xFF);
  ASSERT_LT(std::max({dark.red(), dark.green(), dark.blue()}), 129) << dark.name().toStdString();
  const QImage image = w.PreviewWheel()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  // The corners outside the wheel's square are the background too.
  for (const QPoint corner : {QPoint(2, image.height() - 3), QPoint(image.width() - 3, image.height() - 3),
                              QPoint(image.width() - 3, 2)}) {
    EXPECT_EQ(image.pixelColor(corner).rgb(), dark.rgb()) << corner.x() << "," << corner.y();
  }
  // The caption: light ink, no black.
  const QRect caption = w.PreviewCaptionRect();
  ASSERT_FALSE(caption.isEmpty());
  int light = 0, black = 0;
  for (int y = caption.top(); y <= caption.bottom() && y < image.height(); ++y) {
    for (int x = caption.left(); x <= caption.right() && x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.lightness() > 200) ++light;
      if (c.lightness() < 20 && c.rgb() != dark.rgb()) ++black;
    }
  }
  EXPECT_GT(light, 20);
  EXPECT_EQ(black, 0);
  test::Screenshot(w, "row_by_row_dark_preview.png");
}

// Preferences > Places > Add... opens the atlas window with midnight in the program's own time
// format.
class RowByRowAAtlasTimeStartTest : public RowByRowA {
 protected:
  void TearDown() override {
    SetPreferencesModalRunner({});
    SetAtlasModalRunner({});
    ResetAtlasBindingForTests();
    RowByRowA::TearDown();
  }
};

TEST_F(RowByRowAAtlasTimeStartTest, TheAtlasWindowShowsMidnightInTheProgramsTimeFormat) {
  std::string error;
  const std::string& atlas = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas.empty()) << error;
  ResetAtlasBindingForTests(atlas);
  ResetRememberedPlaces();
  MainWindow& w = Start();
  QString time;
  SetAtlasModalRunner([&time](QDialog& dialog) {
    if (auto* lookup = dynamic_cast<AtlasLookupDialog*>(&dialog)) {
      time = lookup->TimeBox()->text();
      lookup->findChild<QPushButton*>("ExitButton")->click();
    }
    return 0;
  });
  bool shown = false;
  SetPreferencesModalRunner([&shown](PreferencesDialog& d) {
    shown = true;
    d.optAtlas->button(1)->click();
    d.btnAddFavPlace->click();
    d.cancel->click();
  });
  w.Action("mnuPrefs")->trigger();
  ASSERT_TRUE(shown);
  EXPECT_EQ(time.toStdString(), FormatTime(0, 0, 0, false, false, false));
  EXPECT_EQ(time.toStdString(), Clock24Hour() ? "00:00" : "0:00 am");
}

}  // namespace
}  // namespace hy
