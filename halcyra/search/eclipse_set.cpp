/*
 * Keeps the eclipses a search has found and works out their aspects. An entry is filled from one
 * file record and turns its values into column texts on request; the set sorts by these values or
 * texts. For aspects, the eclipse's moment is calculated into a temporary chart slot, the
 * installed hook compares it with a fixed longitude or a chart, and the entry stores the result.
 * The set addresses rows by positions from 1 and keeps the selection count and the single
 * selection in step with the rows, also when sorting moves them.
 */
#include "halcyra/search/eclipse_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <variant>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/search/eclipse_files.h"

namespace hy {

// A static inside the function is built on first use, so hooks can be installed however early the
// caller runs. Until then FindAspect is empty and the aspect functions find nothing.
EclipseAspectHooks& EclipseAspectServices() {
  static EclipseAspectHooks hooks;
  return hooks;
}
// Replaces the whole set of hooks: one left out is cleared, and an empty argument removes them
// all.
void SetEclipseAspectHooks(EclipseAspectHooks hooks) { EclipseAspectServices() = std::move(hooks); }

// Calculates the points 1 to 3 for the moment into a temporary slot. The caller owns the slot and
// has to free it.
int CalcEclipseSlot(double jd_ut) {
  const int slot = AllocTempChartSlot();
  ChartSlot& t = ChartTable(slot);
  t.Record.Coordinates = 1;
  // The slot follows the zodiac setting of the program, and the offset calculated from it below
  // goes into the positions.
  t.Record.Zodiac = static_cast<std::uint8_t>(CalcOptions().Ayanamsa);
  // Time in Julian centuries from 1900. Delta T is added in days, hence the division by 36525,
  // which turns universal time into the ephemeris time the planet calculation needs.
  const double T = JulianCenturies1900(jd_ut) + GetDeltaT(jd_ut) / 36525.0;
  double offset = 0;
  ChartZodiacOffset(&t, T, offset);
  CalcPlanetPositions(t, 1, 3, T, offset);
  return slot;
}

// --- EclipseEntry ---

void EclipseEntry::InitializeSolar(std::int32_t record, double jd, std::uint8_t type_code, int saros, float gamma,
                                   float magnitude, double position, int duration) {
  *this = EclipseEntry{};
  // The reset above clears what an earlier use left behind, aspects included; values that only
  // lunar eclipses have stay at their defaults.
  kind_ = 1;
  record_ = record;
  jd_ = jd;
  type_code_ = type_code;
  saros_ = saros;
  gamma_ = gamma;
  magnitude_ = magnitude;
  position_ = position;
  duration_ = duration;
  show_ = true;
}

void EclipseEntry::InitializeLunar(std::int32_t record, double jd, std::uint8_t type_code, int saros, float gamma,
                                   float magnitude, float penumbral_magnitude, double position,
                                   int semi_duration_total, int semi_duration_partial) {
  *this = EclipseEntry{};
  kind_ = 2;
  record_ = record;
  jd_ = jd;
  type_code_ = type_code;
  saros_ = saros;
  gamma_ = gamma;
  magnitude_ = magnitude;
  penumbral_magnitude_ = penumbral_magnitude;
  position_ = position;
  // For a lunar eclipse this field holds the semi-duration of totality, shown in column 12,
  // whereas a solar one shows it in column 11.
  duration_ = semi_duration_total;
  partial_duration_ = semi_duration_partial;
  show_ = true;
}

std::string EclipseEntry::EcDate() const {
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(jd_, day, month, year, false);
  // The day carries the time as its fraction; cutting it off leaves the calendar day, which
  // matches the time EcTime takes from the same fraction.
  return FormatDate(static_cast<int>(std::floor(day)), month, year, 0, true);
}

std::string EclipseEntry::EcTime() const {
  double day = 0;
  int month = 0, year = 0;
  JulianDayToDate(jd_, day, month, year, false);
  // Splits the fraction of the day by cutting, not rounding, so no part is rounded up to 60:
  // 0.1953125 of a day is 4.6875 hours, then 41.25 minutes, then 15 seconds, or 4:41:15.
  const double hours = (day - std::floor(day)) * 24.0;
  const int h = static_cast<int>(hours);
  const double minutes = (hours - h) * 60.0;
  const int m = static_cast<int>(minutes);
  const int s = static_cast<int>((minutes - m) * 60.0);
  return FormatTime(h, m, s, false, false, false);
}

std::string EclipseEntry::DurationPairText(int count) {
  char buffer[32];
  // 143 seconds give "2:23" and 59 give "0:59"; abs keeps a sign out of the second part.
  std::snprintf(buffer, sizeof buffer, "%d:%02d", count / 60, std::abs(count % 60));
  return buffer;
}

// Columns count from 1 to 13. One that does not apply to the kind of eclipse, or a number outside
// the range, gives an empty text.
std::string EclipseEntry::TextDataIn(int column, bool glyphs) const {
  switch (column) {
    case 1: return GetResString(1300, Lunar() ? 6 : 1);
    // The texts of both kinds share one resource: 2 to 5 are the solar types and 7 to 9 the lunar
    // ones, so a total solar eclipse (type 2) reads text 4 and a total lunar one text 9.
    case 2: return GetResString(1300, Lunar() ? 7 + type_code_ : 2 + type_code_);
    case 3: return EcDate();
    case 4: return EcTime();
    case 5: return FormatPosition(position_, glyphs ? 2 : 1, 2, true, true, false, false, false, false);
    case 6: return std::to_string(saros_);
    case 7: return Solar() ? SarosSeriesText(saros_) : "";
    case 8: return GeneralNumberText(gamma_);
    case 9: return GeneralNumberText(magnitude_);
    case 10: return Lunar() ? GeneralNumberText(penumbral_magnitude_) : "";
    case 11: return Solar() ? DurationPairText(duration_) : "";
    case 12: return Lunar() ? DurationPairText(duration_) : "";
    case 13: return Lunar() ? DurationPairText(partial_duration_) : "";
    default: return "";
  }
}

void EclipseEntry::FindPointAspect(double longitude) {
  aspect_count_ = 0;
  // Held by reference, so the hook that is installed at the time of the call is used.
  auto& find = EclipseAspectServices().FindAspect;
  if (!find) return;
  int eclipse_slot = CalcEclipseSlot(jd_);
  int fixed_slot = AllocTempChartSlot();
  // The fixed longitude poses as point 1 of an otherwise unused chart, so the hook can compare it
  // like a chart point.
  ChartTable(fixed_slot).Longitude[1] = longitude;
  float orb = 0;
  const int aspect = find(fixed_slot, eclipse_slot, 1, Planet(), orb);
  // Both slots are given back before the result is looked at, so they are released whether or not
  // an aspect was found.
  FreeTempChartSlot(fixed_slot);
  FreeTempChartSlot(eclipse_slot);
  if (aspect > 0) {
    aspect_count_ = 1;
    aspects_.assign(1, aspect);
    // Chart points count from 1, which leaves 0 to mark the fixed longitude.
    aspect_points_.assign(1, 0);
    aspect_orbs_.assign(1, std::fabs(orb));
  }
}

void EclipseEntry::FindChartAspects(int slot) {
  aspect_count_ = 0;
  aspects_.clear();
  aspect_points_.clear();
  aspect_orbs_.clear();
  auto& find = EclipseAspectServices().FindAspect;
  if (!find) return;
  int eclipse_slot = CalcEclipseSlot(jd_);
  // The point selection has separate columns; a chart whose Coordinates is 2 uses the second one.
  const int column = ChartTable(slot).Record.Coordinates == 2 ? 2 : 1;
  // The shared selection of displayed points decides what is tested, so the wanted selection has
  // to be in place before the call.
  const PointSelection& points = PointSelections().DisplayedPoints;
  for (int p = 1; p <= NumPoints(); ++p) {
    if (!points.IsSelected(p, column)) continue;
    float orb = 0;
    const int aspect = find(slot, eclipse_slot, p, Planet(), orb);
    if (aspect == 0) continue;
    aspects_.push_back(aspect);
    aspect_points_.push_back(p);
    // The three lists grow together, and one index describes one aspect in all of them.
    aspect_orbs_.push_back(std::fabs(orb));
  }
  FreeTempChartSlot(eclipse_slot);
  aspect_count_ = static_cast<int>(aspects_.size());
  // Closest first, ties in point order.
  std::vector<int> order(aspect_count_);
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices, not values, so the three lists can be rearranged alike. Orbs 1.5, 0.2, 1.5 at
  // points 1, 4, 7 give the order 1, 0, 2 and so the points 4, 1, 7.
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return aspect_orbs_[a] < aspect_orbs_[b]; });
  std::vector<int> a, p;
  std::vector<float> o;
  for (int i : order) {
    a.push_back(aspects_[i]);
    p.push_back(aspect_points_[i]);
    o.push_back(aspect_orbs_[i]);
  }
  aspects_ = a;
  aspect_points_ = p;
  aspect_orbs_ = o;
}

