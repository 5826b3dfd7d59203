// Help > Contents of the page-layout editor on a desktop with no web browser: the editor's page is
// shown in the program's own help window, its links and Contents button lead between the pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTextBrowser>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "plattera/editor/editor_shared.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/page_sizes.h"
#include "plattera/ui/page_form.h"
#include "platform/message_backend.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

QWidget* ShownHelpWindow() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "HelpWindow" && top->isVisible()) return top;
  }
  return nullptr;
}

class FullLookFaultEditorHelpStartTest : public test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ResetEditor();
    // As the program starts: its folders and help page, the object types, then the window.
    InitEditorGlobals("plattera.html");
    WriteObjectDefinitionFiles();
    ASSERT_TRUE(ReadObjectDefinitions(FolderPath(kFolderAppDataLocal) + "objects.dfn", PageObjectTypes()));
    ReadListColumnTables();
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "HelpWindow") delete top;
    }
    ResetEditor();
    PagesTest::TearDown();
  }
};

TEST_F(FullLookFaultEditorHelpStartTest, ContentsShowsThePageWithoutABrowser) {
  const test::NoDesktopHandlers no_browser(home());
  PageForm form(ParseEditorCommandLine({}));
  form.SkipCloseQuestion = true;
  form.show();
  QApplication::processEvents();
  QAction* contents = form.findChild<QAction*>("mnuHelpContents");
  ASSERT_TRUE(contents);
  contents->trigger();
  ASSERT_TRUE(test::WaitFor([] { return ShownHelpWindow() != nullptr; })) << "Help > Contents showed nothing";
  QWidget* help = ShownHelpWindow();
  EXPECT_EQ(help->windowTitle(), "Plattera Help");
  auto* text = help->findChild<QTextBrowser*>("HelpText");
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->source().toLocalFile().endsWith("/help/plattera.html")) << text->source().toString().toStdString();
  EXPECT_TRUE(text->toPlainText().contains("Plattera, the page-layout editor"));
  EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().prompt;

  // The page's link to the main program's guide stays in the window; Contents comes back here.
  text->setSource(text->source().resolved(QUrl("index.html")));
  EXPECT_TRUE(text->toPlainText().contains("Halcyra User Guide"));
  help->findChild<QPushButton*>("HelpContents")->click();
  EXPECT_TRUE(text->source().toLocalFile().endsWith("/help/plattera.html"));
  help->close();

  // F1 is the item's key.
  EXPECT_EQ(contents->shortcut(), QKeySequence(Qt::Key_F1));
}

}  // namespace
}  // namespace hy
