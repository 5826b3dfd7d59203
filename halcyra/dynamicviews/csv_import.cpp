/*
 * Turns comma-separated text into a table of text cells and reads numbers, dates, value ranges and
 * a date order from it. ReadFile decodes the bytes, cuts lines with ReadCsvLine and fields with
 * SplitFields, and replaces headers_ and cells_ only once the whole text has passed; SetTable
 * fills the same two from ready cells. SetDateColumn then works out a Julian day for each row, and
 * SortByDate arranges order_ by those days. Loading fills neither julian_ nor order_, so after a
 * load SetDateColumn comes first and SortByDate second.
 */
#include "halcyra/dynamicviews/csv_import.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "halcyra/calc/time_scales.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

std::string FormatMessage(const std::string& path) {
  return "The selected file, " + path + ", is empty or not in the right format";
}

std::string WithCount(const char* what) { return std::string(what) + " 32,766"; }

bool IsValidUtf8(const std::string& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // decode() returns a lazy object, and the conversion to QString is what runs the decoder;
  // without it hasError() would have nothing to report. Being stateless, the decoder counts a
  // sequence cut off at the end as an error.
  const QString decoded = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return !decoder.hasError();
}

// The file's text as UTF-8: a byte-order mark is dropped; text that is not UTF-8 is Windows-1252.
std::string DecodeText(const std::string& bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  // Plain ASCII passes as UTF-8 and is the same text in both encodings. In the bytes "Zo\xEB,K"
  // the EB calls for continuation bytes and the comma is none, so the whole text goes through
  // Cp1252ToUtf8.
  return IsValidUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes);
}

struct CsvLine {
  std::string text;
  long fields = 0;  // commas outside quotes + 1; 0 for an empty line
};

// One line from `pos`: a line break ends it, inside quotes too, so that a stray quote costs no
// more than its own line (blank lines vanish); a NUL byte ends the line. Every line starts
// outside quotes. False at the end of the text with nothing read.
bool ReadCsvLine(const std::string& text, std::size_t& pos, CsvLine& line) {
  line = {};
  if (pos >= text.size()) return false;
  bool quoted = false;
  long commas = 0;
  while (pos < text.size()) {
    const char c = text[pos++];
    if (c == '\0') break;
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',') {
      if (!quoted) ++commas;
    } else if (c == '\n' || c == '\r') {
      // Breaks before any text are skipped, so neither a blank line nor the "\n" left over from a
      // "\r\n" pair gives a line of its own.
      if (line.text.empty()) continue;
      break;
    }
    line.text += c;
  }
  if (!line.text.empty()) line.fields = commas + 1;
  return true;
}

// The next field from the front of `line`, which is shortened: up to the first comma outside
// quotes; a field both starting and ending with a double quote loses those two.
std::string TakeNextField(std::string& line, std::size_t& start) {
  // `start` carries the place from call to call, while the text of `line` stays as it is. Once it
  // has reached the end, further calls give empty fields.
  if (start >= line.size()) return {};
  bool quoted = false;
  std::size_t k = start;
  for (; k < line.size(); ++k) {
    if (line[k] == '"') quoted = !quoted;
    if (line[k] == ',' && !quoted) break;
  }
  std::string field = line.substr(start, k - start);
  // Steps over the comma or stops at the end. For `a,` the first call sets `start` to 2, the size,
  // so the second field is empty.
  start = k < line.size() ? k + 1 : line.size();
  // The size check keeps a lone quote as text. Inner doubled quotes are not reduced: `"say
  // ""hi"""` gives `say ""hi""`.
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
  return field;
}

// Makes exactly `count` fields: a short line is filled up with empty ones, and fields beyond
// `count` are not read. CellString indexes a row without checking its size and relies on this.
std::vector<std::string> SplitFields(std::string& line, int count) {
  std::vector<std::string> fields;
  fields.reserve(static_cast<std::size_t>(count));
  std::size_t start = 0;
  for (int c = 0; c < count; ++c) fields.push_back(TakeNextField(line, start));
  return fields;
}

