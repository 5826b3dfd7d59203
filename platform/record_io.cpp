/*
 * Converts between record bytes and numbers or texts, lowest byte first whatever the machine's own
 * order. Reads go through Take, which advances the position or, when too few bytes remain, fails
 * for good, so later fields come back zero or empty. Writes append to one buffer, where the patch
 * methods can later overwrite numbers in place. Fields carry no tags, so they must be read in the
 * order they were written, and text lengths count Windows-1252 bytes, not UTF-8 ones.
 */
#include "platform/record_io.h"

#include <bit>
#include <cstring>

#include "platform/cp1252.h"

namespace hy {
namespace {

// The caller must have made sure that sizeof(U) bytes are there. Going through unsigned char keeps
// a byte of 0x80 or more from being sign-extended over the higher bytes.
template <typename U>
U GetLE(const char* p) {
  U v = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) {
    v |= static_cast<U>(static_cast<unsigned char>(p[i])) << (8 * i);
  }
  return v;
}


// A fixed-length text without its padding: it ends at the first NUL, and trailing blanks go.
std::string_view Unpadded(const char* p, std::size_t length) {
  std::size_t end = length;
  // Most fields are short texts padded with blanks, so the end is looked for from the back first,
  // eight bytes at a time while all of them are blanks or NULs (each byte 0x20 or 0x00).
  while (end >= 8) {
    std::uint64_t word = 0;
    // Copied rather than read through a cast pointer, because the address need not be aligned for
    // eight bytes.
    std::memcpy(&word, p + end - 8, 8);
    // Clearing bit 0x20 in each byte leaves zero only for a blank or NUL; 'a' (0x61) leaves 0x41
    // and ends the loop. At most seven padding bytes then remain for the next loop.
    if ((word & ~0x2020202020202020ULL) != 0) break;
    end -= 8;
  }
  while (end > 0 && (p[end - 1] == ' ' || p[end - 1] == '\0')) --end;
  // A NUL inside the text cuts off what follows: "AB", blank, NUL, "xyz" becomes "AB" and a blank,
  // which the last loop removes.
  const void* nul = end > 0 ? std::memchr(p, '\0', end) : nullptr;
  if (nul) end = static_cast<std::size_t>(static_cast<const char*>(nul) - p);
  std::string_view raw(p, end);
  while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);
  return raw;
}

}  // namespace

float RecordReader::Single() { return std::bit_cast<float>(U32()); }
double RecordReader::Double() {
  const char* p = nullptr;
  return Take(8, &p) ? std::bit_cast<double>(GetLE<std::uint64_t>(p)) : 0.0;
}

std::string RecordReader::FixedText(std::size_t length, bool keep_padding) {
  const char* p = nullptr;
  if (!Take(length, &p)) return {};
  return Cp1252ToUtf8(keep_padding ? std::string_view(p, length) : Unpadded(p, length));
}

void RecordReader::FixedTextInto(std::size_t length, std::string& out) {
  const char* p = nullptr;
  if (!Take(length, &p)) {
    // Without this, a failed read would leave the previous record's text in the reused string.
    out.clear();
    return;
  }
  const std::string_view raw = Unpadded(p, length);
  std::size_t plain = 0;
  while (plain < raw.size() && static_cast<unsigned char>(raw[plain]) < 0x80) ++plain;
  if (plain == raw.size()) {
    out.assign(raw);  // plain ASCII: the same bytes in both encodings
  } else {
    out = Cp1252ToUtf8(raw);
  }
}

std::string RecordReader::LenText() {
  const std::uint16_t n = U16();
  const char* p = nullptr;
  // When the prefix itself cannot be read, n is 0 but Take still fails, as the reader is already
  // marked. A prefix larger than the rest of the data also gives an empty text.
  if (!Take(n, &p)) return {};
  return Cp1252ToUtf8(std::string_view(p, n));
}

std::string RecordReader::Bytes(std::size_t length) {
  const char* p = nullptr;
  return Take(length, &p) ? std::string(p, length) : std::string();
}

std::string_view RecordReader::View(std::size_t length) {
  const char* p = nullptr;
  return Take(length, &p) ? std::string_view(p, length) : std::string_view();
}

void RecordReader::Skip(std::size_t length) {
  const char* p = nullptr;
  // Going through Take makes a skip past the end clear ok() like a read would.
  Take(length, &p);
}

// The position just past the last byte is allowed. Seeking back after a failure does not revive
// the reader, since ok_ is never set again.
void RecordReader::Seek(std::size_t position) {
  if (position > data_.size()) {
    ok_ = false;
    pos_ = data_.size();
  } else {
    pos_ = position;
  }
}

// Signed callers convert to unsigned first, so -2 in 16 bits is 0xFFFE and is stored as FE FF.
template <typename U>
void RecordWriter::PutLE(U v) {
  for (std::size_t i = 0; i < sizeof(U); ++i) buf_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void RecordWriter::I8(std::int8_t v) { U8(static_cast<std::uint8_t>(v)); }
void RecordWriter::U8(std::uint8_t v) { buf_.push_back(static_cast<char>(v)); }
void RecordWriter::I16(std::int16_t v) { PutLE(static_cast<std::uint16_t>(v)); }
void RecordWriter::U16(std::uint16_t v) { PutLE(v); }
void RecordWriter::I32(std::int32_t v) { PutLE(static_cast<std::uint32_t>(v)); }
void RecordWriter::U32(std::uint32_t v) { PutLE(v); }
void RecordWriter::I64(std::int64_t v) { PutLE(static_cast<std::uint64_t>(v)); }
void RecordWriter::Single(float v) { PutLE(std::bit_cast<std::uint32_t>(v)); }
void RecordWriter::Double(double v) { PutLE(std::bit_cast<std::uint64_t>(v)); }
void RecordWriter::Bool16(bool v) { I16(v ? -1 : 0); }

void RecordWriter::FixedText(std::string_view utf8, std::size_t length, char pad) {
  std::string bytes = Utf8ToCp1252(utf8);
  // Cutting after the conversion, at one byte per character, cannot split a character: "Zürich" in
  // 3 bytes is 5A FC 72.
  if (bytes.size() > length) bytes.resize(length);
  bytes.resize(length, pad);
  buf_ += bytes;
}

void RecordWriter::LenText(std::string_view utf8) {
  std::string bytes = Utf8ToCp1252(utf8);
  // The count has 16 bits: 65536 bytes would be stored as 0, and a reader would take the text for
  // the next fields.
  if (bytes.size() > 0xFFFF) bytes.resize(0xFFFF);
  U16(static_cast<std::uint16_t>(bytes.size()));
  buf_ += bytes;
}

void RecordWriter::Bytes(std::string_view raw) { buf_.append(raw.data(), raw.size()); }
void RecordWriter::Zeros(std::size_t count) { buf_.append(count, '\0'); }

void RecordWriter::PatchI16(std::size_t position, std::int16_t v) {
  // The placeholder must already be in the buffer; a field reaching past its end is dropped, not
  // appended.
  if (position + 2 > buf_.size()) return;
  const auto u = static_cast<std::uint16_t>(v);
  buf_[position] = static_cast<char>(u & 0xFF);
  buf_[position + 1] = static_cast<char>(u >> 8);
}

void RecordWriter::PatchI32(std::size_t position, std::int32_t v) {
  if (position + 4 > buf_.size()) return;
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) buf_[position + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

}  // namespace hy
