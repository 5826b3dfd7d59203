/*
 * Drives the lookup window and the windows reached from it against a fixture atlas, with no user
 * present. Most tests type a "place, country" and run MainLookup; the modal windows it opens go to
 * a runner, which records them and either picks a row or cancels. The outcome is read back from
 * the window's labels and from LookedUpPlace. That record, the current pick, the personal atlas
 * and the kept radius outlive a single dialog, so the fixture resets several of them around each
 * test. Unless a test changes it, the moment is noon on 1 July 1944; offsets and longitudes count
 * west as positive.
 */
#include "halcyra/entry/ui/atlas_lookup_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <QTreeWidget>

#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/atlas_lists.h"
#include "halcyra/entry/personal_atlas.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/radius_search.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/atlas_personal_dialog.h"
#include "halcyra/entry/ui/atlas_radius_search.h"
#include "halcyra/entry/ui/place_picker.h"
#include "halcyra/entry/ui/zone_change_list.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/atlas/atlas.h"
#include "halcyra/entry/remembered_places.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Uses EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and so cannot stand
// in a function that returns one. An empty path is reported here, and SetUp then goes on to its
// own assertion on InitAtlas.
const std::string& UiFixtureAtlas() {
  std::string error;
  const std::string& path = atlas::SharedFixtureAtlas(&error);
  EXPECT_FALSE(path.empty()) << error;
  return path;
}

// What a modal window showed, and how the test answered it.
struct Shown {
  std::string object_name;
  std::string title;
  // Copied from AtlasPick, which is shared, so it means something only for a place or country
  // list; any other window records the mode left there last.
  int mode = -1;
  // One string per row: the columns joined by tabs for a tree, the item text for a plain list.
  std::vector<std::string> lines;
  bool state_button_visible = false;
  // Filled for tree lists only; it stays empty for plain lists and other windows.
  std::vector<std::string> headers;
};

// Gives each test a temporary home, an open fixture atlas, an empty personal atlas and a new
// lookup window. Tests that need another answer to a modal window replace the runner.
class AtlasLookupDialogTest : public test::TempHomeTest {
 protected:
  // The order matters: the base class makes the home folder that the places folder lies in, and
  // the binding is pointed at the fixture before InitAtlas opens it. The dialog comes last, when
  // the atlas is ready.
  void SetUp() override {
    TempHomeTest::SetUp();
    SetPlacesFolder(home() + "Places/");
    PersonalAtlasTable().clear();
    ResetAtlasBindingForTests(UiFixtureAtlas());
    bool embedded = true;
    ASSERT_TRUE(InitAtlas(embedded));
    // The radius is kept between windows, so a search in one test would otherwise set the starting
    // distance of the next.
    KeptSearchRadius() = 0;
    dialog_ = std::make_unique<AtlasLookupDialog>();
    // The text goes through FormatDate so that it has the form the program itself writes. Day
    // comes before month: 1 July 1944, when Britain kept double summer time, which the expected
    // zones rely on.
    dialog_->DateBox()->setText(QString::fromStdString(FormatDate(1, 7, 1944, 0, true)));
    dialog_->TimeBox()->setText(QString::fromStdString(FormatTime(12, 0, 0, false, false, false)));
    // By default every modal window is recorded and cancelled.
    SetAtlasModalRunner([this](QDialog& d) { return Record(d, -1); });
  }
  void TearDown() override {
    // The runner goes first because its lambda holds this fixture; the dialog goes while the atlas
    // and the home folder are still there; the base class, which owns that folder, comes last.
    SetAtlasModalRunner(nullptr);
    dialog_.reset();
    PersonalAtlasTable().clear();
    SetPlacesFolder("");
    ResetAtlasBindingForTests();
    TempHomeTest::TearDown();
  }

