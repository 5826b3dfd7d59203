// The dynamic report's windows held row by row from a fresh start: where the exact-hit counts stand
// in an event's summary, the event list's placement across a restart, the style switches in their
// sign form, the graphic ephemeris's top row at its least width, the printout's font and columns,
// the selection dialog's progression method at its next opening and a start date typed short, and
// where the summary's OK stands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <optional>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/tasks/task_player.h"
#include "platform/file_io.h"
#include "platform/ui/screen_fit.h"
#include "tests/activate_window.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookBDynamicStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    CloseWindows();
    ProgramRunTest::TearDown();
    // What InstallFeatures installed, so that later tests start as they expect.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    DynamicSelectionOpener() = nullptr;
    TimeMapOpener() = nullptr;
    SetTaskPlayerServices({});
    SetGraphicEphemerisTaskHooks({});
    RecordedStepWindowCloser() = nullptr;
  }
  static void CloseWindows() {
    delete TimeMapWindowInstance();
    delete GraphicEphemerisWindowInstance();
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    if (EclFindExists()) delete &EclFind();
    DestroyPrintWait();
  }
  MainWindow& Start() {
    StartInstalled();
    return *window_;
  }
  // Chart > Exit, and the program's windows gone, as before the next start.
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_->close();
    CloseWindows();
    window_.reset();
    ResetProgramRun();
  }
  // The chart of 14 Mar 1980 9:25 am in London, cast through Chart > New.
  static void CastLondonChart(MainWindow& w) {
    SetAtlasModalRunner([](QDialog& dialog) {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      const auto fill = [&dialog](const char* field, const char* text) {
        dialog.findChild<QLineEdit*>(field)->setText(text);
      };
      fill("ChartName", "London Client");
      fill("ChartDate", "14 Mar 1980");
      fill("ChartTime", "09:25");
      fill("TimezoneEntry", "GMT");
      fill("Country", "Britain (UK)");
      fill("Latitude", "51N30");
      fill("Longitude", "0W07");
      dialog.findChild<QComboBox*>("Placename")->setEditText("London");
      dialog.findChild<QPushButton*>("OK_Command")->click();
      return 0;
    });
    w.Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
  }
  // Dynamic > Transits & Progressions from `start` for `years` years, viewed.
  static DynamicEventsWindow* RunReport(MainWindow& w, const char* start, int years, bool entering_leaving) {
    w.Action("DynTransits")->trigger();
    DynamicEntryDialog* d = DynamicEntryInstance();
    if (!d) return nullptr;
    d->ChartDate()->setText(start);
    d->Period()->setText(QString::number(years));
    d->OptionYear()->setChecked(true);
    d->CheckDyn(1)->setChecked(true);
    d->CheckDyn(14)->setChecked(entering_leaving);
    if (!d->ViewReport()) return nullptr;
    return DynamicEventsWindowInstance();
  }
  std::string SettingsText() const { return ReadWholeFile(ResolveSettingsFile("")).value_or(""); }
};

