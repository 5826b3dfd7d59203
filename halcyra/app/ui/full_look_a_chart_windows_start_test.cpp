// The program from a fresh start, driven as a user does, in the chart windows: the dial's pointer
// panel centred on its wheel at every size of the chart view and the animation window, the chart
// view's Quit button at its place and a row's tool tip after Swap, the animation's Wheel/Dial box
// at a new opening, the Chart Selection panel's width, and Apply in the Event Selection panel
// opened from the subsidiary-chart dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_selection_panel.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/chartwindows/ui/event_selection_panel.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookAChartWindowsStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    test::ProgramRunTest::SetUp();
    ResetChartViewEntries();
  }
  void TearDown() override {
    SetChartSelectionObserver(nullptr);
    DestroyAnimationWindow();
    ClearAnimCharts();
    DestroyChartView();
    WheelOrDial() = 0;
    test::ProgramRunTest::TearDown();
    test::UninstallChartViewHooks();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    ResetChartViewEntries();
  }
  MainWindow& Start() {
    StartInstalled();
    return *window_;
  }
  // A natal chart cast through Chart > New; its id is returned.
  int Cast(MainWindow& w, const QString& name, const QString& date) {
    test::CastThroughChartNew(w, {name, date, "12:00", "0:00"});
    const CalculatedChartList& list = ChartList();
    for (int row = 0; row < list.NumListCharts(); ++row) {
      const int id = list.ListChartIds[static_cast<std::size_t>(row)];
      const int slot = GetChartSlot(id);
      if (IsValidSlot(slot) && TrimBlanks(ChartTable(slot).Record.Details.Name) == name.toStdString()) return id;
    }
    ADD_FAILURE() << "no chart " << name.toStdString();
    return 0;
  }
  static std::string ProgramPage(const char* name) { return FolderPath(kFolderProgram) + name; }
  // The chart view's Wheel / Dial box, as a user picks it.
  template <class Window>
  static void PickWheelOrDial(Window& window, int index) {
    auto* box = window.template findChild<QComboBox*>("cmbWheelType");
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
  }
  // A point on the hub of the dial, away from the pointer's list, in picture pixels.
  static QPointF Hub(const DisplayedWheel& w, qreal dpr) {
    return QPointF(w.CentreX / dpr, (w.CentreY + w.InnerRadius / 3.0) / dpr);
  }
  // How far the panel's middle stands from the wheel's centre across, and from half the hub's
  // radius above the centre up and down (picture pixels; `origin` where the picture starts).
  static QPointF PanelOffset(const QWidget& panel, const DisplayedWheel& w, qreal dpr, QPointF origin = {}) {
    const QPointF middle(panel.x() + panel.width() / 2.0, panel.y() + panel.height() / 2.0);
    const QPointF wanted(origin.x() + w.CentreX / dpr, origin.y() + (w.CentreY - w.InnerRadius / 2.0) / dpr);
    return middle - wanted;
  }
  static bool Centred(const QPointF& offset) { return std::fabs(offset.x()) <= 1.0 && std::fabs(offset.y()) <= 1.0; }
};

// The window sizes a user's screen gives (a window as large as the screen) and a small one.
const QSize kWindowSizes[] = {{1280, 800}, {800, 600}, {1920, 1080}, {700, 520}, {1000, 760}};

