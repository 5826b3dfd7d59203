/*
 * Drives the menu editor window through its buttons and text boxes, then checks three places: the
 * window itself, the menu file on disk and the messages raised on the way. The fixture installs a
 * recording message backend, so a message is stored with its title and prompt, and answers to
 * questions are queued beforehand. Tests run in a temporary home whose folder table is set up
 * before a window is built, because the constructor already reads or creates the menu file. The
 * file chooser, the simulated write failure and the folder table live outside the window, so
 * TearDown puts them back for the next test.
 */
#include "listorel/ui/main_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>
#include <memory>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class MainFormTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The raw pointer is taken before the move, since ownership then passes to the message layer
    // while the tests still have to read the record and queue answers.
    auto backend = std::make_unique<RecordingMessageBackend>();
    boxes_ = backend.get();
    SetMessageBackend(std::move(backend));
    // Has to follow the base SetUp: the settings folder lies under the temporary home, as the last
    // test relies on when it cuts home() off its path.
    InitFolders(0);
  }
  void TearDown() override {
    // The chooser is static and outlives the window; one test installs a lambda that refers to a
    // local string, which must not be called after that test has ended.
    MainForm::SetFileChooser({});
    SimulateCrashBeforeRename(false);
    ResetFolderTable();
    TempHomeTest::TearDown();
  }
  // Box 0 shows the caption, 1 the program and 2 the help text, while a file line holds program,
  // caption, help: "a","&Alpha","first" puts &Alpha in box 0 and a in box 1.
  static QLineEdit* Box(MainForm& f, int i) { return f.findChild<QLineEdit*>(QString("Text1_%1").arg(i)); }
  static QListWidget* List(MainForm& f) { return f.findChild<QListWidget*>("List1"); }
  // QAbstractButton covers both the push buttons and the tool buttons. click() does nothing on a
  // disabled button, just as for the user.
  static void Click(MainForm& f, const char* name) { f.findChild<QAbstractButton*>(name)->click(); }
  // Types into a box and leaves it, as the user does.
  static void Type(MainForm& f, int box, const QString& text) {
    Box(f, box)->setText(text);
    // setText does not emit editingFinished, so the signal that ends an edit is sent by hand.
    Q_EMIT Box(f, box)->editingFinished();
  }
  static QStringList Lines(MainForm& f) {
    QStringList lines;
    for (int i = 0; i < List(f)->count(); ++i) lines << List(f)->item(i)->text();
    return lines;
  }
  std::string SettingsMenu() const { return FolderPath(kFolderSettings) + "Halcyra9.mnu"; }

  // Not owned; valid as long as the backend installed in SetUp stays in place.
  RecordingMessageBackend* boxes_ = nullptr;
};

TEST_F(MainFormTest, ANewUserGetsTheShippedMenuAndNewThenSaveAppendsAnEntry) {
  MainForm form("");
  EXPECT_EQ(form.windowTitle(), "Edit Halcyra Utilities Menu");
  EXPECT_EQ(form.menu_path(), SettingsMenu());
  const std::string shipped = ReadFile(test::SourceDataDir() + "defaults/Settings/Halcyra9.mnu");
  // The constructor alone has put the copy there, byte for byte; nothing has been saved yet.
  EXPECT_EQ(ReadFile(SettingsMenu()), shipped);
  const std::vector<UtilityMenuEntry> shipped_entries = ReadUtilitiesMenuFile(SettingsMenu());
  ASSERT_GE(shipped_entries.size(), 3u);
  ASSERT_EQ(List(form)->count(), static_cast<int>(shipped_entries.size()));
  EXPECT_EQ(List(form)->currentRow(), 0);
  EXPECT_EQ(Box(form, 0)->text().toStdString(), shipped_entries[0].Caption);
  EXPECT_EQ(Box(form, 1)->text().toStdString(), shipped_entries[0].Program);
  EXPECT_EQ(Box(form, 2)->text().toStdString(), shipped_entries[0].Help);

  Click(form, "NewButton");
  // The new entry goes to the end and becomes the selected one, although row 0 was selected
  // before.
  EXPECT_EQ(List(form)->currentRow(), List(form)->count() - 1);
  EXPECT_EQ(Box(form, 1)->text(), "?.exe");
  Click(form, "SaveButton");
  // Comparing bytes also shows that rewriting leaves the existing lines exactly as they were, with
  // the new one ended by CR LF.
  EXPECT_EQ(ReadFile(SettingsMenu()), shipped + "\"?.exe\",\"?\",\"?\"\r\n");
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].prompt,
            "Your changes have been saved.\r\n\r\nThese changes will take effect next time that you start up Halcyra.");
  EXPECT_EQ(boxes_->shown[0].title, "Changes Saved");
  EXPECT_FALSE(form.changed());
  // What the main program's Utilities menu reads at its next start.
  std::vector<std::string> captions;
  for (const UtilityMenuEntry& entry : LoadUtilitiesMenu()) captions.push_back(entry.Caption);
  ASSERT_EQ(captions.size(), shipped_entries.size() + 1);
  EXPECT_EQ(captions.front(), shipped_entries[0].Caption);
  EXPECT_EQ(captions.back(), "?");
  EXPECT_TRUE(form.close());  // nothing left to ask about
  EXPECT_EQ(boxes_->shown.size(), 1u);
}