  // Records the window; chooses the list line that starts with `pick` (or cancels). A line is the
  // row's columns joined by tabs.
  int Record(QDialog& d, int pick_row, const std::string& pick_prefix = "") {
    Shown s;
    s.object_name = d.objectName().toStdString();
    s.title = d.windowTitle().toStdString();
    s.mode = AtlasPick().mode;
    // Only a tree list can be answered with a choice. A plain list or a window without any list is
    // recorded and then rejected.
    if (auto* list = d.findChild<QTreeWidget*>()) {
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList columns;
        for (int c = 0; c < list->columnCount(); ++c) columns << list->topLevelItem(i)->text(c);
        while (columns.size() > 1 && columns.back().isEmpty()) columns.removeLast();
        // Trailing empty columns have been dropped, so a row with only a place reads "Paris", with
        // no tab after it. A prefix ending in a tab therefore matches only rows that have
        // something in a later column.
        s.lines.push_back(columns.join('\t').toStdString());
        // The first matching row wins, as pick_row is no longer negative afterwards. A row number
        // given by the caller makes the prefix irrelevant.
        if (!pick_prefix.empty() && pick_row < 0 && s.lines.back().rfind(pick_prefix, 0) == 0) pick_row = i;
      }
      for (int c = 0; c < list->columnCount(); ++c) s.headers.push_back(list->headerItem()->text(c).toStdString());
      // isHidden is asked instead of isVisible: a button in a window that was never shown is not
      // visible, but it counts as hidden only if it was hidden explicitly.
      if (auto* state = d.findChild<QPushButton*>(QStringLiteral("btnState"))) s.state_button_visible = !state->isHidden();
      shown_.push_back(s);
      // Other windows with a tree, such as the zone-change table, fall through to the rejection
      // below even when a row was asked for.
      if (pick_row >= 0 && d.objectName() == QLatin1String("AtlasPlace")) {
        list->setCurrentItem(list->topLevelItem(pick_row));
        // Clicking the button, rather than accepting the dialog, runs the picker's own handler,
        // which puts the chosen entry into AtlasPick.
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        return QDialog::Accepted;
      }
    } else if (auto* plain = d.findChild<QListWidget*>()) {
      for (int i = 0; i < plain->count(); ++i) s.lines.push_back(plain->item(i)->text().toStdString());
      shown_.push_back(s);
    } else {
      shown_.push_back(s);
    }
    // Also reached when no row matches the prefix, so a wrong expectation ends as a cancelled
    // window and a failed assertion, not as a hang.
    d.reject();
    return QDialog::Rejected;
  }

  // Drops the two flags that MainLookup sets; tests that check whether a country list was used
  // call MainLookup themselves.
  bool Lookup(const std::string& place) {
    dialog_->PlaceBox()->setText(QString::fromStdString(place));
    bool found = false, std_table = false, list_shown = false;
    dialog_->MainLookup(found, std_table, list_shown, false);
    return found;
  }

  std::unique_ptr<AtlasLookupDialog> dialog_;
  // Grows over all lookups of one test, in the order the windows opened; clear it before counting
  // the windows of a later lookup.
  std::vector<Shown> shown_;
};

TEST_F(AtlasLookupDialogTest, LookupShowsPlaceAndZoneInForce) {
  ASSERT_TRUE(Lookup("London, England"));
  // The typed country settles which London is meant, so no list has to be opened.
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(dialog_->LabelText("City"), "London");
  EXPECT_EQ(dialog_->LabelText("County"), "England");
  EXPECT_EQ(dialog_->LabelText("State"), "Britain (UK)");
  // Two hours ahead of UT is written -2:00, the hours to add to local time: noon in London is
  // 10:00 UT.
  EXPECT_EQ(dialog_->LabelText("HoursToUT"), "BDST -2:00");
  const PlaceRecord& p = LookedUpPlace();
  EXPECT_EQ(p.PlaceZoneSource, kZoneSourceAtlas);
  EXPECT_EQ(p.Place, "London");
  EXPECT_FLOAT_EQ(p.Zone.ZoneHours, -2.0f);
  // The trailing blank belongs to the stored abbreviation; the label still shows a single blank
  // before the offset.
  EXPECT_EQ(p.Zone.ZoneAbbrev, "BDST ");
  EXPECT_EQ(p.FirstAtlasCode, atlas::TheAtlas().ZoneCode("Europe/London"));
  EXPECT_EQ(dialog_->objectName(), "AtlasData");
  EXPECT_EQ(dialog_->windowTitle().toStdString(), "Halcyra's atlas");
}

TEST_F(AtlasLookupDialogTest, PlaceWithoutCountryListsTheCountriesHoldingIt) {
  // Answers the list with the row that starts with "London, Canada"; the lookup then goes on in
  // that country and rewrites the place box to match.
  SetAtlasModalRunner([this](QDialog& d) { return Record(d, -1, "London, Canada"); });
  ASSERT_TRUE(Lookup("London"));
  // Only the first window is examined, so further windows are allowed here.
  ASSERT_GE(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].mode, kPickCountriesForPlace);
  EXPECT_EQ(shown_[0].title, "Select Country or State for \"London\"");
  EXPECT_FALSE(shown_[0].state_button_visible);
  EXPECT_NE(std::find(shown_[0].lines.begin(), shown_[0].lines.end(), "London, Britain (UK) (England)"),
            shown_[0].lines.end());
  EXPECT_EQ(dialog_->LabelText("State"), "Canada");
  EXPECT_EQ(dialog_->LabelText("County"), "Ontario");
  EXPECT_EQ(dialog_->PlaceBox()->text().toStdString(), "London, Canada");
}

TEST_F(AtlasLookupDialogTest, SpringfieldInTheUsListsEveryStateHoldingOne) {
  ASSERT_FALSE(Lookup("Springfield, USA"));  // cancelled
  ASSERT_EQ(shown_.size(), 1u);
  // A lower bound, as the exact number of states depends on the atlas data. The order checked
  // below is that of std::string, byte by byte.
  EXPECT_GE(shown_[0].lines.size(), 10u);
  for (const std::string& line : shown_[0].lines) EXPECT_EQ(line.rfind("Springfield, ", 0), 0u) << line;
  EXPECT_TRUE(std::is_sorted(shown_[0].lines.begin(), shown_[0].lines.end()));
}