// --- EclipseSet ---

EclipseEntry& EclipseSet::Eclipse(int i) {
  // Answers a position out of range. It is shared by all sets and blanked at each such request, so
  // nothing written to it lasts.
  static EclipseEntry none;
  if (i < 1 || i > Count()) {
    none = EclipseEntry{};
    return none;
  }
  return entries_[i - 1].entry;
}

// Borrows the range check of the other overload, which does not alter the rows.
const EclipseEntry& EclipseSet::Eclipse(int i) const { return const_cast<EclipseSet*>(this)->Eclipse(i); }

bool EclipseSet::Selected(int i) const { return i >= 1 && i <= Count() && entries_[i - 1].selected; }

void EclipseSet::SetSelected(int i, bool value) {
  // Leaving when nothing changes keeps the count right, since the line below it adds or subtracts
  // one without looking again.
  if (i < 1 || i > Count() || entries_[i - 1].selected == value) return;
  entries_[i - 1].selected = value;
  number_selected_ += value ? 1 : -1;
  if (number_selected_ != 1) {
    single_selection_ = 0;
  } else if (value) {
    // The count has just risen from 0 to 1, so this entry is the only one.
    single_selection_ = i;
  } else {
    single_selection_ = 0;
    // The count has dropped from 2 to 1, and the entry that is left must be searched for.
    for (int k = 1; k <= Count(); ++k) {
      if (entries_[k - 1].selected) {
        single_selection_ = k;
        break;
      }
    }
  }
}

