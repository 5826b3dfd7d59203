// The comma-separated table: line and field rules, text encodings, limits and their messages,
// dates and numbers, the date order and the value ranges.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <string>
#include <vector>

#include "halcyra/calc/time_scales.h"
#include "halcyra/dynamicviews/csv_import.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Read writes its bytes to the same file name each time and loads them into table_, which lives
// for the whole test, so a Read that succeeds replaces the table of the one before.
class CsvImportTest : public test::TempHomeTest {
 protected:
  bool Read(const std::string& bytes, std::string* message = nullptr) {
    const std::string path = WriteFile("table.csv", bytes);
    std::string m;
    const bool ok = table_.ReadFile(path, m);
    if (message) *message = m;
    return ok;
  }
  CSVImportClass table_;
};

// The first text tries the line rules together: leading blank lines, the breaks "\r\n", "\n" and
// "\r", a short line, a long one and a NUL byte as line end. Six rows follow the header, two of
// them from the one quoted field that is cut.
TEST_F(CsvImportTest, LinesFieldsAndQuotes) {
  // The NUL is joined on as a std::string, because a literal converted to std::string would stop
  // at it.
  ASSERT_TRUE(Read(std::string("\r\n\r\nName,Age,Town\r\n\"Smith, John\",42\n\nAnn,7,Ely,extra\r"
                   "\"say \"\"hi\"\"\",\"\",\"\"\"\"\n"
                   "\"two\nlines, cut\",x,y" +
                   std::string(1, '\0') + "last,1,2")));
  EXPECT_EQ(table_.NumColumns(), 3);
  ASSERT_EQ(table_.NumRows(), 6);
  EXPECT_EQ(table_.ColumnHeader(3), "Town");
  EXPECT_EQ(table_.ColumnHeader(4), "");
  EXPECT_EQ(table_.CellString(1, 1), "Smith, John");
  EXPECT_EQ(table_.CellString(2, 1), "42");
  EXPECT_EQ(table_.CellString(3, 1), "");  // a short line
  EXPECT_EQ(table_.CellString(3, 2), "Ely");  // the extra field is dropped
  EXPECT_EQ(table_.CellString(1, 3), "say \"\"hi\"\"");
  EXPECT_EQ(table_.CellString(2, 3), "");
  EXPECT_EQ(table_.CellString(3, 3), "\"\"");  // doubled quotes stay doubled
  // A line break ends the line inside quotes too: the quoted field is cut there (its opening
  // quote stays, having no partner) and the rest is the next row, its quote opening at " cut".
  EXPECT_EQ(table_.CellString(1, 4), "\"two");
  EXPECT_EQ(table_.CellString(2, 4), "");
  EXPECT_EQ(table_.CellString(1, 5), "lines");
  // The quote after " cut" makes the commas behind it text, and it is kept because the field does
  // not begin with a quote too.
  EXPECT_EQ(table_.CellString(2, 5), " cut\",x,y");
  EXPECT_EQ(table_.CellString(3, 5), "");
  EXPECT_EQ(table_.CellString(1, 6), "last");
  EXPECT_EQ(table_.CellString(0, 1), "");
  EXPECT_EQ(table_.CellString(1, 7), "");

  // The break falls inside quotes, so the first row keeps the opening quote in its second cell and
  // the rest becomes row 2. The "\n" of the "\r\n" adds no row.
  ASSERT_TRUE(Read("Name,Notes\nAnn,\"Line one\r\nline two, with a comma\"\nBen,plain\n"));
  ASSERT_EQ(table_.NumRows(), 3);
  EXPECT_EQ(table_.CellString(2, 1), "\"Line one");
  EXPECT_EQ(table_.CellString(1, 2), "line two");
  EXPECT_EQ(table_.CellString(1, 3), "Ben");

  // A quote left open loses nothing but its own line: every later line is a row.
  ASSERT_TRUE(Read("Date,Name,Value,Note\n\"Smith, John\",42,5,\"say\"\"hi\"\"\"\n2026-01-05,B,7,\"\n"
                   "20260101,C,8,\"\"\n2026-01-03,D,9\n"));
  ASSERT_EQ(table_.NumRows(), 4);
  EXPECT_EQ(table_.CellString(4, 1), "say\"\"hi\"\"");
  EXPECT_EQ(table_.CellString(4, 2), "\"");
  EXPECT_EQ(table_.CellString(1, 3), "20260101");
  EXPECT_EQ(table_.CellString(4, 3), "");
  EXPECT_EQ(table_.CellString(2, 4), "D");
}

