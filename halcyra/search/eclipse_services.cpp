/*
 * Connects the eclipse files with the chart engine in both directions. File records are found by
 * date and turned into the engine's EclipseRecord, from which a chart can be cast; the other way
 * round, an engine eclipse is traced back to its file record by its moment, so that a chart can
 * carry the file's description. The program reaches this code through hooks:
 * RegisterEclipseServices installs the prior-eclipse search and the settings listener, while
 * AddEclipseDriverHooks fills the hook structure the caller passes in.
 */
#include "halcyra/search/eclipse_services.h"

#include <cmath>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/extra_points.h"

namespace hy {

namespace {

void ApplyEclipseSettings() { EclipsePhaseTimes() = MainSettings().EclipsePhaseTimes; }

// The file record of an engine eclipse, looked up by its moment.
bool FileRecordOf(int kind, const EclipseRecord& eclipse, SolarEclipseRecord& solar, LunarEclipseRecord& lunar) {
  double jd = 0;
  std::int32_t number = 0;
  // Stays true for a kind that is neither solar nor lunar, so such a call reports no record.
  bool failed = true;
  // Starts half a day early, so a file time slightly before the engine's moment is still met. The
  // final check turns down a record half a day or more away; eclipses of one kind lie weeks apart,
  // so the window cannot hold two.
  if (kind == kSolarEclipseKind) FindSolarEclipseNear(eclipse.JulianDayUT - 0.5, jd, solar, number, failed, false);
  if (kind == kLunarEclipseKind) FindLunarEclipseNear(eclipse.JulianDayUT - 0.5, jd, lunar, number, failed, false);
  return !failed && std::fabs(jd - eclipse.JulianDayUT) < 0.5;
}

}  // namespace

// eclipse_jd is written only on success, but found_kind is set even when the search fails, so the
// result must be tested before either is used.
bool FileEclipseBefore(double jd, int kind, bool non_partial, double& eclipse_jd, int& found_kind) {
  double found = 0;
  std::int32_t number = 0;
  bool failed = true;
  SolarEclipseRecord solar;
  LunarEclipseRecord lunar;
  if (kind == kLunarEclipseKind) {
    FindLunarEclipseNear(jd, found, lunar, number, failed, true);
    found_kind = kLunarEclipseKind;
  } else if (kind == kSolarEclipseKind) {
    FindSolarEclipseNear(jd, found, solar, number, failed, true);
    found_kind = kSolarEclipseKind;
    // Partial eclipses come a few in a row at most.
    for (int tries = 0; !failed && non_partial && solar.TypeCode == 0 && tries < 12; ++tries) {
      // The file is in time order, so the number before is the previous solar eclipse; its moment
      // has to be worked out again for the new record.
      ReadSolarEclipseRecord(--number, solar, failed);
      if (!failed) found = SolarEclipseRecordJD(solar);
    }
    // The loop can also end on its limit of 12 steps with a partial eclipse still in hand, which
    // counts as nothing found.
    if (!failed && non_partial && solar.TypeCode == 0) failed = true;
  } else {
    std::int32_t found_kind32 = 0;
    FindNearestEclipse(jd, found, found_kind32, solar, lunar, number, failed, true);
    found_kind = found_kind32;
  }
  if (failed) return false;
  eclipse_jd = found;
  return true;
}

EclipseRecord CalcEclipseFromFile(int kind, const SolarEclipseRecord& solar, const LunarEclipseRecord& lunar) {
  EclipseRecord e;
  e.JulianDayUT = EclipseRecordJD(kind, solar, lunar);
  if (kind == kSolarEclipseKind) {
    e.Type = solar.TypeCode;
    e.Magnitude = solar.Magnitude;
    // Integer division drops the last digit: 1453 gives series 145.
    e.SarosSeries = solar.SarosTimesTen / 10;
    e.Longitude = EclipsePosition(e.JulianDayUT, 3);
  } else {
    e.Type = lunar.TypeCode;
    // A penumbral eclipse (type 0) misses the umbra, so only its penumbral magnitude describes its
    // size.
    e.Magnitude = lunar.TypeCode == 0 ? lunar.PenumbralMagnitude : lunar.UmbralMagnitude;
    e.UmbralMagnitude = lunar.UmbralMagnitude;
    e.PenumbralMagnitude = lunar.PenumbralMagnitude;
    e.SarosSeries = lunar.SarosTimesTen / 10;
    e.Longitude = EclipsePosition(e.JulianDayUT, 1);
  }
  return e;
}

// The engine call has a place for each kind; the one that does not apply gets an empty record.
int CastEclipseChart(int kind, const SolarEclipseRecord& solar, const LunarEclipseRecord& lunar, int radix_id) {
  const EclipseRecord e = CalcEclipseFromFile(kind, solar, lunar);
  int k = kind;
  return CalcEclipseChart(k, kind == kSolarEclipseKind ? e : EclipseRecord{}, kind == kLunarEclipseKind ? e : EclipseRecord{},
                          radix_id);
}

void AddEclipseDriverHooks(DriverHooks& hooks) {
  // The chart is named "Total Solar Eclipse", "Lunar Partial Eclipse" as the calendar words them.
  hooks.EclipseTypeText = [](int kind, const EclipseRecord& eclipse, std::string& second_part) {
    std::string suffix;
    // The whole name is returned as one text, so the second part is emptied in case it holds an
    // older value.
    second_part.clear();
    return kind == kSolarEclipseKind ? SolarEclipseTypeText(eclipse.Type, suffix, true)
                                     : LunarEclipseTypeText(eclipse.Type, suffix, true);
  };
  hooks.EclipseDescription = [](int kind, const EclipseRecord& solar, const EclipseRecord& lunar) {
    SolarEclipseRecord s;
    LunarEclipseRecord l;
    // An eclipse without a file record close to its moment falls back to the engine's own
    // description.
    if (FileRecordOf(kind, kind == kSolarEclipseKind ? solar : lunar, s, l)) return EclipseDescription(kind, s, l, false);
    return DefaultEclipseDescription(kind, solar, lunar);
  };
}

void RegisterEclipseServices() {
  ExtraPointServices().FindEclipseBefore = FileEclipseBefore;
  AddSettingsListener(ApplyEclipseSettings);
  // Takes over the present setting at once; the listener only covers later changes.
  ApplyEclipseSettings();
}

}  // namespace hy
