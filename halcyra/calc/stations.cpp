#include "halcyra/calc/stations.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

#include "halcyra/calc/angle_math.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"

namespace hy {

using calc_math::FMod;
using calc_math::Norm360;
using calc_math::SignedMod;

namespace {

constexpr double kHalfSecond = 5.787037037037037e-06;
constexpr double kOneSecond = 1.1574074074074073e-05;
// The coarse search meets a station well within this many steps for every body with stations.
constexpr int kMaxCoarseSteps = 20000;

std::function<std::string(double, int)>& DurationFunction() {
  static std::function<std::string(double, int)> function;
  return function;
}

// A station file opened for reading records 1..count.
class StationFile {
 public:
  explicit StationFile(const std::string& path) : path_(path), in_(path, std::ios::binary) {
    if (!in_) return;
    in_.seekg(0, std::ios::end);
    count_ = static_cast<long>(in_.tellg()) / 16;
  }
  bool ok() const { return static_cast<bool>(in_) || count_ > 0; }
  long count() const { return count_; }
  bool Read(long record, double& jd, double& lon) {
    if (record < 1 || record > count_) return false;
    in_.clear();
    in_.seekg((record - 1) * 16);
    unsigned char b[16];
    if (!in_.read(reinterpret_cast<char*>(b), 16)) return false;
    jd = Decode(b);
    lon = Decode(b + 8);
    // A record that is no moment of the file's range and no longitude is damage: the search then
    // steps instead, as where no file covers the moment.
    if (!std::isfinite(jd) || !std::isfinite(lon) || std::fabs(jd) > 1e8 || std::fabs(lon) > 360.0) {
      ReportDamage(record);
      return false;
    }
    return true;
  }

