// The program as a user meets its last gaps: the View menu's recent pages (kept across a restart),
// the stored chart-list columns, the main window's Chart Options (highlighting, fonts,
// superimposition), house expansion on the drawn wheel, the dial pointer stepped by arc-minutes in
// the chart view and in the animation window with its own chart options, the report window's
// Zodiac Sort and options, the Chart Database's Open+View, the list fonts and the first-run
// questions; beside them the bevel drawing and the Illinois rule.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/first_run_questions.h"
#include "halcyra/app/ui/news_links.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/chart_view_test_reset.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/entry/illinois_rule.h"
#include "halcyra/entry/ui/zone_table_dialog.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pagedraw/ring_spread.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/extra_point_reports.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/font_manager.h"

namespace hy {
namespace {

class LastGapsStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    test::ProgramRunTest::SetUp();
    ResetRecentPages();
    ResetChartViewEntries();
  }
  void TearDown() override {
    DestroyAnimationWindow();
    ClearAnimCharts();
    DestroyReportView();
    DestroyMultiWheel();
    DestroyChartView();
    WheelOrDial() = 0;
    AsteroidZodiacSort() = false;
    test::ProgramRunTest::TearDown();
    test::UninstallChartViewHooks();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    ChartDatabaseWindowHooks().show_selected_on_page = nullptr;
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    SetReportAspectHighlightOpener({});
    SetReportFontsOpener({});
    EventChartPageOpener() = {};
    ResetRecentPages();
    ResetChartViewEntries();
  }
  void Start(bool install = true) {
    if (install) InstallFeatures();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  void Restart() {
    window_->SkipUnsavedCheck = true;
    window_.reset();
    DestroyChartView();
    ResetProgramRun();
    ResetRecentPages();
    Start(true);  // a new run installs the features again, as main() does
  }
  // The hub of the first wheel of a shown page: a click there reaches the dial's pointer.
  static QPointF Hub(const DisplayedWheel& w, qreal dpr) {
    return QPointF(w.CentreX / dpr, (w.CentreY + w.InnerRadius / 3.0) / dpr);
  }
};

TEST_F(LastGapsStartTest, MenusReachRecentPagesColumnsOptionsExpansionPointerAndReports) {
  Start();
  // A first run stores the user's choices; the next start reads them.
  WriteIniString(kSecProduct, "UserPage1", FolderPath(kFolderProgram) + "uni.pag");
  const std::string columns = "Columns MainMenu";
  WriteIniNumber(columns, "NumColumns", 2, FormSettingsPath());
  WriteIniNumber(columns, "Col1Type", 1, FormSettingsPath());
  WriteIniNumber(columns, "Col1Width", 150, FormSettingsPath());
  WriteIniNumber(columns, "Col2Type", 2, FormSettingsPath());
  WriteIniNumber(columns, "Col2Width", 90, FormSettingsPath());
  Restart();
  MainWindow& w = *window_;

  // The chart list follows the stored columns: Name, then Date.
  auto* list = w.findChild<ChartListView*>("lvCharts");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->columnCount(), 2);
  EXPECT_EQ(list->headerItem()->text(0).toStdString(), ChartColumnHeader(1));
  EXPECT_EQ(list->headerItem()->text(1).toStdString(), ChartColumnHeader(2));
  EXPECT_EQ(list->columnWidth(0), 150);
  // The preview and the planet bar show their text in the program's list font.
  auto* preview = w.findChild<QTreeWidget*>("Window1");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->font().families().value(0), FontManagerClass::FamiliesFor(FontManagerClass::StdScreenFont()).value(0));
  EXPECT_DOUBLE_EQ(preview->font().pointSizeF(), FontManagerClass::StdFontSize());

  // A stellium crowds one house; a second chart for the dial.
  test::CastThroughChartNew(w, {"Stellium", "4 Feb 1962", "12:00", "0:00"});
  test::CastThroughChartNew(w, {"Second", "15 Jun 1990", "14:30", "0:00"});
  ASSERT_EQ(w.GetChartCount(), 2);
  w.SelectSingleChart(1);
  const int stellium = ChartList().ListChartIds[0];

  // View: the recent page from the last run is offered and shows the selected chart.
  QAction* recent = w.Action("mnuViewUser1");
  ASSERT_NE(recent, nullptr);
  EXPECT_TRUE(recent->isVisible());
  EXPECT_EQ(recent->text(), "&1 uni.pag");
  EXPECT_FALSE(w.Action("mnuViewUser2")->isVisible());
  recent->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_NE(ViewEntry(view.ShownEntry()), nullptr);
  ASSERT_EQ(ViewEntry(view.ShownEntry())->PageFile, FolderPath(kFolderProgram) + "uni.pag");
  EXPECT_EQ(ViewEntry(view.ShownEntry())->ChartIds[0], stellium);
  // Another page viewed goes to the top of the menu and into the settings at once.
  AddRecentPage(FolderPath(kFolderProgram) + "bi.pag");
  EXPECT_EQ(w.Action("mnuViewUser1")->text(), "&1 bi.pag");
  EXPECT_EQ(w.Action("mnuViewUser2")->text(), "&2 uni.pag");
  EXPECT_EQ(ReadMainSetting("UserPage1", ""), FolderPath(kFolderProgram) + "bi.pag");
  EXPECT_EQ(ReadMainSetting("UserPage2", ""), FolderPath(kFolderProgram) + "uni.pag");

  // Chart Options of the main window: highlighting, fonts and superimposition are there.
  for (const char* item : {"mnuAspectHighlighting", "Fonts", "Super"}) {
    ASSERT_NE(w.Action(item), nullptr) << item;
    EXPECT_TRUE(w.Action(item)->isEnabled()) << item;
  }
  bool fonts_shown = false;
  QTimer::singleShot(0, [&fonts_shown] {
    if (QDialog* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      fonts_shown = true;
      test::Screenshot(*d, "main_fonts_dialog.png");
      d->reject();
    }
  });
  w.Action("Fonts")->trigger();
  EXPECT_TRUE(fonts_shown);

  // House expansion: the crowded house pushes its cusp aside and every glyph stays in its house.
  view.showNormal();
  view.resize(1000, 800);
  const bool expansion_was = DisplayOptions().HouseExpansion();
  w.Action("PutHExpandOn")->trigger();
  EXPECT_NE(DisplayOptions().HouseExpansion(), expansion_was);
  if (!DisplayOptions().HouseExpansion()) w.Action("PutHExpandOn")->trigger();
  ASSERT_TRUE(DisplayOptions().HouseExpansion());
  ASSERT_TRUE(view.ShowChartsOnPage(FolderPath(kFolderProgram) + "uni.pag", {stellium}));
  const ChartSlot& s = ChartTable(GetChartSlot(stellium));
  double moved = 0;
  std::array<double, 13> drawn{};
  for (int h = 1; h <= 12; ++h) {
    moved += std::fabs(s.CuspDisplayAngle[static_cast<std::size_t>(h)]);
    drawn[static_cast<std::size_t>(h)] = Norm360(s.Cusps[static_cast<std::size_t>(h)] + s.CuspDisplayAngle[static_cast<std::size_t>(h)]);
  }
  EXPECT_GT(moved, 0.0);
  int checked = 0;
  for (const DrawnWheelRecord& r : DrawnWheels()) {
    if (r.PageSlot != view.ShownEntry()) continue;
    for (const PlacedGlyph& g : r.Glyphs) {
      if (g.ChartPlace != 1 || g.Point < 1) continue;
      std::array<double, 13> cusps{};
      for (int h = 1; h <= 12; ++h) cusps[static_cast<std::size_t>(h)] = s.Cusps[static_cast<std::size_t>(h)];
      const int h = HouseOfLongitude(g.Longitude, cusps.data());
      const double from = drawn[static_cast<std::size_t>(h)], to = drawn[static_cast<std::size_t>(h % 12 + 1)];
      const double span = Norm360(to - from), at = Norm360(g.DisplayAngle - from);
      EXPECT_TRUE(at <= span + 1.0 || at >= 359.0) << "point " << g.Point << " house " << h << " lon " << g.Longitude << " shown " << g.DisplayAngle << " sector " << from << ".." << to;
      ++checked;
    }
  }
  EXPECT_GE(checked, 7);
  test::Screenshot(view, "house_expansion.png");
  view.resize(800, 600);
  ASSERT_TRUE(view.ShowChartsOnPage(FolderPath(kFolderProgram) + "uni.pag", {stellium}));
  test::Screenshot(view, "house_expansion_800x600.png");
  w.Action("PutHExpandOn")->trigger();

  // The dial's pointer steps by an arc-minute once the Pointer menu says so.
  WheelOrDial() = 1;
  ASSERT_TRUE(view.ShowChartsOnPage(FolderPath(kFolderProgram) + "uni.pag", {stellium}));
  const int e = view.ShownEntry();
  ASSERT_EQ(view.ClickPicture(Hub(DisplayedPage(e)->PageWheels[0], view.EntryImage(e).devicePixelRatio())).Kind, 7);
  ASSERT_TRUE(view.DialPanelVisible());
  QAction* by_minute = view.PointerMenu()->findChild<QAction*>("mnuPtr1");
  ASSERT_NE(by_minute, nullptr);
  EXPECT_EQ(by_minute->text(), "Step by &Minute");
  by_minute->trigger();
  const double before = DisplayedPage(e)->PageWheels[0].PointerPosition;
  view.StepPointer(true);
  view.StepPointer(true);
  EXPECT_NEAR(DisplayedPage(e)->PageWheels[0].PointerPosition, before + 2.0 / 60.0, 1e-9);
  view.StepPointer(false);
  EXPECT_NEAR(DisplayedPage(e)->PageWheels[0].PointerPosition, before + 1.0 / 60.0, 1e-9);

  // The animation window: the chart view's options, and the dial pointer panel on its own page.
  w.Action("Animate1")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  ASSERT_TRUE(anim.isVisible());
  anim.StopAnimation();
  anim.resize(1000, 760);
  anim.ApplyPage(FolderPath(kFolderProgram) + "uni.pag");
  QApplication::processEvents();
  ASSERT_FALSE(anim.PageImage().isNull());
  for (const char* item : {"PutHExpandOn", "mnuAspectHighlighting", "Fonts", "SelectPoints"})
    EXPECT_NE(anim.ChartOptionsMenu()->findChild<QAction*>(item), nullptr) << item;
  const DisplayedPageSlot* anim_page = DisplayedPage(16);
  ASSERT_NE(anim_page, nullptr);
  const qreal adpr = anim.PageImage().devicePixelRatio();
  const QSizeF size = anim.PageImage().deviceIndependentSize();
  const QPointF origin((anim.Picture()->width() - size.width()) / 2, (anim.Picture()->height() - size.height()) / 2);
  anim.LeftClick(origin + Hub(anim_page->PageWheels[0], adpr));
  ASSERT_TRUE(anim.DialPanel()->isVisible());
  anim.PointerMenu()->findChild<QAction*>("mnuPtr1")->trigger();
  EXPECT_EQ(anim.PointerStepMode(), 1);
  const double anim_before = anim_page->PageWheels[0].PointerPosition;
  const int frames = anim.FramesDrawn();
  anim.StepPointer(true);
  EXPECT_NEAR(DisplayedPage(16)->PageWheels[0].PointerPosition, anim_before + 1.0 / 60.0, 1e-9);
  EXPECT_GT(anim.FramesDrawn(), frames);  // drawn again with the pointer moved
  test::Screenshot(anim, "animation_dial_panel.png");
  anim.close();
  WheelOrDial() = 0;

  // The report window: Zodiac Sort orders the asteroids report; highlighting and fonts are offered.
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& report = TheReportView(nullptr);
  auto* sort = report.findChild<QCheckBox*>("checkZodiacalSort");
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(sort->toolTip(), "Asteroids Zodiacal sort");
  sort->click();
  EXPECT_TRUE(AsteroidZodiacSort());
  sort->click();
  EXPECT_FALSE(AsteroidZodiacSort());
  for (const char* item : {"mnuAspectHighlighting", "Fonts"}) {
    QAction* a = report.findChild<QAction*>(item);
    ASSERT_NE(a, nullptr) << item;
    EXPECT_TRUE(a->isEnabled()) << item;
  }
  test::Screenshot(report, "report_window_zodiac_sort.png");
  {
    ZoneTableDialog zones(&w);
    zones.show();
    test::Screenshot(zones, "zone_table_bevels.png");
  }

  // The Chart Database's Open+View shows the main list's selected charts on the View menu's page.
  ASSERT_TRUE(ChartDatabaseWindowHooks().show_selected_on_page);
  ChartDatabaseWindowHooks().show_selected_on_page();
  ASSERT_NE(ViewEntry(view.ShownEntry()), nullptr);
  EXPECT_EQ(ViewEntry(view.ShownEntry())->PageFile, ViewMenuPage(0));
  EXPECT_EQ(ViewEntry(view.ShownEntry())->ChartIds[0], stellium);
}

