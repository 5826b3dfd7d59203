#include "halcyra/entry/ui/atlas_place_hooks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QTreeWidget>

#include <map>
#include <set>

#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/named_zone.h"
#include "halcyra/entry/personal_atlas.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/entry/ui/chart_entry_test_reset.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/atlas/atlas.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/message_backend.h"
#include "tests/modal_box_backend.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

const std::string& HooksFixtureAtlas() {
  std::string error;
  const std::string& path = atlas::SharedFixtureAtlas(&error);
  EXPECT_FALSE(path.empty()) << error;
  return path;
}

DateTimeRecord Moment(int y, int m, int d, int h, int mi) {
  DateTimeRecord r;
  SetDate(static_cast<std::int16_t>(y), static_cast<std::int16_t>(m), static_cast<std::int16_t>(d), r);
  SetTime(static_cast<std::int16_t>(h), static_cast<std::int16_t>(mi), 0, r);
  return r;
}

// Hours west of Greenwich that the system's tz database gives for a zone at a local moment.
float TzHoursWest(const char* zone, const QDate& date, const QTime& time) {
  const QDateTime local(date, time, QTimeZone(QByteArray(zone)));
  return static_cast<float>(-local.offsetFromUtc() / 3600.0);
}

class AtlasPlaceHooksTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    SetPlacesFolder(home() + "Places/");
    EnsureFolder(PlacesFolder());
    ResetCurrentPlaceFile();
    PersonalAtlasTable().clear();
    ResetAtlasBindingForTests(HooksFixtureAtlas());
    bool embedded = true;
    ASSERT_TRUE(InitAtlas(embedded));
    AtlasBinding().UseAtlas = true;
    ZoneTableWarningFlag() = true;
    RegisterAtlasPlaceLookup();
    // Every list the lookup shows is recorded and cancelled.
    SetAtlasModalRunner([this](QDialog& d) {
      lists_.push_back(d.windowTitle().toStdString());
      d.reject();
      return static_cast<int>(QDialog::Rejected);
    });
  }
  void TearDown() override {
    SetAtlasModalRunner(nullptr);
    UnregisterAtlasPlaceLookup();
    ResetCurrentPlaceFile();
    PersonalAtlasTable().clear();
    ResetAtlasBindingForTests();
    ZoneTableWarningFlag() = true;
    SetPlacesFolder("");
    TempHomeTest::TearDown();
  }

  void WritePlaceFile(const std::string& name, const std::vector<PlaceFileRecord>& places) {
    std::string bytes;
    for (const auto& p : places) bytes += EncodePlaceFileRecord(p);
    WriteFile("Places/" + name + ".plc", bytes);
  }

  // The boxes shown, without the one-per-run notice about ephemeris files Debian does not ship.
  std::vector<MessageRequest> Shown() {
    std::vector<MessageRequest> out;
    for (const auto& m : messages().shown)
      if (m.prompt.find("Swiss Ephemeris file") == std::string::npos) out.push_back(m);
    return out;
  }
  bool NoTableWarningShown() {
    for (const auto& m : messages().shown)
      if (m.prompt.find("There is no timezone lookup table for this location") != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> lists_;
};

TEST_F(AtlasPlaceHooksTest, FindPlaceTakesPlaceAndWartimeZoneFromTheAtlas) {
  const int london_code = atlas::TheAtlas().ZoneCode("Europe/London");
  struct Case {
    const char* country;
    int y, m, d;
    float hours;
    const char* abbreviation;
  };
  // British double summer time in 1944, British standard time all year in 1970, GMT in winter.
  const Case cases[] = {
      {"England", 1944, 7, 1, -2.0f, "BDST"},
      {"gb", 1944, 7, 1, -2.0f, "BDST"},
      {"England", 1970, 1, 1, -1.0f, "BST"},
      {"England", 2001, 1, 15, 0.0f, "GMT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " " + std::to_string(c.y));
    PlaceRecord p;
    bool found = false;
    FindPlace("London", c.country, Moment(c.y, c.m, c.d, 12, 0), p, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(p.PlaceZoneSource, kZoneSourceAtlas);
    EXPECT_EQ(p.Place, "London");
    EXPECT_EQ(p.Country, c.country);  // the country as typed: no list was needed
    EXPECT_NEAR(p.Latitude, 51.50853, 1.0 / 3600);
    EXPECT_NEAR(p.Longitude, 0.12574, 1.0 / 3600);  // west positive
    EXPECT_FLOAT_EQ(p.Zone.ZoneHours, c.hours);
    EXPECT_EQ(p.Zone.ZoneAbbrev, c.abbreviation);
    EXPECT_EQ(p.FirstAtlasCode, london_code);
  }
  EXPECT_TRUE(lists_.empty());
  EXPECT_TRUE(messages().shown.empty());
  // The lookup window was filled but never shown.
  AtlasLookupDialog& window = AtlasLookupWindow();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.PlaceBox()->text().toStdString(), "London, England");
  EXPECT_EQ(window.DateBox()->text().toStdString(), DateText(Moment(2001, 1, 15, 12, 0), 0));
}

TEST_F(AtlasPlaceHooksTest, RememberedAtlasPlaceGetsItsZoneFromTheAtlasHistory) {
  PlaceRecord p;
  bool found = false;
  FindPlace("London", "England", Moment(1944, 7, 1, 12, 0), p, found);
  ASSERT_TRUE(found);
  const std::pair<DateTimeRecord, float> moments[] = {
      {Moment(1944, 7, 1, 12, 0), -2.0f}, {Moment(1944, 1, 1, 12, 0), -1.0f}, {Moment(2000, 1, 1, 12, 0), 0.0f}};
  for (const auto& [moment, hours] : moments) {
    ZoneRecord zone;
    bool failed = true;
    std::string message;
    ResolvePlaceZone(p, moment, zone, failed, message);
    EXPECT_FALSE(failed) << message;
    EXPECT_FLOAT_EQ(zone.ZoneHours, hours) << moment.Year << "-" << int(moment.Month);
  }
  // A remembered place to look up again goes through the atlas as well.
  PlaceRecord again;
  again.Place = "Adelaide";
  again.Country = "Australia";
  ZoneRecord zone;
  bool failed = true;
  std::string message;
  ResolvePlaceZone(again, Moment(2023, 12, 15, 12, 0), zone, failed, message);
  EXPECT_FALSE(failed);
  EXPECT_EQ(again.PlaceZoneSource, kZoneSourceAtlas);
  EXPECT_FLOAT_EQ(zone.ZoneHours, -10.5f);
  // Codes that name no zone cannot tell.
  PlaceRecord broken = p;
  broken.FirstAtlasCode = broken.SecondAtlasCode = kNoAtlasZoneCode;
  ResolvePlaceZone(broken, Moment(2000, 1, 1, 12, 0), zone, failed, message);
  EXPECT_TRUE(failed);
  EXPECT_EQ(message, "Unable to find required timezone table data entry. You may need to check the timezone.");
}

TEST_F(AtlasPlaceHooksTest, PlaceMissingFromTheAtlasIsNotFoundAndThePlaceFilesAreNotAsked) {
  // The place files hold it, but with the atlas option on they are not the source.
  WritePlaceFile("australi", {{"Qqqqville", "France", "CET -1:00", "48N51", "2E21", 0}});
  const PlaceRecord before = LookedUpPlace();
  PlaceRecord p;
  bool found = true;
  FindPlace("Qqqqville", "France", Moment(2000, 1, 1, 12, 0), p, found);
  EXPECT_FALSE(found);
  ASSERT_EQ(lists_.size(), 1u);
  EXPECT_EQ(lists_[0], "Select Place in France");  // the country's places were offered, and cancelled
  EXPECT_EQ(LookedUpPlace(), before);
  EXPECT_TRUE(messages().shown.empty());  // no "Place Not Found": the place files were not searched

  // An unknown country offers the countries holding the name.
  lists_.clear();
  FindPlace("London", "Atlantis", Moment(2000, 1, 1, 12, 0), p, found);
  EXPECT_FALSE(found);
  ASSERT_EQ(lists_.size(), 1u);
  EXPECT_EQ(lists_[0], "Select Country or State for \"London\"");
}

TEST_F(AtlasPlaceHooksTest, ListsCountAsCancelledWhenNobodyCanAnswerThem) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  SetAtlasModalRunner(nullptr);  // as in a real run: nothing answers the list but a user
  PlaceRecord p;
  bool found = true;
  FindPlace("Qqqqville", "France", Moment(2000, 1, 1, 12, 0), p, found);
  EXPECT_FALSE(found);
  // The guard is gone afterwards: a runner installed later is used, not replaced.
  int runs = 0;
  SetAtlasModalRunner([&runs](QDialog& d) {
    ++runs;
    d.reject();
    return static_cast<int>(QDialog::Rejected);
  });
  FindPlace("Qqqqville", "France", Moment(2000, 1, 1, 12, 0), p, found);
  EXPECT_EQ(runs, 1);
}

TEST_F(AtlasPlaceHooksTest, OptionOffUsesThePlaceFiles) {
  WritePlaceFile("australi", {{"Adelaide", "SA", "ACST -9:30", "34S55", "138E35", 0}});
  ZoneTableWarningFlag() = false;
  AtlasBinding().UseAtlas = false;
  PlaceRecord p;
  bool found = false;
  FindPlace("Adelaide", "SA", Moment(2023, 12, 15, 12, 0), p, found);
  ASSERT_TRUE(found);
  EXPECT_EQ(p.PlaceZoneSource, kZoneSourcePlaceFile);
  EXPECT_EQ(p.Country, "SA");
  EXPECT_FLOAT_EQ(p.Zone.ZoneHours, -9.5f);  // the file's zone: it has no history table
  EXPECT_TRUE(lists_.empty());
}

// The chart-entry window with the default place of a fresh installation.
class AtlasChartEntryTest : public AtlasPlaceHooksTest {
 protected:
  void SetUp() override {
    AtlasPlaceHooksTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderCharts));
    MainSettingsPath() = home() + "Halcyra9.ini";
    ResetAll();
    // As after start-up, a selection is in force, so asteroids it does not ask for (whose files the
    // system's ephemeris package lacks) raise no message.
    PointSelections().DisplayedPoints.Set(3, 1, true);
    DriverHooks hooks;
    AddChartEntryDriverHooks(hooks);
    SetDriverHooks(hooks);
  }
  void TearDown() override {
    ResetChartEntryWindow();
    SetDriverHooks({});
    ResetAll();
    ResetFolderTable();
    AtlasPlaceHooksTest::TearDown();
  }
  static void ResetAll() {
    test::ResetChartEntryState();
  }
  void Open() {
    dialog_ = &ChartEntryWindow();
    dialog_->show();
    QApplication::setActiveWindow(dialog_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_, test::kWaitBoundMs));
  }
  QLineEdit* Field(const char* name) { return dialog_->findChild<QLineEdit*>(QString::fromLatin1(name)); }
  void Type(const char* field, const QString& text) {
    QLineEdit* e = Field(field);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
  }
  void ClickOk() {
    QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("OK_Command")), Qt::LeftButton);
  }
  const ChartDetails& CastDetails() { return ChartTable(CurrentChart()).Record.Details; }

  ChartEntryDialog* dialog_ = nullptr;
};

