// The chart view driven headless: a chart's page shown, pages switched, view types and page sizes,
// a click on a planet found, copies on the clipboard and in every file format.
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QToolButton>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTest>

#include <cmath>

#include "halcyra/calc/point_names.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "halcyra/pages/ui/user_input_simple.h"
#include "platform/desktop_opener.h"
#include "platform/message_backend.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/wheel/wheel_design.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

constexpr double kPi = 3.14159265358979323846;

int mail_calls = 0;
bool CountMail(const std::vector<std::string>&, std::string&) {
  ++mail_calls;
  return true;
}

class ChartViewTest : public test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    FolderTable().paths[kFolderWheelsDials] = test::SourceDataDir() + "defaults/Wheels & Dials/";
    ResetChartViewEntries();
    PutChart(1, 7, "Ada");
    // Four points well apart, so each glyph stands at its own longitude.
    const std::pair<int, double> points[] = {{3, 100.0}, {1, 200.0}, {4, 300.0}, {5, 40.0}};
    ChartSlot& s = ChartTable(1);
    s.DisplayedCount = 4;
    const int order[] = {3, 0, 1, 2};  // ascending longitude: Venus, Sun, Moon, Mercury
    for (int k = 0; k < 4; ++k) {
      const auto& [p, lon] = points[order[k]];
      s.DisplayList[static_cast<std::size_t>(k + 1)] = static_cast<std::int16_t>(p);
      s.Longitude[static_cast<std::size_t>(p)] = lon;
      s.House[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(static_cast<int>(std::fmod(lon - 15 + 360, 360) / 30) + 1);
    }
    SetMailLauncher(&CountMail);
    mail_calls = 0;
    view_ = std::make_unique<ChartView>();
    view_->resize(1100, 760);
    view_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    view_.reset();
    SetMailLauncher(nullptr);
    ResetChartViewEntries();
    PagesTest::TearDown();
  }
  std::string Page(const char* name) { return FolderPath(kFolderProgram) + name; }

  // Where the glyph of a point is drawn on the shown wheel (device-independent pixels): the planet
  // ring of the wheel's design, the Ascendant (cusp 1) at the left.
  QPointF GlyphPosition(int point) {
    const DisplayedWheel& w = DisplayedPage(view_->ShownEntry())->PageWheels[0];
    // The design the page drawing uses for this wheel.
    const WheelDesignRecord d = ReadObjectDesign(w.WheelFile, 1, false);
    const PlanetRingBlock& ring = d.Planets[0];
    const double r1 = w.Radius * d.Radius[static_cast<std::size_t>(ring.InnerCircle - 1)];
    const double r2 = w.Radius * d.Radius[static_cast<std::size_t>(ring.OuterCircle - 1)];
    const double r = std::min(r1, r2) + std::fabs(r2 - r1) * ring.GlyphPosition;
    const double a = (ChartTable(1).Longitude[static_cast<std::size_t>(point)] - ChartTable(1).Cusps[1]) * kPi / 180;
    const double dpr = view_->EntryImage(view_->ShownEntry()).devicePixelRatio();
    return QPointF((w.CentreX - r * std::cos(a)) / dpr, (w.CentreY + r * std::sin(a)) / dpr);
  }

  std::unique_ptr<ChartView> view_;
};