TEST_F(AtlasLookupDialogTest, UnknownPlaceListsTheCountrysPlaces) {
  // A copy, not a reference: the record is shared and a lookup would change both sides of the
  // comparison.
  const PlaceRecord before = LookedUpPlace();
  EXPECT_FALSE(Lookup("Qqqqville, France"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].mode, kPickPlaces);
  EXPECT_EQ(shown_[0].title, "Select Place in France");
  EXPECT_TRUE(shown_[0].state_button_visible);
  EXPECT_FALSE(shown_[0].lines.empty());
  EXPECT_EQ(LookedUpPlace(), before);  // nothing chosen, nothing taken

  shown_.clear();
  SetAtlasModalRunner([this](QDialog& d) { return Record(d, 0); });
  EXPECT_TRUE(Lookup("Qqqqville, France"));
  EXPECT_EQ(LookedUpPlace().Country, "France");
  // The place is the text before the first tab. If the row has no tab, find gives npos and substr
  // returns the whole row, so the check holds for both kinds.
  EXPECT_EQ(LookedUpPlace().Place, shown_[0].lines[0].substr(0, shown_[0].lines[0].find('\t')));
}

TEST_F(AtlasLookupDialogTest, PlaceTheCountryLacksIsOfferedFromEveryCountry) {
  // Ulm typed with the default place's country: Britain holds no Ulm, so the list offers the
  // Ulms of the world, each with its country, and the choice brings its own country along.
  SetAtlasModalRunner([this](QDialog& d) { return Record(d, -1, "Ulm\t"); });
  // MainLookup is called directly because the test needs the flag that says a country came from a
  // list.
  dialog_->PlaceBox()->setText("Ulm, Britain (UK)");
  bool found = false, std_table = false, list_shown = false;
  dialog_->MainLookup(found, std_table, list_shown, false);
  ASSERT_TRUE(found);
  ASSERT_EQ(shown_.size(), 1u);
  ASSERT_FALSE(shown_[0].lines.empty());
  EXPECT_EQ(shown_[0].lines[0].rfind("Ulm\t", 0), 0u) << shown_[0].lines[0];
  EXPECT_NE(shown_[0].lines[0].find("Germany"), std::string::npos) << shown_[0].lines[0];
  EXPECT_TRUE(list_shown);  // the caller takes the country too
  EXPECT_EQ(dialog_->LabelText("City"), "Ulm");
  EXPECT_EQ(dialog_->LabelText("State"), "Germany");
  EXPECT_EQ(LookedUpPlace().Country, "Germany");
  EXPECT_NEAR(LookedUpPlace().Latitude, 48.398, 0.01);
  EXPECT_NEAR(LookedUpPlace().Longitude, -9.99, 0.01);  // east is negative
  EXPECT_EQ(LookedUpPlace().FirstAtlasCode, atlas::TheAtlas().ZoneCode("Europe/Berlin"));

  // The country's own places of that beginning come first, the namesakes elsewhere after them.
  const AtlasList list = BuildAtlasPlaceListWorldwide("Spring", "Britain (UK)");
  ASSERT_FALSE(list.entries.empty());
  EXPECT_EQ(list.entries[0].text.rfind("Springfield\t", 0), 0u);
  // An entry's list_index leads back into the atlas, so the country can be checked without reading
  // it out of the displayed text.
  EXPECT_EQ(atlas::TheAtlas().CountryAt(list.entries[0].list_index), "Britain (UK)");
  // A name found nowhere leaves the country's whole list, as before.
  const AtlasList none = BuildAtlasPlaceListWorldwide("Qqqqville", "France");
  EXPECT_FALSE(none.entries.empty());
  // Mode 0 is the plain list of all places, which tells this fallback apart from a list narrowed
  // by a prefix.
  EXPECT_EQ(none.mode, 0);
}

TEST_F(AtlasLookupDialogTest, PlaceListOpensByTheFieldItWasTypedIn) {
  QWidget form;
  auto* field = new QLineEdit(&form);
  form.resize(400, 300);
  field->setGeometry(20, 20, 200, 24);
  form.move(10, 10);
  form.show();
  field->setFocus();
  QPoint at;
  QWidget* parent = nullptr;
  // This runner notes where the window stands and whose child it is before rejecting it; Record
  // keeps neither.
  SetAtlasModalRunner([&](QDialog& d) {
    at = d.pos();
    parent = d.parentWidget();
    d.reject();
    return QDialog::Rejected;
  });
  // The lookup window itself is never shown here, so the form has to be the active window, with
  // the focus in its field, for the list to open over it.
  QApplication::setActiveWindow(&form);
  EXPECT_FALSE(Lookup("Qqqqville, France"));
  // Not at the screen's corner: by the field, in the window it was typed in.
  const QPoint below = field->mapToGlobal(QPoint(0, field->height()));
  // The field lies at (20, 20) and is 24 high, so the list is expected at (20, 44) within the
  // form, give or take two pixels.
  EXPECT_NEAR(at.x(), below.x(), 2);
  EXPECT_NEAR(at.y(), below.y(), 2);
  EXPECT_EQ(parent, &form);
}

