#include "halcyra/calc/swiss_eph.h"

#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/orbital_element_bodies.h"

#include <swephexp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"

namespace hy {

using calc_math::FMod;

namespace {

constexpr char kFilesMissingText[] = "Swiss Ephemeris file/s missing or incorrectly installed.";

// What one pass met and has not reported yet; shown as one message at the end of the pass.
struct PendingReport {
  std::vector<std::string> files;  // missing files of points the system does not ship, new this run
  std::string folder;
  std::string analytic_text;
  std::vector<std::string> other;  // failure messages not shown before in this run
  // The library's first message of the pass that tells a failure of the installation (a damaged
  // file, a missing file the installation ships, a fall-back to the analytic theory), the first one
  // not shown before when there is one: the box says that one alone, as the library put it; the
  // rest of the pass follows from it.
  std::string first_failure;
  bool first_failure_new = false;
  bool failed = false;  // a call met a damaged file
  bool main_file_missing = false;
};

PendingReport& Pending() {
  static PendingReport pending;
  return pending;
}
int& PassDepth() {
  static int depth = 0;
  return depth;
}

std::string TrimNull(const char* text) {
  std::string s(text, strnlen(text, 256));
  auto not_space = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), not_space));
  s.erase(std::find_if(s.rbegin(), s.rend(), not_space).base(), s.end());
  return s;
}

// "SwissEph file 'X' not found in PATH 'Y'" -> X and Y.
bool ParseMissingFile(const std::string& message, std::string& file, std::string& folder) {
  // A fictitious body without elements: its orbital elements file is not in the folder. The
  // library does not name the file; the body is left out as a point whose file is missing.
  if (message.find("no elements for fictitious body") != std::string::npos) {
    file = "seorbel.txt";
    folder = SwissEphState().Path;
    return true;
  }
  static const std::string kHead = "SwissEph file '";
  static const std::string kMid = "' not found in PATH '";
  auto a = message.find(kHead);
  if (a == std::string::npos) return false;
  auto b = message.find(kMid, a + kHead.size());
  if (b == std::string::npos) return false;
  auto c = message.find('\'', b + kMid.size());
  if (c == std::string::npos) return false;
  file = message.substr(a + kHead.size(), b - a - kHead.size());
  folder = message.substr(b + kMid.size(), c - b - kMid.size());
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return true;
}

// The point a missing file would give: an asteroid file ("se00010s.se1", "ast0/s136199.se1") names
// its asteroid, any other file itself.
std::string PointOfFile(const std::string& file) {
  const std::string base = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
  std::size_t k = base.find_first_of("0123456789");
  if (k == std::string::npos || base.size() < 4 || base.substr(base.size() - 4) != ".se1" || base[0] != 's') return file;
  // The library's main files, one per 600 years ("sepl_18.se1", "seasm54.se1"), hold whole groups of
  // points; the number in their name is a century, not an asteroid.
  static const std::pair<const char*, const char*> kMainFiles[] = {
      {"sepl", "the planets"}, {"semo", "the Moon"}, {"seas", "Chiron and the main asteroids"}};
  for (const auto& [prefix, points] : kMainFiles) {
    if (base.rfind(prefix, 0) == 0 && base.size() > 4 && (base[4] == '_' || base[4] == 'm')) {
      return std::string(points) + " (" + file + ")";
    }
  }
  long number = 0;
  while (k < base.size() && std::isdigit(static_cast<unsigned char>(base[k])) && number < 10000000) number = number * 10 + (base[k++] - '0');
  if (number <= 0) return file;
  char name[256] = {};
  swe::GetPlanetName(static_cast<int>(number) + SE_AST_OFFSET, name);
  const std::string named = TrimNull(name);
  return (named.empty() || named.find("not found") != std::string::npos ? "asteroid " + std::to_string(number) : named) +
         " (" + file + ")";
}

// Any file but the planets', the Moon's and the main asteroids' (which the installation ships, and
// without which a chart has no positions): points that need it are left out of the charts, and the
// installation is sound.
bool OptionalFile(const std::string& file) {
  const std::string point = PointOfFile(file);
  static const char* const kMainPrefixes[] = {"the planets", "the Moon", "Chiron and the main asteroids"};
  for (const char* prefix : kMainPrefixes)
    if (point.rfind(prefix, 0) == 0) return false;
  return true;
}

