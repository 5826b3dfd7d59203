#include "halcyra/prefs/ui/user_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>

#include <cmath>
#include <QLineEdit>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/program/main_settings.h"
#include "platform/message_backend.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class UserInputTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    kept_ini_ = MainSettingsPath();
    MainSettingsPath() = home() + "Halcyra9.ini";
  }
  void TearDown() override {
    SetUserInputModalRunner({});
    MainSettingsPath() = kept_ini_;
    MainSettings().DialOrb = 1.0;
    TempHomeTest::TearDown();
  }
  // Runs the dialog with `act` in place of the user.
  static std::string Run(int mode, const std::string& text, std::function<void(UserInput&)> act) {
    SetUserInputModalRunner(std::move(act));
    return ShowUserInput(nullptr, {"Caption", "Prompt", text, mode});
  }
  static void Type(UserInput& d, const std::string& text) { d.cmbUserText->setEditText(QString::fromStdString(text)); }
  std::string kept_ini_;
};

TEST_F(UserInputTest, TheMidpointOrbStaysOpenOnATextItCannotRead) {
  MainSettings().DialOrb = 1.0;
  bool open_after_bad_text = false;
  const std::string answer = Run(kInputDialOrb, "1°00'", [&](UserInput& d) {
    d.show();
    test::Screenshot(d, "user_input_orb.png");
    Type(d, "abc");
    d.OkClicked();
    open_after_bad_text = d.result() != QDialog::Accepted && d.InputError;
    // The box takes the converter's value of the text it could not read.
    EXPECT_EQ(d.cmbUserText->currentText().toStdString(), FormatDegMin(0.00007));
    Type(d, "2 30");
    d.OkClicked();
  });
  EXPECT_TRUE(open_after_bad_text);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Error in Angle");
  EXPECT_EQ(answer, "OK");
  EXPECT_NEAR(MainSettings().DialOrb, 2.5, 1e-9);
  EXPECT_NEAR(std::stod(ReadIniString("Halcyra", "DialOrb", "0")), 2.5, 1e-9);
  // Enter on a bad text checks it and does not press OK; Escape cancels with an empty answer.
  const std::string cancelled = Run(kInputDialOrb, "", [](UserInput& d) {
    Type(d, "xyz");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&d, &enter);
    EXPECT_NE(d.result(), QDialog::Accepted);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &escape);
  });
  EXPECT_TRUE(cancelled.empty());
  EXPECT_NEAR(MainSettings().DialOrb, 2.5, 1e-9);
}

// An orb or arc past a whole circle reads within it once the box is left, and that is what OK keeps.
TEST_F(UserInputTest, AnOrbPastAWholeCircleReadsWithinIt) {
  const std::string answer = Run(kInputDialOrb, "1°00'", [](UserInput& d) {
    Type(d, "370");
    d.LeaveBox();
    EXPECT_EQ(d.cmbUserText->currentText().toStdString(), FormatDegMin(10.0 + 0.00007));
    d.OkClicked();
  });
  EXPECT_EQ(answer, "OK");
  EXPECT_NEAR(MainSettings().DialOrb, 10.0, 1e-6);
}

TEST_F(UserInputTest, TextModesHandBackTheTextAndTheSearchKeepsItsHistory) {
  EXPECT_EQ(Run(kInputText, "name", [](UserInput& d) { d.OkClicked(); }), "name");
  EXPECT_TRUE(Run(kInputText, "name", [](UserInput& d) { d.CancelClicked(); }).empty());
  // No history yet: empty list; the text typed becomes item 1.
  Run(kInputSearch, "", [](UserInput& d) {
    EXPECT_EQ(d.cmbUserText->count(), 0);
    Type(d, "Smith");
    d.OkClicked();
  });
  Run(kInputSearch, "", [](UserInput& d) {
    Type(d, "Jones");
    d.OkClicked();
  });
  EXPECT_EQ(ReadIniString("SearchStrings", "Item1", ""), "Jones");
  EXPECT_EQ(ReadIniString("SearchStrings", "Item2", ""), "Smith");
  // The box shows the most recent search, also over a caller's text, and the list offers it
  // first; choosing an older one moves it to the front.
  EXPECT_EQ(Run(kInputSearch, "Preset", [](UserInput& d) { EXPECT_EQ(d.cmbUserText->currentText(), "Jones"); }),
            "");
  EXPECT_EQ(Run(kInputSearch, "", [](UserInput& d) {
              EXPECT_EQ(d.cmbUserText->currentText(), "Jones");
              ASSERT_EQ(d.cmbUserText->count(), 2);
              EXPECT_EQ(d.cmbUserText->itemText(0), "Jones");
              d.cmbUserText->setCurrentIndex(1);
              d.LeaveBox();
              d.OkClicked();
            }),
            "Smith");
  EXPECT_EQ(ReadIniString("SearchStrings", "Item1", ""), "Smith");
}

