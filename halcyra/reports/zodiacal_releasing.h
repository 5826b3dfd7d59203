#pragma once
// Zodiacal releasing: periods of four levels ruled by successive signs from the Lot of Fortune, the
// Lot of Spirit or a chosen sign, with the loosing of the bond after every twelve periods.
#include <array>
#include <string>

#include "halcyra/calc/chart_record.h"

namespace hy {

struct ReleasingPeriod {
  int Sign = 0;
  double Start = 0.0;  // Julian day, universal time
  double End = 0.0;
  bool Loosed = false;  // the sign was reached by the loosing of the bond
};
struct ReleasingLevel {
  std::array<ReleasingPeriod, 101> Periods{};  // 1..Count
  int Count = 0;
  int Selected = 0;
};
struct ReleasingState {
  int StartType = 2;  // 1 Fortune, 2 Spirit, 3 a sign
  int StartSignNumber = 1;
  std::array<std::array<double, 5>, 13> PeriodLength{};  // [sign][level] in days
  std::array<ReleasingLevel, 5> Levels{};                // 1..4
  bool AutoSelect = false;
  int LastLevel = 0;
  int LastPeriod = 0;
};
ReleasingState& Releasing();
void ResetReleasing();

// "Fortune", "Spirit" or a sign name (exactly); anything else gives Spirit and false.
// Also stores the start's name under "Zodiacal Releasing", "StartSign" in the main settings.
bool ParseReleasingStart(const std::string& text);
// At start-up: the stored start (default "Spirit"); no period clicked.
void ReadReleasingStart();
// The report window's target date text; empty (or not a date) gives 50 years after the chart.
std::string& ReleasingTargetText();
// The target as the releasing table reads it: the date's 0h plus the chart moment's fraction of a day.
double ReleasingTargetFor(const ChartSlot& slot);
std::string ReleasingStartName(int type, int sign = 0);
void ClearReleasingSelection();
// A click on the period cell at (column, row) of the table: level (column - 2) / 2 + 1, period row - 2.
void SelectReleasingPeriod(int column, int row);

// The Lots by sect (a day chart has the Sun above the horizon) and the start sign they give.
bool IsReleasingDayChart(const ChartSlot& slot);
double LotOfFortune(const ChartSlot& slot);
double LotOfSpirit(const ChartSlot& slot);
int ReleasingStartSign(const ChartSlot& slot);
int LoosingOfTheBond(int& sign);

// The chart's universal-time moment, from which the periods count.
double ReleasingBirthDay(const ChartSlot& slot);
double DefaultReleasingTarget(const ChartSlot& slot);
// Computes levels 1 to 4 around `target` (sub-levels inside each selected period).
void CalcReleasingPeriods(const ChartSlot& slot, double target);
// A period start in the chart's local time: the date, and with the time for levels 3 and 4.
std::string ReleasingDateText(double jd, bool with_time, const ChartSlot& slot);

}  // namespace hy
