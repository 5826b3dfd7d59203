/*
 * Checks the nakshatra manager against small files written for each case: which glyph lines are
 * accepted, how colour files of the wrong length are treated, how sign colours are blended, and
 * whether signed colours survive the conversion to bytes. Most cases use a manager of their own,
 * so nothing carries over between them; the shipped glyph file is loaded into the program-wide
 * one.
 */
#include "halcyra/wheel/nakshatra_mgr.h"

#include <gtest/gtest.h>

#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/wheel_test_fixture.h"

namespace hy {
namespace {

class NakshatraTest : public test::WheelTest {};

TEST_F(NakshatraTest, GlyphFileLinesAreReadByTheirRules) {
  const std::string path = WriteFile("NakGlyphs.dat",
                                     "  # a comment after blanks\n"
                                     "Font:My Font\n"
                                     "1, Ashwini, As, 0x41\n"
                                     "2, Bharani, Bhar, &H41\n"
                                     "3, Krittika, Kri, 65\n"
                                     "4, Three, Fields\n"
                                     "28, Beyond, Bey, 66\n"
                                     "0, Zero, Zer, 66\n"
                                     "5, Big, Big, 300\n"
                                     "6, Bad, Bad, 0xZZ\n"
                                     "6, Later, Lat, 67\n");
  NakshatraManager mgr;
  ASSERT_TRUE(mgr.LoadGlyphFile(path));
  EXPECT_EQ(mgr.Font(), "My Font");
  // The three notations 0x41, &H41 and 65 all name the code of "A".
  for (int n : {1, 2, 3}) EXPECT_EQ(mgr.Char(n), "A") << n;
  // Abbreviations are held at exactly three characters: "As" is padded with a blank and "Bhar" is
  // cut.
  EXPECT_EQ(mgr.Abbr(1), "As ");
  EXPECT_EQ(mgr.Abbr(2), "Bha");
  EXPECT_EQ(mgr.Name(4), "");
  EXPECT_EQ(mgr.Code(5), 0);   // above 255: unchanged
  EXPECT_EQ(mgr.Char(6), "C");  // the later line replaces the earlier one
  EXPECT_EQ(mgr.Name(6), "Later");
  EXPECT_EQ(mgr.Name(28), "");
}

TEST_F(NakshatraTest, ShippedGlyphFileNamesAll27) {
  NakshatraMgr().Initialize();
  // Initialize reports a missing file in a message box, so an empty list shows that the file was
  // found.
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_EQ(NakshatraMgr().Font(), kNakshatraNumeralFont);
  for (int n = 1; n <= 27; ++n) {
    EXPECT_FALSE(NakshatraMgr().Name(n).empty()) << n;
    EXPECT_EQ(NakshatraMgr().Abbr(n).size(), 3u) << n;
    EXPECT_EQ(NakshatraGlyphText(NakshatraMgr().Font(), NakshatraMgr().Code(n)), QString::number(n));
  }
  EXPECT_EQ(NakshatraMgr().Name(27), "Revati");
  const QFont font = NakshatraMgr().CreateFontResource(9, 0, false, false);
  // 9 points * 12 / 9 = 12 pixels.
  EXPECT_EQ(font.pixelSize(), 12);
  EXPECT_FALSE(font.bold());
}

TEST_F(NakshatraTest, ColourFilesAndInterpolation) {
  NakshatraManager mgr;
  // A known colour in each slot shows afterwards which ones the short file left alone.
  for (int n = 1; n <= 27; ++n) mgr.SetColor(n, ColourRgb(9, 9, 9), false);
  std::string bytes;
  // Fifteen colours make 60 bytes, so the read for nakshatra 16 comes back empty and ends the loop
  // without an error.
  for (int n = 1; n <= 15; ++n) bytes += std::string{static_cast<char>(n), 2, 3, 0};
  const std::string short_file = WriteFile("short.cnk", bytes);
  bool err = true;
  mgr.ReadColorFile(short_file, false, err);
  EXPECT_FALSE(err);
  EXPECT_EQ(mgr.Color(1), ColourRgb(1, 2, 3));
  EXPECT_EQ(mgr.Color(15), ColourRgb(15, 2, 3));
  EXPECT_EQ(mgr.Color(16), ColourRgb(9, 9, 9));
  EXPECT_EQ(mgr.Color(27), ColourRgb(9, 9, 9));

  // Saving writes 27 colours over the start of a longer file without shortening it.
  const std::string longer = WriteFile("long.cnk", std::string(120, '\x7f'));
  mgr.SaveColorFile(longer, false, err);
  EXPECT_FALSE(err);
  const std::string written = ReadFile(longer);
  ASSERT_EQ(written.size(), 120u);
  // The explicit length keeps the null byte at the end, which a plain literal would drop from the
  // comparison.
  EXPECT_EQ(written.substr(0, 4), std::string("\x01\x02\x03\x00", 4));
  // The 27 colours take bytes 0 to 107, so byte 110 must still hold the old filling.
  EXPECT_EQ(written[110], '\x7f');

  // Twelve equal sign colours give that colour everywhere; a short sign file changes nothing.
  std::vector<std::uint32_t> same(12, ColourRgb(40, 80, 120));
  ASSERT_TRUE(WriteColourFile(home() + "same.csg", same));
  mgr.InterpolateSignColors(home() + "same.csg", true, err);
  EXPECT_FALSE(err);
  for (int n = 1; n <= 27; ++n) EXPECT_EQ(mgr.FillColor(n), ColourRgb(40, 80, 120)) << n;
  ASSERT_TRUE(WriteColourFile(home() + "few.csg", std::vector<std::uint32_t>(11, 0)));
  // Unlike a short nakshatra file, a sign file one colour short is an error, and the fill colours
  // of the previous step must remain.
  mgr.InterpolateSignColors(home() + "few.csg", true, err);
  EXPECT_TRUE(err);
  EXPECT_EQ(mgr.FillColor(3), ColourRgb(40, 80, 120));

  // Nakshatra 1 (6 deg 40') takes 72.2 % of Aries and 27.8 % of Pisces.
  std::vector<std::uint32_t> signs(12, 0);
  // Entry 0 of the file is sign 1 and entry 11 is sign 12, the two neighbours across 0 degrees.
  signs[0] = ColourRgb(200, 0, 0);
  signs[11] = ColourRgb(0, 0, 200);
  ASSERT_TRUE(WriteColourFile(home() + "two.csg", signs));
  mgr.InterpolateSignColors(home() + "two.csg", false, err);
  // 200 * 0.7222 = 144.4 rounds to 144, and 200 * 0.2778 = 55.6 rounds to 56.
  EXPECT_EQ(mgr.Color(1), ColourRgb(144, 0, 56));
  // Nakshatra 27 is centred on 353 deg 20', as far before 0 degrees as nakshatra 1 is after it, so
  // the two shares change places.
  EXPECT_EQ(mgr.Color(27), ColourRgb(56, 0, 144));
}

TEST_F(NakshatraTest, ColourBytesRoundTrip) {
  // -5 takes the negative branch in both directions; the other values leave the top byte 0.
  for (std::int32_t c : {0, 1, 0x00FFFFFF, 0x00123456, -5}) {
    std::array<std::uint8_t, 4> b{};
    NakshatraManager::ColourToBytes(c, b);
    EXPECT_EQ(NakshatraManager::BytesToColour(b), c);
  }
  EXPECT_EQ(NakshatraManager::ParseHexNumber(" 0x41 "), 65);
  EXPECT_EQ(NakshatraManager::ParseHexNumber("&H41"), 65);
  EXPECT_EQ(NakshatraManager::ParseHexNumber("words"), 0);
}

}  // namespace
}  // namespace hy
