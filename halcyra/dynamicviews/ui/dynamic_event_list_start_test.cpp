// The event list of a year of transits as a user works through it: the real start-up on a fresh
// HALCYRA_HOME, a chart cast for London, Dynamic > Transits & Progressions with transits to the
// radix for 2025; the list's columns, a column hidden in the chooser and still hidden after the
// program is started again, a line deleted, bold text switched off, the interpretations written as
// a text document for the word processor, a second "&View" and a close during a run, New Report
// and Quit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QGroupBox>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <functional>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_columns_dialog.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamic/ui/dynamic_line_drawing.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/dynamicviews_install.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/interps_install.h"
#include "halcyra/interps/ui/interps_window.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

class DynamicEventListStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    ResetInterpFiles();
    // As the program's start-up installs them.
    InstallDynamicWindows();
    InstallInterpretations();
    SetUrlOpener([this](const QUrl& url) {
      opened_.push_back(url.toLocalFile().toStdString());
      return true;
    });
  }
  void TearDown() override {
    CloseWindows();
    SetUrlOpener({});
    DestroyInterpDocument();
    DestroyInterps();
    SetInterpretationOpener({});
    SetInterpretationCloser({});
    SetInterpsCommand({});
    SetReportFirdariaInterpsOpener({});
    SetSynastryInterpsOpener({});
    InterpretationHooks() = {};
    TimeMapOpener() = nullptr;
    DynamicSelectionOpener() = nullptr;
    DynamicSelectionHider() = nullptr;
    DynamicInterpsReporter() = nullptr;
    ResetInterpFiles();
    ProgramRunTest::TearDown();
  }
  static void CloseWindows() {
    delete DynamicEntryInstance();
    delete DynamicEventsWindowInstance();
  }
  // Starts the program and, unless it brings back the chart of the last run, casts 2000-01-01
  // 12:00 UT London through Chart > New.
  void StartAndCast() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
    if (window_->GetChartCount() == 1) return;
    SetAtlasModalRunner([](QDialog& dialog) {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      auto type = [&](const char* field, const QString& text) { dialog.findChild<QLineEdit*>(field)->setText(text); };
      type("ChartName", "Lena London");
      type("ChartDate", "1 Jan 2000");
      type("ChartTime", "12:00");
      type("TimezoneEntry", "GMT 0:00");
      type("Latitude", "51N30");
      type("Longitude", "0W07");
      dialog.findChild<QComboBox*>("Placename")->setEditText("London");
      type("Country", "England");
      dialog.findChild<QPushButton*>("OK_Command")->click();
      return 0;
    });
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
    ASSERT_EQ(window_->GetChartCount(), 1);
  }
  // Dynamic > Transits & Progressions: transits to the radix only, at the natal place, from 1 Jan
  // 2025 for `period` of `unit` (OptionYear / OptionMonth).
  DynamicEntryDialog* AskForTransits(const QString& period, bool years) {
    window_->Action("DynTransits")->trigger();
    DynamicEntryDialog* dialog = DynamicEntryInstance();
    if (!dialog || !dialog->isVisible()) return nullptr;
    for (int i = 1; i <= 17; ++i) dialog->CheckDyn(i)->setChecked(i == 1);
    dialog->OptionNatal()->setChecked(true);
    dialog->ChartDate()->setText("1 Jan 2025");
    dialog->Period()->setText(period);
    (years ? dialog->OptionYear() : dialog->OptionMonth())->setChecked(true);
    return dialog;
  }
  static QString Headings(DynamicEventsWindow& events) {
    return static_cast<DynamicHeadingsBar*>(events.ColumnHeader())->text();
  }
  static std::string FileText(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Cp1252ToUtf8(f.readAll().toStdString());
  }
  int MessagesTitled(const std::string& title) const {
    int n = 0;
    for (const auto& r : boxes_->shown)
      if (r.title == title) ++n;
    return n;
  }
  std::vector<std::string> opened_;
};

// Runs `act` on the column chooser once it is shown modally.
void WhenChooserShown(std::function<void(DynamicColumnsDialog&)> act, bool* shown) {
  QTimer::singleShot(0, [act, shown] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<DynamicColumnsDialog*>(w); d && d->isVisible()) {
        *shown = true;
        act(*d);
        if (d->isVisible()) d->reject();
        return;
      }
  });
}

