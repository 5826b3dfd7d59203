// Merging chart files: a chart the destination holds (same name, moment within some three hours,
// same place and fields) is left out, every other chart is appended, and a file that cannot be merged
// is named, not counted, and leaves the destination as it was.
#include "halcyra/userfiles/file_merger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/message_box.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class FileMergerTest : public test::TempHomeTest {
 protected:
  void TearDown() override {
    ResetOpenChartFiles();
    test::TempHomeTest::TearDown();
  }
  // A current-format chart file of these charts; the second chart of each gets a life event and
  // comments.
  std::string MakeFile(const std::string& name, const std::vector<ChartRecord>& charts) {
    const std::string path = home() + name;
    OpenChartFileEntry entry;
    entry.Header.Description = "Test charts";
    for (const ChartRecord& r : charts) {
      ChartListEntry e;
      e.Record = r;
      if (entry.Charts.size() == 1) {
        e.Events.push_back(ChartEvent{r.Details, "moved house"});
        e.Comments = "Comments of " + r.Details.Name;
      }
      entry.Charts.push_back(e);
    }
    entry.Header.ChartCount = static_cast<int>(entry.Charts.size());
    EXPECT_TRUE(SaveChartFile(path, ChartFileFormat::kCurrent, entry));
    return path;
  }
  std::vector<ChartListEntry> Charts(const std::string& path) {
    OpenChartFileEntry entry;
    EXPECT_TRUE(LoadChartFileToMemory(path, entry));
    return entry.Charts;
  }
  static ChartRecord Ada() { return test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.1f, 51.48f, 0.0f); }
  static ChartRecord Bea() { return test::MakeChart("Bea", 1971, 2, 3, 6, 30, 0, 71.06f, 42.36f, 5.0f); }
};

TEST_F(FileMergerTest, TheScoreKeepsOnlyTheSameMomentPlaceAndFieldsAtOneHundred) {
  auto with = [](auto change) {
    ChartRecord r = Ada();
    change(r);
    return r;
  };
  struct Case {
    const char* what;
    ChartRecord other;
    int score;
  } cases[] = {
      {"identical", Ada(), 100},
      {"30 seconds later", with([](ChartRecord& r) { r.Details.Moment.Second = 30; }), 100},
      // The moment's part is e^(-d^2) of the difference in days: 25 up to some three hours.
      {"one minute later", with([](ChartRecord& r) { r.Details.Moment.Minute = 1; }), 100},
      {"one minute earlier", with([](ChartRecord& r) { r.Details.Moment.Hour = 11, r.Details.Moment.Minute = 59; }), 100},
      {"three hours later", with([](ChartRecord& r) { r.Details.Moment.Hour = 15; }), 100},
      {"three and a half hours later", with([](ChartRecord& r) { r.Details.Moment.Hour = 15, r.Details.Moment.Minute = 30; }), 99},
      {"another source", with([](ChartRecord& r) { r.Source = "Birth certificate"; }), 93},
      {"one day later", with([](ChartRecord& r) { r.Details.Moment.Day = 16; }), 84},
      {"far away", with([](ChartRecord& r) { r.Details.Latitude = 10.0f; }), 75},
  };
  for (const Case& c : cases) EXPECT_EQ(ChartMatchScore(c.other, Ada()), c.score) << c.what;
}

TEST_F(FileMergerTest, AFileMergedIntoACopyOfItselfGainsNothingAndNewChartsAreAppended) {
  const std::string source = MakeFile("a.HYcht", {Ada(), Bea()});
  const std::string copy = MakeFile("b.HYcht", {Ada(), Bea()});
  FileMerger merger;
  std::int64_t added = 0;
  EXPECT_EQ(merger.MergeCharts(source, copy, added), MergeOutcome::kMerged);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(Charts(copy).size(), 2u);
  EXPECT_EQ(merger.MergeCharts(source, source, added), MergeOutcome::kMerged);  // into itself
  EXPECT_EQ(Charts(source).size(), 2u);

  // A copy a minute later is left out; another source, another day, a name in other case: each
  // appended, in source order, with its life events and comments.
  ChartRecord later = Ada();
  later.Details.Moment.Minute = 1;
  ChartRecord sourced = Bea();
  sourced.Source = "Biography";
  ChartRecord next_day = Ada();
  next_day.Details.Moment.Day = 16;
  ChartRecord lower = Ada();
  lower.Details.Name = "ada";
  const std::string others = MakeFile("c.HYcht", {later, sourced, next_day, lower, Ada()});
  EXPECT_EQ(merger.MergeCharts(others, copy, added), MergeOutcome::kMerged);
  EXPECT_EQ(added, 3);
  const std::vector<ChartListEntry> merged = Charts(copy);
  ASSERT_EQ(merged.size(), 5u);
  EXPECT_EQ(merged[0].Record.Details.Moment.Minute, 0);
  EXPECT_EQ(merged[2].Record.Source, "Biography");
  ASSERT_EQ(merged[2].Events.size(), 1u);
  EXPECT_EQ(merged[2].Events[0].Memo, "moved house");
  EXPECT_EQ(merged[2].Comments, "Comments of Bea");
  EXPECT_EQ(merged[3].Record.Details.Moment.Day, 16);
  EXPECT_EQ(merged[3].Comments, "");
  EXPECT_EQ(merged[1].Comments, "Comments of Bea");  // the destination's own charts keep theirs
  EXPECT_EQ(merged[4].Record.Details.Name, "ada");
  // Merged again: everything is there now.
  EXPECT_EQ(merger.MergeCharts(others, copy, added), MergeOutcome::kMerged);
  EXPECT_EQ(added, 3);
}

