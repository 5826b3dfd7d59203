#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/entry/ui/chart_entry_test_reset.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/message_backend.h"
#include "tests/modal_box_backend.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class ChartEntryDialogTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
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
    dialog_ = &ChartEntryWindow();
    dialog_->show();
    QApplication::setActiveWindow(dialog_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_, test::kWaitBoundMs));
  }
  void TearDown() override {
    ResetChartEntryWindow();
    SetDriverHooks({});
    ResetAll();
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  static void ResetAll() {
    test::ResetChartEntryState();
    AtlasBinding().UseAtlas = false;
  }

  template <typename T = QLineEdit>
  T* Control(const char* name) {
    T* w = dialog_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Types into a field as the user does: focus, select all, type.
  void Type(const char* field, const QString& text) {
    QLineEdit* e = Control(field);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
  }
  void MoveFocusTo(const char* name) { Control<QWidget>(name)->setFocus(Qt::TabFocusReason); }
  QString Text(const char* field) { return Control(field)->text(); }
  void Click(const char* button) { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

  // The test chart: London, noon GMT on 1 January 2000.
  void TypeTestChart() {
    Control<QCheckBox>("CheckAuto")->setChecked(false);
    Type("ChartName", "Test");
    Type("ChartDate", "1 Jan 2000");
    Type("ChartTime", "12:00");
    Type("TimezoneEntry", "GMT 0:00");
    Type("Latitude", "51N30");
    Type("Longitude", "0W07");
    MoveFocusTo("txtSource");
  }

  // The boxes shown, without the one-per-run notice about ephemeris files Debian does not ship.
  std::vector<MessageRequest> Shown() {
    std::vector<MessageRequest> out;
    for (const auto& m : messages().shown)
      if (m.prompt.find("Swiss Ephemeris file") == std::string::npos) out.push_back(m);
    return out;
  }

  ChartEntryDialog* dialog_ = nullptr;
};

TEST_F(ChartEntryDialogTest, CaptionsAndTipsComeFromTheStringTable) {
  EXPECT_EQ(dialog_->findChild<QLabel*>("lblChartName")->text().toStdString(), "Chart Name");
  EXPECT_EQ(dialog_->findChild<QGroupBox*>("Frame3D1")->title().toStdString(), "Default Place");
  EXPECT_EQ(Control<QCheckBox>("CheckAuto")->toolTip().toStdString(), "Perform automatic atlas lookup");
  EXPECT_EQ(Control<QPushButton>("CancelButton")->text().toStdString(), "&Quit");
  EXPECT_EQ(Control<QPushButton>("btnRestore")->toolTip().toStdString(), "Retrieve selection");
}

TEST_F(ChartEntryDialogTest, FirstActivationPressesNow) {
  EXPECT_TRUE(Text("ChartName").startsWith("Transits "));
  EXPECT_EQ(Control<QComboBox>("cmbEventType")->currentIndex(), EventType::kEvent);
  EXPECT_EQ(Control<QComboBox>("Placename")->currentText(), "Adelaide");
  EXPECT_EQ(Text("TimezoneEntry"), "ACST -9:30");
  EXPECT_TRUE(Control<QWidget>("chkReplace")->isHidden());
  EXPECT_EQ(dialog_->windowTitle(), "New Chart Data Entry");
}

// The comments and life-events editors come with the chart-file windows: until one is registered
// its button is disabled rather than doing nothing.
TEST_F(ChartEntryDialogTest, EditorButtonsFollowTheirEditors) {
  EXPECT_FALSE(Control<QWidget>("btnEvents")->isEnabled());
  EXPECT_FALSE(Control<QWidget>("btnComments")->isEnabled());
  int opened = 0;
  ChartEntryWindowHooks().edit_comments = [&](ChartEntryDialog&) { ++opened; };
  dialog_->hide();
  dialog_->show();
  EXPECT_FALSE(Control<QWidget>("btnEvents")->isEnabled());
  ASSERT_TRUE(Control<QWidget>("btnComments")->isEnabled());
  Click("btnComments");
  EXPECT_EQ(opened, 1);
}

TEST_F(ChartEntryDialogTest, TypedChartIsCastSavedAndReadBack) {
  DriverOptions().AutoSave = true;
  TypeTestChart();
  EXPECT_TRUE(messages().shown.empty());
  // Every field is rewritten in the display form when left.
  EXPECT_EQ(Text("ChartDate"), "1 Jan 2000");
  EXPECT_EQ(Text("ChartTime"), "12:00 pm");
  EXPECT_EQ(Text("TimezoneEntry"), "GMT +0:00");
  EXPECT_EQ(Text("Latitude"), QString::fromUtf8("51\u00B0N30'"));
  EXPECT_EQ(Text("Longitude"), QString::fromUtf8("000\u00B0W07'"));

  Click("OK_Command");
  ASSERT_TRUE(Shown().empty()) << Shown()[0].prompt;
  EXPECT_FALSE(dialog_->isVisible());
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  const int slot = CurrentChart();
  const ChartSlot& chart = ChartTable(slot);
  EXPECT_EQ(chart.ChartId, ChartList().ListChartIds[0]);
  EXPECT_EQ(chart.Record.Details.Name, "Test");
  EXPECT_EQ(chart.Record.Details.Zone.ZoneAbbrev, "GMT");
  EXPECT_FLOAT_EQ(chart.Record.Details.Zone.ZoneHours, 0.0f);
  EXPECT_NEAR(chart.Record.Details.Latitude, 51.5, 1e-5);
  EXPECT_NEAR(chart.Record.Details.Longitude, 7.0 / 60.0, 1e-5);

  // The engine's own Sun and Ascendant for 2000-01-01 12:00 UT at 51N30, 0W07.
  swe::SetEphePath(const_cast<char*>(CalcOptions().SwissEphemPath.c_str()));
  const double jd_ut = swe::JulDay(2000, 1, 1, 12.0, SE_GREG_CAL);
  double xx[6];
  char error[256];
  ASSERT_GE(swe::CalcUt(jd_ut, SE_SUN, SEFLG_SWIEPH, xx, error), 0) << error;
  double cusps[13], ascmc[10];
  swe::Houses(jd_ut, 51.5, -7.0 / 60.0, 'P', cusps, ascmc);
  EXPECT_NEAR(chart.Longitude[ChartPoint::kSun], xx[0], 1e-3);
  EXPECT_NEAR(chart.Longitude[ChartPoint::kAscendant], ascmc[0], 1e-2);

  // AutoSave put it into the current chart file; it reads back the same.
  ASSERT_TRUE(chart.Saved);
  EXPECT_EQ(chart.FileName, CurrentChartFilePath());
  ChartRecord read;
  std::string comments;
  EventList events;
  int status = -1;
  ReadChartFromFile(CurrentChartFilePath(), chart.RecordNumber, read, comments, events, status);
  ASSERT_EQ(status, 0);
  ChartRecord expected = chart.Record;
  expected.CommentRecord = read.CommentRecord;
  EXPECT_EQ(read, expected);
}

TEST_F(ChartEntryDialogTest, BadFieldGivesItsMessageKeepsFocusAndCastsNothing) {
  struct Case {
    const char* field;
    const char* text;
    const char* title;
  };
  const Case cases[] = {
      {"ChartName", "", "Error in Name"},
      {"ChartDate", "31 Feb 2001", "Error in Date"},
      {"ChartTime", "25:00", "Error in Time"},
      {"TimezoneEntry", "14", "Error in Time Zone"},
      {"Latitude", "95N", "Error in Latitude"},
      {"Longitude", "181W", "Error in Longitude"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TypeTestChart();
    messages().shown.clear();
    Type(c.field, c.text);
    MoveFocusTo("txtSource");
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].title, c.title);
    EXPECT_EQ(messages().shown[0].style, 16);
    EXPECT_EQ(QApplication::focusWidget(), Control(c.field));
    EXPECT_EQ(Text(c.field), c.text);  // the typed text is kept, never replaced by a made-up value
    Click("OK_Command");
    EXPECT_EQ(ChartList().NumListCharts(), 0);
    EXPECT_TRUE(dialog_->isVisible());
  }
}

TEST_F(ChartEntryDialogTest, NoCheckWhenLeavingForCancelOrNow) {
  Type("ChartDate", "99 Foo");
  MoveFocusTo("CancelButton");
  Type("ChartTime", "77");
  MoveFocusTo("NowButton");
  Type("Latitude", "xx");
  MoveFocusTo("PlaceButton");
  Type("TimezoneEntry", "14");
  MoveFocusTo("ZoneButton");
  EXPECT_TRUE(messages().shown.empty());
  // Now repairs the date and time.
  Click("NowButton");
  EXPECT_TRUE(Text("ChartName").startsWith("Transits "));
}

TEST_F(ChartEntryDialogTest, EventTypeFollowsAChangedName) {
  auto* type = Control<QComboBox>("cmbEventType");
  const std::pair<const char*, int> cases[] = {
      {"Will the TRANSIT bring work?", EventType::kHorary},
      {"transits of Mars", EventType::kEvent},
      {"Jane Doe", EventType::kUnspecified},
  };
  for (const auto& [name, expected] : cases) {
    Type("ChartName", name);
    MoveFocusTo("txtSource");
    EXPECT_EQ(type->currentIndex(), expected) << name;
  }
  // Entering and leaving without a change keeps the type.
  type->setCurrentIndex(EventType::kFemale);
  MoveFocusTo("ChartName");
  MoveFocusTo("txtSource");
  EXPECT_EQ(type->currentIndex(), EventType::kFemale);
  // A blank name is refused and still gets the rule.
  Type("ChartName", " ");
  MoveFocusTo("txtSource");
  EXPECT_EQ(messages().shown.back().prompt, "Chart name must not be blank. Please enter a chart name.");
  EXPECT_EQ(type->currentIndex(), EventType::kUnspecified);
}

TEST_F(ChartEntryDialogTest, DayAloneTakesTheShownMonthAndYear) {
  Type("ChartName", "Ann");
  Type("ChartDate", "1 Mar 2024");
  MoveFocusTo("txtSource");
  Type("ChartDate", "15");
  MoveFocusTo("txtSource");
  EXPECT_EQ(Text("ChartDate"), "15 Mar 2024");
  // A "Transits" name follows the date.
  Type("ChartName", "transits");
  MoveFocusTo("ChartDate");
  MoveFocusTo("txtSource");
  EXPECT_EQ(Text("ChartName"), "Transits 15 Mar 2024");
  // The arrows step the date (index 2 the year) and keep the name in step.
  dialog_->StepDate(2, +1);
  EXPECT_EQ(Text("ChartDate"), "15 Mar 2025");
  EXPECT_EQ(Text("ChartName"), "Transits 15 Mar 2025");
  Control<QSpinBox>("udDate0")->stepBy(-1);  // day first: index 0 is the day
  EXPECT_EQ(Text("ChartDate"), "14 Mar 2025");
}

TEST_F(ChartEntryDialogTest, LocalMeanAndApparentTimeZones) {
  Type("Longitude", "138E35");
  Type("TimezoneEntry", "lmt");
  MoveFocusTo("txtSource");
  EXPECT_EQ(Text("TimezoneEntry"), "LMT -9:14:20");

  Type("ChartDate", "1 Nov 2000");
  Type("ChartTime", "12:00");
  Type("TimezoneEntry", "LAT");
  MoveFocusTo("txtSource");
  // 1 November: apparent time runs about 16 min 24 s ahead of mean time.
  EXPECT_TRUE(Text("TimezoneEntry").startsWith("LAT -9:30:")) << Text("TimezoneEntry").toStdString();
  const QString before = Text("TimezoneEntry");
  Type("ChartDate", "1 Feb 2000");  // apparent time about 13.5 min behind: recomputed
  MoveFocusTo("txtSource");
  EXPECT_TRUE(Text("TimezoneEntry").startsWith("LAT -9:00:")) << Text("TimezoneEntry").toStdString();
  EXPECT_NE(Text("TimezoneEntry"), before);
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(ChartEntryDialogTest, OkMoreAddsChartsAndStaysOpen) {
  TypeTestChart();
  Control<QPlainTextEdit>("txtComment")->setPlainText("first");
  ChartEvent e;
  e.Memo = "kept";
  EntryEvents() = {e};
  Click("btnApply");
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(Text("ChartName"), "Test");
  EXPECT_TRUE(Control<QPlainTextEdit>("txtComment")->toPlainText().isEmpty());
  EXPECT_EQ(SlotComments(CurrentChart()), "first");
  EXPECT_EQ(EntryEvents().size(), 1u);
  Click("btnApply");
  ASSERT_EQ(ChartList().NumListCharts(), 2);
  EXPECT_NE(ChartList().ListChartIds[0], ChartList().ListChartIds[1]);
}

TEST_F(ChartEntryDialogTest, EditedChartIsRecalculatedInItsOwnSlot) {
  TypeTestChart();
  Click("OK_Command");
  const int slot = CurrentChart();
  const int id = ChartTable(slot).ChartId;
  const double sun_before = ChartTable(slot).Longitude[ChartPoint::kSun];

  DriverOptions().AutoSave = true;
  EditedChart() = slot;
  dialog_->FillChartEntryForm(ChartTable(slot).Record, SlotComments(slot), SlotEvents(slot));
  dialog_->SetCaptionEdit();
  Control<QPushButton>("btnApply")->setEnabled(false);
  dialog_->show();
  QApplication::setActiveWindow(dialog_);
  Control<QCheckBox>("CheckAuto")->setChecked(false);
  Type("ChartDate", "2 Jan 2000");
  Type("ChartName", "Test edited");
  MoveFocusTo("txtSource");
  Click("OK_Command");
  ASSERT_TRUE(Shown().empty()) << Shown()[0].prompt;
  EXPECT_EQ(CurrentChart(), slot);
  EXPECT_EQ(ChartTable(slot).ChartId, id);
  EXPECT_EQ(ChartList().NumListCharts(), 1);
  EXPECT_EQ(ChartTable(slot).Record.Details.Name, "Test edited");
  EXPECT_NEAR(ChartTable(slot).Longitude[ChartPoint::kSun] - sun_before, 1.02, 0.02);
  EXPECT_EQ(EditedChart(), 0);
  // AutoSave appended the edited chart to the current chart file.
  EXPECT_TRUE(ChartTable(slot).Saved);
  EXPECT_EQ(ChartTable(slot).RecordNumber, 1);
}

TEST_F(ChartEntryDialogTest, ReplaceBoxWritesOverTheRecordAndListsNothing) {
  const std::string file = FolderPath(kFolderCharts) + "Clients.HYcht";
  ASSERT_TRUE(CreateChartFile(file, ChartFileFormat::kCurrent, ""));
  int count = 0;
  int h = OpenChartFile(file, count);
  ChartRecord old;
  old.ChartType = 1;
  old.Method = 1;
  old.Details.Name = "Old";
  old.HouseSystem = 5;
  old.Zodiac = 1;
  old.Coordinates = 1;
  ASSERT_TRUE(WriteChartRecord(ChartFileFormat::kCurrent, h, 1, old));
  CloseChartFile(ChartFileFormat::kCurrent, h);

  ChartSaving().EditRecord = 1;
  ChartSaving().EditRecordFile = file;
  dialog_->ShowReplaceBox();
  TypeTestChart();
  Control<QCheckBox>("chkReplace")->setChecked(true);
  Click("OK_Command");
  EXPECT_EQ(ChartList().NumListCharts(), 0);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_FALSE(ChartSaving().ChartListChanged);
  ChartRecord read;
  std::string comments;
  EventList events;
  int status = -1;
  ReadChartFromFile(file, 1, read, comments, events, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(read.Details.Name, "Test");
  h = OpenChartFile(file, count);
  EXPECT_EQ(count, 1);
  CloseChartFile(ChartFileFormat::kCurrent, h);
  EXPECT_TRUE(Control<QWidget>("chkReplace")->isHidden());
}

TEST_F(ChartEntryDialogTest, UnknownTypedPlaceStopsTheFirstOkOnly) {
  TypeTestChart();
  Control<QCheckBox>("CheckAuto")->setChecked(true);
  Control<QComboBox>("Placename")->setEditText("Nowhere");
  Type("ChartDate", "1 Jan 2000");  // the place counts as changed
  MoveFocusTo("txtSource");
  Click("OK_Command");
  EXPECT_EQ(ChartList().NumListCharts(), 0);
  Click("OK_Command");
  EXPECT_EQ(ChartList().NumListCharts(), 1);
  EXPECT_EQ(ChartTable(CurrentChart()).Record.Details.Place, "Nowhere");
}

// The window opens on the default place; coordinates typed over it make a chart with no place name,
// not one that claims the default place.
TEST_F(ChartEntryDialogTest, CoordinatesTypedOverTheDefaultPlaceGiveNoPlaceName) {
  struct Case {
    const char* place;
    const char* latitude;
    const char* longitude;
    const char* expected;
  };
  const PlaceRecord& def = DefaultPlace();
  const QString def_lat = QString::fromStdString(FormatLatitude(def.Latitude));
  const QString def_lon = QString::fromStdString(FormatLongitude(def.Longitude));
  const std::string def_name = TrimBlanks(def.Place);
  ASSERT_FALSE(def_name.empty());
  const Case cases[] = {
      {nullptr, "51N30", "0W07", ""},                 // coordinates alone
      {nullptr, nullptr, nullptr, def_name.c_str()},  // the default place as it stands
      {"Greenwich", "51N29", "0E00", "Greenwich"},     // a name the user typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    dialog_->Restore();
    if (c.place) Control<QComboBox>("Placename")->setEditText(c.place);
    Control("Latitude")->setText(c.latitude ? QString(c.latitude) : def_lat);
    Control("Longitude")->setText(c.longitude ? QString(c.longitude) : def_lon);
    ChartDetails details;
    ASSERT_TRUE(dialog_->ReadEntryFormDetails(details));
    EXPECT_EQ(details.Place, c.expected);
    if (!*c.expected) {
      EXPECT_EQ(details.Country, "");
    }
  }
}

// On an 800x600 screen the whole window, OK included, fits below the title bar.
TEST_F(ChartEntryDialogTest, OkIsOnTheScreenAt800x600) {
  const QRect room(0, 0, 800, 600);
  dialog_->resize(dialog_->sizeHint());
  dialog_->FitToScreen(room);
  EXPECT_LE(dialog_->minimumSizeHint().height(), room.height() - 32);
  EXPECT_LE(dialog_->height(), room.height() - 32);
  EXPECT_LE(dialog_->width(), room.width());
  EXPECT_GE(dialog_->y(), room.top());
  auto* ok = Control<QPushButton>("OK_Command");
  const QPoint bottom = ok->mapTo(dialog_, QPoint(0, ok->height()));
  EXPECT_LE(dialog_->y() + bottom.y(), room.bottom());
}

TEST_F(ChartEntryDialogTest, RememberedPlacePickFillsThePlace) {
  PlaceRecord paris;
  paris.Place = "Paris";
  paris.Country = "France";
  paris.Longitude = -2.35f;
  paris.Latitude = 48.8667f;
  paris.Zone = {-1.0f, "CET"};
  paris.PlaceZoneSource = kZoneSourcePlaceFile;  // no table: the stored zone stands
  RememberPlace(paris, kFavouritePlaces, 1);
  dialog_->FillRecentPlacesCombo();
  auto* combo = Control<QComboBox>("Placename");
  ASSERT_EQ(combo->count(), 1);
  combo->setCurrentIndex(0);
  Q_EMIT combo->activated(0);
  EXPECT_EQ(Text("Country"), "France");
  EXPECT_EQ(Text("TimezoneEntry"), "CET -1:00");
  EXPECT_EQ(Text("Latitude"), QString::fromUtf8("48\u00B0N52'"));
  EXPECT_FALSE(dialog_->place_changed());
}

// Tab from a bad time into the place field: one "Error in Time". The box taking the focus makes the
// place's combo box pick the remembered place matching its text by itself (its line edit loses the
// focus), as at the first leave after each opening, when no entry is picked yet; that pick reads
// the time without a second box. A remembered place picked by the user still reports a bad time.
TEST_F(ChartEntryDialogTest, TabFromABadTimeIntoTheRememberedPlaceGivesOneBox) {
  auto backend = std::make_unique<test::ModalBoxBackend>();
  test::ModalBoxBackend* boxes = backend.get();
  SetMessageBackend(std::move(backend));
  PlaceRecord paris;
  paris.Place = "Paris";
  paris.Country = "France";
  paris.Longitude = -2.35f;
  paris.Latitude = 48.8667f;
  paris.Zone = {-1.0f, "CET"};
  paris.PlaceZoneSource = kZoneSourcePlaceFile;
  RememberPlace(paris, kFavouritePlaces, 1);
  Control<QCheckBox>("CheckAuto")->setChecked(false);
  auto* place = Control<QComboBox>("Placename");
  place->setEditText("Paris");
  dialog_->FillRecentPlacesCombo();  // no entry picked, as at an opening
  Type("ChartTime", "25:70");
  boxes->shown.clear();
  QTest::keyClick(Control("ChartTime"), Qt::Key_Tab);
  test::RunQueued();
  ASSERT_EQ(boxes->shown.size(), 1u) << boxes->shown[1].title;
  EXPECT_EQ(boxes->shown[0].title, "Error in Time");
  EXPECT_EQ(QApplication::focusWidget(), Control("ChartTime"));

  // The user's own pick reports the bad time.
  boxes->shown.clear();
  place->setCurrentIndex(0);
  Q_EMIT place->activated(0);
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].title, "Error in Time");
}

// A failed check reports one box and changes nothing else: the zone chosen in the zone dialog,
// typed, or taken from a remembered place stays as it was when a bad time, date or coordinate is
// left for the place field, whose text names another remembered place (the combo box would pick
// that one by itself as the box takes the focus, and again as the focus goes back). The place
// files are the look-up source here, as with Preferences > Places.
TEST_F(ChartEntryDialogTest, AFailedCheckLeavesTheZoneAndThePlaceAlone) {
  auto backend = std::make_unique<test::ModalBoxBackend>();
  test::ModalBoxBackend* boxes = backend.get();
  SetMessageBackend(std::move(backend));
  auto remember = [](const char* name, const char* country, float longitude, float latitude, ZoneRecord zone, int n) {
    PlaceRecord p;
    p.Place = name;
    p.Country = country;
    p.Longitude = longitude;
    p.Latitude = latitude;
    p.Zone = zone;
    p.PlaceZoneSource = kZoneSourcePlaceFile;
    RememberPlace(p, kFavouritePlaces, n);
  };
  remember("London", "England", 0.1167f, 51.5f, {0.0f, "GMT"}, 1);
  remember("Paris", "France", -2.35f, 48.8667f, {-1.0f, "CET"}, 2);
  Control<QCheckBox>("CheckAuto")->setChecked(false);
  auto* place = Control<QComboBox>("Placename");
  // The zone dialog's choice of CET, written into the zone field as its Select does.
  ChartEntryWindowHooks().open_zone_dialog = [](ChartEntryDialog& d) {
    d.findChild<QLineEdit*>("TimezoneEntry")->setText("CET -1:00");
  };


  enum class ZoneWay { kChosen, kTyped, kPicked };
  struct BadField {
    const char* field;
    const char* text;
    const char* title;
    bool tab;  // Tab into the place field, else a click on it
  };
  const BadField bad_fields[] = {{"ChartTime", "25:70", "Error in Time", true},
                                 {"ChartDate", "32 Xyz 2020", "Error in Date", false},
                                 {"Latitude", "99N99", "Error in Latitude", false},
                                 {"Longitude", "200E00", "Error in Longitude", false}};
  for (ZoneWay way : {ZoneWay::kChosen, ZoneWay::kTyped, ZoneWay::kPicked}) {
    for (const BadField& bad : bad_fields) {
      SCOPED_TRACE(std::string(bad.field) + " zone way " + std::to_string(static_cast<int>(way)));
      Type("ChartDate", "1 Jul 2020");
      Type("ChartTime", "12:00");
      Type("Latitude", "51N30");
      Type("Longitude", "0W07");
      MoveFocusTo("txtSource");
      dialog_->FillRecentPlacesCombo();
      switch (way) {
        case ZoneWay::kChosen:
          place->setEditText("London");
          dialog_->FillRecentPlacesCombo();  // no entry picked, as at an opening
          Click("ZoneButton");
          break;
        case ZoneWay::kTyped:
          place->setEditText("London");
          dialog_->FillRecentPlacesCombo();
          Type("TimezoneEntry", "EST 5:00");
          MoveFocusTo("txtSource");
          break;
        case ZoneWay::kPicked:
          // Paris picked from the list, then its zone typed over with its summer time.
          place->setCurrentIndex(1);
          Q_EMIT place->activated(1);
          Type("TimezoneEntry", "CEST -2:00");
          MoveFocusTo("txtSource");
          place->setEditText("London");
          break;
      }
      const QString zone = Text("TimezoneEntry");
      if (way == ZoneWay::kChosen) EXPECT_TRUE(zone.startsWith("CET ")) << zone.toStdString();
      const QString latitude = Text("Latitude"), longitude = Text("Longitude"), country = Text("Country");
      ASSERT_NE(zone.toStdString(), "GMT 0:00");
      ASSERT_NE(zone.toStdString(), "GMT +0:00");

      Type(bad.field, bad.text);
      boxes->shown.clear();
      if (bad.tab) {
        QTest::keyClick(Control(bad.field), Qt::Key_Tab);
      } else {
        QTest::mouseClick(place->lineEdit(), Qt::LeftButton);
      }
      QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(Control(bad.field)), test::kWaitBoundMs);
      test::RunQueued();  // anything queued behind the box has run
      ASSERT_EQ(boxes->shown.size(), 1u) << boxes->shown.back().title;
      EXPECT_EQ(boxes->shown[0].title, bad.title);
      EXPECT_EQ(QApplication::focusWidget(), Control(bad.field));
      EXPECT_EQ(Text("TimezoneEntry"), zone);
      EXPECT_EQ(Text("Country"), country);
      EXPECT_EQ(place->currentText(), QStringLiteral("London"));
      if (std::string(bad.field) != "Latitude") EXPECT_EQ(Text("Latitude"), latitude);
      if (std::string(bad.field) != "Longitude") EXPECT_EQ(Text("Longitude"), longitude);
      // Put right, the field is left without a word.
      Type(bad.field, std::string(bad.field) == "ChartTime"   ? "12:00"
                      : std::string(bad.field) == "ChartDate" ? "1 Jul 2020"
                      : std::string(bad.field) == "Latitude"  ? "51N30"
                                                              : "0W07");
      MoveFocusTo("txtSource");
    }
  }
}