// Item Info of a transit with three exact hits: "Total exact hits for this transit = 3" stands just
// before the line of the group's first exact hit, after the entering line before it.
TEST_F(FullLookBDynamicStartTest, HitCountsStandJustBeforeTheFirstExactHit) {
  MainWindow& w = Start();
  CastLondonChart(w);
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_NEAR(ChartTable(CurrentChart()).Record.Details.Latitude, 51.5, 0.01);
  DynamicEventsWindow* events = RunReport(w, "1 Jan 2027", 2, true);
  ASSERT_NE(events, nullptr);
  // Sorted by the first point, as the user had it.
  events->SortBox()->setCurrentIndex(2);
  Q_EMIT events->SortBox()->activated(2);

  // Pluto semisquare radix Neptune.
  DynamicReportClass& report = DynamicReport(0);
  int line = 0;
  for (int i = 1; i <= report.TranLines() && !line; ++i) {
    const int e = report.TrIndex(i);
    if (e <= 0) continue;
    const DynamicEvent& ev = report.Event(e);
    const DynamicPoint* moving = report.PointSet().DynP(ev.TranPoint);
    AspectDefinition aspect;
    if (!moving || moving->P1() != ChartPoint::kPluto || ev.TrType != 1 || !GetAspectRecord(ev.TrAspect, aspect)) continue;
    if (std::fabs(aspect.Angle - 45) > 1e-6) continue;
    if (report.PointSet().GetDynP2(ev.TrType, ev.TrRaPoint).P1() == ChartPoint::kNeptune) line = i;
  }
  ASSERT_GT(line, 0) << "no Pluto semisquare radix Neptune in the report";
  events->List()->setCurrentRow(line - 1);
  const QStringList shown = events->ItemInfoText().split('\n');

  // The group's lines as the summary shows them; the exact hits among them in date order.
  report.InitTranUsed();
  const std::vector<DynamicInfoLine> details = EventDetails(report, report.TrIndex(line), true, false);
  std::vector<int> exacts;
  for (const DynamicInfoLine& l : details)
    if (l.Event > 0 && report.Event(l.Event).TrEventSym == 'X') exacts.push_back(l.Event);
  ASSERT_FALSE(exacts.empty());
  std::sort(exacts.begin(), exacts.end(),
            [&](int a, int b) { return report.Event(a).TrJulDay < report.Event(b).TrJulDay; });
  const int count_at = static_cast<int>(shown.indexOf("Total exact hits for this transit = 3"));
  ASSERT_GE(count_at, 0) << shown.join('\n').toStdString();
  const int first_hit_at = static_cast<int>(shown.indexOf(DynamicLineText(report, exacts.front())));
  ASSERT_GT(first_hit_at, 0);
  // Under the count only the count of hits before the period may come before the hit's own line.
  int next = count_at + 1;
  if (next < shown.size() && shown[next].contains(" exact hit(s) occurred prior to ")) ++next;
  EXPECT_EQ(next, first_hit_at) << shown.join('\n').toStdString();
  // Above it, the group's entering line: the count is not the group's first line.
  ASSERT_GT(count_at, 0);
  bool entering_above = false;
  for (int i = 0; i < count_at; ++i)
    for (const DynamicInfoLine& l : details)
      if (l.Event > 0 && report.Event(l.Event).TrEventSym == 'E' && shown[i] == DynamicLineText(report, l.Event))
        entering_above = true;
  EXPECT_TRUE(entering_above) << shown.join('\n').toStdString();

  // The summary window shows the same order: the text line just above the first hit's line.
  QStringList rows;
  test::WhenModal("DynInfo", [&rows](QWidget& box) {
    if (auto* list = box.findChild<QListWidget*>("ReportBox"))
      for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    test::Screenshot(box, "full_look_b_hit_counts.png");
  });
  events->InfoButton()->click();
  const int row_count = static_cast<int>(rows.indexOf("Total exact hits for this transit = 3"));
  ASSERT_GT(row_count, 0) << rows.join('\n').toStdString();
  const int row_hit = static_cast<int>(rows.indexOf(DynamicLineText(report, exacts.front())));
  EXPECT_TRUE(row_hit == row_count + 1 || (row_hit == row_count + 2 && rows[row_count + 1].contains("prior to")))
      << rows.join('\n').toStdString();
}

// The event list comes back where and as large as the user left it, after Quit and a restart.
TEST_F(FullLookBDynamicStartTest, EventListComesBackWhereItWasLeft) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Placed Client"});
  DynamicEventsWindow* events = RunReport(w, "1 Jan 2027", 1, false);
  ASSERT_NE(events, nullptr);
  const QRect first = events->geometry();
  events->setGeometry(first.x() > 60 ? first.x() - 37 : first.x() + 37, first.y() + 21, events->minimumWidth() + 43,
                      events->minimumHeight());
  FitWindowToScreen(events);  // where the user can put it on this screen
  QApplication::processEvents();
  const QRect left = events->geometry();
  ASSERT_NE(left, first);
  events->QuitButton()->click();
  QApplication::processEvents();

  Restart();
  MainWindow& again = Start();
  test::CastThroughChartNew(again, {"Placed Client"});
  events = RunReport(again, "1 Jan 2027", 1, false);
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->geometry(), left);
  test::Screenshot(*events, "full_look_b_event_list_placed.png");
}

