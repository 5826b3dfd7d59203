// Chart pages written to picture files, SVG and PDF: nothing overwritten silently, a failed page
// leaves no file, an unknown kind is refused.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "halcyra/pagedraw/page_outputs.h"
#include "halcyra/pagedraw/pagedraw_test_fixture.h"

namespace hy {
namespace {

class PageOutputsTest : public test::PageDrawTest {};

TEST_F(PageOutputsTest, FilesOfEveryKindAndNoSilentOverwrite) {
  CastTwoCharts();
  PageFileRequest request;
  request.LayoutFile = FolderPath(kFolderProgram) + "uni.pag";
  request.ChartRefs = {-1};
  request.WidthPx = 800;
  for (const char* name : {"page.png", "page.jpg", "page.svg", "page.pdf"}) {
    SCOPED_TRACE(name);
    request.Path = home() + name;
    const PageOutputResult r = WriteChartPageFile(request);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Written, request.Path);
    EXPECT_GT(QFile(QString::fromStdString(r.Written)).size(), 1000);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(r.Written + ".part")));
  }
  EXPECT_EQ(QImage(QString::fromStdString(home() + "page.png")).width(), 800);
  // The same name again goes to a new file; asked to replace, it replaces.
  request.Path = home() + "page.pdf";
  PageOutputResult again = WriteChartPageFile(request);
  ASSERT_TRUE(again.Ok);
  EXPECT_NE(again.Written, request.Path);
  request.ReplaceExisting = true;
  again = WriteChartPageFile(request);
  ASSERT_TRUE(again.Ok);
  EXPECT_EQ(again.Written, request.Path);
  // Unknown kinds and pages that cannot be drawn: refused, with a reason, and no file left.
  request.Path = home() + "page.doc";
  EXPECT_FALSE(WriteChartPageFile(request).Ok);
  request.Path = home() + "missing.png";
  request.LayoutFile = home() + "nosuch.pag";
  const PageOutputResult missing = WriteChartPageFile(request);
  EXPECT_FALSE(missing.Ok);
  EXPECT_FALSE(missing.Error.empty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(request.Path)));
}

// The page's PNG writer keeps every pixel and the resolution, and a device that refuses the bytes
// is a failure, not a short file.
TEST_F(PageOutputsTest, PngKeepsThePixelsAndTheResolution) {
  QImage image(301, 97, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int x = 0; x < image.width(); ++x) image.setPixel(x, x % image.height(), qRgb(x % 256, 40, 255 - x % 256));
  image.setDotsPerMeterX(11811);  // 300 dpi
  image.setDotsPerMeterY(11811);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(WritePagePng(image, &buffer));
  QImage back;
  ASSERT_TRUE(back.loadFromData(bytes, "PNG"));
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
  EXPECT_EQ(back.dotsPerMeterX(), 11811);
  QBuffer closed(&bytes);  // never opened: every write fails
  EXPECT_FALSE(WritePagePng(image, &closed));
}

// With HY_PAGEDRAW_PNG_DIR set, every shipped page goes out at 800 and 2400 px and as PDF, for a look.
TEST_F(PageOutputsTest, ShippedPagesForALook) {
  const char* dir = std::getenv("HY_PAGEDRAW_PNG_DIR");
  if (!dir) GTEST_SKIP() << "HY_PAGEDRAW_PNG_DIR not set";
  CastTwoCharts();
  struct Page {
    const char* file;
    std::vector<int> refs;
    int wheel_type;
  };
  const Page pages[] = {{"uni.pag", {-1}, 0},         {"bi.pag", {-1, -2}, 0},  {"tri.pag", {-1, -2, -1}, 0},
                        {"dial.pag", {-1}, 1},        {"grid.pag", {-1}, 0},    {"syngrid.pag", {-1, -2}, 0},
                        {"whlgrid.pag", {-1}, 0}};
  for (const Page& page : pages) {
    ChartViewWheelType() = page.wheel_type;
    for (const char* kind : {"_800.png", "_2400.png", ".pdf"}) {
      PageFileRequest request;
      request.LayoutFile = FolderPath(kFolderProgram) + page.file;
      request.ChartRefs = page.refs;
      request.WidthPx = std::string(kind) == "_800.png" ? 800 : 2400;
      request.Path = std::string(dir) + "/out_" + page.file + kind;
      request.ReplaceExisting = true;
      const PageOutputResult r = WriteChartPageFile(request);
      EXPECT_TRUE(r.Ok) << page.file << kind << ": " << r.Error;
    }
  }
  ChartViewWheelType() = 0;
}

}  // namespace
}  // namespace hy
