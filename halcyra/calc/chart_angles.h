#pragma once
// The angles of a chart and the sensitive points derived from them (Ascendant, Midheaven,
// Vertex, equatorial Ascendant, Part of Fortune, co- and polar Ascendant, their opposites and the
// Aries, Libra and Vernal points), from RAMC, obliquity, latitude and zodiac offset (degrees).
namespace hy {

struct ChartSlot;

constexpr double kSiderealRate = 360.985647366;  // degrees of RAMC per day

// Plain ascendant formula, no circumpolar rule.
double AscendantLongitude(double ramc, double obliquity, double latitude, double zodiac_offset);
// Both angles, with the circumpolar rule of the "MCAlwaysAbove" setting.
void CalcAscendantFromRAMC(double ramc, double obliquity, double latitude, double zodiac_offset, double& ascendant,
                           double& midheaven);
double MCSpeed(double ramc, double obliquity);
double AscendantSpeed(double ramc, double obliquity, double latitude);
double VertexSpeed(double ramc, double obliquity, double latitude);
double EqAscendantSpeed(double ramc, double obliquity);
// Vertex longitude (zodiac offset included), kept within 180 degrees behind the Midheaven.
double VertexLongitude(double ramc, double obliquity, double latitude, double zodiac_offset, double midheaven);
double EquatorialAscendantLongitude(double ramc, double obliquity, double zodiac_offset);
void CalcCoAndPolarAscendant(double ramc, double obliquity, double latitude, double zodiac_offset, bool speeds,
                             double& co_asc, double& co_asc_speed, double& polar_asc, double& polar_asc_speed);

void SetOppositePoint(ChartSlot& slot, int from, int to);
void ClearPoint(ChartSlot& slot, int point);
void CalcChartAngles(ChartSlot& slot, double ramc, double obliquity, double latitude, double zodiac_offset);
void CalcChartAngles(int slot, double ramc, double obliquity, double latitude, double zodiac_offset);

// Angles of a moment (local time, zone hours west positive) and place (longitude west positive).
void CalcAnglesAtTime(int day, int month, int year, int hour, int minute, int second, double latitude,
                      double longitude, float zone_hours, double zodiac_offset, double& ascendant,
                      double& midheaven);
// The RAMC that belongs to a Midheaven; in the circumpolar zone the RAMC passed in is kept.
void RamcFromMidheaven(double midheaven, double zodiac_offset, double obliquity, double& ramc, double latitude);
// Progressed or directed angles (methods 1..4: SA in Long, SA in RA, Naibod in Long, Naibod in RA).
void CalcProgressedAngles(bool relocated, double ramc_shift, double years, double& ramc, double obliquity,
                          double latitude, double zodiac_offset, const ChartSlot& base, ChartSlot& progressed,
                          int method);
void CalcAscDscPair(const ChartSlot& slot, double ramc1, double ramc2, double& ascendant, double& descendant);

}  // namespace hy
