// Windows held against what their users were promised, each on the real start-up with a fresh
// HALCYRA_HOME: the derived-chart dialog's pair list and base chart picture, the typed return
// position, the preview's state labels, the animated wheels, the dial pointer in copies and prints
// of a shown page, bottom-up text objects, and the full grid under a filter.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/animation_chart_selection.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/subsidiary/ui/return_options_window.h"
#include "halcyra/subsidiary/ui/return_select_window.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/wheel/chart_description_text.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"
#include "tests/type_into.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Shared ground for the window tests below: each starts the program through Start or
// StartWithChart, drives its windows by object name, and reads results back from widgets, page
// data or written files. Hooks, the filter, the printer and the chart view are process-wide, so
// what one test leaves in them would reach the next; TearDown puts them back.
class LastDeparturesAStart : public test::ProgramRunTest {
 protected:
  // Order matters here. Callbacks set by the tests go first, then the chart view and the print
  // window, then the base class ends the run. The command and hook tables are emptied after that,
  // so they are still filled while the base TearDown works. The filter, drawn wheels and view
  // entries are cleared last.
  void TearDown() override {
    SubsidiaryDialogWindowHooks().run_return_options = {};
    ReturnSelectWindow::Runner() = {};
    SetAnimationChartSelectionObserver({});
    DestroyChartView();
    DestroyPrintWait();
    // The pointer test sends the shared printer to a PDF in its own home. An empty name ends
    // printing to a file, so a later test does not write there.
    ProgramPrinter().setOutputFileName(QString());
    WheelOrDial() = 0;
    test::ProgramRunTest::TearDown();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    ResetAspectFilter();
    ClearDrawnWheels();
    ResetChartViewEntries();
  }
  // The options hook is emptied before InstallFeatures, so a callback from an earlier test cannot
  // survive into this run, and the features are in place before the program starts. The text in
  // stop is printed if no window comes back.
  MainWindow& Start() {
    SubsidiaryDialogWindowHooks().run_return_options = {};
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // Casts one chart through the new-chart entry, with the same date, time and zone for each test
  // so that only the name differs. The count of 1 matters to callers: later they go back to this
  // chart with SelectSingleChart(1).
  MainWindow& StartWithChart(const QString& name) {
    MainWindow& w = Start();
    test::CastThroughChartNew(w, {name, "10 Dec 1990", "12:00", "GMT"});
    EXPECT_EQ(w.GetChartCount(), 1);
    w.SkipUnsavedCheck = true;
    return w;
  }
  // Compares the whole text and gives the first matching row, or -1 when there is none. Callers
  // check for -1 before setCurrentRow, because Qt takes -1 as "no current row" and the OK button
  // would then act on something other than the method under test.
  static int RowOf(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == text) return i;
    return -1;
  }
  // Types into a field as the user does: the field focused in its active window, the text
  // replaced, then Tab.
  static void TypeInto(QWidget* field, const QString& text) {
    // A failed ASSERT returns from this helper alone; the calling test goes on. Helpers that
    // return a value use EXPECT instead, since the ASSERT macros need a void function.
    ASSERT_NE(field, nullptr);
    // Qt gives keyboard focus to a widget in the active window. Without this, leaving the field by
    // Tab might not count as a loss of focus, and the field's rewriting of the typed text hangs on
    // that.
    QApplication::setActiveWindow(field->window());
    test::TypeInto(field, text);
  }
  // Must be called before the click that opens the print window, because the click does not return
  // until printing is over. The timer looks every 10 ms from inside whatever event loop is then
  // running, and hands the window to act once it is visible.
  static void WhenPrintDialogShows(std::function<void(PrintWait&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
      if (!PrintWaitExists() || !ThePrintWait().isVisible()) return;
      // Stopped before act runs: act may spin the event loop again, and a live timer would then
      // call it a second time. The timer is deleted later, not at once, because this code is
      // running inside its own signal.
      poll->stop();
      poll->deleteLater();
      act(ThePrintWait());
    });
    poll->start();
  }
  // Runs the pdftotext tool: -layout keeps the placement on the page and the final "-" sends the
  // text to standard output. If the tool is absent or fails, the result is empty, so the callers'
  // contains checks fail instead of passing unnoticed.
  static QString PdfText(const std::string& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  // The texts of an SVG file with the y of each, in drawing order.
  static std::vector<std::pair<QString, double>> SvgTexts(const std::string& path) {
    QFile f(QString::fromStdString(path));
    std::vector<std::pair<QString, double>> texts;
    if (!f.open(QIODevice::ReadOnly)) return texts;
    const QString svg = QString::fromUtf8(f.readAll());
    // The blank required before y keeps dy from matching. The element's content must be plain
    // text: one with nested tags is passed over. For example, <text x="10" y="42.5"> Ada </text>
    // gives the pair "Ada", 42.5. Entities such as &amp; are left as written.
    static const QRegularExpression text(R"re(<text[^>]*\sy="([-0-9.eE]+)"[^>]*>([^<]*)</text>)re");
    for (auto it = text.globalMatch(svg); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      texts.emplace_back(m.captured(2).trimmed(), m.captured(1).toDouble());
    }
    return texts;
  }
};