// The same names with a mark, without one and in Windows-1252 must give the same UTF-8 cells. In
// the third file EB is followed by a comma, which is not valid UTF-8; 80 is then the euro sign, E2
// 82 AC.
TEST_F(CsvImportTest, TextIsUtf8WithOrWithoutMarkElseWindows1252) {
  ASSERT_TRUE(Read("\xEF\xBB\xBFName,Town\nZo\xC3\xAB,K\xC3\xB6ln\n"));
  EXPECT_EQ(table_.ColumnHeader(1), "Name");
  EXPECT_EQ(table_.CellString(1, 1), "Zo\xC3\xAB");
  ASSERT_TRUE(Read("Name,Town\nZo\xC3\xAB,K\xC3\xB6ln\n"));
  EXPECT_EQ(table_.CellString(2, 1), "K\xC3\xB6ln");
  ASSERT_TRUE(Read("Name,Town\nZo\xEB,K\xF6ln \x80\n"));
  EXPECT_EQ(table_.CellString(1, 1), "Zo\xC3\xAB");
  EXPECT_EQ(table_.CellString(2, 1), "K\xC3\xB6ln \xE2\x82\xAC");
}

// A file that was read but is no table gives one message whatever the reason; a file that cannot
// be opened gives another. Each of the three NUL bytes ends an empty line, so no header is found.
TEST_F(CsvImportTest, RefusalsNameTheFileInOneLine) {
  std::string message;
  const std::string path = home() + "table.csv";
  const std::string format = "The selected file, " + path + ", is empty or not in the right format";
  // No text, blank lines only, a header of one column, a header without data.
  for (const std::string& bytes :
       std::vector<std::string>{"", "\n\n", "OnlyOne\nx\n", "A,B\n\n", std::string(3, '\0')}) {
    EXPECT_FALSE(Read(bytes, &message)) << bytes;
    EXPECT_EQ(message, format) << bytes;
  }
  std::string missing;
  EXPECT_FALSE(table_.ReadFile(home() + "none.csv", missing));
  EXPECT_EQ(missing, "Cannot open the selected file, " + home() + "none.csv");
}

// Both limits are tried on either side: 32,766 rows pass and one more is refused; 32,765 commas
// make 32,766 columns and pass, one more comma is refused.
TEST_F(CsvImportTest, LimitsAreCheckedExplicitly) {
  std::string rows = "A,B\n";
  for (int i = 0; i < CSVImportClass::kMaxCount; ++i) rows += "1,2\n";
  ASSERT_TRUE(Read(rows));
  EXPECT_EQ(table_.NumRows(), 32766);
  std::string message;
  const std::string format = "The selected file, " + home() + "table.csv, is empty or not in the right format";
  EXPECT_FALSE(Read(rows + "3,4\n", &message));
  EXPECT_EQ(message, format);

  std::string wide(32766, ',');  // 32767 columns
  EXPECT_FALSE(Read(wide + "\nx\n", &message));
  EXPECT_EQ(message, format);
  ASSERT_TRUE(Read(std::string(32765, ',') + "\nx\n"));
  EXPECT_EQ(table_.NumColumns(), 32766);
}

// Rows 1, 3 and 5 are dated 6, 4 and 1 March 2024; row 2 holds eight digits and row 4 "null", so
// both are undated. The range and order checks further down build on this table.
TEST_F(CsvImportTest, NumbersDatesAndNullCells) {
  ASSERT_TRUE(Read("Date,Close,Volume\n"
                   "2024-03-06,101.5,null\n"
                   "20240305,99,7\n"
                   "2024-03-04,null,8\n"
                   "null,98.25,9\n"
                   "2024-03-01T00:00:00,100,10\n"));
  EXPECT_TRUE(table_.IsDate(1, 1));
  EXPECT_FALSE(table_.IsDate(1, 2));  // eight digits are a number
  EXPECT_FALSE(table_.IsDate(1, 4));
  EXPECT_TRUE(table_.IsDate(1, 5));
  EXPECT_FALSE(table_.IsDate(2, 1));
  double v = -1;
  EXPECT_FALSE(table_.CellToDouble(3, 1, v));
  EXPECT_EQ(v, -1);
  EXPECT_TRUE(table_.CellToDouble(2, 1, v));
  EXPECT_DOUBLE_EQ(v, 101.5);
  double lo = -1, hi = -1;
  ASSERT_TRUE(table_.GetValueRange(2, lo, hi, 0, 0));
  EXPECT_DOUBLE_EQ(lo, 98.25);
  EXPECT_DOUBLE_EQ(hi, 101.5);
  ASSERT_TRUE(table_.GetValueRange(3, lo, hi, 2, 3));
  EXPECT_DOUBLE_EQ(lo, 7);
  EXPECT_DOUBLE_EQ(hi, 8);
  EXPECT_FALSE(table_.GetValueRange(3, lo, hi, 9, 0));

  // The locale's own short date reads too.
  const QString shortDate = QLocale::system().toString(QDate(2023, 11, 28), QLocale::ShortFormat);
  int d = 0, m = 0, y = 0;
  ASSERT_TRUE(CSVImportClass::ParseCellDate(shortDate.toStdString(), d, m, y)) << shortDate.toStdString();
  // 28 * 10000 + 11 * 100 + 23. Only the last two digits of the year count, since a short form
  // with two-digit years may land in another century.
  EXPECT_EQ(d * 10000 + m * 100 + y % 100, 281123);

  table_.SetDateColumn(1);
  double jd = 0;
  EXPECT_TRUE(table_.DateToJulian(1, jd));
  EXPECT_DOUBLE_EQ(jd, JulianDayAt0h(6, 3, 2024));
  EXPECT_FALSE(table_.DateToJulian(2, jd));
  double first = 0, last = 0;
  ASSERT_TRUE(table_.GetDateRange(first, last, 0, 0));
  EXPECT_DOUBLE_EQ(first, JulianDayAt0h(1, 3, 2024));
  EXPECT_DOUBLE_EQ(last, JulianDayAt0h(6, 3, 2024));

  // Dated rows in date order, undated ones after them in file order; bounds written back.
  int from = 0, to = 0;
  table_.SortByDate(from, to, false);
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 5);
  // Rows 5, 3 and 1 are 1, 4 and 6 March; rows 2 and 4 share kNoDate, so the stable sort leaves 2
  // before 4.
  const int expected[] = {5, 3, 1, 2, 4};
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(table_.GetOrderedRow(p), expected[p - 1]) << p;
  EXPECT_EQ(table_.OrderedCell(2, 1), "100");
  // Position 2 is row 3, whose Close cell is "null".
  ASSERT_TRUE(table_.OrderedDouble(2, 2, v) == false);  // "null"
  EXPECT_DOUBLE_EQ(table_.OrderedDate(1), JulianDayAt0h(1, 3, 2024));

  // Only a range out of order is sorted when asked to check first.
  from = 3;
  to = 4;
  // The order starts from file order again. Row 3 has a date and row 4 has none, which is already
  // in order, so nothing moves.
  table_.SortByDate(from, to, true);
  EXPECT_EQ(table_.GetOrderedRow(3), 3);
  from = 2;
  // From position 2 the range is undated, 4 March, undated; that is out of order, and row 3 moves
  // up to position 2.
  table_.SortByDate(from, to, true);
  EXPECT_EQ(table_.GetOrderedRow(2), 3);
}

