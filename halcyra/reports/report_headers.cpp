/*
 * Writes the opening rows of a report into the line buffer from one chart slot. ReportChartHeader
 * puts out the names, the chart type and any special conditions, and stops there unless HeaderOn
 * asks for the full description with moments, places, zodiac and houses. Small tests on chart type
 * and method decide which of those rows a chart gets. ChartDetailsText works apart from the
 * buffer, on the shared ReportText string.
 */
#include "halcyra/reports/report_headers.h"

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_run.h"

namespace hy {

namespace {

std::string CutName(const std::string& name) {
  // Anything behind the first NUL is dropped before blanks are trimmed.
  const std::size_t nul = name.find('\0');
  return TrimBlanks(nul == std::string::npos ? name : name.substr(0, nul));
}

std::string RightTrimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// Type 5 with method 15 counts as no composite here and so gets a date row, yet HasBaseDetails
// turns down type 5 whatever the method.
bool IsComposite(const ChartRecord& r) { return r.ChartType == 5 && r.Method != 15; }
bool IsMidpointComposite(const ChartRecord& r) { return r.ChartType == 5 && r.Method == 2; }
bool HasBaseDetails(const ChartRecord& r) {
  const int t = r.ChartType;
  return !IsMomentChart(r.ChartType, r.Method) && t != 5 && t != 6 && t != 7 && t != 16;
}

std::string RateText(int slot, const ChartRecord& r) {
  if (r.ChartType != 4) return {};
  const std::string rate = RightTrimmed(ChartRateText(slot));
  // The leading blank lets the callers append this straight after the time.
  return rate.empty() ? std::string() : " " + rate;
}

// Repeats the date under the other of the flags 1 and 2, in brackets; other flags add nothing.
std::string CalendarAside(const DateTimeRecord& moment, int flag) {
  if (flag == 2) return " (" + DateText(moment, 1) + ")";
  if (flag == 1) return " (" + DateText(moment, 2) + ")";
  return {};
}

std::string PlaceLine(const ChartDetails& d, const std::string& sep) {
  return RightTrimmed(d.Place) + " " + RightTrimmed(d.Country) + sep + FormatLatitude(d.Latitude) + sep +
         FormatLongitude(d.Longitude);
}

std::string CoordinatesName(int code) { return code == 2 ? "Heliocentric" : "Geocentric"; }

void Row(const std::string& text) { AddReportLine(true, text, kReportTextFont, 0, 0.02f); }

}  // namespace

std::string& ReportText() {
  // CopyReportToClipboard overwrites this same string, so take the text out before a copy.
  static std::string text;
  return text;
}

void ReportChartHeader(int slot, bool omit_houses) {
  if (!IsValidSlot(slot)) return;
  const ChartSlot& s = ChartTable(slot);
  const ChartRecord& r = s.Record;
  const std::string base = CutName(r.BaseDetails.Name);
  const std::string name = CutName(r.Details.Name);
  if (!base.empty()) Row(base);
  if (!name.empty()) Row(name);
  // Continues the row of the last name written: the chart's own name, or else the base name.
  AddReportLine(false, " - " + ChartTypeText(r), kReportTextFont, 0, -1.0f);
  if (IsConverse(r) || IsPrecessionCorrected(r))
    Row(std::string(IsConverse(r) ? "Converse " : "") + (IsPrecessionCorrected(r) ? "Precession Corrected" : ""));
  if ((slot == Reports().SecondChart && Superimposition().Mode != 0) || slot == kReportSlot) Row(SuperimposeText());
  if (!ReportStyleSwitches().HeaderOn) return;
  if (!IsComposite(r))
    Row(DateText(r.Details.Moment, r.Details.CalendarFlag) + CalendarAside(r.Details.Moment, r.Details.CalendarFlag) +
        ", " + TimeText(r.Details.Moment) + RateText(slot, r) + ", " + ZoneText(r.Details.Zone));
  // Midpoint composites (method 2) get neither date nor place; other composites lose just the date
  // row.
  if (!IsMidpointComposite(r)) Row(PlaceLine(r.Details, " "));
  if (HasBaseDetails(r)) {
    Row("Base Chart Details");
    const ChartDetails& b = r.BaseDetails;
    Row(DateText(b.Moment, b.CalendarFlag) + CalendarAside(b.Moment, b.CalendarFlag) + ", " + TimeText(b.Moment) +
        RateText(slot, r) + ", " + ZoneText(b.Zone));
    Row(PlaceLine(b, " "));
  }
  Row(CoordinatesName(r.Coordinates) + " " + std::string(ZodiacName(r.Zodiac)) + " Zodiac");
  if (!omit_houses) {
    Row(RightTrimmed(std::string(HouseSystemName(r.HouseSystem))) + " Houses, ");
    AddReportLine(false, std::string(s.TrueNode ? "True Node" : "Mean Node") + (s.ParallaxMoon ? ", Parallax Moon" : ""),
                  kReportTextFont, 0, -1.0f);
  }
}

void ChartDetailsText(int slot, int mode) { DescribeChartDetails(slot, mode, ReportText()); }

}  // namespace hy
