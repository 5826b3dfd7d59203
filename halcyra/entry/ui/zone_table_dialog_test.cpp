/*
 * Drives the table chooser and the table editor by calling their handlers directly, against table
 * files written into a temporary home folder. Tests save tables through SaveZoneTable, put a
 * number into ZoneTableNumber() and then construct a dialog, which picks the number up at that
 * moment, so it has to be set first. Message boxes are recorded and answered from a queue, so an
 * answer must be queued before the call that asks. Results are read back from the entries, the
 * widgets or the files.
 */
#include "halcyra/entry/ui/zone_table_dialog.h"

#include <gtest/gtest.h>

#include <QStyle>
#include <QTreeWidget>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTreeWidget>
#include <QLineEdit>
#include <QListWidget>

#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Packs date and time as the table file does: 25 March becomes 325 and 2:00 becomes 200.
ZoneChangeRecord Change(int code, int y, int m, int d, int h = 2, int mi = 0) {
  return {code, static_cast<std::int16_t>(y), static_cast<std::int16_t>(m * 100 + d),
          static_cast<std::int16_t>(h * 100 + mi)};
}

class ZoneTableDialogTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    SetPlacesFolder(home() + "Places/");
    EnsureFolder(PlacesFolder());
    // The names file as ParseNames reads it: a count, then for each zone its code, units and a
    // five-byte abbreviation. With 900 units to the hour and east negative, -8550 is 9.5 hours
    // east and -9450 is 10.5.
    RecordWriter w;
    w.I32(2);
    w.I32(1);
    w.I16(-8550);
    w.FixedText("ACST", 5);
    w.I32(2);
    w.I16(-9450);
    w.FixedText("ACDT", 5);
    WriteFile("Places/tztable.lst", w.data());
  }
  void TearDown() override {
    // Hooks and folder outlive a test. A hook left set would still refer to local variables of the
    // finished test.
    ZoneTableDialogHooks() = {};
    SetPlacesFolder("");
    TempHomeTest::TearDown();
  }
  std::int32_t Save(const std::string& desc, const std::vector<ZoneChangeRecord>& entries, std::int32_t next = 0) {
    // Number 0 asks SaveZoneTable for a new number, which it writes back into the header.
    ZoneTableHeader h{0, next, static_cast<std::int32_t>(entries.size()), desc};
    bool failed = true;
    SaveZoneTable(h, entries, failed);
    EXPECT_FALSE(failed);
    return h.number;
  }
};

TEST_F(ZoneTableDialogTest, ListSelectQuitAndNoTable) {
  const auto t = Save("Adelaide", {Change(1, 1971, 1, 1)});
  ZoneTableNumber() = t;
  ZoneTableDialog d;
  // The constructor takes the number as its preselection and leaves -1, "nothing chosen", so a
  // dialog closed without a choice hands out -1.
  EXPECT_EQ(ZoneTableNumber(), -1);
  ASSERT_EQ(d.List1->count(), 2);
  EXPECT_EQ(d.List1->item(0)->text(), "! No Table !");
  EXPECT_EQ(d.SelectedNumber(), t);  // preselected
  d.reject();
  EXPECT_EQ(ZoneTableNumber(), -1);
  d.SelectLine(0);
  int edits = 0;
  // On the "! No Table !" line, edit and delete must open neither the editor nor a question.
  // Selecting that line is a valid choice and hands out 0.
  ZoneTableDialogHooks().edit_table = [&] { ++edits; };
  d.EditClicked();
  d.DeleteClicked();
  EXPECT_EQ(edits, 0);
  EXPECT_TRUE(messages().shown.empty());
  d.SelectClicked();
  EXPECT_EQ(ZoneTableNumber(), 0);
}

// A table some place uses is deleted after the one question, as any other table.
TEST_F(ZoneTableDialogTest, DeletingATableInUseAsksTheOneQuestion) {
  const auto t = Save("Adelaide", {Change(1, 1971, 1, 1)});
  WriteFile("Places/australi.plc", EncodePlaceFileRecord({"Adelaide", "SA", "Uses Table #1", "34S55", "138E35",
                                                          static_cast<std::int16_t>(t)}));
  ZoneTableNumber() = t;
  ZoneTableDialog d;
  // The queued answer serves the first question, which must leave the table in place.
  messages().QueueAnswer(kIdCancel);
  d.DeleteClicked();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Confirm Deletion");
  EXPECT_EQ(messages().shown[0].prompt, "Are you sure that you wish to delete this entire table?");
  EXPECT_TRUE(ZoneTableExists(t));
  d.DeleteClicked();  // OK
  EXPECT_FALSE(ZoneTableExists(t));
  EXPECT_EQ(d.List1->count(), 1);
}

