/*
 * Checks the angle routines against exact expected texts, numbers and message wording, mostly
 * through tables of cases run in a loop. The routines read program-wide settings and show their
 * messages through a recorder, so the tests share state: the fixture restores the settings around
 * each test, and the parsing loops empty the recorder before each case. Failures print the input
 * so that a table row can be found.
 */
#include "halcyra/foundation/angle_format.h"

#include <gtest/gtest.h>

#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// Rounding, the marks and the sign names outlive a test, so they are reset on both sides of it.
// The base set-up runs first and the base tear-down last, which keeps its environment in place
// during both resets.
class AngleFormatTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetAngleFormatSettings();
  }
  void TearDown() override {
    ResetAngleFormatSettings();
    TempHomeTest::TearDown();
  }
};

TEST_F(AngleFormatTest, ZodiacPositionsTruncateOrRoundWithinTheSign) {
  // With Rounding on, half a minute is 0.00833 degrees: 10.9925 becomes 11.0008 and shows 11
  // degrees 00, while 29.9999 would become 30.0082 and so stays at 29 degrees 59.
  struct Case { bool rounding; double longitude; const char* want; } cases[] = {
      {false, 136.4236, "16\u00B0Le25'"},
      {false, 15.99999, "15\u00B0Ar59'"},  // truncation
      {true, 29.9999, "29\u00B0Ar59'"},    // half a minute would reach Taurus: not rounded
      {true, 10.9925, "11\u00B0Ar00'"},
      {false, 359.99, "29\u00B0Pi59'"},
      {false, 0, "00\u00B0Ar00'"},
  };
  for (const auto& c : cases) {
    Rounding() = c.rounding;
    EXPECT_EQ(FormatZodiacPos(c.longitude), c.want) << c.longitude << " rounding " << c.rounding;
  }
  // The position has 24.96 seconds, so the expected 24 holds only with truncation.
  Rounding() = false;
  EXPECT_EQ(FormatZodiacPosSecs(136.4236), "16\u00B0Le25'24''");
}

TEST_F(AngleFormatTest, FormatPositionOptions) {
  // The sign is not counted among the degree digits, hence -05 for two digits. The last two rows
  // bracket the wrap: 360.01 is 0.6 minutes past the circle and shows 000, while 360.005 is only
  // 0.3 minutes past and keeps 360.
  struct Case {
    double value; int mode, digits; bool marks, minutes_only, always_seconds, plus, decimal, wrap; const char* want;
  } cases[] = {
      {136.4236, 1, 2, true, true, false, false, false, false, "16\u00B0Le25'"},
      {136.4236, 0, 3, false, false, true, false, false, false, "136 25 24"},
      {136.4236, 1, 2, false, true, false, false, false, false, "16Le25"},
      {136.4236, 2, 2, true, true, false, false, false, false, "16\u00B0\u264C25'"},
      {-5.5, 0, 2, true, false, false, false, false, false, "-05\u00B030'"},  // seconds 0 left out
      {5.5, 0, 1, true, false, true, true, false, false, "+5\u00B030'00''"},
      {5.5, 0, 0, true, false, false, false, false, false, "\u00B030'"},  // no degree digits, the mark stays
      {-12.34567, 0, 2, true, false, true, false, true, false, "-12.3457"},
      {12.34567, 0, 2, true, true, false, false, true, false, "12.35"},
      {360.01, 0, 3, true, true, false, false, false, true, "000\u00B000'"},
      {360.005, 0, 3, true, true, false, false, false, true, "360\u00B000'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPosition(c.value, c.mode, c.digits, c.marks, c.minutes_only, c.always_seconds, c.plus, c.decimal,
                             c.wrap),
              c.want)
        << c.value << " mode " << c.mode;
  }
}

TEST_F(AngleFormatTest, SignedAndGeographicFormats) {
  // The minus must survive although the whole degrees are zero.
  EXPECT_EQ(FormatDeclination(-0.5, false), "-00\u00B030'");
  EXPECT_EQ(FormatDeclination(23.44, true), "+23\u00B026'24''");
  // Zero degrees are left out here and the seconds appear; larger angles lose the seconds, and
  // 1500 keeps its degrees alone.
  EXPECT_EQ(FormatSignedDMS(0.25), "+15'00''");
  EXPECT_EQ(FormatSignedDMS(-12.5), "-12\u00B030'");
  EXPECT_EQ(FormatSignedDMS(1500), "+1500\u00B0");
  EXPECT_EQ(FormatDegMin(-7.75), "7\u00B045'");
  EXPECT_EQ(FormatMinSec(0.5), "30'00''");
  EXPECT_EQ(FormatMinSec(1.5), "Error");
  EXPECT_EQ(FormatLatitude(-35.91667), "35\u00B0S55'");
  EXPECT_EQ(FormatLatitude(51.5), "51\u00B0N30'");
  // 0.7128 degrees is 42.768 minutes, and 0.768 minutes is 46.08 seconds. The latitudes above come
  // to zero whole seconds and show none.
  EXPECT_EQ(FormatLatitude(40.7128), "40\u00B0N42'46''");
  EXPECT_EQ(FormatLongitude(-138.5), "138\u00B0E30'");
  // West is positive and zero counts as west; the degrees are padded to three digits.
  EXPECT_EQ(FormatLongitude(0), "000\u00B0W00'");
  EXPECT_EQ(ChartLatitudeText(-35.91667, true), "35\u00B0S55'G");
  // Each single quote turns into one blank, so the seconds mark leaves two at the end.
  EXPECT_EQ(StripAngleGlyphs("16\u00B0Le25'12''"), "16Le25 12  ");
  Rounding() = true;
  EXPECT_EQ(FormatDegMin(7.9999), "8\u00B000'");
  // Rounding works on the magnitude: 29.9994 minutes becomes 30 and the minus stays.
  EXPECT_EQ(FormatDeclination(-0.49999, false), "-00\u00B030'");
}

