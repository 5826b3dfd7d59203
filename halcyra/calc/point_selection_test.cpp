#include "halcyra/calc/point_selection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// A point file of `records` records selecting the listed points (`raw` overrides the flag value).
std::string PointFileBytes(int records, std::initializer_list<int> selected, std::int16_t raw = -1) {
  RecordWriter out;
  for (int n = 1; n <= records; ++n) {
    out.FixedText("name", 20);
    bool on = false;
    for (int p : selected) on = on || p == n;
    out.I16(on ? raw : 0);
  }
  return out.Take();
}

class PointSelectionTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetPointNames();
    ResetPointSelections();
    ResetChartTable();
    FolderTable().paths[kFolderPointsColors] = home() + "Points/";
    QDir().mkpath(QString::fromStdString(home() + "Points"));
  }
  void TearDown() override {
    ResetPointNames();
    ResetPointSelections();
    ResetChartTable();
    TempHomeTest::TearDown();
  }
};

TEST_F(PointSelectionTest, SunStandsForTheEarthInHeliocentricChartsAndIsCountedOnce) {
  struct Case {
    std::initializer_list<int> selected;
    int geo;
    int helio;
  };
  for (const Case& c : {Case{{3}, 1, 1}, Case{{2, 3}, 2, 1}, Case{{1, 3, 5}, 3, 2}}) {
    const std::string path = WriteFile("Points/t.pts", PointFileBytes(50, c.selected));
    PointSelection sel;
    bool failed = true;
    ReadPointFile(path, sel, false, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(sel.GeoCount, c.geo);
    EXPECT_EQ(sel.HelioCount, c.helio);
    EXPECT_TRUE(sel.IsSelected(2, kHelioColumn));
    EXPECT_FALSE(sel.IsSelected(3, kHelioColumn));
    EXPECT_TRUE(sel.IsSelected(3, kGeoColumn));
  }
}

TEST_F(PointSelectionTest, PointsWithoutHeliocentricPositionsStayOffInThatColumn) {
  const std::string path = WriteFile("Points/t.pts", PointFileBytes(50, {1, 20, 21, 26, 36, 48, 12}));
  PointSelection sel;
  bool failed = false;
  ReadPointFile(path, sel, false, failed);
  EXPECT_EQ(sel.GeoCount, 7);
  EXPECT_EQ(sel.HelioCount, 1);
  for (int p : {1, 20, 21, 26, 36, 48}) EXPECT_FALSE(sel.IsSelected(p, kHelioColumn)) << p;
  EXPECT_TRUE(sel.IsSelected(12, kHelioColumn));
}

TEST_F(PointSelectionTest, OnlyMinusOneSelectsAndAShortFileLeavesTheRestUnselected) {
  PointSelection sel;
  sel.Set(40, kGeoColumn, true);  // left from an earlier selection
  bool failed = false;
  ReadPointFile(WriteFile("Points/a.pts", PointFileBytes(50, {5}, 1)), sel, false, failed);
  EXPECT_EQ(sel.GeoCount, 0);

  // 10 whole records and half of the eleventh: the rest is unselected, nothing is read past it.
  std::string bytes = PointFileBytes(11, {3, 10, 11});
  bytes.resize(10 * kPointFileRecordSize + 21);
  ReadPointFile(WriteFile("Points/b.pts", bytes), sel, false, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(sel.GeoCount, 2);
  EXPECT_FALSE(sel.IsSelected(11, kGeoColumn));
  EXPECT_FALSE(sel.IsSelected(40, kGeoColumn));
}

TEST_F(PointSelectionTest, UserPointsInUseAreSwitchedOnByFilesButNotByInlineLists) {
  SetUserPointCount(3);
  PointSelection sel;
  bool failed = false;
  ReadPointFile(WriteFile("Points/t.pts", PointFileBytes(53, {5})), sel, false, failed);
  for (int p : {51, 52, 53}) {
    EXPECT_TRUE(sel.IsSelected(p, kGeoColumn));
    EXPECT_TRUE(sel.IsSelected(p, kHelioColumn));
  }
  EXPECT_FALSE(sel.IsSelected(54, kGeoColumn));
  EXPECT_EQ(sel.GeoCount, 4);
  EXPECT_EQ(sel.HelioCount, 4);

  ReadInlinePointList("x~|0552~|", sel);
  EXPECT_TRUE(sel.IsSelected(52, kGeoColumn));
  EXPECT_FALSE(sel.IsSelected(51, kGeoColumn));
  EXPECT_FALSE(sel.IsSelected(53, kGeoColumn));
  EXPECT_EQ(sel.GeoCount, 2);
}

TEST_F(PointSelectionTest, InlineList) {
  struct Case {
    const char* text;
    std::vector<int> geo;
    int geo_count;
    int helio_count;
  };
  const Case cases[] = {
      {"My title~|010305~|ignored 07", {1, 3, 5}, 3, 2},
      {"~|0303", {3}, 1, 1},                      // a repeated number is one point
      {"~|00990x1A12", {12}, 1, 1},  // 0, non-digits and 99 (not in use) skipped
      {"~|5", {}, 0, 0},                          // half a pair
  };
  for (const Case& c : cases) {
    PointSelection sel;
    sel.Set(7, kGeoColumn, true);
    ReadInlinePointList(c.text, sel);
    std::vector<int> geo;
    for (int p = 1; p <= kMaxPoints; ++p) {
      if (sel.IsSelected(p, kGeoColumn)) geo.push_back(p);
    }
    EXPECT_EQ(geo, c.geo) << c.text;
    EXPECT_EQ(sel.GeoCount, c.geo_count) << c.text;
    EXPECT_EQ(sel.HelioCount, c.helio_count) << c.text;
  }
  // A name with the mark is taken as the list itself, wherever a file is expected.
  PointSelection sel;
  bool failed = false;
  ReadPointFile("/no/such/folder/x~|22~|.pts", sel, true, failed);
  EXPECT_TRUE(sel.IsSelected(22, kGeoColumn));
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(PointSelectionTest, OutOfRangeNumbersNeverReachTheFlags) {
  SetUserPointCount(50);  // every point in use
  PointSelection sel;
  ReadInlinePointList("~|99100", sel);  // pairs "99", "10", "0" left over
  EXPECT_TRUE(sel.IsSelected(99, kGeoColumn));
  EXPECT_TRUE(sel.IsSelected(10, kGeoColumn));
  EXPECT_EQ(sel.GeoCount, 2);
  EXPECT_FALSE(sel.IsSelected(101, kGeoColumn));
  EXPECT_FALSE(sel.IsSelected(0, kGeoColumn));
  sel.Set(101, kGeoColumn, true);  // ignored
  sel.Set(-1, kGeoColumn, true);
  EXPECT_EQ(sel.Flags[0][kGeoColumn], 0);
}

TEST_F(PointSelectionTest, EmptyOrMissingFileKeepsThePreviousSelection) {
  PointSelection sel;
  ReadInlinePointList("~|0305", sel);
  const PointSelection before = sel;

  bool failed = false;
  ReadPointFile(WriteFile("Points/empty.pts", ""), sel, true, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(sel, before);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Empty File");
  EXPECT_EQ(messages().shown[0].style, 48);
  EXPECT_NE(messages().shown[0].prompt.find("empty.pts is empty. Your previous point selection"),
            std::string::npos);

  ReadPointFile(home() + "Points/empty.pts", sel, false, failed);
  EXPECT_EQ(messages().shown.size(), 1u);  // silent when not asked

  const std::string missing = home() + "Points/missing.pts";
  ReadPointFile(missing, sel, false, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(sel, before);
  EXPECT_EQ(messages().shown.size(), 2u);  // the open error is reported
  EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));  // and the file is not created
}

TEST_F(PointSelectionTest, LoadChartPointSelectionReadsOnlyWhenTheNameDiffers) {
  WriteFile("Points/mine.pts", PointFileBytes(50, {5}));
  WriteFile("Points/plan&ch.pts", PointFileBytes(50, {7, 8}));
  ChartTable(4).SelectionName = "mine";
  auto& displayed = PointSelections().DisplayedPoints;

  EXPECT_EQ(LoadChartPointSelection(4, "", "mine"), "");
  EXPECT_EQ(displayed.GeoCount, 0);

  EXPECT_EQ(LoadChartPointSelection(4, "", ""), "mine");
  EXPECT_TRUE(displayed.IsSelected(5, kGeoColumn));
  EXPECT_EQ(ChartTable(4).SelectionName, "mine");

  // A slot without a name of its own takes the program-wide file.
  EXPECT_EQ(LoadChartPointSelection(5, "", "mine"), "");
  EXPECT_EQ(displayed.GeoCount, 2);
  EXPECT_TRUE(displayed.IsSelected(8, kGeoColumn));

  EXPECT_EQ(LoadChartPointSelection(5, "mine", ""), "mine");
  EXPECT_EQ(displayed.GeoCount, 1);
}

TEST_F(PointSelectionTest, LoadStandardPointFiles) {
  WriteFile("Points/plan&ch.pts", PointFileBytes(50, {1}));
  WriteFile("Points/all.adp", PointFileBytes(50, {1, 3}));
  WriteFile("Points/allpoint.trp", PointFileBytes(50, {1, 3, 5}));
  LoadStandardPointFiles();
  EXPECT_EQ(PointSelections().DisplayedPoints.GeoCount, 1);
  EXPECT_EQ(PointSelections().AspectedPoints.GeoCount, 2);
  EXPECT_EQ(PointSelections().TransitingPoints.GeoCount, 3);
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(PointSelectionTest, WrittenFileReadsBackAndFeedsTheEditorLists) {
  PointSelection sel;
  ReadInlinePointList("~|030512", sel);
  const std::string path = home() + "Points/new.pts";
  ASSERT_TRUE(WritePointFile(path, sel));
  const std::string bytes = ReadFile(path);
  ASSERT_EQ(bytes.size(), 50 * kPointFileRecordSize);
  EXPECT_EQ(bytes.substr(2 * 22, 20), "Sun" + std::string(17, ' '));

  PointSelection back;
  bool failed = false;
  ReadPointFile(path, back, false, failed);
  EXPECT_EQ(back, sel);

  std::vector<int> on, off;
  ReadPointFileForEditor(path, on, off);
  EXPECT_EQ(on, (std::vector<int>{3, 5, 12}));
  EXPECT_EQ(off.size(), 47u);
  ReadPointFileForEditor(home() + "nothing.pts", on, off);
  EXPECT_TRUE(on.empty());
  EXPECT_EQ(off.size(), 50u);
}

TEST_F(PointSelectionTest, CreatePointFileOpensTheEditorForTheKind) {
  std::vector<std::string> calls;
  SetPointEditorHooks({[&] { calls.push_back("hide"); },
                       [&](const std::string& p) { calls.push_back("edit " + p); },
                       [&] { calls.push_back("extra"); }});
  ReadInlinePointList("~|01", PointSelections().DisplayedPoints);
  const std::string path = home() + "Points/n.pts";
  CurrentFileSubKind() = 0;
  CreatePointFile(path, "n");
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "edit " + path}));
  EXPECT_EQ(PointSelections().EditedFileName, "n");
  EXPECT_EQ(ReadFile(path).size(), 50 * kPointFileRecordSize);

  calls.clear();
  CurrentFileSubKind() = 6;
  CreatePointFile(home() + "Points/e.epp", "e");
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "extra"}));
  SetPointEditorHooks({});
  CurrentFileSubKind() = 0;
}

