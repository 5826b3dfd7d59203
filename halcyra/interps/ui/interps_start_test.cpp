// A user's road through the real start-up on a fresh HALCYRA_HOME: the London chart cast through
// Chart > New, then Reports > Midpoints Report > Planets to Midpoints: the options dialog (its
// defaults, OK), the document saved and handed to the desktop; the general
// report shown in the program's own window when the desktop has nothing for ".rtf"; Cancel runs
// nothing; the firdaria report; and the interpretation services of the dynamic report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "halcyra/app/ui/about_help.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "halcyra/interps/ui/interps_install.h"
#include "halcyra/interps/ui/midpoint_options_dialog.h"
#include "halcyra/reports/ui/reports_install.h"
#include "platform/cp1252.h"

namespace hy::test {
namespace {

class InterpsStartTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    ResetInterpFiles();
    MidpointReportSettings() = {};
    InstallReports();
    InstallInterpretations();
    SetUrlOpener([this](const QUrl& url) {
      opened_.push_back(url.toLocalFile().toStdString());
      return desktop_opens_;
    });
  }
  void TearDown() override {
    DestroyInterpDocument();
    SetUrlOpener({});
    SetMidpointOptionsRunner({});
    SetInterpsCommand({});
    SetReportCommand({});
    SetSabianOracleCommand({});
    InterpretationHooks() = {};
    ResetInterpFiles();
    MidpointReportSettings() = {};
    ProgramRunTest::TearDown();
  }
  static std::string FileText(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Cp1252ToUtf8(f.readAll().toStdString());
  }
  static QString Scale() { return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "1"; }
  std::vector<std::string> opened_;
  bool desktop_opens_ = true;
};

