/*
 * Drives ApplyTaskSelections and compares what reached the outside with what was expected. The
 * fixture registers hooks that write one text line per call into a log and a slot store that notes
 * saved slot numbers, so a single comparison covers the arguments, the order and the absence of
 * calls. The selections, chart table and caches are shared by the whole program, which is why they
 * are reset before each test.
 */
#include "halcyra/calc/task_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Gives each test a temporary home folder, clean shared state and recording hooks. log keeps the
// hook calls in order; saved keeps the chart slots handed to the store.
class TaskFilesTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    // The base class goes first because the folder paths below are built on home().
    TempHomeTest::SetUp();
    ResetChartTable();
    ResetPointSelections();
    ResetPointNames();
    ResetExtraPointCache();
    SetFolderPath(kFolderPointsColors, home() + "/Points/");
    SetFolderPath(kFolderWheelsDials, home() + "/Wheels/");
    TaskFileHooks hooks;
    hooks.ClearInterpPointsApplied = [this] { log.push_back("interp-points"); };
    // The word load is added only when the flag is set, so the log tells the two aspect file kinds
    // apart.
    hooks.SetAspectFile = [this](const std::string& n, int k, bool load) {
      log.push_back("aspects " + n + " " + std::to_string(k) + (load ? " load" : ""));
    };
    hooks.ReadColourFile = [this](int sub, const std::string& n, const std::string& path, int count) {
      log.push_back("colours " + std::to_string(sub) + " " + n + " " + path + " " + std::to_string(count));
    };
    hooks.BuildAspectIndex = [this] { log.push_back("aspect-index"); };
    hooks.SetWheelDesignFile = [this](const std::string& f) { log.push_back("wheel " + f); };
    hooks.SetDialDesignFile = [this](const std::string& f) { log.push_back("dial " + f); };
    hooks.SetInterpretationFile = [this](int sort, const std::string& n) {
      log.push_back("interp " + std::to_string(sort) + " " + n);
    };
    hooks.InterpFilePath = [this] { log.push_back("interp-path"); };
    hooks.SetChartFile = [this](const std::string& n, const std::string& e) { log.push_back("charts " + n + e); };
    hooks.SetPlaceFile = [this](const std::string& n) { log.push_back("place " + n); };
    hooks.LoadPlaceFile = [this] { log.push_back("load-places"); };
    hooks.SetDataFile = [this](int kind, const std::string& n) { log.push_back("data " + std::to_string(kind) + " " + n); };
    SetTaskFileHooks(hooks);
    // Only the save callback is supplied; it notes the slot and ignores the two other arguments.
    SetChartSlotStore({nullptr, [this](int slot, int, int) { saved.push_back(slot); }});
  }
  // The hooks and the slot store capture this fixture but are kept in shared state that outlives
  // it, so they must be replaced before it is destroyed.
  void TearDown() override {
    SetTaskFileHooks({});
    SetChartSlotStore({});
    ResetPointSelections();
    ResetPointNames();
    ResetExtraPointCache();
    TempHomeTest::TearDown();
  }
  std::vector<std::string> log;
  std::vector<int> saved;
};

// Runs a table of kinds and sub-kinds through the dispatcher. An empty expectation means that no
// hook may be called, as for aspect sub-kind 4, colour sub-kind 6 and interpretation sub-kinds 0
// and 13, each just outside its range.
TEST_F(TaskFilesTest, EachKindReachesItsOwner) {
  const std::string points = home() + "/Points/";
  const std::string wheels = home() + "/Wheels/";
  struct Case {
    int kind, sub;
    const char* ext;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {1, 0, ".asp", {"aspects set 1 load"}},
      {15, 0, ".asp", {"aspects set 1"}},
      {1, 2, ".asp", {"aspects set 3"}},
      {15, 3, ".asp", {"aspects set 4"}},
      {1, 4, ".asp", {}},
      {2, 0, ".col", {"colours 0 set " + points + "set.col 14"}},
      {2, 1, ".col", {"colours 1 set " + points + "set.col 12"}},
      {2, 2, ".col", {"colours 2 set " + points + "set.col " + std::to_string(NumPoints())}},
      {2, 3, ".col", {"colours 3 set " + points + "set.col 26", "aspect-index"}},
      {2, 5, ".nkc", {"colours 5 set " + points + "set.nkc 0"}},
      {2, 6, ".col", {}},
      {3, 0, ".whl", {"wheel set.whl"}},
      {4, 0, ".dial", {"dial " + wheels + "set.dial"}},
      {6, 3, ".int", {"interp 3 set", "interp-path"}},
      {6, 0, ".int", {}},
      {6, 13, ".int", {}},
      {7, 0, ".chr", {"charts set.chr"}},
      {14, 0, ".chd", {"charts set.chd"}},
      {8, 0, ".plc", {"place set", "load-places"}},
      {9, 0, ".arp", {"data 9 set"}},
      {13, 0, ".ext", {"data 13 set"}},
      {5, 0, ".pag", {}},  // page layouts are not chosen by task steps
      {99, 0, ".x", {}},
  };
  for (const Case& c : cases) {
    // Without this the calls of earlier cases would count against the current one.
    log.clear();
    ApplyTaskSelections(c.kind, c.sub, c.ext, "set");
    EXPECT_EQ(log, c.expected) << "kind " << c.kind << " sub-kind " << c.sub;
  }
  // No case uses kind 0, the only kind that can save a chart slot.
  EXPECT_TRUE(saved.empty());
}