TEST_F(FullLookAChartWindowsStartTest, TheDialsPointerPanelStaysCentredOnItsWheelAtEverySize) {
  MainWindow& w = Start();
  const int id = Cast(w, "Summer", "29 Jun 2026");
  w.SelectSingleChart(1);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  view.showNormal();
  view.resize(1000, 760);
  PickWheelOrDial(view, 1);
  const int e = view.ShownEntry();
  ASSERT_TRUE(test::WaitFor([&] { return DisplayedPage(e) && DisplayedPage(e)->PageWheelCount > 0; }));
  auto wheel = [e] { return DisplayedPage(e)->PageWheels[0]; };
  const qreal dpr = view.EntryImage(e).devicePixelRatio();
  ASSERT_EQ(view.ClickPicture(Hub(wheel(), dpr)).Kind, 7);
  auto* panel = view.findChild<QWidget*>("pnlDial");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_TRUE(Centred(PanelOffset(*panel, wheel(), dpr)));
  for (const QSize& size : kWindowSizes) {
    SCOPED_TRACE(testing::Message() << "chart view " << size.width() << "x" << size.height());
    view.resize(size);
    // The wheel is drawn at the new size and centre; the panel goes with it, across as well as down.
    ASSERT_TRUE(test::WaitFor([&] { return view.EntryImage(e).deviceIndependentSize().toSize() != QSize() &&
                                            Centred(PanelOffset(*panel, wheel(), dpr)); }, 5000))
        << "off by " << PanelOffset(*panel, wheel(), dpr).x() << ", " << PanelOffset(*panel, wheel(), dpr).y();
    ASSERT_TRUE(panel->isVisible());
  }
  // ReDraw keeps it there.
  view.findChild<QPushButton*>("ReDrawButton")->click();
  EXPECT_TRUE(Centred(PanelOffset(*panel, wheel(), dpr)));
  view.resize(800, 600);
  test::Screenshot(view, "full_look_dial_panel_800x600.png");

  // The animation window, its page centred in the picture.
  w.Action("Animate1")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  ASSERT_TRUE(anim.isVisible());
  anim.StopAnimation();
  anim.resize(1000, 760);
  anim.ApplyPage(ProgramPage("uni.pag"));
  ASSERT_TRUE(test::WaitFor([&] { return !anim.PageImage().isNull(); }));
  const DisplayedPageSlot* page = DisplayedPage(16);  // the animation window's page entry
  ASSERT_NE(page, nullptr);
  auto anim_wheel = [page] { return page->PageWheels[0]; };
  auto origin = [&anim] {
    const QSizeF size = anim.PageImage().deviceIndependentSize();
    return QPointF((anim.Picture()->width() - size.width()) / 2, (anim.Picture()->height() - size.height()) / 2);
  };
  const qreal adpr = anim.PageImage().devicePixelRatio();
  anim.LeftClick(origin() + Hub(anim_wheel(), adpr));
  ASSERT_TRUE(anim.DialPanel()->isVisible());
  EXPECT_TRUE(Centred(PanelOffset(*anim.DialPanel(), anim_wheel(), adpr, origin())));
  for (const QSize& size : kWindowSizes) {
    SCOPED_TRACE(testing::Message() << "animation " << size.width() << "x" << size.height());
    anim.resize(size);
    ASSERT_TRUE(test::WaitFor([&] { return Centred(PanelOffset(*anim.DialPanel(), anim_wheel(), adpr, origin())); }, 5000))
        << "off by " << PanelOffset(*anim.DialPanel(), anim_wheel(), adpr, origin()).x();
    ASSERT_TRUE(anim.DialPanel()->isVisible());
  }
  anim.resize(800, 600);
  test::Screenshot(anim, "full_look_animation_dial_panel_800x600.png");
  anim.close();
  EXPECT_GT(id, 0);
}

TEST_F(FullLookAChartWindowsStartTest, TheQuitButtonStandsAtItsPlaceInBothLayouts) {
  MainWindow& w = Start();
  Cast(w, "Summer", "29 Jun 2026");
  w.SelectSingleChart(1);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  view.showNormal();
  const double scale = view.logicalDpiY() / 96.0;
  auto* quit = view.findChild<QPushButton*>("QuitButton");
  auto* panel = view.findChild<QWidget*>("picPanel");
  ASSERT_NE(quit, nullptr);
  ASSERT_NE(panel, nullptr);
  // Outer heights in pixels: up to 8400 twips the compact layout, above it the full one.
  struct Case {
    int height;
    bool compact;
    int top;  // the Part's place: 6420 ÷ 14 or 7500 ÷ 14 panel pixels, times the screen's scale
  };
  const int frame = view.frameGeometry().height() - view.height();
  for (const Case& c : {Case{560, true, qRound(6420 / 14.0 * scale)}, Case{800, false, qRound(7500 / 14.0 * scale)},
                        Case{1080, false, qRound(7500 / 14.0 * scale)}, Case{600, false, qRound(7500 / 14.0 * scale)}}) {
    SCOPED_TRACE(testing::Message() << "outer height " << c.height);
    view.resize(1000, qRound(c.height * scale) - frame);
    ASSERT_TRUE(test::WaitFor([&] { return view.findChild<QWidget*>("btnPage")->isVisible() != c.compact; }, 5000));
    test::RunQueued();  // the column laid out again without the hidden buttons
    EXPECT_EQ(QuitButtonTop(c.compact, scale), c.top);
    EXPECT_EQ(quit->mapTo(panel, QPoint(0, 0)).y(), c.top);
    EXPECT_TRUE(quit->isVisible());
    // Nothing of the column above runs into it.
    for (QPushButton* b : panel->findChildren<QPushButton*>()) {
      if (b != quit && b->isVisible()) EXPECT_LE(b->mapTo(panel, QPoint(0, b->height())).y(), c.top) << b->objectName().toStdString();
    }
  }
  view.resize(1000, 700);
  test::Screenshot(view, "full_look_quit_button.png");
}

