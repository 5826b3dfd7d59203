/*
 * Turns angles in degrees into display text and typed text back into degrees, and finds the sign,
 * house or lunar phase octant of a position. Zodiac positions pass through RoundForDisplay and are
 * then cut into parts by floor, so the split and the text agree. The rounding switch, mark glyphs,
 * sign names and slot source are process-wide settings reached by reference;
 * ResetAngleFormatSettings restores their defaults. The parsers show a message and set a failed
 * flag when the text cannot be read.
 */
#include "halcyra/foundation/angle_format.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>

#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/message_box.h"

namespace hy {
namespace {

const std::array<std::string, 12> kSignAbbrevs = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                                  "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};
const std::array<std::string, 12> kSignNames = {"Aries", "Taurus",  "Gemini",      "Cancer",   "Leo",      "Virgo",
                                                "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

bool g_rounding = false;

std::string Digits(long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*ld", width, value);
  return buf;
}

long FloorLong(double x) { return static_cast<long>(std::floor(x)); }

// Sign index 0..11 of a floor division, for negative positions too.
int SignIndex(double p) {
  // The C++ remainder keeps the sign of the dividend, so -10 degrees gives floor(-10 / 30) = -1,
  // still -1 after % 12; adding 12 makes it index 11.
  long s = FloorLong(p / 30.0) % 12;
  if (s < 0) s += 12;
  return static_cast<int>(s);
}

// Takes the sign as 1..12. Without a Sign callback it uses the Unicode zodiac symbols that start
// at U+2648, so 5 gives U+264C.
std::string SignGlyph(int sign) {
  const auto& marks = AngleMarkGlyphs();
  if (marks.Sign) return marks.Sign(sign);
  return QString(QChar(static_cast<char16_t>(0x2648 + sign - 1))).toStdString();
}

SlotAngleSource& SlotSource() {
  static SlotAngleSource source;
  return source;
}

QString TrimSpaces(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

QStringList Fields(const QString& s) { return s.split(u' ', Qt::SkipEmptyParts); }

// A plain decimal number: optional sign, digits, optional "." or "," fraction; no exponent, so
// that 138E34 is never a number.
bool ReadDecimal(const QString& s, bool allow_minus, double& value) {
  QString t = s;
  qsizetype i = 0;
  if (i < t.size() && (t[i] == u'+' || (allow_minus && t[i] == u'-'))) ++i;
  bool digits = false, point = false;
  for (qsizetype k = i; k < t.size(); ++k) {
    if (t[k] >= u'0' && t[k] <= u'9') digits = true;
    else if ((t[k] == u'.' || t[k] == u',') && !point) point = true;
    else return false;
  }
  // Refuses empty text, a lone sign and a lone point, which pass the loop above without a digit.
  if (!digits) return false;
  t.replace(u',', u'.');
  bool ok = false;
  value = t.toDouble(&ok);
  return ok && std::isfinite(value);
}

void ShowLines(const QStringList& lines, const char* title) {
  ShowMessage(lines.join(QStringLiteral("\r\n")).toStdString(), kMbIconStop, title);
}

bool ContainsChar(const std::string& marks, char32_t c) {
  for (const char32_t m : QString::fromStdString(marks).toStdU32String()) {
    if (m == c) return true;
  }
  return false;
}

struct HemisphereRules {
  double limit;
  char16_t negative;
  char16_t positive;
  const char* title;
  const char* what;  // "latitude" or "longitude"
  const char* line2;
  const char* line3;
  const char* example;
};

// Accepts a signed decimal within the limit, or whole degrees, minutes and seconds with one
// hemisphere letter. 35S55 is split at the S into 35 and 55, giving 35 + 55/60 = 35.9167, negated
// because S is the negative letter. On failure the caller's value is left as it was.
void ParseHemisphereValue(const std::string& text, double& value, bool& failed, const HemisphereRules& r) {
  failed = false;
  const QString typed = QString::fromStdString(text);
  QString t = TrimSpaces(typed.toUpper());
  double number = 0.0;
  // A decimal past the limit is not refused here; 95 as a latitude falls through and ends at the
  // letter check, since it has neither letter.
  if (ReadDecimal(t, true, number) && std::fabs(number) <= r.limit) {
    value = number;
    return;
  }
  const QString head = QStringLiteral("The format of the %1 is not recognised: ").arg(QLatin1String(r.what)) + typed;
  const QString example = QStringLiteral("Please use a valid format e.g. ") + QLatin1String(r.example);
  auto message_a = [&] {
    failed = true;
    ShowLines({head, QLatin1String(r.line2), QLatin1String(r.line3), example}, r.title);
  };
  auto message_b = [&] {
    failed = true;
    ShowLines({head, QStringLiteral("Degrees must be in the range 0 to %1.").arg(static_cast<int>(r.limit)),
               QStringLiteral("Minutes or seconds must be in the range 0 to 59."), example},
              r.title);
  };
  const qsizetype neg = t.indexOf(QChar(r.negative));
  if (neg >= 0) t[neg] = u' ';
  const qsizetype pos = t.indexOf(QChar(r.positive));
  if (pos >= 0) t[pos] = u' ';
  if ((neg >= 0) == (pos >= 0)) return message_a();

  const auto& marks = AngleMarkGlyphs();
  // The current display marks count as separators too, so that text written by FormatLatitude or
  // FormatLongitude can be read back.
  const std::string mark_chars = marks.Degree + marks.Minute + marks.Second;
  std::u32string u = t.toStdU32String();
  for (char32_t& c : u) {
    if (std::u32string_view(U"./,;:'-\"").find(c) != std::u32string_view::npos || ContainsChar(mark_chars, c)) {
      c = U' ';
    }
  }
  const QStringList fields = Fields(QString::fromStdU32String(u));
  long parts[3] = {0, 0, 0};
  for (qsizetype i = 0; i < fields.size(); ++i) {
    for (const QChar c : fields[i]) {
      if (c < u'0' || c > u'9') return message_a();
    }
    if (i < 3) {
      // Far too many digits is simply out of range.
      parts[i] = fields[i].size() > 6 ? 999999 : fields[i].toLong();
    }
  }
  const long limit = static_cast<long>(r.limit);
  // The limit itself passes with zero minutes and seconds: 90N00 is accepted, 90N01 is not. An
  // overlong field was set to 999999, which fails one of these tests.
  if (parts[0] > limit || parts[1] > 59 || parts[2] > 59 || (parts[0] == limit && (parts[1] != 0 || parts[2] != 0))) {
    return message_b();
  }
  const double v = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  value = neg >= 0 ? -v : v;
}

}  // namespace

bool& Rounding() { return g_rounding; }

AngleMarks& AngleMarkGlyphs() {
  static AngleMarks marks;
  return marks;
}

std::array<std::string, 12>& SignAbbrevs() {
  static std::array<std::string, 12> abbrevs = kSignAbbrevs;
  return abbrevs;
}

std::array<std::string, 12>& SignNames() {
  static std::array<std::string, 12> names = kSignNames;
  return names;
}

// Writes through the same references that callers may hold, so they see the defaults at once. With
// the slot source emptied, the slot overloads return 13, 0 or empty text until a new one is set.
void ResetAngleFormatSettings() {
  Rounding() = false;
  AngleMarkGlyphs() = AngleMarks{};
  SignAbbrevs() = kSignAbbrevs;
  SignNames() = kSignNames;
  SlotSource() = nullptr;
}

// Prepares a value for cutting by floor. The small addition, about a thousandth of an arcsecond,
// keeps a value that binary storage holds just under a whole minute from losing that minute. With
// rounding on, half a minute or half a second is added instead.
double RoundForDisplay(double x, bool minutes) {
  const double y = x + 0.000000278;
  if (!Rounding()) return y;
  const double z = x + (minutes ? 0.00833333 : 0.000138888);
  // Half a unit must not carry a position into the next sign.
  if (std::floor(y / 30.0) == std::floor(z / 30.0)) return z;
  // 29.995 with minute rounding would reach 30.0033, the next sign, so it comes back unrounded and
  // shows as 29 degrees 59 minutes.
  return x;
}

int SignOfLongitude(double longitude) {
  double v = longitude + 0.000000278;
  if (v < 0.0 || v >= 360.0) v = Norm360(v);
  return std::min(12, static_cast<int>(std::floor(v / 30.0)) + 1);
}

int SignOfPosition(double longitude) { return SignIndex(RoundForDisplay(longitude, false)) + 1; }

// Uses the same rounding as FormatZodiacPos, so the numbers match the text: 45.5 gives sign 2,
// degree 15, minute 30.
void SplitLongitude(double longitude, std::int16_t& sign, std::int16_t& degree, std::int16_t& minute) {
  const double p = RoundForDisplay(longitude, true);
  sign = static_cast<std::int16_t>(SignIndex(p) + 1);
  degree = static_cast<std::int16_t>(FloorLong(p - 30.0 * std::floor(p / 30.0)));
  minute = static_cast<std::int16_t>(FloorLong(60.0 * (p - std::floor(p))));
}

// Expects a value of 0 or more whose degrees fit 16 bits: floor runs downwards, so -0.5 would
// become -1 degrees and 30 minutes. The callers here pass absolute values and do any rounding
// beforehand.
void SplitDegrees(double value, std::int16_t& degrees, std::int16_t& minutes, std::int16_t& seconds) {
  const double d = std::floor(value);
  const double m = std::floor(60.0 * (value - d));
  const double s = std::floor(3600.0 * (value - d - m / 60.0));
  degrees = static_cast<std::int16_t>(d);
  minutes = static_cast<std::int16_t>(m);
  seconds = static_cast<std::int16_t>(s);
}

// A house runs from its own cusp up to, but not including, the next one. Cusps and longitude must
// use the same 0 to 360 range; 13 means that no house matched.
int HousePosition(double longitude, const std::array<double, 12>& cusps) {
  for (int h = 1; h <= 12; ++h) {
    const double c1 = cusps[h - 1];
    const double c2 = cusps[h % 12];
    // The house crosses 0 degrees: from 350 to 20 it holds 355 and 10, so either test is enough.
    if (c1 > c2) {
      if (longitude >= c1 || longitude < c2) return h;
    } else if (c1 <= longitude && longitude < c2) {
      return h;
    }
  }
  return 13;
}

int LunarPhaseOctant(double moon, double sun) {
  const int octant = static_cast<int>(std::floor(FMod(moon - sun, 360.0) / 45.0)) + 1;
  return std::clamp(octant, 1, 8);  // FMod can round up to 360 for a tiny negative difference
}

void SetSlotAngleSource(SlotAngleSource source) { SlotSource() = std::move(source); }

int HousePosition(double longitude, int slot) {
  SlotAngleData data;
  // The source is tested before it is called, and 13 stands for both no source and no data for the
  // slot.
  if (!SlotSource() || !SlotSource()(slot, data)) return 13;
  return HousePosition(longitude, data.Cusps);
}

int LunarPhaseOctant(int slot) {
  SlotAngleData data;
  if (!SlotSource() || !SlotSource()(slot, data)) return 0;
  return LunarPhaseOctant(data.Moon, data.Sun);
}

std::string ChartLatitudeText(int slot) {
  SlotAngleData data;
  if (!SlotSource() || !SlotSource()(slot, data)) return {};
  return ChartLatitudeText(data.Latitude, data.GeocentricLat);
}

std::string ChartLatitudeText(double latitude, bool geocentric) {
  return FormatLatitude(latitude) + (geocentric ? "G" : "");
}

std::string FormatZodiacPos(double longitude) {
  const auto& marks = AngleMarkGlyphs();
  const double p = RoundForDisplay(longitude, true);
  const int s = SignIndex(p);
  const long degree = FloorLong(p - 30.0 * std::floor(p / 30.0));
  const long minute = FloorLong(60.0 * (p - std::floor(p)));
  return Digits(degree, 2) + marks.Degree + SignAbbrevs()[s] + Digits(minute, 2) + marks.Minute;
}

std::string FormatZodiacPosSecs(double longitude) {
  const auto& marks = AngleMarkGlyphs();
  const double p = RoundForDisplay(longitude, false);
  const int s = SignIndex(p);
  const long degree = FloorLong(p - 30.0 * std::floor(p / 30.0));
  const long minute = FloorLong(60.0 * (p - std::floor(p)));
  const long second = FloorLong(3600.0 * (p - std::floor(p) - minute / 60.0));
  return Digits(degree, 2) + marks.Degree + SignAbbrevs()[s] + Digits(minute, 2) + marks.Minute +
         Digits(second, 2) + marks.Second;
}

// The minus is taken off first so that floor works on a magnitude. Mode 1 adds the sign
// abbreviation, mode 2 its glyph, mode 0 leaves plain degrees. A degree_digits outside 1 to 3
// leaves the degree number out.
std::string FormatPosition(double value, int zodiac_mode, int degree_digits, bool marks, bool minutes_only,
                           bool always_seconds, bool plus_sign, bool decimal, bool wrap) {
  const auto& glyphs = AngleMarkGlyphs();
  std::string sign_text;
  if (value < 0.0) {
    sign_text = "-";
    value = -value;
  } else if (plus_sign) {
    sign_text = "+";
  }
  double p = RoundForDisplay(value, minutes_only);
  // 360 itself stays below this threshold, so plain degrees show it as 360; in the zodiac modes
  // SignIndex brings it back to the first sign. At most one turn is taken off.
  if (wrap && p >= 360.0084) p -= 360.0;
  const bool zodiac = zodiac_mode == 1 || zodiac_mode == 2;
  const double s = std::floor(p / 30.0);
  const long degree = FloorLong(zodiac ? p - 30.0 * s : p);
  const long minute = FloorLong(60.0 * (p - std::floor(p)));
  const long second = FloorLong(3600.0 * (p - std::floor(p) - minute / 60.0));

  std::string degree_text;
  if (degree_digits >= 1 && degree_digits <= 3) degree_text = Digits(degree, degree_digits);
  std::string minute_text = Digits(minute, 2);
  std::string second_text = Digits(second, 2);
  if (marks) {
    degree_text += glyphs.Degree;
    minute_text += glyphs.Minute;
    second_text += glyphs.Second;
  } else {
    second_text = " " + second_text;
  }
  const int sign_number = SignIndex(s * 30.0) + 1;
  if (zodiac_mode == 1) degree_text += SignAbbrevs()[sign_number - 1];
  else if (zodiac_mode == 2) degree_text += SignGlyph(sign_number);
  else if (zodiac_mode == 0 && !marks) degree_text += " ";

  const bool show_seconds = !(minutes_only || (second == 0 && !always_seconds));
  // The decimal form prints value, not p, so neither the added rounding nor the wrap shows in it.
  // With minutes_only and always_seconds off, 12.5 has zero seconds and prints as 12.50, while
  // 12.51 prints as 12.5100.
  if (decimal) {
    char buf[64];
    std::snprintf(buf, sizeof buf, show_seconds ? "%.4f" : "%.2f", value);
    return sign_text + buf;
  }
  return sign_text + degree_text + minute_text + (show_seconds ? second_text : "");
}

// Drops the sign. With rounding on, half a minute is added before the split, so a carry reaches
// the degrees: 9.995 becomes 10 degrees 00 minutes.
std::string FormatDegMin(double angle) {
  const auto& marks = AngleMarkGlyphs();
  double a = std::fabs(angle);
  if (Rounding()) a += 0.00833333;
  const double d = std::floor(a);
  return std::to_string(static_cast<long>(d)) + marks.Degree + Digits(FloorLong(60.0 * (a - d)), 2) + marks.Minute;
}

std::string FormatMinSec(double angle) {
  if (angle > 1.0) return "Error";
  const auto& marks = AngleMarkGlyphs();
  const double x = 60.0 * std::fabs(angle);
  const double m = std::floor(x);
  return Digits(static_cast<long>(m), 2) + marks.Minute + Digits(FloorLong(60.0 * (x - m)), 2) + marks.Second;
}

std::string FormatDeclination(double angle, bool seconds) {
  const auto& marks = AngleMarkGlyphs();
  double a = std::fabs(angle);
  if (Rounding()) a += seconds ? 0.000138888 : 0.00833333;
  std::int16_t d, m, s;
  SplitDegrees(a, d, m, s);
  std::string text = (angle < 0.0 ? "-" : "+") + Digits(d, 2) + marks.Degree + Digits(m, 2) + marks.Minute;
  if (seconds) text += Digits(s, 2) + marks.Second;
  return text;
}

// Precision follows size: 0.5 gives +30 minutes 00 seconds, 12.25 gives +12 degrees 15 minutes,
// and from 1000 up just whole degrees are written.
std::string FormatSignedDMS(double angle) {
  const auto& marks = AngleMarkGlyphs();
  const double a = std::fabs(angle);
  const std::string sign = angle < 0.0 ? "-" : "+";
  // Must come before SplitDegrees, whose 16-bit degrees cannot hold more than 32767.
  if (a >= 1000.0) return sign + std::to_string(FloorLong(a)) + marks.Degree;
  std::int16_t d, m, s;
  SplitDegrees(a, d, m, s);
  if (d < 1) return sign + Digits(m, 2) + marks.Minute + Digits(s, 2) + marks.Second;
  return sign + Digits(d, 2) + marks.Degree + Digits(m, 2) + marks.Minute;
}

namespace {
std::string FormatGeographic(double x, int digits, const char* negative, const char* positive) {
  const auto& marks = AngleMarkGlyphs();
  std::int16_t d, m, s;
  // The added 0.0001 degree is 0.36 arcsecond; it keeps a parsed 35S55, stored as about 35.916667,
  // from being cut to 54 minutes 59 seconds.
  SplitDegrees(std::fabs(x) + 0.0001, d, m, s);
  std::string text = Digits(d, digits) + marks.Degree + (x < 0.0 ? negative : positive) + Digits(m, 2) + marks.Minute;
  if (s != 0) text += Digits(s, 2) + marks.Second;
  return text;
}
}  // namespace

std::string FormatLatitude(double latitude) { return FormatGeographic(latitude, 2, "S", "N"); }
std::string FormatLongitude(double longitude) { return FormatGeographic(longitude, 3, "E", "W"); }

std::string StripAngleGlyphs(const std::string& text) {
  const auto& marks = AngleMarkGlyphs();
  std::u32string out;
  for (const char32_t c : QString::fromStdString(text).toStdU32String()) {
    if (ContainsChar(marks.Second, c)) out += U' ';
    else if (ContainsChar(marks.Degree, c) || ContainsChar(marks.Minute, c)) continue;
    else out += c;
  }
  return QString::fromStdU32String(out).toStdString();
}

// Letters, sign symbols and minus signs are taken out first, and the remaining text is read as up
// to three numbers. 16Ar25 gives 0 + 16 + 25/60 = 16.4167 and 27 PISCES gives 330 + 27 = 357. On
// failure value is 0, unlike in the hemisphere parsers, which leave it alone.
void ParseAngle(const std::string& text, double& value, bool& failed) {
  failed = false;
  value = 0.0;
  auto fail = [&] {
    failed = true;
    ShowLines({QStringLiteral("The format of the angle is not recognised."),
               QStringLiteral("Examples of valid angles are 10 11'59\"; 16Ar25; 27 PISCES; etc... "
                              "Please re-enter the angle.")},
              "Error in Angle");
  };
  std::u32string t = TrimSpaces(QString::fromStdString(text).toUpper()).toStdU32String();
  std::u32string word;
  bool negative = false;
  int glyph_sign = 0;
  std::size_t first_letter = std::u32string::npos, last_letter = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] >= U'\u2648' && t[i] <= U'\u2653') {
      // A sign's symbol, as zodiac positions are shown with it: 24°♊01'48''.
      if (glyph_sign != 0) return fail();
      glyph_sign = static_cast<int>(t[i] - U'\u2648') + 1;
      t[i] = U' ';
    } else if (t[i] == U'\uFE0E' || t[i] == U'\uFE0F') {
      t[i] = U' ';  // the text or emoji form asked of the symbol before it
    } else if (t[i] >= U'A' && t[i] <= U'Z') {
      word += t[i];
      if (first_letter == std::u32string::npos) first_letter = i;
      last_letter = i;
      t[i] = U' ';
    } else if (t[i] == U'-') {
      negative = true;
      t[i] = U' ';
    }
  }
  double sign_offset = 0.0;
  if (glyph_sign != 0) {
    if (!word.empty()) return fail();
    sign_offset = 30.0 * (glyph_sign - 1);
  } else if (!word.empty()) {
    // The span runs from the first letter to the last. A span of two must equal an abbreviation; a
    // longer one matches the start of a full name, so PIS finds Pisces. A single letter is
    // refused.
    const std::size_t span = last_letter - first_letter + 1;
    if (span <= 1) return fail();
    const QString w = QString::fromStdU32String(word);
    int found = 0;
    for (int n = 1; n <= 12 && found == 0; ++n) {
      if (span == 2) {
        if (QString::fromStdString(SignAbbrevs()[n - 1]).toUpper() == w) found = n;
      } else {
        const QString name = QString::fromStdString(SignNames()[n - 1]).toUpper();
        if (name.size() >= w.size() && name.left(w.size()) == w) found = n;
      }
    }
    if (found == 0) return fail();
    sign_offset = 30.0 * (found - 1);
  }
  for (char32_t& c : t) {
    // Quote, apostrophe and degree characters typed as marks.
    if (std::u32string_view(U"'\"`\u2018\u2019\u00A8\u00B0\u00B4").find(c) != std::u32string_view::npos) c = U' ';
  }
  const QStringList fields = Fields(QString::fromStdU32String(t));
  double parts[3] = {0.0, 0.0, 0.0};
  // Missing parts stay 0, so a sign name alone gives the start of that sign; fields after the
  // third are not read.
  for (qsizetype i = 0; i < fields.size() && i < 3; ++i) {
    if (!ReadDecimal(fields[i], false, parts[i])) return fail();
  }
  if (parts[1] >= 60.0 || parts[2] >= 60.0) return fail();
  const double v = parts[0] + sign_offset + parts[1] / 60.0 + parts[2] / 3600.0;
  value = negative ? -v : v;
}

// On unreadable text ParseAngle has already shown its message and the result is 0.
float ParseAngleValue(const std::string& text) {
  double value = 0.0;
  bool failed = false;
  ParseAngle(text, value, failed);
  return static_cast<float>(value);
}

void ParseLatitude(const std::string& text, double& value, bool& failed) {
  static const HemisphereRules rules{90.0,
                                     u'S',
                                     u'N',
                                     "Error in Latitude",
                                     "latitude",
                                     "Specify N for northern hemisphere latitudes",
                                     "or S for southern hemisphere latitudes.",
                                     "35S55"};
  ParseHemisphereValue(text, value, failed, rules);
}

// 138E34 gives 138 + 34/60 = 138.5667, negated because east is the negative side.
void ParseLongitude(const std::string& text, double& value, bool& failed) {
  static const HemisphereRules rules{180.0,
                                     u'E',
                                     u'W',
                                     "Error in Longitude",
                                     "longitude",
                                     "Specify E for eastern hemisphere longitudes",
                                     "or W for western hemisphere longitudes.",
                                     "138E34"};
  ParseHemisphereValue(text, value, failed, rules);
}

}  // namespace hy
