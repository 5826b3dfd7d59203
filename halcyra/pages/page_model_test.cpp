// Rectangles, object types, page objects and layouts: the geometry and bookkeeping that every
// later page drawing relies on.
#include <gtest/gtest.h>

#include "halcyra/pages/int_table.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/rect_class.h"

namespace hy {
namespace {

// Right and bottom are left plus width and top plus height, so 10 + 100 gives 110, and Contains
// counts a point on those edges as inside.
TEST(RectClassTest, GeometryEdgesAndShapes) {
  RectClass r;
  r.InitTo(10, 20, 100, 50);
  EXPECT_EQ(r.Right(), 110);
  EXPECT_EQ(r.Bottom(), 70);
  EXPECT_EQ(r.CenterX(), 60);
  EXPECT_EQ(r.CenterY(), 45);
  EXPECT_EQ(r.CircleRadius(), 25);
  EXPECT_EQ(r.ToString(), "(10,20)-(110,70)");
  EXPECT_TRUE(r.Contains(110, 70));
  // Halves are cut toward zero, so -5 / 2 gives -2 and not -3. The radius is half the shorter
  // side: 7 / 2 = 3.
  EXPECT_EQ(RectClass(0, 0, -5, 1).CenterX(), -2);
  EXPECT_EQ(RectClass(0, 0, 7, 9).CircleRadius(), 3);
  RectClass g(0, 0, 15, 30);
  // Shrinking by 10 takes 20 off each dimension. The width, 15 - 20 = -5, stops at 1, while the
  // height goes from 30 to 10.
  g.GrowBy(-10);
  EXPECT_EQ(g, RectClass(10, 10, 1, 10));
  EXPECT_TRUE(RectClass(0, 0, 0, 5).IsEmpty());
  EXPECT_TRUE(RectClass(0, 0, 5, -1).IsEmpty());

  // Shape 1 is hit strictly inside the circle: the centre is (50,50), so a point exactly 50 away
  // misses.
  const RectClass box(0, 0, 100, 100);
  EXPECT_FALSE(box.HitTestShape(1, 100, 50));  // on the circle's edge
  EXPECT_FALSE(box.HitTestShape(1, 0, 0));
  EXPECT_TRUE(box.HitTestShape(1, 50, 50));
  // Shape 2 is the lower-left triangle with its diagonal: (50,50) lies on it and hits, (100,0)
  // lies above it. Shape 5 is not hit even at the centre.
  EXPECT_TRUE(box.HitTestShape(2, 0, 100));
  EXPECT_TRUE(box.HitTestShape(2, 50, 50));
  EXPECT_FALSE(box.HitTestShape(2, 100, 0));
  EXPECT_FALSE(box.HitTestShape(5, 50, 50));

  // Unit 1 has 15 units to a pixel, so 1500 x 750 becomes 100 x 50. Unit 3 must leave the
  // rectangle as it is.
  RectClass t(0, 0, 1500, 750);
  t.ConvertToPixels(1);
  EXPECT_EQ(t, RectClass(0, 0, 100, 50));
  t.ConvertToPixels(3);
  EXPECT_EQ(t, RectClass(0, 0, 100, 50));
}

TEST(PageObjectTypesTest, TableAsBuilt) {
  ResetPageObjectTypes();
  const PageObjectClasses& types = PageObjectTypes();
  ASSERT_EQ(types.Count(), 91);
  for (int i = 1; i <= 91; ++i) {
    ASSERT_NE(types.Class(i), nullptr);
    EXPECT_EQ(types.Class(i)->ClassID(), i);
    EXPECT_NE(types.Class(i)->Abbreviation(), "Unknown") << i;
  }
  EXPECT_EQ(types.Class(1)->FullName(), "User Caption Line");
  EXPECT_EQ(types.Class(92), nullptr);
  // Each order is the row's place plus its group's base: class 80 has place 5 in a group at 100.
  // Class 13 has an empty group and keeps its place 0.
  const std::pair<int, int> orders[] = {{9, 1}, {73, 1}, {2, 101}, {80, 105}, {55, 106},
                                        {6, 200}, {7, 200}, {8, 200}, {13, 0}, {91, 700}};
  for (auto [id, order] : orders) EXPECT_EQ(types.Class(id)->Order(), order) << "class " << id;
  EXPECT_TRUE(types.Class(2)->OCUFlag(0x18));
  EXPECT_TRUE(types.Class(2)->OCUFlag(0x20));
  EXPECT_FALSE(types.Class(3)->OCUFlag(0x20));
  const std::vector<int> with_files = {2, 3, 4, 5, 19, 20, 22, 36, 39, 40, 41, 42, 63, 64, 65, 66, 67, 68, 69, 70, 80};
  for (int i = 1; i <= 91; ++i) {
    EXPECT_TRUE(types.Class(i)->OCUFlag(0));
    EXPECT_FALSE(types.Class(i)->ContainsAnyOCUFlag(0));
    const bool expected = std::find(with_files.begin(), with_files.end(), i) != with_files.end();
    EXPECT_EQ(types.Class(i)->ContainsAnyOCUFlag(kOcuAnyDataFile), expected) << "class " << i;
  }
  // Text lines are divided among the blocks, rounded up, and the fixed lines added: class 91 has
  // 150 / 4 = 37.5, so 38 + 1 = 39. Class 34 has no text lines and keeps its 4 fixed ones.
  const std::pair<int, int> block_lines[] = {{45, 21}, {35, 22}, {91, 39}, {34, 4}, {9, 9}};
  for (auto [id, lines] : block_lines) EXPECT_EQ(types.Class(id)->DefaultBlockLines(), lines) << "class " << id;
  EXPECT_FLOAT_EQ(types.Class(26)->DefaultYRatio(), 1.25f);
  EXPECT_FLOAT_EQ(types.Class(27)->DefaultYRatio(), 12.0f / 14.0f);
  EXPECT_FLOAT_EQ(types.Class(31)->DefaultYRatio(), 1.0f);
  EXPECT_NEAR(types.Class(84)->DefaultYRatio(), 1.378416, 1e-5);

  RectClass area(10, 20, 200, 100);
  // The area is flatter than the square wheel, so the width drops to 100 and the rest is split
  // evenly: 10 + (200 - 100) / 2 = 60.
  EXPECT_EQ(types.Class(2)->GetObjectRect(area, nullptr, true), RectClass(60, 20, 100, 100));
  EXPECT_EQ(types.Class(2)->GetObjectRect(area, nullptr, false), area);
  EXPECT_EQ(types.Class(45)->GetObjectRect(RectClass(0, 0, 1000, 1000), nullptr, true), RectClass(0, 139, 1000, 722));
}

TEST(PageObjectTest, DefaultsEqualityAndGeometry) {
  PageObject o;
  EXPECT_EQ(o.NumCharts(), 1);
  EXPECT_EQ(o.ChartNum(1), 1);
  EXPECT_EQ(o.FrameType(), 1);
  EXPECT_FLOAT_EQ(o.Modulus(), 90);
  EXPECT_FLOAT_EQ(o.Orb(), 5);
  EXPECT_FLOAT_EQ(o.FontSize(), 9);
  EXPECT_TRUE(o.TitleOn());
  PageObject p = o.Clone();
  EXPECT_TRUE(o.IsEqual(p));
  p.SetPointsFile(5, "x");
  EXPECT_FALSE(o.IsEqual(p));

  o.SetLength(1, 0.55f);
  o.SetLength(2, 0.55f);
  EXPECT_TRUE(o.IsSmallWheel());
  o.SetNumCharts(2);
  o.SetLength(1, 0.3f);
  o.SetLength(2, 0.3f);
  EXPECT_FALSE(o.IsSmallWheel());

  PageObject f;
  // On x, 0.8 + 0.5 passes 1, so the origin slides back to 0.5. On y, the length is cut to 1 and
  // the origin raised to 0.
  f.SetOrigin(1, 0.8f);
  f.SetOrigin(2, -0.1f);
  f.SetLength(1, 0.5f);
  f.SetLength(2, 1.2f);
  f.ForceInsideFrame();
  EXPECT_FLOAT_EQ(f.Origin(1), 0.5f);
  EXPECT_FLOAT_EQ(f.Origin(2), 0.0f);
  EXPECT_FLOAT_EQ(f.Length(2), 1.0f);

  PageObject lines;
  lines.SetObjectClassID(9);  // no fixed lines
  lines.SetTextLines(10);
  lines.SetHorzBlocks(3);
  EXPECT_EQ(lines.BlockLines(), 4);
  lines.SetTextLines(9);
  EXPECT_EQ(lines.BlockLines(), 3);
  lines.SetHorzBlocks(0);
  EXPECT_EQ(lines.BlockLines(), 9);

  PageObject wheel;
  wheel.SetObjectClassID(2);
  // A wheel's origin is its centre, here (20,50). The diameter is the smaller of 80 and 40, so it
  // spans 0 to 40 on x. With the centre at x = 10 the left edge would be -10, and the wheel is
  // pushed back to 0.
  wheel.SetOrigin(1, 0.1f);
  wheel.SetOrigin(2, 0.5f);
  wheel.SetLength(1, 0.4f);
  wheel.SetLength(2, 0.4f);
  EXPECT_EQ(wheel.FitObjectOnPage(RectClass(0, 0, 200, 100)), RectClass(0, 30, 40, 40));
  wheel.SetOrigin(1, 0.05f);
  EXPECT_EQ(wheel.FitObjectOnPage(RectClass(0, 0, 200, 100)), RectClass(0, 30, 40, 40));

  PageObject r;
  r.SetOrigin(1, 0.25f);
  r.SetOrigin(2, 0.5f);
  r.SetLength(1, 0.5f);
  r.SetLength(2, 0.25f);
  EXPECT_EQ(r.GetRect(10, 20, 100, 200), RectClass(35, 120, 50, 50));
}

std::shared_ptr<PageObject> Named(const std::string& caption) {
  auto o = std::make_shared<PageObject>();
  o->SetUserCaption(caption);
  return o;
}

// Joins the captions in drawing order. Each entry up to the count must be filled, since an empty
// one comes back as nullptr.
std::string Order(const PageFormat& f) {
  std::string s;
  for (int i = 1; i <= f.NumObjects(); ++i) s += f.Object(i)->UserCaption();
  return s;
}

TEST(PageLayoutTest, CountsMovesAndNewPages) {
  PageClass page;
  page.AddFormat(std::make_shared<PageFormat>());
  page.AddFormat(std::make_shared<PageFormat>());
  EXPECT_EQ(page.Capacity(), 6);
  page.SetNumFormats(7, true);
  EXPECT_EQ(page.NumFormats(), 7);
  EXPECT_EQ(page.Capacity(), 12);
  // Lowering the count keeps the storage but empties the entries above it, so GetFormat(4) no
  // longer finds the old format.
  page.SetNumFormats(3, false);
  EXPECT_EQ(page.Capacity(), 12);
  EXPECT_EQ(page.GetFormat(4), nullptr);

  PageFormat empty;
  empty.SetNumObjects(4, false);
  EXPECT_EQ(empty.NumObjects(), 4);
  EXPECT_EQ(empty.Object(1), nullptr);

  PageClass one;
  one.InitNewPage();
  // Deleting the sole format still leaves the page with one, at 800 x 600. A format, by contrast,
  // may lose its last object, as below.
  one.DeleteFormat(1);
  EXPECT_EQ(one.NumFormats(), 1);
  EXPECT_EQ(one.GetFormat(1)->XPixels(), 800);
  EXPECT_EQ(one.GetFormat(1)->YPixels(), 600);
  EXPECT_FLOAT_EQ(one.GetFormat(1)->Margin(2, 2), 0.01f);
  EXPECT_EQ(one.ChartPlacementDesc(12), "Chart 12");
  EXPECT_TRUE(one.RightNumCharts(0));
  EXPECT_TRUE(one.RightNumCharts(-1));

  PageFormat f;
  for (const char* c : {"A", "B", "C", "D", "E"}) f.AddObject(Named(c));
  // The object is taken out and put in at the target position, so E goes to 2 and B, C and D each
  // move back by one.
  f.MoveObject(5, 2);
  EXPECT_EQ(Order(f), "AEBCD");
  PageFormat g;
  for (const char* c : {"A", "B", "C", "D", "E"}) g.AddObject(Named(c));
  g.MoveObject(2, 5);
  EXPECT_EQ(Order(g), "ACDEB");
  PageFormat single;
  single.AddObject(Named("A"));
  single.DeleteObject(1);
  EXPECT_EQ(single.NumObjects(), 0);

  // The title is neither cloned nor compared: the copy's is empty, yet the two pages count as
  // equal.
  one.SetTitle("A title");
  auto copy = one.Clone();
  EXPECT_TRUE(one.IsEqual(copy.get()));
  EXPECT_TRUE(copy->Title().empty());
}

TEST(PageLayoutTest, FrameSizeAndValidation) {
  PageFormat f;
  f.InitNewFormat();
  PageObject o;
  o.SetFrameType(2);
  EXPECT_EQ(f.GetFrameSize(&o, nullptr, RectClass(0, 0, 1568, 1176), false), 8);

  auto caption = std::make_shared<PageObject>();
  // The format shares this object, so what ValidatePage clears shows through the caption pointer.
  // A block count of 0 is raised to 1.
  caption->SetObjectClassID(1);  // takes no files
  caption->SetPointsFile(1, "natal");
  caption->SetAspectsFile("major");
  caption->SetGenericFile("logo.bmp");
  caption->SetHorzBlocks(0);
  f.AddObject(caption);
  f.ValidatePage();
  EXPECT_TRUE(PageValid());
  EXPECT_TRUE(caption->PointsFile(1).empty());
  EXPECT_TRUE(caption->AspectsFile().empty());
  EXPECT_TRUE(caption->GenericFile().empty());
  EXPECT_EQ(caption->HorzBlocks(), 1);
}

TEST(IntTableTest, ListOperations) {
  IntTable t;
  EXPECT_EQ(t.Lookup(3), 0);
  for (int v : {5, 7, 5}) t.Append(static_cast<std::int16_t>(v));
  EXPECT_EQ(t.Lookup(5), 1);
  IntTable u = t;
  u.DeleteValue(5, false);
  EXPECT_EQ(u.Count(), 2);
  EXPECT_EQ(u.Value(1), 7);
  EXPECT_EQ(u.Value(2), 5);
  t.DeleteValue(5, true);
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.Value(1), 7);