// The main settings key that holds the ephemeris folder for which the user turned the
// missing-files notice off; the notice comes back when the folder changes.
constexpr char kQuietMissingFilesKey[] = "MissingEphemerisFilesQuiet";

std::string MissingFilesFolder(const PendingReport& p) {
  const std::string& path = SwissEphState().Path;
  return path.empty() ? p.folder : path;
}

bool MissingFilesNoticeOff(const std::string& folder) {
  const std::string quiet = ReadIniString("Halcyra", kQuietMissingFilesKey, "");
  return !quiet.empty() && quiet == folder;
}

void FlushReports() {
  PendingReport& p = Pending();
  if (p.files.empty() && p.analytic_text.empty() && p.other.empty()) {
    p = PendingReport{};
    return;
  }
  const std::string folder = MissingFilesFolder(p);
  const bool failed = p.failed || !p.analytic_text.empty() || p.main_file_missing;
  const bool name_files = !p.files.empty() && (failed || !MissingFilesNoticeOff(folder));
  if (!name_files && !failed) {
    p = PendingReport{};
    return;
  }
  std::string left_out;
  if (name_files) {
    std::string names;
    for (const std::string& f : p.files) names += (names.empty() ? "" : ", ") + PointOfFile(f);
    if (p.files.size() == 1)
      left_out = "Left out: " + names + ". Put its file in the folder " + p.folder + " to calculate it.";
    else
      left_out = "Left out: " + names + ". Put their files in the folder " + p.folder + " to calculate them.";
  }
  std::string text;
  if (p.failed) {
    // A calculation failed: the ephemeris's own message, the library's first of the pass alone.
    text = std::string(kFilesMissingText) + "\n\n" + p.first_failure;
  } else if (!p.analytic_text.empty()) {
    text = std::string(kFilesMissingText) +
           "\n\nPositions were calculated with the library's less precise built-in theory: " + p.analytic_text;
    if (!left_out.empty()) text += "\n\n" + left_out;
  } else {
    // Files the system's ephemeris package does not ship are no fault of the installation: the
    // message names the points left out and where their files go.
    text = "Nothing is wrong with the installation: some points need ephemeris files that are not installed, "
           "and are left out of the charts.\n\n" +
           left_out;
  }
  p = PendingReport{};
  ++SwissEphState().MessagesShown;
  if (failed) {
    ShowMessage(text, kMbIconExclamation, "Halcyra");
    return;
  }
  // Files the system does not ship stay missing run after run; the user may silence the notice
  // for this folder.
  BeepIfEnabled();
  bool ticked = false;
  CustomMsgBox(text, kMbIconExclamation, "Halcyra", "", "", "", "Do not show this again", ticked);
  if (ticked) WriteIniString("Halcyra", kQuietMissingFilesKey, folder);
}

// Notes a library message for the end of the pass (or shows it now outside a pass).
void NoteMessage(int body, int code, const std::string& message, bool silent) {
  SwissEphRunState& state = SwissEphState();
  std::string file, folder;
  bool missing = ParseMissingFile(message, file, folder);
  bool analytic = code >= 0 && (code & SEFLG_MOSEPH) != 0;
  if (analytic || ((code < 0 || !message.empty()) && !(missing && OptionalFile(file)))) {
    ++state.InstallationFailures;
    // A message the run has shown already is not the one to show again, when the pass has a new one.
    const bool is_new = analytic ? !state.AnalyticReported
                                 : missing ? !state.ReportedFiles.count(file) : !state.ReportedMessages.count(message);
    PendingReport& p = Pending();
    if (!silent && (p.first_failure.empty() || (!p.first_failure_new && is_new))) {
      p.first_failure = message;
      p.first_failure_new = is_new;
    }
  }
  if (analytic) {
    state.AnalyticUsed = true;
    if (!state.AnalyticReported && !silent) {
      state.AnalyticReported = true;
      state.ReportedFiles.insert(file);
      Pending().analytic_text = message;
    }
  } else if (missing) {
    if (body >= SE_AST_OFFSET) state.MissingBodies.insert(body);
    // The planets', the Moon's or the main asteroids' file is part of the installation.
    if (!OptionalFile(file)) Pending().main_file_missing = true;
    if (!silent && state.ReportedFiles.insert(file).second) {
      Pending().files.push_back(file);
      Pending().folder = folder;
    }
  } else if (!message.empty() && !silent) {
    // A damaged file: a failure of the installation.
    Pending().failed = true;
    if (state.ReportedMessages.insert(message).second) Pending().other.push_back(message);
  }
  if (PassDepth() == 0) FlushReports();
}

