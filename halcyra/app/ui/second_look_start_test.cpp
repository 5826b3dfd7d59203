// A second look at the program as a user meets it: a point selection saved under a new name is the
// one File Management selects after, every shown position of a transit follows one rule for its
// minutes, with the event list's glyphs on or off, a saved dynamic selection keeps its built-in
// point selections, and the dynamic selection dialog keeps its size when it is shown again.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_manager_test_run.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/point_selection_editor.h"
#include "halcyra/wheel/glyph_set.h"

namespace hy {
namespace {

class LastDeparturesBSecondLookStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetPointEditorRunner({});
    test::ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
};

// Chart Options > Displayed Points (Ctrl+D), plan&ch.pts, Edit..., File Name "mine", Save: the new
// file is listed and selected.
TEST_F(LastDeparturesBSecondLookStartTest, APointSelectionSavedUnderANewNameIsSelected) {
  MainWindow& w = Start();
  SetPointEditorRunner([](PointSelectionEditor& editor) {
    editor.findChild<QLineEdit*>("FileName")->setText("mine");
    editor.findChild<QPushButton*>("OKButton")->click();
    return 0;
  });
  std::string selected_after;
  std::vector<std::string> listed;
  test::AnswerFileManager("", nullptr, [&](FileManagerDialog& d) {
    const std::vector<std::string> names = d.FileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "plan&ch.pts") d.SetSelectedIndex(static_cast<int>(i));
    }
    ASSERT_EQ(d.SelectedEntry(), "plan&ch.pts");
    d.findChild<QPushButton*>("EditButton")->click();
    listed = d.FileNames();
    selected_after = d.SelectedEntry();
  });
  w.Action("SelectPoints")->trigger();
  EXPECT_NE(std::find(listed.begin(), listed.end(), "mine.pts"), listed.end());
  EXPECT_EQ(selected_after, "mine.pts");
}

// A year of transits: the position of every event reads the same degree, sign and minute in the
// event list with glyphs as without, and those of the one display rule (minutes cut unless the
// user asks for rounding).
TEST_F(LastDeparturesBSecondLookStartTest, EveryShownPositionHasTheSameMinutesWithGlyphsOnOrOff) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Minutes", "1 Jan 1990", "12:00", "0:00"});
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->ChartDate()->setText("1 Jan 2025");
  dialog->OKButton()->click();
  ASSERT_NE(DynamicEventsWindowInstance(), nullptr);
  DynamicReportClass& report = DynamicReport(0);
  ASSERT_GT(report.TranEvents(), 100);

  // One column: the transiting point's position.
  const DynamicColumnLayoutRecord kept = DynamicColumnLayout();
  DynamicColumnLayout().NumCols = 1;
  DynamicColumnLayout().Cols[1] = {16, 0, 4};
  DynamicColumnLayout().Cols[2] = {0, 0, 254};
  for (const bool rounding : {false, true}) {
    Rounding() = rounding;
    int past_half_minute = 0, compared = 0;
    for (int i = 1; i <= report.TranEvents(); ++i) {
      const DynamicEvent& e = report.Event(i);
      if (!e.TranShowSign || std::fabs(e.TranPos) >= 360.0) continue;
      const double pos = std::fabs(e.TranPos);
      const double minutes = (pos - std::floor(pos)) * 60.0;
      past_half_minute += minutes - std::floor(minutes) >= 0.5 ? 1 : 0;
      std::int16_t sign = 0, degree = 0, minute = 0;
      SplitLongitude(pos, sign, degree, minute);
      const std::string text = DynamicEventCells(report, i)[0];
      EXPECT_EQ(text, FormatZodiacPos(pos)) << "event " << i;
      const std::vector<DynamicCell> drawn = DynamicEventDrawnCells(report, i, true, false);
      ASSERT_EQ(drawn.size(), 1u);
      ASSERT_GE(drawn[0].size(), 3u) << "event " << i;
      char deg[8], min[8];
      std::snprintf(deg, sizeof deg, "%02d", static_cast<int>(degree));
      std::snprintf(min, sizeof min, "%02d'", static_cast<int>(minute));
      EXPECT_EQ(drawn[0][0].Text, deg) << "event " << i << " at " << pos << ": " << text;
      EXPECT_EQ(drawn[0][1].Text, Glyphs().Sign(sign)) << "event " << i << " at " << pos << ": " << text;
      EXPECT_EQ(drawn[0][2].Text, min) << "event " << i << " at " << pos << ": " << text;
      ++compared;
    }
    EXPECT_GT(compared, 100);
    EXPECT_GT(past_half_minute, 10) << "positions whose cut and rounded minutes differ";
  }
  Rounding() = false;
  DynamicColumnLayout() = kept;
}

