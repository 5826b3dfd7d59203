// "Copy Image To..." headless: the stored code it opens on, the options each destination leaves
// enabled, and the settings its OK keeps for the next time.
#include "halcyra/chartwindows/ui/copy_image_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "halcyra/chartwindows/copy_image_codes.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/program/main_settings.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class CopyImageDialogTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    MainSettingsPath() = home() + "Halcyra9.ini";
    ResetMainSettings();
    ImageOutput() = {};
  }
  void TearDown() override {
    ResetMainSettings();
    ImageOutput() = {};
    TempHomeTest::TearDown();
  }
  static QRadioButton* Option(CopyImageDialog& d, const char* name) { return d.findChild<QRadioButton*>(name); }
  static int Stored() { return static_cast<int>(ReadIniNumber(kSecProduct, "CopyDestination", -1)); }
  // The type options enabled, as a string of 0/1 from bitmap to PDF.
  static std::string Enabled(CopyImageDialog& d) {
    std::string s;
    for (int t = 0; t < 5; ++t) s += Option(d, ("optType" + std::to_string(t)).c_str())->isEnabled() ? '1' : '0';
    return s;
  }
};

TEST_F(CopyImageDialogTest, FirstUseOpensOnABitmapFileWithTheDrawingOptionsOff) {
  CopyImageDialog d;
  EXPECT_EQ(d.windowTitle(), "Copy Image To...");
  EXPECT_EQ(d.Code(), 3);
  EXPECT_TRUE(Option(d, "optDest1")->isChecked());
  EXPECT_TRUE(Option(d, "optType0")->isChecked());
  EXPECT_FALSE(d.findChild<QCheckBox*>("chkCaptions")->isEnabled());
  EXPECT_FALSE(d.findChild<QCheckBox*>("chkMonochrome")->isEnabled());
  EXPECT_FALSE(d.findChild<QSpinBox*>("txtQuality")->isEnabled());
  EXPECT_FALSE(d.findChild<QLabel*>("lblJPEG")->isEnabled());
  // A GIF writer is here (giflib), so GIF is offered where files and mail take it.
  std::string reason;
  ASSERT_TRUE(GifWritable(reason)) << reason;
  EXPECT_EQ(Enabled(d), "11111");
}

TEST_F(CopyImageDialogTest, DestinationClicksFollowTheRulesOfEachDestination) {
  WriteIniNumber(kSecProduct, "CopyDestination", 10);
  CopyImageDialog d;
  // The stored type wins over the GIF an e-mail click would pick.
  EXPECT_EQ(d.Code(), 10);
  EXPECT_EQ(Enabled(d), "00111");
  EXPECT_TRUE(d.findChild<QCheckBox*>("chkCaptions")->isEnabled());
  Option(d, "optDest1")->click();  // File keeps PDF
  EXPECT_EQ(d.Code(), 9);
  EXPECT_EQ(Enabled(d), "11111");
  Option(d, "optDest2")->click();  // e-mail again: GIF
  EXPECT_EQ(d.Code(), 8);
  Option(d, "optType2")->click();  // JPEG: the quality box only
  EXPECT_EQ(d.Code(), 6);
  EXPECT_TRUE(d.findChild<QSpinBox*>("txtQuality")->isEnabled());
  EXPECT_FALSE(d.findChild<QCheckBox*>("chkMonochrome")->isEnabled());
  Option(d, "optDest1")->click();
  EXPECT_EQ(d.Code(), 5);
  Option(d, "optDest0")->click();  // the clipboard takes no JPEG: bitmap
  EXPECT_EQ(d.Code(), 1);
  EXPECT_EQ(Enabled(d), "11000");
  Option(d, "optType1")->click();
  EXPECT_EQ(d.Code(), 2);
}

TEST_F(CopyImageDialogTest, OkKeepsTheChoiceForTheNextTimeAndCancelKeepsNothing) {
  MainSettings().JPEGQuality = 100;
  {
    CopyImageDialog d;
    d.ChooseCode(6);
    d.findChild<QSpinBox*>("txtQuality")->setValue(40);
    d.findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Stored(), 6);
  EXPECT_EQ(CopyDestination(), 6);
  EXPECT_EQ(MainSettings().JPEGQuality, 40);
  EXPECT_EQ(ReadIniNumber(kSecProduct, "JPEGQuality", -1), 40);
  // A later run reads the quality from the settings file and the dialog opens where it was left.
  ResetMainSettings();
  ReadSettings();
  EXPECT_EQ(MainSettings().JPEGQuality, 40);
  {
    CopyImageDialog d;
    EXPECT_EQ(d.Code(), 6);
    EXPECT_EQ(d.findChild<QSpinBox*>("txtQuality")->value(), 40);
    d.ChooseCode(4);
    d.findChild<QCheckBox*>("chkMonochrome")->setChecked(true);
    d.findChild<QCheckBox*>("chkCaptions")->setChecked(false);
    d.findChild<QPushButton*>("btnOK")->click();
  }
  EXPECT_EQ(Stored(), 4);
  EXPECT_TRUE(MainSettings().MFMonochrome);
  EXPECT_FALSE(MainSettings().MFCaptions);

  // Escape: nothing is produced and nothing kept.
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<CopyImageDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->ChooseCode(9);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d, &escape);
  });
  EXPECT_EQ(AskCopyImage(nullptr), 0);
  EXPECT_EQ(Stored(), 4);
  EXPECT_EQ(CopyDestination(), 4);
}

TEST_F(CopyImageDialogTest, ATypedQualityOutsideItsRangeTakesTheNearestBound) {
  // Typed whole, then Enter (which also presses OK): the number is read and taken into 1..100.
  for (const auto& [typed, kept] : {std::pair{"250", 100}, std::pair{"0", 1}, std::pair{"75", 75}}) {
    CopyImageDialog d;
    d.ChooseCode(5);
    auto* quality = d.findChild<QSpinBox*>("txtQuality");
    quality->setFocus();
    quality->selectAll();
    QTest::keyClicks(quality, typed);
    QTest::keyClick(quality, Qt::Key_Return);
    EXPECT_EQ(quality->value(), kept) << typed;
    if (d.result() != QDialog::Accepted) d.findChild<QPushButton*>("btnOK")->click();
    EXPECT_EQ(MainSettings().JPEGQuality, kept) << typed;
  }
}

TEST_F(CopyImageDialogTest, AStoredCodeOutOfRangeOpensOnTheClipboardBitmap) {
  WriteIniNumber(kSecProduct, "CopyDestination", 42);
  CopyImageDialog d;
  EXPECT_EQ(d.Code(), 1);
  EXPECT_TRUE(Option(d, "optDest0")->isChecked());
}

}  // namespace
}  // namespace hy
