// The calendar preferences take their place and zone from the program's look-ups, as the other
// entry windows do, not from typing alone.
#include "halcyra/calendar/ui/calendar_options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/named_zone.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class CalendarOptionsDialogTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    MainSettingsPath() = home() + "Halcyra9.ini";
    auto line = [](const char* m, const char* name, const char* time) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%-5s%-30s%-6s\r\n", m, name, time);
      return std::string(buf);
    };
    LoadTimeZoneFileFrom(WriteFile("TIMEZONE.FIL", line("EST", "Eastern Standard Time", "+5:00") +
                                                       line("JST", "Japan Standard Time", "-9:00")));
    ResetTimeZonesWindow();
  }
  void TearDown() override {
    SetAtlasModalRunner({});
    ResetTimeZonesWindow();
    ResetNamedZoneDetails();
    MainSettingsPath().clear();
    TempHomeTest::TearDown();
  }
};

TEST_F(CalendarOptionsDialogTest, ZoneButtonFillsTheZoneFromTheZoneList) {
  CalendarOptionsDialog dialog;
  auto* place = dialog.findChild<QPushButton*>("PlaceButton");
  auto* zone = dialog.findChild<QPushButton*>("ZoneButton");
  ASSERT_NE(place, nullptr);
  ASSERT_NE(zone, nullptr);
  // The look-ups serve the calendar's own location only.
  dialog.LocationOption(0)->setChecked(true);
  EXPECT_FALSE(place->isEnabled());
  EXPECT_FALSE(zone->isEnabled());
  dialog.LocationOption(2)->setChecked(true);
  EXPECT_TRUE(place->isEnabled());
  EXPECT_TRUE(zone->isEnabled());

  dialog.ZoneField()->setText("EST +5:00");
  SetAtlasModalRunner([](QDialog& shown) {
    auto* zones = qobject_cast<TimeZoneDialog*>(&shown);
    EXPECT_NE(zones, nullptr);
    if (!zones) return 0;
    for (int row = 0; row < zones->TimeZoneList->topLevelItemCount(); ++row) {
      QTreeWidgetItem* item = zones->TimeZoneList->topLevelItem(row);
      if (item->text(1).trimmed() == "JST") {
        zones->TimeZoneList->setCurrentItem(item);
        item->setSelected(true);
      }
    }
    zones->Select();
    return 1;
  });
  zone->click();
  EXPECT_TRUE(dialog.ZoneField()->text().startsWith("JST")) << dialog.ZoneField()->text().toStdString();
  dialog.show();
  test::Screenshot(dialog, "calendar_options.png");
  EXPECT_EQ(place->text(), "P&lace...");
  // Every accelerator of the window is its own, but for those the window shares as designed (the
  // key goes to each in turn): the place button's and the large font size's Alt+L, and the S and P
  // of "&Sign Ingresses", "&Show Exact Times of Hits" and "&Parallels of Decl.".
  std::vector<std::string> clashes;
  for (const std::string& clash : DuplicateAccelerators(&dialog)) {
    const bool place_and_large =
        clash.find("\"P&lace...\"") != std::string::npos && clash.find("\"&Large\"") != std::string::npos;
    const bool shared_by_design = clash.find("&Sign Ingresses") != std::string::npos ||
                                  clash.find("&Show Exact Times of Hits") != std::string::npos ||
                                  clash.find("&Parallels of Decl.") != std::string::npos;
    if (!place_and_large && !shared_by_design) clashes.push_back(clash);
  }
  EXPECT_TRUE(clashes.empty()) << (clashes.empty() ? "" : clashes[0]);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// Each file name lies in a sunken option area: a shadow line just left of and above it.
TEST(SelectionFileBoxTest, FileNamesSitInSunkenOptionAreas) {
  SelectionFileBox box({"Transits:", "Progs:"});
  box.SetFileName(0, "standard");
  box.resize(260, box.sizeHint().height());
  const QImage image = box.grab().toImage();
  const QRect row = box.RowRect(0);
  const QColor shadow = ButtonShadowColour();
  // The top line runs along the name's area, most of the row's width.
  int longest = 0;
  for (int y = row.top(); y <= row.top() + 2; ++y) {
    int shadow_pixels = 0;
    for (int x = 0; x < image.width(); ++x) shadow_pixels += image.pixelColor(x, y).rgb() == shadow.rgb() ? 1 : 0;
    longest = std::max(longest, shadow_pixels);
  }
  EXPECT_GT(longest, image.width() / 2);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// Each option sits in the frame that says what it serves: the export, the calculation, the
// interpretations report.
TEST_F(CalendarOptionsDialogTest, OptionsSitInTheirOwnFrames) {
  CalendarOptionsDialog dialog;
  const struct {
    const char* name;
    const char* caption;
    const char* frame;
  } cases[] = {
      {"chkIncludeInterps", "Include interpretations", " Exported Events "},
      {"chkPrecCorr", "Prec. Corr.", "Calculation Options"},
      {"chkVOCEvt", "Print VoC Events", "Interps. Report Options"},
      {"chkMoonIngressEvt", "Print Moon Ingresses", "Interps. Report Options"},
  };
  for (const auto& c : cases) {
    auto* box = dialog.findChild<QCheckBox*>(c.name);
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_EQ(box->text(), c.caption);
    auto* frame = qobject_cast<QGroupBox*>(box->parentWidget());
    ASSERT_NE(frame, nullptr) << c.name;
    EXPECT_EQ(frame->title(), c.frame) << c.name;
  }
}

}  // namespace
}  // namespace hy
