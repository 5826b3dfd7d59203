#pragma once
// Ashtkoot: the Vedic eight-fold marriage compatibility of two charts from their sidereal Moons.
#include <array>
#include <functional>
#include <string>

namespace hy {

// A Moon for the scoring: sidereal sign 1..12 (0: no Moon), the position within the sign in
// hundredths as the tables show it, and the full sidereal longitude the nakshatra is taken from.
struct AshtkootMoon {
  int Sign = 0;
  double Position = 0.0;
  double Longitude = 0.0;
};
// The tropical (or already sidereal, offset 0) Moon moved by the zodiac offset.
AshtkootMoon AshtkootMoonOf(double longitude, double zodiac_offset);

int NakshatraOf(double sidereal_longitude);  // 1..27
std::string NakshatraName(int n);

struct AshtkootScore {
  bool Ok = false;
  std::string Error;
  std::array<double, 9> Points{};                 // koota 1..8
  std::array<std::array<std::string, 3>, 13> Names{};  // [row 5..12][1 male, 2 female]
  double Total = 0.0;
};
AshtkootScore ScoreAshtkoot(const AshtkootMoon& male, const AshtkootMoon& female);
double YoniPoints(int male_yoni, int female_yoni);

// The pair of charts the compatibility reports compare: the chart taken as the male and the one
// taken as the female (slots; 0 none).
struct AshtkootPair {
  int Male = 0;
  int Female = 0;
  std::string MaleName, FemaleName;
};
AshtkootPair& AshtkootCharts();
void ClearAshtkootNames();
// Stores the chart in the role its gender text says ("Male" or "Female", any case), or else the one
// its event type says; a chart of neither role is not stored. The other role is left as it was.
void SetAshtkootCharts(int slot, bool stored, const std::string& gender);
// "MALE", "FEMALE" or another upper-cased event type name of a calculated chart.
std::string AshtkootRoleOf(int slot);
// Decides the roles of two charts chosen together: by their event types, else by asking the user
// (`ask` returns the two gender texts, both empty when cancelled). False when cancelled.
using AshtkootGenderQuestion = std::function<bool(int slot1, int slot2, std::string& gender1, std::string& gender2)>;
bool AshtkootFromWheels(int slot1, int slot2, const AshtkootGenderQuestion& ask);

// Reports 22 (summary, variant 0) and 23 (detailed, variant 1): chart A as the male, chart B as
// the female unless the charts' event types say otherwise.
void AshtkootReport(int variant);

}  // namespace hy
