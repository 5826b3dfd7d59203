/*
 * Places bodies by two-body motion or by interpolation of stored vectors. Asteroid files give
 * either elements or sampled vectors for a date; extra bodies bring polynomial elements parsed
 * from a text file. Elements are precessed to the date, solved into a rectangular state, shifted
 * by the Sun's geocentric vector when the chart is geocentric, and turned back into longitude,
 * latitude and distance. The shared ElementState keeps the Sun and the century code of the last
 * moment, so a run of asteroids for one date computes them once. Tables are 1-based, with entry 0
 * unused.
 */
#include "halcyra/calc/element_bodies.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/coordinates.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"

namespace hy {

using calc_math::FMod;
using calc_math::kDegToRad;
using calc_math::kPi;

namespace {

constexpr int kMaxKeplerRounds = 100;
// Days light needs to cross one AU; multiplied by a distance in AU and a speed in degrees a day it
// gives degrees.
constexpr double kLightTimePerAU = 0.0057755183;

// Reads little-endian whatever the host's byte order: 7A 13 76 01 gives 24515450. Assembly is
// unsigned so that shifting never touches a sign bit. The caller must make sure that offset + 3
// lies inside the string.
std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<std::int32_t>(v);
}
std::int16_t Int16At(const std::string& bytes, std::size_t offset) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[offset]) |
                                   (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

bool ReadBytes(std::ifstream& in, std::size_t offset, std::size_t count, std::string& out) {
  out.assign(count, '\0');
  // A read that ran past the end leaves the stream in a failed state, in which seekg would do
  // nothing, so the flags are cleared first.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(count)));
}

std::string Trim(const std::string& s) { return TrimBlanks(TrimNull(s)); }

std::string FiveDigits(long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%05ld", value);
  return text;
}

}  // namespace

ElementState& ElementCalcState() {
  static ElementState state;
  return state;
}
void ResetElementState() { ElementCalcState() = ElementState{}; }

// M, w, node and incl are radians, n is radians a day and a is in AU. The state is zeroed before
// the checks, so every false return leaves zeros. The eccentricity test is written as a negation
// so that NaN is refused too.
bool TwoBodyState(double M, double w, double node, double incl, double e, double n, double a, StateVector& state) {
  state.fill(0.0);
  if (!(e >= 0.0 && e < 1.0) || !std::isfinite(M)) return false;
  // Second-order starting guess for E, close enough for Newton's method at moderate eccentricity.
  // d holds the size of the last correction, for the stopping test.
  double d = e * std::sin(M) * (1.0 + e * std::cos(M));
  double E = M + d;
  bool settled = false;
  for (int round = 0; round < kMaxKeplerRounds; ++round) {
    const double next = (M - E + e * std::sin(E)) / (1.0 - e * std::cos(E));
    E += next;
    // Stops when a small correction no longer shrinks, that is, at the limit of double precision.
    // On a circle the first correction is 0 and d is 0, so it ends in round one with E = M.
    if (std::fabs(next) <= 0.001 && std::fabs(next) >= std::fabs(d)) {
      settled = true;
      break;
    }
    d = next;
  }
  // Corrections that stopped shrinking only at rounding level still count as settled.
  if (!settled && std::fabs(M - (E - e * std::sin(E))) > 1e-12) return false;
  const double b = a * std::sqrt(1.0 - e * e);
  const double cw = std::cos(w), sw = std::sin(w), cn = std::cos(node), sn = std::sin(node), ci = std::cos(incl),
               si = std::sin(incl);
  // P points to perihelion with length a, Q a quarter turn ahead in the orbit plane with length b.
  // Position is then (cos E - e)P + sin E Q.
  const double P[3] = {a * (cw * cn - sw * sn * ci), a * (cw * sn + sw * cn * ci), a * sw * si};
  const double Q[3] = {b * (-sw * cn - cw * sn * ci), b * (-sw * sn + cw * cn * ci), b * cw * si};
  const double cE = std::cos(E), sE = std::sin(E);
  // The rate of E in radians a day, from differentiating Kepler's equation; it makes the
  // velocities AU per day.
  const double k = n / (1.0 - e * cE);
  for (int i = 0; i < 3; ++i) {
    state[i] = (cE - e) * P[i] + sE * Q[i];
    state[i + 3] = k * (-sE * P[i] + cE * Q[i]);
  }
  return true;
}