// A zone chosen by hand and then a place taken from the place database: the place is a looked-up one,
// so a new date asks for its zone at that date again (a place no file knows stops the first OK).
TEST_F(ChartEntryDialogTest, PlaceFromThePlaceDatabaseIsLookedUpAgainForANewDate) {
  TypeTestChart();
  Control<QCheckBox>("CheckAuto")->setChecked(true);
  ChartEntryWindowHooks().open_zone_dialog = [](ChartEntryDialog& d) {
    d.findChild<QLineEdit*>("TimezoneEntry")->setText("CET -1:00");
  };
  ChartEntryWindowHooks().open_place_database = [](ChartEntryDialog& d) {
    d.findChild<QComboBox*>("Placename")->setEditText("Nowhere");
    d.findChild<QLineEdit*>("Country")->setText("Atlantis");
    d.findChild<QLineEdit*>("TimezoneEntry")->setText("EST +5:00");
    d.findChild<QLineEdit*>("Latitude")->setText("10N00");
    d.findChild<QLineEdit*>("Longitude")->setText("20W00");
  };
  Click("ZoneButton");
  Click("PlaceButton");
  Type("ChartDate", "1 Jul 2000");
  MoveFocusTo("txtSource");
  Click("OK_Command");
  EXPECT_EQ(ChartList().NumListCharts(), 0);
  Click("OK_Command");
  EXPECT_EQ(ChartList().NumListCharts(), 1);
}

