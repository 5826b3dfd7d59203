// The page editor's property grid as a user meets it: a press on the grid below its last row
// changes neither the chosen row nor the keyboard's place, and takes a value typed meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <string>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pages/object_definitions.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "plattera/page/editor_state.h"
#include "plattera/page/page_sizes.h"
#include "plattera/page/property_catalog.h"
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

}  // namespace
}  // namespace hy