// Moves the three angles, in radians, from the ecliptic and equinox of from_jd to those of jd by a
// rotation of the orbit plane. It changes them in place; a, e and M do not depend on the equinox
// and are not passed.
void PrecessElements(double jd, double from_jd, double& incl, double& w, double& node) {
  // T0 and t count thousands of tropical years, not centuries, and the coefficients are arcseconds
  // in that unit. From 2000 to 2100 t is about 0.1 and p comes to about 5028 arcseconds, or 1.4
  // degrees.
  const double T0 = (from_jd - 2415020.313) / 365242.2;
  const double t = (jd - 2415020.313) / 365242.2 - T0;
  const double eta = (((471.07 - 6.75 * T0 + 0.57 * T0 * T0) * t + (0.57 * T0 - 3.37) * t * t + 0.05 * t * t * t) /
                      3600.0) * kDegToRad;
  const double Pi = (173.950833 + (32869 * T0 + 56 * T0 * T0 - (8694 + 55 * T0) * t + 3 * t * t) / 3600.0) * kDegToRad;
  const double p = (((50256.41 + 222.29 * T0 + 0.26 * T0 * T0) * t + (111.15 + 0.26 * T0) * t * t + 0.1 * t * t * t) /
                    3600.0) * kDegToRad;
  const double A = std::sin(incl) * std::sin(node - Pi);
  const double B = -std::sin(eta) * std::cos(incl) + std::cos(eta) * std::sin(incl) * std::cos(node - Pi);
  const double new_node = std::atan2(A, B) + Pi + p;
  const double cos_i = std::cos(eta) * std::cos(incl) + std::sin(eta) * std::sin(incl) * std::cos(node - Pi);
  const double new_w = w + std::atan2(-std::sin(eta) * std::sin(node - Pi),
                                      std::sin(incl) * std::cos(eta) - std::cos(incl) * std::sin(eta) * std::cos(node - Pi));
  // Written back only now, because every formula above needs the old inclination and node. The
  // clamp keeps acos from returning NaN when rounding carries cos_i just past 1.
  incl = std::acos(std::clamp(cos_i, -1.0, 1.0));
  node = FMod(new_node, 2 * kPi);
  w = FMod(new_w, 2 * kPi);
}

// Angles are degrees and speeds are per day. Velocity comes from a second point one minute (1/1440
// day) later: the difference times 1440 is per day again, which avoids writing out the
// derivatives.
StateVector SphericalToRectangular(const BodyPosition& p) {
  auto rect = [](double L, double B, double r, double* out) {
    out[0] = r * std::cos(B * kDegToRad) * std::cos(L * kDegToRad);
    out[1] = r * std::cos(B * kDegToRad) * std::sin(L * kDegToRad);
    out[2] = r * std::sin(B * kDegToRad);
  };
  double a[3], b[3];
  rect(p.Longitude, p.Latitude, p.Distance, a);
  rect(p.Longitude + p.LongitudeSpeed / 1440.0, p.Latitude + p.LatitudeSpeed / 1440.0,
       p.Distance + p.DistanceSpeed / 1440.0, b);
  return {a[0], a[1], a[2], (b[0] - a[0]) * 1440.0, (b[1] - a[1]) * 1440.0, (b[2] - a[2]) * 1440.0};
}

