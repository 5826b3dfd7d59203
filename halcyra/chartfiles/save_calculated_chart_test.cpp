/*
 * Saves calculated charts to real chart files in a temporary home folder and reads them back. A
 * fixture test puts a chart into a list slot with PutChart, saves it through SaveChartToFile, then
 * checks the slot's file name, record number and saved mark or opens the file again. Message boxes
 * are recorded by messages(), which also hands out queued answers. The chart table, open files,
 * hooks and saving state are program-wide, so the fixture resets them on both sides of a test. The
 * date key test at the end needs none of this.
 */
#include "halcyra/chartfiles/save_calculated_chart.h"

#include <gtest/gtest.h>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Gives a test an existing charts folder, an empty chart table and default saving state. The
// folders must be set up before the folder is made, and the base class provides the temporary home
// they lie in.
class SaveCalculatedChartTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderCharts));
    ResetChartTable();
    ResetOpenChartFiles();
    ResetChartSaving();
    // With no hook set the file dialog counts as cancelled, so a test that passes ask_for_file
    // must install choose_file itself.
    ChartSavingHooks() = {};
  }
  void TearDown() override {
    // Switched off first, so that a test which ends early cannot leave the simulated write failure
    // armed for the next one.
    chartfiles_testing::CrashAtAtomicWrite(0);
    ChartSavingHooks() = {};
    ResetChartSaving();
    ResetOpenChartFiles();
    ResetChartTable();
    ResetFolderTable();
    TempHomeTest::TearDown();
  }

  // A calculated chart in list slot `slot`, made current.
  ChartRecord PutChart(int slot, const std::string& name, int type = 1, int method = 1) {
    ChartRecord r = test::MakeChart(name, 1990, 6, 15, 14, 30, 0, 71.06f, 42.36f, 4.0f);
    r.ChartType = static_cast<std::uint8_t>(type);
    r.Method = static_cast<std::uint8_t>(method);
    ChartTable(slot).Record = r;
    ChartTable(slot).ChartId = static_cast<std::int16_t>(slot);
    SlotComments(slot) = "Comment of " + name;
    ChartEvent e;
    e.Details = r.Details;
    e.Details.Name = "Wedding";
    e.Memo = "memo";
    // The chart gets one life event, so an older-format file refuses it unless the test clears
    // SlotEvents first.
    SlotEvents(slot) = {e};
    CurrentChart() = slot;
    return r;
  }

  // The name is joined on directly, so the folder path has to end with its separator.
  std::string Path(const std::string& name) { return FolderPath(kFolderCharts) + name; }
};

TEST_F(SaveCalculatedChartTest, AppendsAndReadsBackWithCommentsAndEvents) {
  const ChartRecord first = PutChart(1, "Ann");
  ASSERT_TRUE(SaveChartToFile(false, false));
  const std::string file = CurrentChartFilePath();
  EXPECT_EQ(file, Path("My Family.HYcht"));
  EXPECT_TRUE(ChartTable(1).Saved);
  EXPECT_EQ(ChartTable(1).FileName, file);
  EXPECT_EQ(ChartTable(1).RecordNumber, 1);
  EXPECT_TRUE(ChartSaving().ChartListChanged);

  PutChart(2, "Bob");
  ASSERT_TRUE(SaveChartToFile(false, false));
  EXPECT_EQ(ChartTable(2).RecordNumber, 2);

  ChartRecord read;
  std::string comments;
  EventList events;
  int status = -1;
  ReadChartFromFile(file, 1, read, comments, events, status);
  ASSERT_EQ(status, 0);
  ChartRecord expected = first;
  // Saving gave the stored record a link to its comment, the first one in the file. The chart
  // built in memory has no such link, so it is set here before the whole records are compared.
  expected.CommentRecord = 1;
  EXPECT_EQ(read, expected);
  EXPECT_EQ(comments, "Comment of Ann");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Memo, "memo");

  // The file holds two charts, so record 9 cannot be read: the status turns to -1 and the error is
  // reported.
  ReadChartFromFile(file, 9, read, comments, events, status);
  EXPECT_EQ(status, -1);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_NE(messages().shown.back().prompt.find("Error whilst attempting to read chart file: "), std::string::npos);
}

