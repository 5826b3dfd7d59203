// Chart pages written to picture files, SVG and PDF: nothing overwritten silently, a failed page
// leaves no file, an unknown kind is refused.
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hy