// Unticked style switches are written " 0" (a blank before the 0), by the event list and by the
// eclipse finder, with the finder's sort column " 3"; they read back as off after a restart.
TEST_F(FullLookBDynamicStartTest, StyleSwitchesAreWrittenInTheSignForm) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Style Client"});
  DynamicEventsWindow* events = RunReport(w, "1 Jan 2027", 1, false);
  ASSERT_NE(events, nullptr);
  for (QCheckBox* box : {events->GlyphsBox(), events->ColoursBox(), events->BoldBox()}) {
    ASSERT_TRUE(box->isChecked());
    box->click();
  }
  events->QuitButton()->click();
  QApplication::processEvents();
  const auto value_line = [](const std::string& text, const char* key) {
    const QRegularExpression line(QString("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromStdString(text));
    return m.hasMatch() ? m.captured(1).remove('\r') : QString("(missing)");
  };
  std::string text = SettingsText();
  for (const char* key : {"DynGlyphsOn", "DynColorsOn", "DynBoldOn"}) EXPECT_EQ(value_line(text, key), " 0") << key;
  EXPECT_EQ(value_line(text, "DynSort"), " 0");

  // The eclipse finder writes the same keys the same way when it closes, switched on again there.
  w.Action("DynEclipses")->trigger();
  ASSERT_TRUE(EclFindExists());
  FindEclipsesWindow& ecl = EclFind();
  auto* glyphs = ecl.findChild<QCheckBox*>("CheckGlyphs");
  ASSERT_NE(glyphs, nullptr);
  EXPECT_FALSE(glyphs->isChecked());
  glyphs->click();
  ecl.close();
  QApplication::processEvents();
  text = SettingsText();
  EXPECT_EQ(value_line(text, "DynGlyphsOn"), "-1");
  EXPECT_EQ(value_line(text, "DynColorsOn"), " 0");
  EXPECT_EQ(value_line(text, "DynBoldOn"), " 0");
  EXPECT_EQ(value_line(text, "EclSort"), " 3");

  // Read back as written.
  Restart();
  Start();
  EXPECT_TRUE(MainSettings().DynGlyphsOn);
  EXPECT_FALSE(MainSettings().DynColorsOn);
  EXPECT_FALSE(MainSettings().DynBoldOn);
  EXPECT_EQ(MainSettings().DynSort, 0);
}

// At its least width, 730 pixels, the graphic ephemeris shows its whole top row: the chart lines,
// the method lines and the three buttons; widening the window moves only the drawing surface's edge
// and its ">>" button.
TEST_F(FullLookBDynamicStartTest, GraphicEphemerisTopRowKeepsItsPlaces) {
  MainWindow& w = Start();
  CastLondonChart(w);
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  d->ChartDate()->setText("17 Dec 2026");
  d->Period()->setText("1");
  d->OptionYear()->setChecked(true);
  d->OptEphem(0)->setChecked(true);
  d->OKButton()->click();
  GraphicEphemerisWindow* g = GraphicEphemerisWindowInstance();
  ASSERT_NE(g, nullptr);
  g->showNormal();
  g->resize(730, 500);
  QApplication::processEvents();
  ASSERT_EQ(g->width(), 730);
  auto* header = g->findChild<QLabel*>("Header");
  auto* type = g->findChild<QLabel*>("lblType");
  ASSERT_TRUE(header && type);
  ASSERT_TRUE(header->text().contains("London, Britain (UK)")) << header->text().toStdString();
  ASSERT_TRUE(type->text().contains(" to ")) << type->text().toStdString();
  for (const QLabel* label : {header, type})
    for (const QString& line : label->text().split('\n'))
      EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width())
          << "cut: \"" << line.toStdString() << "\" in " << label->objectName().toStdString();
  EXPECT_LE(header->geometry().right(), type->geometry().left());
  std::vector<QRect> buttons;
  int left = type->geometry().right();
  for (const char* name : {"PrintButton", "btnCopy", "QuitButton"}) {
    auto* b = g->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_GT(b->geometry().left(), left) << name;
    EXPECT_LE(b->geometry().right(), g->width()) << name;
    left = b->geometry().right();
    buttons.push_back(b->geometry());
  }
  test::Screenshot(*g, "full_look_b_graphic_730.png");

  const QRect header_at = header->geometry(), type_at = type->geometry();
  const QWidget* map = g->Map();
  auto* forward = g->findChild<QPushButton*>("btnStep1");
  ASSERT_NE(forward, nullptr);
  const int map_width = map->width(), forward_x = forward->x();
  g->resize(790, 560);
  QApplication::processEvents();
  ASSERT_EQ(g->width(), 790);
  EXPECT_EQ(header->geometry(), header_at);
  EXPECT_EQ(type->geometry(), type_at);
  int k = 0;
  for (const char* name : {"PrintButton", "btnCopy", "QuitButton"})
    EXPECT_EQ(g->findChild<QPushButton*>(name)->geometry(), buttons[static_cast<std::size_t>(k++)]) << name;
  EXPECT_EQ(map->width(), map_width + 60);
  EXPECT_EQ(forward->x(), forward_x + 60);
}

