/*
 * Drives the place database window through its slots and public widgets and checks the result both
 * on the screen and in the place file read back from disk. The fixture builds a temporary home
 * with a four-record place file and one zone table, then points the shared settings, current file
 * and window at it. Message box answers are queued before the call that asks for them, because the
 * call returns only when the questions have been answered. Hooks and the modal runner take the
 * place of other windows and dialogs, so each test must set the ones it needs before the click
 * that uses them.
 */
#include "halcyra/entry/ui/place_database_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "halcyra/entry/country_ini.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_copy.h"
#include "halcyra/entry/zone_table.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/modal_box_backend.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {

// A stand-in for an entry window: the shared place controls and ShowLookupSuccess.
class FakeEntryWindow : public QWidget {
  Q_OBJECT
 public:
  // The object names are what matters here: the place controls are found by name, so the window
  // needs no other link to the code that fills it.
  explicit FakeEntryWindow(const char* name) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    auto* place = new QComboBox(this);
    // The box has no list entries, so only an editable one can hold a place name.
    place->setEditable(true);
    place->setObjectName("Placename");
    layout->addWidget(place);
    for (const char* field : {"Country", "TimezoneEntry", "Latitude", "Longitude", "ChartDate", "ChartTime"}) {
      auto* e = new QLineEdit(this);
      e->setObjectName(field);
      layout->addWidget(e);
    }
  }
  // Tries the combo box first and then a line edit. The name must be one of those made in the
  // constructor, since the line edit is used without a null check.
  std::string Text(const char* name) const {
    if (auto* c = findChild<QComboBox*>(name)) return c->currentText().toStdString();
    return findChild<QLineEdit*>(name)->text().toStdString();
  }
  // Reaches line edits only; Placename is a combo box and cannot be set this way.
  void Set(const char* name, const char* text) { findChild<QLineEdit*>(name)->setText(text); }
  int successes = 0;

 public Q_SLOTS:
  // As a slot it can be called by name through the meta-object, without the caller knowing this
  // class. The count shows a second call as well as a missing one.
  void ShowLookupSuccess() { ++successes; }
};

