// The change-location dialog: what it stores into a wheel, what it leaves, and its zone box.
#include "halcyra/chartwindows/ui/location_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class LocationDialogTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ClearAnimCharts();
    for (int i = 0; i < 2; ++i) {
      AnimChartRecord& w = AnimCharts()[static_cast<std::size_t>(i)];
      w.Assigned = true;
      w.Record.Details.Place = "Greenwich";
      w.Record.Details.Country = "England";
      w.Record.Details.Zone = {0.0f, "UT"};
      w.Record.Details.Latitude = 51.5f;
      w.Record.Details.Longitude = 0.0f;
      w.Record.Details.Moment.Year = 1990;
      w.Record.Details.Moment.Month = 5;
      w.Record.Details.Moment.Day = 15;
    }
  }
  void TearDown() override {
    DestroyLocationDialog();
    ClearAnimCharts();
    TempHomeTest::TearDown();
  }
  QLineEdit* Field(LocationDialog& d, const char* name) { return d.findChild<QLineEdit*>(name); }
  void Fill(LocationDialog& d, const char* place, const char* lat, const char* lon, const char* zone) {
    d.findChild<QComboBox*>("Placename")->setCurrentText(place);
    Field(d, "Latitude")->setText(lat);
    Field(d, "Longitude")->setText(lon);
    Field(d, "TimezoneEntry")->setText(zone);
  }
};

TEST_F(LocationDialogTest, ApplyKeepsThePreviousZoneApartFromTheProgressionRate) {
  AnimChartRecord& wheel2 = AnimCharts()[1];
  wheel2.Record.Rate = 1.25;  // a progression's rate
  LocationDialog& d = LocationDialogInstance(nullptr);
  d.show();
  ASSERT_EQ(d.SelectedWheel(), 2);  // two wheels in use: wheel 2 is offered
  Fill(d, "New York", "40N43", "74W00", "EST +5:00");
  d.findChild<QPushButton*>("btnApply")->click();
  EXPECT_TRUE(LocationReopen());
  EXPECT_FALSE(d.isVisible());
  const ChartDetails& r = wheel2.Record.Details;
  EXPECT_EQ(r.Place, "New York");
  EXPECT_FLOAT_EQ(r.Zone.ZoneHours, 5.0f);
  EXPECT_EQ(r.Zone.ZoneAbbrev, "EST");
  EXPECT_NEAR(r.Latitude, 40.0 + 43.0 / 60.0, 1e-4);
  EXPECT_NEAR(r.Longitude, 74.0, 1e-4);
  EXPECT_DOUBLE_EQ(wheel2.Record.Rate, 1.25);
  EXPECT_FLOAT_EQ(wheel2.PreviousZone, 0.0f);
  EXPECT_TRUE(wheel2.ZoneChanged);
  EXPECT_EQ(AnimCharts()[0].Record.Details.Place, "Greenwich");  // wheel 1 untouched

  // The same zone again: not a change, but the previous zone is what was in force.
  wheel2.ZoneChanged = false;
  d.show();
  Fill(d, "New York", "40N43", "74W00", "EST +5:00");
  d.findChild<QPushButton*>("btnOK")->click();
  EXPECT_FALSE(LocationReopen());
  EXPECT_FALSE(wheel2.ZoneChanged);
  EXPECT_FLOAT_EQ(wheel2.PreviousZone, 5.0f);
  EXPECT_DOUBLE_EQ(wheel2.Record.Rate, 1.25);
}

TEST_F(LocationDialogTest, BadFieldsLeaveTheirPartAndCancelStoresNothing) {
  LocationDialog& d = LocationDialogInstance(nullptr);
  d.show();
  Fill(d, "Nowhere", "north-ish", "2E20", "not a zone");
  d.ApplyLocation(false);
  const AnimChartRecord& w = AnimCharts()[1];
  EXPECT_EQ(w.Record.Details.Place, "Nowhere");
  EXPECT_NEAR(w.Record.Details.Longitude, -(2.0 + 20.0 / 60.0), 1e-4);
  EXPECT_FLOAT_EQ(w.Record.Details.Latitude, 51.5f);
  EXPECT_FLOAT_EQ(w.Record.Details.Zone.ZoneHours, 0.0f);
  EXPECT_FALSE(w.ZoneChanged);
  EXPECT_GE(messages().shown.size(), 2u);  // the latitude's and the zone's messages

  LocationReopen() = true;
  d.show();
  Fill(d, "Elsewhere", "10N00", "10E00", "EST +5:00");
  d.findChild<QPushButton*>("btnCancel")->click();
  EXPECT_FALSE(LocationReopen());
  EXPECT_EQ(w.Record.Details.Place, "Nowhere");
}