TEST_F(ChartViewTest, ShowsPagesSwitchesThemAndFindsTheClickedPlanet) {
  ASSERT_TRUE(view_->ShowChartsOnPage(Page("uni.pag"), {7}));
  EXPECT_EQ(view_->SelectedEntry(), 1);
  const QImage first = view_->EntryImage(1);
  ASSERT_FALSE(first.isNull());
  EXPECT_GT(test::InkShare(first, 0, 0, first.width(), first.height()), 0.005);
  ASSERT_EQ(DisplayedPage(1)->PageWheelCount, 1);

  // A click on each glyph finds its planet, its sign and its house.
  for (int p : {3, 1, 4}) {
    view_->EndPendingPair();
    const PageHitResult hit = view_->ClickPicture(GlyphPosition(p));
    EXPECT_EQ(hit.Kind, 1) << PointName(p);
    EXPECT_EQ(hit.Point1, p);
    EXPECT_EQ(hit.Sign, static_cast<int>(ChartTable(1).Longitude[static_cast<std::size_t>(p)] / 30) + 1) << PointName(p);
    EXPECT_EQ(hit.House, ChartTable(1).House[static_cast<std::size_t>(p)]) << PointName(p);
  }
  view_->EndPendingPair();
  ChartTable(1).Longitude[3] += 20;  // nothing drawn there now: the Sun's old place is empty
  PageHitResult hit = view_->ClickPicture(GlyphPosition(3));
  EXPECT_NE(hit.Kind, 1);
  EXPECT_FALSE(view_->PairPending());
  ChartTable(1).Longitude[3] -= 20;

  // Two points within the pair time make a pair; the same point twice makes none.
  hit = view_->ClickPicture(GlyphPosition(3));
  EXPECT_TRUE(view_->PairPending());
  hit = view_->ClickPicture(GlyphPosition(1));
  EXPECT_EQ(hit.Kind, 6);
  EXPECT_EQ(InterpSelection().Point1, 3);
  EXPECT_EQ(InterpSelection().Point2, 1);
  EXPECT_FALSE(view_->PairPending());
  view_->ClickPicture(GlyphPosition(4));
  hit = view_->ClickPicture(GlyphPosition(4));
  EXPECT_NE(hit.Kind, 6);

  // A second page; the page list switches between them, and the panel has no buttons of its own
  // for that.
  ASSERT_TRUE(view_->ShowChartsOnPage(Page("dial.pag"), {7}));
  EXPECT_EQ(view_->SelectedEntry(), 2);
  view_->SelectRow(1);
  EXPECT_EQ(view_->ShownEntry(), 1);
  EXPECT_EQ(view_->EntryImage(1).size(), first.size());
  view_->SelectRow(2);
  EXPECT_EQ(view_->ShownEntry(), 2);
  EXPECT_EQ(view_->findChild<QPushButton*>("btnNextPage"), nullptr);
  EXPECT_EQ(view_->findChild<QPushButton*>("btnPrevPage"), nullptr);
  view_->SelectRow(1);

  // Five charts on a two-chart page open two pages; the fifth chart is left over. (The charts
  // being the same, the second page is the first one again: one line.)
  const int rows = ChartViewRowCount();
  EXPECT_TRUE(view_->ShowChartsOnPage(Page("bi.pag"), {7, 7, 7, 7, 7}));
  EXPECT_EQ(ChartViewRowCount(), rows + 1);
  EXPECT_FALSE(view_->ShowChartsOnPage(Page("missing.pag"), {7}));
  EXPECT_EQ(messages().shown.back().prompt, "Page file not found: " + Page("missing.pag"));
  // A page file that is there but cannot be read is named as invalid and adds no line.
  const std::string broken = WriteFile("broken.pag", "not a page");
  EXPECT_FALSE(view_->ShowChartsOnPage(broken, {7}));
  EXPECT_EQ(ChartViewRowCount(), rows + 1);
  EXPECT_EQ(messages().shown.back().prompt, "Invalid page file:\r\n\r\n" + broken);
  EXPECT_EQ(messages().shown.back().title, "Page Layout Error");
  view_->SelectRow(1);

  // Page sizes redraw.
  view_->SelectPageSize(2);  // the printed page of uni.pag
  EXPECT_FALSE(view_->EntryImage(1).isNull());
  view_->SelectPageSize(0);
  EXPECT_EQ(view_->EntryImage(1).size(), first.size());

  // The print previews of the portrait sheet, in an area wider for its height than the sheet and in
  // one taller (sizes beyond the test screen's).
  auto* area = view_->findChild<QScrollArea*>("pictureArea");
  const int scroll_bar = area->verticalScrollBar()->sizeHint().width();
  view_->showNormal();
  view_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  view_->resize(1100, 760);
  QApplication::processEvents();
  // Scrolling: the sheet as wide as the area less its scroll bar, taller than the area.
  view_->SetViewType(2);
  const QSize sheet = view_->EntryImage(1).deviceIndependentSize().toSize();
  EXPECT_GT(sheet.height(), area->viewport()->height());
  EXPECT_NEAR(sheet.width(), area->maximumViewportSize().width() - scroll_bar, 2);
  // Page Down shows the bottom of a tall picture; Page Up goes back to the top left.
  view_->Picture()->setFocus();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QApplication::sendEvent(view_->Picture(), &down);
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
  QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  QApplication::sendEvent(view_->Picture(), &up);
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
  // Full page: the whole sheet, as high as the area.
  view_->SetViewType(1);
  const QSize full = view_->EntryImage(1).deviceIndependentSize().toSize();
  EXPECT_GT(full.height(), full.width());
  EXPECT_NEAR(full.height(), area->maximumViewportSize().height(), 2);
  EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);

  // The taller area: scrolling keeps the area's height and scrolls sideways; Page Down on that
  // picture, no taller than the window, moves it sideways only, to its right edge. Full page: the
  // whole sheet, as wide as the area.
  view_->resize(640, 1400);
  QApplication::processEvents();
  view_->SetViewType(2);
  const QSize wide = view_->EntryImage(1).deviceIndependentSize().toSize();
  EXPECT_GT(wide.height(), wide.width());
  EXPECT_NEAR(wide.height(), area->maximumViewportSize().height() - area->horizontalScrollBar()->sizeHint().height(), 2);
  EXPECT_GT(wide.width(), area->viewport()->width());
  QApplication::sendEvent(view_->Picture(), &down);
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
  EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(area->horizontalScrollBar()->value(), area->horizontalScrollBar()->maximum());
  view_->SetViewType(1);
  EXPECT_NEAR(view_->EntryImage(1).deviceIndependentSize().width(), area->maximumViewportSize().width(), 2);
}