// Groups the messages of one pass into one box.
struct PassScope {
  PassScope() { ++PassDepth(); }
  ~PassScope() {
    if (--PassDepth() == 0) FlushReports();
  }
};

void StoreResult(ChartSlot& slot, int point, int code, const double xx[6], double zodiac_offset) {
  bool ok = code >= 0 && std::isfinite(xx[0]);
  slot.Longitude[point] = ok ? FMod(xx[0] + zodiac_offset, 360.0) : -1.0;
  slot.Latitude[point] = ok ? xx[1] : 0.0;
  slot.Distance[point] = ok ? xx[2] : 0.0;
  slot.LongitudeSpeed[point] = ok ? xx[3] : 0.0;
  slot.LatitudeSpeed[point] = ok ? xx[4] : 0.0;
  slot.DistanceSpeed[point] = ok ? xx[5] : 0.0;
  slot.RetroFlag[point] = ok && xx[3] < 0.0;
}

void MarkNotComputed(ChartSlot& slot, int point) {
  double none[6] = {0, 0, 0, 0, 0, 0};
  StoreResult(slot, point, -1, none, 0.0);
}

double JdOfCenturies(double T) { return T * 36525.0 + 2415020.0; }

// Earth from the Sun and the South Node from the North Node: the opposite longitude, the latitude
// mirrored; not computed when the source is not.
void StoreOpposite(ChartSlot& slot, int point, int source) {
  if (slot.Longitude[source] < 0) {
    MarkNotComputed(slot, point);
    return;
  }
  slot.Longitude[point] = FMod(slot.Longitude[source] + 180.0, 360.0);
  slot.Latitude[point] = -slot.Latitude[source];
  slot.Distance[point] = slot.Distance[source];
  slot.LongitudeSpeed[point] = slot.LongitudeSpeed[source];
  slot.LatitudeSpeed[point] = -slot.LatitudeSpeed[source];
  slot.DistanceSpeed[point] = slot.DistanceSpeed[source];
  slot.RetroFlag[point] = slot.RetroFlag[source];
}

}  // namespace

SwissEphRunState& SwissEphState() {
  static SwissEphRunState state;
  return state;
}

long long& SwissLibraryCalls() {
  static long long calls = 0;
  return calls;
}

bool& ElementBodiesFromLibrary() {
  static bool from_library = false;
  return from_library;
}

void ResetSwissEphState() {
  SwissEphState() = SwissEphRunState{};
  ResetElementBodies();
  Pending() = PendingReport{};
}

static void ApplyPath(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  SwissEphRunState& state = SwissEphState();
  if (path != state.Path) {
    state.AnalyticReported = false;
    state.ReportedMessages.clear();
  }
  state.Path = path;
  state.PathSet = true;
  state.MissingBodies.clear();
  ResetElementBodies();
  swe::SetEphePath(path.c_str());
}

bool SetSwissEphPath(const std::string& folder, int last_point) {
  UseSwissEphPath(folder);
  return TestSwissEphPath(last_point);
}

void UseSwissEphPath(const std::string& folder) { ApplyPath(folder); }

bool TestSwissEphPath(int last_point) {
  // A test pass, so that missing or damaged files are reported now rather than mid-work.
  const int failures_before = SwissEphState().InstallationFailures;
  auto probe = std::make_unique<ChartSlot>();
  CalcBodiesSwiss(*probe, 0, last_point, 0.0, 0.0);
  return SwissEphState().InstallationFailures == failures_before;
}

void EnsureSwissEphPath() {
  if (!SwissEphState().PathSet) ApplyPath(CalcOptions().SwissEphemPath);
}

