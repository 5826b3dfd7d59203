// The ephemeris table against the ephemeris program's positions, the period and step checks, the
// stored settings, the export rules and the print bands.
#include "halcyra/calendar/ephemeris_generator.h"
#include "halcyra/entry/radius_search.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/calc_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/glyph_set.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

// A transiting-points file: 50 records of a 20-character name and a 16-bit flag.
std::string PointFile(const std::vector<int>& selected) {
  std::string bytes;
  for (int n = 1; n <= 50; ++n) {
    bytes += std::string(20, ' ');
    const bool on = std::find(selected.begin(), selected.end(), n) != selected.end();
    bytes += on ? std::string("\xff\xff", 2) : std::string("\0\0", 2);
  }
  return bytes;
}

class EphemerisGeneratorTest : public test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ResetChartTable();
    MainSettingsPath() = home() + "Halcyra9.ini";
    rounding_ = Rounding();
    Rounding() = true;  // positions to the nearest minute, as the program shows them by default
    WriteFile("points/sunmoon.trp", PointFile({1, 3}));
    SetFolderPath(kFolderPointsColors, home() + "points/");
    // The cells' glyphs read as the symbols themselves, whatever plain-text reading an earlier
    // program start in this process installed.
    SetGlyphToText(nullptr);
  }
  void TearDown() override {
    Rounding() = rounding_;
    MainSettingsPath().clear();
    CalcTest::TearDown();
  }
  bool rounding_ = false;
  EphemerisSettings January() {
    EphemerisSettings s;
    s.Date1 = "1 Jan 2025";
    s.Date2 = "1 Feb 2025";
    s.Time1 = s.Time2 = "0:00";
    s.TimeZone = "GMT +0:00";
    s.Points = "sunmoon";
    s.Items = {true, false, false, false, false, true, true};
    return s;
  }
  static std::string Plain(const std::string& cell) { return GlyphTextToPlain(cell); }
};

TEST_F(EphemerisGeneratorTest, JanuaryOfSunAndMoonAgreesWithTheEphemerisProgram) {
  EphemerisTable table;
  ASSERT_EQ(GenerateEphemeris(January(), {}, table), EphemerisOutcome::kComplete);
  ASSERT_EQ(table.Rows(), 32);  // the header and 31 days; 1 Feb itself is the end, never a row
  ASSERT_EQ(table.Columns(), 5);  // date, day, sidereal time, Moon, Sun
  EXPECT_EQ(table.Cells[0][1], "Day");
  EXPECT_NE(table.Cells[0][0].find("Long"), std::string::npos);  // the one kind named in the corner
  const auto& first = table.Cells[1];
  EXPECT_EQ(first[1], "Wed");
  EXPECT_EQ(first[2], "06:43:35");
  // Moon first (the display order), then the Sun, to the rounded minute of arc.
  EXPECT_EQ(Plain(first[3]), "23°♑55'");
  EXPECT_EQ(Plain(first[4]), "10°♑49'");
  const auto& last = table.Cells[31];
  EXPECT_EQ(Plain(last[3]), "00°♓40'");
  EXPECT_EQ(Plain(last[4]), "11°♒21'");
  // Whole days at midnight carry no time.
  EXPECT_EQ(first[0].find(':'), std::string::npos);
}

TEST_F(EphemerisGeneratorTest, PeriodAndStepAreCheckedBeforeAnyTable) {
  struct Case {
    const char* what;
    std::string end;
    double every;
    const char* title;
  };
  const Case cases[] = {
      {"start equals end", "1 Jan 2025", 1, "Invalid Duration"},
      {"end before start", "31 Dec 2024", 1, "Invalid Duration"},
      {"a step of nothing", "1 Feb 2025", 0, "Ephemeris Generator"},
      {"a negative step", "1 Feb 2025", -2, "Ephemeris Generator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages().shown.clear();
    EphemerisSettings s = January();
    s.Date2 = c.end;
    s.Every = c.every;
    EphemerisTable table;
    EXPECT_EQ(GenerateEphemeris(s, {}, table), EphemerisOutcome::kInvalid);
    EXPECT_TRUE(table.Cells.empty());
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].title, c.title);
  }
}

