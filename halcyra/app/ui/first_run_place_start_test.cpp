// The first start's default-place question, as a user meets it: the program started on an empty
// home takes the place from the system's zone, then asks; a place looked up there becomes the
// default place. A later start asks nothing.
#include <gtest/gtest.h>

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/main_settings.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/profile.h"
#include "platform/system_zone.h"

namespace hy {
namespace {

class FirstRunPlaceStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetSystemTimeZoneId("Australia/Adelaide");
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
  static void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

TEST_F(FirstRunPlaceStartTest, AskedOnceAndAPlaceLookedUpBecomesTheDefault) {
  std::string error;
  const std::string& atlas = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas.empty()) << error;
  ResetAtlasBindingForTests(atlas);
  SetSystemTimeZoneId("Europe/London");
  int asked = 0;
  QString shown_place;
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (dialog.objectName() != "FirstRunPlace") return 0;
    ++asked;
    shown_place = dialog.findChild<QLabel*>("CurrentPlace")->text();
    dialog.findChild<QLineEdit*>("PlaceName")->setText("Paris");
    dialog.findChild<QPushButton*>("LookUp")->click();
    auto* list = dialog.findChild<QListWidget*>("FoundPlaces");
    EXPECT_GE(list->count(), 1);
    auto* use = dialog.findChild<QPushButton*>("UsePlace");
    EXPECT_TRUE(use->isEnabled());
    use->click();
    return dialog.result();
  });
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, true);
  ASSERT_TRUE(window_) << stop;
  RunLoop(1800);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(shown_place.startsWith("London")) << shown_place.toStdString();
  EXPECT_EQ(TrimBlanks(DefaultPlace().Place), "Paris");
  EXPECT_EQ(ProfileReadString(MainSettingsPath(), "Halcyra", "Place", ""), "Paris");
  EXPECT_NEAR(DefaultPlace().Latitude, 48.85, 0.1);

  // A later start keeps the chosen place and asks nothing.
  window_.reset();
  ResetProgramRun();
  ResetAtlasBindingForTests(atlas);
  window_ = StartMainProgram("", nullptr, &stop, true);
  ASSERT_TRUE(window_) << stop;
  RunLoop(1500);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(TrimBlanks(DefaultPlace().Place), "Paris");
  SetAtlasModalRunner({});
}

}  // namespace
}  // namespace hy