// A selection saved while its point rows read "(built-in)" comes back as "(built-in)" after a run
// has read other point files ("sunout", "plan&ch" as the calendar's run does), and its run uses
// the built-in points again; a selection saved before the built-in one was kept by name (empty
// names) still loads, on the program's own selections.
TEST_F(LastDeparturesBSecondLookStartTest, ASavedBuiltInPointSelectionComesBackBuiltIn) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Built In", "1 Jan 1990", "12:00", "0:00"});
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->ChartDate()->setText("1 Jan 2025");
  dialog->Period()->setText("1");
  dialog->OptionMonth()->setChecked(true);
  for (int n : {0, 2}) ASSERT_EQ(dialog->SelectionFile(n)->currentText(), QString(kBuiltInPointsName)) << n;
  ASSERT_TRUE(dialog->SaveSelectionAs("Mine"));

  // A run on other point files: they become the program's own.
  auto choose = [](QComboBox* box, const char* name) {
    const int at = box->findText(name);
    ASSERT_GT(at, 0) << name;
    box->setCurrentIndex(at);
  };
  choose(dialog->SelectionFile(0), "sunout");
  choose(dialog->SelectionFile(2), "plan&ch");
  dialog->OKButton()->click();
  ASSERT_NE(DynamicEventsWindowInstance(), nullptr);
  ASSERT_EQ(DynamicPointSelections().DynTransitPointsFile, "sunout");
  ASSERT_EQ(DynamicPointSelections().DynRadixPointsFile, "plan&ch");
  dialog->Refresh();

  const int mine = dialog->SetupList()->findText("Mine");
  ASSERT_GE(mine, 0);
  dialog->LoadSelection(mine);
  EXPECT_EQ(dialog->SelectionFile(0)->currentText(), QString(kBuiltInPointsName));
  EXPECT_EQ(dialog->SelectionFile(2)->currentText(), QString(kBuiltInPointsName));
  dialog->Refresh();
  EXPECT_EQ(dialog->SelectionFile(0)->currentText(), QString(kBuiltInPointsName)) << "an activation keeps it";
  dialog->OKButton()->click();
  EXPECT_TRUE(DynamicPointSelections().Transiting == BuiltInDynamicPoints(".trp"));
  EXPECT_TRUE(DynamicPointSelections().Radix == BuiltInDynamicPoints(".pts"));
  EXPECT_EQ(DynamicPointSelections().DynTransitPointsFile, "");
  dialog->Refresh();
  EXPECT_EQ(dialog->SelectionFile(0)->currentIndex(), 0) << "the program's own is the built-in one again";
  EXPECT_EQ(dialog->SelectionFile(0)->currentText(), QString(kBuiltInPointsName));

  // An older record names no point files: the rows take the program's own selections.
  DynamicSetupRecord older = dialog->SetupRecord("Older");
  for (std::string& file : older.SetupFiles) file.clear();
  choose(dialog->SelectionFile(0), "sunout");
  dialog->ApplySetupRecord(older);
  EXPECT_EQ(dialog->SelectionFile(0)->currentIndex(), 0);
}

// The selection dialog hidden and shown again (Cancel, Escape, its close box) comes back at the
// size it had: the radix chart's picture, drawn as wide as its box, does not widen the box. On a
// screen large enough to show the dialog whole, under a window manager.
class SecondLookDynamicEntryInnerStartTest : public test::WindowManagerStartTest {};

