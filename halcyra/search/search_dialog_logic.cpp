/*
 * Edits a list of search conditions in place and turns their values into text and back. Bracket
 * changes end in a repair pass that keeps the nesting balanced. When the aspect set changes, one
 * function tells whether a condition would lose its aspect and another renumbers the stored codes.
 * For values, the condition's kind and items select a format; the same format then drives both
 * reading and writing, so accepted input is echoed in its normal form. No state is kept between
 * calls.
 */
#include "halcyra/search/search_dialog_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

namespace {

// An opening bracket counts before its own line's level is taken and a closing one after it, so
// both end lines of a group have the group's level. Brackets of 1, 0, -1, 0 give levels 1, 1, 1,
// 0.
std::vector<int> Levels(const SearchCriteria& c) {
  std::vector<int> level(c.Items.size());
  int depth = 0;
  for (std::size_t k = 0; k < c.Items.size(); ++k) {
    const int b = c.Items[k].Brackets;
    if (b > 0) depth += b;
    level[k] = depth;
    if (b < 0) depth += b;
  }
  return level;
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
std::string GeneralNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

bool IsAspectKind(int kind) { return kind == kAspectBetween || kind == kAspectToDegree; }

// A position without a definition counts as disabled.
bool EnabledAt(const AspectSet& set, int position) {
  const AspectDefinition* def = set.At(position);
  return def && def->Enabled;
}

}  // namespace

// Line numbers count from 1. An empty result means either that the change was made or that the
// selection was a single line or out of range, which changes nothing.
std::string ToggleBrackets(SearchCriteria& c, int first, int last) {
  if (first == last || first < 1 || last > c.Count() || first > last) return "";
  if (first == 1 && last == c.Count()) return "Cannot apply brackets because all records are selected.";
  const std::vector<int> level = Levels(c);
  const auto F = static_cast<std::size_t>(first - 1), L = static_cast<std::size_t>(last - 1);
  for (std::size_t k = F + 1; k <= L; ++k) {
    // Deeper lines are allowed, since a whole group may lie inside the selection. A shallower one
    // means the selection leaves the group its first line is in.
    if (level[k] < level[F]) {
      return "Cannot apply or remove brackets because selected records are at varying levels of nesting.";
    }
  }
  // Openers are positive and closers negative, so removing a pair moves both counts towards zero.
  if (c.Items[F].Brackets > 0 && c.Items[L].Brackets < 0) {
    c.Items[F].Brackets -= 1;
    c.Items[L].Brackets += 1;
  } else {
    c.Items[F].Brackets += 1;
    c.Items[L].Brackets -= 1;
  }
  NormalizeBrackets(c);
  return "";
}

// Drops surplus closers, closes on the last line what is still open, then limits the depth.
void NormalizeBrackets(SearchCriteria& c) {
  int depth = 0, deepest = 0;
  for (SearchCriterion& k : c.Items) {
    if (k.Brackets > 0) depth += k.Brackets;
    deepest = std::max(deepest, depth);
    if (k.Brackets < 0) depth += k.Brackets;
    if (depth < 0) {
      // Depth is negative here, so this takes back just the surplus: -2 at depth 1 leaves depth
      // -1, and the line becomes -1.
      k.Brackets -= depth;
      depth = 0;
    }
  }
  if (depth > 0 && !c.Items.empty()) c.Items.back().Brackets -= depth;
  // Nesting may be at most the line count less two: three lines allow one level, two lines none.
  // Anything deeper clears every bracket.
  if (deepest > c.Count() - 2) {
    for (SearchCriterion& k : c.Items) k.Brackets = 0;
  }
}

// The line's brackets move inwards to the neighbour within the group before the erase shifts the
// indexes. Deleting the opener of a two-line group adds 1 to the closer's -1, so the pair
// vanishes.
void DeleteCriterion(SearchCriteria& c, int n) {
  if (n < 1 || n > c.Count()) return;
  const auto N = static_cast<std::size_t>(n - 1);
  const int b = c.Items[N].Brackets;
  if (b > 0 && n < c.Count()) c.Items[N + 1].Brackets += b;
  if (b < 0 && n > 1) c.Items[N - 1].Brackets += b;
  c.Items.erase(c.Items.begin() + static_cast<std::ptrdiff_t>(N));
}

// The conditions are appended before the name is checked, so false means only that the set name
// was refused.
bool MergeCriteria(SearchCriteria& into, const SearchCriteria& from) {
  into.Items.insert(into.Items.end(), from.Items.begin(), from.Items.end());
  const std::string name = TrimBlanks(from.AspectSetName);
  if (name.empty()) return true;
  if (!IsPlainFileName(name)) return false;
  into.AspectSetName = name;
  return true;
}

bool AspectSetConflict(const SearchCriteria& criteria, const AspectSet& current, const AspectSet& next) {
  const int C = current.Count(), N = next.Count();
  for (const SearchCriterion& k : criteria.Items) {
    if (!IsAspectKind(k.Kind)) continue;
    const int code = k.Item2;
    bool conflict = false;
    if (code >= 1 && code <= 24) {
      conflict = !EnabledAt(next, code);
    } else if (code == C - 1) {
      conflict = !EnabledAt(next, N - 1);
    } else if (code == C) {
      conflict = !EnabledAt(next, N);
    } else if (code >= kRadixAngle && code <= kAnyAspect) {
      conflict = false;
    } else {
      const AspectDefinition* now = current.At(code);
      const AspectDefinition* then = next.At(code);
      // Elsewhere above 24 the same code must still mean the same angle and must not fall on the
      // next set's last two positions.
      conflict = code >= N - 1 || !then || !then->Enabled || !now || std::fabs(now->Angle - then->Angle) > 0.0001;
    }
    if (conflict) return true;
  }
  return false;
}

// C and N are the old and new set sizes. Returns the indexes, from 0, of the changed conditions.
std::vector<int> RecodeAspectConditions(SearchCriteria& criteria, int C, int N) {
  std::vector<int> changed;
  if (N == C) return changed;
  for (std::size_t i = 0; i < criteria.Items.size(); ++i) {
    SearchCriterion& k = criteria.Items[i];
    if (!IsAspectKind(k.Kind)) continue;
    int code = k.Item2;
    // The last two codes go first: growing from 28 to 30, code 28 must become 30, but the range
    // test below would keep it. Shrinking from 30 to 28, code 26 stays and 27 becomes any aspect.
    if (code == C) code = N;
    else if (code == C - 1) code = N - 1;
    else if (code <= 24 || code < N - 1) continue;
    else code = kAnyAspect;
    if (code != k.Item2) {
      k.Item2 = code;
      changed.push_back(static_cast<int>(i));
    }
  }
  return changed;
}

// The result indexes the format table in ValueFormatOf, so both must keep the same order.
int ChartColumnValueType(int column) {
  switch (column) {
    case 2: return 2;
    case 3: return 3;
    case 4:
    case 15:
    case 16: return 1;
    case 7: return 4;
    case 8: return 5;
    default: return 0;
  }
}

int ValueFormatOf(int kind, int item1, int item2) {
  if (kind == kAspectToDegree) return kFmtZodiacPosition;
  if (kind == kPropertyCompare) {
    switch (item2) {
      case 0: return kFmtZodiacPosition;
      case 4:
      case 8: return kFmtAngle;
      case 6: return kFmtDeclination;
      default: return kFmtSignedAngle;
    }
  }
  if (kind == kChartData) {
    static const int kByType[] = {kFmtText, kFmtNumber, kFmtDate, kFmtTime, kFmtGeoLatitude, kFmtGeoLongitude};
    return kByType[ChartColumnValueType(item1)];
  }
  return kFmtText;
}

std::string ValuePlaceholder(int format) {
  switch (format) {
    case kFmtAngle: return "0\u00B000'";
    case kFmtZodiacPosition: return "0\u00B0Ar00'";
    case kFmtSignedAngle: return "+0\u00B000'";
    case kFmtDeclination: return "+0\u00B000";
    case kFmtDate: return DateText(GetNowDateTime(), 0);
    case kFmtTime: return TimeText(GetNowDateTime());
    case kFmtGeoLongitude: return "0\u00B0W00'";
    case kFmtGeoLatitude: return "0\u00B0N00'";
    case kFmtNumber: return "0";
    default: return "";
  }
}

namespace {

std::string WrittenValue(int format, const SearchCriterion& k) {
  switch (format) {
    case kFmtText: return k.TextValue;
    case kFmtAngle: return FormatPosition(k.Value, 0, 1, true, true, false, false, false, false);
    case kFmtZodiacPosition: return FormatPosition(k.Value, 1, 1, true, true, false, false, false, false);
    case kFmtSignedAngle:
    case kFmtDeclination: return FormatPosition(k.Value, 0, 1, true, true, false, true, false, false);
    case kFmtDate: return DateText(k.DateValue, 0);
    case kFmtTime: return TimeText(k.TimeValue);
    case kFmtGeoLongitude: return FormatLongitude(k.Value);
    case kFmtGeoLatitude: return FormatLatitude(k.Value);
    case kFmtNumber: return GeneralNumber(k.Value);
    default: return "";
  }
}

}  // namespace

// On failure the condition keeps its old value and the typed text is shown unchanged.
bool ParseConditionValue(int format, const std::string& text, SearchCriterion& k, std::string& shown) {
  bool ok = true;
  switch (format) {
    case kFmtText: k.TextValue = text; break;
    case kFmtAngle:
    case kFmtZodiacPosition:
    case kFmtSignedAngle:
    case kFmtDeclination: {
      double v = 0.0;
      bool failed = false;
      ParseAngle(text, v, failed);
      // An unreadable angle is not reported as a failure: the old value stays and is shown again.
      if (!failed) k.Value = v;
      break;
    }
    case kFmtDate: {
      std::int16_t d = 0, m = 0, y = 0, calendar = 0;
      bool failed = false;
      ParseDate(text, d, m, y, failed, calendar, true, 0, 0);
      if (failed) ok = false;
      else SetDate(y, m, d, k.DateValue);
      break;
    }
    case kFmtTime: {
      std::int16_t h = 0, mi = 0, s = 0;
      bool failed = false;
      ParseTime(text, h, mi, s, failed, true);
      if (failed) ok = false;
      else SetTime(h, mi, s, k.TimeValue);
      break;
    }
    case kFmtGeoLongitude:
    case kFmtGeoLatitude: {
      double v = 0.0;
      bool failed = false;
      if (format == kFmtGeoLongitude) ParseLongitude(text, v, failed);
      else ParseLatitude(text, v, failed);
      if (failed) ok = false;
      else k.Value = v;
      break;
    }
    // Text that does not start with a number gives 0 and still succeeds.
    case kFmtNumber: k.Value = std::strtod(TrimBlanks(text).c_str(), nullptr); break;
    default: break;
  }
  shown = ok ? WrittenValue(format, k) : text;
  return ok;
}

std::string FormatConditionValue(const SearchCriterion& k) {
  if (k.Kind == kAspectToDegree) {
    // Moves the value about a quarter of an arc second away from zero, so 15.9999999 is formatted
    // as just over 16.
    const double v = k.Value >= 0 ? k.Value + 0.00007 : k.Value - 0.00007;
    return FormatZodiacPosSecs(v);
  }
  if (k.Kind == kPropertyCompare || k.Kind == kChartData) return WrittenValue(ValueFormatOf(k.Kind, k.Item1, k.Item2), k);
  return "";
}

// The floor is about 10 arc minutes; values above 360 wrap, so 400 becomes 40.
double LimitModulus(double v) {
  if (v < 0.1666) return 0.16667;
  if (v > 360.0) return FMod(v, 360.0);
  return v;
}

// Keeps the orb between one arc minute and 30 degrees.
double LimitOrb(double v) {
  if (v < 0.016667) return 0.016667;
  if (v > 30.0) return 30.0;
  return v;
}

std::string PlainAngleText(double v) { return FormatPosition(v, 0, 1, true, false, false, false, false, false); }

std::string LmtZoneText(double longitude) {
  // Fifteen degrees make an hour; the added 0.36 seconds keeps rounding noise from losing a
  // second. Longitude -7.5 gives "LMT -0:30:00".
  const double hours = std::fabs(longitude / 15.0) + 0.0001;
  std::int16_t h = 0, m = 0, s = 0;
  SplitDegrees(hours, h, m, s);
  char buf[48];
  // Zones count hours west of Greenwich as the longitude does: the offset takes the longitude's
  // sign, so east of Greenwich (a negative longitude) reads "-" and the zone is read back right.
  std::snprintf(buf, sizeof buf, "LMT %s%d:%02d:%02d", longitude >= 0 ? "+" : "-", h, m, s);
  return buf;
}

}  // namespace hy
