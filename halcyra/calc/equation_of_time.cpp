#include "halcyra/calc/equation_of_time.h"

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/time_scales.h"

namespace hy {

using calc_math::CosD;
using calc_math::FMod;
using calc_math::SinD;

void NutationLowPrecision(double t, double& dpsi, double& deps) {
  const double L = 280.4665 + 36000.7698 * t;
  const double Lm = 218.3165 + 481267.8813 * t;
  const double node = 125.04452 - 1934.136261 * t;
  dpsi = (-17.20 * SinD(node) - 1.32 * SinD(2 * L) - 0.23 * SinD(2 * Lm) + 0.21 * SinD(2 * node)) / 3600.0;
  deps = (9.20 * CosD(node) + 0.57 * CosD(2 * L) + 0.10 * CosD(2 * Lm) - 0.09 * CosD(2 * node)) / 3600.0;
}

double EquationOfTime(double jd, double alpha, double epsilon) {
  const double T = JulianCenturies1900(jd);
  const double t2000 = T - 1.0;
  const double t = t2000 / 10.0;
  const double L0 = FMod(280.4664567 + 360007.6982779 * t + 0.03032028 * t * t + t * t * t / 49931.0 -
                             t * t * t * t / 15299.0 - t * t * t * t * t / 1988000.0,
                         360.0);
  double dpsi = 0.0, deps = 0.0;
  NutationLowPrecision(t2000, dpsi, deps);
  const double E = FMod(L0 - 0.0057183 - alpha + dpsi * CosD(epsilon) + 180.0, 360.0) - 180.0;
  return 4.0 * E;
}

namespace {

// The Sun's apparent longitude from its mean elements and the equation of the centre (good to about
// a hundredth of a degree), for a date that no installed ephemeris file covers.
double SunFromMeanElements(double jd) {
  const double t = JulianCenturies1900(jd) - 1.0;
  const double L0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
  const double M = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
  const double C = (1.914602 - 0.004817 * t - 0.000014 * t * t) * SinD(M) + (0.019993 - 0.000101 * t) * SinD(2 * M) +
                   0.000289 * SinD(3 * M);
  const double node = 125.04 - 1934.136 * t;
  return FMod(L0 + C - 0.00569 - 0.00478 * SinD(node), 360.0);
}

}  // namespace

double LocalApparentTimeOffset(double jd, double longitude) {
  const double T = JulianCenturies1900(jd);
  int temp = AllocTempChartSlot();
  ChartSlot& slot = ChartTable(temp);
  slot.Record.Coordinates = 1;
  CalcPlanetPositions(slot, 3, 3, T, 0.0);
  double sun = slot.Longitude[3];
  FreeTempChartSlot(temp);
  // A Sun the ephemeris could not place (longitude -1) would make the equation of time hours long.
  if (sun < 0.0) sun = SunFromMeanElements(jd);
  const double epsilon = ObliquityOfDate(T);
  double ra = 0.0, decl = 0.0;
  EquatorialOfPosition(sun, 0.0, epsilon, 0.0, ra, decl);
  return longitude / 15.0 - EquationOfTime(jd, ra, epsilon) / 60.0;
}

}  // namespace hy