BodyPosition SunGeocentric(double jd) {
  ElementState& st = ElementCalcState();
  // The cached Sun is reused only for exactly the same jd, and a negative longitude is not
  // accepted as a result.
  if (jd == st.SunJulianDay && st.SunCache.Longitude >= 0) return st.SunCache;
  // The chart routine works on a chart slot, so a temporary one is borrowed. The values are copied
  // out before it is released; the reference t must not be used after that.
  int temp = AllocTempChartSlot();
  ChartSlot& t = ChartTable(temp);
  t.Record.Coordinates = 1;
  CalcPlanetPositions(t, 3, 3, JulianCenturies1900(jd), 0.0);
  BodyPosition sun{t.Longitude[3], t.Latitude[3], t.Distance[3], t.LongitudeSpeed[3], t.LatitudeSpeed[3],
                   t.DistanceSpeed[3]};
  FreeTempChartSlot(temp);
  st.SunCache = sun;
  st.SunJulianDay = jd;
  return sun;
}

// c[0..3] weigh the value and the 2nd, 4th and 6th differences at the lower point, c[4..7] those
// at the upper one. At p = 0.5 both halves are 0.5, -0.0625, 0.01171875 and -0.00244140625; at p =
// 0 only c[0] = 1 remains, which returns the lower sample itself.
void EverettCoefficients(double p, double c[8]) {
  const double q = 1.0 - p;
  auto e = [](double x, double out[4]) {
    out[0] = x;
    out[1] = (x + 1) * x * (x - 1) / 6.0;
    out[2] = out[1] * (x + 2) * (x - 2) / 20.0;
    out[3] = out[2] * (x + 3) * (x - 3) / 42.0;
  };
  e(q, c);
  e(p, c + 4);
}

void EverettInterpolate(const double y[8], double p, double step, double& value, double& rate) {
  // Central differences of even order at the two middle points y[3] and y[4].
  double d2[6], d4[4], d6[2];
  // Each differencing round moves the centre one place: d2[i] belongs to y[i + 1], d4[i] to y[i +
  // 2] and d6[i] to y[i + 3]. This fixes the indices paired below.
  for (int i = 0; i < 6; ++i) d2[i] = y[i + 2] - 2 * y[i + 1] + y[i];
  for (int i = 0; i < 4; ++i) d4[i] = d2[i + 2] - 2 * d2[i + 1] + d2[i];
  for (int i = 0; i < 2; ++i) d6[i] = d4[i + 2] - 2 * d4[i + 1] + d4[i];
  // y[3] carries d2[2], d4[1], d6[0]; y[4] carries d2[3], d4[2], d6[1].
  double c[8];
  EverettCoefficients(p, c);
  const double q = 1.0 - p;
  value = c[0] * y[3] + c[1] * d2[2] + c[2] * d4[1] + c[3] * d6[0] + c[4] * y[4] + c[5] * d2[3] + c[6] * d4[2] +
          c[7] * d6[1];
  // Derivatives of the polynomials in EverettCoefficients, multiplied out; a change to one must be
  // made in the other.
  auto deriv = [](double x, double out[4]) {
    const double x2 = x * x;
    out[0] = 1.0;
    out[1] = (3 * x2 - 1) / 6.0;
    out[2] = (5 * x2 * x2 - 15 * x2 + 4) / 120.0;
    out[3] = (7 * x2 * x2 * x2 - 70 * x2 * x2 + 147 * x2 - 36) / 5040.0;
  };
  double dq[4], dp[4];
  deriv(q, dq);
  deriv(p, dp);
  // d/dp of the q terms carries dq/dp = -1.
  const double per_step = -(dq[0] * y[3] + dq[1] * d2[2] + dq[2] * d4[1] + dq[3] * d6[0]) +
                          (dp[0] * y[4] + dp[1] * d2[3] + dp[2] * d4[2] + dp[3] * d6[1]);
  // Dividing by the sample interval turns the change per interval into a change per day when step
  // is in days.
  rate = step != 0 ? per_step / step : 0.0;
}

