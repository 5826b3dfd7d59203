// Opening, reading, writing and closing chart files; safe rewrites under simulated crashes; damaged
// and hostile files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_file_convert.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

using test::MakeChart;

class OpenChartFilesTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetOpenChartFiles();
  }
  void TearDown() override {
    chartfiles_testing::CrashAtAtomicWrite(0);
    ResetOpenChartFiles();
    TempHomeTest::TearDown();
  }

  // A current-format file of `n` charts named Chart 1..n, each with a comment and one event.
  std::string MakeFile(const std::string& name, int n, int format = ChartFileFormat::kCurrent) {
    OpenChartFileEntry e;
    e.Header.Description = "Test file";
    for (int i = 1; i <= n; ++i) {
      ChartListEntry c;
      c.Record = MakeChart("Chart " + std::to_string(i), 1900 + i, 1, 1, 12, 0, 0, 1.0f, 2.0f, 0.0f);
      c.Comments = "Comment of chart " + std::to_string(i);
      if (format == ChartFileFormat::kCurrent) c.Events = {ChartEvent{c.Record.Details, "memo"}};
      e.Charts.push_back(c);
    }
    const std::string path = home() + name;
    EXPECT_TRUE(SaveChartFile(path, format, e));
    QFile::remove(QString::fromStdString(path + ".bak"));
    return path;
  }

  std::string NameOf(int format, int handle, int n) {
    ChartRecord r;
    return ReadChartRecord(format, handle, n, r) ? r.Details.Name : std::string("<none>");
  }

  bool ShownTitle(const std::string& title) {
    for (const auto& m : messages().shown) {
      if (m.title == title) return true;
    }
    return false;
  }
};

TEST_F(OpenChartFilesTest, NestedOpensShareOneEntryUntilTheLastClose) {
  const std::string path = MakeFile("Family.HYcht", 2);
  int count = 0;
  int outer = OpenChartFile(path, count);
  ASSERT_EQ(1, outer);
  EXPECT_EQ(2, count);
  WriteFile("Family.HYcht", "changed on disk meanwhile");
  int inner = OpenChartFile(path, count);
  EXPECT_EQ(outer, inner);  // same entry, not read again
  EXPECT_EQ(2, count);
  ASSERT_TRUE(WriteChartRecord(3, inner, 3, MakeChart("Added inside", 2000, 1, 1, 0, 0, 0, 0, 0, 0)));
  CloseChartFile(3, inner);
  EXPECT_EQ(0, inner);
  // The inner close saved the change, and the outer caller still holds the file.
  EXPECT_EQ(1, FindOpenChartFile(path));
  EXPECT_EQ("Added inside", NameOf(3, outer, 3));
  OpenChartFileEntry on_disk;
  ASSERT_TRUE(LoadChartFileToMemory(path, on_disk));
  EXPECT_EQ(3, on_disk.Header.ChartCount);
  ASSERT_TRUE(WriteChartRecord(3, outer, 4, MakeChart("Added outside", 2000, 1, 1, 0, 0, 0, 0, 0, 0)));
  CloseChartFile(3, outer);
  EXPECT_TRUE(OpenChartFiles().empty());
  ASSERT_TRUE(LoadChartFileToMemory(path, on_disk));
  EXPECT_EQ(4, on_disk.Header.ChartCount);
}

TEST_F(OpenChartFilesTest, CloseWritesOnlyAfterAChangeAndKeepsTheBackup) {
  const std::string path = MakeFile("Family.HYcht", 2);
  const std::string before = ReadFile(path);
  int count = 0;
  int h = OpenChartFile(path, count);
  CloseChartFile(3, h);
  EXPECT_FALSE(ChartFileExists(path + ".bak"));
  EXPECT_EQ(before, ReadFile(path));

  h = OpenChartFile(path, count);
  // Writing two past the end leaves an empty record between, which reads as type 1.
  ASSERT_TRUE(WriteChartRecord(3, h, count + 2, MakeChart("Far", 2000, 1, 1, 0, 0, 0, 0, 0, 0)));
  ChartRecord gap;
  ASSERT_TRUE(ReadChartRecord(3, h, count + 1, gap));
  EXPECT_EQ(1, gap.ChartType);
  EXPECT_EQ(1, gap.Method);
  CloseChartFile(3, h);
  EXPECT_EQ(before, ReadFile(path + ".bak"));
  EXPECT_FALSE(ChartFileExists(path + "~"));
}

