// The page editor as a user meets it: a press on the property grid below its last row changes
// neither the chosen row nor the keyboard's place, and takes a value typed meanwhile; a new page
// that was never saved is translated to XML all the same.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <string>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/message_backend.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/page_sizes.h"
#include "plattera/page/property_catalog.h"
#include "plattera/page/xml_export.h"
#include "plattera/ui/page_form.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookBPropertyGridStartTest : public test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ResetEditor();
    WriteObjectDefinitionFiles();
    ASSERT_TRUE(ReadObjectDefinitions(FolderPath(kFolderAppDataLocal) + "objects.dfn", PageObjectTypes()));
    ReadListColumnTables();
  }
  void TearDown() override {
    ResetEditor();
    PagesTest::TearDown();
  }
};

TEST_F(FullLookBPropertyGridStartTest, APressBelowTheLastRowKeepsTheRowAndTheFocus) {
  const std::string path = home() + "pages/grid.pag";
  MakeFolderPath(home() + "pages/");
  ASSERT_TRUE(QFile::copy(QString::fromStdString(test::SourceDataDir() + "uni.pag"), QString::fromStdString(path)));
  PageForm form(ParseEditorCommandLine({path}));
  form.SkipCloseQuestion = true;
  form.resize(1000, 900);
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, test::kWaitBoundMs));
  form.ChooseObjectEntry(0);  // the page's own rows: fewer than the grid has room for
  auto* grid = form.findChild<QTableWidget*>("PropertyList");
  auto* value = form.findChild<QComboBox*>("cmbProperty");
  auto* description = form.findChild<QLineEdit*>("txtDesc");
  ASSERT_TRUE(grid && value && description);
  ASSERT_GE(grid->rowCount(), 2);
  const QRect last = grid->visualRect(grid->model()->index(grid->rowCount() - 1, 0));
  ASSERT_LT(last.bottom() + 10, grid->viewport()->height()) << "no room below the last row";
  const QPoint below(grid->viewport()->width() / 2, (last.bottom() + grid->viewport()->height()) / 2);

  // A press on row 2 chooses it and hands the keyboard to the value box.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
  ASSERT_EQ(PropertyTable().CurrentRow, 2);
  ASSERT_TRUE(value->hasFocus() || (value->lineEdit() && value->lineEdit()->hasFocus()));

  struct Case {
    const char* where;
    QWidget* focused;
  };
  for (const Case& c : {Case{"value box", value}, Case{"description", description}}) {
    SCOPED_TRACE(c.where);
    c.focused->setFocus();
    QApplication::processEvents();
    QWidget* before = QApplication::focusWidget();
    ASSERT_TRUE(before);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(QApplication::focusWidget(), before) << "the focus went to "
                                                    << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_EQ(PropertyTable().CurrentRow, 2);
    const QModelIndexList chosen = grid->selectionModel()->selectedRows();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().row(), 1);
  }
}

// Debug > "Translate to XML" on a new page, started with /Debug and never saved: the page has no
// file name, so the export is named ".xml" and written in the folder the program runs in, quietly.
class FullLookBTranslateNewPageStartTest : public FullLookBPropertyGridStartTest {
 protected:
  void SetUp() override {
    FullLookBPropertyGridStartTest::SetUp();
    was_in_ = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home() + "runs here")));
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(home() + "runs here")));
  }
  void TearDown() override {
    QDir::setCurrent(was_in_);
    FullLookBPropertyGridStartTest::TearDown();
  }
  QString was_in_;
};

TEST_F(FullLookBTranslateNewPageStartTest, ANeverSavedPageIsWrittenToDotXmlInTheCurrentFolder) {
  PageForm form(ParseEditorCommandLine({"/Debug"}));
  form.SkipCloseQuestion = true;
  form.show();
  ASSERT_TRUE(Editor().CurrentPage);
  ASSERT_TRUE(Editor().CurrentPageFile.empty());
  QAction* translate = form.Action("mnuTransXML");
  ASSERT_TRUE(translate);
  translate->trigger();
  EXPECT_TRUE(messages().shown.empty()) << messages().shown.front().title << ": " << messages().shown.front().prompt;
  const std::string written = home() + "runs here/.xml";
  ASSERT_TRUE(FileExists(written));
  EXPECT_EQ(ReadFile(written), PageXmlBytes(*Editor().CurrentPage));
  EXPECT_EQ(ReadFile(written).rfind("<HalcyraPageDesign>\r\n", 0), 0u);
}

}  // namespace
}  // namespace hy
