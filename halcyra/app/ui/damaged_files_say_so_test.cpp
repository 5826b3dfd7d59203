// Damaged files whose sizes or numbers cannot be right: a chart file whose chart count disagrees
// with its bytes, an aspect set without a version that is not of the older format's size, a points
// file with a cut-off record or a longitude that is no number. Each reader refuses the file with a
// message that says so, keeps nothing of it and leaves the file as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/aspects/aspects_test_fixture.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

constexpr int kCharts = 300;
constexpr std::size_t kCountAt = 0x52;  // the current format's chart count, behind code and description

std::string ChartFileBytes() {
  OpenChartFileEntry e;
  e.Header.Description = "Family";
  for (int i = 1; i <= kCharts; ++i) {
    ChartListEntry c;
    c.Record = test::MakeChart("Chart " + std::to_string(i), 1900 + i % 100, 1, 1, 12, 0, 0, 1.0f, 2.0f, 0.0f);
    c.Comments = "Comment " + std::to_string(i);
    e.Charts.push_back(std::move(c));
  }
  return EncodeCurrentFormatFile(e);
}

std::string WithCount(std::string bytes, std::int32_t count) {
  RecordWriter w;
  w.I32(count);
  bytes.replace(kCountAt, 4, w.Take());
  return bytes;
}

std::string UserPointsBytes(double fixed_longitude) {
  UserPointRecord fine;
  fine.PointType = UserPointType::kFixedPosition;
  fine.FixedLongitude = 10.0;
  fine.Name = "Fine";
  UserPointRecord odd = fine;
  odd.FixedLongitude = fixed_longitude;
  odd.Name = "Odd";
  RecordWriter w;
  WriteUserPointRecord(w, fine);
  WriteUserPointRecord(w, odd);
  return w.Take();
}

struct DamagedFile {
  const char* name;
  const char* file;
  std::string bytes;
  bool refused;       // false: the control, read as it stands
  const char* title;  // of the refusal's message
  const char* words;  // in it
};

class DamagedFilesSaySoTest : public test::AspectTest {
 protected:
  void SetUp() override {
    AspectTest::SetUp();
    InitFolders(0);
    ResetOpenChartFiles();
  }
  void TearDown() override {
    ResetOpenChartFiles();
    ResetFolderTable();
    AspectTest::TearDown();
  }

  // The one message shown since `from` with `title`, or nullptr.
  const MessageRequest* ShownSince(std::size_t from, const std::string& title) {
    const MessageRequest* found = nullptr;
    for (std::size_t i = from; i < messages().shown.size(); ++i) {
      if (messages().shown[i].title != title) continue;
      if (found) return nullptr;
      found = &messages().shown[i];
    }
    return found;
  }

  // Reads the file as its kind's reader does; true when something was read from it.
  using Reader = std::function<bool(const std::string& path)>;

  void Check(const std::vector<DamagedFile>& files, const Reader& read) {
    for (const DamagedFile& f : files) {
      SCOPED_TRACE(f.name);
      ResetOpenChartFiles();
      const std::string path = WriteFile(f.file, f.bytes);
      const std::size_t before = messages().shown.size();
      const bool read_it = read(path);
      EXPECT_EQ(read_it, !f.refused);
      if (f.refused) {
        const MessageRequest* m = ShownSince(before, f.title);
        ASSERT_NE(m, nullptr) << "no single \"" << f.title << "\" box";
        EXPECT_NE(m->prompt.find(path), std::string::npos) << m->prompt;
        EXPECT_NE(m->prompt.find(f.words), std::string::npos) << m->prompt;
      } else {
        EXPECT_EQ(messages().shown.size(), before);
      }
      EXPECT_EQ(ReadFile(path), f.bytes);
    }
  }
};

