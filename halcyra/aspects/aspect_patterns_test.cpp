/*
 * Exercises the pattern code from the reading of definitions to the drawn diagram. Most tests
 * write or load a definitions file, place points at chosen longitudes in chart slot 1, build the
 * grid from them and compare the matches point by point. Others fill cells, matches or an empty
 * grid by hand to reach a single rule or limit. Chart slots, point selections and the user point
 * count are shared by the program, so tests that change them within a run reset them where later
 * steps depend on it.
 */
#include "halcyra/aspects/aspect_patterns.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cmath>
#include <map>
#include <set>

#include "halcyra/aspects/aspects_test_fixture.h"
#include "halcyra/aspects/pattern_diagram.h"
#include "halcyra/aspects/pattern_groups.h"
#include "halcyra/calc/point_names.h"

namespace hy {
namespace {

class AspectPatternsTest : public test::AspectTest {
 protected:
  // Places points of chart slot 1 and selects exactly them.
  PatternPointFlags Place(const std::map<int, double>& longitudes) {
    // Starts with all flags off, so points left in the slot by an earlier call take no part.
    PatternPointFlags flags{};
    ChartSlot& chart = ChartTable(1);
    chart.Record.ChartType = ChartType::kNatal;
    for (auto [point, lon] : longitudes) {
      chart.Longitude[static_cast<std::size_t>(point)] = lon;
      chart.LongitudeSpeed[static_cast<std::size_t>(point)] = 0.5;
      flags[static_cast<std::size_t>(point)] = true;
    }
    return flags;
  }
  PatternAspectGrid Grid(const PatternPointFlags& flags) {
    PatternAspectGrid grid;
    // The same chart and the same flags stand on both sides, as in FindChartPatterns, and disabled
    // aspects are left out.
    BuildPatternGrid(1, 1, flags, flags, grid, false);
    return grid;
  }
  std::vector<AspectPattern> Read(const std::string& text) {
    std::vector<AspectPattern> table;
    // The -1 cannot be a real count, so the comparison below shows that the reader set it.
    int count = -1;
    EXPECT_TRUE(ReadAspectPatterns(WriteFile("AspPat.ini", text), count, table));
    EXPECT_EQ(count, static_cast<int>(table.size()));
    return table;
  }
  // Widens the 16-bit point numbers to int, so that expected results can be written as plain
  // lists.
  static std::vector<std::vector<int>> Points(const std::vector<PatternMatch>& matches) {
    std::vector<std::vector<int>> out;
    for (const PatternMatch& m : matches) out.emplace_back(m.Points.begin(), m.Points.end());
    return out;
  }
};

TEST_F(AspectPatternsTest, DefinitionsAreReadWithTheirDefaultsAndIdentities) {
  const auto table = Read(
      "[A]\nAbbr= a \nOtherName1=\nOtherName2=skipped\n[B]\nID=2\nEnabled=0\n[C]\nEnabled=5\nOtherName1=Cee\n"
      "OtherName2=See\n[D]\nIsClosed=-1\nNumElements=3\nElement1AspectID=3\nElement2AspectID=1\nElement2P2Behind=-1\n"
      "Element3AspectID=3\nNumExtraElements=1\nExtraElement1AspectID=4\nExtraElement1P1=0\nExtraElement1P2=2\n"
      "[Bad]\nNumElements=-2\n[Closed empty]\nIsClosed=-1\n[Out of range]\nNumElements=1\nElement1AspectID=2\n"
      "NumExtraElements=1\nExtraElement1P1=0\nExtraElement1P2=2\n");
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table[0].Abbr, "a");
  // The empty OtherName1 ends the list, so OtherName2 is not read.
  EXPECT_TRUE(table[0].OtherNames.empty());
  EXPECT_TRUE(table[0].Enabled);
  EXPECT_FALSE(table[1].Enabled);
  EXPECT_TRUE(table[2].Enabled);
  EXPECT_EQ(table[2].OtherNames, (std::vector<std::string>{"Cee", "See"}));
  // IDs: the sections without one get 1, 2, 3 ... in file order.
  EXPECT_EQ(table[0].ID, 1);
  // B brings its own ID and takes none from the counter, so C is given 2 as well.
  EXPECT_EQ(table[1].ID, 2);
  EXPECT_EQ(table[2].ID, 2);
  EXPECT_EQ(table[3].ID, 3);
  const AspectPattern& d = table[3];
  EXPECT_TRUE(d.IsClosed);
  ASSERT_EQ(d.NumElements(), 3);
  EXPECT_TRUE(d.Elements[1].P2Behind);
  // Set by the second element, whose AspectID is 1.
  EXPECT_TRUE(d.HasConjunction);
  ASSERT_EQ(d.ExtraElements.size(), 1u);
  EXPECT_EQ(d.ExtraElements[0].P2, 2);
  EXPECT_TRUE(d.Searchable);
  // The three refused definitions have a negative count, a closed figure without elements, and an
  // extra element naming position 2 where one open element gives only 0 and 1.
  EXPECT_FALSE(table[4].Searchable);
  EXPECT_FALSE(table[5].Searchable);
  EXPECT_FALSE(table[6].Searchable);

