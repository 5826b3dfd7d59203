// A date that cannot be read and a date arrow held down, in every window with date arrows, on the
// real start-up with a fresh HALCYRA_HOME and real message boxes: the press is told once ("Error
// in Date"), however long the arrow is held behind the box, and the date keeps the focus and the
// text typed. The same for the angle arrows of Rectify Assist.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTest>

#include <memory>
#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "tests/activate_window.h"
#include "tests/modal_box_backend.h"
#include "tests/arrow_point.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

using test::Activate;

// Real boxes; past a few, a box is only recorded and answered: one that keeps coming back, each
// under the last, would otherwise hold the test for ever.
class FewRealBoxes : public test::ModalBoxBackend {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    if (shown.size() < 3) return ModalBoxBackend::Show(request);
    shown.push_back(request);
    MessageAnswer answer;
    answer.button = DefaultButtonOfStyle(request.style);
    return answer;
  }
};

class FullLookFaultDateArrowsStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    auto backend = std::make_unique<FewRealBoxes>();
    modal_ = backend.get();
    SetMessageBackend(std::move(backend));
  }
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  void Start() {
    ASSERT_TRUE(StartInstalled());
    Activate(*window_);
  }
  std::size_t BoxesTitled(const char* title) const {
    std::size_t n = 0;
    for (const MessageRequest& box : modal_->shown) n += box.title == title;
    return n;
  }
  // "xx" typed over the field; the arrow pressed and held as long as its repeat takes to start and
  // step a few times; then the mouse let go. One box, the text kept, the focus in the field.
  void HoldArrowOnBadText(QLineEdit* field, QWidget* arrow, bool up, const char* title = "Error in Date") {
    ASSERT_TRUE(field && arrow);
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, "xx");
    ASSERT_EQ(field->text(), "xx");
    const std::size_t before = BoxesTitled(title);
    const QPoint at = test::DateArrowPoint(arrow, up);
    QTest::mousePress(arrow, Qt::LeftButton, Qt::NoModifier, at);
    const QStyle* style = arrow->style();
    const int hold = style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, arrow) +
                     4 * style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, arrow);
    test::WaitFor([&] { return BoxesTitled(title) - before > 1; }, hold);
    QTest::mouseRelease(arrow, Qt::LeftButton, Qt::NoModifier, at);
    test::RunQueued();
    EXPECT_EQ(BoxesTitled(title) - before, 1u) << "the box came back while the arrow was held";
    EXPECT_EQ(field->text(), "xx");
    EXPECT_TRUE(field->hasFocus()) << "the field has no focus";
  }
  FewRealBoxes* modal_ = nullptr;
};

TEST_F(FullLookFaultDateArrowsStartTest, AnUnreadableDateIsToldOnceWhileItsArrowIsHeld) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Chart > New, the year's up arrow.
  bool entry_seen = false;
  SetAtlasModalRunner([&](QDialog& d) {
    if (d.objectName() != "ChartEntry") return 0;
    entry_seen = true;
    Activate(d);
    d.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    SCOPED_TRACE("chart entry");
    HoldArrowOnBadText(d.findChild<QLineEdit*>("ChartDate"), d.findChild<QSpinBox*>("udDate2"), true);
    d.reject();
    return 0;
  });
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(entry_seen);

  // The derived-chart dialog, the first part's down arrow.
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  window_->SelectSingleChart(1);
  window_->Action("ChartProgressed")->trigger();
  SubsidiaryDialog& derived = SubsidEntry();
  ASSERT_TRUE(derived.isVisible());
  Activate(derived);
  {
    SCOPED_TRACE("derived chart");
    HoldArrowOnBadText(derived.findChild<QLineEdit*>("ChartDate"), derived.findChild<QSpinBox*>("udDate0"), false);
  }
  derived.findChild<QLineEdit*>("ChartDate")->setText("1 Jan 2000");
  derived.close();

  // The chart's events (Ctrl+Shift+N), Add New, the year's up button.
  bool events_seen = false;
  SetAtlasModalRunner([&](QDialog& d) {
    if (d.objectName() != "EventEntry") return 0;
    events_seen = true;
    Activate(d);
    d.findChild<QPushButton*>("btnAdd")->click();
    SCOPED_TRACE("life events");
    HoldArrowOnBadText(d.findChild<QLineEdit*>("ChartDate"), d.findChild<QWidget*>("udDate2Up"), true);
    d.reject();
    return 0;
  });
  window_->Action("ChartEditEvents")->trigger();
  EXPECT_TRUE(events_seen);
}