  IntTable s;
  for (int v : {1, 2, 3}) s.Append(static_cast<std::int16_t>(v));
  // Position 4 is one past the last value, so this appends. After the insert at 1 the storage
  // holds 8, 1, 2, 3, 9, and cutting the count to 2 leaves position 4 readable as 3.
  s.Insert(4, 9);
  EXPECT_EQ(s.Value(4), 9);
  s.Insert(1, 8);
  EXPECT_EQ(s.Value(1), 8);
  EXPECT_EQ(s.Value(2), 1);
  s.SetCount(2);
  EXPECT_EQ(s.Value(4), 3);  // stale value, still in storage
  IntTable a;
  a.SetAllocation(0);
  EXPECT_EQ(a.Capacity(), 1);
}

TEST(IntTableTest, AFullTableRefusesAValueAndKeepsItsOwn) {
  IntTable t;
  // The count is 16-bit and ends at 32767, so this leaves room for exactly one more value.
  t.SetCount(32766);
  ASSERT_TRUE(t.Append(11));
  EXPECT_EQ(t.Count(), 32767);
  // The 32768th value has no place: the last value stays, neither Append nor Insert overwrites it.
  EXPECT_FALSE(t.Append(22));
  EXPECT_FALSE(t.Insert(1, 33));
  EXPECT_FALSE(t.Insert(40000, 44));
  EXPECT_EQ(t.Count(), 32767);
  EXPECT_EQ(t.Value(32767), 11);
  EXPECT_EQ(t.Value(1), 0);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

TEST(PageLayoutTest, SummaryAndReferences) {
  ResetPageObjectTypes();
  PageClass page;
  page.InitNewPage();
  page.SetListAbbreviation("Uni");
  page.SetDescription("One wheel");
  auto wheel = std::make_shared<PageObject>();
  wheel->InitFromType(*PageObjectTypes().Class(2));
  wheel->SetWheelFile("modern");
  wheel->SetAspectsFile("major");
  wheel->SetPointsFile(1, "natal");
  auto dignities = std::make_shared<PageObject>();
  dignities->InitFromType(*PageObjectTypes().Class(36));  // takes a dignity scheme (.alm)
  dignities->SetGenericFile("lilly");
  page.GetFormat(1)->AddObject(wheel);
  page.GetFormat(1)->AddObject(dignities);
  std::int16_t count = 0;
  std::vector<std::string> files;
  page.PageReferences(count, files);
  page.PageReferences(count, files);  // nothing twice
  // The stored names carry no extension; the list adds one. The wheel's files come as wheel,
  // aspects, points, before those of the next object.
  EXPECT_EQ(files, (std::vector<std::string>{"modern.wh1", "major.asp", "natal.pts", "lilly.alm"}));
  const std::string summary = page.PageSummary("/pages/uni.pag");
  EXPECT_EQ(summary.substr(0, summary.find("\r\n")), "File   : /pages/uni.pag");
  EXPECT_NE(summary.find("Abbr   : Uni - Desc : One wheel\r\n"), std::string::npos);
  EXPECT_NE(summary.find("Charts : 1 -  Chart 1\r\n"), std::string::npos);
  EXPECT_NE(summary.find("  Pixels : 800x600  LogPixs=96  Printer=False\r\n"), std::string::npos);
  EXPECT_NE(summary.find("    Objects : 2 -   Wheel, Dignitie"), std::string::npos);
  EXPECT_NE(summary.find("\r\nFile: lilly.alm"), std::string::npos);
}

}  // namespace
}  // namespace hy
