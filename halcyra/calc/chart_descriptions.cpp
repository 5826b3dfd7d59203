/*
 * Turns the codes and numbers of chart records into the words shown for them, sorts charts and
 * chart pairs into kinds, and keeps the list of calculated charts. The text functions read a
 * record, mostly through its slot, and build on one another, from bare type names up to the full
 * block of details. The list holds chart ids; a change goes first to the list, then to the
 * installed views, then to the watchers. The sign ruler source, file creator, views, watchers and
 * list live in function-local statics. Their callbacks are installed through setters, and until
 * then the functions that need them return an empty result or skip that step.
 */
#include "halcyra/calc/chart_descriptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include <QLocale>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

// A code outside the known range becomes 1, so the name lookups that follow never see an unknown
// type or method.
int TypeOrOne(int type) { return type >= ChartType::kFirst && type <= ChartType::kLast ? type : 1; }
int MethodOrOne(int method) { return method >= ChartMethod::kFirst && method <= ChartMethod::kLast ? method : 1; }

std::string RightTrim(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string TypeName(int type) { return RightTrim(std::string(ChartTypeName(type))); }
std::string MethodName(int method) { return RightTrim(std::string(ChartMethodName(method))); }

// Visual Basic's "General Number": no grouping, as many digits as needed.
std::string GeneralNumber(double value) {
  char buffer[40];
  // Fifteen significant digits hide binary rounding, and %g drops trailing zeros: 0.1 gives "0.1"
  // and 2.0 gives "2".
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

bool IsProgressedType(int type) { return type == 2 || type == 11 || type == 12 || type == 13 || type == 15; }

// The chart's name (cut at a NUL, trimmed) holds "event" or "transit", in any case.
bool IsEventOrTransitName(int slot) {
  std::string name = TrimNull(ChartTable(slot).Record.Details.Name);
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char may hold for accented letters.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find("event") != std::string::npos || name.find("transit") != std::string::npos;
}

// Empty until SetSignRulerSource is called, so callers test it before use. As a local static it is
// built on first use and does not depend on the order in which files are initialised.
SignRulerSource& SignRulers() {
  static SignRulerSource source;
  return source;
}

ChartListViews& Views() {
  static ChartListViews views;
  return views;
}

// The list sits behind a pointer so that ResetChartList can replace it as a whole instead of
// clearing its fields one by one.
std::unique_ptr<CalculatedChartList>& ListHolder() {
  static std::unique_ptr<CalculatedChartList> list = std::make_unique<CalculatedChartList>();
  return list;
}

constexpr int kMaxChartsWithUserPoints = 100;

struct ColumnInfo {
  const char* header;
  int width;
};
// The position in this table is the column code and must agree with the case numbers in
// ChartColumnText; entry 13, for example, is "File" in both. Raising kChartColumnCount without
// adding a row still compiles, but leaves a null header that ChartColumnHeader would turn into a
// string.
constexpr ColumnInfo kColumns[kChartColumnCount] = {
    {"Type", 42},   {"Name", 130},  {"Date", 73},   {"Time", 42},   {"Zone", 73},
    {"Place", 50},  {"Country", 50}, {"Lat", 42},   {"Long", 42},   {"Coords", 20},
    {"Zodiac", 40}, {"Houses", 40}, {"Rating", 20}, {"File", 100},  {"Folder", 200},
    {"#", 25},      {"Days to B'day", 25}, {"Comments", 200}, {"Day of Week", 40},
};

}  // namespace

// ---- Chart words ----

std::string ProgressionRateName(int method) {
  // Methods count from 1 and the array from 0, so method 3 gives "Naibod in Long". Numbers outside
  // 1 to 5 give an empty text.
  static const char* const kNames[] = {"SA in Long", "SA in RA", "Naibod in Long", "Naibod in RA",
                                       "Mean Quotidian"};
  return method >= 1 && method <= 5 ? kNames[method - 1] : "";
}

// The short word for a chart, used in the list and its Type column. Several types share one word,
// as the five progressed types do, while natal, combined and some other charts are told apart
// further by event type or method.
std::string ChartKindName(int type, int method, int event_type) {
  type = TypeOrOne(type);
  method = MethodOrOne(method);
  switch (type) {
    case 1:
      return event_type >= 1 && event_type <= 4 ? std::string(EventTypeName(event_type)) : TypeName(1);
    case 2: case 11: case 12: case 13: case 15:
      return "Progressed";
    case 5:
      if (method == ChartMethod::kDavison) return "Davison";
      if (method == ChartMethod::kCoalescent) return "Coalescent";
      return "Composite";
    case 6:
      return method >= 72 && method <= 80 ? "Analogue" : TypeName(6);
    case 7:
      return method == ChartMethod::kZeroAries ? "Contrascia" : TypeName(7);
    default:
      return TypeName(type);
  }
}

// Unlike ChartKindName this neither corrects the type code nor trims the name.
std::string ChartTypeNameOfSlot(int slot) {
  const ChartRecord& r = ChartTable(slot).Record;
  if (r.ChartType == 7 && r.Method == 13) return "Contrascia";
  return std::string(ChartTypeName(r.ChartType));
}

// Only relocated and prenatal charts are named by their method; all other combinations, whatever
// their type, get the general label.
std::string ChartTypeLabel(int type, int method) {
  if (type == 1 && method == ChartMethod::kRelocated) return MethodName(ChartMethod::kRelocated);
  if (type == ChartType::kPreNatal) return MethodName(method);
  return "Natal/Event";
}

// The long form of the type, with the rate, harmonic or points that belong to it. The fields
// TypeParam1 to TypeParam3, Rate and Harmonic are read only where type and method give them a
// meaning. Type 0 gives an empty text, and other codes are not corrected here.
std::string ChartTypeText(const ChartRecord& record) {
  const int type = record.ChartType;
  if (type == 0) return {};
  const int method = record.Method;
  const std::string type_name = TypeName(type);
  const std::string method_name = MethodName(method);
  const std::string base = RightTrim(type_name + " " + method_name);
  switch (type) {
    case 1:
      if (record.EventType >= 1 && record.EventType <= 4) {
        return std::string(EventTypeName(record.EventType)) + " " + method_name;
      }
      return base;
    case 2: case 11: case 15:
      // TypeParam1 has two uses here. With method 5 it selects the number after Q, 0 giving Q2 and
      // 1 giving Q1; with the other methods a 1 adds "Bija".
      if (method == 5) {
        return type_name + " Q" + std::to_string(2 - record.TypeParam1) + " " + "Mean Quotidian";
      }
      return type_name + " " + (record.TypeParam1 == 1 ? "Bija " : "") + ProgressionRateName(method);
    case 3:
      // These two methods show their rate as an angle, and only method 11 states it per year.
      if (method == 11 || method == 46) {
        const std::string rate = FormatPosition(record.Rate, 0, 1, true, false, true, false, false, false);
        return type_name + " " + method_name + " " + rate + (method == 11 ? "/yr" : "");
      }
      // A rate within 0.01 of 1 counts as the normal one and is left out; 1.5 adds " x1.5".
      if (std::fabs(record.Rate - 1.0) > 0.01) return base + " x" + GeneralNumber(record.Rate);
      return base;
    case 4: {
      // Harmonics 0 and 1 both mean the plain return. The text then starts with a blank, which
      // TrimBlanks removes below.
      const std::string harmonic =
          record.Harmonic <= 1 ? std::string() : OrdinalText(static_cast<double>(record.Harmonic)) + " Harm.";
      if (method == 7) {
        std::string point = PointName(record.TypeParam2);
        // A second point turns the return into a phase between two points, written as
        // "first/second Phase".
        if (record.TypeParam3 != 0) point += "/" + PointName(record.TypeParam3) + " Phase";
        return TrimBlanks(harmonic + " " + point + " " + "Return");
      }
      return TrimBlanks(harmonic + " " + method_name + " " + "Return");
    }
    case 5:
      if (method == 15) return "Relationship " + method_name;
      if (method == 37) return method_name;
      return "Composite " + method_name;
    case 6:
      if (method == 38) {
        return PointName(record.TypeParam2) + "-" + PointName(record.TypeParam3) + " " + method_name;
      }
      if (method < 70) {
        // A whole rate is written as an ordinal; a fraction such as 2.5 has none and is written as
        // a plain number.
        const bool whole = record.Rate == std::floor(record.Rate);
        const std::string word = whole ? OrdinalText(record.Rate) : GeneralNumber(record.Rate);
        return TrimBlanks(word + " " + type_name + " " + method_name);
      }
      return method_name;
    case 7:
      return method == 13 ? "Contrascia " + method_name : base;
    case 12:
      return type_name + " " + ProgressionRateName(method);
    case 13:
      return "Prog " + GeneralNumber(record.Rate) + " " + ProgressionRateName(method);
    case 14:
      // These methods keep a longitude in Rate. Zero counts as not given, so it adds nothing to
      // the name.
      if ((method == 41 || method == 42) && record.Rate != 0) {
        return method_name + " " + FormatLongitude(record.Rate);
      }
      return method_name;
    default:
      return base;
  }
}

// Describes a chart from its codes alone, without a record. The caller's prefix stands where
// ChartTypeText would put the harmonic or the number, and an empty prefix leaves no stray blank
// because the result is trimmed.
std::string ChartTypeDescription(const std::string& prefix, int type, int method, int point_code) {
  type = TypeOrOne(type);
  method = MethodOrOne(method);
  const std::string type_name = TypeName(type);
  const std::string method_name = MethodName(method);
  if (IsProgressedType(type)) return type_name + " " + ProgressionRateName(method);
  switch (type) {
    case 4: {
      if (method == 7) {
        std::string point;
        // Codes up to 100 are a single point. Larger ones pack two points as first * 100 + second,
        // so 302 means points 3 and 2 and reads as their phase.
        if (point_code < 101) {
          point = PointName(point_code);
        } else {
          point = PointName(point_code / 100) + "/" + PointName(point_code % 100) + " Phase";
        }
        return TrimBlanks(prefix + " " + point + " " + "Return");
      }
      return TrimBlanks(prefix + " " + method_name + " " + "Return");
    }
    case 6:
      if (method == 38) return "Harmonic " + method_name;
      if (method < 70) return TrimBlanks(prefix + " Harmonic " + method_name);
      return method_name;
    case 10:
      // Method numbers have a meaning of their own within type 10: 7 is an eclipse here but a
      // return to a point in type 4.
      switch (method) {
        case 7: return "Eclipse";
        case 8: return "Sol Eclipse";
        case 9: return "Lun Eclipse";
        case 10: return "New Moon";
        case 11: return "Full Moon";
        case 12: return "Syz Moon";
        default: return type_name;
      }
    default: {
      // The remaining types borrow ChartTypeText through a scratch record. Only type and method
      // are filled in; the other fields keep their defaults.
      ChartRecord record;
      record.ChartType = static_cast<std::uint8_t>(type);
      record.Method = static_cast<std::uint8_t>(method);
      return ChartTypeText(record);
    }
  }
}

std::string ChartModifierText(const ChartRecord& record) {
  std::string text;
  // The blank separates the two parts when both apply. It stays at the end when the chart is
  // converse only, so callers that add text must allow for it.
  if (IsConverse(record)) text += "Converse ";
  if (IsPrecessionCorrected(record)) text += "Precession Corrected";
  return text;
}

namespace {
// Drops everything from the first NUL on and then trims, whereas TrimmedRight below removes blanks
// and NULs from the end only.
std::string CutAtNull(const std::string& name) {
  const std::size_t nul = name.find('\0');
  return TrimBlanks(nul == std::string::npos ? name : name.substr(0, nul));
}
std::string TrimmedRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}
std::string PlaceText(const ChartDetails& d) {
  // The outer trim removes the joining blank when there is no country, so the comma follows the
  // place directly.
  return TrimmedRight(TrimmedRight(d.Place) + " " + TrimmedRight(d.Country)) + ", " + FormatLatitude(d.Latitude) +
         ", " + FormatLongitude(d.Longitude);
}
}  // namespace

