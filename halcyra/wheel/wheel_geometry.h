#pragma once
// The small geometry every drawn wheel stands on: longitudes to offsets from the wheel centre, the
// half of the wheel a longitude falls on, and the spreading of a ring's glyphs so that no two are
// drawn closer than a minimum angle.
#include <cstdint>

#include "halcyra/calc/chart_record.h"

namespace hy {

// Offsets from the wheel centre of `angle` at `radius`; `reference` lies at the left of the centre.
void PolarToXY(float angle, float reference, float radius, float& x, float& y);
// The same rounded to whole pixels (halves to the even neighbour).
void PolarToXYLong(float angle, float reference, float radius, std::int32_t& x, std::int32_t& y);
// True when the longitude lies on the right half of the wheel (x offset >= 0).
bool IsRightHalfOfWheel(float angle, float reference);

// True while the wheel being drawn or hit-tested shows equal 30-degree house sectors.
bool& EqualHouseDisplay();

// Spreads the `count` points of `point_list` (ascending longitude) so that no two glyphs stand
// closer than `min_spacing` degrees, keeps them in their houses where there is room and, with house
// expansion on, computes how far each drawn cusp moves. Writes only display_longitudes and
// cusp_shifts.
void ExpandHouseSectors(float min_spacing, double reference, const PointArray<double>& longitudes,
                        PointArray<double>& display_longitudes, const PointArray<std::int16_t>& point_list,
                        const PointArray<std::int16_t>& houses, int count, const HouseArray<double>& cusps,
                        HouseArray<float>& cusp_shifts, bool house_expansion);

}  // namespace hy