TEST_F(UserInputTest, ValueModesStoreTheirValues) {
  MainSettings().UserProgRate = 0.00273;
  Run(kInputProgRate, "", [](UserInput& d) {
    ASSERT_EQ(d.cmbUserText->count(), 1);  // the rate in force, as a plain number
    EXPECT_EQ(d.cmbUserText->currentText(), "0.00273");
    Type(d, "0.5");
    d.OkClicked();
  });
  EXPECT_DOUBLE_EQ(MainSettings().UserProgRate, 0.5);
  EXPECT_EQ(ReadIniString("Progressions", "UserRate1", ""), "0.5");
  EXPECT_EQ(Run(kInputLongBase, "", [](UserInput& d) {
              Type(d, "138E34");
              d.OkClicked();
            }),
            "OK");
  EXPECT_NEAR(std::abs(UserLongBase()), 138 + 34 / 60.0, 1e-6);
  // Margins: two numbers set left and right; a number above 0.4 is taken as 0.4.
  PrinterMargins() = PageMargins{0.1f, 0.1f, 0.1f, 0.1f};
  messages().QueueAnswer(kIdCancel);
  messages().QueueAnswer(kIdOk);
  Run(kInputMargins, "", [](UserInput& d) {
    Type(d, "0.05 0.05");
    d.OkClicked();  // Cancel in the confirmation keeps the window and stores nothing
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(PrinterMargins().left, 0.1f);
    d.OkClicked();
  });
  EXPECT_FLOAT_EQ(PrinterMargins().left, 0.05f);
  EXPECT_FLOAT_EQ(PrinterMargins().top, 0.1f);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_NE(messages().shown.back().prompt.find("Bottom\t0.1"), std::string::npos);
  messages().QueueAnswer(kIdOk);
  Run(kInputMargins, "", [](UserInput& d) {
    Type(d, "0.5 0 0 0");
    d.OkClicked();
  });
  EXPECT_FLOAT_EQ(PrinterMargins().left, 0.4f);
  PrinterMargins() = PageMargins{};
}

// A rate left in the box goes to the front of the list at once, as it will be offered next time.
TEST_F(UserInputTest, ARateLeftInTheBoxHeadsTheList) {
  MainSettings().UserProgRate = 0.00273;
  Run(kInputProgRate, "", [](UserInput& d) {
    Type(d, "0.0100");
    d.LeaveBox();
    ASSERT_EQ(d.cmbUserText->count(), 1);
    EXPECT_EQ(d.cmbUserText->itemText(0), "0.01");
    EXPECT_EQ(d.cmbUserText->currentText(), "0.01");
    Type(d, "0.02");
    d.LeaveBox();
    ASSERT_EQ(d.cmbUserText->count(), 2);
    EXPECT_EQ(d.cmbUserText->itemText(0), "0.02");
    EXPECT_EQ(d.cmbUserText->itemText(1), "0.01");
    d.CancelClicked();
  });
  Run(kInputDirRate, "", [](UserInput& d) {
    Type(d, "0.5");
    d.LeaveBox();
    ASSERT_GE(d.cmbUserText->count(), 1);
    EXPECT_EQ(d.cmbUserText->itemText(0), d.cmbUserText->currentText());
    EXPECT_EQ(d.cmbUserText->currentText(), "0°30'");
    d.CancelClicked();
  });
}

// Enter as a user presses it in the box: each Enter is handled once; in the directed rate a bad
// angle is rewritten from the converter's value and a second Enter on it closes the window.
TEST_F(UserInputTest, EnterInTheBoxIsHandledOnce) {
  auto enter = [](UserInput& d) {
    d.show();
    d.activateWindow();
    d.cmbUserText->setFocus();
    QTest::keyClick(d.cmbUserText->lineEdit(), Qt::Key_Return);
  };
  PrinterMargins() = PageMargins{0.1f, 0.1f, 0.1f, 0.1f};
  messages().QueueAnswer(kIdOk);
  Run(kInputMargins, "", [&](UserInput& d) {
    Type(d, "0.3 0.0125");
    enter(d);
  });
  ASSERT_EQ(messages().shown.size(), 1u) << "one \"Reset Margins?\" per Enter";
  EXPECT_EQ(messages().shown[0].title, "Reset Margins?");
  EXPECT_NE(messages().shown[0].prompt.find("Left\t0.3\t(30% of width)"), std::string::npos)
      << messages().shown[0].prompt;
  EXPECT_NE(messages().shown[0].prompt.find("Right\t0.0125\t(1.25% of width)"), std::string::npos);
  PrinterMargins() = PageMargins{};

  messages().shown.clear();
  bool open_after_first = false;
  QString rewritten;
  const std::string answer = Run(kInputDirRate, "", [&](UserInput& d) {
    Type(d, "abc");
    enter(d);
    open_after_first = d.result() != QDialog::Accepted;
    rewritten = d.cmbUserText->currentText();
    QTest::keyClick(d.cmbUserText->lineEdit(), Qt::Key_Return);
  });
  EXPECT_TRUE(open_after_first);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].title, "Error in Angle");
  EXPECT_NE(rewritten, "abc");
  EXPECT_EQ(answer, "OK") << "the second Enter on the rewritten text closes the window";
}

}  // namespace
}  // namespace hy
