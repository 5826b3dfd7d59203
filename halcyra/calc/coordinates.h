#pragma once
// Spherical astronomy of the engine: ecliptic to equatorial (with daily motions), rectangular to
// spherical, horizon and prime-vertical positions, midpoints and out-of-bounds tests. Angles in
// degrees, speeds in degrees per day; slot longitudes include the zodiac offset, which the
// transforms remove first.
#include <cstdint>

#include "halcyra/calc/swiss_eph.h"

namespace hy {

struct ChartSlot;
struct ChartDetails;

// Declination and right ascension of `point`, or of points 1..point_count when point <= 0.
// Points that were not calculated are left alone.
void CalcEquatorialPositions(ChartSlot& slot, double obliquity, double zodiac_offset, int point, int point_count);
void EquatorialOfPosition(double longitude, double latitude, double obliquity, double zodiac_offset,
                          double& right_ascension, double& declination);
void TransformCoordinatesEx(double a, double b, double s, double c, double& a_out, double& b_out);
void EclipticToEquatorialSpeeds(double lon, double lon_speed, double lat, double lat_speed, double sin_e,
                                double cos_e, double& ra, double& ra_speed, double& decl, double& decl_speed);
double CalcDeclinationSpeed(double lon, double lon_speed, double lat, double lat_speed, double obliquity,
                            double zodiac_offset);
double PointDeclinationSpeed(const ChartSlot& slot, int point, double obliquity);
// x, y, z and their rates per day to longitude, latitude, distance and their speeds.
void RectangularToSpherical(const double state[6], BodyPosition& out);
void HorizonPosition(double ra, double decl, double ramc, double latitude, double& azimuth, double& altitude);
void PointAzimuthAltitude(const ChartSlot& slot, int point, double& azimuth, double& altitude);
// A point's mundane position on its diurnal circle: 0 rising, 90 upper culmination, 180 setting,
// 270 lower culmination, each semi-arc spread evenly over 180 degrees. False (position untouched)
// for a point that never rises or never sets at this latitude.
bool CalcSemiArcPosition(double ramc, double latitude, double right_ascension, double declination,
                         double& position);
void PrimeVerticalPosition(double azimuth, double altitude, double& position, double& distance);
double ProjectLongitude(const ChartSlot& slot, double a, double b, double angle);
double LongitudeOfDeclination(double decl, double reference, double obliquity, bool farther);
// Midpoint of two points by the "RADecMPMethod" setting; a negative longitude output marks a
// midpoint moving backwards.
void CalcMidpointPosition(double obliquity, double zodiac_offset, double lon1, double lon_speed1, double lat1,
                          double ra1, double decl1, double lon2, double lon_speed2, double lat2, double ra2,
                          double decl2, double& lon, double& lat, double& ra, double& decl);
void MidpointOfPoints(const ChartSlot& slot, int p, int q, BodyPosition& out);
BodyPosition GetPointPosition(const ChartSlot& slot, int point);
bool IsOutOfBounds(const ChartSlot& slot, double decl);
std::uint32_t OutOfBoundsColor(const ChartSlot& slot, double decl, std::uint32_t colour);
// Longitude of point code 1..point_count, cusp code - 100 for 101..112, else 0.
double PointOrCuspLongitude(const ChartSlot& slot, int code, int point_count);
bool SameMomentAndPlace(const ChartDetails& a, const ChartDetails& b);

}  // namespace hy
