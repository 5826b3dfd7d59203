// The chart view's panel and the report window's style switches from a fresh start: the panel is
// 1425 twips wide and shows every control whole; "Zodiac Sort" has no access key.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/animation_chart_selection.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/ui/chart_selection_panel.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/event_selection_panel.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookAPanelsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (ReportViewExists()) DestroyReportView();
    DestroyChartView();
    ProgramRunTest::TearDown();
    test::UninstallChartViewHooks();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    ResetChartViewEntries();
    SetChartSelectionObserver(nullptr);
    DestroyMultiWheel();
    SetAnimationChartSelectionObserver({});
    DestroyAnimationWindow();
    ClearAnimCharts();
  }
};

TEST_F(FullLookAPanelsStartTest, TheChartViewsPanelIs1425TwipsWideAndShowsEveryControlWhole) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Panel"});
  window_->SelectSingleChart(1);
  window_->Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  view.showNormal();
  const double scale = view.logicalDpiY() / 96.0;
  QWidget* panel = view.findChild<QWidget*>("picPanel");
  ASSERT_NE(panel, nullptr);
  const int frame = view.frameGeometry().height() - view.height();
  // Full layout on a screen of 800 by 600 (its outer height 600) and above.
  for (const int outer : {600, 800}) {
    SCOPED_TRACE(testing::Message() << "outer height " << outer);
    view.resize(1000, qRound(outer * scale) - frame);
    test::RunQueued();
    QApplication::processEvents();
    EXPECT_EQ(panel->width(), qRound(1425 / 15.0 * scale));
    EXPECT_EQ(view.findChild<QWidget*>("pictureArea")->width(), view.width() - panel->width());
    QWidget* quit = view.findChild<QPushButton*>("QuitButton");
    const int quit_top = quit->mapTo(panel, QPoint(0, 0)).y();
    for (QWidget* control : panel->findChildren<QWidget*>()) {
      if (!control->isVisibleTo(&view) || !qobject_cast<QAbstractButton*>(control)) continue;
      SCOPED_TRACE(control->objectName().toStdString());
      const QRect at(control->mapTo(panel, QPoint(0, 0)), control->size());
      EXPECT_TRUE(panel->rect().contains(at)) << "outside the panel";
      if (control != quit) EXPECT_LE(at.bottom(), quit_top) << "under the Quit button";
      // The view choices show their whole captions, on as many lines as they need.
      if (auto* radio = qobject_cast<QRadioButton*>(control)) EXPECT_GE(radio->height(), radio->heightForWidth(radio->width()));
    }
  }
  test::Screenshot(view, "full_look_a_chart_view_panel.png");
}

TEST_F(FullLookAPanelsStartTest, ZodiacSortHasNoAccessKey) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Sort"});
  window_->SelectSingleChart(1);
  window_->Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& report = TheReportView(nullptr);
  auto* sort = report.findChild<QCheckBox*>("checkZodiacalSort");
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(sort->text().toStdString(), "Zodiac Sort");
  const bool before = sort->isChecked();
  QTest::keyClick(&report, Qt::Key_Z, Qt::AltModifier);
  EXPECT_EQ(sort->isChecked(), before);
}

