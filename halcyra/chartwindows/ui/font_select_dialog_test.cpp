// The font selection dialog: the stored fonts are selected on opening, Select stores the choice.
#include "halcyra/chartwindows/ui/font_select_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/wheel/font_manager.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class FontSelectDialogTest : public test::TempHomeTest {};

TEST_F(FontSelectDialogTest, SelectStoresFontsAndReportSize) {
  ResetMainSettings();
  // MainSettingsPath() returns a reference to shared state, so the old path is kept here and put
  // back at the end for later tests.
  const std::string kept = MainSettingsPath();
  MainSettingsPath() = home() + "Halcyra9.ini";
  // Must be set before the dialog is built, because the constructor reads the size only once.
  MainSettings().RepFontSize = 21;  // outside 6..14: the list shows 6
  FontSelectDialog dialog;
  auto* screen = dialog.findChild<QListWidget*>("ScreenFontList");
  auto* size = dialog.findChild<QComboBox*>("cmbSize");
  ASSERT_GT(screen->count(), 0);
  EXPECT_EQ(size->currentText(), "6");
  screen->setCurrentRow(screen->count() - 1);
  // The entries start at size 6, so index 3 is 6 + 3 = 9, the value both size checks below expect.
  size->setCurrentIndex(3);
  dialog.Select();
  EXPECT_EQ(FontManager().ScreenFont(), screen->item(screen->count() - 1)->text().toStdString());
  EXPECT_EQ(MainSettings().RepFontSize, 9);
  // Select stores the size twice, in the settings object and through WriteIniString, so each is
  // checked.
  EXPECT_EQ(ReadIniString(kSecProduct, "RepFontSize", ""), "9");
  MainSettingsPath() = kept;
  ResetMainSettings();
}

}  // namespace
}  // namespace hy
