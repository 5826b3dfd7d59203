/*
 * Builds rich text documents from the texts of the interpretation files: midpoint combinations,
 * planetary periods, and the full report on one chart or a pair. Each builder clears its output
 * string, opens the interpretation file, names the persons through SetInterpChart and then appends
 * escaped pieces between RtfDocStart and RtfDocEnd. The readers and generators they call work from
 * program-wide state (file kind, selection, persons, report settings, current chart), so that
 * state must be filled before a text is read. The builders put back most of what they change,
 * through guard objects or saved copies, because windows and other reports share it.
 */
#include "halcyra/interps/interp_reports.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/interps/interp_text.h"
#include "halcyra/interps/rich_text.h"
#include "halcyra/reports/firdaria.h"
#include "halcyra/reports/midpoints.h"
#include "halcyra/reports/report_headers.h"
#include "halcyra/reports/report_run.h"

namespace hy {
namespace {

// Cuts at the first blank, so a leading blank would give an empty result; callers pass names that
// ChartName has already trimmed.
std::string FirstWord(const std::string& name) {
  const auto blank = name.find(' ');
  return blank == std::string::npos ? name : name.substr(0, blank);
}

// Falls back to the base details when the chart's own name is blank after trimming. The result is
// empty when both are blank.
std::string ChartName(int slot) {
  const ChartRecord& r = ChartTable(slot).Record;
  std::string name = TrimBlanks(TrimNull(r.Details.Name));
  if (name.empty()) name = TrimBlanks(TrimNull(r.BaseDetails.Name));
  return name;
}

// A point's name without a leading "The ".
std::string ReportPointName(int point) {
  // Trailing blanks go first, so that titles such as "name in sign" don't get double spaces.
  std::string name = PointName(point);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.compare(0, 4, "The ") == 0) name.erase(0, 4);
  return name;
}

// ChartDetailsText writes into the shared report buffer, so the buffer is emptied before the call
// to keep older text out and again afterwards to leave nothing behind. Whatever a caller had in
// that buffer is lost.
std::string DetailsText(int slot) {
  ReportText().clear();
  ChartDetailsText(slot, 0);
  std::string details = ReportText();
  ReportText().clear();
  RtfText(details);
  return details;
}

// Drops the no-text flag, so a caller can't tell a missing topic from an empty one. Code that must
// skip missing topics calls ReadInterpText itself, as the synastry houses do.
std::string Text(int type, int a, int b, int c) {
  std::string text;
  bool no_text = false;
  ReadInterpText(type, a, b, c, text, no_text);
  return text;
}

// The angle as the dialog and the heading write it: 90°00', seconds only when there are some.
std::string AngleText(double value) { return FormatPosition(value, 0, 1, true, false, false, false, false, true); }

// Gives CurrentInterpKind back to what it was, so that a report leaves other readers' file choice
// alone.
struct KindGuard {
  // The kind is read when the guard is constructed, so the guard has to be declared before
  // CurrentInterpKind is assigned.
  int kind = InterpFiles().CurrentInterpKind;
  ~KindGuard() { InterpFiles().CurrentInterpKind = kind; }
};

// A topic text as a document piece: escaped for rich text, style tags converted, paragraph marks.
std::string DocumentText(std::string text) {
  // Escaping comes first. Run after the other two steps, it would escape the control words they
  // insert and these would show up as plain text.
  text = RtfEscape(text);
  InterpTagsToRtf(text);
  RtfLineBreaks(text);
  return text;
}

// Puts the two midpoint settings back however the report ends.
struct MidpointSettingsGuard {
  double modulus = MainSettings().RepModulus;
  double orb = MainSettings().RepOrb;
  ~MidpointSettingsGuard() {
    MainSettings().RepModulus = modulus;
    MainSettings().RepOrb = orb;
  }
};

}  // namespace

// Gives 2 for a female chart and 1 for anything else, an invalid slot included. SetInterpChart
// stores this code minus one.
int ChartGenderCode(int slot) {
  return IsValidSlot(slot) && ChartTable(slot).Record.EventType == EventType::kFemale ? 2 : 1;
}