void CloseSwissEph() {
  swe::Close();
  // The library forgets its path on close.
  SwissEphState().PathSet = false;
}

int SwissBodyOfPoint(int point, bool true_node, bool true_black_moon) {
  if (point == 1) return SE_MOON;
  if (point == 3) return SE_SUN;
  if (point == 4) return 55;
  if (point >= 5 && point <= 12) return point - 3;
  switch (point) {
    case 13: return SE_CHIRON;
    case 14: return SE_VESTA;
    case 15: return SE_PALLAS;
    case 16: return SE_JUNO;
    case 17: return SE_CERES;
    case 18: return SE_AST_OFFSET + 10;
    case 19: return SE_AST_OFFSET + 5;
    case 20: return true_node ? SE_TRUE_NODE : SE_MEAN_NODE;
    case 35: return 48;
    case 36: return true_black_moon ? SE_OSCU_APOG : SE_MEAN_APOG;
    case 48: return 56;
    case 49: return SE_AST_OFFSET + 90377;
    case 50: return SE_AST_OFFSET + 136199;
    default: break;
  }
  if (point >= 27 && point <= 34) return point + 13;
  return kNoSwissBody;
}

std::int16_t AsteroidPointNumber(std::int32_t n) {
  switch (n) {
    case 1: return 17;
    case 2: return 15;
    case 3: return 16;
    case 4: return 14;
    case 5: return 19;
    case 10: return 18;
    case 2060: return 13;
    default: return 0;
  }
}

int SwissCalc(double jd_et, int body, int flags, double xx[6], bool silent) {
  EnsureSwissEphPath();
  std::fill(xx, xx + 6, 0.0);
  if (SwissEphState().MissingBodies.count(body)) return -1;  // its file is known to be missing
  char serr[AS_MAXCH] = {0};
  ++SwissLibraryCalls();
  int code = swe::Calc(jd_et, body, flags, xx, serr);
  std::string message = TrimNull(serr);
  if (code < 0 || !message.empty() || (code & SEFLG_MOSEPH)) NoteMessage(body, code, message, silent);
  return code;
}

namespace {
// Every chart calculates all its points, but an asteroid that none of the selections in use shows,
// aspects or moves is not the user's concern: a missing file for it is noted without a word. (With
// no selection read yet, every point counts as asked for.)
bool UnaskedAsteroid(int point, int body) {
  if (body < SE_AST_OFFSET) return false;
  const PointSelectionState& s = PointSelections();
  bool any_list = false;
  for (const PointSelection* list : {&s.DisplayedPoints, &s.AspectedPoints, &s.TransitingPoints}) {
    if (list->IsSelected(point, 1) || list->IsSelected(point, 2)) return false;
    for (int q = 1; q <= kMaxPoints && !any_list; ++q) any_list = list->IsSelected(q, 1) || list->IsSelected(q, 2);
  }
  return any_list;
}
}  // namespace