TEST_F(SaveCalculatedChartTest, AlreadySavedQuestionOnlyForASingleManualSave) {
  PutChart(1, "Ann");
  ASSERT_TRUE(SaveChartToFile(false, false));  // automatic: no question
  EXPECT_TRUE(messages().shown.empty());
  std::string chosen = Path("Other.HYcht");
  // The lambda holds chosen by reference, so changing the variable later changes what the dialog
  // returns.
  ChartSavingHooks().choose_file = [&](const std::string&, const std::string&) { return chosen; };

  // Only one answer is queued. The first save uses it up as Cancel, and the next one gets the
  // default answer, OK.
  messages().QueueAnswer(kIdCancel);
  EXPECT_FALSE(SaveChartToFile(true, false));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt, "This chart is already saved. Do you wish to save another copy?");
  EXPECT_EQ(messages().shown[0].style, 33);  // a question answered OK or Cancel
  EXPECT_EQ(messages().shown[0].title, "Save Chart To Disk");
  EXPECT_EQ(ChartTable(1).FileName, CurrentChartFilePath());

  EXPECT_TRUE(SaveChartToFile(true, false));  // OK this time (default answer)
  EXPECT_EQ(ChartTable(1).FileName, chosen);
  EXPECT_EQ(ChartSaving().MultiSaveFile, chosen);

  // Several selected charts: later ones follow the first one's file without asking.
  messages().shown.clear();
  ChartSaving().SavingSeveralCharts = true;
  PutChart(2, "Bob");
  chosen.clear();  // a second dialog would cancel
  EXPECT_TRUE(SaveChartToFile(false, false));
  EXPECT_EQ(ChartTable(2).FileName, Path("Other.HYcht"));
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(SaveCalculatedChartTest, ReplaceWritesOverTheEditedRecordOfItsOwnFile) {
  PutChart(1, "Ann");
  ASSERT_TRUE(SaveChartToFile(false, false));
  PutChart(2, "Bob");
  ASSERT_TRUE(SaveChartToFile(false, false));

  // The edited chart came from another file: that file is changed, the current one is not.
  const std::string other = Path("Clients.HYcht");
  ASSERT_TRUE(CreateChartFile(other, ChartFileFormat::kCurrent, ""));
  PutChart(3, "Cy");
  ChartSaving().EditRecordFile = other;
  ChartSaving().EditRecord = 1;
  ASSERT_TRUE(SaveChartToFile(false, false));  // not replacing: goes to the current file
  EXPECT_EQ(ChartTable(3).FileName, CurrentChartFilePath());
  ChartRecord edited = PutChart(4, "Cy edited");
  // Emptied so that the later read of record 2 shows whether Bob's old comment is really gone.
  SlotComments(4).clear();
  // Clients.HYcht has no charts yet, so record 1 lies beyond its count: the chart is appended and
  // becomes record 1.
  ASSERT_TRUE(SaveChartToFile(false, true));
  EXPECT_EQ(ChartTable(4).FileName, other);
  EXPECT_EQ(ChartTable(4).RecordNumber, 1);

  int count = 0;
  int h = OpenChartFile(CurrentChartFilePath(), count);
  // Ann, Bob and the unedited Cy; the replacing save went to the other file and adds nothing here.
  EXPECT_EQ(count, 3);
  ChartRecord r;
  ASSERT_TRUE(ReadChartRecord(CurrentFileFormat(), h, 1, r));
  EXPECT_EQ(r.Details.Name, "Ann");
  CloseChartFile(ChartFileFormat::kCurrent, h);

  // In the current file: record 2 replaced, with its old comment released; a record beyond the
  // count is appended.
  ChartSaving().EditRecordFile.clear();
  ChartSaving().EditRecord = 2;
  ASSERT_TRUE(SaveChartToFile(false, true));
  // The count is 3, so record 40 is appended as record 4, while the replacement before it left the
  // count alone.
  ChartSaving().EditRecord = 40;
  ASSERT_TRUE(SaveChartToFile(false, true));
  EXPECT_EQ(ChartTable(4).RecordNumber, 4);
  std::string comments;
  EventList events;
  int status = -1;
  ReadChartFromFile(CurrentChartFilePath(), 2, r, comments, events, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(r.Details.Name, "Cy edited");
  EXPECT_EQ(comments, "");
  h = OpenChartFile(CurrentChartFilePath(), count);
  EXPECT_EQ(count, 4);
  CloseChartFile(ChartFileFormat::kCurrent, h);
  (void)edited;
}

TEST_F(SaveCalculatedChartTest, OlderFormatsRefuseWhatTheyCannotHold) {
  const std::string v34 = Path("Old.cht");
  ASSERT_TRUE(CreateChartFile(v34, ChartFileFormat::kV34, "old"));
  ChartSavingHooks().choose_file = [&](const std::string&, const std::string&) { return v34; };
  PutChart(1, "Natal");
  SlotEvents(1).clear();  // the older formats have no room for life events
  EXPECT_TRUE(SaveChartToFile(true, false));
  EXPECT_EQ(ChartTable(1).FileName, v34);
  ChartRecord read;
  std::string comments;
  EventList events;
  int status = -1;
  ReadChartFromFile(v34, 1, read, comments, events, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(comments, "Comment of Natal");

  struct Case {
    std::string file;
    int type, method;
    const char* prompt;
    const char* title;
  };
  // One row for each reason to refuse. The first chart also has a life event, yet its message is
  // about subsidiary charts, so that check comes before the one for events. The second is refused
  // although its file is of the current format.
  const Case cases[] = {
      {v34, 2, 1, "The selected file is not a valid chart file for saving subsidiary charts.", "Invalid Chart File"},
      {Path("New.HYcht"), 5, 3, "The selected chart is not a savable chart.", "Unsavable Chart"},
      {v34, 1, 1,
       "Chart files of this format cannot hold life events. Save the chart to a Halcyra chart file (.HYcht) to keep "
       "its events.",
       "Save Chart To Disk"},
  };
  for (const Case& c : cases) {
    messages().shown.clear();
    ChartSavingHooks().choose_file = [&](const std::string&, const std::string&) { return c.file; };
    PutChart(2, "Derived", c.type, c.method);
    EXPECT_FALSE(SaveChartToFile(true, false)) << c.type << "/" << c.method;
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].prompt, c.prompt);
    EXPECT_EQ(messages().shown[0].title, c.title);
    EXPECT_EQ(messages().shown[0].style, 16);
    EXPECT_FALSE(ChartTable(2).Saved);
  }
  // A progressed chart goes into a current-format file.
  ChartSavingHooks().choose_file = [&](const std::string&, const std::string&) { return Path("New.HYcht"); };
  PutChart(2, "Progressed", 2, 1);
  EXPECT_TRUE(SaveChartToFile(true, false));
}

