/*
 * Finds named figures of aspects in a chart by walking a grid of point-to-point aspects.
 * ReadAspectPatterns fills a table from an ini file and marks the definitions that the search must
 * not touch; LoadAspectPatterns then lays the user's switches over the shared table. For a search,
 * BuildPatternGrid fills the grid, SearchAspectPatterns runs ChainSearch from the starting points
 * and folds rotated copies, and FindChartPatterns turns the matches into point pairs. Lookups by
 * position or ID read the shared table, so it has to be loaded before them.
 */
#include "halcyra/aspects/aspect_patterns.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/chartfiles/chart_text_export.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace hy {
namespace {

// More chain or extra elements than this is no figure anyone draws; it is refused at reading.
constexpr int kMaxPatternElements = 64;

std::unique_ptr<PatternTableState>& Holder() {
  static std::unique_ptr<PatternTableState> state;
  return state;
}

class SectionReader {
 public:
  // Keeps references to both arguments, so the document and the section name must outlive the
  // reader.
  SectionReader(const ProfileDocument& doc, const std::string& section) : doc_(doc), section_(section) {}
  std::string Text(const std::string& key) const {
    auto v = doc_.Get(section_, key);
    if (!v) return {};
    // The cut to 255 characters comes before the trimming, so leading blanks use up part of that
    // length.
    std::string t = v->substr(0, 255);
    const auto first = t.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
  }
  // A missing key gives the default, but a key whose text is no number gives 0. An unreadable
  // "Enabled" therefore switches a pattern off, while an absent one leaves it on.
  double Number(const std::string& key, double def) const {
    auto v = doc_.Get(section_, key);
    if (!v) return def;
    return ParseProfileNumber(*v).value_or(0.0);
  }
  // A whole number as the 16-bit fields hold it; values outside that range count as invalid (-1).
  int Whole(const std::string& key) const {
    const double v = Number(key, 0.0);
    // Tested before rounding, because lround has no defined result for NaN or for values too large
    // for its type. The -1 makes a count or a position fail the checks in ReadAspectPatterns.
    if (!std::isfinite(v) || v < -32768.0 || v > 32767.0) return -1;
    return static_cast<int>(std::lround(v));
  }
  // Any value other than 0 is true, so -1 and 5 both switch a flag on.
  bool Flag(const std::string& key, bool def) const { return Number(key, def ? -1.0 : 0.0) != 0.0; }

 private:
  const ProfileDocument& doc_;
  const std::string& section_;
};

PatternElement ReadElement(const SectionReader& in, const std::string& prefix, bool extra) {
  PatternElement e;
  e.AspectID = static_cast<std::int16_t>(std::clamp(in.Whole(prefix + "AspectID"), -32768, 32767));
  e.P2Behind = in.Flag(prefix + "P2Behind", false);
  // Chain elements leave P1 and P2 at 0, since their points follow from their place in the chain.
  if (extra) {
    e.P1 = static_cast<std::int16_t>(in.Whole(prefix + "P1"));
    e.P2 = static_cast<std::int16_t>(in.Whole(prefix + "P2"));
  }
  return e;
}

// The depth-first chain search with its limits.
struct ChainSearch {
  const AspectPattern& pattern;
  const PatternAspectGrid& grid;
  bool find_all;
  // Number of points in a complete chain; the closing step back to the first point of a closed
  // figure is not counted.
  int target = 0;
  // One ChainSearch serves all starting points, so the step limit covers the whole search and not
  // one start.
  long long steps = 0;
  bool truncated = false;
  std::vector<PatternMatch>& matches;

  bool Stopped() const { return (!find_all && !matches.empty()) || truncated; }

  // P1 and P2 count chain positions from 0 and index the chain without a check. This relies on
  // ReadAspectPatterns having marked patterns with positions outside the figure as not searchable.
  bool ExtrasHold(const std::vector<std::int16_t>& chain) {
    for (const PatternElement& e : pattern.ExtraElements) {
      if (!ElementMatchesCell(e, grid.Cell(chain[static_cast<std::size_t>(e.P1)], chain[static_cast<std::size_t>(e.P2)]))) {
        return false;
      }
    }
    return true;
  }

  void Record(const std::vector<std::int16_t>& chain) {
    // The limit applies to raw matches, before rotations are folded, so a truncated search can end
    // with far fewer matches than the limit.
    if (static_cast<int>(matches.size()) >= kMaxPatternMatches) {
      truncated = true;
      return;
    }
    PatternMatch m;
    m.Points.assign(chain.begin(), chain.begin() + target);
    matches.push_back(std::move(m));
  }

