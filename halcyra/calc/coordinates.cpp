/*
 * Converts positions between ecliptic, equatorial, horizon and prime-vertical coordinates, and
 * derives midpoints, speeds and positions on the diurnal circle from them. Most functions work on
 * plain angles in degrees, with thin wrappers that read a point's values out of a chart slot.
 * CalcEquatorialPositions fills the right ascensions and declinations that PointAzimuthAltitude
 * later reads, so it has to run first. The ATan2 used here takes x before y, the reverse of
 * std::atan2, which also appears below.
 */
#include "halcyra/calc/coordinates.h"

#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"

namespace hy {

using namespace calc_math;

// Both ATan2 arguments are the vector components divided by cos(lat), which is positive between
// the poles, so the quadrant is kept. Longitude 90, latitude 0 and obliquity 23.44 give right
// ascension 90 and declination 23.44.
void EquatorialOfPosition(double lon, double lat, double e, double z, double& ra, double& decl) {
  double l = lon - z;
  decl = RadToDeg(ArcSin(CosD(lat) * SinD(e) * SinD(l) + SinD(lat) * CosD(e)));
  ra = Norm360(RadToDeg(ATan2(CosD(l), SinD(l) * CosD(e) - TanD(lat) * SinD(e))));
}

void CalcEquatorialPositions(ChartSlot& slot, double e, double z, int point, int point_count) {
  int first = point <= 0 ? 1 : point;
  int last = point <= 0 ? point_count : point;
  for (int p = first; p <= last && p <= kMaxPoints; ++p) {
    // A negative longitude marks a point that was not calculated.
    if (slot.Longitude[p] < 0) continue;
    EquatorialOfPosition(slot.Longitude[p], slot.Latitude[p], e, z, slot.RightAscension[p], slot.Declination[p]);
  }
}

// Rotates about the x axis by the angle whose sine is s and cosine is c. No zodiac offset is
// removed here, so the caller must subtract it from a first.
void TransformCoordinatesEx(double a, double b, double s, double c, double& a_out, double& b_out) {
  b_out = RadToDeg(ArcSin(SinD(b) * c + CosD(b) * s * SinD(a)));
  a_out = Norm360(RadToDeg(ATan2(CosD(a), SinD(a) * c - TanD(b) * s)));
}

// Takes no zodiac offset either, so L must already be free of it. The speeds are exact
// derivatives; the degree-to-radian factors cancel, so degrees per day go in and come out.
void EclipticToEquatorialSpeeds(double L, double dL, double B, double dB, double s, double c, double& ra,
                                double& ra_speed, double& decl, double& decl_speed) {
  ra = FMod(RadToDeg(ATan2(CosD(L), SinD(L) * c - TanD(B) * s)), 360.0);
  decl = RadToDeg(ArcSin(CosD(B) * s * SinD(L) + SinD(B) * c));
  double n = SinD(L) * c - TanD(B) * s;
  // u is the tangent of the right ascension. The speed is the quotient rule applied to n / cos(L),
  // divided by 1 + u * u for the arctangent.
  double u = n / CosD(L);
  double dn = CosD(L) * c * dL - (TanD(B) * TanD(B) + 1.0) * s * dB;
  ra_speed = ((CosD(L) * dn + n * SinD(L) * dL) / (CosD(L) * CosD(L))) / (1.0 + u * u);
  double sin_d = SinD(decl);
  decl_speed = (s * (CosD(L) * CosD(B) * dL - SinD(L) * SinD(B) * dB) + CosD(B) * c * dB) /
               std::sqrt(1.0 - sin_d * sin_d);
}

// Differentiates the sine of the declination and divides by its cosine. The offset z is treated as
// constant, so dL needs no correction.
double CalcDeclinationSpeed(double L, double dL, double B, double dB, double e, double z) {
  double l = L - z;
  double sin_d = SinD(e) * CosD(B) * SinD(l) + SinD(B) * CosD(e);
  return ((CosD(l) * CosD(B) * dL - SinD(l) * SinD(B) * dB) * SinD(e) + CosD(B) * CosD(e) * dB) /
         std::sqrt(1.0 - sin_d * sin_d);
}

double PointDeclinationSpeed(const ChartSlot& slot, int p, double e) {
  return CalcDeclinationSpeed(slot.Longitude[p], slot.LongitudeSpeed[p], slot.Latitude[p], slot.LatitudeSpeed[p], e,
                              slot.ZodiacOffset);
}

// Speeds come from a second position one minute (1/1440 day) later, with the difference scaled
// back to a day.
void RectangularToSpherical(const double v[6], BodyPosition& out) {
  auto spherical = [](double x, double y, double z, double& lon, double& lat, double& r) {
    lon = FMod(RadToDeg(ATan2(x, y)), 360.0);
    r = std::sqrt(x * x + y * y + z * z);
    if (r > 0) lat = RadToDeg(ArcSin(z / r));
  };
  // Latitude starts from the caller's value because a zero vector has none; out.Latitude then
  // stays unchanged.
  double lon = 0, lat = out.Latitude, r = 0;
  spherical(v[0], v[1], v[2], lon, lat, r);
  double lon2 = 0, lat2 = lat, r2 = 0;
  spherical(v[0] + v[3] / 1440.0, v[1] + v[4] / 1440.0, v[2] + v[5] / 1440.0, lon2, lat2, r2);
  out.Longitude = lon;
  out.Latitude = lat;
  out.Distance = r;
  // The shift by 180 wraps the step into -180..180, so going from 359.9999 to 0.0001 counts as
  // +0.0002 and not as almost a full turn back.
  out.LongitudeSpeed = (FMod(lon2 - lon + 180.0, 360.0) - 180.0) * 1440.0;
  out.LatitudeSpeed = (lat2 - lat) * 1440.0;
  out.DistanceSpeed = (r2 - r) * 1440.0;
}

void HorizonPosition(double ra, double decl, double ramc, double f, double& azimuth, double& altitude) {
  // h is the hour angle, positive west of the meridian. The formula counts azimuth from south, and
  // adding 180 turns that into 0 north, 90 east, 180 south, 270 west.
  double h = Norm180(ramc - ra);
  azimuth = FMod(RadToDeg(ATan2(CosD(h) * SinD(f) - TanD(decl) * CosD(f), SinD(h))) + 180.0, 360.0);
  altitude = RadToDeg(ArcSin(SinD(decl) * SinD(f) + CosD(decl) * CosD(f) * CosD(h)));
}

void PointAzimuthAltitude(const ChartSlot& slot, int p, double& azimuth, double& altitude) {
  HorizonPosition(slot.RightAscension[p], slot.Declination[p], slot.RAMC, slot.LatitudeUsed, azimuth, altitude);
}

// A quarter turn that makes the prime vertical the base circle: east is 0, the nadir 90, west 180
// and the zenith 270. The sign change makes distance positive towards north.
void PrimeVerticalPosition(double azimuth, double altitude, double& position, double& distance) {
  TransformCoordinatesEx(azimuth + 270.0, altitude, 1.0, 0.0, position, distance);
  distance = -distance;
}

// The offset is added back because slot longitudes include it. With a = 0 and b = 1 the factor is
// 1, and t returns with only the offset added.
double ProjectLongitude(const ChartSlot& slot, double a, double b, double t) {
  return FMod(RadToDeg(ATan2(CosD(t), (a * a / b + b) * SinD(t))) + slot.ZodiacOffset, 360.0);
}

// On the ecliptic sin(longitude) = sin(decl) / sin(e), which has two solutions mirrored about 90
// or 270. For declination 10 and obliquity 23.44 they are 25.89 and 154.11; with reference 100 the
// nearer is 154.11. No zodiac offset is applied, so the reference must be free of it.
double LongitudeOfDeclination(double decl, double reference, double e, bool farther) {
  double r = SinD(decl) / SinD(e);
  // Fold a declination beyond the obliquity back; bounded, since each fold moves r by at least
  // its excess over 1 and a non-finite ratio cannot be folded.
  for (int i = 0; i < 64 && std::fabs(r) > 1.0; ++i) r = r > 1.0 ? 2.0 - r : -2.0 - r;
  if (!std::isfinite(r) || std::fabs(r) > 1.0) return std::nan("");
  double x1 = FMod(RadToDeg(ArcSin(r)), 360.0);
  // A negative arcsine has become 270..360, where 180 - x1 would be negative; 540 - x1 gives the
  // same mirror point within the circle.
  double x2 = x1 > 180.0 ? 540.0 - x1 : 180.0 - x1;
  double d1 = std::fabs(SignedMod(x1 - reference, 360.0));
  double d2 = std::fabs(SignedMod(x2 - reference, 360.0));
  return ((d2 > d1) != farther) ? x1 : x2;
}

namespace {
// Great-circle midpoint; for opposite positions the near midpoint in longitude on the ecliptic.
void GreatCircleMidpoint(double lon1, double lat1, double lon2, double lat2, double& lon, double& lat) {
  // The sum of the two unit vectors points at the midpoint, and its length r scales z back to a
  // sine.
  double x = CosD(lat1) * CosD(lon1) + CosD(lat2) * CosD(lon2);
  double y = CosD(lat1) * SinD(lon1) + CosD(lat2) * SinD(lon2);
  double z = SinD(lat1) + SinD(lat2);
  double r = std::sqrt(x * x + y * y + z * z);
  if (r < 1e-12) {  // opposite points: any midpoint on the circle; take the near one in longitude
    lon = NearMidpoint(Norm360(lon1), Norm360(lon2));
    lat = 0.0;
    return;
  }
  lon = Norm360(RadToDeg(std::atan2(y, x)));
  lat = RadToDeg(std::asin(z / r));
}
}  // namespace

void CalcMidpointPosition(double e, double z, double lon1, double lon_speed1, double lat1, double ra1,
                          double decl1, double lon2, double lon_speed2, double lat2, double ra2, double decl2,
                          double& lon, double& lat, double& ra, double& decl) {
  int method = CalcOptions().RADecMPMethod;
  if (method < 0 || method > 3) method = 0;
  if (method == 3) {
    GreatCircleMidpoint(lon1, lat1, lon2, lat2, lon, lat);
  } else {
    lon = NearMidpoint(lon1, lon2);
    lat = (lat1 + lat2) / 2.0;
  }
  switch (method) {
    case 1:
      ra = NearMidpoint(ra1, ra2);
      decl = (decl1 + decl2) / 2.0;
      break;
    case 2:
      // Method 2 treats the midpoint as lying on the ecliptic, so latitude 0 goes into the
      // transform while the lat output keeps the mean.
      TransformCoordinatesEx(FMod(lon - z, 360.0), 0.0, SinD(e), CosD(e), ra, decl);
      break;
    default:
      TransformCoordinatesEx(FMod(lon - z, 360.0), lat, SinD(e), CosD(e), ra, decl);
      break;
  }
  // This must come last, since the transforms above need the true longitude.
  if ((lon_speed1 + lon_speed2) / 2.0 < 0) lon = -lon;
}

// Here the longitude stays positive and LongitudeSpeed alone shows backward motion.
void MidpointOfPoints(const ChartSlot& s, int p, int q, BodyPosition& out) {
  out.Longitude = NearMidpoint(s.Longitude[p], s.Longitude[q]);
  out.Latitude = (s.Latitude[p] + s.Latitude[q]) / 2.0;
  out.Distance = (s.Distance[p] + s.Distance[q]) / 2.0;
  out.LongitudeSpeed = (s.LongitudeSpeed[p] + s.LongitudeSpeed[q]) / 2.0;
  out.LatitudeSpeed = (s.LatitudeSpeed[p] + s.LatitudeSpeed[q]) / 2.0;
  out.DistanceSpeed = (s.DistanceSpeed[p] + s.DistanceSpeed[q]) / 2.0;
}

BodyPosition GetPointPosition(const ChartSlot& s, int p) {
  BodyPosition out;
  if (!IsValidPointNumber(p)) return out;
  out.Longitude = s.Longitude[p];
  out.Latitude = s.Latitude[p];
  out.Distance = s.Distance[p];
  out.LongitudeSpeed = s.LongitudeSpeed[p];
  out.LatitudeSpeed = s.LatitudeSpeed[p];
  out.DistanceSpeed = s.DistanceSpeed[p];
  return out;
}

// The margin is half an arc second, so rounding at the limit does not count as out of bounds.
bool IsOutOfBounds(const ChartSlot& slot, double decl) { return std::fabs(decl) > slot.Obliquity + 1.0 / 7200.0; }

std::uint32_t OutOfBoundsColor(const ChartSlot& slot, double decl, std::uint32_t colour) {
  if (!CalcOptions().HighlightOOBPoints) return colour;
  return IsOutOfBounds(slot, decl) ? CalcOptions().HighlightOOBColor : colour;
}

double PointOrCuspLongitude(const ChartSlot& slot, int code, int point_count) {
  if (code >= 1 && code <= point_count && code <= kMaxPoints) return slot.Longitude[code];
  if (code >= 101 && code <= 112) return slot.Cusps[code - 100];
  return 0.0;
}

// Compares exactly, and of the zone only the hours, so a different zone name does not matter.
bool SameMomentAndPlace(const ChartDetails& a, const ChartDetails& b) {
  return a.Moment == b.Moment && a.Zone.ZoneHours == b.Zone.ZoneHours && a.Longitude == b.Longitude &&
         a.Latitude == b.Latitude;
}

bool CalcSemiArcPosition(double ramc, double latitude, double right_ascension, double declination,
                         double& position) {
  const float h = static_cast<float>(Norm180(ramc - right_ascension));
  const float k = static_cast<float>(TanD(latitude) * TanD(declination));
  // Beyond 1 the diurnal circle does not cross the horizon, so there is no semi-arc to divide.
  if (std::fabs(k) > 1.0f) return false;
  // Diurnal semi-arc: 90 plus the ascensional difference, arcsin k.
  const float d = static_cast<float>(
      90.0 + RadToDeg(std::atan2(static_cast<double>(k), std::sqrt(1.0 - static_cast<double>(k) * k))));
  double p = 0.0;
  if (-d < h && h <= d) {
    // With d = 100, h = 50 gives 150 * 180 / 200 = 135, halfway from culmination to setting.
    p = (h + d) * 180.0 / (2.0 * d);
  } else {
    const float n = 180.0f - d;
    // The night arc is measured from setting. With n = 80, h = -140 gives 120 * 180 / 160 + 180 =
    // 315, halfway from lower culmination to rising.
    p = FMod(static_cast<double>(h) + n + 180.0, 360.0) * 180.0 / (2.0 * n) + 180.0;
  }
  position = FMod(p, 360.0);
  return true;
}

}  // namespace hy
