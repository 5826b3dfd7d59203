#pragma once
// A table read from a comma-separated text file: the first non-empty line names the columns, every
// further non-empty line is a row of text cells. The contacts import reads names from it; the
// financial data of the graphic ephemeris also dates its rows and orders them by date.
//
// Files are UTF-8 (with or without a byte-order mark) or, when they are not valid UTF-8,
// Windows-1252. A quoted field keeps its commas; a line break ends the line, inside quotes too, so
// a quote left open loses nothing beyond its own line. Columns, rows and positions
// are numbered from 1; the table holds at most 32,766 rows and 32,766 columns.
#include <string>
#include <vector>

namespace hy {

class CSVImportClass {
 public:
  static constexpr int kMaxCount = 32766;
  // Julian day of a row whose date cell is not a date: after every real date.
  static constexpr double kNoDate = 999999999.0;
  // Preview columns never grow wider than this (twips).
  static constexpr int kMaxColumnWidthTwips = 7200;

  int NumColumns() const { return static_cast<int>(headers_.size()); }
  int NumRows() const { return static_cast<int>(cells_.size()); }
  int DateColumn() const { return date_column_; }

  // "" out of range.
  std::string ColumnHeader(int column) const;
  std::string CellString(int column, int row) const;
  std::string OrderedCell(int column, int position) const;
  // Row at a position of the date order (the position itself before any SortByDate).
  int GetOrderedRow(int position) const;

  // False for a number, for "null" and for text that reads as no date (ISO or the locale's forms).
  bool IsDate(int column, int row) const;
  // The row's Julian day at 0h; false for a row without a date or before SetDateColumn.
  bool DateToJulian(int row, double& julian_day) const;
  double JulianDate(int row) const;
  double OrderedDate(int position) const;
  void SetDateColumn(int column);

  // A cell in the number forms of the user's locale or with a point; value untouched otherwise.
  bool CellToDouble(int column, int row, double& value) const;
  bool OrderedDouble(int column, int position, double& value) const;
  // Lowest and highest over rows start..end in file order (start below 1 is 1, end 0 or beyond
  // the rows is the last row); false with the outputs untouched when no value is found.
  bool GetDateRange(double& start_julian, double& end_julian, int start_row, int end_row) const;
  bool GetValueRange(int column, double& minimum, double& maximum, int start_row, int end_row) const;

  // Orders positions first..last by date (a stable order: equal dates keep their file order) and
  // writes back the bounds it adjusted. With `check_if_sort_needed` a range already in order
  // keeps the identity.
  void SortByDate(int& first_row, int& last_row, bool check_if_sort_needed);

  // Reads the file; on failure `error_message` is "Cannot open the selected file, " + path, or
  // "The selected file, " + path + ", is empty or not in the right format".
  bool ReadFile(const std::string& path, std::string& error_message);
  // The same table from cells made elsewhere (an address book read into columns), with the same
  // limits; `path` only names the file in the message.
  bool SetTable(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows,
                const std::string& path, std::string& error_message);

  // A line number typed by the user: a number (decimals rounded half to even) within 16 bits;
  // false for anything else, so that a typed range never silently becomes 0.
  static bool LineNumberFromText(const std::string& text, int& line);
  // A cell as a date: day, month and year; numbers and "null" are never dates.
  static bool ParseCellDate(const std::string& text, int& day, int& month, int& year);
  static bool TextToDouble(const std::string& text, double& value);
  // 100 twips a character plus `extra`, capped.
  static int CappedWidthTwips(std::size_t characters, int extra_twips);
  // A preview column wide enough for its header and its first five cells, capped.
  int ColumnWidthTwips(int column, int extra_twips) const;

 private:
  bool InRange(int column, int row) const;
  std::vector<std::string> headers_;
  std::vector<std::vector<std::string>> cells_;  // [row - 1][column - 1]
  std::vector<double> julian_;                    // [row - 1]
  std::vector<int> order_;                        // [position - 1]
  int date_column_ = 0;
};

}  // namespace hy
