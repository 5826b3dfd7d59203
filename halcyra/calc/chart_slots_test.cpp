/*
 * Checks the chart slot table and its slot allocation: the cyclic chart list, the temporary work
 * slots, slot copying, the wheel slots and the image ring. The fixture registers load and save
 * callbacks backed by a map, so a chart pushed out of the list can come back and the tests can
 * count reloads. The table is one shared object for the whole run, which is why each test starts
 * from a reset table and takes its callbacks down at the end.
 */
#include "halcyra/calc/chart_slots.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "halcyra/calc/point_names.h"

namespace hy {
namespace {

// A stand-in disk store: keeps a copy of every chart saved, by id.
class ChartSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetChartTable();
    ResetPointNames();
    // The load callback logs the id before looking it up, so a test sees the request even when the
    // disk has no such chart; in that case the slot stays as it was. The save callback files the
    // chart under the ChartId held in the slot at that moment.
    SetChartSlotStore({[this](int id, int slot) {
                         loads.push_back(id);
                         auto it = disk.find(id);
                         if (it != disk.end()) ChartTable(slot) = it->second;
                       },
                       [this](int slot, int, int) { disk[ChartTable(slot).ChartId] = ChartTable(slot); }});
    SetAnimationWheelSource({});
  }
  // The callbacks capture this fixture and would outlive it, so they must be replaced before the
  // object is destroyed.
  void TearDown() override {
    SetChartSlotStore({});
    SetAnimationWheelSource({});
    ResetChartTable();
  }

  // Stores a new listed chart the way the calculation driver does.
  int StoreNewChart() {
    // The order matters: NewChartSlot clears the slot it hands out, so the id is set after it, and
    // the save comes last because the disk is keyed by that id. On a fresh table slot and id run
    // in step, 1 with 1, until the list wraps.
    const int slot = NewChartSlot();
    ChartSlot& s = ChartTable(slot);
    s.ChartId = static_cast<std::int16_t>(++LastChartId());
    s.Longitude[3] = s.ChartId;  // something to recognise it by
    CallSaveChartSlot(slot);
    return slot;
  }

  std::map<int, ChartSlot> disk;
  std::vector<int> loads;
};

