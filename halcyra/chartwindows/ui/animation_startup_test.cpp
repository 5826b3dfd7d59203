// The user's road through the animation: the program starts on a fresh home, a chart is cast and
// shown in the chart view, its Animate button sets it moving, Dynamic > Animate BiWheel puts its
// transits round it and steps them forwards and back, a sixth chart is refused, a page that cannot
// be drawn stops the running steps with one message, and the real-time clock follows the clock.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QLayout>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/chartwindows/ui/chart_windows_run_test.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/ui/animation_chart_selection.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_selection_panel.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/time_scales.h"
#include <QDialog>
#include "halcyra/foundation/settings_files.h"
#include <QDir>
#include <QListWidget>
#include <QKeyEvent>
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/chartwindows/ui/event_selection_panel.h"
#include "halcyra/chartwindows/ui/font_select_dialog.h"
#include "halcyra/chartwindows/ui/location_dialog.h"
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/wheel/wheel_design.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class AnimationStartupTest : public test::ChartWindowsRunTest {
 protected:
  void TearDown() override {
    SetChartSelectionObserver(nullptr);
    DestroyLocationDialog();
    DestroyAnimationWindow();
    ClearAnimCharts();
    SetAnimateCommand({});
    SetPageApplyTarget("frmAnimate", nullptr);
    SetAnimationWheelSource({});
    ChartWindowsRunTest::TearDown();
  }
  // Starts the program, casts one chart and animates the chart view's page of it.
  AnimationWindow& AnimateANewChart() {
    StartWithChartWindows();
    EXPECT_TRUE(window_);
    window_->Action("ChartCreate")->trigger();
    EXPECT_EQ(window_->GetChartCount(), 1);
    window_->Action("ViewChart")->trigger();
    ChartView& view = ChartViewWindow();
    view.findChild<QPushButton*>("animPage")->click();
    // The chart view gives way to the animation.
    EXPECT_FALSE(view.isVisible());
    return AnimationWindowInstance();
  }
};

// The longitudes of slot `a` equal those of slot `b` for the Sun to Pluto and the angles.
void ExpectSamePositions(int a, int b, const std::string& where) {
  for (int p = 1; p <= 10; ++p) {
    EXPECT_NEAR(ChartTable(a).Longitude[static_cast<std::size_t>(p)], ChartTable(b).Longitude[static_cast<std::size_t>(p)],
                1e-9)
        << where << " point " << p;
  }
  // The transits are cast as a derived chart of the natal one: its houses agree to far below an
  // arc-second with a chart cast on its own.
  for (int c = 1; c <= 12; ++c) {
    EXPECT_NEAR(ChartTable(a).Cusps[static_cast<std::size_t>(c)], ChartTable(b).Cusps[static_cast<std::size_t>(c)], 1e-6)
        << where << " cusp " << c;
  }
}

// A chart cast on its own for the moment, at the natal place, into a free slot.
int CastFor(const DateTimeRecord& m) {
  ChartRecord r = test::MakeChart("Check", m.Year, m.Month, m.Day, m.Hour, m.Minute, m.Second, 0.0f, 51.48f, 0.0f, "UT",
                                  "Greenwich", "England");
  static const EventList none;
  EXPECT_TRUE(CalcChartFromDetails(r, "", none, "", 0, 108));
  return 108;
}

