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

using AskSaveFileNameTest = SelectGraphicTest;

// The one save dialog: where it starts, the file type's extension added to a name typed without
// one, a typed extension kept, and Cancel giving nothing.
TEST_F(AskSaveFileNameTest, StartsInItsFolderAndTakesTheChosenTypesExtension) {
  const std::string reports = FolderPath(kFolderReports);
  const std::string other = home() + "Elsewhere/";
  MakeFolderPath(other);
  const std::string filters = "PDF (*.pdf);;Text (*.txt *.asc)";
  struct Case {
    const char* what;
    std::string proposed;  // the name the caller proposes
    const char* filter;    // the type chosen in the dialog ("" keeps the first)
    const char* typed;     // the name typed; nullptr cancels
    std::string start;     // the folder the dialog opens in
    std::string result;    // the path returned
  };
  const Case cases[] = {
      {"a bare name starts in the caller's folder; no extension typed takes the first type's", "Chart Analysis", "",
       "Chart Analysis", reports, reports + "Chart Analysis.pdf"},
      {"the type chosen gives its own first extension", "", "Text (*.txt *.asc)", "Notes", reports,
       reports + "Notes.txt"},
      {"a typed extension is kept, whatever the type", "", "", "Notes.asc", reports, reports + "Notes.asc"},
      {"a proposed name with a folder starts in that folder", other + "Old.pdf", "", "Old", other, other + "Old.pdf"},
      {"Cancel gives nothing", "Chart Analysis", "", nullptr, reports, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString folder;
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&, poll] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->objectName() != "SaveFileDialog") {
        QTimer::singleShot(20, *poll);
        return;
      }
      folder = dialog->directory().absolutePath();
      if (!c.typed) {
        dialog->reject();
        return;
      }
      if (*c.filter) {
        dialog->selectNameFilter(c.filter);
        emit dialog->filterSelected(c.filter);
      }
      dialog->selectFile(c.typed);
      static_cast<QDialog*>(dialog)->accept();
    };
    QTimer::singleShot(0, *poll);
    const std::string chosen = AskSaveFileName(nullptr, "Save", reports, c.proposed, filters);
    EXPECT_EQ(folder, QDir(QString::fromStdString(c.start)).absolutePath());
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(chosen)), QDir::cleanPath(QString::fromStdString(c.result)));
  }
}

}  // namespace
}  // namespace hy