// Appends to text and does not clear it, so a caller can put a heading first. Every new line is
// opened by a line break and a blank, never closed by one. Mode 0 adds the house system, node and
// Moon settings, mode 1 the base details. An invalid slot leaves text as it was.
void DescribeChartDetails(int slot, int mode, std::string& text) {
  if (!IsValidSlot(slot)) return;
  const ChartSlot& s = ChartTable(slot);
  const ChartRecord& r = s.Record;
  const std::string nl = "\r\n ";
  const std::string base = CutAtNull(r.BaseDetails.Name);
  const std::string name = CutAtNull(r.Details.Name);
  if (!base.empty()) text += nl + base;
  if (!name.empty()) text += nl + name;
  text += " - " + ChartTypeText(r);
  if (IsConverse(r) || IsPrecessionCorrected(r))
    text += nl + (IsConverse(r) ? "Converse " : "") + (IsPrecessionCorrected(r) ? "Precession Corrected" : "");
  // A composite belongs to no single moment, so it gets no date line. Method 15 is the exception,
  // as it is in IsMomentChart.
  const bool composite = r.ChartType == 5 && r.Method != 15;
  if (!composite) {
    std::string rate;
    if (r.ChartType == 4) {
      rate = TrimmedRight(ChartRateText(slot));
      if (!rate.empty()) rate = " " + rate;
    }
    text += nl + DateText(r.Details.Moment, r.Details.CalendarFlag) + ", " + TimeText(r.Details.Moment) + rate + ", " +
            ZoneText(r.Details.Zone);
  }
  if (!(r.ChartType == 5 && r.Method == 2)) text += nl + PlaceText(r.Details);
  const int t = r.ChartType;
  // Base details are shown only for charts derived from another one, such as a progressed chart of
  // type 2. Charts with a moment of their own and types 5, 6, 7 and 16 are left out.
  if (mode == 1 && !IsMomentChart(t, r.Method) && t != 5 && t != 6 && t != 7 && t != 16) {
    const ChartDetails& b = r.BaseDetails;
    text += nl + "Base Details: " + DateText(b.Moment, b.CalendarFlag) + ", " + TimeText(b.Moment) + ", " +
            ZoneText(b.Zone);
    text += nl + PlaceText(b);
  }
  text += nl + std::string(r.Coordinates == 2 ? "Heliocentric" : "Geocentric") + " " + std::string(ZodiacName(r.Zodiac)) + " Zodiac";
  if (mode == 0)
    text += nl + TrimmedRight(std::string(HouseSystemName(r.HouseSystem))) + " Houses, " +
            (s.TrueNode ? "True Node" : "Mean Node") + (s.ParallaxMoon ? ", Parallax Moon" : "");
}