// Each bad name is tried on a kind that goes through hooks and on the point files, which are
// handled without them. The name of two blanks checks that trimming happens before the test for an
// empty name.
TEST_F(TaskFilesTest, NamesThatLeaveTheFolderAreRefused) {
  for (const char* name : {"../evil", "sub/file", "a\\b", "", "  ", ".."}) {
    ApplyTaskSelections(8, 0, ".plc", name);
    ApplyTaskSelections(0, 0, ".pts", name);
  }
  EXPECT_TRUE(log.empty());
  // The name that ResetPointSelections put in force must still stand.
  EXPECT_EQ(PointSelections().PointFileName, "plan&ch");
}

// A point file chosen for one chart must change that chart's row and nothing else.
TEST_F(TaskFilesTest, ChartPointSelectionIsSavedWithoutTouchingTheProgramsSelection) {
  // With 7 as the highest id, chart 7 passes the range check and chart 9, tried further down, does
  // not.
  LastChartId() = 7;
  ChartTable(4).ChartId = 7;
  ChartTable(5).ChartId = 3;
  const PointSelection before = PointSelections().DisplayedPoints;
  // No file called outer is written in this test: the chart branch stores the name without reading
  // anything.
  ApplyTaskSelections(0, -7, ".pts", "outer");
  EXPECT_EQ(ChartTable(4).SelectionName, "outer");
  EXPECT_EQ(ChartTable(5).SelectionName, "");
  EXPECT_EQ(saved, std::vector<int>{4});
  EXPECT_EQ(PointSelections().PointFileName, "plan&ch");
  EXPECT_EQ(PointSelections().DisplayedPoints, before);
  EXPECT_TRUE(log.empty());

  // A chart id that was never handed out takes no list slot.
  ApplyTaskSelections(0, -9, ".pts", "outer");
  EXPECT_EQ(saved.size(), 1u);
  // Goes through the whole list to show that the refused id left no name in another row.
  for (int s = kFirstListSlot; s <= kLastListSlot; ++s) EXPECT_TRUE(s == 4 || ChartTable(s).SelectionName.empty());
}

// Reads one file into the three program selections in turn, then asks for a file that does not
// exist.
TEST_F(TaskFilesTest, DisplayedPointsAreReadAndTheNameFollowsASuccessfulRead) {
  PointSelection chosen;
  chosen.Set(3, kGeoColumn, true);
  chosen.Set(1, kGeoColumn, true);
  chosen.Set(5, kHelioColumn, true);
  // The counts are set by hand to agree with the flags above: two points in the geocentric column,
  // one in the heliocentric.
  chosen.GeoCount = 2;
  chosen.HelioCount = 1;
  WriteFile("Points/placeholder", "");
  ASSERT_TRUE(WritePointFile(home() + "/Points/two.pts", chosen));
  ApplyTaskSelections(0, 0, ".pts", "two");
  EXPECT_EQ(PointSelections().PointFileName, "two");
  EXPECT_TRUE(PointSelections().DisplayedPoints.IsSelected(3, kGeoColumn));
  EXPECT_TRUE(PointSelections().DisplayedPoints.IsSelected(1, kGeoColumn));
  // Point 2 was left out of the file, so it must be off after the read.
  EXPECT_FALSE(PointSelections().DisplayedPoints.IsSelected(2, kGeoColumn));
  EXPECT_EQ(log, std::vector<std::string>{"interp-points"});

  ApplyTaskSelections(0, 1, ".pts", "two");
  EXPECT_EQ(PointSelections().AspPntFileName, "two");
  // Both selections came from the same file, so they must be equal.
  EXPECT_EQ(PointSelections().AspectedPoints, PointSelections().DisplayedPoints);
  ApplyTaskSelections(0, 8, ".pts", "two");
  EXPECT_EQ(PointSelections().WheelTransitFileName, "two");

  // A missing file is reported by the reader and leaves name and selection as they were.
  const PointSelection before = PointSelections().DisplayedPoints;
  // Emptied first, so that a message found below can only come from the missing file.
  messages().shown.clear();
  ApplyTaskSelections(0, 0, ".pts", "missing");
  EXPECT_EQ(PointSelections().PointFileName, "two");
  EXPECT_EQ(PointSelections().DisplayedPoints, before);
  EXPECT_FALSE(messages().shown.empty());
}

// Plants old stars and bodies, then selects new files. The caches must be empty straight after the
// call, since the recording hook clears nothing itself.
TEST_F(TaskFilesTest, DataFilesDropWhatIsHeldSoTheNextUseReadsTheNewFile) {
  ExtraPointCache().Stars = {{"Aldebaran", "alTau"}};
  ExtraPointCache().StarFile = "/old.fst";
  ExtraBodies().Count = 3;
  ApplyTaskSelections(11, 0, ".fst", "stars");
  EXPECT_TRUE(ExtraPointCache().Stars.empty());
  ApplyTaskSelections(12, 0, ".dat", "bodies");
  EXPECT_EQ(ExtraBodies().Count, 0);
  // Asteroid files have no cache to clear in the dispatcher; the hook call is all that is
  // expected.
  ApplyTaskSelections(10, 0, ".ast", "rocks");
  EXPECT_EQ(log, (std::vector<std::string>{"data 11 stars", "data 12 bodies", "data 10 rocks"}));
}

}  // namespace
}  // namespace hy