TEST_F(AtlasChartEntryTest, CastingNowAtTheDefaultPlaceTakesTheZoneFromTheAtlas) {
  Open();
  ASSERT_EQ(dialog_->findChild<QComboBox*>(QStringLiteral("Placename"))->currentText(), "Adelaide");
  ASSERT_EQ(Field("Country")->text(), "Australia");
  ASSERT_TRUE(dialog_->findChild<QCheckBox*>(QStringLiteral("CheckAuto"))->isChecked());
  ClickOk();
  EXPECT_FALSE(NoTableWarningShown());
  ASSERT_TRUE(Shown().empty()) << Shown()[0].prompt;
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  const ChartDetails& d = CastDetails();
  EXPECT_EQ(d.Place, "Adelaide");
  EXPECT_NEAR(d.Latitude, -34.92866, 1.0 / 3600);
  EXPECT_NEAR(d.Longitude, -138.59863, 1.0 / 3600);
  const QDate date(d.Moment.Year, d.Moment.Month, d.Moment.Day);
  const QTime time(d.Moment.Hour, d.Moment.Minute);
  EXPECT_FLOAT_EQ(d.Zone.ZoneHours, TzHoursWest("Australia/Adelaide", date, time));
  EXPECT_TRUE(d.Zone.ZoneAbbrev == "ACST" || d.Zone.ZoneAbbrev == "ACDT") << d.Zone.ZoneAbbrev;
  EXPECT_TRUE(lists_.empty());
}

