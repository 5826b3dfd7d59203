#pragma once
// Small questions asked of the active aspect set (the next exact aspect angle of a growing
// separation; the largest orb of a chart kind, for the aspect grid's orb texts; the narrowest orb
// window of a set, for the electional search's step) and the phase angle of two points by their
// order of mean motion.
#include <array>
#include <string>

namespace hy {

// The next exact aspect that a directed separation (0..360) growing from `separation` meets (Part
// 6.105): `index` its place in AspectIndex, `code` its position in the active set, `target` the
// separation at which it is exact (360 - angle on the second half of the circle). Strictly beyond
// the separation below 180, at or beyond it from 180 on; angles compared in single precision. With
// no enabled aspect `index` is 0 and the others are not written.
void NextAspectAngle(float separation, int& index, int& code, float& target);
// The largest orb of OrbKind `kind` over the enabled aspects of the active set, parallels
// included; 0 when none is enabled.
double MaxAspectOrb(int kind);
// The smallest natal applying + separating orb of the "other" column over the aspects considered
// (all enabled ones when `aspect` < 0, that position alone when >= 1) of the set `set_name` in the
// aspect-sets folder (the active set when empty); 30 when none is considered, 0 when the file
// cannot be read.
double NarrowestOrbWindow(int aspect, const std::string& set_name);

// Order numbers of points 1..50 by mean daily motion, fastest first; -1 for angles and sensitive
// points (element 0 unused).
std::array<int, 51>& PointSpeedRank();
void InitPointOrder();
// Longitude of the faster point minus that of the slower, 0..360 (folded to 0..180 with `fold`).
double OrderedPointSeparation(int chart_a, int chart_b, int point_a, int point_b, bool fold);

}  // namespace hy
