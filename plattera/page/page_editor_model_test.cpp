// The page-layout editor's model: object definitions read from objects.dfn, new objects and page
// sizes with their sizes, the property catalogue, mouse moves and resizes, file names of file
// properties, the XML export, and open and save with damaged or unwritable files.
#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <QImage>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/mouse_edit.h"
#include "plattera/page/page_sizes.h"
#include "plattera/page/property_catalog.h"
#include "plattera/page/property_files.h"
#include "plattera/page/xml_export.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

class PageEditorModelTest : public test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ResetEditor();
    WriteObjectDefinitionFiles();
    ReadListColumnTables();
  }
  void TearDown() override {
    ResetEditor();
    PointColumns().clear();
    AspectColumns().clear();
    PagesTest::TearDown();
  }
  // A page with one 800 x 600 size and no margins, shown in the editor.
  std::shared_ptr<PageFormat> NewEditorPage() {
    NewPage(800, 600, 96);
    auto f = CurrentFormat();
    f->SetAllMargins(0);
    Editor().Geometry.area = RectClass(0, 0, 800, 600);
    return f;
  }
  // A type of its own at the end of the table.
  PageObjectClass& AddType(float ratio, int shape, int flags) {
    PageObjectClasses& types = PageObjectTypes();
    const int id = types.Count() + 1;
    types.SetCount(id);
    auto t = std::make_shared<PageObjectClass>();
    t->SetClassID(static_cast<std::int16_t>(id));
    t->SetFullName("Test Box");
    t->SetGroup("Tests");
    t->SetDefaultYRatio(ratio);
    t->SetShape(static_cast<std::int16_t>(shape));
    t->SetNumCharts(1);
    t->SetOCUFlags(flags);
    types.SetClass(id, t);
    return *t;
  }
};

TEST_F(PageEditorModelTest, ObjectDefinitionsReadWholeRecordsOnly) {
  const std::string written = FolderPath(kFolderAppDataLocal) + "objects.dfn";
  const std::string bytes = ReadFile(written);
  ASSERT_GE(bytes.size(), 11u * kObjectDefinitionRecordSize);

  // 2,300 bytes: ten whole records and a cut-off eleventh, which is no type.
  WriteFile("cut.dfn", bytes.substr(0, 2300));
  PageObjectClasses cut;
  ASSERT_TRUE(ReadObjectDefinitions(home() + "cut.dfn", cut));
  EXPECT_EQ(cut.Count(), 10);
  const PageObjectClass* tenth = cut.Class(10);
  ASSERT_TRUE(tenth);
  EXPECT_EQ(tenth->ClassID(), 10);
  EXPECT_EQ(tenth->FullName(), PageObjectTypes().Class(10)->FullName());
  EXPECT_EQ(tenth->OCUFlags(), PageObjectTypes().Class(10)->OCUFlags());

  // The whole file gives the program's own types back.
  PageObjectClasses all;
  ASSERT_TRUE(ReadObjectDefinitions(written, all));
  for (int i = 1; i <= all.Count(); ++i) {
    const PageObjectClass& a = *all.Class(i);
    const PageObjectClass& b = *PageObjectTypes().Class(i);
    EXPECT_EQ(a.ObjectType(), b.ObjectType()) << i;
    EXPECT_EQ(a.Group(), b.Group()) << i;
    EXPECT_FLOAT_EQ(a.DefaultYRatio(), b.DefaultYRatio()) << i;
  }
  // Missing, or shorter than one record: false, and the table keeps what it had.
  WriteFile("short.dfn", bytes.substr(0, 100));
  const int count = all.Count();
  EXPECT_FALSE(ReadObjectDefinitions(home() + "missing.dfn", all));
  EXPECT_FALSE(ReadObjectDefinitions(home() + "short.dfn", all));
  EXPECT_EQ(all.Count(), count);
  EXPECT_TRUE(all.Class(1));
}