TEST_F(PointSelectionTest, IntersectAndDefaultSelection) {
  PointSelection a, b;
  ReadInlinePointList("~|030507", a);
  ReadInlinePointList("~|0507", b);
  IntersectPointSelection(a, b);
  EXPECT_FALSE(a.IsSelected(3, kGeoColumn));
  EXPECT_FALSE(a.IsSelected(2, kHelioColumn));
  EXPECT_EQ(a.GeoCount, 2);
  EXPECT_EQ(a.HelioCount, 2);

  SetUserPointCount(2);
  SetDefaultPointSelection(0, a);
  EXPECT_EQ(a.GeoCount, 4);
  EXPECT_TRUE(a.IsSelected(52, kHelioColumn));
  SetDefaultPointSelection(1, a);
  EXPECT_EQ(a.GeoCount, 2);
  EXPECT_FALSE(a.IsSelected(51, kGeoColumn));
}

TEST_F(PointSelectionTest, UserPointFileRoundTrip) {
  UserPointRecord r;
  r.PointType = UserPointType::kFixedStar;
  r.Param1 = 12;
  r.Param2 = -3;
  r.FixedLongitude = 123.456;
  r.DataFile = "stars";
  r.Name = "Regulus";
  r.Abbreviation = "Reg";
  r.Symbol = "*";
  r.SymbolFont = "Noto Sans Symbols";
  r.SymbolColour = 0x00FF00FF;
  const std::string path = home() + "Points/u.ptu";
  ASSERT_TRUE(WriteUserPointFile(path, {r, r}));
  std::string bytes = ReadFile(path);
  ASSERT_EQ(bytes.size(), 2 * kUserPointRecordSize);
  EXPECT_EQ(bytes.substr(94, 7), "Regulus");
  EXPECT_EQ(bytes.substr(118, 3), "Reg");

  const auto records = ReadUserPointFile(path);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[1], r);
  EXPECT_FALSE(ReadUserPointFile(home() + "none.ptu"));
  EXPECT_EQ(UserPointTypeText(9), "Node");
  EXPECT_EQ(UserPointTypeText(10), "");
}

}  // namespace
}  // namespace hy
