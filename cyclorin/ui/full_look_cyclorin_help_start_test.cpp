// Cyclorin's Help menu and its description dialog as a user meets them: Help > Contents on a desktop
// with no web browser shows the editor's page in the program's own help window; "Help on Help" says
// how that window is used; a description typed after blanks keeps its 80 characters.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <string>

#include "cyclorin/design/design_files.h"
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/ui/wheel_window.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "plattera/editor/editor_shared.h"
#include "platform/message_backend.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

// Drives a WheelWindow through its menu actions and checks the help window and the description
// dialog that result. One base fixture runs the editor's start-up before each test and removes
// leftover help windows after it; the derived fixtures only add names. The help window is looked
// up by object name among the application's top-level widgets, and the tests wait until it is
// visible before reading its page. The description test answers a modal dialog from a callback,
// then compares the shared design record and the window's label.
QWidget* ShownHelpWindow() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "HelpWindow" && top->isVisible()) return top;
  }
  return nullptr;
}

class CyclorinHelpStartTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    ResetWheelEditor();
    // As the program starts: its folders and help page, its tables, then the window.
    InitEditorGlobals("cyclorin.html");
    InitWheelEditorGlobals();
  }
  void TearDown() override {
    // A help window left visible here would satisfy the next test's wait before its own menu
    // action had shown anything. The loop runs over a returned list, so deleting a widget does not
    // disturb it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "HelpWindow") delete top;
    }
    ResetWheelEditor();
    WheelTest::TearDown();
  }
};

class FullLookFaultEditorHelpStartTest : public CyclorinHelpStartTest {};

TEST_F(FullLookFaultEditorHelpStartTest, ContentsShowsThePageWithoutABrowser) {
  // Named, so that it lasts until the test ends; an unnamed temporary would be gone before the
  // menu is used.
  const test::NoDesktopHandlers no_browser(home());
  WheelWindow w("");
  w.SkipCloseQuestion = true;
  w.show();
  QApplication::processEvents();
  QAction* contents = w.findChild<QAction*>("mnuHelpContents");
  ASSERT_TRUE(contents);
  contents->trigger();
  ASSERT_TRUE(test::WaitFor([] { return ShownHelpWindow() != nullptr; })) << "Help > Contents showed nothing";
  QWidget* help = ShownHelpWindow();
  EXPECT_EQ(help->windowTitle(), "Cyclorin Help");
  auto* text = help->findChild<QTextBrowser*>("HelpText");
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->source().toLocalFile().endsWith("/help/cyclorin.html")) << text->source().toString().toStdString();
  EXPECT_TRUE(text->toPlainText().contains("Cyclorin, the wheel-design editor"));
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().prompt;
  // Moves to a neighbouring page in the same folder first, so the Contents button has to bring the
  // editor's page back.
  text->setSource(text->source().resolved(QUrl("index.html")));
  help->findChild<QPushButton*>("HelpContents")->click();
  EXPECT_TRUE(text->source().toLocalFile().endsWith("/help/cyclorin.html"));
}

class FullLookBCyclorinHelpStartTest : public CyclorinHelpStartTest {};

TEST_F(FullLookBCyclorinHelpStartTest, HelpOnHelpStandsBetweenContentsAndAboutAndSaysHowTheHelpIsUsed) {
  WheelWindow w("");
  w.SkipCloseQuestion = true;
  w.show();
  QApplication::processEvents();
  QMenu* menu = nullptr;
  for (QAction* title : w.menuBar()->actions()) {
    if (title->text() == "&Help") menu = title->menu();
  }
  ASSERT_TRUE(menu);
  QStringList items;
  // A separator is written as "-", so its place in the menu is compared too.
  for (QAction* a : menu->actions()) items << (a->isSeparator() ? QString("-") : a->text());
  EXPECT_EQ(items, QStringList({"&Contents", "&Help on Help", "-", "&About..."}));

  QAction* help_on_help = w.findChild<QAction*>("mnuHelpHelp");
  ASSERT_TRUE(help_on_help);
  help_on_help->trigger();
  ASSERT_TRUE(test::WaitFor([] { return ShownHelpWindow() != nullptr; }));
  auto* text = ShownHelpWindow()->findChild<QTextBrowser*>("HelpText");
  EXPECT_TRUE(text->source().toLocalFile().endsWith("/help/cyclorin.html"));
  // The local file path leaves out the part after "#", so the place within the page needs its own
  // check.
  EXPECT_EQ(text->source().fragment(), "using-help");
  EXPECT_TRUE(text->toPlainText().contains("Using the help"));
}

class FullLookBCyclorinDescriptionStartTest : public CyclorinHelpStartTest {};

TEST_F(FullLookBCyclorinDescriptionStartTest, BlanksBeforeTheTextAreTrimmedBeforeItIsCut) {
  WheelWindow w("");
  w.SkipCloseQuestion = true;
  w.show();
  QApplication::processEvents();
  // Eighty characters after three blanks, typed as a user types them.
  const QString eighty = QString("Wheel for the consultation room, drawn large, ten planets and the angles, v2").leftJustified(80, 'x');
  // leftJustified pads but does not shorten, so a longer sentence would fail here.
  ASSERT_EQ(eighty.size(), 80);
  // Both inputs have 3 + 80 + 2 = 85 characters. Cutting to 80 before trimming would keep only 77
  // of the wanted ones. The first input ends in blanks, the second in letters that must be cut
  // off.
  for (const QString& typed : {"   " + eighty + "  ", "   " + eighty + "yz"}) {
    // Set up before the menu action, since the checks after the trigger expect the dialog to be
    // already answered.
    test::WhenModal("Desc", [&typed](QWidget& dialog) {
      auto* box = dialog.findChild<QLineEdit*>("Text1");
      // Clears the box, which may hold the previous round's description.
      box->selectAll();
      QTest::keyClick(box, Qt::Key_Delete);
      QTest::keyClicks(box, typed);
      dialog.findChild<QPushButton*>("OKButton")->click();
    });
    w.findChild<QAction*>("mnuEditDesc")->trigger();
    EXPECT_EQ(WheelEditor().CurrentDesign.Description, eighty.toStdString()) << typed.toStdString();
    EXPECT_EQ(w.findChild<QLabel*>("lblDesc")->text(), eighty);
  }
}

}  // namespace
}  // namespace hy