TEST_F(PageEditorModelTest, NewObjectsAndPageSizesTakeTheirSizes) {
  auto f = NewEditorPage();
  // Ratio 0.5 on 800 x 600: 60 % of the height would be too wide, so 60 % of the width.
  const PageObjectClass& box = AddType(0.5f, 0, 0);
  auto o = CreateInstance(box, f.get(), Editor().Geometry.area);
  EXPECT_FLOAT_EQ(o->Length(1), 0.6f);
  EXPECT_FLOAT_EQ(o->Length(2), 0.4f);
  EXPECT_FLOAT_EQ(o->Origin(1), 0.2f);
  EXPECT_FLOAT_EQ(o->Origin(2), 0.3f);
  // A circle's origin is its centre.
  const PageObjectClass& circle = AddType(1.0f, 1, 0);
  auto c = CreateInstance(circle, f.get(), Editor().Geometry.area);
  EXPECT_FLOAT_EQ(c->Origin(1), 0.5f);
  EXPECT_FLOAT_EQ(c->Origin(2), 0.5f);
  // A type without a ratio gives no shape: the new object keeps its first size instead of dividing by 0.
  const PageObjectClass& flat = AddType(0.0f, 0, 0);
  auto z = CreateInstance(flat, f.get(), Editor().Geometry.area);
  EXPECT_FLOAT_EQ(z->Length(1), PageObject().Length(1));
  EXPECT_TRUE(std::isfinite(z->Origin(1)));

  // A user-defined 800 x 600 page size: 100 pixels an inch, ratio 0.75; the same size again is only chosen.
  PageClass& page = *Editor().CurrentPage;
  f->SetXPixels(1024);
  f->SetYPixels(768);
  f->AddObject(o);
  auto working = f->Clone(true);
  working->SetXPixels(800);
  working->SetYPixels(600);
  EXPECT_EQ(AddPageSize(page, working, true, Editor().Geometry.area), 2);
  EXPECT_EQ(working->LogPixels(), 100);
  EXPECT_FLOAT_EQ(working->YRatio(), 0.75f);
  EXPECT_EQ(PageSizeDescription(*working), "User\t(800x600)");
  auto again = working->Clone(true);
  EXPECT_EQ(AddPageSize(page, again, true, Editor().Geometry.area), 2);
  EXPECT_EQ(page.NumFormats(), 2);
  auto screen = std::make_shared<PageFormat>();
  screen->SetXPixels(1505);
  screen->SetYPixels(100);
  EXPECT_EQ(PageSizeDescription(*screen), "Screen\t(1600x1200)");
}

TEST_F(PageEditorModelTest, TextObjectsWithoutDefaultLinesKeepTheirSize) {
  auto f = NewEditorPage();
  PageObjectClass& t = AddType(0.5f, 0, 0);
  t.SetDefaultTextLines(3);  // text, but no fixed and... then none at all below
  auto o = CreateInstance(t, f.get(), Editor().Geometry.area);
  int w = 0, h = 0;
  GetTextObjectPixels(*f, *o, w, h, Editor().Geometry.area);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  t.SetDefaultYRatio(0);  // lines but no shape: the present box
  o->SetLength(1, 0.25f);
  o->SetLength(2, 0.5f);
  GetTextObjectPixels(*f, *o, w, h, Editor().Geometry.area);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 300);
}

// A text object whose lines would take more than the page is made to fit it: its anchor and size
// stay inside 0..1, as the object grid demands.
TEST_F(PageEditorModelTest, ANewTextObjectFitsOnThePage) {
  auto f = NewEditorPage();
  PageObjectClass& t = AddType(0.25f, 0, 0);
  t.SetDefaultTextLines(120);
  PageObject probe;
  probe.SetObjectClassID(t.ClassID());
  probe.SetTextLines(120);
  probe.SetYRatio(0.25f);
  int w = 0, h = 0;
  GetTextObjectPixels(*f, probe, w, h, Editor().Geometry.area);
  ASSERT_TRUE(w > f->XPixels() || h > f->YPixels()) << w << " x " << h;  // the text would overflow
  auto o = CreateInstance(t, f.get(), Editor().Geometry.area);
  for (int axis = 1; axis <= 2; ++axis) {
    EXPECT_GT(o->Length(axis), 0.0f) << axis;
    EXPECT_LE(o->Length(axis), 1.0f) << axis;
    EXPECT_GE(o->Origin(axis), 0.0f) << axis;
    EXPECT_LE(o->Origin(axis) + o->Length(axis), 1.0f + 1e-6f) << axis;
  }
  EXPECT_NEAR(o->Length(2) * f->YPixels() / (o->Length(1) * f->XPixels()), static_cast<double>(h) / w, 0.02);
}

