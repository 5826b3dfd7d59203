/*
 * Checks how wheel designs are laid out in bytes, repaired, read from disk and found by name. The
 * tests work on their own records, often one from NewWheelDesign with a few fields changed, and
 * pass them to WheelDesignToBytes and back, to ReadWheelDesignFile through a file, or to
 * ValidateWheelDesign. That last call corrects the record in place and returns false when it had
 * to change something, so a second call on the same record returns true. The version 1 record is
 * written field by field in file order, so its write calls cannot be rearranged.
 */
#include "halcyra/wheel/wheel_design.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

#include "halcyra/foundation/file_services.h"
#include "halcyra/wheel/design_checks.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "platform/record_io.h"

namespace hy {
namespace {

class WheelDesignTest : public test::WheelTest {};

TEST_F(WheelDesignTest, RecordLayoutAndRoundTrip) {
  WheelDesignRecord d = NewWheelDesign();
  const std::string bytes = WheelDesignToBytes(d);
  ASSERT_EQ(bytes.size(), kWheelDesignSize);
  // The version is stored low byte first, so 2 becomes 02 00. The explicit length keeps the zero
  // byte, at which a plain literal would end.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x02\x00", 2));
  // Field offsets: NumCircles at 82, the first radius at 114, "Dial Degrees" at 2854.
  RecordReader r(bytes);
  r.Seek(82);
  EXPECT_EQ(r.I16(), 5);
  r.Seek(114);
  EXPECT_FLOAT_EQ(r.Single(), 1.0f);
  r.Seek(2854);
  EXPECT_FLOAT_EQ(r.Single(), 360.0f);
  // Ring-pair blocks run chart-fastest: element 6 is chart 2, ring 2 (zodiac blocks at 1394).
  d.ZodiacDial[6].GlyphType = 13;
  const std::string changed = WheelDesignToBytes(d);
  RecordReader z(changed);
  // A zodiac block takes 68 bytes and GlyphType follows two 16-bit circle numbers, so the field
  // lies at 1394 + 408 + 4 = 1806.
  z.Seek(1394 + 6 * 68 + 4);
  EXPECT_EQ(z.I16(), 13);
  EXPECT_EQ(WheelDesignRecord::RingIndex(2, 2), 6u);

  const auto back = WheelDesignFromBytes(changed);
  ASSERT_TRUE(back.has_value());
  // Comparing whole byte strings also covers the reserved fields and unused blocks that no single
  // expectation names.
  EXPECT_EQ(WheelDesignToBytes(*back), changed);
  EXPECT_EQ(back->Description, "Simple Wheel with Zodiac Ring");
  // Only chart 1's first rings are present in a new design.
  EXPECT_NE(d.Zodiac(1, 1).InnerCircle, 0);
  // Circle number 0 marks a ring as absent. The member defaults of the blocks are not zero, so
  // NewWheelDesign itself has to clear the rings it leaves out.
  EXPECT_EQ(d.Zodiac(1, 2).InnerCircle, 0);
  EXPECT_EQ(d.ExtraRingPoints[0].InnerCircle, 0);
  EXPECT_TRUE(ValidateWheelDesign(d));
}

TEST_F(WheelDesignTest, ChecksClampEachFieldToItsKind) {
  WheelDesignRecord d = NewWheelDesign();
  // On/off fields hold -1 or 0: a value above the range ends at 0 and one below it at -1.
  d.Visible[0] = 1;
  d.FillCircle[1] = -2;
  d.Zodiac(1, 1).GlyphType = 0;
  d.Zodiac(1, 2).GlyphType = 16;  // absent rings of chart 1 are checked too
  d.Zodiac(1, 1).GlyphsFontSize = 30;
  d.CuspAnnotation[0].GlyphsFontSize = 2;
  // Circle numbers run from 0 to NumCircles, which is 5 here, so 9 comes down to 5 and the -3
  // below comes up to 0.
  d.HouseLines[0].InnerCircle = 9;
  d.HouseNumbers[0].OuterCircle = -3;
  // The design has a single chart, so 0 and 4 are both out of range and end at 1.
  d.AspectLines.FromChart = 0;
  d.AspectLines.ToChart = 4;
  d.Zodiac(1, 1).DivisionInterval = 0;
  d.Zodiac(1, 2).DivisionInterval = 400;
  d.Zodiac(1, 1).TinyTickFraction = 1;
  d.Planets[0].RetroPosition = 1.5f;
  // NaN compares false with both ends of a range, so a check made only of "below" and "above"
  // tests would let it through. It has to end at 0.
  d.Planets[0].GlyphPosition = std::numeric_limits<float>::quiet_NaN();
  d.Planets[3].GlyphsFontSize = 99;  // chart 4 of a one-chart design: not checked
  EXPECT_FALSE(ValidateWheelDesign(d));
  EXPECT_EQ(d.Visible[0], 0);
  EXPECT_EQ(d.FillCircle[1], -1);
  EXPECT_EQ(d.Zodiac(1, 1).GlyphType, 1);
  EXPECT_EQ(d.Zodiac(1, 2).GlyphType, 15);
  EXPECT_FLOAT_EQ(d.Zodiac(1, 1).GlyphsFontSize, 22.5f);
  EXPECT_FLOAT_EQ(d.CuspAnnotation[0].GlyphsFontSize, 3.75f);
  EXPECT_EQ(d.HouseLines[0].InnerCircle, 5);
  EXPECT_EQ(d.HouseNumbers[0].OuterCircle, 0);
  EXPECT_EQ(d.AspectLines.FromChart, 1);
  EXPECT_EQ(d.AspectLines.ToChart, 1);
  EXPECT_EQ(d.Zodiac(1, 1).DivisionInterval, 1);
  EXPECT_EQ(d.Zodiac(1, 2).DivisionInterval, 360);
  EXPECT_EQ(d.Zodiac(1, 1).TinyTickFraction, 2);
  EXPECT_FLOAT_EQ(d.Planets[0].RetroPosition, 1.0f);
  EXPECT_FLOAT_EQ(d.Planets[0].GlyphPosition, 0.0f);
  EXPECT_FLOAT_EQ(d.Planets[3].GlyphsFontSize, 99);
  EXPECT_TRUE(ValidateWheelDesign(d));  // one pass repaired everything
}

// The whole-wheel fields that drawing divides by or indexes with are checked as well.
TEST_F(WheelDesignTest, DamagedGeneralFieldsAreRepaired) {
  // One kind of damage, the result expected after the repair, and a label for failure messages.
  // Lambdas without captures convert to these plain function pointers.
  struct Case {
    const char* what;
    void (*damage)(WheelDesignRecord&);
    bool (*repaired)(const WheelDesignRecord&);
  };
  // The repairs differ by field: bad dial degrees, design radius and anchor chart return to a
  // default, radii go to the nearest end of 0..1, and anchor degrees wrap round the circle, so -90
  // becomes 270 instead of 0.
  const Case cases[] = {
      {"zero dial degrees", [](WheelDesignRecord& d) { d.DialDegrees = 0; },
       [](const WheelDesignRecord& d) { return d.DialDegrees == 360.0f; }},
      {"dial degrees NaN", [](WheelDesignRecord& d) { d.DialDegrees = std::nanf(""); },
       [](const WheelDesignRecord& d) { return d.DialDegrees == 360.0f; }},
      {"dial degrees 720", [](WheelDesignRecord& d) { d.DialDegrees = 720; },
       [](const WheelDesignRecord& d) { return d.DialDegrees == 360.0f; }},
      {"zero design radius", [](WheelDesignRecord& d) { d.DesignRadius = 0; },
       [](const WheelDesignRecord& d) { return d.DesignRadius == 207; }},
      {"anchor chart 9", [](WheelDesignRecord& d) { d.HouseAnchorChart = 9; },
       [](const WheelDesignRecord& d) { return d.HouseAnchorChart == 1; }},
      {"anchor chart 0", [](WheelDesignRecord& d) { d.HouseAnchorChart = 0; },
       [](const WheelDesignRecord& d) { return d.HouseAnchorChart == 1; }},
      {"zero outer radius", [](WheelDesignRecord& d) { d.Radius[0] = 0; },
       [](const WheelDesignRecord& d) { return d.Radius[0] == 1.0f; }},
      {"radius above 1", [](WheelDesignRecord& d) { d.Radius[2] = 7; },
       [](const WheelDesignRecord& d) { return d.Radius[2] == 1.0f; }},
      {"negative radius", [](WheelDesignRecord& d) { d.Radius[4] = -0.5f; },
       [](const WheelDesignRecord& d) { return d.Radius[4] == 0.0f; }},
      {"anchor degrees -90", [](WheelDesignRecord& d) { d.AnchorDegrees = -90; },
       [](const WheelDesignRecord& d) { return d.AnchorDegrees == 270.0f; }},
  };
  for (const Case& c : cases) {
    // A fresh record for each case makes sure that the false result comes from this one damaged
    // field.
    WheelDesignRecord d = NewWheelDesign();
    c.damage(d);
    EXPECT_FALSE(ValidateWheelDesign(d)) << c.what;
    EXPECT_TRUE(c.repaired(d)) << c.what;
  }
}

TEST_F(WheelDesignTest, VersionOneIsConvertedAndBadFilesAreRefused) {
  // A version 1 record: 3 circles, 3 charts, a 45-degree dial in its zodiac block.
  RecordWriter w;
  w.I16(1);
  w.FixedText("Old dial", 80);
  // In order: circles, charts, design radius, house anchor chart, then the reserved fields with
  // the printer line flag last.
  w.I16(3); w.I16(3); w.I16(200); w.I16(1); w.I16(0); w.I32(0); w.I16(0);
  w.Zeros(12);
  w.I32(0);
  // Version 1 has room for 10 circles where the current layout has 20. The three in use get the
  // radii 1.0, 0.7 and 0.4.
  for (int i = 0; i < 10; ++i) w.Single(i < 3 ? 1.0f - 0.3f * i : 0.0f);
  for (int i = 0; i < 10; ++i) w.I16(-1);
  for (int i = 0; i < 10; ++i) w.I16(0);
  for (int i = 0; i < 10; ++i) w.I16(1);
  for (int i = 0; i < 10; ++i) w.I32(0);
  for (int i = 0; i < 10; ++i) w.I16(0);
  for (int i = 0; i < 10; ++i) w.I32(0xFFFFFF);
  // Version 1 holds one block of each kind, not ten, and the three sizes match the current blocks.
  // Zeros give them circle number 0, which means absent.
  w.Zeros(32 + 42 + 14);  // house lines, cusps, house numbers: absent
  // Zodiac block, version 1: offsets 0..23, then dial settings, then 36..59.
  w.I16(2); w.I16(1); w.I16(4); w.I16(0); w.Single(0.5f); w.Single(9); w.I16(0); w.I16(0); w.Single(1);
  // Dial degrees, fixed anchor and anchor degrees sit inside the version 1 zodiac block. The
  // conversion has to move them to the whole-wheel fields checked below.
  w.Single(45); w.I16(-1); w.Single(12.5f); w.I16(0);
  w.I16(5); w.Single(1); w.I16(-1); w.I32(0); w.Single(0.3f); w.Single(0.15f); w.I16(5); w.I16(1);
  w.Zeros(20);  // aspect lines
  // All five planet blocks are given circles although only three charts are in use, so that the
  // check on chart 4 below means something. Each block takes 4 + 72 = 76 bytes.
  for (int c = 0; c < 5; ++c) {
    w.I16(3); w.I16(2);
    w.Zeros(72);
  }
  w.Zeros(100);
  // Catches a slip in the hand-written layout here, before it could show up as a puzzling
  // conversion failure.
  ASSERT_EQ(w.size(), kWheelDesignV1Size);
  const std::string v1 = WriteFile("old.di3", w.data());
  bool repaired = false;
  const auto d = ReadWheelDesignFile(v1, true, &repaired);
  ASSERT_TRUE(d.has_value());
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_EQ(d->Version, 2);
  EXPECT_EQ(d->Description, "Old dial");
  EXPECT_FLOAT_EQ(d->DialDegrees, 45);
  EXPECT_EQ(d->FixedAnchor, -1);
  EXPECT_FLOAT_EQ(d->AnchorDegrees, 12.5f);
  EXPECT_EQ(d->Zodiac(1, 1).GlyphType, 4);
  EXPECT_EQ(d->Zodiac(1, 1).DivisionInterval, 5);
  // The version 1 zodiac block ends after 60 bytes, just before this field, so the 2 cannot come
  // from the file.
  EXPECT_EQ(d->Zodiac(1, 1).TinyTickFraction, 2);
  EXPECT_EQ(d->Zodiac(1, 2).InnerCircle, 0);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(d->Planets[static_cast<std::size_t>(c - 1)].InnerCircle, 3) << c;
  // The file gave chart 4 circle 3 as well, so a zero shows that blocks beyond the chart count are
  // dropped.
  EXPECT_EQ(d->Planets[3].InnerCircle, 0);
  EXPECT_EQ(d->ExtraRingPoints[0].InnerCircle, 0);
  EXPECT_TRUE(repaired);  // zero font sizes of the planet blocks were brought into range

  // Other versions and counts that overrun the arrays are refused with the message.
  for (const auto& [name, bytes] : {std::pair{"v3.wh1", [] {
                                              WheelDesignRecord r = NewWheelDesign();
                                              r.Version = 3;
                                              return WheelDesignToBytes(r);
                                            }()},
                                    std::pair{"circles.wh1", [] {
                                              WheelDesignRecord r = NewWheelDesign();
                                              r.NumCircles = 21;
                                              return WheelDesignToBytes(r);
                                            }()},
                                    std::pair{"short.wh1", std::string("\x02\x00\x01", 3)}}) {
    // Emptied on each round so that the count of exactly one message belongs to this file alone.
    messages().shown.clear();
    const std::string path = WriteFile(name, bytes);
    EXPECT_FALSE(ReadWheelDesignFile(path).has_value()) << name;
    ASSERT_EQ(messages().shown.size(), 1u) << name;
    EXPECT_EQ(messages().shown[0].prompt, "Invalid Wheel File Version: " + path);
    EXPECT_EQ(messages().shown[0].title, "Error");
  }
}

TEST_F(WheelDesignTest, DesignNamesAndTheDefaultFallback) {
  // Blanks around the base name are trimmed, and a count of 6 takes the one-chart ending.
  EXPECT_EQ(DesignFileName(" natal ", false, 2), "natal.wh2");
  EXPECT_EQ(DesignFileName("dial90", true, 6), "dial90.di1");
  MakeFolderPath(FolderPath(kFolderWheelsDials));
  EnsureUserFile("bi2.wh2", kFolderWheelsDials);
  EXPECT_EQ(ResolveDesignPath("", false, 2), DesignFolderFile("bi2.wh2"));
  // No natal.wh2 or nothere.wh2 exists yet, so the missing name falls back to the two-chart
  // default. Writing natal.wh2 afterwards shows that an existing file wins over it.
  EXPECT_EQ(ResolveDesignPath("nothere", false, 2), DesignFolderFile("bi2.wh2"));
  WriteUserFile(kFolderWheelsDials, "natal.wh2", WheelDesignToBytes(NewWheelDesign()));
  EXPECT_EQ(ResolveDesignPath("natal", false, 2), DesignFolderFile("natal.wh2"));
}

}  // namespace
}  // namespace hy
