#pragma once
// Little-endian fixed-size records, read and written field by field (never by copying a struct).
// Text fields are Windows-1252 on disk and UTF-8 in memory; the conversion happens here.
#include <cstdint>
#include <string>
#include <string_view>

namespace hy {

// Reads fields from a byte buffer. A read past the end yields zero / empty values and clears ok(),
// so a caller can read a whole record and check once.
class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : data_(bytes) {}

  // The number fields are read inline: a chart file of many records reads dozens of them per record.
  std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
  std::uint8_t U8() {
    const char* p = nullptr;
    return Take(1, &p) ? static_cast<std::uint8_t>(*p) : 0;
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint16_t U16() {
    const char* p = nullptr;
    return Take(2, &p) ? static_cast<std::uint16_t>(LittleEndian(p, 2)) : 0;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint32_t U32() {
    const char* p = nullptr;
    return Take(4, &p) ? static_cast<std::uint32_t>(LittleEndian(p, 4)) : 0;
  }
  std::int64_t I64() {
    const char* p = nullptr;
    return Take(8, &p) ? static_cast<std::int64_t>(LittleEndian(p, 8)) : 0;
  }
  float Single();
  double Double();
  // 16-bit boolean: any non-zero value is true (files write -1).
  bool Bool16() { return I16() != 0; }
  // Fixed-length text of `length` bytes; trailing spaces and NULs are removed unless keep_padding.
  std::string FixedText(std::size_t length, bool keep_padding = false);
  // The same text (padding removed) into `out`, whose memory is used again: a record read into the
  // same object over and over makes no new texts.
  void FixedTextInto(std::size_t length, std::string& out);
  // Text with a 16-bit length prefix (the stored form of a variable-length string).
  std::string LenText();
  // Raw bytes, no conversion.
  std::string Bytes(std::size_t length);
  // The same bytes without a copy; valid as long as the reader's buffer is.
  std::string_view View(std::size_t length);
  void Skip(std::size_t length);
  void Seek(std::size_t position);

  bool ok() const { return ok_; }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return pos_ <= data_.size() ? data_.size() - pos_ : 0; }
  std::size_t size() const { return data_.size(); }

 private:
  bool Take(std::size_t n, const char** out) {
    if (!ok_ || pos_ > data_.size() || data_.size() - pos_ < n) {
      ok_ = false;
      pos_ = data_.size();
      return false;
    }
    *out = data_.data() + pos_;
    pos_ += n;
    return true;
  }
  static std::uint64_t LittleEndian(const char* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
  }
  std::string_view data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Appends fields to a byte buffer.
class RecordWriter {
 public:
  void I8(std::int8_t v);
  void U8(std::uint8_t v);
  void I16(std::int16_t v);
  void U16(std::uint16_t v);
  void I32(std::int32_t v);
  void U32(std::uint32_t v);
  void I64(std::int64_t v);
  void Single(float v);
  void Double(double v);
  void Bool16(bool v);  // -1 / 0
  // Converted to Windows-1252, truncated by characters and padded with `pad` to `length` bytes.
  void FixedText(std::string_view utf8, std::size_t length, char pad = ' ');
  void LenText(std::string_view utf8);
  void Bytes(std::string_view raw);
  void Zeros(std::size_t count);
  // Overwrites bytes at an earlier position (for counts known only at the end).
  void PatchI16(std::size_t position, std::int16_t v);
  void PatchI32(std::size_t position, std::int32_t v);

  const std::string& data() const { return buf_; }
  std::string Take() { return std::move(buf_); }
  std::size_t size() const { return buf_.size(); }

 private:
  template <typename U>
  void PutLE(U v);
  std::string buf_;
};

}  // namespace hy
