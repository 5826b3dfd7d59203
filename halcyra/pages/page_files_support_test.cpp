// The files around the pages: the editor's definition files, the page catalogue, picture files
// (damaged bitmaps and metafiles included), the preview cache and the page miniatures.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <thread>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/pages/captions.h"
#include "halcyra/pages/image_cache.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/page_catalog.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_preview.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "halcyra/pages/picture_files.h"
#include "halcyra/pages/wmf_player.h"
#include "platform/message_backend.h"
#include "platform/record_io.h"

namespace hy {
namespace {

class PageFilesSupportTest : public test::PagesTest {
 protected:
  std::string Local(const std::string& name) { return ReadFile(FolderPath(kFolderAppDataLocal) + name); }
  // ASSERT_TRUE leaves only this helper when it fails, not the test that called it; the failure is
  // still recorded.
  void WritePage(const std::string& folder, const std::string& name) {
    PageClass page;
    page.InitNewPage();
    ASSERT_TRUE(WritePageFile(folder + name + ".pag", page));
  }
};

TEST_F(PageFilesSupportTest, DefinitionFilesForTheEditor) {
  WriteObjectDefinitionFiles();
  const std::string objects = Local("objects.dfn");
  // 19929 = 91 x 219: the file is a plain run of 219-byte records, and the seeks below use record
  // index x 219 with the index counted from 0.
  ASSERT_EQ(objects.size(), 19929u);
  // The length 10 is given because the text starts with two zero bytes. A record opens with a
  // 16-bit number and an 8-byte name padded with blanks, and the next text follows at byte 10.
  EXPECT_EQ(objects.substr(0, 11), std::string("\0\0Caption ", 10) + "U");
  RecordReader r(objects);
  r.Seek(79 * 219);
  EXPECT_EQ(r.I16(), 1);
  EXPECT_EQ(r.FixedText(8), "Wheel");
  // The last eight bytes of a record are read here: 211 + 2 + 2 + 4 = 219.
  r.Seek(79 * 219 + 211);
  EXPECT_EQ(r.I16(), 5);
  r.Skip(2);
  EXPECT_EQ(r.I32(), 0x20018);
  r.Seek(35 * 219 + 2);
  // The name field holds eight characters, so a longer name is cut.
  EXPECT_EQ(r.FixedText(8), "Dignitie");

  const std::string plist = Local("plist.dfn");
  EXPECT_EQ(std::count(plist.begin(), plist.end(), '\n'), 63);
  EXPECT_EQ(plist.substr(0, plist.find("\r\n")), "1,5,\"Point's Symbol\",-1");
  const std::string alist = Local("alist.dfn");
  EXPECT_EQ(std::count(alist.begin(), alist.end(), '\n'), 14);
  EXPECT_EQ(alist.substr(0, alist.find("\r\n")), "1,5,\"Aspect's Symbol\",-1");
  EXPECT_EQ(Local("partlist.dfn"), "28\r\n4\r\n11\r\n12\r\n");

  WriteObjectDefinitionFiles();
  // Writing again must replace the file with the same bytes and not append to it.
  EXPECT_EQ(Local("objects.dfn"), objects);

  // A type table that still has an unknown type stops the file there.
  PageObjectTypes().Class(5)->SetAbbreviation("Unknown");
  WriteObjectDefinitionFiles();
  // Type numbers start at 1, so four whole records come before type 5: 4 x 219 = 876 bytes.
  EXPECT_EQ(Local("objects.dfn").size(), 4u * 219u);
}

TEST_F(PageFilesSupportTest, CatalogueReadsImportsScansAndRenumbers) {
  const std::string pages = FolderPath(kFolderPages);
  WritePage(pages, "Natal");
  WritePage(pages, "Extra");
  // A first line that is a page line opens "Added Recently"; a page listed twice is one page.
  WriteFile("Pages/PageCatalog.txt", "natal,10\r\n[Mine]\r\nNATAL,10\r\n[Empty]\r\n");
  PageCatalog catalog;
  ASSERT_TRUE(catalog.LoadUserSettings());
  EXPECT_EQ(catalog.CategoryName(1), kAddedRecently);
  const int natal = catalog.LookupPage("Natal", 10);
  ASSERT_GT(natal, 0);
  EXPECT_EQ(catalog.PageCategory(natal), 1);
  // The second category refers to the page by the same number, which is why numbers have to be
  // corrected in the categories when pages are removed.
  EXPECT_EQ(catalog.CategoryPages(2)->Lookup(static_cast<std::int16_t>(natal)), 1);
  EXPECT_GT(catalog.LookupPage("Extra", 10), 0);    // found by the scan
  EXPECT_GT(catalog.LookupPage("uni", 0), 0);       // the shipped pages too
  EXPECT_FALSE(catalog.ChangedSinceLoad());          // saved after the scan
  // The extension may differ in case, but the folder has to match: the same name in another
  // folder, or with no folder at all, gives 0.
  EXPECT_EQ(catalog.LookupPageFullPath(pages + "Natal.PAG"), natal);
  EXPECT_EQ(catalog.LookupPageFullPath(home() + "elsewhere/Natal.pag"), 0);
  EXPECT_EQ(catalog.LookupPageFullPath("Natal.pag"), 0);

  // Deleting does nothing while the category still has pages, so "Mine" stays at position 2.
  catalog.DeleteCategory(2);  // still lists a page
  EXPECT_EQ(catalog.CategoryName(2), "Mine");
  // A new name that differs only in case still counts as a change to be saved.
  catalog.SetCategoryName(2, "MINE");
  EXPECT_TRUE(catalog.ChangedSinceLoad());

  // Deleted files drop out and the pages after them move down.
  QFile::remove(QString::fromStdString(pages + "Natal.pag"));
  // The number is taken before the cleanup because it will not hold afterwards. Natal was read
  // from the catalogue text and Extra found later by the scan, so Extra has the higher number and
  // moves down by one.
  const int extra = catalog.LookupPage("Extra", 10);
  ASSERT_TRUE(catalog.ClearDeletedPages());
  EXPECT_EQ(catalog.LookupPage("Natal", 10), 0);
  EXPECT_EQ(catalog.LookupPage("Extra", 10), extra - 1);
  // The category itself survives; only its reference to the deleted page is gone.
  EXPECT_EQ(catalog.CategoryPages(2)->Count(), 0);

  const int before = catalog.NumPages();
  catalog.DeletePage(1);
  EXPECT_EQ(catalog.NumPages(), before - 1);
  // Removing page 1 moves each later page down once more, so together with the cleanup above Extra
  // ends two below its first number.
  EXPECT_EQ(catalog.LookupPage("Extra", 10), extra - 2);
}

TEST_F(PageFilesSupportTest, CatalogueImportsAnOlderPagesIni) {
  WritePage(FolderPath(kFolderPages), "Old");
  // With no PageCatalog.txt present, loading turns to this older form. Its folder number 0 must
  // become 10 in the catalogue, and the converted list is written out at once.
  WriteFile("Pages/pages.ini", "[Old,0]\r\nCategory=Classic\r\n");
  PageCatalog catalog;
  ASSERT_TRUE(catalog.LoadUserSettings());
  const int old = catalog.LookupPage("Old", 10);
  ASSERT_GT(old, 0);
  EXPECT_EQ(catalog.CategoryName(catalog.PageCategory(old)), "Classic");
  EXPECT_NE(ReadFile(PageCatalog::CatalogFilePath()).find("[Classic]\r\nOld,10\r\n"), std::string::npos);

  // A page line whose folder is no number makes the file unreadable.
  WriteFile("Pages/PageCatalog.txt", "[A]\r\nOld,x\r\n");
  PageCatalog again;
  EXPECT_TRUE(again.LoadUserSettings());  // falls back to the import
  EXPECT_GT(again.LookupPage("Old", 10), 0);
}

// Encodes a plain green picture in memory, so the tests can damage single header bytes before
// anything reaches the disk.
std::string Bitmap(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(0, 128, 0));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes.toStdString();
}

TEST_F(PageFilesSupportTest, BitmapsWithBrokenHeadersDrawNothing) {
  const std::string good = Bitmap(10, 5);
  ASSERT_TRUE(ReadCheckedBitmap(WriteFile("good.bmp", good)).has_value());
  std::string bad_offset = good;
  // Bytes 10 to 13 of a bitmap file give the offset of the pixel data. Setting the two low ones
  // makes it 65535, far past the end of a 10 x 5 picture.
  bad_offset[10] = static_cast<char>(0xFF);  // pixel data beyond the file
  bad_offset[11] = static_cast<char>(0xFF);
  std::string zero_width = good;
  // Bytes 18 to 21 hold the width.
  for (int i = 18; i < 22; ++i) zero_width[i] = 0;
  std::string short_file = good.substr(0, 30);
  // Only the signature changes; the length and all later bytes stay those of the good file.
  std::string not_bmp = "GIF89a" + good.substr(6);
  for (const std::string& bytes : {bad_offset, zero_width, short_file, not_bmp}) {
    const std::string path = WriteFile("bad.bmp", bytes);
    EXPECT_FALSE(ReadCheckedBitmap(path).has_value());
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    DrawBitmapFile(path, painter, RectClass(0, 0, 40, 40), false);
    // Painting has to be finished before the image is examined, and the painter released before
    // the image goes away.
    painter.end();
    EXPECT_EQ(test::InkShare(target, 0, 0, 40, 40), 0.0);
  }

  // Tiles are not clipped: a 100 x 50 bitmap over 250 x 100 is drawn three by three.
  const std::string tile = WriteFile("tile.bmp", Bitmap(100, 50));
  QImage target(400, 200, QImage::Format_RGB32);
  target.fill(Qt::white);
  QPainter painter(&target);
  DrawBitmapFile(tile, painter, RectClass(0, 0, 250, 100), true);
  painter.end();
  // Point (299, 149) is the last pixel of the third tile both ways, as 3 x 100 = 300 and 3 x 50 =
  // 150. A third row is expected although two rows fill the height of 100 exactly; the next check
  // finds no fourth.
  EXPECT_EQ(target.pixelColor(299, 149), QColor(0, 128, 0));
  EXPECT_EQ(target.pixelColor(301, 151), QColor(Qt::white));
}

// A placeable metafile of one filled rectangle, with a record count that may lie.
std::string Metafile(std::uint32_t rectangle_words) {
  // Sizes in the records are counted in 16-bit words and include the size field itself: the
  // rectangle takes 2 + 1 + 4 = 7. Any other rectangle_words is a count that does not fit the
  // data. The 32-bit colour has blue in its high byte, so 0xFF0000 is blue.
  RecordWriter w;
  w.U32(kPlaceableMetafileKey);
  w.U16(0);
  for (int v : {0, 0, 100, 100}) w.I16(static_cast<std::int16_t>(v));
  w.U16(1440);
  w.U32(0);
  w.U16(0);
  w.U16(1);  // metafile header
  w.U16(9);
  w.U16(0x300);
  w.U32(0);
  w.U16(1);
  w.U32(0);
  w.U16(0);
  w.U32(7);  // brush: solid blue
  w.U16(0x02FC);
  w.U16(0);
  w.U32(0xFF0000);
  w.U16(0);
  w.U32(4);
  w.U16(0x012D);
  w.U16(0);
  w.U32(rectangle_words);
  w.U16(0x041B);
  for (int v : {90, 90, 10, 10}) w.I16(static_cast<std::int16_t>(v));
  w.U32(3);
  w.U16(0);
  return w.Take();
}

TEST_F(PageFilesSupportTest, MetafilePlayerDrawsAndSurvivesLyingCounts) {
  QImage target(100, 100, QImage::Format_RGB32);
  target.fill(Qt::white);
  {
    // The box is 100 x 100 units and so is the target, so coordinates carry over unchanged: (50,
    // 50) lies inside the rectangle from 10 to 90 and (5, 5) outside it. The inner block ends the
    // painter before pixels are read.
    QPainter painter(&target);
    ASSERT_TRUE(PlayWindowsMetafile(Metafile(7), painter, QRectF(0, 0, 100, 100)));
  }
  EXPECT_EQ(target.pixelColor(50, 50), QColor(0, 0, 255));
  EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::white));

  target.fill(Qt::white);
  {
    QPainter painter(&target);
    // Twice this count, the size in bytes, no longer fits a signed 32-bit integer. The return
    // value is left unchecked; what matters is that the record draws nothing.
    PlayWindowsMetafile(Metafile(0x7FFFFFFF), painter, QRectF(0, 0, 100, 100));
  }
  EXPECT_EQ(target.pixelColor(50, 50), QColor(Qt::white));
  QPainter painter(&target);
  EXPECT_FALSE(PlayWindowsMetafile("not a metafile at all, just text", painter, QRectF(0, 0, 10, 10)));
}

