#pragma once
// The degree oracle: its rich-text file read as plain text, split at the "Degree n" markers into
// 360 texts, and a degree drawn at random.
#include <string>
#include <vector>

namespace hy {

// The plain text of a rich-text document: groups of fonts, colours and other destinations are
// skipped, \par and \line become line breaks, \'hh and \uN become characters (UTF-8).
std::string RtfToText(const std::string& rtf);

// Position of `word` in `text` from `from` as a whole word (not inside a longer word or number),
// or std::string::npos.
std::size_t FindWholeWord(const std::string& text, const std::string& word, std::size_t from);

// Texts of degrees 1..360 (index 0 unused); degrees whose markers are missing stay empty.
std::vector<std::string> SplitOracleText(const std::string& text);

// The degree 1..360 of a drawn position 0..360, and its span "00°♈00' - 00°♈59'" (the sign's
// glyph, shown in the glyph font).
int OracleDegreeOf(double position);
std::string OracleSpanText(double position);

// The oracle file in the program data folder.
std::string OracleFilePath();
// The date as the daily pop-up stores it: "YYYY/MM/d".
std::string OraclePopupDateText(int year, int month, int day);

}  // namespace hy