namespace {

// Table 0 means that the place uses its own zone text; a number above 0 names the zone table that
// it follows.
PlaceFileRecord Place(const std::string& name, const std::string& country, const std::string& zone,
                      const std::string& lat, const std::string& lon, int table = 0) {
  return {name, country, zone, lat, lon, static_cast<std::int16_t>(table)};
}

class PlaceDatabaseTest : public test::TempHomeTest {
 protected:
  // The order matters: the base class comes first because home() is used at once, and the Places
  // folder must be set and made before the zone table and place file are written into it.
  void SetUp() override {
    TempHomeTest::SetUp();
    SetPlacesFolder(home() + "Places/");
    EnsureFolder(PlacesFolder());
    MainSettingsPath() = home() + "Halcyra9.ini";
    ResetCurrentPlaceFile();
    // The window is shared by the whole program, so one left over from an earlier test would carry
    // its list and selection into this one.
    ResetPlaceDatabaseWindow();
    ZoneTableWarningFlag() = false;
    PlaceDataModified() = false;
    // Zone names 1 AEST, 2 AEDT and table 1 (AEST from 1971, AEDT from 31 October 1971).
    RecordWriter w;
    w.I32(2);
    w.I32(1);
    w.I16(-9000);
    w.FixedText("AEST", 5);
    w.I32(2);
    w.I16(-9900);
    w.FixedText("AEDT", 5);
    WriteFile("Places/tztable.lst", w.data());
    // Table number 0 asks for a new table, which becomes table 1, the one Sydney refers to. Dates
    // are written as month times 100 plus day, so 1031 is 31 October.
    ZoneTableHeader h{0, 0, 2, "Sydney"};
    // Starts as true, so that a save that never reports its result also fails the assertion.
    bool failed = true;
    SaveZoneTable(h, {{1, 1971, 101, 0}, {2, 1971, 1031, 200}}, failed);
    ASSERT_FALSE(failed);
    std::string bytes;
    // The order gives the record numbers that later tests use, counted from 1: Sydney 1, Adelaide
    // 2, Darwin 3, Hobart 4. Only Sydney follows a zone table.
    for (const auto& p : {Place("Sydney", "NSW", "Uses Table #1", "33S52", "151E13", 1),
                          Place("Adelaide", "SA", "ACST -9:30", "34S55", "138E35"),
                          Place("Darwin", "NT", "ACST -9:30", "12S28", "130E51"),
                          Place("Hobart", "TAS", "AEST -10:00", "42S53", "147E20")})
      bytes += EncodePlaceFileRecord(p);
    path_ = WriteFile("Places/australi.plc", bytes);
    // The current file is named without its folder and its ".plc" ending.
    CurrentPlaceFile().file_name = "australi";
  }
  // Undoes the shared state first and leaves the base class for last, the reverse of SetUp.
  void TearDown() override {
    ResetPlaceDatabaseWindow();
    ResetCurrentPlaceFile();
    ZoneTableWarningFlag() = true;
    SetPlacesFolder("");
    MainSettingsPath().clear();
    TempHomeTest::TearDown();
  }
  PlaceDatabaseDialog& Dialog() {
    PlaceDatabaseDialog& d = PlaceDatabaseWindow();
    d.show();  // list clicks are handled from the first activation on
    return d;
  }
  // Looks the row up by name, because a row in the list is not the record number in the file. An
  // unknown name gives -1.
  int Row(PlaceDatabaseDialog& d, const std::string& name) {
    for (int i = 0; i < d.Places->topLevelItemCount(); ++i)
      if (d.Places->topLevelItem(i)->text(0).toStdString() == name) return i;
    return -1;
  }
  // Makes the row both the current one and the only selected one. Tests that need several places
  // pick one first and then add the others with setSelected. Moving to another row also sets off
  // the offer to save a changed record.
  void Pick(PlaceDatabaseDialog& d, const std::string& name) {
    d.Places->setCurrentItem(d.Places->topLevelItem(Row(d, name)), 0,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Reads the file again on each call, so it shows what was stored and not what the window
  // displays. The file must be readable, as the result is used unchecked.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    const auto records = ReadPlaceFile(path_);
    for (const auto& r : *records) out.push_back(r.Placename);
    return out;
  }
  std::string path_;
};

TEST_F(PlaceDatabaseTest, SelectHandsPlaceWithItsZoneToTheCaller) {
  FakeEntryWindow entry("ChartEntry");
  entry.Set("ChartDate", "1/12/1980");
  entry.Set("ChartTime", "12:00");
  // Any other name gives null, so the place can reach the entry window only under the name set as
  // caller below.
  PlaceDatabaseHooks().find_caller = [&](const std::string& name) -> QWidget* {
    return name == "ChartEntry" ? &entry : nullptr;
  };
  PlaceCallerName() = "ChartEntry";
  PlaceDatabaseDialog& d = Dialog();
  PlaceRecord chosen;
  QString caller;
  // The slot writes into locals of this test, so they must still exist whenever a place is chosen;
  // here that happens inside SelectClicked.
  QObject::connect(&d, &PlaceDatabaseDialog::PlaceChosen, [&](const PlaceRecord& p, const QString& c) {
    chosen = p;
    caller = c;
  });
  Pick(d, "Sydney");
  EXPECT_EQ(d.TimezoneEntry->text().toStdString(), "Uses Table #1");
  // While a place follows an existing table, its zone text cannot be typed over.
  EXPECT_FALSE(d.TimezoneEntry->isEnabled());
  d.SelectClicked();
  // The zone in force at the entry window's date (summer time in December 1980).
  EXPECT_EQ(entry.Text("Placename"), "Sydney");
  EXPECT_EQ(entry.Text("Country"), "NSW");
  // 1 December 1980 lies after both entries of the table (1 January and 31 October 1971), so the
  // later one holds: AEDT, 11 hours east, written as -11.
  EXPECT_EQ(entry.Text("TimezoneEntry"), ZoneTextOf("AEDT", -11.0f));
  EXPECT_FALSE(entry.Text("Latitude").empty());
  EXPECT_EQ(entry.successes, 1);
  EXPECT_EQ(caller, "ChartEntry");
  EXPECT_EQ(chosen.Place, "Sydney");
  EXPECT_EQ(chosen.PlaceZoneSource, kZoneSourcePlaceFile);
  // The choice keeps the table number beside the zone worked out from it.
  EXPECT_EQ(chosen.PlaceZoneTable, 1);
  EXPECT_EQ(chosen.Zone.ZoneAbbrev, "AEDT");
  EXPECT_FLOAT_EQ(chosen.Zone.ZoneHours, -11.0f);
  // South is negative: 33S52 is 33 + 52/60, so about -33.8667.
  EXPECT_NEAR(chosen.Latitude, -(33 + 52 / 60.0), 1e-4);
  EXPECT_EQ(LastChosenPlace(), chosen);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(PlaceDatabaseTest, SelectForPreferencesOnlyRemembersTheFavourite) {
  PlaceRecord favourite;
  PlaceDatabaseHooks().remember_favourite = [&](const PlaceRecord& p) { favourite = p; };
  // Under this caller name the place goes to the favourite hook; the test sets up no entry window
  // to fill.
  PlaceCallerName() = "frmPrefs";
  PlaceDatabaseDialog& d = Dialog();
  Pick(d, "Hobart");
  d.SelectClicked();
  EXPECT_EQ(favourite.Place, "Hobart");
  // Hobart follows no table, so the hours come straight from its text "AEST -10:00".
  EXPECT_FLOAT_EQ(favourite.Zone.ZoneHours, -10.0f);
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(PlaceDatabaseTest, NewRecordIsCheckedSavedAndShown) {
  PlaceDatabaseDialog& d = Dialog();
  d.NewClicked();
  EXPECT_TRUE(d.new_record());
  // The list is locked while a new record is open, so a click cannot move away from the half-typed
  // fields.
  EXPECT_FALSE(d.Places->isEnabled());
  d.Placename->setText("Perth");
  d.Country->setText("WA");
  d.TimezoneEntry->setText("nonsense zone");
  d.Latitude->setText("31S57");
  d.Longitude->setText("115E52");
  d.EnterClicked();
  // A bad zone stops the save; the new record stays open.
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Error in Time Zone");
  EXPECT_TRUE(d.new_record());
  // The stored file still has its four records after the refused save.
  EXPECT_EQ(Names().size(), 4u);
  // A plain offset without an abbreviation is a valid zone.
  d.TimezoneEntry->setText("-8:00");
  // Must be queued before the click, since the save question comes up inside EnterClicked.
  messages().QueueAnswer(kIdOk);
  d.EnterClicked();
  EXPECT_FALSE(d.new_record());
  EXPECT_EQ(messages().shown.back().title, "Save Changes?");
  ASSERT_EQ(Names().size(), 5u);
  EXPECT_EQ(Names().back(), "Perth");
  // The new record is added at the end of the file as number 5, wherever its name stands in the
  // list.
  EXPECT_EQ(ReadPlaceRecord(path_, 5)->Latitude, "31S57");
  EXPECT_EQ(d.Records->text(), "5");
  EXPECT_EQ(d.Placename->text(), "Perth");
  EXPECT_EQ(d.SelectedPositions(), std::set<int>{Row(d, "Perth")});
  // SetUp cleared this flag, so the save must have set it.
  EXPECT_TRUE(PlaceDataModified());
}

// Tab goes down the fields as they stand: Time Zone, then Longitude (above), then Latitude.
TEST_F(PlaceDatabaseTest, TabFollowsTheFieldsAsTheyStand) {
  PlaceDatabaseDialog& d = Dialog();
  d.NewClicked();
  const std::pair<QWidget*, QWidget*> steps[] = {
      {d.Placename, d.Country}, {d.Country, d.TimezoneEntry}, {d.TimezoneEntry, d.Longitude}, {d.Longitude, d.Latitude}};
  // The chain also holds widgets that take no focus, so equality here means that nothing at all
  // stands between two fields. Reading the chain needs no active window, unlike pressing Tab.
  for (const auto& [from, to] : steps) {
    EXPECT_EQ(from->nextInFocusChain(), to) << from->objectName().toStdString();
  }
  // The fields stand in that order on the window.
  EXPECT_LT(d.Longitude->y(), d.Latitude->y());
  EXPECT_LT(d.TimezoneEntry->y(), d.Longitude->y());
}

// Place Database > New with Longitude and Latitude both left invalid: each step shows one message,
// never one over another (the boxes are real modal boxes, answered a moment after they come up, so
// that the focus moves to them and back as when a user answers them).
TEST_F(PlaceDatabaseTest, BothCoordinatesInvalidShowOneMessageAtATime) {
  // Detects a message opened over another. A modal box runs its own event loop inside Show, so a
  // second message raised meanwhile enters Show again before the first call has returned: depth
  // then reaches 2, while messages shown one after the other keep it at 1.
  class NestedBoxes : public test::ModalBoxBackend {
   public:
    MessageAnswer Show(const MessageRequest& request) override {
      ++depth;
      deepest = std::max(deepest, depth);
      // Returns only when the box has been answered, so anything raised in the meantime is counted
      // at the greater depth.
      const MessageAnswer answer = ModalBoxBackend::Show(request);
      --depth;
      return answer;
    }
    int depth = 0;
    int deepest = 0;
  };
  auto owned = std::make_unique<NestedBoxes>();
  // Taken before the ownership moves to the message backend; the reference is good only while that
  // backend stays installed.
  NestedBoxes& boxes = *owned;
  SetMessageBackend(std::move(owned));
  PlaceDatabaseDialog& d = Dialog();
  // Focus events and focusWidget() depend on an active window; without one the Tab steps below
  // would prove nothing.
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d, test::kWaitBoundMs));
  d.NewClicked();
  QTest::keyClicks(d.Placename, "Nowhere");
  auto titles = [&] {
    std::string out;
    for (const MessageRequest& m : boxes.shown) out += m.title + "; ";
    return out;
  };
  // Time Zone, then Longitude, then Latitude: Tab goes down the fields.
  d.TimezoneEntry->setFocus(Qt::TabFocusReason);
  // A valid zone, so that leaving this field adds no message to the counts below.
  QTest::keyClicks(d.TimezoneEntry, "AEST -10:00");
  QTest::keyClick(d.TimezoneEntry, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), d.Longitude);
  QTest::keyClicks(d.Longitude, "xx");
  QTest::keyClick(d.Longitude, Qt::Key_Tab);
  // Lets queued steps run first, so that a message or focus change that comes late is also seen by
  // the checks.
  test::RunQueued();
  EXPECT_EQ(boxes.shown.size(), 1u) << titles();
  // The bad longitude is reported once, yet the focus ends in the next field and is not pulled
  // back.
  EXPECT_EQ(QApplication::focusWidget(), d.Latitude);
  d.Latitude->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(d.Latitude, "yy");
  QTest::keyClick(d.Latitude, Qt::Key_Tab);
  test::RunQueued();
  // Leaving the latitude adds its own message only; the longitude, still bad, is not reported a
  // second time.
  EXPECT_EQ(boxes.shown.size(), 2u) << titles();
  // Both still bad, Enter clicked from Latitude: the field's check and the record's check each
  // show their message in turn.
  d.Latitude->setFocus(Qt::TabFocusReason);
  QTest::mouseClick(d.EnterButton, Qt::LeftButton);
  test::RunQueued();
  EXPECT_EQ(boxes.deepest, 1) << titles();
  // An assertion and not an expectation, because the two entries are indexed next.
  ASSERT_GE(boxes.shown.size(), 2u) << titles();
  EXPECT_EQ(boxes.shown[0].title, "Error in Longitude");
  EXPECT_EQ(boxes.shown[1].title, "Error in Latitude");
  EXPECT_TRUE(d.isVisible());
}

TEST_F(PlaceDatabaseTest, CancelInNewRecordModeKeepsTheDialogOpen) {
  PlaceDatabaseDialog& d = Dialog();
  Pick(d, "Darwin");
  d.NewClicked();
  d.Placename->setText("Half typed");
  // The first Cancel only gives up the new record and brings back the place picked before it; the
  // second one closes the window.
  d.CancelClicked();
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.new_record());
  EXPECT_EQ(d.Placename->text(), "Darwin");
  d.CancelClicked();
  EXPECT_FALSE(d.isVisible());
}

