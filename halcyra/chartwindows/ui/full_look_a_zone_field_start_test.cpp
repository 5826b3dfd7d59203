// The zone field of Chart > New from a fresh start: a clock time typed into it ("12:00 pm") is no
// zone and is refused with "Error in Time Zone" when the field is left; the focus stays in it and no
// chart is cast. A zone as the field shows one is taken.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookAZoneFieldStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookAZoneFieldStartTest, AClockTimeTypedAsTheZoneIsRefused) {
  ASSERT_TRUE(StartInstalled());
  struct Case {
    const char* typed;
    bool refused;
  } cases[] = {{"12:00 pm", true}, {"5:00 EST", true}, {"+5:00 EST", false}, {"EST +5:00", false}};
  bool seen = false;
  auto drive = [&](QDialog& d) {
    seen = true;
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d, test::kWaitBoundMs));
    d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    auto* zone = d.findChild<QLineEdit*>("TimezoneEntry");
    auto* latitude = d.findChild<QLineEdit*>("Latitude");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      zone->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(test::WaitFor([&] { return zone->hasFocus(); }));
      zone->selectAll();
      QTest::keyClicks(zone, c.typed);
      const std::size_t before = boxes_->shown.size();
      latitude->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      if (c.refused) {
        ASSERT_EQ(boxes_->shown.size(), before + 1) << "taken without a word";
        EXPECT_EQ(boxes_->shown.back().title, "Error in Time Zone");
        EXPECT_TRUE(test::WaitFor([&] { return zone->hasFocus(); })) << "the focus left the field";
      } else {
        EXPECT_EQ(boxes_->shown.size(), before);
        EXPECT_EQ(zone->text().toStdString(), "EST +5:00");
      }
    }
  };
  SetAtlasModalRunner([&](QDialog& d) {
    drive(d);
    d.reject();
    return 0;
  });
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(window_->GetChartCount(), 0);
}

}  // namespace
}  // namespace hy