// The printout is set in the report text size, and its columns stand where they stand in the event
// list's line box, stretched from the box's width to the page's.
TEST_F(FullLookBDynamicStartTest, PrintoutTakesTheReportSizeAndTheListBoxColumns) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Print Client"});
  DynamicEventsWindow* events = RunReport(w, "1 Jan 2027", 1, false);
  ASSERT_NE(events, nullptr);
  ASSERT_GT(DynamicReport(0).TranLines(), 60);
  // Four columns that fit the list box: P1 (H), Asp, P2 (H), EXL.
  DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  layout.NumCols = 4;
  const int types[4] = {2, 3, 6, 7}, lefts[5] = {4, 52, 82, 130, 163};
  for (int k = 1; k <= 4; ++k) layout.Cols[static_cast<std::size_t>(k)] = {types[k - 1], 0, lefts[k - 1]};
  layout.Cols[5].Left = lefts[4];

  struct Printed {
    int pages = 0;
    double title_height = 0;  // "DYNAMIC" on the first page, in points
    double first_to_exl = 0;  // from the first heading to "EXL", in points
    double page_width = 0;    // the printable width, in points
  };
  const auto print = [this](double size) {
    Printed out;
    MainSettings().RepFontSize = size;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString::fromStdString(home()) + QString("report_%1.pdf").arg(size);
    printer.setOutputFileName(pdf);
    out.page_width = printer.pageLayout().paintRect(QPageLayout::Point).width();
    const std::string prompt = DynamicPrintPrompt(printer);
    int last = 0;
    EXPECT_EQ(std::sscanf(prompt.c_str(), "Send %d pages to printer? (Last page has %d lines)", &out.pages, &last), 2);
    QPainter painter(&printer);
    std::string error;
    EXPECT_TRUE(PrintDynamicReport(painter, 0, error)) << error;
    QProcess text;
    text.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    EXPECT_TRUE(text.waitForFinished(60000));
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::optional<double> first_heading, exl;
    for (auto it = word.globalMatch(html); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const QString t = m.captured(5);
      if (t == "DYNAMIC" && out.title_height == 0) out.title_height = m.captured(4).toDouble() - m.captured(2).toDouble();
      if (t == "P1" && !first_heading) first_heading = m.captured(1).toDouble();
      if (t == "EXL" && !exl) exl = m.captured(1).toDouble();
    }
    EXPECT_TRUE(first_heading && exl) << html.left(3000).toStdString();
    if (first_heading && exl) out.first_to_exl = *exl - *first_heading;
    return out;
  };

  // The text size: larger letters, fewer lines a page.
  const Printed small = print(8), large = print(14);
  ASSERT_GT(small.title_height, 0);
  EXPECT_NEAR(large.title_height / small.title_height, 14.0 / 8.0, 0.2);
  EXPECT_GT(large.pages, small.pages);

  // The columns: the distance from the first heading to "EXL" is the list box's, scaled by the
  // page's width over the box's, for a narrow and a wider event list alike.
  for (int width : {events->minimumWidth(), events->minimumWidth() + 140}) {
    events->resize(width, events->height());
    QApplication::processEvents();
    const DynamicListBoxMeasure box = MeasureDynamicListBox();
    ASSERT_GT(box.scale_width, 0);
    const Printed p = print(10);
    const double expected = (lefts[3] - lefts[0]) * box.column_scale * p.page_width / box.scale_width;
    EXPECT_NEAR(p.first_to_exl, expected, 2.0) << "list box " << box.scale_width << " px";
  }
}