// Auto apply is ticked whenever the panel is repainted while Apply is offered: a user's untick
// lasts until then (a resize), and is not undone by the box's own repaint or a button lit under
// the mouse.
TEST_F(FullLookAPanelsStartTest, UntickedAutoApplyLastsUntilThePanelIsRepainted) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Events"});
  const int slot = GetChartSlot(ChartList().ListChartIds[0]);
  ASSERT_TRUE(IsValidSlot(slot));
  ChartEvent wedding, move;
  wedding.Details.Name = "Wedding";
  wedding.Details.Moment = {2010, 6, 1, 12, 0, 0};
  move.Details.Name = "Move";
  move.Details.Moment = {2015, 6, 1, 12, 0, 0};
  SlotEvents(slot) = {wedding, move};
  std::vector<int> applied;
  EventSelectionPanel panel(slot, [&](int i) { applied.push_back(i); }, window_.get());
  panel.show();
  // Drawn once as it comes up.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QApplication::processEvents();
  auto* box = panel.findChild<QCheckBox*>("chkAutoApply");
  auto* list = panel.findChild<QListWidget*>("lstEvents");
  ASSERT_TRUE(box->isEnabled());
  ASSERT_TRUE(box->isChecked());
  box->click();
  ASSERT_FALSE(box->isChecked());
  // The box's own repaint, and the buttons' under the mouse, leave it unticked.
  box->repaint();
  panel.findChild<QPushButton*>("btnApply")->repaint();
  QApplication::processEvents();
  EXPECT_FALSE(box->isChecked());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_TRUE(applied.empty()) << "unticked, a click does not apply";
  // A click in the list is no repaint of the panel: the untick stays, and the next click does not
  // apply either.
  QApplication::processEvents();
  EXPECT_FALSE(box->isChecked()) << "a click in the list ticked Auto apply again";
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  EXPECT_TRUE(applied.empty()) << "unticked, a second click does not apply";

  // Resized, the panel is repainted: Auto apply is on again, and the next click applies.
  panel.resize(panel.width() + 40, panel.height() + 30);
  EXPECT_TRUE(test::WaitFor([&] { return box->isChecked(); })) << "the untick outlived the repaint";
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(applied, std::vector<int>{1});
  SlotEvents(slot).clear();
}

// The event panel can be made as small as 5175 by 1500 twips; there its boxes and buttons still
// show whole inside it, none squeezed, and the list stands above them.
TEST_F(FullLookAPanelsStartTest, TheEventPanelShrinksTo5175By1500TwipsWithItsControlsWhole) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Events"});
  const int slot = GetChartSlot(ChartList().ListChartIds[0]);
  ASSERT_TRUE(IsValidSlot(slot));
  ChartEvent wedding;
  wedding.Details.Name = "Wedding";
  wedding.Details.Moment = {2010, 6, 1, 12, 0, 0};
  SlotEvents(slot) = {wedding};
  EventSelectionPanel panel(slot, [](int) {}, window_.get());
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  EXPECT_GE(panel.width(), 420) << "it opens at a usable size";
  panel.resize(1, 1);  // as small as the user can drag it
  QApplication::processEvents();
  EXPECT_EQ(panel.size(), QSize(5175 / 15, 1500 / 15));
  const QRect inside = panel.rect();
  auto* list = panel.findChild<QListWidget*>("lstEvents");
  for (QWidget* control : panel.findChild<QWidget*>("picPanelBottom")->findChildren<QWidget*>()) {
    SCOPED_TRACE(control->objectName().toStdString());
    const QRect at(control->mapTo(&panel, QPoint(0, 0)), control->size());
    EXPECT_TRUE(inside.contains(at)) << "outside the panel";
    EXPECT_GE(control->width(), control->minimumSizeHint().width()) << "squeezed";
    EXPECT_GE(control->height(), control->minimumSizeHint().height()) << "squeezed";
    EXPECT_LE(list->geometry().bottom(), at.top()) << "the list runs over it";
  }
  test::Screenshot(panel, "full_look_a_event_panel_least_size.png");
  SlotEvents(slot).clear();
}

