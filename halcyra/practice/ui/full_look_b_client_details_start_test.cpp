// The Client Details window as a consultant meets it after a fresh start: edits given up when the
// window is closed are gone at its next opening, which shows the client as stored; sized wider, the
// window gives the room to the notes and the appointment history, not to the name and address
// column; its buttons are the window's own, the session timer and recorder belong to the
// Appointment Manager.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/practice/client_records.h"
#include "halcyra/practice/practice_store.h"
#include "halcyra/practice/ui/client_details_window.h"
#include "halcyra/practice/ui/client_list_window.h"
#include "halcyra/practice/ui/practice_windows.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookBClientDetailsStartTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    InstallPracticeManagement();  // as main.cpp does through InstallFeatures
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  void TearDown() override {
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
  // Appointments > Client List, New, the names typed and saved with Yes: the stored client's id.
  std::int32_t EnterClient(const QString& first, const QString& last) {
    window_->Action("mnuClients")->trigger();
    ClientListForm().findChild<QPushButton*>("btnAddClient")->click();
    ClientDetailsWindow& details = ClientDetailsForm();
    details.Box(0)->setText(first);
    details.Box(1)->setText(last);
    details.findChild<QPushButton*>("btnClientSave")->click();
    return details.ClientID();
  }
  // The client's row double-clicked in the Client List.
  static void OpenFromList(std::int32_t id) {
    ClientListWindow& list = ClientListForm();
    list.SelectClientByID(id, true);
    QTreeWidgetItem* row = list.List()->currentItem();
    ASSERT_TRUE(row);
    emit list.List()->itemDoubleClicked(row, 0);
  }
  static void PressEscape(QWidget& w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
  }
};

TEST_F(FullLookBClientDetailsStartTest, EditsGivenUpAtClosingAreGoneAtTheNextOpening) {
  const std::int32_t ann = EnterClient("Ann", "Lake");
  ASSERT_GT(ann, 0);
  ClientDetailsWindow& details = ClientDetailsForm();
  details.close();

  // Opened again for Ann: a changed first name and a note, then the window closed with Escape and
  // Yes to "lose your changes".
  OpenFromList(ann);
  ASSERT_TRUE(details.isVisible());
  ASSERT_EQ(details.Box(0)->text(), "Ann");
  details.Box(0)->setText("Anne");
  details.findChild<QPlainTextEdit*>("txtBox21")->setPlainText("call first");
  ASSERT_TRUE(details.DataChanged());
  boxes_->answers.push_back({kIdNo});
  PressEscape(details);
  ASSERT_EQ(boxes_->shown.back().prompt, "Client data has changed. Close form and lose your changes?");
  EXPECT_EQ(boxes_->shown.back().title, "Close Client Details Form");
  EXPECT_TRUE(details.isVisible()) << "No keeps the window open";
  EXPECT_EQ(details.Box(0)->text(), "Anne") << "and the edits in it";
  boxes_->answers.push_back({kIdYes});
  PressEscape(details);
  ASSERT_FALSE(details.isVisible());

  OpenFromList(ann);
  ASSERT_TRUE(details.isVisible());
  EXPECT_EQ(details.ClientID(), ann);
  EXPECT_EQ(details.Box(0)->text(), "Ann") << "the given-up edit came back";
  EXPECT_EQ(details.findChild<QPlainTextEdit*>("txtBox21")->toPlainText(), "");
  EXPECT_FALSE(details.DataChanged());
  EXPECT_FALSE(details.findChild<QPushButton*>("btnClientSave")->isEnabled());
  EXPECT_EQ(Clients().ClientByID(ann)->Firstname, "Ann");

  // Closed by the program (not by the user), the edits go without a question all the same.
  details.Box(1)->setText("Shore");
  const std::size_t asked = boxes_->shown.size();
  details.close();
  EXPECT_EQ(boxes_->shown.size(), asked);
  OpenFromList(ann);
  EXPECT_EQ(details.Box(1)->text(), "Lake");

}

TEST_F(FullLookBClientDetailsStartTest, WidenedTheRightSideGrowsAndTheButtonsAreTheWindowsOwn) {
  const std::int32_t ann = EnterClient("Ann", "Lake");
  ASSERT_GT(ann, 0);
  ClientDetailsWindow& details = ClientDetailsForm();
  ASSERT_TRUE(details.isVisible());
  QApplication::processEvents();
  auto* notes = details.findChild<QPlainTextEdit*>("txtBox21");
  auto* history = details.findChild<QTreeWidget*>("lvAppHistory");
  const int first = details.Box(0)->width(), address = details.Box(2)->width();
  const int notes_width = notes->width(), history_width = history->width(), window_width = details.width();
  // As wide as the screen lets it be.
  details.resize(details.width() + 300, details.height());
  ASSERT_TRUE(test::WaitFor([&] { return notes->width() != notes_width; }));
  const int wider = details.width() - window_width;
  ASSERT_GT(wider, 0);
  EXPECT_EQ(details.Box(0)->width(), first) << "the left column stretched";
  EXPECT_EQ(details.Box(2)->width(), address);
  EXPECT_EQ(notes->width(), notes_width + wider);
  EXPECT_EQ(history->width(), history_width + wider);
  // The notes and the history end at one right edge.
  EXPECT_EQ(notes->mapTo(&details, QPoint(notes->width(), 0)).x(), history->mapTo(&details, QPoint(history->width(), 0)).x());

  // The push buttons are the five of the window.
  QStringList buttons;
  for (QPushButton* b : details.findChildren<QPushButton*>()) buttons << b->objectName();
  buttons.sort();
  EXPECT_EQ(buttons, QStringList({"btnClear", "btnClientCancel", "btnClientSave", "btnCreateNatalChart", "btnNewAppt"}));
}

}  // namespace
}  // namespace hy
