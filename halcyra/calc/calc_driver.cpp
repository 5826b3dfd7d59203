/*
 * Turns chart records into calculated chart slots. A moment chart goes straight through
 * CalcAndStoreChart, which calculates it in a given slot or adds a new chart to the list. A
 * derived chart first has its base, or its two partners, calculated that way, and a registered
 * hook then does the rest. Function-static objects carry state between these steps: the hooks, the
 * options, the request for the derived chart and the flag for new charts, so the request and the
 * flag must be set before the calls that depend on them. The later functions build on this path
 * for superimposed wheels, eclipse charts and the toggles that recalculate a chart in place.
 */
#include "halcyra/calc/calc_driver.h"

#include <cmath>
#include <cstdio>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_order.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/user_points.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"

namespace hy {

using calc_math::FMod;

namespace {

DriverHooks& Hooks() {
  static DriverHooks hooks;
  return hooks;
}

// Row of the chart last listed by CalcAndStoreChart, 0 when the list refused it.
int& LastListedRow() {
  static int row = 0;
  return row;
}

}  // namespace

// The derived-chart hook receives just two slot numbers, so type, method and parameters are left
// here. CalcChartFromDetails fills it before calling a hook.
SubsidiaryRequestRecord& SubsidiaryRequest() {
  static SubsidiaryRequestRecord request;
  return request;
}
void ClearSubsidiaryDetails() { SubsidiaryRequest() = SubsidiaryRequestRecord{}; }

// CalcAndStoreChart reads this flag to decide whether a chart counts as saved, and does not reset
// it. Code that stores a chart must therefore set it first, or the value from an earlier chart
// applies.
bool& StoringNewChart() {
  static bool storing = false;
  return storing;
}

DriverSettings& DriverOptions() {
  static DriverSettings settings;
  return settings;
}

void SetDriverHooks(DriverHooks hooks) { Hooks() = std::move(hooks); }

// Fills the slot in a fixed order: chart positions, user-defined points, sorting, then house
// placement. An invalid slot number is ignored without a message.
void CalcNatalPositions(int day, int month, int year, int hour, int minute, int second, float zone_hours,
                        double latitude, double longitude, int house_system, int slot_number) {
  if (!IsValidSlot(slot_number)) return;
  ChartSlot& slot = ChartTable(slot_number);
  slot.SelectionName.clear();
  // A damaged record or a wild moment never reaches the library.
  if (!IsCalculableMoment(day, month, year, hour, minute, second, zone_hours, latitude, longitude)) {
    // The chart being stored says why with its name, once (CalcAndStoreChart).
    MarkChartNotCalculable(slot, false);
    // The slot keeps its failure mark, and none of the later steps run on positions that were not
    // calculated.
    return;
  }
  CalcChartPositions(slot, day, month, year, hour, minute, second, zone_hours, latitude, longitude, house_system);
  // The user-defined points first: sorted or placed in houses before they have positions, they
  // would all stand at 0 Aries.
  LoadUserDefinedPoints({slot_number}, 0.0f);
  SortPointsByLongitude(slot, false);
  CalcHousePlacements(slot, slot, slot_number, NumPoints());
}

// A slot of 1 or more is calculated in place and returned, with no new id and no row in the list.
// Slot 0 makes a new chart: it is worked out in a temporary slot, given the next id, copied to a
// list slot and made current, and that list slot is returned. A number above the slot count
// returns 0.
int CalcAndStoreChart(const ChartRecord& record, const std::string& comment, const EventList& events,
                      const std::string& file_name, std::int32_t record_number, int slot, int list_argument) {
  LastListedRow() = 0;
  if (slot > kChartSlotCount) return 0;
  int day, month, year, hour, minute, second, calendar;
  float zone;
  std::string abbrev;
  double latitude, longitude;
  UnpackChartDetails(record.Details, day, month, year, hour, minute, second, calendar, zone, abbrev, latitude,
                     longitude);
  int work = slot >= 1 ? slot : AllocTempChartSlot();
  ChartSlot& w = ChartTable(work);
  w.Clear();
  w.Record = record;
  // Auto-save below looks at this flag, so a chart recalculated from a stored record is not
  // written again.
  w.Saved = !StoringNewChart();
  CalcNatalPositions(day, month, year, hour, minute, second, zone, latitude, longitude, record.HouseSystem, work);
  // A failed calculation is reported but does not stop the storing; the chart still gets its
  // comment, events and file details.
  if (ChartCalculationFailed(ChartTable(work))) ReportFailedChart(ChartTable(work));
  ChartNames(work) = comment;
  SlotEvents(work) = events;
  ChartTable(work).FileName = TrimBlanks(file_name);
  ChartTable(work).RecordNumber = record_number;
  if (slot >= 1) return slot;

  // Raising the counter first makes LastChartId the id of this chart, which the combined-chart
  // code reads straight after the call.
  ++LastChartId();
  ChartTable(work).ChartId = static_cast<std::int16_t>(LastChartId());
  const int list_slot = NewChartSlot();
  CopyChartSlot(work, list_slot, true, true);
  if (slot == 0) FreeTempChartSlot(work);
  CurrentChart() = list_slot;
  DriverHooks& h = Hooks();
  // With the replace box ticked the chart is saved and the entry window hidden, and the function
  // returns before auto-save and the adding of a list row.
  if (h.ReplaceBoxTicked && h.ReplaceBoxTicked()) {
    if (h.SaveChartToFile) h.SaveChartToFile(false, true);
    if (h.HideChartEntry) h.HideChartEntry();
    return list_slot;
  }
  if (DriverOptions().AutoSave && !ChartTable(list_slot).Saved && h.SaveChartToFile) h.SaveChartToFile(false, false);
  if (h.SetMenuState) h.SetMenuState();
  CallSaveChartSlot(list_slot, 1, 1);
  LastListedRow() = AddChartToList(list_slot, list_argument != 0);
  return list_slot;
}

// Target 0 asks for a new chart in the list, another value for a calculation into that slot. The
// result is false just when a partner of a combined chart got no row.
bool CalcChartFromDetails(const ChartRecord& record, const std::string& comment, const EventList& events,
                          const std::string& file_name, std::int32_t record_number, int target) {
  if (IsMomentChart(record.ChartType, record.Method)) {
    StoringNewChart() = false;
    CalcAndStoreChart(record, comment, events, file_name, record_number, target, 0);
    return true;
  }
  // Cleared first so that no field from the previous derived chart survives into this request.
  ClearSubsidiaryDetails();
  SubsidiaryRequestRecord& req = SubsidiaryRequest();
  req.ChartType = record.ChartType;
  req.Method = record.Method;
  req.Details = record.Details;
  req.TypeValue = record.TypeValue;
  req.TypeParam1 = record.TypeParam1;
  req.TypeParam2 = record.TypeParam2;
  req.TypeParam3 = record.TypeParam3;
  req.Options = record.Options;
  req.Harmonic = record.Harmonic;
  req.Rate = record.Rate;
  DriverHooks& h = Hooks();

  if (record.ChartType == ChartType::kCombined) {
    // Each partner needs a row of the list; with the list full the partner would not be listed and
    // taking "its" row off would remove the user's own last chart instead.
    int ids[2] = {0, 0};
    std::string names[2];
    for (int k = 0; k < 2; ++k) {
      // Both partners share the record's settings. The first keeps Details, the second takes
      // BaseDetails, and type and method 1 make each an ordinary chart instead of another combined
      // one.
      ChartRecord partner = record;
      if (k == 1) partner.Details = record.BaseDetails;
      partner.BaseDetails.Name.clear();
      partner.ChartType = partner.Method = 1;
      StoringNewChart() = true;
      const int list_slot = CalcAndStoreChart(partner, comment, events, file_name, record_number, 0, 0);
      // Read at once, because the next CalcAndStoreChart sets the row back to 0.
      const int row = LastListedRow();
      if (row == 0) {
        ShowMessage("The combined chart was not made: the Calculated Chart List is full. Close a chart first.",
                    kMbIconExclamation, "Combined Chart");
        return false;
      }
      names[k] = TrimBlanks(ChartTable(list_slot).Record.Details.Name);
      ids[k] = LastChartId();
      // When an existing chart is recalculated, its partners leave the list again; for a new
      // combined chart they stay listed.
      if (target != 0) RemoveChartFromList(row);
    }
    // Records and requests number the combined methods differently: record method 14, for example,
    // becomes request method 3. A method not named here passes through unchanged.
    switch (req.Method) {
      case 2: req.Method = 1; break;
      case 3: req.Method = 2; break;
      case 14: req.Method = 3; break;
      case 15: req.Method = 4; break;
      case 37: req.Method = 5; break;
      default: break;
    }
    if (h.CalcCompositeChart) h.CalcCompositeChart(ids, 2, names[0], names[1], target);
    return true;
  }

  // The base starts as a copy of the record, so zodiac, houses and coordinates carry over, and the
  // branches choose whose moment and place it uses. RadixDetails repeats this choice for
  // superimposed wheels, so a change here must be made there too.
  ChartRecord base = record;
  const int type = record.ChartType, method = record.Method;
  if (type == 6 || type == 7 || type == 16) {
    if (method == 48 || method == 49) base.Details = record.BaseDetails;
  } else if (type == 4) {
    // These two methods start from BaseDetails and are renumbered: 44 becomes 3 and 45 becomes 4.
    // Other methods of this type keep the record's own Details and number.
    if (method == 44 || method == 45) {
      req.Method = method == 44 ? 3 : 4;
      base.Details = record.BaseDetails;
    }
  } else if (type == 14) {
    // Only the method number is translated for this type; the base stays on the record's own
    // Details.
    switch (method) {
      case 39: req.Method = 2; break;
      case 40: req.Method = 5; break;
      case 41: req.Method = 3; break;
      case 42: req.Method = 6; break;
      case 43: req.Method = 1; break;
      default: break;
    }
  } else {
    // The remaining types start from BaseDetails. If that has no name, the derived chart's own
    // name is used, so the base is not left nameless.
    const std::string own_name = TrimBlanks(record.Details.Name);
    base.Details = record.BaseDetails;
    if (TrimBlanks(base.Details.Name).empty() && !own_name.empty()) base.Details.Name = own_name;
  }
  base.ChartType = base.Method = 1;
  StoringNewChart() = false;
  // Passing a temporary slot keeps the base out of the chart list. It is freed as soon as the hook
  // returns, so the hook must not keep the slot number for later use.
  int temp = CalcAndStoreChart(base, comment, events, file_name, record_number, AllocTempChartSlot(), 0);
  if (h.CalcSubsidiaryChart) h.CalcSubsidiaryChart(temp, target);
  FreeTempChartSlot(temp);
  return true;
}

int DefaultHouseSystem(int zodiac) {
  return IsSiderealZodiac(zodiac) ? DriverOptions().HouseSystemSid : DriverOptions().HouseSystem;
}

void InitDefaultChartRecord(ChartRecord& record) {
  record.ChartType = 1;
  record.Method = 1;
  record.Details.SetPlace(DriverOptions().DefaultPlace);
  record.Details.Zone = DefaultPlaceZone();
  record.Zodiac = static_cast<std::uint8_t>(CalcOptions().Ayanamsa);
  // Zodiac must be set before this line, since it decides between the tropical and the sidereal
  // house system.
  record.HouseSystem = static_cast<std::uint8_t>(DefaultHouseSystem(record.Zodiac));
  record.SVP = static_cast<float>(CalcOptions().UserSVP);
  record.Coordinates = static_cast<std::uint8_t>(DriverOptions().Coords);
}

// Type, details and some parameters come from the request, but zodiac, house system, SVP and
// coordinates come from the current options.
void InitEventChartRecord(const SubsidiaryRequestRecord& request, ChartRecord& record) {
  record.ChartType = request.ChartType;
  record.Method = request.Method;
  record.Details = request.Details;
  record.EventType = EventType::kEvent;
  record.Rating.clear();
  record.Source.clear();
  record.Reserved = 0;
  record.Zodiac = static_cast<std::uint8_t>(CalcOptions().Ayanamsa);
  record.HouseSystem = static_cast<std::uint8_t>(DefaultHouseSystem(record.Zodiac));
  record.SVP = static_cast<float>(CalcOptions().UserSVP);
  record.Coordinates = static_cast<std::uint8_t>(DriverOptions().Coords);
  record.TypeParam2 = request.TypeParam2;
  record.TypeParam3 = request.TypeParam3;
  record.Options = request.Options;
  record.Harmonic = request.Harmonic;
}

// Stops at the first field that does not parse and puts the focus there. Date and time reach the
// caller only when all five fields are good, while zone and coordinates are parsed straight into
// the caller's variables. After a bad longitude, for instance, latitude may already have changed.
void ReadChartEntryFields(ChartEntryFields& form, int& day, int& month, int& year, int& hour, int& minute,
                          int& second, int& calendar, float& zone_hours, std::string& zone_abbrev, double& latitude,
                          double& longitude, bool& bad) {
  // Set at the start so that each early return reports failure; it is cleared after the last field
  // has parsed.
  bad = true;
  bool failed = false;
  std::int16_t d = 0, mo = 0, y = 0, cal = 0, h = 0, mi = 0, s = 0;
  ParseDate(form.FieldText("ChartDate"), d, mo, y, failed, cal, true, 0, 0);
  if (failed) return form.FocusField("ChartDate");
  ParseTime(form.FieldText("ChartTime"), h, mi, s, failed, true);
  if (failed) return form.FocusField("ChartTime");
  ParseZone(form.FieldText("TimezoneEntry"), zone_hours, zone_abbrev, failed, true);
  if (failed) return form.FocusField("TimezoneEntry");
  ParseLatitude(form.FieldText("Latitude"), latitude, failed);
  if (failed) return form.FocusField("Latitude");
  ParseLongitude(form.FieldText("Longitude"), longitude, failed);
  if (failed) return form.FocusField("Longitude");
  day = d;
  month = mo;
  year = y;
  calendar = cal;
  hour = h;
  minute = mi;
  second = s;
  bad = false;
}

void UnpackChartDetails(const ChartDetails& details, int& day, int& month, int& year, int& hour, int& minute,
                        int& second, int& calendar, float& zone_hours, std::string& zone_abbrev, double& latitude,
                        double& longitude) {
  day = details.Moment.Day;
  month = details.Moment.Month;
  year = details.Moment.Year;
  hour = details.Moment.Hour;
  minute = details.Moment.Minute;
  second = details.Moment.Second;
  calendar = details.CalendarFlag;
  zone_hours = details.Zone.ZoneHours;
  zone_abbrev = TrimBlanks(details.Zone.ZoneAbbrev);
  latitude = details.Latitude;
  longitude = details.Longitude;
}

double ChartDetailsJulianDay(const ChartDetails& d) {
  // The stored date was converted to the default calendar when it was typed; CalendarFlag only
  // says how it was typed, so it must not select the calendar again here.
  const double fraction = (d.Moment.Hour + (d.Moment.Minute + d.Moment.Second / 60.0) / 60.0 + d.Zone.ZoneHours) / 24.0;
  // Zone hours are added to local time to get universal time, and the sum may leave the day. With
  // zone -10, 06:00 on the 15th gives (6 - 10) / 24 = -0.1667, so the day passed is 14.8333, which
  // is 20:00 on the 14th.
  return JulianDayEx(d.Moment.Day + fraction, d.Moment.Month, d.Moment.Year, false);
}

// Holds one entry for each side of a superimposed pair and a count of the base charts calculated
// for them.
SuperimposeBaseCacheRecord& SuperimposeBaseCache() {
  static SuperimposeBaseCacheRecord cache;
  return cache;
}

namespace {

// The moment and place a derived chart was made from, chosen as CalcChartFromDetails chooses its
// base: several derived kinds are made from their own Details, and their BaseDetails may be empty.
ChartDetails RadixDetails(const ChartRecord& r) {
  const int type = r.ChartType, method = r.Method;
  if (type == 6 || type == 7 || type == 16) return (method == 48 || method == 49) ? r.BaseDetails : r.Details;
  if (type == 4) return (method == 44 || method == 45) ? r.BaseDetails : r.Details;
  if (type == 14) return r.Details;
  ChartDetails base = r.BaseDetails;
  if (TrimBlanks(base.Name).empty() && !TrimBlanks(r.Details.Name).empty()) base.Name = TrimBlanks(r.Details.Name);
  return base;
}

// The longitude of a point of the slot, or of its base chart when "UseRadixPoint" is on and the
// slot holds a derived chart.
double SuperimposePointLongitude(int slot_number, int point, SuperimposeBaseEntry& cached) {
  const ChartSlot& slot = ChartTable(slot_number);
  // With the option off, or for a moment chart, the slot already holds the wanted longitude and
  // nothing needs calculating.
  if (!DriverOptions().UseRadixPoint || IsMomentChart(slot.Record.ChartType, slot.Record.Method))
    return PointOrCuspLongitude(slot, point, NumPoints());
  const ChartDetails base = RadixDetails(slot.Record);
  // A repeated request for the same point of the same moment and place is answered without
  // calculating the base chart again.
  if (cached.Valid && cached.PointCode == point && SameMomentAndPlace(cached.BaseDetails, base)) return cached.Longitude;
  ChartRecord record = slot.Record;
  record.Details = base;
  record.ChartType = record.Method = 1;
  // This can run while another caller has the flag set, so its value is kept and put back after
  // the base chart is calculated.
  const bool storing = StoringNewChart();
  StoringNewChart() = false;
  int temp = CalcAndStoreChart(record, "", {}, "", 0, AllocTempChartSlot(), 0);
  StoringNewChart() = storing;
  // Read before the temporary slot is freed, as the slot may be reused after that.
  const double longitude = PointOrCuspLongitude(ChartTable(temp), point, NumPoints());
  ChartNames(temp).clear();
  FreeTempChartSlot(temp);
  cached = {true, base, point, longitude};
  ++SuperimposeBaseCache().Calculations;
  return longitude;
}

}  // namespace

// Gives the angle between the two chosen points in degrees, or 0 for a type other than 1 and 2.
// Type 1 turns by whole signs, type 2 by the exact difference: longitudes 100 and 65 give 35.
double SuperimposeRotation(int slot_a, int slot_b, int type, int point_b, int point_a) {
  if (type != 1 && type != 2) return 0;
  SuperimposeBaseCacheRecord& cache = SuperimposeBaseCache();
  const double lon_b = SuperimposePointLongitude(slot_b, point_b, cache.Entries[0]);
  // Within a single slot the same point is used on both sides, so the rotation comes out as 0.
  // Each side has its own cache entry, so the two do not push each other out.
  const double lon_a = SuperimposePointLongitude(slot_a, slot_a == slot_b ? point_b : point_a, cache.Entries[1]);
  if (type == 1) {
    const int sb = calc_math::SignOfLongitude(lon_b), sa = calc_math::SignOfLongitude(lon_a);
    // Adding 12 keeps the difference from going negative before the remainder: signs 1 and 10 give
    // (1 - 10 + 12) % 12 = 3, a turn of 90 degrees.
    return FMod(((sb - sa + 12) % 12) * 30.0, 360.0);
  }
  return FMod(lon_b - lon_a, 360.0);
}

// Returns the type text and puts the solar or lunar part in second_part, with a leading blank so
// the two can be joined directly. An unknown type gives an empty text. Lunar types do not map to
// the strings as solar ones do: type 2 takes string 4 in both, but type 1 takes string 2 for a
// lunar eclipse and string 3 for a solar one.
std::string DefaultEclipseTypeText(int kind, const EclipseRecord& eclipse, std::string& second_part) {
  second_part = kind == 1 ? " Solar" : " Lunar";
  if (kind == 1) return eclipse.Type >= 0 && eclipse.Type <= 3 ? GetResString(1300, 2 + eclipse.Type) : "";
  switch (eclipse.Type) {
    case 0: return "Appulse";
    case 1: return GetResString(1300, 2);
    case 2: return GetResString(1300, 4);
    default: return "";
  }
}

std::string DefaultEclipseDescription(int kind, const EclipseRecord& solar, const EclipseRecord& lunar) {
  const EclipseRecord& e = kind == 1 ? solar : lunar;
  std::string second;
  std::string text = DefaultEclipseTypeText(kind, e, second);
  text += second + " " + GetResString(1300, 10);
  char magnitude[32];
  std::snprintf(magnitude, sizeof magnitude, ", magnitude %.3f", e.Magnitude);
  text += magnitude;
  // Duration is in days; one of zero or less is left out of the text.
  if (e.Duration > 0) {
    // Rounding to whole minutes before splitting means the text can never show 60m. A duration of
    // 0.05 gives 72 minutes, written as "1h 12m".
    const long minutes = std::lround(e.Duration * 1440.0);
    text += ", duration " + std::to_string(minutes / 60) + "h " + std::to_string(minutes % 60) + "m";
  }
  text += ", " + std::string(kind == 1 ? "Sun " : "Moon ") + FormatZodiacPos(e.Longitude);
  return text;
}

// Makes a new listed chart for the moment of the eclipse and returns its slot, or 0 for a kind
// other than 1 and 2. The place comes from the chart named by chart_id if it is still there,
// otherwise from the default place.
int CalcEclipseChart(int& kind, const EclipseRecord& solar, const EclipseRecord& lunar, int chart_id) {
  if (kind != 1 && kind != 2) return 0;
  const EclipseRecord& eclipse = kind == 1 ? solar : lunar;
  DriverHooks& h = Hooks();
  std::string second;
  const std::string first = h.EclipseTypeText ? h.EclipseTypeText(kind, eclipse, second)
                                              : DefaultEclipseTypeText(kind, eclipse, second);
  ChartRecord record;
  InitDefaultChartRecord(record);
  // An id that names no chart would make GetChartSlot clear a list slot for nothing.
  if (chart_id > 0 && chart_id <= LastChartId()) {
    const int slot = GetChartSlot(chart_id);
    // An id in range may belong to a chart that is gone, so the slot's own id is compared before
    // its details are used.
    if (ChartTable(slot).ChartId == chart_id) record.Details = ChartTable(slot).Record.Details;
  }
  ChartDetails& d = record.Details;
  // The chart carries the zone in force at the eclipse at its place, not the zone the place or the
  // radix chart has: the local clock depends on the zone and the zone on it, so two rounds.
  if (h.ZoneAtLocalMoment) {
    // Local time is universal time minus the zone. The first round finds the local moment with the
    // zone of the place or chart, the second repeats it with the zone just found, which matters
    // near a clock change.
    for (int round = 0; round < 2; ++round) d.Zone = h.ZoneAtLocalMoment(eclipse.JulianDayUT - d.Zone.ZoneHours / 24.0, d);
  }
  double day = 0;
  int month = 1, year = 2000;
  // Whole seconds first: a moment that rounds up to midnight must also move the date on.
  const double local = std::round((eclipse.JulianDayUT - d.Zone.ZoneHours / 24.0) * 86400.0) / 86400.0;
  JulianDayToDate(local, day, month, year, false);
  std::int16_t hour = 0, minute = 0, second_of_minute = 0;
  // JulianDayToDate returns the day with its fraction; the whole part goes into the date and the
  // rest becomes the time.
  const double whole_day = std::floor(day);
  SplitDayFraction(day - whole_day, hour, minute, second_of_minute);
  SetDate(year, month, static_cast<int>(whole_day), d.Moment);
  SetTime(hour, minute, second_of_minute, d.Moment);
  d.CalendarFlag = 0;
  // Replaces the name taken over from the radix chart. The trim also drops the leading blank that
  // remains when the type text is empty.
  d.Name = TrimBlanks(Utf8Left(first + second + " " + GetResString(1300, 10), kChartNameWidth));
  const std::string description = h.EclipseDescription ? h.EclipseDescription(kind, solar, lunar)
                                                       : DefaultEclipseDescription(kind, solar, lunar);
  // Marks the chart as not yet saved, so auto-save can pick it up.
  StoringNewChart() = true;
  return CalcAndStoreChart(record, description, EventList{}, "", 0, 0, 0);
}

namespace {

// Calculates the chart again into its own slot from its edited record. Everything passed on is
// copied first, because CalcAndStoreChart clears the slot before it stores the record, and a
// reference into the slot would be wiped.
void Recalculate(int slot) {
  ChartSlot& s = ChartTable(slot);
  const std::int16_t id = s.ChartId;
  const bool saved = s.Saved, retained = s.Retained;
  const std::string file = s.FileName;
  const ChartRecord record = s.Record;
  const std::string comment = ChartNames(slot);
  const EventList events = SlotEvents(slot);
  CalcChartFromDetails(record, comment, events, file, s.RecordNumber, slot);
  ChartSlot& after = ChartTable(slot);
  // Id, saved state, retained mark and file name belong to the user's chart, not to the
  // calculation. Without this, a moment chart not yet saved would come back marked as saved.
  after.ChartId = id;
  after.Saved = saved;
  after.Retained = retained;
  after.FileName = file;
}

}  // namespace

// Switches coordinates between 1 and 2 and recalculates. When the chart type cannot be saved or
// the zodiac is draconic, nothing changes and done stays false.
void ToggleChartCoords(int slot, bool& done) {
  done = false;
  ChartSlot& s = ChartTable(slot);
  if (!IsSavableChartType(s.Record.ChartType, s.Record.Method) || s.Record.Zodiac == ZodiacCode::kDraconic) return;
  s.Record.Coordinates = s.Record.Coordinates == 1 ? 2 : 1;
  Recalculate(slot);
  done = true;
}

void ToggleChartZodiac(int slot, bool& done) {
  done = false;
  ChartSlot& s = ChartTable(slot);
  if (!IsSavableChartType(s.Record.ChartType, s.Record.Method) || s.Record.Zodiac == ZodiacCode::kDraconic) return;
  if (s.Record.Zodiac == ZodiacCode::kTropical) {
    // The sidereal zodiac comes from the options, not from what the chart had before, so toggling
    // twice may end in a different one. The house system changes along with it.
    s.Record.Zodiac = static_cast<std::uint8_t>(DriverOptions().SidAyanamsa);
    s.Record.HouseSystem = static_cast<std::uint8_t>(DriverOptions().HouseSystemSid);
  } else {
    s.Record.Zodiac = ZodiacCode::kTropical;
    s.Record.HouseSystem = static_cast<std::uint8_t>(DriverOptions().HouseSystem);
  }
  Recalculate(slot);
  done = true;
}

void ToggleChartNode(int slot, bool& done) {
  done = false;
  ChartSlot& s = ChartTable(slot);
  if (!IsSavableChartType(s.Record.ChartType, s.Record.Method)) return;
  bool& option = CalcOptions().TrueNodeFlag;
  const bool kept = option;
  // The node kind is taken from a program option during calculation, not from the record. The
  // option is set to the opposite of what this chart used, whatever it held before.
  option = !s.TrueNode;
  Recalculate(slot);
  // Put back so that charts calculated later still follow the user's setting.
  option = kept;
  done = true;
}

}  // namespace hy