// The header holds the name at byte 4, the step in days at 22, the start in tenths of a day at 24
// and the kind at 32. The name is set as soon as the header is read, so it may have changed even
// when the result is false.
bool ReadElementFileState(const std::string& path, double jd, std::string& name, StateVector& state) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string header;
  if (!ReadBytes(in, 0, 56, header)) return false;
  name = Trim(Cp1252ToUtf8(header.substr(4, 18)));
  const int step = Int16At(header, 22);
  const double start = Int32At(header, 24) / 10.0;
  const char kind = header[32];
  if (step == 0) return false;
  if (kind == 'X') {
    // Kind X stores sampled vectors. With start 2451545.0, step 10 and jd 2451582.5, t is 3.75, so
    // k = 3, p = 0.75 and samples 0 to 7 are read. Three samples before k and four after it are
    // needed, so dates too near either end of the file return false.
    const double t = (jd - start) / step;
    const double k = std::floor(t);
    const double p = t - k;
    double values[3][8];
    for (int j = 0; j < 8; ++j) {
      const long index = static_cast<long>(k) - 3 + j;
      if (index < 0) return false;
      std::string rec;
      if (!ReadBytes(in, 60 + 12 * static_cast<std::size_t>(index), 12, rec)) return false;
      for (int c = 0; c < 3; ++c) values[c][j] = Int32At(rec, 4 * c) / 1e7;
    }
    for (int c = 0; c < 3; ++c) EverettInterpolate(values[c], p, step, state[c], state[c + 3]);
    return true;
  }
  if (kind != 'E') return false;
  // Picks the nearest record, so the elements are carried at most half a step, forwards or
  // backwards. With a step of 100 days, day 20 uses record 0 and day 60 uses record 1, run back 40
  // days.
  const long m = static_cast<long>(std::floor((jd - start) / step + 0.5));
  if (m < 0) return false;
  std::string rec;
  if (!ReadBytes(in, 56 + 28 * static_cast<std::size_t>(m), 28, rec)) return false;
  const double epoch = start + m * static_cast<double>(step);
  const double M0 = Int32At(rec, 0) / 1e6;
  double w = Int32At(rec, 4) / 1e6 * kDegToRad;
  double node = Int32At(rec, 8) / 1e6 * kDegToRad;
  double incl = Int32At(rec, 12) / 1e6 * kDegToRad;
  const double e = Int32At(rec, 16) / 1e8;
  const double n = Int32At(rec, 20) / 1e8;
  const double a = Int32At(rec, 24) / 1e7;
  // The angles in the file refer to the equinox of 2000 (JD 2451545.0) and must be brought to the
  // date before they are combined with other positions of the date.
  PrecessElements(jd, 2451545.0, incl, w, node);
  // M0 and n are in degrees here. With n = 0.55987, 20 days after the epoch add 11.1974 degrees to
  // M0.
  const double M = FMod((jd - epoch) * n + M0, 360.0) * kDegToRad;
  return TwoBodyState(M, w, node, incl, e, n * kDegToRad, a, state);
}

bool GeocentricFromElementFile(const std::string& path, double jd, const StateVector& sun, std::string& name,
                               BodyPosition& position) {
  StateVector state{};
  if (!ReadElementFileState(path, jd, name, state)) return false;
  double v[6];
  // Sun to body plus Earth to Sun gives Earth to body, for velocities as well as positions. The
  // sun vector must therefore be geocentric and belong to the same jd.
  for (int i = 0; i < 6; ++i) v[i] = state[i] + sun[i];
  RectangularToSpherical(v, position);
  // Moves the longitude back to where the body was when its light left: at 0.5 degrees a day and 2
  // AU that is about 0.0058 degrees. Latitude and distance are not shifted.
  position.Longitude = FMod(position.Longitude - position.LongitudeSpeed * position.Distance * kLightTimePerAU, 360.0);
  return true;
}

// Each code covers two centuries: 1850 gives floor(-0.5) + 19 = 18, hence "17", and 2020 gives 20,
// hence "19". Dates before 1700 all give "15", and "19" has no upper limit.
std::string ElementCenturyCode(double T) {
  const double c = std::floor(T) + 19;
  if (c < 17) return "15";
  if (c < 19) return "17";
  return "19";
}