TEST_F(ChartSlotsTest, ListSlotsAreHandedOutCyclicallyAndTheDisplacedChartComesBack) {
  for (int i = 1; i <= 101; ++i) ASSERT_EQ(StoreNewChart(), i);
  EXPECT_EQ(ChartTableState().ListedChartCount, 101);

  // The 102nd chart goes into slot 1, which is cleared first.
  ChartTable(1).FileName = "old.cht";
  EXPECT_EQ(NewChartSlot(), 1);
  EXPECT_EQ(ChartTable(1).ChartId, 0);
  EXPECT_TRUE(ChartTable(1).FileName.empty());
  // This becomes chart 102 in slot 1, so the list no longer holds id 1 although the disk still
  // does.
  ChartTable(1).ChartId = static_cast<std::int16_t>(++LastChartId());
  CallSaveChartSlot(1);

  // Chart 1 has left the list: it is reloaded into the next slot, 2.
  EXPECT_EQ(GetChartSlot(1), 2);
  EXPECT_EQ(loads, std::vector<int>{1});
  EXPECT_EQ(ChartTable(2).ChartId, 1);
  // The longitude was set only when chart 1 was stored, so the value 1.0 shows that the whole
  // record came back, not just the id.
  EXPECT_EQ(ChartTable(2).Longitude[3], 1.0);
  // A chart still listed is found without a reload.
  EXPECT_EQ(GetChartSlot(50), 50);
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(ChartSlotsTest, GetChartSlotOfZeroFindsAnEmptyListSlot) {
  StoreNewChart();
  StoreNewChart();
  // Slots 1 and 2 hold charts, so the first list slot with id 0 is 3, and no load is asked for.
  EXPECT_EQ(GetChartSlot(0), 3);
  EXPECT_TRUE(loads.empty());
}

TEST_F(ChartSlotsTest, WorkSlotsAreNotSearched) {
  ChartTable(105).ChartId = 7;
  LastChartId() = 7;
  // Slot 105 holds id 7 but lies outside the list 1..101, so the lookup takes list slot 1 and asks
  // the store for the chart.
  EXPECT_EQ(GetChartSlot(7), 1);
  EXPECT_EQ(loads, std::vector<int>{7});
}

TEST_F(ChartSlotsTest, WithoutARegisteredStoreAReloadLeavesTheNewSlotEmpty) {
  SetChartSlotStore({});
  LastChartId() = 3;
  const int slot = GetChartSlot(3);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(ChartTable(slot).ChartId, 0);
}

TEST_F(ChartSlotsTest, AllSevenTempSlotsInUseForcesTheFirstFiveFree) {
  std::vector<int> held;
  for (int i = 0; i < 7; ++i) held.push_back(AllocTempChartSlot());
  EXPECT_EQ(held, (std::vector<int>{102, 103, 104, 105, 106, 107, 108}));
  for (int s : held) ChartTable(s).ChartId = 99;

  // With all seven flags set, the eighth request frees 102..106 and hands out 102 at once. That
  // leaves flag 0 set, flags 1 to 4 clear, and slots 107 and 108 still held by their users.
  EXPECT_EQ(AllocTempChartSlot(), 102);
  const auto& flags = ChartTableState().TempSlotFlags;
  EXPECT_TRUE(flags[0]);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(flags[i]) << "slot " << 102 + i;
  EXPECT_TRUE(flags[5]);
  EXPECT_TRUE(flags[6]);
  EXPECT_EQ(ChartTable(103).ChartId, 0);
  EXPECT_EQ(ChartTable(107).ChartId, 99);
  // Slot 103 was freed by the forced release, so it is the next free one; a holder of the old 103
  // has lost its chart.
  EXPECT_EQ(AllocTempChartSlot(), 103);
}

TEST_F(ChartSlotsTest, FreeTempChartSlotOnlyReturnsTemporarySlots) {
  int slot = AllocTempChartSlot();
  ChartTable(slot).ChartId = 12;
  ChartTable(slot).Longitude[1] = 45.0;
  // The slot variable is passed by reference and becomes -1, so the caller cannot go on using a
  // slot it gave back. Only the id is zeroed.
  FreeTempChartSlot(slot);
  EXPECT_EQ(slot, -1);
  EXPECT_EQ(ChartTable(102).ChartId, 0);
  EXPECT_EQ(ChartTable(102).Longitude[1], 45.0);  // the rest stays until reuse
  EXPECT_EQ(AllocTempChartSlot(), 102);

  // Numbers outside 102..108 must come back unchanged, whether they name a list slot, the report
  // slot or no slot at all.
  for (int other : {109, 5, -1, 0, 500}) {
    int value = other;
    ChartTable(109).ChartId = 3;
    FreeTempChartSlot(value);
    EXPECT_EQ(value, other);
  }
  EXPECT_EQ(ChartTable(109).ChartId, 3);
}

TEST_F(ChartSlotsTest, CopyChartSlotKeepsIdAndDropsSelectionRetentionAndMaybeFile) {
  ChartSlot& source = ChartTable(4);
  source.ChartId = 4;
  source.SelectionName = "mine";
  source.Retained = true;
  source.FileName = "a.cht";
  source.RecordNumber = 9;
  source.Longitude[5] = 12.5;
  ChartNames(4) = "comment";
  SlotEvents(4) = {ChartEvent{ChartDetails{.Name = "Wedding"}, "memo"}};

  CopyChartSlot(4, 109, /*keep_file=*/true, /*copy_comment=*/true);
  const ChartSlot& copy = ChartTable(109);
  EXPECT_EQ(copy.ChartId, 4);
  EXPECT_EQ(source.ChartId, 4);
  EXPECT_EQ(copy.Longitude[5], 12.5);
  EXPECT_TRUE(copy.SelectionName.empty());
  EXPECT_FALSE(copy.Retained);
  EXPECT_EQ(copy.FileName, "a.cht");
  EXPECT_EQ(copy.RecordNumber, 9);
  EXPECT_EQ(ChartNames(109), "comment");
  ASSERT_EQ(SlotEvents(109).size(), 1u);
  EXPECT_EQ(SlotEvents(109)[0].Details.Name, "Wedding");
  EXPECT_EQ(source.SelectionName, "mine");  // the source is untouched

  // With both flags off, the file name, record number, comment and life events all stay behind.
  CopyChartSlot(4, 110, /*keep_file=*/false, /*copy_comment=*/false);
  EXPECT_TRUE(ChartTable(110).FileName.empty());
  EXPECT_EQ(ChartTable(110).RecordNumber, 0);
  EXPECT_TRUE(ChartNames(110).empty());
  EXPECT_TRUE(SlotEvents(110).empty());
}

TEST_F(ChartSlotsTest, CopyChartPositionsCopiesOnlyLongitudesInUseAndCusps) {
  ChartSlot& source = ChartTable(1);
  for (int p = 1; p <= kMaxPoints; ++p) source.Longitude[p] = p;
  source.Latitude[1] = 2.0;
  source.Cusps[12] = 330.0;
  // With two user points the longitudes in use end at 52, so 53 must stay 0 in the target although
  // the source has a value there.
  SetUserPointCount(2);
  CopyChartPositions(1, 2);
  EXPECT_EQ(ChartTable(2).Longitude[52], 52.0);
  EXPECT_EQ(ChartTable(2).Longitude[53], 0.0);
  EXPECT_EQ(ChartTable(2).Cusps[12], 330.0);
  EXPECT_EQ(ChartTable(2).Latitude[1], 0.0);
}

TEST_F(ChartSlotsTest, CollectChartSlots) {
  for (int i = 0; i < 3; ++i) StoreNewChart();
  // The source answers for wheel 2 only and supplies id 3; returning false means that the wheel
  // has no listed chart.
  SetAnimationWheelSource([](int wheel, int& id) {
    if (wheel != 2) return false;
    id = 3;
    return true;
  });
  // Position i stands for wheel i + 1. An id of 0 asks the animation source first and then falls
  // back to the wheel's work slot, 115 - wheel: 114 for wheel 1 and 111 for wheel 4.
  int ids[] = {0, 0, 2, 0};
  int slots[] = {-9, -9, -9, -9};
  bool failed = true;
  CollectChartSlots(ids, slots, 4, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(slots[0], 114);  // wheel 1's own work slot
  EXPECT_EQ(slots[1], 3);    // wheel 2 shows listed chart 3
  EXPECT_EQ(slots[2], 2);
  EXPECT_EQ(slots[3], 111);  // wheel 4

  // Ids 1..3 exist, so 4 fails. The slot found before it is kept, and the valid id 2 after it is
  // not processed, which the untouched -9 shows.
  int bad_ids[] = {1, 4, 2};
  int bad_slots[] = {-9, -9, -9};
  CollectChartSlots(bad_ids, bad_slots, 3, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(bad_slots[0], 1);
  EXPECT_EQ(bad_slots[1], -9);
  EXPECT_EQ(bad_slots[2], -9);

  int negative[] = {-2};
  CollectChartSlots(negative, bad_slots, 1, failed);
  EXPECT_TRUE(failed);
}

TEST_F(ChartSlotsTest, ImageRingAfterTwentyPages) {
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(NextImageSlot(), i);
  }
  EXPECT_EQ(ImageSlotOfIndex(7), 7);
  // The ring has 15 places, so pages 16 to 20 overwrite slots 1 to 5 and leave the head at 5. The
  // oldest page left is in slot 6, which therefore becomes index 1.
  for (int i = 16; i <= 20; ++i) NextImageSlot();
  EXPECT_EQ(ChartTableState().ImageHead, 5);
  EXPECT_EQ(ImageSlotOfIndex(1), 6);
  EXPECT_EQ(ImageIndexOfSlot(6), 1);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(ImageIndexOfSlot(ImageSlotOfIndex(i)), i);
}

TEST_F(ChartSlotsTest, SlotNumbersOutsideTheTableNeverReachARealSlot) {
  // Both 0 and 115 lead to scratch element 0, which is cleared on each such access, so the 5 and
  // the 1.0 are gone by the next read.
  ChartTable(0).ChartId = 5;
  ChartTable(115).Longitude[1] = 1.0;
  EXPECT_EQ(ChartTable(-3).ChartId, 0);
  EXPECT_EQ(ChartTable(115).Longitude[1], 0.0);
  for (int s = 1; s <= kChartSlotCount; ++s) ASSERT_EQ(ChartTable(s).ChartId, 0);
  // A bad slot number on either side must leave slot 5 equal to a default slot, neither filled nor
  // changed.
  CopyChartSlot(0, 5, true, true);
  CopyChartSlot(5, 200, true, true);
  EXPECT_EQ(ChartTable(5), ChartSlot{});
}

}  // namespace
}  // namespace hy
