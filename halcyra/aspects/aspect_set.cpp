/*
 * Supplies the built-in aspect set and owns the program-wide aspect state: the tables, the
 * settings and the display sources. LoadStandardAspectSet expands the constant rows into full
 * definitions, and AspectTables uses it to build the shared tables on first use, so no start-up
 * call is needed for them to exist. The state lives in function-local statics and is handed out by
 * reference, so a change made by one caller is seen by the others. References into the tables end
 * with ResetAspectTables, which destroys the object.
 */
#include "halcyra/aspects/aspect_set.h"

#include <memory>

namespace hy {
namespace {

// base_orb covers the natal orbs alone; the other kinds get 1 when the row is expanded.
struct StandardAspect {
  const char* name;
  const char* abbrev;
  double angle;
  double base_orb;
  int weight;
  float harmonic;
  int red, green, blue;
  int line_style;
  bool enabled;
};

// The built-in set. The sevenths and elevenths keep their decimal angles as stored in sets.
constexpr StandardAspect kStandard[kStandardAspectCount] = {
    {"Conjunction", "Cnj", 0, 9, 100, 1, 192, 192, 192, 0, true},
    {"Opposition", "Opp", 180, 9, 95, 2, 255, 0, 0, 0, true},
    {"Trine", "Tri", 120, 9, 70, 3, 0, 0, 255, 0, true},
    {"Square", "Sqr", 90, 9, 90, 4, 255, 0, 0, 0, true},
    {"Sextile", "Sxt", 60, 4, 30, 6, 0, 0, 255, 1, true},
    {"Semisquare", "SSq", 45, 2, 45, 8, 255, 0, 0, 2, true},
    {"Sesquisquare", "Sqq", 135, 2.5, 41, 8, 255, 0, 0, 1, true},
    {"Semisextile", "SSx", 30, 1.5, 15, 12, 0, 0, 255, 2, true},
    {"Quincunx", "Qnx", 150, 2.5, 60, 12, 0, 128, 0, 3, true},
    {"Quintile", "Qnt", 72, 2, 50, 5, 0, 255, 255, 0, false},
    {"BiQuintile", "BQnl", 144, 2, 49, 5, 0, 255, 255, 1, false},
    {"Decile", "Dec", 36, 1.5, 25, 10, 0, 255, 255, 2, false},
    {"SesquiQuintile", "SqQn", 108, 1.5, 24, 10, 0, 255, 255, 3, false},
    {"Septile", "Spt", 51.4286, 1.5, 40, 7, 255, 0, 255, 0, false},
    {"BiSeptile", "BSpt", 102.8571, 1.5, 39, 7, 255, 0, 255, 1, false},
    {"TriSeptile", "TSpt", 154.2857, 1.5, 38, 7, 255, 0, 255, 3, false},
    {"Novile", "Nov", 40, 1.5, 20, 9, 128, 128, 128, 0, false},
    {"BiNovile", "BNv", 80, 1.5, 19, 9, 128, 128, 128, 1, false},
    {"QuadriNovile", "QNv", 160, 1.5, 18, 9, 128, 128, 128, 3, false},
    {"Undecile", "Und", 32.727, 1.5, 10, 11, 128, 128, 128, 0, false},
    {"BiUndecile", "BiUn", 65.4545, 1.5, 9, 11, 128, 128, 128, 1, false},
    {"TriUndecile", "TrUn", 98.1818, 1.5, 8, 11, 128, 128, 128, 2, false},
    {"QuadriUndecile", "QaUn", 130.909, 1.5, 7, 11, 128, 128, 128, 3, false},
    {"QuinqueUndecile", "QiUn", 163.6363, 1.5, 6, 11, 128, 128, 128, 4, false},
    {"Parallel", "Pll", 0, 1, 99, 1, 192, 192, 192, 0, true},
    {"ContraParallel", "Cpl", 0, 1, 89, 2, 192, 192, 192, 0, true},
};

bool ValidOrbIndex(int kind, int column, int direction) {
  return kind >= 1 && kind <= 3 && (column == 0 || column == 1) && (direction == 0 || direction == 1);
}

// Held by pointer so that a reset can destroy the state and the next access can tell it has to be
// built.
std::unique_ptr<AspectTablesState>& TablesHolder() {
  static std::unique_ptr<AspectTablesState> state;
  return state;
}

// Ratios are filled here because LoadStandardAspectSet leaves them alone and they would stay 0.
// The index is in standard order, not by angle, and EnabledAspectCount stays 0, so an angle search
// finds nothing until both are worked out.
AspectTablesState FreshTables() {
  AspectTablesState t;
  LoadStandardAspectSet(t.Active);
  LoadStandardAspectSet(t.Standard);
  t.Active.Ratios.fill(1.0f);
  t.Standard.Ratios.fill(1.0f);
  for (int i = 1; i <= kStandardLongitudeAspects; ++i) t.AspectOrder[static_cast<std::size_t>(i)] = i;
  t.AspectIndex.assign(kStandardLongitudeAspects + 1, 0);
  for (int i = 1; i <= kStandardLongitudeAspects; ++i) t.AspectIndex[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
  return t;
}

AspectSettings& SettingsHolder() {
  static AspectSettings settings;
  return settings;
}

AspectDisplaySource& DisplayHolder() {
  static AspectDisplaySource source;
  return source;
}

}  // namespace

double AspectDefinition::OrbOf(int kind, int column, int direction) const {
  if (!ValidOrbIndex(kind, column, direction)) return 0.0;
  // Kind varies fastest: progressed, other, applying is (2 - 1) + 3 + 0 = element 4, and the
  // highest valid arguments reach 2 + 3 + 6 = 11, the last of the 12.
  return Orbs[static_cast<std::size_t>((kind - 1) + 3 * column + 6 * direction)];
}

void AspectDefinition::SetOrb(int kind, int column, int direction, double orb) {
  // Arguments out of range are dropped without a sign to the caller.
  if (ValidOrbIndex(kind, column, direction)) Orbs[static_cast<std::size_t>((kind - 1) + 3 * column + 6 * direction)] = orb;
}

// The pointer goes into the vector, so it must not be kept across a change to the list's size.
const AspectDefinition* AspectSet::At(int position) const {
  if (position < 1 || position > Count()) return nullptr;
  return &Aspects[static_cast<std::size_t>(position - 1)];
}

AspectDefinition* AspectSet::At(int position) {
  if (position < 1 || position > Count()) return nullptr;
  return &Aspects[static_cast<std::size_t>(position - 1)];
}

void LoadStandardAspectSet(AspectSetHeader& header, std::vector<AspectDefinition>& aspects) {
  header.Version = 1;
  header.Description = "Standard Aspect Set";
  header.OrbType = 0;
  header.Moieties = false;
  header.NumAspects = kStandardAspectCount;
  aspects.assign(kStandardAspectCount, AspectDefinition{});
  for (int i = 0; i < kStandardAspectCount; ++i) {
    const StandardAspect& s = kStandard[i];
    AspectDefinition& a = aspects[static_cast<std::size_t>(i)];
    a.ID = static_cast<std::int16_t>(i + 1);
    a.Name = s.name;
    a.Abbrev = s.abbrev;
    a.Glyph = 0;
    a.Angle = s.angle;
    a.Weight = static_cast<std::int16_t>(s.weight);
    a.Harmonic = s.harmonic;
    a.Enabled = s.enabled;
    // Red sits in the low byte: the trine's 0, 0, 255 becomes 255 * 65536 = 16711680.
    a.Colour = static_cast<std::uint32_t>(s.red + 256 * s.green + 65536 * s.blue);
    a.LineStyle = static_cast<std::int16_t>(s.line_style);
    for (int kind = 1; kind <= 3; ++kind) {
      for (int column = 0; column <= 1; ++column) {
        for (int direction = 0; direction <= 1; ++direction) {
          // Both columns and both directions get the same orb: the conjunction has 9 in its four
          // natal elements and 1 in the other eight.
          a.SetOrb(kind, column, direction, kind == kOrbNatal ? s.base_orb : 1.0);
        }
      }
    }
  }
}

AspectTablesState& AspectTables() {
  if (!TablesHolder()) TablesHolder() = std::make_unique<AspectTablesState>(FreshTables());
  return *TablesHolder();
}

void ResetAspectTables() { TablesHolder().reset(); }

AspectSettings& AspectOptions() { return SettingsHolder(); }
void ResetAspectOptions() { SettingsHolder() = AspectSettings{}; }

// An empty member means no change, so installing cannot clear a function set earlier;
// ResetAspectDisplaySource does that.
void SetAspectDisplaySource(AspectDisplaySource source) {
  AspectDisplaySource& d = DisplayHolder();
  if (source.NodalOpposition) d.NodalOpposition = std::move(source.NodalOpposition);
  if (source.AspectGlyphs) d.AspectGlyphs = std::move(source.AspectGlyphs);
  if (source.AspectGlyph) d.AspectGlyph = std::move(source.AspectGlyph);
  if (source.AspectGlyphText) d.AspectGlyphText = std::move(source.AspectGlyphText);
  if (source.AspectColour) d.AspectColour = std::move(source.AspectColour);
  if (source.ScaledPenWidth) d.ScaledPenWidth = std::move(source.ScaledPenWidth);
}
void ResetAspectDisplaySource() { DisplayHolder() = AspectDisplaySource{}; }
const AspectDisplaySource& AspectDisplay() { return DisplayHolder(); }

void SetAspectColours(AspectSet& set) {
  const auto& colour_of = AspectDisplay().AspectColour;
  if (!colour_of) return;
  for (AspectDefinition& a : set.Aspects) {
    // Goes by identity, not position, so user aspects (27 upward) keep their own colour.
    if (a.ID < 1 || a.ID > kStandardAspectCount) continue;
    // An empty result also leaves the aspect's colour as it was.
    if (auto colour = colour_of(a.ID)) a.Colour = *colour;
  }
}

bool GetAspectRecord(int id, AspectDefinition& out) {
  AspectTablesState& t = AspectTables();
  const AspectSet& active = t.Active;
  const AspectDefinition* found = nullptr;
  if (id >= 1 && id <= kStandardLongitudeAspects) {
    found = active.At(id);
  } else if (id == kParallelId) {
    // User aspects push the parallels back: in a set of 28 they are at positions 27 and 28, though
    // their identities remain 25 and 26.
    found = active.At(active.Count() - 1);
  } else if (id == kContraParallelId) {
    found = active.At(active.Count());
  } else if (id > kContraParallelId && id - kContraParallelId <= static_cast<int>(t.Extra.size())) {
    // Identity 27 is the first extra entry, element 0.
    found = &t.Extra[static_cast<std::size_t>(id - kContraParallelId - 1)];
  }
  if (!found) return false;
  // A copy, so the caller's record does not follow later changes to the tables.
  out = *found;
  return true;
}

int OrbKindByChartType(int chart_type) {
  switch (chart_type) {
    case ChartType::kSecondaryProgressed:
    case ChartType::kDirected:
    case ChartType::kTertiaryProgressed:
    case ChartType::kMinorProgressed:
    case ChartType::kUserProgressed:
    case ChartType::kTertiaryProgressedTrue:
      return kOrbProgressed;
    // kOrbTransiting is never returned, so a caller that wants transit orbs has to choose that
    // kind itself.
    default:
      return kOrbNatal;
  }
}

}  // namespace hy
