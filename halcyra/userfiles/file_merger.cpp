#include "halcyra/userfiles/file_merger.h"

#include <QDir>
#include <QStringList>

#include <cmath>
#include <unordered_map>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/message_box.h"

namespace hy {
namespace {

// Fixed-length text fields compare as the stored field: the first `width` characters.
bool SameField(const std::string& a, const std::string& b, std::size_t width) {
  return a.compare(0, width, b, 0, width) == 0;
}

// Rounds to the nearest whole number, halves to even (the default rounding mode).
int RoundEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// Closes both files in the order the layer expects: destination first, then source.
void CloseBoth(int destination_format, int& destination, int& source) {
  CloseChartFile(destination_format, destination);
  CloseChartFile(ChartFileFormat::kCurrent, source);
}

}  // namespace

int ChartMatchScore(const ChartRecord& s, double s_jd, const ChartRecord& d, double d_jd) {
  int score = 0;
  // The moments' part: e^(-d^2) of the difference d in days, so that copies up to some three hours
  // apart (a time rounded or corrected by a few minutes) still count as the same moment.
  const float days = static_cast<float>(std::fabs(s_jd - d_jd));
  score += RoundEven(std::exp(-(days * days)) * 25.0f);
  const float dlat = d.Details.Latitude - s.Details.Latitude;
  const float dlon = static_cast<float>(Norm180(static_cast<double>(d.Details.Longitude) - s.Details.Longitude));
  const float q = dlat * dlat + dlon * dlon;
  score += RoundEven(std::exp(-q) * 25.0f);
  if (s.ChartType == d.ChartType) score += 4;
  if (s.Method == d.Method) score += 4;
  if (s.EventType == d.EventType) score += 4;
  if (SameField(s.Source, d.Source, 30)) score += 7;
  if (s.Reserved == d.Reserved) score += 4;
  if (s.HouseSystem == d.HouseSystem) score += 4;
  if (s.Zodiac == d.Zodiac) score += 4;
  if (s.SVP == d.SVP) score += 3;
  if (s.Coordinates == d.Coordinates) score += 4;
  if (s.TypeValue == d.TypeValue) score += 4;
  if (s.Options == d.Options) score += 4;
  if (s.Rate == d.Rate) score += 4;
  return score;
}

int ChartMatchScore(const ChartRecord& source, const ChartRecord& destination) {
  return ChartMatchScore(source, ChartDetailsJulianDay(source.Details), destination,
                         ChartDetailsJulianDay(destination.Details));
}

std::string MergeOutcomeText(MergeOutcome outcome) {
  switch (outcome) {
    case MergeOutcome::kMerged: return "";
    case MergeOutcome::kSourceUnreadable: return "the file could not be read";
    case MergeOutcome::kSourceOlderFormat: return "the file is in an older chart-file format (convert it first)";
    case MergeOutcome::kDestinationUnreadable: return "the destination could not be read";
    case MergeOutcome::kDestinationOlderFormat: return "the destination is in an older chart-file format";
    case MergeOutcome::kTooManyCharts:
      return "the destination would hold more than " + std::to_string(kMaxChartsInFile) + " charts";
    case MergeOutcome::kNotSaved: return "the destination could not be written";
  }
  return "";
}

MergeOutcome FileMerger::MergeCharts(const std::string& source_path, const std::string& destination_path,
                                     std::int64_t& charts_added) {
  int source_count = 0;
  int source = OpenChartFile(source_path, source_count);
  if (source < 1) return MergeOutcome::kSourceUnreadable;
  const int source_format = CurrentFileFormat();
  if (source_format != ChartFileFormat::kCurrent) {
    CloseChartFile(source_format, source);
    return MergeOutcome::kSourceOlderFormat;
  }
  const OpenChartFileEntry* source_entry = OpenChartEntry(source);
  if (!source_entry || source_entry->Damaged) {
    CloseChartFile(source_format, source);
    return MergeOutcome::kSourceUnreadable;
  }

  int destination_count = 0;
  int destination = OpenChartFile(destination_path, destination_count);
  if (destination < 1) {
    CloseChartFile(source_format, source);
    return MergeOutcome::kDestinationUnreadable;
  }
  const int destination_format = CurrentFileFormat();
  if (destination_format != ChartFileFormat::kCurrent) {
    CloseBoth(destination_format, destination, source);
    return MergeOutcome::kDestinationOlderFormat;
  }
  OpenChartFileEntry* entry = OpenChartEntry(destination);
  if (!entry || entry->Damaged) {
    CloseBoth(destination_format, destination, source);
    return MergeOutcome::kDestinationUnreadable;
  }

  // Opening the destination may have moved the table: the source entry is looked up again. When
  // both are the same file the source's charts are copied, as appending moves what they stand in.
  std::vector<ChartListEntry> own_copy;
  if (source == destination) own_copy = entry->Charts;
  const std::vector<ChartListEntry>& source_charts =
      source == destination ? own_copy : OpenChartEntry(source)->Charts;

  // Only the charts the destination held before the call are compared, each by name.
  const int held = static_cast<int>(entry->Charts.size());
  std::unordered_map<std::string, std::vector<int>> by_name;
  by_name.reserve(static_cast<std::size_t>(held));
  for (int j = 0; j < held; ++j) {
    by_name[entry->Charts[static_cast<std::size_t>(j)].Record.Details.Name.substr(0, 50)].push_back(j);
  }
  std::vector<double> destination_jd(static_cast<std::size_t>(held), 0.0);
  std::vector<char> jd_known(static_cast<std::size_t>(held), 0);
  std::vector<const ChartListEntry*> to_append;
  for (const ChartListEntry& chart : source_charts) {
    bool present = false;
    auto it = by_name.find(chart.Record.Details.Name.substr(0, 50));
    if (it != by_name.end()) {
      const double jd = ChartDetailsJulianDay(chart.Record.Details);
      for (int j : it->second) {
        const std::size_t k = static_cast<std::size_t>(j);
        if (!jd_known[k]) {
          destination_jd[k] = ChartDetailsJulianDay(entry->Charts[k].Record.Details);
          jd_known[k] = 1;
        }
        if (ChartMatchScore(chart.Record, jd, entry->Charts[k].Record, destination_jd[k]) == 100) {
          present = true;
          break;
        }
      }
    }
    if (!present) to_append.push_back(&chart);
  }
  if (to_append.empty()) {
    CloseBoth(destination_format, destination, source);
    return MergeOutcome::kMerged;
  }
  // Refused before anything is written: chart numbers are 16-bit on disk.
  if (held + static_cast<std::int64_t>(to_append.size()) > kMaxChartsInFile) {
    CloseBoth(destination_format, destination, source);
    return MergeOutcome::kTooManyCharts;
  }
  const bool was_changed = entry->Changed;
  int next = held + 1;
  for (const ChartListEntry* chart : to_append) {
    WriteChartRecord(ChartFileFormat::kCurrent, destination, next, chart->Record);
    WriteChartEvents(ChartFileFormat::kCurrent, destination, next, chart->Events);
    // A merged chart keeps its comments: the source may be deleted once its charts are merged.
    OpenChartEntry(destination)->Charts[static_cast<std::size_t>(next - 1)].Comments = chart->Comments;
    ++next;
  }
  entry = OpenChartEntry(destination);
  if (!SaveChartFile(entry->FileName, ChartFileFormat::kCurrent, *entry)) {
    // The file on disk is as it was; the charts held in memory go back to match it.
    entry = OpenChartEntry(destination);
    if (entry) {
      entry->Charts.resize(static_cast<std::size_t>(held));
      entry->Header.ChartCount = held;
      entry->Changed = was_changed;
    }
    CloseBoth(destination_format, destination, source);
    return MergeOutcome::kNotSaved;
  }
  CloseBoth(destination_format, destination, source);
  charts_added += static_cast<std::int64_t>(to_append.size());
  return MergeOutcome::kMerged;
}

bool FileMerger::MergeChartFiles(const std::string& source_folder, const std::string& destination_folder,
                                 std::int64_t& files_merged, std::int64_t& charts_added,
                                 std::vector<std::string>* not_merged) {
  QDir dir(QString::fromStdString(source_folder));
  const QStringList names = dir.entryList(QStringList{"*.HYcht"}, QDir::Files, QDir::Name);
  for (const QString& q_name : names) {
    const std::string name = q_name.toStdString();
    const std::string source = JoinPath(source_folder, name);
    const std::string destination = JoinPath(destination_folder, name);
    for (;;) {
      std::string why;
      if (FileExists(destination)) {
        const MergeOutcome outcome = MergeCharts(source, destination, charts_added);
        why = MergeOutcomeText(outcome);
      } else if (!CopyChartFile(source, destination)) {
        why = "the file could not be copied";
      }
      if (why.empty()) {
        ++files_merged;
        break;
      }
      const int answer = ShowMessage("Error occurred whilst merging file.\r\nFrom: " + source + "\r\nTo: " + destination +
                                         "\r\n\r\n" + why,
                                     kMbAbortRetryIgnore | kMbIconInformation, "Halcyra");
      if (answer == kIdRetry) continue;
      if (not_merged) not_merged->push_back(source);
      if (answer == kIdAbort) return false;
      break;
    }
  }
  return true;
}

}  // namespace hy