TEST_F(OpenChartFilesTest, RecordLimitsAndMissingFiles) {
  const std::string path = MakeFile("v5.dat", 1, ChartFileFormat::kV5);
  std::string bytes = ReadFile(path);
  bytes[292] = 25;      // chart type of chart 1
  bytes[292 + 1] = 0;  // its method
  WriteFile("v5.dat", bytes + "partial record");
  int count = 0;
  int h = OpenChartFile(path, count);
  ASSERT_GT(h, 0);
  EXPECT_EQ(1, count);  // the partial record at the end is no chart, and the user is told of it
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("14 bytes after its last whole chart"), std::string::npos);
  messages().shown.clear();
  ChartRecord r;
  ASSERT_TRUE(ReadChartRecord(2, h, 1, r));
  EXPECT_EQ(1, r.ChartType);
  EXPECT_EQ(1, r.Method);
  EXPECT_FALSE(ReadChartRecord(2, h, 2, r));
  EXPECT_FALSE(ReadChartRecord(2, h, 0, r));
  CloseChartFile(2, h);
  EXPECT_EQ(0, OpenChartFile(home() + "missing.HYcht", count));
  EXPECT_EQ(0, count);
  EXPECT_TRUE(messages().shown.empty());

  // A new file of the later record formats holds its header alone: it is empty, not damaged.
  for (const int format : {ChartFileFormat::kV34, ChartFileFormat::kV5}) {
    const std::string fresh = home() + "fresh" + std::to_string(format) + ".cht";
    ASSERT_TRUE(CreateChartFile(fresh, format, "new"));
    h = OpenChartFile(fresh, count);
    ASSERT_GT(h, 0);
    EXPECT_EQ(0, count);
    CloseChartFile(format, h);
  }
  EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().prompt;
}

TEST_F(OpenChartFilesTest, TableKeepsHandlesAndTrimsItsTail) {
  const std::string a = MakeFile("A.HYcht", 1), b = MakeFile("B.HYcht", 1), c = MakeFile("C.HYcht", 1);
  int n = 0;
  int ha = OpenChartFile(a, n), hb = OpenChartFile(b, n);
  CloseChartFile(3, ha);
  EXPECT_EQ(2u, OpenChartFiles().size());
  EXPECT_EQ(0, FindOpenChartFile(a));
  int hc = OpenChartFile(c, n);
  EXPECT_EQ(3, hc);
  EXPECT_EQ("Chart 1", NameOf(3, hb, 1));
  CloseChartFile(3, hb);
  CloseChartFile(3, hc);
  EXPECT_TRUE(OpenChartFiles().empty());
}

TEST_F(OpenChartFilesTest, RenamedOpenFileIsSavedUnderItsNewName) {
  const std::string path = MakeFile("Old.HYcht", 1);
  int n = 0;
  int h = OpenChartFile(path, n);
  ASSERT_TRUE(RenameChartFile(3, path, home() + "New.HYcht"));
  WriteChartFileDescription(3, h, "Renamed");
  CloseChartFile(3, h);
  h = OpenChartFile(home() + "New.HYcht", n);
  EXPECT_EQ("Renamed", ReadChartFileDescription(3, h));
  CloseChartFile(3, h);
  EXPECT_FALSE(ChartFileExists(path));
}