void Shot(QWidget& w, const char* name) {
  const QByteArray dir = qgetenv("HY_ANIMATION_SHOTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromUtf8(dir));
  w.grab().save(QString::fromUtf8(dir) + "/" + name);
}

// Where a right click goes on a shown page entry, in the page image's pixels, and whether the
// Chart Options menu offers "&Grid Settings" there: inside the half grid's triangle, not in the
// grid box's empty upper-right corner, not on the wheel.
struct GridSpot {
  const char* where;
  QPointF device;
  bool offered;
};
std::vector<GridSpot> GridSpots(int entry) {
  std::vector<GridSpot> spots;
  const DisplayedPageSlot* page = DisplayedPage(entry);
  if (!page) return spots;
  for (const DrawnObject& r : page->PageObjectList.Records) {
    const PageObjectClass* type = r.ObjectClassID > 0 ? PageObjectTypes().Class(r.ObjectClassID) : nullptr;
    if (!type || TrimBlanks(type->FullName()) != "Half Grid") continue;
    const double w = r.Right - r.Left, h = r.Bottom - r.Top;
    spots.push_back({"grid", QPointF(r.Left + w * 0.2, r.Bottom - h * 0.2), true});
    spots.push_back({"grid's empty corner", QPointF(r.Right - w * 0.05, r.Top + h * 0.05), false});
  }
  const DisplayedWheel& wheel = page->PageWheels[0];
  spots.push_back({"wheel", QPointF(wheel.CentreX, wheel.CentreY), false});
  return spots;
}

bool GridSettingsOffered(QWidget& window) {
  auto* item = window.findChild<QAction*>("mnuGridSettings");
  auto* separator = window.findChild<QAction*>("SepBar21");
  return item && separator && item->isVisible() && separator->isVisible();
}

TEST_F(AnimationStartupTest, ACastChartAnimatesWithItsTransitsAndTheClockFollowsNow) {
  ASSERT_NO_FATAL_FAILURE(StartWithChartWindows());
  MainWindow& w = *window_;
  ASSERT_TRUE(w.Action("AstroClock")->isEnabled());
  EXPECT_FALSE(w.Action("Animate1")->isEnabled());  // no chart yet
  w.Action("ChartCreate")->trigger();
  ASSERT_EQ(w.GetChartCount(), 1);
  const int natal_id = ChartTable(CurrentChart()).ChartId;
  ASSERT_TRUE(w.Action("Animate2")->isEnabled());

  // The chart view's Animate: the single chart moves from its own moment under its own name.
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  auto* animate = view.findChild<QPushButton*>("animPage");
  ASSERT_TRUE(animate && animate->isEnabled());
  animate->click();
  AnimationWindow& anim = AnimationWindowInstance();
  anim.resize(1100, 800);
  ASSERT_TRUE(anim.isVisible());
  QApplication::processEvents();
  EXPECT_TRUE(anim.AnimateMode());
  EXPECT_EQ(anim.ChartName(), "Ada");
  EXPECT_EQ(anim.Moment().Year, 1990);
  EXPECT_EQ(anim.WheelSlot(1), AnimWheelSlot(1));
  ASSERT_FALSE(anim.PageImage().isNull());
  Shot(anim, "animation_single.png");

  // Dynamic > Animate BiWheel: the natal chart stays inside, its transits move round it.
  w.Action("Animate2")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(AnimChartCount(), 2);
  EXPECT_EQ(anim.WheelSlot(1), GetChartSlot(natal_id));
  EXPECT_EQ(anim.WheelSlot(2), AnimWheelSlot(2));
  DateTimeRecord start;
  start.Year = 2026;
  start.Month = 3;
  start.Day = 20;
  start.Hour = 12;
  anim.SetMoment(start);
  anim.SetStep(kStepHours, 1);
  ExpectSamePositions(anim.WheelSlot(2), CastFor(start), "start");
  const QImage before = anim.PageImage();
  const int frames = anim.FramesDrawn();

  // Three steps forwards by the button, one back, each frame the chart of its moment.
  auto* forward = anim.findChild<QPushButton*>("btnAnimate2");
  auto* back = anim.findChild<QPushButton*>("btnAnimate1");
  ASSERT_TRUE(forward && back);
  for (int i = 0; i < 3; ++i) forward->click();
  EXPECT_EQ(anim.Moment().Hour, 15);
  ExpectSamePositions(anim.WheelSlot(2), CastFor(anim.Moment()), "three hours on");
  EXPECT_EQ(anim.FramesDrawn(), frames + 3);
  EXPECT_NE(anim.PageImage(), before);  // the Moon has moved on the page
  Shot(anim, "animation_biwheel.png");
  back->click();
  EXPECT_EQ(anim.Moment().Hour, 14);
  ExpectSamePositions(anim.WheelSlot(2), CastFor(anim.Moment()), "one hour back");
  // The natal wheel did not move.
  EXPECT_EQ(ChartTable(anim.WheelSlot(1)).Record.Details.Moment.Year, 1990);

  // Nothing changed: no frame is drawn.
  const int steady = anim.FramesDrawn();
  anim.RecalcAnimation(false);
  EXPECT_EQ(anim.FramesDrawn(), steady);

  // Running backwards by day steps through the timer, stopped by the Stop button.
  anim.SetStep(kStepDays, 1);
  anim.SetSpeed(0);
  anim.findChild<QPushButton*>("btnAnimate3")->click();
  ASSERT_TRUE(anim.Running());
  for (int i = 0; i < 3; ++i) anim.Tick();
  EXPECT_EQ(anim.Moment().Day, 17);
  ExpectSamePositions(anim.WheelSlot(2), CastFor(anim.Moment()), "three days back");
  anim.findChild<QPushButton*>("btnAnimate0")->click();
  EXPECT_FALSE(anim.Running());

  // The arrow keys run while held.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(&anim, &press);
  EXPECT_TRUE(anim.Running());
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(&anim, &release);
  EXPECT_FALSE(anim.Running());

  // An invalid typed date keeps the moment and says so once.
  const std::size_t shown = messages().shown.size();
  anim.EnterDate("45 Smarch 2026");
  EXPECT_EQ(anim.Moment().Day, 17);
  EXPECT_EQ(messages().shown.size(), shown + 1);

  // A sixth chart is refused with a message and the wheels stay.
  EXPECT_FALSE(anim.ViewAnimCharts(AnimationPageFor(5), {natal_id, natal_id, natal_id, natal_id, natal_id, natal_id}));
  EXPECT_NE(messages().shown.back().prompt.find("at most 5"), std::string::npos);
  EXPECT_EQ(AnimChartCount(), 2);

  // A page that cannot be drawn stops the running steps after one message.
  const std::string bad = home() + "/broken.pag";
  {
    QFile f(QString::fromStdString(bad));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a page");
  }
  anim.StartAnimation(false);
  const std::size_t before_bad = messages().shown.size();
  anim.ApplyPage(bad);
  const std::size_t after_first = messages().shown.size();
  EXPECT_GT(after_first, before_bad);  // the page reader says why, once
  for (int i = 0; i < 5; ++i) anim.Tick();
  EXPECT_EQ(messages().shown.size(), after_first);  // no box again at every tick
  EXPECT_FALSE(anim.Running());
  anim.ApplyPage(AnimationPageFor(2));
  ASSERT_FALSE(anim.PageImage().isNull());

  // A life event of the natal chart moves the transits to its moment and place.
  {
    ChartEvent event;
    event.Details = test::MakeChart("Wedding", 2015, 6, 20, 15, 30, 0, -2.35f, 48.85f, -2.0f, "CEST", "Paris", "France")
                        .Details;
    SlotEvents(GetChartSlot(natal_id)).push_back(event);
    anim.SetAnimEvent(GetChartSlot(natal_id), 1);
    EXPECT_EQ(anim.ChartName(), "Wedding");
    EXPECT_EQ(anim.Moment().Year, 2015);
    EXPECT_FLOAT_EQ(anim.Zone(), -2.0f);
    EXPECT_EQ(ChartTable(anim.WheelSlot(2)).Record.Details.Place, "Paris");
    ChartRecord check = event.Details.Name.empty() ? ChartRecord{} : test::MakeChart(
        "Check", 2015, 6, 20, 15, 30, 0, -2.35f, 48.85f, -2.0f, "CEST", "Paris", "France");
    static const EventList none;
    ASSERT_TRUE(CalcChartFromDetails(check, "", none, "", 0, 108));
    ExpectSamePositions(anim.WheelSlot(2), 108, "the event's moment");
    anim.SetAnimEvent(GetChartSlot(natal_id), 0);  // no event chosen: nothing happens
    EXPECT_EQ(anim.ChartName(), "Wedding");
  }

  // Actions > Add To Calculated Chart List: the moving wheel's chart joins the list.
  const int listed = w.GetChartCount();
  EXPECT_EQ(anim.SaveAnimCharts(false), 1);
  EXPECT_EQ(w.GetChartCount(), listed + 1);
  EXPECT_EQ(messages().shown.back().prompt, "1 chart has been added to the list of calculated charts.");
  // It is in no chart file, also in its disk copy, which a run after a crash takes back.
  {
    const int added_id = LastChartId();
    EXPECT_FALSE(ChartTable(GetChartSlot(added_id)).Saved);
    ChartSlot stored;
    std::string comment;
    EventList events;
    ASSERT_TRUE(ReadChartSlotFile(MakeChartSlotFileName(added_id, 1, false), stored, comment, events, 1));
    EXPECT_FALSE(stored.Saved);
  }

  // Charts...: the second wheel takes the second listed chart, moving from the window's moment at
  // its own place ("Transits (Default Location)" with a chart chosen); the first stays fixed.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<AnimationChartSelection*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->ChartList()->count(), 2);
    ASSERT_EQ(dialog->WheelList()->count(), 2);
    EXPECT_EQ(dialog->WheelList()->currentRow(), 1);  // the last position is selected
    dialog->ClickMethod(0);
    dialog->ClickChart(1);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    Shot(*dialog, "animation_charts_dialog.png");
    EXPECT_TRUE(dialog->Ok());
  });
  anim.findChild<QPushButton*>("btnCharts")->click();
  ASSERT_EQ(AnimChartCount(), 2);
  EXPECT_TRUE(AnimCharts()[0].Fixed);
  EXPECT_EQ(AnimCharts()[0].ChartId, natal_id);
  EXPECT_FALSE(AnimCharts()[1].Fixed);
  {
    // The moving wheel keeps its own chart's place and zone (the event saved above, in Paris).
    ChartRecord r = ChartTable(GetChartSlot(AnimCharts()[1].ChartId)).Record;
    EXPECT_EQ(r.Details.Place, "Paris");
    r.Details.Moment = anim.Moment();
    static const EventList none;
    ASSERT_TRUE(CalcChartFromDetails(r, "", none, "", 0, 108));
    ExpectSamePositions(anim.WheelSlot(2), 108, "chosen charts");
  }

  // The real-time clock: the moment is now, in the default place's zone, and ticks follow it.
  EXPECT_EQ(anim.windowTitle().toStdString(), "Animated Page");
  w.Action("AstroClock")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(anim.windowTitle().toStdString(), "Real Time Clock 0");
  EXPECT_FALSE(anim.AnimateMode());
  EXPECT_TRUE(anim.Running());
  EXPECT_EQ(anim.UpdateTimer()->interval(), 1000);
  const DateTimeRecord now = NowAsChartTime(ZoneOfAnimatedCharts());
  auto seconds = [](const DateTimeRecord& m) {
    return JulianDayAtTime(m.Day, m.Month, m.Year, m.Hour + m.Minute / 60.0 + m.Second / 3600.0) * 86400.0;
  };
  EXPECT_LE(std::fabs(seconds(anim.Moment()) - seconds(now)), 2.0);
  // The clock's transits have no listed chart: Events says so, and no chart is reloaded.
  const int last_id = LastChartId();
  const std::size_t before_events = messages().shown.size();
  anim.findChild<QPushButton*>("btnEvents")->click();
  ASSERT_EQ(messages().shown.size(), before_events + 1);
  EXPECT_EQ(messages().shown.back().prompt, "There are no chart events that may be selected.");
  EXPECT_EQ(LastChartId(), last_id);
  EXPECT_FALSE(anim.Running());  // Events stops the running steps, the clock too
  anim.SetAnimateMode(false);
  EXPECT_TRUE(anim.Running());

  EXPECT_FALSE(anim.findChild<QPushButton*>("btnAnimate2")->isEnabled());
  Shot(anim, "animation_clock.png");
  anim.Quit();
  EXPECT_FALSE(anim.isVisible());
  EXPECT_FALSE(anim.Running());
}

