#pragma once
// Primary directions after van Dam: each point keeps its proportional distance from the meridian
// in its own semi-arc; the meridian is directed by the secondary-progressed solar arc, and each
// point is put back at the same proportional distance from the new meridian.
#include <array>

#include "halcyra/calc/chart_record.h"

namespace hy {

class DynamicPointSet;
class DynamicDataClass;

class PrimaryVanDamClass {
 public:
  // Not used by van Dam runs: always 0.
  static double YearsToDirectedDegree(double) { return 0; }
  static double DirectedDegreeToDate(double) { return 0; }
  // The proportional-ascension factor of a tropical ecliptic point (see the subsidiary charts'
  // van Dam chart); flipped when the point below the horizon was replaced by its opposite.
  static void GetProportionalAscensionFactor(double ramc, double latitude, double longitude, double ascendant,
                                             double obliquity, double& factor, double& tan_product, bool& flipped);
  // Factors of every chart point of the radix slot, for the radix latitude `latitude`.
  void PD_InitializeRadix(int radix_slot, double latitude);
  // Directed longitude (the radix chart's zodiac) of chart point `point` at the step moment `jd`
  // after `years` of directing time (one day after the radix moment for each year).
  double DirectedLongitude(int point, double jd, double years) const;
  int RadixSlot() const { return radix_slot_; }

 private:
  int radix_slot_ = 0;
  double latitude_ = 0;
  double tan_product_ = 0;
  PointArray<double> factors_{};
  PointArray<bool> flipped_{};
};

PrimaryVanDamClass& PrimaryVanDam();

// The dynamic engine's van Dam step: the chart points of the run's directed range take their van
// Dam longitudes in the given position column.
void VanDamDynamicStep(DynamicPointSet& set, DynamicDataClass& data, double jd, int radix_slot, int column,
                       bool first_step);

}  // namespace hy