// Only the placeable header's key is looked at: the metafile after it draws the same picture as
// the metafile saved without the header.
TEST_F(PageFilesSupportTest, SecondLookAMetafileDrawsTheSameWithOrWithoutItsPlaceableHeader) {
  const std::string placeable = Metafile(7);
  // The placeable header is 4 + 2 + 8 + 2 + 4 + 2 = 22 bytes long.
  const std::string bare = placeable.substr(22);
  QImage with(100, 100, QImage::Format_RGB32), without(100, 100, QImage::Format_RGB32);
  with.fill(Qt::white);
  without.fill(Qt::white);
  {
    QPainter painter(&with);
    ASSERT_TRUE(PlayWindowsMetafile(placeable, painter, QRectF(0, 0, 100, 100)));
  }
  {
    QPainter painter(&without);
    ASSERT_TRUE(PlayWindowsMetafile(bare, painter, QRectF(0, 0, 100, 100)));
  }
  EXPECT_EQ(with.pixelColor(50, 50), QColor(0, 0, 255));
  // Compares every pixel, so a shift or a change of scale would fail even with a blue centre.
  EXPECT_TRUE(with == without);
}

TEST_F(PageFilesSupportTest, PreviewCacheNamesAndFreshness) {
  ImageCache cache;
  ASSERT_TRUE(cache.PrepareForCaching());
  // The colon and each backslash turn into an underscore, which gives "C__", and the size is
  // appended. The name thus holds the whole path, and pictures of the same name in different
  // folders do not collide.
  EXPECT_EQ(cache.GetCacheName("C:\\Pics\\logo.jpg", 96, 64), cache.CacheDir() + "C__Pics_logo.jpg_96x64.bmp");
  QImage picture(400, 100, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const std::string file = FolderPath(kFolderPages) + "logo.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(file)));
  EXPECT_FALSE(cache.Contains(file, 96, 96));
  ASSERT_TRUE(cache.CreateCache(file, 96, 96));
  // The picture is 400 x 100, yet the cached image has exactly the size asked for.
  EXPECT_EQ(QImage(QString::fromStdString(cache.GetCacheName(file, 96, 96))).size(), QSize(96, 96));
  ASSERT_TRUE(cache.CreateCache(file, 128, 90));
  EXPECT_FALSE(cache.CreateCache(FolderPath(kFolderPages) + "missing.png", 10, 10));
  // One call has to remove the cached images of both sizes, 96 x 96 and 128 x 90.
  cache.ClearCaches(file);
  EXPECT_FALSE(FileExists(cache.GetCacheName(file, 96, 96)));
  EXPECT_FALSE(FileExists(cache.GetCacheName(file, 128, 90)));
}

TEST_F(PageFilesSupportTest, PreviewGeometry) {
  PageFormat format;
  format.InitNewFormat();
  // A new format is 800 x 600, so a width of 200 gives a height of 150, and (200 - 150) / 2 = 25
  // is left above. With the last argument set the page takes 90 percent: 180 x 135, with 10 at the
  // left and 32.5, given as 32, above.
  EXPECT_EQ(FitPageInRect(RectClass(0, 0, 200, 200), format, false), RectClass(0, 25, 200, 150));
  EXPECT_EQ(FitPageInRect(RectClass(0, 0, 200, 200), format, true), RectClass(10, 32, 180, 135));

  auto wheel = std::make_shared<PageObject>();
  wheel->InitFromType(*PageObjectTypes().Class(3));
  wheel->SetOrigin(1, 0.5f);
  wheel->SetOrigin(2, 0.5f);
  wheel->SetLength(1, 0.8f);
  wheel->SetLength(2, 0.8f);
  format.AddObject(wheel);
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    DrawPagePreview(painter, RectClass(0, 0, 200, 200), 2, format, true, false, false, nullptr, false);
  }
  // The number keeps blue in the high byte and red in the low one, so 0xEEDDDD is the QColor
  // (0xDD, 0xDD, 0xEE) expected next.
  EXPECT_EQ(PreviewShapeColour(), 0xEEDDDDu);
  EXPECT_EQ(image.pixelColor(100, 50), QColor(0xDD, 0xDD, 0xEE));  // inside the wheel's rings
  EXPECT_EQ(image.pixelColor(2, 100), QColor(Qt::white));          // the sheet
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

TEST_F(PageFilesSupportTest, PicturesByKindAndTheWorkBitmap) {
  QImage red(20, 10, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  const std::string pages = FolderPath(kFolderPages);
  ASSERT_TRUE(red.save(QString::fromStdString(pages + "photo.JPG"), "JPG"));
  // Where Qt cannot write GIF the first save fails, and PNG data is stored under the .gif name
  // instead.
  ASSERT_TRUE(red.save(QString::fromStdString(pages + "anim.gif"), "GIF") ||
              red.save(QString::fromStdString(pages + "anim.gif"), "PNG"));  // content decides the format
  for (const char* name : {"photo.JPG", "anim.gif"}) {
    QImage target(60, 60, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    DrawGraphicFile(painter, 1, pages + name, RectClass(10, 10, 40, 40));
    painter.end();
    const QColor c = target.pixelColor(30, 30);
    // Limits are used in place of an exact red because JPEG changes colours slightly.
    EXPECT_GT(c.red(), 200) << name;
    EXPECT_LT(c.green(), 60) << name;
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::white)) << name;
  }
  // The GIF went through the work bitmap of the temporary folder, which is kept for the next drawing.
  const std::string work = FolderPath(kFolderTemporary) + "~HYTempG.bmp";
  EXPECT_TRUE(FileExists(work));
  EXPECT_EQ(LastPictureSource(3), pages + "anim.gif");
}

TEST_F(PageFilesSupportTest, CaptionTexts) {
  PageClass page;
  page.InitNewPage();
  page.SetDescription("A page");
  PageObject o;
  o.SetUserCaption("Typed");
  // The path need not exist: only its last part goes into a caption.
  const std::string file = "/somewhere/Natal.pag";
  EXPECT_EQ(CaptionText(0, o, page, file), "Typed");
  EXPECT_EQ(CaptionText(41, o, page, file), "Natal.pag");
  EXPECT_EQ(CaptionText(42, o, page, file), "A page");
  EXPECT_EQ(CaptionText(43, o, page, file), "Produced by Halcyra");
  EXPECT_EQ(CaptionText(44, o, page, file).rfind("Halcyra v ", 0), 0u);
  EXPECT_NE(CaptionText(45, o, page, file).find("  "), std::string::npos);
  const std::string copyright = CaptionText(46, o, page, file);
  // The year comes from the clock, so the expected text is built at run time.
  EXPECT_EQ(copyright, "(c) " + std::to_string(GetNowDateTime().Year) + " " + kCopyrightHolder);
  EXPECT_EQ(CaptionText(65, o, page, file), "");  // no superimposition without the wheel drawing
}

}  // namespace
}  // namespace hy
