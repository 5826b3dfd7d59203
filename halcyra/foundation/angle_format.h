#pragma once
// How the program shows and reads angles: zodiac positions, signed angles, geographic latitudes
// and longitudes, plain degrees; the display rounding they share; and the sign, house and lunar
// phase octant of a position. Latitudes are north positive, geographic longitudes west positive.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace hy {

// --- Program-wide values read here (set at start-up; reset for tests) ---

// The main setting "Rounding": round displayed positions to the minute (or second) instead of
// truncating them.
bool& Rounding();

// The degree, minute and second marks and the sign glyphs of the program-wide glyph set. The glyph
// set fills them at start-up; until then they hold the standard marks and the Unicode signs.
struct AngleMarks {
  std::string Degree = "\u00B0";
  std::string Minute = "'";
  std::string Second = "''";
  std::function<std::string(int sign)> Sign;  // sign 1..12; empty = the Unicode zodiac symbols
};
AngleMarks& AngleMarkGlyphs();

// The two-letter sign abbreviations ("Ar" .. "Pi") and the full names ("Aries" .. "Pisces"),
// sign 1 at element 0; a language file may replace them.
std::array<std::string, 12>& SignAbbrevs();
std::array<std::string, 12>& SignNames();

// Restores the defaults of every value above.
void ResetAngleFormatSettings();

// --- Rounding and placement ---

// The longitude prepared for truncation: plus a thousandth of a second and, with Rounding on, half
// a minute (half a second when minutes is off) unless that would carry it into the next sign.
double RoundForDisplay(double longitude, bool minutes);
int SignOfLongitude(double longitude);
int SignOfPosition(double longitude);
void SplitLongitude(double longitude, std::int16_t& sign, std::int16_t& degree, std::int16_t& minute);
inline void SplitPosition(double longitude, std::int16_t& sign, std::int16_t& degree, std::int16_t& minute) {
  SplitLongitude(longitude, sign, degree, minute);
}
// Truncated degrees, minutes and seconds.
void SplitDegrees(double value, std::int16_t& degrees, std::int16_t& minutes, std::int16_t& seconds);
// House 1..12 of a longitude among twelve cusps (cusp 1 at element 0); 13 when none holds it.
int HousePosition(double longitude, const std::array<double, 12>& cusps);
// Octant 1..8 of the Moon's elongation from the Sun (1 = the first 45 degrees after new moon).
int LunarPhaseOctant(double moon, double sun);

// The chart values that the slot forms below read. The chart table registers the source; without
// one (or for a slot it cannot give) the slot forms return 13, 0 and an empty text.
struct SlotAngleData {
  std::array<double, 12> Cusps{};
  double Moon = 0.0;
  double Sun = 0.0;
  double Latitude = 0.0;
  bool GeocentricLat = false;
};
using SlotAngleSource = std::function<bool(int slot, SlotAngleData& data)>;
void SetSlotAngleSource(SlotAngleSource source);
int HousePosition(double longitude, int slot);
int LunarPhaseOctant(int slot);
std::string ChartLatitudeText(int slot);

// --- Formatting ---

std::string FormatZodiacPos(double longitude);      // 16°Ar25'
std::string FormatZodiacPosSecs(double longitude);  // 16°Ar25'12''
// zodiac_mode 0 absolute degrees, 1 sign abbreviation, 2 sign glyph; degree_digits 1..3 (other
// values: no degree text).
std::string FormatPosition(double value, int zodiac_mode, int degree_digits, bool marks, bool minutes_only,
                           bool always_seconds, bool plus_sign, bool decimal, bool wrap);
std::string FormatDegMin(double angle);
std::string FormatMinSec(double angle);  // "Error" above one degree
std::string FormatDeclination(double angle, bool seconds);
std::string FormatSignedDMS(double angle);
std::string FormatLatitude(double latitude);    // 35°S55'
std::string FormatLongitude(double longitude);  // 138°E34'
std::string ChartLatitudeText(double latitude, bool geocentric);
// Second marks become blanks, degree and minute marks are dropped.
std::string StripAngleGlyphs(const std::string& text);

// --- Parsing: each shows its own titled message on bad input and sets failed; the value is not
// to be used then ---

// Degrees, minutes, seconds, with an optional sign name giving a zodiac longitude: 16Ar25.
void ParseAngle(const std::string& text, double& value, bool& failed);
// ParseAngle without the failure flag (the message is still shown).
float ParseAngleValue(const std::string& text);
void ParseLatitude(const std::string& text, double& value, bool& failed);
void ParseLongitude(const std::string& text, double& value, bool& failed);

}  // namespace hy
