/*
 * Loads a chart file of any readable format into memory and saves it again in another one. The
 * conversion holds the whole source in an entry before it writes, so source and target may be the
 * same file.
 */
#include "halcyra/chartfiles/chart_file_convert.h"

#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_disk_io.h"

namespace hy {

bool ReadWholeChartFile(const std::string& file_name, OpenChartFileEntry& entry, bool force_zarvex) {
  int count = 0;
  int handle = OpenChartFile(file_name, count, force_zarvex, true);
  if (handle < 1) return false;
  const int format = CurrentFileFormat();
  entry = OpenChartFileEntry{};
  entry.FileName = file_name;
  entry.Format = static_cast<std::int16_t>(format);
  entry.Header.Description = ReadChartFileDescription(format, handle);
  if (const auto* open = OpenChartEntry(handle); open && format == ChartFileFormat::kCurrent) entry.Damaged = open->Damaged;
  const std::string comments = PathWithoutExtension(file_name) + ".chm";
  bool ok = true;
  for (int n = 1; n <= count; ++n) {
    ChartListEntry chart;
    // An unreadable record ends the loop, but the charts before it stay in the entry and are the
    // ones counted in its header.
    if (!ReadChartRecord(format, handle, n, chart.Record)) {
      ok = false;
      break;
    }
    if (format != ChartFileFormat::kCurrent) {
      chart.StoredBytes = ReadChartRecordBytes(format, handle, n);
      chart.StoredFormat = format;
    }
    ReadChartEvents(format, handle, n, chart.Events);
    if (chart.Record.CommentRecord > 0) {
      // The current format finds a comment in the chart file by chart number; the others use the
      // ".chm" companion and the link held in the record.
      chart.Comments = format == ChartFileFormat::kCurrent
                           ? ReadChartComments(format, file_name, n)
                           : ReadChartComments(format, comments, chart.Record.CommentRecord);
    }
    entry.Charts.push_back(std::move(chart));
  }
  entry.Header.ChartCount = static_cast<std::int32_t>(entry.Charts.size());
  CloseChartFile(format, handle);
  // Set after the close so that callers can still ask which format was read.
  CurrentFileFormat() = format;
  return ok;
}

bool ConvertChartFile(const std::string& source, const std::string& target, int format) {
  OpenChartFileEntry entry;
  if (!ReadWholeChartFile(source, entry)) return false;
  return SaveChartFile(target, format, entry);
}

}  // namespace hy
