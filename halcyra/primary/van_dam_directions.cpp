/*
 * Directs the points of a radix chart by van Dam's method, one step of a dynamic run at a time.
 * The step function prepares the shared engine, which stores a factor and a flip mark for each
 * radix point, and then asks it for each directed longitude. DirectedLongitude reads those stored
 * values, so PD_InitializeRadix must have run for the same radix first.
 */
#include "halcyra/primary/van_dam_directions.h"

#include <swephexp.h>

#include <cmath>

#include "halcyra/calc/chart_angles.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/house_systems.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/dynamic/dynamic_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/primary/primary_directions.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

// One engine serves the whole program and holds the factors of one radix at a time.
PrimaryVanDamClass& PrimaryVanDam() {
  static PrimaryVanDamClass engine;
  return engine;
}

void PrimaryVanDamClass::GetProportionalAscensionFactor(double ramc, double latitude, double longitude,
                                                        double ascendant, double obliquity, double& factor,
                                                        double& tan_product, bool& flipped) {
  ProportionalAscensionFactor(ramc, latitude, longitude, ascendant, obliquity, factor, tan_product, flipped);
}

void PrimaryVanDamClass::PD_InitializeRadix(int radix_slot, double latitude) {
  radix_slot_ = radix_slot;
  latitude_ = latitude;
  const ChartSlot& s = ChartTable(radix_slot);
  // Tropical throughout: the Ascendant and every point with the zodiac offset removed.
  const double asc = Norm360(s.Longitude[22] - s.ZodiacOffset);
  for (int p = 1; p <= kMaxPoints; ++p) {
    // Subtracting the offset can go below zero, so the result is brought back into the circle: 10
    // less an offset of 24 gives 346.
    const double lon = Norm360(s.Longitude[static_cast<std::size_t>(p)] - s.ZodiacOffset);
    bool flipped = false;
    GetProportionalAscensionFactor(s.RAMC, latitude, lon, asc, s.Obliquity, factors_[static_cast<std::size_t>(p)],
                                   tan_product_, flipped);
    flipped_[static_cast<std::size_t>(p)] = flipped;
  }
}

double PrimaryVanDamClass::DirectedLongitude(int point, double jd, double years) const {
  const ChartSlot& s = ChartTable(radix_slot_);
  // The secondary-progressed Sun: one day for each year.
  const double jp = s.JulianDayET + years;
  double xx[6] = {0, 0, 0, 0, 0, 0};
  SwissCalc(jp, SE_SUN, SEFLG_SWIEPH, xx, true);
  const double radix_sun = Norm360(s.Longitude[3] - s.ZodiacOffset);
  // Normalising keeps the arc right when the Sun passes 0 Aries: from 350 to 20 it is 30, not
  // -330.
  const double arc = Norm360(xx[0] - radix_sun);
  // The radix MC still includes the zodiac offset, unlike the Sun above, which is why the offset
  // is passed on to RamcFromMidheaven.
  const double mc = Norm360(s.Longitude[23] + arc);
  double ramc = s.RAMC;
  RamcFromMidheaven(mc, s.ZodiacOffset, s.Obliquity, ramc, latitude_);
  const double e = GetObliquityAt(jd);
  double z = 0;
  ChartZodiacOffset(radix_slot_, JulianCenturies1900(jd), z);
  double a = SolveVanDamArc(0, tan_product_, ramc, factors_[static_cast<std::size_t>(point)]);
  // The factor of a flipped point belongs to its opposite, so half a circle is added to return to
  // the point itself: 200 becomes 20.
  if (flipped_[static_cast<std::size_t>(point)]) a = Norm360(a + 180);
  // The conversion gives a tropical longitude; adding the offset found for the step's moment puts
  // it into the chart's zodiac.
  return Norm360(PrimaryDirectionsClass::RAToLongitude(a, e) + z);
}

void VanDamDynamicStep(DynamicPointSet& set, DynamicDataClass& data, double jd, int radix_slot, int column,
                       bool first_step) {
  PrimaryVanDamClass& v = PrimaryVanDam();
  // The first step always prepares the engine again, since the same slot number may by then hold a
  // different chart or latitude.
  if (first_step || v.RadixSlot() != radix_slot) v.PD_InitializeRadix(radix_slot, ChartTable(radix_slot).LatitudeUsed);
  // The step's moment is universal time and the base the radix moment in ephemeris time: the years
  // are counted between the two in ephemeris time, so that the radix moment itself is age 0.
  const double years = (jd + GetDeltaT(jd) - data.JulDayBase()) / kPrimaryYearLength * data.ZodiacMult();
  for (int i = data.FromPP; i <= data.ToPP; ++i) {
    DynamicPoint* p = set.DynP(i);
    DynamicPointPos* pos = set.DynPos(column, i);
    // Only chart points with a number inside the factor arrays are directed; other entries keep
    // the position they have.
    if (!p || !pos || p->PType() != kDynChartPoint || p->P1() < 1 || p->P1() > kMaxPoints) continue;
    const double lon = v.DirectedLongitude(p->P1(), jd, years);
    // A result that is not finite is dropped, and the longitude already in the column stays.
    if (std::isfinite(lon)) pos->Longitude = lon;
  }
}

}  // namespace hy