// ---- The derived-chart dialog: the arc transform's pairs and the base chart's details ----

class LastDeparturesADerivedChartDialogStartTest : public LastDeparturesAStart {};

// Both halves use the one SubsidiaryDialog that SubsidEntry returns: it is cancelled after the
// pairs are read and shown again by another command, so the same reference serves throughout. The
// expected texts are built from the glyph, name and description routines, not copied in as
// literals.
TEST_F(LastDeparturesADerivedChartDialogStartTest, PairsShowGlyphsAndTheBaseChartIsDescribedAsThePickersDescribeIt) {
  MainWindow& w = StartWithChart("Ada Pairs");
  // F6, Harmonic Arc Transform: each pair is glyph, blank, abbreviation, " - ", the same of the other.
  w.Action("ChartHarmonic")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  const int arc = RowOf(methods, "Harmonic Arc Transform");
  ASSERT_GE(arc, 0);
  methods->setCurrentRow(arc);
  auto* pairs = dialog.findChild<QListWidget*>("lstPairs");
  ASSERT_TRUE(pairs->isVisible());
  ASSERT_GT(pairs->count(), 10);
  auto point = [](int p) { return GlyphText(Glyphs().Point(p)) + " " + Q(PointAbbreviation(p)); };
  int unlike = 0;
  for (int row = 0; row < pairs->count(); ++row) {
    // Each row carries its two points in one number, the first times 100 plus the second: 203
    // stands for points 2 and 3. The text is checked against this code, so a row whose text and
    // data disagree is caught as well.
    const int code = pairs->item(row)->data(Qt::UserRole).toInt();
    const QString expected = point(code / 100) + " - " + point(code % 100);
    // The count rises only for rows that differ, since && skips the right side otherwise, and the
    // first such row alone is printed. A fault common to the whole list then gives one readable
    // message plus the total check below.
    if (pairs->item(row)->text() != expected && unlike++ == 0)
      ADD_FAILURE() << "line " << row << ": " << pairs->item(row)->text().toStdString() << ", not "
                    << expected.toStdString();
  }
  EXPECT_EQ(unlike, 0);
  EXPECT_EQ(pairs->item(0)->text().left(2), QString(QChar(0x263D)) + " ");  // the Moon's glyph leads
  test::Screenshot(dialog, "last_departures_a_pairs.png");
  dialog.findChild<QPushButton*>("CancelButton")->click();

  // F4 with the natal chart: the details box holds the chart's description and settings caption,
  // drawn as the dynamic selection draws them, not three plain lines.
  w.Action("ChartProgressed")->trigger();
  ASSERT_TRUE(dialog.isVisible());
  auto* details = dialog.findChild<QLabel*>("Window");
  ASSERT_NE(details, nullptr);
  // A QLabel holds either text or a picture, so empty text together with a non-null pixmap shows
  // that the details were drawn. The words cannot be read out of a pixmap; the accessible
  // description carries them and is compared further down.
  EXPECT_TRUE(details->text().isEmpty()) << details->text().toStdString();
  EXPECT_FALSE(details->pixmap().isNull());
  // This picture is filled just to collect its lines. The description goes in first and the
  // caption second, and both add to the same list, so the order of the two calls decides the order
  // of the expected text.
  TextPicture expected(nullptr, 0, 0, 1000, 1000);
  DescribeChartForList(expected, CurrentChart(), kAlignLeft, true, false, kBlockTop);
  ChartDetailsCaption(expected, CurrentChart(), kAlignLeft, 0);
  QStringList lines;
  for (const TextPicture::Line& line : expected.Lines()) lines << Q(line.Text);
  // Guards the comparison below: two empty texts would also be equal. It also makes the reads of
  // the first and last line valid.
  ASSERT_GE(lines.size(), 8);
  EXPECT_TRUE(expected.Lines()[0].Bold);
  EXPECT_EQ(details->accessibleDescription(), lines.join('\n'));
  for (const char* part : {"Ada Pairs", "Natal Chart (1)", "Geocentric", "Tropical", "Placidus"})
    EXPECT_TRUE(details->accessibleDescription().contains(part)) << part;
  // The whole description fits in the box.
  QApplication::processEvents();
  // Y of the last line is cut to a whole number and two pixels are allowed: for a Y of 150.7, a
  // box 148 high still passes. The events are processed first so that the layout has settled.
  EXPECT_GE(details->contentsRect().height() + 2, static_cast<int>(expected.Lines().back().Y));
  test::Screenshot(dialog, "last_departures_a_base_details.png");
  dialog.findChild<QPushButton*>("CancelButton")->click();
}