void EclipseSet::ClearSelection() {
  for (Row& r : entries_) r.selected = false;
  number_selected_ = 0;
  single_selection_ = 0;
}

// Null unless exactly one entry is selected. The pointer leads into the row storage, so adding,
// sorting or clearing makes it invalid.
const EclipseEntry* EclipseSet::SelectedEclipse() const {
  return single_selection_ > 0 ? &entries_[single_selection_ - 1].entry : nullptr;
}

void EclipseSet::ClearHide() {
  for (Row& r : entries_) r.hidden = false;
}

bool EclipseSet::Hide(int i) const { return i >= 1 && i <= Count() && entries_[i - 1].hidden; }

// Hiding is independent of the selection: a hidden row keeps its selected flag and still counts.
void EclipseSet::SetHide(int i, bool value) {
  if (i >= 1 && i <= Count()) entries_[i - 1].hidden = value;
}

void EclipseSet::Clear() {
  entries_.clear();
  number_selected_ = 0;
  single_selection_ = 0;
  // Without this, sorting a refilled set by the same column would be taken as already done.
  sort_key_ = 0;
}

// Returns copies in the present row order, which stay valid when the set changes later.
std::vector<EclipseEntry> EclipseSet::GetSelectedEclipses() const {
  std::vector<EclipseEntry> out;
  for (const Row& r : entries_)
    if (r.selected) out.push_back(r.entry);
  return out;
}

