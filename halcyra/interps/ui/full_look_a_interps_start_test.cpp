// The Interpretations window through the real start-up (fresh HALCYRA_HOME), Reports >
// Interpretations...: its first size is the stored default's; Speak Interpretations on a computer
// whose speech engine cannot play says "Unable to run speech engine."; closed and opened again, it
// starts as a newly opened window does: rich-text reports on, Always on Top and Transparent off.
// Reports > Midpoints Report > Planets to Midpoints with an orb the parser cannot read: its message,
// and the dialog still closes and the report runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/interps/ui/interps_install.h"
#include "halcyra/interps/ui/interps_window.h"
#include "halcyra/interps/ui/midpoint_options_dialog.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/reports/ui/reports_install.h"
#include "platform/cp1252.h"
#include "tests/wait_for.h"

namespace hy::test {
namespace {

class FullLookAInterpsStartTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    ResetInterpFiles();
    InterpSelectionFields() = {};
    MidpointReportSettings() = {};
    InstallReports();
    InstallInterpretations();
    SetUrlOpener([this](const QUrl& url) {
      opened_.push_back(url.toLocalFile().toStdString());
      return true;
    });
  }
  void TearDown() override {
    DestroyInterps();
    SetUrlOpener({});
    SetMidpointOptionsRunner({});
    MidpointReportSettings() = {};
    SetReportCommand({});
    SetInterpsCommand({});
    ResetInterpFiles();
    InterpSelectionFields() = {};
    SetSpeechEngine(nullptr);
    ProgramRunTest::TearDown();
  }
  Interps& Open() {
    window_->Action("HelpInterp")->trigger();
    EXPECT_TRUE(InterpsExists() && TheInterps().isVisible());
    return TheInterps();
  }
  static void PressEscape(QWidget& w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
  }
  std::vector<std::string> opened_;
};

TEST_F(FullLookAInterpsStartTest, TheFirstOpeningHasTheStoredDefaultSize) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  Interps& w = Open();
  QApplication::processEvents();
  // 4590 by 3390 twips, at the screen's twips a pixel.
  EXPECT_EQ(w.size(), QSize(4590 / ScreenTwips().x, 3390 / ScreenTwips().y));
  test::Screenshot(w, "interps_default_size.png");
}

TEST_F(FullLookAInterpsStartTest, SpeechThatCannotPlaySaysUnableToRunSpeechEngine) {
  // A speech engine that starts, finds no sound device and ends, as one does on a computer
  // without audio output.
  QTemporaryDir engine_folder;
  ASSERT_TRUE(engine_folder.isValid());
  const QString engine = engine_folder.filePath("espeak-ng");
  {
    QFile f(engine);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n"
            "echo \"ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\" >&2\n"
            "echo \"error: No such file or directory\" >&2\nexit 0\n");
  }
  QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", engine_folder.path().toUtf8() + ":" + path);
  SetSpeechEngine(nullptr);

  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  Interps& w = Open();
  boxes_->shown.clear();
  w.Action("SpeakInterps")->trigger();
  const bool said = WaitFor([this] { return !boxes_->shown.empty(); });
  qputenv("PATH", path);
  ASSERT_TRUE(said);
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].prompt, "Unable to run speech engine.");
  EXPECT_EQ(boxes_->shown[0].title, "Halcyra");
  EXPECT_EQ(boxes_->shown[0].style & 0xF0, kMbIconExclamation);
}

TEST_F(FullLookAInterpsStartTest, OpenedAgainAfterClosingItStartsAsANewlyOpenedWindow) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  Interps& w = Open();
  EXPECT_TRUE(MainSettings().RTFOn);
  w.Action("OptionTop")->trigger();
  w.Action("OptionTransparent")->trigger();
  ASSERT_TRUE(w.Action("OptionTop")->isChecked());
  ASSERT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  ASSERT_LT(w.windowOpacity(), 1.0);
  // Rich-text reports switched off elsewhere while the window is open.
  MainSettings().RTFOn = false;

  for (const char* how : {"Escape", "Exit"}) {
    if (std::string(how) == "Escape") PressEscape(w);
    else w.Action("ExitInterp")->trigger();
    ASSERT_FALSE(w.isVisible()) << how;
    Interps& again = Open();
    EXPECT_TRUE(MainSettings().RTFOn) << how << ": opening the window switches rich text on";
    EXPECT_FALSE(again.Action("OptionTop")->isChecked()) << how;
    EXPECT_FALSE(again.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << how;
    EXPECT_FALSE(again.Action("OptionTransparent")->isChecked()) << how;
    EXPECT_EQ(again.windowOpacity(), 1.0) << how;
    // Set again for the second way of closing.
    again.Action("OptionTop")->trigger();
    again.Action("OptionTransparent")->trigger();
    MainSettings().RTFOn = false;
  }
}

TEST_F(FullLookAInterpsStartTest, AnAngleTheParserCannotReadIsShownAndTheMidpointReportStillRuns) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  CastThroughChartNew(*window_, {"Test One", "1 Jan 2000", "12:00", "GMT 0:00"});
  ASSERT_EQ(window_->GetChartCount(), 1);
  const std::string deg = AngleMarkGlyphs().Degree;

  bool open_after_ok = true;
  SetMidpointOptionsRunner([&](frmMidpMod& dialog) {
    dialog.show();
    dialog.txbOrbAng->setText("xyz");
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    open_after_ok = dialog.isVisible();
    return dialog.result();
  });
  boxes_->shown.clear();
  window_->Action("mnuMidpoints0")->trigger();
  EXPECT_FALSE(open_after_ok);
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].title, "Error in Angle");
  EXPECT_FALSE(MidpointReportSettings().MidpointReportCancelled);
  EXPECT_FLOAT_EQ(MidpointReportSettings().MidpointReportModulus, 90.0f);
  EXPECT_EQ(MidpointReportSettings().MidpointReportOrb, 0.0);
  // The report ran with the orb it was given.
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], FolderPath(kFolderReports) + "Midpoint.rtf");
  QFile file(QString::fromStdString(opened_[0]));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string doc = Cp1252ToUtf8(file.readAll().toStdString());
  EXPECT_NE(doc.find("PLANETS TO MIDPOINTS"), std::string::npos);
  EXPECT_NE(doc.find("Modulus 90" + deg + "00' - Max Orb 0" + deg + "00'"), std::string::npos) << doc;

  // The stored 0 opens as the default again; a bad modulus counts as 0 too.
  QString orb_offered;
  SetMidpointOptionsRunner([&](frmMidpMod& dialog) {
    dialog.show();
    orb_offered = dialog.txbOrbAng->text();
    dialog.cmbModAng->setEditText("ninety");
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    open_after_ok = dialog.isVisible();
    return dialog.result();
  });
  boxes_->shown.clear();
  window_->Action("mnuMidpoints0")->trigger();
  EXPECT_EQ(orb_offered.toStdString(), "2" + deg + "00'");
  EXPECT_FALSE(open_after_ok);
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].title, "Error in Angle");
  EXPECT_EQ(MidpointReportSettings().MidpointReportModulus, 0.0f);
  EXPECT_DOUBLE_EQ(MidpointReportSettings().MidpointReportOrb, 2.0);
  EXPECT_EQ(opened_.size(), 2u);
}

}  // namespace
}  // namespace hy::test