void CalcBodiesSwiss(ChartSlot& slot, int first, int last, double T, double zodiac_offset,
                     const std::vector<bool>* only) {
  PassScope pass;
  if (first == 0) first = 1;
  if (last == 0) last = 50;
  const int flags = slot.Record.Coordinates == 2 ? kSweFlagHelio : kSweFlagSpeed;
  const double jd = JdOfCenturies(T);
  const CalcSettings& options = CalcOptions();
  const bool vulcan_from_mercury = options.VulcanCalc == 2;
  auto wanted = [only](int p) { return !only || (p < static_cast<int>(only->size()) && (*only)[p]); };
  double xx[6];

  if (first == 1) {
    if (wanted(1)) StoreResult(slot, 1, SwissCalc(jd, SE_MOON, kSweFlagSpeed, xx, false), xx, zodiac_offset);
    if (last == 1) return;
  }
  // The Earth is placed opposite the Sun, and Vulcan may be placed from it.
  if (wanted(2) || wanted(3) || (wanted(4) && vulcan_from_mercury)) {
    StoreResult(slot, 3, SwissCalc(jd, SE_SUN, kSweFlagSpeed, xx, false), xx, zodiac_offset);
    StoreOpposite(slot, 2, 3);
  }
  if (last == 3) return;

  const int start = std::max(first == 21 ? 20 : first, 4);
  const int stop = std::min(last, 50);
  for (int p = start; p <= stop; ++p) {
    if (p == 21) {
      if (wanted(21)) StoreOpposite(slot, 21, 20);
      continue;
    }
    if (p == 4 && vulcan_from_mercury) continue;  // placed from Mercury below
    const bool needed_by_another = (p == 20 && wanted(21)) || (p == 5 && wanted(4) && vulcan_from_mercury);
    if (!wanted(p) && !needed_by_another) continue;
    int body = SwissBodyOfPoint(p, slot.TrueNode, options.TrueBlackMoon);
    if (body == kNoSwissBody) continue;
    // The hypothetical bodies of the elements file from the elements read once; the library
    // itself would read the file twice for each of them.
    if (flags == kSweFlagSpeed && body >= kFirstElementBody && body <= kLastElementBody &&
        !ElementBodiesFromLibrary() && ElementBodyPosition(jd, body, xx)) {
      StoreResult(slot, p, flags, xx, zodiac_offset);
      continue;
    }
    StoreResult(slot, p, SwissCalc(jd, body, flags, xx, UnaskedAsteroid(p, body)), xx, zodiac_offset);
  }

  if (first <= 4 && last >= 5 && vulcan_from_mercury && wanted(4)) {
    slot.RetroFlag[4] = slot.RetroFlag[5];
    slot.LongitudeSpeed[4] = slot.LongitudeSpeed[5];
    slot.LatitudeSpeed[4] = slot.LatitudeSpeed[5];
    if (slot.Longitude[5] < 0 || slot.Longitude[3] < 0) {
      MarkNotComputed(slot, 4);
    } else if (slot.Record.Coordinates == 2) {
      slot.Longitude[4] = slot.Longitude[5];
      slot.Latitude[4] = slot.Latitude[5];
    } else {
      double e = FMod(slot.Longitude[5] - slot.Longitude[3] + 180.0, 360.0) - 180.0;
      if (std::fabs(e) < 3.0) {
        slot.Longitude[4] = slot.Longitude[3];
        slot.Latitude[4] = slot.Latitude[3];
      } else {
        slot.Longitude[4] = FMod(slot.Longitude[5] - 3.0 * (e > 0 ? 1.0 : -1.0), 360.0);
        slot.Latitude[4] = slot.Latitude[5];
      }
    }
  }
}

BodyPosition CalcBodySwiss(double jd_et, double zodiac_offset, int coordinates, const std::string& number_text) {
  BodyPosition out;
  long n = 0;
  try {
    n = std::stol(number_text);
  } catch (...) {
    n = 0;
  }
  // A body number past the library's int range is no asteroid.
  if (n <= 0 || n > std::numeric_limits<int>::max() - SE_AST_OFFSET) return out;
  int body = 0;
  std::int16_t point = AsteroidPointNumber(static_cast<std::int32_t>(n));
  if (point != 0 && n != 5 && n != 10)
    body = SwissBodyOfPoint(point, false, false);
  else
    body = static_cast<int>(n) + SE_AST_OFFSET;
  double xx[6];
  int code = SwissCalc(jd_et, body, coordinates == 2 ? kSweFlagHelio : kSweFlagSpeed, xx, true);
  if (code < 0 || !std::isfinite(xx[0])) return out;
  out.Longitude = FMod(xx[0] + zodiac_offset, 360.0);
  out.Latitude = xx[1];
  out.Distance = xx[2];
  out.LongitudeSpeed = xx[3];
  out.LatitudeSpeed = xx[4];
  out.DistanceSpeed = xx[5];
  return out;
}

void CalcBodySwiss(double jd_et, double zodiac_offset, int coordinates, const std::vector<std::string>& texts,
                   int index, std::vector<BodyPosition>& records) {
  if (index < 1) return;
  if (records.size() < static_cast<std::size_t>(index) + 1) records.resize(index + 1);
  records[index] = BodyPosition{};
  if (static_cast<std::size_t>(index) >= texts.size()) return;
  records[index] = CalcBodySwiss(jd_et, zodiac_offset, coordinates, texts[index]);
}