// Pages and Animate share A, Wheel Style and Swap share W, as their captions give them: the letter
// moves the focus from one of the two buttons to the other and clicks neither.
TEST_F(ChartViewTest, ASharedAccessLetterMovesTheFocusBetweenItsButtonsAndClicksNeither) {
  ASSERT_TRUE(view_->ShowChartsOnPage(Page("bi.pag"), {7, 7}));  // two charts: Swap can be pressed
  view_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get(), test::kWaitBoundMs));
  struct Case {
    Qt::Key letter;
    const char* first;
    const char* second;
  };
  for (const Case& c : {Case{Qt::Key_A, "btnPage", "animPage"}, Case{Qt::Key_W, "btnWheel", "SwapButton"}}) {
    SCOPED_TRACE(c.first);
    auto* first = view_->findChild<QPushButton*>(c.first);
    auto* second = view_->findChild<QPushButton*>(c.second);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->isVisible() && first->isEnabled() && second->isVisible() && second->isEnabled());
    int clicks = 0;
    for (QPushButton* b : {first, second}) QObject::connect(b, &QPushButton::clicked, view_.get(), [&clicks] { ++clicks; });
    view_->Picture()->setFocus();
    QTest::keyClick(view_.get(), c.letter, Qt::AltModifier);
    QWidget* focused_first = QApplication::focusWidget();
    QTest::keyClick(view_.get(), c.letter, Qt::AltModifier);
    QWidget* focused_second = QApplication::focusWidget();
    EXPECT_TRUE((focused_first == first && focused_second == second) ||
                (focused_first == second && focused_second == first));
    EXPECT_EQ(clicks, 0);
    for (QPushButton* b : {first, second}) QObject::disconnect(b, &QPushButton::clicked, view_.get(), nullptr);
  }
  EXPECT_TRUE(view_->isVisible());
}