// The chart selection panel shows the main list's columns within its fixed width: a long name does
// not push "Type" and "#" out of view, no scroll bar comes, and a click on a row scrolls nothing.
TEST_F(FullLookAPanelsStartTest, TheChartSelectionPanelsColumnsAllStayInView) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Alexandrina Victoria of Kent and Strathearn, Queen Regnant"});
  test::CastThroughChartNew(*window_, {"Short"});
  window_->SelectSingleChart(1);
  window_->Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  bool seen = false;
  SetChartSelectionObserver([&](ChartSelectionPanel& panel) {
    seen = true;
    QTreeWidget* list = panel.List();
    QApplication::processEvents();
    ASSERT_GE(list->topLevelItemCount(), 2);
    ASSERT_GE(list->header()->count(), 2);
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "opened" : "after a click on the name");
      EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "a horizontal scroll bar";
      EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
      int right = 0;
      for (int c = 0; c < list->header()->count(); ++c) {
        if (list->header()->isSectionHidden(c)) continue;
        const int end = list->header()->sectionViewportPosition(c) + list->header()->sectionSize(c);
        EXPECT_GE(list->header()->sectionViewportPosition(c), 0) << "column " << c;
        EXPECT_LE(end, list->viewport()->width()) << "column " << c << " " << list->headerItem()->text(c).toStdString();
        right = std::max(right, end);
      }
      EXPECT_GT(right, list->viewport()->width() / 2);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualItemRect(list->topLevelItem(0)).center() + QPoint(list->viewport()->width() / 3, 0));
      QApplication::processEvents();
    }
    test::Screenshot(panel, "full_look_a_chart_selection_columns.png");
    panel.reject();
  });
  view.findChild<QPushButton*>("btnCharts")->click();
  EXPECT_TRUE(seen);
}

// The multi-wheel selection opened anew has empty positions and no chart picked in its list: the
// pick of the last opening is not shown as if it stood for a position.
TEST_F(FullLookAPanelsStartTest, AMultiWheelSelectionOpenedAnewHasNoChartPicked) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Ann"});
  test::CastThroughChartNew(*window_, {"Bob"});
  window_->SelectSingleChart(1);
  window_->Action("ChartBiWheel")->trigger();
  ASSERT_TRUE(MultiWheelExists());
  MultiWheelWindow& mw = MultiWheel();
  ASSERT_TRUE(mw.isVisible());
  mw.ClickChart(1);
  ASSERT_EQ(mw.ChartList()->currentRow(), 1);
  ASSERT_NE(MultiWheelChartIds()[0], 0);
  mw.Quit();
  window_->Action("ChartBiWheel")->trigger();
  ASSERT_TRUE(mw.isVisible());
  EXPECT_EQ(MultiWheelChartIds()[0], 0);
  EXPECT_EQ(MultiWheelChartIds()[1], 0);
  EXPECT_EQ(mw.ChartList()->currentRow(), -1) << "the last opening's pick is shown";
  EXPECT_TRUE(mw.ChartList()->selectedItems().isEmpty());
  EXPECT_EQ(mw.WheelList()->currentRow(), 0);
  // A click on that chart now fills the first position.
  mw.ClickChart(1);
  EXPECT_EQ(MultiWheelChartIds()[0], ChartList().ListChartIds[1]);
  mw.Quit();
}

// A secondary progression cast (Tran/Prog/Dirn) without a description has no name of its own:
// Animate Chart's Charts... lists its wheel under the base chart's name, as the main list does.
TEST_F(FullLookAPanelsStartTest, AnUnnamedProgressionsWheelGoesByItsBaseChartsName) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Noon London", "", "12:00", ""});
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  const auto secondary = methods->findItems("Secondary Progressed", Qt::MatchStartsWith);
  ASSERT_FALSE(secondary.isEmpty());
  methods->setCurrentItem(secondary[0]);
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(window_->GetChartCount(), 2);
  window_->SelectSingleChart(2);
  window_->Action("Animate1")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  ASSERT_TRUE(anim.isVisible());
  anim.StopAnimation();
  QStringList lines;
  SetAnimationChartSelectionObserver([&](AnimationChartSelection& d) {
    for (int i = 0; i < d.WheelList()->count(); ++i) lines << d.WheelList()->item(i)->text();
    test::Screenshot(d, "full_look_a_animation_chart_selection_name.png");
    d.reject();
  });
  anim.findChild<QPushButton*>("btnCharts")->click();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains(" : Noon London - ")) << lines[0].toStdString();
  EXPECT_FALSE(lines[0].contains(" :  - ")) << lines[0].toStdString();
  anim.close();
}

}  // namespace
}  // namespace hy
