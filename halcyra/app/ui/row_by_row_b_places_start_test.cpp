// The Places tab of Options > Preferences with the program's atlas, as a user meets it on a fresh
// HALCYRA_HOME: choosing the atlas shows its name, the version its build recorded and the date of
// its data, one to a line.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_fit_check.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "platform/atlas/atlas.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/system_zone.h"

namespace hy {
namespace {

class RowByRowBPlacesStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetPreferencesModalRunner({});
    window_.reset();
    features_.reset();
    SetSystemTimeZoneId("Australia/Adelaide");
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
  std::unique_ptr<test::FeaturesInstalled> features_;
};

TEST_F(RowByRowBPlacesStartTest, TheAtlasShowsItsNameVersionAndDataDate) {
  std::string error;
  const std::string& atlas_file = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas_file.empty()) << error;
  ResetAtlasBindingForTests(atlas_file);
  SetSystemTimeZoneId("Europe/London");
  features_ = std::make_unique<test::FeaturesInstalled>();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;

  QString info;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    d.optAtlas->button(0)->click();
    EXPECT_EQ(d.lblAtlasInfo->text().toStdString(), kPlaceFilesName);  // the place files: the name alone
    d.optAtlas->button(1)->click();
    info = d.lblAtlasInfo->text();
    static_cast<QDialog&>(d).reject();
  });
  window_->Action("mnuPrefs")->trigger();

  // The version the atlas file holds, in tenths, and the date of its newest place.
  const long version = atlas::TheAtlas().Version();
  EXPECT_GT(version, 0) << "the atlas build recorded no version";
  const std::string revision = atlas::TheAtlas().RevisionDate();
  EXPECT_EQ(revision, "2023-02-25");  // the newest modification date of the fixture's places
  const QStringList lines = info.split(QRegularExpression("\r?\n"));
  ASSERT_EQ(lines.size(), 3) << info.toStdString();
  EXPECT_EQ(lines[0].toStdString(), kAtlasName);
  EXPECT_EQ(lines[1], "Version: " + QString::number(version / 10.0));
  EXPECT_EQ(lines[2].toStdString(), "Data: " + revision);
}

}  // namespace
}  // namespace hy
