// Rendering a page: a wheel, a caption and a picture for one chart into an image and into a PDF;
// the drawers of the later subsystems reached through their interface; a failing object reported
// and its state put back; the second chart of a one-chart object; the recorded task destination.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "halcyra/foundation/print_routines.h"
#include "halcyra/pages/device_layout.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "platform/message_backend.h"

namespace hy {
namespace {

class PageRenderTest : public test::PagesTest {
 protected:
  // A one-chart page: a wheel on the left half, a caption at the top right, a red picture below it.
  std::string WriteWheelCaptionPicturePage() {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    EXPECT_TRUE(picture.save(QString::fromStdString(FolderPath(kFolderPages) + "logo.png")));
    PageClass page;
    page.InitNewPage();
    page.SetTitle("Test Page");
    auto format = page.GetFormat(1);
    format->SetAllMargins(0.0f);
    auto wheel = std::make_shared<PageObject>();
    wheel->InitFromType(*PageObjectTypes().Class(2));
    wheel->SetOrigin(1, 0.25f);
    wheel->SetOrigin(2, 0.5f);
    wheel->SetLength(1, 0.5f);
    wheel->SetLength(2, 0.9f);
    format->AddObject(wheel);
    auto caption = std::make_shared<PageObject>();
    caption->InitFromType(*PageObjectTypes().Class(1));
    caption->SetUserCaption("Natal chart");
    caption->SetOrigin(1, 0.55f);
    caption->SetOrigin(2, 0.05f);
    caption->SetLength(1, 0.4f);
    caption->SetLength(2, 0.1f);
    caption->SetFontSize(14);
    format->AddObject(caption);
    auto graphic = std::make_shared<PageObject>();
    graphic->InitFromType(*PageObjectTypes().Class(22));
    graphic->SetGenericFile("logo.png");
    graphic->SetFrameType(0);
    graphic->SetOrigin(1, 0.6f);
    graphic->SetOrigin(2, 0.5f);
    graphic->SetLength(1, 0.3f);
    graphic->SetLength(2, 0.3f);
    format->AddObject(graphic);
    const std::string path = FolderPath(kFolderPages) + "test.pag";
    EXPECT_TRUE(WritePageFile(path, page));
    return path;
  }
};

TEST_F(PageRenderTest, WheelCaptionAndPictureIntoImageAndPdf) {
  PutChart(1, 7, "Test Chart");
  const std::string path = WriteWheelCaptionPicturePage();
  int wheel_calls = 0;
  WheelGeometry seen;
  int seen_slot = 0;
  PageObjectDrawers drawers;
  drawers.DrawWheelObject = [&](const PageDrawArgs& args, int chart_slot, std::int32_t, WheelGeometry& g,
                                std::string&) {
    ++wheel_calls;
    seen_slot = chart_slot;
    const PageOutputState& s = PageOutput();
    g.Radius = static_cast<int>(std::min(args.object.Length(1) * s.DrawWidth, args.object.Length(2) * s.DrawHeight) / 2);
    g.CentreX = s.DrawLeft + static_cast<int>(args.object.Origin(1) * s.DrawWidth);
    g.CentreY = s.DrawTop + static_cast<int>(args.object.Origin(2) * s.DrawHeight);
    args.painter.setBrush(Qt::blue);
    args.painter.drawEllipse(QPointF(g.CentreX, g.CentreY), g.Radius, g.Radius);
    return true;
  };
  SetPageObjectDrawers(drawers);

  QImage image(800, 600, QImage::Format_RGB32);
  std::string sizes;
  bool redraw = false, failed = true;
  RenderChartPage(kOutputScreen, &image, 1, path, sizes, 0, {-1}, redraw, true, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(wheel_calls, 1);
  EXPECT_EQ(seen_slot, 1);
  EXPECT_EQ(sizes, "895x619");
  EXPECT_EQ(image.pixelColor(200, 300), QColor(Qt::blue));         // the wheel
  EXPECT_EQ(image.pixelColor(600, 390), QColor(255, 0, 0));        // the picture
  EXPECT_GT(test::InkShare(image, 440, 30, 320, 60), 0.01);        // the caption's text
  EXPECT_LT(test::InkShare(image, 440, 200, 320, 50), 0.001);      // nothing between them

  // The screen page left its records: one per object, the wheel's box and the chart it shows.
  const DisplayedPageSlot* slot = DisplayedPage(1);
  ASSERT_EQ(slot->PageObjectList.Records.size(), 3u);
  EXPECT_EQ(slot->PageObjectList.Records[0].ObjectClassID, 2);
  EXPECT_EQ(slot->PageWheelCount, 1);
  EXPECT_EQ(slot->PageWheels[0].ChartId, 7);
  EXPECT_EQ(slot->PageObjectList.Records[2].GenericFile, "logo.png");
  image.save(QString::fromStdString(home() + "render.png"));

  const std::string pdf = home() + "page.pdf";
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setResolution(150);
    RenderChartPage(kOutputFile, &writer, 0, path, sizes, 0, {-1}, redraw, false, failed, 2);
  }
  ASSERT_FALSE(failed);
  EXPECT_EQ(wheel_calls, 2);
  QFile file(QString::fromStdString(pdf));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(4) == "%PDF");
  EXPECT_GT(file.size(), 1000);
}

TEST_F(PageRenderTest, WithoutDrawersTheWheelsPlaceIsMarked) {
  PutChart(1, 3, "Plain");
  const std::string path = WriteWheelCaptionPicturePage();
  QImage image(800, 600, QImage::Format_RGB32);
  std::string sizes;
  bool redraw = false, failed = true;
  RenderChartPage(kOutputPrinter, &image, 0, path, sizes, 0, {-1}, redraw, false, failed);
  ASSERT_FALSE(failed);
  // The dashed outline of the wheel's place crosses the row through its centre near the edge.
  EXPECT_GT(test::InkShare(image, 0, 290, 30, 20), 0.0);
  EXPECT_EQ(image.pixelColor(600, 390), QColor(255, 0, 0));
}

// A page for the printer says "Sending to printer..." as it closes the page; the screen says nothing.
TEST_F(PageRenderTest, PrinterPageSaysItIsSendingBeforeItCloses) {
  PutChart(1, 3, "Plain");
  const std::string path = WriteWheelCaptionPicturePage();
  std::vector<std::string> shown;
  SetPrintStatusSink([&shown](const std::string& text) { shown.push_back(text); });
  QImage image(800, 600, QImage::Format_RGB32);
  std::string sizes;
  bool redraw = false, failed = true;
  RenderChartPage(kOutputScreen, &image, 0, path, sizes, 0, {-1}, redraw, false, failed);
  EXPECT_TRUE(shown.empty());
  RenderChartPage(kOutputPrinter, &image, 0, path, sizes, 0, {-1}, redraw, false, failed);
  SetPrintStatusSink({});
  ASSERT_FALSE(failed);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Sending to printer...");
}

TEST_F(PageRenderTest, FailingObjectIsReportedAndItsStateRestored) {
  PutChart(1, 1, "One");
  PageClass page;
  page.InitNewPage();
  auto wheel = std::make_shared<PageObject>();
  wheel->InitFromType(*PageObjectTypes().Class(2));
  wheel->SetForceLineColor(2);
  page.GetFormat(1)->AddObject(wheel);
  const std::string path = home() + "Pages/fail.pag";
  ASSERT_TRUE(WritePageFile(path, page));

  std::vector<int> schemes;
  PageObjectDrawers drawers;
  drawers.DrawWheelObject = [](const PageDrawArgs&, int, std::int32_t, WheelGeometry&, std::string& error) {
    EXPECT_EQ(PageOutput().OutputForeColour, 0xFFFFFFu);  // the dark-background colours while it draws
    error = "Font not available";
    return false;
  };
  drawers.UseStandardScheme = [&](int scheme) { schemes.push_back(scheme); };
  SetPageObjectDrawers(drawers);

  QImage image(400, 300, QImage::Format_RGB32);
  std::string sizes;
  bool redraw = false, failed = false;
  RenderChartPage(kOutputPrinter, &image, 0, path, sizes, 0, {-1}, redraw, false, failed);
  // The object ends the page; the page itself is not a failed one.
  EXPECT_FALSE(failed);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().title, "Draw Error");
  EXPECT_NE(messages().shown.back().prompt.find("Font not available"), std::string::npos);
  EXPECT_EQ(PageOutput().OutputForeColour, 0x000000u);
  EXPECT_EQ(PageOutput().OutputBackColour, 0xFFFFFFu);
  EXPECT_EQ(schemes, (std::vector<int>{4, 0}));
  EXPECT_EQ(PageOutput().Painter, nullptr);

