#include "halcyra/prefs/points_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class PointsFileTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetFolderTable();
    SetFolderPath(kFolderPointsColors, home());
    Glyphs().InitAll();
  }
  void TearDown() override {
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  static UserPointRecord Fixed(double longitude) {
    UserPointRecord r;
    r.PointType = UserPointType::kFixedPosition;
    r.FixedLongitude = longitude;
    ExtraPointName(r);
    return r;
  }
};

TEST_F(PointsFileTest, CandidatesOfEachTypeCarryTheirItemValues) {
  const std::array<std::string, 4> files{};
  bool failed = false;
  const auto points = PointCandidates(UserPointType::kPoint, files, failed);
  ASSERT_EQ(points.size(), 50u);
  EXPECT_EQ(points[0].Name, "Moon");
  const auto midpoints = PointCandidates(UserPointType::kMidpoint, files, failed);
  ASSERT_EQ(midpoints.size(), 1225u);
  const auto pair = std::find_if(midpoints.begin(), midpoints.end(), [](const auto& e) { return e.ItemValue == 1703; });
  ASSERT_NE(pair, midpoints.end());
  EXPECT_EQ(pair->Name.rfind("Sun/", 0), 0u);  // point 3 first, point 17 second
  const auto nodes = PointCandidates(UserPointType::kNode, files, failed);
  ASSERT_EQ(nodes.size(), 36u);
  EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const auto& e) { return e.ItemValue == 127; }));
  EXPECT_EQ(PointCandidates(UserPointType::kPriorLunarPhase, files, failed).size(), 6u);
  EXPECT_EQ(PointCandidates(UserPointType::kPriorEclipse, files, failed).size(), 4u);
  EXPECT_TRUE(PointCandidates(UserPointType::kFixedPosition, files, failed).empty());
  // An asteroid list that is not there gives no candidates and says so.
  EXPECT_TRUE(PointCandidates(UserPointType::kAsteroid, {"", "", "missing", ""}, failed).empty());
  EXPECT_TRUE(failed);
  // A source name with a folder part leads nowhere.
  EXPECT_TRUE(PointCandidates(UserPointType::kFixedStar, {"../brady", "", "", ""}, failed).empty());
}

// The shipped extra ring file's midpoint is the candidate the midpoint list offers (the lower point
// first): the editor finds it there, and adding that candidate again adds nothing.
TEST_F(PointsFileTest, TheShippedMidpointIsOneOfTheCandidates) {
  PointsFileState state;
  state.LoadFileForEdit(test::SourceDataDir() + "defaults/Points & Colors/standard.pte");
  ASSERT_EQ(state.SelectedPoints.size(), 10u);
  bool failed = false;
  const auto candidates = PointCandidates(UserPointType::kMidpoint, {}, failed);
  int midpoints = 0;
  for (const UserPointRecord& r : state.SelectedPoints) {
    if (r.PointType != UserPointType::kMidpoint) continue;
    ++midpoints;
    EXPECT_LT(r.Param1, r.Param2) << r.Name;
    const int value = r.Param2 * 100 + r.Param1;
    const auto c = std::find_if(candidates.begin(), candidates.end(), [value](const auto& e) { return e.ItemValue == value; });
    ASSERT_NE(c, candidates.end()) << r.Name;
    EXPECT_EQ(r.Name, c->Name);
    UserPointRecord again;
    again.PointType = UserPointType::kMidpoint;
    again.Param1 = r.Param1;
    again.Param2 = r.Param2;
    again.Name = c->Name;
    again.Abbreviation = c->Abbreviation;
    again.Symbol = c->Glyph;
    EXPECT_FALSE(state.AddPointRecord(again));
    EXPECT_EQ(state.SelectedPoints.size(), 10u);
  }
  EXPECT_EQ(midpoints, 1);
}