TEST_F(AngleFormatTest, PlacementRoutines) {
  // The thousandth of a second, about 0.00000028 degrees, carries this value past 360, so it wraps
  // to sign 1.
  EXPECT_EQ(SignOfLongitude(359.9999999), 1);
  EXPECT_EQ(SignOfLongitude(-10), 12);
  EXPECT_EQ(SignOfLongitude(30), 2);
  EXPECT_EQ(SignOfPosition(59.9999999), 3);
  std::int16_t sign, degree, minute;
  SplitLongitude(136.4236, sign, degree, minute);
  EXPECT_EQ(sign, 5);
  EXPECT_EQ(degree, 16);
  EXPECT_EQ(minute, 25);
  std::int16_t d, m, s;
  // The input is 10 degrees 11 minutes 58.99999 seconds; adding the thousandth of a second used
  // for display would give 59.
  SplitDegrees(10.19972222, d, m, s);
  EXPECT_EQ(d, 10);
  EXPECT_EQ(m, 11);
  EXPECT_EQ(s, 58);  // truncation, not rounding

  std::array<double, 12> cusps{};
  for (int h = 0; h < 12; ++h) cusps[h] = std::fmod(10.0 + 30.0 * h, 360.0);  // cusp 12 at 340, cusp 1 at 10
  // House 12 now runs from 350 through 0 to 10, so 355 and 5 test both sides of the wrap. A
  // longitude exactly on a cusp belongs to the house it opens.
  cusps[11] = 350;
  EXPECT_EQ(HousePosition(355, cusps), 12);
  EXPECT_EQ(HousePosition(5, cusps), 12);
  EXPECT_EQ(HousePosition(10, cusps), 1);
  EXPECT_EQ(HousePosition(45, cusps), 2);
  std::array<double, 12> flat{};
  EXPECT_EQ(HousePosition(45, flat), 13);  // degenerate cusps

  // The difference is taken round the circle: 10 - 350 gives 20, octant 1, and 349.99 - 350 gives
  // 359.99, octant 8.
  EXPECT_EQ(LunarPhaseOctant(10, 350), 1);
  EXPECT_EQ(LunarPhaseOctant(170, 0), 4);
  EXPECT_EQ(LunarPhaseOctant(349.99, 350), 8);

  // Must come before the source is registered below, since the slot form returns 13 only without
  // one.
  EXPECT_EQ(HousePosition(45, 3), 13);  // no chart source yet
  SetSlotAngleSource([&](int slot, SlotAngleData& data) {
    if (slot != 3) return false;
    data.Cusps = cusps;
    data.Moon = 170;
    data.Sun = 0;
    data.Latitude = 51.5;
    return true;
  });
  EXPECT_EQ(HousePosition(45, 3), 2);
  EXPECT_EQ(LunarPhaseOctant(3), 4);
  EXPECT_EQ(ChartLatitudeText(3), "51\u00B0N30'");
  EXPECT_EQ(ChartLatitudeText(4), "");
}