  // Extends the chain by one point per call. With k points placed, element k - 1 tests the step
  // from the last point to a candidate. An open figure of 2 elements is complete at 3 points. A
  // closed figure of 3 elements also has 3 points but needs one more round: for 5, 6, 7 the last
  // element tests the cells of row 7, and candidate 5 alone closes the figure.
  void MatchPatternChain(std::vector<std::int16_t>& chain) {
    if (Stopped()) return;
    const int length = static_cast<int>(chain.size());
    // Must come before the element lookup: a complete open chain has one point more than the
    // pattern has elements, so the index below would run past the end.
    if (!pattern.IsClosed && length == target) {
      if (ExtrasHold(chain)) Record(chain);
      return;
    }
    const int last = chain.back();
    const PatternElement& element = pattern.Elements[static_cast<std::size_t>(length - 1)];
    for (int c = 1; c <= grid.Size(); ++c) {
      if (Stopped()) return;
      // Excludes the point just placed and no earlier one, so a chain may come back to a point, as
      // in 6, 8, 6.
      if (c == last) continue;
      // Counted before the cell is tested, so candidates that fail use up the limit too.
      if (++steps > kMaxPatternSteps) {
        truncated = true;
        return;
      }
      if (!ElementMatchesCell(element, grid.Cell(last, c))) continue;
      if (length != target) {
        chain.push_back(static_cast<std::int16_t>(c));
        MatchPatternChain(chain);
        // All levels share one vector; taking the point off again restores the chain for the next
        // candidate.
        chain.pop_back();
        continue;
      }
      // The closing element of a closed figure must lead back to its first point.
      if (c != chain.front()) continue;
      if (ExtrasHold(chain)) Record(chain);
    }
  }
};

}  // namespace

// Null for positions outside 1..Count. The pointer goes into the vector, so it is lost when the
// table is read again or reset.
const AspectPattern* PatternTableState::At(int position) const {
  if (position < 1 || position > Count()) return nullptr;
  return &Patterns[static_cast<std::size_t>(position - 1)];
}

PatternTableState& PatternTable() {
  if (!Holder()) Holder() = std::make_unique<PatternTableState>();
  return *Holder();
}

// References from PatternTable and pointers from At dangle after this; the next PatternTable call
// creates an empty table.
void ResetPatternTable() { Holder().reset(); }

bool ReadAspectPatterns(const std::string& path, int& count, std::vector<AspectPattern>& table) {
  const ProfileDocument doc = ProfileDocument::Load(MatchFileNameNoCase(path));
  if (!doc.exists()) return false;  // nothing to list: the table stays as it is
  const std::vector<std::string> sections = doc.Sections();
  count = static_cast<int>(sections.size());
  table.resize(sections.size());
  std::int32_t next_id = 1;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const SectionReader in(doc, sections[i]);
    AspectPattern& p = table[i];
    // The table may hold an earlier reading. Without this reset its elements and names would stay
    // and the new ones would be added after them.
    p = AspectPattern{};
    p.Name = sections[i];
    p.Abbr = in.Text("Abbr");
    for (int n = 1;; ++n) {
      std::string other = in.Text("OtherName" + std::to_string(n));
      // The first missing or empty number ends the list, so a name after a gap is not read.
      if (other.empty()) break;
      p.OtherNames.push_back(std::move(other));
    }
    p.IsClosed = in.Flag("IsClosed", false);
    // A missing count reads as 0. An open pattern without elements stays searchable and has one
    // position.
    const int elements = in.Whole("NumElements");
    const int extras = in.Whole("NumExtraElements");
    // Checked before the element loops, so a huge count in the file cannot make them run. A closed
    // figure without elements would have no points at all.
    if (elements < 0 || elements > kMaxPatternElements || extras < 0 || extras > kMaxPatternElements ||
        (p.IsClosed && elements == 0)) {
      p.Searchable = false;
    }
    for (int n = 1; p.Searchable && n <= elements; ++n) {
      p.Elements.push_back(ReadElement(in, "Element" + std::to_string(n), false));
      if (p.Elements.back().AspectID == 1) p.HasConjunction = true;
    }
    for (int n = 1; p.Searchable && n <= extras; ++n) {
      const PatternElement e = ReadElement(in, "ExtraElement" + std::to_string(n), true);
      // PositionCount depends on the chain elements, so those have to be read before the extras.
      // With one open element the positions are 0 and 1, and an extra naming 2 is refused.
      if (e.P1 < 0 || e.P2 < 0 || e.P1 >= p.PositionCount() || e.P2 >= p.PositionCount()) p.Searchable = false;
      p.ExtraElements.push_back(e);
    }
    p.Enabled = in.Flag("Enabled", true);
    const double id = in.Number("ID", 0.0);
    // The range is checked before the conversion to 32 bits; an ID outside it is treated like a
    // missing one.
    p.ID = std::isfinite(id) && std::fabs(id) <= 2147483647.0 ? static_cast<std::int32_t>(std::lround(id)) : 0;
    // The counter moves only when a number is handed out, and it does not skip IDs given in the
    // file. Sections with no ID, ID 2 and no ID get 1, 2 and 2.
    if (p.ID == 0) p.ID = next_id++;
  }
  return true;
}

