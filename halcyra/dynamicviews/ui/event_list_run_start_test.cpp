// The event list while a report runs and after it, as a user meets it: the real start-up on a fresh
// HALCYRA_HOME, charts cast through Chart > New, Dynamic > Transits & Progressions and its "&View":
// the lines that come in while the run stores them, the sort box during the run, the summary of an
// event sized to what it shows, the widths of chosen columns, and the layout a merged report leaves
// behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_columns_dialog.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamic/ui/dynamic_line_drawing.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/foundation/settings_files.h"

namespace hy {
namespace {

class DeepLookBEventList : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    InstallDynamicWindows();
  }
  void TearDown() override {
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
    TimeMapOpener() = nullptr;
    DynamicSelectionOpener() = nullptr;
    DynamicSelectionHider() = nullptr;
    DynamicInterpsReporter() = nullptr;
    ProgramRunTest::TearDown();
  }
  // The program started and the charts cast through Chart > New, all at the default place.
  void StartWithCharts(const std::vector<QString>& names) {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    for (const QString& name : names) test::CastThroughChartNew(*window_, {name, "1 Jan 2000", "12:00", "GMT 0:00"});
    ASSERT_EQ(window_->GetChartCount(), static_cast<int>(names.size()));
  }
  // Dynamic > Transits & Progressions: transits to the radix of the chart at list row `chart`, at the
  // natal place, from 1 Jan 2025 for `period` months or years, merged with the last report or not.
  DynamicEntryDialog* AskForTransits(int chart, const QString& period, bool years, bool merge = false) {
    window_->Action("DynTransits")->trigger();
    DynamicEntryDialog* dialog = DynamicEntryInstance();
    if (!dialog || !dialog->isVisible()) return nullptr;
    dialog->ChartList()->setCurrentRow(chart);
    for (int i = 1; i <= 17; ++i) dialog->CheckDyn(i)->setChecked(i == 1);
    dialog->OptionNatal()->setChecked(true);
    dialog->ChartDate()->setText("1 Jan 2025");
    dialog->Period()->setText(period);
    (years ? dialog->OptionYear() : dialog->OptionMonth())->setChecked(true);
    dialog->Merge()->setChecked(merge);
    return dialog;
  }
  static QString Headings(DynamicEventsWindow& events) {
    return static_cast<DynamicHeadingsBar*>(events.ColumnHeader())->text();
  }
  // A right click on the event list's column titles, and `act` done in the chooser it opens.
  static bool ChooseColumns(DynamicEventsWindow& events, const std::function<void(DynamicColumnsDialog&)>& act) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* chooser = dynamic_cast<DynamicColumnsDialog*>(QApplication::activeModalWidget());
      if (!chooser) return;
      shown = true;
      act(*chooser);
      if (chooser->isVisible()) chooser->reject();
    });
    QWidget* header = events.ColumnHeader();
    QTest::mouseClick(header, Qt::RightButton, Qt::NoModifier, QPoint(header->width() / 2, header->height() / 2));
    return shown;
  }
};

// The default columns of an ordinary report.
const char kDefaultHeadings[] = "P1 (H) Asp P2 (H) EXL Type Date Time Zone Age Pos1 Pos2";

// The event list's own line drawing, counting the event lines it draws while a run goes on.
class CountingLineDelegate : public DynamicLineDelegate {
 public:
  using DynamicLineDelegate::DynamicLineDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    DynamicEventsWindow* w = DynamicEventsWindowInstance();
    if (w && w->Running() && index.data(Qt::UserRole).toInt() > 0) ++drawn_while_running;
    DynamicLineDelegate::paint(painter, option, index);
  }
  mutable int drawn_while_running = 0;
};

