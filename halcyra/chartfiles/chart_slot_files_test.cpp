// The disk copies of calculated charts and the retained charts.
#include <gtest/gtest.h>

#include <memory>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_events.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Each test starts with an empty chart table, a retained count of zero and the disk functions
// hooked into the table. The table and the count are global state that outlives a test, so a
// leftover chart or count would change the results of the next one.
class ChartSlotFilesTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetChartTable();
    RetainedCount() = 0;
    // Needed for GetChartSlot: without a registered store it could not bring an evicted chart back
    // from its file.
    RegisterChartSlotFiles();
  }
  void TearDown() override {
    // An empty store unhooks the disk functions before the table is reset and the temporary home
    // is torn down.
    SetChartSlotStore({});
    ResetChartTable();
    TempHomeTest::TearDown();
  }

  // A calculated chart in a new list slot, saved to its own files as the engine does.
  int StoreChart(const std::string& name, const std::string& comment = "", EventList events = {}) {
    const int slot = NewChartSlot();
    ChartSlot& s = ChartTable(slot);
    s.Clear();
    s.Record = test::MakeChart(name, 1970, 5, 6, 7, 8, 9, 1.0f, 2.0f, 3.0f);
    // The id names the chart's files, so it must be set before SaveChartSlot. Counting up gives
    // each stored chart files of its own.
    s.ChartId = static_cast<std::int16_t>(++LastChartId());
    // Marker values that the extra-record test looks up by offset. 16.5 is exact in single
    // precision, so it survives narrowing unchanged.
    s.Longitude[3] = 45.25;
    s.Declination[3] = 16.5;
    s.Cusps[1] = 123.0;
    SlotComments(slot) = comment;
    SlotEvents(slot) = std::move(events);
    SaveChartSlot(slot, 1, 1);
    return slot;
  }

  // Evicts a chart from the list as a reused slot would.
  void Evict(int slot) {
    // Clears memory only. The slot's id becomes 0 while the chart's files stay on disk, which is
    // what lets a later load find it.
    ChartTable(slot).Clear();
    SlotComments(slot).clear();
    SlotEvents(slot).clear();
  }
};

TEST_F(ChartSlotFilesTest, FileNames) {
  EXPECT_TRUE(MakeChartSlotFileName(7, 1, false).ends_with("/~S700007.CH~"));
  EXPECT_TRUE(MakeChartSlotFileName(7, 1, true).ends_with("/~S500007.CH~"));
  // The largest 16-bit id fills all five digits; smaller ones are padded with zeros.
  EXPECT_TRUE(MakeChartSlotFileName(32767, 1, false).ends_with("/~S732767.CH~"));
  // For any kind but 1 the number plays no part in the name; only the prefix flag chooses between
  // the two retained files.
  EXPECT_TRUE(MakeChartSlotFileName(3, -1, true).ends_with("/retain5.cha"));
  EXPECT_TRUE(MakeChartSlotFileName(3, 0, false).ends_with("/retain7.cha"));
  EXPECT_TRUE(ChartSlotCompanionName(MakeChartSlotFileName(12, 1, false), 'M').ends_with("/~S700012.CM~"));
  EXPECT_TRUE(ChartSlotCompanionName(MakeChartSlotFileName(1, 0, false), 'E').ends_with("/retain7.cEa"));
}

