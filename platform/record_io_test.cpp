/*
 * Pins the byte layout RecordWriter puts out and RecordReader takes in, with text stored as
 * Windows-1252 and handed over as UTF-8. The record tests check the raw bytes, read a buffer back,
 * or do both, including reads that run past the end. The last test checks the converters alone.
 */
#include "platform/record_io.h"

#include <gtest/gtest.h>

#include "platform/cp1252.h"

namespace hy {
namespace {

TEST(RecordIoTest, RoundTripsEveryFieldKindLittleEndian) {
  RecordWriter w;
  w.I16(-2);
  w.I32(0x01020304);
  w.Single(1.5f);
  w.Double(-2.25);
  w.Bool16(true);
  w.Bool16(false);
  w.FixedText("Zürich", 8);
  w.LenText("€uro");
  const std::string& b = w.data();
  // Fields lie back to back without alignment gaps: I32 starts at 2, Single at 6, Double at 10,
  // the flags at 18 and 20, FixedText at 22. LenText adds a two-byte count, then 4 bytes, since
  // the euro sign is one byte when stored.
  ASSERT_EQ(b.size(), 2u + 4 + 4 + 8 + 2 + 2 + 8 + 2 + 4);
  EXPECT_EQ(static_cast<unsigned char>(b[2]), 0x04);  // low byte first
  EXPECT_EQ(static_cast<unsigned char>(b[18]), 0xFF);  // True is -1
  EXPECT_EQ(b.substr(22, 8), std::string("Z\xFCrich  "));

  RecordReader r(b);
  EXPECT_EQ(r.I16(), -2);
  EXPECT_EQ(r.I32(), 0x01020304);
  EXPECT_EQ(r.Single(), 1.5f);
  EXPECT_EQ(r.Double(), -2.25);
  EXPECT_TRUE(r.Bool16());
  EXPECT_FALSE(r.Bool16());
  EXPECT_EQ(r.FixedText(8), "Zürich");
  EXPECT_EQ(r.LenText(), "€uro");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(RecordIoTest, ReadPastEndFailsWithoutCrash) {
  RecordWriter w;
  w.U16(500);  // a length prefix promising more than there is
  w.Bytes("abc");
  RecordReader r(w.data());
  // Three bytes stand where 500 were promised: the text comes back empty, not as a partial "abc".
  EXPECT_EQ(r.LenText(), "");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.I32(), 0);
}

TEST(RecordIoTest, FixedTextTruncatesByCharacters) {
  RecordWriter w;
  // Each letter is two bytes in UTF-8, so a width counted there would keep only "ä".
  w.FixedText("äöüß", 2);
  EXPECT_EQ(w.data(), std::string("\xE4\xF6"));
}

// Padding ends a text at its first NUL and drops trailing blanks, however long the padding; a
// text read into a string that held a longer one is the same as a fresh read.
TEST(RecordIoTest, FixedTextDropsPaddingTheSameWayIntoAUsedString) {
  // Explicit lengths keep the embedded NULs in the strings. The third case needs the cut at the
  // NUL first, leaving "AB ", and the blanks dropped after.
  const std::string cases[] = {
      std::string("Ann Abbot") + std::string(41, ' '),
      std::string("AB\0CD   ", 8) + std::string(16, ' '),
      std::string("AB \0 X", 6) + std::string(18, '\0'),
      std::string(24, ' '),
      std::string(24, '\0'),
      std::string("M\xfcller  ") + std::string(14, ' '),
      std::string("sixteen letters!") + std::string(8, ' '),
  };
  const char* const want[] = {"Ann Abbot", "AB", "AB", "", "", "Müller", "sixteen letters!"};
  std::string used = "a text far longer than any of the cases above";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    RecordReader fresh(cases[i]);
    RecordReader into(cases[i]);
    EXPECT_EQ(fresh.FixedText(cases[i].size()), want[i]) << i;
    into.FixedTextInto(cases[i].size(), used);
    EXPECT_EQ(used, want[i]) << i;
  }
  const std::string three = "abc";
  RecordReader short_of_bytes(three);
  // `used` still holds "sixteen letters!" here, so an empty result shows that a failed read clears
  // it.
  short_of_bytes.FixedTextInto(8, used);
  EXPECT_TRUE(used.empty());
  EXPECT_FALSE(short_of_bytes.ok());
}

TEST(Cp1252Test, AllBytesSurviveRoundTrip) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // Includes the five byte values Windows-1252 leaves unassigned, such as 0x81.
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Cp1252ToUtf8("\x80\x99"), "€™");
  EXPECT_EQ(Utf8ToCp1252("♈"), "?");
  EXPECT_EQ(Utf8Length("a€b"), 3u);
  EXPECT_EQ(Utf8Left("a€b", 2), "a€");
}

}  // namespace
}  // namespace hy