TEST_F(InterpsStartTest, MidpointsReportOfLondonThroughTheOptionsDialogIntoTheWordProcessor) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  // The shipped interpretation files are in the user's new Interpretations folder.
  EXPECT_TRUE(QFile::exists(QString::fromStdString(FolderPath(kFolderInterpretations) + "midpoints.int")));

  SetAtlasModalRunner([](QDialog& dialog) {
    dialog.show();
    dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
    auto type = [&](const char* field, const QString& text) {
      QLineEdit* e = dialog.findChild<QLineEdit*>(field);
      e->setFocus(Qt::TabFocusReason);
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Backspace);
      QTest::keyClicks(e, text);
    };
    type("ChartName", "London 2000");
    type("ChartDate", "1 Jan 2000");
    type("ChartTime", "12:00");
    type("TimezoneEntry", "GMT 0:00");
    type("Latitude", "51N30");
    type("Longitude", "0W07");
    dialog.findChild<QWidget*>("txtSource")->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(dialog.findChild<QPushButton*>("OK_Command"), Qt::LeftButton);
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_EQ(w.GetChartCount(), 1);
  ASSERT_TRUE(w.Action("mnuMidpoints0")->isEnabled());

  const std::string deg = AngleMarkGlyphs().Degree;
  const QByteArray shots = qgetenv("HY_SCREENSHOT_DIR");
  SetMidpointOptionsRunner([&](frmMidpMod& dialog) {
    dialog.show();
    QApplication::processEvents();
    // First use in the run: 90 degrees and 2 degrees; the list starts at 22°30'.
    EXPECT_EQ(dialog.cmbModAng->currentText().toStdString(), "90" + deg + "00'");
    EXPECT_EQ(dialog.txbOrbAng->text().toStdString(), "2" + deg + "00'");
    EXPECT_EQ(dialog.cmbModAng->itemText(0).toStdString(), "22" + deg + "30'");
    EXPECT_EQ(dialog.cmbModAng->count(), 13);
    // Its one caption is "Orb"; the modulus list has none, only a name for screen readers.
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    EXPECT_EQ(labels, QStringList{"Orb"});
    EXPECT_EQ(dialog.cmbModAng->accessibleName(), "Modulus");
    // The window is wide enough for its whole caption.
    EXPECT_GT(dialog.width(), dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 100);
    if (!shots.isEmpty()) dialog.grab().save(QString::fromUtf8(shots) + "/midpoint_options_x" + Scale() + ".png");
    dialog.cmbModAng->setCurrentIndex(9);
    dialog.txbOrbAng->setText("2");
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    return dialog.result();
  });
  w.Action("mnuMidpoints0")->trigger();
  EXPECT_FLOAT_EQ(MidpointReportSettings().MidpointReportModulus, 90.0f);
  EXPECT_DOUBLE_EQ(MidpointReportSettings().MidpointReportOrb, 2.0);

  // The document went to the desktop's opener as a rich-text file of the user's reports folder.
  const std::string path = FolderPath(kFolderReports) + "Midpoint.rtf";
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], path);
  const std::string doc = FileText(path);
  EXPECT_EQ(doc.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(doc.find("PLANETS TO MIDPOINTS"), std::string::npos);
  EXPECT_NE(doc.find("Modulus 90" + deg + "00' - Max Orb 2" + deg + "00'"), std::string::npos);
  EXPECT_NE(doc.find("London 2000"), std::string::npos);
  // The Sun/Moon midpoint (251°50') lies on Pluto (251°27').
  EXPECT_TRUE(doc.find("{\\i Pluto  =  }{\\i Sun / Moon}    +0" + deg + "2") != std::string::npos ||
              doc.find("{\\i Pluto  =  }{\\i Moon / Sun}    +0" + deg + "2") != std::string::npos)
      << doc;
  EXPECT_FALSE(InterpDocumentExists());
  if (!shots.isEmpty()) {
    // The same document as the program's own window shows it.
    frmInterpDocument& look = TheInterpDocument(&w);
    look.ShowDocument("Midpoint Interpretations - London 2000", Cp1252ToUtf8(Utf8ToCp1252(doc)), true, path);
    look.show();
    look.Text()->scrollToAnchor("");
    look.Text()->verticalScrollBar()->setValue(look.Text()->verticalScrollBar()->maximum() / 3);
    look.grab().save(QString::fromUtf8(shots) + "/planets_to_midpoints_document_x" + Scale() + ".png");
    DestroyInterpDocument();
  }

  // The general report, with a desktop that has nothing for ".rtf": the program's own window. It
  // has no options dialog; the values last confirmed stay.
  desktop_opens_ = false;
  SetMidpointOptionsRunner([&](frmMidpMod&) {
    ADD_FAILURE() << "the general midpoints report asked for options";
    return 0;
  });
  w.Action("mnuMidpoints1")->trigger();
  EXPECT_FLOAT_EQ(MidpointReportSettings().MidpointReportModulus, 90.0f);
  ASSERT_TRUE(InterpDocumentExists());
  frmInterpDocument& view = TheInterpDocument();
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(view.windowTitle().toStdString(), "Midpoint Interpretations - London 2000");
  const std::string shown = view.Text()->toPlainText().toStdString();
  EXPECT_NE(shown.find("GENERAL MIDPOINTS"), std::string::npos);
  EXPECT_NE(shown.find("Moon / Sun\nSun/Moon joins will and feeling"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\\par"), std::string::npos);
  if (!shots.isEmpty()) view.grab().save(QString::fromUtf8(shots) + "/midpoint_general_document_x" + Scale() + ".png");

  // Cancel: nothing runs, the stored values stay.
  QFile::remove(QString::fromStdString(path));
  opened_.clear();
  SetMidpointOptionsRunner([](frmMidpMod& dialog) {
    dialog.cmbModAng->setCurrentIndex(0);
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    return dialog.result();
  });
  w.Action("mnuMidpoints0")->trigger();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  EXPECT_TRUE(opened_.empty());
  EXPECT_FLOAT_EQ(MidpointReportSettings().MidpointReportModulus, 90.0f);

  // Reports > Firdaria Report > Lifetime interps: every period from birth, with its texts.
  desktop_opens_ = true;
  w.Action("mnuFirdaria2")->trigger();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], FolderPath(kFolderReports) + "firdaria.rtf");
  const std::string periods = FileText(opened_[0]);
  EXPECT_NE(periods.find("Planetary Period: Sun"), std::string::npos);
  EXPECT_NE(periods.find("Age 0.0yrs to "), std::string::npos);
  EXPECT_NE(periods.find("A Sun period puts"), std::string::npos);

  // The dynamic report's event texts come from the shipped transits file.
  const InterpretationServices& hooks = InterpretationHooks();
  ASSERT_TRUE(hooks.OpenInterpFile && hooks.AspectEntry && hooks.ReadInterpText);
  ASSERT_TRUE(hooks.OpenInterpFile(7));
  std::string name, text;
  bool no_text = true;
  EXPECT_EQ(hooks.AspectEntry(4, name), 4);
  EXPECT_EQ(name.substr(0, 6), "Square");
  hooks.ReadInterpText(19, 9, 4, 3, text, no_text);
  EXPECT_FALSE(no_text);
  EXPECT_EQ(text.rfind("Saturn square the birth Sun tests the will", 0), 0u);

  for (const auto& box : boxes_->shown) EXPECT_NE(box.title, "Report Error") << box.prompt;
}

}  // namespace
}  // namespace hy::test
