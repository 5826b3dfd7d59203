#pragma once
// Ashtkoot: the Vedic eight-fold marriage compatibility of two charts from their sidereal Moons.
#include <array>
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

// Reports 22 (summary, variant 0) and 23 (detailed, variant 1): chart A as the male, chart B as
// the female unless the charts' event types say otherwise.
void AshtkootReport(int variant);

}  // namespace hy