std::string ChartRateText(int slot) {
  const double r = ChartTable(slot).Record.Rate;
  if (r == 0) return {};
  const std::string plus_minus = "\u00b1";
  char buffer[40];
  // Rate is in seconds here and the limits belong to the smaller unit: 60 gives "60 secs", 120
  // gives "2 mins" and 5400 gives "1.5 hrs". The formats bring the closing bracket; the opening
  // one is added at the end.
  if (r <= 60) {
    std::snprintf(buffer, sizeof buffer, "%.0f secs)", r);
  } else if (r <= 3600) {
    std::snprintf(buffer, sizeof buffer, "%.0f mins)", r / 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.1f hrs)", r / 3600);
  }
  return "(" + plus_minus + buffer;
}

SuperimposeSettings& Superimposition() {
  static SuperimposeSettings settings;
  return settings;
}

// Mode 0 means no superimposition and gives an empty text. A point laid on itself is named once,
// two different points as "second to first".
std::string SuperimposeText() {
  const auto& s = Superimposition();
  if (s.Mode == 0) return {};
  std::string text = "Superimposed " + PointNameByIndex(s.SecondPoint);
  if (s.FirstPoint != s.SecondPoint) text += " to " + PointNameByIndex(s.FirstPoint);
  text += s.Mode == 1 ? " by Sign" : " by Position";
  return text;
}