TEST_F(DynamicEventListStartTest, AYearOfTransitsListedSortedTrimmedAndWrittenUp) {
  ASSERT_NO_FATAL_FAILURE(StartAndCast());
  DynamicEntryDialog* dialog = AskForTransits("1", true);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->UserPointsLabel()->text().toStdString(), PointSelections().UDPFileName);
  test::Screenshot(*dialog, "dynamic_entry_user_points.png");

  // "&View" pressed again while the run yields to the window system starts nothing: the dialog is
  // shut for the run and the run refuses a second start.
  bool during = false, second_ran = true, dialog_enabled = true, running = false;
  QString state_during;
  QTimer::singleShot(0, [&] {
    during = true;
    if (auto* state = DynamicEventsWindowInstance() ? DynamicEventsWindowInstance()->findChild<QLineEdit*>("Type") : nullptr)
      state_during = state->text();
    running = DynamicEventsWindowInstance() && DynamicEventsWindowInstance()->Running();
    dialog_enabled = dialog->isEnabled();
    dialog->OKButton()->click();
    second_ran = dialog->ViewReport();
  });
  dialog->OKButton()->click();
  ASSERT_TRUE(during);
  EXPECT_TRUE(running);
  EXPECT_FALSE(dialog_enabled);
  EXPECT_FALSE(second_ran);
  EXPECT_TRUE(dialog->isEnabled());
  DynamicEventsWindow* events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  EXPECT_FALSE(events->Running());
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranLines(), 5);
  EXPECT_EQ(Headings(*events), "P1 (H) Asp P2 (H) EXL Type Date Time Zone Age Pos1 Pos2");
  EXPECT_TRUE(events->ExportButton()->isEnabled());
  EXPECT_TRUE(events->NewButton()->isEnabled());
  EXPECT_EQ(events->QuitButton()->text(), "&Quit");
  // The run's state box names the pass while it runs and says when it is done; the panel's texts.
  EXPECT_FALSE(state_during.isEmpty());
  EXPECT_NE(state_during, "Finished");
  auto* state = events->findChild<QLineEdit*>("Type");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->text(), "Finished");
  EXPECT_TRUE(state->isReadOnly());
  EXPECT_EQ(events->findChild<QPushButton*>("CancelButton")->text(), "&Cancel");
  auto* style = events->findChild<QGroupBox*>("Frame3D2");
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->title(), "Report Style");
  for (const char* name : {"CheckGlyphs", "CheckColors", "CheckBold"})
    EXPECT_NE(style->findChild<QCheckBox*>(name), nullptr) << name;
  bool sort_label = false;
  for (QLabel* l : events->findChildren<QLabel*>()) sort_label = sort_label || l->text() == "Sort By";
  EXPECT_TRUE(sort_label);
  test::Screenshot(*events, "dynamic_event_list.png");
  // The header text, the column titles and the list on the left; the panel at their right holds the
  // run's state, the sort key, the style switches and the commands, top to bottom, all in view.
  auto laid_out = [events](const char* where) {
    QWidget* panel = events->findChild<QWidget*>("frmControls");
    ASSERT_NE(panel, nullptr);
    const QRect panel_rect(panel->mapTo(events, QPoint(0, 0)), panel->size());
    for (QWidget* left : {static_cast<QWidget*>(events->Header()), events->ColumnHeader(),
                          static_cast<QWidget*>(events->List())}) {
      EXPECT_LT(left->mapTo(events, QPoint(left->width(), 0)).x(), panel_rect.left()) << where << " "
                                                                                     << left->objectName().toStdString();
    }
    EXPECT_GE(events->List()->height(), 5 * events->List()->sizeHintForRow(0)) << where;
    int below = panel_rect.top();
    for (const char* name : {"Type", "CalcDate", "PanelFlood", "ComboSort", "Frame3D2", "CancelButton", "MapButton",
                             "InfoButton", "ViewButton", "ExportButton", "CopyButton", "PrintButton", "NewButton",
                             "QuitButton"}) {
      auto* control = events->findChild<QWidget*>(name);
      ASSERT_NE(control, nullptr) << name;
      EXPECT_EQ(control->parentWidget() == panel || control->parentWidget()->parentWidget() == panel, true) << name;
      const QRect r(control->mapTo(events, QPoint(0, 0)), control->size());
      EXPECT_GE(r.top(), below) << where << " " << name;
      EXPECT_TRUE(panel_rect.contains(r)) << where << " " << name;
      EXPECT_TRUE(events->rect().contains(r)) << where << " " << name;
      EXPECT_GE(r.height(), control->minimumSizeHint().height()) << where << " " << name;
      below = r.bottom();
    }
  };
  laid_out("own size");
  const QSize size = events->size();
  events->resize(800, 600);
  QApplication::processEvents();
  EXPECT_EQ(events->size(), QSize(800, 600));
  laid_out("800x600");
  test::Screenshot(*events, "dynamic_event_list_800x600.png");
  events->resize(size);
  QApplication::processEvents();

  // A click on the "EXL" title sorts by event kind; "Date" sorts by date again.
  QWidget* header = events->ColumnHeader();
  events->SortByColumn(4);
  EXPECT_EQ(events->SortBox()->currentIndex(), 1);
  events->SortByColumn(6);
  EXPECT_EQ(events->SortBox()->currentIndex(), 0);

  // Delete takes the selected line out of the report; the next line takes its place.
  const int lines = report.TranLines();
  const QString second = events->List()->item(1)->text();
  events->List()->setCurrentRow(0);
  QTest::keyClick(events->List(), Qt::Key_Delete);
  EXPECT_EQ(report.TranLines(), lines - 1);
  EXPECT_EQ(events->List()->count(), lines - 1);
  EXPECT_EQ(events->List()->item(0)->text(), second);
  EXPECT_EQ(events->List()->currentRow(), 0);

  // Page Down and Page Up move the list by a page less one line; the line picked stays the one
  // picked, on the page or off it. Without a selection the list only scrolls.
  {
    QListWidget* list = events->List();
    list->scrollToTop();
    QApplication::processEvents();
    auto top = [list] { return list->indexAt(QPoint(1, 1)).row(); };
    const int page = list->viewport()->height() / list->sizeHintForRow(0);
    ASSERT_GT(page, 2);
    ASSERT_GT(list->count(), 3 * page);
    struct Step {
      Qt::Key key;
      int top, selected;
    } steps[] = {{Qt::Key_PageDown, page - 1, 0}, {Qt::Key_PageDown, 2 * (page - 1), 0},
                 {Qt::Key_PageUp, page - 1, 0}, {Qt::Key_PageUp, 0, 0}, {Qt::Key_PageUp, 0, 0}};
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(top(), page - 1);
    EXPECT_EQ(list->currentRow(), 1);
    list->setCurrentRow(0);
    list->scrollToTop();
    for (const Step& step : steps) {
      QTest::keyClick(list, step.key);
      EXPECT_EQ(top(), step.top) << step.key;
      EXPECT_EQ(list->currentRow(), step.selected) << step.key;
    }
    list->scrollToBottom();
    QApplication::processEvents();
    const int last_top = top();
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(top(), last_top);
    EXPECT_EQ(list->currentRow(), 0);
    list->setCurrentRow(-1);
    list->scrollToTop();
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(top(), page - 1);
    EXPECT_EQ(list->currentRow(), -1);
    list->scrollToTop();
    list->setCurrentRow(0);
  }

  // Bold text off: the list is drawn in normal weight and the setting is kept.
  ASSERT_TRUE(events->BoldBox()->isChecked());
  EXPECT_TRUE(events->List()->font().bold());
  events->BoldBox()->click();
  EXPECT_FALSE(events->List()->font().bold());
  EXPECT_FALSE(DynamicViewSwitches().BoldOn);
  EXPECT_EQ(ReadIniNumber(kSecProduct, "DynBoldOn", -5.0), 0);

  // The interpretations as plain text, opened in the word processor.
  MainSettings().RTFOn = false;
  events->ExportButton()->click();
  const std::string path = FolderPath(kFolderReports) + "dynamic.txt";
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], path);
  const std::string text = FileText(path);
  EXPECT_EQ(text.rfind("HALCYRA DYNAMIC INTERPRETATIONS REPORT", 0), 0u) << text.substr(0, 200);
  EXPECT_NE(text.find("TRANSITS: "), std::string::npos);
  EXPECT_NE(text.find("REPORT FOR LENA LONDON"), std::string::npos);
  constexpr auto npos = std::string::npos;
  // The heading, then the dates on one line, then the event's text.
  auto entry = [&](const std::string& heading, const std::string& dates) {
    const std::size_t at = text.find(heading + "\r\n");
    ASSERT_NE(at, npos) << heading;
    const std::size_t dates_at = at + heading.size() + 2;
    const std::size_t dates_end = text.find("\r\n", dates_at);
    ASSERT_NE(dates_end, npos);
    const std::string date_line = text.substr(dates_at, dates_end - dates_at);
    EXPECT_NE(date_line.find(dates), npos) << date_line;
    const std::string body = text.substr(dates_end + 2, 80);
    EXPECT_GT(body.find("\r\n") == npos ? body.size() : body.find("\r\n"), 20u) << body;
    EXPECT_EQ(body.find("not included"), npos) << body;
  };
  entry("TRANSITING SATURN SQUARE RADIX MERCURY (12th House to 9th House)",
        "Exact " + FormatDate(5, 7, 2025, 0, false) + ", Exact " + FormatDate(20, 7, 2025, 0, false));
  entry("TRANSITING JUPITER OPPOSITION RADIX SUN (4th House to 10th House)", "Exact ");

  // An event the file has no text for: its text left out, then the whole entry.
  const std::string no_text = "TRANSITING SUN SEMISEXTILE RADIX PLUTO";
  ASSERT_NE(text.find(no_text), npos);
  MainSettings().OmitEmptyDynText = true;
  events->ExportButton()->click();
  std::string omitted = FileText(path);
  const std::size_t at = omitted.find(no_text);
  ASSERT_NE(at, npos);
  EXPECT_EQ(omitted.find("not included"), npos);
  MainSettings().OmitEmptyDynText = false;
  MainSettings().OmitEmptyDynEntry = true;
  events->ExportButton()->click();
  omitted = FileText(path);
  EXPECT_EQ(omitted.find(no_text), npos);
  EXPECT_NE(omitted.find("TRANSITING SATURN SQUARE RADIX MERCURY"), npos);
  MainSettings().OmitEmptyDynEntry = false;

  // As rich text: "dynamic.rtf", a whole document.
  MainSettings().RTFOn = true;
  events->ExportButton()->click();
  const std::string rtf_path = FolderPath(kFolderReports) + "dynamic.rtf";
  ASSERT_EQ(opened_.size(), 4u);
  EXPECT_EQ(opened_.back(), rtf_path);
  const std::string rtf = FileText(rtf_path);
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
  EXPECT_NE(rtf.find("TRANSITING SATURN SQUARE RADIX MERCURY"), npos);
  MainSettings().RTFOn = false;

  // A file that cannot be written is reported with its reason and nothing is opened.
  QFile::remove(QString::fromStdString(path));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
  events->ExportButton()->click();
  EXPECT_EQ(opened_.size(), 4u);
  EXPECT_EQ(MessagesTitled("Report Error"), 1);
  ASSERT_TRUE(QDir(QString::fromStdString(path)).removeRecursively());

  // Without the transits' interpretation file: said once, and the document still ends.
  const std::string empty_folder = home() + "no interpretations/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(empty_folder)));
  WriteIniString(kSecProduct, "InterpPath", empty_folder);
  events->ExportButton()->click();
  EXPECT_EQ(MessagesTitled("Dynamic Interpretations"), 1);
  ASSERT_EQ(opened_.size(), 5u);
  const std::string stopped = FileText(path);
  EXPECT_EQ(stopped.rfind("HALCYRA DYNAMIC INTERPRETATIONS REPORT", 0), 0u);
  EXPECT_EQ(stopped.find("TRANSITING SATURN"), std::string::npos);
  WriteIniString(kSecProduct, "InterpPath", "");

  // The border between "P1 (H)" and "Asp" dragged right widens the first column; the columns right
  // of it keep their widths. The first column's left edge cannot be dragged.
  const DynamicColumnLayoutRecord before = DynamicColumnLayout();
  const double scale = DynamicColumnScale(header->fontMetrics());
  const int border = 5 + static_cast<int>(std::lround((before.Cols[2].Left - 4) * scale));
  auto send = [header](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(x, 5), header->mapToGlobal(QPointF(x, 5)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(header, &e);
  };
  send(QEvent::MouseMove, 5, Qt::NoButton, Qt::NoButton);
  EXPECT_NE(header->cursor().shape(), Qt::SizeHorCursor);
  send(QEvent::MouseMove, border + 2, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(header->cursor().shape(), Qt::SizeHorCursor);
  send(QEvent::MouseButtonPress, border + 2, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, border + 32, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, border + 32, Qt::LeftButton, Qt::NoButton);
  const DynamicColumnLayoutRecord& after = DynamicColumnLayout();
  const int delta = after.Cols[2].Left - before.Cols[2].Left;
  EXPECT_NEAR(delta, 32 / scale, 1);
  EXPECT_EQ(after.Cols[1].Left, before.Cols[1].Left);
  for (std::size_t k = 3; k <= 12; ++k) EXPECT_EQ(after.Cols[k].Left - before.Cols[k].Left, delta) << k;
  EXPECT_EQ(events->SortBox()->currentIndex(), 0);  // a drag is not a title click

  // A right click on the header chooses the columns: "Age" hidden.
  bool shown = false;
  WhenChooserShown(
      [](DynamicColumnsDialog& d) {
        const auto found = d.Columns()->findItems("Age Yrs", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        d.Columns()->setCurrentItem(found[0]);
        EXPECT_TRUE(d.HideButton()->isEnabled());
        test::Screenshot(d, "dynamic_columns_chooser.png");
        d.HideButton()->click();
        d.OKButton()->click();
      },
      &shown);
  QTest::mouseClick(header, Qt::RightButton, Qt::NoModifier, QPoint(header->width() / 2, header->height() / 2));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Headings(*events), "P1 (H) Asp P2 (H) EXL Type Date Time Zone Pos1 Pos2");

  // "&New Report": the window goes, keeping its layout, and the selection dialog is back.
  dialog->hide();
  events->NewButton()->click();
  EXPECT_FALSE(events->isVisible());
  ASSERT_NE(DynamicEntryInstance(), nullptr);
  EXPECT_TRUE(DynamicEntryInstance()->isVisible());
  EXPECT_EQ(ReadIniNumber("Columns ", "ColTypes9", -1.0, DynamicColumnsFile()), 18);
  EXPECT_GT(ReadIniNumber("Halcyra", "DynViewWidth", -1.0, DynamicColumnsFile()), 0);

  // The program started again keeps the column hidden. A close during the run stops it and leaves
  // the window up with what was found.
  CloseWindows();
  window_.reset();
  ResetProgramRun();
  ASSERT_NO_FATAL_FAILURE(StartAndCast());
  dialog = AskForTransits("3", false);
  ASSERT_NE(dialog, nullptr);
  bool closed = false;
  QTimer::singleShot(0, [&] {
    if (DynamicEventsWindow* w = DynamicEventsWindowInstance()) {
      closed = true;
      w->close();
      EXPECT_TRUE(w->isVisible());
    }
  });
  dialog->OKButton()->click();
  events = DynamicEventsWindowInstance();
  ASSERT_NE(events, nullptr);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(events->isVisible());
  EXPECT_TRUE(DynamicRunStopped());
  EXPECT_FALSE(events->Running());
  EXPECT_EQ(Headings(*events), "P1 (H) Asp P2 (H) EXL Type Date Time Zone Pos1 Pos2");

  // "&Quit" puts the selection dialog away with the window.
  events->QuitButton()->click();
  EXPECT_FALSE(events->isVisible());
  EXPECT_FALSE(dialog->isVisible());
}

// The chooser moves entries with their own widths; OK lays the checked ones out from the left edge.
TEST(DynamicColumnsDialogTest, MovedEntriesKeepTheirWidthsAndNoneLeavesAnEmptyList) {
  InitDynRepColumns(false, false, "/nonexistent/dyncols.ini");
  DynamicColumnLayout().Cols[2].Left = 70;  // "P1 (H)" widened to 66
  for (int k = 3; k <= 12; ++k) DynamicColumnLayout().Cols[static_cast<std::size_t>(k)].Left += 18;
  {
    DynamicColumnsDialog d;
    ASSERT_EQ(d.Columns()->count(), 24);
    EXPECT_EQ(d.Columns()->item(0)->text(), "Point 1 (House)");
    EXPECT_EQ(d.Columns()->item(11)->text(), "Point 1");  // the first hidden type
    EXPECT_FALSE(d.UpButton()->isEnabled());
    // A hidden entry moved above the first shown one, then OK.
    d.Columns()->setCurrentRow(11);
    for (int i = 0; i < 11; ++i) d.MoveCurrent(-1);
    EXPECT_EQ(d.Columns()->currentRow(), 0);
    d.ApplyChoice();
  }
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  ASSERT_EQ(layout.NumCols, 11);
  EXPECT_EQ(layout.Cols[1].Type, 2);
  EXPECT_EQ(layout.Cols[2].Left, 70);
  EXPECT_EQ(layout.Cols[3].Left, 100);  // "Asp" keeps its 30
  {
    DynamicColumnsDialog d;
    for (int row = 0; row < d.Columns()->count(); ++row) d.Columns()->item(row)->setCheckState(Qt::Unchecked);
    d.ApplyChoice();
  }
  EXPECT_EQ(DynamicColumnLayout().NumCols, 0);
}

}  // namespace
}  // namespace hy
