#pragma once
// Bodies outside the ephemeris library: asteroids from the program's own element files (".ELM")
// and the user's extra bodies from polynomial orbital elements (".dat"), placed by the two-body
// solution.
#include <array>
#include <string>
#include <vector>

#include "halcyra/calc/swiss_eph.h"

namespace hy {

// x, y, z, x', y', z' in AU and AU per day.
using StateVector = std::array<double, 6>;

struct ExtraBodyRecord {
  std::string Name;          // 20
  std::string Abbreviation;  // 3
  std::string Code;          // 2
  double Epoch = 0;          // decimal year
  double Equinox = 0;
  int GeocentricOrbit = 0;
  int PrecessToDate = 0;
  std::array<double, 7> C0{}, C1{}, C2{}, C3{};  // elements 1..6
};

// Solves Kepler's equation and returns the heliocentric state (radians, radians a day, AU). False
// for an orbit that is not an ellipse (e < 0 or e >= 1) or when the iteration does not settle.
bool TwoBodyState(double M, double omega, double node, double incl, double e, double n, double a,
                  StateVector& state);
void PrecessElements(double jd, double from_jd, double& incl, double& omega, double& node);
StateVector SphericalToRectangular(const BodyPosition& position);
// The Sun's geocentric position at jd (ephemeris time), computed afresh whenever jd changes.
BodyPosition SunGeocentric(double jd);
bool ReadElementFileState(const std::string& path, double jd, std::string& name, StateVector& state);
bool GeocentricFromElementFile(const std::string& path, double jd, const StateVector& sun_state, std::string& name,
                               BodyPosition& position);
// Entry `which` of positions (and names) for the asteroid numbers[which] (1-based tables).
void ElementAsteroidPosition(int slot, double jd, double zodiac_offset, int coordinates,
                             const std::vector<std::string>& numbers, std::vector<std::string>& names,
                             std::vector<BodyPosition>& positions, int which);
// The century code of an element file name for T (Julian centuries from 1900).
std::string ElementCenturyCode(double T);
// Entries 1..count of `positions`, or entry `which` when it is 1 or more.
void CalcExtraBodyPositions(double T, double zodiac_offset, int coordinates, int count,
                            const std::vector<ExtraBodyRecord>& bodies, std::vector<BodyPosition>& positions,
                            int which);
// Reads an extra-bodies file into bodies[1..count]. False, with count unchanged, when it cannot be
// opened or a field does not read as its type (the message names the file).
bool ParseExtraBodiesText(const std::string& path, std::vector<ExtraBodyRecord>& bodies, int& count);
std::string ElementFileBodyName(const std::string& path, int number);
void EverettCoefficients(double p, double coefficients[8]);
// Value and rate (per step) at fraction p between values[3] and values[4] of values[0..7].
void EverettInterpolate(const double values[8], double p, double step, double& value, double& rate);
void DateCodeToYear(double& value);

// What the element calculation keeps between calls.
struct ElementState {
  double ElementJulianDay = 0;
  double ElementCenturies = 0;
  std::string CenturyCode;
  bool SunValid = false;  // SunSpherical/SunRectangular belong to ElementJulianDay
  BodyPosition SunSpherical;
  StateVector SunRectangular{};
  double SunJulianDay = 0;
  BodyPosition SunCache;
};
ElementState& ElementCalcState();
void ResetElementState();

}  // namespace hy
