// Preferences > Edit Settings... as a user meets it on a fresh home: the window is filled once in
// a run and kept, so a change abandoned with Cancel is still there when it is opened again, OK then
// applies it, and the window keeps one size from showing to showing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSize>

#include <functional>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/program/main_settings.h"

namespace hy {
namespace {

class FullLookBPreferencesStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetPreferencesModalRunner({});
    test::ProgramRunTest::TearDown();
  }
  // Preferences > Edit Settings..., shown as the user sees it, handed to `act`; Cancel after unless
  // `act` closed it. Returns the window's size while it was up.
  QSize InPreferences(const std::function<void(PreferencesDialog&)>& act) {
    QSize shown_size;
    SetPreferencesModalRunner([&](PreferencesDialog& d) {
      d.show();
      shown_size = d.size();
      act(d);
      if (d.isVisible()) d.cancel->click();
    });
    window_->Action("mnuPrefs")->trigger();
    SetPreferencesModalRunner({});
    EXPECT_TRUE(shown_size.isValid()) << "Preferences did not open";
    return shown_size;
  }
};

TEST_F(FullLookBPreferencesStartTest, ChangesAbandonedWithCancelAreShownAgainAndOkAppliesThem) {
  ASSERT_TRUE(StartInstalled());
  ASSERT_TRUE(MainSettings().Sound);
  ASSERT_FALSE(MainSettings().Rounding);
  std::vector<QSize> sizes;
  sizes.push_back(InPreferences([](PreferencesDialog& d) {
    d.SelectTab(PreferencesDialog::kMisc);
    d.chkSound->setChecked(false);
    d.chkRounding->setChecked(true);
    d.cancel->click();
  }));
  // Cancel copied nothing back.
  EXPECT_TRUE(MainSettings().Sound);
  EXPECT_FALSE(MainSettings().Rounding);

  sizes.push_back(InPreferences([](PreferencesDialog& d) {
    EXPECT_FALSE(d.chkSound->isChecked()) << "the abandoned change to Use Sounds was reloaded away";
    EXPECT_TRUE(d.chkRounding->isChecked()) << "the abandoned change to rounding was reloaded away";
    EXPECT_EQ(d.CurrentTab(), PreferencesDialog::kMisc) << "the tab shown last";
  }));
  sizes.push_back(InPreferences([](PreferencesDialog& d) {
    d.SelectTab(PreferencesDialog::kCalculations);
    d.ok->click();
  }));
  EXPECT_FALSE(MainSettings().Sound) << "OK applies what the controls show";
  EXPECT_TRUE(MainSettings().Rounding);
  sizes.push_back(InPreferences([](PreferencesDialog&) {}));
  for (const QSize& s : sizes) EXPECT_EQ(s, sizes.front()) << "the window changed its size between showings";
}

}  // namespace
}  // namespace hy