// While the run stores its events, they come into the list as the window system gets its turn, in
// the order found, and are drawn there; the sort box chooses nothing. At the end the list is
// sorted by the saved key, shown again in the box.
TEST_F(DeepLookBEventList, LinesComeInWhileTheRunStoresThemAndTheSortBoxChoosesNone) {
  ASSERT_NO_FATAL_FAILURE(StartWithCharts({"Runner"}));
  DynamicEntryDialog* dialog = AskForTransits(0, "3", false);
  ASSERT_NE(dialog, nullptr);
  dialog->OKButton()->click();
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  ASSERT_FALSE(events->Running());
  // "Position 1" chosen for this report, then New Report and a longer one.
  const int position1 = events->SortBox()->findText("Position 1");
  ASSERT_GE(position1, 0);
  events->SortBox()->setCurrentIndex(position1);
  events->SortBox()->activated(position1);
  events->NewButton()->click();
  dialog = AskForTransits(0, "1", true);
  ASSERT_NE(dialog, nullptr);

  // What the window shows each time the run lets the window system in.
  struct Seen {
    int stored = 0;
    QStringList lines;
    std::vector<int> events;
    int sort_index = 0;
    QString sort_text;
  };
  std::vector<Seen> seen;
  auto* lines_drawn = new CountingLineDelegate(events->List());
  events->List()->setItemDelegate(lines_drawn);
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    DynamicEventsWindow* w = DynamicEventsWindowInstance();
    if (!w || !w->Running()) return;
    Seen s;
    s.stored = DynamicReport(0).TranEvents();
    for (int i = 0; i < w->List()->count(); ++i) {
      s.lines << w->List()->item(i)->text();
      s.events.push_back(w->List()->item(i)->data(Qt::UserRole).toInt());
    }
    s.sort_index = w->SortBox()->currentIndex();
    s.sort_text = w->SortBox()->currentText();
    seen.push_back(s);
  });
  watch.start();
  dialog->OKButton()->click();
  watch.stop();
  ASSERT_FALSE(events->Running());

  DynamicReportClass& report = DynamicReport(0);
  int with_lines = 0;
  for (const Seen& s : seen) {
    EXPECT_EQ(s.sort_index, -1) << "the sort box during the run";
    EXPECT_EQ(s.sort_text, QString());
    // The events stored before the window system's last turn are listed, in the order stored, as
    // their lines read.
    ASSERT_LE(s.lines.size(), s.stored);
    for (int i = 0; i < s.lines.size(); ++i) {
      EXPECT_EQ(s.events[static_cast<std::size_t>(i)], i + 1);
      EXPECT_EQ(s.lines[i], DynamicLineText(report, i + 1)) << i + 1;
    }
    with_lines += !s.lines.isEmpty();
  }
  EXPECT_GT(with_lines, 0) << "the list stayed empty while the run stored its events";
  EXPECT_GT(lines_drawn->drawn_while_running, 0) << "no line was drawn while the run went on";
  EXPECT_EQ(events->SortBox()->currentIndex(), position1);
  EXPECT_EQ(events->List()->count(), report.TranLines());
  EXPECT_EQ(events->RunState()->text(), "Finished");
}

