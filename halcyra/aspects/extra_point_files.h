#pragma once
// Extra-point selection files (".etp" transiting, ".epp" progressing, ".erp" radix): which
// midpoints, fixed positions, data files (fixed stars, Arabic parts, asteroids, extra bodies) and
// house cusps the dynamic calculations add to a chart's points.
//
// Layout (little-endian, no gaps): a 1130-byte version-2 header (version 2, title 80, fixed-star
// file 255, Arabic-parts file 255, asteroid file 255, pair count 2, position count 2, extra-bodies
// file 255, 12 cusp flags of 2), or an 851-byte version-1 header (the first seven fields); then
// pair count records (a 2, b 2) and position count doubles. Text fields are one byte a character;
// a text that is set is padded with blanks, one never set is NUL bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hy {

inline constexpr std::size_t kExtraPointHeaderSize = 1130;
inline constexpr std::size_t kExtraPointHeaderSizeV1 = 851;
inline constexpr int kExtraPointMaxPoint = 50;  // midpoints are of points 1..50

// Point-selection sub-kinds of the three extra-point files.
enum ExtraPointSubKind : int { kExtraTransiting = 5, kExtraProgressing = 6, kExtraRadix = 7 };
// ".etp", ".epp" or ".erp" (empty for any other sub-kind).
std::string ExtraPointExtension(int sub_kind);

struct ExtraPointSelection {
  std::int16_t Version = 2;
  std::string Title;           // as read (cut at its first NUL, trimmed)
  std::string FixedStarFile;   // bare names, empty for none
  std::string ArabicPartsFile;
  std::string AsteroidFile;
  std::int16_t PairCount = 0;
  std::int16_t PositionCount = 0;
  std::string ExtraBodiesFile;
  std::array<std::int16_t, 12> CuspFlags{};  // -1 the cusp is an extra point
};

struct ExtraPointFile {
  ExtraPointSelection Header;
  std::vector<std::pair<int, int>> Pairs;  // a < b, both 1..50
  std::vector<double> Positions;           // longitudes
};

// Reads the header from the start of `bytes`; `offset` is left at the first pair. False (header
// as far as read) when the bytes end inside the header. A version other than 1 is read as 2.
bool ReadExtraPointSelection(const std::string& bytes, ExtraPointSelection& header, std::size_t& offset);

// Reads a whole file for editing: the header, the pairs with 1 <= a < b <= 50 (others dropped),
// and the positions only when `with_positions`. A file of 0 bytes is an empty selection. False
// when the file cannot be read (`error` says why) or ends early (what was read is kept).
bool ReadExtraPointFile(const std::string& path, bool with_positions, ExtraPointFile& file, std::string* error = nullptr);

// The stored form, version 2: the counts come from the lists, the title is left unset (NUL).
std::string ExtraPointFileToBytes(const ExtraPointFile& file);
// Writes the stored form through a temporary file, so the old file is replaced whole (never
// left with stale bytes after the data); false with `error` when it could not be written.
bool WriteExtraPointFile(const std::string& path, const ExtraPointFile& file, std::string* error = nullptr);

}  // namespace hy