TEST_F(PlaceDatabaseTest, ChangedRecordIsCheckedBeforeItIsSaved) {
  PlaceDatabaseDialog& d = Dialog();
  Pick(d, "Adelaide");
  // FieldEntered and FieldLeft are called by hand around the edit, because setText moves no focus.
  // The change is looked for after the field is left.
  d.FieldEntered(d.Latitude);
  d.Latitude->setText("99X99");
  d.FieldLeft(d.Latitude);
  EXPECT_TRUE(d.changed());
  const std::string before = ReadFile(path_);
  // Cleared so that the message found below can only come from the list click.
  messages().shown.clear();
  Pick(d, "Darwin");  // the list click offers the save
  EXPECT_EQ(ReadFile(path_), before);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Error in Latitude");
  // A good change is saved in place after the question.
  Pick(d, "Adelaide");
  d.FieldEntered(d.Placename);
  d.Placename->setText("Adelaide City");
  d.FieldLeft(d.Placename);
  // Answers the save question that the next Pick raises by moving off the changed record.
  messages().QueueAnswer(kIdOk);
  Pick(d, "Darwin");
  // Still record 2: a new name does not move the record within the file.
  EXPECT_EQ(ReadPlaceRecord(path_, 2)->Placename, "Adelaide City");
  EXPECT_EQ(ReadPlaceRecord(path_, 2)->TimezoneEntry, "ACST -9:30");
}