// The chart view's Charts...: the panel opens on the shown chart; with Auto Apply a click shows the
// chart at once and Cancel keeps it; without it only OK applies; each opener keeps its own choice.
TEST_F(AnimationStartupTest, ChartSelectionPanelReplacesTheShownChart) {
  ASSERT_NO_FATAL_FAILURE(StartWithChartWindows());
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  const int first = ChartTable(CurrentChart()).ChartId;
  w.Action("ChartCreate")->trigger();
  const int second = ChartTable(CurrentChart()).ChartId;
  ASSERT_NE(first, second);
  w.SelectSingleChart(1);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  const int e = view.SelectedEntry();
  ASSERT_EQ(ViewEntry(e)->ChartIds[0], first);
  const std::string row_before = ViewEntry(e)->RowText;

  // Auto Apply (the default): a click applies, Cancel keeps what was applied.
  SetChartSelectionObserver([&](ChartSelectionPanel& panel) {
    EXPECT_TRUE(panel.AutoApply());
    ASSERT_EQ(panel.RowCount(), 2);
    EXPECT_EQ(panel.CurrentRow(), 0);  // the shown chart
    // Sized in height only.
    EXPECT_EQ(panel.minimumWidth(), panel.maximumWidth());
    EXPECT_EQ(panel.minimumHeight(), 200);
    Shot(panel, "chart_selection.png");
    panel.ClickRow(1);
    EXPECT_EQ(ViewEntry(e)->ChartIds[0], second);
    panel.SetAutoApply(false);
    panel.reject();
  });
  view.findChild<QPushButton*>("btnCharts")->click();
  EXPECT_EQ(ViewEntry(e)->ChartIds[0], second);
  const std::size_t blank = row_before.find(' ');
  EXPECT_EQ(ViewEntry(e)->RowText, row_before.substr(0, blank + 1) + " " + std::to_string(second));
  EXPECT_FALSE(view.EntryImage(e).isNull());

  // Auto Apply off (kept from the last opening): a click only selects, OK applies.
  SetChartSelectionObserver([&](ChartSelectionPanel& panel) {
    EXPECT_FALSE(panel.AutoApply());
    EXPECT_EQ(panel.CurrentRow(), 1);
    panel.ClickRow(0);
    EXPECT_EQ(ViewEntry(e)->ChartIds[0], second);
    panel.Ok();
  });
  view.findChild<QPushButton*>("btnCharts")->click();
  EXPECT_EQ(ViewEntry(e)->ChartIds[0], first);
  // Another opener's choice is its own.
  EXPECT_EQ(ReadFormNumber("frmChartSel", "AutoApply", "B", -1), -1);

  // The list's Edit menu: Toggle Chart Zodiac turns the selected chart sidereal and shows it at once;
  // Transparent lets the chart view show through.
  const int zodiac_before = ChartTable(GetChartSlot(first)).Record.Zodiac;
  SetChartSelectionObserver([&](ChartSelectionPanel& panel) {
    panel.TransparentBox()->setChecked(true);
    EXPECT_LT(panel.windowOpacity(), 0.8);
    EXPECT_EQ(panel.CurrentRow(), 0);
    panel.EditMenu()->findChild<QAction*>("mnuToggle0")->trigger();
    EXPECT_NE(ChartTable(GetChartSlot(first)).Record.Zodiac, zodiac_before);
    EXPECT_EQ(panel.CurrentRow(), 0);
    panel.reject();
  });
  view.findChild<QPushButton*>("btnCharts")->click();
  EXPECT_EQ(ViewEntry(e)->ChartIds[0], first);

  // The row text keeps what stands before its first blank.
  ChartViewEntry* entry = ViewEntry(e);
  entry->RowText = "U 7";
  SetEntryFirstChart(e, 12);
  EXPECT_EQ(entry->RowText, "U  12");
  entry->RowText = "nothing";
  SetEntryFirstChart(e, 12);
  EXPECT_EQ(entry->RowText, " 12");
}

