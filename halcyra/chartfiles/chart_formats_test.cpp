// Round trips of charts, comments and life events through every chart-file format.
#include <gtest/gtest.h>

#include <cmath>

#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_file_convert.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/chart_text_export.h"
#include "halcyra/chartfiles/legacy_chart_records.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

using test::Dms;
using test::MakeChart;

ChartEvent MakeEvent(const std::string& name, int year, int month, int day, const std::string& memo) {
  ChartEvent e;
  e.Details = MakeChart(name, year, month, day, 10, 20, 30, 1.5f, 50.25f, 0.0f, "GMT", "Paris", "France").Details;
  e.Memo = memo;
  return e;
}

// Charts chosen to reach every edge a format has: BC years, both sides of the 1582 switch, the
// 12-hour clock's edges, east and south coordinates, long names and multi-line comments.
std::vector<ChartListEntry> SampleCharts() {
  std::vector<ChartListEntry> charts(7);
  charts[0].Record = MakeChart("Ada Lovelace", 1815, 12, 10, 13, 0, 0, Dms(0, 7, 39), Dms(51, 30, 26), 0.0f, "GMT",
                               "London", "England");
  charts[0].Comments = std::string(60, 'x') + " first chart comment, longer than two chunks";
  // The second event has an empty memo, so the stored form with length 0 and no memo bytes is
  // covered too.
  charts[0].Events = {MakeEvent("Wedding", 1835, 7, 8, "St George's, Hanover Square"),
                      MakeEvent("Notes published", 1843, 9, 1, "")};
  // Years are counted astronomically, with a year 0, so -43 is 44 BC. Longitudes and zone hours
  // are positive to the west, which makes Rome negative in both.
  charts[1].Record = MakeChart("Ides of March", -43, 3, 15, 11, 30, 15, -Dms(12, 29, 0), Dms(41, 54, 0), -1.0f, "LMT",
                               "Rome", "Italy");
  charts[2].Record = MakeChart("First Gregorian day", 1582, 10, 15, 6, 5, 4, -Dms(151, 12, 30), -Dms(33, 52, 0),
                               -10.0f, "AEST", "Sydney", "Australia");
  charts[2].Comments = "Line one\r\nLine two";
  // 4 October 1582 was directly followed by 15 October, the date of the chart before this one, so
  // the two stand on either side of the calendar switch.
  charts[3].Record = MakeChart("Last Julian day", 1582, 10, 4, 23, 59, 59, Dms(73, 0, 0), Dms(40, 0, 0), 5.5f, "IST");
  charts[4].Record = MakeChart("Noon chart", 1590, 3, 11, 12, 0, 0, Dms(3, 0, 1), Dms(2, 0, 2), 5.5f, "IST");
  charts[5].Record = MakeChart("Half past midnight", 1599, 12, 31, 0, 30, 0, Dms(179, 59, 59), Dms(89, 59, 59), 0.0f);
  // The name has 51 characters, one more than the longest name limit checked below (50), so it is
  // cut in every format.
  charts[6].Record = MakeChart("A name that is longer than thirty characters in all", 2024, 2, 29, 19, 45, 30,
                               -Dms(2, 20, 0), Dms(48, 51, 0), -1.0f, "CET", "Paris", "France");
  charts[6].Record.EventType = EventType::kFemale;
  charts[6].Record.Rating = "AA";
  charts[6].Record.Source = "Birth certificate";
  charts[6].Record.SVP = 335.5f;
  charts[6].Record.Details.CalendarFlag = 1;
  return charts;
}

// A subsidiary chart, kept only by the formats that hold its method fields.
ChartListEntry SubsidiaryChart() {
  // Gives the method, base details, type parameters, harmonic and rate distinct values, so that a
  // field lost or swapped in storage shows up in the whole-record comparison.
  ChartListEntry c;
  c.Record = MakeChart("Progressed", 1990, 6, 1, 8, 0, 0, Dms(74, 0, 0), Dms(40, 43, 0), 5.0f, "EST");
  c.Record.ChartType = ChartType::kSecondaryProgressed;
  c.Record.Method = 8;
  c.Record.BaseDetails = MakeChart("Radix", 1960, 1, 2, 3, 4, 5, 1.0f, 2.0f, 3.0f).Details;
  c.Record.TypeValue = -1;
  c.Record.TypeParam1 = 1;
  c.Record.TypeParam2 = 2;
  c.Record.TypeParam3 = 3;
  c.Record.Options = ChartOption::kConverse;
  c.Record.Harmonic = 5;
  c.Record.Rate = 1.0027379;
  c.Comments = "Subsidiary comment";
  return c;
}

