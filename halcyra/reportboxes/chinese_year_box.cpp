// The Chinese year box: polarity, element and animal of the year of the 60-year cycle in which the
// chart falls, the year beginning at the new moon before the Sun reaches 330 degrees.
#include "halcyra/reportboxes/report_boxes.h"

#include <cmath>

#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/reportboxes/report_table.h"
#include "halcyra/wheel/font_manager.h"

namespace hy {

namespace {

int WrapInteger(int x, int n, int b) { return ((x - b) % n + n) % n + b; }

}  // namespace

std::string ChineseAnimalName(int animal) {
  static const char* kNames[12] = {"Rat", "Ox", "Tiger", "Rabbit", "Dragon", "Snake",
                                   "Horse", "Sheep", "Monkey", "Rooster", "Dog", "Pig"};
  return animal >= 1 && animal <= 12 ? kNames[animal - 1] : "";
}

std::string ChineseElementName(int stem) {
  static const char* kNames[5] = {"Wood", "Fire", "Earth", "Metal", "Water"};
  return stem >= 1 && stem <= 10 ? kNames[(stem - 1) / 2] : "";
}

std::string YinYangName(int stem) {
  if (stem < 1 || stem > 10) return "";
  return WrapInteger(stem, 2, 1) == 1 ? "Yang" : "Yin";
}

int CalcChineseCycleYear(int slot_number) {
  if (!IsValidSlot(slot_number)) return 0;
  const ChartSlot& slot = ChartTable(slot_number);
  double sun = slot.Longitude[3];
  if (slot.Record.Zodiac != 1) sun -= slot.ZodiacOffset;
  sun = FMod(sun, 360.0);
  const DateTimeRecord& m = slot.Record.Details.Moment;
  int year = m.Year;
  if (sun >= 330.0) {
    // Past the Sun's 330 degrees: the year has begun.
  } else if (sun >= 300.0) {
    // The new year begins at the new moon before the Sun reaches 330 degrees; compared by local days.
    bool& parallax = CalcOptions().ParallaxMoonFlag;
    const bool saved = parallax;
    parallax = false;
    double sun330 = 0, new_moon = 0, moon_lon = 0, sun_lon = 0;
    // 330 degrees of the tropical zodiac, whatever the program's default zodiac.
    const bool found = SearchPointLongitudeTimeInZodiac(3, slot.JulianDayET, 330.0, 1, false, 0, 0,
                                                        ZodiacCode::kTropical, false, sun330) &&
                       FindLunarPhase(sun330, 0, 0, -1, 0.0, true, 0, 0, false, new_moon, moon_lon, sun_lon);
    parallax = saved;
    const double zone = slot.Record.Details.Zone.ZoneHours;
    const auto local_day = [&](double jd) { return std::floor(jd - zone / 24.0 + 0.5); };
    if (!found || local_day(new_moon) > local_day(slot.JulianDayET)) --year;
  } else if (m.Month <= 2) {
    --year;
  }
  return WrapInteger(year - 3, 60, 1);
}

void CalcChineseYear(int slot, int& animal, int& stem) {
  const int cycle = CalcChineseCycleYear(slot);
  animal = cycle ? WrapInteger(cycle, 12, 1) : 0;
  stem = cycle ? WrapInteger(cycle, 10, 1) : 0;
}

void DrawChineseYearBox(int slot, int page_chart_count, const PageObject& object) {
  const int title = BeginReportTable(1, 0);
  SetTableColumn(title, 1, 1.0f, 2, 1);
  const int data = BeginReportTable(1, 0);
  SetTableColumn(data, 1, 1.0f, 2, 0);
  const int font = FontManager().CatalogFont("", 9, false, false);
  AddTableCell(title, 1, 1, ChartLabel("CHINESE YEAR", "", page_chart_count, object), font, 0);
  int animal = 0, stem = 0;
  CalcChineseYear(slot, animal, stem);
  AddTableCell(data, 2, 1, YinYangName(stem) + " " + ChineseElementName(stem) + " - " + ChineseAnimalName(animal), font, 0);
}

}  // namespace hy