bool IsNullText(const QString& text) { return text.compare("null", Qt::CaseInsensitive) == 0; }

}  // namespace

// Guards the minus-one conversions to std::size_t, where a column or row of 0 would wrap round to
// a huge index.
bool CSVImportClass::InRange(int column, int row) const {
  return column >= 1 && column <= NumColumns() && row >= 1 && row <= NumRows();
}

std::string CSVImportClass::ColumnHeader(int column) const {
  return column >= 1 && column <= NumColumns() ? headers_[static_cast<std::size_t>(column - 1)] : std::string();
}

std::string CSVImportClass::CellString(int column, int row) const {
  if (!InRange(column, row)) return {};
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

int CSVImportClass::GetOrderedRow(int position) const {
  if (position >= 1 && position <= static_cast<int>(order_.size())) return order_[static_cast<std::size_t>(position - 1)];
  return position;
}

std::string CSVImportClass::OrderedCell(int column, int position) const {
  if (!InRange(column, position)) return {};
  return CellString(column, GetOrderedRow(position));
}

// ---- Reading ----

bool CSVImportClass::ReadFile(const std::string& path, std::string& error_message) {
  // Cleared before anything can fail, so after a refused file there is no date column, while
  // headers_ and cells_ keep their former content.
  date_column_ = 0;
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) {
    error_message = "Cannot open the selected file, " + path;
    return false;
  }
  const std::string text = DecodeText(*bytes);
  // Every refusal of a file that was read says the one thing the user can act on: this file is
  // not a table of the right form.
  auto refuse = [&](const std::string&) {
    error_message = FormatMessage(path);
    return false;
  };

  // `pos` runs on from the header loop into the row loop, so the rows begin right behind the line
  // taken as header.
  std::size_t pos = 0;
  CsvLine line;
  // The header is the first non-empty line; a NUL byte may end lines that hold nothing.
  while (ReadCsvLine(text, pos, line) && line.fields == 0) {
  }
  if (line.fields == 0) return refuse("The file holds no text.");
  if (line.fields < 2) return refuse("Its first line names fewer than two columns.");
  if (line.fields > kMaxCount) return refuse(WithCount("Its first line names more columns than the limit of"));
  const int columns = static_cast<int>(line.fields);
  std::vector<std::string> headers = SplitFields(line.text, columns);

  std::vector<std::vector<std::string>> rows;
  while (ReadCsvLine(text, pos, line)) {
    if (line.fields == 0) continue;
    // Fields beyond the header's columns are dropped, so a row may run one past the column limit:
    // 32,767 fields pass, 32,768 refuse the file.
    if (line.fields > kMaxCount + 1) return refuse(WithCount("A line holds more fields than the limit of"));
    if (static_cast<int>(rows.size()) >= kMaxCount) return refuse(WithCount("It holds more lines than the limit of"));
    rows.push_back(SplitFields(line.text, columns));
  }
  if (rows.empty()) return refuse("No line of data follows the line of column names.");
  headers_ = std::move(headers);
  cells_ = std::move(rows);
  return true;
}

bool CSVImportClass::SetTable(const std::vector<std::string>& headers,
                              const std::vector<std::vector<std::string>>& rows, const std::string& path,
                              std::string& error_message) {
  date_column_ = 0;
  auto refuse = [&](const std::string& reason) {
    error_message = FormatMessage(path) + "\n" + reason;
    return false;
  };
  if (headers.size() < 2) return refuse("It names fewer than two columns.");
  if (headers.size() > static_cast<std::size_t>(kMaxCount)) {
    return refuse(WithCount("It names more columns than the limit of"));
  }
  if (rows.empty()) return refuse("It holds no entries.");
  if (rows.size() > static_cast<std::size_t>(kMaxCount)) return refuse(WithCount("It holds more entries than the limit of"));
  headers_ = headers;
  cells_.clear();
  for (const std::vector<std::string>& row : rows) {
    std::vector<std::string> cells = row;
    // Cuts or fills the row to the header's width, the same rule SplitFields keeps for a file.
    cells.resize(headers.size());
    cells_.push_back(std::move(cells));
  }
  return true;
}