// The Zarvex extension decides the format when a file is opened. For the others the file's first
// bytes decide, and the extension only gives the test a fitting name.
const char* Extension(int format) {
  switch (format) {
    case ChartFileFormat::kZarvex: return ".zvx";
    case ChartFileFormat::kV34: return ".cht";
    case ChartFileFormat::kV5: return ".dat";
    default: return ".HYcht";
  }
}

std::string Cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }
// Stored names come back without trailing blanks, so an expected text that was cut just after a
// word has to lose its blank as well.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// What a format keeps of a chart, field for field.
void ExpectSameChart(int format, const ChartListEntry& want, const ChartListEntry& got, int n) {
  // Names the format and chart in each failure message, since the same checks run for many charts
  // in a loop.
  SCOPED_TRACE("format " + std::to_string(format) + ", chart " + std::to_string(n) + " (" + want.Record.Details.Name + ")");
  const auto& w = want.Record;
  const auto& g = got.Record;
  if (format == ChartFileFormat::kV5 || format == ChartFileFormat::kCurrent) {
    ChartRecord expected = w;
    // The link to the comment is given out when the file is written, so the sample cannot know it.
    // It is taken from the chart read back, and the comment text itself is compared further down.
    expected.CommentRecord = g.CommentRecord;
    expected.Details.Name = TrimRight(Cut(w.Details.Name, 50));
    EXPECT_EQ(expected, g);
  } else {
    const bool zarvex = format == ChartFileFormat::kZarvex;
    // Cut first, then trimmed. The 51-character sample name becomes "A name that is longer th" at
    // 24 characters and "A name that is longer than thi" at 30.
    EXPECT_EQ(TrimRight(Cut(w.Details.Name, zarvex ? 24 : 30)), g.Details.Name);
    EXPECT_EQ(w.Details.Moment, g.Details.Moment);
    EXPECT_EQ(w.Details.Zone.ZoneHours, g.Details.Zone.ZoneHours);
    EXPECT_EQ(Cut(w.Details.Zone.ZoneAbbrev, zarvex ? 4 : 5), g.Details.Zone.ZoneAbbrev);
    // These formats do not give back the exact float. The tolerance is still far below one second
    // of arc, about 0.00028 degrees, so a lost second fails the test.
    EXPECT_NEAR(w.Details.Longitude, g.Details.Longitude, 1e-5);
    EXPECT_NEAR(w.Details.Latitude, g.Details.Latitude, 1e-5);
    EXPECT_EQ(w.HouseSystem, g.HouseSystem);
    EXPECT_EQ(w.ChartType, g.ChartType);
    EXPECT_EQ(w.Method, g.Method);
    if (zarvex) {
      // The place field holds place and country together, cut to 20 characters.
      std::string joined = w.Details.Place + " " + w.Details.Country;
      // With both parts empty the joined text is a single blank, which the trim removes to match
      // an empty place.
      EXPECT_EQ(TrimRight(Cut(joined, 20)), g.Details.Place);
    } else {
      EXPECT_EQ(w.Details.Place, g.Details.Place);
      EXPECT_EQ(w.Details.Country, g.Details.Country);
      EXPECT_EQ(w.SVP, g.SVP);
      EXPECT_EQ(w.Zodiac, g.Zodiac);
      EXPECT_EQ(w.Coordinates, g.Coordinates);
    }
  }
  // Zarvex files are expected to bring back no comment, and formats other than the current one no
  // events. The check is for emptiness, so stray data read from elsewhere would fail too.
  EXPECT_EQ(format == ChartFileFormat::kZarvex ? std::string() : want.Comments, got.Comments);
  EXPECT_EQ(format == ChartFileFormat::kCurrent ? want.Events : EventList{}, got.Events);
}

// Runs each test once per writable format, in a temporary home folder. The open chart files are
// state shared by the whole process, so they are reset before and after each test to keep one
// format's run from reaching the next.
class ChartFormatRoundTrip : public test::TempHomeTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetOpenChartFiles();
  }
  void TearDown() override {
    ResetOpenChartFiles();
    TempHomeTest::TearDown();
  }
  std::string PathFor(int format) { return home() + "Family" + Extension(format); }
};