TEST_F(PlaceDatabaseTest, DeleteAsksAndDropsOnlyWhatIsConfirmed) {
  PlaceDatabaseDialog& d = Dialog();
  d.SelectAll(true);
  EXPECT_EQ(d.SelRecs->text(), "4");
  // Cancel at a record's question deletes nothing.
  messages().QueueAnswer(kIdYes);
  // The answers in turn: Yes to being asked for each record, Yes for the first record, Cancel for
  // the second. Cancel also takes back the deletion already confirmed, so the file stays as it
  // was.
  messages().QueueAnswer(kIdYes);
  messages().QueueAnswer(kIdCancel);
  const std::string before = ReadFile(path_);
  d.DeleteClicked();
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_EQ(messages().shown[messages().shown.size() - 2].title, "Confirm Deletion");
  // No at the first question drops every marked record without asking.
  d.Places->clearSelection();
  Pick(d, "Darwin");
  // Adds Sydney to the selection while Darwin stays the current row.
  d.Places->topLevelItem(Row(d, "Sydney"))->setSelected(true);
  messages().QueueAnswer(kIdNo);
  d.DeleteClicked();
  // The records that remain keep their order in the file.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Adelaide", "Hobart"}));
  EXPECT_EQ(d.Records->text(), "2");
}

TEST_F(PlaceDatabaseTest, CopyCreatesADestinationAndNeverCopiesOntoTheSource) {
  PlaceDatabaseDialog& d = Dialog();
  Pick(d, "Sydney");
  d.Places->topLevelItem(Row(d, "Darwin"))->setSelected(true);
  // Made after the selection, which is what it copies, with the window's current file as the
  // source.
  PlaceCopyDialog copy(&d);
  EXPECT_EQ(copy.FromLabel->text(), " australi.plc");
  ASSERT_EQ(copy.File1->count(), 1);
  EXPECT_FALSE(copy.OKButton->isEnabled());  // the only file is the source
  // Create runs its name question through the modal runner, so nothing waits for a user here.
  SetAtlasModalRunner([](QDialog& dialog) {
    // Only the name question is answered; another dialog would be rejected, so the test cannot
    // hang on it.
    auto* ask = qobject_cast<QInputDialog*>(&dialog);
    if (!ask) return static_cast<int>(QDialog::Rejected);
    // The blanks around the name must be trimmed, as the file is expected to be "bush.plc".
    ask->setTextValue(" bush ");
    return static_cast<int>(QDialog::Accepted);
  });
  copy.CreateClicked();
  // The runner is shared by the program and has to be cleared, or later dialogs would be answered
  // by this one.
  SetAtlasModalRunner(nullptr);
  ASSERT_EQ(copy.File1->count(), 2);
  // Create makes the file at once, with no records in it.
  EXPECT_EQ(ReadFile("Places/bush.plc"), "");
  copy.File1->setCurrentRow(1);
  ASSERT_EQ(copy.File1->currentItem()->text(), "bush.plc");
  EXPECT_TRUE(copy.OKButton->isEnabled());
  messages().QueueAnswer(kIdNo);  // copy every selected place without asking each time
  copy.OkClicked();
  const auto copied = ReadPlaceFile(home() + "Places/bush.plc");
  ASSERT_TRUE(copied.has_value());
  ASSERT_EQ(copied->size(), 2u);
  // Darwin comes first although it is record 3, Sydney is record 1 and Sydney was picked first:
  // neither the record number nor the order of picking decides.
  EXPECT_EQ(TrimBlanks((*copied)[0].Placename), "Darwin");
  EXPECT_EQ(TrimBlanks((*copied)[1].Placename), "Sydney");
  // The table number goes along with the record, so the copied place still follows its table.
  EXPECT_EQ((*copied)[1].PlaceZoneTable, 1);
  EXPECT_EQ(messages().shown.back().title, "Copy Completed");
  EXPECT_EQ(Names().size(), 4u);  // the source is unchanged
}