TEST_F(EphemerisGeneratorTest, FractionalStepsShowTimesAndTheLimitTruncates) {
  EphemerisSettings s = January();
  s.Every = 2.5;
  EphemerisTable table;
  ASSERT_EQ(GenerateEphemeris(s, {}, table), EphemerisOutcome::kComplete);
  ASSERT_EQ(table.Rows(), 1 + 13);  // 0, 2.5, ... 30 days
  EXPECT_NE(table.Cells[1][0].find(':'), std::string::npos);
  EXPECT_NE(table.Cells[2][0].find("12:00"), std::string::npos);

  EphemerisRunHooks hooks;
  hooks.RowLimit = 5;
  messages().shown.clear();
  EXPECT_EQ(GenerateEphemeris(January(), {}, table, hooks), EphemerisOutcome::kTruncated);
  EXPECT_EQ(table.Rows(), 6);  // the rows so far stay
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("Report truncated due to large number of rows"), std::string::npos);
}

TEST_F(EphemerisGeneratorTest, RightAscensionAndDeclinationOnlyWhenAsked) {
  bool equatorial = true;
  EphemerisRunHooks hooks;
  hooks.EquatorialUsed = &equatorial;
  EphemerisTable table;
  ASSERT_EQ(GenerateEphemeris(January(), {}, table, hooks), EphemerisOutcome::kComplete);
  EXPECT_FALSE(equatorial);
  EphemerisSettings s = January();
  s.Items[3] = true;  // declination
  ASSERT_EQ(GenerateEphemeris(s, {}, table, hooks), EphemerisOutcome::kComplete);
  EXPECT_TRUE(equatorial);
  // Moon and Sun each get a longitude and a declination column, each header naming its kind.
  ASSERT_EQ(table.Columns(), 3 + 4);
  EXPECT_NE(table.Cells[0][4].find("Decl"), std::string::npos);
  // Heliocentric tables have no equatorial columns even when ticked.
  s.Geocentric = false;
  WriteFile("points/sunmoon.trp", PointFile({3, 5}));
  ASSERT_EQ(GenerateEphemeris(s, {}, table, hooks), EphemerisOutcome::kComplete);
  EXPECT_FALSE(equatorial);
}

TEST_F(EphemerisGeneratorTest, SettingsKeepTheirValuesAndDefaults) {
  const EphemerisSettings fresh = LoadEphemerisSettings(12, 2024);
  EXPECT_EQ(fresh.Points, "outers");
  EXPECT_EQ(fresh.Units, 2);
  EXPECT_EQ(fresh.Every, 1);
  EXPECT_TRUE(fresh.Items[0]);
  EXPECT_FALSE(fresh.Items[1]);
  EXPECT_NE(fresh.Date2.find("2025"), std::string::npos);  // a December start ends in January
  // The zodiac list's entry of the program's default zodiac (list index = code - 1).
  const int kept_zodiac = CalcOptions().Ayanamsa;
  const std::pair<int, int> zodiacs[] = {{1, 0}, {3, 2}, {9, 8}, {10, 9}, {14, 0}};
  for (const auto& [ayanamsa, index] : zodiacs) {
    CalcOptions().Ayanamsa = ayanamsa;
    EXPECT_EQ(LoadEphemerisSettings(12, 2024).Zodiac, index) << "default zodiac " << ayanamsa;
  }
  CalcOptions().Ayanamsa = kept_zodiac;

  EphemerisSettings s = January();
  s.Every = 2.5;
  s.Geocentric = false;
  s.DecimalDegrees = true;
  s.Points = "";
  SaveEphemerisSettings(s);
  const EphemerisSettings back = LoadEphemerisSettings(1, 2025);
  EXPECT_EQ(back.Every, 2.5);
  EXPECT_FALSE(back.Geocentric);
  EXPECT_TRUE(back.DecimalDegrees);
  EXPECT_EQ(back.Points, "outers");  // an emptied points name gives the default again
  EXPECT_EQ(back.Items, s.Items);

  EXPECT_EQ(LeadingNumber("2.5"), 2.5);
  EXPECT_EQ(LeadingNumber("3 days"), 3);
  EXPECT_EQ(LeadingNumber("days"), 0);
}