// ---- The return position typed in the advanced return options ----

class LastDeparturesAReturnPositionStartTest : public LastDeparturesAStart {
 protected:
  // Goes from the main window's command to the advanced entry in the method list, whose choice
  // turns the OK button into "&Options...", and clicks it. Gives null, with a failure already
  // recorded, when no options window is visible, so callers must check the result.
  ReturnOptionsWindow* OpenOptions(MainWindow& w) {
    w.Action("ChartReturn")->trigger();
    SubsidiaryDialog& dialog = SubsidEntry();
    EXPECT_TRUE(dialog.isVisible());
    auto* methods = dialog.findChild<QListWidget*>("MethodList");
    const int advanced = RowOf(methods, "Advanced & Ingress...");
    EXPECT_GE(advanced, 0);
    methods->setCurrentRow(advanced);
    auto* ok = dialog.findChild<QPushButton*>("OKButton");
    EXPECT_EQ(ok->text(), "&Options...");
    ok->click();
    // The options window stands beside the others, shown without a modal loop.
    ReturnOptionsWindow* options = nullptr;
    // The window is found by its object name among the visible top-level widgets, and the cast
    // rests on that name alone: another visible window called "Returns" would be taken for it.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "Returns" && top->isVisible()) options = static_cast<ReturnOptionsWindow*>(top);
    EXPECT_NE(options, nullptr);
    if (options) EXPECT_TRUE(options->isVisible());
    return options;
  }
};