  bool missing_failed = false;
  RenderChartPage(kOutputPrinter, &image, 0, home() + "Pages/gone.pag", sizes, 0, {-1}, redraw, false, missing_failed);
  EXPECT_TRUE(missing_failed);
  EXPECT_EQ(messages().shown.back().title, "Draw Error");
}

TEST_F(PageRenderTest, OneChartObjectOnTwoChartPageHasNoSecondChartOfItsOwn) {
  PutChart(1, 1, "First");
  PutChart(2, 2, "Second");
  PageClass page;
  page.InitNewPage();
  page.SetNumCharts(2);
  auto one = std::make_shared<PageObject>();
  one->InitFromType(*PageObjectTypes().Class(23));  // nearest aspects, one chart
  one->SetChartNum(1, 2);
  auto two = std::make_shared<PageObject>();
  two->InitFromType(*PageObjectTypes().Class(24));  // synastry aspects
  two->SetChartNum(1, 1);
  two->SetChartNum(2, 2);
  page.GetFormat(1)->AddObject(one);
  page.GetFormat(1)->AddObject(two);
  const std::string path = home() + "Pages/two.pag";
  ASSERT_TRUE(WritePageFile(path, page));

  std::vector<std::pair<int, int>> seen;
  PageObjectDrawers drawers;
  drawers.FillReportBox = [&](const PageDrawArgs&, int, int chart, int second, ReportTable& table) {
    seen.emplace_back(chart, second);
    table.AddTableCell(1, 1, 1, "row", 0, 0, 0);
    return true;
  };
  SetPageObjectDrawers(drawers);
  QImage image(400, 300, QImage::Format_RGB32);
  std::string sizes;
  bool redraw = false, failed = true;
  RenderChartPage(kOutputPrinter, &image, 0, path, sizes, 0, {-1, -2}, redraw, false, failed);
  ASSERT_FALSE(failed);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 2}, {1, 2}}));
}

