/*
 * Converts text between one-byte Windows-1252 and UTF-8, and counts or cuts UTF-8 by whole
 * characters. One table serves both directions: it is indexed by byte on the way to UTF-8 and
 * searched by code point on the way back. The routines that read UTF-8 step through DecodeOne and
 * move on a single byte when it returns 0, so bad input cannot stall their loops and all of them
 * agree on what counts as one character.
 */
#include "platform/cp1252.h"

#include <array>
#include <cstdint>

namespace hy {
namespace {

// Code points of bytes 0x80..0x9F; the five undefined bytes keep their C1 value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // The euro sign, 0x20AC, takes this branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give the
    // bytes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char ToCp1252(char32_t cp) {
  // These ranges have the same number in both encodings. 0x80..0x9F must go through the table:
  // 0x81 is found there and survives, while 0x80 is not and becomes '?'.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not valid UTF-8.
std::size_t DecodeOne(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  if (b0 < 0x80) { cp = b0; return 1; }
  if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
  else return 0;
  // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
  // is refused without reading past it.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses overlong forms, so a character has one accepted length: C0 80 would decode to 0, which
  // belongs in one byte.
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF)
    return 0;
  return len;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  // Most stored texts are plain ASCII, the same bytes in both encodings: one copy, no per-byte work.
  std::size_t plain = 0;
  while (plain < bytes.size() && static_cast<unsigned char>(bytes[plain]) < 0x80) ++plain;
  if (plain == bytes.size()) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  out.append(bytes.substr(0, plain));
  for (char c : bytes.substr(plain)) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) out.push_back(c);
    else if (b < 0xA0) AppendUtf8(out, kHigh[b - 0x80]);
    else AppendUtf8(out, b);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeOne(utf8, i, cp);
    // A lone Latin-1 E9 at the end of the text claims three bytes, fails the length check and is
    // copied through as E9.
    if (len == 0) {
      out.push_back(utf8[i]);  // stray byte: keep it as Latin-1
      ++i;
    } else {
      out.push_back(ToCp1252(cp));
      i += len;
    }
  }
  return out;
}

std::size_t Utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeOne(utf8, i, cp);
    i += len == 0 ? 1 : len;
    ++n;
  }
  return n;
}

std::string Utf8Left(std::string_view utf8, std::size_t count) {
  std::size_t i = 0;
  // A count beyond the end stops at the text's size and returns all of it.
  for (std::size_t n = 0; n < count && i < utf8.size(); ++n) {
    char32_t cp = 0;
    const std::size_t len = DecodeOne(utf8, i, cp);
    i += len == 0 ? 1 : len;
  }
  return std::string(utf8.substr(0, i));
}

}  // namespace hy
