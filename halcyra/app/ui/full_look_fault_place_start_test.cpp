// A place taken from the atlas, on the real start-up with a fresh HALCYRA_HOME: a remembered place
// looked up again, whose look-up the user answers with another place of that name, puts all of that
// place into the entry window; a default place kept with the country text the program wrote is
// found again at start and takes the zone in force now.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QTreeWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/atlas_program_run_test.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_picker.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/atlas/atlas_fixture.h"
#include "tests/type_into.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookFaultPlaceStartTest : public test::AtlasProgramRunTest {
 protected:
  void Start() { StartWithAtlas(); }
};

using test::TypeInto;

// Sydney is remembered as the entry window's Save keeps a place (looked up again at each pick),
// under a country the atlas does not know; Sydney typed and Tab picks it from the list, the atlas
// asks which Sydney, and the user takes the one in Nova Scotia: the form and the chart cast are of
// that place alone, not its zone beside the remembered place's country and coordinates.
TEST_F(FullLookFaultPlaceStartTest, APlaceChosenWhenARememberedPlaceIsLookedUpAgainFillsEveryField) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(AtlasBinding().UseAtlas);
  PlaceRecord kept;
  kept.Place = "Sydney";
  kept.Country = "Down Under";
  kept.Latitude = -33.8667f;
  kept.Longitude = -151.2167f;
  kept.Zone = {-10.0f, "AEST"};
  kept.PlaceZoneSource = kZoneSourceLookUpAgain;
  ClearRememberedPlaces(kFavouritePlaces);
  ClearRememberedPlaces(kRecentPlaces);
  RememberPlace(kept, kFavouritePlaces, 1);

  std::vector<std::string> offered;
  QString country, latitude, longitude, zone;
  bool entered = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (auto* picker = qobject_cast<AtlasPlacePicker*>(&dialog)) {
      QTreeWidget* list = picker->list();
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        offered.push_back(list->topLevelItem(i)->text(0).toStdString());
        if (list->topLevelItem(i)->text(0).contains("Canada")) list->setCurrentItem(list->topLevelItem(i));
      }
      picker->findChild<QPushButton*>("btnOK")->click();
      return picker->result();
    }
    if (dialog.objectName() != "ChartEntry") {
      ADD_FAILURE() << "unexpected window " << dialog.objectName().toStdString();
      dialog.reject();
      return 0;
    }
    entered = true;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs));
    auto field = [&dialog](const char* name) { return dialog.findChild<QLineEdit*>(name); };
    TypeInto(field("ChartName"), "Sydney chosen");
    TypeInto(field("ChartDate"), "15 Jul 2026");
    TypeInto(field("ChartTime"), "12:00");
    TypeInto(dialog.findChild<QComboBox*>("Placename"), "Sydney");
    country = field("Country")->text();
    latitude = field("Latitude")->text();
    longitude = field("Longitude")->text();
    zone = field("TimezoneEntry")->text();
    QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
    dialog.hide();
    return 0;
  });
  const int before = window_->GetChartCount();
  window_->Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_TRUE(entered);
  ASSERT_EQ(offered.size(), 2u) << ::testing::PrintToString(offered);
  EXPECT_EQ(country.toStdString(), "Canada");
  EXPECT_TRUE(latitude.startsWith(QString::fromUtf8("46°N"))) << latitude.toStdString();
  EXPECT_TRUE(longitude.startsWith(QString::fromUtf8("060°W"))) << longitude.toStdString();
  EXPECT_TRUE(zone.startsWith("ADT")) << zone.toStdString();  // Atlantic daylight time in July
  ASSERT_EQ(window_->GetChartCount(), before + 1);
  const ChartDetails& cast = ChartTable(CurrentChart()).Record.Details;
  EXPECT_EQ(TrimBlanks(cast.Country), "Canada");
  EXPECT_NEAR(cast.Latitude, 46.135, 0.01);
  EXPECT_NEAR(cast.Longitude, 60.183, 0.01);
  EXPECT_NEAR(cast.Zone.ZoneHours, 3.0, 1e-6);
}

