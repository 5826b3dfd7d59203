#include "halcyra/chartfiles/chart_database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>

#include <algorithm>

#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/chartfiles/chart_file_convert.h"
#include "halcyra/chartfiles/chart_listing.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/legacy_chart_records.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/zarvex_records.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/user_files_setup.h"
#include "platform/message_backend.h"
#include "platform/profile.h"
#include "tests/test_support.h"

namespace hy {
namespace {

const char* const kFirst[] = {"Ada", "Bea", "Cyd", "Dot", "Eli", "Fay", "Gus", "Hal", "Ivy", "Jon"};
const char* const kLast[] = {"Moss", "Lane", "Kirk", "Jude", "Ives", "Hart", "Gray", "Ford", "Ekin", "Dale"};

// Chart i (from 1) of the test files: names, dates and comments that sort differently.
ChartRecord NumberedChart(int i) {
  const int year = 1900 + (i * 37) % 120;
  ChartRecord r = test::MakeChart(std::string(kFirst[i % 10]) + " " + kLast[(i / 10) % 10] + " " + std::to_string(i),
                                  year, 1 + i % 12, 1 + i % 28, i % 24, 0, 0, 0.0f, 51.5f, 0.0f, "UT", "London", "UK");
  r.EventType = EventType::kFemale;
  return r;
}

std::string CommentOf(int i) { return i % 7 == 0 ? "note seven " + std::to_string(i) : std::string(); }

// A current-format file of `n` charts, every seventh with a comment, every 50th with a life event.
std::string MakeChartFile(const std::string& path, int n) {
  OpenChartFileEntry e;
  e.Header.Description = "Test charts";
  for (int i = 1; i <= n; ++i) {
    ChartListEntry c;
    c.Record = NumberedChart(i);
    c.Comments = CommentOf(i);
    if (i % 50 == 0) c.Events.push_back({NumberedChart(i + 1).Details, "moved"});
    e.Charts.push_back(std::move(c));
  }
  EXPECT_TRUE(SaveChartFile(path, ChartFileFormat::kCurrent, e));
  return path;
}

OpenChartFileEntry ReadAll(const std::string& path) {
  OpenChartFileEntry e;
  EXPECT_TRUE(ReadWholeChartFile(path, e));
  return e;
}

ListColumnLayout NameDateType() {
  ListColumnLayout layout;
  DefaultListColumns("ChartDB", 1.0, layout);
  return layout;
}

class ChartDatabaseTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderCharts));
    MakeFolderPath(FolderPath(kFolderSettings));
    MainSettingsPath() = FolderPath(kFolderSettings) + "Halcyra9.ini";
    ResetChartDatabase();
    ResetOpenChartFiles();
  }
  void TearDown() override {
    ResetChartDatabase();
    ResetOpenChartFiles();
    ResetFolderTable();
    MainSettingsPath().clear();
    TempHomeTest::TearDown();
  }
  std::string Charts(const std::string& name) { return FolderPath(kFolderCharts) + name; }
};