// The base chart's name comes first, and the chart's own name is used only when that is blank.
std::string ChartNameText(int slot) {
  const ChartRecord& r = ChartTable(slot).Record;
  const std::string base = TrimBlanks(TrimNull(r.BaseDetails.Name));
  return base.empty() ? TrimBlanks(TrimNull(r.Details.Name)) : base;
}

// Returns the own name only when ChartNameText shows the base name, so showing both never repeats
// one name.
std::string ChartOwnNameText(int slot) {
  const ChartRecord& r = ChartTable(slot).Record;
  if (TrimBlanks(TrimNull(r.BaseDetails.Name)).empty()) return {};
  return TrimBlanks(TrimNull(r.Details.Name));
}

// ---- Predicates and classification ----

bool IsSavableChartType(int type, int method) { return !(type == 5 && (method == 3 || method == 14)); }

bool CanSaveChart(int slot, bool already_saved) {
  const ChartRecord& r = ChartTable(slot).Record;
  return IsSavableChartType(r.ChartType, r.Method) && !already_saved;
}

// Tells whether the chart's date and time are a moment of its own. DescribeChartDetails relies on
// this to decide whether base details are needed.
bool IsMomentChart(int type, int method) {
  switch (type) {
    case 1: case 8: return true;
    case 4: return method != 44 && method != 45;
    case 5: return method == 15;
    case 16: return method == 1;
    default: return false;
  }
}

