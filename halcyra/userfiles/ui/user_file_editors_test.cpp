// The colour editor's grid, keys, drag and save; the merge window's list of files from one or more
// folders; the opening of outside programs, documents and addresses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <string>
#include <vector>

#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/userfiles/ui/chart_merge_window.h"
#include "halcyra/userfiles/chart_export.h"
#include "halcyra/userfiles/ui/colour_editor.h"
#include "halcyra/userfiles/ui/export_window.h"
#include "halcyra/userfiles/ui/launch_app.h"
#include "halcyra/wheel/colour_files.h"
#include "platform/message_backend.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class UserFileEditorsTest : public test::TempHomeTest {
 protected:
  void TearDown() override {
    DestroyChartMergeWindow();
    SetColourAsker({});
    SetUrlOpener({});
    SetProgramLauncher({});
    ResetOpenChartFiles();
    test::TempHomeTest::TearDown();
  }
  static std::string Colours(const std::vector<std::uint32_t>& colours, std::size_t bytes_each = 4) {
    std::string bytes;
    for (std::uint32_t c : colours) {
      for (std::size_t b = 0; b < bytes_each; ++b) bytes += static_cast<char>((c >> (8 * b)) & 255);
    }
    return bytes;
  }
};

TEST_F(UserFileEditorsTest, TheColourGridRunsDownTheColumnsAndSavingKeepsWhatFollows) {
  std::vector<std::uint32_t> fourteen;
  for (std::uint32_t i = 1; i <= 14; ++i) fourteen.push_back(i * 0x010101u);
  const std::string path = WriteFile("signs.csg", Colours(fourteen));
  ColourEditor editor(0, path, "signs");
  ASSERT_TRUE(editor.Loaded());
  // Thirteen items (the twelve signs and Retrograde) in 3 columns of 5 rows, 24-point glyphs.
  EXPECT_EQ(editor.ItemCount(), 13);
  EXPECT_EQ(editor.Columns(), 3);
  EXPECT_EQ(editor.Rows(), 5);
  EXPECT_EQ(editor.GlyphPointSize(), 24);
  EXPECT_EQ(editor.ItemName(13), "Retrograde");
  EXPECT_EQ(editor.Colour(2), 2 * 0x010101u);
  // Arrow keys: Right moves a column on, not past the last; Left from row 5 of the first column
  // clamps to item 1.
  struct Step {
    int from, key, to;
  } steps[] = {{1, Qt::Key_Right, 6}, {11, Qt::Key_Right, 11}, {5, Qt::Key_Left, 1}, {1, Qt::Key_Up, 1},
               {13, Qt::Key_Down, 13}, {7, Qt::Key_Left, 2}};
  for (const Step& s : steps) {
    editor.Select(s.from);
    editor.MoveSelection(s.key);
    EXPECT_EQ(editor.SelectedItem(), s.to) << s.from << " " << s.key;
  }
  // A drag copies the colour; Cancel in the colour dialog keeps it.
  editor.Select(1);
  editor.DropOn(3);
  EXPECT_EQ(editor.Colour(3), editor.Colour(1));
  EXPECT_EQ(editor.SelectedItem(), 3);
  SetColourAsker([](QWidget*, std::uint32_t&, const std::string&) { return false; });
  editor.ChooseColour();
  EXPECT_EQ(editor.Colour(3), editor.Colour(1));
  SetColourAsker([](QWidget*, std::uint32_t& c, const std::string&) {
    c = ColourRgb(0, 0, 255);
    return true;
  });
  editor.ChooseColour();
  ASSERT_TRUE(editor.Save());
  // Thirteen colours written, the fourteenth stored colour left as it was.
  const std::string saved = ReadFile(path);
  ASSERT_EQ(saved.size(), 56u);
  EXPECT_EQ(saved.substr(8, 4), Colours({ColourRgb(0, 0, 255)}));
  EXPECT_EQ(saved.substr(52, 4), Colours({14 * 0x010101u}));

  // A file of two-byte palette indexes is saved as four-byte colours.
  const std::string old = WriteFile("old.cas", Colours(std::vector<std::uint32_t>(26, 4), 2));
  ColourEditor aspects(3, old, "old");
  ASSERT_TRUE(aspects.Loaded());
  EXPECT_EQ(aspects.Columns(), 5);
  EXPECT_EQ(aspects.Rows(), 6);
  const std::uint32_t read_as = aspects.Colour(1);
  ASSERT_TRUE(aspects.Save());
  EXPECT_EQ(ReadFile(old).size(), 104u);
  std::uint32_t table[27] = {};
  bool failed = false;
  ReadColourFile(old, table, 26, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(table[1], read_as);

  // A file that cannot be read is said so and the editor does not open.
  ColourEditor missing(2, home() + "none.cpt", "none");
  EXPECT_FALSE(missing.Loaded());
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().prompt.rfind("Unable to read color file ", 0), 0u);
}

