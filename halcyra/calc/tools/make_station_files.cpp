// Writes the station files the program ships: for each body and century, every station of the
// century with at least seven more on either side, found with the engine's own stepping search.
// Usage: make_station_files OUTPUT_FOLDER FIRST_CENTURY LAST_CENTURY POINT...
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/planet_positions.h"
#include "halcyra/calc/stations.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"

namespace {

constexpr int kMargin = 7;
constexpr double kCenturyStart = 2415020.0;
// A search resumes this far past the station it found. A slow body stands nearly still for weeks
// around a station, so a search resumed seconds later finds the same station again a few seconds
// on; no body has two stations within days of each other.
constexpr double kResumeDays = 1.0;

double SpeedAfter(int point, double jd) {
  auto slot = std::make_unique<hy::ChartSlot>();
  slot->Record.Coordinates = 1;
  hy::CalcPlanetPositions(*slot, point, point, hy::JulianCenturies1900(jd), 0.0);
  return slot->LongitudeSpeed[point];
}

bool WriteCentury(const std::string& folder, int century, int point) {
  const double start = kCenturyStart + (century - 19) * 36525.0;
  const double end = start + 36525.0;
  std::vector<double> jds, lons;
  // Back from the century's start for the leading margin.
  std::vector<double> lead_jd, lead_lon;
  double x = start;
  for (int i = 0; i < kMargin; ++i) {
    double sjd = 0, slon = 0;
    hy::FindStationByStepping(point, false, 1, x, -1, sjd, slon);
    if (sjd == 0) return false;
    lead_jd.insert(lead_jd.begin(), sjd);
    lead_lon.insert(lead_lon.begin(), slon);
    x = sjd - kResumeDays;
  }
  jds = lead_jd;
  lons = lead_lon;
  x = start;
  int after_end = 0;
  while (after_end < kMargin) {
    double sjd = 0, slon = 0;
    hy::FindStationByStepping(point, false, 1, x, 1, sjd, slon);
    if (sjd == 0) return false;
    jds.push_back(sjd);
    lons.push_back(slon);
    if (sjd >= end) ++after_end;
    x = sjd + kResumeDays;
  }
  // Negative where the body turns retrograde.
  for (std::size_t i = 0; i < jds.size(); ++i) {
    if (SpeedAfter(point, jds[i] + 0.01) < 0) lons[i] = -lons[i];
  }
  const std::string path = hy::StationFileName(century, point);
  return hy::WriteStationFile(path, jds.data(), lons.data(), static_cast<int>(jds.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER FIRST_CENTURY LAST_CENTURY POINT...\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  hy::StationFolderOverride() = folder;
  const char* ephe = std::getenv("SE_EPHE_PATH");
  hy::CalcOptions().SwissEphemPath = ephe ? ephe : "/usr/share/libswe/ephe";
  const int first = std::atoi(argv[2]);
  const int last = std::atoi(argv[3]);
  int failures = 0;
  for (int a = 4; a < argc; ++a) {
    const int point = std::atoi(argv[a]);
    for (int c = first; c <= last; ++c) {
      if (!WriteCentury(folder, c, point)) {
        std::fprintf(stderr, "stations of point %d, century %d could not be found\n", point, c);
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