// From the chart view's Animate, "Location" moves the cast chart to another place and zone:
// the shown instant stays (only the local clock moves), the houses move, and a second showing
// after Apply is ended by Cancel without storing.
TEST_F(AnimationStartupTest, TheAnimatedChartIsRelocatedFromTheChartView) {
  AnimationWindow& anim = AnimateANewChart();
  ASSERT_TRUE(window_);
  EXPECT_TRUE(anim.isVisible());
  EXPECT_EQ(anim.findChild<QPushButton*>("btnLocation")->text(), "Location");
  // A right click pops the Chart Options menu up centred on the mouse.
  anim.RightClick(QPointF(5, 5), QPoint(400, 300));
  QMenu* options = anim.ChartOptionsMenu();
  ASSERT_TRUE(options->isVisible());
  EXPECT_NEAR(options->geometry().center().x(), 400, 2);
  EXPECT_NEAR(options->geometry().center().y(), 300, 2);
  options->hide();
  anim.resize(1100, 800);
  QApplication::processEvents();
  ASSERT_EQ(AnimChartCount(), 1);
  const int slot = anim.WheelSlot(1);
  ASSERT_GT(slot, 0);
  const double sun_before = ChartTable(slot).Longitude[1];
  const double asc_before = ChartTable(slot).Cusps[1];
  ASSERT_EQ(anim.Moment().Hour, 12);

  int shown = 0;
  std::function<void()> drive = [&] {
    auto* d = qobject_cast<LocationDialog*>(QApplication::activeModalWidget());
    if (!d) {
      QTimer::singleShot(10, drive);
      return;
    }
    ++shown;
    if (shown == 1) {
      EXPECT_EQ(d->SelectedWheel(), 1);
      EXPECT_FALSE(d->findChild<QRadioButton*>("rbWheel2")->isEnabled());
      d->findChild<QComboBox*>("Placename")->setCurrentText("New York");
      d->findChild<QLineEdit*>("Country")->setText("NY");
      d->findChild<QLineEdit*>("Latitude")->setText("40N43");
      d->findChild<QLineEdit*>("Longitude")->setText("74W00");
      d->findChild<QLineEdit*>("TimezoneEntry")->setText("EST +5:00");
      Shot(*d, "change_location.png");
      d->findChild<QPushButton*>("btnApply")->click();
      QTimer::singleShot(10, drive);  // Apply shows the dialog again
    } else {
      d->findChild<QLineEdit*>("TimezoneEntry")->setText("PST +8:00");
      d->findChild<QPushButton*>("btnCancel")->click();
    }
  };
  QTimer::singleShot(0, drive);
  anim.findChild<QPushButton*>("btnLocation")->click();
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(LocationReopen());

  const AnimChartRecord& wheel = AnimCharts()[0];
  EXPECT_EQ(wheel.Record.Details.Place, "New York");
  EXPECT_FLOAT_EQ(wheel.Record.Details.Zone.ZoneHours, 5.0f);  // Cancel kept the applied zone
  EXPECT_FLOAT_EQ(wheel.PreviousZone, 0.0f);
  EXPECT_FALSE(wheel.ZoneChanged);  // used by the window
  EXPECT_FLOAT_EQ(anim.Zone(), 5.0f);
  EXPECT_EQ(anim.Moment().Hour, 7);  // 12:00 UT is 7:00 EST
  EXPECT_EQ(anim.Moment().Day, 15);
  ASSERT_EQ(anim.WheelSlot(1), slot);
  EXPECT_NEAR(ChartTable(slot).Longitude[1], sun_before, 1e-6);
  EXPECT_GT(std::fabs(ChartTable(slot).Cusps[1] - asc_before), 10.0);
  EXPECT_NEAR(ChartTable(slot).Record.Details.Latitude, 40.0 + 43.0 / 60.0, 1e-3);
  Shot(anim, "animation_relocated.png");
}