void LoadAspectPatterns() {
  int count = 0;
  ReadAspectPatterns(FolderPath(kFolderProgram) + "AspPat.ini", count, PatternTable().Patterns);
  // The user's switches live in the user's own copy (the program-data folder is read-only); a
  // pattern the copy does not name keeps the shipped switch.
  const std::string user = UserPatternSwitchesPath();
  if (!FileExists(user)) return;
  for (AspectPattern& p : PatternTable().Patterns) {
    // The switch just read is the default, so the user's copy needs to hold nothing but the
    // patterns that were changed.
    const double on = ReadIniNumber(p.Name, "Enabled", p.Enabled ? -1.0 : 0.0, user);
    p.Enabled = on != 0.0;
  }
}

std::string UserPatternSwitchesPath() { return FolderPath(kFolderSettings) + "AspPat.ini"; }

bool SavePatternSwitch(int position, bool enabled) {
  PatternTableState& table = PatternTable();
  if (position < 1 || position > table.Count()) return false;
  AspectPattern& p = table.Patterns[static_cast<std::size_t>(position - 1)];
  // Set before the file is written, so the switch holds for this run even when the result is
  // false.
  p.Enabled = enabled;
  return WriteIniNumber(p.Name, "Enabled", enabled ? -1 : 0, UserPatternSwitchesPath());
}

void PatternAspectGrid::Reset(int size) {
  size_ = std::clamp(size, 0, kMaxPoints);
  // Row 0 and column 0 are allocated but unused, so that point numbers index directly. Size 3
  // takes 16 cells, and cell (2, 3) is at 2 * 4 + 3 = 11.
  cells_.assign(static_cast<std::size_t>((size_ + 1) * (size_ + 1)), PatternAspectCell{});
}

PatternAspectCell& PatternAspectGrid::Cell(int row, int column) {
  static PatternAspectCell scratch;
  // Outside the grid the caller gets a shared spare cell, cleared at each such call, so whatever
  // is written there is not kept.
  if (row < 1 || row > size_ || column < 1 || column > size_) return scratch = PatternAspectCell{};
  return cells_[static_cast<std::size_t>(row * (size_ + 1) + column)];
}

const PatternAspectCell& PatternAspectGrid::Cell(int row, int column) const {
  static const PatternAspectCell empty;
  if (row < 1 || row > size_ || column < 1 || column > size_) return empty;
  return cells_[static_cast<std::size_t>(row * (size_ + 1) + column)];
}