TEST_F(CsvImportTest, ADeepFileSortsWithoutDeepRecursion) {
  // Equal and descending keys are the worst inputs of a plain quicksort.
  std::string rows = "Date,Value\n";
  for (int i = 0; i < CSVImportClass::kMaxCount; ++i) {
    // i / 2 gives each pair of neighbouring rows one date and makes the dates fall down the file.
    // The earliest pair is rows 32,765 and 32,766, which must come out as positions 1 and 2 in
    // that order.
    const QDate day = QDate(2000, 1, 1).addDays(CSVImportClass::kMaxCount - i / 2);
    rows += day.toString(Qt::ISODate).toStdString() + "," + std::to_string(i) + "\n";
  }
  ASSERT_TRUE(Read(rows));
  table_.SetDateColumn(1);
  int from = 0, to = 0;
  table_.SortByDate(from, to, true);
  for (int p = 2; p <= table_.NumRows(); ++p) ASSERT_LE(table_.OrderedDate(p - 1), table_.OrderedDate(p)) << p;
  // Equal dates keep their file order.
  EXPECT_LT(table_.GetOrderedRow(1), table_.GetOrderedRow(2));
}

TEST(CsvImportTypedTest, LineNumbersAndColumnWidths) {
  struct Case {
    const char* text;
    bool ok;
    int line;
  } cases[] = {{"12", true, 12}, {" 40 ", true, 40}, {"2.5", true, 2}, {"3.5", true, 4}, {"-1", true, -1},
               {"abc", false, 0}, {"", false, 0}, {"12x", false, 0}, {"40000", false, 0}, {"null", false, 0}};
  for (const Case& c : cases) {
    int line = 0;
    EXPECT_EQ(CSVImportClass::LineNumberFromText(c.text, line), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(line, c.line) << c.text;
  }
  EXPECT_EQ(CSVImportClass::CappedWidthTwips(10, 250), 1250);
  EXPECT_EQ(CSVImportClass::CappedWidthTwips(400, 250), CSVImportClass::kMaxColumnWidthTwips);

  CSVImportClass table;
  std::string message;
  ASSERT_TRUE(table.SetTable({"Name", "Notes"}, {{"Ann", std::string(500, 'x')}, {"Ben"}}, "book.vcf", message));
  EXPECT_EQ(table.CellString(2, 2), "");
  // "Name" has 4 characters, more than "Ann" or "Ben": 4 * 100 + 250 = 650.
  EXPECT_EQ(table.ColumnWidthTwips(1, 250), 650);
  EXPECT_EQ(table.ColumnWidthTwips(2, 250), CSVImportClass::kMaxColumnWidthTwips);
  // SetTable adds its reason on a second line, where ReadFile gives the first line alone.
  EXPECT_FALSE(table.SetTable({"Name", "Notes"}, {}, "book.vcf", message));
  EXPECT_EQ(message, "The selected file, book.vcf, is empty or not in the right format\nIt holds no entries.");
}

}  // namespace
}  // namespace hy