TEST_F(FileMergerTest, FilesThatCannotBeMergedAreNamedAndChangeNothing) {
  const std::string destination = MakeFile("d.HYcht", {Ada()});
  const QByteArray before = QByteArray::fromStdString(ReadFile(destination));
  const std::string older = WriteFile("old.cht", std::string("\x01\x00", 2) + std::string(300, ' '));
  FileMerger merger;
  std::int64_t added = 0;
  EXPECT_EQ(merger.MergeCharts(home() + "missing.HYcht", destination, added), MergeOutcome::kSourceUnreadable);
  EXPECT_EQ(merger.MergeCharts(older, destination, added), MergeOutcome::kSourceOlderFormat);
  EXPECT_EQ(merger.MergeCharts(destination, older, added), MergeOutcome::kDestinationOlderFormat);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(QByteArray::fromStdString(ReadFile(destination)), before);
  EXPECT_FALSE(MergeOutcomeText(MergeOutcome::kSourceOlderFormat).empty());

  // A merge past the largest chart count is refused before anything is written.
  std::vector<ChartRecord> many(static_cast<std::size_t>(kMaxChartsInFile) - 1, Bea());
  for (std::size_t i = 0; i < many.size(); ++i) many[i].Details.Moment.Year = static_cast<std::int16_t>(1000 + i % 900);
  const std::string full = MakeFile("full.HYcht", many);
  const std::string two = MakeFile("two.HYcht", {Ada(), test::MakeChart("Cy", 1950, 1, 1, 0, 0, 0, 0, 0, 0)});
  const std::string full_before = ReadFile(full);
  EXPECT_EQ(merger.MergeCharts(two, full, added), MergeOutcome::kTooManyCharts);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(ReadFile(full), full_before);
}

TEST_F(FileMergerTest, AFolderMergeCopiesMissingFilesAndCountsOnlyRealMerges) {
  QDir().mkpath(QString::fromStdString(home() + "from"));
  QDir().mkpath(QString::fromStdString(home() + "to"));
  MakeFile("from/shared.HYcht", {Ada(), Bea()});
  MakeFile("to/shared.HYcht", {Ada()});
  MakeFile("from/new.HYcht", {Bea()});
  WriteFile("from/new.chm", "comments");
  WriteFile("from/broken.HYcht", std::string("\x01\x00", 2) + std::string(218, ' '));  // one chart of an older form
  MakeFile("to/broken.HYcht", {Ada()});
  WriteFile("from/other.cht", "old");
  messages().QueueAnswer(kIdIgnore);
  FileMerger merger;
  std::int64_t files = 0, charts = 0;
  std::vector<std::string> not_merged;
  EXPECT_TRUE(merger.MergeChartFiles(home() + "from/", home() + "to/", files, charts, &not_merged));
  EXPECT_EQ(files, 2);
  EXPECT_EQ(charts, 1);
  ASSERT_EQ(not_merged.size(), 1u);
  EXPECT_EQ(not_merged[0], home() + "from/broken.HYcht");
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().prompt.rfind("Error occurred whilst merging file.", 0), 0u);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(home() + "to/new.HYcht")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(home() + "to/new.chm")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(home() + "to/other.cht")));
  EXPECT_EQ(Charts(home() + "to/shared.HYcht").size(), 2u);
}

}  // namespace
}  // namespace hy