// On paper a cell wider than its column is shortened to what fits, with ".." after it, rather than
// cut at the column's edge: the narrowed date and chart columns of every event line.
TEST_F(FullLookBDynamicStartTest, PrintoutShortensCellsWiderThanTheirColumnWithTwoDots) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Print Client"});
  ASSERT_NE(RunReport(w, "1 Jan 2027", 1, false), nullptr);
  DynamicReportClass& report = DynamicReport(0);
  DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  layout.NumCols = 3;
  const int types[3] = {11, 22, 7}, lefts[4] = {4, 34, 56, 90};
  for (int k = 1; k <= 3; ++k) layout.Cols[static_cast<std::size_t>(k)] = {types[k - 1], 0, lefts[k - 1]};
  layout.Cols[4].Left = lefts[3];
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QString::fromStdString(home()) + "narrow.pdf";
  printer.setOutputFileName(pdf);
  {
    QPainter painter(&printer);
    std::string error;
    ASSERT_TRUE(PrintDynamicReport(painter, 0, error)) << error;
  }
  QProcess text;
  text.start("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  // The event lines of the first page, each with its date and its chart shortened.
  int checked = 0;
  for (int i = 1; i <= report.TranLines() && checked < 5; ++i) {
    const int event = report.TrIndex(i);
    if (event <= 0) continue;
    ++checked;
    const std::vector<std::string> cells = DynamicEventCells(report, event);
    ASSERT_EQ(cells.size(), 3u);
    for (const std::string& cell : {cells[0], cells[1]}) {
      SCOPED_TRACE(cell);
      const QString whole = QString::fromStdString(cell);
      bool shortened = false;
      for (int n = 1; n < whole.size() && !shortened; ++n) shortened = printed.contains(whole.left(n) + "..");
      EXPECT_TRUE(shortened) << printed.left(2000).toStdString();
    }
  }
  EXPECT_GT(checked, 0);
}

// The event list draws whole lines only: below the last line that fits whole, the list's foot shows
// its background, at every height of the window.
TEST_F(FullLookBDynamicStartTest, EventListDrawsOnlyWholeLines) {
  MainWindow& w = Start();
  CastLondonChart(w);
  DynamicEventsWindow* events = RunReport(w, "1 Jan 2027", 2, true);
  ASSERT_NE(events, nullptr);
  QListWidget* list = events->List();
  ASSERT_GT(list->count(), 40);
  const int row = list->sizeHintForRow(0);
  ASSERT_GT(row, 4);
  int cut_lines_seen = 0;
  for (int extra = 1; extra < row; extra += std::max(1, row / 4)) {
    SCOPED_TRACE(testing::Message() << "a line cut " << extra << " px from its top");
    // The list's page: 12 whole lines and `extra` pixels of the next.
    const int viewport_now = list->viewport()->height();
    events->resize(events->width(), events->height() + 12 * row + extra - viewport_now);
    QApplication::processEvents();
    const int page = list->viewport()->height();
    if (page % row == 0) continue;
    ++cut_lines_seen;
    list->scrollToTop();
    QApplication::processEvents();
    const QModelIndex cut = list->indexAt(QPoint(4, page - 1));
    ASSERT_TRUE(cut.isValid());
    const QRect cut_rect = list->visualRect(cut);
    ASSERT_GT(cut_rect.bottom(), page - 1) << "the foot's line fits whole";
    const QImage shot = list->viewport()->grab().toImage();
    const QColor background = shot.pixelColor(shot.width() - 2, shot.height() - 1);
    int drawn = 0;
    for (int y = std::max(0, cut_rect.top()); y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) drawn += shot.pixelColor(x, y) != background;
    }
    EXPECT_EQ(drawn, 0) << "pixels of the cut line drawn";
  }
  EXPECT_GT(cut_lines_seen, 0);
  test::Screenshot(*events, "full_look_b_event_list_whole_lines.png");
}