 private:
  static double Decode(const unsigned char* p) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  void ReportDamage(long record) const {
    static std::set<std::string> reported;  // one message a file and run
    if (!reported.insert(path_).second) return;
    ShowMessage("The station file " + path_ + " is damaged: record " + std::to_string(record) +
                    " holds no date and longitude.",
                kMbIconExclamation, "Station File Error");
  }
  std::string path_;
  std::ifstream in_;
  long count_ = 0;
};

struct Located {
  std::string path;
  double frac = 0;
  long estimate = 0;  // N
};
bool LocateStationFile(double jd, int point, Located& out) {
  const double T = JulianCenturies1900(jd);
  const double whole = std::floor(T);
  out.frac = T - whole;
  out.path = StationFileName(static_cast<int>(whole) + 19, point);
  return FileExists(out.path);
}

int Sign(double x) { return (x > 0) - (x < 0); }

}  // namespace

std::string& StationFolderOverride() {
  static std::string folder;
  return folder;
}

std::string StationFileName(int century, int point) {
  std::string folder = StationFolderOverride().empty() ? FolderPath(kFolderProgram) : StationFolderOverride();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", std::abs(century));
  const std::string name = PointAbbreviation(point) + digits + (century < 0 ? "BC" : "AD") + ".STA";
#ifdef HY_BUILT_STATION_DIR
  // A run from the build tree finds the files the build generated.
  if (StationFolderOverride().empty() && !FileExists(folder + name) && FileExists(HY_BUILT_STATION_DIR + name))
    return HY_BUILT_STATION_DIR + name;
#endif
  return folder + name;
}

bool WriteStationFile(const std::string& path, const double* jds, const double* lons, int count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  auto put = [&out](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(bits >> (8 * i));
    out.write(reinterpret_cast<const char*>(b), 8);
  };
  for (int i = 0; i < count; ++i) {
    put(jds[i]);
    put(lons[i]);
  }
  return static_cast<bool>(out);
}

void FindStationInFile(int point, int zodiac, double jd, double& before_jd, double& after_jd, double& before_lon,
                       double& after_lon) {
  before_jd = 0;
  after_jd = 0;
  Located loc;
  if (!LocateStationFile(jd, point, loc)) return;
  StationFile file(loc.path);
  if (!file.ok()) return;
  const long n = file.count() - 12;
  long r = static_cast<long>(std::floor(n * loc.frac)) + 7;
  for (int i = 0; i < 21; ++i) {
    double sjd = 0, slon = 0;
    if (!file.Read(r, sjd, slon)) break;
    const double lon = Norm360(std::fabs(slon) + CalcZodiacOffset(zodiac, sjd, false));
    const bool before = jd - sjd > 0;
    if (before) {
      before_jd = sjd;
      before_lon = lon;
    } else {
      after_jd = sjd;
      after_lon = lon;
    }
    if (before_jd != 0 && after_jd != 0) break;
    r += before ? 1 : -1;
  }
}

void ReadStationFile(double jd, int point, double L, double lons[13], double jds[13], int& first, int& last) {
  first = 0;
  last = 0;
  Located loc;
  if (!LocateStationFile(jd, point, loc)) return;
  StationFile file(loc.path);
  if (!file.ok()) return;
  const long n = file.count() - 12;
  const bool six = point == 5 || point == 6 || point == 7 || (point >= 14 && point <= 19);
  const int h = six ? 3 : 6;
  const double orb = point == 5 ? 100.0 : 200.0;
  long r = static_cast<long>(std::floor(n * loc.frac)) + h;
  // Walk to the station that precedes jd; a file that does not bracket jd gives nothing.
  bool found = false;
  for (long steps = 0; steps <= file.count(); ++steps) {
    double j1 = 0, l1 = 0, j2 = 0, l2 = 0;
    if (!file.Read(r, j1, l1) || !file.Read(r + 1, j2, l2)) return;
    if (j1 < jd && j2 >= jd) {
      found = true;
      break;
    }
    r += j1 < jd ? 1 : -1;
  }
  if (!found) return;
  double wl[13] = {}, wj[13] = {};
  const int size = six ? 6 : 12;
  for (int i = 1; i <= size; ++i) {
    const long k = six ? r - 3 + i : r - 6 + i;
    if (!file.Read(k, wj[i], wl[i])) return;  // too near the file's end: nothing rather than a partial window
  }
  for (int i = 1; i <= size; ++i) {
    lons[i] = wl[i];
    jds[i] = wj[i];
  }
  if (!six) {
    for (int i = 1; i <= 12; ++i) {
      const double d = FMod(std::fabs(lons[i]) - L, 360.0);
      if (first == 0) {
        if (d < 180) first = i - 1;
        last = i;
      }
      if (d > 180) last = i + 1;
    }
  } else {
    first = 3;
    last = 4;
    if (lons[3] < 0) {
      first = 2;
      last = 5;
    } else if (static_cast<float>(jd - jds[2]) < orb) {
      if (FMod(std::fabs(lons[2]) - L, 360.0) < 180) {
        first = 1;
        last = 4;
      }
    } else if (static_cast<float>(jds[5] - jd) < orb) {
      if (FMod(std::fabs(lons[5]) - L, 360.0) > 180) {
        first = 3;
        last = 6;
      }
    }
  }
}

double InterpolateThreePoint(double y1, double y2, double y3, double n) {
  const double a = y2 - y1, b = y3 - y2, c = b - a;
  return y2 + n / 2.0 * (a + b + n * c);
}

StationSettings& StationOptions() {
  static StationSettings settings;
  return settings;
}

void LimitStationSettings(StationSettings& s) {
  if (s.Method < 0 || s.Method > 3) s.Method = 0;
  s.TimeOrbDays = std::min(s.TimeOrbDays, 30.0);
  s.AngleOrbDegs = std::min(s.AngleOrbDegs, 10.0);
  s.MinAbsDailyRate = std::min(s.MinAbsDailyRate, 5.0);
  s.RatioOfAvgSpeed = std::min(s.RatioOfAvgSpeed, 1.0);
}

bool PointHasStations(const ChartSlot& slot, int point) {
  if ((point >= 4 && point <= 19) || (point >= 27 && point <= 35) || point == 49 || point == 50) return true;
  if (point == 20 || point == 21) return slot.TrueNode;
  return false;
}

void AverageDailyMotion(const ChartSlot& slot, int point, double& result) {
  if (point == 1) result = 360.0 / 27.32158648147;
  else if (point >= 2 && point <= 6) result = 360.0 / 365.24219907;
  else if (point == 20 || point == 21) result = -360.0 / 6793.504902702001;
  else if (point >= 22 && point <= 26) result = 360.985647366;
  else if (point == 36) result = 360.0 / 3231.45;
  else if (point == 48) result = 360.0 / 2556.75;
  else if (OrbitalPeriodOfPoint(point) > 0) result = 360.0 / OrbitalPeriodOfPoint(point);
  else {
    int temp = AllocTempChartSlot();
    ChartSlot& t = ChartTable(temp);
    t.Record.Coordinates = 2;
    CalcPlanetPositions(t, point, point, slot.Centuries, slot.ZodiacOffset);
    result = t.LongitudeSpeed[point];
    FreeTempChartSlot(temp);
  }
}

void FindStationByStepping(int point, bool true_node, int zodiac, double jd, int direction, double& station_jd,
                           double& station_lon) {
  int temp = AllocTempChartSlot();
  ChartSlot& t = ChartTable(temp);
  t.Record.Coordinates = 1;
  t.Record.Zodiac = static_cast<std::uint8_t>(zodiac);
  t.TrueNode = true_node;
  auto speed_at = [&](double x) {
    CalcPlanetPositions(t, point, point, JulianCenturies1900(x), CalcZodiacOffset(zodiac, x, true_node));
    return t.LongitudeSpeed[point];
  };
  station_jd = 0;
  const double s0 = speed_at(jd);
  const double step = (point == 20 || point == 21) ? 0.5 : (point <= 7 ? 7.0 : 30.0);
  const double dt = (direction < 0 ? -1.0 : 1.0) * step;
  double x = jd, previous = jd;
  bool bracketed = false;
  for (int i = 0; i < kMaxCoarseSteps; ++i) {
    previous = x;
    x += dt;
    const double s = speed_at(x);
    if (s0 == 0 && s == 0) break;
    if (Sign(s) != Sign(s0)) {
      bracketed = true;
      break;
    }
  }
  if (bracketed) {
    double a = previous, b = x;
    for (int halving = 1; halving <= 41; ++halving) {
      const double m = (a + b) / 2.0;
      if (Sign(speed_at(m)) != Sign(s0)) b = m;
      else a = m;
      if (std::fabs(b - a) < kHalfSecond) {
        station_jd = (a + b) / 2.0 + kOneSecond;
        break;
      }
    }
  }
  station_lon = t.Longitude[point];
  FreeTempChartSlot(temp);
}

void FindStationsAround(int point, bool true_node, int zodiac, double jd, double& before_jd, double& after_jd,
                        double& before_lon, double& after_lon) {
  FindStationByStepping(point, true_node, zodiac, jd, -1, before_jd, before_lon);
  FindStationByStepping(point, true_node, zodiac, jd, 1, after_jd, after_lon);
}

void FindStationNear(ChartSlot& slot, int point, StationRecord& record, bool compute_average) {
  if (point == 4 || !IsValidPointNumber(point)) return;
  if (compute_average && !(record.Flags & 4)) {
    AverageDailyMotion(slot, point, record.AverageMotion);
    record.Flags |= 4;
  }
  if (!(record.Flags & 1)) {
    record.HasStations = PointHasStations(slot, point);
    record.Flags |= 1;
  }
  if (!record.HasStations) return;
  if (!(record.Flags & 2)) {
    double bj = 0, aj = 0, bl = 0, al = 0;
    FindStationInFile(point, slot.Record.Zodiac, slot.JulianDayET, bj, aj, bl, al);
    if (bj != 0 && aj != 0) {
      record.BeforeJD = bj;
      record.AfterJD = aj;
      record.BeforeLon = bl;
      record.AfterLon = al;
    } else {
      FindStationsAround(point, slot.TrueNode, slot.Record.Zodiac, slot.JulianDayET, record.BeforeJD,
                         record.AfterJD, record.BeforeLon, record.AfterLon);
    }
    record.Flags |= 2;
  }
  if (point == 20 || point == 21) {
    StationRecord& other = slot.StationData[point == 20 ? 21 : 20];
    other.BeforeLon = FMod(record.BeforeLon + 180.0, 360.0);
    other.AfterLon = FMod(record.AfterLon + 180.0, 360.0);
  }
}

bool StationProximity(int slot, int point, int& which, double& days) {
  return StationProximity(ChartTable(slot), point, which, days);
}

bool StationProximity(ChartSlot& slot, int point, int& which, double& days) {
  if (point == 4 || !IsValidPointNumber(point) || slot.Record.Coordinates == 2) return false;
  StationRecord& record = slot.StationData[point];
  FindStationNear(slot, point, record, true);
  if (!record.HasStations) return false;
  const StationSettings& s = StationOptions();
  const double jd = slot.JulianDayET;
  bool near = false;
  switch (s.Method) {
    case 0:
      near = std::fabs(jd - record.BeforeJD) <= s.TimeOrbDays || std::fabs(jd - record.AfterJD) <= s.TimeOrbDays;
      break;
    case 1: {
      const double lon = slot.Longitude[point];
      near = std::fabs(SignedMod(lon - record.BeforeLon, 360.0)) <= s.AngleOrbDegs ||
             std::fabs(SignedMod(lon - record.AfterLon, 360.0)) <= s.AngleOrbDegs;
      break;
    }
    case 2:
      near = std::fabs(slot.LongitudeSpeed[point]) < s.MinAbsDailyRate;
      break;
    case 3:
      near = std::fabs(record.AverageMotion) > 0 &&
             std::fabs(s.RatioOfAvgSpeed * record.AverageMotion) > std::fabs(slot.LongitudeSpeed[point]);
      break;
    default:
      break;
  }
  if (near) {
    const double mid = (record.BeforeJD + record.AfterJD) / 2.0;
    which = jd - mid < 0 ? 0 : 1;
    days = (which == 0 ? record.BeforeJD : record.AfterJD) - jd;
  }
  return near;
}

void SetDurationTextFunction(std::function<std::string(double, int)> function) {
  DurationFunction() = std::move(function);
}

std::string DurationText(double days, int flag) {
  if (DurationFunction()) return DurationFunction()(days, flag);
  double seconds_total = std::floor(std::fabs(days) * 86400.0 + 1e-6);
  if (seconds_total < 60) return std::to_string(static_cast<long>(seconds_total)) + " seconds";
  const long total = static_cast<long>(seconds_total);
  const long d = total / 86400, h = (total % 86400) / 3600, m = (total % 3600) / 60, sec = total % 60;
  std::string text;
  auto add = [&text](long value, const char* unit) {
    if (value == 0) return;
    if (!text.empty()) text += ' ';
    text += std::to_string(value) + ' ' + unit + (value == 1 ? "" : "s");
  };
  add(d, "day");
  add(h, "hour");
  add(m, "minute");
  add(sec, "second");
  return text;
}

std::string StationText(const StationSettings& s) {
  switch (s.Method) {
    case 0:
      return "+/- " + DurationText(s.TimeOrbDays + kOneSecond, 0) + " of station";
    case 1:
      return "+/- " + FormatPosition(s.AngleOrbDegs + 0.00001, 0, 1, true, false, false, false, false, true) +
             " of station";
    case 2:
      return "Speed less than " + FormatSignedDMS(s.MinAbsDailyRate + 0.00001);
    case 3: {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f%%", (s.RatioOfAvgSpeed + 0.00001) * 100.0);
      return std::string("Speed less than ") + text + " of average speed";
    }
    default:
      return "";
  }
}

}  // namespace hy