// Each leave of a bad coordinate shows its message once and takes the focus back, the same text left
// again too; leaving for Cancel or Place checks nothing. A bad zone is reported and rewritten, and
// the focus goes on.
TEST_F(LocationDialogTest, EveryLeaveOfABadFieldIsReportedOnce) {
  LocationDialog& d = LocationDialogInstance(nullptr);
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d, test::kWaitBoundMs));
  struct Case {
    const char* field;
    const char* text;
    const char* to;
    std::size_t boxes;
    bool focus_back;
  } cases[] = {
      {"Latitude", "95N", "Longitude", 1, true},
      {"Latitude", "95N", "Longitude", 1, true},  // the same text again
      {"Latitude", "95N", "btnCancel", 0, false},
      {"Latitude", "95N", "PlaceButton", 0, false},
      {"Longitude", "200W", "Latitude", 1, true},
      {"Longitude", "200W", "PlaceButton", 0, false},
      {"TimezoneEntry", "not a zone", "ZoneButton", 0, false},
      {"TimezoneEntry", "not a zone", "Latitude", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " to " + c.to);
    Field(d, "Latitude")->setText("51N30");
    Field(d, "Longitude")->setText("0W00");
    QLineEdit* field = Field(d, c.field);
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, c.text);
    messages().shown.clear();
    d.findChild<QWidget*>(c.to)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(messages().shown.size(), c.boxes);
    EXPECT_EQ(QApplication::focusWidget() == field, c.focus_back);
  }
  EXPECT_NE(Field(d, "TimezoneEntry")->text().toStdString(), "not a zone");  // rewritten from what was read
  // Enter in a bad field reports it too.
  QLineEdit* latitude = Field(d, "Latitude");
  latitude->setFocus(Qt::TabFocusReason);
  latitude->selectAll();
  QTest::keyClicks(latitude, "95N");
  messages().shown.clear();
  QTest::keyClick(latitude, Qt::Key_Return);
  EXPECT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Error in Latitude");
}

TEST_F(LocationDialogTest, WheelChoiceFollowsTheWheelsInUse) {
  AnimCharts()[1].Assigned = false;
  LocationDialog& d = LocationDialogInstance(nullptr);
  d.show();
  EXPECT_EQ(d.SelectedWheel(), 1);
  EXPECT_TRUE(d.findChild<QRadioButton*>("rbWheel1")->isEnabled());
  EXPECT_FALSE(d.findChild<QRadioButton*>("rbWheel2")->isEnabled());
  EXPECT_EQ(Field(d, "ChartDate")->text().contains("1990"), true);
  d.hide();
  AnimCharts()[1].Assigned = true;
  AnimCharts()[2].Assigned = true;
  d.show();
  EXPECT_EQ(d.SelectedWheel(), 2);
  EXPECT_TRUE(d.findChild<QRadioButton*>("rbWheel3")->isEnabled());
  EXPECT_FALSE(d.findChild<QRadioButton*>("rbWheel4")->isEnabled());
  // "Relocated" starts from wheel 1's place.
  AnimCharts()[0].Record.Details.Place = "Paris";
  d.findChild<QRadioButton*>("OptionReloc")->click();
  EXPECT_EQ(d.findChild<QComboBox*>("Placename")->currentText(), "Paris");
}

TEST_F(LocationDialogTest, LocalMeanTimeComesFromTheLongitude) {
  struct Case {
    const char* longitude;
    const char* zone;
    const char* shown;
  } cases[] = {
      {"74W00", "LMT", "LMT +4:56:00"},   // west positive: 74 W is 4h56m behind
      {"74E00", "lmt", "LMT -4:56:00"},   // lower case is local mean time too
      {"0E00", "LMT +1", "LMT +0:00:00"},
      {"138E35", "LMT", "LMT -9:14:20"},
  };
  LocationDialog& d = LocationDialogInstance(nullptr);
  for (const Case& c : cases) {
    Field(d, "Longitude")->setText(c.longitude);
    Field(d, "TimezoneEntry")->setText(c.zone);
    d.ZoneStep();
    EXPECT_EQ(Field(d, "TimezoneEntry")->text().toStdString(), c.shown) << c.longitude;
  }
  Field(d, "TimezoneEntry")->setText("  EST +5:00 ");
  d.ZoneStep();
  EXPECT_EQ(Field(d, "TimezoneEntry")->text().toStdString(), "EST +5:00");
}

// "Natal" shows the default place with the zone in force there at the wheel's moment: a wheel on a
// summer day gets summer time, and OK on the unchanged fields leaves the wheel's zone and moment.
TEST_F(LocationDialogTest, NatalTakesTheZoneInForceAtTheWheelsMoment) {
  PlaceRecord& home = DefaultPlace();
  const PlaceRecord kept = home;
  home.Place = "London";
  home.Country = "Britain (UK)";
  home.Zone = {0.0f, "GMT"};
  auto& zone_at = SubsidiaryWindowHooks().zone_at_date;
  const auto kept_hook = zone_at;
  // Summer time from April to October, as the atlas's history gives it for London.
  zone_at = [](double jd, const std::string&, const std::string&, double, const ZoneRecord& fallback) {
    const double may_1990 = 2448012.5, nov_1990 = 2448196.5;
    return jd >= may_1990 - 30 && jd < nov_1990 - 30 ? ZoneRecord{-1.0f, "BST"} : fallback;
  };
  for (AnimChartRecord* w : {&AnimCharts()[0], &AnimCharts()[1]}) {
    w->Record.Details.Place = "London";
    w->Record.Details.Country = "Britain (UK)";
    w->Record.Details.Zone = {-1.0f, "BST"};  // 15 May 1990
  }
  AnimCharts()[1].Record.Details.Moment.Month = 12;  // wheel 2 in winter

  LocationDialog& d = LocationDialogInstance(nullptr);
  d.show();
  ASSERT_EQ(d.SelectedWheel(), 2);
  EXPECT_EQ(Field(d, "TimezoneEntry")->text().toStdString(), "GMT +0:00");  // 15 Dec 1990
  d.findChild<QRadioButton*>("rbWheel1")->click();
  EXPECT_EQ(Field(d, "TimezoneEntry")->text().toStdString(), "BST -1:00");  // 15 May 1990
  d.findChild<QPushButton*>("btnOK")->click();
  EXPECT_FALSE(AnimCharts()[0].ZoneChanged);
  EXPECT_FLOAT_EQ(AnimCharts()[0].Record.Details.Zone.ZoneHours, -1.0f);

  zone_at = kept_hook;
  home = kept;
}

}  // namespace
}  // namespace hy