// The event list's scroll bar: its value is the list's first line. A click in its track below the
// thumb moves the list by a page less one line, so that the page's last line stands first; the
// list scrolls on until the report's last line stands first, where a wheel notch, Page Down and
// Down leave it. Page Up and Up come back from there, and Delete of that last line puts the new
// last line first.
TEST_F(FullLookBDynamicStartTest, EventListScrollsByAPageLessOneLineUntilTheLastLineStandsFirst) {
  MainWindow& w = Start();
  CastLondonChart(w);
  DynamicEventsWindow* events = RunReport(w, "1 Jan 2027", 2, true);
  ASSERT_NE(events, nullptr);
  QListWidget* list = events->List();
  const int count = list->count();
  ASSERT_GT(count, 40);
  const int row = list->sizeHintForRow(0);
  ASSERT_GT(row, 4);
  QScrollBar* bar = list->verticalScrollBar();
  auto top_line = [list] { return list->indexAt(QPoint(4, 1)).row(); };
  // Whole pages and a page with a cut line below its last whole line (the window is no lower
  // than its least height).
  const int lines = list->viewport()->height() / row + 4;
  for (int extra : {0, row / 2}) {
    SCOPED_TRACE(testing::Message() << "a page of " << lines << " lines and " << extra << " px");
    events->resize(events->width(), events->height() + lines * row + extra - list->viewport()->height());
    QApplication::processEvents();
    const int page_lines = list->viewport()->height() / row;
    ASSERT_GE(page_lines, 4);
    list->scrollToTop();
    list->setCurrentRow(-1);
    list->clearSelection();
    QApplication::processEvents();
    ASSERT_EQ(top_line(), 0);
    EXPECT_EQ(bar->maximum(), count - 1) << "the scroll range ends at the last line";

    // A click in the track below the thumb.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.subControls = QStyle::SC_All;
    const QRect below = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
    ASSERT_TRUE(below.isValid() && below.height() > 2) << "no track below the thumb";
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(below.center().x(), below.top() + 2));
    QApplication::processEvents();
    EXPECT_EQ(top_line(), page_lines - 1) << "page of " << page_lines << " lines";
    EXPECT_EQ(bar->value(), page_lines - 1);

    // The end of the list: the report's last line stands first, the page below it blank.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), count - 1);
    EXPECT_EQ(top_line(), count - 1) << "page of " << page_lines << " lines";
    EXPECT_FALSE(list->indexAt(QPoint(4, row + 1)).isValid()) << "a line below the last one";
    // A wheel notch towards the user at the end leaves the list there.
    QTest::mouseMove(list->viewport(), QPoint(4, row));
    QWheelEvent wheel(QPointF(4, row), list->viewport()->mapToGlobal(QPointF(4, row)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), count - 1);
    EXPECT_EQ(top_line(), count - 1);
    // Page Down there stays, the line picked with it; Down goes to the last line, and on the last
    // line stays.
    list->setFocus();
    list->setCurrentRow(count - 2);
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(top_line(), count - 1);
    EXPECT_EQ(list->currentRow(), count - 2);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), count - 1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(top_line(), count - 1);
    EXPECT_EQ(list->currentRow(), count - 1);
    // Up from the first line of the page brings the line before it in at the top.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), count - 2);
    EXPECT_EQ(top_line(), count - 2);
    // Page Up: a page less one line back; the line picked stays the one picked.
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(top_line(), count - 2 - (page_lines - 1));
    EXPECT_EQ(list->currentRow(), count - 2);
    // Page Down from the old end (the last line at the page's foot) goes on to the last line.
    bar->setValue(count - page_lines);
    list->setCurrentRow(-1);
    list->clearSelection();
    QApplication::processEvents();
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(top_line(), count - 1);
  }
  test::Screenshot(*events, "full_look_b_event_list_at_its_end.png");
  // Delete of the last line while it stands first: the new last line stands first, picked.
  const QString before_last = list->item(count - 2)->text();
  bar->setValue(bar->maximum());
  list->setCurrentRow(count - 1);
  QTest::keyClick(list, Qt::Key_Delete);
  QApplication::processEvents();
  ASSERT_EQ(list->count(), count - 1);
  EXPECT_EQ(bar->maximum(), count - 2);
  EXPECT_EQ(top_line(), count - 2);
  EXPECT_EQ(list->currentRow(), count - 2);
  EXPECT_EQ(list->item(count - 2)->text(), before_last);
}