bool IsPrecessionCorrected(int slot) { return IsPrecessionCorrected(ChartTable(slot).Record); }
bool IsConverse(int slot) { return IsConverse(ChartTable(slot).Record); }

// The arguments are inputs and outputs: the slots may change places, and other_a and other_b move
// with them, so the caller must read them back. An event chart paired with an ordinary one ends up
// in slot_a, as does the other chart when exactly one is of type 1. Names are tested before types,
// so a natal chart named "Transits" counts as an event.
int GetInterpretationKind(int& slot_a, int& slot_b, int& other_a, int& other_b) {
  const auto swap_all = [&] {
    std::swap(slot_a, slot_b);
    std::swap(other_a, other_b);
  };
  // A chart paired with itself is judged by its type alone, and types without a kind of their own
  // count as natal.
  if (slot_a == slot_b) {
    const int type = ChartTable(slot_a).Record.ChartType;
    if (type == 1) return InterpretationKind::kNatal;
    if (IsProgressedType(type)) return InterpretationKind::kProgressed;
    if (type == 4) return InterpretationKind::kReturn;
    if (type == 5) return InterpretationKind::kComposite;
    if (type == 8) return InterpretationKind::kPrenatal;
    return InterpretationKind::kNatal;
  }
  const bool event_a = IsEventOrTransitName(slot_a);
  const bool event_b = IsEventOrTransitName(slot_b);
  if (event_a && event_b) {
    swap_all();
    return InterpretationKind::kEventOrTransits;
  }
  if (event_a || event_b) {
    if (event_b) swap_all();
    return InterpretationKind::kEventOrTransits;
  }
  const int type_a = ChartTable(slot_a).Record.ChartType;
  const int type_b = ChartTable(slot_b).Record.ChartType;
  if (type_a != type_b && (type_a == 1 || type_b == 1)) {
    if (type_a == 1) swap_all();
    // Read again because the swap may have put the other chart into slot_a, which makes type_a out
    // of date.
    const int other_type = ChartTable(slot_a).Record.ChartType;
    if (IsProgressedType(other_type)) return InterpretationKind::kProgressionsToNatal;
    if (other_type == 3) return InterpretationKind::kDirectionsToNatal;
  }
  return InterpretationKind::kSynastry;
}

void SetSignRulerSource(SignRulerSource source) { SignRulers() = std::move(source); }

int SignRulerOf(int sign, int scheme) { return SignRulers() ? SignRulers()(sign, scheme) : 0; }

