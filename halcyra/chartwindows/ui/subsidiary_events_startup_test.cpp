// The user's road to a progression for a life event: the program starts on a fresh home with the
// chart windows installed, a chart is cast through Chart > New, Chart > Tran/Prog/Dirn opens the
// subsidiary dialog, its Events button opens the "Event Selection" panel, Edit adds two events to
// the chart, the second is chosen with OK, and the dialog's moment and place are the event's; OK
// then makes the progression for that moment.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/event_selection_panel.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"

namespace hy {
namespace {

class SubsidiaryEventsStartupTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    EventSelectionPanel::SetEventEditor({});
    SubsidiaryDialogWindowHooks().choose_life_event = {};
    DestroyChartView();
    test::ProgramRunTest::TearDown();
  }
};

ChartEvent MakeEvent(const char* name, int year, int month, int day, int hour, const char* place, float lon, float lat,
                     float zone, const char* abbrev) {
  ChartEvent e;
  e.Details.Name = name;
  SetDate(year, month, day, e.Details.Moment);
  SetTime(hour, 0, 0, e.Details.Moment);
  e.Details.Place = place;
  e.Details.Country = "England";
  e.Details.Longitude = lon;
  e.Details.Latitude = lat;
  e.Details.Zone.ZoneHours = zone;
  e.Details.Zone.ZoneAbbrev = abbrev;
  return e;
}

TEST_F(SubsidiaryEventsStartupTest, EventsButtonPicksALifeEventForTheProgression) {
  InstallChartWindows();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;

  test::CastThroughChartNew(w, {"Millennium Baby", "1 Jan 2000", "12:00", "GMT"});
  ASSERT_EQ(w.GetChartCount(), 1);
  const int natal = CurrentChart();

  w.Action("ChartProgressed")->trigger();
  SubsidiaryDialog& dialog = SubsidEntry();
  ASSERT_TRUE(dialog.isVisible());
  auto* events_button = dialog.findChild<QPushButton*>("btnEvents");
  EXPECT_EQ(events_button->text().toStdString(), "0 &Events...");

  // The panel's Edit stands for the life-events editor: it adds two events and saves.
  EventSelectionPanel::SetEventEditor([](QWidget*, const std::string&, EventList& events) {
    events.push_back(MakeEvent("Graduation", 2021, 7, 1, 15, "Oxford", 1.25f, 51.75f, -1.0f, "BST"));
    events.push_back(MakeEvent("Wedding", 2030, 6, 15, 14, "York", 1.08f, 53.96f, -1.0f, "BST"));
    return true;
  });
  bool panel_seen = false;
  QTimer::singleShot(0, [&] {
    auto* panel = qobject_cast<EventSelectionPanel*>(QApplication::activeModalWidget());
    if (!panel) return;
    panel_seen = true;
    test::Screenshot(*panel, "event_selection_from_subsidiary.png");
    EXPECT_TRUE(panel->windowTitle().startsWith("Event Selection - Millennium Baby"));
    // Opened from this dialog Apply and Auto apply are there but disabled: the dialog reads the
    // choice after OK.
    auto* apply = panel->findChild<QPushButton*>("btnApply");
    EXPECT_TRUE(apply->isVisible());
    EXPECT_FALSE(apply->isEnabled());
    auto* auto_apply = panel->findChild<QCheckBox*>("chkAutoApply");
    EXPECT_TRUE(auto_apply->isVisible());
    EXPECT_FALSE(auto_apply->isEnabled());
    auto* list = panel->findChild<QListWidget*>("lstEvents");
    EXPECT_EQ(list->count(), 0);
    panel->findChild<QPushButton*>("btnEventsEdit")->click();
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);
    test::Screenshot(*panel, "event_selection_with_events.png");
    panel->findChild<QPushButton*>("btnSelect")->click();
  });
  events_button->click();
  ASSERT_TRUE(panel_seen) << "the Events button did not open the event panel";

  // The events are stored with the chart, the button counts them, and the wedding is applied.
  ASSERT_EQ(SlotEvents(natal).size(), 2u);
  EXPECT_EQ(events_button->text().toStdString(), "2 &Events...");
  EXPECT_EQ(dialog.findChild<QComboBox*>("cmbEventName")->currentText().toStdString(), "Wedding");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("ChartDate")->text().toStdString(), DateText(SlotEvents(natal)[1].Details.Moment, 0));
  EXPECT_EQ(dialog.findChild<QLineEdit*>("ChartTime")->text().toStdString(), TimeText(SlotEvents(natal)[1].Details.Moment));
  EXPECT_EQ(TrimBlanks(dialog.findChild<QComboBox*>("Placename")->currentText().toStdString()), "York");
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("OptionReloc")->isChecked());

  // Secondary progression for the wedding: the new chart carries the event's moment and place.
  auto* methods = dialog.findChild<QListWidget*>("MethodList");
  for (int i = 0; i < methods->count(); ++i)
    if (methods->item(i)->text() == "Secondary Progressed") methods->setCurrentRow(i);
  dialog.findChild<QPushButton*>("OKButton")->click();
  ASSERT_EQ(w.GetChartCount(), 2);
  const ChartDetails& made = ChartTable(CurrentChart()).Record.Details;
  EXPECT_EQ(made.Moment.Year, 2030);
  EXPECT_EQ(made.Moment.Month, 6);
  EXPECT_EQ(made.Moment.Day, 15);
  EXPECT_EQ(TrimBlanks(made.Place), "York");
}

}  // namespace
}  // namespace hy