// Every opening gives the name the focus, the first one (whose activation steps ran hidden, while
// the window was loaded) as well as the later ones.
TEST_F(ChartEntryDialogTest, EveryOpeningStartsAtTheName) {
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, Control<QWidget>("ChartName")) << (focus ? focus->objectName().toStdString() : "nothing");
    Type("ChartTime", "12:00");
    Click("CancelButton");
    ASSERT_FALSE(dialog_->isVisible());
    dialog_->show();
    QApplication::setActiveWindow(dialog_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_, test::kWaitBoundMs));
  }
}

TEST_F(ChartEntryDialogTest, SaveAsDefaultWritesTheDefaultPlace) {
  Control<QComboBox>("Placename")->setEditText("London");
  Type("Country", "England");
  Type("TimezoneEntry", "GMT 0");
  Type("Latitude", "51N30");
  Type("Longitude", "0W07");
  MoveFocusTo("txtSource");
  messages().QueueAnswer(kIdCancel);
  Click("SaveButton");
  EXPECT_EQ(DefaultPlace().Place, "Adelaide");
  Click("SaveButton");
  EXPECT_EQ(messages().shown.back().title, "Save Defaults to Memory");
  EXPECT_EQ(DefaultPlace().Place, "London");
  EXPECT_EQ(ReadIniString("Halcyra", "TimeZone", ""), "GMT +0:00");
  EXPECT_EQ(ReadIniString("Halcyra", "Coords", ""), "1");
  EXPECT_EQ(RememberedPlaceNames().front(), "London");
  // Restore puts the default place back into the fields.
  Type("Country", "Elsewhere");
  Click("btnRestore");
  EXPECT_EQ(Text("Country"), "England");
}

TEST_F(ChartEntryDialogTest, CancelAndEscapeHideAndEndEditMode) {
  EditedChart() = 5;
  Control<QPushButton>("btnApply")->setEnabled(false);
  dialog_->ShowReplaceBox();
  QTest::keyClick(dialog_, Qt::Key_Escape);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(EditedChart(), 0);
  EXPECT_TRUE(Control<QPushButton>("btnApply")->isEnabled());
  EXPECT_TRUE(Control<QWidget>("chkReplace")->isHidden());
}

}  // namespace
}  // namespace hy