TEST_F(FullLookAChartWindowsStartTest, ARowsToolTipNamesThePagesChartsAsTheyStandAfterSwapOrCharts) {
  MainWindow& w = Start();
  const int stat = Cast(w, "Stat", "1 Jan 1990");
  const int anna = Cast(w, "Anna", "2 Feb 1992");
  const int third = Cast(w, "Third", "3 Mar 1994");
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.ShowChartsOnPage(ProgramPage("bi.pag"), {stat, anna}));
  view.showNormal();
  auto* rows = view.findChild<QListWidget*>("ChartList");
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->count(), 1);
  auto tip = [rows](int row) { return rows->item(row)->toolTip().toStdString(); };
  auto charts_of = [](const std::string& caption) { return caption.substr(caption.find(": ") + 2); };
  EXPECT_EQ(charts_of(tip(0)), "Stat/Anna");
  view.findChild<QPushButton*>("SwapButton")->click();
  EXPECT_EQ(rows->item(0)->text().toStdString().substr(rows->item(0)->text().indexOf(' ')),
            " " + std::to_string(anna) + " " + std::to_string(stat));
  EXPECT_EQ(charts_of(tip(0)), "Anna/Stat");
  view.findChild<QPushButton*>("SwapButton")->click();
  EXPECT_EQ(charts_of(tip(0)), "Stat/Anna");

  // The next row: a one-chart page whose chart the Chart Selection replaces.
  ASSERT_TRUE(view.ShowChartsOnPage(ProgramPage("uni.pag"), {stat}));
  ASSERT_EQ(rows->count(), 2);
  EXPECT_EQ(charts_of(tip(1)), "Stat");
  SetChartSelectionObserver([third](ChartSelectionPanel& panel) {
    panel.SetAutoApply(false);
    panel.SelectChart(third);
    panel.Ok();
  });
  view.findChild<QPushButton*>("btnCharts")->click();
  EXPECT_EQ(charts_of(tip(1)), "Third");
  EXPECT_EQ(charts_of(tip(0)), "Stat/Anna");  // the row beside it keeps its own
}

TEST_F(FullLookAChartWindowsStartTest, TheAnimationsWheelOrDialBoxShowsTheProgramsChoiceAtEachOpening) {
  MainWindow& w = Start();
  Cast(w, "Summer", "29 Jun 2026");
  w.SelectSingleChart(1);
  // Animate Chart, Dial in its box, Quit; Wheel in the chart view; Animate Chart again.
  w.Action("Animate1")->trigger();
  AnimationWindow* anim = &AnimationWindowInstance();
  ASSERT_TRUE(anim->isVisible());
  anim->StopAnimation();
  PickWheelOrDial(*anim, 1);
  EXPECT_EQ(WheelOrDial(), 1);
  anim->findChild<QPushButton*>("btnQuit")->click();
  ASSERT_FALSE(anim->isVisible());
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  view.showNormal();
  PickWheelOrDial(view, 0);
  EXPECT_EQ(WheelOrDial(), 0);
  view.findChild<QPushButton*>("QuitButton")->click();

  w.Action("Animate1")->trigger();
  anim = &AnimationWindowInstance();
  ASSERT_TRUE(anim->isVisible());
  anim->StopAnimation();
  auto* box = anim->findChild<QComboBox*>("cmbWheelType");
  EXPECT_EQ(box->currentText().toStdString(), "Wheel");
  EXPECT_EQ(WheelOrDial(), 0);
  anim->Quit();

  // And the other way round: Dial chosen in the chart view.
  w.Action("ViewChart")->trigger();
  PickWheelOrDial(ChartViewWindow(), 1);
  ChartViewWindow().findChild<QPushButton*>("QuitButton")->click();
  w.Action("Animate1")->trigger();
  anim = &AnimationWindowInstance();
  anim->StopAnimation();
  box = anim->findChild<QComboBox*>("cmbWheelType");
  EXPECT_EQ(box->currentText().toStdString(), "Dial");

  // Wheel picked in the box takes the pointer panel away with the dial.
  anim->resize(1000, 760);
  anim->ApplyPage(ProgramPage("uni.pag"));
  ASSERT_TRUE(test::WaitFor([&] { return !anim->PageImage().isNull(); }));
  const DisplayedWheel wheel = DisplayedPage(16)->PageWheels[0];
  const qreal dpr = anim->PageImage().devicePixelRatio();
  const QSizeF size = anim->PageImage().deviceIndependentSize();
  const QPointF origin((anim->Picture()->width() - size.width()) / 2, (anim->Picture()->height() - size.height()) / 2);
  anim->LeftClick(origin + Hub(wheel, dpr));
  ASSERT_TRUE(anim->DialPanel()->isVisible());
  PickWheelOrDial(*anim, 0);
  EXPECT_FALSE(anim->DialPanel()->isVisible());
  EXPECT_EQ(WheelOrDial(), 0);
  anim->Quit();
}