// Lists the houses whose cusp lies in a sign ruled by the point and notes a house in which such a
// sign is intercepted. Both outputs are reset first, so without a ruler source the result is an
// empty list and 0.
void HousesRuledByPoint(int slot, int point, std::vector<int>& houses, int& intercept_house, int scheme) {
  houses.clear();
  intercept_house = 0;
  const auto& ruler = SignRulers();
  if (!ruler) return;
  const ChartSlot& chart = ChartTable(slot);
  const auto sign_of = [](double lon) {
    // fmod keeps the sign, so -10 needs the added turn to become 350. A tiny negative value can
    // round to exactly 360 there, which would give sign 13 without the min.
    double norm = std::fmod(lon, 360.0);
    if (norm < 0) norm += 360.0;
    return std::min(12, static_cast<int>(norm / 30.0) + 1);
  };
  for (int h = 1; h <= kHouseCount; ++h) {
    const int s = sign_of(chart.Cusps[h]);
    if (ruler(s, scheme) == point) houses.push_back(h);
    const int s2 = sign_of(chart.Cusps[h == kHouseCount ? 1 : h + 1]);
    // The distance is counted forward around the circle. Cusps in signs 1 and 3 are 2 apart, so
    // sign 2 is intercepted; 12 to 1 is 1 apart and skips nothing, and 12 to 2 skips sign 1.
    if ((s2 - s + 12) % 12 > 1) {
      const int intercepted = s == 12 ? 1 : s + 1;
      if (ruler(intercepted, scheme) == point) intercept_house = h;
    }
  }
}

// ---- The calculated-charts list ----

void ChartListText(int slot, std::string& list_text, std::string& combo_text) {
  const ChartSlot& chart = ChartTable(slot);
  const ChartRecord& r = chart.Record;
  std::string name = ChartNameText(slot);
  const std::string base_name = TrimBlanks(TrimNull(r.BaseDetails.Name));
  // A combined chart with a base name is listed under both surnames, the one from its own details
  // first.
  if (r.ChartType == ChartType::kCombined && !base_name.empty()) {
    name = SurnameOf(TrimNull(r.Details.Name)) + "/" + SurnameOf(TrimNull(r.BaseDetails.Name));
  }
  // The tab divides the kind from the id and name for the list; the combo text has blanks in its
  // place.
  list_text = ChartKindName(r.ChartType, r.Method, r.EventType) + "\t" + std::to_string(chart.ChartId) + " " + name;
  combo_text = list_text;
  std::replace(combo_text.begin(), combo_text.end(), '\t', ' ');
}

std::string ChartColumnHeader(int code) {
  return code >= 0 && code < kChartColumnCount ? kColumns[code].header : "";
}

int ChartColumnDefaultWidth(int code) { return code >= 0 && code < kChartColumnCount ? kColumns[code].width : 0; }

// Gives one cell of the list. Date, time and place come from the chart's own details, while the
// name prefers the base chart. An unknown code gives an empty text.
std::string ChartColumnText(int code, int slot) {
  const ChartSlot& chart = ChartTable(slot);
  const ChartRecord& r = chart.Record;
  const ChartDetails& d = r.Details;
  switch (code) {
    case 0: return ChartKindName(r.ChartType, r.Method, r.EventType);
    case 1: return ChartNameText(slot);
    case 2: return DateText(d.Moment, d.CalendarFlag);
    case 3: return TimeText(d.Moment);
    case 4: return ZoneText(d.Zone);
    case 5: return TrimBlanks(d.Place);
    case 6: return TrimBlanks(d.Country);
    case 7: return FormatLatitude(d.Latitude);
    case 8: return FormatLongitude(d.Longitude);
    case 9:
      return r.Coordinates == CoordinateCode::kHeliocentric ? "Helio"
             : r.Coordinates == CoordinateCode::kGeocentric ? "Geo"
                                                             : "";
    case 10: return std::string(ZodiacName(r.Zodiac));
    case 11: return std::string(HouseSystemName(r.HouseSystem));
    case 12: return TrimBlanks(r.Rating);
    case 13: return FileNamePart(chart.FileName);
    case 14: return FolderPart(chart.FileName);
    case 15: return std::to_string(chart.ChartId);
    case 16: return std::to_string(DaysToAnniversary(d.Moment, GetNowDateTime()));
    case 17: return ChartNames(slot);
    case 18: {
      const int weekday = datecalc::DayOfWeek(d.Moment.Year, d.Moment.Month, d.Moment.Day);  // 0 Sunday
      // Qt counts Monday as 1 and Sunday as 7, so only the 0 for Sunday has to be changed.
      return QLocale().dayName(weekday == 0 ? 7 : weekday, QLocale::LongFormat).toStdString();
    }
    default: return {};
  }
}

namespace {
ChartFileCreator& FileCreator() {
  static ChartFileCreator creator;
  return creator;
}
}  // namespace

void SetChartFileCreator(ChartFileCreator creator) { FileCreator() = std::move(creator); }

