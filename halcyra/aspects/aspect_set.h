#pragma once
// Aspect sets in memory: the header, the aspect definitions and the per-point orb ratios; the
// built-in standard set of 26 aspects; the program-wide active set with the tables derived from
// it; the aspects the user added in sets (the extra-aspect table, which gives them identities);
// and the settings and display sources the aspect code reads.
//
// An aspect is named either by its position in a set (1-based: 1..24 the standard longitude
// aspects in standard order, then the user's aspects, the last two the parallel and the
// contra-parallel) or by its program-wide identity `ID` (1..24, 25 parallel, 26 contra-parallel,
// 27 upward the user aspects of the extra-aspect table).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "halcyra/calc/chart_record.h"

namespace hy {

inline constexpr int kStandardAspectCount = 26;     // positions of the standard set
inline constexpr int kStandardLongitudeAspects = 24;
inline constexpr int kParallelId = 25;
inline constexpr int kContraParallelId = 26;
// Sets hold at least the standard aspects and, with the user's own, at most this many.
inline constexpr int kMaxSetAspects = 250;

// Orb kinds of a comparison.
enum OrbKind : int { kOrbNatal = 1, kOrbProgressed = 2, kOrbTransiting = 3 };
// Orb columns and directions.
enum OrbColumn : int { kOrbLuminary = 0, kOrbOther = 1 };
enum OrbDirection : int { kOrbApplying = 0, kOrbSeparating = 1 };

struct AspectSetHeader {
  std::int16_t Version = 1;
  std::string Description;       // 80 characters on disk
  std::int16_t OrbType = 0;      // 0 luminary/other, 1 ratios, 2 by sign; +4 with the sign rule
  bool Moieties = false;
  bool TrueBody = false;
  bool Unidirectional = false;
  std::int16_t NumAspects = 0;
  bool operator==(const AspectSetHeader&) const = default;
};

struct AspectDefinition {
  std::int16_t ID = 0;
  std::string Name;     // 20 characters on disk
  std::string Abbrev;   // 4 characters on disk
  std::uint8_t Glyph = 0;  // code of the glyph font, 0 for none
  double Angle = 0.0;
  std::int16_t Weight = 0;
  float Harmonic = 0.0f;
  bool Enabled = false;
  std::uint32_t Colour = 0;   // red + 256 green + 65536 blue
  std::int16_t LineStyle = 0; // 0 solid .. 4 dash-dot-dot; -w a solid line w wide
  // Element kind + 3 column + 6 direction (kind 0 natal, 1 progressed, 2 transiting).
  std::array<double, 12> Orbs{};

  // The orb of OrbKind 1..3, column and direction (0 for arguments out of range).
  double OrbOf(int kind, int column, int direction) const;
  void SetOrb(int kind, int column, int direction, double orb);
  bool operator==(const AspectDefinition&) const = default;
};

// Orb ratio of each point number 1..100 (element 0 unused).
using OrbRatios = std::array<float, kMaxPoints + 1>;

struct AspectSet {
  AspectSetHeader Header;
  std::vector<AspectDefinition> Aspects;  // positions 1..NumAspects are elements 0..NumAspects-1
  OrbRatios Ratios{};

  int Count() const { return static_cast<int>(Aspects.size()); }
  // Position 1..Count(); nullptr outside.
  const AspectDefinition* At(int position) const;
  AspectDefinition* At(int position);
  bool operator==(const AspectSet&) const = default;
};

// Fills the header as the standard set's (TrueBody and Unidirectional keep what they held) and
// replaces the list by the 26 standard aspects with ID = position. Ratios are not touched, and no
// program-wide count changes.
void LoadStandardAspectSet(AspectSetHeader& header, std::vector<AspectDefinition>& aspects);
inline void LoadStandardAspectSet(AspectSet& set) { LoadStandardAspectSet(set.Header, set.Aspects); }

// ---------------------------------------------------------------------------------------------
// Program-wide state.

struct AspectTablesState {
  AspectSet Active;    // ActiveAspectSet
  AspectSet Standard;  // StandardAspectSet
  std::vector<AspectDefinition> Extra;  // ExtraAspectTable: entry k (1-based) has ID 26 + k
  // Counts of the active set: NumAspects and NumAspects - 2.
  int NumAspects = kStandardAspectCount;
  int NumLongitudeAspects = kStandardLongitudeAspects;
  // Positions 1..NumLongitudeAspects by angle, the disabled ones last (element 0 unused).
  std::vector<std::int16_t> AspectIndex;
  int EnabledAspectCount = 0;
  std::array<float, 4> MaxOrbByKind{};  // [kind 1..3]
  std::array<int, kStandardLongitudeAspects + 1> AspectOrder{};  // [1..24], the test order
};
AspectTablesState& AspectTables();
// Back to a fresh start: both sets standard, the extra table empty, the standard order (tests).
void ResetAspectTables();

// Settings of the main settings file the aspect code reads.
struct AspectSettings {
  int PartileType = 0;      // "PartileType": 0 same degree, 1 within PartileOrb
  double PartileOrb = 1.0;  // "PartileOrb"
  bool UseTranOrbsForTranCharts = true;  // "UseTranOrbsForTranCharts"
};
AspectSettings& AspectOptions();
void ResetAspectOptions();

// What the aspect code reads of the wheel drawing's display switches, glyphs and colours. Each
// member may be left unset: the switches are then off, a set keeps the glyph codes its file holds
// and the colours its file holds, and pens are not scaled. Installing a source replaces only the
// members it sets, so the settings and the wheel drawing each install their own.
struct AspectDisplaySource {
  std::function<bool()> NodalOpposition;  // the nodes of one chart are aspected
  std::function<bool()> AspectGlyphs;     // aspect lines carry their glyph
  std::function<std::uint8_t(int id)> AspectGlyph;            // glyph code of identity 1..26
  std::function<std::string(int id)> AspectGlyphText;          // the symbol drawn for an identity
  std::function<std::optional<std::uint32_t>(int id)> AspectColour;  // colour of identity 1..26
  std::function<int(int width)> ScaledPenWidth;              // device pen width, at least 1
};
void SetAspectDisplaySource(AspectDisplaySource source);
void ResetAspectDisplaySource();
const AspectDisplaySource& AspectDisplay();

// Sets the colour of every aspect whose ID is 1..26 from the aspect colour table.
void SetAspectColours(AspectSet& set);

// The definition of identity `id` from the active set (1..24 position id, 25 and 26 the last two
// positions) or the extra-aspect table (27 up). False, `out` untouched, when there is none.
bool GetAspectRecord(int id, AspectDefinition& out);

// The orb kind of a chart type: 2 for the progressed and directed types, 1 for every other.
int OrbKindByChartType(int chart_type);

}  // namespace hy
