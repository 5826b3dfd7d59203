/*
 * Converts extra-point selections between their fixed binary layout and the structures in memory.
 * Reading goes from the header, which yields the offset of the first pair, through the pairs to
 * the positions, with the size checked before each step. Writing builds the whole byte string in
 * the same order and then replaces the file. The field offsets in the reader and the sequence of
 * appends in the writer describe one layout and must change together.
 */
#include "halcyra/aspects/extra_point_files.h"

#include <cstring>

#include "halcyra/foundation/text_utils.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

// Does no bounds check; callers must have made sure that at + 1 lies inside the bytes. The
// unsigned casts stop a low byte of 0x80 or more from spreading its sign into the high byte; FF FF
// gives -1.
std::int16_t I16(const std::string& b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

void PutI16(std::string& b, std::int16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((static_cast<std::uint16_t>(v) >> 8) & 0xFF));
}

// A text field cut at its first NUL and trimmed of blanks.
std::string Text(const std::string& b, std::size_t at, std::size_t width) {
  std::string s = b.substr(at, width);
  const auto nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return TrimBlanks(Cp1252ToUtf8(s));
}

// A set text padded with blanks; an empty one stays unset (NUL bytes).
void PutText(std::string& b, const std::string& text, std::size_t width) {
  std::string s = Utf8ToCp1252(text);
  if (s.empty()) {
    b.append(width, '\0');
    return;
  }
  // Pads a short text and cuts a long one, so the field keeps its exact width and later offsets
  // hold. The width counts code-page bytes, which is why the conversion comes first.
  s.resize(width, ' ');
  b += s;
}

}  // namespace

std::string ExtraPointExtension(int sub_kind) {
  switch (sub_kind) {
    case kExtraTransiting: return ".etp";
    case kExtraProgressing: return ".epp";
    case kExtraRadix: return ".erp";
    default: return "";
  }
}

bool ReadExtraPointSelection(const std::string& bytes, ExtraPointSelection& h, std::size_t& offset) {
  h = ExtraPointSelection{};
  offset = 0;
  if (bytes.size() < 2) return false;
  h.Version = I16(bytes, 0);
  const std::size_t size = h.Version == 1 ? kExtraPointHeaderSizeV1 : kExtraPointHeaderSize;
  if (bytes.size() < size) return false;
  h.Title = Text(bytes, 2, 80);
  h.FixedStarFile = Text(bytes, 82, 255);
  h.ArabicPartsFile = Text(bytes, 337, 255);
  h.AsteroidFile = Text(bytes, 592, 255);
  h.PairCount = I16(bytes, 847);
  h.PositionCount = I16(bytes, 849);
  if (h.Version != 1) {
    h.ExtraBodiesFile = Text(bytes, 851, 255);
    // The flags start at 851 + 255 = 1106, and twelve of two bytes end at 1130, the header size.
    for (int i = 0; i < 12; ++i) h.CuspFlags[i] = I16(bytes, 1106 + 2 * i);
  }
  offset = size;
  return true;
}

bool ReadExtraPointFile(const std::string& path, bool with_positions, ExtraPointFile& file, std::string* error) {
  file = ExtraPointFile{};
  const auto bytes = ReadWholeFile(path, error);
  if (!bytes) return false;
  if (bytes->empty()) return true;  // a new selection
  std::size_t at = 0;
  if (!ReadExtraPointSelection(*bytes, file.Header, at)) {
    if (error) *error = "the file ends inside its header";
    return false;
  }
  // The offset advances for dropped pairs too, otherwise the positions would be read from the
  // wrong place. A negative count reads nothing.
  for (int i = 0; i < file.Header.PairCount; ++i, at += 4) {
    if (at + 4 > bytes->size()) {
      if (error) *error = "the file ends before its last midpoint";
      return false;
    }
    const int a = I16(*bytes, at), b = I16(*bytes, at + 2);
    if (a >= 1 && a < b && b <= kExtraPointMaxPoint) file.Pairs.emplace_back(a, b);
  }
  // Header.PositionCount still holds the file's count here while Positions is empty; the writer
  // counts the list, not the header.
  if (!with_positions) return true;
  for (int i = 0; i < file.Header.PositionCount; ++i, at += 8) {
    if (at + 8 > bytes->size()) {
      if (error) *error = "the file ends before its last position";
      return false;
    }
    double v;
    // Copied bytewise because the offset need not be aligned for a double.
    std::memcpy(&v, bytes->data() + at, 8);
    file.Positions.push_back(v);
  }
  return true;
}

std::string ExtraPointFileToBytes(const ExtraPointFile& file) {
  const ExtraPointSelection& h = file.Header;
  std::string b;
  b.reserve(kExtraPointHeaderSize + file.Pairs.size() * 4 + file.Positions.size() * 8);
  // Written as version 2 whatever version was read, since the full header with extra bodies and
  // cusp flags follows.
  PutI16(b, 2);
  b.append(80, '\0');
  PutText(b, h.FixedStarFile, 255);
  PutText(b, h.ArabicPartsFile, 255);
  PutText(b, h.AsteroidFile, 255);
  PutI16(b, static_cast<std::int16_t>(file.Pairs.size()));
  PutI16(b, static_cast<std::int16_t>(file.Positions.size()));
  PutText(b, h.ExtraBodiesFile, 255);
  for (std::int16_t flag : h.CuspFlags) PutI16(b, flag);
  for (const auto& [a, c] : file.Pairs) {
    PutI16(b, static_cast<std::int16_t>(a));
    PutI16(b, static_cast<std::int16_t>(c));
  }
  for (double v : file.Positions) {
    char raw[8];
    std::memcpy(raw, &v, 8);
    b.append(raw, 8);
  }
  return b;
}

bool WriteExtraPointFile(const std::string& path, const ExtraPointFile& file, std::string* error) {
  return WriteFileAtomically(path, ExtraPointFileToBytes(file), error);
}

}  // namespace hy