TEST_F(OpenChartFilesTest, DescriptionsOfEveryFormat) {
  for (int format : {-1, 1, 2, 3}) {
    const std::string path = home() + "d" + std::to_string(format + 1) + (format == -1 ? ".zvx" : ".HYcht");
    ASSERT_TRUE(CreateChartFile(path, format, "First"));
    int n = 0;
    int h = OpenChartFile(path, n);
    ASSERT_GT(h, 0) << format;
    EXPECT_EQ(0, n);
    EXPECT_EQ("First", ReadChartFileDescription(format, h));
    WriteChartFileDescription(format, h, std::string(90, 'd'));
    EXPECT_EQ(std::string(80, 'd'), ReadChartFileDescription(format, h)) << format;
    CloseChartFile(format, h);
    h = OpenChartFile(path, n);
    EXPECT_EQ(std::string(80, 'd'), ReadChartFileDescription(format, h)) << format;
    EXPECT_EQ(format, CurrentFileFormat());
    CloseChartFile(format, h);
  }
}

// Reads leave a file's attributes alone; a write makes a read-only file writable first.
TEST_F(OpenChartFilesTest, ReadOnlyAttributeChangesOnlyOnWrite) {
  const std::string path = MakeFile("ro.dat", 2, ChartFileFormat::kV5);
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser));
  int n = 0;
  int h = OpenChartFile(path, n);
  ChartRecord r;
  ASSERT_TRUE(ReadChartRecord(2, h, 1, r));
  EXPECT_EQ("Comment of chart 1", ReadChartComments(2, home() + "ro.chm", r.CommentRecord));
  EXPECT_FALSE(f.permissions() & QFileDevice::WriteOwner);
  ASSERT_TRUE(WriteChartRecord(2, h, 3, r));
  EXPECT_TRUE(QFile(QString::fromStdString(path)).permissions() & QFileDevice::WriteOwner);
  CloseChartFile(2, h);
}

// A crash at any step of a save leaves every file old or new, whole, and the pair consistent.
TEST_F(OpenChartFilesTest, CrashDuringSaveNeverLeavesADamagedFile) {
  for (int format : {ChartFileFormat::kCurrent, ChartFileFormat::kV5, ChartFileFormat::kV34}) {
    for (int step = 1;; ++step) {
      SCOPED_TRACE("format " + std::to_string(format) + ", crash at write " + std::to_string(step));
      const std::string path = MakeFile("Crash" + std::to_string(format) + ".HYcht", 3, format);
      const std::string chm = PathWithoutExtension(path) + ".chm";
      OpenChartFileEntry old_entry, new_entry;
      ASSERT_TRUE(ReadWholeChartFile(path, old_entry));
      new_entry = old_entry;
      new_entry.Charts.erase(new_entry.Charts.begin());  // a deleted chart rewrites the file
      new_entry.Charts[0].Comments = "A replaced comment that needs more than one chunk of the file";
      chartfiles_testing::CrashAtAtomicWrite(step);
      const bool saved = SaveChartFile(path, format, new_entry);
      chartfiles_testing::CrashAtAtomicWrite(0);
      OpenChartFileEntry back;
      ASSERT_TRUE(ReadWholeChartFile(path, back));
      const auto& want = saved ? new_entry : old_entry;
      ASSERT_EQ(want.Charts.size(), back.Charts.size());
      bool is_old = back.Charts.size() == old_entry.Charts.size();
      const auto& expect = is_old ? old_entry : new_entry;
      for (std::size_t i = 0; i < back.Charts.size(); ++i) {
        EXPECT_EQ(expect.Charts[i].Record.Details.Name, back.Charts[i].Record.Details.Name);
        EXPECT_EQ(expect.Charts[i].Comments, back.Charts[i].Comments);
      }
      QFile::remove(QString::fromStdString(path + ".bak"));
      QFile::remove(QString::fromStdString(chm + ".bak"));
      QFile::remove(QString::fromStdString(path + "~"));
      QFile::remove(QString::fromStdString(chm + "~"));
      if (saved) {
        // Every file is written three times: its "~" copy, its ".bak" copy and itself.
        EXPECT_EQ(format == ChartFileFormat::kCurrent ? 4 : 7, step);
        break;
      }
      ASSERT_LT(step, 10);
    }
  }
}