void ElementAsteroidPosition(int slot, double jd, double zodiac_offset, int coordinates,
                             const std::vector<std::string>& numbers, std::vector<std::string>& names,
                             std::vector<BodyPosition>& positions, int which) {
  ElementState& st = ElementCalcState();
  // A new moment drops the Sun and renews the century code that the file name below depends on.
  // This happens before the check of which, so a call with an index out of range still updates the
  // state.
  if (jd != st.ElementJulianDay) {
    st.ElementJulianDay = jd;
    st.ElementCenturies = JulianCenturies1900(jd);
    st.CenturyCode = ElementCenturyCode(st.ElementCenturies);
    st.SunValid = false;
  }
  // The Sun is computed for the moment asked, also after a heliocentric chart of the same moment.
  if (coordinates != 2 && !st.SunValid) {
    st.SunSpherical = SunGeocentric(jd);
    st.SunRectangular = SphericalToRectangular(st.SunSpherical);
    st.SunValid = true;
  }
  if (which < 1 || which >= static_cast<int>(numbers.size())) return;
  if (static_cast<int>(positions.size()) <= which) positions.resize(which + 1);
  if (static_cast<int>(names.size()) <= which) names.resize(which + 1);
  positions[which] = BodyPosition{};
  // A longitude of -1 marks an entry without a position; it stays if no source below delivers one.
  // The name entry is not cleared.
  positions[which].Longitude = -1;
  const std::string& text = numbers[which];
  // A text starting with U is itself the file name; anything else is read as a number, so "433" in
  // the code 19 becomes N0043319.ELM.
  const bool unnumbered = !text.empty() && (text[0] == 'U' || text[0] == 'u');
  const long number = unnumbered ? 0 : std::atol(text.c_str());
  const std::string file = unnumbered ? text + ".ELM" : "N" + FiveDigits(number) + st.CenturyCode + ".ELM";
  std::string folder = FolderPath(kFolderAsteroids);
  std::string path = folder + file;
  if (!FileExists(path)) {
    // Integer division groups the files in blocks of 500: 1234 / 500 * 500 = 1000, so the path is
    // C19/N01000/N0123419.ELM.
    const std::string sub = unnumbered ? "UNNUM" : "N" + FiveDigits(number / 500 * 500);
    path = folder + "C" + st.CenturyCode + "/" + sub + "/" + file;
  }
  if (FileExists(path)) {
    std::string name;
    BodyPosition p;
    bool ok;
    if (coordinates == 2) {
      StateVector state{};
      ok = ReadElementFileState(path, jd, name, state);
      if (ok) RectangularToSpherical(state.data(), p);
    } else {
      ok = GeocentricFromElementFile(path, jd, st.SunRectangular, name, p);
    }
    if (ok) {
      p.Longitude = FMod(zodiac_offset + p.Longitude, 360.0);
      positions[which] = p;
      names[which] = name;
    }
    // A file that exists but cannot be used ends the search here; the chart slot is consulted only
    // when there is no file at all.
    return;
  }
  const int point = AsteroidPointNumber(static_cast<std::int32_t>(number));
  const ChartSlot& s = ChartTable(slot);
  if (point > 0 && s.Longitude[13] >= 0) {
    // Copied as the chart holds them, without adding zodiac_offset.
    BodyPosition& p = positions[which];
    p.Longitude = s.Longitude[point];
    p.Latitude = s.Latitude[point];
    p.Distance = s.Distance[point];
    p.LongitudeSpeed = s.LongitudeSpeed[point];
    p.LatitudeSpeed = s.LatitudeSpeed[point];
    names[which] = Trim(PointLongName(point));
  }
}