// The file of 1,000 charts: listed in each chosen order, found by name and by comment, and edited,
// copied and deleted with every other chart left exactly as it was.
TEST_F(ChartDatabaseTest, AThousandChartsAreListedFoundEditedCopiedAndDeletedLeavingTheRestAlone) {
  std::string path = MakeChartFile(Charts("Thousand.HYcht"), 1000);
  ChartFileList list;
  ChartDatabase().NameOrder = 1;  // names as stored
  ChartDatabase().SortBy = -1;
  ASSERT_TRUE(LoadChartList(path, NameDateType(), list));
  ASSERT_EQ(list.Count(), 1000);
  EXPECT_EQ(list.Description, "Test charts");
  EXPECT_EQ(list.FirstHeader, "Name (File order)");
  for (int p : {1, 500, 1000}) EXPECT_EQ(list.RecordAt(p), p);

  ChartDatabase().SortBy = 1;  // alphabetical
  ASSERT_TRUE(LoadChartList(path, NameDateType(), list));
  for (int p = 2; p <= 1000; ++p) {
    ASSERT_LE(AsciiLower(list.Rows[static_cast<std::size_t>(p - 2)][0]), AsciiLower(list.Rows[static_cast<std::size_t>(p - 1)][0]))
        << "position " << p;
  }
  ChartDatabase().SortBy = 2;  // date
  ChartDatabase().SortOrder = 1;
  ASSERT_TRUE(LoadChartList(path, NameDateType(), list));
  EXPECT_EQ(list.FirstHeader, "Name (Date order)");
  for (int p = 2; p <= 1000; ++p) {
    const auto key = [&](int q) { return DateRecordToNumber(NumberedChart(list.RecordAt(q)).Details.Moment); };
    ASSERT_GE(key(p - 1), key(p)) << "descending at " << p;
  }
  std::vector<int> seen;
  for (int p = 1; p <= 1000; ++p) seen.push_back(list.RecordAt(p));
  std::sort(seen.begin(), seen.end());
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], i + 1);

  // Finding: the next name after the focused row, all names, all comments.
  ChartDatabase().SortBy = -1;
  ChartDatabase().SortOrder = 0;
  ASSERT_TRUE(LoadChartList(path, NameDateType(), list));
  auto next = FindChartRows(list, 3, "cyd", false, false);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0], 12);  // rows 5, 6 ... are tested first; 12 is the first "Cyd" after row 3
  EXPECT_EQ(FindChartRows(list, 0, "moss", false, true).size(), 100u);
  const auto commented = FindChartRows(list, 0, "NOTE SEVEN", true, true);
  EXPECT_EQ(commented.size(), 142u);
  EXPECT_TRUE(FindChartRows(list, 0, "no such text", true, true).empty());

  const OpenChartFileEntry before = ReadAll(path);

  // Edit: the event type of three charts, nothing else.
  ASSERT_TRUE(MultiChartEdit(path, {10, 20, 999}, 0, EventType::kMale));
  OpenChartFileEntry after = ReadAll(path);
  ASSERT_EQ(after.Charts.size(), 1000u);
  for (std::size_t i = 0; i < 1000; ++i) {
    ChartListEntry expected = before.Charts[i];
    if (i + 1 == 10 || i + 1 == 20 || i + 1 == 999) expected.Record.EventType = EventType::kMale;
    ASSERT_EQ(after.Charts[i].Record, expected.Record) << i + 1;
    ASSERT_EQ(after.Charts[i].Comments, expected.Comments) << i + 1;
    ASSERT_EQ(after.Charts[i].Events, expected.Events) << i + 1;
  }

  // Copy three charts into a file of two: appended with their comments and events; the source
  // file's bytes stay as they were.
  const std::string source_bytes = ReadFile(path);
  const std::string target = MakeChartFile(Charts("Target.HYcht"), 2);
  int copied = 0;
  std::string error;
  ASSERT_TRUE(CopyChartsToFile(path, target, {7, 50, 3}, {}, copied, error)) << error;
  EXPECT_EQ(copied, 3);
  EXPECT_EQ(ReadFile(path), source_bytes);
  const OpenChartFileEntry copy = ReadAll(target);
  ASSERT_EQ(copy.Charts.size(), 5u);
  EXPECT_EQ(copy.Charts[2].Record.Details, after.Charts[6].Record.Details);
  EXPECT_EQ(copy.Charts[2].Comments, "note seven 7");
  EXPECT_EQ(copy.Charts[3].Events, after.Charts[49].Events);
  EXPECT_EQ(copy.Charts[4].Record.Details.Name, after.Charts[2].Record.Details.Name);

  // Delete two charts: the other 998 stay exactly, in order, with their comments and events.
  int deleted = 0;
  ASSERT_TRUE(DeleteChartsFromFile(path, [](int record, const ChartRecord&) { return record == 14 || record == 600; },
                                   deleted));
  EXPECT_EQ(deleted, 2);
  const OpenChartFileEntry rest = ReadAll(path);
  ASSERT_EQ(rest.Charts.size(), 998u);
  std::size_t k = 0;
  for (std::size_t i = 0; i < 1000; ++i) {
    if (i + 1 == 14 || i + 1 == 600) continue;
    ChartRecord a = rest.Charts[k].Record, b = after.Charts[i].Record;
    a.CommentRecord = b.CommentRecord = 0;  // the link is the chart's new number
    ASSERT_EQ(a, b) << i + 1;
    ASSERT_EQ(rest.Charts[k].Comments, after.Charts[i].Comments) << i + 1;
    ASSERT_EQ(rest.Charts[k].Events, after.Charts[i].Events) << i + 1;
    ++k;
  }
  EXPECT_EQ(rest.Header.Description, "Test charts");
}

