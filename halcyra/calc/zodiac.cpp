/*
 * Finds the offset that, added to a tropical longitude, gives the longitude in the chart's zodiac,
 * and turns finished charts by an angle. ChartZodiacOffset picks the zodiac and node type, and
 * CalcZodiacOffset does the arithmetic.
 */
#include "halcyra/calc/zodiac.h"

#include <swephexp.h>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"

namespace hy {

using namespace calc_math;

// Longitudes for 1900, from which 360 is later taken: 336.656 means an offset of about -23.344. A
// 0.0 means no offset.
double AyanamsaAtEpoch(int zodiac) {
  switch (zodiac) {
    case 2: return 336.6560694;
    case 3: return 337.53953;
    case 4: return 333.58695;
    case 5: return 338.98556;
    case 6: return 341.33904;
    case 7: return 337.636111;
    case 8: return 333.0369024;
    case 10: return CalcOptions().UserSVP;
    case 11: return 340.51556;
    case 12: return 338.65833;
    case 13: return 333.38889;
    case 14: return 336.89246;
    case 15: return 336.85051;
    case 16: return 338.4930556;
    case 17: return 340.822778;
    default: return 0.0;
  }
}

bool IsSiderealZodiac(int zodiac) { return zodiac != 1 && zodiac != 9; }

double CalcZodiacOffset(int zodiac, double jd_et, bool true_node) {
  // Must come first, as the setting may itself be 1 or 9.
  if (zodiac == 0) zodiac = CalcOptions().Ayanamsa;
  if (zodiac == 1) return 0.0;
  if (zodiac == 9) {
    double xx[6];
    int code = SwissCalc(jd_et, true_node ? SE_TRUE_NODE : SE_MEAN_NODE, kSweFlagSpeed, xx, false);
    // Puts the node at 0: with the node at 125, a body at 130 moves to 5.
    return code >= 0 ? -xx[0] : 0.0;
  }
  double epoch = AyanamsaAtEpoch(zodiac);
  if (epoch == 0.0) return 0.0;  // codes without a table value
  double t = JulianCenturies1900(jd_et);
  double omega = Norm360((933060.0 - 6962911.0 * t + 7.5 * t * t) / 3600.0);
  double l2 = (2013816.0 + 259205536.0 * t) / 3600.0;
  // Arc seconds: nutation with its sign reversed, less precession, about 1.396 degrees after one
  // century.
  double c = 17.23 * SinD(omega) + 1.27 * SinD(l2) - (5025.64 + 1.11 * t) * t;
  return epoch - 360.0 + c / 3600.0;
}

void ChartZodiacOffset(const ChartSlot* slot, double T, double& offset) {
  double jd = T * 36525.0 + 2415020.0;
  if (slot == nullptr)
    offset = CalcZodiacOffset(0, jd, CalcOptions().TrueNodeFlag);
  else
    offset = CalcZodiacOffset(slot->Record.Zodiac, jd, slot->TrueNode);
}

// Points and cusps turn together, so house numbers stay valid.
void RotateChartPositions(ChartSlot& slot, double angle, int point_count) {
  for (int p = 1; p <= point_count && p <= kMaxPoints; ++p) {
    // A point that was not computed stays marked as such.
    if (slot.Longitude[p] < 0) continue;
    slot.Longitude[p] = FMod(slot.Longitude[p] + angle, 360.0);
  }
  for (int h = 1; h <= kHouseCount; ++h) slot.Cusps[h] = FMod(slot.Cusps[h] + angle, 360.0);
}

}  // namespace hy
