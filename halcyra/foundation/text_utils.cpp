/*
 * Works on UTF-8 texts: trimming, case, fixed widths, lists held in vectors, numbers, names and
 * line wrapping. Functions that count or cut characters convert to UTF-32 first and back at the
 * end, so their lengths and positions are code points, not bytes; those concerned with ASCII
 * characters alone work on the bytes directly. The list splitters fill a vector the caller has
 * already sized and report through a count that its size limits. The one state kept between calls
 * is the glyph hook, which SetGlyphToText stores and GlyphTextToPlain reads.
 */
#include "halcyra/foundation/text_utils.h"

#include <QChar>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace hy {
namespace {

// Bytes that are not valid UTF-8 become replacement characters in Qt's conversion, so such a text
// does not survive the way there and back unchanged.
std::u32string ToU32(const std::string& text) { return QString::fromUtf8(text).toStdU32String(); }
std::string FromU32(const std::u32string& text) { return QString::fromStdU32String(text).toStdString(); }

std::u32string TrimU32(const std::u32string& t) {
  std::size_t b = 0, e = t.size();
  while (b < e && t[b] == U' ') ++b;
  while (e > b && t[e - 1] == U' ') --e;
  return t.substr(b, e - b);
}

std::u32string LeftTrimU32(const std::u32string& t) {
  std::size_t b = 0;
  while (b < t.size() && t[b] == U' ') ++b;
  return t.substr(b);
}

// Next code point of a UTF-8 text; an invalid byte is taken as Latin-1 so that nothing loops.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = c;
  if (c >= 0xC0 && c < 0xE0) { extra = 1; cp = c & 0x1F; }
  else if (c >= 0xE0 && c < 0xF0) { extra = 2; cp = c & 0x0F; }
  else if (c >= 0xF0 && c < 0xF8) { extra = 3; cp = c & 0x07; }
  // A sequence cut off by the end of the text is caught before its missing bytes are read; its
  // lead byte then counts as one character.
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return c;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto n = static_cast<unsigned char>(s[i + k]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// Stores one item at element count - 1 when the vector has room.
void StoreItem(std::vector<std::string>& items, int count, const std::u32string& item) {
  // An item that does not fit is dropped silently, so callers need no range check of their own.
  if (count >= 1 && static_cast<std::size_t>(count) <= items.size()) items[count - 1] = FromU32(item);
}

std::u32string Span(const std::u32string& t, std::size_t from1, std::size_t to1) {
  // 1-based inclusive span; empty when to1 < from1.
  if (to1 < from1 || from1 < 1 || from1 > t.size()) return {};
  // An end beyond the text is cut by substr. The checks above keep the unsigned subtractions from
  // wrapping and the start inside the text.
  return t.substr(from1 - 1, to1 - from1 + 1);
}

// Holds the hook in a static made at first use, so it exists whenever it is asked for; it is empty
// until a function is set.
GlyphToTextFunction& GlyphToTextHook() {
  static GlyphToTextFunction hook;
  return hook;
}

}  // namespace

// Removes blanks only, not tabs or line ends. Working on bytes is enough, as the byte of a blank
// does not occur inside a longer UTF-8 sequence.
std::string TrimBlanks(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return text.substr(b, e - b);
}

// Changes a to z only and asks no locale, so the bytes of accented letters pass through and the
// UTF-8 stays intact.
std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string TrimBlanksAndTabs(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return std::string(text.substr(b, e - b));
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  // Unequal lengths end the comparison here, so the loop can index both texts with the same i.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Compares case-folded code points one by one without building copies. The order is that of the
// code points, not of a language, and a text that is the beginning of the other sorts first: "ab"
// against "ABC" gives -1.
int CompareTextNoCase(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t ca = QChar::toCaseFolded(NextCodePoint(a, i));
    const char32_t cb = QChar::toCaseFolded(NextCodePoint(b, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// Cuts at the first NUL and only then trims, so blanks that stood before the NUL go too.
std::string TrimNull(const std::string& text) {
  const std::size_t nul = text.find('\0');
  return TrimBlanks(nul == std::string::npos ? text : text.substr(0, nul));
}

// The position counts from 1. ReplaceAt("abcdef", "X", 3, 2) keeps "ab", and tail = 3 + 2 - 1 = 4
// adds "ef", giving "abXef". Length 0 inserts, and a position past the end appends.
std::string ReplaceAt(const std::string& text, const std::string& replacement, int position, int length) {
  const std::u32string t = ToU32(text);
  const std::size_t head = position > 1 ? std::min<std::size_t>(position - 1, t.size()) : 0;
  std::u32string out = t.substr(0, head) + ToU32(replacement);
  const long tail = static_cast<long>(position) + length - 1;  // 0-based start of the rest
  if (tail < static_cast<long>(t.size())) out += t.substr(tail < 0 ? 0 : tail);
  return FromU32(out);
}

void PadRight(std::string& text, int width) {
  // The width is counted in code points, so a text with accented letters gets as many blanks as
  // one without; a longer text is left uncut.
  const int len = static_cast<int>(ToU32(text).size());
  if (len < width) text.append(width - len, ' ');
}

std::string FixWidth(const std::string& text, int width) {
  if (width <= 0) return {};
  std::u32string t = ToU32(text);
  if (t.size() > static_cast<std::size_t>(width)) t.resize(width);
  else t.append(width - t.size(), U' ');
  return FromU32(t);
}

// Blanks at the ends are ignored, and an empty or blank text counts as all digits, so a caller
// that needs a number must check for that itself. Signs and decimal points are refused.
bool IsAllDigits(const std::string& text) {
  for (const char c : TrimBlanks(text)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Gives a position counted from 1, with 0 for not found: "-" in "a-b-c" gives 4. Only the first
// code point of the second argument is searched for.
int LastIndexOfChar(const std::string& text, const std::string& character) {
  const std::u32string t = ToU32(text);
  const std::u32string c = ToU32(character);
  if (c.empty()) return 0;
  for (std::size_t i = t.size(); i > 0; --i) {
    if (t[i - 1] == c[0]) return static_cast<int>(i);
  }
  return 0;
}

int MaxStringLength(const std::vector<std::string>& items) {
  int longest = 0;
  for (const auto& s : items) longest = std::max(longest, static_cast<int>(ToU32(s).size()));
  return longest;
}

// The target grows when needed but never shrinks; elements beyond the source's size keep their old
// text.
void CopyStringArray(const std::vector<std::string>& source, std::vector<std::string>& target) {
  if (target.size() < source.size()) target.resize(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) target[i] = source[i];
}

void AddToStringList(const std::string& text, std::int16_t& count, std::vector<std::string>& items,
                     bool check_duplicates) {
  if (check_duplicates) {
    // The search covers the counted items only and compares exactly, so a different case is not a
    // duplicate.
    for (int i = 0; i < count && static_cast<std::size_t>(i) < items.size(); ++i) {
      if (items[i] == text) return;
    }
  }
  const int n = std::max<int>(count, 0) + 1;
  // The vector is set to exactly the new count, which also drops spare elements: with count 2 and
  // ten elements, three remain. A negative count starts the list anew.
  items.resize(n);
  count = static_cast<std::int16_t>(n);
  items[n - 1] = text;
}

std::string MidpointReportHeading(int code) {
  if (code == 0) return "PLANETS TO MIDPOINTS";
  if (code == 1) return "GENERAL MIDPOINTS";
  return {};
}

std::string PlainAsciiText(const std::string& text) {
  std::u32string out;
  for (const char32_t c : ToU32(text)) {
    // Control characters, including tabs and line ends, each become one blank, and characters from
    // 128 up are dropped without a replacement. Runs of blanks inside the text are not joined.
    if (c < 33) out += U' ';
    else if (c < 128) out += c;
  }
  return FromU32(TrimU32(out));
}

// Takes effect for later conversions; an empty function makes GlyphTextToPlain pass non-ASCII
// characters through unchanged.
void SetGlyphToText(GlyphToTextFunction function) { GlyphToTextHook() = std::move(function); }

std::string GlyphTextToPlain(const std::string& text) {
  std::string out;
  for (const char32_t c : ToU32(text)) {
    if (c < 128) out += static_cast<char>(c);
    else if (GlyphToTextHook()) out += GlyphToTextHook()(c);
    else out += FromU32(std::u32string(1, c));
  }
  return out;
}

std::string FitTextWidth(const std::string& text, double width, const TextWidthMeasure& measure) {
  if (measure(text) <= width) return text;
  const std::u32string t = ToU32(text);
  // Tries ever shorter beginnings, measuring the dots along with them. At one character the result
  // is returned even if it is still too wide, so the loop cannot run down past 1.
  for (std::size_t n = t.size() > 0 ? t.size() - 1 : 0; n >= 1; --n) {
    const std::string candidate = FromU32(t.substr(0, n)) + "...";
    if (measure(candidate) <= width || n == 1) return candidate;
  }
  // Reached only for a text of at most one character, which the loop has nothing to shorten.
  return FromU32(t.substr(0, 1)) + "...";
}

// Reads a whole text as a number and gives 0 for whatever does not read completely, so a caller
// cannot tell bad input from a real 0.
double ParseNumber(const std::string& text) {
  std::string t = text;
  while (t.size() > 1 && t[0] == '0') t.erase(0, 1);
  t = TrimBlanks(t);
  if (t.empty()) return 0.0;
  // The user's numbers may use a decimal comma.
  if (t.find('.') == std::string::npos) {
    const std::size_t comma = t.find(',');
    // Only a single comma is taken as the decimal sign: "1,5" gives 1.5, while "1,234,5" keeps its
    // commas and is refused below with 0.
    if (comma != std::string::npos && t.find(',', comma + 1) == std::string::npos) t[comma] = '.';
  }
  for (const char c : t) {
    // Keeps out forms strtod would accept, such as "inf", "nan" or hexadecimal numbers.
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return 0.0;
  }
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // Catches texts made of permitted characters that are still no number: "1-2" stops at the second
  // sign and gives 0. Overflow to infinity also gives 0.
  if (end == t.c_str() || *end != '\0' || !std::isfinite(v)) return 0.0;
  return v;
}

// Item 1 always starts at the first character. A separator closes an open item; when the list is
// full the scan stops there and the rest of the text is dropped. A text ending in separators
// leaves count one above the last item stored.
void ParseList(const std::string& text, std::vector<std::string>& items, std::int16_t& count,
               const std::string& separators) {
  const std::u32string t = TrimU32(ToU32(text));
  const std::u32string seps = ToU32(separators);
  // The vector's size is the limit for the number of items, so the caller must size it before the
  // call; an empty vector gives count 0.
  const int upper = static_cast<int>(items.size());
  if (upper < 1) {
    count = 0;
    return;
  }
  count = 1;
  // One character or none is stored as it is, even a lone separator; an empty text therefore gives
  // count 1 and an empty item.
  if (t.size() <= 1) {
    StoreItem(items, count, t);
    return;
  }
  auto is_sep = [&](char32_t c) { return seps.find(c) != std::u32string::npos; };
  bool open = true;
  std::size_t start = 1, end = t.size();
  bool stopped = false;
  // Starts at the second character because item 1 is already open: with a comma as separator, ",a"
  // is one item including its comma. Later runs of separators count as one.
  for (std::size_t i = 2; i <= t.size(); ++i) {
    const char32_t c = t[i - 1];
    if (is_sep(c)) {
      if (!open) continue;
      // With room for two, "a,b,c" stops at the second comma: end is 3, "b" is stored after the
      // loop and "c" is lost.
      if (count == upper) {
        stopped = true;
        end = i - 1;
        break;
      }
      StoreItem(items, count, LeftTrimU32(Span(t, start, i - 1)));
      ++count;
      open = false;
    } else if (!open) {
      open = true;
      start = i;
    }
  }
  if (open) StoreItem(items, count, LeftTrimU32(Span(t, start, stopped ? end : t.size())));
}

void ParseQuotedList(const std::string& text, std::vector<std::string>& items, std::int16_t& count,
                     const std::string& separators) {
  const std::u32string t = TrimU32(ToU32(text));
  const std::u32string seps = ToU32(separators);
  const int upper = static_cast<int>(items.size());
  if (upper < 1) {
    count = 0;
    return;
  }
  count = 1;
  auto is_sep = [&](char32_t c) { return seps.find(c) != std::u32string::npos; };
  bool open = true;
  // An opening quote is not part of the item, so the item then starts at character 2.
  bool quoted = !t.empty() && t[0] == U'"';
  std::size_t start = quoted ? 2 : 1;
  std::size_t end = t.size();
  bool stopped = false;
  bool ended_on_closing_quote = false;
  for (std::size_t i = 2; i <= t.size(); ++i) {
    const char32_t c = t[i - 1];
    ended_on_closing_quote = false;
    if (open && quoted) {
      // Inside quotes separators are ordinary text; only the next quote closes the item. "New
      // York",12 in a list with commas gives New York and 12.
      if (c != U'"') continue;
      if (count == upper) {
        stopped = true;
        end = i - 1;
        break;
      }
      StoreItem(items, count, LeftTrimU32(Span(t, start, i - 1)));
      ++count;
      open = false;
      ended_on_closing_quote = true;
    } else if (open) {
      if (!is_sep(c)) continue;
      if (count == upper) {
        stopped = true;
        end = i - 1;
        break;
      }
      StoreItem(items, count, LeftTrimU32(Span(t, start, i - 1)));
      ++count;
      // Once closed, separators are skipped until a quote or another character opens the next
      // item. A quote in the middle of an unquoted item does not come here and stays in its text.
      open = false;
    } else if (c == U'"') {
      open = true;
      quoted = true;
      start = i + 1;
    } else if (!is_sep(c)) {
      open = true;
      quoted = false;
      start = i;
    }
  }
  if (open) StoreItem(items, count, LeftTrimU32(Span(t, start, stopped ? end : t.size())));
  // A closing quote has already raised the count for a next item. When it was the last character
  // none follows, so the count goes back and matches the items stored.
  if (ended_on_closing_quote) --count;
}

void SplitString(const std::string& text, std::vector<std::string>& items, std::int16_t& count,
                 const std::string& delimiter) {
  const std::u32string t = ToU32(text);
  const std::u32string d = ToU32(delimiter);
  const int upper = static_cast<int>(items.size());
  if (t.empty() || upper < 1) {
    count = 0;
    return;
  }
  count = 1;
  std::size_t pos = 0;
  while (true) {
    // Only the first character of the delimiter splits; with an empty delimiter the whole text is
    // one item.
    const std::size_t found = d.empty() ? std::u32string::npos : t.find(d[0], pos);
    if (found == std::u32string::npos) {
      StoreItem(items, count, t.substr(pos));
      return;
    }
    StoreItem(items, count, t.substr(pos, found - pos));
    // Neighbouring delimiters give an empty item, so "a,,b" has three, but a delimiter at the very
    // end opens none: "a," has one. A full vector ends the split and the rest is dropped.
    if (count == upper || found == t.size() - 1) return;
    ++count;
    pos = found + 1;
  }
}

std::string ReplaceAll(const std::string& search, const std::string& replacement, const std::string& text) {
  // An empty search text would be found at every position without moving on, and the loop would
  // not end.
  if (search.empty()) return text;
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t found = text.find(search, pos);
    if (found == std::string::npos) break;
    out.append(text, pos, found - pos);
    out += replacement;
    // The search goes on in the original text behind the match, so a replacement that contains the
    // search text is not replaced again.
    pos = found + search.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

// Numbers start at 1: with the values a and b, "%2-%1-%3" becomes "b-a-%3". A placeholder without
// a value stays in the text.
std::string FillPlaceholders(const std::string& templ, const std::vector<std::string>& values) {
  std::string out = templ;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string placeholder = "%" + std::to_string(i + 1);
    if (out.find(placeholder) != std::string::npos) out = ReplaceAll(placeholder, values[i], out);
  }
  return out;
}

std::string OrdinalText(double value) {
  // NaN and infinity count as 0 here and give "0th"; 2.5 goes to 2 and gives "2nd".
  const long n = std::isfinite(value) ? std::lrint(value) : 0;  // halves to the even number
  const char* suffix = "th";
  if (n < 11 || n > 20) {
    switch (n % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(n) + suffix;
}

std::string OrdinalText(const std::string& value) {
  // The leading number, as far as it reads.
  const std::string t = TrimBlanks(value);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  }
  const std::string number = t.substr(0, i);
  // Text after the number is ignored: "3.7 km" reads as 3.7, which rounds to "4th". Without a
  // leading number the result is "0th".
  return OrdinalText(number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr));
}

std::string SurnameFirst(const std::string& name) {
  const std::string t = TrimBlanks(name);
  // The last word is taken as the surname: "Anna Maria Smith" gives "Smith, Anna Maria". A single
  // word is returned without a comma.
  const std::size_t blank = t.rfind(' ');
  if (blank == std::string::npos) return t;
  std::string before = t.substr(0, blank);
  while (!before.empty() && before.back() == ' ') before.pop_back();
  return t.substr(blank + 1) + ", " + before;
}

std::string SurnameOf(const std::string& name) {
  std::string t = TrimBlanks(name);
  const std::size_t hyphen = t.find('-');
  // The text from the first hyphen on is dropped before the last word is taken, so "Ann Lee -
  // copy" gives "Lee". A hyphen in first place is kept, as nothing would be left before it.
  if (hyphen != std::string::npos && hyphen >= 1) {
    t = t.substr(0, hyphen);
    while (!t.empty() && t.back() == ' ') t.pop_back();
  }
  const std::size_t blank = t.rfind(' ');
  return blank == std::string::npos ? t : t.substr(blank + 1);
}

// Builds a wildcard pattern from the first three characters, with a set for letters that sound
// alike: "mike" gives "[nm][aeiouy][ck]*". Only lower-case letters are grouped, others go in as
// they are, and an empty name gives "*".
std::string PhoneticKey(const std::string& name) {
  const std::u32string t = ToU32(name);
  std::string out;
  for (std::size_t i = 0; i < t.size() && i < 3; ++i) {
    switch (t[i]) {
      case U'a': case U'e': case U'i': case U'o': case U'u': case U'y': out += "[aeiouy]"; break;
      case U'c': case U'k': out += "[ck]"; break;
      case U'n': case U'm': out += "[nm]"; break;
      case U'j': case U'g': out += "[jg]"; break;
      default: out += FromU32(std::u32string(1, t[i])); break;
    }
  }
  return out + "*";
}

// Replaces six characters by ASCII letters; the two ligatures become two letters each, so the
// result can have more characters than the text.
std::string StripLigatures(const std::string& text) {
  std::u32string out;
  for (const char32_t c : ToU32(text)) {
    switch (c) {
      case U'\u0192': out += U"f"; break;
      case U'\u0160': out += U"S"; break;
      case U'\u0152': out += U"OE"; break;
      case U'\u0161': out += U"s"; break;
      case U'\u0153': out += U"oe"; break;
      case U'\u0178': out += U"Y"; break;
      default: out += c; break;
    }
  }
  return FromU32(out);
}

std::string WrapText(const std::string& text, int width) {
  if (width < 1) width = 1;  // a width of 0 could never make progress
  std::u32string rest = TrimU32(ToU32(text));
  std::u32string out;
  while (rest.size() > static_cast<std::size_t>(width)) {
    // A break needs a blank among the first width characters. At width 7, "aaa bbb ccc" breaks at
    // the first blank, because the second stands at index 7, just outside; the lines are "aaa" and
    // "bbb ccc".
    const std::size_t blank = rest.rfind(U' ', width - 1);
    if (blank == std::u32string::npos) {
      // No blank to break at: the word is broken at the width instead of looping for ever.
      out += rest.substr(0, width) + U"\r\n";
      rest = rest.substr(width);
    } else {
      out += TrimU32(rest.substr(0, blank)) + U"\r\n";
      // The blank at the break is dropped and the line end takes its place, so each pass shortens
      // the rest by at least one character.
      rest = rest.substr(blank + 1);
    }
  }
  out += TrimU32(rest);
  return FromU32(out);
}

}  // namespace hy