// What saves killed at the worst moments leave, as found after 960 kills: the temporaries of the
// file and its companions, and "~" copies. Opening the file removes what a finished save left.
TEST_F(OpenChartFilesTest, OpeningAFileRemovesWhatAKilledSaveLeft) {
  const std::string path = MakeFile("Kept.HYch5", 2, ChartFileFormat::kV5);
  const std::string chm = PathWithoutExtension(path) + ".chm";
  const std::string bytes = ReadFile(path);
  const std::string relative = path.substr(home().size());
  const std::string chm_relative = chm.substr(home().size());
  for (const std::string& leftover : {relative + ".hysave-a1B2c3", relative + "~.hysave-Zz9Yx8",
                                      relative + ".bak.hysave-000000", chm_relative + ".hysave-QwErTy"}) {
    WriteFile(leftover, "half a save");
  }
  WriteFile(relative + "~", bytes);                   // finished: equal to the file
  WriteFile(chm_relative + "~", "an unfinished save");  // the only copy of a save that did not end
  WriteFile(relative + ".backup", "the user's own");    // names like the old temporaries stay
  WriteFile(relative + ".hysave-toolong1", "not ours");

  int count = 0;
  int handle = OpenChartFile(path, count);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(count, 2);
  CloseChartFile(ChartFileFormat::kV5, handle);
  QStringList left = QDir(QString::fromStdString(home())).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(left, (QStringList{"Kept.HYch5", "Kept.HYch5.backup", "Kept.HYch5.hysave-toolong1", "Kept.chm",
                               "Kept.chm~"}));
}

// Record and comment writes of the record formats replace the file whole too.
TEST_F(OpenChartFilesTest, CrashDuringARecordOrCommentWriteLeavesTheOldFile) {
  const std::string path = MakeFile("InPlace.dat", 2, ChartFileFormat::kV5);
  const std::string chm = home() + "InPlace.chm";
  const std::string before = ReadFile(path), comments_before = ReadFile(chm);
  int n = 0;
  int h = OpenChartFile(path, n);
  chartfiles_testing::CrashAtAtomicWrite(1);
  EXPECT_FALSE(WriteChartRecord(2, h, 3, MakeChart("Lost", 2000, 1, 1, 0, 0, 0, 0, 0, 0)));
  chartfiles_testing::CrashAtAtomicWrite(1);
  std::int32_t link = 0;
  EXPECT_FALSE(WriteChartComments(2, chm, link, "lost comment"));
  chartfiles_testing::CrashAtAtomicWrite(0);
  CloseChartFile(2, h);
  EXPECT_EQ(before, ReadFile(path));
  EXPECT_EQ(comments_before, ReadFile(chm));
  EXPECT_TRUE(ShownTitle("File Open Error"));
}