TEST_F(PlaceDatabaseTest, TableAssignsToEverySelectedPlaceAndQuitChangesNothing) {
  PlaceDatabaseDialog& d = Dialog();
  std::string caption;
  // The hook stands for the zone table window, which hands its result back through
  // ZoneTableNumber(): -1 means that the user quit, and a table number or 0 is an assignment.
  PlaceDatabaseHooks().zone_tables = [&](const std::string& c) {
    caption = c;
    ZoneTableNumber() = -1;
  };
  Pick(d, "Adelaide");
  d.Places->topLevelItem(Row(d, "Darwin"))->setSelected(true);
  d.Places->topLevelItem(Row(d, "Hobart"))->setSelected(true);
  const std::string before = ReadFile(path_);
  d.TableClicked();
  EXPECT_EQ(caption, "TimeZone Table for Selected Places");
  EXPECT_EQ(ReadFile(path_), before);
  PlaceDatabaseHooks().zone_tables = [&](const std::string&) { ZoneTableNumber() = 1; };
  d.TableClicked();
  // Records 2, 3 and 4 are Adelaide, Darwin and Hobart, the three selected above.
  for (int rec : {2, 3, 4}) EXPECT_EQ(ReadPlaceRecord(path_, rec)->PlaceZoneTable, 1);
  PlaceDatabaseHooks().zone_tables = [&](const std::string&) { ZoneTableNumber() = 0; };
  d.TableClicked();
  // Table 0 takes the places off the table again.
  for (int rec : {2, 3, 4}) EXPECT_EQ(ReadPlaceRecord(path_, rec)->PlaceZoneTable, 0);
}