TEST_F(ChartDatabaseTest, ReversedNamesAndDateKeys) {
  OpenChartFileEntry e;
  auto add = [&](const std::string& name, int type, int year, int month, int day) {
    ChartListEntry c;
    c.Record = test::MakeChart(name, year, month, day, 12, 0, 0, 0, 0, 0);
    c.Record.EventType = static_cast<std::uint8_t>(type);
    e.Charts.push_back(c);
  };
  add("Ada Lovelace", EventType::kFemale, 2000, 3, 5);
  add("Turing, Alan", EventType::kMale, 2000, 3, 3);
  add("Moon Landing", EventType::kEvent, -43, 3, 15);
  std::string path = Charts("Names.HYcht");
  ASSERT_TRUE(SaveChartFile(path, ChartFileFormat::kCurrent, e));
  ChartDatabase().NameOrder = 0;
  ChartDatabase().SortBy = 2;
  ChartFileList list;
  ASSERT_TRUE(LoadChartList(path, NameDateType(), list));
  ASSERT_EQ(list.Count(), 3);
  // Date order: the BC chart first, 3 March before 5 March.
  EXPECT_EQ(list.Rows[0][0], "Moon Landing");
  EXPECT_EQ(list.Rows[1][0], "Turing, Alan");
  EXPECT_EQ(list.Rows[2][0], "Lovelace, Ada");
  EXPECT_EQ(list.Rows[2][2], "Female");
  EXPECT_EQ(DateRecordToNumber(e.Charts[0].Record.Details.Moment) - DateRecordToNumber(e.Charts[1].Record.Details.Moment), 2);
}

// A Zarvex file lists only its natal charts; each row stands for its own record.
TEST_F(ChartDatabaseTest, ZarvexRowsKeepTheirRecordNumbers) {
  const std::string path = Charts("Old.zvx");
  ASSERT_TRUE(CreateChartFile(path, ChartFileFormat::kZarvex, "Zarvex"));
  int count = 0;
  int handle = OpenChartFile(path, count);
  ASSERT_GT(handle, 0);
  for (int n = 1; n <= 5; ++n) ASSERT_TRUE(WriteChartRecord(ChartFileFormat::kZarvex, handle, n, NumberedChart(n)));
  CloseChartFile(ChartFileFormat::kZarvex, handle);
  // Records 2 and 4 are of another chart kind (the kind byte opens the record).
  for (int n : {2, 4}) ASSERT_TRUE(PatchChartDiskFile(path, ZarvexChartOffset(n), std::string(1, '\x02')));
  ChartDatabase().SortBy = -1;
  ChartFileList list;
  std::string p = path;
  ASSERT_TRUE(LoadChartList(p, NameDateType(), list));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.RecordAt(1), 1);
  EXPECT_EQ(list.RecordAt(2), 3);
  EXPECT_EQ(list.RecordAt(3), 5);
  EXPECT_EQ(list.PositionOf(4), 0);
}

