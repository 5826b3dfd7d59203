/*
 * Checks the glyph catalogue from its filling at start-up, through the stored user choices and the
 * extra-glyph file, to the fonts that draw the result. The tests share the program-wide instance
 * behind Glyphs(), and each calls InitAll itself because the catalogue starts empty and reads its
 * settings and data file at that moment. Anything a test writes to those files therefore has to be
 * in place before InitAll runs.
 */
#include "halcyra/wheel/glyph_set.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QRawFont>

#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/wheel_test_fixture.h"

namespace hy {
namespace {

// Uses the same cast as GlyphSet::Char, so codes above 127 compare equal whether char is signed or
// not.
std::string Code(int c) { return std::string(1, static_cast<char>(c)); }

class GlyphSetTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    // home() is joined without a separator, so it has to end in a slash.
    MainSettingsPath() = home() + "Halcyra9.ini";
  }
  void TearDown() override {
    // Cleared so that a later test does not read or write settings in this test's folder.
    MainSettingsPath().clear();
    WheelTest::TearDown();
  }
};

TEST_F(GlyphSetTest, InitAllGivesTheCatalogueCodes) {
  Glyphs().InitAll();
  const GlyphSet& g = Glyphs();
  // Most rows are base plus number, such as 127 + 3 = 130 for sign 3. Sign 1 (220, not 128),
  // aspect 1 (223, not 142) and point 37 (229, not 218) have codes of their own.
  const std::pair<std::string, int> cases[] = {
      {g.Sign(1), 220},  {g.Sign(2), 221},   {g.Sign(3), 130},   {g.Sign(12), 139}, {g.Sign(13), 140},
      {g.Aspect(1), 223}, {g.Aspect(4), 145}, {g.Aspect(16), 226}, {g.Aspect(26), 167}, {g.Point(0), 181},
      {g.Point(36), 217}, {g.Point(37), 229}, {g.Point(50), 242}, {g.Degree(), 176}, {g.Direct(), 222},
      {g.SolarEclipse(), 168}, {g.LunarEclipse(), 169}, {g.SpiritGlyph(), 218}};
  for (const auto& [glyph, code] : cases) EXPECT_EQ(glyph, Code(code)) << "code " << code;
  // Point 51 lies inside the table but has no glyph; point 101 further down lies outside the
  // table.
  EXPECT_EQ(g.Point(51), "");
  EXPECT_EQ(g.Station(), "S");
  EXPECT_EQ(g.Second(), "''");
  EXPECT_EQ(g.GlyphToText(Code(128)), "Ar");  // the old code of Aries keeps its text
  EXPECT_EQ(g.GlyphToText(Code(140)), "R");
  EXPECT_EQ(g.GlyphToText(Code(184)), "Sun");
  EXPECT_EQ(g.GlyphToText(Code(223)), "Cnj");
  EXPECT_EQ(g.Midpoint(3, 1), Code(184) + "/" + Code(182));
  EXPECT_EQ(g.PointOrPoint(3, 1), Code(184) + "|" + Code(182));
  EXPECT_FALSE(g.ForceTrueTypeForGlyph("x" + Code(243)));
  EXPECT_TRUE(g.ForceTrueTypeForGlyph(Code(243)));
  // Indexes outside the tables change and give nothing.
  EXPECT_EQ(g.Point(101), "");
  EXPECT_EQ(g.Sign(0), "");
  EXPECT_EQ(g.Aspect(27), "");
}

TEST_F(GlyphSetTest, AlternativeGlyphsFollowTheStoredCode) {
  struct Case {
    const char* stored;
    int code;
    int which;
  };
  // 193 is 181 + 12, the default. 200 is a valid code but none of the alternatives, so it falls
  // back like junk does. The absent case must come first, because nothing removes the setting once
  // a row has written it.
  for (const Case& c : {Case{nullptr, 193, 1}, Case{"255", 255, 3}, Case{"200", 193, 1}, Case{"junk", 193, 1}}) {
    ResetGlyphs();
    if (c.stored) WriteIniString(kMainSection, "PlutoGlyph", c.stored);
    Glyphs().InitAll();
    EXPECT_EQ(Glyphs().Point(12), Code(c.code)) << (c.stored ? c.stored : "absent");
    EXPECT_EQ(Glyphs().PlutoOptions().which(), c.which);
  }
  // Choosing the second Spirit design stores its code and changes no point glyph.
  const std::string point53 = Glyphs().Point(53);
  Glyphs().SpiritOptions().SetWhich(2);
  EXPECT_EQ(Glyphs().SpiritGlyph(), Code(175));
  EXPECT_EQ(ReadIniString(kMainSection, "PartOfSpiritGlyph", ""), "175");
  EXPECT_EQ(Glyphs().Point(53), point53);
  Glyphs().CapricornOptions().SetWhich(2);
  EXPECT_EQ(Glyphs().Sign(10), Code(250));
  // An empty text is stored as one blank, unlike a point that was never filled.
  Glyphs().SetPoint(5, "");
  EXPECT_EQ(Glyphs().Point(5), " ");
}

