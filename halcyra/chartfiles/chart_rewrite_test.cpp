// A rewrite of a chart file (an edit of one chart, then a delete of another) keeps every byte of
// every field it does not change, in every writable format.
#include <gtest/gtest.h>

#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "tests/test_support.h"

namespace hy {
namespace {

struct Layout {
  int format;
  const char* extension;
  std::size_t first_chart;  // byte offset of chart 1
  std::size_t name_at, name_width;
  int number_at;            // the chart's own number, renumbered by a delete (-1 none)
  bool foreign_bytes;       // the format has bytes this system never reads: fill them as others' programs do
};

std::string ReadAll(const std::string& path) {
  auto bytes = ReadChartDiskFile(path, true);
  return bytes ? *bytes : std::string();
}

class ChartRewrite : public test::TempHomeTest, public ::testing::WithParamInterface<Layout> {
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

TEST_P(ChartRewrite, EditAndDeleteKeepEveryUntouchedByte) {
  const Layout l = GetParam();
  const std::string path = home() + "Kinds" + l.extension;
  OpenChartFileEntry entry;
  entry.Header.Description = "Three kinds";
  const int kinds[] = {ChartType::kNatal, 4, 2};
  const char* names[] = {"First", "Second", "Third"};
  for (int i = 0; i < 3; ++i) {
    ChartListEntry c;
    c.Record = test::MakeChart(names[i], 1970 + i, 3 + i, 10 + i, 8 + i, 15, 30, test::Dms(71, 3, 0),
                               test::Dms(42, 21, 0), 5.0f, "EST", "Boston", "USA");
    c.Record.ChartType = static_cast<std::uint8_t>(kinds[i]);
    entry.Charts.push_back(std::move(c));
  }
  ASSERT_TRUE(SaveChartFile(path, l.format, entry));
  std::string original = ReadAll(path);
  ASSERT_GE(original.size(), l.first_chart);
  const std::size_t size = (original.size() - l.first_chart) / 3;
  ASSERT_GT(size, l.name_at + l.name_width);
  if (l.foreign_bytes) {
    // The fields the distributor's programs use and this system never reads.
    for (std::size_t at : {1u, 90u, 115u, 122u, 130u, 255u, 381u}) {
      for (int i = 0; i < 3; ++i) original[l.first_chart + i * size + at] = static_cast<char>(0x40 + at % 31 + i);
    }
    std::string error;
    ASSERT_TRUE(ReplaceChartDiskFile(path, original, &error)) << error;
  }
  auto chart = [&](const std::string& bytes, int n) { return bytes.substr(l.first_chart + (n - 1) * size, size); };

  // The edit: the second chart renamed, as saving a chart over its record does.
  int count = 0;
  int handle = OpenChartFile(path, count);
  ASSERT_GT(handle, 0);
  ASSERT_EQ(3, count);
  ChartRecord second;
  ASSERT_TRUE(ReadChartRecord(l.format, handle, 2, second));
  EXPECT_EQ(4, second.ChartType);
  second.Details.Name = "Renamed";
  ASSERT_TRUE(WriteChartRecord(l.format, handle, 2, second));
  CloseChartFile(l.format, handle);

  // The delete: the first chart goes, the file is rewritten.
  int deleted = 0;
  ASSERT_TRUE(DeleteChartsFromFile(path, [](int record, const ChartRecord&) { return record == 1 ? 1 : 0; }, deleted));
  EXPECT_EQ(1, deleted);

  const std::string now = ReadAll(path);
  ASSERT_EQ(l.first_chart + 2 * size, now.size());
  // The header, but for the current format's chart count (its last four bytes), which the delete changes.
  const std::size_t header = l.number_at >= 0 ? l.first_chart - 4 : l.first_chart;
  EXPECT_EQ(original.substr(0, header), now.substr(0, header)) << "header";
  std::string want2 = chart(original, 2);
  std::string want3 = chart(original, 3);
  std::string got2 = chart(now, 1);
  std::string got3 = chart(now, 2);
  // The changed fields: the edited name, and the renumbered chart numbers.
  EXPECT_EQ("Renamed", got2.substr(l.name_at, 7));
  want2.replace(l.name_at, l.name_width, got2.substr(l.name_at, l.name_width));
  if (l.number_at >= 0) {
    want2.replace(l.number_at, 4, got2.substr(l.number_at, 4));
    want3.replace(l.number_at, 4, got3.substr(l.number_at, 4));
  }
  for (std::size_t i = 0; i < size; ++i) {
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(want2[i])), static_cast<int>(static_cast<unsigned char>(got2[i])))
        << "edited chart, byte " << i;
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(want3[i])), static_cast<int>(static_cast<unsigned char>(got3[i])))
        << "untouched chart, byte " << i;
  }
  // Each chart keeps its own kind.
  count = 0;
  handle = OpenChartFile(path, count);
  ChartRecord r;
  ASSERT_TRUE(ReadChartRecord(l.format, handle, 1, r));
  EXPECT_EQ(4, r.ChartType);
  ASSERT_TRUE(ReadChartRecord(l.format, handle, 2, r));
  EXPECT_EQ(2, r.ChartType);
  CloseChartFile(l.format, handle);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWritableFormat, ChartRewrite,
    ::testing::Values(Layout{ChartFileFormat::kZarvex, ".zvx", 128, 2, 24, -1, true},
                      Layout{ChartFileFormat::kV34, ".cht", 110, 5, 30, -1, false},
                      Layout{ChartFileFormat::kV5, ".dat", 292, 2, 50, -1, false},
                      Layout{ChartFileFormat::kCurrent, ".HYcht", 86, 2, 50, 158, false}),
    [](const auto& info) { return std::string(info.param.extension + 1); });

}  // namespace
}  // namespace hy
