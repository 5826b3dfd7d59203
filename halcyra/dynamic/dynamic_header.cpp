// The header of a dynamic report and the text of one event line.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {

namespace {
const char* const kEventNames[16] = {"Transits to Radix",        "Transits to Transits",     "Transits to Progressions",
                                     "Transits to Directions",   "Progressions to Radix",    "Progressions to Progressions",
                                     "Directions to Radix",      "House Ingress",            "Sign Ingress",
                                     "Parallels of Declination", "Parallels of Latitude",    "Stationary Points",
                                     "Solar & Lunar Eclipses",   "Entering/Leaving Orb of Event", "Precession Corrected",
                                     "Converse Timing"};

// A zone held in hours west of Greenwich, as a reader expects it: "UT", "UT+2:00" (east), "UT-5:00".
std::string ZoneLabel(double west_hours) {
  const long minutes = std::lround(-west_hours * 60.0);
  if (minutes == 0) return "UT";
  char buf[32];
  std::snprintf(buf, sizeof buf, "UT%c%ld:%02ld", minutes > 0 ? '+' : '-', std::labs(minutes) / 60, std::labs(minutes) % 60);
  return buf;
}

std::string ChartLine(int slot) {
  const ChartSlot& s = ChartTable(slot);
  const auto& d = s.Record.Details;
  char buf[160];
  std::snprintf(buf, sizeof buf, "\r\n %s\r\n %04d-%02d-%02d, %02d:%02d:%02d, zone %s\r\n %s %s",
                d.Name.c_str(), d.Moment.Year, d.Moment.Month, d.Moment.Day, d.Moment.Hour, d.Moment.Minute,
                d.Moment.Second, ZoneLabel(d.Zone.ZoneHours).c_str(), d.Place.c_str(), d.Country.c_str());
  return buf;
}
}  // namespace

void CreateDynamicReportHeader(int kind, DynamicReportClass& report, DynamicDataClass& data) {
  DynamicRequestClass view;
  view.DynamicRequestType = kind;
  const DynamicSelection& sel = CurrentDynamicSelection();
  std::string header = "Dynamic Chart (" + std::to_string(report.RadixDynChartID()) + "):" +
                       ChartLine(report.RadixDynChart()) + "\r\n";
  const bool progressed = sel.EventFlags[2] || sel.EventFlags[3] || sel.EventFlags[4] || sel.EventFlags[5] ||
                          sel.EventFlags[6];
  if (progressed && report.RadixDynChart() != report.RadixPosChart())
    header += "\r\nRadix Positions Chart (" + std::to_string(report.RadixPosChartID()) + "):" +
              ChartLine(report.RadixPosChart()) + "\r\n";
  DynamicBriefHeaderText() = header + "\r\nSelection: " + view.SettingsDesc();
  DynamicArcMultiplier() = MultiplierFromCode(static_cast<int>(ThousandsPart(view.ModAng())));
  DynamicPointSet& set = report.PointSet();
  const auto& entry = DynamicRunList().back();
  if (sel.NeedsRadixPoints() && entry.RadixCount > 0) {
    header += "\r\nRadix Points:\r\n";
    for (int i = entry.FirstRadix; i < entry.FirstRadix + entry.RadixCount; ++i)
      header += " " + set.DynPntHdrTxt(i, entry.FirstRadix, true);
  }
  if (sel.NeedsTransitPoints() && data.ToTP >= data.FromTP) {
    header += "\r\nTransiting Points:\r\n";
    for (int i = data.FromTP; i <= data.ToTP; ++i) header += " " + set.DynPntHdrTxt(i, data.FromTP, false);
  }
  if (sel.NeedsProgressedPoints() && data.ToPP >= data.FromPP) {
    header += "\r\nProgressing Points:\r\n";
    for (int i = data.FromPP; i <= data.ToPP; ++i) header += " " + set.DynPntHdrTxt(i, data.FromPP, false);
  }
  header += "\r\n\r\nAspects:\r\n";
  int enabled = 0;
  const AspectSet& active = AspectTables().Active;
  for (int k = 1; k <= active.Count(); ++k) {
    const AspectDefinition* def = active.At(k);
    if (!def || !def->Enabled) continue;
    if (++enabled % 16 == 0) header += "\r\n";
    header += " " + def->Abbrev;
  }
  header += "\r\n\r\nSelected Events:\r\n";
  for (int i = 0; i < 16; ++i) {
    if (i == 12) {
      if (sel.EventFlags[12] & 1) header += " Solar & Lunar Eclipses\r\n";
      if (sel.EventFlags[12] & 2) header += " Void of Course Moon\r\n";
      continue;
    }
    if (sel.EventFlags[static_cast<std::size_t>(i)]) header += std::string(" ") + kEventNames[i] + "\r\n";
  }
  char zone[64];
  std::snprintf(zone, sizeof zone, "%s%s", ZoneLabel(report.JulDayTrOffSet() * 24.0).c_str(),
                view.AutoDST() ? " (Auto DST)" : " (Fixed)");
  header += "\r\nReport Period: " + report.StartDate() + " to " + report.EndDate() + ", Time Zone " + zone;
  (void)data;
  DynamicHeaderText() = header;
}

std::string DynamicEventText(DynamicReportClass& report, int event) {
  const DynamicEvent& e = report.Event(event);
  DateTimeRecord moment;
  JulianDayToLocalDateTime(e.TrJulDay, report.ZoneHoursAt(e.TrJulDay), moment, false);
  DynamicPointSet& set = report.PointSet();
  const DynamicPoint* p = set.DynP(e.TranPoint);
  std::string first = p ? p->Abbr() : "?";
  std::string second;
  if (e.TrRaPoint > 200 && e.TrRaPoint <= 212) {
    static const char* const signs[] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                        "Lib", "Sco", "Sag", "Cap", "Aqu", "Pis"};
    second = signs[e.TrRaPoint - 201];
  } else if (e.TrRaPoint > 100 && e.TrRaPoint <= 112) {
    second = "House " + std::to_string(e.TrRaPoint - 100);
  } else if (e.TrRaPoint > 0) {
    try {
      second = set.GetDynP2(e.TrType, e.TrRaPoint).Abbr();
    } catch (...) {
      second = "?";
    }
    if (e.TrType == 1 || e.TrType == 5 || e.TrType == 7) second = "Rad." + second;
  }
  std::string aspect;
  AspectDefinition def;
  if (e.TrEventSym == 'R') aspect = "Stat.R";
  else if (e.TrEventSym == 'D') aspect = "Stat.D";
  else if (e.TrEventSym == 'S' || e.TrEventSym == 'H') aspect = "enters";
  else if (e.TrEventSym == 'O') aspect = "Eclipse";
  else if (GetAspectRecord(e.TrAspect, def)) aspect = def.Abbrev;
  char position[40];
  if (e.TranShowSign) {
    static const char* const abbr[] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi", "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};
    const double lon = Norm360(std::fabs(e.TranPos));
    const long minutes = std::lround(lon * 60.0) % (360 * 60);
    std::snprintf(position, sizeof position, "%02ld %s %02ld'", (minutes / 60) % 30, abbr[minutes / 1800],
                  minutes % 60);
  } else {
    std::snprintf(position, sizeof position, "%+7.3f", e.TranPos);  // a declination or latitude
  }
  char buf[200];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d  %c  %-6s%s %-7s %-10s %s", moment.Year,
                moment.Month, moment.Day, moment.Hour, moment.Minute, moment.Second, e.TrEventSym, first.c_str(),
                e.TranRetro ? "Rx" : "  ", aspect.c_str(), second.c_str(), position);
  return buf;
}

}  // namespace hy