// Returns false when no creator is installed. The extension is compared exactly, in lower case:
// ".cht" changes the file's ending and asks for format 3, while anything else keeps its name and
// passes 0.
bool CreateNewChartFile(const std::string& file_name, const std::string& extension) {
  if (!FileCreator()) return false;
  constexpr int kCurrentChartFileFormat = 3;
  if (extension == ".cht")
    return FileCreator()(StripExtension(file_name) + ".HYcht", kCurrentChartFileFormat, "New Chart File");
  return FileCreator()(file_name, 0, "New Chart File");
}

void SetChartListViews(ChartListViews views) { Views() = std::move(views); }

CalculatedChartList& ChartList() { return *ListHolder(); }
// Destroys the old list, so a reference taken from ChartList() earlier must not be used
// afterwards.
void ResetChartList() { ListHolder() = std::make_unique<CalculatedChartList>(); }

// Rows count from 1, which leaves 0 free to mean that the chart is not in the list.
int ChartListRowOf(int chart_id) {
  const auto& ids = ChartList().ListChartIds;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (ids[k] == chart_id) return static_cast<int>(k) + 1;
  }
  return 0;
}

namespace {
std::map<int, std::function<void()>>& ChartListWatchers() {
  static std::map<int, std::function<void()>> watchers;
  return watchers;
}
void TellChartListWatchers() {
  // A copy: a watcher may stop watching while it is told.
  const auto watchers = ChartListWatchers();
  for (const auto& [key, changed] : watchers)
    if (changed) changed();
}
}  // namespace

int WatchChartList(std::function<void()> changed) {
  // Keys start at 1 and are not used again after a watcher stops, so an old key cannot remove a
  // newer watcher.
  static int next_key = 0;
  ChartListWatchers()[++next_key] = std::move(changed);
  return next_key;
}

void StopWatchingChartList(int key) { ChartListWatchers().erase(key); }

// Returns the chart's row, or 0 for an invalid slot, a full list or an update of a chart that is
// not listed. With update_row the existing row is rewritten instead of a new one added.
int AddChartToList(int slot, bool update_row) {
  if (!IsValidSlot(slot)) return 0;
  auto& list = ChartList();
  std::string list_text, combo_text;
  ChartListText(slot, list_text, combo_text);
  // The limit applies only while user points are in use; a list of 100 charts then takes no more.
  // ChartListFull records this for others to read.
  if (NumPoints() > kFixedPointCount && list.NumListCharts() >= kMaxChartsWithUserPoints) {
    // The system box as it is: no beep and no change of pointer.
    MessageRequest request;
    request.prompt = "No more charts can be added to the Calculated Chart List as you have reached the maximum of " +
                     std::to_string(kMaxChartsWithUserPoints) +
                     " charts. This maximum is set if your are using any Displayed User-Defined Points.";
    request.style = kMbIconExclamation;
    request.title = "Maximum Calculated Charts Reached";
    CurrentMessageBackend().Show(request);
    list.ChartListFull = true;
    return 0;
  }
  const std::int16_t id = ChartTable(slot).ChartId;
  if (!update_row) {
    // The id goes in before the rows are counted, so the new row gets the last number, and the
    // views and watchers find the list already changed.
    list.ListChartIds.push_back(id);
    const int row = list.NumListCharts();
    if (Views().AppendRow) Views().AppendRow(row, list_text, combo_text);
    TellChartListWatchers();
    return row;
  }
  const int row = ChartListRowOf(id);
  if (row != 0 && Views().ReplaceRow) Views().ReplaceRow(row, list_text, combo_text);
  if (row != 0) TellChartListWatchers();
  return row;
}

void RemoveChartFromList(int row) {
  auto& ids = ChartList().ListChartIds;
  if (row < 1 || row > static_cast<int>(ids.size())) return;
  // The delete step must be recorded while the id is still in the list, because after the erase
  // this place holds the next chart's id or none.
  if (Views().RecordDeleteStep) Views().RecordDeleteStep(ids[row - 1]);
  ids.erase(ids.begin() + (row - 1));
  if (Views().RemoveRow) Views().RemoveRow(row);
  TellChartListWatchers();
}

}  // namespace hy
