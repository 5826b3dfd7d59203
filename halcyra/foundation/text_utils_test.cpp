#include "halcyra/foundation/text_utils.h"

#include <gtest/gtest.h>

namespace hy {
namespace {

using Items = std::vector<std::string>;

TEST(TextUtilsTest, MechanicalOperations) {
  EXPECT_EQ(TrimNull(std::string("  ab\0cd", 7)), "ab");
  EXPECT_EQ(TrimNull(" ab "), "ab");
  EXPECT_EQ(ReplaceAt("abcdef", "XY", 2, 3), "aXYef");
  EXPECT_EQ(ReplaceAt("h\u00E9llo", "E", 2, 1), "hEllo");  // positions count characters
  std::string padded = "ab";
  PadRight(padded, 4);
  EXPECT_EQ(padded, "ab  ");
  EXPECT_EQ(FixWidth("abc", 5), "abc  ");
  EXPECT_EQ(FixWidth("abc", 2), "ab");
  EXPECT_EQ(FixWidth("\u00E9t\u00E9", 2), "\u00E9t");
  EXPECT_TRUE(IsAllDigits(" 123 "));
  EXPECT_FALSE(IsAllDigits("12a"));
  EXPECT_TRUE(IsAllDigits(""));
  EXPECT_EQ(LastIndexOfChar("a/b/c", "/"), 4);
  EXPECT_EQ(LastIndexOfChar("abc", "/"), 0);
  EXPECT_EQ(MaxStringLength({"ab", "\u00E9\u00E9\u00E9", ""}), 3);
  EXPECT_EQ(MaxStringLength({}), 0);
  EXPECT_EQ(MidpointReportHeading(0), "PLANETS TO MIDPOINTS");
  EXPECT_EQ(MidpointReportHeading(1), "GENERAL MIDPOINTS");
  EXPECT_EQ(MidpointReportHeading(2), "");
  EXPECT_EQ(PlainAsciiText("\t\u00E9a b\u2648c "), "a bc");
  EXPECT_EQ(StripLigatures("\u0152uvre \u0192 \u0160\u0161\u0153\u0178x"), "OEuvre f SsoeYx");
  EXPECT_EQ(ReplaceAll("aa", "a", "aaaa"), "aa");
  EXPECT_EQ(ReplaceAll("", "x", "abc"), "abc");
  EXPECT_EQ(FillPlaceholders("%1 of %2 (%1)", {"3", "7"}), "3 of 7 (3)");
  EXPECT_EQ(TrimBlanksAndTabs("\t a b \t"), "a b");
  EXPECT_EQ(TrimBlanksAndTabs(" \t "), "");
  EXPECT_TRUE(AsciiEqualNoCase("Chart.HYcht", "chart.hycht"));
  EXPECT_FALSE(AsciiEqualNoCase("\u00C9t\u00E9", "\u00E9t\u00E9"));  // only ASCII letters fold
  EXPECT_FALSE(AsciiEqualNoCase("ab", "abc"));
}

TEST(TextUtilsTest, StringListsGrowAndCheckDuplicates) {
  Items items;
  std::int16_t count = 0;
  AddToStringList("a", count, items, true);
  AddToStringList("b", count, items, true);
  AddToStringList("a", count, items, true);
  AddToStringList("a", count, items, false);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(items, (Items{"a", "b", "a"}));
  Items copy(1);
  CopyStringArray(items, copy);
  EXPECT_EQ(copy, items);
}

TEST(TextUtilsTest, ParseListCases) {
  struct Case { const char* text; const char* seps; int upper; int want_count; Items want; } cases[] = {
      {"a, b,,c", ", ", 10, 3, {"a", "b", "c"}},
      {"a, b,,c", ", ", 2, 2, {"a", "b"}},
      {"a,", ",", 10, 2, {"a"}},  // a trailing separator leaves count one above
      {"x", ",", 10, 1, {"x"}},
      {"", ",", 10, 1, {""}},
      {",,b", ",", 10, 2, {",", "b"}},  // the first character always belongs to item 1
  };
  for (const auto& c : cases) {
    Items items(c.upper);
    std::int16_t count = -1;
    ParseList(c.text, items, count, c.seps);
    EXPECT_EQ(count, c.want_count) << c.text;
    for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(items[i], c.want[i]) << c.text << " item " << i + 1;
  }
}

TEST(TextUtilsTest, ParseQuotedListCases) {
  struct Case { const char* text; int want_count; Items want; } cases[] = {
      {"\"a,b\",c", 2, {"a,b", "c"}},
      {"a,\"b\"", 2, {"a", "b"}},
      {"a,b\"c,d", 3, {"a", "b\"c", "d"}},  // a quote inside a plain item is ordinary
      {"\"open, never closed", 1, {"open, never closed"}},
  };
  for (const auto& c : cases) {
    Items items(10);
    std::int16_t count = 0;
    ParseQuotedList(c.text, items, count, ",");
    EXPECT_EQ(count, c.want_count) << c.text;
    for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(items[i], c.want[i]) << c.text << " item " << i + 1;
  }
}

TEST(TextUtilsTest, SplitStringCases) {
  struct Case { const char* text; int upper; int want_count; Items want; } cases[] = {
      {"a,,b", 10, 3, {"a", "", "b"}},
      {"a,b,", 10, 2, {"a", "b"}},
      {"a,b,c", 2, 2, {"a", "b"}},
      {"abc", 10, 1, {"abc"}},
      {"", 10, 0, {}},
  };
  for (const auto& c : cases) {
    Items items(c.upper);
    std::int16_t count = -1;
    SplitString(c.text, items, count, ",");
    EXPECT_EQ(count, c.want_count) << c.text;
    for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(items[i], c.want[i]) << c.text << " item " << i + 1;
  }
}

TEST(TextUtilsTest, NumbersAndOrdinals) {
  EXPECT_EQ(ParseNumber("007.5"), 7.5);
  EXPECT_EQ(ParseNumber("0"), 0);
  EXPECT_EQ(ParseNumber(""), 0);
  EXPECT_EQ(ParseNumber("abc"), 0);
  EXPECT_EQ(ParseNumber("2,5"), 2.5);
  struct Case { double value; const char* want; } ordinals[] = {
      {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {0, "0th"}, {11, "11th"}, {12, "12th"}, {13, "13th"},
      {20, "20th"}, {21, "21st"}, {22, "22nd"}, {101, "101st"}, {111, "111st"}, {112, "112nd"}, {2.5, "2nd"},
      {3.5, "4th"}};
  for (const auto& c : ordinals) EXPECT_EQ(OrdinalText(c.value), c.want) << c.value;
  EXPECT_EQ(OrdinalText(std::string("3rd-floor")), "3rd");
  EXPECT_EQ(OrdinalText(std::string("x")), "0th");
}

TEST(TextUtilsTest, NamesAndPlaceKeys) {
  EXPECT_EQ(SurnameFirst("  Mary Ann Smith "), "Smith, Mary Ann");
  EXPECT_EQ(SurnameFirst("Cher"), "Cher");
  EXPECT_EQ(SurnameOf("Jean-Paul Sartre"), "Jean");
  EXPECT_EQ(SurnameOf("Anna Maria Smith-Jones"), "Smith");
  EXPECT_EQ(SurnameOf("-x y"), "y");
  EXPECT_EQ(PhoneticKey("cairo"), "[ck][aeiouy][aeiouy]*");
  EXPECT_EQ(PhoneticKey("gent"), "[jg][aeiouy][nm]*");
  EXPECT_EQ(PhoneticKey("b"), "b*");
  EXPECT_EQ(PhoneticKey(""), "*");
  EXPECT_EQ(PhoneticKey("Cairo"), "C[aeiouy][aeiouy]*");  // exact comparison: callers pass lower case
}

TEST(TextUtilsTest, WrapTextBreaksAtBlanksAndInsideLongWords) {
  EXPECT_EQ(WrapText("aa bb cc", 5), "aa\r\nbb cc");
  EXPECT_EQ(WrapText("aa bb cc", 6), "aa bb\r\ncc");
  EXPECT_EQ(WrapText("a bcdef", 5), "a\r\nbcdef");
  EXPECT_EQ(WrapText("  short  ", 20), "short");
  // A word wider than the line is broken at the width rather than looping for ever.
  EXPECT_EQ(WrapText("abcdefghij kl", 4), "abcd\r\nefgh\r\nij\r\nkl");
  EXPECT_EQ(WrapText("abc", 0), "a\r\nb\r\nc");
}

TEST(TextUtilsTest, GlyphsAndFitting) {
  EXPECT_EQ(GlyphTextToPlain("a\u2648b"), "a\u2648b");
  SetGlyphToText([](char32_t c) { return c == U'\u2648' ? std::string("Ari") : std::string("?"); });
  EXPECT_EQ(GlyphTextToPlain("a\u2648b\u00E9"), "aArib?");
  SetGlyphToText(nullptr);

  const TextWidthMeasure chars = [](const std::string& s) { return static_cast<double>(s.size()); };
  EXPECT_EQ(FitTextWidth("abcdef", 6, chars), "abcdef");
  EXPECT_EQ(FitTextWidth("abcdef", 5, chars), "ab...");
  EXPECT_EQ(FitTextWidth("abcdef", 1, chars), "a...");
  EXPECT_EQ(CompareTextNoCase("abc", "ABC"), 0);
  EXPECT_LT(CompareTextNoCase("abc", "ABD"), 0);
  EXPECT_GT(CompareTextNoCase("abcd", "ABC"), 0);
  EXPECT_EQ(CompareTextNoCase("\u00C9T\u00C9", "\u00E9t\u00E9"), 0);
}

}  // namespace
}  // namespace hy