// The chart view stays open while the animation changes the program's wheel or dial choice: once the
// user is back in the chart view, its Wheel/Dial box and its style button show the choice, and its
// page is drawn for it. Both ways round.
TEST_F(FullLookAChartWindowsStartTest, TheChartViewsWheelOrDialBoxFollowsAChoiceMadeInTheAnimation) {
  MainWindow& w = Start();
  Cast(w, "Summer", "29 Jun 2026");
  w.SelectSingleChart(1);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  auto* box = view.findChild<QComboBox*>("cmbWheelType");
  auto* style = view.findChild<QPushButton*>("btnWheel");
  ASSERT_EQ(box->currentText().toStdString(), "Wheel");
  struct Case {
    int chosen;
    const char* box_text;
    const char* style_caption;
  };
  for (const Case& c : {Case{1, "Dial", "D&ial Style..."}, Case{0, "Wheel", "&Wheel Style..."}}) {
    SCOPED_TRACE(c.box_text);
    ASSERT_TRUE(test::WaitFor([&] { return !view.EntryImage(view.SelectedEntry()).isNull(); }));
    const QImage before = view.EntryImage(view.SelectedEntry()).copy();
    // Dynamic > Animate Chart..., the choice in its box, Quit: the main window is in front.
    w.Action("Animate1")->trigger();
    AnimationWindow* anim = &AnimationWindowInstance();
    ASSERT_TRUE(anim->isVisible());
    anim->StopAnimation();
    PickWheelOrDial(*anim, c.chosen);
    anim->findChild<QPushButton*>("btnQuit")->click();
    ASSERT_EQ(WheelOrDial(), c.chosen);
    ASSERT_TRUE(view.isVisible());
    // Back in the chart view.
    view.activateWindow();
    ASSERT_TRUE(test::WaitFor([&] { return view.isActiveWindow(); }));
    QApplication::processEvents();
    EXPECT_EQ(box->currentText().toStdString(), c.box_text);
    EXPECT_EQ(style->text().toStdString(), c.style_caption);
    EXPECT_NE(view.EntryImage(view.SelectedEntry()), before) << "the page still shows the other choice";
  }
}

