// Windows that several commands share, on the real start-up with a fresh HALCYRA_HOME, as a user
// meets them: the return choice window keeps its designed size as its least and the size the user
// gave it for the rest of the run, with its buttons on the panel at the bottom in both of its
// uses; the aspect-set editor keeps its layout and its captions when the orbs go by sign only, shows
// the point ratios whole and stays on the screen when it opens expanded; Rectify Assist shows the
// MC and Ascendant with their signs' symbols and reads them back unchanged.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/ui/aspect_set_editor.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/primary/ui/rectify_dialog.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/subsidiary/ui/return_select_window.h"
#include "platform/ui/screen_fit.h"
#include "tests/wait_for.h"

namespace hy::test {
namespace {

class FullLookASharedWindowsStartTest : public ProgramRunTest {
 protected:
  void TearDown() override {
    ReturnSelectWindow::Runner() = {};
    SetAspectEditorRunner({});
    ProgramRunTest::TearDown();
  }
  // Where a child sits in its window.
  static QRect In(QWidget& window, QWidget* child) {
    return QRect(child->mapTo(&window, QPoint(0, 0)), child->size());
  }
};

TEST_F(FullLookASharedWindowsStartTest, TheReturnChoiceWindowKeepsItsDesignedSizeAndItsPanelAtTheBottom) {
  ASSERT_TRUE(StartInstalled());
  CastThroughChartNew(*window_, {"Test One", "1 Jan 2000", "12:00", "GMT 0:00"});
  ASSERT_EQ(window_->GetChartCount(), 1);
  ReturnSearchHooks& hooks = ReturnWindowHooks();
  ASSERT_TRUE(hooks.progress && hooks.choose_list && hooks.hide);

  // The progress of a search: the buttons on the panel at the very bottom, the list above it.
  hooks.progress("Calculating Return 1 of 3\r\nPlease Wait...");
  ReturnSelectWindow* w = ReturnSelectInstance();
  ASSERT_TRUE(w && w->isVisible());
  QApplication::processEvents();
  const QSize designed = w->size();
  auto panel_at_bottom = [&](const char* where) {
    QWidget* panel = w->findChild<QWidget*>("picPanel");
    QWidget* ok = w->findChild<QWidget*>("OKButton");
    QWidget* list = w->findChild<QWidget*>("ReturnList");
    const QRect p = In(*w, panel), b = In(*w, ok), l = In(*w, list);
    EXPECT_LE(w->height() - p.bottom(), 16) << where << ": the panel ends " << w->height() - p.bottom()
                                            << " px above the window's bottom";
    EXPECT_LE(p.height(), panel->sizeHint().height()) << where << ": the panel is stretched";
    EXPECT_TRUE(p.contains(b)) << where;
    EXPECT_TRUE(list->isVisible()) << where;
    // Between the two only the line that tells how to choose several.
    const int multi = w->findChild<QWidget*>("lblMultiSelect")->height();
    EXPECT_LT(l.bottom(), p.top()) << where;
    EXPECT_LE(p.top() - l.bottom(), multi + 16) << where << ": a gap between the list and the panel";
  };
  panel_at_bottom("progress");
  Screenshot(*w, "return_choice_progress.png");

  // Dragged smaller than designed it stays at its designed size; dragged taller it takes the height.
  w->resize(designed.width(), designed.height() - 36);
  EXPECT_EQ(w->size(), designed);
  EXPECT_EQ(w->minimumSize(), designed);
  w->resize(designed.width(), designed.height() + 80);
  QApplication::processEvents();
  EXPECT_EQ(w->height(), designed.height() + 80);
  panel_at_bottom("progress, taller");
  hooks.hide();

  // The choice that follows shows at the height the user gave it, and keeps it to the next one.
  int shown_height = 0;
  ReturnSelectWindow::Runner() = [&](ReturnSelectWindow& choice) {
    choice.show();
    QApplication::processEvents();
    shown_height = choice.height();
    panel_at_bottom("choice");
    Screenshot(choice, "return_choice_list.png");
    choice.hide();
    return static_cast<int>(QDialog::Accepted);
  };
  std::vector<int> chosen;
  ChoiceListRequest request;
  request.caption = "Return Selection";
  request.lines = {"31 Dec 2000\tSolar Return", "31 Dec 2001\tSolar Return", "31 Dec 2002\tSolar Return"};
  EXPECT_TRUE(hooks.choose_list(request, chosen));
  EXPECT_EQ(shown_height, designed.height() + 80);
  EXPECT_TRUE(hooks.choose_list(request, chosen));
  EXPECT_EQ(shown_height, designed.height() + 80);
}

// One width whatever the window shows: the progress, a choice of a few short lines, a choice of
// more lines than fit (with a scroll bar) and longer than the window is wide; the progress again.
// A search that begins under another caption shows it over an empty list.
TEST_F(FullLookASharedWindowsStartTest, TheReturnChoiceWindowKeepsOneWidth) {
  ASSERT_TRUE(StartInstalled());
  ReturnSearchHooks& hooks = ReturnWindowHooks();
  ASSERT_TRUE(hooks.progress && hooks.choose_list && hooks.hide && hooks.begin);
  hooks.progress("Calculating Return 1 of 3\r\nPlease Wait...");
  ReturnSelectWindow* w = ReturnSelectInstance();
  ASSERT_TRUE(w && w->isVisible());
  QApplication::processEvents();
  const int width = w->width();
  hooks.hide();

  std::vector<int> shown_widths;
  ReturnSelectWindow::Runner() = [&](ReturnSelectWindow& choice) {
    choice.show();
    QApplication::processEvents();
    shown_widths.push_back(choice.width());
    EXPECT_EQ(choice.minimumWidth(), width);
    EXPECT_EQ(choice.maximumWidth(), width);
    choice.hide();
    return static_cast<int>(QDialog::Accepted);
  };
  std::vector<int> chosen;
  ChoiceListRequest few;
  few.caption = "Return Selection";
  for (int i = 0; i < 5; ++i) few.lines.push_back("31 Dec 200" + std::to_string(i) + "\tSolar Return");
  ChoiceListRequest many;
  many.caption = "Chart Selection";
  many.heading = "Lunar Phase Returns of a chart with a rather long name to show";
  for (int i = 0; i < 14; ++i)
    many.lines.push_back("31 Dec 20" + std::to_string(10 + i) + "\t12:00:00 pm\tNew Moon at 9 Capricorn 12 and more");
  EXPECT_TRUE(hooks.choose_list(few, chosen));
  EXPECT_TRUE(hooks.choose_list(many, chosen));
  EXPECT_TRUE(hooks.choose_list(few, chosen));
  EXPECT_EQ(shown_widths, std::vector<int>(3, width));
  hooks.progress("Calculating Return 1 of 3\r\nPlease Wait...");
  QApplication::processEvents();
  EXPECT_EQ(w->width(), width);
  EXPECT_EQ(w->windowTitle(), "Return Selection");
  hooks.hide();

  hooks.begin("Chart Selection");
  hooks.progress("Calculating Lunar Phase 1 of 3\r\nPlease Wait...");
  QApplication::processEvents();
  EXPECT_EQ(w->windowTitle(), "Chart Selection");
  EXPECT_EQ(w->findChild<QListWidget*>("ReturnList")->count(), 0);
  EXPECT_EQ(w->width(), width);
  hooks.hide();
}

TEST_F(FullLookASharedWindowsStartTest, TheAspectSetEditorKeepsItsLayoutAndCaptionsWithOrbsBySignOnly) {
  ASSERT_TRUE(StartInstalled());
  bool edited = false;
  SetAspectEditorRunner([&](AspectSetEditor& editor) {
    edited = true;
    editor.show();
    QApplication::processEvents();
    if (!editor.AdvancedShown()) editor.findChild<QPushButton*>("btnAdvanced")->click();
    QApplication::processEvents();
    EXPECT_TRUE(editor.AdvancedShown());
    // The expanded window on the 800 by 600 screen, its frame included.
    const QRect screen = editor.screen()->availableGeometry();
    const QRect frame = FrameAllowedRound(editor.geometry());
    EXPECT_TRUE(screen.contains(frame)) << "window at " << editor.y() << ", " << editor.height() << " high";

    const char* watched[] = {"FileName", "FileDesc", "Aspects", "AspectNam", "Points", "txtRatio", "frm1"};
    std::vector<QRect> before;
    for (const char* name : watched) before.push_back(In(editor, editor.findChild<QWidget*>(name)));
    const QSize size = editor.size();
    editor.findChild<QRadioButton*>("optOrbType2")->click();
    QApplication::processEvents();
    EXPECT_FALSE(editor.findChild<QWidget*>("AspOrb0")->isVisible());
    EXPECT_EQ(editor.size(), size);
    for (std::size_t i = 0; i < std::size(watched); ++i)
      EXPECT_EQ(In(editor, editor.findChild<QWidget*>(watched[i])), before[i]) << watched[i] << " moved";
    // The grid's captions stay.
    for (const char* name : {"lblOrbHead0", "lblOrbHead1", "lblOrbHead2", "lblOrbHead3", "lblKind0", "lblKind1",
                             "lblKind2"})
      EXPECT_TRUE(editor.findChild<QLabel*>(name)->isVisible()) << name;
    EXPECT_EQ(editor.findChild<QLabel*>("lblKind2")->text(), "Tran");

    // Every ratio whole beside the scroll bar.
    auto* points = editor.findChild<QTreeWidget*>("Points");
    const QString ratio = points->topLevelItem(0)->text(1);
    EXPECT_EQ(ratio, "1.00000");
    const int right = points->columnWidth(0) + points->columnWidth(1);
    EXPECT_LE(right, points->viewport()->width());
    EXPECT_GE(points->columnWidth(1), points->fontMetrics().horizontalAdvance(ratio) + 4);
    Screenshot(editor, "aspect_editor_sign_only.png");
    return 0;
  });
  AnswerFileManager("", nullptr, [](FileManagerDialog& d) { d.findChild<QPushButton*>("EditButton")->click(); });
  window_->Action("Aspects1")->trigger();
  EXPECT_TRUE(edited);
}

TEST_F(FullLookASharedWindowsStartTest, RectifyAssistShowsTheAnglesWithTheSignSymbolsAndReadsThemBack) {
  ASSERT_TRUE(StartInstalled());
  CastThroughChartNew(*window_, {"Test One", "1 Jan 2000", "12:00", "GMT 0:00"});
  ASSERT_EQ(window_->GetChartCount(), 1);
  const ChartSlot& chart = ChartTable(CurrentChart());
  const double mc = chart.Longitude[23], asc = chart.Longitude[22];
  window_->Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());

  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<RectifyDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    seen = true;
    for (const auto& [field, longitude] : {std::pair{2, mc}, std::pair{3, asc}}) {
      const QString text = d->Field(field)->text();
      const int sign = static_cast<int>(std::floor(longitude / 30.0));
      EXPECT_TRUE(text.contains(QChar(0x2648 + sign))) << field << ": " << text.toStdString();
      EXPECT_FALSE(text.contains(QString::fromStdString(SignAbbrevs()[sign]))) << text.toStdString();
      // The text is the chart's angle to the second.
      double read = 0;
      bool failed = false;
      ParseAngle(text.toStdString(), read, failed);
      EXPECT_FALSE(failed);
      EXPECT_NEAR(read, longitude, 1.0 / 3600) << text.toStdString();
    }
    // Taken as it stands (Enter in the box): no message, and the box keeps the symbol.
    for (int field : {2, 3}) {
      boxes_->shown.clear();
      d->Field(field)->setModified(true);
      EXPECT_TRUE(d->TakeField(field)) << d->Field(field)->text().toStdString();
      EXPECT_TRUE(boxes_->shown.empty()) << (boxes_->shown.empty() ? "" : boxes_->shown[0].title);
      const double longitude = field == 2 ? mc : asc;
      EXPECT_TRUE(d->Field(field)->text().contains(QChar(0x2648 + static_cast<int>(std::floor(longitude / 30.0)))))
          << d->Field(field)->text().toStdString();
    }
    Screenshot(*d, "rectify_sign_glyphs.png");
    d->findChild<QPushButton*>("CancelButton")->click();
  });
  view.findChild<QPushButton*>("RectifyButton")->click();
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace hy::test