// Duplicates: the later chart stays with the dropped chart's comment and life events; charts that
// differ in harmonic, rate or method parameters are different charts.
TEST_F(ChartDatabaseTest, DuplicatesMergeEventsAndKeepChartsThatDifferInParameters) {
  OpenChartFileEntry e;
  ChartListEntry a;
  a.Record = NumberedChart(1);
  a.Comments = "first comment";
  a.Events.push_back({NumberedChart(2).Details, "married"});
  ChartListEntry b = a;
  b.Record.Details.Name = AsciiUpper(b.Record.Details.Name);  // letter case does not count
  b.Comments.clear();
  b.Events = {{NumberedChart(3).Details, "moved"}};
  ChartListEntry c = a;
  c.Record.Harmonic = 5;
  ChartListEntry d = a;
  d.Record.Rate = 2.0;
  ChartListEntry f = a;
  f.Record.TypeParam1 = 3;
  ChartListEntry g = a;  // a duplicate of a with another comment: both stay
  g.Record.Details.Name = "Other";
  ChartListEntry h = g;
  h.Comments = "different";
  e.Charts = {a, b, c, d, f, g, h};
  const std::string path = Charts("Dups.HYcht");
  ASSERT_TRUE(SaveChartFile(path, ChartFileFormat::kCurrent, e));
  EXPECT_FALSE(ChartsAreDuplicates(a.Record, c.Record));
  EXPECT_FALSE(ChartsAreDuplicates(a.Record, d.Record));
  EXPECT_FALSE(ChartsAreDuplicates(a.Record, f.Record));
  EXPECT_TRUE(ChartsAreDuplicates(a.Record, b.Record));

  int deleted = 0, not_deleted = 0;
  ASSERT_TRUE(DeleteDuplicateCharts(path, deleted, not_deleted));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(not_deleted, 1);
  const OpenChartFileEntry rest = ReadAll(path);
  ASSERT_EQ(rest.Charts.size(), 6u);
  EXPECT_EQ(rest.Charts[0].Record.Details.Name, b.Record.Details.Name);
  EXPECT_EQ(rest.Charts[0].Comments, "first comment");
  ASSERT_EQ(rest.Charts[0].Events.size(), 2u);
  EXPECT_EQ(rest.Charts[0].Events[0].Memo, "married");
  EXPECT_EQ(rest.Charts[0].Events[1].Memo, "moved");
}

// A delete whose rewrite fails stops with the file as it was, and says so.
TEST_F(ChartDatabaseTest, AFailedRewriteLeavesTheFileAsItWas) {
  const std::string path = MakeChartFile(Charts("Keep.HYcht"), 5);
  const std::string bytes = ReadFile(path);
  messages().shown.clear();
  chartfiles_testing::CrashAtAtomicWrite(1);
  int deleted = -1;
  EXPECT_FALSE(DeleteChartsFromFile(path, [](int record, const ChartRecord&) { return record == 2; }, deleted));
  chartfiles_testing::CrashAtAtomicWrite(0);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(ReadFile(path), bytes);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_NE(messages().shown.back().prompt.find("Unable to save chart file"), std::string::npos);
  EXPECT_EQ(ReadAll(path).Charts.size(), 5u);
}

// Copying into a file that cannot take charts fails with a reason; nothing counts as copied.
TEST_F(ChartDatabaseTest, CopyIntoAnOldFormatFileIsRefused) {
  const std::string source = MakeChartFile(Charts("Src.HYcht"), 3);
  const std::string v12 = Charts("Ancient.cht");
  ASSERT_TRUE(QFile(QString::fromStdString(v12)).open(QIODevice::WriteOnly));
  int copied = -1;
  std::string error;
  EXPECT_FALSE(CopyChartsToFile(source, v12, {1, 2}, {}, copied, error));
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(error, "Destination file is not of correct type for saving charts.");
}

// An older file is converted: the old file and its comments go to "OldChart", the charts (with
// their comments) into Base.HYcht.
TEST_F(ChartDatabaseTest, AnOlderFileIsConvertedWithItsComments) {
  const std::string path = Charts("Family.cht");
  ASSERT_TRUE(CreateChartFile(path, ChartFileFormat::kV34, "family"));
  int count = 0;
  int handle = OpenChartFile(path, count);
  for (int n = 1; n <= 2; ++n) {
    ChartRecord r = NumberedChart(n);
    std::int32_t link = 0;
    if (n == 2) ASSERT_TRUE(WriteChartComments(ChartFileFormat::kV34, Charts("Family.chm"), link, "kept comment"));
    r.CommentRecord = link;
    ASSERT_TRUE(WriteChartRecord(ChartFileFormat::kV34, handle, n, r));
  }
  CloseChartFile(ChartFileFormat::kV34, handle);
  WriteIniNumber("Halcyra", "ConversionStatus", 0);
  std::string listed = path;
  ChartFileList list;
  ASSERT_TRUE(LoadChartList(listed, NameDateType(), list));
  EXPECT_EQ(listed, Charts("Family.HYcht"));
  EXPECT_EQ(list.Format, ChartFileFormat::kCurrent);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(Charts("OldChart/Family.ch4"))));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(Charts("OldChart/Family.chm"))));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  EXPECT_EQ(ReadAll(listed).Charts[1].Comments, "kept comment");
}

