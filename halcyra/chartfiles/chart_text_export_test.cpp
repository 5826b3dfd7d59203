// Format names, the event-or-transit test, padding and the chart text export line.
#include <gtest/gtest.h>

#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_events.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/chart_text_export.h"
#include "halcyra/foundation/date_parse.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Covers text shorter and longer than the width. Both functions cut from the right, and only the
// first character of a longer fill is used.
TEST(ChartTextExport, PaddingAndFormatNames) {
  EXPECT_EQ("07", PadLeftTo("7", 2, "0"));
  EXPECT_EQ("ABC", PadRightTo("ABCDE", 3, " "));
  EXPECT_EQ("ABC", PadLeftTo("ABCDE", 3, " "));
  EXPECT_EQ("ab--", PadRightTo("ab", 4, "-x"));
  // One past the highest known format, so it reaches the default branch.
  EXPECT_EQ("Unknown", ChartFormatName(4));
  EXPECT_EQ("HYv6/7", ChartFormatName(3));
  EXPECT_EQ("Zarvex", ChartFormatName(-1));
}

TEST(ChartTextExport, EventOrTransit) {
  ChartRecord r = test::MakeChart("Transits for today", 2024, 1, 1, 0, 0, 0, 0, 0, 0);
  // MakeChart leaves the event type unspecified, so the word in the name decides.
  EXPECT_TRUE(IsEventOrTransitRecord(r));
  // The name still contains "Transits", but an explicit type overrides it.
  r.EventType = EventType::kMale;
  EXPECT_FALSE(IsEventOrTransitRecord(r));
  r.EventType = EventType::kEvent;
  // This name holds neither keyword, so the result can come only from the event type.
  r.Details.Name = "Anything";
  EXPECT_TRUE(IsEventOrTransitRecord(r));
  r.ChartType = ChartType::kTransits;
  r.Method = 5;
  EXPECT_TRUE(IsEventOrTransitRecord(r));
  r.ChartType = ChartType::kSecondaryProgressed;
  // The event type is still kEvent here, yet it is ignored because this chart is not of a moment
  // kind.
  EXPECT_FALSE(IsEventOrTransitRecord(r));
  ResetChartTable();
  ChartTable(3).Record = test::MakeChart("An event", 2024, 1, 1, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(IsEventOrTransitChart(3));
  // Slot 0 is not a valid slot, so the answer is false without a table lookup.
  EXPECT_FALSE(IsEventOrTransitChart(0));
  ResetChartTable();
}

TEST(ChartTextExport, LineColumns) {
  // Expected time and zone for half past midnight's neighbours: the 00 AM hour, noon, and an
  // afternoon hour. The last case has an empty abbreviation, which must still take four blanks.
  struct Case {
    int hour, minute, second;
    float zone;
    const char* abbrev;
    const char* time;
    const char* zone_text;
  } cases[] = {
      {0, 5, 9, 5.5f, "IST", "00:05:09 AM", " IST+05:30"},
      {12, 0, 0, -10.0f, "AEST", "12:00:00 PM", "AEST-10:00"},
      {13, 30, 0, 0.0f, "", "01:30:00 PM", "    +00:00"},
  };
  for (const auto& c : cases) {
    ChartRecord r = test::MakeChart("A name longer than twenty-three", 1999, 7, 4, c.hour, c.minute, c.second,
                                    test::Dms(71, 4, 0), test::Dms(42, 21, 0), c.zone, c.abbrev, "Boston", "USA");
    const std::string line = ChartExportLine(r);
    EXPECT_EQ("A name longer than twen", line.substr(0, 23));
    // The fixed offsets from here on hold because JULY has four letters; another month would move
    // them.
    EXPECT_EQ("JULY 04, 1999", line.substr(23, 13));
    EXPECT_EQ(c.time, line.substr(36, 11));
    EXPECT_EQ(c.zone_text, line.substr(47, 10));
    // Longitude is filled to 9 digits and latitude to 8, each followed by a blank, which makes 19
    // characters.
    EXPECT_EQ("071040000 42210000 ", line.substr(57, 19));
    // Place and country take 11 characters and are padded to 26.
    EXPECT_TRUE(line.ends_with("Boston, USA               ")) << line;
  }
  ChartRecord r = test::MakeChart("x", 1999, 7, 4, 0, 0, 0, 0, 0, 0, "UT",
                                  "A very long place name here", "Country");
  // The place alone has 27 characters, so its last letter is cut and the country disappears
  // entirely.
  EXPECT_TRUE(ChartExportLine(r).ends_with("A very long place name her")) << ChartExportLine(r);
}

TEST(ChartTextExport, MonthComesFromTheProgramsMonthNames) {
  // Month names are global, so they are reset before the test and again after it has changed one.
  ResetDateSettings();
  const ChartRecord r = test::MakeChart("x", 1999, 3, 15, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ("MARCH 15, 1999", ChartExportLine(r).substr(23, 14));
  MonthNames()[2] = "März";  // a language file's names, upper-cased beyond ASCII too
  // The line is still UTF-8 here: the umlaut takes two bytes, so these 13 characters span 14
  // bytes.
  EXPECT_EQ("MÄRZ 15, 1999", ChartExportLine(r).substr(23, 14));
  ResetDateSettings();
}

class ChartTextExportFile : public test::TempHomeTest {};

TEST_F(ChartTextExportFile, EachCallAppendsOneLine) {
  const std::string path = home() + "KeplerExport.txt";
  ChartRecord r = test::MakeChart("One", 2000, 1, 1, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(ExportChartsAsText(r, path));
  r.Details.Name = "Two";
  ASSERT_TRUE(ExportChartsAsText(r, path));
  const std::string text = ReadFile(path);
  EXPECT_EQ(0u, text.find("One"));
  // The line break before the second name shows that the first line was kept and properly ended.
  EXPECT_NE(std::string::npos, text.find("\r\nTwo"));
  EXPECT_TRUE(text.ends_with("\r\n"));
}

TEST(ChartEvents, SortKeepsOrderOfEqualMomentsAndFollowsSelection) {
  auto ev = [](const char* name, int year, const char* memo) {
    return ChartEvent{test::MakeChart(name, year, 1, 1, 0, 0, 0, 0, 0, 0).Details, memo};
  };
  // Two events share 1 January 2000, with "c" ahead of "b"; a sort that did not keep the order of
  // equals could swap them. The negative year must come before all the others.
  EventList list = {ev("c", 2000, "1"), ev("a", 1990, ""), ev("b", 2000, "2"), ev("d", -50, "")};
  int selected = 3;  // "b"
  SortEventsByDate(list, selected);
  ASSERT_EQ(4u, list.size());
  EXPECT_EQ("d", list[0].Details.Name);
  EXPECT_EQ("a", list[1].Details.Name);
  EXPECT_EQ("c", list[2].Details.Name);
  EXPECT_EQ("b", list[3].Details.Name);
  // The selection counts from 1 and follows its event: "b" moves from third to fourth place.
  EXPECT_EQ(4, selected);
  EventList other = list;
  EXPECT_TRUE(EventListsEqual(list, other));
  // A different memo alone is enough to make two lists unequal.
  other[2].Memo = "changed";
  EXPECT_FALSE(EventListsEqual(list, other));
  EXPECT_TRUE(EventListsEqual({}, {}));
  ChartEvent wedding = ev("  Wedding  ", 2000, "");
  // The title contains a month name, so changes left by another test must not show up in it.
  ResetDateSettings();
  EXPECT_EQ("1 Jan 2000\tWedding", EventTitle(wedding, "\t"));
  // A date typed Old Style is shown as typed, with its mark (Julian 22 December 1699 is Gregorian
  // 1 January 1700).
  ChartEvent old_style = ev("Treaty", 1700, "");
  // This flag makes the title go back ten days from the stored Gregorian date and add the OS mark.
  old_style.Details.CalendarFlag = 2;
  EXPECT_EQ("22 Dec 1699 OS - Treaty", EventTitle(old_style, " - "));
}

}  // namespace
}  // namespace hy
