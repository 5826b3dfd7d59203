#include "halcyra/calendar/gardening.h"

#include <cmath>

namespace hy {

namespace {

double Norm180Low(double x) { return x - 360.0 * std::floor((x + 180.0) / 360.0); }
int SignOf(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

const char* const kNoGardening = "Gardening activities are not recommended on the day of the new or full moon";

GardenAdvice Make(int row, const char* title, const char* heading, const char* third, const char* picture,
                  const char* description) {
  return GardenAdvice{row, title, heading, third, picture, description};
}

GardenAdvice Fruiting(int row, const char* description) {
  return Make(row, "Plant", "Fruiting", "Crops", "Peas_100.png", description);
}
GardenAdvice Root(int row, const char* description) {
  return Make(row, "Plant", "Root", "Crops", "Carrot_100.png", description);
}
GardenAdvice Leafy(int row, const char* description) {
  return Make(row, "Plant", "Leafy", "Greens", "Leafy_100.png", description);
}

}  // namespace

GardenAdvice GardenAdviceRow(int garden_type, const PhaseDayRecord& phase, const MoonDayRecord& moon) {
  if (garden_type == 0) return {};
  const double a0 = Norm180Low(phase.ElongationAtStart), a24 = Norm180Low(phase.ElongationAtEnd);
  if (SignOf(a0) != SignOf(a24))
    return a0 > 0 ? Make(1, "Full Moon", "No Gardening", "", "", kNoGardening)
                  : Make(2, "New Moon", "No Gardening", "", "", kNoGardening);
  if (-90 < a24 && a24 < 0)
    return Make(3, "Third Quarter", "Weeding and Harvesting", "", "",
                "Third quarter is a barren time for planting, but a good time for weeding, harvesting, preparing "
                "land, and other maintenance activities.");
  if (garden_type == 1) {
    const int s = moon.SignChanges && moon.IngressTime.Hour < 12 ? moon.SignAtEnd : moon.SignAtStart;
    switch (s % 4) {
      case 1:
        return Fruiting(4, "Moon in a Fire sign - good time for planting crops with internal seeds, such as beans, "
                           "squash, or tomatoes");
      case 2:
        return Root(5, "Moon in an Earth sign - good time for planting root crops, such as onions, potatoes, or "
                       "beets");
      case 3:
        return Make(6, "Plant", "Flowering", "Plants", "Flower_100.png",
                    "Moon in an air sign - good time for planting flowers");
      default:
        return Leafy(7, "Moon in a water sign - good time for planting leafy vegetables, such as spinach, lettuce, "
                        "or kale");
    }
  }
  if (garden_type == 3) {
    const double m = (phase.ElongationAtStart + phase.ElongationAtEnd) / 2.0;
    if (m < 90)
      return Leafy(8, "New moon phase - good time for planting leafy vegetables, such as spinach, lettuce, or kale");
    if (m < 180)
      return Fruiting(9, "First Quarter - good time for planting crops with internal seeds, such as beans, squash, "
                         "or tomatoes");
    return Root(10, "Full Moon phase - good time for planting root crops, such as onions, potatoes, or beets");
  }
  return {};
}

}  // namespace hy
