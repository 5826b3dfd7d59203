// The shipped page layouts: each reads, validates, writes and reads back equal, matches what the
// page writer makes of its definition, and renders for its charts on the screen and the printer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>

#include "halcyra/pages/default_pages.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

class DefaultPagesTest : public test::PagesTest {};

TEST_F(DefaultPagesTest, ShippedPagesRoundTripAndMatchTheirDefinition) {
  const std::vector<DefaultPage> built = BuildDefaultPages();
  ASSERT_GE(built.size(), 10u);
  for (const DefaultPage& expected : built) {
    SCOPED_TRACE(expected.file_name);
    const std::string shipped = test::SourceDataDir() + expected.file_name;
    auto page = ReadPageFile(shipped, -1, true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ReadVersion(), 4);
    EXPECT_TRUE(page->IsEqual(expected.page.get()));
    EXPECT_EQ(page->Title(), expected.page->Title());

    auto validated = page->Clone();
    for (int f = 1; f <= validated->NumFormats(); ++f) validated->GetFormat(f)->ValidatePage();
    EXPECT_TRUE(validated->IsEqual(page.get()));
    EXPECT_LE(page->MaxNumCharts(), page->NumCharts());

    const std::string copy = home() + expected.file_name;
    ASSERT_TRUE(WritePageFile(copy, *page));
    auto again = ReadPageFile(copy, -1, true);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsEqual(page.get()));
    EXPECT_EQ(ReadFile(copy), ReadFile(shipped));
  }
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(DefaultPagesTest, ShippedPagesRenderForTheirCharts) {
  for (int slot = 1; slot <= 5; ++slot) PutChart(slot, slot, "Chart " + std::to_string(slot));
  const char* out_dir = std::getenv("HY_PAGE_RENDER_DIR");  // set to look at the pages
  for (const DefaultPage& p : BuildDefaultPages()) {
    SCOPED_TRACE(p.file_name);
    std::vector<int> refs;
    for (int i = 1; i <= p.page->NumCharts(); ++i) refs.push_back(-i);
    for (int kind : {kOutputScreen, kOutputPrinter}) {
      QImage image = kind == kOutputScreen ? QImage(800, 600, QImage::Format_RGB32)
                                           : QImage(794, 1123, QImage::Format_RGB32);
      std::string sizes;
      bool redraw = false, failed = true;
      RenderChartPage(kind, &image, 0, test::SourceDataDir() + p.file_name, sizes, 0, refs, redraw, false, failed);
      EXPECT_FALSE(failed);
      EXPECT_GT(test::InkShare(image, 0, 0, image.width(), image.height()), 0.005);
      if (out_dir) {
        image.save(QString("%1/%2_%3.png").arg(out_dir, QString::fromStdString(p.file_name), kind == 1 ? "screen" : "print"));
      }
    }
    // And as a PDF page, through the printer's rules.
    const QString pdf = out_dir ? QString("%1/%2.pdf").arg(out_dir, QString::fromStdString(p.file_name))
                                : QString::fromStdString(home() + p.file_name + ".pdf");
    {
      QPdfWriter writer(pdf);
      writer.setResolution(300);
      std::string sizes;
      bool redraw = false, failed = true;
      RenderChartPage(kOutputFile, &writer, 0, test::SourceDataDir() + p.file_name, sizes, 0, refs, redraw, false,
                      failed, 2);
      EXPECT_FALSE(failed);
    }
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
  }
  EXPECT_TRUE(messages().shown.empty());
}

}  // namespace
}  // namespace hy