TEST_F(LastDeparturesAReturnPositionStartTest, ATypedPositionIsReadRewrittenAndRemembered) {
  MainWindow& w = StartWithChart("Ada Returns");
  ReturnOptionsWindow* options = OpenOptions(w);
  ASSERT_NE(options, nullptr);
  auto* positions = options->findChild<QComboBox*>("Positions");
  ASSERT_NE(positions, nullptr);
  ASSERT_EQ(positions->count(), 12);
  // A fresh home: the starts of the twelve signs, Aries first.
  EXPECT_EQ(positions->itemText(0), Q(FormatZodiacPosSecs(0)));
  EXPECT_EQ(positions->itemText(11), Q(FormatZodiacPosSecs(330)));
  options->findChild<QRadioButton*>("OptionUserPosition")->click();
  ASSERT_TRUE(positions->isEnabled());

  struct Typed {
    const char* text;
    double value;     // what the box then reads
    int messages;     // boxes shown on leaving
  };
  // The order of the cases counts, as each position moves to the top of a list of twelve. It
  // starts 0, 30, 60, 90 and so on. "60" gives 60, 0, 30; the unreadable "xyz" shows one message
  // and counts as 0, giving 0, 60, 30; "15 Le 30" is 120 + 15 + 0.5 = 135.5 and gives 135.5, 0,
  // 60, 30, with an old entry dropped to keep twelve.
  const Typed cases[] = {{"60", 60.0, 0}, {"xyz", 0.0, 1}, {"15 Le 30", 135.5, 0}};
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.text);
    // Emptied for each case, so the count below covers this entry alone and not the message left
    // by "xyz".
    boxes_->shown.clear();
    TypeInto(positions, c.text);
    EXPECT_EQ(static_cast<int>(boxes_->shown.size()), c.messages);
    if (c.messages > 0 && !boxes_->shown.empty()) EXPECT_EQ(boxes_->shown[0].title, "Error in Angle");
    EXPECT_EQ(positions->currentText(), Q(FormatZodiacPosSecs(c.value)));
    EXPECT_EQ(positions->itemText(0), Q(FormatZodiacPosSecs(c.value)));
    EXPECT_EQ(positions->count(), 12);
  }
  // Leaving the same position again changes nothing.
  TypeInto(positions, Q(FormatZodiacPosSecs(135.5)));
  EXPECT_EQ(positions->itemText(1), Q(FormatZodiacPosSecs(0)));
  EXPECT_EQ(positions->itemText(2), Q(FormatZodiacPosSecs(60)));
  EXPECT_EQ(positions->itemText(3), Q(FormatZodiacPosSecs(30)));  // 0 moved up, not listed twice
  test::Screenshot(*options, "last_departures_a_return_position.png");

  // Cancel and open again: the list is as it was left.
  options->findChild<QPushButton*>("CancelButton")->click();
  EXPECT_FALSE(options->isVisible());
  ReturnOptionsWindow* again = OpenOptions(w);
  // The positions box was found in the first window. This check that the same window has come back
  // is what lets the old pointer be used below.
  ASSERT_EQ(again, options);
  EXPECT_EQ(positions->itemText(0), Q(FormatZodiacPosSecs(135.5)));
  EXPECT_EQ(positions->itemText(2), Q(FormatZodiacPosSecs(60)));
  again->findChild<QPushButton*>("CancelButton")->click();

  // The program's end keeps them in the settings, most recent first.
  ReleaseRunWindows();
  // The filler is no position at all. With 0 as filler, the check of the second entry, which
  // expects 0, would pass even if nothing had been read.
  std::vector<double> kept(12, -999);
  ReadIniNumArray("Returns", "UserPos", kept);
  EXPECT_DOUBLE_EQ(kept[0], 135.5);
  EXPECT_DOUBLE_EQ(kept[1], 0.0);
  EXPECT_DOUBLE_EQ(kept[2], 60.0);
  EXPECT_DOUBLE_EQ(kept[3], 30.0);
}

// ---- The preview's state labels ----

class LastDeparturesAPreviewStateStartTest : public LastDeparturesAStart {};