TEST_F(AtlasLookupDialogTest, MessagesForUnreadablePlacesAndAMissingAtlas) {
  // Nothing typed: no country holds an empty name, so the plain list of countries is offered.
  EXPECT_FALSE(Lookup("   "));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].mode, kPickCountries);
  EXPECT_EQ(shown_[0].title, "Select Country or State");
  EXPECT_TRUE(messages().shown.empty());

  // Closes the atlas that the whole program shares; a later test gets it back through the reset
  // and InitAtlas in SetUp.
  atlas::TheAtlas().Close();
  EXPECT_FALSE(Lookup("London, England"));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Halcyra");
  EXPECT_EQ(messages().shown[0].prompt, "Halcyra's atlas is not installed correctly.\r\n\r\nAtlas was not found at path: " +
                                            AtlasFile() + "\r\n\r\nPlease re-install Halcyra's atlas.");
}

TEST_F(AtlasLookupDialogTest, PersonalPlaceWithFixedZoneIsUsable) {
  PersonalAtlasEntry e;
  e.place.Place = "Base Camp";
  e.place.Country = "Nepal";
  e.place.Latitude = 28.0f;
  e.place.Longitude = -86.9f;
  e.fixed_zone = true;
  e.place.Zone = {-5.75f, "NPT"};
  ASSERT_TRUE(AddToPersonalAtlas(e));
  // Typed in small letters on purpose: the kept "Base Camp, Nepal" must be found whatever the
  // case.
  ASSERT_TRUE(Lookup("base camp, nepal"));
  // The fraction of the kept hours becomes minutes: -5.75 is 5 hours and 0.75 * 60 = 45 minutes,
  // east of Greenwich.
  EXPECT_EQ(dialog_->LabelText("HoursToUT"), "NPT -5:45");
  EXPECT_FLOAT_EQ(LookedUpPlace().Zone.ZoneHours, -5.75f);
  EXPECT_EQ(messages().beeps, 0);

  // A kept place that follows an atlas zone gets that zone's history.
  PersonalAtlasEntry follows;
  follows.place.Place = "Garden Shed";
  follows.place.Country = "England";
  follows.place.Longitude = 1.0f;
  // The entry names a zone by its atlas code and leaves Zone unset, so the -2:00 expected below
  // can only come from that zone's history at the dialog's moment.
  follows.place.FirstAtlasCode = static_cast<std::int16_t>(atlas::TheAtlas().ZoneCode("Europe/London"));
  follows.place.SecondAtlasCode = 1;
  ASSERT_TRUE(AddToPersonalAtlas(follows));
  ASSERT_TRUE(Lookup("Garden Shed, England"));
  EXPECT_EQ(dialog_->LabelText("HoursToUT"), "BDST -2:00");
}

TEST_F(AtlasLookupDialogTest, ChangeStateContinuesInTheChosenState) {
  int step = 0;
  // The windows are told apart by the order they open in: the places of France, the list of
  // countries and states, then the places of the chosen state.
  SetAtlasModalRunner([&](QDialog& d) -> int {
    ++step;
    if (step == 1) {  // the places of France: change the state instead
      Record(d, -1);
      // Record's full entry is replaced by one that holds only the title, so that this step still
      // counts as exactly one window.
      shown_.pop_back();
      Shown s;
      s.title = d.windowTitle().toStdString();
      shown_.push_back(s);
      // Record has already rejected the window when the button is clicked, and Rejected is
      // returned too; the lookup must still go on to the country list rather than end as
      // cancelled.
      d.findChild<QPushButton*>(QStringLiteral("btnState"))->click();
      return QDialog::Rejected;
    }
    if (step == 2) return Record(d, -1, "Illinois");  // the plain country list
    return Record(d, -1, "Springfield");               // the places of Illinois
  });
  EXPECT_TRUE(Lookup("Qqqqville, France"));
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[0].title, "Select Place in France");
  EXPECT_EQ(shown_[1].title, "Select Country or State");
  EXPECT_EQ(shown_[2].title, "Select Place in Illinois");
  EXPECT_EQ(LookedUpPlace().Place, "Springfield");
  EXPECT_EQ(LookedUpPlace().Country, "Illinois");
  EXPECT_EQ(dialog_->PlaceBox()->text().toStdString(), "Springfield, Illinois");
  EXPECT_TRUE(messages().shown.empty());
}