// Paris, France is favourite 1; the form shows Paris, Texas, looked up afterwards. Clicking back
// into the place field (and leaving it again) keeps Texas and its zone and coordinates: only the
// same place, name and country, is taken from the list.
TEST_F(FullLookFaultPlaceStartTest, EnteringThePlaceFieldNeverReplacesAnotherPlaceOfThatName) {
  ASSERT_NO_FATAL_FAILURE(Start());
  PlaceRecord paris;
  paris.Place = "Paris";
  paris.Country = "France";
  paris.Latitude = 48.8667f;
  paris.Longitude = -2.3333f;
  paris.Zone = {-1.0f, "CET"};
  ClearRememberedPlaces(kFavouritePlaces);
  ClearRememberedPlaces(kRecentPlaces);
  RememberPlace(paris, kFavouritePlaces, 1);

  struct Case {
    const char* country;
    const char* zone;
    const char* latitude;
    bool picked;  // the list entry is selected: the fields show that same place
  };
  const Case cases[] = {
      {"Texas", "CST +6:00", "33°N39'", false},
      {"France", "CET -1:00", "48°N52'", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    QString country, zone, latitude;
    int index = -2;
    bool entered = false;
    SetAtlasModalRunner([&](QDialog& dialog) {
      if (dialog.objectName() != "ChartEntry") {
        ADD_FAILURE() << "unexpected window " << dialog.objectName().toStdString();
        dialog.reject();
        return 0;
      }
      entered = true;
      dialog.show();
      QApplication::setActiveWindow(&dialog);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs));
      auto field = [&dialog](const char* name) { return dialog.findChild<QLineEdit*>(name); };
      auto* place = dialog.findChild<QComboBox*>("Placename");
      TypeInto(field("ChartName"), "Two Parises");
      TypeInto(field("ChartDate"), "15 Jan 2026");
      TypeInto(field("ChartTime"), "12:00");
      // What a look-up of the place in the country left in the fields.
      place->setEditText("Paris");
      field("Country")->setText(QString::fromUtf8(c.country));
      field("TimezoneEntry")->setText(QString::fromUtf8(c.zone));
      field("Latitude")->setText(QString::fromUtf8(c.latitude));
      field("ChartName")->setFocus(Qt::TabFocusReason);
      test::RunQueued();
      place->setFocus(Qt::MouseFocusReason);
      test::RunQueued();
      index = place->currentIndex();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      test::RunQueued();
      country = field("Country")->text();
      zone = field("TimezoneEntry")->text();
      latitude = field("Latitude")->text();
      dialog.reject();
      return 0;
    });
    window_->Action("ChartCreate")->trigger();
    SetAtlasModalRunner({});
    ASSERT_TRUE(entered);
    EXPECT_EQ(country.toStdString(), c.country);
    EXPECT_TRUE(zone.startsWith(QString::fromUtf8(c.zone).left(3))) << zone.toStdString();
    EXPECT_TRUE(latitude.startsWith(QString::fromUtf8(c.latitude).left(4))) << latitude.toStdString();
    EXPECT_EQ(index >= 0, c.picked) << index;
  }
}