TEST_F(AnimationStartupTest, TheDialPointerIsDraggedRoundTheHubAndSteppedFromTheLeft) {
  AnimationWindow& anim = AnimateANewChart();
  ASSERT_TRUE(window_);
  anim.UpdateTimer()->stop();
  auto* type = anim.findChild<QComboBox*>("cmbWheelType");
  type->setCurrentIndex(1);
  type->activated(1);
  QApplication::processEvents();
  ASSERT_FALSE(anim.PageImage().isNull());

  const DisplayedWheel& wheel = DisplayedPage(16)->PageWheels[0];
  const WheelDesignRecord design = ReadObjectDesign(wheel.WheelFile, 1, true);
  const double degrees = design.DialDegrees > 0 ? design.DialDegrees : 360.0;
  ASSERT_LT(degrees, 360.0);
  const double dpr = anim.PageImage().devicePixelRatio();
  const QSizeF size = anim.PageImage().deviceIndependentSize();
  const QPointF origin((anim.Picture()->width() - size.width()) / 2, (anim.Picture()->height() - size.height()) / 2);
  auto at = [&](double dx, double dy) {
    return origin + QPointF((wheel.CentreX + dx * wheel.InnerRadius) / dpr, (wheel.CentreY + dy * wheel.InnerRadius) / dpr);
  };

  // The first press on the hub shows the pointer panel; held, the next drags the pointer round.
  anim.LeftClick(at(-0.5, 0));
  EXPECT_TRUE(anim.DialPanel()->isVisible());
  anim.ReleasePicture();
  EXPECT_FALSE(anim.DraggingPointer());
  anim.LeftClick(at(0, -0.5));
  ASSERT_TRUE(anim.DraggingPointer());
  const double first = DisplayedPage(16)->PageWheels[0].PointerPosition;
  anim.DragPicture(at(0.5, 0));
  const double second = DisplayedPage(16)->PageWheels[0].PointerPosition;
  // A quarter turn of the mouse is a quarter of the dial's degrees.
  const double turned = std::fmod(std::fabs(second - first), degrees);
  EXPECT_NEAR(std::min(turned, degrees - turned), degrees / 4, 1.0);
  EXPECT_GE(second, 0.0);
  EXPECT_LT(second, degrees);
  // A release ends the drag: later moves leave the pointer where it is.
  anim.ReleasePicture();
  EXPECT_FALSE(anim.DraggingPointer());
  anim.DragPicture(at(0, 0.5));
  EXPECT_EQ(DisplayedPage(16)->PageWheels[0].PointerPosition, second);

  // The stepper's left button steps forward (increasing longitude), its right one backward.
  QLayout* stepper = anim.DialPanel()->layout();
  auto* forward = anim.findChild<QToolButton*>("btnSpinForward");
  auto* back = anim.findChild<QToolButton*>("btnSpinBack");
  EXPECT_LT(stepper->indexOf(forward), stepper->indexOf(back));
  const double before = DisplayedPage(16)->PageWheels[0].PointerPosition;
  forward->click();
  EXPECT_NEAR(DisplayedPage(16)->PageWheels[0].PointerPosition, std::fmod(before + 1, degrees), 1e-6);
  back->click();
  EXPECT_NEAR(DisplayedPage(16)->PageWheels[0].PointerPosition, before, 1e-6);
}