TEST_F(PointsFileTest, AddingNumbersRepeatedGlyphsAndSkipsTheSamePoint) {
  PointsFileState state;
  state.PointsFileMode = 1;
  for (double longitude : {10.0, 20.0, 30.0, 10.0, 10.0 + 1.0 / 3600.0}) {
    UserPointRecord r = Fixed(longitude);
    EXPECT_FALSE(state.AddPointRecord(r));
  }
  ASSERT_EQ(state.SelectedPoints.size(), 4u);  // the second 10° is the same point
  EXPECT_EQ(state.SelectedPoints[0].Symbol, "f");
  EXPECT_EQ(state.SelectedPoints[1].Symbol, "f2");
  EXPECT_EQ(state.SelectedPoints[2].Symbol, "f3");
  EXPECT_EQ(state.SelectedPoints[3].Symbol, "f4");  // 10°00'01" is a point of its own
  // Midpoints keep their glyph; a point of another type does not count.
  for (int j : {17, 18}) {
    UserPointRecord m;
    m.PointType = UserPointType::kMidpoint;
    m.Param1 = 3;
    m.Param2 = static_cast<std::int16_t>(j);
    ExtraPointName(m);
    m.Symbol = "f";
    state.AddPointRecord(m);
  }
  EXPECT_EQ(state.SelectedPoints[4].Symbol, "f");
  EXPECT_EQ(state.SelectedPoints[5].Symbol, "f");
  // A three-character glyph in use keeps its three characters.
  UserPointRecord wide = Fixed(40.0);
  wide.Symbol = "f3";
  state.AddPointRecord(wide);
  EXPECT_EQ(state.SelectedPoints.back().Symbol, "f35");
  wide = Fixed(41.0);
  wide.Symbol = "abc";
  state.AddPointRecord(wide);
  wide = Fixed(42.0);
  wide.Symbol = "abc";
  state.AddPointRecord(wide);
  EXPECT_EQ(state.SelectedPoints.back().Symbol, "abc");
}

TEST_F(PointsFileTest, TheLimitStopsTheAddingWithOneMessage) {
  for (int mode : {1, 0}) {
    PointsFileState state;
    state.PointsFileMode = mode;
    const int limit = mode == 1 ? 50 : 100;
    messages().shown.clear();
    int failures = 0;
    for (int k = 0; k < limit + 5; ++k) {
      UserPointRecord r = Fixed(k * 0.5);
      if (state.AddPointRecord(r)) ++failures;
      if (failures > 0) break;  // the caller stops at the first refusal
    }
    EXPECT_EQ(static_cast<int>(state.SelectedPoints.size()), limit);
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_NE(messages().shown[0].prompt.find(mode == 1 ? "50 User-Defined" : "100 extra"), std::string::npos);
    EXPECT_EQ(messages().shown[0].title, "Halcyra");
  }
}

TEST_F(PointsFileTest, SavingWritesExactlyTheListAndLoadingReadsExactlyTheFile) {
  PointsFileState state;
  state.PointsFileMode = 0;
  // A read-only file of 60 points (more than a user-defined points file may hold).
  std::vector<UserPointRecord> sixty;
  for (int k = 0; k < 60; ++k) sixty.push_back(Fixed(k));
  const std::string path = home() + "ring.pte";
  ASSERT_TRUE(WriteUserPointFile(path, sixty));
  QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner);
  state.LoadFileForEdit(path);
  ASSERT_EQ(state.SelectedPoints.size(), 60u);
  state.SelectedPoints.resize(2);
  EXPECT_FALSE(state.SavePointsFile());
  EXPECT_EQ(ReadFile(path).size(), 2 * kUserPointRecordSize);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isWritable());
  // A file that is not there, and an earlier list, leave nothing behind.
  state.LoadFileForEdit(home() + "absent.pte");
  EXPECT_TRUE(state.SelectedPoints.empty());
  state.SavePointsFile();
  EXPECT_EQ(ReadFile(home() + "absent.pte").size(), 0u);
  // A file that cannot be written is reported and the list stays.
  state.SelectedPoints = sixty;
  state.EditFilePath = home() + "no folder/x.pte";
  EXPECT_TRUE(state.SavePointsFile());
  EXPECT_EQ(state.SelectedPoints.size(), 60u);
  EXPECT_FALSE(messages().shown.empty());
}

}  // namespace
}  // namespace hy