TEST_F(ChartViewTest, PageListLinesFollowTheAppliedPageAndAViewAgainAddsNoLine) {
  auto* list = view_->findChild<QListWidget*>("ChartList");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(view_->ShowChartsOnPage(Page("uni.pag"), {7}));
  ASSERT_EQ(list->count(), 1);
  const QString uni_line = list->item(0)->text();
  // The same page for the same chart again: its line is selected, no second one added.
  ASSERT_TRUE(view_->ShowChartsOnPage(Page("uni.pag"), {7}));
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentRow(), 0);

  for (const char* name : {"square.pag", "extrapts.pag"}) {
    SCOPED_TRACE(name);
    auto page = ReadPageFile(Page(name), 0, false);
    ASSERT_TRUE(page);
    view_->ApplyPage(Page(name));
    ASSERT_EQ(list->count(), 1);
    const QString line = list->item(0)->text();
    EXPECT_EQ(line.toStdString(), TrimBlanks(page->ListAbbreviation()) + " 7");
    EXPECT_NE(line, uni_line);
    EXPECT_EQ(list->item(0)->toolTip().toStdString().rfind(TrimBlanks(page->Description()) + ": ", 0), 0u)
        << list->item(0)->toolTip().toStdString();
    EXPECT_EQ(list->currentRow(), 0);
  }
}

TEST_F(ChartViewTest, DialHubShowsThePointerPanelAndTurnsThePointer) {
  WheelOrDial() = 1;
  ASSERT_TRUE(view_->ShowChartsOnPage(Page("dial.pag"), {7}));
  DisplayedWheel& w = DisplayedPage(1)->PageWheels[0];
  const WheelDesignRecord d = ReadObjectDesign(w.WheelFile, 1, true);
  const double degrees = d.DialDegrees > 0 ? d.DialDegrees : 360.0;
  const double left = d.FixedAnchor ? d.AnchorDegrees : ChartTable(1).Cusps[1];  // the angle at the left
  const double dpr = view_->EntryImage(1).devicePixelRatio();
  const QPointF hub_left((w.CentreX - w.InnerRadius / 2.0) / dpr, w.CentreY / dpr);

  w.PointerPosition = 7;
  PageHitResult hit = view_->ClickPicture(hub_left);
  EXPECT_EQ(hit.Kind, 7);
  EXPECT_TRUE(view_->DialPanelVisible());
  EXPECT_EQ(DisplayedPage(1)->PageWheels[0].PointerPosition, 7);  // the first click only shows the panel

  view_->ClickPicture(hub_left);  // the second turns the pointer to the mouse, on the dial's scale
  const double expected = std::fmod(std::fmod(degrees * left / 360.0, degrees) + degrees, degrees);
  // The mouse's own direction, to the arc-minute the pointer keeps: not rounded to a whole degree.
  EXPECT_NEAR(DisplayedPage(1)->PageWheels[0].PointerPosition, expected, 1.0 / 60.0);
  const double before = DisplayedPage(1)->PageWheels[0].PointerPosition;
  view_->StepPointer(true);
  EXPECT_NEAR(DisplayedPage(1)->PageWheels[0].PointerPosition, std::fmod(before + 1, degrees), 1e-6);
  view_->StepPointer(false);
  view_->StepPointer(false);
  EXPECT_NEAR(DisplayedPage(1)->PageWheels[0].PointerPosition, std::fmod(before - 1 + degrees, degrees), 1e-6);

  // The button held on the hub drags the pointer round: to the mouse's place above the centre, on
  // the dial's scale; a release ends the drag, and later moves change nothing.
  view_->ReleasePicture();
  view_->ClickPicture(hub_left);
  ASSERT_TRUE(view_->DraggingPointer());
  const QPointF above(w.CentreX / dpr, (w.CentreY - w.Radius * 0.8) / dpr);  // beyond the hub too
  view_->DragPicture(above);
  const double up = std::fmod(std::fmod(degrees * (left - 90.0) / 360.0, degrees) + degrees, degrees);
  EXPECT_NEAR(DisplayedPage(1)->PageWheels[0].PointerPosition, up, 0.02);
  view_->ReleasePicture();
  EXPECT_FALSE(view_->DraggingPointer());
  view_->DragPicture(hub_left);
  EXPECT_NEAR(DisplayedPage(1)->PageWheels[0].PointerPosition, up, 0.02);
  // The stepper's left button steps forward, its right one backward.
  const QList<QToolButton*> steppers = view_->findChildren<QToolButton*>(QRegularExpression("btnSpin.*"));
  ASSERT_EQ(steppers.size(), 2);
  QToolButton* leftmost = steppers[0]->x() < steppers[1]->x() ? steppers[0] : steppers[1];
  EXPECT_EQ(leftmost->objectName(), "btnSpinForward");

  // Change Orb asks for an angle; a bad one changes nothing.
  std::string asked;
  SetUserInputScript([&](const std::string& title, const std::string&, std::string& text) {
    asked = title + ": " + text;
    text = "2 30";
    return true;
  });
  const std::string kept_ini = MainSettingsPath();
  MainSettingsPath() = home() + "Halcyra9.ini";
  EXPECT_TRUE(view_->ChangeDialOrb());
  EXPECT_NEAR(MainSettings().DialOrb, 2.5, 1e-9);
  EXPECT_EQ(asked.rfind("Midpoint Orb: ", 0), 0u);
  EXPECT_NEAR(std::stod(ReadIniString("Halcyra", "DialOrb", "0")), 2.5, 1e-6);
  SetUserInputScript([](const std::string&, const std::string&, std::string& text) {
    text = "not an angle";
    return true;
  });
  EXPECT_FALSE(view_->ChangeDialOrb());
  EXPECT_NEAR(MainSettings().DialOrb, 2.5, 1e-9);
  SetUserInputScript(nullptr);
  MainSettingsPath() = kept_ini;
  MainSettings().DialOrb = 1.0;

  // A click on the wheel away from the hub puts the panel away.
  view_->ClickPicture(QPointF((w.CentreX - w.Radius * 0.6) / dpr, w.CentreY / dpr));
  EXPECT_FALSE(view_->DialPanelVisible());
  WheelOrDial() = 0;
}

