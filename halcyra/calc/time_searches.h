#pragma once
// Root finders in time: returns of a body to a longitude, a body or a lunar phase reaching a
// target, the trial moments of the prenatal epoch and the clock time of an Ascendant. Julian days
// are in ephemeris time unless said otherwise. Every search is bounded and says when it failed.
#include <functional>
#include <vector>

namespace hy {

// Set by the Cancel buttons of progress windows; cleared by the code that starts a long task.
bool& CancelRequested();
// Lets the user interface run once per search step (the main window registers it); unset: nothing.
void SetSearchYield(std::function<void()> yield);
void SearchYield();

// Orbital period in days of a chart point, 0 for points without one.
double OrbitalPeriodOfPoint(int point);
// Positional uncertainty of the ephemeris in arc seconds.
float EphemerisTolerance(int point, int year);

// Every crossing of `target` by `point` within the point's window around `start_jd`, in time
// order in times[1..count] (times is grown to hold them; times[0] is unused).
void ScanReturnWindow(double start_jd, int point, double target, int slot, int& count, std::vector<double>& times,
                      bool precession, double latitude, double longitude);
// Works `jd` towards the return; `difference` is the signed distance to the target on entry and
// on return. Tolerance in arc seconds (0 means 0.1).
void RefineReturnTime(int slot, int point, double& jd, double& difference, double period, double speed,
                      double target, double tolerance, bool precession, bool& failed);

// The Julian day at which `point` reaches `target` going forward (direction 1) or backward (-1);
// with `half` opposite points count alike. slot -1: a temporary slot in the default zodiac.
// False when the search did not converge (result_jd then holds the last estimate).
bool SearchPointLongitudeTime(int point, double start_jd, double target, int direction, double unused, bool half,
                              double latitude, double longitude, double& result_jd, int slot);
// The same search in a temporary slot of the given zodiac and node kind: for a target measured in a
// chart's own zodiac, which need not be the program's default one.
bool SearchPointLongitudeTimeInZodiac(int point, double start_jd, double target, int direction, bool half,
                                      double latitude, double longitude, int zodiac, bool true_node, double& result_jd);

// The next (or, backward, the previous) moment at which the Moon-Sun elongation equals `target`.
// `elongation` below 0 is computed at the start. Longitudes and latitudes are tropical.
bool SearchLunarPhase(double start_jd, double latitude, double longitude, double elongation, double target,
                      bool backward, double unused1, double unused2, bool half, double& result_jd,
                      double& moon_longitude, double& moon_latitude, double& sun_longitude, double& sun_latitude);
bool FindLunarPhase(double start_jd, double latitude, double longitude, double elongation, double target,
                    bool backward, double unused1, double unused2, bool half, double& result_jd,
                    double& moon_longitude, double& sun_longitude);

// The moment at which `moving` stands on `reference` + `offset` of a chart cast for that moment.
void CalcEpochTrialPositions(int moving, double start_jd, int reference, double offset, int direction, bool half,
                             double unused, double latitude, double longitude, float zone_hours, double& result_jd,
                             bool& failed);

// The Midheaven and local clock time, on the local date of `jd`, at which the Ascendant equals
// `target_asc`. The clock time always lies within that date.
void SearchAngleTime(double target_asc, double longitude, double latitude, double& jd, double& midheaven,
                     double zodiac_offset, float zone_hours, int& day, int& month, int& year, float& clock_hours,
                     bool& failed);

}  // namespace hy