TEST_F(SecondLookDynamicEntryInnerStartTest, DISABLED_ShownAgainItKeepsItsSize) {
  StartPastTheSplash(true);
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Same Size", "1 Jan 1990", "12:00", "0:00"});
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(test::BecomesViewable(*dialog));
  test::FrameOnScreen(*dialog);  // framed and placed by the window manager
  const QSize first = dialog->size();
  for (int i = 0; i < 3; ++i) {
    dialog->CancelButton()->click();
    ASSERT_FALSE(dialog->isVisible());
    w.Action("DynTransits")->trigger();
    ASSERT_TRUE(test::BecomesViewable(*dialog));
    test::FrameOnScreen(*dialog);
    EXPECT_EQ(dialog->size(), first) << "opening " << i + 2;
  }
}

class SecondLookDynamicEntryStartTest : public test::ProgramRunTest {};

// An angle typed into the graphic ephemeris's modulus is the angle typed: "5" is 5 degrees, not
// the listed angle that begins with a 5 (51 degrees 25 minutes 43 seconds).
TEST_F(SecondLookDynamicEntryStartTest, ATypedModulusIsNotCompletedFromTheList) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  test::CastThroughChartNew(*window_, {"Modulus", "1 Jan 1990", "12:00", "0:00"});
  window_->Action("DynEphemeris")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->Mode(), 1);
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, test::kWaitBoundMs));
  struct Typed {
    const char* text;
    double degrees;
  } cases[] = {{"5", 5.0}, {"4", 4.0}, {"400", 40.0}};
  for (const Typed& c : cases) {
    QLineEdit* edit = dialog->ModAng()->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, c.text);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_NEAR(dialog->ModAngValue(), c.degrees, 1e-6) << c.text << " shown as " << edit->text().toStdString();
  }
}

// A chart window sets the program's current chart back to its page's radix chart without moving
// the main list; a radix chart picked in the dialog is then still the one the next activation
// shows, so the next View runs on it and not on the list's older highlight.
TEST_F(SecondLookDynamicEntryStartTest, APickedRadixChartStaysPickedAtTheNextActivation) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  test::CastThroughChartNew(*window_, {"First Radix", "1 Jan 1990", "12:00", "0:00"});
  const int first = CurrentChart();
  test::CastThroughChartNew(*window_, {"Later Chart", "1 Jan 2000", "12:00", "0:00"});
  window_->Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->ChartList()->count(), 2);
  ASSERT_TRUE(dialog->ChartList()->currentItem()->text().contains("Later Chart"));
  CurrentChart() = first;  // as a chart window showing the first chart leaves it
  dialog->ChartList()->setCurrentRow(0);
  int highlighted = 0;
  ASSERT_TRUE(window_->GetChartIndex(highlighted));
  EXPECT_EQ(highlighted, ChartTable(first).ChartId);
  dialog->Refresh();
  EXPECT_TRUE(dialog->ChartList()->currentItem()->text().contains("First Radix"))
      << dialog->ChartList()->currentItem()->text().toStdString();
}

TEST_F(SecondLookDynamicEntryStartTest, UnderAWindowManager) {
  test::RunUnderWindowManager("1280x900", "SecondLookDynamicEntryInnerStartTest.DISABLED_*", 1);
}

// A finished report has no line selected, though the list has the keyboard: Item Info and View
// Chart wait for the user's choice of a line.
class SecondLookEventListStartTest : public LastDeparturesBSecondLookStartTest {};

