#pragma once
// The rules of the search dialog that do not depend on its window: round brackets over runs of
// conditions, deleting a condition, merging a criteria file in, the re-coding of aspect conditions
// when the search aspect set changes, the typed values of the condition editor, the midpoint
// modulus and orb boxes, and the local-mean-time zone text of the search settings.
#include <string>
#include <vector>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/search/search_criteria.h"

namespace hy {

// ---- Brackets ----

// Toggles one pair of brackets around criteria first..last (1-based). Returns the message to show
// when it refuses (all criteria selected, or a run at varying levels of nesting); empty otherwise.
std::string ToggleBrackets(SearchCriteria& criteria, int first, int last);
// Drops closings without an opening, closes what is left open after the last criterion, and
// removes every bracket when the nesting is deeper than Count - 2.
void NormalizeBrackets(SearchCriteria& criteria);

// Removes criterion n (1-based): its openings move to the next criterion, its closings to the one
// before.
void DeleteCriterion(SearchCriteria& criteria, int n);

// Appends the conditions of `from` and takes its aspect-set name (a name that is not a plain file
// name is refused: the name stays and false is returned; the conditions are appended all the same).
bool MergeCriteria(SearchCriteria& into, const SearchCriteria& from);

// ---- The aspect set of the search ----

// Whether some aspect condition names an aspect that `next` cannot match.
bool AspectSetConflict(const SearchCriteria& criteria, const AspectSet& current, const AspectSet& next);
// Re-codes the aspect conditions from a set of `old_count` to one of `new_count` entries (the two
// declination aspects stay last). Returns the 0-based indexes of the conditions changed.
std::vector<int> RecodeAspectConditions(SearchCriteria& criteria, int old_count, int new_count);

// ---- Typed values ----

enum ValueFormat : int {
  kFmtText = 0,
  kFmtAngle = 1,
  kFmtZodiacPosition = 2,
  kFmtSignedAngle = 3,
  kFmtDeclination = 4,
  kFmtDate = 5,
  kFmtTime = 6,
  kFmtGeoLongitude = 7,
  kFmtGeoLatitude = 8,
  kFmtNumber = 9,
};

// Chart column value types: 0 text, 1 number, 2 date, 3 time, 4 latitude, 5 longitude.
int ChartColumnValueType(int column);
// The format of a condition kind with its row-1 item (kind 8: the column) and row-2 entry (kind 6:
// the property).
int ValueFormatOf(int kind, int item1, int item2);
std::string ValuePlaceholder(int format);

// Reads `text` in `format` into the value fields of `criterion`. Returns false only when a date,
// time, latitude or longitude was refused; `shown` receives the written form of the value kept.
bool ParseConditionValue(int format, const std::string& text, SearchCriterion& criterion, std::string& shown);
// The value of a stored condition as its value box shows it.
std::string FormatConditionValue(const SearchCriterion& criterion);

// The midpoint modulus (1/6 degree to 360, above reduced modulo 360) and orb (1/60 to 30 degrees).
double LimitModulus(double degrees);
double LimitOrb(double degrees);
// A plain angle as the modulus and orb boxes show it.
std::string PlainAngleText(double degrees);

// The local mean time of a longitude (west positive) as a zone text: "LMT +9:14:16" east of
// Greenwich, "LMT -..." west of it.
std::string LmtZoneText(double longitude);

}  // namespace hy
