#pragma once
// Windows-1252 <-> UTF-8. Every file format of the program stores one byte a character in
// Windows-1252; text in memory is UTF-8. These two routines are the only place that converts.
#include <string>
#include <string_view>

namespace hy {

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252; they map to the C1
// control of the same number, so that any byte string survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters outside Windows-1252 become '?'. Invalid UTF-8 sequences are taken byte by byte as
// Latin-1, so that text of unknown origin is never lost entirely.
std::string Utf8ToCp1252(std::string_view utf8);

// Number of characters (not bytes) of a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

// The first `count` characters of a UTF-8 text, never splitting a character.
std::string Utf8Left(std::string_view utf8, std::size_t count);

}  // namespace hy