// Both persons are reset first, so nothing of an earlier pair remains. An invalid first chart
// leaves both blank, and a second chart of 0 or an invalid one leaves just the second blank.
void SetInterpChart(int chart1, int chart2) {
  InterpPersons& p = InterpPeople();
  p.InterpNames = {};
  p.InterpGenders = {};
  if (!IsValidSlot(chart1)) return;
  p.InterpGenders[0] = ChartGenderCode(chart1) - 1;
  const std::string full1 = ChartName(chart1);
  p.InterpNames[0] = FirstWord(full1);
  if (chart2 == 0 || !IsValidSlot(chart2)) return;
  p.InterpGenders[1] = ChartGenderCode(chart2) - 1;
  const std::string full2 = ChartName(chart2);
  p.InterpNames[1] = FirstWord(full2);
  // Two different charts that shorten to the same word get their full names: "Sample One" and
  // "Sample Two" would both become "Sample". Identical full names stay short, since the long form
  // wouldn't tell them apart either.
  if (chart1 != chart2 && p.InterpNames[0] == p.InterpNames[1] && full1 != full2) p.InterpNames = {full1, full2};
}

// One instance lives for the whole run and is handed out by reference, so a change made through it
// applies to later reports.
MidpointReportOptions& MidpointReportSettings() {
  static MidpointReportOptions options;
  return options;
}