TEST_F(ChartViewTest, RightClickOffersGridSettingsOverAHalfGridOnly) {
  struct Spot {
    std::string where;
    QPointF device;
    bool offered;
  };
  int half_grids = 0;
  for (const char* page : {"grid.pag", "whlgrid.pag"}) {
    ASSERT_TRUE(view_->ShowChartsOnPage(Page(page), {7}));
    const double dpr = view_->EntryImage(view_->ShownEntry()).devicePixelRatio();
    std::vector<Spot> spots;
    for (const DrawnObject& r : DisplayedPage(view_->ShownEntry())->PageObjectList.Records) {
      if (r.ObjectClassID < 1) continue;
      const std::string name = TrimBlanks(PageObjectTypes().Class(r.ObjectClassID)->FullName());
      const double w = r.Right - r.Left, h = r.Bottom - r.Top;
      if (name != "Half Grid") {
        spots.push_back({name + " centre", QPointF(r.Left + w / 2, r.Top + h / 2), false});
        continue;
      }
      ++half_grids;
      // A half grid is its lower-left triangle: its empty upper-right corner is no part of it.
      spots.push_back({"half grid lower left", QPointF(r.Left + w * 0.2, r.Bottom - h * 0.2), true});
      spots.push_back({"half grid upper right", QPointF(r.Right - w * 0.05, r.Top + h * 0.05), false});
    }
    spots.push_back({"off the page", QPointF(-5, -5), false});
    for (const Spot& spot : spots) {
      view_->RightClick(spot.device / dpr, QPoint(10, 10));
      EXPECT_EQ(view_->findChild<QAction*>("mnuGridSettings")->isVisible(), spot.offered) << page << ": " << spot.where;
      EXPECT_EQ(view_->findChild<QAction*>("SepBar21")->isVisible(), spot.offered) << page << ": " << spot.where;
      view_->ChartOptionsMenu()->hide();
    }
  }
  EXPECT_GT(half_grids, 0);
}

