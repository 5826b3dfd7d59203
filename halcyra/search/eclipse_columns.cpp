/*
 * Builds the standard eclipse columns, decides which of them take part in a layout and turns their
 * relative widths into whole-number edges. A set holds shared column objects, so a width or shown
 * flag changed through one set is seen by each set sharing that object. InitEclipseColumns has to
 * run before the program-wide set has columns to lay out.
 */
#include "halcyra/search/eclipse_columns.h"

#include <algorithm>
#include <cmath>

#include "halcyra/foundation/settings_files.h"
#include "halcyra/program/main_settings.h"

namespace hy {

void EclipseColumn::Initialize(int type, const std::string& short1, const std::string& short2,
                               const std::string& long_description, int text_width) {
  type_ = type;
  short1_ = short1;
  short2_ = short2;
  long_ = long_description;
  text_width_ = text_width;
  // The width starts as the text width and matters only in proportion to the others until
  // GetBounds scales it.
  column_width_ = static_cast<float>(text_width);
  alignment_ = 0;
  show_ = true;
}

// The pointer is borrowed: the column lives as long as some set still holds it.
EclipseColumn* EclipseColumnSet::Column(int i) const {
  return i >= 1 && i <= Count() ? columns_[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

void EclipseColumnSet::SetColumn(int i, std::shared_ptr<EclipseColumn> column) {
  if (i >= 1 && i <= Count() && column) columns_[static_cast<std::size_t>(i - 1)] = std::move(column);
}

void EclipseColumnSet::InitializeStandardSet() {
  static const struct {
    const char *short1, *short2, *long_description;
    int width;
  } kStandard[] = {
      {"S/L", "", "Solar/Lunar", 5},
      {"Type", "", "Type", 7},
      {"Date", "", "Date", 11},
      {"Time", "UT", "Time (UT)", 11},
      {"Position", "", "Position", 11},
      {"Saros #", "vdB", "Saros No (van den Bergh)", 6},
      {"Saros #", "J/B", "Saros No (Jansky/Brady)", 8},
      {"Gamma", "", "Gamma", 6},
      {"Magnitude", "Umbral", "Magnitude / Umbral Magnitude", 7},
      {"Magnitude", "Penumb", "Penumbral Magnitude", 7},
      {"Duration", "Min:Sec", "Duration Total (Minutes:Seconds)", 7},
      {"SD Total", "Hr:Min", "SemiDuration Total (Hours:Minutes)", 7},
      {"SD Partial", "Hr:Min", "SemiDuration Partial (Hours:Minutes)", 7},
  };
  // New objects are made rather than old ones reset, so sets that shared the earlier columns keep
  // those unchanged.
  columns_.clear();
  int type = 0;
  for (const auto& s : kStandard) {
    auto column = std::make_shared<EclipseColumn>();
    column->Initialize(++type, s.short1, s.short2, s.long_description, s.width);
    columns_.push_back(std::move(column));
  }
  // Indexes are zero-based here: these are columns 6 and 7, the two Saros numbers, both centred.
  columns_[5]->SetAlignment(2);
  columns_[6]->SetAlignment(2);
}

void EclipseColumnSet::ShallowCopy(const EclipseColumnSet& source) { columns_ = source.columns_; }

bool EclipseColumnSet::Counts(int i, bool solar_shown, bool lunar_shown) const {
  const EclipseColumn* c = Column(i);
  if (!c || !c->Show()) return false;
  if (c->SolarOnly() && !solar_shown) return false;
  if (c->LunarOnly() && !lunar_shown) return false;
  return true;
}

void EclipseColumnSet::GetBounds(int width, bool solar_shown, bool lunar_shown, std::vector<int>& bounds,
                                 const std::vector<float>* needs) {
  const int n = Count();
  float total = 0;
  for (int i = 1; i <= n; ++i)
    if (Counts(i, solar_shown, lunar_shown)) total += Column(i)->ColumnWidth();
  if (total <= 0) return;
  if (std::fabs(static_cast<float>(width) - total) > 2) {
    const float factor = static_cast<float>(width) / total;
    // Hidden columns are scaled too, so they keep their proportion when shown again. The standard
    // widths add up to 100, so a width of 500 gives a factor of 5 and the first column goes from 5
    // to 25.
    for (int i = 1; i <= n; ++i) Column(i)->SetColumnWidth(Column(i)->ColumnWidth() * factor);
  }
  if (needs) {
    auto need = [&](int i) {
      return i < static_cast<int>(needs->size()) ? std::max(0.0f, (*needs)[static_cast<std::size_t>(i)]) : 0.0f;
    };
    // What the narrow columns lack, taken from the room the wide ones have beyond their needs.
    float lacking = 0, spare = 0;
    for (int i = 1; i <= n; ++i) {
      if (!Counts(i, solar_shown, lunar_shown)) continue;
      const float w = Column(i)->ColumnWidth();
      if (w < need(i)) lacking += need(i) - w;
      else spare += w - need(i);
    }
    if (lacking > 0) {
      // With widths 20 and 80 and needs 30 and 40, 10 is lacking and 40 spare; the share is 0.25,
      // giving 30 and 70. A share capped at 1 stops a wide column from shrinking below its own
      // need.
      const float share = spare > 0 ? std::min(1.0f, lacking / spare) : 0.0f;
      for (int i = 1; i <= n; ++i) {
        if (!Counts(i, solar_shown, lunar_shown)) continue;
        EclipseColumn* c = Column(i);
        const float w = c->ColumnWidth();
        c->SetColumnWidth(w < need(i) ? need(i) : w - (w - need(i)) * share);
      }
    }
  }
  bounds.assign(static_cast<std::size_t>(n + 2), 0);
  float x = 0;
  for (int i = 1; i <= n; ++i) {
    // The running sum stays unrounded, so rounding errors do not pile up from edge to edge.
    bounds[static_cast<std::size_t>(i)] = static_cast<int>(std::nearbyint(x));
    if (Counts(i, solar_shown, lunar_shown)) x += Column(i)->ColumnWidth();
  }
  bounds[static_cast<std::size_t>(n + 1)] = std::max(width, static_cast<int>(std::ceil(x)));
}

EclipseColumnSet& EclipseColumns() {
  static EclipseColumnSet set;
  return set;
}

int& EclipseSortColumn() {
  static int column = 3;
  return column;
}

void InitEclipseColumns() {
  EclipseColumns().InitializeStandardSet();
  const double stored = ReadIniNumber(kSecProduct, "EclSort", 3.0);
  const int column = static_cast<int>(std::nearbyint(stored));
  // The range check needs the column count, so the standard set is made first.
  EclipseSortColumn() = column >= 1 && column <= EclipseColumns().Count() ? column : 1;
}

}  // namespace hy