  PatternTable().Patterns = table;
  // B and C share ID 2; the first position is returned.
  EXPECT_EQ(PatternIndexById(2), 2);
  EXPECT_EQ(PatternIndexById(42), 0);
  EXPECT_EQ(PatternDescription(3), "D");
  EXPECT_EQ(PatternDescription(42), "Unknown Pattern (ID=42)");

  std::vector<AspectPattern> untouched = table;
  // A count of 9 fits no file here, so finding it unchanged shows that a missing file touches
  // neither output.
  int count = 9;
  EXPECT_FALSE(ReadAspectPatterns(home() + "absent.ini", count, untouched));
  EXPECT_EQ(untouched.size(), table.size());
  EXPECT_EQ(count, 9);
  // A file that exists but has no sections is a successful read, and it empties the table.
  EXPECT_TRUE(ReadAspectPatterns(WriteFile("none.ini", "; no sections\n"), count, untouched));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(untouched.empty());
}

TEST_F(AspectPatternsTest, AChartWithAGrandTrineAndATSquareYieldsExactlyThose) {
  // The shipped definitions.
  int count = 0;
  std::vector<AspectPattern> table;
  ASSERT_TRUE(ReadAspectPatterns(test::SourceDataDir() + "AspPat.ini", count, table));
  ASSERT_GE(count, 10);
  // Grand trine: Sun 10 Aries, Jupiter 10 Leo, Saturn 10 Sagittarius. T-square: Moon 25 Taurus
  // opposite Mars 25 Scorpio, both square Venus 25 Leo.
  const PatternPointFlags flags = Place({{3, 10}, {8, 130}, {9, 250}, {1, 55}, {7, 235}, {6, 145}});
  const PatternAspectGrid grid = Grid(flags);
  std::map<std::string, std::vector<std::vector<int>>> found;
  for (const AspectPattern& p : table) {
    if (!p.Enabled) continue;
    int n = 0;
    std::vector<PatternMatch> matches;
    // Preset to true, so the check below passes only if the search itself sets it to false.
    bool truncated = true;
    if (SearchAspectPatterns(p, grid, true, n, matches, &truncated)) found[p.Name] = Points(matches);
    EXPECT_FALSE(truncated) << p.Name;
  }
  const std::map<std::string, std::vector<std::vector<int>>> expected = {
      {"Grand Trine", {{3, 8, 9}}},
      {"T-Square", {{7, 1, 6}}},  // Mars, Moon (the apex lies 90 ahead of it), Venus
  };
  // Comparing whole maps also fails when some other enabled pattern is found in this chart.
  EXPECT_EQ(found, expected);

  // The point pairs of the figures, for highlighting.
  PatternTable().Patterns = table;
  // FindChartPatterns takes its points from the displayed selection and not from the flags above,
  // so the same six are selected here.
  for (int p : {1, 7, 6, 3, 8, 9}) PointSelections().DisplayedPoints.Set(p, kGeoColumn, true);
  ChartTable(1).Record.Coordinates = 1;
  int pairs_count = 0;
  std::vector<PatternPointPair> pairs;
  FindChartPatterns(1, 1, PatternIndexById(2), pairs_count, pairs, false);
  // The match 7, 1, 6 gives the pairs 7-1, 1-6 and 6-7, each stored with the lower point first.
  EXPECT_EQ(pairs, (std::vector<PatternPointPair>{{1, 7}, {1, 6}, {6, 7}}));
  FindChartPatterns(1, 2, PatternIndexById(2), pairs_count, pairs, false);
  EXPECT_EQ(pairs_count, 0);
  ResetPointSelections();
}

TEST_F(AspectPatternsTest, EveryShippedPatternIsFoundOnceInItsOwnFigure) {
  int count = 0;
  std::vector<AspectPattern> table;
  ASSERT_TRUE(ReadAspectPatterns(test::SourceDataDir() + "AspPat.ini", count, table));
  const AspectSet& set = AspectTables().Active;
  for (const AspectPattern& p : table) {
    ASSERT_TRUE(p.Searchable) << p.Name;
    // The figure's points laid out by its chain, as its diagram places them (conjunct points 2 apart).
    std::map<int, double> points;
    double angle = 15.0;
    points[5] = angle;
    for (int e = 0; e < p.PositionCount() - 1; ++e) {
      const PatternElement& el = p.Elements[static_cast<std::size_t>(e)];
      // Conjunct points are set 2 apart, because at their exact angle they would lie on the same
      // spot.
      const double step = el.AspectID == 1 ? 2.0 : set.At(el.AspectID)->Angle;
      // Stepping back makes the forward separation 360 minus the step, which is the side that
      // P2Behind asks for.
      angle += el.P2Behind ? -step : step;
      // Wraps into 0 up to 360: an angle of -75 has floor -1 and becomes 285.
      points[6 + e] = angle - 360.0 * std::floor(angle / 360.0);
    }
    ResetChartTable();
    const PatternAspectGrid grid = Grid(Place(points));
    int n = 0;
    std::vector<PatternMatch> matches;
    ASSERT_TRUE(SearchAspectPatterns(p, grid, true, n, matches)) << p.Name;
    int groups_count = 0;
    std::vector<PatternGroup> groups;
    GroupPatternMatches(n, matches, grid, groups_count, groups, p.HasConjunction);
    // Symmetric figures can be found in several forms; grouping has to bring them down to one.
    EXPECT_EQ(groups_count, 1) << p.Name;
    for (const PatternMatch& m : matches) {
      // A chain may return to an earlier point, so the distinct points are counted to show that
      // each match spans the whole figure.
      EXPECT_EQ(std::set<int>(m.Points.begin(), m.Points.end()).size(), points.size()) << p.Name;
    }
  }
}

TEST_F(AspectPatternsTest, ChainsAreFoundOnceForEachCycleAndDirection) {
  const auto table = Read(
      "[Trine]\nIsClosed=-1\nNumElements=3\nElement1AspectID=3\nElement2AspectID=3\nElement3AspectID=3\n"
      "[Oppositions]\nNumElements=2\nElement1AspectID=2\nElement1P2Behind=-1\nElement2AspectID=2\n"
      "[Conjunctions]\nIsClosed=-1\nNumElements=3\nElement1AspectID=1\nElement2AspectID=1\nElement3AspectID=1\n"
      "[Empty]\n");
  // Points 5, 6 and 7 lie 120 apart going forward, and 8 is opposite 6. Backward, 5 to 7 reads
  // 240, which an element without P2Behind refuses, so the trine is found in one direction only.
  const PatternAspectGrid grid = Grid(Place({{5, 100}, {6, 220}, {7, 340}, {8, 40}}));
  int n = 0;
  std::vector<PatternMatch> m;
  ASSERT_TRUE(SearchAspectPatterns(table[0], grid, true, n, m));
  EXPECT_EQ(Points(m), (std::vector<std::vector<int>>{{5, 6, 7}}));  // from its lowest point
  ASSERT_TRUE(SearchAspectPatterns(table[1], grid, true, n, m));
  // Only the point just placed is excluded: A B A and B A B both remain.
  EXPECT_EQ(Points(m), (std::vector<std::vector<int>>{{6, 8, 6}, {8, 6, 8}}));

  ResetChartTable();
  // All three points lie within 2 of one another, and code 1 ignores direction, so the ring closes
  // both ways round.
  const PatternAspectGrid close = Grid(Place({{8, 40}, {9, 41}, {10, 42}}));
  ASSERT_TRUE(SearchAspectPatterns(table[2], close, true, n, m));
  EXPECT_EQ(Points(m), (std::vector<std::vector<int>>{{8, 9, 10}, {8, 10, 9}}));  // both directions remain
  ASSERT_TRUE(SearchAspectPatterns(table[2], close, false, n, m));
  EXPECT_EQ(n, 1);
  // A pattern without elements: every point of the grid, selected or not, is a one-point match.
  ASSERT_TRUE(SearchAspectPatterns(table[3], grid, true, n, m));
  // Such a pattern has one position, so a chain is complete as soon as its starting point is
  // placed, and no cell is tested.
  EXPECT_EQ(n, NumPoints());
  ASSERT_TRUE(SearchAspectPatterns(table[3], grid, false, n, m));
  EXPECT_EQ(Points(m), (std::vector<std::vector<int>>{{1}}));
}

TEST_F(AspectPatternsTest, ElementsTestTheirCodeAndDirection) {
  // The values are AspectID, P2Behind, P1 and P2, in that order.
  const PatternElement behind{4, true, 0, 0}, ahead{4, false, 0, 0}, opposition{2, true, 0, 0}, none{0, false, 0, 0};
  EXPECT_TRUE(ElementMatchesCell(behind, {4, 270}));
  EXPECT_FALSE(ElementMatchesCell(ahead, {4, 270}));
  EXPECT_TRUE(ElementMatchesCell(ahead, {4, 90}));
  EXPECT_TRUE(ElementMatchesCell({3, true, 0, 0}, {3, 180}));  // exactly 180 counts as behind
  EXPECT_TRUE(ElementMatchesCell(opposition, {2, 10}));       // direction ignored for 0, 1, 2
  // This is how an empty cell looks after mirroring: 360 minus a separation of 0.
  EXPECT_TRUE(ElementMatchesCell(none, {0, 360}));
  EXPECT_FALSE(ElementMatchesCell(none, {5, 60}));
  EXPECT_TRUE(IsSameMatch({{3, 5, 7}}, {{5, 7, 3}}));
  EXPECT_FALSE(IsSameMatch({{3, 5, 7}}, {{7, 5, 3}}));
  EXPECT_FALSE(IsSameMatch({{}}, {{}}));
  int count = 0;
  std::vector<PatternPointPair> pairs;
  AddPointPair(5, 3, count, pairs);
  // The same pair the other way round is put in order, found in the list and not added again.
  AddPointPair(3, 5, count, pairs);
  EXPECT_EQ(pairs, (std::vector<PatternPointPair>{{3, 5}}));
}

TEST_F(AspectPatternsTest, AFigureThatMatchesAnyPairIsCappedNotExploded) {
  // Five elements of code 0 over a grid of 100 points: 100^6 chains without a limit.
  SetUserPointCount(50);
  const auto table = Read(
      "[Anything]\nNumElements=5\nElement1AspectID=0\nElement2AspectID=0\nElement3AspectID=0\nElement4AspectID=0\n"
      "Element5AspectID=0\n");
  PatternAspectGrid grid;
  // Reset leaves each cell at code 0, so every step of the chain matches.
  grid.Reset(NumPoints());
  int n = 0;
  std::vector<PatternMatch> m;
  bool truncated = false;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(SearchAspectPatterns(table[0], grid, true, n, m, &truncated));
  EXPECT_TRUE(truncated);
  // The match limit ends this search, since at full depth nearly each cell tested gives a match.
  // The result may be smaller than the limit because rotations are folded afterwards.
  EXPECT_LE(n, kMaxPatternMatches);
  EXPECT_EQ(n, static_cast<int>(m.size()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  // The point count is shared by the program, so it is put back for the tests that follow.
  SetUserPointCount(0);
}

TEST_F(AspectPatternsTest, MatchesDifferingByAConjunctPointAreGrouped) {
  // Trines at 10, 130, 250 with a second point at 132 conjunct the one at 130.
  const PatternAspectGrid grid = Grid(Place({{5, 10}, {6, 130}, {7, 250}, {8, 132}}));
  // The second match has 8 in place of its neighbour 6, and the copy is the first one rotated.
  const PatternMatch first{{5, 6, 7}}, second{{5, 8, 7}}, copy{{6, 7, 5}};
  int groups_count = 0;
  std::vector<PatternGroup> groups;
  GroupPatternMatches(2, {first, second}, grid, groups_count, groups, false);
  ASSERT_EQ(groups_count, 1);
  // The two conjunct points share the middle position of the one group.
  EXPECT_EQ(groups[0].Positions[1].Points, (std::vector<std::int16_t>{6, 8}));
  GroupPatternMatches(2, {first, second}, grid, groups_count, groups, true);
  EXPECT_EQ(groups_count, 2);  // a figure with a conjunction of its own is not folded
  GroupPatternMatches(2, {first, copy}, grid, groups_count, groups, true);
  EXPECT_EQ(groups_count, 1);  // a copy is absorbed either way
  GroupPatternMatches(2, {PatternMatch{{5, 6}}, PatternMatch{{5, 8}}}, grid, groups_count, groups, false);
  EXPECT_EQ(groups_count, 2);  // two-point figures never fold
  // The 7 shows that an empty list of matches leaves the count as it was.
  groups_count = 7;
  GroupPatternMatches(0, {}, grid, groups_count, groups, false);
  EXPECT_EQ(groups_count, 7);
}

TEST_F(AspectPatternsTest, TheDiagramDrawsTheFigureOnTheSignCircle) {
  int count = 0;
  std::vector<AspectPattern> table;
  ASSERT_TRUE(ReadAspectPatterns(test::SourceDataDir() + "AspPat.ini", count, table));
  SetAspectDisplaySource({.AspectGlyphs = [] { return true; }});
  QImage empty(240, 240, QImage::Format_RGB32);
  // A pattern without elements gives the bare background, so pixels that differ from it belong to
  // the figure.
  DrawPatternDiagram(empty, AspectPattern{});
  for (const AspectPattern& p : table) {
    QImage picture(240, 240, QImage::Format_RGB32);
    DrawPatternDiagram(picture, p);
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != empty.pixel(x, y);
    }
    EXPECT_GT(drawn, 5) << p.Name;  // a stellium's conjunctions are half a degree long
    // With this variable set, the pictures are also saved to that folder for viewing; the checks
    // do not depend on it.
    if (const char* dir = std::getenv("HY_SHOT_DIR")) {
      picture.save(QString(dir) + "/pattern_" + QString::number(p.ID) + ".png");
    }
  }
  // A grand trine's first corner is at angle 0, left of the centre, in the trine's blue.
  QImage picture(240, 240, QImage::Format_RGB32);
  DrawPatternDiagram(picture, table[0]);
  // The radius is 0.95 * 0.9 * 0.475 * 240 = 97.47, cut to 97, which puts the corner at x = 23.
  // The loops look at the 7 by 7 pixels around it, so small shifts in drawing do no harm.
  const int corner = 120 - static_cast<int>(0.95 * 0.9 * 0.475 * 240);
  int blue = 0;
  for (int y = 117; y <= 123; ++y) {
    // The limit on red keeps white and other light pixels from counting as blue.
    for (int x = corner - 3; x <= corner + 3; ++x) blue += picture.pixelColor(x, y).blue() > 200 && picture.pixelColor(x, y).red() < 150;
  }
  EXPECT_GT(blue, 0);
}

}  // namespace
}  // namespace hy
