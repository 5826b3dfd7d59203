// The main window as its panels are laid out, and the default place read at start, as a user meets
// them on a fresh HALCYRA_HOME.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "platform/folders.h"

namespace hy {
namespace {

class FullLookAMainWindowStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    test::ProgramRunTest::TearDown();
  }
  // The settings file of a fresh home with the given keys of the product section, then the start.
  MainWindow& StartWith(const std::vector<std::pair<std::string, std::string>>& keys) {
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    settings_ = FolderPath(kFolderSettings) + "Halcyra9.ini";
    for (const auto& [key, value] : keys) WriteIniString("Halcyra", key, value, settings_);
    StartInstalled();
    return *window_;
  }
  std::string settings_;
};

// A default place whose coordinates the validators reject: the longitude's message comes first,
// then the latitude's, and both stay 0; the place never takes another place's coordinates.
TEST_F(FullLookAMainWindowStartTest, ARejectedDefaultPlaceSaysSoLongitudeFirstAndStaysAtZero) {
  StartWith({{"Place", "Nowhere"}, {"Country", "Noland"}, {"TimeZone", "GMT +0:00"}, {"Latitude", "99N99"},
             {"Longitude", "999E99"}, {"AutoTimezone", "0"}});
  ASSERT_TRUE(window_);
  std::vector<std::string> titles;
  for (const MessageRequest& box : boxes_->shown) {
    if (box.title == "Error in Longitude" || box.title == "Error in Latitude") titles.push_back(box.title);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Error in Longitude", "Error in Latitude"}));
  EXPECT_EQ(DefaultPlace().Longitude, 0.0f);
  EXPECT_EQ(DefaultPlace().Latitude, 0.0f);
  // What the settings hold afterwards is no other place's coordinates either.
  EXPECT_NE(ReadIniString("Halcyra", "Latitude", "", settings_), "34S55");
  EXPECT_NE(ReadIniString("Halcyra", "Longitude", "", settings_), "138E35");
}

// The main window's panels as laid out: the Current Settings panel as wide as the two chart panels
// and the space between them, centred under the bars; the free height shared equally above it,
// above the chart panels and below them; the panels never stretched nor shrunk; the date-and-place
// boxes and the planet panels centred in their bars; the captions bold; no status line of its own.
TEST_F(FullLookAMainWindowStartTest, ThePanelsStandAtTheirSizesCentredUnderTheBars) {
  MainWindow& w = StartWith({});
  ASSERT_TRUE(window_);
  w.show();
  QApplication::processEvents();  // the window is fitted to the screen when it first shows
  auto* info = w.findChild<QWidget*>("PanelInfo");
  auto* preview = w.findChild<QGroupBox*>("PanelCurChart");
  auto* list = w.findChild<QGroupBox*>("PanelCharts");
  ASSERT_TRUE(info && preview && list);
  QSize preview_size, list_size, info_size;
  for (const QSize& size : {QSize(1280, 900), QSize(1920, 1080)}) {
    SCOPED_TRACE(size.width());
    w.resize(size);
    QApplication::processEvents();
    ASSERT_TRUE(info->isVisible());
    QWidget* area = w.centralWidget();
    const QRect i = info->geometry(), p = preview->geometry(), l = list->geometry();
    const int spacing = l.left() - p.right() - 1;
    EXPECT_EQ(i.width(), p.width() + l.width() + spacing);
    EXPECT_NEAR(i.left(), (area->width() - i.width()) / 2, 1);
    EXPECT_EQ(p.top(), l.top());
    const int above_info = i.top(), above_charts = p.top() - i.bottom() - 1, below = area->height() - p.bottom() - 1;
    EXPECT_GT(above_info, 0);
    EXPECT_NEAR(above_charts, above_info, 1);
    EXPECT_NEAR(below, above_info, 2);
    if (preview_size.isValid()) {
      EXPECT_EQ(p.size(), preview_size);
      EXPECT_EQ(l.size(), list_size);
    }
    preview_size = p.size();
    list_size = l.size();
    info_size = i.size();
    // The boxes of the date-and-place bar and the panels of the planet bar, centred in their bars.
    const std::tuple<const char*, const char*, const char*> rows[] = {{"Toolbar2", "PanelNow1", "PanelNow7"},
                                                                      {"Toolbar3", "PanelPlanet3", "picEclipses"}};
    for (const auto& [bar_name, first, last] : rows) {
      auto* bar = w.findChild<QToolBar*>(bar_name);
      auto* left_box = w.findChild<QWidget*>(first);
      auto* right_box = w.findChild<QWidget*>(last);
      ASSERT_TRUE(bar && left_box && right_box) << bar_name;
      const int left_room = left_box->mapTo(bar, QPoint(0, 0)).x();
      const int right_room = bar->width() - (right_box->mapTo(bar, QPoint(right_box->width(), 0)).x());
      EXPECT_GT(left_room, 20) << bar_name;
      EXPECT_NEAR(left_room, right_room, 24) << bar_name;  // the bar's own handle and margins aside
    }
  }
  // Smaller than the panels: no gaps or margins, the sizes kept.
  w.resize(700, 500);
  QApplication::processEvents();
  EXPECT_EQ(preview->size(), preview_size);
  EXPECT_EQ(list->size(), list_size);
  EXPECT_EQ(preview->x(), 0);
  // The settings panel is as wide as the two chart panels and the space between them, none here.
  if (info->isVisible()) EXPECT_EQ(info->size(), QSize(preview_size.width() + list_size.width(), info_size.height()));

  // The three captions, bold; no line of the main window's own names the current chart.
  const std::pair<const char*, const char*> captions[] = {
      {"Label1", "Calculated Charts"}, {"Label2", "Current Chart Preview"}, {"Label3", "Current Settings"}};
  for (const auto& [name, text] : captions) {
    auto* caption = w.findChild<QLabel*>(name);
    ASSERT_NE(caption, nullptr) << name;
    EXPECT_EQ(caption->text().toStdString(), text);
    EXPECT_TRUE(caption->font().bold()) << name;
  }
  test::CastThroughChartNew(w, {"Status", "1 Jan 1990", "12:00", "GMT"});
  for (QLabel* label : w.findChildren<QLabel*>()) {
    EXPECT_FALSE(label->text().startsWith("Current chart #")) << label->objectName().toStdString();
  }
  const QStatusBar* status = w.findChild<QStatusBar*>();
  EXPECT_TRUE(status == nullptr || !status->isVisible());
}

}  // namespace
}  // namespace hy