// Section 1 writes the general text of each pair of selected points, section 0 the midpoint trees
// of this chart. Returns -1 when the document was built, and 0 with an empty document when the
// file doesn't open or the slot is invalid.
int MidpointInterpReport(int slot, int section, std::string& document) {
  document.clear();
  // The Interpretations window's own kind is given back however the report ends.
  const KindGuard kind_guard;
  // The kind has to be set before OpenInterpFile, which is given no other hint of the file wanted.
  InterpFiles().CurrentInterpKind = 12;
  bool failed = false;
  OpenInterpFile(failed);
  if (failed || !IsValidSlot(slot)) return 0;

  MidpointSettingsGuard settings;
  float modulus = MidpointReportSettings().MidpointReportModulus;
  // The modulus divides 180 below, so zero and negative values are replaced by 1.
  if (modulus <= 0) modulus = 1;
  const double orb = MidpointReportSettings().MidpointReportOrb;
  MainSettings().RepModulus = modulus;
  MainSettings().RepOrb = orb;

  // The report points of the chart, as the static reports take them.
  const int saved_current = CurrentChart();
  // The current and second chart are put back by plain assignments further down, not by a guard,
  // so no return may be added between here and there.
  const int saved_second = Reports().SecondChart;
  CurrentChart() = slot;
  Reports().SecondChart = 0;
  ReportPointsGuard guard;
  PrepareReportChart(guard, true);
  const double ratio = 180.0 / modulus;
  // When the modulus divides 180 evenly, points 180° apart fall on the same place. Modulus 90
  // gives a ratio of 2 and excludes opposite points; modulus 360 gives 0.5 and keeps them. The
  // small tolerance absorbs rounding in the division.
  const bool exclude = std::fabs(ratio - std::round(ratio)) < 1e-6;
  PointArray<bool> dropped{};
  int count = Reports().ReportPointCount[1];
  if (exclude) ExcludeOppositePoints(true, 1, dropped, count);
  MidpointTrees trees;
  if (section == 0)
    BuildMidpointTree(slot, 1, modulus, static_cast<float>(orb), trees, false, MainSettings().AllowOwnTreeMPs,
                      MainSettings().TreeMPOrderUseSign);
  // A copy, taken while the exclusion is still in force. The pair loop below runs after the report
  // points have been restored and must still see the reduced selection.
  const PointArray<bool> selected = Reports().ReportPointSel[1];
  // Undoes the exclusion with the same dropped array and count that the first call filled, before
  // the guard restores the points themselves.
  if (exclude) ExcludeOppositePoints(false, 1, dropped, count);
  RestoreReportPoints(guard);
  Reports().SecondChart = saved_second;
  CurrentChart() = saved_current;

  SetInterpChart(slot, 0);
  const std::string text1 = Text(1, 0, 0, 0), text2 = Text(2, 0, 0, 0);
  std::string text3 = Text(3, 0, 0, 0);
  const std::string L = RtfLineEnd(), C = RtfParaCentre(), P = RtfParaStart();
  std::string& d = document;
  d = RtfDocStart(12) + C + RtfUnderline(RtfBold("HALCYRA INTERPRETATIONS REPORT")) + L + P;
  d += L + C + RtfBold(text1) + L + P;
  d += L + C + RtfItalic(text2) + L + P;
  if (section == 1) {
    d += L +
         "This report produces the general text for the various midpoint combinations of those planets or points "
         "that have been selected for display on a chart. This text is not specific to one chart but may assist in "
         "your understanding of synthesizing planetary meanings for midpoints." +
         L + L;
    // The file's own words on its midpoint texts, from just before where they begin.
    std::string lower = text3;
    // Lowering works byte by byte and keeps the length, so a position found in the copy is valid
    // in text3. The unsigned char parameter matters because tolower is undefined for negative
    // values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::size_t at = lower.find("the halcyra midpoint");
    // A match at 120 starts the excerpt at 119, while a match at 0 has no character before it and
    // starts at 0. Without a match the whole text is used.
    std::string part = at == std::string::npos ? text3 : text3.substr(at == 0 ? 0 : at - 1);
    RtfText(part);
    d += part + L + L;
  } else {
    RtfText(text3);
    d += L + text3 + L + L;
    d += L + C + RtfUnderline(RtfBold("CHART DETAILS")) + L + P;
    d += C + DetailsText(slot) + L + P;
  }
  d += L + L + C + RtfUnderline(RtfBold(MidpointReportHeading(section))) + L + P;
  if (section == 0) d += L + C + RtfBold("Modulus " + AngleText(modulus) + " - Max Orb " + AngleText(orb)) + L + P + L;
  d += L;

  auto body = [&](const std::string& text) { return DocumentText(text); };
  if (section == 1) {
    for (int a = 1; a <= kFixedPointCount; ++a) {
      if (!selected[a]) continue;
      // Starting at a + 1 gives each pair once and with the lower number first: selected points 1,
      // 2 and 4 give 1/2, 1/4 and 2/4.
      for (int b = a + 1; b <= kFixedPointCount; ++b) {
        if (!selected[b]) continue;
        d += RtfItalic(RtfEscape(ReportPointName(a) + " / " + ReportPointName(b))) + L + body(Text(20, a, b, 0)) + L + L;
      }
    }
  } else {
    for (int t = 0; t < trees.TreeCount(); ++t) {
      // TreeStart holds one more value than there are trees, and a tree ends where the next
      // begins. Starts of 0, 3 and 7 mean entries 0 to 2 for the first tree and 3 to 6 for the
      // second.
      for (int e = trees.TreeStart[t]; e < trees.TreeStart[t + 1]; ++e) {
        const MidpointTreeEntry& m = trees.Entries[static_cast<std::size_t>(e)];
        // An entry naming the same point twice is no midpoint of a pair and is left out.
        if (m.PointA == m.PointB) continue;
        const std::string orb_text = FormatPosition(m.Orb, 0, 1, true, true, false, true, false, false);
        d += RtfItalic(RtfEscape(ReportPointName(m.Focal) + "  =  ")) +
             RtfItalic(RtfEscape(ReportPointName(m.PointA) + " / " + ReportPointName(m.PointB))) +
             "    " + orb_text + (m.Direct ? " d" : "") + L;
        // The Vernal Point (point 0) has no texts.
        const bool has_text = m.Focal >= 1 && m.PointA >= 1 && m.PointB >= 1;
        // An entry with point 0 keeps its heading and orb and gets an empty body.
        d += (has_text ? body(Text(21, m.Focal, m.PointA, m.PointB)) : std::string()) + L + L;
      }
    }
  }
  d += L + C + "~~~~~~~~~~~~~~~~~~~~~" + L + P + RtfDocEnd();
  return -1;
}

namespace {
// Now and the birth are both taken in universal time, so that a chart's zone never shifts the
// periods.
double PresentJulianDay() {
  // Date and time come from one reading of the clock, so they can't fall on different sides of
  // midnight. 18:30:00 becomes 18.5 hours.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const QTime t = now.time();
  const double hours = t.hour() + t.minute() / 60.0 + t.second() / 3600.0;
  return JulianDayAtTime(now.date().day(), now.date().month(), now.date().year(), hours);
}
}  // namespace

// Empty by default, in which case the system clock is used. A function set here must return a
// Julian day in universal time, because the birth moment is subtracted from it.
std::function<double()>& InterpPresentMoment() {
  static std::function<double()> source;
  return source;
}

