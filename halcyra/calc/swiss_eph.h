#pragma once
// The program's one contact with the Swiss Ephemeris: the ephemeris folder, body numbers of the
// chart points, the bodies of a chart slot, and single-purpose calls (one asteroid, nodes and
// apsides, the topocentric Moon, Delta T, obliquity, names).
//
// Failures never stop a pass: a body the library cannot compute is left "not computed"
// (Longitude -1) and every other body is still computed. A missing file is reported once per run,
// naming the file and the folder it belongs in; a fall-back to the library's analytic theory
// (files missing for the date) is reported once per run the same way.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace hy {

struct ChartSlot;

// Six values in the order of the library's result; Longitude includes the zodiac offset and is
// -1 when the position could not be computed.
struct BodyPosition {
  double Longitude = -1.0;
  double Latitude = 0.0;
  double Distance = 0.0;
  double LongitudeSpeed = 0.0;
  double LatitudeSpeed = 0.0;
  double DistanceSpeed = 0.0;
};

constexpr int kNoSwissBody = -1000;
// Library flag words.
constexpr int kSweFlagSpeed = 256;
constexpr int kSweFlagHelio = 264;
constexpr int kSweFlagTopo = 33024;
// Added to the flags above: positions without the gravitational deflection of light.
constexpr int kSweFlagNoDeflection = 512;

// What the run has reported and met so far.
struct SwissEphRunState {
  bool PathSet = false;
  std::string Path;                         // folder given to the library, no trailing separator
  std::set<std::string> ReportedFiles;      // missing files already named in a message
  std::set<int> MissingBodies;              // bodies whose file is missing: not asked for again
  bool AnalyticReported = false;            // the analytic fall-back has been reported
  bool AnalyticUsed = false;                // some result of the run came from the analytic theory
  std::set<std::string> ReportedMessages;   // other library messages already shown
  int MessagesShown = 0;
  int InstallationFailures = 0;             // failed calls and analytic fall-backs met, silent or not
};
SwissEphRunState& SwissEphState();
// True: the elements-file bodies come from the library's own call, which reads the file anew each
// time (the benchmarks' comparison). False, the default: from the elements read once.
bool& ElementBodiesFromLibrary();
// Forgets what was reported (tests); the path is set again on the next calculation.
void ResetSwissEphState();

// Sets the ephemeris folder (a trailing separator is removed), forgets the missing files of the
// old folder and runs a test pass so that missing files are reported at once.
// `last_point` bounds the test pass (0: every point); the start-up proves the planets' files and
// leaves the optional asteroid files to the first chart that needs them.
// True when the test pass met no failure of the files (a damaged or missing file that the
// installation ships, or a fall-back to the analytic theory); a point whose optional asteroid file
// is not installed is no such failure.
bool SetSwissEphPath(const std::string& folder, int last_point = 0);
// The two halves of SetSwissEphPath: the folder set without the test pass, and the test pass alone.
// A folder other than the one in force is a new start: its failures are told again.
void UseSwissEphPath(const std::string& folder);
bool TestSwissEphPath(int last_point = 0);
// Sets the folder of the settings when no folder has been set yet in this run.
void EnsureSwissEphPath();
void CloseSwissEph();

// Library body number of a chart point 1..50, or kNoSwissBody.
int SwissBodyOfPoint(int point, bool true_node, bool true_black_moon);
// PointNumber of a built-in asteroid by catalogue number, else 0.
std::int16_t AsteroidPointNumber(std::int32_t catalogue_number);

// One library call with the run's reporting. `silent` suppresses the message box (the failure is
// still remembered). Returns the library's flag word (-1 on failure) and fills xx[6].
int SwissCalc(double jd_et, int body, int flags, double xx[6], bool silent);

// Bodies `first`..`last` (0 means 1 and 50) of a slot at T (centuries of ephemeris time).
// `only`, when given, marks the points of the range wanted (indexed by point): the others are
// skipped, and the Sun is calculated only for a point that needs it.
void CalcBodiesSwiss(ChartSlot& slot, int first, int last, double T, double zodiac_offset,
                     const std::vector<bool>* only = nullptr);
void CalcBodiesSwiss(int slot, int first, int last, double T, double zodiac_offset);

// One asteroid by its catalogue-number text; Longitude -1 when it cannot be computed.
BodyPosition CalcBodySwiss(double jd_et, double zodiac_offset, int coordinates, const std::string& number_text);
// The same on a 1-based list of texts and records (records grown to hold `index`).
void CalcBodySwiss(double jd_et, double zodiac_offset, int coordinates, const std::vector<std::string>& texts,
                   int index, std::vector<BodyPosition>& records);

void CalcNodesApsides(int point, int coordinates, double T, double zodiac_offset, double& asc_longitude,
                      double& desc_longitude, double& asc_speed, double& desc_speed, bool& done);

// Replaces point 1 of the slot by the topocentric Moon (longitude west positive).
void CalcTopocentric(ChartSlot& slot, double T, double zodiac_offset, double latitude, double longitude);
void CalcTopocentric(int slot, double T, double zodiac_offset, double latitude, double longitude);

void CalcSunLongDist(double T, double zodiac_offset, double& longitude, double& distance);
void CalcMoonLongLat(double T, double zodiac_offset, double& longitude, double& latitude);

// Delta T in days for a Julian day in universal time.
double GetDeltaT(double jd_ut);
double ObliquityOfCenturies(double T, bool true_obliquity);
double GetObliquityAt(double jd_et);
std::string GetSwissBodyName(std::int32_t asteroid_number);

// True when a library result failed (code -1, or a message with a good code); shows the message
// unless silent.
bool SwissEphError(int code, const std::string& message, bool silent);

}  // namespace hy
