/*
 * Drives the dialog through real button clicks, finding the controls by object name, and checks
 * the settings, the redraw count and the saved flag after cancelling and after leaving by the exit
 * button.
 */
#include "halcyra/wheel/ui/grid_settings_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace hy {
namespace {

TEST(GridSettingsDialogTest, ChangesShowAtOnceExitKeepsThemCancelPutsThemBack) {
  GridAngleSettings settings;  // the defaults: hidden, DMS, to 180
  int redraws = 0;
  GridSettingsSaved() = false;
  {
    GridSettingsDialog dialog(settings, [&redraws] { ++redraws; });
    auto* show = dialog.findChild<QCheckBox*>("chkShowAngles");
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->isChecked());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("optDMS")->isChecked());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("optTo180")->isChecked());
    EXPECT_FALSE(dialog.findChild<QRadioButton*>("optTo360")->isEnabled());
    EXPECT_EQ(redraws, 0);
    show->click();
    EXPECT_EQ(settings.ShowAnglesInGrid, 1);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("optTo360")->isEnabled());
    // A click on a disabled button does nothing, so this works only after the check box has
    // enabled the group. It brings the count to 2, one redraw for each changed setting.
    dialog.findChild<QRadioButton*>("optTo360")->click();
    EXPECT_FALSE(settings.AngleBaseTo180);
    EXPECT_EQ(redraws, 2);
    dialog.findChild<QPushButton*>("btnCancel")->click();
  }
  EXPECT_EQ(settings.ShowAnglesInGrid, 0);
  EXPECT_TRUE(settings.AngleBaseTo180);
  EXPECT_FALSE(GridSettingsSaved());
  EXPECT_EQ(redraws, 2);  // Cancel does not redraw

  settings.ShowAnglesInGrid = -1;  // a stored -1 counts as on
  {
    // An empty callback must be accepted, and the click on Decimal below runs a handler with it.
    GridSettingsDialog dialog(settings, nullptr);
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("chkShowAngles")->isChecked());
    dialog.findChild<QRadioButton*>("optDecimal")->click();
    dialog.findChild<QPushButton*>("btnSave")->click();
  }
  EXPECT_FALSE(settings.AngleInDMS);
  EXPECT_TRUE(GridSettingsSaved());
  // The flag outlives the dialogs, so it is cleared for whatever test runs next.
  GridSettingsSaved() = false;
}

}  // namespace
}  // namespace hy