// Range 0 writes the current period, 1 adds its neighbours and 2 writes the whole sequence.
// Returns 0 for an invalid slot and -1 otherwise, even when the interpretation file is missing:
// titles, dates and ages are then written without texts.
int PlanetaryPeriodsInterpReport(int slot, int variant, int range, std::string& document) {
  document.clear();
  if (!IsValidSlot(slot)) return 0;
  const ChartSlot& chart = ChartTable(slot);
  // True when point 3 is more than 180° past point 22 in zodiac order: 300° against 100° gives
  // 200° and a day birth, 200° against 100° gives 100° and a night birth.
  const bool day_birth = FMod(chart.Longitude[3] - chart.Longitude[22], 360.0) > 180.0;
  // The sequence is started at 0.0, so StartJD counts days from birth here and isn't a calendar
  // Julian day.
  const std::vector<FirdariaEntry> periods = FirdariaSequence(variant, day_birth, 80, 0.0);
  const DateTimeRecord& m = chart.Record.Details.Moment;
  // Universal time = the recorded clock time + the zone's hours.
  const double birth = JulianDayEx(m.Day, m.Month, m.Year, false) +
                       (m.Hour + m.Minute / 60.0 + m.Second / 3600.0 + chart.Record.Details.Zone.ZoneHours) / 24.0;
  const double now = InterpPresentMoment() ? InterpPresentMoment()() : PresentJulianDay();
  const double age = now - birth;
  const double cycle = 75.0 * kTropicalYearDays;
  const double position = FMod(age, cycle);
  // Maps the periods onto the cycle being lived. At age 80 the position is 5 years and the offset
  // 75, so a period starting at 4 years is printed as age 79. The full listing always shows the
  // first cycle.
  const double offset = range == 2 || (age >= 0 && age <= cycle) ? 0.0 : age - position;
  // A period is current from its start up to the next one's start.
  int current = 0;
  // Period numbers count from 1, so period i is entry i - 1 and its end is the start of entry i.
  // The last entry serves just as an end. If no period matches, current stays 0.
  for (int i = 1; i <= 79 && i < static_cast<int>(periods.size()); ++i)
    if (periods[i - 1].StartJD <= position && position < periods[i].StartJD) {
      current = i;
      break;
    }

  SetInterpChart(slot, 0);
  // The file is opened once: a missing one is reported once, and every period then has no text.
  const KindGuard kind_guard;
  InterpFiles().CurrentInterpKind = 11;
  bool no_file = false;
  OpenInterpFile(no_file);
  const std::string L = RtfLineEnd(), C = RtfParaCentre(), P = RtfParaStart();
  std::string& d = document;
  d = RtfDocStart(12) + C + RtfUnderline(RtfBold("HALCYRA INTERPRETATIONS")) + L + P;
  d += L + C + DetailsText(slot) + L + P;
  d += L + L + C + RtfBold(FirdariaTitle(variant)) + L + P;
  auto date_text = [&](double days) {
    double day = 0;
    int month = 0, year = 0;
    // The offset is added here and in the ages below, so that dates and ages describe the same
    // cycle. The day comes back with a fraction, which the cast drops.
    JulianDayToDate(birth + days + offset, day, month, year, false);
    return FormatDate(static_cast<int>(day), month, year, 0, false);
  };
  auto years = [&](double days) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", (days + offset) / kTropicalYearDays);
    return std::string(buf);
  };
  for (int i = 1; i <= 79 && i < static_cast<int>(periods.size()); ++i) {
    // With current 0 neither narrow range shows anything. Range 1 needs the explicit test, since
    // otherwise period 1 would count as a neighbour of 0. With current 10 it shows 9, 10 and 11.
    const bool shown = range == 2 || (range == 0 && i == current) || (range == 1 && current > 0 && std::abs(i - current) <= 1);
    if (!shown) continue;
    const FirdariaEntry& e = periods[static_cast<std::size_t>(i - 1)];
    const double start = e.StartJD, end = periods[static_cast<std::size_t>(i)].StartJD;
    std::string title = "Planetary Period: " + ReportPointName(e.Period);
    if (e.SubPeriod != e.Period) title += " subperiod " + ReportPointName(e.SubPeriod);
    d += L + L + RtfBold(title);
    d += L + RtfItalic("From " + date_text(start) + " to " + date_text(end));
    d += L + RtfItalic("Age " + years(start) + "yrs to " + years(end) + "yrs");
    std::string text;
    if (!no_file) ReadPeriodInterpText(e.Period, e.SubPeriod, text);
    RtfLineBreaks(text);  // escaped and tagged by the reading
    d += L + text;
  }
  d += RtfDocEnd();
  return -1;
}