TEST_F(PageRenderTest, TaskStepRecordsTheDestinationUsed) {
  PutChart(1, 5, "Task");
  PageClass page;
  page.InitNewPage();
  const std::string path = home() + "Pages/task.pag";
  ASSERT_TRUE(WritePageFile(path, page));
  std::vector<PageTaskStep> steps;
  SetPageTaskRecorder([&](const PageTaskStep& s) { steps.push_back(s); });
  QImage image(200, 150, QImage::Format_RGB32);
  std::string sizes;
  bool redraw = false, failed = true;
  PageRenderOptions gif;
  gif.task_destination = 9;
  RenderChartPage(kOutputFile, &image, 0, path, sizes, 0, {5}, redraw, false, failed, 2, gif);
  RenderChartPage(kOutputFile, &image, 0, path, sizes, 0, {5}, redraw, false, failed, 2);
  RenderChartPage(kOutputScreen, &image, 0, path, sizes, 0, {5}, redraw, false, failed);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].destination, 9);
  EXPECT_EQ(steps[1].destination, 10);
  EXPECT_EQ(steps[2].destination, 7);
  EXPECT_EQ(steps[0].page_name, "task");
  EXPECT_FALSE(steps[0].outside_pages_folder);
  EXPECT_EQ(steps[0].chart_refs, std::vector<int>{5});
}