TEST_F(MainFormTest, EditsAreSavedInOrderAndReadBackByTheMenuReader) {
  const std::string path = WriteFile("menus/my menu.mnu",
                                     "\"a\",\"&Alpha\",\"first\"\r\n\"b\",\"&Beta\",\"second\"\r\n"
                                     "\"c\",\"&Gamma, third\",\"third\"\r\n\"d\",\"&Delta\",\"fourth\"\r\n");
  MainForm form(path);
  ASSERT_EQ(Lines(form), QStringList({"&Alpha", "&Beta", "&Gamma, third", "&Delta"}));

  // Moving the first entry up, or leaving a box unchanged, changes nothing; Save then writes nothing.
  Click(form, "SpinUp");
  // Trimmed, this equals the stored caption, so it must not count as a change.
  Type(form, 0, "  &Alpha ");
  EXPECT_FALSE(form.changed());
  EXPECT_EQ(List(form)->currentRow(), 0);
  // With the file gone, a needless write would show itself by bringing the file back.
  std::remove(path.c_str());
  Click(form, "SaveButton");
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(boxes_->shown.empty());

  // Rename the second (trimmed), move it to the top, delete the third, move the last one up.
  List(form)->setCurrentRow(1);
  Type(form, 0, "  &Bravo  ");
  Type(form, 1, " /usr/bin/b ");
  EXPECT_EQ(List(form)->item(1)->text(), "&Bravo");
  Click(form, "SpinUp");
  EXPECT_EQ(List(form)->currentRow(), 0);
  EXPECT_EQ(Box(form, 0)->text(), "&Bravo");
  // The order is now &Bravo, &Alpha, &Gamma, &Delta, so row 2 is the entry to delete.
  List(form)->setCurrentRow(2);
  Click(form, "DeleteButton");
  EXPECT_EQ(List(form)->currentRow(), 2);  // the last line took the deleted one's place
  Click(form, "SpinDown");                  // already last: nothing
  // Moves &Delta from row 2 to row 1, ahead of &Alpha.
  Click(form, "SpinUp");
  ASSERT_EQ(Lines(form), QStringList({"&Bravo", "&Delta", "&Alpha"}));
  EXPECT_TRUE(form.changed());
  Click(form, "SaveButton");

  // Read through the menu reader rather than from the form, to prove that what was written can be
  // parsed again.
  const std::vector<UtilityMenuEntry> saved = ReadUtilitiesMenuFile(path);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].Program, "/usr/bin/b");
  EXPECT_EQ(saved[0].Caption, "&Bravo");
  EXPECT_EQ(saved[0].Help, "second");
  EXPECT_EQ(saved[1].Caption, "&Delta");
  EXPECT_EQ(saved[2].Caption, "&Alpha");
  EXPECT_EQ(saved[2].Program, "a");

  // Deleting every entry leaves an empty list; Save then writes an empty file.
  for (int i = 0; i < 3; ++i) Click(form, "DeleteButton");
  EXPECT_EQ(List(form)->count(), 0);
  EXPECT_TRUE(Box(form, 0)->text().isEmpty());
  // With no entry selected the text has nowhere to go, and the save below must not invent an entry
  // for it.
  Type(form, 0, "typed with no entry");
  Click(form, "SaveButton");
  EXPECT_EQ(ReadFile(path), "");
}

TEST_F(MainFormTest, TextsThatTheFileCannotHoldAreRefusedAndFindFileKeepsTheName) {
  const std::string path = WriteFile("menu.mnu", "\"a\",\"&Alpha\",\"first\"\r\n");
  MainForm form(path);
  // Fields in the file are enclosed in double quotes, so a text holding one is turned down and the
  // box goes back to the stored text.
  Type(form, 2, "say \"hello\"");
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_NE(boxes_->shown[0].prompt.find("double quote"), std::string::npos);
  EXPECT_EQ(Box(form, 2)->text(), "first");
  EXPECT_FALSE(form.changed());

  std::string start_folder;
  MainForm::SetFileChooser([&](QWidget*, const std::string& folder) {
    start_folder = folder;
    return std::string("/opt/Tools/MyChart");
  });
  Click(form, "btnBrowse");
  EXPECT_EQ(Box(form, 1)->text(), "/opt/Tools/MyChart");
  // The choice reaches the entry at once, without the box having to lose the focus.
  EXPECT_EQ(form.entries()[0].Program, "/opt/Tools/MyChart");
  EXPECT_TRUE(form.changed());
  // Closing the dialog without a choice changes nothing.
  MainForm::SetFileChooser([](QWidget*, const std::string&) { return std::string(); });
  Click(form, "btnBrowse");
  EXPECT_EQ(form.entries()[0].Program, "/opt/Tools/MyChart");
}