// The arrows of Rectify Assist (the chart view's Rectify) read their field's angle the same way:
// the MC's up arrow held on an unreadable MC is told once.
TEST_F(FullLookFaultDateArrowsStartTest, AnUnreadableAngleIsToldOnceWhileItsArrowIsHeld) {
  ASSERT_NO_FATAL_FAILURE(Start());
  test::CastThroughChartNew(*window_, {"Natal", "1 Jan 2000", "12:00", "0:00"});
  window_->Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  bool seen = false;
  test::WhenModal("Rectify", [&](QWidget& d) {
    seen = true;
    Activate(d);
    HoldArrowOnBadText(d.findChild<QLineEdit*>("TimMCAsc2"), d.findChild<QWidget*>("UpDown1_2_up"), true,
                       "Error in Angle");
  });
  view.findChild<QPushButton*>("RectifyButton")->click();
  EXPECT_TRUE(seen);
}

// Up on the MC and Ascendant boxes of Rectify Assist steps from what the box shows: a position on
// the step grid, as the box writes it or as typed, goes a whole interval up, by key and by arrow.
TEST_F(FullLookFaultDateArrowsStartTest, UpStepsAnAngleOnTheGridAWholeInterval) {
  ASSERT_NO_FATAL_FAILURE(Start());
  test::CastThroughChartNew(*window_, {"Test", "15 Jun 1990", "2:30 pm", ""});
  window_->Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  auto degrees = [](QLineEdit* box) {
    double v = -1;
    bool failed = false;
    ParseAngle(box->text().trimmed().toStdString(), v, failed);
    return failed ? -1.0 : v;
  };
  bool seen = false;
  test::WhenModal("Rectify", [&](QWidget& d) {
    seen = true;
    Activate(d);
    auto* steps = d.findChild<QComboBox*>("cmbStepAng");
    ASSERT_TRUE(steps);
    steps->setCurrentIndex(2);  // ten minutes of arc
    steps->activated(2);
    for (int i : {2, 3}) {
      SCOPED_TRACE(i == 2 ? "MC" : "Ascendant");
      auto* box = d.findChild<QLineEdit*>(QString("TimMCAsc%1").arg(i));
      auto* up = d.findChild<QWidget*>(QString("UpDown1_%1_up").arg(i));
      ASSERT_TRUE(box && up);
      box->setFocus(Qt::MouseFocusReason);
      box->selectAll();
      QTest::keyClicks(box, "16Cn00");
      QTest::keyClick(box, Qt::Key_Up);
      EXPECT_NEAR(degrees(box), 106 + 10.0 / 60, 1.0 / 3600) << box->text().toStdString();
      QTest::keyClick(box, Qt::Key_Up);
      EXPECT_NEAR(degrees(box), 106 + 20.0 / 60, 1.0 / 3600) << box->text().toStdString();
      QTest::mouseClick(up, Qt::LeftButton, Qt::NoModifier, test::DateArrowPoint(up, true));
      test::RunQueued();
      EXPECT_NEAR(degrees(box), 106 + 30.0 / 60, 1.0 / 3600) << box->text().toStdString();
      QTest::keyClick(box, Qt::Key_Down);
      EXPECT_NEAR(degrees(box), 106 + 20.0 / 60, 1.0 / 3600) << box->text().toStdString();
    }
    static_cast<QDialog&>(d).reject();
  });
  view.findChild<QPushButton*>("RectifyButton")->click();
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace hy