void CalcNodesApsides(int point, int coordinates, double T, double zodiac_offset, double& asc_longitude,
                      double& desc_longitude, double& asc_speed, double& desc_speed, bool& done) {
  done = false;
  int body = kNoSwissBody;
  if ((point >= 5 && point <= 19) || (point >= 27 && point <= 35) || point == 49 || point == 50)
    body = SwissBodyOfPoint(point, false, false);
  if (body == kNoSwissBody) return;
  EnsureSwissEphPath();
  if (SwissEphState().MissingBodies.count(body)) return;
  double nasc[6] = {0}, ndsc[6] = {0}, peri[6] = {0}, aphe[6] = {0};
  char serr[AS_MAXCH] = {0};
  int code = swe::NodAps(JdOfCenturies(T), body, coordinates == 2 ? kSweFlagHelio : kSweFlagSpeed,
                         SE_NODBIT_MEAN | SE_NODBIT_OSCU_BAR, nasc, ndsc, peri, aphe, serr);
  if (SwissEphError(code, TrimNull(serr), true)) return;
  asc_longitude = FMod(nasc[0] + zodiac_offset, 360.0);
  desc_longitude = FMod(ndsc[0] + zodiac_offset, 360.0);
  asc_speed = nasc[3];
  desc_speed = ndsc[3];
  done = true;
}

void CalcTopocentric(ChartSlot& slot, double T, double zodiac_offset, double latitude, double longitude) {
  EnsureSwissEphPath();
  swe::SetTopo(-longitude, latitude, 0.0);
  double xx[6];
  int code = SwissCalc(JdOfCenturies(T), SE_MOON, kSweFlagTopo, xx, false);
  bool keep_retro = slot.RetroFlag[1];
  StoreResult(slot, 1, code, xx, zodiac_offset);
  slot.RetroFlag[1] = keep_retro;
}

void CalcSunLongDist(double T, double zodiac_offset, double& longitude, double& distance) {
  double xx[6];
  int code = SwissCalc(JdOfCenturies(T), SE_SUN, kSweFlagSpeed, xx, false);
  longitude = code >= 0 ? FMod(xx[0] + zodiac_offset, 360.0) : -1.0;
  distance = code >= 0 ? xx[2] : 0.0;
}

void CalcMoonLongLat(double T, double zodiac_offset, double& longitude, double& latitude) {
  double xx[6];
  int code = SwissCalc(JdOfCenturies(T), SE_MOON, kSweFlagSpeed, xx, false);
  longitude = code >= 0 ? FMod(xx[0] + zodiac_offset, 360.0) : -1.0;
  latitude = code >= 0 ? xx[1] : 0.0;
}

double GetDeltaT(double jd_ut) {
  EnsureSwissEphPath();
  return swe::DeltaT(jd_ut);
}

double ObliquityOfCenturies(double T, bool true_obliquity) {
  double xx[6];
  SwissCalc(JdOfCenturies(T), SE_ECL_NUT, 0, xx, false);
  return true_obliquity ? xx[0] : xx[1];
}

double GetObliquityAt(double jd_et) {
  double xx[6];
  SwissCalc(jd_et, SE_ECL_NUT, 0, xx, false);
  return CalcOptions().UseTrueObliquity ? xx[0] : xx[1];
}

std::string GetSwissBodyName(std::int32_t asteroid_number) {
  EnsureSwissEphPath();
  char name[AS_MAXCH] = {0};
  swe::GetPlanetName(asteroid_number + SE_AST_OFFSET, name);
  std::string s(name, strnlen(name, 20));
  if (s.rfind("? ", 0) == 0) s.erase(0, 2);
  return TrimNull(s.c_str());
}

bool SwissEphError(int code, const std::string& message, bool silent) {
  std::string text = TrimNull(message.c_str());
  if (code != -1 && text.empty()) return false;
  if (!silent && SwissEphState().ReportedMessages.insert(text).second) {
    ++SwissEphState().MessagesShown;
    ShowMessage(std::string(kFilesMissingText) + "\n\n" + text, kMbIconExclamation, "Halcyra");
  }
  return true;
}

}  // namespace hy