void BuildPatternGridWithSet(const AspectSet& set, int chart1, int chart2, const PatternPointFlags& selection1,
                             const PatternPointFlags& selection2, PatternAspectGrid& grid, bool include_disabled) {
  const int n = NumPoints();
  grid.Reset(n);
  AspectTestOptions o;
  o.Kind = OrbKindByChartType(ChartTable(chart2).Record.ChartType);
  // Two different charts use the transiting orbs when the second is an event or transit chart and
  // the option is on; otherwise the orb kind follows the type of the second chart.
  if (chart1 != chart2 && IsEventOrTransitChart(chart2) && AspectOptions().UseTranOrbsForTranCharts) {
    o.Kind = kOrbTransiting;
  }
  o.IncludeDisabled = include_disabled;
  for (int i = 1; i <= n; ++i) {
    if (!selection1[static_cast<std::size_t>(i)]) continue;
    for (int j = 1; j <= n; ++j) {
      if (j == i || !selection2[static_cast<std::size_t>(j)]) continue;
      // The finder is asked for the upper half alone. Rows run upward, so when j < i the cell (j,
      // i) has already been handled and is mirrored: 90 from i to j reads 270 from j to i.
      if (j > i) {
        const AspectResult r = FindAspectWithSet(set, chart1, chart2, i, j, o);
        // Without an aspect the cell keeps code 0, which is what an element with AspectID 0 looks
        // for. Cells of points that are not selected also stay at 0.
        if (r.Code > 0) {
          grid.Cell(i, j).Aspect = static_cast<std::int16_t>(r.Code);
          grid.Cell(i, j).Separation = r.Separation;
        }
      } else {
        PatternAspectCell mirrored = grid.Cell(j, i);
        mirrored.Separation = 360.0 - mirrored.Separation;
        grid.Cell(i, j) = mirrored;
      }
    }
  }
}

void BuildPatternGrid(int chart1, int chart2, const PatternPointFlags& selection1, const PatternPointFlags& selection2,
                      PatternAspectGrid& grid, bool include_disabled) {
  BuildPatternGridWithSet(AspectTables().Active, chart1, chart2, selection1, selection2, grid, include_disabled);
}

bool ElementMatchesCell(const PatternElement& element, const PatternAspectCell& cell) {
  if (cell.Aspect != element.AspectID) return false;
  // Codes 0, 1 and 2 match in either direction. Two points 2 apart read 2 one way and 358 the
  // other, so the side would tell nothing about the figure.
  if (cell.Aspect >= 0 && cell.Aspect <= 2) return true;
  return element.P2Behind ? cell.Separation >= 180.0 : cell.Separation < 180.0;
}

// Tries each rotation of b against a. For 3, 5, 7 and 5, 7, 3 the shift of 2 fits. Matches without
// points are never the same, not even as each other.
bool IsSameMatch(const PatternMatch& a, const PatternMatch& b) {
  const int n = a.PointCount();
  if (n < 1 || n != b.PointCount()) return false;
  for (int shift = 0; shift < n; ++shift) {
    bool same = true;
    for (int m = 0; m < n && same; ++m) same = a.Points[static_cast<std::size_t>(m)] == b.Points[static_cast<std::size_t>((m + shift) % n)];
    if (same) return true;
  }
  return false;
}

bool SearchAspectPatterns(const AspectPattern& pattern, const PatternAspectGrid& grid, bool find_all,
                          int& match_count, std::vector<PatternMatch>& matches, bool* truncated) {
  match_count = 0;
  matches.clear();
  if (truncated) *truncated = false;
  // The outputs are already cleared, so a refused pattern leaves an empty result and not that of
  // an earlier search.
  if (!pattern.Searchable) return false;
  // Aggregate initialization: the values must stay in the order of the fields of ChainSearch.
  ChainSearch search{pattern, grid, find_all, pattern.PositionCount(), 0, false, matches};
  std::vector<std::int16_t> chain;
  // Starting from every point finds a closed figure once per rotation: a trine of 5, 6 and 7 is
  // recorded as 5 6 7, 6 7 5 and 7 5 6. Starts go upward, so the form from the lowest point comes
  // first and is the one kept.
  for (int s = 1; s <= grid.Size(); ++s) {
    chain.assign(1, static_cast<std::int16_t>(s));
    search.MatchPatternChain(chain);
    if (search.Stopped()) break;
  }
  // The earliest recorded form of each cycle survives. Rotations make an equivalence, so each match
  // is keyed by its least rotation rather than compared with every earlier one.
  std::set<std::vector<std::int16_t>> seen;
  std::vector<PatternMatch> kept;
  for (PatternMatch& match : matches) {
    std::vector<std::int16_t> key = match.Points;
    std::vector<std::int16_t> rotated = key;
    for (std::size_t s = 1; s < rotated.size(); ++s) {
      // For 8, 10, 9 the rotations are 10, 9, 8 and 9, 8, 10, and the least is 8, 10, 9. That
      // differs from 8, 9, 10, so the two directions stay apart. Open chains are folded the same
      // way: 5, 6 and 6, 5 become one match.
      std::rotate(rotated.begin(), rotated.begin() + 1, rotated.end());
      key = std::min(key, rotated);
    }
    if (seen.insert(std::move(key)).second) kept.push_back(std::move(match));
  }
  matches = std::move(kept);
  match_count = static_cast<int>(matches.size());
  if (truncated) *truncated = search.truncated;
  return match_count >= 1;
}

