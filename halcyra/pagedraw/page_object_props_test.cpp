// The page object under the mouse, and edited object properties written back into the page file:
// only the edited object changes, a change to one of the program's own pages goes to the user's
// copy, and a layout changed since it was drawn is refused with nothing written.
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "halcyra/pagedraw/page_object_props.h"
#include "halcyra/pagedraw/pagedraw_test_fixture.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"

namespace hy {
namespace {

int TypeWithShape(int shape) {
  for (int id = 1; id <= PageObjectTypes().Count(); ++id) {
    const PageObjectClass* t = PageObjectTypes().Class(id);
    if (t && t->Shape() == shape) return id;
  }
  return 0;
}

DrawnObject Box(int type, int left, int top, int right, int bottom) {
  DrawnObject o;
  o.ObjectClassID = static_cast<std::int16_t>(type);
  o.Left = left;
  o.Top = top;
  o.Right = right;
  o.Bottom = bottom;
  return o;
}

using PageObjectPropsTest = test::PageDrawTest;

TEST_F(PageObjectPropsTest, HitTestFindsTheTopmostObjectByItsShape) {
  const int wheel = TypeWithShape(1), half = TypeWithShape(2), box = TypeWithShape(0);
  ASSERT_GT(wheel, 0);
  ASSERT_GT(half, 0);
  ASSERT_GT(box, 0);
  DisplayedPageSlot& page = *DisplayedPage(4);
  page.PageObjectList.Records = {Box(box, 0, 0, 400, 400), Box(wheel, 100, 100, 300, 300), Box(half, 500, 0, 600, 100)};
  std::string name;
  struct Case {
    float x, y;
    int expected;
  };
  const Case cases[] = {
      {200, 200, 2},  // the wheel's centre: the wheel, drawn over the box
      {105, 105, 1},  // the wheel's corner is not the wheel: the box below
      {510, 5, 0},    // (left + 10, top + 5) above the half grid's diagonal
      {505, 10, 3},   // (left + 5, top + 10) below it
      {507, 7, 3},    // on it
      {700, 700, 0},  // nothing there
  };
  for (const Case& c : cases) EXPECT_EQ(HitTestPageObject(4, c.x, c.y, name), c.expected) << c.x << "," << c.y;
  HitTestPageObject(4, 200, 200, name);
  EXPECT_EQ(name, PageObjectTypes().Class(wheel)->FullName());
  EXPECT_EQ(HitTestPageObject(0, 200, 200, name), 0);
  EXPECT_EQ(HitTestPageObject(18, 200, 200, name), 0);
  // A type that cannot be selected is never found, even on top.
  if (const int hidden = TypeWithShape(-1)) {
    page.PageObjectList.Records.push_back(Box(hidden, 0, 0, 400, 400));
    EXPECT_EQ(HitTestPageObject(4, 50, 50, name), 1);
  }
}

TEST_F(PageObjectPropsTest, EditedPropertiesAreWrittenBackIntoTheUsersPageOnly) {
  CastTwoCharts();
  const std::string mine = FolderPath(kFolderPages) + "mine.pag";
  ASSERT_TRUE(QFile::copy(QString::fromStdString(FolderPath(kFolderProgram) + "uni.pag"), QString::fromStdString(mine)));
  QImage image(1000, 750, QImage::Format_RGB32);
  std::string sizes;
  bool redraw = false, failed = true;
  RenderChartPage(kOutputScreen, &image, 3, mine, sizes, 0, {-1}, redraw, true, failed);
  ASSERT_FALSE(failed);
  const DisplayedPageSlot& page = *DisplayedPage(3);
  int wheel = 0;
  for (std::size_t k = 0; k < page.PageObjectList.Records.size(); ++k)
    if (PageObjectTypes().Class(page.PageObjectList.Records[k].ObjectClassID) &&
        PageObjectTypes().Class(page.PageObjectList.Records[k].ObjectClassID)->ObjectType() == 1)
      wheel = static_cast<int>(k) + 1;
  ASSERT_GT(wheel, 0);
  const auto before = ReadPageFile(mine, -1, false);
  ASSERT_TRUE(before);
  const int format = page.PageObjectList.FormatIndex;

  DrawnObject edited = page.PageObjectList.Records[static_cast<std::size_t>(wheel - 1)];
  edited.WheelFile = "  unixtra ";
  edited.GenericFile = "standard";
  edited.PointsFile[0] = "plan&ch";
  edited.FrameType = 2;
  edited.Left = 0;  // the drawn rectangle is not the dialog's to change
  std::string error;
  ASSERT_TRUE(SavePageObjectEdit(3, wheel, edited, error)) << error;
  EXPECT_EQ(page.PageObjectList.Records[static_cast<std::size_t>(wheel - 1)].WheelFile, "unixtra");
  EXPECT_NE(page.PageObjectList.Records[static_cast<std::size_t>(wheel - 1)].Left, 0);
  const auto after = ReadPageFile(mine, -1, false);
  ASSERT_TRUE(after);
  const PageFormat& f_before = *before->GetFormat(format);
  const PageFormat& f_after = *after->GetFormat(format);
  ASSERT_EQ(f_before.NumObjects(), f_after.NumObjects());
  for (int k = 1; k <= f_after.NumObjects(); ++k) {
    if (k == wheel) continue;
    EXPECT_EQ(ObjectToRecord(*f_before.Object(k)), ObjectToRecord(*f_after.Object(k))) << "object " << k;
  }
  const PageObject& o = *f_after.Object(wheel);
  EXPECT_EQ(o.WheelFile(), "unixtra");
  EXPECT_EQ(o.GenericFile(), "standard");
  EXPECT_EQ(o.PointsFile(1), "plan&ch");
  EXPECT_EQ(o.FrameType(), 2);
  EXPECT_EQ(o.Rulerships(), f_before.Object(wheel)->Rulerships());
  EXPECT_EQ(o.ObjectClassID(), f_before.Object(wheel)->ObjectClassID());

  // Drawn again, the page's wheel is the new design with its extra ring.
  ClearDrawnWheels();
  RenderChartPage(kOutputScreen, &image, 3, mine, sizes, 0, {-1}, redraw, false, failed);
  ASSERT_FALSE(failed);
  ASSERT_EQ(DrawnWheels().size(), 1u);
  EXPECT_FALSE(DrawnWheels().back().ExtraRingNames.empty());

  // A layout changed since it was drawn (its wheel gone) is not written over.
  {
    auto changed = ReadPageFile(mine, -1, false);
    changed->GetFormat(format)->DeleteObject(wheel);
    ASSERT_TRUE(WritePageFile(mine, *changed));
  }
  const auto kept = ReadWholeFile(mine);
  edited.WheelFile = "uni2";
  EXPECT_FALSE(SavePageObjectEdit(3, wheel, edited, error));
  EXPECT_NE(error.find("changed since"), std::string::npos) << error;
  EXPECT_EQ(ReadWholeFile(mine), kept);
  EXPECT_EQ(page.PageObjectList.Records[static_cast<std::size_t>(wheel - 1)].WheelFile, "unixtra");

  // The program's own page stays as shipped, however its path reaches the program's folder: the
  // change goes to the user's copy of the same name, which the page entry names from then on.
  std::string program = FolderPath(kFolderProgram);
  program.pop_back();
  const std::string folder_name = program.substr(program.find_last_of('/') + 1);
  const std::string shipped = FolderPath(kFolderProgram) + "uni.pag";
  const std::string shipped_by_dots = FolderPath(kFolderProgram) + "../" + folder_name + "/uni.pag";
  const std::string own_copy = FolderPath(kFolderPages) + "uni.pag";
  const auto shipped_bytes = ReadWholeFile(shipped);
  for (const std::string& path : {shipped_by_dots, shipped}) {
    SCOPED_TRACE(path);
    QFile::remove(QString::fromStdString(own_copy));
    RenderChartPage(kOutputScreen, &image, 3, path, sizes, 0, {-1}, redraw, true, failed);
    ASSERT_FALSE(failed);
    edited = page.PageObjectList.Records[static_cast<std::size_t>(wheel - 1)];
    edited.WheelFile = "unixtra";
    std::string saved_to;
    ASSERT_TRUE(SavePageObjectEdit(3, wheel, edited, error, &saved_to)) << error;
    EXPECT_EQ(saved_to, own_copy);
    EXPECT_EQ(page.PageObjectList.PageFile, own_copy);
    EXPECT_EQ(ReadWholeFile(shipped), shipped_bytes);
    const auto copy = ReadPageFile(own_copy, -1, false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFormat(format)->Object(wheel)->WheelFile(), "unixtra");
  }
}

}  // namespace
}  // namespace hy
