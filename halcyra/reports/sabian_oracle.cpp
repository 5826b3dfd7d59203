#include "halcyra/reports/sabian_oracle.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"

namespace hy {

namespace {

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Windows-1252 codes 0x80..0x9F that differ from Latin-1.
unsigned Cp1252(unsigned c) {
  static const unsigned high[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                    0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
  return c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

}  // namespace

std::string RtfToText(const std::string& rtf) {
  std::string out;
  // Depth at which a skipped destination began (0: not skipping).
  std::vector<bool> skip_stack{false};
  int uc_skip = 0;  // characters to drop after \uN
  for (std::size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    const bool skipping = skip_stack.back();
    if (c == '{') {
      skip_stack.push_back(skipping);
      ++i;
      if (rtf.compare(i, 2, "\\*") == 0) skip_stack.back() = true;
      continue;
    }
    if (c == '}') {
      if (skip_stack.size() > 1) skip_stack.pop_back();
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      if (!skipping) {
        if (uc_skip > 0) --uc_skip;
        else out += c;
      }
      ++i;
      continue;
    }
    // A control symbol or word.
    if (i + 1 >= rtf.size()) break;
    const char n = rtf[i + 1];
    if (n == '\\' || n == '{' || n == '}') {
      if (!skipping) out += n;
      i += 2;
      continue;
    }
    if (n == '\'') {
      const unsigned code = static_cast<unsigned>(std::strtoul(rtf.substr(i + 2, 2).c_str(), nullptr, 16));
      if (!skipping) AppendUtf8(out, Cp1252(code));
      i += 4;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(n))) {
      if (!skipping && n == '~') out += ' ';
      i += 2;
      continue;
    }
    std::size_t j = i + 1;
    while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
    const std::string word = rtf.substr(i + 1, j - i - 1);
    std::size_t k = j;
    if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
      ++k;
      while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
    }
    const std::string param = rtf.substr(j, k - j);
    if (k < rtf.size() && rtf[k] == ' ') ++k;  // the delimiting blank belongs to the word
    i = k;
    static const char* const kDestinations[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header",
                                                "footer", "listtable", "listoverridetable", "generator"};
    for (const char* d : kDestinations)
      if (word == d) skip_stack.back() = true;
    if (skip_stack.back()) continue;
    if (word == "par" || word == "line") out += '\n';
    else if (word == "tab") out += '\t';
    else if (word == "u" && !param.empty()) {
      int v = std::stoi(param);
      if (v < 0) v += 65536;
      AppendUtf8(out, static_cast<unsigned>(v));
      uc_skip = 1;
    }
  }
  return out;
}

std::size_t FindWholeWord(const std::string& text, const std::string& word, std::size_t from) {
  for (std::size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool start_ok = at == 0 || !IsWordChar(text[at - 1]);
    const std::size_t end = at + word.size();
    const bool end_ok = end >= text.size() || !IsWordChar(text[end]);
    if (start_ok && end_ok) return at;
  }
  return std::string::npos;
}

std::vector<std::string> SplitOracleText(const std::string& text) {
  std::vector<std::string> degrees(361);
  std::size_t p = 0;
  for (int n = 1; n <= 360; ++n) {
    const std::string marker = "Degree " + std::to_string(n);
    const std::size_t s = p + marker.size();
    if (s > text.size()) break;
    const std::size_t f = n < 360 ? FindWholeWord(text, "Degree " + std::to_string(n + 1), s) : std::string::npos;
    if (f == std::string::npos) {
      degrees[static_cast<std::size_t>(n)] = text.substr(s);
      break;
    }
    degrees[static_cast<std::size_t>(n)] = text.substr(s, f - s);
    // The next text begins at the next marker itself, so its first character is kept.
    p = f;
  }
  return degrees;
}

int OracleDegreeOf(double position) {
  const int d = static_cast<int>(std::floor(position)) + 1;
  return d < 1 ? 1 : (d > 360 ? 360 : d);
}

namespace {
// A zodiac position as the reports write it: two-digit degrees, the sign's glyph, minutes.
std::string ZodiacGlyphPosition(double longitude) {
  return FormatPosition(longitude, 2, 2, true, true, false, false, false, true);
}
}  // namespace

std::string OracleSpanText(double position) {
  const double start = OracleDegreeOf(position) - 1;
  return "Degree: " + ZodiacGlyphPosition(start) + " - " + ZodiacGlyphPosition(start + 59.0 / 60.0) + "\n\n";
}

std::string OracleFilePath() { return FolderPath(kFolderProgram) + "Sabian.Oracle.bin"; }

std::string OraclePopupDateText(int year, int month, int day) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%d", year, month, day);
  return buf;
}

}  // namespace hy