TEST(EphemerisExportTest, CsvAndTextRules) {
  EphemerisTable table;
  table.Cells = {{"GMT +0:00\r\nTropical", "=Star\r\nLong", "Day"}, {"1 Jan 2025", "10", "Wed"}, {"", "", ""}};
  table.Alignment = {0, 0, 2};
  const std::string csv = EphemerisExportText(table, true, "v9.0");
  EXPECT_EQ(csv.rfind("Output from Halcyra v9.0,,\r\n", 0), 0u);
  EXPECT_NE(csv.find("\"GMT +0:00 Tropical\",,\r\n"), std::string::npos);
  // A header from a user's file cannot become a spreadsheet formula; its line break becomes blanks
  // (each character below a blank is one), so that the cell stays on its line.
  EXPECT_NE(csv.find("\"'=Star  Long\""), std::string::npos);
  EXPECT_NE(csv.find("\"1 Jan 2025\", \"10\", \"Wed\"\r\n"), std::string::npos);
  // The empty last row writes no line.
  EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
  EXPECT_EQ(csv.find("\"\", \"\", \"\""), std::string::npos);

  const std::string asc = EphemerisExportText(table, false, "v9.0");
  EXPECT_EQ(asc.find("Output from"), std::string::npos);
  EXPECT_EQ(asc.rfind("\"GMT +0:00 Tropical\", \"=Star Long\", \"Day\"\r\n", 0), 0u);

  table.DecimalNotation = true;
  EXPECT_NE(EphemerisExportText(table, false, "").find("1 Jan 2025, 10, Wed\r\n"), std::string::npos);

  EXPECT_TRUE(IsCsvExportPath("/tmp/a.b/Ephem.csv"));
  EXPECT_FALSE(IsCsvExportPath("/tmp/Ephem.CSV"));  // the extension is compared exactly
  EXPECT_FALSE(IsCsvExportPath("/tmp/x.csv/Ephem"));
  EXPECT_TRUE(IsBlankText(" \t\",, "));
  EXPECT_FALSE(IsBlankText(" a "));
}

// The station marks are one-byte glyph codes in the cells; both files get their plain letters.
TEST(EphemerisExportTest, StationMarksArePlainText) {
  Glyphs().InitAll();
  EphemerisTable table;
  table.Cells = {{"GMT", "Mercury"}, {"1 Jan 2025", "13°Ge12' " + Glyphs().Retrograde()},
                 {"2 Jan 2025", "13°Ge02' " + Glyphs().Direct()}};
  for (const bool csv : {false, true}) {
    const std::string text = EphemerisExportText(table, csv, "v9.0");
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;
    EXPECT_NE(text.find("12' R\""), std::string::npos) << text;
    EXPECT_NE(text.find("02' D\""), std::string::npos) << text;
  }
}

TEST(EphemerisPrintTest, BandsRepeatColumnZeroAndPagesCountEveryRow) {
  // Column 0 is 30 wide; a page of 100 takes columns of 20 three at a time.
  const std::vector<double> widths{30, 20, 20, 20, 20, 20, 90};
  const auto bands = EphemerisBands(widths, 100);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].First, 1);
  EXPECT_EQ(bands[0].Last, 3);
  EXPECT_EQ(bands[0].Width, 90);
  EXPECT_EQ(bands[1].First, 4);
  EXPECT_EQ(bands[1].Last, 5);
  // A column wider than the page forms a band of its own.
  EXPECT_EQ(bands[2].First, 6);
  EXPECT_EQ(bands[2].Last, 6);

  const std::vector<EphemerisBand> one{{1, 3, 90}};
  EXPECT_EQ(EphemerisPageCount(one, 33, 40), 1);  // exactly a page of rows
  EXPECT_EQ(EphemerisPageCount(one, 34, 40), 2);
  EXPECT_EQ(EphemerisPageCount(bands, 10, 40), 1);  // three bands of 10 rows and two blank lines
}

}  // namespace
}  // namespace hy
