#pragma once
// Bringing the charts of one chart file into another without the charts the destination already
// holds, and a whole folder of chart files into another folder. A source chart is left out only
// when a destination chart of the same name matches it fully (score 100); every other chart is
// appended, so a merge never loses a chart.
#include <cstdint>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"

namespace hy {

// The match score (0..100) of two charts of the same name: 25 for the moment, 25 for the place
// and 50 for twelve record fields. Moments up to some three hours apart earn the full 25 (one day
// apart earns 9), so a copy whose time was only corrected by a few minutes is the same chart.
int ChartMatchScore(const ChartRecord& source, const ChartRecord& destination);
// The same with the moments' Julian days already worked out (the merge computes each once).
int ChartMatchScore(const ChartRecord& source, double source_jd, const ChartRecord& destination, double destination_jd);

// What became of one source file.
enum class MergeOutcome {
  kMerged,                  // compared, and any new charts written
  kSourceUnreadable,        // missing, unreadable or damaged
  kSourceOlderFormat,       // not in the current chart-file format: nothing read from it
  kDestinationUnreadable,   // missing, unreadable or damaged
  kDestinationOlderFormat,  // nothing written to it
  kTooManyCharts,           // the destination would pass the largest chart count: nothing written
  kNotSaved,                // the destination could not be written (its own message said why)
};
// One line naming why a file was not merged ("" for kMerged).
std::string MergeOutcomeText(MergeOutcome outcome);

class FileMerger {
 public:
  // Appends to `destination` every chart of `source` that no chart the destination held before the
  // call matches; `charts_added` grows by the charts appended. Nothing is asked and nothing is
  // shown here (the chart-file layer reports a file it cannot read).
  MergeOutcome MergeCharts(const std::string& source, const std::string& destination, std::int64_t& charts_added);

  // Every "*.HYcht" of `source_folder` merged into the file of the same name in
  // `destination_folder`, or copied there when it has none. `files_merged` counts only files
  // really merged or copied; a file that cannot be, is offered with Abort, Retry and Ignore and
  // its name kept in `not_merged`. Returns false when the user chose Abort.
  bool MergeChartFiles(const std::string& source_folder, const std::string& destination_folder,
                       std::int64_t& files_merged, std::int64_t& charts_added, std::vector<std::string>* not_merged = nullptr);
};

}  // namespace hy