TEST_F(MainFormTest, AFailedSaveIsReportedAndKeepsTheOldFileAndTheChanges) {
  const std::string bytes = "\"a\",\"&Alpha\",\"first\"\r\n\"b\",\"&Beta\",\"second\"\r\n";
  const std::string path = WriteFile("menu.mnu", bytes);
  MainForm form(path);
  Click(form, "DeleteButton");
  // Makes the write fail before the new contents replace the old file, so the old bytes must
  // survive.
  SimulateCrashBeforeRename(true);
  EXPECT_FALSE(form.Save());
  SimulateCrashBeforeRename(false);
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].title, "Save Error");
  EXPECT_NE(boxes_->shown[0].prompt.find(path), std::string::npos);
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_TRUE(form.changed());

  // Closing asks; Cancel keeps the window, No closes without saving.
  boxes_->shown.clear();
  // Queued before close(), because the question is asked and answered inside that call.
  boxes_->QueueAnswer(kIdCancel);
  EXPECT_FALSE(form.close());
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].prompt, "Changes have been made. Do you wish to save these changes?");
  EXPECT_EQ(boxes_->shown[0].title, "Save Changes?");
  // Only the low byte, with the button set and the icon, is compared; higher style bits are left
  // out.
  EXPECT_EQ(boxes_->shown[0].style & 0xff, kMbYesNoCancel | kMbIconExclamation);
  boxes_->QueueAnswer(kIdNo);
  EXPECT_TRUE(form.close());
  EXPECT_EQ(ReadFile(path), bytes);
}

// A menu file that is there but cannot be read is said so, naming it; it is neither replaced by the
// shipped copy nor written over with what is typed afterwards.
TEST_F(MainFormTest, AnUnreadableMenuFileIsReportedAndNeverWrittenOver) {
  const std::string bytes = "\"a\",\"&Alpha\",\"first\"\r\n";
  const std::string path = WriteFile("Settings/Halcyra9.mnu", bytes);
  // Set before the window is built, since the constructor does the reading.
  SimulateUnreadableFile(path);
  MainForm form(path);
  ASSERT_EQ(boxes_->shown.size(), 1u);
  EXPECT_EQ(boxes_->shown[0].title, "Read Error");
  EXPECT_NE(boxes_->shown[0].prompt.find(path), std::string::npos) << boxes_->shown[0].prompt;
  EXPECT_EQ(List(form)->count(), 0);
  Click(form, "NewButton");
  Type(form, 0, "Typed");
  EXPECT_FALSE(form.Save());
  // Lifted first, because the check below reads the same file itself.
  SimulateUnreadableFile("");
  EXPECT_EQ(boxes_->shown.back().title, "Save Error");
  EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(MainFormTest, SavingIntoAFolderThatDoesNotExistIsAnOpenErrorAndMakesNoFolder) {
  const std::string folder = home() + "nonexistent/dir/";
  MainForm form(folder + "x.mnu");
  Click(form, "NewButton");
  // Drops whatever was reported while the window was built, so the count below covers Save alone.
  boxes_->shown.clear();
  EXPECT_FALSE(form.Save());
  ASSERT_EQ(boxes_->shown.size(), 2u);
  // A failed open gives two messages: the first names the file, the second gives the reason.
  EXPECT_EQ(boxes_->shown[0].title, "Open Error");
  EXPECT_EQ(boxes_->shown[0].prompt, folder + "x.mnu");
  EXPECT_EQ(boxes_->shown[1].title, "Disk Error");
  EXPECT_EQ(boxes_->shown[1].prompt, "Path does not exist.");
  // Checks the upper folder of the two, so not even part of the path may be created.
  EXPECT_FALSE(FolderExists(home() + "nonexistent/"));
  EXPECT_TRUE(form.changed());
}

TEST_F(MainFormTest, AMissingFileNamedOnTheCommandLineStartsFromTheShippedCopy) {
  const std::string path = home() + "elsewhere.mnu";
  MainForm form(path);
  EXPECT_EQ(ReadFile(path), ReadFile(test::SourceDataDir() + "defaults/Settings/Halcyra9.mnu"));
  EXPECT_GE(List(form)->count(), 3);
  // A settings copy spelled in other letters is the file the editor opens and saves.
  ResetFolderTable();
  InitFolders(0);
  const std::string upper = FolderPath(kFolderSettings) + "HALCYRA9.MNU";
  // WriteFile takes a path relative to the home folder, hence the cut.
  WriteFile(upper.substr(home().size()), "\"x\",\"&X\",\"x\"\r\n");
  MainForm settings("");
  // The path keeps the spelling found on disk, so a save goes to that file and makes no second one
  // beside it.
  EXPECT_EQ(settings.menu_path(), upper);
  EXPECT_EQ(Lines(settings), QStringList({"&X"}));
}

}  // namespace
}  // namespace hy