TEST_F(PageEditorModelTest, ListColumnDefaultsTakeKnownRowsOnlyAndLeaveTheSortSlot) {
  ASSERT_GE(PointColumns().size(), 10u);
  PageObject o;
  // Rows past the table, zero and negatives name no column.
  WriteFile("local/starlist.dfn", "3\r\n999\r\n0\r\n-4\r\n5\r\nx\r\n");
  LoadListColumnDefaults("starlist.dfn", o);
  EXPECT_EQ(o.PL_Columns(1), PointColumns()[2].ColumnId);
  EXPECT_EQ(o.PL_Columns(2), PointColumns()[4].ColumnId);
  EXPECT_EQ(o.PL_Columns(3), 0);
  // 80 numbers: 63 columns at most, slot 64 stays free for the sort column.
  std::string many;
  for (int i = 0; i < 80; ++i) many += std::to_string(1 + i % static_cast<int>(PointColumns().size())) + "\r\n";
  WriteFile("local/ringlist.dfn", many);
  PageObject p;
  LoadListColumnDefaults("ringlist.dfn", p);
  EXPECT_NE(p.PL_Columns(63), 0);
  EXPECT_EQ(p.PL_Columns(64), 0);
  // Nothing usable: the table's default columns.
  WriteFile("local/astrlist.dfn", "999\r\n");
  PageObject q;
  LoadListColumnDefaults("astrlist.dfn", q);
  EXPECT_NE(q.PL_Columns(1), 0);
}

TEST_F(PageEditorModelTest, PropertyCatalogueRowsAndCommits) {
  auto f = NewEditorPage();
  Editor().CurrentPage->SetNumCharts(3);
  SelectPageObject(0);
  const PropertyRows& t = PropertyTable();
  ASSERT_EQ(t.Rows.size(), 8u);  // List Abbrev, three chart descriptions, four margins
  EXPECT_EQ(t.Rows[1].Name, "Chart1 Desc");
  EXPECT_EQ(t.Rows[4].Name, "MarginLeft");
  std::string text = "0.05";
  EXPECT_TRUE(CommitPropertyEdit(0, text, 5));
  EXPECT_FLOAT_EQ(f->NewMargin(1), 0.05f);
  text = "0.5";
  EXPECT_TRUE(CommitPropertyEdit(0, text, 5));
  EXPECT_EQ(text, "0.4");
  EXPECT_FLOAT_EQ(f->NewMargin(1), 0.4f);
  text = "0.4";
  EXPECT_FALSE(CommitPropertyEdit(0, text, 5));  // unchanged
  text = "0.1";
  EXPECT_TRUE(CommitPropertyEdit(0, text, 7));   // MarginTop is the page's top margin
  EXPECT_FLOAT_EQ(f->Margin(2, 1), 0.1f);

  // Object ids read empty and write nothing without a selected object; ids past 36 are nothing.
  int fi = 0, oi = 0;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(GetPropertyById(13, fi, oi, 1)));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(GetPropertyById(37, fi, oi, 1)));
  EXPECT_EQ(GetPropertyKind(37), 0);

  // A wheel lists its Wheel File right after its chart rows; a caption cuts its text at 20.
  auto wheel = CreateInstance(*PageObjectTypes().Class(2), f.get(), Editor().Geometry.area);
  f->AddObject(wheel);
  auto caption = CreateInstance(*PageObjectTypes().Class(1), f.get(), Editor().Geometry.area);
  f->AddObject(caption);
  Editor().SelectedObject = 1;
  GetObjectPropertyInfo(1, 0);
  ASSERT_GE(t.Rows.size(), 6u);
  EXPECT_EQ(t.Rows[4].Name, "Chart 1");
  EXPECT_EQ(t.Rows[5].Name, "Wheel File");
  GetObjectPropertyInfo(2, 0);
  int caption_row = 0;
  for (std::size_t i = 0; i < t.Rows.size(); ++i) {
    if (t.Rows[i].Name == "User Caption") caption_row = static_cast<int>(i + 1);
  }
  ASSERT_GT(caption_row, 0);
  text = "A caption of twenty-five!";
  EXPECT_TRUE(CommitPropertyEdit(0, text, caption_row));
  EXPECT_EQ(caption->UserCaption(), "A caption of twenty-");
}

