#pragma once
// Small text operations shared by the whole program. Texts are UTF-8; every position, width and
// length counts characters, not bytes. Lists that the callers size themselves (ParseList,
// SplitString, ...) hold item k at element k - 1; the vector's size is the greatest item number.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hy {

// Leading and trailing blanks (spaces only) removed.
std::string TrimBlanks(const std::string& text);
// ASCII letters changed case, every other byte kept (keys, mnemonics, file-name comparisons).
std::string AsciiUpper(std::string text);
std::string AsciiLower(std::string text);
// Spaces and tabs removed at both ends (settings values, typed paths).
std::string TrimBlanksAndTabs(std::string_view text);
// ASCII letters compared without regard to case; every other byte must match exactly.
bool AsciiEqualNoCase(std::string_view a, std::string_view b);
// Case-insensitive comparison by case-folded characters: < 0, 0 or > 0. Allocates nothing.
int CompareTextNoCase(const std::string& a, const std::string& b);

// The text up to its first NUL, trimmed.
std::string TrimNull(const std::string& text);
// The first position - 1 characters, the replacement, then the text from position + length on.
std::string ReplaceAt(const std::string& text, const std::string& replacement, int position, int length);
// The text followed by blanks up to the width; a longer text stays as it is.
void PadRight(std::string& text, int width);
// Cut to the width, or padded with blanks up to it.
std::string FixWidth(const std::string& text, int width);
// True when the trimmed text holds only 0 to 9 (an empty text too).
bool IsAllDigits(const std::string& text);
// 1-based position of the last occurrence of the character; 0 when absent.
int LastIndexOfChar(const std::string& text, const std::string& character);
int MaxStringLength(const std::vector<std::string>& items);
// Copies every element into the same index of the target (which grows when shorter).
void CopyStringArray(const std::vector<std::string>& source, std::vector<std::string>& target);
// Appends the text as item count + 1, unless check_duplicates finds it among items 1..count.
void AddToStringList(const std::string& text, std::int16_t& count, std::vector<std::string>& items,
                     bool check_duplicates);
std::string MidpointReportHeading(int code);
// Controls become blanks, ASCII stays, everything else is dropped; trimmed.
std::string PlainAsciiText(const std::string& text);

// The plain text of one glyph character; the glyph set installs it (by default a character
// stays as it is).
using GlyphToTextFunction = std::function<std::string(char32_t)>;
void SetGlyphToText(GlyphToTextFunction function);
std::string GlyphTextToPlain(const std::string& text);

// The text, or its longest beginning followed by "..." whose measured width fits.
using TextWidthMeasure = std::function<double(const std::string&)>;
std::string FitTextWidth(const std::string& text, double width, const TextWidthMeasure& measure);

// Leading zeros dropped, then read as a number with "." or "," as decimal point; 0 when it is not
// a number.
double ParseNumber(const std::string& text);
// Splits at any character of the separator set; see the notes in the source for the count rules.
void ParseList(const std::string& text, std::vector<std::string>& items, std::int16_t& count,
               const std::string& separators);
// As ParseList, with double-quoted items in which separators are ordinary characters.
void ParseQuotedList(const std::string& text, std::vector<std::string>& items, std::int16_t& count,
                     const std::string& separators);
// Splits at a one-character delimiter; empty items between delimiters count, a final delimiter
// does not open one.
void SplitString(const std::string& text, std::vector<std::string>& items, std::int16_t& count,
                 const std::string& delimiter);
// Replaced text is never searched again. An empty search text leaves the text unchanged.
std::string ReplaceAll(const std::string& search, const std::string& replacement, const std::string& text);
// %1, %2, ... replaced by the values in turn.
std::string FillPlaceholders(const std::string& templ, const std::vector<std::string>& values);
// 1st, 2nd, 3rd, 4th, 11th, 101st, 112nd.
std::string OrdinalText(double value);
// The leading number of the text (3rd-floor gives 3rd).
std::string OrdinalText(const std::string& value);
// "Mary Ann Smith" gives "Smith, Mary Ann".
std::string SurnameFirst(const std::string& name);
std::string SurnameOf(const std::string& name);
// A wildcard pattern for the atlas search from the first three characters: cairo gives
// [ck][aeiouy][aeiouy]*.
std::string PhoneticKey(const std::string& name);
// ƒ Š Œ š œ Ÿ to plain letters.
std::string StripLigatures(const std::string& text);
// Lines of fewer than width characters broken at blanks, joined by CR LF; a word that does not fit
// is broken at the width.
std::string WrapText(const std::string& text, int width);

}  // namespace hy