// Damage inside a chart keeps the charts before it; a chart count that disagrees with the file's
// size refuses the file whole (the damaged files' own tests).
TEST_F(OpenChartFilesTest, DamagedCurrentFormatFilesKeepWhatCanBeRead) {
  const std::string good = ReadFile(MakeFile("Good.HYcht", 3));
  struct Case {
    std::string name;
    std::string bytes;
    int readable;
  };
  // Chart 2's event count (after its 292-byte record) claims a million events.
  const std::size_t chart_size = (good.size() - 86) / 3;
  std::string huge_events = good;
  huge_events.replace(86 + chart_size + 292, 4, std::string("\x40\x42\x0f\x00", 4));
  std::string negative_memo = good;
  negative_memo.replace(86 + 292 + 4 + 115, 4, std::string("\x9c\xff\xff\xff", 4));
  const std::vector<Case> cases = {
      {"truncated", good.substr(0, good.size() - 5), 2}, {"huge events", huge_events, 1},
      {"negative memo", negative_memo, 0},   {"header only", good.substr(0, 40), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetOpenChartFiles();
    messages().shown.clear();
    const std::string path = WriteFile("Bad.HYcht", c.bytes);
    int n = -1;
    int h = OpenChartFile(path, n);
    ASSERT_GT(h, 0);
    EXPECT_EQ(c.readable, n);
    EXPECT_TRUE(ShownTitle("Damaged Chart File"));
    if (n > 0) EXPECT_EQ("Chart 1", NameOf(3, h, 1));
    CloseChartFile(3, h);
    EXPECT_EQ(c.bytes, ReadFile(path));  // nothing written without a change
    // A change saves the readable charts; the damaged original is kept whole.
    h = OpenChartFile(path, n);
    ASSERT_TRUE(WriteChartRecord(3, h, n + 1, MakeChart("New", 2001, 1, 1, 0, 0, 0, 0, 0, 0)));
    CloseChartFile(3, h);
    EXPECT_EQ(c.bytes, ReadFile(path + ".damaged"));
    QFile::remove(QString::fromStdString(path + ".damaged"));
  }
}

// Saving in the version-3/4 format writes the comments it links to.
TEST_F(OpenChartFilesTest, OlderFormatSaveWritesItsOwnCommentLinks) {
  const std::string source = MakeFile("Source.HYcht", 3);
  // A stray comments file lies where the new file goes.
  std::string stray;
  std::int32_t link = 0;
  ASSERT_TRUE(WriteChartComments(1, home() + "Target.chm", link, "stray text that belongs to nobody"));
  OpenChartFileEntry entry;
  ASSERT_TRUE(ReadWholeChartFile(source, entry));
  entry.Charts[1].Comments.clear();
  ASSERT_TRUE(SaveChartFile(home() + "Target.cht", ChartFileFormat::kV34, entry));
  OpenChartFileEntry back;
  ASSERT_TRUE(ReadWholeChartFile(home() + "Target.cht", back));
  ASSERT_EQ(3u, back.Charts.size());
  EXPECT_EQ("Comment of chart 1", back.Charts[0].Comments);
  EXPECT_EQ("", back.Charts[1].Comments);
  EXPECT_EQ("Comment of chart 3", back.Charts[2].Comments);
}

// The comments of a current-format file are found whatever its extension.
TEST_F(OpenChartFilesTest, CurrentFormatCommentsFoundWhateverTheExtension) {
  const std::string path = MakeFile("Family.dat", 2);
  WriteFile("Family.HYcht", "not the file");
  EXPECT_EQ("Comment of chart 2", ReadChartComments(3, home() + "Family.chm", 2));
  EXPECT_EQ("Comment of chart 1", ReadChartComments(3, path, 1));
  std::int32_t link = 2;
  ASSERT_TRUE(WriteChartComments(3, home() + "Family.chm", link, "Changed"));
  EXPECT_EQ("Changed", ReadChartComments(3, path, 2));
  EXPECT_EQ("not the file", ReadFile(home() + "Family.HYcht"));
  // While open, the open file answers, unsaved changes included.
  int n = 0;
  int h = OpenChartFile(path, n);
  std::int32_t one = 1;
  WriteChartComments(3, path, one, "In memory");
  EXPECT_EQ("In memory", ReadChartComments(3, home() + "Family.chm", 1));
  CloseChartFile(3, h);
  EXPECT_EQ("In memory", ReadChartComments(3, path, 1));
}

TEST_F(OpenChartFilesTest, HostileRecordFilesDoNotCrash) {
  // Zarvex blocks of random bytes and an empty file read as charts of some kind, never a crash.
  std::string noise;
  for (int i = 0; i < 128 * 7; ++i) noise += static_cast<char>((i * 131 + 7) & 0xFF);
  const std::string z = WriteFile("noise.zvx", noise);
  int n = 0;
  int h = OpenChartFile(z, n);
  EXPECT_EQ(2, n);
  ChartRecord r;
  EXPECT_TRUE(ReadChartRecord(-1, h, 2, r));
  EXPECT_GE(r.ChartType, 1);
  EXPECT_LE(r.ChartType, 18);
  CloseChartFile(-1, h);
  const std::string empty = WriteFile("empty.HYcht", "");
  h = OpenChartFile(empty, n);
  EXPECT_EQ(ChartFileFormat::kV12, CurrentFileFormat());
  EXPECT_EQ(0, n);
  CloseChartFile(0, h);
}

}  // namespace
}  // namespace hy
