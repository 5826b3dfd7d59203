// Page layout files: version 4 written and read back, versions 2 and 3 built byte by byte and
// converted with nothing lost, damaged files refused whole, and a rewrite that never loses the old file.
#include <gtest/gtest.h>

#include <QDir>

#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class PageFileTest : public test::TempHomeTest {};

// The twelve placement texts complete the size a header must have: 2 + 80 + 20 + 5 + 2 + 12 x 20 =
// 349 bytes. The version is written as given, so the damaged-file tests can ask for 5 or 7.
std::string Header(int version, int num_charts) {
  RecordWriter w;
  w.I16(static_cast<std::int16_t>(version));
  w.FixedText("Test page", 80);
  w.FixedText("Title", 20);
  w.FixedText("TP", 5);
  w.I16(static_cast<std::int16_t>(num_charts));
  for (int i = 1; i <= 12; ++i) w.FixedText("Place " + std::to_string(i), 20);
  return w.Take();
}

// Adds up to 34 bytes: a 2-byte count, six 4-byte floats and four 2-byte values. The object count
// is written as given, whether or not that many object records follow.
std::string FormatRecord(int objects) {
  RecordWriter w;
  w.I16(static_cast<std::int16_t>(objects));
  w.Single(0.75f);
  w.Single(0.5f);
  for (float m : {0.01f, 0.02f, 0.03f, 0.04f}) w.Single(m);
  w.I16(800);
  w.I16(600);
  w.I16(96);
  w.Bool16(false);
  return w.Take();
}

// Bytes 0..203, shared by every version: a bi-wheel showing page charts 2 and 1.
std::string CommonPart(const std::string& short_names) {
  // 42 bytes come before the names, 60 hold the names and 102 follow, 204 in all. short_names must
  // be exactly 60 bytes long, or every field after it moves.
  RecordWriter w;
  w.I16(3);  // BiWheel
  w.I16(2);
  for (int c : {2, 1, 0, 0}) w.I16(static_cast<std::int16_t>(c));
  for (float v : {0.5f, 0.45f, 0.8f, 0.7f}) w.Single(v);
  w.I16(2);
  w.Bool16(true);
  w.I16(12);
  w.I16(3);
  w.Single(1.5f);
  w.I16(2);
  w.Bytes(short_names);  // 60 bytes
  // The first three of the 64 entries hold their own index and the rest 0, so a table read one
  // place off shows up at entries 3 and 4.
  for (int k = 1; k <= 64; ++k) w.U8(static_cast<std::uint8_t>(k <= 3 ? k : 0));
  w.I16(4);
  w.Single(45.0f);
  w.Single(7.5f);
  w.Single(10.0f);
  w.Bool16(true);
  w.Bool16(false);
  w.FixedText("Caption", 20);
  return w.Take();
}

// The expected values are those CommonPart writes, so the two have to change together.
// AnchorBottom is the exception: its byte lies just past the common part, and each caller appends
// a 1 there.
void ExpectCommonFields(const PageObject& o) {
  EXPECT_EQ(o.ObjectClassID(), 3);
  EXPECT_EQ(o.NumCharts(), 2);
  EXPECT_EQ(o.ChartNum(1), 2);
  EXPECT_EQ(o.ChartNum(2), 1);
  EXPECT_FLOAT_EQ(o.Origin(1), 0.5f);
  EXPECT_FLOAT_EQ(o.Length(2), 0.7f);
  EXPECT_EQ(o.TextJustify(), 2);
  EXPECT_TRUE(o.TextBottomUp());
  EXPECT_EQ(o.TextLines(), 12);
  EXPECT_EQ(o.HorzBlocks(), 3);
  EXPECT_FLOAT_EQ(o.YRatio(), 1.5f);
  EXPECT_EQ(o.PL_Columns(3), 3);
  EXPECT_EQ(o.PL_Columns(4), 0);
  EXPECT_EQ(o.Rulerships(), 4);
  EXPECT_FLOAT_EQ(o.Modulus(), 45.0f);
  EXPECT_FLOAT_EQ(o.Orb(), 7.5f);
  EXPECT_FLOAT_EQ(o.FontSize(), 10.0f);
  EXPECT_TRUE(o.Weighted());
  EXPECT_FALSE(o.TitleOn());
  EXPECT_EQ(o.UserCaption(), "Caption");
  EXPECT_TRUE(o.AnchorBottom());
}