TEST_F(ChartSlotFilesTest, SaveAndReloadWithCommentAndEvents) {
  EventList events = {ChartEvent{test::MakeChart("Move", 1990, 1, 1, 0, 0, 0, 0, 0, 0).Details, "new town"}};
  const int slot = StoreChart("Saved chart", "A\r\nB", events);
  SaveChartSlot(slot, 1, 1);  // saved twice: the comment is appended again
  const std::string file = MakeChartSlotFileName(ChartTable(slot).ChartId, 1, false);
  // Each CR LF pair is stored as two 01 bytes, so the comment keeps its length of 4 and two saves
  // leave 8 bytes. The literal is split because B is a hex digit and would otherwise be read as
  // part of the escape.
  EXPECT_EQ(std::string("A\x01\x01" "BA\x01\x01" "B"), ReadFile(ChartSlotCompanionName(file, 'M')));
  // Positions count from 1: the first copy fills bytes 1 to 4, so the second starts at 5.
  EXPECT_EQ(5, ChartTable(slot).TextPosition);  // after the first 4-byte copy
  // Unlike the comment companion, the slot file does not grow on a second save, because record 1
  // is overwritten in place.
  EXPECT_EQ(static_cast<std::int64_t>(kChartSlotStoredSize), ChartFileSize(file));
  EXPECT_EQ(static_cast<std::int64_t>(kChartSlotExtraSize), ChartFileSize(MakeChartSlotFileName(ChartTable(slot).ChartId, 1, true)));

  // Copied before Evict wipes the slot; it includes the text position and length, so the
  // comparison covers those too.
  const ChartSlot saved = ChartTable(slot);
  const int id = saved.ChartId;
  Evict(slot);
  // The id is no longer in the table, so this lookup goes through the registered loader. The chart
  // may land in a different slot, hence the use of the returned number.
  const int back = GetChartSlot(id);
  EXPECT_EQ(saved, ChartTable(back));
  EXPECT_EQ("A\r\nB", SlotComments(back));
  EXPECT_EQ(events, SlotEvents(back));
}

TEST_F(ChartSlotFilesTest, EmptyCommentLeavesCompanionAloneAndRemovedEventsStayRemoved) {
  const int slot = StoreChart("No comment", "", {ChartEvent{}});
  const std::string file = MakeChartSlotFileName(ChartTable(slot).ChartId, 1, false);
  EXPECT_EQ(0, ChartTable(slot).TextLength);
  EXPECT_FALSE(ChartFileExists(ChartSlotCompanionName(file, 'M')));
  // The first save put one event on disk. Saving an empty list has to replace it, or the reload
  // below would bring the event back.
  SlotEvents(slot).clear();
  SaveChartSlot(slot, 1, 1);
  const int id = ChartTable(slot).ChartId;
  Evict(slot);
  LoadChartSlot(id, slot);
  EXPECT_EQ(id, ChartTable(slot).ChartId);
  EXPECT_EQ("", SlotComments(slot));
  EXPECT_TRUE(SlotEvents(slot).empty());
}

TEST_F(ChartSlotFilesTest, EventsOfALaterRecordPadTheCompanion) {
  const std::string file = home() + "retain7.cha";
  auto s = std::make_unique<ChartSlot>();
  ChartEvent one{test::MakeChart("One", 2000, 1, 1, 0, 0, 0, 0, 0, 0).Details, "1"};
  ChartEvent three{test::MakeChart("Three", 2003, 1, 1, 0, 0, 0, 0, 0, 0).Details, "3"};
  ASSERT_TRUE(WriteChartSlotFile(file, *s, "", {one}, 1));
  // Record 2 is skipped on purpose, so the writer has to fill the gap in both the slot file and
  // the events companion.
  ASSERT_TRUE(WriteChartSlotFile(file, *s, "", {three}, 3));
  const std::string e = ReadFile(ChartSlotCompanionName(file, 'E'));
  RecordReader in(e);
  // The companion opens with its record count, which is 3 although only two records were written.
  EXPECT_EQ(3, in.I32());
  std::string comment;
  EventList events;
  // The skipped record still reads successfully, with an empty event list, whereas record 4 lies
  // past the end and fails.
  ASSERT_TRUE(ReadChartSlotFile(file, *s, comment, events, 2));
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(ReadChartSlotFile(file, *s, comment, events, 3));
  EXPECT_EQ(EventList{three}, events);
  EXPECT_FALSE(ReadChartSlotFile(file, *s, comment, events, 4));
}