// Now reads the present in the zone the atlas gives the place, so a "now" chart is the present
// moment also while daylight time is in force and the field held the standard zone.
TEST_F(AtlasChartEntryTest, NowReadsThePresentInTheAtlasZoneOfThePlace) {
  Open();  // the first activation presses Now
  const QDateTime now_there = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Australia/Adelaide"));
  const float hours = static_cast<float>(-now_there.offsetFromUtc() / 3600.0);
  const std::string zone_text = Field("TimezoneEntry")->text().toStdString();
  EXPECT_TRUE(zone_text == (hours == -10.5f ? "ACDT -10:30" : "ACST -9:30")) << zone_text;
  // The clock time shown is the present there (allowing for a minute turning over).
  std::int16_t h = 0, m = 0, sec = 0;
  bool failed = true;
  ParseTime(Field("ChartTime")->text().toStdString(), h, m, sec, failed, false);
  ASSERT_FALSE(failed);
  const int shown = h * 60 + m;
  const int expected = now_there.time().hour() * 60 + now_there.time().minute();
  EXPECT_LE(std::abs(shown - expected) % (24 * 60 - 1), 1) << shown << " vs " << expected;
}

// Paris typed while the country still says Australia: the user changes the state to France in
// the list of Australia's places and takes Paris there. The chart gets France with Paris's
// coordinates and zone, never Australia beside them.
TEST_F(AtlasChartEntryTest, PlaceTakenAfterChangeStateWritesTheChosenCountry) {
  int step = 0;
  SetAtlasModalRunner([&](QDialog& d) -> int {
    ++step;
    lists_.push_back(d.windowTitle().toStdString());
    auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lstPlaces"));
    if (!list || step > 3) {
      d.reject();
      return static_cast<int>(QDialog::Rejected);
    }
    if (step == 1) {
      d.findChild<QPushButton*>(QStringLiteral("btnState"))->click();
      return static_cast<int>(QDialog::Rejected);
    }
    const QString wanted = step == 2 ? QStringLiteral("France") : QStringLiteral("Paris");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0) == wanted) list->setCurrentItem(list->topLevelItem(i));
    d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    return static_cast<int>(QDialog::Accepted);
  });
  Open();
  Type("ChartName", "Newcomer Test");
  Type("ChartDate", "14 Jul 1989");
  Type("ChartTime", "12:00");
  ASSERT_EQ(Field("Country")->text(), "Australia");
  auto* place = dialog_->findChild<QComboBox*>(QStringLiteral("Placename"));
  place->setFocus(Qt::TabFocusReason);
  place->setEditText(QStringLiteral("Paris"));
  dialog_->findChild<QWidget*>(QStringLiteral("txtSource"))->setFocus(Qt::TabFocusReason);
  // The first list holds the Paris of other countries, not of Australia: its caption names none.
  ASSERT_EQ(lists_, (std::vector<std::string>{"Select Place", "Select Country or State", "Select Place in France"}));
  EXPECT_EQ(place->currentText(), "Paris");
  EXPECT_EQ(Field("Country")->text(), "France");
  EXPECT_EQ(Field("TimezoneEntry")->text(), "CEST -2:00");
  ClickOk();
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  const ChartDetails& d = CastDetails();
  EXPECT_EQ(TrimBlanks(d.Place), "Paris");
  EXPECT_EQ(TrimBlanks(d.Country), "France");
  EXPECT_NEAR(d.Latitude, 48.853, 0.01);
  EXPECT_NEAR(d.Longitude, -2.349, 0.01);
  EXPECT_FLOAT_EQ(d.Zone.ZoneHours, TzHoursWest("Europe/Paris", QDate(1989, 7, 14), QTime(12, 0)));
}

