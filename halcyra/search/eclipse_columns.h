#pragma once
// The columns of the eclipse list: each column's type (the list's column text, EclipseEntry::
// TextDataIn), its two heading lines, its name in the chooser, width, alignment and whether it is
// shown; the set of the thirteen standard columns, shared between copies and laid out across a
// width; and the program-wide set with the remembered sort column.
#include <memory>
#include <string>
#include <vector>

namespace hy {

class EclipseColumn {
 public:
  void Initialize(int type, const std::string& short1, const std::string& short2, const std::string& long_description,
                  int text_width);
  int ColumnType() const { return type_; }
  bool LunarOnly() const { return type_ == 10 || type_ == 12 || type_ == 13; }
  bool SolarOnly() const { return type_ == 7 || type_ == 11; }
  const std::string& ShortDescription1() const { return short1_; }
  // The second heading line in brackets, or "" when there is none.
  std::string ShortDescription2() const { return short2_.empty() ? std::string() : "(" + short2_ + ")"; }
  const std::string& LongDescription() const { return long_; }
  int TextWidth() const { return text_width_; }
  void SetTextWidth(int width) { text_width_ = width; }
  float ColumnWidth() const { return column_width_; }
  void SetColumnWidth(float width) { column_width_ = width; }
  // 0 left, 1 right, 2 centred.
  int Alignment() const { return alignment_; }
  void SetAlignment(int alignment) { alignment_ = alignment; }
  bool Show() const { return show_; }
  void SetShow(bool show) { show_ = show; }

 private:
  int type_ = 0;
  std::string short1_, short2_, long_;
  int text_width_ = 0;
  float column_width_ = 0;
  int alignment_ = 0;
  bool show_ = true;
};

class EclipseColumnSet {
 public:
  int Count() const { return static_cast<int>(columns_.size()); }
  // Column i (1..Count); nullptr outside.
  EclipseColumn* Column(int i) const;
  // Stores a column object at i (to reorder the columns).
  void SetColumn(int i, std::shared_ptr<EclipseColumn> column);
  void InitializeStandardSet();
  // Shares the source's column objects: widths and shown flags are common, the order may differ.
  void ShallowCopy(const EclipseColumnSet& source);
  // The left edge of every column and the right edge of the last (bounds[1..Count + 1]; [0] unused)
  // across `width`, rescaling the widths so that the counting columns fill it. Columns that do not
  // count (hidden, or solar- or lunar-only while that kind is absent) get zero width. Nothing is
  // changed when no column counts.
  // `needs` (indexed like the columns, [0] unused), when given, is the width each column's widest
  // text takes: a column never gets less, the others give up what it lacks in proportion to their
  // room beyond their own needs; when all needs together pass `width`, each column gets its need
  // and the last bound lies beyond `width`.
  void GetBounds(int width, bool solar_shown, bool lunar_shown, std::vector<int>& bounds,
                 const std::vector<float>* needs = nullptr);
  bool Counts(int i, bool solar_shown, bool lunar_shown) const;

 private:
  std::vector<std::shared_ptr<EclipseColumn>> columns_;  // column i at [i - 1]
};

// The program-wide column set (made by InitEclipseColumns) and the column type the found eclipses
// are sorted by (settings key "EclSort").
EclipseColumnSet& EclipseColumns();
int& EclipseSortColumn();
// Start-up: the standard columns, and the sort column from the main settings (default 3, the
// date; a value outside the columns gives 1).
void InitEclipseColumns();

}  // namespace hy
