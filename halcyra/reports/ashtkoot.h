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

// The pair the compatibility reports compare, kept as texts so that it outlives the charts' slots.
// Column 1 is the chart taken as the male, column 2 the female. Rows: 1 the Moon's position within
// its sidereal sign ("0.00", minutes as hundredths), 2 that sign 1..12, 3 the year of the chart's
// date, 4 the chart id, 5..12 the categories of the eight kootas (written by the report), 13 the
// chart's name.
struct AshtkootChartTable {
  std::array<std::array<std::string, 3>, 14> Cells{};
  std::string& At(int row, int column) { return Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }
  const std::string& At(int row, int column) const {
    return Cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
};
AshtkootChartTable& AshtkootChartData();
// Empties rows 1 to 4 and 13 of both columns.
void ClearAshtkootNames();
// The calculated chart of a column (1 male, 2 female), found by its chart id; 0 when there is none.
int AshtkootChartSlot(int column);
// The Moon of a column as the scoring reads it (sign 0 when the column holds none).
AshtkootMoon AshtkootMoonOfColumn(int column);
// How many charts were chosen for the report being made: the compatibility reports need two.
int& ChosenChartCount();
// Stores the chart in the role its gender text says ("Male" or "Female", any case), or else the one
// its event type says; a chart of neither role is not stored. The other role is left as it was.
void SetAshtkootCharts(int slot, bool stored, const std::string& gender);
// "MALE", "FEMALE" or another upper-cased event type name of a calculated chart.
std::string AshtkootRoleOf(int slot);
// Decides the roles of two charts chosen together: by their event types, else by asking the user
// (`ask` returns the two gender texts, both empty when cancelled). False when cancelled.
using AshtkootGenderQuestion = std::function<bool(int slot1, int slot2, std::string& gender1, std::string& gender2)>;
bool AshtkootFromWheels(int slot1, int slot2, const AshtkootGenderQuestion& ask);

// Reports 22 (summary, variant 0) and 23 (detailed, variant 1) of the pair stored in
// AshtkootChartData, whatever the report's charts A and B are.
void AshtkootReport(int variant);

}  // namespace hy