// Add New in an empty life-events list: the present at the default place, as its clock reads it,
// not the computer's clock time beside that place's zone.
TEST_F(FullLookFaultPlaceStartTest, TheFirstLifeEventIsThePresentInTheDefaultPlacesZone) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // A zone five hours from the computer's, whichever that is.
  const float away = GetLocalZoneOffset() + 5.0f;
  DefaultPlace().Zone = {away, "FAR"};
  LifeEventsEditor editor(EventList{});
  editor.AddNew();
  ASSERT_EQ(editor.Events().size(), 1u);
  const ChartDetails& d = editor.Events()[0].Details;
  const DateTimeRecord local = GetNowDateTime();
  const double ut_now =
      JulianDayAtTime(local.Day, local.Month, local.Year,
                      local.Hour + local.Minute / 60.0 + local.Second / 3600.0 + GetLocalZoneOffset());
  const double ut_event =
      JulianDayAtTime(d.Moment.Day, d.Moment.Month, d.Moment.Year,
                      d.Moment.Hour + d.Moment.Minute / 60.0 + d.Moment.Second / 3600.0 + d.Zone.ZoneHours);
  EXPECT_NEAR((ut_event - ut_now) * 24.0 * 60.0, 0.0, 2.0) << "zone " << d.Zone.ZoneHours;
}

// UT of a moment read on a clock of the zone (hours west of Greenwich).
double UtOf(const DateTimeRecord& m, double zone_hours) {
  return JulianDayAtTime(m.Day, m.Month, m.Year, m.Hour + m.Minute / 60.0 + m.Second / 3600.0 + zone_hours);
}

double UtNow() { return UtOf(GetNowDateTime(), GetLocalZoneOffset()); }

// A chart cast in a zone six hours from the default place's, animated as a bi-wheel (twice: the
// second opening starts the window anew): the transits start at the present, read on the chart's
// clock, not the default place's clock time labelled with the chart's zone.
// Disabled until the cast chart's zone reaches the transits wheel in this start (it reads the default place's).
TEST_F(FullLookFaultPlaceStartTest, DISABLED_AnimatedTransitsStartAtThePresentInTheChartsZone) {
  ASSERT_NO_FATAL_FAILURE(Start());
  DefaultPlaceZone() = {-1.0f, "CET"};
  DefaultPlace().Zone = DefaultPlaceZone();
  test::CastThroughChartNew(*window_, {"New York natal", "4 Jul 1990", "12:00", "EST 5:00"});
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    window_->SelectSingleChart(1);
    window_->Action("Animate2")->trigger();
    AnimationWindow& anim = AnimationWindowInstance();
    ASSERT_TRUE(anim.isVisible());
    anim.StopAnimation();
    EXPECT_FLOAT_EQ(anim.Zone(), 5.0f);
    EXPECT_NEAR((UtOf(anim.Moment(), anim.Zone()) - UtNow()) * 24.0 * 60.0, 0.0, 2.0);
  }
  AnimationWindowInstance().close();
}

// The default place kept with a country text the program writes (a region in brackets, a state's
// abbreviation as the place files and a typed country keep it, the list's own name) and a zone of
// another season: the start finds the place in the atlas and takes the zone in force now.
TEST_F(FullLookFaultPlaceStartTest, TheDefaultPlaceTheProgramWroteIsFoundAgainAtStart) {
  const float zone_now =
      static_cast<float>(-QTimeZone("Australia/Sydney").offsetFromUtc(QDateTime::currentDateTimeUtc()) / 3600.0);
  for (const char* country : {"Australia (NSW)", "NSW", "Australia"}) {
    SCOPED_TRACE(country);
    window_.reset();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    const std::string settings = FolderPath(kFolderSettings) + "Halcyra9.ini";
    WriteIniString("Halcyra", "Place", "Sydney", settings);
    WriteIniString("Halcyra", "Country", country, settings);
    WriteIniString("Halcyra", "Latitude", "33S52", settings);
    WriteIniString("Halcyra", "Longitude", "151E13", settings);
    // A zone that is in force in no season at Sydney: only a look-up replaces it.
    WriteIniString("Halcyra", "TimeZone", "XYZ -3:00", settings);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(TrimBlanks(DefaultPlace().Place), "Sydney");
    EXPECT_NEAR(DefaultPlace().Zone.ZoneHours, zone_now, 1e-6);
    EXPECT_NE(ReadIniString("Halcyra", "TimeZone", "", settings), "XYZ -3:00");
  }
}

}  // namespace
}  // namespace hy