TEST_F(GlyphSetTest, ExtraGlyphFileKeepsLargeAsteroidNumbersAndSkipsBadLines) {
  // The first three lines yield no entry and the other five do. The fields are abbreviation,
  // number, glyph code and the code to be replaced; a third field is enough, and a fifth is
  // ignored.
  WriteUserFile(kFolderPointsColors, "AstGlyphs2.dat",
            "# comment\nx\nTwo|fields\nChi|2060|200|240\nSed|90377|241\nBig|300|202|300\nBad|abc|xyz|130\n"
            "Eri|136199|242|999|ignored\n");
  Glyphs().InitAll();
  const GlyphSet& g = Glyphs();
  ASSERT_EQ(g.NumExtraPoints(), 5);
  EXPECT_EQ(g.ExtraAbbr(1), "Chi");
  EXPECT_EQ(g.ExtraIndex(1), 2060);
  EXPECT_EQ(g.ExtraChar(1), Code(200));
  EXPECT_EQ(g.ExtraIndex(2), 90377);  // above 32767, kept whole
  EXPECT_EQ(g.ExtraIndex(5), 136199);
  EXPECT_EQ(g.ExtraIndex(4), 0);       // not a number
  EXPECT_EQ(g.ExtraChar(4), "");
  std::string glyph = Code(240);
  EXPECT_TRUE(g.ExtraCharUpdate(glyph));
  EXPECT_EQ(glyph, Code(200));
  std::string other = Code(130);
  EXPECT_FALSE(g.ExtraCharUpdate(other));  // a bad glyph code sets no substitute
}

TEST_F(GlyphSetTest, MissingExtraGlyphFileIsReportedAndNothingElseStops) {
  ASSERT_EQ(GetResString(91, 0), "File Open Error");  // the strings, read before the folder goes
  // A program data folder without the file: nothing to copy.
  FolderTable().paths[kFolderProgram] = home() + "empty/";
  Glyphs().InitAll();
  // Asserted, because the next lines index the first message.
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_NE(messages().shown[0].prompt.find("Error - file not found"), std::string::npos);
  EXPECT_EQ(messages().shown[0].title, "File Open Error");
  EXPECT_EQ(Glyphs().NumExtraPoints(), 0);
  EXPECT_EQ(Glyphs().Sign(5), Code(132));
}

// Every glyph the catalogue hands out for the standard points, signs and aspects, and the marks,
// is drawn from a font that has it: no box, no missing-glyph mark.
TEST_F(GlyphSetTest, EveryStandardGlyphRendersInTheGlyphFonts) {
  Glyphs().InitAll();
  const GlyphSet& g = Glyphs();
  std::vector<std::pair<std::string, std::string>> glyphs;
  // Stops at 50, since an empty glyph would fail the check for empty text below.
  for (int p = 0; p <= 50; ++p) glyphs.emplace_back("point " + std::to_string(p), g.Point(p));
  for (int s = 1; s <= 13; ++s) glyphs.emplace_back("sign " + std::to_string(s), g.Sign(s));
  for (int a = 1; a <= 26; ++a) glyphs.emplace_back("aspect " + std::to_string(a), g.Aspect(a));
  for (auto* options : {&Glyphs().PlutoOptions(), &Glyphs().UranusOptions(), &Glyphs().NeptuneOptions(),
                        &Glyphs().CapricornOptions(), &Glyphs().ErisOptions(), &Glyphs().SpiritOptions()}) {
    // Covers the designs not chosen as well.
    for (int k = 1; k <= options->Count(); ++k) glyphs.emplace_back(options->Key(), options->Alternate(k));
  }
  for (const std::string& mark : {g.Degree(), g.Retrograde(), g.Direct(), g.SolarEclipse(), g.LunarEclipse()}) {
    glyphs.emplace_back("mark", mark);
  }
  for (int i = 1; i <= g.NumExtraPoints(); ++i) glyphs.emplace_back(g.ExtraAbbr(i), g.ExtraChar(i));

  const QStringList families = GlyphFontFamilies();
  std::vector<QRawFont> fonts;
  for (const QString& family : families) {
    QFont font(family);
    font.setPixelSize(24);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid()) << family.toStdString();
    // The family must be the real font, not a substitute.
    ASSERT_EQ(raw.familyName(), family) << "font not installed: " << family.toStdString();
    fonts.push_back(raw);
  }
  for (const auto& [what, glyph] : glyphs) {
    const QString text = GlyphText(glyph);
    ASSERT_FALSE(text.isEmpty()) << what;
    // Whole code points, so a symbol beyond 16 bits is not tested as two surrogates.
    for (const char32_t c : text.toUcs4()) {
      bool found = false;
      // One family that has the character is enough.
      for (const QRawFont& raw : fonts) found = found || raw.supportsCharacter(c);
      EXPECT_TRUE(found) << what << ": U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

}  // namespace
}  // namespace hy