TEST_P(ChartFormatRoundTrip, SavedFileReadsBackFieldForField) {
  const int format = GetParam();
  OpenChartFileEntry entry;
  entry.Header.Description = "Round trip";
  entry.Charts = SampleCharts();
  // The two formats left out do not hold the method fields, so a subsidiary chart could not come
  // back from them unchanged.
  if (format != ChartFileFormat::kZarvex && format != ChartFileFormat::kV34) entry.Charts.push_back(SubsidiaryChart());
  const std::string path = PathFor(format);
  ASSERT_TRUE(SaveChartFile(path, format, entry));
  // No "~" file may be left beside the chart file once the save has succeeded.
  EXPECT_FALSE(ChartFileExists(path + "~"));

  OpenChartFileEntry back;
  ASSERT_TRUE(ReadWholeChartFile(path, back));
  // Relies on ReadWholeChartFile leaving the format of the file it read in the shared setting,
  // even though the file is closed by now.
  EXPECT_EQ(format, CurrentFileFormat());
  EXPECT_EQ("Round trip", back.Header.Description);
  ASSERT_EQ(entry.Charts.size(), back.Charts.size());
  const auto want = format == ChartFileFormat::kZarvex || format == ChartFileFormat::kV34 ? SampleCharts() : entry.Charts;
  for (std::size_t i = 0; i < back.Charts.size(); ++i) {
    ExpectSameChart(format, i < want.size() ? want[i] : SubsidiaryChart(), back.Charts[i], static_cast<int>(i + 1));
  }
  // The Zarvex writer calculates each chart, and the engine may say so (polar houses).
  if (format != ChartFileFormat::kZarvex) {
    // A message shown to the user during a plain save and load counts as a failure, and its text
    // is put into the test's output.
    for (const auto& m : messages().shown) ADD_FAILURE() << m.title << ": " << m.prompt;
  }
}

// The way the program appends a chart: open, write the record, its comment and its events, close.
TEST_P(ChartFormatRoundTrip, AppendedChartsReadBackFieldForField) {
  const int format = GetParam();
  const std::string path = PathFor(format);
  ASSERT_TRUE(CreateChartFile(path, format, "Appended"));
  const auto charts = SampleCharts();
  const std::string comments = PathWithoutExtension(path) + ".chm";
  for (const auto& chart : charts) {
    // The file is opened anew for each chart, so the count comes from what earlier rounds really
    // wrote. In the third round it is 2 and the new chart goes to position 3.
    int count = 0;
    int handle = OpenChartFile(path, count);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(format, CurrentFileFormat());
    ChartRecord r = chart.Record;
    const int n = count + 1;
    std::int32_t link = 0;
    if (!chart.Comments.empty()) {
      if (format == ChartFileFormat::kCurrent) link = n;
      // In the current format the comment lives in the chart file under the chart's number, so the
      // record is written first to give it a place. The other formats write the comment to the
      // ".chm" file before any record exists.
      if (format == ChartFileFormat::kCurrent) ASSERT_TRUE(WriteChartRecord(format, handle, n, r));
      ASSERT_TRUE(WriteChartComments(format, format == ChartFileFormat::kCurrent ? path : comments, link, chart.Comments));
      // Without this link the comment would be in the file but not read back, since
      // ReadWholeChartFile asks for comments only when CommentRecord is above 0.
      r.CommentRecord = link;
    }
    // For the current format this is the second write of a commented chart's record at the same
    // position, now with its link. The count must not grow by it, which the size check at the end
    // confirms.
    ASSERT_TRUE(WriteChartRecord(format, handle, n, r));
    ASSERT_TRUE(WriteChartEvents(format, handle, n, chart.Events));
    CloseChartFile(format, handle);
    // Closing also sets the caller's handle to 0, so it cannot be used again by mistake.
    EXPECT_EQ(0, handle);
  }
  OpenChartFileEntry back;
  ASSERT_TRUE(ReadWholeChartFile(path, back));
  EXPECT_EQ("Appended", back.Header.Description);
  ASSERT_EQ(charts.size(), back.Charts.size());
  for (std::size_t i = 0; i < charts.size(); ++i) ExpectSameChart(format, charts[i], back.Charts[i], static_cast<int>(i + 1));
}

// Test names may hold only letters, digits and underscores. Zarvex is format -1, and the minus
// sign of "Format-1" would not be allowed, so it gets a name in words.
INSTANTIATE_TEST_SUITE_P(AllWritableFormats, ChartFormatRoundTrip,
                         ::testing::Values(ChartFileFormat::kZarvex, ChartFileFormat::kV34, ChartFileFormat::kV5,
                                           ChartFileFormat::kCurrent),
                         [](const auto& info) { return ChartFormatName(info.param) == "Zarvex" ? std::string("Zarvex")
                                                       : "Format" + std::to_string(info.param); });

class ChartFileConversion : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetOpenChartFiles();
  }
  void TearDown() override {
    ResetOpenChartFiles();
    TempHomeTest::TearDown();
  }
};

