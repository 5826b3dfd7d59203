/*
 * Tests the two file readers and the Arabic-part arithmetic on shipped files and on small files
 * written by the tests. Positions are put straight into chart slot 1, so each expected longitude
 * can be worked out by hand. The parts table, the sign rulers and the chart table are shared by
 * the whole process, and the fixture therefore resets them around each test. Failed loads are
 * checked through the recorded messages as well as the return value.
 */
#include "halcyra/calc/extra_point_files.h"

#include <gtest/gtest.h>

#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"

namespace hy {
namespace {

// Clears the shared tables both before and after a test, so that neither a loaded parts file nor
// planted positions reach the next one.
class ExtraPointFilesTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    ArabicPartsTable() = {};
  }
  void TearDown() override {
    // Removes the ruler function that a test may have registered; the check that ruler terms have
    // no value without one depends on this.
    SetSignRulerSource({});
    ArabicPartsTable() = {};
    ResetChartTable();
    CalcTest::TearDown();
  }
  static std::string Shipped(const std::string& name) { return test::SourceDataDir() + "defaults/Points & Colors/" + name; }
};

TEST_F(ExtraPointFilesTest, ShippedFixedStarsAreKnownToTheLibrarysCatalogue) {
  std::vector<FixedStarEntry> stars;
  ASSERT_TRUE(ReadFixedStarFile(Shipped("BRADY.FST"), stars));  // any letter case finds the file
  ASSERT_EQ(stars.size(), 20u);
  EXPECT_EQ(stars[10].Name, "Regulus");
  EXPECT_EQ(stars[10].Designation, "alLeo");
  for (const FixedStarEntry& star : stars) {
    double lon = -1, lat = 0;
    EXPECT_TRUE(CalcStarPos(star, 2451545.0, lon, lat)) << star.Name;
  }

  // Compared as raw bytes, since the loader converts names and designations but not the text: two
  // control bytes and 17 characters make 19.
  EXPECT_EQ(stars[10].Text.substr(0, 19), std::string("\x01\x11heart of the Lion"));

  // A file cut inside its records, or a text outside the file, fails the load with a message.
  const std::string bytes = ReadFile(Shipped("brady.fst"));
  // Keeps 2 + 3 * 78 + 10 = 246 bytes, while the stated 20 stars need 1562, so the size check
  // rejects the file before any record is read.
  const std::string cut = WriteFile("cut.fst", bytes.substr(0, 2 + 3 * kFixedStarRecordSize + 10));
  EXPECT_FALSE(ReadFixedStarFile(cut, stars));
  EXPECT_TRUE(stars.empty());
  // Exactly 1562 bytes: all the records are there, but no text can lie inside the file, so this
  // one fails at the text's bounds check.
  const std::string no_texts = WriteFile("notext.fst", bytes.substr(0, 2 + 20 * kFixedStarRecordSize));
  EXPECT_FALSE(ReadFixedStarFile(no_texts, stars));
  // Two different paths failed, hence two messages. The missing file below is tried twice and
  // reported once.
  EXPECT_EQ(messages().shown.size(), 2u);
  messages().shown.clear();
  EXPECT_FALSE(ReadFixedStarFile(home() + "none.fst", stars));
  EXPECT_FALSE(ReadFixedStarFile(home() + "none.fst", stars));
  EXPECT_EQ(messages().shown.size(), 1u);
}

TEST_F(ExtraPointFilesTest, ArabicPartsAreTermOnePlusTermTwoMinusTermThree) {
  ASSERT_TRUE(LoadArabicPartsFile(Shipped("allparts.arp")));
  ASSERT_EQ(ArabicPartsTable().Parts.size(), 13u);
  EXPECT_EQ(ArabicPartsTable().Parts[0].Name, "Part of Fortune (DAY)");
  EXPECT_EQ(ArabicPartsTable().Parts[0].DayNight, 1);
  EXPECT_EQ(ArabicPartsTable().Parts[1].Name, "Part of Fortune (NIGHT)");
  EXPECT_EQ(ArabicPartsTable().Parts[1].DayNight, 2);

  ChartSlot& chart = ChartTable(1);
  chart.Longitude[22] = 100;  // Ascendant
  chart.Longitude[1] = 200;   // Moon
  chart.Longitude[3] = 350;   // Sun
  chart.Longitude[9] = 10;    // Saturn
  chart.Longitude[12] = 215;  // Pluto
  // Cusp 1 is 100 and cusp 8 is 100 + 210 = 310. The last cusps pass 360, which does no harm
  // because sums and signs are wrapped.
  for (int h = 1; h <= 12; ++h) chart.Cusps[h] = 100 + 30 * (h - 1);
  BodyPosition pos;
  ASSERT_TRUE(CalcArabicPart(1, 1, pos));
  EXPECT_DOUBLE_EQ(pos.Longitude, 310);  // 100 + 200 - 350
  ASSERT_TRUE(CalcArabicPart(1, 2, pos));
  EXPECT_DOUBLE_EQ(pos.Longitude, 250);  // by night: 100 + 350 - 200

  // "Death": Asc + cusp 8 - Moon.
  ASSERT_TRUE(CalcArabicPart(1, 13, pos));
  // 100 + 310 - 200 = 210.
  EXPECT_DOUBLE_EQ(pos.Longitude, 210);
  EXPECT_FALSE(CalcArabicPart(1, 14, pos));  // no such part

  // Stored degrees 10 + 20 - 50 wrap to 340.
  ASSERT_TRUE(LoadArabicPartsFile(WriteFile("degrees.arp", "0,0,10,0,0,20,0,0,50,0,\"Degrees\",\"Deg\"\r\n")));
  // Part 1 now comes from the new file, because loading another path replaces the whole table.
  ASSERT_TRUE(CalcArabicPart(1, 1, pos));
  EXPECT_DOUBLE_EQ(pos.Longitude, 340);
}