TEST_F(LastGapsStartTest, TheFirstActivationAsksTheFirstRunQuestionsOnce) {
  Start();
  InstallFirstRunQuestions(window_.get());  // as main() does after the start-up
  // The update offer waits until the program file is older than the set days; -1 makes it due.
  WriteIniNumber(kSecProduct, "FirstUpdateCheckDays", -1);
  // The news links are offered from the internet only where a website is set to fetch them from.
  MainSettings().WebsiteAddress = "https://halcyra.org/";
  boxes_->shown.clear();
  // The first activation is of the shown window.
  window_->show();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(window_.get(), &activate);
  QApplication::processEvents();
  std::vector<std::string> asked;
  for (const MessageRequest& m : boxes_->shown) asked.push_back(m.title);
  ASSERT_EQ(asked, (std::vector<std::string>{"Check for Updates?", "Vantor"}));
  EXPECT_EQ(boxes_->shown[0].prompt, kFirstRunUpdateOffer);
  EXPECT_EQ(boxes_->shown[1].prompt, kFirstRunNewsOffer);
  EXPECT_EQ(ReadIniNumber(kSecProduct, "FirstRun", -1), 0);
  // No is the default answer: nothing went to the internet.
  EXPECT_FALSE(News().NewsAutoCheck);
  boxes_->shown.clear();
  QApplication::sendEvent(window_.get(), &activate);
  QApplication::processEvents();
  EXPECT_TRUE(boxes_->shown.empty());
  // A later run asks nothing.
  EXPECT_FALSE(AskFirstRunQuestions(window_.get(), FirstRunActions{}));
}