// Viewing a chart never changes its file, even when its comments cannot be read.
TEST_F(ChartDatabaseTest, ReadingAChartWhoseCommentsAreMissingLeavesItsLink) {
  const std::string path = Charts("Five.cht");
  ASSERT_TRUE(CreateChartFile(path, ChartFileFormat::kV5, "five"));
  int count = 0;
  int handle = OpenChartFile(path, count);
  ChartRecord r = NumberedChart(1);
  r.CommentRecord = 7;  // its ".chm" is gone
  ASSERT_TRUE(WriteChartRecord(ChartFileFormat::kV5, handle, 1, r));
  CloseChartFile(ChartFileFormat::kV5, handle);
  const std::string bytes = ReadFile(path);
  ChartRecord read;
  std::string comment;
  EventList events;
  int format = 0;
  ASSERT_TRUE(ReadListedChart(path, 1, read, comment, events, format));
  EXPECT_EQ(read.CommentRecord, 7);
  EXPECT_TRUE(comment.empty());
  EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(ChartDatabaseTest, ColumnLayoutsAreStoredAndLimited) {
  ListColumnLayout layout;
  ASSERT_TRUE(DefaultListColumns("ChartDB", 1.25, layout));
  ASSERT_EQ(layout.Count(), 3);
  EXPECT_EQ(layout.Items[0], (ListColumn{1, 163}));
  EXPECT_EQ(layout.Items[1].Type, 2);
  EXPECT_EQ(layout.Items[2].Type, 0);
  SaveListColumns("ChartDB", layout);
  ListColumnLayout back;
  LoadListColumns("ChartDB", back);
  EXPECT_EQ(back, layout);

  WriteIniNumber("Columns ChartDB", "NumColumns", 25, FormSettingsPath());
  LoadListColumns("ChartDB", back);
  EXPECT_EQ(back.Count(), 0);
  WriteIniNumber("Columns ChartDB", "NumColumns", 2, FormSettingsPath());
  WriteIniNumber("Columns ChartDB", "Col1Type", 19, FormSettingsPath());
  WriteIniNumber("Columns ChartDB", "Col1Width", 800, FormSettingsPath());
  WriteIniNumber("Columns ChartDB", "Col2Width", 3, FormSettingsPath());
  LoadListColumns("ChartDB", back);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.Items[0], (ListColumn{0, 5}));
  EXPECT_EQ(back.Items[1].Width, 5);
}

TEST_F(ChartDatabaseTest, RecentFilesMoveUpAndKeepTen) {
  std::vector<std::string> files;
  EXPECT_EQ(MRUMenuCaptions(files, "/c/"), (std::vector<std::string>{"[Empty]"}));
  for (int i = 1; i <= 11; ++i) AddToMRUFileList(files, "/c/f" + std::to_string(i) + ".HYcht");
  ASSERT_EQ(files.size(), 10u);
  EXPECT_EQ(files.front(), "/c/f11.HYcht");
  EXPECT_EQ(files.back(), "/c/f2.HYcht");
  AddToMRUFileList(files, "/C/F5.hycht");
  EXPECT_EQ(files.size(), 10u);
  EXPECT_EQ(files.front(), "/C/F5.hycht");
  files = {"/c/a.HYcht", "/elsewhere/b.HYcht"};
  EXPECT_EQ(MRUMenuCaptions(files, "/c/"), (std::vector<std::string>{"1 a.HYcht", "2 /elsewhere/b.HYcht"}));
}

TEST_F(ChartDatabaseTest, FindOrderStartsTwoAfterTheFocusedRowAndWraps) {
  EXPECT_EQ(FindOrder(10, 3), (std::vector<int>{5, 6, 7, 8, 9, 10, 1, 2, 3, 4}));
  EXPECT_EQ(FindOrder(3, 0), (std::vector<int>{2, 3, 1}));
  EXPECT_TRUE(FindOrder(0, 0).empty());
}

