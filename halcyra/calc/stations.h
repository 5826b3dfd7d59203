#pragma once
// Stations of the bodies: the shipped station files (one per body and century, 16-byte records of
// Julian day and signed longitude), the stepping search used where no file covers a moment, the
// station data of a chart's points and the stationary test of the reports.
#include <functional>
#include <string>

namespace hy {

struct ChartSlot;
struct StationRecord;

// ---- Station files ----

// The folder of the station files; empty (the default) means the program data folder.
std::string& StationFolderOverride();
// Full path of the station file of a century (Int(T) + 19) and point.
std::string StationFileName(int century, int point);
// The last station strictly before jd and the first at or after it; Julian days 0 when not found.
// Longitudes in the given zodiac, in [0, 360).
void FindStationInFile(int point, int zodiac, double jd, double& before_jd, double& after_jd, double& before_lon,
                       double& after_lon);
// A window of 6 or 12 stations around jd (lons/jds indexed 1..12, signed longitudes as stored) and
// the range first..last of the stations between which the body passes over `L`. first = last = 0:
// no file, or the file does not bracket jd.
void ReadStationFile(double jd, int point, double L, double lons[13], double jds[13], int& first, int& last);
double InterpolateThreePoint(double y1, double y2, double y3, double n);

// Writes one station file: records in the order given.
bool WriteStationFile(const std::string& path, const double* jds, const double* signed_lons, int count);

// ---- Planetary stations ----

struct StationSettings {
  int Method = 0;  // 0 time, 1 longitude, 2 fixed speed, 3 fraction of average speed
  double TimeOrbDays = 1.0;
  double AngleOrbDegs = 0.033334;
  double MinAbsDailyRate = 0.016667;
  double RatioOfAvgSpeed = 0.03;
};
StationSettings& StationOptions();
// Applies the bounds of reading the settings file.
void LimitStationSettings(StationSettings& settings);

bool PointHasStations(const ChartSlot& slot, int point);
void AverageDailyMotion(const ChartSlot& slot, int point, double& result);
// The nearest station of `point` from jd in `direction` (-1 or 1); station_jd 0 when not found.
void FindStationByStepping(int point, bool true_node, int zodiac, double jd, int direction, double& station_jd,
                           double& station_lon);
void FindStationsAround(int point, bool true_node, int zodiac, double jd, double& before_jd, double& after_jd,
                        double& before_lon, double& after_lon);
void FindStationNear(ChartSlot& slot, int point, StationRecord& record, bool compute_average);
bool StationProximity(ChartSlot& slot, int point, int& which, double& days);
bool StationProximity(int slot, int point, int& which, double& days);
std::string StationText(const StationSettings& settings);

// The report engine's duration words; a default is built in.
void SetDurationTextFunction(std::function<std::string(double days, int flag)> function);
std::string DurationText(double days, int flag);

}  // namespace hy
