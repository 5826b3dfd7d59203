#pragma once
// Firdaria (the Persian planetary periods of a life) and the text of a time span in days.
#include <string>
#include <vector>

namespace hy {

inline constexpr double kTropicalYearDays = 365.24219907;

std::string FirdariaTitle(int variant);

struct FirdariaEntry {
  int Period = 0;     // ruling point of the period
  int SubPeriod = 0;  // ruling point of the sub-period
  double StartJD = 0.0;
};
// The first `count` periods and sub-periods from the birth.
std::vector<FirdariaEntry> FirdariaSequence(int variant, bool day_birth, int count, double birth_jd);

// "12 days", "3.5 days", "5h 07m", "7m 05s", "5 seconds"; with `with_sign`, "+" or "-" in front.
std::string DurationText(double days, bool with_sign);

}  // namespace hy
