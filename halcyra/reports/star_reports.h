#pragma once
// Fixed stars in reports: report 14 "Star Aspects" and report 15 "Star Parans", with the paran
// geometry and the text of a paran moment that the report boxes share.
#include <string>

namespace hy {

// The short text at the head of a star's text (code 1, its length below 31, the characters), or "".
std::string StarShortText(const std::string& text);
// The RAMC at which a body rises, culminates, sets and anti-culminates at a latitude; rise and set
// are -1 when it never sets and -999 when it never rises.
void CalcParanAngles(double sin_latitude, double cos_latitude, double right_ascension, double declination,
                     double& rise, double& upper, double& set, double& lower);
// An RAMC as the chart's local time of day (or as a sidereal angle or time, by the settings);
// "+" for a body that never sets and "-" for one that never rises.
std::string FormatEventTimeText(int chart, double angle);
// The paran orb of `orb` degrees for `points` points and `stars` stars: limited so that the pairs
// do not flood the report. `limited` tells whether it was lowered.
float ParanOrb(double orb, int points, int stars, bool& limited);
// " (04m00s)": the orb as the time the sky takes to turn through it.
std::string ParanOrbTimeText(float orb);

// Reports 14 (paran_mode false) and 15 (true).
void FixedStarsReport(bool paran_mode);

}  // namespace hy