void AddPointPair(int point1, int point2, int& count, std::vector<PatternPointPair>& pairs) {
  // Ordering the two points lets 5, 3 and 3, 5 count as the same pair.
  if (point1 > point2) std::swap(point1, point2);
  const PatternPointPair pair{static_cast<std::int16_t>(point1), static_cast<std::int16_t>(point2)};
  for (int i = 0; i < count && i < static_cast<int>(pairs.size()); ++i) {
    if (pairs[static_cast<std::size_t>(i)] == pair) return;
  }
  if (count >= kMaxPatternMatches) return;
  // Entries beyond count are leftovers; cutting them first puts the new pair at index count.
  pairs.resize(static_cast<std::size_t>(count));
  pairs.push_back(pair);
  ++count;
}

void FindChartPatterns(int chart1, int chart2, int position, int& pair_count, std::vector<PatternPointPair>& pairs,
                       bool include_disabled) {
  pair_count = 0;
  pairs.clear();
  // Figures are sought within one chart; the outputs are already cleared, so two different charts
  // give an empty list.
  if (chart1 != chart2) return;
  const PatternTableState& table = PatternTable();
  const AspectPattern* pattern = table.At(position);
  if (!pattern) return;
  const int column = ChartTable(chart1).Record.Coordinates == CoordinateCode::kHeliocentric ? kHelioColumn : kGeoColumn;
  // While UsePatternPoints is set, the pattern's own point selection replaces the displayed
  // points.
  const PointSelection& source =
      table.UsePatternPoints ? table.PatternPointSelection : PointSelections().DisplayedPoints;
  PatternPointFlags flags{};
  for (int p = 1; p <= NumPoints(); ++p) flags[static_cast<std::size_t>(p)] = source.IsSelected(p, column);
  PatternAspectGrid grid;
  BuildPatternGrid(chart1, chart1, flags, flags, grid, include_disabled);
  int match_count = 0;
  std::vector<PatternMatch> matches;
  if (!SearchAspectPatterns(*pattern, grid, true, match_count, matches)) return;
  for (const PatternMatch& m : matches) {
    const int n = m.PointCount();
    // A closed figure of 3 points has elements 0 to 2, and the last joins point 2 back to point 0
    // through the modulo below. An open one of 3 points stops at element 1.
    const int last_element = pattern->IsClosed ? n - 1 : n - 2;
    for (int e = 0; e <= last_element && e < pattern->NumElements(); ++e) {
      // Code 0 asks for the absence of an aspect, so there is no pair to report.
      if (pattern->Elements[static_cast<std::size_t>(e)].AspectID == 0) continue;
      AddPointPair(m.Points[static_cast<std::size_t>(e)], m.Points[static_cast<std::size_t>((e + 1) % n)], pair_count,
                   pairs);
    }
    for (const PatternElement& x : pattern->ExtraElements) {
      if (x.AspectID == 0) continue;
      AddPointPair(m.Points[static_cast<std::size_t>(x.P1)], m.Points[static_cast<std::size_t>(x.P2)], pair_count, pairs);
    }
  }
}

int PatternIndexById(std::int32_t id) {
  const PatternTableState& table = PatternTable();
  for (int p = 1; p <= table.Count(); ++p) {
    // IDs may repeat, and the lowest position wins.
    if (table.At(p)->ID == id) return p;
  }
  return 0;
}

std::string PatternDescription(std::int32_t id) {
  const int p = PatternIndexById(id);
  if (p > 0) return PatternTable().At(p)->Name;
  return "Unknown Pattern (ID=" + std::to_string(id) + ")";
}

void LoadPatternPointSelection(const std::string& bare_name) {
  // The name comes from settings and criteria files: it may only name a file of the folder.
  if (!IsPlainFileName(bare_name)) return;
  const std::string path = MatchFileNameNoCase(FolderPath(kFolderPointsColors) + bare_name + ".pts");
  if (bare_name.empty() || !FileExists(path)) return;
  // The outcome of the read stays here: callers cannot tell a failed read from a missing file.
  bool failed = false;
  ReadPointFile(path, PatternTable().PatternPointSelection, false, failed);
}

}  // namespace hy