// Paris typed with Australia: the place list of Australia, Change State, France, Paris. Every
// field of the place is France's, and the caller learns that the country was chosen on the way.
TEST_F(AtlasLookupDialogTest, PlaceChosenAfterChangeStateCarriesTheChosenCountry) {
  int step = 0;
  SetAtlasModalRunner([&](QDialog& d) -> int {
    ++step;
    if (step == 1) {
      Record(d, -1);
      d.findChild<QPushButton*>(QStringLiteral("btnState"))->click();
      return QDialog::Rejected;
    }
    if (step == 2) return Record(d, -1, "France");
    // The tab after the name keeps out longer names that merely begin with Paris.
    return Record(d, -1, "Paris\t");
  });
  dialog_->PlaceBox()->setText(QStringLiteral("Paris, Australia"));
  bool found = false, std_table = false, country_chosen = false;
  dialog_->MainLookup(found, std_table, country_chosen, false);
  ASSERT_TRUE(found);
  ASSERT_EQ(shown_.size(), 3u);
  // It lists no place of Australia: its caption names no country.
  EXPECT_EQ(shown_[0].title, "Select Place");
  // Australia holds no Paris: the first list offers the Paris of every other country, with it.
  EXPECT_EQ(shown_[0].headers, (std::vector<std::string>{"Place", "County or Province, Country or State"}));
  EXPECT_EQ(shown_[1].headers, (std::vector<std::string>{"Country or State"}));
  EXPECT_EQ(shown_[2].title, "Select Place in France");
  EXPECT_TRUE(country_chosen);
  EXPECT_EQ(dialog_->LabelText("City"), "Paris");
  EXPECT_EQ(dialog_->LabelText("State"), "France");
  EXPECT_EQ(dialog_->PlaceBox()->text().toStdString(), "Paris, France");
  const PlaceRecord& p = LookedUpPlace();
  EXPECT_EQ(TrimBlanks(p.Place), "Paris");
  EXPECT_EQ(TrimBlanks(p.Country), "France");
  EXPECT_NEAR(p.Latitude, 48.85, 0.05);
  EXPECT_NEAR(p.Longitude, -2.35, 0.05);
  EXPECT_EQ(p.FirstAtlasCode, atlas::TheAtlas().ZoneCode("Europe/Paris"));
  // Takes the expected offset from Qt's own zone data rather than a fixed number. Qt counts
  // seconds east of UT, so the value is divided by 3600 and negated: 7200 seconds give -2.0.
  const QDateTime paris_noon(QDate(1944, 7, 1), QTime(12, 0), QTimeZone(QByteArrayLiteral("Europe/Paris")));
  EXPECT_FLOAT_EQ(p.Zone.ZoneHours, static_cast<float>(-paris_noon.offsetFromUtc() / 3600.0));

  // A plain lookup that needed no country list does not report one.
  shown_.clear();
  dialog_->PlaceBox()->setText(QStringLiteral("London, England"));
  // The same variables are passed again while country_chosen is still true, so MainLookup has to
  // clear the flag itself.
  dialog_->MainLookup(found, std_table, country_chosen, false);
  EXPECT_TRUE(found);
  EXPECT_FALSE(country_chosen);
}

TEST_F(AtlasLookupDialogTest, SelectHandsThePlaceToTheCallingWindow) {
  QWidget caller;
  // Select finds its target by this name, which must equal the caller name set below. The caller
  // has only a Placename field; fields it lacks are passed over.
  caller.setObjectName(QStringLiteral("ChartEntry"));
  auto* place = new QLineEdit(&caller);
  place->setObjectName(QStringLiteral("Placename"));
  ASSERT_TRUE(Lookup("Kolkata, India"));
  dialog_->SetCallerName("ChartEntry");
  // Shown first, so that the final check proves Select hid the window and not that it was never
  // open.
  dialog_->show();
  dialog_->findChild<QPushButton*>(QStringLiteral("ExitButton"))->click();
  EXPECT_EQ(place->text(), "Kolkata");
  EXPECT_FALSE(dialog_->isVisible());
}

// Opened again with another place typed, the window still shows the last look-up, but Select hands
// over nothing until the new place is looked up.
TEST_F(AtlasLookupDialogTest, SelectWaitsForTheLookUpOfANewlyTypedPlace) {
  QWidget caller;
  caller.setObjectName(QStringLiteral("ChartEntry"));
  auto* place = new QLineEdit(&caller);
  place->setObjectName(QStringLiteral("Placename"));
  ASSERT_TRUE(Lookup("Kolkata, India"));
  dialog_->SetCallerName("ChartEntry");
  dialog_->findChild<QPushButton*>(QStringLiteral("ExitButton"))->click();
  ASSERT_EQ(place->text(), "Kolkata");
  place->clear();
  // Changes the text without a lookup, so the box and the shown result now belong to different
  // places.
  dialog_->PlaceBox()->setText(QStringLiteral("London, England"));
  dialog_->show();
  EXPECT_EQ(dialog_->LabelText("City"), "Kolkata");  // kept, as the window shows it
  messages().shown.clear();
  dialog_->findChild<QPushButton*>(QStringLiteral("ExitButton"))->click();
  EXPECT_EQ(place->text(), "");
  // A refused Select gives one message and leaves the window open, so the user can look the new
  // place up and select again.
  EXPECT_TRUE(dialog_->isVisible());
  ASSERT_EQ(messages().shown.size(), 1u);
  ASSERT_TRUE(Lookup("London, England"));
  dialog_->findChild<QPushButton*>(QStringLiteral("ExitButton"))->click();
  EXPECT_EQ(place->text(), "London");
  EXPECT_FALSE(dialog_->isVisible());
}