// The chart view's Current Chart+Grid page, animated: a right click over its half grid offers
// "&Grid Settings" in both windows, elsewhere not; the settings' Exit draws the animated page again
// with the grid's angles.
TEST_F(AnimationStartupTest, AHalfGridOffersItsSettingsInTheChartViewAndTheAnimation) {
  ASSERT_NO_FATAL_FAILURE(StartWithChartWindows());
  window_->Action("ChartCreate")->trigger();
  window_->Action("ViewChGr")->trigger();
  ChartView& view = ChartViewWindow();
  const double view_dpr = view.EntryImage(view.ShownEntry()).devicePixelRatio();
  const std::vector<GridSpot> view_spots = GridSpots(view.ShownEntry());
  ASSERT_EQ(view_spots.size(), 3u);
  for (const GridSpot& spot : view_spots) {
    view.RightClick(spot.device / view_dpr, QPoint(300, 300));
    EXPECT_EQ(GridSettingsOffered(view), spot.offered) << "chart view, " << spot.where;
    view.ChartOptionsMenu()->hide();
  }

  view.findChild<QPushButton*>("animPage")->click();
  AnimationWindow& anim = AnimationWindowInstance();
  ASSERT_TRUE(anim.isVisible());
  QApplication::processEvents();
  ASSERT_FALSE(anim.PageImage().isNull());
  const std::vector<GridSpot> anim_spots = GridSpots(16);
  ASSERT_EQ(anim_spots.size(), 3u);
  // The page image stands centred in the picture.
  const QSizeF image = anim.PageImage().deviceIndependentSize();
  const QPointF origin((anim.Picture()->width() - image.width()) / 2, (anim.Picture()->height() - image.height()) / 2);
  for (const GridSpot& spot : anim_spots) {
    anim.RightClick(origin + spot.device / anim.PageImage().devicePixelRatio(), QPoint(300, 300));
    EXPECT_EQ(GridSettingsOffered(anim), spot.offered) << "animation, " << spot.where;
    if (spot.offered) EXPECT_EQ(anim.findChild<QAction*>("mnuObjectProperties")->text(), "Properties of Half Grid...");
    anim.ChartOptionsMenu()->hide();
  }

  // The grid settings, from the animation: the angles shown in the cells, kept by Exit.
  QAction* settings = anim.findChild<QAction*>("mnuGridSettings");
  ASSERT_NE(settings, nullptr);
  const bool shown_before = MainSettings().ShowAnglesInGrid;
  const int frames = anim.FramesDrawn();
  bool opened = false;
  std::function<void()> drive = [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "frmGridSettings") {
      QTimer::singleShot(10, drive);
      return;
    }
    opened = true;
    d->findChild<QCheckBox*>("chkShowAngles")->click();
    d->findChild<QPushButton*>("btnSave")->click();
  };
  QTimer::singleShot(0, drive);
  settings->trigger();
  EXPECT_TRUE(opened);
  EXPECT_NE(MainSettings().ShowAnglesInGrid, shown_before);
  EXPECT_GT(anim.FramesDrawn(), frames);
  MainSettings().ShowAnglesInGrid = shown_before;
}


