#pragma once
// The program-wide text and code tables that the start-up fills once and the rest of the program
// reads: column tables, category and report names, the chart-kind code tables of the subsidiary
// charts, zodiac names, constellations and the credit line.
#include <array>
#include <string>
#include <vector>

namespace hy {

struct DynamicReportColumn {
  std::string title;
  std::string short_title;
  int width = 0;
};

// A chart type and a chart method.
struct TypeMethod {
  int type = 0;
  int method = 0;
};

struct ProgramTablesRecord {
  std::string NewLine = "\r\n";
  std::string QuoteChar = "\"";
  std::vector<DynamicReportColumn> DynamicReportColumns;  // 0..23
  std::vector<std::string> SearchPositionItems, SearchDignityItems, SearchChartConditions,
      SearchAspectModifiers, SearchComparisons, SearchTextMatches;
  std::vector<std::string> LunarPhaseNames, HemisphereNames, QuadrantNames, ElementNames, ModeNames,
      GenderNames, RayNames, HouseKindNames, HorizonNames, BalanceStrengthNames, CoordinateNames,
      TemperamentNames, QualityNames;
  std::array<std::string, 18> ZodiacNames;  // by zodiac code 1..17; entry 10 named from the settings
  std::array<double, 13> ConstellationStarts{};
  std::array<int, 101> DynamicPointOrder{};  // [point - 1]

  // Filled by the global initialisation.
  std::string CreditLine;  // the publisher line (when one is set) and the maker line, each ending with NewLine
  std::string PublisherName;
  std::array<std::string, 8> ResearchModifierNames;  // 0..7
  std::array<std::string, 17> DynamicReportTypeNames;  // 1..16
  std::array<std::string, 16> ProgressionNames;        // by progression method code
  int NumStaticReports = 21;
  std::vector<std::string> StaticReportNames;          // 0..23
  std::array<std::string, 89> ConstellationNames;      // 0 "?", 1..88
  std::vector<std::string> EventTypeNames, ChartTypeNames, ChartMethodNames, HouseSystemNames,
      DirectionRateNames, DirectionTypeNames;          // 1-based: element 0 unused
  std::array<int, 19> ChartTypeOrbKind{};              // 1..18
  std::array<TypeMethod, 16> ProgressionMethodChart{}; // 1..15
  std::array<TypeMethod, 8> LocalityMethodChart{};     // 1..7
  std::array<TypeMethod, 6> ReturnMethodChart{};       // 1..5
  std::array<TypeMethod, 18> HarmonicMethodChart{};    // 1..17
  std::array<TypeMethod, 22> VedicMethodChart{};       // 1..21
  std::array<TypeMethod, 6> CombinedMethodChart{};     // 1..5
  double DefaultHarmonicNumber = 2;
};

// The program's maker, product and the maker's web address, as the credit line and the default
// compliments name them.
inline constexpr const char* kMakerName = "Corvanth Inc.";
inline constexpr const char* kProductName = "Halcyra";
inline constexpr const char* kMakerWebAddress = "www.halcyra.org";

// The credit lines a chart page shows when the user has written no compliments of their own.
std::array<std::string, 6> DefaultComplimentsLines();

ProgramTablesRecord& ProgramTables();
void ResetProgramTables();

// The text and column tables that need no settings; fills ViewPageFiles from the folder table.
void InitTables();
// The name and code tables of the global initialisation (credit line, report names, kinds).
void InitGlobalTables();

}  // namespace hy