TEST_F(ExtraPointFilesTest, PartsOfPartsAndBadFiles) {
  const std::string file = WriteFile("mine.arp",
                                     "; a part made of a part, and one that refers to itself\r\n"
                                     "1,22,0,5,2,0,0,0,0,0,\"Twice\",\"T\"\r\n"
                                     "1,1,0,1,3,0,1,22,0,0,\"Base\",\"B\"\r\n"
                                     "5,3,0,0,0,0,0,0,0,0,\"Loop\",\"L\"\r\n");
  ASSERT_TRUE(LoadArabicPartsFile(file));
  ChartSlot& chart = ChartTable(1);
  chart.Longitude[22] = 10;
  chart.Longitude[1] = 50;
  chart.Longitude[3] = 20;
  BodyPosition pos;
  ASSERT_TRUE(CalcArabicPart(1, 1, pos));
  // Part 2 gives 50 + 20 - 10 = 60, and part 1 adds its own first term of 10 and subtracts a
  // stored 0, which makes 70.
  EXPECT_DOUBLE_EQ(pos.Longitude, 10 + (50 + 20 - 10));
  // The first term of part 3 is part 3 itself, so the depth limit ends the recursion and the part
  // has no value.
  EXPECT_FALSE(CalcArabicPart(1, 3, pos));

  // Ruler terms need the rulership table: the ruler of the sign of cusp 8 (Aquarius) and of the
  // Sun's sign (Aries).
  const std::string rulers = WriteFile("rulers.arp", "4,8,0,2,3,0,0,0,0,0,\"Rulers\",\"R\"\r\n");
  ASSERT_TRUE(LoadArabicPartsFile(rulers));
  for (int h = 1; h <= 12; ++h) chart.Cusps[h] = 100 + 30 * (h - 1);
  chart.Longitude[9] = 40;  // Saturn
  chart.Longitude[7] = 5;   // Mars
  EXPECT_FALSE(CalcArabicPart(1, 1, pos));  // no rulership table registered: no value
  // Cusp 8 at 310 lies in sign 11, ruled here by point 9 at 40; the Sun at 20 lies in sign 1,
  // ruled by point 7 at 5. The sum is 40 + 5 - 0 = 45.
  SetSignRulerSource([](int sign, int) { return sign == 11 ? 9 : sign == 1 ? 7 : 0; });
  ASSERT_TRUE(CalcArabicPart(1, 1, pos));
  EXPECT_DOUBLE_EQ(pos.Longitude, 45);

  const std::string bad = WriteFile("bad.arp", "1,1,1,22,1,3\r\n");
  // Six items are fewer than the eleven a part needs. The table is empty afterwards because the
  // failed load has also dropped the parts of the previous file.
  EXPECT_FALSE(LoadArabicPartsFile(bad));
  EXPECT_TRUE(ArabicPartsTable().Parts.empty());
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("Line 1 is not an Arabic part."), std::string::npos);

  // A bad line after good ones keeps those, names no file, and the next load reads again.
  const std::string half = WriteFile("half.arp", "1,22,0,1,1,0,1,3,0,0,\"Good\",\"G\"\r\n1,1\r\n");
  EXPECT_FALSE(LoadArabicPartsFile(half));
  ASSERT_EQ(ArabicPartsTable().Parts.size(), 1u);
  EXPECT_TRUE(ArabicPartsTable().File.empty());
  // The same path gets new contents. Had the failed load kept the file name, the next load would
  // have returned early with one part instead of two.
  WriteFile("half.arp", "1,22,0,1,1,0,1,3,0,0,\"Good\",\"G\"\r\n1,22,0,1,3,0,1,1,0,0,\"Two\",\"T\"\r\n");
  EXPECT_TRUE(LoadArabicPartsFile(half));
  EXPECT_EQ(ArabicPartsTable().Parts.size(), 2u);
}

}  // namespace
}  // namespace hy
