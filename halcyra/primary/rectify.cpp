/*
 * Keeps a working copy of one chart's moment, place and angles, lets it be stepped, and writes the
 * result to the chart table. Load fills the copy and has to come first. Steps of date, time or
 * place recompute the Ascendant and MC from the clock, while a step of an angle goes the other way
 * and finds the clock time that gives it. The table stays as it was until Apply. Throughout, a
 * negative direction raises the value and a positive one lowers it.
 */
#include "halcyra/primary/rectify.h"

#include <algorithm>
#include <cmath>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"

namespace hy {

// Integer division truncates towards zero, so negative values need their own branch to round down:
// -5 on a grid of 60 gives -60. A value on the grid moves a whole step; 125 between points goes to
// 180 for direction -1 and to 120 for 1.
long long StepToGrid(long long value, int direction, long long step) {
  if (step <= 0) return value;
  const long long below = (value >= 0 ? value / step : -((-value + step - 1) / step)) * step;
  if (below == value) return value - direction * step;
  return direction < 0 ? below + step : below;
}

void RectifyModel::Load(int slot) {
  slot_ = slot;
  applied_ = false;
  const ChartSlot& s = ChartTable(slot);
  // Apply compares this id with the slot's to tell whether it would write over the chart that was
  // loaded.
  chart_id_at_load_ = s.ChartId;
  const ChartDetails& d = s.Record.Details;
  w_.Day = d.Moment.Day;
  w_.Month = d.Moment.Month;
  w_.Year = d.Moment.Year;
  w_.Hour = d.Moment.Hour;
  w_.Minute = d.Moment.Minute;
  w_.Second = d.Moment.Second;
  w_.CalendarFlag = d.CalendarFlag;
  w_.ZoneHours = d.Zone.ZoneHours;
  w_.Longitude = d.Longitude;
  w_.Latitude = s.LatitudeUsed;
  w_.Ascendant = s.Longitude[22];
  w_.MC = s.Longitude[23];
  w_.ZodiacOffset = s.ZodiacOffset;
}

void RectifyModel::RecalcAngles() {
  CalcAnglesAtTime(w_.Day, w_.Month, w_.Year, w_.Hour, w_.Minute, w_.Second, w_.Latitude, w_.Longitude, w_.ZoneHours,
                   w_.ZodiacOffset, w_.Ascendant, w_.MC);
}

void RectifyModel::StepDate(int direction) {
  // Noon is the middle of the calendar day, so a rounding error in the conversion cannot carry the
  // floor below into a neighbouring date.
  const double jd = JulianDayAtTime(w_.Day, w_.Month, w_.Year, 12.0) - direction;
  double day = 0;
  int month = 1, year = 2000;
  JulianDayToDate(jd, day, month, year, false);
  w_.Day = static_cast<std::int16_t>(std::floor(day));
  w_.Month = static_cast<std::int16_t>(month);
  w_.Year = static_cast<std::int16_t>(year);
  RecalcAngles();
}

void RectifyModel::StepTime(int direction, int step_seconds) {
  long long t = w_.Hour * 3600LL + w_.Minute * 60LL + w_.Second;
  t = StepToGrid(t, direction, step_seconds);
  bool wrapped = false;
  // Crossing midnight moves the date the same way: 23:59:30 stepped by 60 with direction -1
  // reaches 86400, which becomes 0:00:00 on the next day.
  if (t < 0) { t += 86400; wrapped = true; }
  if (t >= 86400) { t -= 86400; wrapped = true; }
  w_.Second = static_cast<std::int16_t>(t % 60);
  w_.Minute = static_cast<std::int16_t>((t / 60) % 60);
  w_.Hour = static_cast<std::int16_t>((t / 3600) % 24);
  if (wrapped)
    StepDate(direction);
  else
    RecalcAngles();
}

double RectifyModel::StepAngle(double value, int direction, int step_arcseconds) {
  const double k = 3600.0 / step_arcseconds;  // grid points per degree
  // A value that shows as a grid point (within half a second of arc: the 0.0001 degree the steps
  // add, a box's text read back, an angle found again from a time to the second) is on the grid and
  // steps a whole interval; one between grid points goes to the next one in the direction of the step.
  const double nearest = std::round(k * value);
  double n;
  if (std::abs(value - nearest / k) < 0.5 / 3600)
    n = nearest - direction;
  else if (direction < 0)
    n = std::floor(k * value) + 1;
  else
    n = std::ceil(k * value) - 1;
  // The 0.0001 degree is 0.36 second of arc, inside the tolerance above, so the result counts as
  // on the grid at the next step. With a step of 3600, 10.0001 goes to 11.0001 for direction -1,
  // and 359.0001 wraps to 0.0001.
  return FMod(n / k, 360.0) + 0.0001;
}

void RectifyModel::StepMC(int direction, int step_arcseconds) {
  w_.MC = StepAngle(w_.MC, direction, step_arcseconds);
  ApplyMCChange();
}

void RectifyModel::StepAscendant(int direction, int step_arcseconds) {
  w_.Ascendant = StepAngle(w_.Ascendant, direction, step_arcseconds);
  ApplyAscendantChange();
}

void RectifyModel::StepLatitude(int direction, int step_arcseconds) {
  // Adding 180 keeps the count positive, and the extra 0.00001 stops the floor from losing a
  // second to rounding. Latitude 51.5 stepped by 3600 with direction -1 goes from 833400 to
  // 835200, which reads back as 52.00001.
  long long a = static_cast<long long>(std::floor((w_.Latitude + 180.00001) * 3600));
  a = StepToGrid(a, direction, step_arcseconds);
  w_.Latitude = std::clamp(a / 3600.0 - 179.99999, -90.0, 90.0);
  RecalcAngles();
}

void RectifyModel::StepLongitude(int direction, int step_arcseconds) {
  long long a = static_cast<long long>(std::floor((w_.Longitude + 180.00001) * 3600));
  a = StepToGrid(a, direction, step_arcseconds);
  double v = a / 3600.0 - 179.99999;
  if (v < -180) v += 360;
  if (v > 180) v -= 360;
  w_.Longitude = v;
  RecalcAngles();
}

// Keeps the working date and derives the Ascendant and time from the MC. RecalcAngles is not run
// afterwards, as it would replace the stepped MC with the one for a time cut to whole seconds.
void RectifyModel::ApplyMCChange() {
  double jd0 = JulianDayAtTime(w_.Day, w_.Month, w_.Year, 0.0);
  const double T = JulianCenturies1900(jd0 + w_.ZoneHours / 24.0);
  const double e = ObliquityOfDate(T);
  double ramc = 0;
  RamcFromMidheaven(w_.MC, w_.ZodiacOffset, e, ramc, w_.Latitude);
  double asc = 0, mc = 0;
  CalcAscendantFromRAMC(ramc, e, w_.Latitude, w_.ZodiacOffset, asc, mc);
  w_.Ascendant = asc;
  // The local time of that RAMC on the working date: sidereal time runs 1.002737909 times as fast.
  auto hours = [&](double jd) {
    const double s0 = FMod(SiderealTime0h(jd), 24.0);
    return (w_.Longitude / 15.0 + FMod(ramc / 15.0 - s0, 24.0)) / 1.002737909 - w_.ZoneHours;
  };
  double h = hours(jd0);
  // Longitude and zone count west as positive, so the local date can span two UT days. A time
  // before local midnight means the moment falls in the next UT day, whose sidereal time at 0h is
  // almost four minutes further on, hence the second calculation.
  if (h < 0) {
    jd0 += 1;
    h = FMod(hours(jd0), 24.0);
  } else if (h >= 24) {
    jd0 -= 1;
    h = FMod(hours(jd0), 24.0);
  }
  h += 0.000139;  // half a second, so that the split rounds
  w_.Hour = static_cast<std::int16_t>(std::floor(h));
  const double m = (h - w_.Hour) * 60;
  w_.Minute = static_cast<std::int16_t>(std::floor(m));
  w_.Second = static_cast<std::int16_t>(std::floor((m - w_.Minute) * 60));
}

void RectifyModel::ApplyAscendantChange() {
  const double u = w_.Hour + w_.Minute / 60.0 + w_.Second / 3600.0 + w_.ZoneHours;
  double jd = JulianDayAtTime(w_.Day, w_.Month, w_.Year, u);
  // The search starts from the working moment, converted from local time to UT and then to
  // ephemeris time.
  jd += GetDeltaT(jd);
  int day = w_.Day, month = w_.Month, year = w_.Year;
  float clock = 0;
  bool failed = false;
  double mc = w_.MC;
  SearchAngleTime(w_.Ascendant, w_.Longitude, w_.Latitude, jd, mc, w_.ZodiacOffset, w_.ZoneHours, day, month, year,
                  clock, failed);
  w_.MC = mc;
  // Unlike a change of MC, this one takes the date from the search too.
  w_.Day = static_cast<std::int16_t>(day);
  w_.Month = static_cast<std::int16_t>(month);
  w_.Year = static_cast<std::int16_t>(year);
  const double h = clock + 0.000139;
  w_.Hour = static_cast<std::int16_t>(std::floor(h));
  const double m = (h - w_.Hour) * 60;
  w_.Minute = static_cast<std::int16_t>(std::floor(m));
  w_.Second = static_cast<std::int16_t>(std::floor((m - w_.Minute) * 60));
}

int RectifyModel::Apply() {
  if (!IsValidSlot(slot_)) return 0;
  // The slot still holds the loaded chart, so the result goes to a copy with its own id and no
  // file or record link. Later calls find the new id and update that copy.
  if (ChartTable(slot_).ChartId == chart_id_at_load_) {
    const int slot = NewChartSlot();
    if (slot <= 0) return 0;
    CopyChartSlot(slot_, slot, false, true);
    ++LastChartId();
    ChartTable(slot).ChartId = static_cast<std::int16_t>(LastChartId());
    ChartTable(slot).Saved = false;
    ChartTable(slot).RecordNumber = 0;
    ChartTable(slot).FileName.clear();
    slot_ = slot;
    applied_ = false;
  }
  CurrentChart() = slot_;
  ChartSlot& s = ChartTable(slot_);
  ChartRecord record = s.Record;
  ChartDetails& d = record.Details;
  SetDate(w_.Year, w_.Month, w_.Day, d.Moment);
  d.CalendarFlag = static_cast<std::uint8_t>(w_.CalendarFlag);
  if (const auto cut = d.Name.find('\0'); cut != std::string::npos) d.Name.resize(cut);
  std::string lower = d.Name.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The date is already set in the moment, so the new name shows the adjusted day.
  if (lower == "transits") d.Name = "Transits " + DateText(d.Moment, w_.CalendarFlag);
  SetTime(w_.Hour, w_.Minute, w_.Second, d.Moment);
  // The record holds longitude as a float; comparing at that precision keeps an untouched place
  // from counting as moved.
  if (static_cast<float>(w_.Longitude) != d.Longitude || w_.Latitude != s.LatitudeUsed) {
    d.Longitude = static_cast<float>(w_.Longitude);
    d.Latitude = static_cast<float>(s.GeocentricLat ? w_.Latitude - GeocentricLatitudeCorrection(w_.Latitude)
                                                    : w_.Latitude);
    d.Place = "Adjusted";
  }
  CalcChartForListing(record, s);
  s.Record = record;
  s.Saved = false;
  CallSaveChartSlot(slot_);
  // Repeated calls refresh the slot but list it once.
  if (!applied_) AddChartToList(slot_, false);
  applied_ = true;
  return slot_;
}

}  // namespace hy