// A date typed after the look-up gives the zone of that date: Select must not hand a summer zone to
// a winter chart.
TEST_F(AtlasLookupDialogTest, NewDateTakesTheShownPlacesZoneAgain) {
  QWidget caller;
  caller.setObjectName(QStringLiteral("ChartEntry"));
  auto* zone = new QLineEdit(&caller);
  zone->setObjectName(QStringLiteral("TimezoneEntry"));
  ASSERT_TRUE(Lookup("London, England"));
  ASSERT_EQ(dialog_->LabelText("HoursToUT"), "BDST -2:00");
  dialog_->SetCallerName("ChartEntry");
  dialog_->show();
  struct Case {
    QLineEdit* box;
    std::string text;
    const char* zone;
    float hours;
  };
  // The cases build on each other: the third sets only the time and keeps 15 July 1950 from the
  // second. 00:30 in summer time is 23:30 UT on 14 July, still within the summer zone.
  const Case cases[] = {
      {dialog_->DateBox(), FormatDate(15, 1, 1950, 0, true), "GMT +0:00", 0.0f},
      {dialog_->DateBox(), FormatDate(15, 7, 1950, 0, true), "BST -1:00", -1.0f},
      {dialog_->TimeBox(), FormatTime(0, 30, 0, false, false, false), "BST -1:00", -1.0f},
  };
  for (const Case& c : cases) {
    c.box->setFocus();
    c.box->setText(QString::fromStdString(c.text));
    // Return ends the entry as a user would. The label and LookedUpPlace are read straight
    // afterwards, with no new lookup in between.
    QTest::keyClick(c.box, Qt::Key_Return);
    EXPECT_EQ(dialog_->LabelText("HoursToUT"), c.zone) << c.text;
    EXPECT_FLOAT_EQ(LookedUpPlace().Zone.ZoneHours, c.hours) << c.text;
  }
  dialog_->findChild<QPushButton*>(QStringLiteral("ExitButton"))->click();
  // The field receives the zone of the last moment entered, not the BDST of the first lookup.
  EXPECT_EQ(zone->text(), "BST -1:00");
}

// Needs neither atlas nor dialog, as GetZoneStr is static and works from its two arguments alone.
TEST(AtlasZoneText, GetZoneStrByKind) {
  struct Case {
    float hours;
    int type;
    const char* text;
  };
  // Kinds 1 and 2 take an hour off the standard offset, so 5.0 reads +4:00, and kind 3 takes off
  // two, so 0.0 reads -2:00. The blanks are part of the result: kinds 0 to 3 fill nine characters.
  // Kind 4 shows no offset, and 7, which has no text of its own, shows its number.
  const Case cases[] = {
      {5.0f, 0, "+5:00    "}, {5.0f, 1, "+4:00 D  "},        {5.0f, 2, "+4:00 WAR"},
      {0.0f, 3, "-2:00 Dx2"}, {1.0f, 4, "LMT    "},          {9.5f, 5, "+9:00 "},
      {0.0f, 10, "-> US Std Table "}, {0.0f, 7, "Undefined7 "},
  };
  for (const Case& c : cases) EXPECT_EQ(AtlasLookupDialog::GetZoneStr(c.hours, c.type), c.text) << c.type;
}

TEST_F(AtlasLookupDialogTest, CopiesTheResultIntoTheCallersFields) {
  QWidget target;
  // Longitude is left out on purpose, to show that one missing field does not stop the others from
  // being written.
  for (const char* name : {"ChartDate", "ChartTime", "Placename", "Country", "TimezoneEntry", "Latitude"}) {
    auto* e = new QLineEdit(&target);
    e->setObjectName(QString::fromLatin1(name));
    e->setText(QStringLiteral("old"));
  }
  dialog_->CopyAtlasRec(&target);  // nothing looked up yet: nothing written
  EXPECT_EQ(target.findChild<QLineEdit*>(QStringLiteral("Placename"))->text(), "old");
  ASSERT_TRUE(Lookup("New York City, New York"));
  dialog_->CopyAtlasRec(&target);  // Longitude is missing from this caller: the rest still go in
  EXPECT_EQ(target.findChild<QLineEdit*>(QStringLiteral("Placename"))->text(), "New York City");
  EXPECT_EQ(target.findChild<QLineEdit*>(QStringLiteral("Country"))->text(), "New York");
  EXPECT_EQ(target.findChild<QLineEdit*>(QStringLiteral("TimezoneEntry"))->text(), "EWT +4:00");

  // A place whose zone could not be looked up is refused with a message; the fields stay as they were.
  ASSERT_TRUE(Lookup("London, England"));
  // Emptying the label stands for a failed zone lookup: CopyAtlasRec has to refuse although the
  // place itself is still shown.
  auto* zone = dialog_->findChild<QLabel*>(QStringLiteral("HoursToUT"));
  ASSERT_NE(zone, nullptr);
  zone->clear();
  messages().shown.clear();
  EXPECT_FALSE(dialog_->CopyAtlasRec(&target));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("time zone of London could not be looked up"), std::string::npos)
      << messages().shown[0].prompt;
  // Still New York from the copy before: the refusal comes before any field is written, so the
  // caller never holds a mixture of two places.
  EXPECT_EQ(target.findChild<QLineEdit*>(QStringLiteral("Placename"))->text(), "New York City");
  EXPECT_EQ(target.findChild<QLineEdit*>(QStringLiteral("TimezoneEntry"))->text(), "EWT +4:00");
}

