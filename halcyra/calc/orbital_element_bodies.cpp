#include "halcyra/calc/orbital_element_bodies.h"

#include <swephexp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/swiss_eph.h"

namespace hy {
namespace {

constexpr double kDegree = M_PI / 180.0;
constexpr double kJ2000 = 2451545.0;
constexpr double kJ1900 = 2415020.0;
constexpr double kB1950 = 2433282.42345905;
// Light's speed in astronomical units a day (the IAU's metre-defined unit).
constexpr double kLightAuPerDay = 299792458.0 * 86400.0 / 1.49597870700e11;
// Twice the Sun's gravitational parameter over c squared, in astronomical units.
constexpr double kSunDeflection = 2.0 * 1.32712440017987e20 / (299792458.0 * 299792458.0) / 1.49597870700e11;
// Gauss's constant in degrees a day: the mean motion of a body at one astronomical unit.
constexpr double kGaussDegrees = 0.9856076686;
// Obliquity of the ecliptic of J2000 (84381.406"), which turns ecliptic J2000 elements into the
// library's equatorial frame.
constexpr double kObliquityJ2000 = 84381.406 / 3600.0 * kDegree;
// The Sun's mass over the Earth's, which slows the mean motion of an orbit around the Earth.
constexpr double kSunEarthMassRatio = 332946.050895;
// The library's constant for the speed of an orbit around the Earth (the square root of the
// Earth's gravitational parameter, AU^1.5 a day), measured from its speeds: Gauss's constant over
// the square root of the mass ratio differs from it by 8e-8.
constexpr double kEarthGaussConstant = 2.98122353216e-5;

using Vec = double[3];
struct Matrix {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void Cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
void Apply(const Matrix& r, const double* in, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = r.m[i][0] * in[0] + r.m[i][1] * in[1] + r.m[i][2] * in[2];
}
Matrix Product(const Matrix& a, const Matrix& b) {
  Matrix p;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) p.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  return p;
}
Matrix Transposed(const Matrix& a) {
  Matrix t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.m[i][j] = a.m[j][i];
  return t;
}

// Columns: the unit vector of u, the unit normal of u and v, and the third axis.
bool Triad(const double* u, const double* v, Matrix& frame) {
  double n[3], w[3];
  Cross(u, v, n);
  double ln = std::sqrt(Dot(n, n)), lu = std::sqrt(Dot(u, u));
  if (!(ln > 1e-12 * lu * std::sqrt(Dot(v, v))) || !(lu > 0)) return false;
  double a[3] = {u[0] / lu, u[1] / lu, u[2] / lu};
  for (double& c : n) c /= ln;
  Cross(a, n, w);
  for (int i = 0; i < 3; ++i) {
    frame.m[i][0] = a[i];
    frame.m[i][1] = n[i];
    frame.m[i][2] = w[i];
  }
  return true;
}

// The rotation that takes the frame of u1, u2 to the frame of v1, v2 (the same two directions seen
// in two coordinate frames).
bool RotationBetween(const double* u1, const double* u2, const double* v1, const double* v2, Matrix& r) {
  Matrix a, b;
  if (!Triad(u1, u2, a) || !Triad(v1, v2, b)) return false;
  r = Product(b, Transposed(a));
  return true;
}

bool LibraryCall(double jd, int body, int flags, double xx[6]) {
  char serr[AS_MAXCH] = {0};
  ++SwissLibraryCalls();
  int code = swe::Calc(jd, body, flags, xx, serr);
  // An analytic fall-back or any message: the caller's own library call reports it as usual.
  return code >= 0 && !(code & SEFLG_MOSEPH) && serr[0] == 0 && std::isfinite(xx[0]);
}

// Reads "J2000", "B1950", "J1900" or a Julian day.
bool ReadJulianDay(const std::string& field, double& jd) {
  if (field == "J2000") jd = kJ2000;
  else if (field == "B1950") jd = kB1950;
  else if (field == "J1900") jd = kJ1900;
  else {
    char* end = nullptr;
    jd = std::strtod(field.c_str(), &end);
    while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (end == field.c_str() || (end && *end) || !std::isfinite(jd)) return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// "c", "c + r * T", "c - r*T", "r * T + c": a constant and a rate per Julian century.
bool ReadElement(const std::string& field, double& value, double& rate) {
  value = rate = 0;
  std::string s;
  for (char c : field)
    if (!std::isspace(static_cast<unsigned char>(c))) s += c;
  if (s.empty()) return false;
  size_t i = 0;
  while (i < s.size()) {
    double sign = 1;
    if (s[i] == '+' || s[i] == '-') {
      if (s[i] == '-') sign = -1;
      ++i;
    }
    const char* start = s.c_str() + i;
    char* end = nullptr;
    double number = std::strtod(start, &end);
    if (end == start || !std::isfinite(number)) return false;
    i += static_cast<size_t>(end - start);
    // The exponent sign of a number was read by strtod; a term sign starts the next term.
    if (i < s.size() && s[i] == '*') {
      if (i + 1 >= s.size() || s[i + 1] != 'T') return false;
      i += 2;
      if (i < s.size() && s[i] != '+' && s[i] != '-') return false;  // T2 and other powers: not ours
      rate += sign * number;
    } else {
      if (i < s.size() && s[i] != '+' && s[i] != '-') return false;
      value += sign * number;
    }
  }
  return true;
}

struct ElementFile {
  std::string Path;
  bool Checked = false;
  bool Found = false;
  long long Size = -1;
  long long ModifiedNs = -1;
  std::vector<OrbitalElementSet> Sets;
};

struct MomentFrames {
  double Jd = 0;
  bool Valid = false;
  double Earth[6] = {0, 0, 0, 0, 0, 0};  // barycentric, library frame (AU, AU/day)
  double Sun[6] = {0, 0, 0, 0, 0, 0};
  double EarthBefore[6] = {0, 0, 0, 0, 0, 0};  // the same, kStatesBack days earlier
  double SunBefore[6] = {0, 0, 0, 0, 0, 0};
  Matrix ToDate;        // library frame -> true ecliptic of date
  double Spin[3] = {0, 0, 0};  // rate of that rotation (radians a day), in the ecliptic of date
  bool MeanOfDateValid = false;
  Matrix FromMeanOfDate;  // mean ecliptic of date -> library frame
  int Guides[2] = {0, 0};  // the two bodies that fix the rotations
  double GuideFrame[2][6] = {};
  double GuideDate[2][6] = {};
};

struct State {
  ElementFile File;
  MomentFrames Moment;
  bool ConstantsValid = false;
  Matrix EclipticJ2000;  // library frame -> ecliptic J2000 as the library gives it
  Matrix FrameBias;      // library frame -> the J2000 frame the library turns its files' positions into
  std::map<double, Matrix> EquinoxFrames;  // ecliptic of a fixed equinox -> library frame
  std::map<double, bool> EquinoxFailed;
};

State& Elements() {
  static State state;
  return state;
}

// How far back the second states of the Earth and the Sun are taken: the light time of a body
// 104 AU away (Transpluto's aphelion is at 101). Farther bodies ask the library for the moment
// their light left.
constexpr double kStatesBack = 0.6;

const int kFrameFlags = SEFLG_SWIEPH | SEFLG_J2000 | SEFLG_ICRS | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_SPEED;

Matrix EquatorOfJ2000FromEcliptic() {
  Matrix r;
  const double c = std::cos(kObliquityJ2000), s = std::sin(kObliquityJ2000);
  r.m[1][1] = c;
  r.m[1][2] = -s;
  r.m[2][1] = s;
  r.m[2][2] = c;
  return r;
}

// The file in the ephemeris folder, read again when it changes.
const std::vector<OrbitalElementSet>* CurrentSets() {
  ElementFile& file = Elements().File;
  const std::string folder = SwissEphState().Path;
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/seorbel.txt";
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  const long long modified = exists ? static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec : -1;
  const long long size = exists ? static_cast<long long>(info.st_size) : -1;
  if (!file.Checked || file.Path != path || file.ModifiedNs != modified || file.Size != size) {
    file = ElementFile{};
    file.Checked = true;
    file.Path = path;
    file.ModifiedNs = modified;
    file.Size = size;
    if (exists) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      if (in || in.eof()) {
        file.Sets = ParseOrbitalElementText(text.str());
        file.Found = true;
      }
    }
  }
  return file.Found ? &file.Sets : nullptr;
}

bool PrepareConstants() {
  State& state = Elements();
  if (state.ConstantsValid) return true;
  double s_icrs[6], m_icrs[6], s_ecl[6], m_ecl[6];
  if (!LibraryCall(kJ2000, SE_SUN, kFrameFlags, s_icrs) || !LibraryCall(kJ2000, SE_MOON, kFrameFlags, m_icrs) ||
      !LibraryCall(kJ2000, SE_SUN, SEFLG_SWIEPH | SEFLG_J2000 | SEFLG_XYZ, s_ecl) ||
      !LibraryCall(kJ2000, SE_MOON, SEFLG_SWIEPH | SEFLG_J2000 | SEFLG_XYZ, m_ecl))
    return false;
  if (!RotationBetween(s_icrs, m_icrs, s_ecl, m_ecl, state.EclipticJ2000)) return false;
  double s_bias[6], m_bias[6];
  const int biased = SEFLG_SWIEPH | SEFLG_J2000 | SEFLG_EQUATORIAL | SEFLG_XYZ;
  if (!LibraryCall(kJ2000, SE_SUN, biased, s_bias) || !LibraryCall(kJ2000, SE_MOON, biased, m_bias) ||
      !RotationBetween(s_icrs, m_icrs, s_bias, m_bias, state.FrameBias))
    return false;
  state.ConstantsValid = true;
  return true;
}

// The rotation from the mean ecliptic of a fixed equinox to the library frame, from two planets'
// heliocentric positions in both.
const Matrix* EquinoxFrame(double equinox) {
  State& state = Elements();
  auto found = state.EquinoxFrames.find(equinox);
  if (found != state.EquinoxFrames.end()) return &found->second;
  if (state.EquinoxFailed.count(equinox)) return nullptr;
  const int helio = SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_XYZ;
  double a_date[6], b_date[6], a_2000[6], b_2000[6];
  Matrix to_j2000;
  bool ok = false;
  static const int kPairs[3][2] = {{SE_MARS, SE_JUPITER}, {SE_MARS, SE_SATURN}, {SE_JUPITER, SE_SATURN}};
  for (const auto& pair : kPairs) {
    if (LibraryCall(equinox, pair[0], helio | SEFLG_NONUT, a_date) &&
        LibraryCall(equinox, pair[1], helio | SEFLG_NONUT, b_date) &&
        LibraryCall(equinox, pair[0], helio | SEFLG_J2000, a_2000) &&
        LibraryCall(equinox, pair[1], helio | SEFLG_J2000, b_2000) &&
        RotationBetween(a_date, b_date, a_2000, b_2000, to_j2000)) {
      ok = true;
      break;
    }
  }
  if (!ok) {
    state.EquinoxFailed[equinox] = true;
    return nullptr;
  }
  return &(state.EquinoxFrames[equinox] = Product(EquatorOfJ2000FromEcliptic(), to_j2000));
}

bool PrepareMoment(double jd, bool need_mean_of_date) {
  MomentFrames& moment = Elements().Moment;
  if (moment.Valid && moment.Jd == jd) {
    if (!need_mean_of_date || moment.MeanOfDateValid) return true;
  } else {
    if (!PrepareConstants()) return false;
    moment = MomentFrames{};
    moment.Jd = jd;
    const int bary = SEFLG_SWIEPH | SEFLG_BARYCTR | SEFLG_TRUEPOS | SEFLG_J2000 | SEFLG_ICRS | SEFLG_EQUATORIAL |
                     SEFLG_XYZ | SEFLG_SPEED;
    // The Earth and the Sun kStatesBack earlier as well: between the two moments their states at
    // the light time of each body are interpolated (see CentreAt). The earlier ones first, so that
    // the library still holds the moment itself for the calls that follow.
    if (!LibraryCall(jd - kStatesBack, SE_EARTH, bary, moment.EarthBefore) ||
        !LibraryCall(jd - kStatesBack, SE_SUN, bary, moment.SunBefore) ||
        !LibraryCall(jd, SE_EARTH, bary, moment.Earth) || !LibraryCall(jd, SE_SUN, bary, moment.Sun))
      return false;
    // Three bodies in the library frame and of date; the two farthest apart in the sky fix the
    // rotation (any two of them may stand together, never all three).
    static const int kGuides[3] = {SE_SUN, SE_MOON, SE_MARS};
    double w[3][6], d[3][6];
    for (int k = 0; k < 3; ++k)
      if (!LibraryCall(jd, kGuides[k], kFrameFlags, w[k]) ||
          !LibraryCall(jd, kGuides[k], SEFLG_SWIEPH | SEFLG_XYZ | SEFLG_SPEED, d[k]))
        return false;
    double best = -1;
    for (int a = 0; a < 3; ++a)
      for (int b = a + 1; b < 3; ++b) {
        double n[3];
        Cross(w[a], w[b], n);
        const double apart = Dot(n, n) / (Dot(w[a], w[a]) * Dot(w[b], w[b]));
        if (apart > best) {
          best = apart;
          moment.Guides[0] = kGuides[a];
          moment.Guides[1] = kGuides[b];
          std::copy(w[a], w[a] + 6, moment.GuideFrame[0]);
          std::copy(w[b], w[b] + 6, moment.GuideFrame[1]);
          std::copy(d[a], d[a] + 6, moment.GuideDate[0]);
          std::copy(d[b], d[b] + 6, moment.GuideDate[1]);
        }
      }
    const double* s_w = moment.GuideFrame[0];
    const double* m_w = moment.GuideFrame[1];
    const double* s_d = moment.GuideDate[0];
    const double* m_d = moment.GuideDate[1];
    if (!RotationBetween(s_w, m_w, s_d, m_d, moment.ToDate)) return false;
    // The frame turns slowly (precession, nutation): the speeds of date are the turned speeds plus
    // spin x position. Two bodies fix the spin.
    double y1[3], y2[3], v1[3], v2[3], d1[3], d2[3];
    Apply(moment.ToDate, s_w, y1);
    Apply(moment.ToDate, m_w, y2);
    Apply(moment.ToDate, s_w + 3, v1);
    Apply(moment.ToDate, m_w + 3, v2);
    for (int i = 0; i < 3; ++i) {
      d1[i] = s_d[i + 3] - v1[i];
      d2[i] = m_d[i + 3] - v2[i];
    }
    // spin = y1 x d1 / |y1|^2 + k * y1 / |y1|, k from the second body.
    double base[3], unit1[3], across[3], rest[3], lhs[3];
    const double n1 = Dot(y1, y1);
    Cross(y1, d1, base);
    for (int i = 0; i < 3; ++i) {
      base[i] /= n1;
      unit1[i] = y1[i] / std::sqrt(n1);
    }
    Cross(unit1, y2, across);
    Cross(base, y2, lhs);
    for (int i = 0; i < 3; ++i) rest[i] = d2[i] - lhs[i];
    const double a2 = Dot(across, across);
    const double k = a2 > 0 ? Dot(rest, across) / a2 : 0.0;
    for (int i = 0; i < 3; ++i) moment.Spin[i] = base[i] + k * unit1[i];
    // The Sun and Moon come from the library's files, whose frame it corrects by the frame bias
    // on the way to the equinox of date; the positions from elements are not corrected.
    moment.ToDate = Product(moment.ToDate, Transposed(Elements().FrameBias));
    moment.Valid = true;
  }
  if (need_mean_of_date && !moment.MeanOfDateValid) {
    if (!PrepareConstants()) return false;
    double s_m[6], m_m[6];
    const int mean = SEFLG_SWIEPH | SEFLG_NONUT | SEFLG_XYZ;
    if (!LibraryCall(jd, moment.Guides[0], mean, s_m) || !LibraryCall(jd, moment.Guides[1], mean, m_m)) return false;
    Matrix to_mean;
    if (!RotationBetween(moment.GuideFrame[0], moment.GuideFrame[1], s_m, m_m, to_mean)) return false;
    // mean ecliptic of date -> ecliptic J2000 -> equator J2000 (the library frame of the elements)
    moment.FromMeanOfDate =
        Product(EquatorOfJ2000FromEcliptic(), Product(Elements().EclipticJ2000, Transposed(to_mean)));
    moment.MeanOfDateValid = true;
  }
  return true;
}

// Position and velocity at jd in the frame of the elements (AU, AU/day).
bool TwoBody(const OrbitalElementSet& set, double jd, double x[6]) {
  const double T = (jd - set.Epoch) / 36525.0;
  double el[6];
  for (int i = 0; i < 6; ++i) el[i] = set.Value[i] + set.Rate[i] * T;
  const double a = el[1], e = el[2];
  if (!(a > 0) || !(e >= 0 && e < 1)) return false;
  // An orbit around the Earth moves at the Earth's gravity, the square root of its mass ratio to the Sun.
  const double gravity = set.Geocentric ? std::sqrt(1.0 / kSunEarthMassRatio) : 1.0;
  const double mean_motion = kGaussDegrees * gravity * kDegree / (a * std::sqrt(a));
  // A mean anomaly given with its own rate already moves; otherwise it moves at the mean motion.
  const double M = el[0] * kDegree + (set.Rate[0] != 0 ? 0.0 : mean_motion * (jd - set.Epoch));
  double E = M;
  for (int k = 0; k < 60; ++k) {
    const double step = (E - e * std::sin(E) - M) / (1.0 - e * std::cos(E));
    E -= step;
    if (std::fabs(step) < 1e-15) break;
  }
  const double cE = std::cos(E), sE = std::sin(E), root = std::sqrt(1.0 - e * e);
  const double px = a * (cE - e), py = a * root * sE;
  // The speed is the Keplerian one of the semi-axis even where the anomaly has its own rate, and
  // leaves out the turning of perihelion and node, as the library's does.
  const double K = (set.Geocentric ? kEarthGaussConstant : kGaussDegrees * kDegree) / std::sqrt(a);
  const double rho = 1.0 - e * cE;
  const double vx = -K * sE / rho, vy = K * root * cE / rho;
  const double w = el[3] * kDegree, node = el[4] * kDegree, incl = el[5] * kDegree;
  const double cw = std::cos(w), sw = std::sin(w), cn = std::cos(node), sn = std::sin(node);
  const double ci = std::cos(incl), si = std::sin(incl);
  const double P[3] = {cw * cn - sw * sn * ci, cw * sn + sw * cn * ci, sw * si};
  const double Q[3] = {-sw * cn - cw * sn * ci, -sw * sn + cw * cn * ci, cw * si};
  for (int i = 0; i < 3; ++i) {
    x[i] = P[i] * px + Q[i] * py;
    x[i + 3] = P[i] * vx + Q[i] * vy;
  }
  return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
}

// Barycentric state of the Earth (or the Sun) `back` days before the prepared moment. Between the
// two states asked of the library, a cubic through both positions and velocities, good to 1e-10 AU
// in position and 5e-10 AU a day in velocity; farther back, the library itself.
bool CentreAt(const MomentFrames& moment, bool earth, double back, double out[6]) {
  // The library computes at the Julian day of that moment as a double, a step of 5e-10 day in
  // which the Earth moves 8e-12 AU: the moment is rounded as it rounds it.
  back = moment.Jd - (moment.Jd - back);
  const double* now = earth ? moment.Earth : moment.Sun;
  const double* before = earth ? moment.EarthBefore : moment.SunBefore;
  if (back == 0) {
    std::copy(now, now + 6, out);
    return true;
  }
  if (!(back > 0 && back <= kStatesBack)) {
    const int bary = SEFLG_SWIEPH | SEFLG_BARYCTR | SEFLG_TRUEPOS | SEFLG_J2000 | SEFLG_ICRS | SEFLG_EQUATORIAL |
                     SEFLG_XYZ | SEFLG_SPEED;
    return LibraryCall(moment.Jd - back, earth ? SE_EARTH : SE_SUN, bary, out);
  }
  const double H = moment.Jd - (moment.Jd - kStatesBack), w = back / H, w2 = w * w, w3 = w2 * w;
  const double h00 = 2 * w3 - 3 * w2 + 1, h10 = w3 - 2 * w2 + w, h01 = 3 * w2 - 2 * w3, h11 = w3 - w2;
  const double d00 = 6 * w2 - 6 * w, d10 = 3 * w2 - 4 * w + 1, d01 = 6 * w - 6 * w2, d11 = 3 * w2 - 2 * w;
  for (int i = 0; i < 3; ++i) {
    // In w the slopes are -H times the velocities (w runs back in time).
    const double m0 = -H * now[i + 3], m1 = -H * before[i + 3];
    out[i] = h00 * now[i] + h10 * m0 + h01 * before[i] + h11 * m1;
    out[i + 3] = -(d00 * now[i] + d10 * m0 + d01 * before[i] + d11 * m1) / H;
  }
  return true;
}

// Barycentric position and velocity of the body at the moment `back` days before the prepared one.
bool Barycentric(const OrbitalElementSet& set, const Matrix& frame, const MomentFrames& moment, double back,
                 double x[6]) {
  double own[6], centre[6];
  if (!TwoBody(set, moment.Jd - back, own) || !CentreAt(moment, set.Geocentric, back, centre)) return false;
  if (set.EquinoxOfDate && back != 0) {
    // Elements of the equinox of date are of the equinox of the moment the light left the body,
    // which trails the prepared one by the precession over the light time (2e-10 rad for an orbit
    // around the Earth): turn them about the pole of the ecliptic.
    const double T = (moment.Jd - kJ2000) / 36525.0;
    const double angle = (5028.796195 + 2.0 * 1.1054348 * T) / 3600.0 * kDegree / 36525.0 * back;
    const double c = std::cos(angle), s = std::sin(angle);
    for (int k = 0; k < 6; k += 3) {
      const double x0 = own[k], y0 = own[k + 1];
      own[k] = c * x0 - s * y0;
      own[k + 1] = s * x0 + c * y0;
    }
  }
  Apply(frame, own, x);
  Apply(frame, own + 3, x + 3);
  for (int i = 0; i < 6; ++i) x[i] += centre[i];
  return true;
}

// Relativistic annual aberration of a geocentric vector for an observer moving at v (in c).
void Aberrate(const double* x, const double* v, double* out) {
  const double b = std::sqrt(1.0 - Dot(v, v));
  const double r = std::sqrt(Dot(x, x));
  const double f1 = Dot(x, v) / r;
  const double f2 = 1.0 + f1 / (1.0 + b);
  for (int i = 0; i < 3; ++i) out[i] = (b * x[i] + f2 * r * v[i]) / (1.0 + f1);
}

// How far the Sun bends the light of a body: what it adds to the geocentric vector p, for the
// body's heliocentric vector q and the Earth's e.
void Deflection(const double* p, const double* q, const double* e, double* out) {
  const double E = std::sqrt(Dot(e, e)), Q = std::sqrt(Dot(q, q)), P = std::sqrt(Dot(p, p));
  double uq[3], ue[3], up[3];
  for (int i = 0; i < 3; ++i) {
    uq[i] = q[i] / Q;
    ue[i] = e[i] / E;
    up[i] = p[i] / P;
  }
  const double pq = Dot(up, uq), ep = Dot(ue, up), qe = Dot(uq, ue);
  for (int i = 0; i < 3; ++i) out[i] = P * kSunDeflection / E * (pq * ue[i] - ep * uq[i]) / (1.0 + qe);
}

}  // namespace

std::vector<OrbitalElementSet> ParseOrbitalElementText(const std::string& text) {
  std::vector<OrbitalElementSet> sets;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    line = Trim(line);
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::string field;
    std::istringstream parts(line);
    while (std::getline(parts, field, ',')) fields.push_back(Trim(field));
    OrbitalElementSet set;
    bool ok = fields.size() >= 9 && ReadJulianDay(fields[0], set.Epoch);
    if (ok) {
      if (fields[1] == "JDATE") set.EquinoxOfDate = true;
      else ok = ReadJulianDay(fields[1], set.Equinox);
    }
    for (int i = 0; ok && i < 6; ++i) ok = ReadElement(fields[2 + i], set.Value[i], set.Rate[i]);
    if (fields.size() >= 9) set.Name = fields[8];
    if (ok && fields.size() >= 10) {
      std::string flag = fields[9];
      for (char& c : flag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (flag == "geo") set.Geocentric = true;
      else if (!flag.empty()) ok = false;
    }
    if (ok && fields.size() > 10) ok = false;
    set.Usable = ok && set.Value[1] > 0 && set.Value[2] >= 0 && set.Value[2] < 1 && set.Rate[1] == 0 &&
                 set.Rate[2] == 0;
    sets.push_back(set);
  }
  return sets;
}

bool ElementBodyPosition(double jd, int body, double xx[6]) {
  if (body < kFirstElementBody || body > kLastElementBody || !std::isfinite(jd)) return false;
  EnsureSwissEphPath();
  const std::vector<OrbitalElementSet>* sets = CurrentSets();
  const size_t index = static_cast<size_t>(body - kFirstElementBody);
  if (!sets || index >= sets->size() || !(*sets)[index].Usable) return false;
  const OrbitalElementSet set = (*sets)[index];
  // An orbit inside the Earth's keeps its body near the Sun, where the library's deflection
  // differs from the plain formula: the library computes such a body itself.
  if (!set.Geocentric && set.Value[1] < 1.5) return false;
  if (!PrepareMoment(jd, set.EquinoxOfDate)) return false;
  const MomentFrames& moment = Elements().Moment;
  Matrix frame = EquatorOfJ2000FromEcliptic();
  if (set.EquinoxOfDate) {
    frame = moment.FromMeanOfDate;
  } else if (set.Equinox != kJ2000) {
    const Matrix* fixed = EquinoxFrame(set.Equinox);
    if (!fixed) return false;
    frame = *fixed;
  }

  // Light time: two passes, as the library makes them, from the geometric distance.
  double body_now[6], g[3];
  if (!Barycentric(set, frame, moment, 0.0, body_now)) return false;
  for (int i = 0; i < 3; ++i) g[i] = body_now[i] - moment.Earth[i];
  double dt = 0, seen[6], day_before[3];
  for (int pass = 0; pass < 2; ++pass) {
    dt = std::sqrt(Dot(g, g)) / kLightAuPerDay;
    if (!Barycentric(set, frame, moment, dt, seen)) return false;
    for (int i = 0; i < 3; ++i) g[i] = seen[i] - moment.Earth[i];
    // The library's light time a day earlier: the first pass's vector moved back a day at the
    // geometric speed.
    if (pass == 0)
      for (int i = 0; i < 3; ++i) day_before[i] = g[i] - (body_now[i + 3] - moment.Earth[i + 3]);
  }
  // Speed: the body's at the time the light left it, slowed or hastened by the change of the light
  // time over that day.
  double x[6];
  const double light_time_change = dt - std::sqrt(Dot(day_before, day_before)) / kLightAuPerDay;
  for (int i = 0; i < 3; ++i) {
    x[i] = g[i];
    x[i + 3] = seen[i + 3] * (1.0 - light_time_change) - moment.Earth[i + 3];
  }

  // Deflection of the light by the Sun. Its change over the library's interval of 5e-7 day (the
  // body, the Earth and the Sun moved on) enters the speed.
  {
    double sun_then[6];
    if (!CentreAt(moment, false, dt, sun_then)) return false;
    double q[3], e[3], qm[3], em[3], pm[3];
    constexpr double kInterval = 5e-7;
    for (int i = 0; i < 3; ++i) {
      q[i] = seen[i] - sun_then[i];
      e[i] = moment.Earth[i] - moment.Sun[i];
      pm[i] = x[i] + kInterval * x[i + 3];
      qm[i] = q[i] + kInterval * (seen[i + 3] - sun_then[i + 3]);
      em[i] = e[i] + kInterval * (moment.Earth[i + 3] - moment.Sun[i + 3]);
    }
    // Near and behind the Sun's disk the library weighs the deflection by the Sun's mass inside
    // the ray's distance: there (a body within two degrees of the Sun) it computes the body itself.
    const double E = std::sqrt(Dot(e, e)), Q = std::sqrt(Dot(q, q)), P = std::sqrt(Dot(x, x));
    if (-Dot(e, x) / (E * P) > std::cos(2.0 * kDegree) && Q > E) return false;
    double bend[3], bend_later[3];
    Deflection(x, q, e, bend);
    Deflection(pm, qm, em, bend_later);
    for (int i = 0; i < 3; ++i) {
      x[i] += bend[i];
      x[i + 3] += (bend_later[i] - bend[i]) / kInterval;
    }
  }

  // Annual aberration. Its change with the body's direction over the library's interval of 1e-4
  // day enters the speed, and so does the observer's change of velocity over the light time: the
  // library's speed is seen from the Earth as it moved when the light left the body.
  {
    double v[3], ab[3], earlier[3], ab_earlier[3], earth_then[6];
    const double light_time = std::sqrt(Dot(x, x)) / kLightAuPerDay;
    if (!CentreAt(moment, true, light_time, earth_then)) return false;
    for (int i = 0; i < 3; ++i) v[i] = moment.Earth[i + 3] / kLightAuPerDay;
    constexpr double kInterval = 0.0001;
    for (int i = 0; i < 3; ++i) earlier[i] = x[i] - kInterval * x[i + 3];
    Aberrate(x, v, ab);
    Aberrate(earlier, v, ab_earlier);
    for (int i = 0; i < 3; ++i) {
      x[i + 3] += ((ab[i] - x[i]) - (ab_earlier[i] - earlier[i])) / kInterval;
      x[i + 3] += moment.Earth[i + 3] - earth_then[i + 3];
      x[i] = ab[i];
    }
  }

  // True ecliptic and equinox of date.
  double y[3], vy[3], spin[3];
  Apply(moment.ToDate, x, y);
  Apply(moment.ToDate, x + 3, vy);
  Cross(moment.Spin, y, spin);
  for (int i = 0; i < 3; ++i) vy[i] += spin[i];

  const double rxy2 = y[0] * y[0] + y[1] * y[1];
  const double r2 = rxy2 + y[2] * y[2];
  const double r = std::sqrt(r2), rxy = std::sqrt(rxy2);
  if (!(r > 0) || !(rxy > 0)) return false;
  double lon = std::atan2(y[1], y[0]) / kDegree;
  if (lon < 0) lon += 360.0;
  xx[0] = lon;
  xx[1] = std::atan2(y[2], rxy) / kDegree;
  xx[2] = r;
  xx[3] = (y[0] * vy[1] - y[1] * vy[0]) / rxy2 / kDegree;
  xx[4] = (vy[2] * rxy2 - y[2] * (y[0] * vy[0] + y[1] * vy[1])) / (r2 * rxy) / kDegree;
  xx[5] = Dot(y, vy) / r;
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(xx[i])) return false;
  return true;
}

void ResetElementBodies() { Elements() = State{}; }

}  // namespace hy
