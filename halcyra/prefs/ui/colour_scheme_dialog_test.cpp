// The colour scheme window as a user meets it on a fresh start: Chart Options > Color Scheme... on
// the main window; a saved scheme loaded and shown at once, a background
// colour and a colour file changed (the scheme loses its name), saved under a new name, deleted; the
// printer scheme's rows; Cancel puts the screen colours back; OK keeps the chosen scheme for the
// settings file; the chart view's and the report window's items open the same window.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "halcyra/program/main_settings.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/ui/selection_file_chooser.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/folder_table.h"
#include "platform/profile.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/wheel/colour_files.h"

namespace hy::test {
namespace {

class ColourSchemeStartTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    InstallColourSchemeDialog();
  }
  void TearDown() override {
    SetColourSchemeRunner({});
    SetSchemeColourPickers({}, {});
    SetSelectionChooserRunner({});
    SetColourSchemeCommand({});
    SetColourSchemeOpener({});
    SetReportColourSchemeOpener({});
    DestroyReportView();
    ProgramRunTest::TearDown();
  }
  static void Choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
  }
  static QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }
};

TEST_F(ColourSchemeStartTest, MainWindowSchemesLoadedEditedSavedDeletedAndCancelled) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  QAction* item = window_->Action("ColorsScheme");
  ASSERT_TRUE(item && item->isEnabled());
  const ColourScheme screen_before = ColourSchemes()[0];
  const std::uint32_t back_before = CurrentColours().BackColor;
  SetSchemeNameAsker([](const std::string&, const std::string&, const std::string&) { return std::string("Mine"); });
  SetSchemeColourPickers(
      [](std::uint32_t& colour, QWidget*) {
        colour = ColourRgb(10, 20, 30);
        return true;
      },
      {});
  int runs = 0;
  SetColourSchemeRunner([&](ColourSchemeDialog& d) {
    ++runs;
    d.show();
    QApplication::processEvents();
    Screenshot(d, "colour_scheme_screen.png");
    auto* names = d.findChild<QComboBox*>("cmbScheme");
    EXPECT_EQ(d.Device(), 0);
    EXPECT_TRUE(Items(names).contains("Dark Background")) << Items(names).join(",").toStdString();
    EXPECT_FALSE(Items(names).contains("Std")) << "printer schemes are not listed for the screen";
    // A saved scheme is shown and in force at once.
    Choose(names, "Dark Background");
    EXPECT_EQ(d.FileLabel(1)->text(), "brightpt");
    EXPECT_EQ(CurrentColours().ColPntFileName, "brightpt");
    EXPECT_EQ(CurrentColours().BackColor, 2497560u);
    Screenshot(d, "colour_scheme_dark.png");
    // Tiling alone keeps the name; a new background colour empties it.
    QTest::mouseClick(d.findChild<QRadioButton*>("optGraphic1"), Qt::LeftButton);
    EXPECT_EQ(names->currentText(), "Dark Background");
    QTest::mouseClick(d.FileLabel(4), Qt::LeftButton);
    EXPECT_EQ(d.EditScheme(0).BackColor, ColourRgb(10, 20, 30));
    EXPECT_EQ(names->currentText(), "");
    EXPECT_EQ(d.EditScheme(0).Name, "");
    // A colour file row opens the file list of that kind; the chosen file is the scheme's.
    SetSelectionChooserRunner([](SelectionFileChooser& chooser) {
      EXPECT_TRUE(chooser.SelectFile("tradit")) << "point colour files are listed";
      return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(d.FileLabel(1), Qt::LeftButton);
    EXPECT_EQ(d.EditScheme(0).PointsFile, "tradit");
    EXPECT_EQ(CurrentColours().ColPntFileName, "tradit");
    // Save As under a name, then Delete it.
    QTest::mouseClick(d.findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    EXPECT_TRUE(Items(names).contains("Mine"));
    EXPECT_EQ(names->currentText(), "Mine");
    EXPECT_TRUE(Items(d.findChild<QComboBox*>("cmbArtScheme0")).contains("Mine"));
    QTest::mouseClick(d.findChild<QPushButton*>("btnDelete"), Qt::LeftButton);
    EXPECT_FALSE(Items(names).contains("Mine"));
    EXPECT_EQ(names->currentText(), names->itemText(0)) << "the first scheme is loaded after a delete";
    // The printer scheme: no background rows, drawn on white.
    QTest::mouseClick(d.findChild<QRadioButton*>("optDevice1"), Qt::LeftButton);
    EXPECT_EQ(d.Device(), 1);
    EXPECT_FALSE(d.FileLabel(4)->isEnabled());
    EXPECT_FALSE(d.FileLabel(5)->isEnabled());
    EXPECT_FALSE(d.findChild<QPushButton*>("btnClear")->isEnabled());
    EXPECT_TRUE(Items(names).contains("Std"));
    Screenshot(d, "colour_scheme_printer.png");
    QTest::mouseClick(d.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    return d.result();
  });
  item->trigger();
  EXPECT_EQ(runs, 1);
  // Cancel: the table is unchanged and the screen scheme is in force again.
  EXPECT_EQ(ColourSchemes()[0].Name, screen_before.Name);
  EXPECT_EQ(CurrentColours().BackColor, back_before);
  EXPECT_EQ(CurrentColours().ColPntFileName, screen_before.PointsFile);
  const std::string ini = ColourSchemeFilePath();
  EXPECT_EQ(ProfileReadString(ini, "Screen: Mine", "Points", "gone"), "gone");
}

TEST_F(ColourSchemeStartTest, OkKeepsTheChosenSchemeAndTheChartViewAndReportOpenTheWindow) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  SetColourSchemeRunner([](ColourSchemeDialog& d) {
    Choose(d.findChild<QComboBox*>("cmbScheme"), "Dark Background");
    Choose(d.findChild<QComboBox*>("cmbArtScheme1"), "Monochrome");
    QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    return d.result();
  });
  window_->Action("ColorsScheme")->trigger();
  EXPECT_EQ(ColourSchemes()[0].Name, "Dark Background");
  EXPECT_EQ(ColourSchemes()[3].Name, "Monochrome");
  EXPECT_EQ(CurrentColours().BackColor, 2497560u);
  EXPECT_EQ(MainSettings().ColSchemeScreen, "Dark Background");
  EXPECT_EQ(MainSettings().ColSchemeDark, "Monochrome");
  EXPECT_EQ(MainSettings().ColPntFileName, "brightpt");
  EXPECT_EQ(ProfileReadString(ColourSchemeFilePath(), "ArtSchemes", "Scheme3", ""), "Monochrome");
  EXPECT_EQ(window_->findChild<QLabel*>("Info12")->text(), "Dark Background") << "the settings panel follows";

  // The chart view's Chart Options carry the same item; its OK with Light Background goes back.
  ChartView& view = ChartViewWindow();
  QAction* scheme = nullptr;
  for (QMenu* menu : view.findChildren<QMenu*>()) {
    for (QAction* a : menu->actions()) {
      if (a->objectName() == "ColorsScheme") scheme = a;
    }
  }
  ASSERT_TRUE(scheme);
  EXPECT_TRUE(scheme->isEnabled());
  SetColourSchemeRunner([](ColourSchemeDialog& d) {
    Choose(d.findChild<QComboBox*>("cmbScheme"), "Light Background");
    QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    return d.result();
  });
  scheme->trigger();
  EXPECT_EQ(ColourSchemes()[0].Name, "Light Background");
  EXPECT_EQ(MainSettings().ColSchemeScreen, "Light Background");

  // The report window's Chart Options carry it too.
  ReportView& report = TheReportView(window_.get());
  QAction* report_item = nullptr;
  for (QMenu* menu : report.findChildren<QMenu*>()) {
    for (QAction* a : menu->actions()) {
      if (a->objectName() == "ColorsScheme") report_item = a;
    }
  }
  ASSERT_TRUE(report_item);
  EXPECT_TRUE(report_item->isEnabled());
  SetColourSchemeRunner([](ColourSchemeDialog& d) {
    Choose(d.findChild<QComboBox*>("cmbScheme"), "Monochrome");
    QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    return d.result();
  });
  report_item->trigger();
  EXPECT_EQ(ColourSchemes()[0].Name, "Monochrome");
}

// The background picture row asks with the dialog "Select Graphic...", which opens in the Reports
// & Graphics folder while the scheme has no picture yet.
TEST_F(ColourSchemeStartTest, BackgroundPictureIsChosenInTheGraphicDialog) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  QString title, folder;
  SetColourSchemeRunner([&](ColourSchemeDialog& d) {
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(d.EditScheme(0).BackGraphic.empty());
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!files) return;
      poll->stop();
      poll->deleteLater();
      title = files->windowTitle();
      folder = files->directory().absolutePath();
      files->reject();
    });
    poll->start();
    QTest::mouseClick(d.FileLabel(5), Qt::LeftButton);
    return static_cast<int>(QDialog::Rejected);
  });
  window_->Action("ColorsScheme")->trigger();
  EXPECT_EQ(title.toStdString(), "Select Graphic...");
  EXPECT_EQ(folder.toStdString(), QDir(QString::fromStdString(FolderPath(kFolderReports))).absolutePath().toStdString());
}

}  // namespace
}  // namespace hy::test