// The chart list grows as the test goes: 1 is the cast chart, 2 the eclipse chart, 3 the harmonic
// chart. The counts are asserted after each OK, because the labels describe the current chart and
// would otherwise be read for the wrong one.
TEST_F(LastDeparturesAPreviewStateStartTest, ANeverSavedChartReadsNotSavedAndCannotHaveEventsIsDarkRed) {
  MainWindow& w = StartWithChart("Ada State");
  auto* saved = w.findChild<QLabel*>("lblSaved");
  auto* events = w.findChild<QLabel*>("lblEvents");
  ASSERT_TRUE(saved && events);
  const QColor dark_red(128, 0, 0);

  // F11, Eclipses (List): the chart picked from the list was never saved.
  w.Action("ChartPhase")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  const int eclipses = RowOf(methods, "Eclipses (List)");
  ASSERT_GE(eclipses, 0);
  methods->setCurrentRow(eclipses);
  dialog.findChild<QLineEdit*>("ReturnNumber")->setText("5");
  dialog.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
  dialog.findChild<QLineEdit*>("ChartTime")->setText("12:00");
  dialog.findChild<QLineEdit*>("TimezoneEntry")->setText("GMT");
  // Takes the place of the user in the list of found eclipses: marks the first row and accepts. It
  // has to be set before OK is clicked, since the choice is made during that click, and it is
  // removed right after.
  ReturnSelectWindow::Runner() = [](ReturnSelectWindow& choice) {
    QListWidget* list = choice.List();
    list->clearSelection();
    if (list->count() > 0) list->item(0)->setSelected(true);
    return static_cast<int>(QDialog::Accepted);
  };
  dialog.findChild<QPushButton*>("OKButton")->click();
  ReturnSelectWindow::Runner() = {};
  ASSERT_EQ(w.GetChartCount(), 2);
  ASSERT_EQ(saved->text(), "Not Saved");
  // Kept to prove that the toggle really changed the chart. Without that, an unchanged "Not Saved"
  // would show nothing about what toggling does to the label.
  const int zodiac = ChartTable(CurrentChart()).Record.Zodiac;

  // Chart > Edit > Toggle Chart Zodiac: still a chart never saved.
  w.Action("ChartToggleZodiac")->trigger();
  ASSERT_NE(ChartTable(CurrentChart()).Record.Zodiac, zodiac);
  EXPECT_EQ(saved->text(), "Not Saved");
  EXPECT_EQ(saved->palette().color(QPalette::WindowText), dark_red);
  test::Screenshot(w, "last_departures_a_not_saved.png");

  // F6, Harmonic Chart, OK: a harmonic chart cannot have events, in dark red.
  w.SelectSingleChart(1);
  w.Action("ChartHarmonic")->trigger();
  ASSERT_TRUE(dialog.isVisible());
  const int harmonic = RowOf(methods, "Harmonic Chart");
  ASSERT_GE(harmonic, 0);
  methods->setCurrentRow(harmonic);
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 3);
  EXPECT_EQ(events->text(), "Cannot Have Events");
  EXPECT_EQ(events->palette().color(QPalette::WindowText), dark_red);
  test::Screenshot(w, "last_departures_a_cannot_have_events.png");
}

// ---- The animated multi-wheels ----

class LastDeparturesAAnimateWheelsStartTest : public LastDeparturesAStart {};

// One animation window serves all three rounds, so each round closes it and the next opens it with
// another number of wheels. The innermost entry must be the fixed original chart and the outermost
// a moving one made from the same chart.
TEST_F(LastDeparturesAAnimateWheelsStartTest, EachMultiWheelKeepsTheChartInsideAndAnimatesItsTransits) {
  MainWindow& w = StartWithChart("Ada Wheels");
  const int id = ChartTable(CurrentChart()).ChartId;
  struct Case {
    const char* item;
    int wheels;
  };
  for (const Case& c : {Case{"Animate2", 2}, Case{"Animate3", 3}, Case{"Animate4", 4}}) {
    SCOPED_TRACE(c.item);
    w.SelectSingleChart(1);
    w.Action(c.item)->trigger();
    AnimationWindow& anim = AnimationWindowInstance();
    ASSERT_TRUE(anim.isVisible());
    // Halted before the entries are read, so that they do not move on while the checks run.
    anim.StopAnimation();
    ASSERT_EQ(AnimChartCount(), c.wheels);
    EXPECT_TRUE(AnimCharts()[0].Fixed);
    EXPECT_EQ(AnimCharts()[0].Method, 0);
    EXPECT_EQ(AnimCharts()[0].ChartId, id);
    // Entries count from 0 at the innermost wheel: with "Animate3" there are three, and the outer
    // one is at index 2.
    const std::size_t outer_wheel = static_cast<std::size_t>(c.wheels - 1);
    EXPECT_FALSE(AnimCharts()[outer_wheel].Fixed);
    EXPECT_EQ(AnimCharts()[outer_wheel].Method, 12);  // transits
    EXPECT_EQ(AnimCharts()[outer_wheel].ChartId, id);
    // Charts...: the outer wheel is listed as the chart's transits.
    bool seen = false;
    // Called with the selection dialog while the click on btnCharts is still being handled; reject
    // closes it without a choice. The checks inside would be silently skipped if it were never
    // called, which is why seen is tested after the click. It holds references to locals of this
    // round and so is removed before the round ends.
    SetAnimationChartSelectionObserver([&](AnimationChartSelection& d) {
      seen = true;
      EXPECT_EQ(d.WheelList()->count(), c.wheels);
      // Guards the item lookup, which gives null in Qt for a row beyond the end of the list.
      if (d.WheelList()->count() == c.wheels) {
        const QString outer = d.WheelList()->item(c.wheels - 1)->text();
        EXPECT_NE(outer.indexOf("Transits"), -1) << outer.toStdString();
        EXPECT_EQ(outer.indexOf("Event of"), -1) << outer.toStdString();
      }
      d.reject();
    });
    anim.findChild<QPushButton*>("btnCharts")->click();
    EXPECT_TRUE(seen);
    SetAnimationChartSelectionObserver({});
    anim.close();
  }
}