TEST(DeviceLayoutTest, FormatChoiceAndSizesText) {
  ResetPageObjectTypes();
  PageClass page;
  page.InitNewPage();
  std::string sizes;
  bool all_printer = false, no_printer = false;
  EXPECT_EQ(LayoutPageForDevice(1, page, 0, 0, sizes, all_printer, no_printer, {}), 1);
  EXPECT_EQ(sizes, "895x619");
  EXPECT_TRUE(no_printer);

  PageClass three;
  three.InitNewPage();
  three.GetFormat(1)->SetForPrinter(true);
  for (int w : {600, 800}) {
    auto f = std::make_shared<PageFormat>();
    f->InitNewFormat();
    f->SetXPixels(static_cast<std::int16_t>(w));
    f->SetYPixels(static_cast<std::int16_t>(w == 600 ? 400 : 600));
    three.AddFormat(f);
  }
  const int chosen = LayoutPageForDevice(1, three, 0, 0, sizes, all_printer, no_printer, {895, 600, 0, 0});
  EXPECT_EQ(sizes, "\t695x419\t895x619");
  EXPECT_EQ(chosen, 3);
  EXPECT_EQ(LayoutPageForDevice(1, three, 2, 0, sizes, all_printer, no_printer, {895, 600, 0, 0}), 2);
  EXPECT_EQ(LayoutPageForDevice(1, three, 7, 1, sizes, all_printer, no_printer, {895, 600, 0, 0}), 1);
  // A picture output takes the tallest format, printer and screen alike; a tie keeps the first.
  EXPECT_EQ(LayoutPageForDevice(3, three, 0, 0, sizes, all_printer, no_printer, {}), 1);

  PageObject o;
  o.SetTextJustify(1);
  o.SetTextBottomUp(true);
  PageOutput().DrawLeft = 0;
  PageOutput().DrawTop = 0;
  PageOutput().DrawWidth = 100;
  PageOutput().DrawHeight = 100;
  int x = 0, y = 0, align = 0;
  GetObjectDeviceRect(o, x, y, align);
  EXPECT_EQ(align, 11);
  EXPECT_EQ(x, 69);
  EXPECT_EQ(y, 70);
  ResetPageOutput();
}

// A page drawn in a picture is measured against that picture: of a 705 and an 800 pixel wide format,
// an 800 x 600 picture takes the 800 one (the side panel the screen score allows for is not in it).
TEST(DeviceLayoutTest, APictureTakesTheFormatOfItsOwnSize) {
  ResetPageObjectTypes();
  PageClass page;
  page.InitNewPage();
  page.GetFormat(1)->SetXPixels(705);
  page.GetFormat(1)->SetYPixels(600);
  auto wide = std::make_shared<PageFormat>();
  wide->InitNewFormat();
  wide->SetXPixels(800);
  wide->SetYPixels(600);
  page.AddFormat(wide);
  std::string sizes;
  bool all_printer = false, no_printer = false;
  EXPECT_EQ(LayoutPageForDevice(1, page, 0, 0, sizes, all_printer, no_printer, ScreenTargetForPicture(800, 600)), 2);
  EXPECT_EQ(LayoutPageForDevice(1, page, 0, 0, sizes, all_printer, no_printer, ScreenTargetForPicture(705, 600)), 1);
}

// Layout sizes scale by the smaller of the device's two ratios to the format: a page shown in a window
// wider than its format keeps its fonts to the height it has.
TEST(PageOutputTest, TheScaleIsTheSmallerOfTheTwoRatiosToTheFormat) {
  PageFormat format;
  format.InitNewFormat();
  format.SetAllMargins(0.1f);
  format.SetXPixels(802);
  format.SetYPixels(602);
  struct Case {
    int width, height;
    double scale;
  };
  for (const Case& c : {Case{800, 600, 1.0}, Case{1600, 600, 1.0}, Case{800, 1200, 1.0}, Case{400, 900, 0.5}}) {
    QImage image(c.width, c.height, QImage::Format_RGB32);
    ASSERT_TRUE(BeginPageOutput(kOutputFile, 0, &image, format));
    EXPECT_DOUBLE_EQ(PageOutput().OutputScale, c.scale) << c.width << "x" << c.height;
    EXPECT_DOUBLE_EQ(PageOutput().PenWidthFactor, c.scale);
    // The drawing area is the device page less the format's margins, rounded (not cut) to pixels.
    EXPECT_EQ(PageOutput().DrawLeft, std::lround(c.width * 0.1));
    EXPECT_EQ(PageOutput().DrawWidth, std::lround(c.width * 0.8));
    EXPECT_EQ(PageOutput().DrawHeight, std::lround(c.height * 0.8));
    EndPageOutput();
  }
  ResetPageOutput();
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

TEST_F(PageRenderTest, NamesFromPageFilesStayInTheirFolders) {
  const std::string pages = FolderPath(kFolderPages);
  EXPECT_EQ(PagePicturePath("..\\..\\etc\\passwd"), pages + "passwd");
  EXPECT_EQ(PagePicturePath("C:\\Pics\\logo.png"), pages + "logo.png");
  EXPECT_EQ(PagePicturePath("/etc/hosts"), pages + "hosts");
  EXPECT_EQ(PagePicturePath(".."), "");
  EXPECT_EQ(SafeDataFileName("../natal"), "");
  EXPECT_EQ(SafeDataFileName(" natal "), "natal");
}

}  // namespace
}  // namespace hy
