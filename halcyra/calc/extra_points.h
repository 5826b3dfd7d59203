#pragma once
// The position of one user-defined point (point, midpoint, fixed degree, fixed star, Arabic part,
// asteroid, extra body, prior lunation, prior eclipse, planetary node) in a calculated chart,
// carried into derived charts by the rule that derived them.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/calc/swiss_eph.h"

namespace hy {

struct ChartSlot;
struct UserPointRecord;

// One star of a fixed-star table; the position comes from the library's star catalogue by
// designation (",alTau") or by name.
struct FixedStarEntry {
  std::string Name;
  std::string Designation;
  std::string Text;  // the file's bytes: an optional short text (code 1, length, characters), then more
};

// The services of other subsystems that some point types need; unset, those types have no
// position (prior eclipses fall back to the library's eclipse search).
struct ExtraPointHooks {
  std::function<bool(const std::string& path, std::vector<FixedStarEntry>& stars)> LoadFixedStarFile;
  std::function<bool(const std::string& path)> LoadArabicPartsFile;
  std::function<int()> ArabicPartCount;
  std::function<int(int part)> ArabicPartDayNight;  // 0 every chart, 1 day, 2 night
  std::function<bool(int slot, int part, BodyPosition& position)> CalcArabicPart;
  // The eclipse at or before jd (universal time): kind 1 solar, 2 lunar, 0 either; `non_partial`
  // asks for a solar eclipse that is not partial. Returns its Julian day (UT) and kind.
  std::function<bool(double jd, int kind, bool non_partial, double& eclipse_jd, int& found_kind)> FindEclipseBefore;
  // The horizon crossing of a point (RAMC, latitude, RA, declination); false when it never rises or sets.
  std::function<bool(double ramc, double latitude, double ra, double decl, double& angle)> CalcHorizonCrossing;
  // The node of a planet (the report subsystem's routine): the library first, then the planet's
  // "planparm.fil" record (all zero when the file or record is missing) with the two Sun positions.
  // Unset: the library's nodes alone.
  std::function<bool(int planet, int coordinates, double T, double T2, double zodiac_offset, double sun_longitude,
                     double sun_distance, double sun_longitude2, double sun_distance2,
                     const std::array<double, 13>& parameters, double& asc_longitude, double& desc_longitude,
                     double& asc_speed, double& desc_speed)>
      CalcPlanetaryNodePosition;
};
void SetExtraPointHooks(ExtraPointHooks hooks);
ExtraPointHooks& ExtraPointServices();

// Record `planet` (from 1) of "planparm.fil" in the program data folder: 13 little-endian Doubles;
// all zero when the file or the record is missing.
std::array<double, 13> ReadPlanetParameters(int planet);

// One eclipse as the eclipse files and the library's search describe it.
struct EclipseRecord {
  double JulianDayUT = 0;  // maximum
  int Type = 0;  // solar: 0 partial, 1 annular, 2 total, 3 hybrid; lunar: 0 appulse, 1 partial, 2 total
  double Magnitude = 0;    // solar: fraction of the diameter covered; lunar: umbral (penumbral for an appulse)
  double Duration = 0;     // days from first to last contact
  double Longitude = 0;    // tropical longitude of the eclipsed luminary at maximum
  // What the eclipse files keep besides: the library's Saros series (0 when it gives none), the
  // lunar umbral and penumbral magnitudes, the contact times it returned (0 when a contact does
  // not occur) and, for a solar eclipse, the place of greatest eclipse (east longitude, latitude).
  int SarosSeries = 0;
  double UmbralMagnitude = 0, PenumbralMagnitude = 0;
  std::array<double, 10> Contacts{};
  double GreatestLongitude = 0, GreatestLatitude = 0;
};
// The library's eclipse search: the eclipse of `kind` (1 solar, 2 lunar, 0 either) latest at or
// before jd (UT) with `latest`, else first after it; `non_partial` skips partial solar eclipses.
bool LibraryEclipseSearch(double jd, int kind, bool non_partial, bool latest, EclipseRecord& record, int& found_kind);
// The same behind FindEclipseBefore.
bool LibraryEclipseBefore(double jd, int kind, bool non_partial, double& eclipse_jd, int& found_kind);
// Tropical ecliptic longitude and latitude of a star at jd (ephemeris time), from the library's
// catalogue or the project's own (star_catalogue.h); false when neither knows it (longitude -1).
bool CalcStarPos(const FixedStarEntry& star, double jd_et, double& longitude, double& latitude);

// What is kept between calls.
struct ExtraPointCacheRecord {
  std::int16_t BaseChartId = 0;
  double SunCenturies = 0, SunCenturies2 = 0;
  double ZodiacOffset = 0;
  double SunLongitude = 0, SunDistance = 0, SunLongitude2 = 0, SunDistance2 = 0;
  std::vector<FixedStarEntry> Stars;
  std::string StarFile;
  std::shared_ptr<ChartSlot> Base1, Base2;  // the base charts of BaseChartId
};
ExtraPointCacheRecord& ExtraPointCache();
void ResetExtraPointCache();

// The points an extra ring of a drawn wheel showed for a chart (at most 100): what the
// Interpretations window offers after the chart's own points. They belong to the chart they were
// drawn for: a slot that holds another chart since offers none until its wheel is drawn again.
struct ExtraRingPoint {
  std::string Name;
  int House = 0;  // 1..12
  double Longitude = 0;
};
void RecordExtraRingPoints(int slot, std::vector<ExtraRingPoint> points);
std::vector<ExtraRingPoint> ExtraRingPointsOf(int slot);

void CalcUserPointPosition(int slot, const UserPointRecord& record, BodyPosition& position);
inline void CalcExtraPoints(int slot, const UserPointRecord& record, BodyPosition& position) {
  CalcUserPointPosition(slot, record, position);
}

}  // namespace hy
