// Dynamic > Ephemeris Generator as a user meets it on a fresh home: Quit puts the dialog away, so
// the next opening shows the settings Start stored (what was typed without Start is gone), and a
// click into a points box opens the file choice for that kind of points file.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <sstream>
#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calendar/ui/ephemeris_windows.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

// Drives the ephemeris generator dialog through the installed program, from the menu action to the
// exported bytes. Each test starts the program, opens the dialog through the fixture, fills its
// boxes by object name and presses its buttons. A run goes on after the button click, so the tests
// wait until the dialog stops running before they quit it or export the table from the separate
// view window.
class FullLookBEphemerisGeneratorStartTest : public test::ProgramRunTest {
 protected:
  // Both windows are deleted through the references their accessors return, before the base
  // fixture's own teardown. A reference a test took from either accessor dangles from here on.
  void TearDown() override {
    delete &EphemerisView();
    delete &EphemerisGenerator();
    ProgramRunTest::TearDown();
  }
  // Goes through the menu action, so that each call is a fresh opening. It does not check that the
  // dialog came up; a test that depends on this asserts it.
  EphemerisGeneratorDialog& Open() {
    window_->Action("UtilEGen")->trigger();
    return EphemerisGenerator();
  }
  // The name must be that of a line edit inside the dialog, since the found pointer is used
  // unchecked.
  static QString Text(QWidget& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name)->text(); }
};

TEST_F(FullLookBEphemerisGeneratorStartTest, QuitPutsTheDialogAwayAndTheNextOpeningShowsTheStoredSettings) {
  ASSERT_TRUE(StartInstalled());
  EphemerisGeneratorDialog& dialog = Open();
  ASSERT_TRUE(dialog.isVisible());
  // Text after the number shows that the number is what gets stored: "3 abc" comes back as "3" at
  // the next opening.
  dialog.findChild<QLineEdit*>("Frequency")->setText("3 abc");
  dialog.findChild<QLineEdit*>("txtPoints")->clear();
  dialog.findChild<QPushButton*>("btnView")->click();
  ASSERT_TRUE(test::WaitFor([&] { return !dialog.Running(); }));
  dialog.findChild<QPushButton*>("btnQuit")->click();
  ASSERT_FALSE(dialog.isVisible());

  EphemerisGeneratorDialog& again = Open();
  ASSERT_TRUE(again.isVisible());
  EXPECT_EQ(Text(again, "Frequency"), "3") << "the number Start stored";
  EXPECT_EQ(Text(again, "txtPoints"), "outers") << "an emptied points name gives the default";

  // Typed without Start: lost at Quit.
  again.findChild<QLineEdit*>("Frequency")->setText("7");
  again.findChild<QLineEdit*>("TimezoneEntry")->setText("EST -5:00");
  again.findChild<QPushButton*>("btnQuit")->click();
  // The 7 typed above was never stored, so the box must fall back to 3.
  EphemerisGeneratorDialog& third = Open();
  EXPECT_EQ(Text(third, "Frequency"), "3");
  EXPECT_EQ(Text(third, "TimezoneEntry"), "GMT +0:00");
}

TEST_F(FullLookBEphemerisGeneratorStartTest, AClickIntoAPointsBoxOpensTheFileChoice) {
  ASSERT_TRUE(StartInstalled());
  EphemerisGeneratorDialog& dialog = Open();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.findChildren<QPushButton*>("btnPoints").size(), 0) << "the choice is by a click into the box";
  EXPECT_EQ(dialog.findChildren<QPushButton*>("btnExtras").size(), 0);
  struct Case {
    const char* box;
    const char* kind;
  };
  for (const Case& c : {Case{"txtPoints", "Transiting Points"}, Case{"txtExtras", "Extra Transiting Points"}}) {
    SCOPED_TRACE(c.box);
    QString caption;
    bool opened = false;
    // Set up before the click, so that it is already waiting when the box opens. If the label is
    // not found, the caption stays empty and the check on it fails.
    test::WhenModal("FileManager", [&](QWidget& files) {
      opened = true;
      if (auto* type = files.findChild<QLabel*>("FileType")) caption = type->text();
    });
    QLineEdit* box = dialog.findChild<QLineEdit*>(c.box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    ASSERT_TRUE(test::WaitFor([&] { return opened; }));
    EXPECT_TRUE(caption.contains(c.kind)) << caption.toStdString();
  }
}

// Both kinds of export hold one byte a character: the degree mark is B0, not UTF-8's C2 B0.
TEST_F(FullLookBEphemerisGeneratorStartTest, TheExportIsWrittenOneByteACharacter) {
  ASSERT_TRUE(StartInstalled());
  // Stands in for the real opener during the export, so no outside program is started.
  SetUrlOpener([](const QUrl&) { return true; });
  EphemerisGeneratorDialog& dialog = Open();
  dialog.findChild<QLineEdit*>("StartDate")->setText("1 Jan 2025");
  dialog.findChild<QLineEdit*>("EndDate")->setText("10 Jan 2025");
  dialog.findChild<QPushButton*>("btnView")->click();
  ASSERT_TRUE(test::WaitFor([&] { return !dialog.Running(); }));
  for (const char* name : {"Ephem.csv", "Ephem.asc"}) {
    SCOPED_TRACE(name);
    const std::string path = home() + name;
    EphemerisView().ExportTo(path);
    // Binary mode keeps the bytes as they are on disk.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string all = bytes.str();
    ASSERT_FALSE(all.empty());
    EXPECT_NE(all.find('\xB0'), std::string::npos) << "no degree mark in the table:\n" << all.substr(0, 400);
    // Needed beside the check above, because a search for B0 alone would also succeed inside C2
    // B0.
    EXPECT_EQ(all.find("\xC2\xB0"), std::string::npos) << "the degree mark was written as UTF-8";
  }
  SetUrlOpener({});
}

}  // namespace
}  // namespace hy