// Item Info: the summary window is as high as the transit it shows, its line box as high as the lines
// in it: a short transit gets a low window, a long one a higher one, by the height of the lines it
// has more. The time map opens the same window.
TEST_F(DeepLookBEventList, ItemSummaryIsAsHighAsTheLinesItShows) {
  ASSERT_NO_FATAL_FAILURE(StartWithCharts({"Summary"}));
  DynamicEntryDialog* dialog = AskForTransits(0, "1", true);
  ASSERT_NE(dialog, nullptr);
  dialog->OKButton()->click();
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranLines(), 20);

  // The display line of the first exact hit whose group has `rows` summary lines (at least `rows`
  // when `or_more`).
  auto line_with = [&](std::size_t rows, bool or_more) {
    for (int line = 1; line <= report.TranLines(); ++line) {
      const int e = report.TrIndex(line);
      if (e <= 0 || report.Event(e).TrEventSym != 'X') continue;
      report.InitTranUsed();
      const std::size_t n = EventDetails(report, e, true, false).size();
      if (n == rows || (or_more && n > rows)) return line;
    }
    return 0;
  };
  struct Shown {
    int rows = 0, lines_height = 0, box_height = 0, box_bottom = 0, ok_top = 0, ok_bottom = 0, window_height = 0;
    int scroll_max = -1;
  };
  auto summary_of = [&](int line) {
    Shown shown;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box || box->objectName() != "DynInfo") return;
      look.stop();
      auto* lines = box->findChild<QListWidget*>("ReportBox");
      QWidget* ok = box->findChild<QWidget*>("OKButton");
      if (lines && ok) {
        shown.rows = lines->count();
        for (int i = 0; i < lines->count(); ++i) shown.lines_height += lines->visualItemRect(lines->item(i)).height();
        shown.box_height = lines->viewport()->height();
        shown.box_bottom = lines->mapTo(box, QPoint(0, lines->height())).y();
        shown.ok_top = ok->mapTo(box, QPoint(0, 0)).y();
        shown.ok_bottom = ok->mapTo(box, QPoint(0, ok->height())).y();
        shown.window_height = box->height();
        shown.scroll_max = lines->verticalScrollBar()->maximum();
      }
      box->accept();
    });
    look.start();
    events->List()->setCurrentRow(line - 1);
    events->InfoButton()->click();
    return shown;
  };

  const int short_line = line_with(3, false);
  const int long_line = line_with(5, true);
  ASSERT_GT(short_line, 0) << "a transit of three lines";
  ASSERT_GT(long_line, 0) << "a transit of five lines or more";
  const Shown low = summary_of(short_line);
  const Shown high = summary_of(long_line);
  for (const Shown* s : {&low, &high}) {
    ASSERT_GT(s->rows, 0) << "no summary shown";
    // Every line in view, with no more than a few pixels below the last.
    EXPECT_EQ(s->scroll_max, 0);
    EXPECT_GE(s->box_height, s->lines_height);
    EXPECT_LE(s->box_height, s->lines_height + 8) << s->rows << " lines";
    // OK right under the line box, and the window ending right under OK.
    EXPECT_LE(s->ok_top - s->box_bottom, 16) << s->rows << " lines";
    EXPECT_LE(s->window_height - s->ok_bottom, 16) << s->rows << " lines";
  }
  EXPECT_GT(high.rows, low.rows);
  EXPECT_EQ(high.window_height - low.window_height, high.lines_height - low.lines_height);
}