TEST_F(SaveCalculatedChartTest, WriteErrorIsReportedAndTheChartStaysUnsaved) {
  PutChart(1, "Ann");
  ASSERT_TRUE(SaveChartToFile(false, false));  // the file exists
  PutChart(2, "Bob");
  // Ann's save has already made the file, so the simulated failure hits the writing of Bob's chart
  // and not the creation of a file.
  chartfiles_testing::CrashAtAtomicWrite(1);
  EXPECT_FALSE(SaveChartToFile(false, false));
  chartfiles_testing::CrashAtAtomicWrite(0);
  EXPECT_FALSE(ChartTable(2).Saved);
  EXPECT_TRUE(ChartTable(2).FileName.empty());
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Save Chart To Disk");
}

TEST_F(SaveCalculatedChartTest, ReadAppliesOverrides) {
  PutChart(1, "Ann");
  ASSERT_TRUE(SaveChartToFile(false, false));
  CalcOptions().Ayanamsa = ZodiacCode::kLahiri;
  DriverOptions().Coords = 2;
  DriverOptions().HouseSystemSid = HouseSystemCode::kEqual;
  ChartSaving().OverrideZodiac = true;
  ChartSaving().OverrideCoords = true;
  ChartSaving().OverrideHouses = true;
  ChartRecord r;
  std::string comments;
  EventList events;
  int status = -1;
  ReadChartFromFile(CurrentChartFilePath(), 1, r, comments, events, status);
  // Put back before the first ASSERT, which leaves the test on failure and would otherwise pass
  // these settings on to later tests.
  ResetCalcSettings();
  DriverOptions() = DriverSettings{};
  ASSERT_EQ(status, 0);
  EXPECT_EQ(r.Zodiac, ZodiacCode::kLahiri);
  EXPECT_EQ(r.Coordinates, 2);
  EXPECT_EQ(r.HouseSystem, HouseSystemCode::kEqual);
}

TEST(ChartDateKeys, NumbersAndSeconds) {
  DateTimeRecord d;
  d.Year = 5;
  d.Month = 3;
  d.Day = 15;
  DateTimeRecord bc = d;
  bc.Year = -5;
  // Year * 10000 + month * 100 + day: 5 * 10000 + 3 * 100 + 15 = 50315. A negative year makes the
  // whole number negative.
  EXPECT_EQ(DateRecordToNumber(d), 50315);
  EXPECT_EQ(DateRecordToNumber(bc), -50315);
  d.Year = 0;
  // Month and day are still 3 and 15 here: a year of 0 gives 0 whatever they hold.
  EXPECT_EQ(DateRecordToNumber(d), 0);
  const DateTimeRecord zero = DateRecordFromNumber(0);
  EXPECT_EQ(zero.Year, 0);
  EXPECT_EQ(zero.Month, 0);
  EXPECT_EQ(zero.Day, 0);
  // Going back, the sign belongs to the year alone; month and day come out positive.
  const DateTimeRecord back = DateRecordFromNumber(-50315);
  EXPECT_EQ(back.Year, -5);
  EXPECT_EQ(back.Month, 3);
  EXPECT_EQ(back.Day, 15);
  const DateTimeRecord modern = DateRecordFromNumber(20240229);
  EXPECT_EQ(modern.Year, 2024);
  EXPECT_EQ(modern.Month, 2);
  EXPECT_EQ(modern.Day, 29);
  DateTimeRecord t;
  t.Hour = 23;
  t.Minute = 59;
  t.Second = 59;
  // 23 * 3600 + 59 * 60 + 59 = 86399, the last second of a day.
  EXPECT_EQ(SecondsOfDay(t), 86399);
}

}  // namespace
}  // namespace hy
