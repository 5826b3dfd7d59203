#pragma once
// The engine's view of the foundation's degree trigonometry, under short names of its own so
// that its formulas read like the astronomy they implement.
#include <numbers>

#include "halcyra/foundation/degree_math.h"

namespace hy::calc_math {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kDegToRad = std::numbers::pi / 180.0;

using hy::ACos;
using hy::ArcSin;
using hy::ATan2;
using hy::CosD;
using hy::DegToRad;
using hy::FMod;
using hy::NearMidpoint;
using hy::Norm180;
using hy::Norm360;
using hy::RadToDeg;
using hy::SignedMod;
using hy::SinD;
using hy::TanD;

// ATan2 in degrees taken in [0, 360).
inline double ATan2Deg360(double x, double y) {
  const double d = RadToDeg(ATan2(x, y));
  return d < 0.0 ? d + 360.0 : d;
}

// Sign 1..12 of a longitude.
inline int SignOfLongitude(double lon) { return static_cast<int>(Norm360(lon) / 30.0) + 1; }

}  // namespace hy::calc_math