TEST_F(FullLookAChartWindowsStartTest, TheChartSelectionPanelIsAsWideAsItsFrameAllows) {
  // (frame + 327) × scale, a half to even.
  EXPECT_EQ(ChartSelectionPanelWidth(0, 1.0), 327);
  EXPECT_EQ(ChartSelectionPanelWidth(8, 1.0), 335);
  EXPECT_EQ(ChartSelectionPanelWidth(8, 1.25), 419);  // 418.75
  EXPECT_EQ(ChartSelectionPanelWidth(3, 1.25), 412);  // 412.5: to even
  EXPECT_EQ(ChartSelectionPanelWidth(5, 1.25), 415);  // 415.0
  EXPECT_EQ(ChartSelectionPanelWidth(1, 1.5), 492);   // 492.0

  MainWindow& w = Start();
  const int id = Cast(w, "Summer", "29 Jun 2026");
  Cast(w, "Winter", "21 Dec 2026");
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.ShowChartsOnPage(ProgramPage("uni.pag"), {id}));
  view.showNormal();
  bool seen = false;
  SetChartSelectionObserver([&](ChartSelectionPanel& panel) {
    seen = true;
    const double scale = panel.logicalDpiX() / 96.0;
    const int frame = MainWindowFrameWidth();
    const int outer = ChartSelectionPanelWidth(frame, scale);
    EXPECT_EQ(panel.minimumWidth(), panel.maximumWidth());
    EXPECT_EQ(panel.width() + frame, outer);
    EXPECT_EQ(panel.minimumHeight(), 200);
    // Only its height can change.
    panel.resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(panel.width() + frame, outer);
    EXPECT_EQ(panel.height(), 500);
    // Every control of the bottom row inside the panel, none over another.
    std::vector<QRect> placed;
    for (const char* name : {"chkAutoApply", "chkTransparent", "btnSelect", "btnCancel"}) {
      auto* c = panel.findChild<QWidget*>(name);
      ASSERT_NE(c, nullptr) << name;
      const QRect r(c->mapTo(&panel, QPoint(0, 0)), c->size());
      EXPECT_TRUE(panel.rect().contains(r)) << name;
      EXPECT_GE(c->width(), c->minimumSizeHint().width()) << name << " is cut";
      for (const QRect& other : placed) EXPECT_FALSE(r.intersects(other)) << name;
      placed.push_back(r);
    }
    test::Screenshot(panel, "full_look_chart_selection.png");
    panel.reject();
  });
  view.findChild<QPushButton*>("btnCharts")->click();
  EXPECT_TRUE(seen);
}

TEST_F(FullLookAChartWindowsStartTest, ApplyIsThereButDisabledWhenTheSubsidiaryDialogOpensTheEvents) {
  MainWindow& w = Start();
  const int id = Cast(w, "Millennium Baby", "1 Jan 2000");
  const int slot = GetChartSlot(id);
  ASSERT_TRUE(IsValidSlot(slot));
  for (const char* name : {"Graduation", "Wedding"}) {
    ChartEvent e;
    e.Details.Name = name;
    SetDate(std::string(name) == "Wedding" ? 2030 : 2021, 6, 15, e.Details.Moment);
    SetTime(14, 0, 0, e.Details.Moment);
    e.Details.Place = "York";
    SlotEvents(slot).push_back(e);
  }
  w.SelectSingleChart(1);
  // F4, "2 Events...".
  w.Action("ChartProgressed")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  auto* events_button = dialog.findChild<QPushButton*>("btnEvents");
  ASSERT_EQ(events_button->text().toStdString(), "2 &Events...");
  bool seen = false;
  test::WhenModal("", [&](QWidget& panel) {
    seen = true;
    auto* list = panel.findChild<QListWidget*>("lstEvents");
    ASSERT_EQ(list->count(), 2);
    auto* apply = panel.findChild<QPushButton*>("btnApply");
    auto* auto_apply = panel.findChild<QCheckBox*>("chkAutoApply");
    EXPECT_TRUE(apply->isVisible());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(auto_apply->isVisible());
    EXPECT_FALSE(auto_apply->isEnabled());
    EXPECT_TRUE(panel.findChild<QPushButton*>("btnSelect")->isEnabled());
    test::Screenshot(panel, "full_look_event_selection_from_subsidiary.png");
    list->setCurrentRow(1);
    panel.findChild<QPushButton*>("btnSelect")->click();
  });
  events_button->click();
  EXPECT_TRUE(seen);
  // OK still hands the event back.
  EXPECT_EQ(EventIndex(), 2);
  EXPECT_EQ(dialog.findChild<QComboBox*>("cmbEventName")->currentText().toStdString(), "Wedding");
  dialog.close();

  // From the animation window Apply is there and enabled, Auto apply with it.
  w.Action("Animate1")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  anim.StopAnimation();
  seen = false;
  test::WhenModal("", [&](QWidget& panel) {
    seen = true;
    EXPECT_TRUE(panel.findChild<QPushButton*>("btnApply")->isVisible());
    EXPECT_TRUE(panel.findChild<QPushButton*>("btnApply")->isEnabled());
    EXPECT_TRUE(panel.findChild<QCheckBox*>("chkAutoApply")->isEnabled());
    static_cast<QDialog&>(panel).reject();
  });
  anim.findChild<QPushButton*>("btnEvents")->click();
  EXPECT_TRUE(seen);
  anim.Quit();
}

}  // namespace
}  // namespace hy