// Clicks on the animated page pick points for the interpretations window as in the chart view:
// a double click interprets the point under it, two presses on two points within the pair time
// the pair, the earlier one first.
using SecondLookAnimationPickStartupTest = AnimationStartupTest;

TEST_F(SecondLookAnimationPickStartupTest, DoubleClicksAndPairsOnTheAnimatedPageOpenTheInterpretations) {
  AnimationWindow& anim = AnimateANewChart();
  ASSERT_TRUE(window_);
  anim.UpdateTimer()->stop();
  QApplication::processEvents();
  ASSERT_FALSE(anim.PageImage().isNull());
  std::vector<InterpSelectionRecord> opened;
  SetInterpretationOpener([&opened](const InterpSelectionRecord& r) { opened.push_back(r); });

  const double dpr = anim.PageImage().devicePixelRatio();
  const QSizeF size = anim.PageImage().deviceIndependentSize();
  const QPointF origin((anim.Picture()->width() - size.width()) / 2, (anim.Picture()->height() - size.height()) / 2);
  auto glyph_of = [&](int point) -> std::optional<QPointF> {
    for (const DrawnWheelRecord& r : DrawnWheels())
      for (const PlacedGlyph& g : r.Glyphs)
        if (r.PageSlot == 16 && g.Point == point) return origin + g.Centre / dpr;
    return std::nullopt;
  };
  const std::optional<QPointF> sun = glyph_of(3), moon = glyph_of(1);
  ASSERT_TRUE(sun && moon);

  anim.DoubleClickPicture(*sun);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].Kind, 1);
  EXPECT_EQ(opened[0].Point1, 3);
  EXPECT_EQ(opened[0].Slot1, anim.WheelSlot(1));

  anim.LeftClick(*sun);
  anim.ReleasePicture();
  EXPECT_EQ(opened.size(), 1u);  // a first point waits for the second
  anim.LeftClick(*moon);
  anim.ReleasePicture();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].Kind, 6);
  EXPECT_EQ(opened[1].Point1, 3);
  EXPECT_EQ(opened[1].Point2, 1);
  SetInterpretationOpener({});
}

}  // namespace
}  // namespace hy