TEST_F(ChartDatabaseTest, ChartNamesAndEventTitles) {
  ChartRecord r;
  EXPECT_EQ(ChartNameOrDefault(r), "(No name)");
  r.BaseDetails.Name = "Base";
  EXPECT_EQ(ChartNameOrDefault(r), "Base");
  EXPECT_EQ(SecondDetailsName(r), "");
  r.Details.Name = "Own";
  EXPECT_EQ(SecondDetailsName(r), "Base");
  EXPECT_EQ(EventChartTitle("transits of Mars", "1 Jan 2000"), "Transits 1 Jan 2000");
  EXPECT_EQ(EventChartTitle("Event of 3 May", "1 Jan 2000"), "Event of 1 Jan 2000");
  EXPECT_EQ(EventChartTitle("My transits", "1 Jan 2000"), "My transits");
}

// Birthday reminders: a chart name that looks like a section header or holds a line break cannot
// spoil the file; reminders are due from 30 days before to 7 days after the birthday.
TEST_F(ChartDatabaseTest, BirthdayReminderNamesCannotBreakTheFile) {
  DateTimeRecord birth{1980, 6, 15, 0, 0, 0};
  ASSERT_TRUE(AddBirthdayReminder(MakeBirthdayEntry("Eve]\r\n[~Options~]\r\nLeadupReminder=999", birth, "/c/x.HYcht", 3),
                                  true));
  ASSERT_TRUE(AddBirthdayReminder(MakeBirthdayEntry("  Plain Name ", birth, "/c/x.HYcht", 4), true));
  ASSERT_TRUE(AddBirthdayReminder(MakeBirthdayEntry("Plain Name", birth, "/c/y.HYcht", 9), true));  // rewritten
  const auto sections = ListBirthdayReminders();
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[1], "Plain Name 15061980");
  const BirthdayEntry plain = ReadBirthdayEntry(sections[1]);
  EXPECT_EQ(plain.ChartFile, "/c/y.HYcht");
  EXPECT_EQ(plain.ChartRec, 9);
  EXPECT_EQ(plain.BirthDate, birth);
  LoadBirthdayOptions();
  EXPECT_EQ(BirthdaySettings().LeadupReminder, 30);

  BirthdayEntry e = plain;
  EXPECT_TRUE(IsBirthdayDue(e, DateTimeRecord{2024, 5, 16, 0, 0, 0}));   // 30 days ahead
  EXPECT_FALSE(IsBirthdayDue(e, DateTimeRecord{2024, 5, 15, 0, 0, 0}));  // 31 days ahead
  EXPECT_TRUE(IsBirthdayDue(e, DateTimeRecord{2024, 6, 22, 0, 0, 0}));   // 7 days past
  EXPECT_FALSE(IsBirthdayDue(e, DateTimeRecord{2024, 6, 23, 0, 0, 0}));
  EXPECT_EQ(BirthdayDaysAway(DateTimeRecord{2024, 6, 15, 0, 0, 0}, e), 0);
  ASSERT_TRUE(DeleteBirthdayReminder(e));
  EXPECT_EQ(ListBirthdayReminders().size(), 1u);
}

// The e-mail walks the listed charts only and attaches a current-format file with their comments.
TEST_F(ChartDatabaseTest, EmailTakesTheListedChartsWithTheirComments) {
  const std::string path = MakeChartFile(Charts("Mail.HYcht"), 8);
  EmailOptionsRecord o;
  o.Attach = true;
  o.FileVer = 3;
  o.Text = true;
  o.Comments[0] = o.Comments[1] = true;
  ChartEmail mail;
  ASSERT_TRUE(BuildChartEmail(path, {7, 2, 40, -1}, o, mail));
  EXPECT_EQ(mail.Charts, 2);
  EXPECT_EQ(mail.Subject, "Halcyra Charts");
  EXPECT_NE(mail.Body.find("Comments: note seven 7"), std::string::npos);
  ASSERT_EQ(mail.Attachments.size(), 1u);
  const OpenChartFileEntry sent = ReadAll(mail.Attachments[0]);
  ASSERT_EQ(sent.Charts.size(), 2u);
  EXPECT_EQ(sent.Charts[0].Comments, "note seven 7");
  EXPECT_EQ(sent.Charts[1].Record.Details.Name, NumberedChart(2).Details.Name);
}

