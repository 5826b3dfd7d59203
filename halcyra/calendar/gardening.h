#pragma once
// The gardening advice of a calendar day: no gardening on the day of a new or full Moon, weeding
// and harvesting from the third quarter to the new Moon, otherwise planting by the element of the
// Moon's sign (kind 1) or by the Moon's phase (kind 3).
#include <string>

#include "halcyra/calendar/lunar_days.h"

namespace hy {

struct GardenAdvice {
  int Row = 0;  // 0 none, 1..10
  std::string Title, Heading, ThirdWord, Picture, Description;
};

// `garden_type` as CalSettings().GardenType: 0 none, 1 by element, 3 by phase, other values the
// new/full Moon and third-quarter rows only.
GardenAdvice GardenAdviceRow(int garden_type, const PhaseDayRecord& phase, const MoonDayRecord& moon);

// The picture files of the advice, in the program data folder.
inline constexpr const char* kGardenPictures[4] = {"Peas_100.png", "Carrot_100.png", "Flower_100.png",
                                                   "Leafy_100.png"};

}  // namespace hy