TEST_F(ZoneTableDialogTest, NewTableAndProposedEntries) {
  ZoneTableNumber() = 0;
  ZoneEditDialog e;
  EXPECT_TRUE(e.chkVerify->isChecked());
  EXPECT_FALSE(e.cmbTables->isEnabled());
  EXPECT_EQ(e.cmbTables->currentText(), " None");
  EXPECT_EQ(e.txtDesc->text().left(10), "New Table ");
  EXPECT_EQ(e.List1->topLevelItemCount(), 0);
  EXPECT_EQ(e.List1->columnCount(), 4);
  // The three entry fields stand in the framed "Table Entry" group.
  auto* group = e.findChild<QGroupBox*>("TableEntry");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Table Entry");
  for (QWidget* field : {static_cast<QWidget*>(e.txtDate), static_cast<QWidget*>(e.txtTime),
                         static_cast<QWidget*>(e.TimezoneEntry)})
    EXPECT_TRUE(group->isAncestorOf(field));
  e.AddEntry();
  ASSERT_EQ(e.entries().size(), 1u);
  EXPECT_EQ(e.entries()[0], Change(1, 1900, 3, 15));
  // One entry is still too few to have one two places back, so the same fixed proposal comes
  // again.
  e.AddEntry();
  EXPECT_EQ(e.entries()[1], Change(1, 1900, 3, 15));
  // The entry two places back, one year on by its weekday rule.
  const auto t = Save("SA", {Change(2, 1990, 3, 25), Change(1, 1990, 9, 30, 3)});
  ZoneTableNumber() = t;
  ZoneEditDialog f;
  EXPECT_EQ(f.current(), 1);
  f.AddEntry();
  ASSERT_EQ(f.entries().size(), 3u);
  // 25 March 1990 is a Sunday among the last seven days of its month, so it counts as the fifth,
  // meaning last, Sunday. March 1991 starts on a Friday and its last Sunday is the 31st.
  EXPECT_EQ(f.entries()[2], Change(2, 1991, 3, 31));
  EXPECT_EQ(f.current(), 2);
}

TEST_F(ZoneTableDialogTest, ZoneFieldTakesMeridiansAndNamesAndRefusesUnknown) {
  const auto t = Save("SA", {Change(1, 1971, 1, 1)});
  ZoneTableNumber() = t;
  ZoneEditDialog e;
  e.TimezoneEntry->setText("75W00");
  e.FieldLeft(e.TimezoneEntry);
  // 75 degrees west is 4500 minutes of arc, or 5 hours at 900 to the hour. A meridian is stored as
  // a negative code, which keeps it apart from the named zones.
  EXPECT_EQ(e.entries()[0].zone_code, -17100);
  EXPECT_TRUE(e.FormatZoneEntry(e.entries()[0])[3].empty());
  e.TimezoneEntry->setText("acdt");
  e.FieldLeft(e.TimezoneEntry);
  EXPECT_EQ(e.entries()[0].zone_code, 2);
  EXPECT_EQ(e.FormatZoneEntry(e.entries()[0])[2], "ACDT ");
  e.TimezoneEntry->setText("XYZ");
  e.FieldLeft(e.TimezoneEntry);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Not Found");
  // A refused name leaves the stored code alone, and the field goes back to the stored zone.
  EXPECT_EQ(e.entries()[0].zone_code, 2);
  EXPECT_EQ(e.TimezoneEntry->text().trimmed(), "ACDT");
}

// A typed meridian shows whole in the list at once, not cut short until the table is opened again.
TEST_F(ZoneTableDialogTest, TypedMeridianShowsWholeInTheList) {
  const auto t = Save("SA", {Change(1, 1971, 1, 1)});
  ZoneTableNumber() = t;
  ZoneEditDialog e;
  e.show();
  e.TimezoneEntry->setText("75W00");
  e.FieldLeft(e.TimezoneEntry);
  QTreeWidgetItem* row = e.List1->topLevelItem(0);
  ASSERT_TRUE(row);
  const QString shown = row->text(2);
  ASSERT_FALSE(shown.trimmed().isEmpty());
  const int needed = e.List1->fontMetrics().horizontalAdvance(shown) + 2 * e.List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
  EXPECT_GE(e.List1->columnWidth(2), needed) << shown.toStdString();
}

TEST_F(ZoneTableDialogTest, SortIsStableAndSaveAsNewOrRename) {
  const auto t = Save("SA", {Change(1, 1972, 1, 1, 5), Change(2, 1971, 6, 1, 9), Change(1, 1971, 6, 1, 1)});
  ZoneTableNumber() = t;
  ZoneEditDialog e;
  EXPECT_TRUE(e.SortZoneEntries());
  EXPECT_EQ(e.entries()[0], Change(2, 1971, 6, 1, 9));  // same day: order kept
  EXPECT_EQ(e.entries()[1], Change(1, 1971, 6, 1, 1));
  EXPECT_FALSE(e.SortZoneEntries());
  e.txtDesc->setText("South Australia");
  // The changed description makes saving ask a question. Yes stores a further table under the next
  // number and leaves the old one standing.
  messages().QueueAnswer(kIdYes);
  EXPECT_TRUE(e.SaveClicked());
  EXPECT_EQ(e.header().number, t + 1);
  EXPECT_TRUE(ZoneTableExists(t));
  ZoneTableNumber() = t;
  ZoneEditDialog g;
  g.txtDesc->setText("Renamed");
  // No keeps the number, so the table is replaced in place: the list still has two lines, the
  // first with the new description.
  messages().QueueAnswer(kIdNo);
  EXPECT_TRUE(g.SaveClicked());
  std::vector<std::pair<std::string, std::int32_t>> lines;
  ZoneTableListLines(lines);
  EXPECT_EQ(lines[0].first, "Renamed - #1");
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace hy
