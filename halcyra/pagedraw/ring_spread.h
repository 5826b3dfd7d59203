#pragma once
// Placing glyphs on a ring: crowded points are spread apart so that neighbouring glyphs stand at
// least one gap apart, keeping their order, each cluster centred on its members' mean degree; the
// dial form of the spreading; and the equal-house placement of a point.
#include <vector>

namespace hy {

// Display angles (0..360) for ring angles (degrees) with neighbours at least `gap` degrees apart
// (lowered to 360 / n when the ring cannot hold them all). Same order as the input.
std::vector<double> SpreadGlyphAngles(const std::vector<double>& angles, double gap);

// A line crossing the ring (a house cusp) that glyphs keep clear of: its angle and the half-width
// (degrees) kept free on either side of it.
struct RingObstacle {
  double Angle = 0;
  double Clear = 0;
  int Weight = 0;  // of two lines, the lighter gives way first (the angles outweigh the other cusps)
};

// SpreadGlyphAngles with lines across the ring as obstacles: glyphs keep their order with the lines
// (each stays on its side of every line, so in its own house), at least `Clear` from them and `gap`
// from each other, moved as little as may be. Only where two lines stand closer than the glyphs
// between them need do the lines give way (the lighter one more): texts are moved, never hidden.
std::vector<double> SpreadGlyphAnglesAroundLines(const std::vector<double>& angles, double gap,
                                                 std::vector<RingObstacle> lines);

// The dial spreading: positions = FMod(360 / dial_degrees x longitude, 360), then neighbours (in
// ascending order, the last paired with the first) pushed apart by up to 100 passes until none is
// closer than `gap` (lowered to 360 / n - 1). n = 0 gives an empty list.
std::vector<double> SpreadRingPositions(double gap, double dial_degrees, const std::vector<double>& longitudes);

// The angle of a longitude lying in `house` (1..12) of the cusps `cusps[1..12]` on a wheel whose
// houses are drawn as equal 30-degree sectors from cusp 1: the same fraction of its house.
double EqualHousePositionOf(int house, double longitude, const double* cusps);

// The house (1..12) of a longitude among 12 cusps (cusps[1..12]).
int HouseOfLongitude(double longitude, const double* cusps);

// FMod(a, 360) in 0..360.
double Norm360(double a);

}  // namespace hy
