// Reports > Current Chart, a report table copied (Copy...) to a PDF file that cannot be written, as
// a user meets it in a fresh home: the program's own box says so, with the reason, and nothing is
// lost.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <string>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/reports/ui/report_view.h"
#include "platform/message_backend.h"
#include "tests/file_permissions.h"
#include "tests/test_support.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class ReportTableCopyStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyReportView();
    test::ProgramRunTest::TearDown();
    // What InstallFeatures installed, so that later tests start as they expect.
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
  }
};

// Reports > Current Chart, a tabulation, Copy... to a PDF file in a folder that cannot be written:
// the box was titled "Copy Image", where the program's own name stands.
class FullLookBReportTableCopyStartTest : public ReportTableCopyStartTest {};

TEST_F(FullLookBReportTableCopyStartTest, APdfThatCannotBeWrittenIsSaidInTheProgramsBox) {
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Table Client", "1 Jan 2000", "12:00", "GMT"});
  const std::string folder = home() + "locked/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  ASSERT_FALSE(WriteFile("locked/held.pdf", "%PDF-1.4 kept").empty());
  ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(folder),
                                    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
  test::HeldToFilePermissions held;
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  view.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(1);
  view.findChild<QListWidget*>("lstPageObjects")->setCurrentRow(0);
  QApplication::processEvents();
  // A new file that cannot be made in the folder (the folder's other file stays as it is).
  for (const char* name : {"new.pdf"}) {
    SCOPED_TRACE(name);
    const std::string path = folder + name;
    test::WhenModal("frmCopy", [](QWidget& dialog) {
      static_cast<CopyImageDialog&>(dialog).ChooseCode(9);
      dialog.findChild<QPushButton*>("btnOK")->click();
    });
    // The save dialog takes the path once it has read the folder; given up, it is closed.
    test::WhenReady(
        [path] {
          auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
          return dialog && dialog->objectName() == "SaveImageDialog" && test::ChooseFileAndAccept(*dialog, path);
        },
        [] {}, test::kWaitBoundMs,
        [] {
          ADD_FAILURE() << "the save dialog did not take the path";
          if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
    boxes_->shown.clear();
    view.findChild<QPushButton*>("CopyButton")->click();
    ASSERT_EQ(boxes_->shown.size(), 1u);
    const MessageRequest& box = boxes_->shown[0];
    EXPECT_EQ(box.title, "Halcyra");
    EXPECT_EQ(box.style, kMbOk | kMbIconExclamation);
    const QRegularExpression words(QRegularExpression::escape(QString::fromStdString("Unable to write to file: " + path +
                                                                                     "\r\n\r\nReason: ")) +
                                   ".+" +
                                   QRegularExpression::escape("\r\n\r\nPlease make sure you have closed your PDF "
                                                              "viewer before trying again."),
                                   QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(words.match(QString::fromStdString(box.prompt)).hasMatch()) << box.prompt;
  }
  EXPECT_EQ(ReadFile(folder + "held.pdf"), "%PDF-1.4 kept");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "new.pdf")));
  QFile::setPermissions(QString::fromStdString(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  w.SkipUnsavedCheck = true;
}

// The first Copy... to a file in a fresh home: "Save Image to File As..." starts in the Reports &
// Graphics folder, which is the user-files folder itself ("Halcyra User Files"), not a folder of
// that name inside it.
TEST_F(FullLookBReportTableCopyStartTest, TheFirstFileBoxStartsInReportsAndGraphics) {
  ASSERT_TRUE(StartInstalled());
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Table Client", "1 Jan 2000", "12:00", "GMT"});
  const QString reports = QDir(QString::fromStdString(FolderPath(kFolderReports))).absolutePath();
  EXPECT_EQ(reports, QDir(QString::fromStdString(FolderPath(kFolderUserFiles))).absolutePath());
  EXPECT_EQ(QFileInfo(reports).fileName(), "Halcyra User Files");
  w.Action("ReportCurrent")->trigger();
  ASSERT_TRUE(ReportViewExists());
  ReportView& view = TheReportView();
  view.findChild<QTabWidget*>("TabStrip1")->setCurrentIndex(1);
  view.findChild<QListWidget*>("lstPageObjects")->setCurrentRow(0);
  QApplication::processEvents();
  test::WhenModal("frmCopy", [](QWidget& dialog) {
    static_cast<CopyImageDialog&>(dialog).ChooseCode(3);
    dialog.findChild<QPushButton*>("btnOK")->click();
  });
  QString started_in;
  test::WhenModal("SaveImageDialog", [&started_in](QWidget& dialog) {
    started_in = QDir(static_cast<QFileDialog&>(dialog).directory()).absolutePath();
    static_cast<QFileDialog&>(dialog).reject();
  });
  view.findChild<QPushButton*>("CopyButton")->click();
  EXPECT_EQ(started_in, reports);
}

}  // namespace
}  // namespace hy