// ---- Numbers and dates ----

bool CSVImportClass::TextToDouble(const std::string& text, double& value) {
  const QString t = QString::fromStdString(text).trimmed();
  if (t.isEmpty() || IsNullText(t)) return false;
  bool ok = false;
  // The locale's reading wins where both forms would do: with a point as thousands separator
  // "1.234" is 1234. Only text the locale refuses is tried with a decimal point.
  double v = QLocale::system().toDouble(t, &ok);
  if (!ok) v = QLocale::c().toDouble(t, &ok);
  // Qt also reads "inf" and "nan" as numbers; they are refused because they would upset ranges and
  // comparisons.
  if (!ok || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool CSVImportClass::ParseCellDate(const std::string& text, int& day, int& month, int& year) {
  double number = 0;
  if (TextToDouble(text, number)) return false;
  const QString t = QString::fromStdString(text).trimmed();
  if (t.isEmpty() || IsNullText(t)) return false;
  QDate date = QDate::fromString(t.left(10), Qt::ISODate);
  // ISO text may carry a time, as in "2024-03-01T00:00:00", where character 10 is 'T'. With
  // another character there the first ten are not trusted as a date, and the locale's forms are
  // tried.
  if (!date.isValid() || (t.size() > 10 && t[10] != 'T' && t[10] != ' ')) date = QDate();
  const QLocale locale = QLocale::system();
  if (!date.isValid()) {
    // A four-digit year first: the short forms often count years in two digits.
    QString form = locale.dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy"; a year written with two digits is left to the plain short
    // form below.
    if (!form.contains("yyyy")) form.replace("yy", "yyyy");
    date = locale.toDate(t, form);
  }
  if (!date.isValid()) date = locale.toDate(t, QLocale::ShortFormat);
  if (!date.isValid()) date = locale.toDate(t, QLocale::LongFormat);
  if (!date.isValid()) return false;
  day = date.day();
  month = date.month();
  year = date.year();
  return true;
}

bool CSVImportClass::IsDate(int column, int row) const {
  int d = 0, m = 0, y = 0;
  return InRange(column, row) && ParseCellDate(CellString(column, row), d, m, y);
}

// Parses the column once, so that ranges and sorting work on numbers. A column out of range reads
// as empty cells, and the rows then hold kNoDate.
void CSVImportClass::SetDateColumn(int column) {
  date_column_ = column;
  julian_.assign(cells_.size(), kNoDate);
  for (int r = 1; r <= NumRows(); ++r) {
    int d = 0, m = 0, y = 0;
    if (ParseCellDate(CellString(column, r), d, m, y)) julian_[static_cast<std::size_t>(r - 1)] = JulianDayAt0h(d, m, y);
  }
}

bool CSVImportClass::DateToJulian(int row, double& julian_day) const {
  if (row < 1 || row > static_cast<int>(julian_.size())) return false;
  const double jd = julian_[static_cast<std::size_t>(row - 1)];
  if (jd == kNoDate) return false;
  julian_day = jd;
  return true;
}

double CSVImportClass::JulianDate(int row) const {
  return row >= 1 && row <= static_cast<int>(julian_.size()) ? julian_[static_cast<std::size_t>(row - 1)] : kNoDate;
}

double CSVImportClass::OrderedDate(int position) const { return JulianDate(GetOrderedRow(position)); }

bool CSVImportClass::CellToDouble(int column, int row, double& value) const {
  return InRange(column, row) && TextToDouble(CellString(column, row), value);
}

bool CSVImportClass::OrderedDouble(int column, int position, double& value) const {
  return InRange(column, position) && CellToDouble(column, GetOrderedRow(position), value);
}

namespace {

// Rows start..end after the range rules; false when the range is empty.
bool RowBounds(int rows, int& start, int& end) {
  // With 5 rows, 0..0 becomes 1..5 and 2..3 stays; a start of 9 or an end below the start is an
  // empty range.
  if (start < 1) start = 1;
  if (start > rows) return false;
  if (end == 0 || end > rows) end = rows;
  return end >= start;
}

}  // namespace

bool CSVImportClass::GetDateRange(double& start_julian, double& end_julian, int start_row, int end_row) const {
  if (!RowBounds(NumRows(), start_row, end_row)) return false;
  bool found = false;
  double lo = 0, hi = 0;
  for (int r = start_row; r <= end_row; ++r) {
    double jd = 0;
    if (!DateToJulian(r, jd)) continue;
    // The first dated row sets both bounds whatever its value, so the starting zeros never count
    // as dates.
    if (!found || jd < lo) lo = jd;
    if (!found || jd > hi) hi = jd;
    found = true;
  }
  if (found) {
    start_julian = lo;
    end_julian = hi;
  }
  return found;
}

bool CSVImportClass::GetValueRange(int column, double& minimum, double& maximum, int start_row, int end_row) const {
  if (!RowBounds(NumRows(), start_row, end_row)) return false;
  bool found = false;
  double lo = 0, hi = 0;
  for (int r = start_row; r <= end_row; ++r) {
    double v = 0;
    if (!CellToDouble(column, r, v)) continue;
    if (!found || v < lo) lo = v;
    if (!found || v > hi) hi = v;
    found = true;
  }
  if (found) {
    minimum = lo;
    maximum = hi;
  }
  return found;
}

void CSVImportClass::SortByDate(int& first_row, int& last_row, bool check_if_sort_needed) {
  const int rows = NumRows();
  order_.resize(static_cast<std::size_t>(rows));
  // Each call starts again from file order, so positions outside the sorted range hold their own
  // row and an earlier sort leaves no trace.
  for (int p = 0; p < rows; ++p) order_[static_cast<std::size_t>(p)] = p + 1;
  if (date_column_ < 1) return;
  if (last_row == 0 || last_row > rows) last_row = rows;
  if (first_row < 1) first_row = 1;
  if (first_row >= last_row) return;
  auto key = [this](int row) { return JulianDate(row); };
  // Positions count from 1 and `end` is exclusive: for 2..4 the iterators cover elements 1, 2 and
  // 3.
  const auto begin = order_.begin() + (first_row - 1);
  const auto end = order_.begin() + last_row;
  if (check_if_sort_needed &&
      std::is_sorted(begin, end, [&key](int a, int b) { return key(a) < key(b); })) {
    return;
  }
  // A library sort: no recursion that deep files could exhaust the stack with.
  std::stable_sort(begin, end, [&key](int a, int b) { return key(a) < key(b); });
}

// ---- Typed lines and widths ----

bool CSVImportClass::LineNumberFromText(const std::string& text, int& line) {
  double value = 0;
  if (!TextToDouble(text, value)) return false;
  const double rounded = std::nearbyint(value);  // halves to the even neighbour
  // Compared as a double before the cast, because converting a value such as 1e300 to int is
  // undefined. 32767 passes, 40000 does not.
  if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max()) {
    return false;
  }
  line = static_cast<int>(rounded);
  return true;
}

int CSVImportClass::CappedWidthTwips(std::size_t characters, int extra_twips) {
  // Cut to 72 characters first, so that a very long text cannot overflow the int product. 10
  // characters and 250 extra give 1250; 400 characters give 7200 + 250, capped to 7200.
  const std::size_t chars = std::min<std::size_t>(characters, kMaxColumnWidthTwips / 100);
  return std::min(static_cast<int>(chars) * 100 + extra_twips, kMaxColumnWidthTwips);
}

int CSVImportClass::ColumnWidthTwips(int column, int extra_twips) const {
  std::size_t longest = Utf8Length(ColumnHeader(column));
  for (int r = 1; r <= std::min(5, NumRows()); ++r) longest = std::max(longest, Utf8Length(CellString(column, r)));
  return CappedWidthTwips(longest, extra_twips);
}

}  // namespace hy