TEST_F(PageFileTest, VersionTwoConvertsWithNothingLost) {
  RecordWriter names;
  // The blanks around the name must be gone after conversion, since WheelFile is expected to be
  // plain "uni2".
  names.FixedText("  uni2  ", 8);
  names.FixedText("logo.bmp", 12);
  names.FixedText("natal", 8);
  names.FixedText("helio", 8);
  // Two more 8-byte slots, left empty, bring the names to 8 + 12 + 4 x 8 + 8 = 60 bytes.
  names.Zeros(16);
  names.FixedText("major", 8);
  std::string object = CommonPart(names.Take());
  object += std::string(1, '\x01') + std::string(7, '\0');  // anchor byte and the rest of the option field
  ASSERT_EQ(object.size(), 212u);
  const std::string path = WriteFile("old2.pag", Header(2, 2) + FormatRecord(1) + object);

  auto page = ReadPageFile(path, -1, true);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ReadVersion(), 2);
  EXPECT_EQ(page->Description(), "Test page");
  EXPECT_EQ(page->ChartPlacementDesc(12), "Place 12");
  auto o = page->GetFormat(1)->Object(1);
  ExpectCommonFields(*o);
  EXPECT_EQ(o->WheelFile(), "uni2");
  EXPECT_EQ(o->GenericFile(), "logo.bmp");
  EXPECT_EQ(o->PointsFile(1), "natal");
  EXPECT_EQ(o->PointsFile(2), "helio");
  EXPECT_EQ(o->AspectsFile(), "major");
  EXPECT_EQ(o->Zodiac(), 0);

  // Written as version 4 and read again, the layout is the same.
  const std::string out = home() + "new.pag";
  ASSERT_TRUE(WritePageFile(out, *page));
  auto again = ReadPageFile(out, -1, true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ReadVersion(), 4);
  // The pages differ in ReadVersion, 2 against 4, and still compare equal because IsEqual leaves
  // the version out.
  EXPECT_TRUE(page->IsEqual(again.get()));
}

TEST_F(PageFileTest, VersionThreeConvertsWithFullLengthNames) {
  std::string object = CommonPart(std::string(60, '\0'));
  object += std::string(1, '\x01') + std::string(15, '\0');
  RecordWriter tail;
  tail.I16(1);    // zodiac
  tail.I16(2);    // line colour at the start of the older reserved area
  // 204 + 16 + 2 + 2 + 236 = 460, so the wheel name starts at byte 460 and the generic name at
  // 540.
  tail.Zeros(236);
  // Both names fill their fields to the last byte and leave no room for an end marker, so reading
  // has to stop at the field width.
  const std::string wheel(80, 'w');
  const std::string generic(255, 'g');
  tail.FixedText(wheel, 80);
  tail.FixedText(generic, 255);
  for (const char* p : {"p1", "p2", "p3", "p4"}) tail.FixedText(p, 80);
  tail.FixedText("asp", 80);
  object += tail.Take();
  ASSERT_EQ(object.size(), 1195u);
  const std::string path = WriteFile("old3.pag", Header(3, 2) + FormatRecord(1) + object);

  auto page = ReadPageFile(path, -1, true);
  ASSERT_NE(page, nullptr);
  auto o = page->GetFormat(1)->Object(1);
  ExpectCommonFields(*o);
  EXPECT_EQ(o->Zodiac(), 1);
  EXPECT_EQ(o->ForceLineColor(), 2);
  EXPECT_EQ(o->WheelFile(), wheel);
  EXPECT_EQ(o->GenericFile(), generic);
  EXPECT_EQ(o->PointsFile(2), "p2");
  // The older record has four chart slots and four points names; the fifth of each must come out
  // as 0 and as an empty text.
  EXPECT_EQ(o->ChartNum(5), 0);
  EXPECT_TRUE(o->PointsFile(5).empty());
  EXPECT_EQ(o->AspectsFile(), "asp");

  const std::string out = home() + "new3.pag";
  ASSERT_TRUE(WritePageFile(out, *page));
  auto again = ReadPageFile(out, -1, true);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(page->IsEqual(again.get()));
}