// Pixels that are not (nearly) white in a box.
double Ink(const QImage& image, QRect box) {
  return test::InkShare(image.convertToFormat(QImage::Format_RGB32), box.x(), box.y(), box.width(), box.height());
}

TEST_F(ChartViewTest, CopiesAndSavesThePageInEveryFormat) {
  ASSERT_TRUE(view_->ShowChartsOnPage(Page("uni.pag"), {7}));
  QImage shown = view_->EntryImage(1);
  shown.setDevicePixelRatio(1);

  ASSERT_TRUE(view_->CopyToClipboard());
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->hasImage());
  EXPECT_TRUE(clip->data("image/svg+xml").startsWith("<?xml"));

  const DisplayedWheel& w = DisplayedPage(1)->PageWheels[0];
  const QRect wheel(w.CentreX - w.Radius, w.CentreY - w.Radius, 2 * w.Radius, 2 * w.Radius);
  const QRect outside(0, 0, 10, 10);

  const std::pair<const char*, QByteArray> formats[] = {
      {"png", QByteArray("\x89PNG", 4)}, {"bmp", "BM"}, {"jpg", QByteArray("\xFF\xD8", 2)},
      {"gif", "GIF8"}, {"svg", "<?xml"}, {"pdf", "%PDF"}};
  for (const auto& [ext, magic] : formats) {
    const std::string path = home() + "HYPage." + ext;
    std::string error;
    ASSERT_TRUE(view_->SaveImageAs(path, error)) << ext << ": " << error;
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ext;
    EXPECT_TRUE(f.read(magic.size()) == magic) << ext;
  }
  // The picture files show the window's page.
  for (const char* ext : {"png", "bmp", "gif"}) {
    const QImage back(QString::fromStdString(home() + "HYPage." + ext));
    ASSERT_EQ(back.size(), shown.size()) << ext;
    EXPECT_NEAR(Ink(back, wheel), Ink(shown, wheel), 0.02) << ext;
  }
  // The SVG is the page format's picture: its layout pixels, framed at its pixels per inch.
  int x = 0, y = 0, dpi = 0;
  ASSERT_TRUE(PageFormatSize(kOutputFile, Page("uni.pag"), 0, {}, x, y, dpi));
  QSvgRenderer svg(QString::fromStdString(home() + "HYPage.svg"));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox(), QRect(0, 0, x, y));
  {
    QFile f(QString::fromStdString(home() + "HYPage.svg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const QRegularExpressionMatch size = QRegularExpression(R"(width="([0-9.]+)mm" height="([0-9.]+)mm")").match(text);
    ASSERT_TRUE(size.hasMatch()) << text.left(400).toStdString();
    EXPECT_NEAR(size.captured(1).toDouble() * 100, std::round(x * 2540.0 / dpi), 1.0);
    EXPECT_NEAR(size.captured(2).toDouble() * 100, std::round(y * 2540.0 / dpi), 1.0);
  }
  // It draws that format's page (the tallest format, screen and printer formats alike), not the
  // window's format stretched into it: the page drawn in that format at its size puts its ink in
  // the same places.
  std::shared_ptr<PageClass> layout = ReadPageFile(Page("uni.pag"), -1, true);
  ASSERT_TRUE(layout);
  int tallest = 1;
  for (int i = 2; i <= layout->NumFormats(); ++i)
    if (layout->GetFormat(i)->YPixels() > layout->GetFormat(tallest)->YPixels()) tallest = i;
  QImage drawn(x, y, QImage::Format_RGB32), expected(x, y, QImage::Format_RGB32);
  drawn.fill(Qt::white);
  expected.fill(Qt::white);
  {
    QPainter p(&drawn);
    svg.render(&p, QRectF(0, 0, x, y));
  }
  {
    std::string sizes;
    bool redraw = false, failed = false;
    RenderChartPage(kOutputFile, &expected, 0, Page("uni.pag"), sizes, tallest, {7}, redraw, false, failed);
    ASSERT_FALSE(failed);
  }
  EXPECT_GT(Ink(drawn, drawn.rect()), 0.01);
  // Compared in cells of 8 pixels, so that the two ways of drawing a glyph or a thin line do not count.
  int both = 0, either = 0;
  for (int cy = 0; cy + 8 <= y; cy += 8) {
    for (int cx = 0; cx + 8 <= x; cx += 8) {
      const bool a = Ink(drawn, QRect(cx, cy, 8, 8)) > 0.05, b = Ink(expected, QRect(cx, cy, 8, 8)) > 0.05;
      both += a && b;
      either += a || b;
    }
  }
  EXPECT_GT(either > 0 ? static_cast<double>(both) / either : 0.0, 0.6);
  (void)outside;
  // The PDF holds a drawn page (checked through poppler when it is installed).
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (!pdftoppm.isEmpty()) {
    QProcess::execute(pdftoppm, {"-png", "-r", "40", "-singlefile", QString::fromStdString(home() + "HYPage.pdf"),
                                 QString::fromStdString(home() + "pdfpage")});
    const QImage page(QString::fromStdString(home() + "pdfpage.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.height(), page.width());  // the printed page layout
    EXPECT_GT(Ink(page, page.rect()), 0.005);
  }
}

TEST_F(ChartViewTest, AFileThatCannotBeWrittenIsReportedAndNeverMailed) {
  ASSERT_TRUE(view_->ShowChartsOnPage(Page("uni.pag"), {7}));
  std::string error;
  EXPECT_FALSE(view_->SendImage(home() + "no such folder/HYPage.png", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(mail_calls, 0);
  EXPECT_FALSE(view_->SaveImageAs(home() + "HYPage.xyz", error));

  // A page that can no longer be drawn leaves the old PDF whole and sends nothing.
  const std::string pdf = home() + "kept.pdf";
  ASSERT_TRUE(view_->SaveImageAs(pdf, error)) << error;
  const qint64 size = QFileInfo(QString::fromStdString(pdf)).size();
  ViewEntry(1)->PageFile = home() + "gone.pag";
  EXPECT_FALSE(view_->SendImage(pdf, error));
  EXPECT_EQ(mail_calls, 0);
  EXPECT_EQ(QFileInfo(QString::fromStdString(pdf)).size(), size);
  ViewEntry(1)->PageFile = Page("uni.pag");

  // A written file is mailed.
  EXPECT_TRUE(view_->SendImage(home() + "sent.jpg", error)) << error;
  EXPECT_EQ(mail_calls, 1);
  // No temporary file is left beside the files.
  for (const QString& name : QDir(QString::fromStdString(home())).entryList(QDir::Files)) {
    EXPECT_FALSE(name.contains(".tmp") || name.startsWith("~")) << name.toStdString();
  }
}

// The picture handed to the desktop's mail program: when none takes the message (xdg-email's
// "no method available"), the user learns where the attachment was written.
TEST_F(ChartViewTest, AMailProgramThatFailsIsReportedWithTheAttachment) {
  if (QStandardPaths::findExecutable("xdg-email").isEmpty()) GTEST_SKIP() << "xdg-email is not installed";
  SetMailLauncher(nullptr);  // the program's own launcher
  SetDesktopOpenerRunner([](const std::string&, const std::vector<std::string>&) { return 3; });
  const std::string picture = WriteFile("Reports/HYChart.png", "png bytes");
  std::string error;
  EXPECT_TRUE(SendFilesByMail("Chart", "A chart", {picture}, error)) << error;
  auto told = [this] {
    for (const MessageRequest& m : messages().shown)
      if (m.prompt.find("could not be handed to a mail program") != std::string::npos) return m.prompt;
    return std::string();
  };
  test::WaitFor([&told] { return !told().empty(); });
  SetDesktopOpenerRunner({});
  EXPECT_NE(told().find(picture), std::string::npos) << told();
}

}  // namespace
}  // namespace hy