void CalcExtraBodyPositions(double T, double zodiac_offset, int coordinates, int count,
                            const std::vector<ExtraBodyRecord>& bodies, std::vector<BodyPosition>& positions,
                            int which) {
  const double jd = T * 36525.0 + 2415020.0;
  StateVector sun{};
  if (coordinates == 1) sun = SphericalToRectangular(SunGeocentric(jd));
  const int first = which >= 1 ? which : 1;
  const int last = which >= 1 ? which : count;
  if (static_cast<int>(positions.size()) <= last) positions.resize(last + 1);
  for (int b = first; b <= last && b < static_cast<int>(bodies.size()); ++b) {
    const ExtraBodyRecord& body = bodies[b];
    // An orbit around the Earth has no place in a chart that is not geocentric; the entry keeps
    // whatever it held before.
    if (coordinates != 1 && body.GeocentricOrbit != 0) continue;
    double t, unit;
    // The time argument depends on the epoch: up to 2000 it is centuries from the epoch, after
    // that millennia from 2000. At T = 1.0 an epoch of 1990 gives t = 0.1, while 2010 gives t = 0.
    // unit is the number of days in one unit of t.
    if (body.Epoch <= 2000) {
      t = T - (body.Epoch - 1900) / 100.0;
      unit = 36525.0;
    } else {
      t = (T - 1.0) / 10.0;
      unit = 365250.0;
    }
    double el[7];
    for (int k = 1; k <= 6; ++k) {
      el[k] = body.C0[k] + body.C1[k] * t + body.C2[k] * t * t + body.C3[k] * t * t * t;
      // Elements 1 and 2 are the semi-major axis and the eccentricity and stay as they are; 3 to 6
      // are angles in degrees.
      if (k >= 3) el[k] = FMod(el[k], 360.0) * kDegToRad;
    }
    const double a = el[1], e = el[2];
    double incl = el[3], node = el[5], M = el[6];
    // Derivative of the mean anomaly polynomial, turned from degrees per unit of t into radians a
    // day: 36000 degrees a century gives about 0.9856 degrees a day.
    double n = (body.C1[6] + 2 * body.C2[6] * t + 3 * body.C3[6] * t * t) * kDegToRad / unit;
    // Without a rate, the motion follows from Kepler's third law: a = 4 AU gives 0.9856 / 8, about
    // 0.1232 degrees a day. M is then advanced over the days since t = 0, since the polynomial
    // left it standing still.
    if (n == 0.0 && a > 0) {
      n = 0.9856076686 * kDegToRad / (a * std::sqrt(a));
      M = el[6] + t * unit * n;
    }
    // Element 4 is the longitude of perihelion, while the solver and the precession take the
    // argument counted from the node. Subtract before precessing, because PrecessElements changes
    // node.
    double w = el[4] - node;
    if (body.PrecessToDate != 0) PrecessElements(jd, (body.Equinox - 2000.0) * 365.25 + 2451545.0, incl, w, node);
    StateVector state{};
    BodyPosition& out = positions[b];
    if (!TwoBodyState(M, w, node, incl, e, n, a, state)) {
      // An unsolvable orbit resets only its own entry; the other bodies are still computed.
      out = BodyPosition{};
      continue;
    }
    // An orbit given around the Earth is already geocentric, so adding the Sun would displace it.
    if (coordinates == 1 && body.GeocentricOrbit == 0)
      for (int i = 0; i < 6; ++i) state[i] += sun[i];
    RectangularToSpherical(state.data(), out);
    out.Longitude = FMod(zodiac_offset + out.Longitude, 360.0);
  }
}

void DateCodeToYear(double& x) {
  // Only a date code a year of four or five digits can give; anything else is left for the caller to refuse.
  if (!std::isfinite(x) || std::fabs(x) >= 1e9) return;
  const int year = static_cast<int>(std::floor(x / 10000.0));
  const int month = static_cast<int>(std::fmod(std::floor(x / 100.0), 100.0));
  const float day = static_cast<float>(FMod(x, 100.0));
  const double jd = JulianDayEx(day, month, year, false);
  x = JulianCenturies1900(jd) * 100.0 + 1900.0;
}