TEST_F(AtlasChartEntryTest, AdelaideZoneFollowsTheSeasonWithTheAtlasAndNotWithThePlaceFiles) {
  // The shipped place file's Adelaide has no zone-history table.
  WritePlaceFile("australi", {{"Adelaide", "Australia", "ACST -9:30", "34S55", "138E35", 0}});
  struct Case {
    bool use_atlas;
    const char* date;
    float hours;
    const char* zone_text;
    bool warned;
  };
  const Case cases[] = {
      {true, "15 Dec 2023", -10.5f, "ACDT -10:30", false},
      {true, "15 Jun 2023", -9.5f, "ACST -9:30", false},
      {false, "15 Dec 2023", -9.5f, "ACST -9:30", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + (c.use_atlas ? " atlas" : " place files"));
    ResetAll();
    ResetCurrentPlaceFile();
    messages().shown.clear();
    AtlasBinding().UseAtlas = c.use_atlas;
    ZoneTableWarningFlag() = true;
    Open();
    Type("ChartName", "Test");
    Type("ChartDate", QString::fromLatin1(c.date));
    Type("ChartTime", "12:00");
    dialog_->findChild<QWidget*>(QStringLiteral("txtSource"))->setFocus(Qt::TabFocusReason);
    ClickOk();
    EXPECT_EQ(NoTableWarningShown(), c.warned);
    ASSERT_EQ(ChartList().NumListCharts(), 1);
    EXPECT_FLOAT_EQ(CastDetails().Zone.ZoneHours, c.hours);
    EXPECT_EQ(Field("TimezoneEntry")->text().toStdString(), c.zone_text);
  }
  EXPECT_TRUE(lists_.empty());
}


