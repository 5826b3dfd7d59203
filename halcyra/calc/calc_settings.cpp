/*
 * Keeps the run's settings in a function-local static, built on first use.
 */
#include "halcyra/calc/calc_settings.h"

namespace hy {

CalcSettings& CalcOptions() {
  static CalcSettings settings;
  return settings;
}

void ResetCalcSettings() { CalcOptions() = CalcSettings{}; }

}  // namespace hy