// Adding a row may move the storage, so references to entries taken earlier must not be used
// afterwards.
EclipseEntry& EclipseSet::AppendEntry() {
  entries_.push_back(Row{});
  return entries_.back().entry;
}

void EclipseSet::AddSolarEclipse(std::int32_t record, double jd, std::uint8_t type_code, int saros, float gamma,
                                 float magnitude, double position, int duration) {
  AppendEntry().InitializeSolar(record, jd, type_code, saros, gamma, magnitude, position, duration);
}

void EclipseSet::AddLunarEclipse(std::int32_t record, double jd, std::uint8_t type_code, int saros, float gamma,
                                 float magnitude, float penumbral_magnitude, double position,
                                 int semi_duration_total, int semi_duration_partial) {
  AppendEntry().InitializeLunar(record, jd, type_code, saros, gamma, magnitude, penumbral_magnitude, position,
                                semi_duration_total, semi_duration_partial);
}

void EclipseSet::SortBy(int column) {
  if (Count() < 2 || column == sort_key_) return;
  // A column outside 1 to 13 is still remembered but leaves the rows as they are, so a later sort
  // by a real column is carried out.
  sort_key_ = column;
  if (column < 1 || column > 13) return;
  using Key = std::variant<double, std::string>;
  std::vector<Key> keys;
  for (const Row& r : entries_) {
    const EclipseEntry& e = r.entry;
    // Put in front of text keys, it keeps the kinds apart, with all lunar entries before the solar
    // ones.
    const std::string prefix = e.Lunar() ? "L" : "S";
    switch (column) {
      case 1: keys.emplace_back(e.Lunar() ? 0.0 : 1.0); break;
      // Orders by kind first, then by type: solar partial is 10, solar total 12, lunar penumbral
      // 20.
      case 2: keys.emplace_back(static_cast<double>(e.EcType() * 10 + e.SEType())); break;
      case 3:
      case 4: keys.emplace_back(e.EcJD()); break;
      case 5: keys.emplace_back(e.Position()); break;
      case 6: keys.emplace_back(static_cast<double>(e.Saros())); break;
      case 7: keys.emplace_back(prefix + e.TextDataIn(e.Lunar() ? 6 : 7, false)); break;
      case 8: keys.emplace_back(static_cast<double>(e.Gamma())); break;
      case 9: keys.emplace_back(prefix + e.TextDataIn(9, false)); break;
      case 10: keys.emplace_back(prefix + e.TextDataIn(e.Lunar() ? 10 : 9, false)); break;
      case 11:
      // Columns 11 and 13 share a key: the solar duration or the lunar partial semi-duration.
      case 13: keys.emplace_back(prefix + e.TextDataIn(e.Lunar() ? 13 : 11, false)); break;
      case 12: keys.emplace_back(prefix + e.TextDataIn(e.Lunar() ? 12 : 11, false)); break;
    }
  }
  std::vector<std::size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), 0);
  // A stable sort keeps entries with equal keys in their previous order. The keys of one column
  // are all numbers or all texts, so the first key's type also holds for the second.
  std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
    if (const auto* x = std::get_if<double>(&keys[a])) return *x < std::get<double>(keys[b]);
    return CompareTextNoCase(std::get<std::string>(keys[a]), std::get<std::string>(keys[b])) < 0;
  });
  std::vector<Row> sorted;
  // Whole rows are moved, so the selected and hidden flags stay with their eclipse.
  for (std::size_t i : order) sorted.push_back(entries_[i]);
  entries_ = std::move(sorted);
  // The single selection follows its entry.
  if (single_selection_ > 0) {
    for (int k = 1; k <= Count(); ++k)
      if (entries_[k - 1].selected) single_selection_ = k;
  }
}

}  // namespace hy