// With the place files as the source: the default place London, which no place file holds, is
// remembered and looked up again when the place field is entered; "Place Not Found" then shows
// no success. Darwin (or Perth) typed over it is looked up when the pair of fields is left, and
// the chart is cast with its data, never with London's beside its name.
TEST_F(AtlasChartEntryTest, PlaceTypedOverAnotherIsLookedUpInThePlaceFiles) {
  WritePlaceFile("australi", {{"Adelaide", "SA", "ACST -9:30", "34S55", "138E35", 0},
                              {"Darwin", "NT", "ACST -9:30", "12S28", "130E50", 0},
                              {"Perth", "WA", "AWST -8:00", "31S57", "115E51", 0}});
  AtlasBinding().UseAtlas = false;
  ZoneTableWarningFlag() = false;
  PlaceRecord london;
  london.Place = "London";
  london.Country = "Britain (UK)";
  london.Zone = {0.0f, "GMT"};
  london.Latitude = 51.5f;
  london.Longitude = 0.1167f;
  // London remembered to be looked up again, or as a place of the place files without a table.
  struct Case {
    const char* place;
    float latitude;
    std::uint8_t london_source;
  };
  for (const Case& c : {Case{"Darwin", -12.4667f, kZoneSourceLookUpAgain}, Case{"Perth", -31.95f, kZoneSourcePlaceFile}}) {
    SCOPED_TRACE(c.place);
    ResetAll();
    // As after a start: the default place is the first favourite.
    DefaultPlace() = london;
    london.PlaceZoneSource = c.london_source;
    RememberPlace(london, kFavouritePlaces, 1);
    // Real modal boxes: the focus moves to each box and back, as when a user answers it.
    auto owned = std::make_unique<test::ModalBoxBackend>();
    test::ModalBoxBackend& boxes = *owned;
    SetMessageBackend(std::move(owned));
    auto shown = [&boxes] {
      std::vector<MessageRequest> out;
      for (const auto& m : boxes.shown)
        if (m.prompt.find("Swiss Ephemeris file") == std::string::npos) out.push_back(m);
      return out;
    };
    Open();
    Type("ChartName", "Typed Place");
    Type("ChartDate", "1 Jan 2000");
    Type("ChartTime", "12:00");
    auto* place = dialog_->findChild<QComboBox*>(QStringLiteral("Placename"));
    auto* success = dialog_->findChild<QLabel*>(QStringLiteral("lblLookupSuccess"));
    ASSERT_EQ(place->currentText(), "London");
    QTest::mouseClick(place->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Place Not Found");
    EXPECT_TRUE(success->isHidden());
    boxes.shown.clear();
    place->lineEdit()->selectAll();
    QTest::keyClicks(place->lineEdit(), QString::fromLatin1(c.place));
    QTest::keyClick(place->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Field("Country"));
    ClickOk();
    for (const auto& m : shown()) ADD_FAILURE() << m.title << ": " << m.prompt;
    ASSERT_EQ(ChartList().NumListCharts(), 1);
    const ChartDetails& d = CastDetails();
    EXPECT_EQ(TrimBlanks(d.Place), c.place);
    EXPECT_NE(TrimBlanks(d.Country), "Britain (UK)");
    EXPECT_NEAR(d.Latitude, c.latitude, 0.01);
    EXPECT_LT(d.Zone.ZoneHours, -7.9f);
  }
}

// Places whose zone the atlas writes with an abbreviation that the shipped zone table gives another
// offset (India's "IST -5:30", where the table's IST is Irish summer time; China's CST; Israel's
// IST): the chart is cast in the atlas's offset, with the abbreviation as its label.
class AmbiguousZoneAbbreviationTest : public AtlasChartEntryTest {
 protected:
  void TearDown() override {
    ResetNamedZoneDetails();
    AtlasChartEntryTest::TearDown();
  }
  // The shipped zone table, as the start-up reads it (the window's reset empties it).
  static void LoadShippedZoneTable() { LoadTimeZoneFileFrom(test::SourceDataDir() + "zones/TIMEZONE.FIL"); }
  struct Case {
    std::string place, country, date, time, zone_text;
    int day, month, year;
    double local_hours;
    float hours;
    std::string abbreviation;
  };
  // One place of every zone of the atlas, in winter and in summer, where the table's time for the
  // atlas's abbreviation is another offset.
  std::vector<Case> Cases() {
    std::vector<Case> cases;
    atlas::Atlas& a = atlas::TheAtlas();
    std::set<int> zones_seen;
    for (int list = 0; list < a.CountryCount(); ++list) {
      EXPECT_TRUE(a.SetCountryByIndex(list));
      const std::string country = a.CountryAt(list);
      std::map<std::string, int> namesakes;
      for (int i = 0; i < a.CityCount(); ++i) ++namesakes[a.CityAt(i)];
      for (int i = 0; i < a.CityCount(); ++i) {
        atlas::PlaceFields fields{};
        const std::string name = a.CityAt(i);
        // A name held twice in the list would ask which one is meant.
        if (namesakes[name] != 1 || name.size() > 20 || !a.DataFields(i, fields)) continue;
        if (!zones_seen.insert(fields[4]).second) continue;
        for (const auto& [d, m, h, mi, s, date, time] :
             {std::tuple{1, 1, 23, 59, 30, "1 Jan 1990", "23:59:30"}, std::tuple{1, 7, 12, 0, 0, "1 Jul 1990", "12:00"}}) {
          PlaceRecord p;
          bool found = false;
          FindPlace(name, country, Moment(1990, m, d, h, mi), p, found);
          if (!found) continue;
          const std::string abbreviation = TrimBlanks(p.Zone.ZoneAbbrev);
          const auto table_hours = NamedZoneHours(abbreviation);
          if (!table_hours || std::abs(*table_hours - p.Zone.ZoneHours) < 1e-4) continue;
          cases.push_back({name, country, date, time, ZoneText(p.Zone), d, m, 1990, h + mi / 60.0 + s / 3600.0,
                           p.Zone.ZoneHours, abbreviation});
        }
      }
    }
    a.SetCountryByIndex(0);
    return cases;
  }
};

TEST_F(AmbiguousZoneAbbreviationTest, ChartIsCastInTheAtlasOffsetNotTheTableTimeOfItsLabel) {
  LoadShippedZoneTable();
  ASSERT_EQ(NamedZoneHours("IST").value_or(0), -1.0);
  const std::vector<Case> cases = Cases();
  std::set<std::string> abbreviations;
  for (const Case& c : cases) abbreviations.insert(c.abbreviation);
  // The fixture holds Kolkata, Shanghai and Jerusalem among others.
  EXPECT_TRUE(abbreviations.count("IST") && abbreviations.count("CST")) << cases.size();
  lists_.clear();  // places the search could not tell apart were left out above
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place + ", " + c.country + " " + c.date + " " + c.zone_text);
    ResetAll();
    LoadShippedZoneTable();
    messages().shown.clear();
    Open();
    Type("ChartName", "Ambiguous");
    Type("ChartDate", QString::fromStdString(c.date));
    Type("ChartTime", QString::fromStdString(c.time));
    auto* place = dialog_->findChild<QComboBox*>(QStringLiteral("Placename"));
    place->setFocus(Qt::TabFocusReason);
    place->setEditText(QString::fromStdString(c.place));
    Type("Country", QString::fromStdString(c.country));
    Field("TimezoneEntry")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Field("TimezoneEntry")->text().toStdString(), c.zone_text);
    // Leaving the zone field reads it again, as OK does.
    dialog_->findChild<QWidget*>(QStringLiteral("txtSource"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Field("TimezoneEntry")->text().toStdString(), c.zone_text);
    ClickOk();
    ASSERT_TRUE(Shown().empty()) << Shown()[0].prompt;
    ASSERT_EQ(ChartList().NumListCharts(), 1);
    const ChartDetails& d = CastDetails();
    EXPECT_FLOAT_EQ(d.Zone.ZoneHours, c.hours);
    EXPECT_EQ(TrimBlanks(d.Zone.ZoneAbbrev), c.abbreviation);
    const double jd_ut = JulianDayAtTime(c.day, c.month, c.year, c.local_hours + c.hours);
    EXPECT_NEAR(ChartTable(CurrentChart()).JulianDayET, jd_ut + GetDeltaT(jd_ut), 1.0 / 86400);
  }
  EXPECT_TRUE(lists_.empty());
}

}  // namespace
}  // namespace hy