// Uses the file kind the caller has left in place and takes the second chart from the selection's
// InterpChart2, so both must be set beforehand. With general set, the document ends after the
// introduction. Returns false with an empty document when the file doesn't open or the slot is
// invalid.
bool InterpretationsReport(int slot, bool general, const InterpReportCategories& cats, std::string& document) {
  document.clear();
  bool failed = false;
  OpenInterpFile(failed);
  if (failed || !IsValidSlot(slot)) return false;
  InterpSelectionState& s = InterpSelectionFields();
  const InterpSelectionState saved = s;
  const InterpPersons saved_people = InterpPeople();
  // Whatever happens below, the selection and the persons go back as they were.
  struct Restore {
    // Holds references to the saved copies, so it must be declared after them: locals are
    // destroyed in reverse order, and the copies are still alive when the destructor runs.
    InterpSelectionState& s;
    const InterpSelectionState& saved;
    const InterpPersons& people;
    ~Restore() {
      s = saved;
      InterpPeople() = people;
    }
  } restore{s, saved, saved_people};
  // A second chart that is 0, invalid or the same as the first makes this a single-chart report.
  const bool pair = s.InterpChart2 != 0 && s.InterpChart2 != slot && IsValidSlot(s.InterpChart2);
  const int second = pair ? s.InterpChart2 : slot;
  s.InterpChart1 = slot;
  s.InterpChart2 = second;
  s.InterpChartMode = true;
  SetInterpChart(slot, pair ? second : 0);
  const InterpFileState& file = InterpFiles();
  // These are the file's topic types, a different numbering from the information types passed to
  // WriteChartInterp: topic 18 guards information type 13, and topic 5 guards type 3.
  auto has = [&](int type) { return file.InterpTypeBases[static_cast<std::size_t>(type)] != 0; };
  const std::string L = RtfLineEnd(), C = RtfParaCentre(), P = RtfParaStart();
  auto heading = [&](const std::string& text) { return C + RtfUnderline(RtfBold(RtfEscape(text))) + L + P; };
  // Changes plain a to z; other bytes, such as those of accented letters, pass through unchanged.
  auto upper = [](std::string t) {
    for (char& ch : t)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return t;
  };
  std::string& d = document;
  d = RtfDocStart(12) + heading("HALCYRA INTERPRETATIONS REPORT");
  if (cats.Introduction) {
    if (has(1)) {
      d += L + C + RtfBold(RtfEscape(Text(1, 0, 0, 0))) + L;
      d += L + RtfItalic(DocumentText("(c) " + Text(2, 0, 0, 0))) + L + P;
    }
    if (has(3)) d += L + DocumentText(Text(3, 0, 0, 0));
  }
  if (general) {
    d += RtfDocEnd();
    return true;
  }
  const std::string details1 = DetailsText(slot);
  if (!pair) {
    d += L + L + L + heading("CHART DETAILS") + details1 + L + P;
    if (cats.Balances) {
      LoadWeightsFile();
      d += L + L + heading("BACKGROUND INFORMATION");
      for (int type : {4, 5, 6, 7, 8, 9, 12}) WriteChartInterp(type, d);
      if (cats.Rays) WriteChartInterp(11, d);
    }
    if (cats.HouseCusps && has(18)) {
      d += L + L + heading("THE HOUSES");
      const ChartSlot& chart = ChartTable(slot);
      for (int house = 1; house <= 12; ++house) {
        s.InterpHouse = house;
        // Signs run from 1 to 12: a cusp at 95.5° gives 3 whole signs and so sign 4.
        // WriteChartInterp is passed no house or sign, so both fields must be filled before the
        // call.
        s.InterpSign = static_cast<int>(std::floor(FMod(chart.Cusps[static_cast<std::size_t>(house)], 360.0) / 30.0)) % 12 + 1;
        WriteChartInterp(13, d);
      }
    }
    // Keeps an aspect between two points from being printed twice, once under each of them.
    s.InterpSubsequentOnly = true;
    if (cats.ChartPoints) {
      d += L + L + heading("CHART POINTS");
      const ChartSlot& chart = ChartTable(slot);
      for (int p : InterpDisplayedPoints(slot)) {
        const std::string name = ReportPointName(p);
        d += L + RtfBold(RtfEscape(upper(name))) + L;
        const double lon = chart.Longitude[static_cast<std::size_t>(p)];
        s.InterpPointA = p;
        s.InterpHouse = chart.House[static_cast<std::size_t>(p)];
        s.InterpLongitude = lon;
        s.InterpSign = static_cast<int>(std::floor(FMod(lon, 360.0) / 30.0)) % 12 + 1;
        const std::string sign = SignNames()[static_cast<std::size_t>(s.InterpSign - 1)];
        // The title is written even when the topic text is empty.
        auto section = [&](const std::string& title, const std::string& text) {
          d += L + RtfBold(RtfEscape(upper(title))) + L + DocumentText(text) + L;
        };
        if (has(17)) section(name + " in " + sign, Text(17, p, s.InterpSign, 0));
        if (has(16)) section(name + " in the " + OrdinalText(s.InterpHouse) + " House", Text(16, p, s.InterpHouse, 0));
        if (cats.Degrees && has(4)) {
          // Degree topics are numbered from 1 to 360 around the zodiac. A longitude of 95.5° gives
          // topic 96, and the title counts within the sign: 95 % 30 + 1 is the 6th degree.
          const int degree = static_cast<int>(std::floor(FMod(lon, 360.0))) + 1;
          section(OrdinalText((degree - 1) % 30 + 1) + " Degree of " + sign, Text(4, degree, 0, 0));
        }
        if (has(5)) WriteChartInterp(3, d);
        if (cats.Rays && has(10)) WriteChartInterp(19, d);
        if (cats.Rulerships && has(13)) {
          WriteChartInterp(16, d);
          WriteChartInterp(17, d);
        }
        if (cats.Aspects && has(19)) {
          s.InterpPointA = p;
          WriteChartInterp(18, d);
        }
      }
    }
  } else {
    const std::string details2 = DetailsText(second);
    d += L + L + L + heading("SYNASTRY CHART DETAILS") + details1 + L + L + details2 + L + P;
    s.InterpSubsequentOnly = true;
    if (cats.ChartPoints && has(16)) {
      // The second pass swaps the charts. The persons are swapped along with them, so that the
      // names follow the chart whose points are being placed.
      for (int pass = 0; pass < 2; ++pass) {
        const int first = pass == 0 ? slot : second, other = pass == 0 ? second : slot;
        s.InterpChart1 = first;
        s.InterpChart2 = other;
        SetInterpChart(first, other);
        const InterpPersons& people = InterpPeople();
        d += L + L + heading(upper(ChartName(first) + "'S PLANETS IN " + ChartName(other) + "'S HOUSES"));
        const ChartSlot& a = ChartTable(first);
        const ChartSlot& b = ChartTable(other);
        for (int p : InterpDisplayedPoints(first)) {
          // The point keeps its longitude from one chart and is placed among the cusps of the
          // other, so the house stored with the point doesn't apply here.
          const int house = HouseOfLongitude(a.Longitude[static_cast<std::size_t>(p)], b.Cusps);
          std::string text;
          bool no_text = false;
          ReadInterpText(16, p, house, 0, text, no_text);
          // Skipped before the title is written, so a point without text leaves no bare heading.
          if (no_text || text.empty()) continue;
          std::string long_name = PointLongName(p);
          while (!long_name.empty() && long_name.back() == ' ') long_name.pop_back();
          const std::string title = people.InterpNames[0] + "'s " + long_name + " in " + people.InterpNames[1] + "'s " +
                                    OrdinalText(house) + " House";
          d += L + RtfItalic(RtfEscape(title)) + L + DocumentText(text) + L;
        }
      }
      // The second pass leaves the charts swapped. Without this reset the aspects below would be
      // generated from the second chart under a heading that says the opposite.
      s.InterpChart1 = slot;
      s.InterpChart2 = second;
      SetInterpChart(slot, second);
    }
    if (cats.Aspects && has(19)) {
      d += L + L + heading(upper("ASPECTS FROM " + ChartName(slot) + " TO " + ChartName(second)));
      for (int p : InterpDisplayedPoints(slot)) {
        s.InterpPointA = p;
        WriteChartInterp(18, d);
      }
    }
  }
  d += RtfDocEnd();
  return true;
}

}  // namespace hy