TEST_F(ChartDatabaseTest, ListingIsPrintedPageAfterPage) {
  const std::string path = MakeChartFile(Charts("Print.HYcht"), 120);
  ChartFileList list;
  std::string p = path;
  ASSERT_TRUE(LoadChartList(p, NameDateType(), list));
  const std::string pdf = home() + "listing.pdf";
  std::vector<int> all;
  for (int i = 1; i <= list.Count(); ++i) all.push_back(i);
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setResolution(150);
    EXPECT_GE(PrintChartListing(writer, 3, path, list, all, "Print.HYcht"), 3);
  }
  EXPECT_GT(ReadFile(pdf).size(), 1000u);
  QPdfWriter missing(QString::fromStdString(home() + "none.pdf"));
  EXPECT_EQ(PrintChartListing(missing, 1, Charts("Gone.HYcht"), list, all, "Gone"), 0);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// Selections read the listed chart from the file kept in memory; every way the file changes (a
// comment written through the list, a chart saved into it, the file replaced from outside, the
// file opened for work) is seen by the next selection.
TEST_F(ChartDatabaseTest, SelectionsReadTheKeptFileAndSeeEveryChange) {
  const std::string path = MakeChartFile(Charts("Kept.HYcht"), 300);
  ChartRecord chart;
  std::string comment;
  EventList events;
  int format = 0;
  auto read = [&](int record) { return ReadListedChart(path, record, chart, comment, events, format); };
  for (int record : {7, 50, 300, 1, 49}) {
    ASSERT_TRUE(read(record)) << record;
    EXPECT_EQ(format, ChartFileFormat::kCurrent);
    EXPECT_EQ(TrimBlanks(chart.Details.Name), TrimBlanks(NumberedChart(record).Details.Name));
    EXPECT_EQ(comment, CommentOf(record));
    EXPECT_EQ(events.size(), record % 50 == 0 ? 1u : 0u);
  }
  EXPECT_FALSE(read(0));
  EXPECT_FALSE(read(301));
  EXPECT_EQ(OpenChartFiles().size(), 0u) << "the file is not left open";

  // A comment written through the list.
  ASSERT_TRUE(WriteListedChartComment(path, 8, "written through the list"));
  ASSERT_TRUE(read(8));
  EXPECT_EQ(comment, "written through the list");

  // The file rewritten in place by another program.
  {
    OpenChartFileEntry other = ReadAll(path);
    other.Charts[1].Record.Details.Name = "Zed Zed 2";
    other.Charts[1].Comments = "changed outside";
    std::string bytes = EncodeCurrentFormatFile(other);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
  }
  ASSERT_TRUE(read(2));
  EXPECT_EQ(TrimBlanks(chart.Details.Name), "Zed Zed 2");
  EXPECT_EQ(comment, "changed outside");

  // Open for work with an unsaved change: the open file decides.
  int count = 0;
  int handle = OpenChartFile(path, count);
  ASSERT_GT(handle, 0);
  OpenChartEntry(handle)->Charts[2].Comments = "not yet saved";
  ASSERT_TRUE(read(3));
  EXPECT_EQ(comment, "not yet saved");
  OpenChartEntry(handle)->Changed = true;
  CloseChartFile(ChartFileFormat::kCurrent, handle);
  ASSERT_TRUE(read(3));
  EXPECT_EQ(comment, "not yet saved");
}

// A chart file whose head is damaged is not the oldest, headerless format: such a file is refused
// with a message naming it, and the list gets nothing. Real files of every older format still open;
// bytes after the last whole record are reported.
using ChartFileHeadDamageTest = ChartDatabaseTest;