TEST(FirstRunQuestionsTest, AnEarlierVersionCountsOnlyWithoutAVersionSevenOrEight) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  EXPECT_FALSE(EarlierVersionSettingsFound(folder));
  WriteIniString(kSecProduct, "SystemDataPath", "C:\\old\\", folder + "halcyra5.ini");
  EXPECT_TRUE(EarlierVersionSettingsFound(folder));
  WriteIniString(kSecProduct, "SystemDataPath", "", folder + "halcyra.ini");  // empty path: not counted
  EXPECT_TRUE(EarlierVersionSettingsFound(folder));
  WriteIniString(kSecProduct, "SystemDataPath", "C:\\seven\\", folder + "halcyra7.ini");
  EXPECT_FALSE(EarlierVersionSettingsFound(folder));
}

TEST(IllinoisRuleTest, StandardTimeCertificatesBeforeJulyNineteenFiftyNine) {
  struct Case {
    const char* region;
    int year, month;
    float zone;
    bool warned;
  } cases[] = {
      {"Illinois", 1955, 7, 5.0f, true},     // daylight time in force
      {" illinois ", 1944, 1, 5.0f, true},   // war time
      {"Illinois", 1955, 1, 6.0f, false},    // standard time: the certificate agrees with the clock
      {"Illinois", 1959, 6, 5.0f, true},
      {"Illinois", 1959, 7, 5.0f, false},    // the rule ended on 1 July 1959
      {"Illinois", 1910, 7, 5.0f, false},    // before the state registry
      {"Indiana", 1955, 7, 5.0f, false},
  };
  for (const Case& c : cases) {
    DateTimeRecord moment;
    moment.Year = static_cast<std::int16_t>(c.year);
    moment.Month = static_cast<std::uint8_t>(c.month);
    moment.Day = 15;
    EXPECT_EQ(IllinoisRecordedStandardTime(c.region, moment, c.zone), c.warned) << c.region << " " << c.year;
  }
}

TEST(FormFramesTest, BevelLinesStandTwentyUnitsApartShadowTopLeftHighlightBottomRight) {
  const QColor shadow(Qt::black), highlight(Qt::red);
  for (const auto& [thickness, lines] : {std::pair{10, 1}, std::pair{20, 1}, std::pair{40, 2}}) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    FrameBox box{80, 80, 120, 120, thickness, thickness, shadow, highlight};
    Draw3DRect(p, box);
    p.end();
    for (int k = 1; k <= 2; ++k) {
      const bool drawn = k <= lines;
      const int out = 20 * k;
      EXPECT_EQ(image.pixelColor(80 - out, 100) == shadow, drawn) << thickness << " left " << out;
      EXPECT_EQ(image.pixelColor(100, 80 - out) == shadow, drawn) << thickness << " top " << out;
      EXPECT_EQ(image.pixelColor(120 + out, 100) == highlight, drawn) << thickness << " right " << out;
      EXPECT_EQ(image.pixelColor(100, 120 + out) == highlight, drawn) << thickness << " bottom " << out;
    }
    EXPECT_EQ(image.pixelColor(70, 100), QColor(Qt::white));  // nothing between the lines
  }
}

}  // namespace
}  // namespace hy