TEST_F(AtlasLookupDialogTest, ZoneChangeListStartsWithLocalMeanTime) {
  ASSERT_TRUE(Lookup("London, England"));
  // Loads the binding's table for London at 1 January 2000, so that a cached key exists before the
  // list is built; the next line confirms it. Without this the last check of the test could pass
  // for nothing.
  GetZoneAtDate(2451545.0, LookedUpPlace().FirstAtlasCode, LookedUpPlace().SecondAtlasCode, -1, {}, 0);
  ASSERT_EQ(AtlasBinding().KeyFirst, LookedUpPlace().FirstAtlasCode);
  dialog_->findChild<QPushButton*>(QStringLiteral("btnZones"))->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].object_name, "AtlasZones");
  EXPECT_EQ(shown_[0].title, "Time Zone Table");
  EXPECT_EQ(shown_[0].headers, (std::vector<std::string>{"Date", "Time", "Zone"}));
  ASSERT_GT(shown_[0].lines.size(), 50u);
  // The tab before LMT shows that it stands in a column of its own after the date and time.
  EXPECT_NE(shown_[0].lines[0].find("\tLMT "), std::string::npos);
  bool double_summer = false;
  // Both texts must be in the same row: a double summer time entry of another year does not count.
  for (const auto& line : shown_[0].lines)
    if (line.find("-2:00 Dx2") != std::string::npos && line.find("1944") != std::string::npos) double_summer = true;
  EXPECT_TRUE(double_summer);
  // The binding's cached table was not taken for the list's.
  EXPECT_EQ(AtlasBinding().KeyFirst, kNoTableKey);
}

TEST_F(AtlasLookupDialogTest, PickerChoicesAndCancel) {
  // The picker takes its mode and country from AtlasPick, so they are set before it is
  // constructed; the title depends on them.
  AtlasPick().mode = kPickPlaces;
  AtlasPick().country = "Illinois";
  // A leftover choice, there to show that OK on an empty list leaves none behind instead of
  // passing on the old one.
  AtlasPick().choice = 7;
  {
    AtlasPlacePicker picker;
    EXPECT_EQ(picker.windowTitle().toStdString(), "Select Place in Illinois");
    picker.Fill(AtlasList{});
    picker.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();  // empty list: no choice
    EXPECT_FALSE(AtlasPick().choice.has_value());
  }
  AtlasPick().mode = kPickCountries;
  {
    AtlasPlacePicker picker;
    EXPECT_TRUE(picker.findChild<QPushButton*>(QStringLiteral("btnState"))->isHidden());
    AtlasList list;
    list.entries = {{"Alpha", 0}, {"Beta", 1}};
    list.highlight = 1;
    picker.Fill(list);
    // Another leftover, this time for Escape to clear.
    AtlasPick().choice = 3;
    picker.show();
    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_FALSE(AtlasPick().choice.has_value());
    picker.list()->setCurrentItem(picker.list()->topLevelItem(0));  // the very first atlas entry is a choice like any other
    picker.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    // The choice is an optional, so entry 0 can be told from no choice at all; a test for a
    // non-zero number would lose the first entry.
    ASSERT_TRUE(AtlasPick().choice.has_value());
    EXPECT_EQ(*AtlasPick().choice, 0);
    // In a country list OK also puts the chosen row's text into the pick's country, over the
    // "Illinois" left from before.
    EXPECT_EQ(AtlasPick().country, "Alpha");
  }
}

TEST_F(AtlasLookupDialogTest, RadiusSearchClampsAndKeepsItsDistance) {
  ASSERT_TRUE(Lookup("Springfield, Illinois"));
  {
    AtlasRadiusSearch search(dialog_.get(), QString::fromStdString(dialog_->LabelText("Latitude")),
                             QString::fromStdString(dialog_->LabelText("Longitude")));
    auto* distance = search.findChild<QLineEdit*>(QStringLiteral("Distance"));
    EXPECT_EQ(distance->text(), "5");
    // A negative distance becomes 1 and one above 5400 becomes 5400, while 0 stays and text that
    // is no number reads as 0. The pair with 30 comes last because the search below runs with what
    // it leaves in the field.
    for (auto [typed, shown] : {std::pair{"-3", "1"}, {"6000", "5400"}, {"0", "0"}, {"abc", "0"}, {"30", "30"}}) {
      distance->setText(QString::fromLatin1(typed));
      search.LeaveDistance();
      EXPECT_EQ(distance->text().toStdString(), shown);
    }
    SetAtlasModalRunner([this](QDialog& d) { return Record(d, -1, "Springfield"); });
    ASSERT_TRUE(search.StartSearch());
  }
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, "Select Place in Illinois");
  // The radius is kept in degrees, sixty units of distance to each: 30 / 60 = 0.5. The upper limit
  // of 5400 is thus 90 degrees.
  EXPECT_FLOAT_EQ(KeptSearchRadius(), 0.5f);
  EXPECT_EQ(LookedUpPlace().Place, "Springfield");
  AtlasRadiusSearch again(dialog_.get(), QStringLiteral("40N00"), QStringLiteral("89W00"));
  // A new window starts from the kept radius, 0.5 * 60 = 30, and no longer from the 5 used when
  // nothing is kept.
  EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("Distance"))->text(), "30");
}