TEST_F(AngleFormatTest, ParseAngleCases) {
  // A sign adds 30 degrees for each sign before it, so 27 Pisces is 330 + 27 = 357. Minutes follow
  // the sign of the degrees, 400 is not wrapped, and empty text is a valid 0.
  struct Case { const char* text; bool fails; double want; } cases[] = {
      {"16Ar25", false, 16 + 25 / 60.0},
      {"27 PISCES", false, 357},
      {"27 pis", false, 357},
      {"10 11'59\"", false, 10 + 11 / 60.0 + 59 / 3600.0},
      {"10\u00B011\u201959\u2019\u2019", false, 10 + 11 / 60.0 + 59 / 3600.0},
      {"-5 30", false, -5.5},
      {"12.5", false, 12.5},
      {"400", false, 400},
      {"", false, 0},
      {"2 Le 3 extra 4", true, 0},  // letters spread over the text: no sign name
      {"15 A", true, 0},
      {"5 60", true, 0},
      {"5 0 60", true, 0},
      {"5 Xy", true, 0},
      {"5+3", true, 0},
      // The sign's symbol, as positions are shown with it, with or without its text-form selector.
      {"24\u00B0\u264A01'48''", false, 84 + 1 / 60.0 + 48 / 3600.0},
      {"0\u264B\uFE0E30", false, 90.5},
      {"5 \u2653", false, 335},
      {"5\u2648Ar", true, 0},
      {"5\u2648\u2649", true, 0},
  };
  for (const auto& c : cases) {
    messages().shown.clear();
    double value = -99;
    // Starts as the opposite of the expected result, so the parser has to write the flag on
    // success as well as on failure.
    bool failed = !c.fails;
    ParseAngle(c.text, value, failed);
    EXPECT_EQ(failed, c.fails) << c.text;
    if (!c.fails) {
      EXPECT_NEAR(value, c.want, 1e-9) << c.text;
      EXPECT_TRUE(messages().shown.empty()) << c.text;
    } else {
      // An ASSERT, because the lines below index the first message; a failure ends the whole test.
      ASSERT_EQ(messages().shown.size(), 1u) << c.text;
      EXPECT_EQ(messages().shown[0].title, "Error in Angle");
      EXPECT_EQ(messages().shown[0].style, 16);
      EXPECT_EQ(messages().shown[0].prompt,
                "The format of the angle is not recognised.\r\nExamples of valid angles are 10 11'59\"; 16Ar25; "
                "27 PISCES; etc... Please re-enter the angle.");
    }
  }
  EXPECT_FLOAT_EQ(ParseAngleValue("1 30"), 1.5f);
}

TEST_F(AngleFormatTest, ParseLatitudeAndLongitudeCases) {
  const std::string lat_a =
      "\r\nSpecify N for northern hemisphere latitudes\r\nor S for southern hemisphere latitudes.\r\n"
      "Please use a valid format e.g. 35S55";
  const std::string lat_b =
      "\r\nDegrees must be in the range 0 to 90.\r\nMinutes or seconds must be in the range 0 to 59.\r\n"
      "Please use a valid format e.g. 35S55";
  const std::string lon_a =
      "\r\nSpecify E for eastern hemisphere longitudes\r\nor W for western hemisphere longitudes.\r\n"
      "Please use a valid format e.g. 138E34";
  const std::string lon_b =
      "\r\nDegrees must be in the range 0 to 180.\r\nMinutes or seconds must be in the range 0 to 59.\r\n"
      "Please use a valid format e.g. 138E34";
  // A null message marks a row that must parse; otherwise it points to the expected hint. The
  // first hint covers a missing or misplaced hemisphere letter, the second values out of range,
  // where 90N30 fails because the limit applies to the whole angle.
  struct Case { bool latitude; const char* text; double want; const std::string* message; } cases[] = {
      {true, "35S55", -(35 + 55 / 60.0), nullptr},
      {true, "35\u00B055'S", -(35 + 55 / 60.0), nullptr},
      {true, "35.5", 35.5, nullptr},
      {true, "-12.25", -12.25, nullptr},
      {true, "N35 55 30", 35.925, nullptr},
      {true, "90n", 90, nullptr},
      {true, "90N30", 0, &lat_b},
      {true, "91N", 0, &lat_b},
      {true, "35N60", 0, &lat_b},
      {true, "35 55", 0, &lat_a},
      {true, "35N55S", 0, &lat_a},
      {true, "35N5x5", 0, &lat_a},
      {true, "95", 0, &lat_a},  // a number out of range is not the shortcut, and has no hemisphere
      {false, "138E34", -(138 + 34 / 60.0), nullptr},
      {false, "0W0", 0, nullptr},
      {false, "122w25'10\"", 122 + 25 / 60.0 + 10 / 3600.0, nullptr},
      {false, "-151.2", -151.2, nullptr},
      {false, "181W", 0, &lon_b},
      {false, "180W1", 0, &lon_b},
      {false, "138 34", 0, &lon_a},
  };
  for (const auto& c : cases) {
    messages().shown.clear();
    // Outside both ranges, so a row passes only if the parser stores a value.
    double value = -999;
    bool failed = false;
    if (c.latitude) ParseLatitude(c.text, value, failed);
    else ParseLongitude(c.text, value, failed);
    EXPECT_EQ(failed, c.message != nullptr) << c.text;
    if (c.message == nullptr) {
      EXPECT_NEAR(value, c.want, 1e-9) << c.text;
      EXPECT_TRUE(messages().shown.empty()) << c.text;
    } else {
      ASSERT_EQ(messages().shown.size(), 1u) << c.text;
      const char* what = c.latitude ? "latitude" : "longitude";
      EXPECT_EQ(messages().shown[0].prompt,
                std::string("The format of the ") + what + " is not recognised: " + c.text + *c.message);
      EXPECT_EQ(messages().shown[0].title, c.latitude ? "Error in Latitude" : "Error in Longitude");
      EXPECT_EQ(messages().shown[0].style, 16);
    }
  }
}

}  // namespace
}  // namespace hy