// The modulus angles of the graphic ephemeris read as the dialog's other angles do: degrees and
// minutes always, seconds only when there are any, each with the glyph set's mark (the apostrophe
// for minutes, as in "User Arc: 1°00'/yr").
TEST_F(FullLookBDynamicStartTest, ModulusAnglesShowTheirMinutesWithTheGlyphSetsMark) {
  MainWindow& w = Start();
  CastLondonChart(w);
  w.Action("DynEphemeris")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->Mode(), 1);
  QComboBox* angles = d->ModAng();
  const QString deg = QString::fromUtf8("\u00B0");
  const QStringList expected = {"22" + deg + "30'",       "30" + deg + "00'",  "32" + deg + "43'38''",
                                "36" + deg + "00'",       "40" + deg + "00'",  "45" + deg + "00'",
                                "51" + deg + "25'42''",   "60" + deg + "00'",  "72" + deg + "00'",
                                "90" + deg + "00'",       "120" + deg + "00'", "180" + deg + "00'",
                                "360" + deg + "00'"};
  ASSERT_EQ(angles->count(), expected.size());
  for (int i = 0; i < angles->count(); ++i) EXPECT_EQ(angles->itemText(i).toStdString(), expected[i].toStdString()) << "entry " << i + 1;
  EXPECT_EQ(angles->currentText().toStdString(), ("45" + deg + "00'").toStdString());
  // A typed angle is written back in the list's form when the field is left.
  struct Typed {
    const char* text;
    QString shown;
    double degrees;
  } typed[] = {{"5", "5" + deg + "00'", 5}, {"0", "0" + deg + "10'", 1.0 / 6}, {"22 30", "22" + deg + "30'", 22.5},
               {"360", "360" + deg + "00'", 360}, {"10 11 59", "10" + deg + "11'59''", 10 + 11 / 60.0 + 59 / 3600.0}};
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    angles->setCurrentText(t.text);
    d->ModAngLeft();
    EXPECT_EQ(angles->currentText().toStdString(), t.shown.toStdString());
    EXPECT_NEAR(d->ModAngValue(), t.degrees, 1e-4);
  }
  // Nowhere in the dialog does another minute mark stand beside the apostrophe.
  const int user_arc = d->Dirns()->findData(4);
  ASSERT_GE(user_arc, 0);
  EXPECT_EQ(d->Dirns()->itemText(user_arc).toStdString(), ("User Arc: 1" + deg + "00'/yr").toStdString());
  for (QComboBox* box : d->findChildren<QComboBox*>())
    for (int i = 0; i < box->count(); ++i)
      EXPECT_FALSE(box->itemText(i).contains(QChar(0x2032)) || box->itemText(i).contains(QChar(0x2033)))
          << box->objectName().toStdString() << ": " << box->itemText(i).toStdString();
  test::Screenshot(*d, "full_look_b_modulus_angles.png");
}

// "Progs to Radix" with Tertiary picked, then Cancel: opened again, the dialog shows the method in
// force, Secondary; once a report has been asked for with Tertiary, Tertiary is the one in force.
// The graphic ephemeris offers no primary directions; back in the report they are offered again,
// while the direction the graphic ephemeris put in the place of one stays.
TEST_F(FullLookBDynamicStartTest, AProgressionMethodLeftWithCancelGivesWayToTheOneInForce) {
  MainWindow& w = Start();
  CastLondonChart(w);
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  QComboBox* progs = d->Progs();
  d->CheckDyn(5)->click();
  ASSERT_TRUE(d->CheckDyn(5)->isChecked());
  ASSERT_TRUE(progs->isEnabled());
  progs->setCurrentIndex(progs->findText("Tertiary"));
  Q_EMIT progs->activated(progs->currentIndex());
  d->CancelButton()->click();
  ASSERT_FALSE(d->isVisible());
  w.Action("DynTransits")->trigger();
  EXPECT_EQ(progs->currentText(), "Secondary") << "the method left with Cancel is still shown";
  EXPECT_TRUE(d->CheckDyn(5)->isChecked()) << "only the method gives way";

  progs->setCurrentIndex(progs->findText("Tertiary"));
  d->ChartDate()->setText("1 Jan 2027");
  d->Period()->setText("1");
  d->OptionMonth()->setChecked(true);
  ASSERT_TRUE(d->ViewReport());
  d->CancelButton()->click();
  w.Action("DynTransits")->trigger();
  EXPECT_EQ(progs->currentText(), "Tertiary") << "the method of the report asked for";

  // Primary Zodiacal, then the graphic ephemeris: Solar Arc, and no primary entry to be chosen.
  QComboBox* dirns = d->Dirns();
  d->CheckDyn(7)->click();
  dirns->setCurrentIndex(dirns->findData(8));
  d->CancelButton()->click();
  w.Action("DynEphemeris")->trigger();
  ASSERT_EQ(d->Mode(), 1);
  EXPECT_EQ(dirns->currentData().toInt(), 1);
  auto offered = [dirns] {
    std::vector<int> codes;
    auto* list = qobject_cast<QListView*>(dirns->view());
    auto* model = qobject_cast<QStandardItemModel*>(dirns->model());
    for (int i = 0; i < dirns->count(); ++i)
      if (!(list && list->isRowHidden(i)) && !(model && !model->item(i)->isEnabled()))
        codes.push_back(dirns->itemData(i).toInt());
    return codes;
  };
  EXPECT_EQ(offered(), (std::vector<int>{1, 2, 3, 4, 6}));
  d->CancelButton()->click();
  w.Action("DynTransits")->trigger();
  ASSERT_EQ(d->Mode(), 0);
  EXPECT_EQ(offered(), (std::vector<int>{1, 2, 3, 4, 5, 8, 7, 6})) << "the primary directions are offered again";
  EXPECT_EQ(dirns->currentData().toInt(), 1) << "the primary method is not brought back";
  test::Screenshot(*d, "full_look_b_methods_back_in_report.png");
}

