#include "halcyra/calc/star_catalogue.h"

#include <swephexp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "halcyra/calc/library_calls.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/folders.h"

namespace hy {

namespace {

constexpr double kDeg = M_PI / 180.0;

double Norm360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

bool ParseNumber(const std::string& text, double& value) {
  const std::string t = TrimBlanks(text);
  if (t.empty()) return false;
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  return end && *end == '\0' && std::isfinite(value);
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == ',') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

struct CatalogueState {
  bool Read = false;
  std::vector<CatalogueStar> Stars;
};
CatalogueState& Catalogue() {
  static CatalogueState state;
  return state;
}

// Whether the library's catalogue knows the star under `key`; fills the six results.
bool LibraryStar(const std::string& key, double jd_et, int flags, double xx[6]) {
  char name[SE_MAX_STNAME * 2 + 2] = {};
  key.copy(name, sizeof name - 1);
  char serr[AS_MAXCH] = {};
  return swe::FixStar2(name, jd_et, SEFLG_SWIEPH | flags, xx, serr) >= 0;
}

std::string Designation(const FixedStarEntry& star) {
  std::string d = TrimBlanks(star.Designation);
  if (!d.empty() && d[0] == ',') d.erase(0, 1);
  return d;
}

}  // namespace

bool ParseCatalogueStarLine(const std::string& line, CatalogueStar& star) {
  const std::string t = TrimBlanks(line);
  if (t.empty() || t[0] == '#') return false;
  const std::vector<std::string> f = SplitFields(t);
  if (f.size() < 14) return false;
  double v[11];
  for (int i = 0; i < 11; ++i)
    if (!ParseNumber(f[static_cast<std::size_t>(i + 3)], v[i])) return false;
  CatalogueStar s;
  s.Name = TrimBlanks(f[0]);
  s.Designation = TrimBlanks(f[1]);
  if (s.Name.empty() && s.Designation.empty()) return false;
  if (v[0] < 0 || v[0] >= 24 || v[1] < 0 || v[1] >= 60 || v[2] < 0 || v[2] >= 60) return false;
  s.RightAscension2000 = (v[0] + v[1] / 60.0 + v[2] / 3600.0) * 15.0;
  // "-00" degrees carries the sign the number loses.
  const bool south = TrimBlanks(f[6]).rfind('-', 0) == 0;
  const double degrees = std::fabs(v[3]) + v[4] / 60.0 + v[5] / 3600.0;
  if (degrees > 90.0 || v[4] < 0 || v[5] < 0) return false;
  s.Declination2000 = south ? -degrees : degrees;
  s.ProperMotionRA = v[6];
  s.ProperMotionDecl = v[7];
  s.RadialVelocity = v[8];
  s.Parallax = v[9];
  s.Magnitude = v[10];
  star = s;
  return true;
}

const std::vector<CatalogueStar>& ProjectStarCatalogue() {
  CatalogueState& state = Catalogue();
  if (state.Read) return state.Stars;
  state.Read = true;
  std::ifstream in(MatchFileNameNoCase(FolderPath(kFolderProgram) + "addstars.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CatalogueStar star;
    if (ParseCatalogueStarLine(line, star)) state.Stars.push_back(std::move(star));
  }
  return state.Stars;
}

void ResetProjectStarCatalogue() { Catalogue() = CatalogueState{}; }

const CatalogueStar* FindCatalogueStar(const FixedStarEntry& star) {
  const std::string designation = Designation(star), name = TrimBlanks(star.Name);
  for (const CatalogueStar& s : ProjectStarCatalogue()) {
    if (!designation.empty() && CompareTextNoCase(s.Designation, designation) == 0) return &s;
  }
  for (const CatalogueStar& s : ProjectStarCatalogue()) {
    if (!name.empty() && CompareTextNoCase(s.Name, name) == 0) return &s;
  }
  return nullptr;
}

void CatalogueStarPlace(const CatalogueStar& star, double jd_et, StarPlace& place) {
  const double days = jd_et - 2451545.0;
  const double T = days / 36525.0, years = days / 365.25;
  // Proper motion, linear in the years from the catalogue's epoch.
  const double dec0 = (star.Declination2000 + star.ProperMotionDecl / 3.6e6 * years) * kDeg;
  const double cos_dec = std::cos(star.Declination2000 * kDeg);
  const double ra0 =
      (star.RightAscension2000 + (cos_dec > 1e-9 ? star.ProperMotionRA / cos_dec : 0.0) / 3.6e6 * years) * kDeg;
  // Precession from J2000 to the mean equator of date.
  const double zeta = (2306.2181 + (0.30188 + 0.017998 * T) * T) * T / 3600.0 * kDeg;
  const double z = (2306.2181 + (1.09468 + 0.018203 * T) * T) * T / 3600.0 * kDeg;
  const double theta = (2004.3109 - (0.42665 + 0.041833 * T) * T) * T / 3600.0 * kDeg;
  const double A = std::cos(dec0) * std::sin(ra0 + zeta);
  const double B = std::cos(theta) * std::cos(dec0) * std::cos(ra0 + zeta) - std::sin(theta) * std::sin(dec0);
  const double C = std::sin(theta) * std::cos(dec0) * std::cos(ra0 + zeta) + std::cos(theta) * std::sin(dec0);
  const double ra = Norm360((std::atan2(A, B) + z) / kDeg);
  const double dec = std::asin(std::clamp(C, -1.0, 1.0)) / kDeg;
  // Nutation and the Sun's longitude from the library.
  char serr[AS_MAXCH] = {};
  double nut[6] = {}, sun[6] = {};
  swe::Calc(jd_et, SE_ECL_NUT, 0, nut, serr);
  swe::Calc(jd_et, SE_SUN, SEFLG_SWIEPH, sun, serr);
  const double true_eps = nut[0], mean_eps = nut[1], dpsi = nut[2];
  double equ[3] = {ra, dec, 1.0}, ecl[3];
  swe::CoTrans(equ, ecl, mean_eps);
  double lon = ecl[0] + dpsi, lat = ecl[1];
  // Annual aberration.
  const double kappa = 20.49552 / 3600.0;
  const double d = (sun[0] - lon) * kDeg;
  const double cos_lat = std::cos(lat * kDeg);
  if (cos_lat > 1e-9) lon -= kappa * std::cos(d) / cos_lat;
  lat -= kappa * std::sin(d) * std::sin(lat * kDeg);
  lon = Norm360(lon);
  double ecl2[3] = {lon, lat, 1.0}, equ2[3];
  swe::CoTrans(ecl2, equ2, -true_eps);
  place.Longitude = lon;
  place.Latitude = lat;
  place.RightAscension = Norm360(equ2[0]);
  place.Declination = equ2[1];
}

bool CalcStarPlace(const FixedStarEntry& star, double jd_et, StarPlace& place) {
  place = StarPlace{};
  EnsureSwissEphPath();
  const std::string designation = Designation(star);
  for (const std::string& key : {designation.empty() ? std::string() : "," + designation, TrimBlanks(star.Name)}) {
    // A name opening with a digit would be read by the library as a line number of its file.
    if (key.empty() || std::isdigit(static_cast<unsigned char>(key[0]))) continue;
    double ecl[6], equ[6];
    if (!LibraryStar(key, jd_et, 0, ecl)) continue;
    if (!LibraryStar(key, jd_et, SEFLG_EQUATORIAL, equ)) continue;
    place.Longitude = ecl[0];
    place.Latitude = ecl[1];
    place.RightAscension = equ[0];
    place.Declination = equ[1];
    return true;
  }
  if (const CatalogueStar* own = FindCatalogueStar(star)) {
    CatalogueStarPlace(*own, jd_et, place);
    return true;
  }
  return false;
}

bool CalcStarEquatorial(const FixedStarEntry& star, double jd_et, double& right_ascension, double& declination) {
  StarPlace place;
  const bool known = CalcStarPlace(star, jd_et, place);
  right_ascension = place.RightAscension;
  declination = place.Declination;
  return known;
}

}  // namespace hy
