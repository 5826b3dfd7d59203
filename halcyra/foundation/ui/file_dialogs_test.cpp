#include "halcyra/foundation/ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <functional>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class SelectGraphicTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    ResetFolderTable();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderReports));
  }
  void TearDown() override {
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  // Runs `act` on the picture dialog once it is up.
  static void WhenShown(std::function<void(QFileDialog&)> act) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog && dialog->objectName() == "SelectBackgroundGraphic") {
        act(*dialog);
      } else {
        QTimer::singleShot(20, *poll);
      }
    };
    QTimer::singleShot(0, *poll);
  }
};

// The picture dialog is "Select Graphic...", starts in Reports & Graphics or at the given file,
// offers icons only when asked, and leaves the name alone on Cancel.
TEST_F(SelectGraphicTest, TitleStartFolderTypesAndCancel) {
  const std::string picture = WriteFile("Pictures/Sky.JPG", "x");
  std::string name;
  QString title, folder, filter;
  WhenShown([&](QFileDialog& d) {
    title = d.windowTitle();
    folder = d.directory().absolutePath();
    filter = d.nameFilters().join(";");
    d.reject();
  });
  EXPECT_FALSE(SelectBackgroundGraphic(nullptr, name, false));
  EXPECT_EQ(title, "Select Graphic...");
  EXPECT_EQ(folder, QDir(QString::fromStdString(FolderPath(kFolderReports))).absolutePath());
  EXPECT_TRUE(filter.contains("*.bmp") && filter.contains("*.jpeg") && filter.contains("*.gif"));
  EXPECT_FALSE(filter.contains("*.ico"));
  EXPECT_TRUE(name.empty());

  name = picture;
  WhenShown([&](QFileDialog& d) {
    folder = d.directory().absolutePath();
    filter = d.nameFilters().join(";");
    d.selectFile(QString::fromStdString(picture));
    static_cast<QDialog&>(d).accept();
  });
  ASSERT_TRUE(SelectBackgroundGraphic(nullptr, name, true));
  EXPECT_EQ(folder, QDir(QString::fromStdString(FolderPart(picture))).absolutePath());
  EXPECT_TRUE(filter.contains("*.ico"));
  EXPECT_EQ(QDir::cleanPath(QString::fromStdString(name)), QDir::cleanPath(QString::fromStdString(picture)));
}

}  // namespace
}  // namespace hy