// "13 Mar 1975" in the start date: "5" typed and Enter gives 5 Mar 1975, "20 6" 20 Jun 1975: a day
// typed without its month and year keeps the ones the field showed as it was entered.
TEST_F(FullLookBDynamicStartTest, AShortStartDateKeepsTheMonthAndYearTheFieldShowed) {
  MainWindow& w = Start();
  CastLondonChart(w);
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* d = DynamicEntryInstance();
  ASSERT_NE(d, nullptr);
  ASSERT_NO_FATAL_FAILURE(test::Activate(*d));
  struct Case {
    const char* shown;
    const char* typed;
    const char* wanted;
  };
  for (const Case& c : {Case{"13 Mar 1975", "5", "5 Mar 1975"}, Case{"13 Mar 1975", "20 6", "20 Jun 1975"},
                        Case{"2 Nov 1999", "30", "30 Nov 1999"}}) {
    SCOPED_TRACE(c.typed);
    d->Period()->setFocus(Qt::OtherFocusReason);
    d->ChartDate()->setText(c.shown);
    d->ChartDate()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::WaitFor([d] { return d->ChartDate()->hasFocus(); }));
    d->ChartDate()->selectAll();
    QTest::keyClicks(d->ChartDate(), c.typed);
    QTest::keyClick(d->ChartDate(), Qt::Key_Return);
    EXPECT_EQ(d->ChartDate()->text(), c.wanted);
  }
}

// The event summary's OK stands in the middle of the window, under the lines.
TEST_F(FullLookBDynamicStartTest, EventSummaryOkIsCentred) {
  MainWindow& w = Start();
  CastLondonChart(w);
  DynamicEventsWindow* events = RunReport(w, "1 Jan 2027", 1, false);
  ASSERT_NE(events, nullptr);
  int first_event_row = -1;
  for (int i = 0; i < events->List()->count() && first_event_row < 0; ++i)
    if (DynamicReport(0).TrIndex(i + 1) > 0) first_event_row = i;
  ASSERT_GE(first_event_row, 0);
  events->List()->setCurrentRow(first_event_row);
  int left = -1, right = -1, list_width = 0;
  test::WhenModal("DynInfo", [&](QWidget& box) {
    QWidget* ok = box.findChild<QPushButton*>("OKButton");
    if (!ok) return;
    const QPoint at = ok->mapTo(&box, QPoint(0, 0));
    left = at.x();
    right = box.width() - (at.x() + ok->width());
    if (auto* lines = box.findChild<QListWidget*>("ReportBox")) list_width = lines->width();
    test::Screenshot(box, "full_look_b_summary_ok.png");
  });
  events->InfoButton()->click();
  ASSERT_GE(left, 0);
  EXPECT_LE(std::abs(left - right), 2) << "OK " << left << " px from the left, " << right << " from the right";
  EXPECT_EQ(list_width, events->List()->width()) << "the summary is as wide as the event list";
}

}  // namespace
}  // namespace hy