TEST_F(PlaceDatabaseTest, PlaceOfADeletedTableIsShownAsNeedingAZone) {
  // Saving table 1 with no entries deletes it, while Sydney's record in the place file still names
  // it.
  ZoneTableHeader del{1, 0, 0, ""};
  bool failed = true;
  SaveZoneTable(del, {}, failed);
  ASSERT_FALSE(failed);
  PlaceDatabaseDialog& d = Dialog();
  Pick(d, "Sydney");
  EXPECT_TRUE(d.TimezoneEntry->isEnabled());
  EXPECT_TRUE(d.ZoneButton->isEnabled());
  // The lost table is named in the zone field, which is open for typing, unlike that of a place
  // whose table exists.
  EXPECT_EQ(d.TimezoneEntry->text(), "Table #1 missing");
  // Typing a zone and saving takes the place off the lost table.
  d.FieldEntered(d.TimezoneEntry);
  d.TimezoneEntry->setText("-10:00");
  d.FieldLeft(d.TimezoneEntry);
  // The question comes when the next Pick leaves the changed record.
  messages().QueueAnswer(kIdOk);
  Pick(d, "Darwin");
  EXPECT_EQ(ReadPlaceRecord(path_, 1)->PlaceZoneTable, 0);
}

TEST_F(PlaceDatabaseTest, FindAndEmptyFile) {
  PlaceDatabaseDialog& d = Dialog();
  PlaceDatabaseHooks().find_text = [] { return std::string("zzz"); };
  d.FindClicked();
  // No name matches "zzz", so the search ends on the last row.
  EXPECT_EQ(d.Places->indexOfTopLevelItem(d.Places->currentItem()), d.Places->topLevelItemCount() - 1);
  // Finds Darwin from its first letters, whatever their case.
  PlaceDatabaseHooks().find_text = [] { return std::string("dar"); };
  d.FindClicked();
  EXPECT_EQ(d.Placename->text(), "Darwin");
  WriteFile("Places/empty.plc", "");
  d.FileName->setText("empty");
  d.LoadPlaceFile();
  // With no record in the list there is nothing to select, so the button is off.
  EXPECT_FALSE(d.OKButton->isEnabled());
  EXPECT_EQ(d.Records->text(), "0");
}