// ---- The dial pointer in copies and prints of a shown page ----

class LastDeparturesAPointerInCopiesStartTest : public LastDeparturesAStart {
 protected:
  // A point inside the wheel, a third of the inner radius from the centre along y. Wheel measures
  // are in image pixels while clicks are in logical ones, hence the division: centre 400, 300,
  // radius 90 and ratio 2 give 200, 165.
  static QPointF Hub(const DisplayedWheel& w, qreal dpr) {
    return QPointF(w.CentreX / dpr, (w.CentreY + w.InnerRadius / 3.0) / dpr);
  }
};

TEST_F(LastDeparturesAPointerInCopiesStartTest, SvgPdfAndPrintShowThePointerWhereTheUserLeftIt) {
  const std::string printed = home() + "printed.pdf";
  ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ProgramPrinter().setOutputFileName(Q(printed));
  MainWindow& w = StartWithChart("Ada Pointer");
  const int id = ChartTable(CurrentChart()).ChartId;
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  view.resize(900, 700);
  // Set before the page is shown, so that the wheel is drawn in this mode; TearDown sets it back
  // to 0.
  WheelOrDial() = 1;
  ASSERT_TRUE(view.ShowChartsOnPage(FolderPath(kFolderProgram) + "dial.pag", {id}));
  const int e = view.ShownEntry();
  ASSERT_GE(DisplayedPage(e)->PageWheelCount, 1);
  ASSERT_EQ(view.ClickPicture(Hub(DisplayedPage(e)->PageWheels[0], view.EntryImage(e).devicePixelRatio())).Kind, 7);
  view.ReleasePicture();
  ASSERT_TRUE(view.DialPanelVisible());
  // The pointer turned to 75°09' by its stepper: by degrees, then by minutes.
  view.PointerStepMode() = 0;
  const double start = DisplayedPage(e)->PageWheels[0].PointerPosition;
  // Whole-degree steps from wherever the pointer starts: from 0 it takes 75. A start with a
  // fraction would keep that fraction, as 0.3 would end at 75.3, and the exact check after the
  // nine minute steps would fail.
  const int degrees = static_cast<int>(std::lround(75.0 - start));
  for (int i = 0; i < degrees; ++i) view.StepPointer(true);
  QAction* by_minute = view.PointerMenu()->findChild<QAction*>("mnuPtr1");
  ASSERT_NE(by_minute, nullptr);
  by_minute->trigger();
  for (int i = 0; i < 9; ++i) view.StepPointer(true);
  ASSERT_NEAR(DisplayedPage(e)->PageWheels[0].PointerPosition, 75.0 + 9.0 / 60.0, 1e-6);
  const QString shown = QString("75") + QChar(0x00B0) + "09";
  // Looked for at the start of a text and not anywhere within it, since "20°00" also contains
  // "0°00". The PDF checks search one long text, so they look for the turned position alone.
  const QString unturned = QString("0") + QChar(0x00B0) + "00";

  std::string error;
  ASSERT_TRUE(view.SaveImageAs(home() + "copy.svg", error)) << error;
  bool in_svg = false, zero_in_svg = false;
  for (const auto& [text, y] : SvgTexts(home() + "copy.svg")) {
    if (text.startsWith(shown)) in_svg = true;
    if (text.startsWith(unturned)) zero_in_svg = true;
  }
  EXPECT_TRUE(in_svg);
  EXPECT_FALSE(zero_in_svg);

  ASSERT_TRUE(view.SaveImageAs(home() + "copy.pdf", error)) << error;
  const QString pdf = PdfText(home() + "copy.pdf");
  EXPECT_TRUE(pdf.contains(shown)) << pdf.toStdString();

  // Set up ahead of the click, which blocks while the print window is open. The printed file is
  // looked for directly after the click returns.
  WhenPrintDialogShows([](PrintWait& d) { d.findChild<QPushButton*>("OKButton")->click(); });
  QPushButton* print = view.findChild<QPushButton*>("PrintButton");
  ASSERT_TRUE(print->isEnabled());
  print->click();
  ASSERT_TRUE(QFile::exists(Q(printed)));
  const QString paper = PdfText(printed);
  EXPECT_TRUE(paper.contains(shown)) << paper.toStdString();

  // The screen's picture and its pointer are as they were.
  EXPECT_NEAR(DisplayedPage(e)->PageWheels[0].PointerPosition, 75.0 + 9.0 / 60.0, 1e-6);
  EXPECT_EQ(view.ShownEntry(), e);
  test::Screenshot(view, "last_departures_a_pointer.png");
}