TEST_F(ChartFileConversion, OlderFormatsConvertToCurrentWithNothingLostAndTheOriginalKept) {
  for (int format : {ChartFileFormat::kV34, ChartFileFormat::kV5, ChartFileFormat::kZarvex}) {
    SCOPED_TRACE(ChartFormatName(format));
    // Adding 1 keeps the minus sign out of the file name: Zarvex, format -1, becomes "Old0".
    const std::string path = home() + "Old" + std::to_string(format + 1) + Extension(format);
    OpenChartFileEntry entry;
    entry.Header.Description = "Older file";
    entry.Charts = SampleCharts();
    ASSERT_TRUE(SaveChartFile(path, format, entry));
    const std::string original = ReadFile(path);
    const std::string comments = PathWithoutExtension(path) + ".chm";
    // Stays empty when the format wrote no comments file, and the comparison after the conversion
    // is then skipped.
    const std::string original_comments = ChartFileExists(comments) ? ReadFile(comments) : std::string();

    OpenChartFileEntry before;
    // The older file as read is the measure, not the samples, because saving in an older format
    // has already cut names and dropped fields. The conversion itself must lose nothing more.
    ASSERT_TRUE(ReadWholeChartFile(path, before));
    // A Zarvex file is known by its extension, so it converts to a file of its own.
    const std::string target = format == ChartFileFormat::kZarvex ? PathWithoutExtension(path) + ".HYcht" : path;
    ASSERT_TRUE(ConvertChartFile(path, target, ChartFileFormat::kCurrent));

    // The original stays whole beside the converted file, its comments file untouched.
    EXPECT_EQ(original, ReadFile(target == path ? path + ".bak" : path));
    if (!original_comments.empty()) EXPECT_EQ(original_comments, ReadFile(comments));
    OpenChartFileEntry after;
    ASSERT_TRUE(ReadWholeChartFile(target, after));
    EXPECT_EQ(ChartFileFormat::kCurrent, CurrentFileFormat());
    EXPECT_EQ("Older file", after.Header.Description);
    ASSERT_EQ(before.Charts.size(), after.Charts.size());
    for (std::size_t i = 0; i < before.Charts.size(); ++i) {
      ChartRecord expected = before.Charts[i].Record;
      // In the current format each record links to its own position, so the first chart carries 1
      // and the seventh 7, whether or not it has a comment.
      expected.CommentRecord = static_cast<std::int32_t>(i + 1);
      EXPECT_EQ(expected, after.Charts[i].Record);
      EXPECT_EQ(before.Charts[i].Comments, after.Charts[i].Comments);
    }
  }
}

