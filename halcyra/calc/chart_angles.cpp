/*
 * Turns the sidereal time at a place (the RAMC), the obliquity, the latitude and a zodiac offset
 * into the longitudes and speeds of a chart's angles. CalcChartAngles fills a slot from these four
 * values; CalcAnglesAtTime derives them from a clock time, and CalcProgressedAngles moves the RAMC
 * by an arc before refilling the progressed slot. In the formulas r, e, f and z stand for those
 * four values in that order, in degrees. The trigonometry works in tropical longitude, so z is
 * added last, or taken off first when going backwards.
 */
#include "halcyra/calc/chart_angles.h"

#include <cmath>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"

namespace hy {

using namespace calc_math;

double AscendantLongitude(double r, double e, double f, double z) {
  double x = -SinD(r) * CosD(e) - SinD(e) * TanD(f);
  double y = CosD(r);
  const double a = FMod(RadToDeg(ATan2(x, y)) + z, 360.0);
  // A rounding step below 360 (RAMC 270, for one) is 0 Aries, not the end of Pisces: sign-based
  // house systems would otherwise put the Ascendant in the sign before.
  return 360.0 - a < 1e-9 ? 0.0 : a;
}

// Beyond the polar circle (latitude above 66.56 for an obliquity of 23.44) the computed midheaven
// can lie under the horizon. Then either the midheaven or the Ascendant is turned by 180 degrees,
// as MCAlwaysAbove decides, never both.
void CalcAscendantFromRAMC(double r, double e, double f, double z, double& ascendant, double& midheaven) {
  bool circumpolar = (90.0 - e) < std::fabs(f);
  double m = RadToDeg(ATan2(CosD(e), TanD(r)));
  // The arctangent of a tangent covers only half the circle, so these two steps restore the half
  // that r lies in. With e = 23.44, r = 100 gives -80.8 and then 99.2; r = 200 gives 21.6 and then
  // 201.6.
  if (m < 0) m += 180.0;
  if (r > 180.0) m += 180.0;
  bool below = false;
  if (circumpolar) {
    // d is the declination of the midheaven and a its altitude on the meridian, 90 - |d - f|.
    // Latitude 70 with declination -23 gives -3, which is below the horizon.
    double d = RadToDeg(ArcSin(SinD(m) * SinD(e)));
    double a = RadToDeg(ArcSin(SinD(d) * SinD(f) + CosD(d) * CosD(f)));
    below = a < 0;
    if (below && CalcOptions().MCAlwaysAbove) m += 180.0;
  }
  midheaven = FMod(m + z, 360.0);
  ascendant = AscendantLongitude(r, e, f, z);
  if (circumpolar && below && !CalcOptions().MCAlwaysAbove) ascendant = FMod(ascendant + 180.0, 360.0);
}

// Time derivative of the midheaven formula, in the unit of kSiderealRate. At r = 0 it is that rate
// divided by cos e, about 1.09 times the rate for e = 23.44.
double MCSpeed(double r, double e) {
  double t = TanD(r) / CosD(e);
  return ((TanD(r) * TanD(r) + 1.0) / CosD(e) * kSiderealRate) / (1.0 + t * t);
}

double AscendantSpeed(double r, double e, double f) {
  double d = -SinD(r) * CosD(e) - TanD(f) * SinD(e);
  double n = CosD(r);
  double dn = -SinD(r) * kSiderealRate;
  double dd = -CosD(e) * CosD(r) * kSiderealRate;
  // These starting values are the limit for a vanishing denominator: there the derivative of the
  // arctangent reduces to cos e times the rate. They let the division be skipped without a jump in
  // the speed; the other quotient-based speeds below do the same.
  double u = 0, du = CosD(e) * kSiderealRate;
  if (std::fabs(d) >= 1e-10) {
    u = n / d;
    du = (d * dn - n * dd) / (d * d);
  }
  return du / (1.0 + u * u);
}

double VertexSpeed(double r, double e, double f) {
  // On the equator TanD(f) is zero and would be a divisor below; the tiny latitude keeps the
  // quotient finite.
  if (f == 0.0) f = 1e-7;
  double d = SinD(r) * CosD(e) - SinD(e) / TanD(f);
  double n = -CosD(r);
  double dn = SinD(r) * kSiderealRate;
  double dd = CosD(r) * CosD(e) * kSiderealRate;
  double u = 0, du = CosD(e) * kSiderealRate;
  if (std::fabs(d) >= 1e-10) {
    u = n / d;
    du = (d * dn - n * dd) / (d * d);
  }
  return du / (1.0 + u * u);
}

double EqAscendantSpeed(double r, double e) {
  double d = -CosD(e) * SinD(r);
  double n = CosD(r);
  double u = 0, du = CosD(e) * kSiderealRate;
  if (std::fabs(d) > 1e-10) {
    u = n / d;
    du = kSiderealRate * (CosD(e) * CosD(r) * CosD(r) - SinD(r) * d) / (d * d);
  }
  return du / (1.0 + u * u);
}

double VertexLongitude(double r, double e, double f, double z, double midheaven) {
  double v = f == 0.0 ? 90.0 : RadToDeg(ATan2(SinD(r) * CosD(e) - SinD(e) / TanD(f), -CosD(r)));
  double lon = Norm360(v + z);
  // Of the two opposite solutions, keeps the one at most 180 degrees behind the midheaven. With
  // the midheaven at 100, a result of 120 becomes 300. Both longitudes must already include z.
  if (Norm360(midheaven - lon) > 180.0) lon = Norm360(lon + 180.0);
  return lon;
}

double EquatorialAscendantLongitude(double r, double e, double z) {
  double x = RadToDeg(ATan2(-SinD(r) * CosD(e), CosD(r)));
  // When cos r is negative the arctangent is negative too, so both corrections apply and add a
  // full turn: -71.5 becomes 288.5.
  if (x < 0) x += 180.0;
  if (CosD(r) < 0) x += 180.0;
  return Norm360(x + z);
}

void CalcCoAndPolarAscendant(double r, double e, double f, double z, bool speeds, double& co_asc,
                             double& co_asc_speed, double& polar_asc, double& polar_asc_speed) {
  // The complement keeps the sign of the hemisphere: 30 gives 60, and -30 gives -60.
  double co_latitude = f >= 0 ? 90.0 - f : -90.0 - f;
  co_asc = AscendantLongitude(r, e, co_latitude, z);
  // r + 180 needs no wrapping, because it is used only inside sines and cosines.
  polar_asc = AscendantLongitude(r + 180.0, e, f, z);
  if (speeds) {
    co_asc_speed = AscendantSpeed(r, e, co_latitude);
    polar_asc_speed = AscendantSpeed(r + 180.0, e, f);
  }
}

void SetOppositePoint(ChartSlot& slot, int from, int to) {
  // A negative longitude marks a point that was not computed. It is passed on as -1, since adding
  // 180 would turn it into a believable 179.
  slot.Longitude[to] = slot.Longitude[from] < 0 ? -1.0 : Norm360(slot.Longitude[from] + 180.0);
  slot.Latitude[to] = -slot.Latitude[from];
  slot.LongitudeSpeed[to] = slot.LongitudeSpeed[from];
  slot.LatitudeSpeed[to] = slot.LatitudeSpeed[from];
  slot.Distance[to] = slot.Distance[from];
  slot.DistanceSpeed[to] = slot.DistanceSpeed[from];
}

void ClearPoint(ChartSlot& slot, int point) {
  slot.Longitude[point] = 0;
  slot.Latitude[point] = 0;
  slot.LongitudeSpeed[point] = 0;
  slot.LatitudeSpeed[point] = 0;
  slot.Distance[point] = 0;
  slot.DistanceSpeed[point] = 0;
}

// The Moon (1) and the Sun (3) must already be in the slot, in the same zodiac as z, because the
// Part of Fortune uses them. The Ascendant and midheaven come first as later points depend on
// them, and opposites follow their sources.
void CalcChartAngles(ChartSlot& s, double r, double e, double f, double z) {
  // Angles have no latitude or distance of their own.
  for (int p : {22, 23, 24, 25, 26, 37, 38}) ClearPoint(s, p);
  CalcAscendantFromRAMC(r, e, f, z, s.Longitude[22], s.Longitude[23]);
  s.LongitudeSpeed[23] = MCSpeed(r, e);
  s.LongitudeSpeed[22] = AscendantSpeed(r, e, f);
  s.Longitude[24] = VertexLongitude(r, e, f, z, s.Longitude[23]);
  s.LongitudeSpeed[24] = VertexSpeed(r, e, f);
  s.Longitude[25] = EquatorialAscendantLongitude(r, e, z);
  s.LongitudeSpeed[25] = EqAscendantSpeed(r, e);

  if (s.Longitude[1] < 0 || s.Longitude[3] < 0) {
    s.Longitude[26] = -1.0;  // no Part of Fortune without the Sun and the Moon
  } else {
    // By day the Sun is above the horizon, more than 180 degrees past the Ascendant. With the
    // Ascendant at 100 and the Sun at 50 the distance is 310, so it is day, and a Moon at 200 puts
    // the point at 250. By night the Sun and Moon change places.
    bool day = Norm360(s.Longitude[3] - s.Longitude[22]) > 180.0 || CalcOptions().DayPartOnly;
    if (day) {
      s.Longitude[26] = Norm360(s.Longitude[22] + s.Longitude[1] - s.Longitude[3]);
      s.Latitude[26] = s.Latitude[1];
      s.LongitudeSpeed[26] = s.LongitudeSpeed[22] + s.LongitudeSpeed[1] - s.LongitudeSpeed[3];
    } else {
      s.Longitude[26] = Norm360(s.Longitude[22] + s.Longitude[3] - s.Longitude[1]);
      s.Latitude[26] = -s.Latitude[1];
      s.LongitudeSpeed[26] = s.LongitudeSpeed[22] + s.LongitudeSpeed[3] - s.LongitudeSpeed[1];
    }
  }
  CalcCoAndPolarAscendant(r, e, f, z, true, s.Longitude[37], s.LongitudeSpeed[37], s.Longitude[38],
                          s.LongitudeSpeed[38]);
  SetOppositePoint(s, 22, 39);
  SetOppositePoint(s, 23, 40);
  SetOppositePoint(s, 24, 41);
  SetOppositePoint(s, 25, 42);
  SetOppositePoint(s, 37, 43);
  SetOppositePoint(s, 38, 44);
  ClearPoint(s, 45);
  SetOppositePoint(s, 45, 46);
  ClearPoint(s, 47);
  s.Longitude[47] = Norm360(z);
}

void CalcAnglesAtTime(int day, int month, int year, int hour, int minute, int second, double latitude,
                      double longitude, float zone_hours, double zodiac_offset, double& ascendant,
                      double& midheaven) {
  // The hours are not wrapped: 20:00 with a zone of 5 gives 25, counted from 0h of the same date
  // for both the Julian day and the sidereal time.
  double h = hour + minute / 60.0 + second / 3600.0 + zone_hours;
  double jd = JulianDayAtTime(day, month, year, h);
  double jd_et = jd + GetDeltaT(jd);
  double obliquity = ObliquityOfDate(JulianCenturies1900(jd_et));
  double st = SiderealTimeAtUT(SiderealTime0h(JulianDayAt0h(day, month, year)), h);
  CalcAscendantFromRAMC(HourAngle(st, longitude), obliquity, latitude, zodiac_offset, ascendant, midheaven);
}

void RamcFromMidheaven(double midheaven, double z, double e, double& ramc, double f) {
  if ((90.0 - e) < std::fabs(f)) {
    bool& above = CalcOptions().MCAlwaysAbove;
    // The switch is shared by the whole engine, so it must be restored, or later charts would be
    // calculated with it off.
    bool saved = above;
    above = false;
    double asc = 0;
    CalcAscendantFromRAMC(ramc, e, f, z, asc, midheaven);
    above = saved;
  }
  // Inverse of the midheaven formula. Using both sine and cosine settles the quadrant without
  // corrections: 30 degrees with e = 23.44 gives a RAMC of about 27.9.
  double k = DegToRad(midheaven - z);
  ramc = FMod(RadToDeg(ATan2(std::cos(k), CosD(e) * std::sin(k))), 360.0);
}

// Methods 1 and 3 add the arc to the midheaven's longitude and convert back to a RAMC; 2 and 4 add
// it to the RAMC itself. The arc is the Sun's own movement in 1 and 2, and a fixed amount per year
// in 3 and 4, so 30 years give 29.56 degrees. Any other method uses ramc as passed in.
void CalcProgressedAngles(bool relocated, double shift, double years, double& ramc, double e, double f, double z,
                          const ChartSlot& base, ChartSlot& progressed, int method) {
  if (method == 1 || method == 3) {
    double arc = method == 1 ? FMod(progressed.Longitude[3] - base.Longitude[3], 360.0) : years * 0.985417;
    double base_mc = base.Longitude[23];
    if (relocated) {
      ramc = FMod(base.RAMC + shift, 360.0);
      double asc = 0;
      CalcAscendantFromRAMC(ramc, e, f, z, asc, base_mc);
    }
    RamcFromMidheaven(FMod(base_mc + arc, 360.0), z, e, ramc, f);
  } else if (method == 2 || method == 4) {
    double arc = years * 0.985417;
    if (method == 2) {
      double s = DegToRad(progressed.Longitude[3] - z);
      // Right ascension of the progressed Sun from its longitude alone, taking its latitude as
      // zero. It is also stored in the progressed slot.
      progressed.RightAscension[3] = FMod(RadToDeg(ATan2(std::cos(s), CosD(e) * std::sin(s))), 360.0);
      arc = FMod(progressed.RightAscension[3] - base.RightAscension[3], 360.0);
    }
    ramc = FMod(base.RAMC + shift + arc, 360.0);
  }
  CalcChartAngles(progressed, ramc, e, f, z);
}

// The two results belong to different moments: the descendant is the point opposite the Ascendant
// of ramc2, not of ramc1. The midheavens are discarded.
void CalcAscDscPair(const ChartSlot& slot, double ramc1, double ramc2, double& ascendant, double& descendant) {
  double mc = 0, asc2 = 0;
  CalcAscendantFromRAMC(ramc1, slot.Obliquity, slot.LatitudeUsed, slot.ZodiacOffset, ascendant, mc);
  CalcAscendantFromRAMC(ramc2, slot.Obliquity, slot.LatitudeUsed, slot.ZodiacOffset, asc2, mc);
  descendant = FMod(asc2 + 180.0, 360.0);
}

}  // namespace hy