TEST_F(UserFileEditorsTest, TheMergeListTurnsToFullPathsForASecondFolderAndBack) {
  QDir().mkpath(QString::fromStdString(home() + "one"));
  QDir().mkpath(QString::fromStdString(home() + "two"));
  WriteFile("one/b.HYcht", "");
  WriteFile("one/a.HYcht", "");
  WriteFile("two/c.HYcht", "");
  ChartMergeWindow& window = ChartMergeWindowInstance();
  window.SetDestination(home() + "one", "b.HYcht");
  EXPECT_EQ(window.MergeItems(), std::vector<std::string>{"b.HYcht"});
  auto select = [&](const char* name) {
    window.Files()->clearSelection();
    window.Files()->findItems(name, Qt::MatchExactly).front()->setSelected(true);
  };
  window.show();
  select("a.HYcht");
  window.AddSelected();
  select("b.HYcht");
  window.AddSelected();  // already listed: unchanged
  EXPECT_EQ(window.MergeItems(), (std::vector<std::string>{"a.HYcht", "b.HYcht"}));
  window.ShowFolder(home() + "two");
  select("c.HYcht");
  window.AddSelected();
  EXPECT_TRUE(window.FullPathMode());
  EXPECT_EQ(window.MergeItems(),
            (std::vector<std::string>{home() + "one/a.HYcht", home() + "one/b.HYcht", home() + "two/c.HYcht"}));
  EXPECT_EQ(window.DestinationShown(), home() + "one/b.HYcht");
  // One file and one listed item together: no single destination.
  window.MergeList()->item(0)->setSelected(true);
  window.Files()->blockSignals(true);  // as a selection made in both lists at once
  window.Files()->item(0)->setSelected(true);
  window.Files()->blockSignals(false);
  window.UpdateMergeButtons();
  EXPECT_FALSE(window.findChild<QPushButton*>("SetDestinationButton")->isEnabled());
  window.Files()->clearSelection();
  window.MergeList()->clearSelection();
  window.MergeList()->item(2)->setSelected(true);
  window.RemoveSelected();
  EXPECT_FALSE(window.FullPathMode());
  EXPECT_EQ(window.MergeItems(), (std::vector<std::string>{"a.HYcht", "b.HYcht"}));
  EXPECT_EQ(window.DestinationShown(), "b.HYcht");
  // Merging: the destination itself is passed over; a listed file that is no chart file is named
  // and not counted.
  window.Merge();
  ASSERT_FALSE(messages().shown.empty());
  const std::string& text = messages().shown.back().prompt;
  EXPECT_EQ(text.rfind("Merge finished.\r\n\r\n0 files were merged into", 0), 0u) << text;
  EXPECT_NE(text.find(home() + "one/a.HYcht: "), std::string::npos) << text;
  EXPECT_TRUE(window.MergeItems().empty());
}

// Enter in the file list adds the selected files to the merge list, as the Add button does, and
// does not merge or close the window.
TEST_F(UserFileEditorsTest, EnterInTheFileListAddsTheSelectedFiles) {
  QDir().mkpath(QString::fromStdString(home() + "one"));
  WriteFile("one/a.HYcht", "");
  WriteFile("one/b.HYcht", "");
  ChartMergeWindow& window = ChartMergeWindowInstance();
  window.SetDestination(home() + "one", "b.HYcht");
  window.show();
  window.Files()->clearSelection();
  window.Files()->findItems("a.HYcht", Qt::MatchExactly).front()->setSelected(true);
  window.Files()->setFocus();
  QTest::keyClick(window.Files(), Qt::Key_Return);
  EXPECT_EQ(window.MergeItems(), (std::vector<std::string>{"a.HYcht", "b.HYcht"}));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(messages().shown.empty());
  window.hide();
}