// File chooses another place file of the Places folder; a file from elsewhere is not taken.
TEST_F(PlaceDatabaseTest, FileChoosesAPlaceFileOfThePlacesFolder) {
  WriteFile("Places/europe.plc", EncodePlaceFileRecord(Place("Lyon", "France", "CET -1:00", "45N45", "4E51")));
  const std::string outside = WriteFile("elsewhere/africa.plc", "");
  PlaceDatabaseDialog& d = Dialog();
  std::string pick;
  // Captures the path by reference, so one runner serves both choices as the variable changes
  // between the clicks.
  SetAtlasModalRunner([&pick](QDialog& dialog) {
    auto* chooser = qobject_cast<QFileDialog*>(&dialog);
    if (!chooser) return static_cast<int>(QDialog::Rejected);
    chooser->selectFile(QString::fromStdString(pick));
    return static_cast<int>(QDialog::Accepted);
  });
  pick = outside;
  d.FileClicked();
  // The file from outside is refused and the loaded one stays.
  EXPECT_EQ(d.FileName->text(), "australi");
  pick = home() + "Places/europe.plc";
  d.FileClicked();
  SetAtlasModalRunner(nullptr);
  EXPECT_EQ(d.FileName->text(), "europe");
  EXPECT_EQ(d.Records->text(), "1");
  EXPECT_EQ(CurrentPlaceFile().file_name, "europe");
}

TEST_F(PlaceDatabaseTest, FindPlaceLoadsTheListThroughTheWindow) {
  PlaceDatabaseWindow();
  // The current file is reset after the window has been made, so the search has to get its records
  // by way of the file name set next.
  ResetCurrentPlaceFile();
  CurrentPlaceFile().file_name = "australi";
  PlaceRecord rec;
  bool found = false;
  DateTimeRecord moment;
  SetDate(1990, 7, 1, moment);
  // The beginning of a name is enough: "Hob" with the country TAS finds Hobart.
  FindPlace("Hob", "TAS", moment, rec, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(rec.Place, "Hobart");
  // The search also moves the window's current row, although this test never shows the window.
  EXPECT_EQ(PlaceDatabaseWindow().Places->currentItem()->text(0), "Hobart");
}

}  // namespace
}  // namespace hy

#include "place_database_dialog_test.moc"