TEST_F(AtlasLookupDialogTest, PersonalPlaceWithFixedZoneIsAddedAndKept) {
  PlaceRecord start;
  start.Place = "Base Camp";
  start.Country = "Nepal";
  start.Latitude = 28.0f;
  start.Longitude = -86.9f;
  PersonalPlaceAddDialog add(start);
  add.findChild<QLineEdit*>(QStringLiteral("TimezoneEntry"))->setText(QStringLiteral("-5:45"));
  // Mode 2 keeps the zone as typed. The entry is then marked fixed and carries no atlas zone code,
  // so no zone history applies to it.
  add.SetZoneMode(2);
  EXPECT_TRUE(add.findChild<QRadioButton*>(QStringLiteral("optTZ_2"))->font().bold());
  add.Add();
  ASSERT_EQ(PersonalAtlasTable().size(), 1u);
  EXPECT_TRUE(PersonalAtlasTable()[0].fixed_zone);
  EXPECT_FLOAT_EQ(PersonalAtlasTable()[0].place.Zone.ZoneHours, -5.75f);
  EXPECT_EQ(PersonalAtlasTable()[0].place.FirstAtlasCode, kNoAtlasZoneCode);
  // Emptying the table before reading proves that Add wrote the entry to the file and not just to
  // memory.
  PersonalAtlasTable().clear();
  ASSERT_TRUE(ReadPersonalAtlas());
  ASSERT_EQ(PersonalAtlasTable().size(), 1u);
  EXPECT_TRUE(PersonalAtlasTable()[0].fixed_zone);

  PersonalAtlasDialog list;
  EXPECT_EQ(list.list()->count(), 1);
  EXPECT_NE(list.Details().toStdString().find("-5:45"), std::string::npos);
  list.DeleteHighlighted();
  EXPECT_EQ(list.list()->count(), 0);
  EXPECT_FALSE(list.findChild<QPushButton*>(QStringLiteral("btnDel"))->isEnabled());
  // Deleting writes the file at once: with the last entry gone it is empty, and there is nothing
  // left for the delete button to act on.
  EXPECT_EQ(ReadFile(PersonalAtlasPath()), "");

  // Add New with nothing highlighted starts from the default place (not the last looked-up one).
  const PlaceRecord kept_default = DefaultPlace();
  DefaultPlace().Place = "Home Town";
  DefaultPlace().Country = "Iceland";
  std::string started_with;
  // Reads the entry fields while the window exists and returns 0, which is Rejected, so nothing is
  // added.
  SetAtlasModalRunner([&started_with](QDialog& d) {
    started_with = d.findChild<QLineEdit*>(QStringLiteral("Placename"))->text().toStdString() + ", " +
                   d.findChild<QLineEdit*>(QStringLiteral("Country"))->text().toStdString();
    return 0;
  });
  list.AddNew();
  SetAtlasModalRunner({});
  EXPECT_EQ(started_with, "Home Town, Iceland");
  DefaultPlace() = kept_default;

  // Local mean time runs four minutes to a degree: 138°35' * 4 is 554 minutes 20 seconds, or
  // 9:14:20, negative for the east.
  EXPECT_EQ(LocalMeanTimeText(-(138 + 35 / 60.0)), "LMT -9:14:20");
}

TEST_F(AtlasLookupDialogTest, PersonalPlaceFollowsTheNearestAtlasPlace) {
  PlaceRecord start;
  start.Place = "Hilltop";
  start.Country = "Britain (UK)";
  start.Latitude = 51.52f;
  start.Longitude = 0.13f;
  PersonalPlaceAddDialog add(start);
  // The new place lies close to London, and the window proposes the nearest atlas place by itself
  // as the one whose zone is followed.
  EXPECT_EQ(add.findChild<QLineEdit*>(QStringLiteral("PlacenameTZ"))->text().toStdString(), "London, Britain (UK)");
  EXPECT_EQ(add.Entry().place.FirstAtlasCode, atlas::TheAtlas().ZoneCode("Europe/London"));
  EXPECT_EQ(add.Entry().place.PlaceZoneSource, kZoneSourceAtlas);
  add.findChild<QLineEdit*>(QStringLiteral("PlacenameTZ"))->setText(QStringLiteral("Nowhere, France"));
  // Mode 1 follows the atlas place named in the field, which is looked up now. As it is not found,
  // the London code taken before must be dropped, or the entry would silently keep a zone the user
  // had replaced.
  add.SetZoneMode(1);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("was not found in Halcyra's atlas"), std::string::npos);
  EXPECT_EQ(add.Entry().place.FirstAtlasCode, kNoAtlasZoneCode);
}

}  // namespace
}  // namespace hy
