// The header of a dynamic report and the text of one event line.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"

namespace hy {

namespace {
// The position in this table is the index into EventFlags, so the order must match the flags.
// Entry 12 is not printed from here, because the event loop treats that flag as a bit code with
// its own texts.
const char* const kEventNames[16] = {"Transits to Radix",        "Transits to Transits",     "Transits to Progressions",
                                     "Transits to Directions",   "Progressions to Radix",    "Progressions to Progressions",
                                     "Directions to Radix",      "House Ingress",            "Sign Ingress",
                                     "Parallels of Declination", "Parallels of Latitude",    "Stationary Points",
                                     "Solar & Lunar Eclipses",   "Entering/Leaving Orb of Event", "Precession Corrected",
                                     "Converse Timing"};

// The text being built and its short form; ApplyHeader publishes them.
std::string& PendingHeader() { static std::string text; return text; }
std::string& PendingBrief() { static std::string text; return text; }

// The label has to end with an opening parenthesis: the id and the closing "):" are added here.
void AddChart(const char* label, int id, int slot, std::string& header) {
  // The label shows the chart's id; the description comes from the report's own slot, which is
  // the chart the run uses even where ids and slot numbers differ.
  header += std::string(label) + std::to_string(id) + "):";
  DescribeChartDetails(slot, 0, header);
  header += "\r\n";
}

// Reads whichever aspect set is active at the moment of the call, so the right aspect file must be
// loaded first. Positions run from 1 to Count().
void AddAspectRec(std::string& header) {
  int enabled = 0;
  const AspectSet& active = AspectTables().Active;
  for (int k = 1; k <= active.Count(); ++k) {
    const AspectDefinition* def = active.At(k);
    if (!def || !def->Enabled) continue;
    // The break comes before the 16th, 32nd and so on enabled aspect, so the first row holds 15
    // and later full rows hold 16. Disabled aspects do not advance the count.
    if (++enabled % 16 == 0) header += "\r\n";
    // The abbreviation as its four-character field holds it, trailing blanks included.
    std::string abbrev = def->Abbrev;
    if (abbrev.size() < 4) abbrev.resize(4, ' ');
    header += " " + abbrev;
  }
}

// With %g trailing zeros disappear: 2.0 becomes "2" and 0.5 stays "0.5", with at most six
// significant digits.
std::string PlainNumber(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}
// The report's place: the radix chart's with the natal place, else the one the request names.
DynamicRequestPlace ReportPlace(const DynamicRequestClass& view, int slot) {
  if (!view.UseNatal() || !IsValidSlot(slot)) return view.GetPlace();
  const auto& d = ChartTable(slot).Record.Details;
  return DynamicRequestPlace{d.Place, d.Country, d.Longitude, d.Latitude};
}
}  // namespace

// Takes the natal chart's zone under the same condition as ReportPlace, otherwise the request's.
// "(Fixed)" therefore also appears with AutoDST on, when the ZoneInForce hook is unset or returns
// no zone.
std::string TimeZoneText(const DynamicReportClass& report, const DynamicRequestClass& view, int slot) {
  const bool natal = view.UseNatal() && IsValidSlot(slot);
  ZoneRecord zone;
  zone.ZoneHours = natal ? ChartTable(slot).Record.Details.Zone.ZoneHours : view.TimeZone();
  zone.ZoneAbbrev = natal ? ChartTable(slot).Record.Details.Zone.ZoneAbbrev : view.TimeZoneMnemonic();
  if (view.AutoDST() && DynamicHooks().ZoneInForce) {
    const DynamicRequestPlace p = ReportPlace(view, slot);
    const double jd = report.JulDayStart() - report.JulDayTrOffSet();
    // ZoneHours / 24 turns the zone into a fraction of a day, so 6 hours shift the looked-up
    // moment by 0.25.
    if (auto in_force = DynamicHooks().ZoneInForce(jd + zone.ZoneHours / 24.0, p.Placename, p.Country, p.Longi,
                                                   report.endyear() + 1, zone))
      return ZoneText(*in_force) + " (Auto DST)";
  }
  return ZoneText(zone) + " (Fixed)";
}

// Builds the text section by section in a local string and leaves it pending until ApplyHeader is
// called. It also changes shared state: the arc multiplier is set, and the active aspect set may
// be replaced. The run list must not be empty, since its last entry is read.
void CreateDynamicReportHeader(int kind, DynamicReportClass& report, DynamicDataClass& data) {
  DynamicRequestClass view;
  view.DynamicRequestType = kind;
  const DynamicSelection& sel = CurrentDynamicSelection();
  const auto& f = sel.EventFlags;
  std::string header;
  AddChart("Dynamic Chart (", report.RadixDynChartID(), report.RadixDynChart(), header);
  // The second chart is named only if a progression or direction event is selected and the two
  // slots differ; the slots are compared, not the ids.
  if ((f[2] || f[3] || f[4] || f[5] || f[6]) && report.RadixDynChart() != report.RadixPosChart()) {
    header += "\r\n";
    AddChart("Radix Positions Chart (", report.RadixPosChartID(), report.RadixPosChart(), header);
  }
  // The brief form is taken here, before points, aspects and events are added, so it holds just
  // the chart lines and the settings.
  PendingBrief() = header + "\r\nSelection: " + view.SettingsDesc();
  // The thousands of ModAng carry the multiplier code: 3360 gives code 3, which means -1.0. This
  // must precede the direction line below, which prints the multiplier.
  DynamicArcMultiplier() = MultiplierFromCode(static_cast<int>(ThousandsPart(view.ModAng())));
  DynamicPointSet& set = report.PointSet();
  const auto& entry = DynamicRunList().back();
  if (sel.NeedsRadixPoints()) {
    header += "\r\nRadix Points:\r\n";
    for (int i = entry.FirstRadix; i < entry.FirstRadix + entry.RadixCount; ++i)
      header += " " + set.DynPntHdrTxt(i, entry.FirstRadix, true);
  }
  bool uses_angle = false;
  // Both ends of the range are included, unlike the radix loop above. As a side effect it records
  // whether a listed point uses an angle, which decides if the location is printed.
  auto add_points = [&](const char* title, int from, int to) {
    header += std::string("\r\n") + title + "\r\n";
    for (int i = from; i <= to; ++i) {
      header += " " + set.DynPntHdrTxt(i, from, false);
      if (const DynamicPoint* p = set.DynP(i); p && p->UsesAngle()) uses_angle = true;
    }
  };
  if (sel.NeedsTransitPoints()) add_points("Transiting Points:", data.FromTP, data.ToTP);
  if (sel.NeedsProgressedPoints()) add_points("Progressing Points:", data.FromPP, data.ToPP);
  header += "\r\n";
  // Each kind of point has its own aspect file: the list shows the aspects the passes will use.
  auto add_aspects = [&](const char* title, int file_index) {
    const std::string file = TrimBlanks(sel.SelectionFiles[static_cast<std::size_t>(file_index)]);
    // The set must be loaded before AddAspectRec reads it. A blank file name loads nothing, and
    // the set already active is listed.
    if (!file.empty()) AspectManager().SetTempAspects(file, true);
    header += std::string("\r\n") + title + "\r\n";
    AddAspectRec(header);
  };
  if (sel.NeedsTransitPoints()) add_aspects("Transiting Aspects:", 3);
  if (sel.NeedsProgressedPoints()) add_aspects("Progressing Aspects:", 4);
  header += "\r\n\r\nSelected Events:\r\n";
  for (int i = 0; i < 16; ++i) {
    // Flag 12 holds two bits, 1 for eclipses and 2 for the void-of-course Moon, so a value of 3
    // prints both lines.
    if (i == 12) {
      if (f[12] & 1)
        header += std::string(" Solar & Lunar Eclipses") +
                  (MainSettings().EclipsePhaseTimes ? "     (Exact Lunar Phase)" : "     (Maximum Eclipse Time)") +
                  "\r\n";
      if (f[12] & 2) header += " Void of Course Moon\r\n";
      continue;
    }
    if (f[static_cast<std::size_t>(i)]) header += std::string(" ") + kEventNames[i] + "\r\n";
  }
  // The methods' rates are the run's own, as its passes use them.
  if (f[2] || f[4] || f[5]) {
    const int method = sel.ProgMethod;
    header += " Progression Type: " +
              (method >= 0 && method < static_cast<int>(ProgramTables().ProgressionNames.size())
                   ? ProgramTables().ProgressionNames[static_cast<std::size_t>(method)]
                   : std::string());
    // A ProgDay() of 1 prints Q1 and 0 prints Q2.
    if (method >= 1 && method <= 4)
      header += " Q" + std::to_string(2 - data.ProgDay()) + " " + ProgressionRateName(data.ProgAngles());
    header += "\r\n";
  }
  if (f[3] || f[6]) {
    const int method = sel.DirnMethod;
    header += " Direction Type: " + GetResString(610, method);
    if ((method == 5 || method == 8) && DynamicHooks().PrimaryNames) {
      const DynamicPrimaryNames names = DynamicHooks().PrimaryNames(entry.PrimaryRateKey);
      header += ", " + names.Method + ", Rate = " + names.Rate;
    }
    // The added 0.00007 degrees is about a quarter of an arc second (0.00007 x 3600 = 0.252) and
    // affects the printed text alone, not the stored rate.
    if (method == 4)
      header += ": " + FormatDegMin(data.UserDirRate() + 0.00007) + "/yr";
    // A multiplier within 0.01 of 1 is left out; 2 prints as " x2" and -1 as " x-1".
    if (std::fabs(DynamicArcMultiplier() - 1.0) > 0.01) header += " x" + PlainNumber(DynamicArcMultiplier());
    header += "\r\n";
  }
  if (f[6] && f[15] && DynamicHooks().PrimaryNames)
    header += "  (" + DynamicHooks().PrimaryNames(entry.PrimaryRateKey).Converse + ")\r\n";
  header += "\r\nReport Period: " + report.StartDate() + " to " + report.EndDate() + ", Time Zone " +
            TimeZoneText(report, view, report.RadixDynChart());
  if (uses_angle) {
    const DynamicRequestPlace p = ReportPlace(view, report.RadixDynChart());
    // Cuts a place name at its first NUL, so that none ends up inside the header; without one,
    // find returns npos and the whole text is kept.
    auto cut = [](const std::string& t) { return t.substr(0, t.find('\0')); };
    header += "\r\nReport Location:  " + cut(p.Placename) + " " + cut(p.Country) + ", " + FormatLatitude(p.Lati) +
              " " + FormatLongitude(p.Longi);
  }
  PendingHeader() = header;
}

// Call it after CreateDynamicReportHeader. Without merge the published texts are replaced; with
// merge the pending ones are appended below the earlier runs. The pending texts are not cleared,
// so a second merging call would append them again.
void ApplyHeader(bool merge) {
  if (!merge) {
    DynamicHeaderText() = PendingHeader();
    DynamicBriefHeaderText() = PendingBrief();
    return;
  }
  DynamicHeaderText() += "\r\n\r\nMerged Report:\r\n" + PendingHeader();
  DynamicBriefHeaderText() += "\r\n\r\nMerged Report:\r\n" + PendingBrief();
}

}  // namespace hy
