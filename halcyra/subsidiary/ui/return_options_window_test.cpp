#include "halcyra/subsidiary/ui/return_options_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include "halcyra/subsidiary/subsidiary.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class ReturnOptionsWindowTest : public test::TempHomeTest {};

// The harmonic and the number of returns are read from what was typed, rounded to a whole number
// (a half to the even one) and held to 1..255: a decimal point is not dropped from the number.
TEST_F(ReturnOptionsWindowTest, HarmonicAndCountReadTheTypedNumberRounded) {
  ReturnOptionsWindow window;
  window.Prepare(2, false, false);
  ASSERT_GT(window.findChild<QListWidget*>()->count(), 0);
  QLineEdit* harmonic = window.findChild<QSpinBox*>("Harmonic")->findChild<QLineEdit*>();
  QLineEdit* count = window.findChild<QSpinBox*>("NumReturns")->findChild<QLineEdit*>();
  const struct {
    const char* typed;
    int value;
  } cases[] = {{"2.6", 3}, {"0", 1}, {"2.5", 2}, {"3.5", 4}, {"300", 255}, {"7", 7}};
  for (const auto& c : cases) {
    for (QLineEdit* box : {harmonic, count}) {
      box->selectAll();
      QTest::keyClicks(box, c.typed);
    }
    ASSERT_TRUE(window.Apply()) << c.typed;
    EXPECT_EQ(static_cast<int>(SubsidiaryRequest().Harmonic), c.value) << c.typed;
    EXPECT_EQ(ReturnRequest().ReturnCount, c.value) << c.typed;
  }
}

// The point chosen stays chosen from one use of the window to the next while the current chart's
// coordinates do not change.
TEST_F(ReturnOptionsWindowTest, ChosenPointStaysForTheNextUse) {
  ReturnOptionsWindow window;
  window.Prepare(2, false, false);
  auto* points = window.findChild<QListWidget*>();
  ASSERT_GT(points->count(), 3);
  points->setCurrentRow(3);
  const int chosen = window.SelectedPoint();
  window.Prepare(0, true, false);
  EXPECT_EQ(points->currentRow(), 3);
  EXPECT_EQ(window.SelectedPoint(), chosen);
}

}  // namespace
}  // namespace hy
