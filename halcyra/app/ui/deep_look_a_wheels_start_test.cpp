// The program from a fresh start, driven as a user does: the texts of a wheel's planet ring (two-
// digit degrees; on a dial the degrees within the sign and no station mark; "Degrees Always on
// Left" taking the degrees inwards on the right half), the dial's pointer panel after the window
// is resized, in the chart view and in the animation window, and the size of the real time clock.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextItem>
#include <QTransform>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/wheel_design.h"
#include "tests/text_places.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

using TextRecorder = test::TextPlaces;

constexpr int kSunPoint = ChartPoint::kSun;
constexpr int kMercuryPoint = ChartPoint::kMercury;
constexpr int kMarsPoint = ChartPoint::kMars;

class DeepLookAWheelsStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    test::ProgramRunTest::SetUp();
    ResetChartViewEntries();
  }
  void TearDown() override {
    DestroyAnimationWindow();
    ClearAnimCharts();
    DestroyChartView();
    WheelOrDial() = 0;
    test::ProgramRunTest::TearDown();
    test::UninstallChartViewHooks();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    ResetChartViewEntries();
  }
  MainWindow& Start() {
    InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // 29 June 2026, noon at Greenwich: the Sun at 7°46' Cancer, Mercury at its station, Mars at
  // 0°29' Gemini (swetest). The chart is the current one; its id is returned.
  int CastSummerChart(MainWindow& w) {
    test::CastThroughChartNew(w, {"Summer", "29 Jun 2026", "12:00", "0:00"});
    EXPECT_EQ(w.GetChartCount(), 1);
    w.SelectSingleChart(1);
    return ChartList().ListChartIds[0];
  }
  // Chart > View Current Chart: the chart view on the default page.
  static ChartView& ViewCurrentChart(MainWindow& w) {
    w.Action("ViewChart")->trigger();
    ChartView& view = ChartViewWindow();
    view.showNormal();
    return view;
  }
  // The chart view's Wheel / Dial choice, as a user picks it.
  static void ChooseWheelOrDial(ChartView& view, int index) {
    auto* box = view.findChild<QComboBox*>("cmbWheelType");
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
  }
  // The page shown in the chart view drawn once more, as it is drawn there, onto a device that keeps
  // its texts; `wheel` receives the record of its first wheel.
  static std::vector<TextRecorder::Text> TextsOfShownPage(ChartView& view, DrawnWheelRecord& wheel) {
    const int e = view.ShownEntry();
    const ChartViewEntry* entry = ViewEntry(e);
    if (!entry) {
      ADD_FAILURE() << "no page shown";
      return {};
    }
    TextRecorder device(view.EntryImage(e).size());
    std::vector<int> ids(entry->ChartIds.begin(), entry->ChartIds.begin() + entry->NumCharts);
    std::string sizes;
    bool redraw = false, failed = true;
    ClearDrawnWheels(0);
    RenderChartPage(kOutputScreen, &device, 0, entry->PageFile, sizes, 0, ids, redraw, false, failed);
    EXPECT_FALSE(failed);
    for (const DrawnWheelRecord& r : DrawnWheels()) {
      if (r.PageSlot == 0) {
        wheel = r;
        break;
      }
    }
    return device.Texts;
  }
  static double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
  static double AngleOf(QPointF at, QPointF centre) {
    return std::atan2(at.y() - centre.y(), at.x() - centre.x()) * 180.0 / M_PI;
  }
  static double Apart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
  }
  // The text of the given form drawn on the ray of a glyph (its texts stand at its display angle).
  static std::optional<TextRecorder::Text> TextOnRay(const std::vector<TextRecorder::Text>& texts,
                                                     const DrawnWheelRecord& wheel, const PlacedGlyph& g,
                                                     const QRegularExpression& form) {
    const double ray = AngleOf(g.Centre, wheel.Centre);
    std::optional<TextRecorder::Text> best;
    // A point's texts are centred on its ray, inside its glyph: texts of other rings stand apart.
    double nearest = 0.05;  // degrees
    const double glyph_distance = Distance(g.Centre, wheel.Centre);
    for (const TextRecorder::Text& t : texts) {
      if (!form.match(t.Words).hasMatch() || Distance(t.Centre, wheel.Centre) >= glyph_distance) continue;
      const double d = Apart(AngleOf(t.Centre, wheel.Centre), ray);
      if (d < nearest) {
        nearest = d;
        best = t;
      }
    }
    return best;
  }
  static const PlacedGlyph* GlyphOf(const DrawnWheelRecord& wheel, int point) {
    for (const PlacedGlyph& g : wheel.Glyphs) {
      if (g.ChartPlace == 1 && g.Point == point) return &g;
    }
    return nullptr;
  }
};

