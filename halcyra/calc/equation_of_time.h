#pragma once
// The equation of time and the zone offset of local apparent (sundial) time.
namespace hy {

// Low-precision nutation (degrees) for T2000, Julian centuries since JD 2451545.
void NutationLowPrecision(double t2000, double& nutation_longitude, double& nutation_obliquity);
// Minutes by which apparent time runs ahead of mean time; ra and obliquity of the Sun in degrees.
double EquationOfTime(double jd, double sun_ra, double obliquity);
// Zone hours (west positive) that turn local apparent time at `longitude` (west positive) into
// universal time.
double LocalApparentTimeOffset(double jd, double longitude);

}  // namespace hy