// Format 0 is only read: records are built here as the oldest program wrote them.
TEST_F(ChartFileConversion, OldestFormatReadsItsCoordinateForms) {
  V12ChartRecord a;
  a.Name = "Oldest";
  // 0x0101 is 257; its low byte is 1, the chart type expected below.
  a.ChartType = 0x0101;  // only the low byte counts
  a.Method = 1;
  a.Place = "Greenwich";
  a.Country = "England";
  a.ZoneHours = 0;
  a.ZoneAbbrev = "GMT";
  a.Day = 2;
  a.Month = 3;
  a.Year = -100;
  a.Hour = 4;
  a.Minute = 5;
  a.Second = 6;
  a.LonDegrees = 2;
  a.LonMinutes = 30;
  // -1 marks east, so 2 degrees 30 minutes is read as -2.5 in the program's west-positive
  // longitudes.
  a.EastFlag = -1;
  a.LatDegrees = 51;
  a.LatMinutes = 28;
  a.NorthFlag = -1;
  a.HouseSystem = 5;
  a.Zodiac = 1;
  a.Coordinates = 0;
  V12ChartRecord b = a;
  // 3015 stands for 30 minutes 15 seconds, so the longitude is 2 + 30/60 + 15/3600, about 2.504
  // degrees, and negative because the east flag is copied from the first record.
  b.LonMinutes = 3015;  // minutes x 100 + seconds
  b.Coordinates = 1;
  b.NorthFlag = 1;  // anything but -1 is south
  // The eight extra bytes are too few for a record, so the count must stay at 2.
  const std::string path = WriteFile("ancient.dat", EncodeV12Record(a) + EncodeV12Record(b) + "trailing");
  int count = 0;
  int handle = OpenChartFile(path, count);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(ChartFileFormat::kV12, CurrentFileFormat());
  EXPECT_EQ(2, count);
  EXPECT_EQ("HYv1/2", ReadChartFileDescription(ChartFileFormat::kV12, handle));
  ChartRecord r;
  ASSERT_TRUE(ReadChartRecord(ChartFileFormat::kV12, handle, 1, r));
  EXPECT_EQ(1, r.ChartType);
  EXPECT_FLOAT_EQ(-2.5f, r.Details.Longitude);
  EXPECT_NEAR(51 + 28 / 60.0, r.Details.Latitude, 1e-5);
  EXPECT_EQ(-100, r.Details.Moment.Year);
  EXPECT_EQ("Greenwich", r.Details.Place);
  // The record stores 0 here and the reader gives 1, so the stored number is not passed on as it
  // stands.
  EXPECT_EQ(1, r.Coordinates);
  ASSERT_TRUE(ReadChartRecord(ChartFileFormat::kV12, handle, 2, r));
  EXPECT_NEAR(-(2 + 30 / 60.0 + 15 / 3600.0), r.Details.Longitude, 1e-6);
  EXPECT_LT(r.Details.Latitude, 0);
  // Position 3 is just past the last whole record; the trailing bytes must not be taken for a
  // chart.
  EXPECT_FALSE(ReadChartRecord(ChartFileFormat::kV12, handle, 3, r));
  // Position 3 is where a chart would be appended, but this format cannot be written.
  EXPECT_FALSE(WriteChartRecord(ChartFileFormat::kV12, handle, 3, r));
  CloseChartFile(ChartFileFormat::kV12, handle);

  // Converting keeps both charts; a save in the oldest format is refused and changes nothing.
  const std::string original = ReadFile(path);
  OpenChartFileEntry entry;
  ASSERT_TRUE(ReadWholeChartFile(path, entry));
  EXPECT_FALSE(SaveChartFile(path, ChartFileFormat::kV12, entry));
  EXPECT_EQ(original, ReadFile(path));
  // Source and target are the same name, so the old bytes must move to the ".bak" file checked
  // next.
  ASSERT_TRUE(ConvertChartFile(path, path, ChartFileFormat::kCurrent));
  EXPECT_EQ(original, ReadFile(path + ".bak"));
  OpenChartFileEntry after;
  ASSERT_TRUE(ReadWholeChartFile(path, after));
  ASSERT_EQ(2u, after.Charts.size());
  // Only the details are compared, since the conversion gives the record a new comment link.
  EXPECT_EQ(entry.Charts[1].Record.Details, after.Charts[1].Record.Details);
}

// Formats are told by the first Integer, never by the extension, except the Zarvex extension.
TEST_F(ChartFileConversion, FormatDetectionAndChartCounts) {
  struct Case {
    std::string name;
    std::string head;
    int format;
  };
  // The two-byte heads are built with an explicit length, because a zero byte would otherwise end
  // the text early. A first Integer of 0 or 4, or a head of a single byte, falls back to format 0,
  // while the Zarvex extension wins in any letter case and even with no bytes at all.
  const std::vector<Case> cases = {
      {"a.HYcht", std::string("\x00\x00", 2), 0}, {"a.HYcht", std::string("\x04\x00", 2), 0},
      {"a.dat", std::string("\x03\x00", 2), 3},   {"a.HYcht", std::string("\x01\x00", 2), 1},
      {"a.xyz", std::string("\x02\x00", 2), 2},   {"a.ZVX", std::string("\x03\x00", 2), -1},
      {"a.ZvX", "", -1},                          {"a.dat", "A", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.format, DetectChartFileFormat(c.name, c.head, false)) << c.name;
  // The last argument forces Zarvex against both the extension and a first Integer that says 3.
  EXPECT_EQ(-1, DetectChartFileFormat("a.HYcht", std::string("\x03\x00", 2), true));
  // Sizes too small for a chart give 0, not an error or a negative count.
  EXPECT_EQ(0, ChartCountForSize(ChartFileFormat::kV34, 82));
  EXPECT_EQ(0, ChartCountForSize(ChartFileFormat::kV5, 291));
  EXPECT_EQ(1, ChartCountForSize(ChartFileFormat::kV5, 584));
  EXPECT_EQ(0, ChartCountForSize(ChartFileFormat::kZarvex, 80));
  EXPECT_EQ(1, ChartCountForSize(ChartFileFormat::kZarvex, 512));
  // A part of a record is not counted: 512 and 895 bytes both give one chart.
  EXPECT_EQ(1, ChartCountForSize(ChartFileFormat::kZarvex, 895));
  EXPECT_EQ(2, ChartCountForSize(ChartFileFormat::kV12, 230));
}

}  // namespace
}  // namespace hy
