#pragma once
// The fixed-star (".fst") and Arabic-parts (".arp") files that extra points are computed from, and
// the longitude of an Arabic part in a chart. The report subsystem shares these tables; until it
// registers services of its own, InstallExtraPointFileServices puts these in place.
#include <array>
#include <string>
#include <vector>

#include "halcyra/calc/extra_points.h"

namespace hy {

// ".fst": a 16-bit star count, then 78-byte records: name (24), designation (8), a 16-bit value,
// two short texts (3 and 5), a 32-bit value, right ascension (double), a 32-bit value, declination
// (double), a 32-bit value, a 16-bit value, the 32-bit position and 16-bit length of a text.
constexpr std::size_t kFixedStarRecordSize = 78;
// The stars of a file in file order; false when the file cannot be read or holds no whole record
// (reported once per file and run).
bool ReadFixedStarFile(const std::string& path, std::vector<FixedStarEntry>& stars);

// One Arabic part: longitude = term 1 + term 2 - term 3, each term by its kind: 0 a stored degree
// (the value), 1 chart point `code`, 2 the ruler of the sign of point `code`, 3 house cusp `code`,
// 4 the ruler of the sign of cusp `code`, 5 part `code` of the same file, 6 the longitude at the
// last lunar phase (`code` as the prior-lunar-phase point's parameter).
struct ArabicPartDefinition {
  std::array<int, 3> Kind{};
  std::array<int, 3> Code{};
  std::array<double, 3> Value{};
  int DayNight = 0;  // 0 every chart, 1 day charts, 2 night charts
  std::string Name;
  std::string Abbreviation;
};
struct ArabicPartsTableRecord {
  std::string File;  // the file loaded, "" when none
  std::vector<ArabicPartDefinition> Parts;
};
ArabicPartsTableRecord& ArabicPartsTable();
// The rulership set the parts use for ruler terms; 0 is taken as 1.
int& ArabicPartsRulership();

// ".arp": one part a line, "kind1,code1,value1,kind2,code2,value2,kind3,code3,value3,daynight,
// "name","abbreviation""; lines that are blank or begin with ";" are passed over. Does nothing
// when the same file (case ignored) is loaded. False when it cannot be read or a line is not a
// part (reported once per file and run; the parts before that line stay, and the table names no
// file).
bool LoadArabicPartsFile(const std::string& path);
// Part `part` (from 1) of the loaded table in chart `slot`; false when a term has no value.
bool CalcArabicPart(int slot, int part, BodyPosition& position);

// Installs the readers above and the library's eclipse search as the extra-point services,
// keeping any service already registered.
void InstallExtraPointFileServices();

}  // namespace hy