TEST_F(PageFileTest, FormatSelectionAndEmptyFile) {
  PageClass page;
  page.InitNewPage();
  for (int f = 1; f <= 3; ++f) {
    // InitNewPage has already made format 1, so only formats 2 and 3 are added. Format f gets f
    // objects and a width of 600 + 100f pixels, which makes each one recognisable after reading.
    auto format = f == 1 ? page.GetFormat(1) : std::make_shared<PageFormat>();
    format->InitNewFormat();
    format->SetXPixels(static_cast<std::int16_t>(600 + 100 * f));
    for (int i = 0; i < f; ++i) format->AddObject(std::make_shared<PageObject>());
    if (f > 1) page.AddFormat(format);
  }
  const std::string path = home() + "three.pag";
  ASSERT_TRUE(WritePageFile(path, page));

  auto second = ReadPageFile(path, 2, true);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->NumFormats(), 3);
  // The count comes from the format record and stays 1 although the object was skipped, so its
  // slot is null. Users of a partly read layout have to test the pointer, not the count.
  EXPECT_EQ(second->GetFormat(1)->NumObjects(), 1);
  EXPECT_EQ(second->GetFormat(1)->Object(1), nullptr);
  EXPECT_NE(second->GetFormat(2)->Object(2), nullptr);
  // The right width here shows that the reader passed over the skipped object record of format 1
  // by its full length and still found the later format records.
  EXPECT_EQ(second->GetFormat(3)->XPixels(), 900);
  auto header_only = ReadPageFile(path, 0, true);
  EXPECT_EQ(header_only->GetFormat(3)->Object(1), nullptr);

  // A layout whose objects were skipped cannot be written, and the file already there survives.
  EXPECT_FALSE(WritePageFile(path, *header_only));
  auto still = ReadPageFile(path, -1, true);
  ASSERT_NE(still, nullptr);
  EXPECT_TRUE(still->IsEqual(&page));

  // A header with nothing after it is a valid layout without formats, unlike a file that ends
  // inside the records it announces.
  const std::string bare = WriteFile("bare.pag", Header(4, 1));
  auto none = ReadPageFile(bare, -1, true);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->NumFormats(), 0);
  EXPECT_EQ(PageFileChartCount(home() + "missing.pag"), 1);
}

TEST_F(PageFileTest, DamagedFilesAreRefusedWhole) {
  EXPECT_EQ(ReadPageFile(WriteFile("v5.pag", Header(5, 1)), -1, false), nullptr);
  // The format record announces two objects and only one record of 1605 bytes follows; the whole
  // one must not be handed out alone.
  const std::string short_objects = WriteFile("cut.pag", Header(4, 1) + FormatRecord(2) + std::string(1605, '\0'));
  EXPECT_EQ(ReadPageFile(short_objects, -1, false), nullptr);

  std::string six_charts(1605, '\0');
  // These are the low bytes of the class id and of the chart count. Six charts is one above the
  // limit of 5, and one such object must fail the whole file.
  six_charts[0] = 2;
  six_charts[2] = 6;
  EXPECT_EQ(ReadPageFile(WriteFile("six.pag", Header(4, 1) + FormatRecord(1) + six_charts), -1, false), nullptr);

  ReadPageFile(WriteFile("v7.pag", Header(7, 1)), -1, true);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Open Error");
}

TEST_F(PageFileTest, ObjectTextsEndAtTheirMarker) {
  std::string record = ObjectToRecord(PageObject());
  std::string with_marker = "abc";
  // The zero is appended as a character because a zero inside a plain literal would end the text
  // there and drop "zzz".
  with_marker += '\0';
  with_marker += "zzz";
  // In the version-4 record too, the wheel name sits at byte 460 and the generic name at 540.
  // Seven bytes replace seven, so the record keeps its length.
  record.replace(460, with_marker.size(), with_marker);
  record[540] = '\0';
  PageObject o;
  ASSERT_TRUE(RecordToObject(record, o));
  EXPECT_EQ(o.WheelFile(), "abc");
  EXPECT_TRUE(o.GenericFile().empty());
}

}  // namespace
}  // namespace hy