TEST_F(SecondLookEventListStartTest, AFinishedReportHasNoLineSelected) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"No Line", "1 Jan 1990", "12:00", "0:00"});
  w.Action("DynTransits")->trigger();
  DynamicEntryDialog* dialog = DynamicEntryInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->ChartDate()->setText("1 Jan 2025");
  dialog->Period()->setText("1");
  dialog->OptionMonth()->setChecked(true);
  dialog->OKButton()->click();
  DynamicEventsWindow* view = DynamicEventsWindowInstance();
  ASSERT_NE(view, nullptr);
  ASSERT_GT(DynamicReport(0).TranLines(), 1);
  QApplication::processEvents();
  EXPECT_EQ(view->List()->currentRow(), -1);
  EXPECT_TRUE(view->List()->selectedItems().isEmpty());

  // Up without a line picked does nothing; Down picks the first line and brings it back into view.
  QListWidget* list = view->List();
  list->scrollToBottom();
  ASSERT_GT(list->indexAt(QPoint(1, 1)).row(), 0) << "the list is longer than a page";
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(list->item(0)->isSelected());
  EXPECT_EQ(list->indexAt(QPoint(1, 1)).row(), 0);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 1);
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(list->currentRow(), 0) << "Up on the first line keeps it";
  list->setCurrentRow(-1);

  // The header text is the user's to add to (the interpretations report takes it as it stands); a new
  // sort keeps what was typed.
  QPlainTextEdit* header = view->Header();
  EXPECT_FALSE(header->isReadOnly());
  header->moveCursor(QTextCursor::End);
  header->insertPlainText("\nFor my own notes");
  view->SortReport(2);
  EXPECT_TRUE(header->toPlainText().endsWith("For my own notes")) << header->toPlainText().toStdString();
  view->SortReport(0);

  // A style switch redraws the page where it stands and drops the line picked.
  view->List()->setCurrentRow(1);
  ASSERT_EQ(view->List()->currentRow(), 1);
  view->findChild<QCheckBox*>("CheckBold")->click();
  EXPECT_EQ(view->List()->currentRow(), -1);
  EXPECT_TRUE(view->List()->selectedItems().isEmpty());
  view->List()->setCurrentRow(1);
  view->findChild<QCheckBox*>("CheckGlyphs")->click();
  EXPECT_EQ(view->List()->currentRow(), -1);

  // The eclipse finder shares the switches: its Bold box sets the list's box too.
  w.Action("DynEclipses")->trigger();
  ASSERT_TRUE(EclFindExists());
  auto* finder_bold = EclFind().findChild<QCheckBox*>("CheckBold");
  auto* list_bold = view->findChild<QCheckBox*>("CheckBold");
  ASSERT_EQ(finder_bold->isChecked(), list_bold->isChecked());
  view->List()->setCurrentRow(1);
  finder_bold->click();
  EXPECT_EQ(list_bold->isChecked(), finder_bold->isChecked());
  EXPECT_EQ(view->List()->font().bold(), finder_bold->isChecked());
  EXPECT_EQ(view->List()->currentRow(), -1);
  list_bold->click();
  EXPECT_EQ(finder_bold->isChecked(), list_bold->isChecked());
  delete &EclFind();
}

// A PDF copy over a file that cannot be replaced (a viewer holding it, a folder of that name) says
// why and what to do, and leaves what is there.
class SecondLookPdfCopyStartTest : public test::ProgramRunTest {};

TEST_F(SecondLookPdfCopyStartTest, APdfThatCannotBeReplacedSaysToCloseTheViewer) {
  const std::string held = home() + "held.pdf";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(held)));
  PageImageRequest request;
  request.redraw = [](QPainter& p, const QRect& area, bool) {
    p.drawRect(area.adjusted(10, 10, -10, -10));
    return true;
  };
  request.title = "page";
  std::string error;
  EXPECT_FALSE(SavePageImage(request, held, PageImageFormat::kPdf, error));
  EXPECT_EQ(error.rfind("Unable to write to file: " + held + "\r\n\r\nReason: ", 0), 0u) << error;
  EXPECT_NE(error.find("\r\n\r\nPlease make sure you have closed your PDF viewer before trying again."),
            std::string::npos)
      << error;
  EXPECT_TRUE(QFileInfo(QString::fromStdString(held)).isDir());
}

}  // namespace
}  // namespace hy