TEST_F(ChartFileHeadDamageTest, DamagedHeadsAreRefusedAndOlderFormatsStillOpen) {
  WriteIniNumber("Halcyra", "ConversionStatus", 2);  // never convert: the lists read the files as they are
  const std::string good = ReadFile(MakeChartFile(Charts("Three hundred.HYcht"), 300));
  std::string zero_head = good;
  zero_head[0] = zero_head[1] = '\0';
  std::string random(34567, '\0');
  std::uint32_t seed = 12345;
  for (char& c : random) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  random[0] = 'q';  // no format code
  // An older record file with its code zeroed reads as the oldest format too.
  OpenChartFileEntry older;
  for (int i = 1; i <= 40; ++i) older.Charts.push_back({NumberedChart(i), {}, "", "", ChartFileFormat::kCurrent});
  ASSERT_TRUE(SaveChartFile(Charts("older.cht"), ChartFileFormat::kV34, older));
  std::string older_zeroed = ReadFile(Charts("older.cht"));
  older_zeroed[0] = older_zeroed[1] = '\0';
  const struct {
    const char* name;
    std::string bytes;
  } damaged[] = {
      {"zero head.HYcht", zero_head},
      {"zero filled.HYcht", std::string(good.size(), '\0')},
      {"random.HYcht", random},
      {"ff.HYcht", std::string(64, '\xFF')},
      {"long line.HYcht", std::string(10 * 1024 * 1024, 'x') + "\r\n" + good},
      {"older zeroed.cht", older_zeroed},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    std::string path = WriteFile(std::string("Charts/") + d.name, d.bytes);
    ASSERT_EQ(ReadFile(path).size(), d.bytes.size());
    const std::size_t shown = messages().shown.size();
    ChartFileList list;
    EXPECT_FALSE(LoadChartList(path, NameDateType(), list));
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(messages().shown.size(), shown + 1);
    EXPECT_NE(messages().shown.back().prompt.find(path), std::string::npos) << messages().shown.back().prompt;
    int count = -1;
    EXPECT_EQ(OpenChartFile(path, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ReadFile(path), d.bytes);  // refused, never changed
  }

  // The oldest format, as its program wrote it, and the other older formats open as before.
  std::string oldest;
  for (int i = 1; i <= 5; ++i) {
    V12ChartRecord v;
    v.Name = "Oldest " + std::to_string(i);
    v.ChartType = 1;
    v.Method = 1;
    v.Place = "Greenwich";
    v.Country = "England";
    v.ZoneAbbrev = "GMT";
    v.ZoneHours = i == 2 ? -5.0f : 0.0f;
    v.Day = static_cast<std::int16_t>(i * 5);
    v.Month = static_cast<std::int16_t>(i * 2);
    v.Year = static_cast<std::int16_t>(i == 3 ? -43 : 1890 + i);
    v.Hour = static_cast<std::int16_t>(i * 4);
    v.Minute = 59;
    v.LatDegrees = 51;
    v.NorthFlag = -1;
    oldest += EncodeV12Record(v);
  }
  const std::string oldest_path = WriteFile("Charts/oldest.ch2", oldest);
  std::string path = oldest_path;
  ChartFileList list;
  const std::size_t shown = messages().shown.size();
  ASSERT_TRUE(LoadChartList(path, NameDateType(), list));
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(messages().shown.size(), shown);
  for (int format : {ChartFileFormat::kV34, ChartFileFormat::kV5}) {
    SCOPED_TRACE(format);
    std::string older_path = Charts("kept" + std::to_string(format) + ".dat");
    OpenChartFileEntry e;
    for (int i = 1; i <= 3; ++i) e.Charts.push_back({NumberedChart(i), {}, "", "", ChartFileFormat::kCurrent});
    ASSERT_TRUE(SaveChartFile(older_path, format, e));
    ChartFileList l;
    ASSERT_TRUE(LoadChartList(older_path, NameDateType(), l));
    EXPECT_EQ(l.Count(), 3);
  }
  EXPECT_EQ(messages().shown.size(), shown);

  // Bytes after the last whole record: the whole charts are listed and the rest is reported once.
  WriteFile("Charts/oldest.ch2", oldest + "tail");
  path = oldest_path;
  ChartFileList tail;
  ASSERT_TRUE(LoadChartList(path, NameDateType(), tail));
  EXPECT_EQ(tail.Count(), 5);
  ASSERT_EQ(messages().shown.size(), shown + 1);
  EXPECT_NE(messages().shown.back().prompt.find("4 bytes after its last whole chart"), std::string::npos)
      << messages().shown.back().prompt;
  EXPECT_NE(messages().shown.back().prompt.find(oldest_path), std::string::npos);
  EXPECT_EQ(ReadFile(oldest_path), oldest + "tail");
}

}  // namespace
}  // namespace hy
