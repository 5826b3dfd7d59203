// Enter in the entry windows, as a user presses it on the running program (fresh home, real
// message boxes that take the focus and give it back): the first question's place is looked up
// by Enter; in the chart entry, the atlas look-up and the life events editor a bad value left with
// Enter shows its message once and the window stays, with what was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/system_zone.h"
#include "tests/modal_box_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class AsWrittenEntryKeysStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    auto backend = std::make_unique<test::ModalBoxBackend>();
    modal_ = backend.get();
    SetMessageBackend(std::move(backend));
  }
  void TearDown() override {
    SetAtlasModalRunner({});
    SetSystemTimeZoneId("Australia/Adelaide");
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
  static void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // Shows a window as its opening does and waits until it has the keyboard.
  static void ShowActive(QDialog& dialog) {
    dialog.show();
    dialog.raise();
    // A dialog shares its owner's activation in Qt's eyes: made the active window itself.
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, test::kWaitBoundMs)) << dialog.objectName().toStdString();
  }
  // Types `text` over a field's text and presses Enter in it; returns the boxes that came up.
  std::size_t TypeAndEnter(QWidget* field, const QString& text) {
    const std::size_t before = modal_->shown.size();
    field->setFocus(Qt::MouseFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    RunLoop(150);
    return modal_->shown.size() - before;
  }
  test::ModalBoxBackend* modal_ = nullptr;
};

TEST_F(AsWrittenEntryKeysStartTest, EnterOnABadValueShowsOneBoxAndTheWindowStays) {
  std::string error;
  const std::string& atlas = atlas::SharedFixtureAtlas(&error);
  ASSERT_FALSE(atlas.empty()) << error;
  ResetAtlasBindingForTests(atlas);
  SetSystemTimeZoneId("Europe/London");

  // Each window opened on the way is answered here, by its kind.
  std::map<std::string, std::function<void(QDialog&)>> acts;
  SetAtlasModalRunner([&](QDialog& dialog) {
    const auto act = acts.find(dialog.objectName().toStdString());
    if (act == acts.end()) return 0;
    ShowActive(dialog);
    act->second(dialog);
    const int result = dialog.result();
    dialog.hide();
    return result;
  });

  // The first question: Enter in the place box looks the place up, and the box stays.
  bool asked = false;
  acts["FirstRunPlace"] = [&](QDialog& d) {
    asked = true;
    EXPECT_EQ(TypeAndEnter(d.findChild<QLineEdit*>("PlaceName"), "Paris"), 0u);
    EXPECT_TRUE(d.isVisible()) << "Enter closed the question as Keep";
    EXPECT_GE(d.findChild<QListWidget*>("FoundPlaces")->count(), 1);
    d.findChild<QPushButton*>("UsePlace")->click();
  };
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, true);
  ASSERT_TRUE(window_) << stop;
  RunLoop(1800);
  EXPECT_TRUE(asked);
  EXPECT_EQ(TrimBlanks(DefaultPlace().Place), "Paris");

  bool entry_seen = false, atlas_seen = false, events_seen = false;
  acts["AtlasData"] = [&](QDialog& d) {
    atlas_seen = true;
    auto* date = d.findChild<QLineEdit*>("LDate");
    EXPECT_EQ(TypeAndEnter(date, "45 Foo 2020"), 1u);
    EXPECT_TRUE(d.isVisible());
    d.reject();
  };
  acts["EventEntry"] = [&](QDialog& d) {
    events_seen = true;
    d.findChild<QPushButton*>("btnAdd")->click();
    RunLoop(50);
    auto* name = d.findChild<QLineEdit*>("ChartName");
    EXPECT_EQ(TypeAndEnter(name, "Wedding"), 0u);
    EXPECT_EQ(name->text(), "Wedding") << "Enter pressed Now";
    EXPECT_EQ(TypeAndEnter(d.findChild<QLineEdit*>("ChartTime"), "25:99"), 1u);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(name->text(), "Wedding");
    d.reject();
  };
  acts["ChartEntry"] = [&](QDialog& d) {
    entry_seen = true;
    d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    EXPECT_EQ(TypeAndEnter(d.findChild<QLineEdit*>("ChartTime"), "24:00"), 1u);
    EXPECT_TRUE(d.isVisible()) << "Enter pressed OK";
    d.findChild<QLineEdit*>("ChartTime")->setText("12:00");
    // The atlas look-up of the Place button.
    AtlasBinding().UseAtlas = true;
    d.findChild<QPushButton*>("PlaceButton")->click();
    // The life events of the chart.
    d.findChild<QPushButton*>("btnEvents")->click();
    d.reject();
  };
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(entry_seen);
  EXPECT_TRUE(atlas_seen);
  EXPECT_TRUE(events_seen);
  for (const MessageRequest& box : modal_->shown) EXPECT_NE(box.title, "") << box.prompt;

  // The derived-chart dialog: Enter in Date runs the field's check and leaves the typed date (Now is
  // not pressed); a bad time shows one box.
  test::CastThroughChartNew(*window_, {"Keys Natal", "1 Jan 2000", "12:00", "GMT"});
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  ASSERT_TRUE(derived.isVisible());
  QApplication::setActiveWindow(&derived);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&derived, test::kWaitBoundMs));
  auto* date = derived.findChild<QLineEdit*>("ChartDate");
  EXPECT_EQ(TypeAndEnter(date, "3 Mar 2010"), 0u);
  EXPECT_EQ(date->text(), "3 Mar 2010");
  EXPECT_TRUE(derived.isVisible());
  EXPECT_EQ(TypeAndEnter(derived.findChild<QLineEdit*>("ChartTime"), "24:00"), 1u);
  EXPECT_TRUE(derived.isVisible());
  EXPECT_EQ(date->text(), "3 Mar 2010");
  derived.close();
}

}  // namespace
}  // namespace hy
