/*
 * Searches a span of years for solar and lunar eclipses with the Swiss Ephemeris, turns each into
 * a fixed-size record and writes one file per kind. MakeEclipseFiles cuts the span into parts, and
 * each thread fills its own part through the Collect functions. The parts are then joined in time
 * order, missing Saros numbers are filled in across the whole span, and the files are written.
 * Date order matters throughout: the Saros lookup uses a binary search and the file header takes
 * its first and last day from the ends of the list.
 */
#include "halcyra/search/eclipse_file_writer.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/library_calls.h"
#include "halcyra/calc/swiss_eph.h"

namespace hy {

namespace {

constexpr double kEarthRadiusKm = 6378.137;
constexpr double kAstronomicalUnitKm = 149597870.7;

// Geocentric equatorial rectangular position in AU.
bool Equatorial(double jd_ut, int body, double xyz[3]) {
  char serr[AS_MAXCH];
  double xx[6] = {};
  if (swe::CalcUt(jd_ut, body, SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_XYZ, xx, serr) < 0) return false;
  for (int i = 0; i < 3; ++i) xyz[i] = xx[i];
  return true;
}

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Signed distance (Earth radii) between the line through `point` along `direction` (a unit
// vector) and the Earth's centre.
double AxisDistance(const double point[3], const double direction[3]) {
  // Taking away the component along the line leaves the line's point nearest the origin, which is
  // the Earth's centre in geocentric coordinates.
  const double t = Dot(point, direction);
  double p[3];
  for (int i = 0; i < 3; ++i) p[i] = point[i] - t * direction[i];
  const double distance = std::sqrt(Dot(p, p)) * kAstronomicalUnitKm / kEarthRadiusKm;
  // The third axis points to the celestial north pole, so its sign tells on which side of the
  // centre the line passes.
  return p[2] < 0 ? -distance : distance;
}

void SplitMaximum(double jd, std::int32_t& day, std::uint8_t& hour, std::uint8_t& minute) {
  // Julian days begin at noon, so half a day is taken off to count from midnight. Rounding to the
  // minute comes before splitting, so 23:59:40 carries over into the next day. JD 2451545.0 gives
  // day 2451544 at 12:00.
  const long long minutes = std::llround((jd - 0.5) * 1440.0);
  long long d = minutes / 1440;
  // Integer division rounds towards zero, but the day must be rounded down: minute -1 belongs to
  // day -1 at 23:59.
  if (minutes % 1440 < 0) --d;
  const long long in_day = minutes - d * 1440;
  day = static_cast<std::int32_t>(d);
  hour = static_cast<std::uint8_t>(in_day / 60);
  minute = static_cast<std::uint8_t>(in_day % 60);
}

std::int16_t SarosField(int series) {
  const int value = series * 10;
  // A series that does not fit the field becomes 0, which ExtendSarosSeries takes as having no
  // number.
  return value >= -32768 && value <= 32767 ? static_cast<std::int16_t>(value) : 0;
}

std::int16_t Minutes(double days) {
  // A phase that did not take place has no positive length and is stored as 0.
  if (days <= 0) return 0;
  return static_cast<std::int16_t>(std::lround(days * 1440.0));
}

template <typename Record, typename Convert>
bool Collect(int kind, double from_jd, double to_jd, std::vector<Record>& out, Convert convert) {
  double jd = from_jd;
  while (jd < to_jd) {
    EclipseRecord eclipse;
    int found = 0;
    if (!LibraryEclipseSearch(jd, kind, false, false, eclipse, found)) return false;
    // The end is excluded, so an eclipse exactly on the border of two parts is left to the later
    // part.
    if (eclipse.JulianDayUT >= to_jd) break;
    out.push_back(convert(eclipse));
    // Eclipses of one kind are at least a lunation apart.
    jd = eclipse.JulianDayUT + 1.0;
  }
  return true;
}

template <typename Record, typename Encode>
bool WriteFile(const std::string& path, const std::vector<Record>& records, int record_size, Encode encode,
               std::string& error) {
  // The data goes to a neighbouring file first, so a failed write leaves an existing eclipse file
  // as it was.
  const std::string temp = path + "~";
  {
    // The enclosing block closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + temp;
      return false;
    }
    EclipseFileHeader header;
    header.RecordCount = static_cast<std::int32_t>(records.size());
    if (!records.empty()) {
      // This relies on the records being in date order; with no records the header keeps its
      // default days.
      header.FirstDay = records.front().Day;
      header.LastDay = records.back().Day;
    }
    std::string bytes = EncodeEclipseHeader(header);
    bytes.resize(record_size, '\0');  // record n starts at byte record_size * n
    for (const Record& r : records) bytes += encode(r);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings a late write error, such as a full disk, into the stream state before the
    // old file is replaced.
    out.flush();
    if (!out) {
      error = "cannot write " + temp;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    return false;
  }
  return true;
}

// Whether the installed files (not the library's analytic fallback) give the Moon at jd.
bool EphemerisCovers(double jd) {
  char serr[AS_MAXCH];
  double xx[6];
  // The returned flags name the ephemeris really used, so a fallback shows up as a missing
  // SEFLG_SWIEPH bit even though the call succeeded.
  const int flags = swe::CalcUt(jd, SE_MOON, SEFLG_SWIEPH, xx, serr);
  return flags >= 0 && (flags & SEFLG_SWIEPH) != 0;
}

// The library numbers the Saros series of eclipses after about 2870 BC only. Earlier eclipses take
// theirs from the Saros-Inex lattice: an eclipse one saros (223 lunations) away belongs to the same
// series, one inex (358 lunations) later to the next series.
template <typename Record>
void ExtendSarosSeries(std::vector<Record>& records) {
  // All three are in days. Two days of tolerance is far less than the lunation between eclipses of
  // one kind, so a match cannot be confused with a neighbour.
  constexpr double kSaros = 6585.3213, kInex = 10571.9509, kTolerance = 2.0;
  std::vector<double> jds;
  std::vector<bool> known;
  std::deque<std::size_t> queue;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // This undoes SplitMaximum: the half day leads from midnight back to the Julian day's noon.
    jds.push_back(records[i].Day + 0.5 + records[i].Hour / 24.0 + records[i].Minute / 1440.0);
    // A separate flag is kept because a series worked out as 0 is also stored as 0; the field
    // alone could not tell that the record is done.
    known.push_back(records[i].SarosTimesTen != 0);
    if (known.back()) queue.push_back(i);
  }
  auto find = [&jds](double t) -> long {
    // Needs ascending moments. The first record not earlier than the tolerance window is the only
    // candidate looked at; -1 means that none lies inside it.
    auto it = std::lower_bound(jds.begin(), jds.end(), t - kTolerance);
    if (it != jds.end() && std::fabs(*it - t) < kTolerance) return static_cast<long>(it - jds.begin());
    return -1;
  };
  // The numbers spread outwards from the records that have one. Each record enters the queue at
  // most once, so the loop ends; records that no chain of links reaches keep 0.
  while (!queue.empty()) {
    const std::size_t i = queue.front();
    queue.pop_front();
    const int series = records[i].SarosTimesTen / 10;
    const struct {
      double offset;
      int step;
    } links[] = {{kSaros, 0}, {-kSaros, 0}, {kInex, 1}, {-kInex, -1}};
    for (const auto& link : links) {
      // From an eclipse of series 5, the one an inex later gets 6 and the one an inex earlier 4,
      // while a saros either way gives 5 again.
      const long k = find(jds[i] + link.offset);
      if (k < 0 || known[k]) continue;
      records[k].SarosTimesTen = SarosField(series + link.step);
      known[k] = true;
      queue.push_back(static_cast<std::size_t>(k));
    }
  }
}

// The library gives no umbral magnitude (0) for a penumbral eclipse; the published tables give the
// negative one. The umbra's radius is the penumbra's less the Sun's apparent diameter (Danjon's
// rule), so in Moon diameters the umbral magnitude is the penumbral one less that ratio.
double PenumbralUmbralMagnitude(const EclipseRecord& e) {
  char serr[AS_MAXCH];
  double sun[20] = {}, moon[20] = {};
  if (swe::PhenoUt(e.JulianDayUT, SE_SUN, SEFLG_SWIEPH, sun, serr) < 0 ||
      swe::PhenoUt(e.JulianDayUT, SE_MOON, SEFLG_SWIEPH, moon, serr) < 0 || moon[3] <= 0)
    return 0;
  // attr[3] is the apparent diameter: the ratio of diameters is that of semi-diameters.
  return e.PenumbralMagnitude - sun[3] / moon[3];
}

}  // namespace

double SolarEclipseGamma(double jd_ut) {
  double sun[3], moon[3];
  if (!Equatorial(jd_ut, SE_SUN, sun) || !Equatorial(jd_ut, SE_MOON, moon)) return 0;
  double axis[3];
  // The shadow's axis runs from the Sun through the Moon; it is brought to unit length because
  // AxisDistance requires that.
  for (int i = 0; i < 3; ++i) axis[i] = moon[i] - sun[i];
  const double length = std::sqrt(Dot(axis, axis));
  for (double& v : axis) v /= length;
  return AxisDistance(moon, axis);
}

double LunarEclipseGamma(double jd_ut) {
  double sun[3], moon[3];
  if (!Equatorial(jd_ut, SE_SUN, sun) || !Equatorial(jd_ut, SE_MOON, moon)) return 0;
  const double length = std::sqrt(Dot(sun, sun));
  double axis[3];
  // The Earth's shadow points away from the Sun, so its axis is the Sun's direction reversed.
  for (int i = 0; i < 3; ++i) axis[i] = -sun[i] / length;
  // Measured from the Moon: the axis through the Earth's centre, seen as the Moon's offset.
  const double t = Dot(moon, axis);
  double p[3];
  // What remains is the Moon's offset at right angles to the axis, so a positive result means that
  // the Moon passes north of it.
  for (int i = 0; i < 3; ++i) p[i] = moon[i] - t * axis[i];
  const double distance = std::sqrt(Dot(p, p)) * kAstronomicalUnitKm / kEarthRadiusKm;
  return p[2] < 0 ? -distance : distance;
}

int CentralEclipseDuration(const EclipseRecord& eclipse) {
  if (eclipse.Type < 1 || eclipse.Type > 3) return 0;
  char serr[AS_MAXCH];
  double geopos[3] = {eclipse.GreatestLongitude, eclipse.GreatestLatitude, 0};
  double tret[10] = {}, attr[20] = {};
  // The local search starts half a day early so that it meets this same eclipse at the place of
  // greatest eclipse.
  const int flags = swe::SolEclipseWhenLoc(eclipse.JulianDayUT - 0.5, SEFLG_SWIEPH, geopos, tret, attr, 0, serr);
  // A maximum more than half a day away belongs to another eclipse, one that this place sees
  // later.
  if (flags <= 0 || std::fabs(tret[0] - eclipse.JulianDayUT) > 0.5) return 0;
  // Entries 2 and 3 are the second and third contacts, between which the eclipse is total or
  // annular; without both there is no duration.
  if (tret[2] <= 0 || tret[3] <= tret[2]) return 0;
  return static_cast<int>(std::lround((tret[3] - tret[2]) * 86400.0));
}

SolarEclipseRecord SolarRecordFromLibrary(const EclipseRecord& e) {
  SolarEclipseRecord r;
  SplitMaximum(e.JulianDayUT, r.Day, r.Hour, r.Minute);
  r.TypeCode = static_cast<std::uint8_t>(e.Type);
  r.SarosTimesTen = SarosField(e.SarosSeries);
  // Gamma and the duration use the unrounded maximum, not the minute stored in the record.
  r.Gamma = static_cast<float>(SolarEclipseGamma(e.JulianDayUT));
  r.Magnitude = static_cast<float>(e.Magnitude);
  r.Duration = static_cast<std::int16_t>(CentralEclipseDuration(e));
  return r;
}

LunarEclipseRecord LunarRecordFromLibrary(const EclipseRecord& e) {
  LunarEclipseRecord r;
  SplitMaximum(e.JulianDayUT, r.Day, r.Hour, r.Minute);
  r.TypeCode = static_cast<std::uint8_t>(e.Type);
  r.SarosTimesTen = SarosField(e.SarosSeries);
  r.Gamma = static_cast<float>(LunarEclipseGamma(e.JulianDayUT));
  r.PenumbralMagnitude = static_cast<float>(e.PenumbralMagnitude);
  r.UmbralMagnitude = static_cast<float>(e.Type == 0 && e.UmbralMagnitude <= 0 ? PenumbralUmbralMagnitude(e)
                                                                                 : e.UmbralMagnitude);
  // The library's contacts: [2], [3] the partial phase, [4], [5] totality.
  if (e.Type >= 1) r.SemiDurationPartial = Minutes((e.Contacts[3] - e.Contacts[2]) / 2);
  if (e.Type == 2) r.SemiDurationTotal = Minutes((e.Contacts[5] - e.Contacts[4]) / 2);
  return r;
}

bool CollectSolarEclipses(double from_jd, double to_jd, std::vector<SolarEclipseRecord>& out) {
  return Collect(kSolarEclipseKind, from_jd, to_jd, out, SolarRecordFromLibrary);
}

bool CollectLunarEclipses(double from_jd, double to_jd, std::vector<LunarEclipseRecord>& out) {
  return Collect(kLunarEclipseKind, from_jd, to_jd, out, LunarRecordFromLibrary);
}

bool WriteSolarEclipseFile(const std::string& path, const std::vector<SolarEclipseRecord>& records,
                           std::string& error) {
  return WriteFile(path, records, kSolarEclipseRecordSize, EncodeSolarEclipseRecord, error);
}

bool WriteLunarEclipseFile(const std::string& path, const std::vector<LunarEclipseRecord>& records,
                           std::string& error) {
  return WriteFile(path, records, kLunarEclipseRecordSize, EncodeLunarEclipseRecord, error);
}

bool MakeEclipseFiles(const std::string& folder, int first_year, int last_year, int threads, std::string& error) {
  if (threads < 1) threads = 1;
  const std::string ephemeris = CalcOptions().SwissEphemPath;
  swe::SetEphePath(ephemeris.c_str());
  EnsureSwissEphPath();
  double from = swe::JulDay(first_year, 1, 1, 0, SE_GREG_CAL);
  // The end is 1 January of the year after the last, which the search excludes, so the last year
  // is covered in full.
  double to = swe::JulDay(last_year + 1, 1, 1, 0, SE_GREG_CAL);
  // Both ends are tried before the long search, because the library would otherwise go on with its
  // less exact fallback.
  if (!EphemerisCovers(from) || !EphemerisCovers(to)) {
    error = "the ephemeris files in " + ephemeris + " do not cover the years " + std::to_string(first_year) +
            " to " + std::to_string(last_year);
    return false;
  }
  struct Part {
    double from = 0, to = 0;
    std::vector<SolarEclipseRecord> solar;
    std::vector<LunarEclipseRecord> lunar;
    bool ok = false;
  };
  std::vector<Part> parts(threads);
  const double span = (to - from) / threads;
  for (int i = 0; i < threads; ++i) {
    parts[i].from = from + span * i;
    // The last part ends at `to` itself, so rounding in the multiplication cannot shift the end of
    // the span.
    parts[i].to = i + 1 == threads ? to : from + span * (i + 1);
  }
  auto work = [&ephemeris](Part& part) {
    // The library keeps its state per thread: each worker opens the ephemeris itself.
    swe::SetEphePath(ephemeris.c_str());
    part.ok = CollectSolarEclipses(part.from, part.to, part.solar) && CollectLunarEclipses(part.from, part.to, part.lunar);
    swe::Close();
  };
  std::vector<std::thread> workers;
  // Each worker writes only to its own part, and the vector is not resized while they run. The
  // calling thread takes part 0 itself.
  for (int i = 1; i < threads; ++i) workers.emplace_back(work, std::ref(parts[i]));
  work(parts[0]);
  for (auto& w : workers) w.join();
  // The calling thread's own share of the work closed the library, so its path is set again.
  swe::SetEphePath(ephemeris.c_str());

  std::vector<SolarEclipseRecord> solar;
  std::vector<LunarEclipseRecord> lunar;
  for (const Part& part : parts) {
    if (!part.ok) {
      error = "the library's eclipse search failed";
      return false;
    }
    solar.insert(solar.end(), part.solar.begin(), part.solar.end());
    lunar.insert(lunar.end(), part.lunar.begin(), part.lunar.end());
  }
  // This must follow the joining: the links reach about 18 and 29 years away and so cross the
  // borders between parts.
  ExtendSarosSeries(solar);
  ExtendSarosSeries(lunar);
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  // The lunar file is written only after the solar one succeeded; if the lunar one then fails, the
  // new solar file is already in place.
  return WriteSolarEclipseFile(base + kSolarEclipseFileName, solar, error) &&
         WriteLunarEclipseFile(base + kLunarEclipseFileName, lunar, error);
}

}  // namespace hy
