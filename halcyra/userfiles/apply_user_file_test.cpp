#include "halcyra/userfiles/apply_user_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/program/main_settings.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ApplyUserFileTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetChartTable();
    ResetPointSelections();
    ResetPointNames();
    SetFolderPath(kFolderPointsColors, home() + "/Points/");
    SetChartSlotStore({nullptr, [this](int slot, int, int) { saved.push_back(slot); }});
    WriteFile("Points/placeholder", "");
  }
  void TearDown() override {
    SetChartSlotStore({});
    ResetPointSelections();
    ResetPointNames();
    TempHomeTest::TearDown();
  }
  std::string points() const { return home() + "/Points/"; }
  std::vector<int> saved;
};

TEST_F(ApplyUserFileTest, NamesThatLeaveTheFolderAreRefused) {
  const std::string before = PointSelections().PointFileName;
  for (const char* name : {"../evil.pts", "sub/file.pts", "", "  ", ".."}) {
    ApplyChosenUserFile(kFileKindPoints, 0, points(), name);
  }
  EXPECT_EQ(PointSelections().PointFileName, before);
}

TEST_F(ApplyUserFileTest, DisplayedAspectedAndTransitingPointsAreReadAndTheNameFollowsASuccessfulRead) {
  PointSelection chosen;
  chosen.Set(3, kGeoColumn, true);
  chosen.Set(1, kGeoColumn, true);
  chosen.GeoCount = 2;
  ASSERT_TRUE(WritePointFile(points() + "two.pts", chosen));
  ApplyChosenUserFile(kFileKindPoints, 0, points(), "two.pts");
  EXPECT_EQ(PointSelections().PointFileName, "two");
  EXPECT_EQ(MainSettings().PointFileName, "two");
  EXPECT_TRUE(PointSelections().DisplayedPoints.IsSelected(3, kGeoColumn));
  EXPECT_FALSE(PointSelections().DisplayedPoints.IsSelected(2, kGeoColumn));
  ApplyChosenUserFile(kFileKindPoints, 1, points(), "two.pts");
  EXPECT_EQ(PointSelections().AspPntFileName, "two");
  EXPECT_EQ(PointSelections().AspectedPoints, PointSelections().DisplayedPoints);
  ApplyChosenUserFile(kFileKindPoints, 8, points(), "two.pts");
  EXPECT_EQ(PointSelections().WheelTransitFileName, "two");

  // A missing file is reported by the reader and leaves name and selection as they were.
  const PointSelection before = PointSelections().DisplayedPoints;
  messages().shown.clear();
  ApplyChosenUserFile(kFileKindPoints, 0, points(), "missing.pts");
  EXPECT_EQ(PointSelections().PointFileName, "two");
  EXPECT_EQ(PointSelections().DisplayedPoints, before);
  EXPECT_FALSE(messages().shown.empty());
}

TEST_F(ApplyUserFileTest, AChartsOwnSelectionIsStoredWithTheChartAlone) {
  LastChartId() = 7;
  ChartTable(4).ChartId = 7;
  ChartTable(5).ChartId = 3;
  const std::string name_before = PointSelections().PointFileName;
  const PointSelection before = PointSelections().DisplayedPoints;
  ApplyChosenUserFile(kFileKindPoints, -7, points(), "outer.pts");
  EXPECT_EQ(ChartTable(4).SelectionName, "outer");
  EXPECT_EQ(ChartTable(5).SelectionName, "");
  EXPECT_EQ(saved, std::vector<int>{4});
  EXPECT_EQ(PointSelections().PointFileName, name_before);
  EXPECT_EQ(PointSelections().DisplayedPoints, before);

  // A chart id that was never handed out takes no list slot.
  ApplyChosenUserFile(kFileKindPoints, -9, points(), "outer.pts");
  EXPECT_EQ(saved.size(), 1u);
  for (int s = kFirstListSlot; s <= kLastListSlot; ++s) EXPECT_TRUE(s == 4 || ChartTable(s).SelectionName.empty());
}

// The general selection chosen for one chart makes the chart follow it again, also when its name is
// longer than a chart's own-selection field holds (a cut name would name no file).
TEST_F(ApplyUserFileTest, TheGeneralSelectionChosenForAChartClearsItsOwn) {
  LastChartId() = 7;
  ChartTable(4).ChartId = 7;
  for (const std::string general : {std::string("short"), std::string(93, 'g')}) {
    SCOPED_TRACE(general.size());
    PointSelections().PointFileName = general;
    ChartTable(4).SelectionName = "plan&ch";
    ApplyChosenUserFile(kFileKindPoints, -7, points(), general + ".pts");
    EXPECT_EQ(ChartTable(4).SelectionName, "");
  }
}


TEST_F(ApplyUserFileTest, AnInterpretationFileIsSetForTheSortItWasChosenFor) {
  // Chosen for one sort while another is current (a replayed step): the file goes to the step's
  // sort, which becomes current; the other sorts keep theirs.
  const auto kept = MainSettings().InterpFile;
  struct Case {
    int current, sub_kind;
    const char* entry;
  };
  for (const Case& c : {Case{1, 10, "calendar.int"}, Case{10, 6, "synastry.int"}, Case{6, 1, "natal2.int"}}) {
    InterpFiles().CurrentInterpKind = c.current;
    ApplyChosenUserFile(kFileKindInterpretations, c.sub_kind, home() + "/Interps/", c.entry);
    EXPECT_EQ(InterpFiles().CurrentInterpKind, c.sub_kind) << c.entry;
  }
  const auto& files = MainSettings().InterpFile;
  EXPECT_EQ(files[9], "calendar");
  EXPECT_EQ(files[5], "synastry");
  EXPECT_EQ(files[0], "natal2");
  EXPECT_EQ(files[10], kept[10]);  // Firdaria untouched

  // A sub-kind that names no sort changes nothing.
  InterpFiles().CurrentInterpKind = 3;
  ApplyChosenUserFile(kFileKindInterpretations, 0, home() + "/Interps/", "stray.int");
  EXPECT_EQ(InterpFiles().CurrentInterpKind, 3);
  EXPECT_EQ(files[2], kept[2]);
  MainSettings().InterpFile = kept;
  InterpFiles().CurrentInterpKind = 1;
}

}  // namespace
}  // namespace hy