bool ParseExtraBodiesText(const std::string& path, std::vector<ExtraBodyRecord>& bodies, int& count) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      ShowMessage("The file " + path + " could not be opened.", kMbIconExclamation, "Extra Bodies File Error");
      return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    bytes = Cp1252ToUtf8(ss.str());
  }
  std::vector<std::vector<std::string>> records;
  std::stringstream lines(bytes);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (TrimBlanks(line).empty()) continue;
    std::vector<std::string> fields;
    // A line ending in a comma yields no empty last field, so "a,1,0,0," counts as four fields and
    // is refused below.
    std::stringstream fs(line);
    std::string f;
    while (std::getline(fs, f, ',')) fields.push_back(TrimBlanks(f));
    records.push_back(fields);
  }
  // Always returns false, so that a failed check can report and leave in one statement.
  auto fail = [&path](const std::string& why) {
    ShowMessage("The extra bodies file " + path + " is damaged: " + why + ".", kMbIconExclamation,
                "Extra Bodies File Error");
    return false;
  };
  auto number = [](const std::string& text, double& out) {
    char* end = nullptr;
    std::string t = text;
    for (char& c : t)
      if (c == ',') c = '.';
    out = std::strtod(t.c_str(), &end);
    // Infinite, NaN or absurdly large values are damage, never numbers to compute with.
    return !t.empty() && end && *end == '\0' && std::isfinite(out) && std::fabs(out) < 1e9;
  };
  // A body takes eight non-blank lines: names, epoch, then six elements. A file without such lines
  // passes with a count of 0.
  if (records.size() % 8 != 0) return fail("the last body is incomplete");
  std::vector<ExtraBodyRecord> read(1);
  for (std::size_t b = 0; b < records.size() / 8; ++b) {
    const auto& r = records.data() + b * 8;
    ExtraBodyRecord body;
    if (r[0].size() < 4) return fail("body " + std::to_string(b + 1) + " has no name line");
    body.Name = FixWidth(r[0][1], 20);
    body.Abbreviation = FixWidth(r[0][2], 3);
    body.Code = FixWidth(r[0][3], 2);
    double geo = 0, prec = 0;
    if (r[1].size() < 5 || !number(r[1][1], body.Epoch) || !number(r[1][2], body.Equinox) || !number(r[1][3], geo) ||
        !number(r[1][4], prec))
      return fail("the epoch line of body " + std::to_string(b + 1) + " does not read as numbers");
    // Checked before the casts, which drop any fraction: a flag of 0.5 becomes 0.
    if (std::fabs(geo) > 32767 || std::fabs(prec) > 32767)
      return fail("the epoch line of body " + std::to_string(b + 1) + " has a flag out of range");
    body.GeocentricOrbit = static_cast<int>(geo);
    body.PrecessToDate = static_cast<int>(prec);
    if (body.Epoch > 9999) DateCodeToYear(body.Epoch);
    if (body.Equinox > 9999) DateCodeToYear(body.Equinox);
    // Must follow the date conversion, so that a missing equinox takes the epoch as a decimal year
    // and not as a raw date code.
    if (body.Equinox == 0) body.Equinox = body.Epoch;
    for (int k = 1; k <= 6; ++k) {
      const auto& f = r[1 + k];
      if (f.size() < 5 || !number(f[1], body.C0[k]) || !number(f[2], body.C1[k]) || !number(f[3], body.C2[k]) ||
          !number(f[4], body.C3[k]))
        return fail("element " + std::to_string(k) + " of body " + std::to_string(b + 1) + " does not read as numbers");
    }
    read.push_back(body);
  }
  // Handed over only after every body has been read, so a damaged file leaves the caller's bodies
  // as well as the count untouched.
  bodies = std::move(read);
  count = static_cast<int>(bodies.size()) - 1;
  return true;
}

// For the extension SE1, in either case, the name is looked up by number, with a second source if
// the first gives nothing. Other files carry it in the same 18 bytes that ReadElementFileState
// reads, and number is ignored. A file that cannot be opened or is too short gives an empty name.
std::string ElementFileBodyName(const std::string& path, int number) {
  if (path.size() >= 3) {
    std::string ext = path.substr(path.size() - 3);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == "SE1") {
      std::string name = SwissAsteroidName(number);
      if (name.empty()) name = GetSwissBodyName(number);
      return Trim(name);
    }
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  if (!in || !ReadBytes(in, 4, 18, bytes)) return "";
  return Trim(Cp1252ToUtf8(bytes));
}

}  // namespace hy
