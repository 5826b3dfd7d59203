#pragma once
// The hypothetical bodies the ephemeris library places from its orbital-elements file
// ("seorbel.txt": the eight transneptunian points, Transpluto, Vulcan, the White Moon and the
// user's own sets). The library opens and parses that file again at every position it computes,
// twice for an apparent position; here the file is read once and the same apparent geocentric
// position is built from the library's Earth, Sun and frame rotations of the moment:
//   elements -> heliocentric position (two-body solution, equinox of the elements to J2000),
//   -> light time (two passes), light deflection by the Sun, annual aberration,
//   -> true ecliptic and equinox of date.
// Positions agree with the library's own call to far better than 1e-7 degree. The speeds follow
// the library's own ways of finding them (its light time a day earlier, the deflection and the
// aberration over its short intervals, the Earth's velocity when the light left the body) and
// agree to a few 1e-8 degree a day, the rounding of the library's own differences.
#include <string>
#include <vector>

namespace hy {

// One set of elements; each element is Value + Rate * T, T in Julian centuries from the epoch.
struct OrbitalElementSet {
  double Epoch = 0;            // Julian day (TT)
  double Equinox = 0;          // Julian day; ignored when EquinoxOfDate
  bool EquinoxOfDate = false;  // elements referred to the equinox of the moment computed
  bool Geocentric = false;     // elements of an orbit around the Earth
  double Value[6] = {0, 0, 0, 0, 0, 0};  // mean anomaly, semi-axis, eccentricity, perihelion, node, inclination
  double Rate[6] = {0, 0, 0, 0, 0, 0};
  bool Usable = false;  // every field read and the orbit an ellipse
  std::string Name;
};

// The sets of a file's text in file order (set n is body 39 + n). Lines that do not read as a set
// stay in the list with Usable false, so that later sets keep their numbers.
std::vector<OrbitalElementSet> ParseOrbitalElementText(const std::string& text);

// Library body numbers of the sets in the elements file.
constexpr int kFirstElementBody = 40;
constexpr int kLastElementBody = 999;

// Apparent geocentric ecliptic position of date (longitude, latitude, distance and their daily
// speeds, as the library's call with its speed flag returns them) of element body `body` at
// `jd_et`. False when the body is not one this calculation can give (no elements file in the
// ephemeris folder, an unreadable set, a failed library call): the caller then asks the library.
bool ElementBodyPosition(double jd_et, int body, double xx[6]);

// Forgets the elements read and the moment prepared (a new ephemeris folder; tests).
void ResetElementBodies();

}  // namespace hy