const QRegularExpression kDegreeForm(QString("^\\d+") + QChar(0x00B0) + "$");
const QRegularExpression kMinuteForm(QString("^\\d+") + QChar(0x2032) + "$");

class DeepLookAPlanetRingStartTest : public DeepLookAWheelsStartTest {};

TEST_F(DeepLookAPlanetRingStartTest, DegreesAreTwoDigitsWithinTheSignAndStayLeftOfTheMinutes) {
  MainWindow& w = Start();
  CastSummerChart(w);
  ChartView& view = ViewCurrentChart(w);
  view.resize(1000, 800);
  ASSERT_TRUE(test::WaitFor([&] { return !view.EntryImage(view.ShownEntry()).isNull(); }));

  // A wheel: every degree of the ring in two digits, the Sun's "07°".
  DrawnWheelRecord wheel;
  std::vector<TextRecorder::Text> texts = TextsOfShownPage(view, wheel);
  ASSERT_FALSE(wheel.Dial);
  const PlacedGlyph* sun = GlyphOf(wheel, kSunPoint);
  ASSERT_NE(sun, nullptr);
  const auto sun_degrees = TextOnRay(texts, wheel, *sun, kDegreeForm);
  ASSERT_TRUE(sun_degrees);
  EXPECT_EQ(sun_degrees->Words.toStdString(), "07\u00B0");
  for (const PlacedGlyph& g : wheel.Glyphs) {
    if (const auto t = TextOnRay(texts, wheel, g, kDegreeForm)) {
      EXPECT_EQ(t->Words.size(), 3) << "point " << g.Point << " reads " << t->Words.toStdString();
    }
  }

  // "Degrees Always on Left" set in the user's design: on the right half of the wheel the degrees
  // stand inside the minutes, on the left half outside them (the design puts them outside).
  const std::string design_file = FolderPath(kFolderWheelsDials) + "uni2.wh1";
  std::optional<WheelDesignRecord> design = ReadWheelDesignFile(design_file, true);
  ASSERT_TRUE(design) << design_file;
  const PlanetRingBlock& planets = design->Planets[0];
  ASSERT_GT(planets.DegreesPosition, planets.MinutesPosition);
  ASSERT_GT(planets.MinutesPosition, 0.0f);
  design->DegreesAlwaysOnLeft = -1;
  // Room for the minutes in a crowded ring: no sign glyphs, and no marks.
  design->Planets[0].SignPosition = 0;
  design->Planets[0].RetroPosition = 0;
  ASSERT_TRUE(WriteWheelDesignFile(design_file, *design));
  // Large enough for the minutes to be written too.
  view.resize(1600, 1300);
  view.findChild<QPushButton*>("ReDrawButton")->click();
  texts = TextsOfShownPage(view, wheel);
  int right = 0, left = 0;
  int minute_texts = 0;
  for (const TextRecorder::Text& t : texts) minute_texts += kMinuteForm.match(t.Words).hasMatch() ? 1 : 0;
  ASSERT_GT(minute_texts, 0) << "no minutes written";
  for (const PlacedGlyph& g : wheel.Glyphs) {
    if (g.ChartPlace != 1) continue;
    const auto degrees = TextOnRay(texts, wheel, g, kDegreeForm);
    const auto minutes = TextOnRay(texts, wheel, g, kMinuteForm);
    if (!degrees || !minutes) continue;
    const double dx = g.Centre.x() - wheel.Centre.x();
    if (std::fabs(dx) < 2) continue;  // on the dividing line
    const bool inside = Distance(degrees->Centre, wheel.Centre) < Distance(minutes->Centre, wheel.Centre);
    if (dx > 0) {
      ++right;
      EXPECT_TRUE(inside) << "point " << g.Point << " on the right half keeps its degrees outside its minutes";
    } else {
      ++left;
      EXPECT_FALSE(inside) << "point " << g.Point << " on the left half";
    }
  }
  EXPECT_GT(right, 0);
  (void)left;  // this chart's points with both texts shown all stand on the right half

  // A dial: the degrees within the sign (Mars at 0°29' Gemini reads "00°", not its dial position)
  // and Mercury at its station has no station mark, only a retrograde point has a mark.
  ChooseWheelOrDial(view, 1);
  texts = TextsOfShownPage(view, wheel);
  ASSERT_TRUE(wheel.Dial);
  const PlacedGlyph* mars = GlyphOf(wheel, kMarsPoint);
  ASSERT_NE(mars, nullptr);
  const auto mars_degrees = TextOnRay(texts, wheel, *mars, kDegreeForm);
  ASSERT_TRUE(mars_degrees);
  EXPECT_EQ(mars_degrees->Words.toStdString(), "00\u00B0");
  const PlacedGlyph* mercury = GlyphOf(wheel, kMercuryPoint);
  ASSERT_NE(mercury, nullptr);
  const int slot = GetChartSlot(ChartList().ListChartIds[0]);
  ASSERT_TRUE(IsValidSlot(slot));
  EXPECT_EQ(mercury->Mark.isEmpty(), !ChartTable(slot).RetroFlag[static_cast<std::size_t>(kMercuryPoint)])
      << "Mercury's mark on the dial: " << mercury->Mark.toStdString();
  EXPECT_NE(mercury->Mark, GlyphText(Glyphs().Station()));
  test::Screenshot(view, "deep_look_dial_ring.png");
}

