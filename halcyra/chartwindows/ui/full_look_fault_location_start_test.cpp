// The Change Location dialog of the animation window from a fresh start with the atlas in use:
// Place... opens the atlas (not the place files' list) with the place and country of the dialog and
// the chosen wheel's moment, so that the zone in force then is found.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/app/ui/atlas_program_run_test.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/location_dialog.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {
namespace {

class FullLookFaultLocationStartTest : public test::AtlasProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    DestroyLocationDialog();
    DestroyAnimationWindow();
    ClearAnimCharts();
    AtlasProgramRunTest::TearDown();
  }
};

TEST_F(FullLookFaultLocationStartTest, PlaceOpensTheAtlasWhenItIsInUse) {
  ASSERT_NO_FATAL_FAILURE(StartWithAtlas());
  ASSERT_TRUE(AtlasBinding().UseAtlas);
  test::CastThroughChartNew(*window_, {"Moved", "4 Jul 1990", "12:00", ""});
  window_->SelectSingleChart(1);
  window_->Action("Animate1")->trigger();
  AnimationWindow& anim = AnimationWindowInstance();
  ASSERT_TRUE(anim.isVisible());
  anim.StopAnimation();

  std::vector<std::string> opened;
  std::string place, date, time, wheel_date, wheel_time, caller;
  SetAtlasModalRunner([&](QDialog& dialog) {
    opened.push_back(dialog.objectName().toStdString());
    caller = PlaceCallerName();
    if (auto* atlas = qobject_cast<AtlasLookupDialog*>(&dialog)) {
      place = atlas->PlaceBox()->text().toStdString();
      date = atlas->DateBox()->text().toStdString();
      time = atlas->TimeBox()->text().toStdString();
    }
    return 0;
  });
  bool driven = false;
  std::function<void()> drive = [&] {
    auto* d = qobject_cast<LocationDialog*>(QApplication::activeModalWidget());
    if (!d) {
      QTimer::singleShot(10, drive);
      return;
    }
    driven = true;
    wheel_date = d->findChild<QLineEdit*>("ChartDate")->text().toStdString();
    wheel_time = d->findChild<QLineEdit*>("ChartTime")->text().toStdString();
    d->findChild<QPushButton*>("PlaceButton")->click();
    d->findChild<QPushButton*>("btnCancel")->click();
  };
  QTimer::singleShot(0, drive);
  anim.findChild<QPushButton*>("btnLocation")->click();
  SetAtlasModalRunner({});
  ASSERT_TRUE(driven);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "AtlasData") << "the place files' list opened with the atlas in use";
  EXPECT_EQ(caller, "frmLocation");
  // The dialog's place and country (the default place, "Natal"), as the atlas's place box reads them.
  const std::string expected = TrimBlanks(DefaultPlace().Place) + "," + TrimBlanks(DefaultPlace().Country);
  EXPECT_EQ(place, expected);
  EXPECT_FALSE(wheel_date.empty());
  EXPECT_EQ(date, wheel_date);
  EXPECT_EQ(time, wheel_time);
  anim.close();
}

}  // namespace
}  // namespace hy