// A column chosen in the chooser comes in at its type's own width: a point or a house 25 standard
// pixels, a position 60, an event type 30, the short time 40.
TEST_F(DeepLookBEventList, ChosenColumnsComeInAtTheirTypesWidths) {
  ASSERT_NO_FATAL_FAILURE(StartWithCharts({"Columns"}));
  DynamicEntryDialog* dialog = AskForTransits(0, "1", false);
  ASSERT_NE(dialog, nullptr);
  dialog->OKButton()->click();
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  ASSERT_EQ(Headings(*events), kDefaultHeadings);

  // "Point 1", the first hidden entry, moved up eleven times to the top, shown, OK.
  ASSERT_TRUE(ChooseColumns(*events, [](DynamicColumnsDialog& d) {
    const auto found = d.Columns()->findItems("Point 1", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    d.Columns()->setCurrentItem(found[0]);
    ASSERT_EQ(d.Columns()->currentRow(), 11);
    for (int i = 0; i < 11; ++i) d.UpButton()->click();
    ASSERT_EQ(d.Columns()->currentRow(), 0);
    d.ShowButton()->click();
    d.OKButton()->click();
  }));
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  ASSERT_EQ(layout.Cols[1].Type, 0);
  EXPECT_EQ(layout.Cols[2].Left - layout.Cols[1].Left, 25) << "\"P1\"";
  EXPECT_EQ(layout.Cols[3].Left - layout.Cols[2].Left, 48) << "\"P1 (H)\" keeps its width";

  // Each other type shown the same way joins at the right end with its own width.
  const std::map<std::string, int> widths = {{"House 1", 25}, {"Point 2", 25},      {"House 2", 25}, {"Type 1", 30},
                                             {"Type 2", 30},  {"Time (hh:mm)", 40}, {"Pos 1", 60},   {"D/R 1", 25},
                                             {"Pos 2", 60},   {"D/R 2", 25}};
  for (const auto& [name, width] : widths) {
    ASSERT_TRUE(ChooseColumns(*events, [name = name](DynamicColumnsDialog& d) {
      const auto found = d.Columns()->findItems(QString::fromStdString(name), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      d.Columns()->setCurrentItem(found[0]);
      d.ShowButton()->click();
      d.OKButton()->click();
    })) << name;
    const int last = layout.NumCols;
    EXPECT_EQ(layout.Cols[static_cast<std::size_t>(last + 1)].Left - layout.Cols[static_cast<std::size_t>(last)].Left,
              width)
        << name;
  }
}

// A merged report's columns (the chart column, a column added to them) go with the window into the
// merged report's section; the graphic ephemeris run after it changes nothing of that, and the next
// ordinary report has the default columns.
TEST_F(DeepLookBEventList, OrdinaryReportAfterAMergedOneHasTheDefaultColumns) {
  ASSERT_NO_FATAL_FAILURE(StartWithCharts({"One", "Two"}));
  DynamicEntryDialog* dialog = AskForTransits(0, "1", false);
  ASSERT_NE(dialog, nullptr);
  dialog->OKButton()->click();
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(Headings(*events), kDefaultHeadings);
  events->NewButton()->click();

  // Two merged with the report of One: the chart column; "Point 1" shown at the end.
  dialog = AskForTransits(1, "1", false, true);
  ASSERT_NE(dialog, nullptr);
  dialog->OKButton()->click();
  const QString merged = QString(kDefaultHeadings) + " Ch1";
  EXPECT_EQ(Headings(*events), merged);
  ASSERT_TRUE(ChooseColumns(*events, [](DynamicColumnsDialog& d) {
    const auto found = d.Columns()->findItems("Point 1", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    d.Columns()->setCurrentItem(found[0]);
    d.ShowButton()->click();
    d.OKButton()->click();
  }));
  EXPECT_EQ(Headings(*events), merged + " P1");
  events->QuitButton()->click();
  ASSERT_FALSE(events->isVisible());
  EXPECT_EQ(ReadIniNumber("Columns R", "ColTypes13", -1.0, DynamicColumnsFile()), 0);

  // The graphic ephemeris: View, Quit, the selection cancelled.
  window_->Action("DynEphemeris")->trigger();
  dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->ChartDate()->setText("1 Jan 2025");
  dialog->Period()->setText("1");
  dialog->OptionMonth()->setChecked(true);
  dialog->OKButton()->click();
  GraphicEphemerisWindow* ephemeris = GraphicEphemerisWindowInstance();
  ASSERT_NE(ephemeris, nullptr);
  ephemeris->QuitButton()->click();
  dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  if (dialog->isVisible()) dialog->findChild<QPushButton*>("CancelButton")->click();

  // An ordinary report of One.
  dialog = AskForTransits(0, "1", false, false);
  ASSERT_NE(dialog, nullptr);
  dialog->OKButton()->click();
  events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(Headings(*events), kDefaultHeadings);
  // The merged report's layout is still where the window left it.
  EXPECT_EQ(ReadIniNumber("Columns R", "ColTypes13", -1.0, DynamicColumnsFile()), 0);
  EXPECT_EQ(ReadIniNumber("Columns ", "ColTypes12", -1.0, DynamicColumnsFile()), -1);
}

}  // namespace
}  // namespace hy