class DeepLookADialPanelStartTest : public DeepLookAWheelsStartTest {
 protected:
  // Where the panel's vertical centre belongs: half the hub's radius above the dial's centre.
  static double WantedPanelCentre(const DisplayedWheel& w, qreal dpr, double origin_y = 0) {
    return origin_y + (w.CentreY - w.InnerRadius / 2.0) / dpr;
  }
  static double PanelCentre(const QWidget& panel) { return panel.y() + panel.height() / 2.0; }
};

TEST_F(DeepLookADialPanelStartTest, ThePanelFollowsTheDialDrawnAfterAResize) {
  MainWindow& w = Start();
  CastSummerChart(w);
  ChartView& view = ViewCurrentChart(w);
  view.resize(1000, 800);
  ChooseWheelOrDial(view, 1);
  const int e = view.ShownEntry();
  ASSERT_TRUE(test::WaitFor([&] { return DisplayedPage(e) && DisplayedPage(e)->PageWheelCount > 0; }));
  auto wheel = [e] { return DisplayedPage(e)->PageWheels[0]; };
  const qreal dpr = view.EntryImage(e).devicePixelRatio();
  // The hub clicked shows the panel; pressed again and dragged, it turns the pointer.
  const QPointF hub(wheel().CentreX / dpr, (wheel().CentreY + wheel().InnerRadius / 3.0) / dpr);
  ASSERT_EQ(view.ClickPicture(hub).Kind, 7);
  auto* panel = view.findChild<QWidget*>("pnlDial");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  view.ClickPicture(hub);
  view.DragPicture(QPointF(wheel().CentreX / dpr + wheel().InnerRadius / 3.0 / dpr, wheel().CentreY / dpr));
  view.ReleasePicture();
  EXPECT_NEAR(PanelCentre(*panel), WantedPanelCentre(wheel(), dpr), 1.0);
  const int left = panel->x();

  // Smaller: the dial is drawn smaller at a new centre, and the panel goes with it.
  const DisplayedWheel before = wheel();
  view.resize(760, 620);
  ASSERT_TRUE(test::WaitFor([&] { return wheel().CentreY != before.CentreY || wheel().InnerRadius != before.InnerRadius; }));
  ASSERT_TRUE(panel->isVisible());
  ASSERT_TRUE(test::WaitFor([&] { return std::fabs(PanelCentre(*panel) - WantedPanelCentre(wheel(), dpr)) <= 1.0; }));
  // Across, it stays centred on the wheel drawn now, not where the click on the hub put it.
  EXPECT_NEAR(panel->x() + panel->width() / 2.0, wheel().CentreX / dpr, 1.0);
  EXPECT_NE(panel->x(), left) << "the smaller window draws the wheel at another centre";
  // ReDraw keeps it there.
  view.findChild<QPushButton*>("ReDrawButton")->click();
  EXPECT_NEAR(PanelCentre(*panel), WantedPanelCentre(wheel(), dpr), 1.0);
  test::Screenshot(view, "deep_look_dial_panel_resized.png");

  // The animation window's panel follows its dial the same way.
  w.Action("Animate1")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  ASSERT_TRUE(anim.isVisible());
  anim.StopAnimation();
  anim.resize(1000, 760);
  anim.ApplyPage(FolderPath(kFolderProgram) + "uni.pag");
  ASSERT_TRUE(test::WaitFor([&] { return !anim.PageImage().isNull(); }));
  const DisplayedPageSlot* page = DisplayedPage(16);  // the animation window's page entry
  ASSERT_NE(page, nullptr);
  auto anim_wheel = [page] { return page->PageWheels[0]; };
  auto origin = [&anim] {
    const QSizeF size = anim.PageImage().deviceIndependentSize();
    return QPointF((anim.Picture()->width() - size.width()) / 2, (anim.Picture()->height() - size.height()) / 2);
  };
  const qreal adpr = anim.PageImage().devicePixelRatio();
  anim.LeftClick(origin() + QPointF(anim_wheel().CentreX / adpr, (anim_wheel().CentreY + anim_wheel().InnerRadius / 3.0) / adpr));
  ASSERT_TRUE(anim.DialPanel()->isVisible());
  EXPECT_NEAR(PanelCentre(*anim.DialPanel()), WantedPanelCentre(anim_wheel(), adpr, origin().y()), 1.0);
  const DisplayedWheel anim_before = anim_wheel();
  anim.resize(760, 560);
  ASSERT_TRUE(test::WaitFor([&] { return anim_wheel().CentreY != anim_before.CentreY || anim_wheel().InnerRadius != anim_before.InnerRadius; }));
  ASSERT_TRUE(test::WaitFor([&] { return std::fabs(PanelCentre(*anim.DialPanel()) - WantedPanelCentre(anim_wheel(), adpr, origin().y())) <= 1.0; }));
  anim.close();
}

class DeepLookAClockStartTest : public DeepLookAWheelsStartTest {};

TEST_F(DeepLookAClockStartTest, TheRealTimeClockOpensAtTheWindowsLeastSize) {
  MainWindow& w = Start();
  QAction* clock = w.Action("AstroClock");
  ASSERT_NE(clock, nullptr);
  // Opened twice: the second opening starts the window anew, at the same size.
  for (int opening = 1; opening <= 2; ++opening) {
    clock->trigger();
    AnimationWindow& anim = AnimationWindowInstance();
    ASSERT_TRUE(anim.isVisible()) << opening;
    EXPECT_EQ(anim.windowTitle().toStdString(), "Real Time Clock 0");
    // 9480 by 6900 twips (632 by 460 pixels), held to the least size of 640 by 480.
    EXPECT_EQ(anim.minimumSize(), QSize(640, 480));
    EXPECT_EQ(anim.size(), QSize(640, 480)) << opening;
    anim.StopAnimation();
  }
}

}  // namespace
}  // namespace hy