// The retained mark is kept in the chart's own copy, so it survives the chart leaving the list.
TEST_F(ChartSlotFilesTest, RetainedMarkSurvivesEviction) {
  const int a = StoreChart("First"), b = StoreChart("Second"), c = StoreChart("Third");
  const int id_b = ChartTable(b).ChartId;
  RetainCharts(false, {ChartTable(a).ChartId, id_b});
  EXPECT_EQ(2, RetainedCount());
  // With the second chart gone from the list, SaveRetainedCharts can learn of its mark only from
  // the chart's own file.
  Evict(b);
  SaveRetainedCharts();
  EXPECT_EQ(2, RetainedCount());
  EXPECT_EQ(0, ChartTable(b).ChartId);  // the list was not disturbed
  const std::string retained = MakeChartSlotFileName(0, 0, false);
  ASSERT_EQ(static_cast<std::int64_t>(2 * kChartSlotStoredSize), ChartFileSize(retained));
  auto s = std::make_unique<ChartSlot>();
  std::string comment;
  EventList events;
  ASSERT_TRUE(ReadChartSlotFile(retained, *s, comment, events, 2));
  EXPECT_EQ(id_b, s->ChartId);
  EXPECT_TRUE(s->Retained);

  // Retaining after two already retained appends records 3, 4 and 5.
  RetainCharts(false, {ChartTable(c).ChartId, ChartTable(a).ChartId, ChartTable(c).ChartId});
  EXPECT_EQ(5, RetainedCount());
  EXPECT_EQ(static_cast<std::int64_t>(5 * kChartSlotStoredSize), ChartFileSize(retained));

  // Clearing reaches charts outside the list too.
  ClearRetainedCharts();
  EXPECT_EQ(0, RetainedCount());
  EXPECT_FALSE(ChartFileExists(retained));
  // This chart was outside the list when the marks were cleared, so its reloaded copy shows that
  // the file itself was changed.
  LoadChartSlot(id_b, b);
  EXPECT_FALSE(ChartTable(b).Retained);
  // With no chart marked, saving must not create an empty retained file.
  SaveRetainedCharts();
  EXPECT_FALSE(ChartFileExists(retained));
}

TEST_F(ChartSlotFilesTest, DamagedCompanionsAndRecords) {
  const int slot = StoreChart("Victim", "comment", {ChartEvent{}});
  const int id = ChartTable(slot).ChartId;
  const std::string file = MakeChartSlotFileName(id, 1, false);
  const ChartSlot saved = ChartTable(slot);
  // As a little-endian count these four bytes claim 2147483647 records with only four more bytes
  // behind them, so the reader must not rely on the count. WriteFile takes a path relative to the
  // home folder, hence the cut prefix.
  WriteFile(ChartSlotCompanionName(file, 'E').substr(home().size()), std::string("\xff\xff\xff\x7f", 4) + "junk");
  WriteFile(ChartSlotCompanionName(file, 'M').substr(home().size()), "c");  // shorter than the comment
  Evict(slot);
  LoadChartSlot(id, slot);
  // Damaged companions cost only the comment and the events; the chart record itself still loads
  // whole, and the damage is reported in a message.
  EXPECT_EQ(saved, ChartTable(slot));
  EXPECT_EQ("", SlotComments(slot));
  EXPECT_TRUE(SlotEvents(slot).empty());
  EXPECT_FALSE(messages().shown.empty());
  // A slot file cut short leaves the slot as it was.
  WriteFile(file.substr(home().size()), std::string(100, '\0'));
  LoadChartSlot(id, slot);
  EXPECT_EQ(saved, ChartTable(slot));
}

TEST_F(ChartSlotFilesTest, ExtraRecordCopiesTheFirstPoints) {
  const int slot = StoreChart("Extra");
  // Set in memory after the save, so the mark can reach the extra record only from the slot passed
  // in, not from disk.
  ChartTable(slot).Retained = true;
  const std::string extra = BuildChartExtraRecord(ChartTable(slot));
  ASSERT_EQ(kChartSlotExtraSize, extra.size());
  RecordReader in(extra);
  // Point 1 comes first in the table at 488, so point 3 lies two 8-byte doubles further on, at
  // 504.
  in.Seek(488 + 2 * 8);  // longitude of point 3
  EXPECT_EQ(45.25, in.Double());
  // Declinations take 4 bytes each here, so point 3 is at 1640 + 8 = 1648.
  in.Seek(1640 + 2 * 4);  // its declination, narrowed
  EXPECT_EQ(16.5f, in.Single());
  in.Seek(2898);
  EXPECT_EQ(ChartTable(slot).ChartId, in.I16());
  in.Seek(2910);
  EXPECT_TRUE(in.Bool16());
  in.Seek(310);
  EXPECT_EQ(123.0, in.Double());
}

}  // namespace
}  // namespace hy