TEST_F(PageEditorModelTest, MouseMovesAndResizesOnThePreview) {
  auto f = NewEditorPage();
  const PageObjectClass& box = AddType(0.5f, 0, 0);
  auto o = CreateInstance(box, f.get(), Editor().Geometry.area);
  f->AddObject(o);
  PreviewGeometry& g = Editor().Geometry;
  g.page = g.area = RectClass(0, 0, 800, 600);
  g.objects = {o->FitObjectOnPage(g.area)};
  // A one-pixel wobble is a click.
  EXPECT_FALSE(ApplyObjectMove(1, 1, -1));
  // A purely horizontal drag keeps the anchor's Y as stored, and a vertical one its X, even
  // where the pixel position of the anchor is rounded.
  o->SetOrigin(2, 0.3337f);
  g.objects = {o->FitObjectOnPage(g.area)};
  const RectClass before = g.objects[0];
  EXPECT_TRUE(ApplyObjectMove(1, 40, 0));
  EXPECT_FLOAT_EQ(o->Origin(1), (before.Left() + 40) / 800.0f);
  EXPECT_EQ(o->Origin(2), 0.3337f);
  const float x = o->Origin(1);
  o->SetOrigin(1, x + 0.0003f);
  g.objects = {o->FitObjectOnPage(g.area)};
  EXPECT_TRUE(ApplyObjectMove(1, 0, 30));
  EXPECT_EQ(o->Origin(1), x + 0.0003f);
  EXPECT_NE(o->Origin(2), 0.3337f);
  // Handles: left, bottom, right, top for a box; within 3 pixels on both axes.
  g.objects = {o->FitObjectOnPage(g.area)};
  const RectClass fitted = g.objects[0];
  const auto marks = SelectionMarksFor(1);
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(HandleAt(marks, fitted.Right() + 3, fitted.CenterY() - 3), 3);
  EXPECT_EQ(HandleAt(marks, fitted.Right() + 4, fitted.CenterY()), 0);
  // The right handle of a kept-ratio box (ratio 0.5) dragged 40: right edge +40, bottom +20.
  o->SetYRatio(0.5f);
  g.objects = {o->FitObjectOnPage(g.area)};
  const RectClass r = g.objects[0];
  ASSERT_TRUE(ApplyObjectResize(1, 3, 40, 0));
  EXPECT_NEAR(o->Length(1) * 800, r.Width() + 40, 0.5);
  EXPECT_NEAR(o->Length(2) * 600, r.Height() + 20, 0.5);
  // A box dragged to no width keeps its height-to-width ratio instead of dividing by 0.
  g.objects = {o->FitObjectOnPage(g.area)};
  const float ratio = o->YRatio();
  const PageObjectClass& free = AddType(0.5f, 0, kOcuFreeRatio);
  o->SetObjectClassID(free.ClassID());
  const RectClass s = g.objects[0];
  ASSERT_TRUE(ApplyObjectResize(1, 3, -s.Width(), 0));
  EXPECT_FLOAT_EQ(o->YRatio(), ratio);
  EXPECT_TRUE(std::isfinite(o->YRatio()));
}

TEST_F(PageEditorModelTest, FilePropertiesKeepCaseAndFolderDots) {
  SetFolderPath(kFolderPointsColors, home() + "Points & Colors/");
  EXPECT_EQ(PropertyFileName(kKindPointsFile, "/home/j.smith/Natal.PTS"), "/home/j.smith/Natal");
  EXPECT_EQ(PropertyFileName(kKindPointsFile, home() + "Points & Colors/Natal.PTS"), "Natal");
  EXPECT_EQ(PropertyFileName(kKindPointsFile, "/home/j.smith/a.b.pts"), "/home/j.smith/a.b");
  EXPECT_EQ(PropertyFileName(kKindGraphicFile, "/home/j.smith/Logo.PNG"), "/home/j.smith/Logo.PNG");
  EXPECT_EQ(PropertyFileDialogFor(kKindWheelFile, " Wheel File", "", 2).Title, "Select Wheel File");
  EXPECT_EQ(PropertyFileDialogFor(kKindWheelFile, "Wheel File", "", 2).Pattern, "*.wh2");
}