// ---- Bottom-up text objects ----

class LastDeparturesABottomUpTextStartTest : public LastDeparturesAStart {};

TEST_F(LastDeparturesABottomUpTextStartTest, BottomUpObjectsWriteTheirFirstLineLowest) {
  MainWindow& w = StartWithChart("Ada Upward");
  const int id = ChartTable(CurrentChart()).ChartId;
  MainSettings().DoCompliments = true;
  MainSettings().MFCaptions = true;
  MainSettings().Compliments = {"Compliments one", "", "", "Compliments four", "", ""};

  // A copy of "uni" with its chart details reversed and a reversed compliments object.
  std::shared_ptr<PageClass> page = ReadPageFile(FolderPath(kFolderProgram) + "uni.pag", -1, true);
  ASSERT_TRUE(page);
  bool details = false;
  // Formats and objects count from 1. The compliments object is added after the inner loop has
  // ended, so the loop does not visit it, and each format gets one.
  for (int f = 1; f <= page->NumFormats(); ++f) {
    std::shared_ptr<PageFormat> format = page->GetFormat(f);
    for (int i = 1; i <= format->NumObjects(); ++i) {
      std::shared_ptr<PageObject> o = format->Object(i);
      if (o && o->ObjectClassID() == 9 && o->ChartNum(1) == 1) {
        o->SetTextBottomUp(true);
        details = true;
      }
    }
    auto compliments = std::make_shared<PageObject>();
    const PageObjectClass* type = PageObjectTypes().Class(11);
    ASSERT_NE(type, nullptr);
    compliments->InitFromType(*type);
    compliments->SetOrigin(1, 0.6f);
    compliments->SetOrigin(2, 0.75f);
    compliments->SetLength(1, 0.38f);
    compliments->SetLength(2, 0.2f);
    compliments->SetTextBottomUp(true);
    format->AddObject(compliments);
  }
  // If no details object had been found and reversed, the page would still be drawn, but the order
  // checked below would not be that of a reversed object.
  ASSERT_TRUE(details);
  // The view opens pages from files, so the changed page has to be written first. The new name and
  // folder leave the program's own uni.pag as it was.
  const std::string copy = FolderPath(kFolderPages) + "uniup.pag";
  ASSERT_TRUE(WritePageFile(copy, *page));

  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  view.resize(900, 700);
  ASSERT_TRUE(view.ShowChartsOnPage(copy, {id}));
  std::string error;
  ASSERT_TRUE(view.SaveImageAs(home() + "up.svg", error)) << error;
  // The y values are gathered under their text, so a text drawn twice shows up as two entries and
  // fails the size checks, and a text never drawn gives an empty list.
  std::map<QString, std::vector<double>> ys;
  for (const auto& [text, y] : SvgTexts(home() + "up.svg")) ys[text].push_back(y);
  test::Screenshot(view, "last_departures_a_bottom_up.png");

  struct Pair {
    // The first line is matched in full, the later one by its beginning, as the details may write
    // more after "Natal Chart", such as a chart number.
    const char* what;
    QString first, later;  // line 1 and a line the object writes after it
  };
  const Pair pairs[] = {{"chart details", "Ada Upward", "Natal Chart"},
                        {"compliments", "Compliments one", "Compliments four"}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    ASSERT_EQ(ys[p.first].size(), 1u) << p.first.toStdString();
    std::vector<double> later;
    for (const auto& [text, y] : ys)
      if (text.startsWith(p.later)) later.insert(later.end(), y.begin(), y.end());
    ASSERT_EQ(later.size(), 1u) << p.later.toStdString();
    // Upwards from the bottom edge: the first line is the lowest.
    EXPECT_GT(ys[p.first][0], later[0]);
  }
  // Line 4 of the compliments stands directly above line 1: the empty lines take no room.
  const double gap = ys["Compliments one"][0] - ys["Compliments four"][0];
  EXPECT_GT(gap, 0.0);
  EXPECT_LT(gap, 40.0);
}

