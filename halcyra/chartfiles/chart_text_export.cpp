/*
 * Turns a chart record into one text line and appends it to an export file, and classifies charts
 * as events or transits. The line is assembled from left to right out of padded or cut pieces,
 * with unusable months, zones and coordinates replaced by defaults so that formatting can go on.
 * Text stays UTF-8 and is measured in characters until the finished line is converted to
 * Windows-1252 for the file.
 */
#include "halcyra/chartfiles/chart_text_export.h"

#include <cmath>
#include <cstdio>

#include <QString>

#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

// An empty fill falls back to a blank, so padding still reaches the full width.
std::string FirstChar(const std::string& fill) { return fill.empty() ? std::string(" ") : Utf8Left(fill, 1); }

std::string Repeat(const std::string& ch, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += ch;
  return out;
}

// The coordinate as the geographic formatter writes it (degrees, E/W or N/S, minutes, seconds when
// not 0) with the letter and the angle marks left out: the export's columns have no room for them.
std::string GeographicDigits(double x, int degree_digits) {
  // Also keeps NaN and infinity away from the integer casts below, where they would be undefined.
  if (!std::isfinite(x) || std::fabs(x) > 360.0) x = 0.0;
  // Lifts values that single precision left just under a whole minute. 42 degrees 21 minutes is
  // held as about 42.349998; without the nudge it would come out as 20 minutes 59 seconds.
  double a = std::fabs(x) + 0.0001;
  const int d = static_cast<int>(std::floor(a));
  const int m = static_cast<int>(std::floor((a - d) * 60.0));
  const int s = static_cast<int>(std::floor(((a - d) * 60.0 - m) * 60.0));
  char b[32];
  std::snprintf(b, sizeof b, "%0*d%02d", degree_digits, d, m);
  std::string text = b;
  // Zero seconds are left off and the caller's zero fill restores the width: 71 degrees 4 minutes
  // gives 07104, then 071040000.
  if (s != 0) text += Two(s);
  return text;
}

// The program's month name (a language file may replace the English one) in upper case.
std::string UpperMonthName(int month) {
  // The month must be 1 to 12, as it indexes the name table unchecked; ChartExportLine makes sure
  // of that.
  return QString::fromStdString(TrimBlanks(MonthNames()[month - 1])).toUpper().toStdString();
}

}  // namespace

std::string ChartFormatName(int format) {
  switch (format) {
    case -1: return "Zarvex";
    case 0: return "HYv1/2";
    case 1: return "HYv3/4";
    case 2: return "HYv5";
    case 3: return "HYv6/7";
    default: return "Unknown";
  }
}

bool IsMomentChartKind(int type, int method) {
  switch (type) {
    case 1:
    case 8: return true;
    case 4: return method != 44 && method != 45;
    case 5: return method == 15;
    case 16: return method == 1;
    default: return false;
  }
}

bool IsEventOrTransitRecord(const ChartRecord& r) {
  if (IsMomentChartKind(r.ChartType, r.Method)) {
    switch (r.EventType) {
      case EventType::kEvent: return true;
      // Only a chart without an event type is judged by its name, ignoring ASCII case. A set type
      // wins, so a male chart called "Transits for today" is not a transit.
      case EventType::kUnspecified: {
        const std::string name = AsciiLower(r.Details.Name);
        return name.find("event") != std::string::npos || name.find("transit") != std::string::npos;
      }
      default: return false;
    }
  }
  return r.ChartType == ChartType::kTransits;
}

// The slot is checked first, so the table is never indexed with an invalid number.
bool IsEventOrTransitChart(int slot) { return IsValidSlot(slot) && IsEventOrTransitRecord(ChartTable(slot).Record); }

std::string PadRightTo(const std::string& text, int width, const std::string& fill) {
  // Must come before the cast to size_t, which would turn a negative width into a huge one.
  if (width <= 0) return {};
  const std::size_t len = Utf8Length(text);
  if (len < static_cast<std::size_t>(width)) return text + Repeat(FirstChar(fill), width - len);
  return Utf8Left(text, static_cast<std::size_t>(width));
}

// Only the padding goes on the left; text that is too long still keeps its beginning, so ABCDE cut
// to 3 is ABC.
std::string PadLeftTo(const std::string& text, int width, const std::string& fill) {
  if (width <= 0) return {};
  const std::size_t len = Utf8Length(text);
  if (len < static_cast<std::size_t>(width)) return Repeat(FirstChar(fill), width - len) + text;
  return Utf8Left(text, static_cast<std::size_t>(width));
}

std::string ChartExportLine(const ChartRecord& r) {
  const auto& d = r.Details;
  const auto& m = d.Moment;
  std::string line = PadRightTo(d.Name, 23, " ");
  const int month = (m.Month >= 1 && m.Month <= 12) ? m.Month : 1;
  char year[16];
  std::snprintf(year, sizeof year, "%04d", static_cast<int>(m.Year));
  // Width 5 puts a blank before a four-digit year. The month name is not padded, so its length
  // shifts all later columns.
  line += UpperMonthName(month) + " " + Two(m.Day) + "," + PadLeftTo(year, 5, " ");
  // Hour 13 becomes 01 PM and 12 stays 12 PM, while midnight is written 00 AM.
  const int hour12 = m.Hour > 12 ? m.Hour - 12 : m.Hour;
  line += Two(hour12) + ":" + Two(m.Minute) + ":" + Two(m.Second) + " " + (m.Hour >= 12 ? "PM" : "AM");
  line += PadLeftTo(TrimBlanks(d.Zone.ZoneAbbrev), 4, " ");
  const double zone = std::isfinite(d.Zone.ZoneHours) && std::fabs(d.Zone.ZoneHours) < 100 ? d.Zone.ZoneHours : 0.0;
  const double az = std::fabs(zone);
  const int zh = static_cast<int>(std::floor(az));
  const int zm = static_cast<int>(std::floor((az - zh) * 60.0 + 1e-6));
  // The sign comes from the zone itself, not from its whole hours, so -0.5 gives -00:30.
  line += std::string(zone < 0 ? "-" : "+") + Two(zh) + ":" + Two(zm);
  line += PadRightTo(GeographicDigits(d.Longitude, 3), 9, "0") + " ";
  line += PadRightTo(GeographicDigits(d.Latitude, 2), 8, "0") + " ";
  std::string place = TrimBlanks(d.Place);
  if (!TrimBlanks(d.Country).empty()) place += ", " + TrimBlanks(d.Country);
  line += PadRightTo(place, 26, " ");
  return line;
}

bool ExportChartsAsText(const ChartRecord& record, const std::string& file_name) {
  std::string bytes;
  if (ChartFileExists(file_name)) {
    auto old = ReadChartDiskFile(file_name);
    // Giving up here keeps an existing but unreadable file from being replaced by the new line
    // alone.
    if (!old) return false;
    bytes = std::move(*old);
  }
  bytes += Utf8ToCp1252(ChartExportLine(record)) + "\r\n";
  std::string error;
  if (!ReplaceChartDiskFile(file_name, bytes, &error)) {
    ReportChartFileError(file_name, error);
    return false;
  }
  return true;
}

}  // namespace hy