TEST_F(UserFileEditorsTest, LaunchAppOpensAddressesAndDocumentsAndStartsProgramsWithTheirArguments) {
  std::vector<std::string> opened;
  bool open_result = true;
  SetUrlOpener([&](const QUrl& url) {
    opened.push_back(url.toString().toStdString());
    return open_result;
  });
  std::vector<ProgramLaunch> launched;
  SetProgramLauncher([&](const ProgramLaunch& launch) {
    launched.push_back(launch);
    return launch.Program != "/no/such/program";
  });
  const std::string document = WriteFile("notes.txt", "x");
  EXPECT_TRUE(LaunchApp(nullptr, "https://example.org/page"));
  EXPECT_TRUE(LaunchApp(nullptr, document));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "file://" + document);
  // A program gets the file's path as one argument, blanks and all.
  EXPECT_TRUE(LaunchApp(nullptr, "/usr/bin/editor", {home() + "my design.wh1"}));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].Arguments, std::vector<std::string>{home() + "my design.wh1"});
  // Failures are told, with the target and its arguments.
  open_result = false;
  EXPECT_FALSE(LaunchApp(nullptr, "https://example.org/"));
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.back().prompt,
            "Unable to launch application.\r\n\r\nApplication: https://example.org/\r\nParameters: "
            "\r\n\r\nError Code: 31");
  EXPECT_FALSE(LaunchApp(nullptr, "/no/such/program", {"a"}));
  EXPECT_NE(messages().shown.back().prompt.find("Application: /no/such/program"), std::string::npos);
  // A watched process: 0 is never running; an ended one is set to 0.
  std::int64_t none = 0;
  EXPECT_FALSE(IsProcessRunning(none));
  bool running = true;
  SetProcessWatch({{}, [&](std::int64_t) { return running; }});
  std::int64_t process = 77;
  EXPECT_TRUE(IsProcessRunning(process));
  running = false;
  EXPECT_FALSE(IsProcessRunning(process));
  EXPECT_EQ(process, 0);
  std::int64_t waited = 5;
  EXPECT_TRUE(WaitForProcess(waited));
  SetProcessWatch({});
}

// The layouts editor opens on the chosen layout; a line that is no layout is shown to the user
// instead of being dropped on Save, and the chosen layout stays chosen after the list is refilled.
TEST_F(UserFileEditorsTest, TheLayoutsEditorLosesNoTypedLine) {
  std::string error;
  ASSERT_TRUE(WriteChartTextLayouts({{"Short", "{Name}"}, {"Places", "{Place}, {Country}"}}, error)) << error;
  ExportWindow window(false, false, nullptr);
  auto* list = window.findChild<QComboBox*>("cmbASCII");
  ASSERT_EQ(list->count(), 2);
  if (!window.DetailsBox()->isChecked()) window.DetailsBox()->click();
  list->setCurrentIndex(1);
  int opened_on = -1;
  std::size_t told = 0;
  bool still_open = false;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(editor && editor->objectName() == "ChartLayouts");
    auto* text = editor->findChild<QPlainTextEdit*>("LayoutText");
    opened_on = text->textCursor().blockNumber();
    auto* save = editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
    for (const char* bad : {"Coordinates {Latitude} {Longitude}", " = {Name} only"}) {
      text->setPlainText(text->toPlainText() + bad + "\n");
      save->click();
      ++told;
      EXPECT_EQ(messages().shown.size(), told) << bad;
      EXPECT_NE(messages().shown.back().prompt.find("Line 3"), std::string::npos) << messages().shown.back().prompt;
      EXPECT_EQ(text->textCursor().blockNumber(), 2);
      text->setPlainText(text->toPlainText().section('\n', 0, 1) + "\n");
    }
    still_open = editor->isVisible();
    text->setPlainText(text->toPlainText() + "Coordinates = {Latitude} {Longitude}\n");
    save->click();
  });
  window.findChild<QPushButton*>("btnASCII")->click();
  EXPECT_EQ(opened_on, 1);
  EXPECT_TRUE(still_open);
  const std::vector<ChartTextLayout> layouts = ReadChartTextLayouts();
  ASSERT_EQ(layouts.size(), 3u);
  EXPECT_EQ(layouts[2].title, "Coordinates");
  EXPECT_EQ(layouts[2].layout, "{Latitude} {Longitude}");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_EQ(list->itemData(2).toInt(), 3);
}

}  // namespace
}  // namespace hy
