/*
 * Drives the return selection window with simulated keys and mouse clicks, and checks the rows
 * chosen, the cancel flag and the window's size. For a choice, Runner stands in for the modal
 * exec(): it acts on the window and returns a result, after which ChooseFromList reads the
 * selection as usual. Runner and CancelRequested are shared beyond one window, so the tests set
 * them back after use.
 */
#include "halcyra/subsidiary/ui/return_select_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/calc/time_searches.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class ReturnSelectWindowTest : public test::TempHomeTest {
 protected:
  // The runner set by Offer refers to its caller's act, so left in place it would dangle and would
  // also replace exec() in later tests.
  void TearDown() override {
    ReturnSelectWindow::Runner() = {};
    TempHomeTest::TearDown();
  }
  // Offers four lines (the second proposed) and answers the shown window with `act`.
  bool Offer(const std::function<void(ReturnSelectWindow&, QListWidget&)>& act, std::vector<int>& chosen) {
    ReturnSelectWindow::Runner() = [&act](ReturnSelectWindow& w) {
      w.show();
      QApplication::setActiveWindow(&w);
      EXPECT_TRUE(QTest::qWaitForWindowActive(&w, test::kWaitBoundMs));
      act(w, *w.List());
      // Nothing resets the result as exec() would, so act has to end in accept or reject;
      // otherwise the previous result is read again.
      return w.result();
    };
    return window_.ChooseFromList("Chart Selection", "", {"one", "two", "three", "four"}, 1, chosen);
  }
  // The point is in viewport coordinates, so the clicks are sent to list.viewport() and not to the
  // list.
  static QPoint At(QListWidget& list, int row) { return list.visualItemRect(list.item(row)).center(); }
  ReturnSelectWindow window_;
};

TEST_F(ReturnSelectWindowTest, PlainClickTakesOneLineCtrlAddsDoubleClickAndEnterConfirm) {
  struct Case {
    const char* what;
    std::function<void(ReturnSelectWindow&, QListWidget&)> act;
    bool confirmed;
    std::vector<int> chosen;
  };
  const Case cases[] = {
      {"the window as it opens",
       [](ReturnSelectWindow& w, QListWidget& list) {
         EXPECT_EQ(w.findChild<QLabel*>("lblMultiSelect")->text(), "Ctrl + Mouse for multiple selections");
         EXPECT_TRUE(w.findChild<QLabel*>("lblMultiSelect")->isVisible());
         EXPECT_EQ(w.findChild<QLabel*>("LabelPrompt")->text(), "Select which chart/s to calculate");
         EXPECT_EQ(list.objectName(), "ReturnList");
         EXPECT_TRUE(list.hasFocus());
         QTest::keyClick(&list, Qt::Key_Return);  // Enter at once takes the proposed line
       },
       true,
       {1}},
      {"plain clicks then Ok",
       [](ReturnSelectWindow& w, QListWidget& list) {
         QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, At(list, 2));
         // A plain click replaces the selection, so row 2 is dropped and only row 3 is returned.
         QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, At(list, 3));
         QTest::mouseClick(w.findChild<QWidget*>("OKButton"), Qt::LeftButton);
       },
       true,
       {3}},
      {"ctrl adds, double click confirms",
       [](ReturnSelectWindow&, QListWidget& list) {
         QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, At(list, 0));
         QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, At(list, 2));
         // Ctrl stays down for the double click; a plain one would drop rows 0 and 2, as the next
         // case shows.
         QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, At(list, 3));
       },
       true,
       {0, 2, 3}},
      {"double click alone", [](ReturnSelectWindow&, QListWidget& list) {
         QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, At(list, 0));
         QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, At(list, 2));
       },
       true,
       {2}},
      {"escape", [](ReturnSelectWindow&, QListWidget& list) { QTest::keyClick(&list, Qt::Key_Escape); }, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> chosen;
    EXPECT_EQ(Offer(c.act, chosen), c.confirmed);
    // A cancelled choice returns before it fills the vector, so there are no rows to compare.
    if (c.confirmed) EXPECT_EQ(chosen, c.chosen);
    EXPECT_FALSE(window_.findChild<QLabel*>("lblMultiSelect")->isVisible());
  }
}

TEST_F(ReturnSelectWindowTest, EscapeDuringTheProgressStopsTheSearch) {
  // Cleared first, so that a true value afterwards can only come from the Escape below.
  CancelRequested() = false;
  window_.ShowProgress("Calculating Return 1 of 3");
  QApplication::setActiveWindow(&window_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_, test::kWaitBoundMs));
  // No choice is running, so reject() raises the flag and just hides the window.
  QTest::keyClick(&window_, Qt::Key_Escape);
  EXPECT_TRUE(CancelRequested());
  EXPECT_FALSE(window_.isVisible());
  CancelRequested() = false;
}

// The window keeps the width it is laid out at, whatever the user drags: only its height follows.
TEST_F(ReturnSelectWindowTest, DraggingChangesTheHeightButNeverTheWidth) {
  std::vector<int> chosen;
  int width = 0;
  Offer(
      [&width](ReturnSelectWindow& w, QListWidget&) {
        width = w.width();
        EXPECT_EQ(w.minimumWidth(), width);
        EXPECT_EQ(w.maximumWidth(), width);
        EXPECT_GT(w.maximumHeight(), w.minimumHeight());
        // The minimum and maximum widths are equal, so the extra 400 is refused.
        w.resize(width + 400, w.height() + 100);
        EXPECT_EQ(w.width(), width);
        w.reject();
      },
      chosen);
  // A choice of lines longer than the window is wide keeps the width: the lines scroll inside.
  ReturnSelectWindow::Runner() = [](ReturnSelectWindow& w) {
    EXPECT_EQ(w.minimumWidth(), w.maximumWidth());
    return static_cast<int>(QDialog::Rejected);
  };
  window_.ChooseFromList("Chart Selection", "", {std::string(120, 'x')}, 0, chosen);
  EXPECT_EQ(window_.width(), width);
  // ShowProgress sets no limits itself, so those set earlier must still hold.
  window_.ShowProgress("Calculating Return 1 of 3");
  EXPECT_EQ(window_.minimumWidth(), width);
  EXPECT_EQ(window_.maximumWidth(), width);
  window_.hide();
}

}  // namespace
}  // namespace hy