TEST_F(PageEditorModelTest, XmlExportEscapesTextsAndNeedsAPage) {
  // No page at all: nothing to write.
  EXPECT_FALSE(TranslateCurrentPageToXml());
  auto f = NewEditorPage();
  auto caption = CreateInstance(*PageObjectTypes().Class(1), f.get(), Editor().Geometry.area);
  caption->SetUserCaption("Tom & <Jerry>");
  caption->SetOrigin(1, 0.25f);
  caption->SetOrigin(2, 0.5f);
  f->AddObject(caption);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].prompt, "No current file loaded");
  EXPECT_EQ(messages().shown[0].title, "Cannot translate");

  Editor().CurrentPageFile = home() + "Natal.pag";
  EXPECT_EQ(XmlPathFor(Editor().CurrentPageFile), home() + "Natal.xml");
  EXPECT_EQ(XmlPathFor("/p/Page1.PAG"), "/p/Page1.PAG.xml");
  ASSERT_TRUE(TranslateCurrentPageToXml());
  const std::string xml = ReadFile(home() + "Natal.xml");
  EXPECT_NE(xml.find("<UserCaption>Tom &amp; &lt;Jerry&gt;</UserCaption>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Origin1>.25</Origin1>"), std::string::npos);
  EXPECT_NE(xml.find("<Origin2>.5</Origin2>"), std::string::npos);
  EXPECT_NE(xml.find("<NumFormats>1</NumFormats>"), std::string::npos);
  EXPECT_EQ(xml.find("<WheelFile>"), std::string::npos);
  EXPECT_EQ(xml.find("<?xml"), std::string::npos);
  // The root on the first line; every line ends with CR LF; an empty container opens and closes
  // on lines of its own, at its level's indentation.
  EXPECT_EQ(xml.rfind("<HalcyraPageDesign>\r\n", 0), 0u) << xml.substr(0, 40);
  EXPECT_EQ(xml.substr(xml.size() - 22), "</HalcyraPageDesign>\r\n");
  for (std::size_t at = xml.find('\n'); at != std::string::npos; at = xml.find('\n', at + 1))
    ASSERT_EQ(xml[at - 1], '\r') << "a line ends with LF alone at " << at;
  EXPECT_NE(xml.find("\r\n      <Columns>\r\n      </Columns>\r\n"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<Columns/>"), std::string::npos);
  EXPECT_EQ(FormatHashTwoDecimals(1), "1.");
  EXPECT_EQ(FormatHashTwoDecimals(0.255), ".26");
}

// The export killed at any moment leaves the old export or the new one whole, never an empty or
// half-written file.
TEST_F(PageEditorModelTest, XmlExportKilledAtAnyMomentLeavesAWholeFile) {
  auto f = NewEditorPage();
  std::vector<std::shared_ptr<PageObject>> captions;
  for (int i = 0; i < 300; ++i) {
    captions.push_back(CreateInstance(*PageObjectTypes().Class(1), f.get(), Editor().Geometry.area));
    f->AddObject(captions.back());
  }
  auto name_all = [&captions](const std::string& round) {
    for (std::size_t i = 0; i < captions.size(); ++i) captions[i]->SetUserCaption(round + std::to_string(i));
  };
  name_all("first ");
  const std::string first = PageXmlBytes(*Editor().CurrentPage);
  name_all("second ");
  const std::string second = PageXmlBytes(*Editor().CurrentPage);
  ASSERT_GT(first.size(), 100000u);
  const std::string path = home() + "Natal.xml";
  const int damaged = test::DamagedByKilledSaves(
      path,
      [&](int round) {
        name_all(round % 2 ? "second " : "first ");
        WriteToXML(path, *Editor().CurrentPage);
      },
      {first, second});
  EXPECT_EQ(damaged, 0);
}

TEST_F(PageEditorModelTest, DamagedFilesAreNotOverwrittenAndFailedSavesStayUnsaved) {
  const std::string damaged = WriteFile("Pages/broken.pag", std::string("\x07\x00", 2) + std::string(400, 'x'));
  const std::string before = ReadFile(damaged);
  Editor().CurrentPageFile = damaged;
  EXPECT_FALSE(OpenWorkFile());
  EXPECT_TRUE(Editor().CurrentPageFile.empty());  // Save must ask for a name
  EXPECT_FALSE(SaveCurrentPage());
  EXPECT_EQ(ReadFile(damaged), before);

  // A save into a folder that cannot be written: reported, and the page still counts as changed.
  NewEditorPage();
  Editor().CurrentPage->SetDescription("changed");
  ASSERT_TRUE(PageIsChanged());
  Editor().CurrentPageFile = home() + "no such folder/x.pag";
  EXPECT_FALSE(SaveCurrentPage());
  EXPECT_TRUE(PageIsChanged());
  EXPECT_FALSE(Editor().SavedPage->IsEqual(Editor().CurrentPage.get()));
}

}  // namespace
}  // namespace hy