// ---- The full grid under a filter ----

class LastDeparturesAFullGridStartTest : public LastDeparturesAStart {};

// Takes the grid's cells before the filter as the reference, works out each orb independently,
// applies the filter through its dialog and compares the two halves of the grid with the
// reference. Cells on the diagonal are left out of the filtered comparison.
TEST_F(LastDeparturesAFullGridStartTest, CellsAboveTheDiagonalShowEveryAspectBelowItTheFilteredOnes) {
  MainWindow& w = StartWithChart("Ada Grid");
  const int id = ChartTable(CurrentChart()).ChartId;
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  view.resize(900, 700);
  ASSERT_TRUE(view.ShowChartsOnPage(FolderPath(kFolderProgram) + "grid.pag", {id}));
  const int e = view.ShownEntry();
  // Unfiltered, the grid is symmetric: what it shows is what the reports find.
  const std::vector<std::int16_t> open = DisplayedPage(e)->PageGrids[0].CellAspects;
  const std::size_t n = DisplayedPage(e)->PageGrids[0].ColumnPoints.size();
  ASSERT_EQ(open.size(), n * n);
  const int slot = GetChartSlot(id);
  AspectTestOptions report;
  report.Kind = kOrbNatal;
  std::vector<float> orbs(n * n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      EXPECT_EQ(open[i * n + j], open[j * n + i]) << "column " << i << " row " << j;
      const GridRecord& g = DisplayedPage(e)->PageGrids[0];
      orbs[i * n + j] = FindAspectWithSet(AspectTables().Active, slot, slot, g.ColumnPoints[i], g.RowPoints[j], report).Orb;
    }
  }

  // Aspect Highlighting & Filtering: by absolute maximum orb, 3°00', applied.
  view.findChild<QAction*>("mnuAspectHighlighting")->trigger();
  auto* dialog = view.findChild<AspectHighlightDialog*>();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QRadioButton*>("optFilter3")->click();
  TypeInto(dialog->findChild<QLineEdit*>("txtMaxOrb"), "3");
  dialog->findChild<QPushButton*>("btnApply")->click();
  ASSERT_EQ(AspectFilter().Algorithm, 3);
  ASSERT_NEAR(AspectFilter().MaxOrb, 3.0, 1e-6);
  test::Screenshot(view, "last_departures_a_grid.png");

  // (Read before the dialog closes: closing may switch filtering off again.)
  const GridRecord& grid = DisplayedPage(e)->PageGrids[0];
  ASSERT_EQ(grid.CellAspects.size(), n * n);
  int removed = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const int shown = grid.CellAspects[i * n + j];
      // A column number greater than the row number lies above the diagonal: column 5, row 2 is
      // above it, column 2, row 5 below.
      if (j < i) {
        // Above the diagonal: every aspect, unfiltered.
        EXPECT_EQ(shown, open[i * n + j]) << "column " << grid.ColumnPoints[i] << " row " << grid.RowPoints[j];
      } else if (j > i) {
        // Below it: the filter's choice among them.
        if (shown != 0) EXPECT_EQ(shown, open[i * n + j]);
        if (open[i * n + j] != 0 && shown == 0) {
          ++removed;
          // Orbs can be negative, hence the absolute value, and 0.02 is allowed for rounding at
          // the limit. A removed aspect with an orb of -3.5 is right; one with 2.5 fails.
          EXPECT_GE(std::abs(orbs[i * n + j]), 3.0f - 0.02f) << "column " << i << " row " << j;
        }
      }
    }
  }
  // Without this, a filter that removed nothing would pass all the checks in the loop.
  EXPECT_GT(removed, 0);  // the chart has aspects wider than the filter's orb
  dialog->close();
}

}  // namespace
}  // namespace hy