TEST_F(DamagedFilesSaySoTest, ChartFilesWhoseCountDisagreesWithTheirSizeAreRefusedWhole) {
  const std::string good = ChartFileBytes();
  const char* kWords = "No charts have been read from it, and the file has not been changed.";
  const std::vector<DamagedFile> files = {
      {"as written", "Family.HYcht", good, false, "", ""},
      {"count zeroed", "Family.HYcht", WithCount(good, 0), true, "Invalid Chart File", kWords},
      {"one chart fewer named", "Family.HYcht", WithCount(good, kCharts - 1), true, "Invalid Chart File", kWords},
      {"one chart more named", "Family.HYcht", WithCount(good, kCharts + 1), true, "Invalid Chart File", kWords},
      {"far more named", "Family.HYcht", WithCount(good, 0x7fffffff), true, "Invalid Chart File", kWords},
      {"negative count", "Family.HYcht", WithCount(good, -2), true, "Invalid Chart File", kWords},
      {"doubled", "Family.HYcht", good + good, true, "Invalid Chart File", kWords},
      {"bytes appended", "Family.HYcht", good + std::string(1 << 20, '\0'), true, "Invalid Chart File", kWords},
  };
  Check(files, [&](const std::string& path) {
    // The Chart Database's list, read as Chart > Open reads it.
    std::string listed = path;
    ListColumnLayout layout;
    DefaultListColumns("ChartDB", 1.0, layout);
    ChartFileList list;
    const bool in_list = LoadChartList(listed, layout, list);
    // A refused file is never proposed for saving until it is chosen again and read whole.
    EXPECT_EQ(ChartFileRefused(path), !in_list);
    EXPECT_EQ(OpenChartFiles().size(), 0u);
    if (!in_list) return false;
    EXPECT_EQ(list.Count(), kCharts);
    int count = -1;
    int handle = OpenChartFile(path, count);
    const bool opened = handle > 0;
    EXPECT_EQ(count, kCharts);
    CloseChartFile(ChartFileFormat::kCurrent, handle);
    return opened;
  });
  // Mended and chosen again, the same file is read and may be saved into.
  const std::string path = WriteFile("Family.HYcht", WithCount(good, 0));
  int count = 0;
  EXPECT_EQ(OpenChartFile(path, count), 0);
  EXPECT_TRUE(ChartFileRefused(path));
  WriteFile("Family.HYcht", good);
  int handle = OpenChartFile(path, count);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(count, kCharts);
  EXPECT_FALSE(ChartFileRefused(path));
  CloseChartFile(ChartFileFormat::kCurrent, handle);
}

TEST_F(DamagedFilesSaySoTest, AspectSetsWithoutAVersionAreReadOnlyAtTheOlderFormatsSize) {
  // The older format: 26 records of an on/off word and twelve orbs.
  RecordWriter old;
  for (int k = 0; k < kStandardAspectCount; ++k) {
    old.Bool16(k < 5);
    for (int i = 0; i < 12; ++i) old.Single(4.0f);
  }
  const std::string old_set = old.Take();
  ASSERT_EQ(old_set.size(), 1300u);
  std::string negative = old_set + std::string(2962, '\0');
  negative[0] = '\xfe';
  negative[1] = '\xff';
  const char* kWords = "Your previous aspect selection will remain in effect";
  const std::vector<DamagedFile> files = {
      {"older format", "Old.asp", old_set, false, "", ""},
      {"zero-filled set", "Zero.asp", std::string(4262, '\0'), true, "Damaged File", kWords},
      {"older format cut", "Cut.asp", old_set.substr(0, 1250), true, "Damaged File", kWords},
      {"older format grown", "Grown.asp", old_set + std::string(50, '\0'), true, "Damaged File", kWords},
      {"negative first word", "Negative.asp", negative, true, "Damaged File", kWords},
  };
  AspectSet previous;
  LoadStandardAspectSet(previous);
  previous.Header.Description = "Previous";
  Check(files, [&](const std::string& path) {
    AspectSet target = previous;
    bool failed = false;
    ReadAspectSetFile(path, true, false, target, failed);
    if (failed) EXPECT_EQ(target, previous);
    return !failed;
  });
}

TEST_F(DamagedFilesSaySoTest, UserPointFilesWithALongitudeThatIsNoNumberAreRefusedAndAStrayEndIsNoRecord) {
  const std::string fine = UserPointsBytes(20.0);
  const char* kWords = "No points have been read from it, and the file has not been changed.";
  const std::vector<DamagedFile> files = {
      {"as written", "Fine.ptu", fine, false, "", ""},
      {"infinite longitude", "Infinite.ptu", UserPointsBytes(std::numeric_limits<double>::infinity()), true,
       "Damaged File", kWords},
      {"longitude no number", "NaN.ptu", UserPointsBytes(std::nan("")), true, "Damaged File", kWords},
      {"a stray byte after the last record", "Stray.ptu", fine + std::string(1, '\x01'), false, "", ""},
  };
  Check(files, [](const std::string& path) {
    const auto points = ReadUserPointFile(path);
    if (points) EXPECT_EQ(points->size(), 2u);
    return points.has_value();
  });
}

}  // namespace
}  // namespace hy
