// Cyclorin as the main program's Edit button starts it: with the full path of the user's uni2.wh1.
// A house-line colour picked with "..." reaches the design and the file that File > Save writes,
// whether it is one of the sixteen named colours (the row then reads "White") or any other; the
// design opened again, and the main program's reading of the file, show the picked colour.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <cstdint>
#include <optional>
#include <string>

#include "cyclorin/design/design_files.h"
#include "cyclorin/design/editor_tables.h"
#include "cyclorin/ui/wheel_window.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/wheel/design_checks.h"
#include "halcyra/wheel/wheel_test_fixture.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"
#include "plattera/editor/editor_shared.h"

namespace hy {
namespace {

class DeepLookFaultPickedColourStartTest : public test::WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    ResetWheelEditor();
    InitEditorGlobals("cyclorin.html");
    InitWheelEditorGlobals();
  }
  void TearDown() override {
    SetWheelColourAsker({});
    ResetWheelEditor();
    WheelTest::TearDown();
  }
  bool Shown(const std::string& title) {
    for (const MessageRequest& m : messages().shown) {
      if (m.title == title) return true;
    }
    return false;
  }
  // Chooses the house-line colour row of chart 1's first house-line ring, as a user clicks it.
  static void ChooseOtherLineColour(WheelWindow& w) {
    const int object = w.FindObject("Chart 1 House Lines (1)");
    ASSERT_GE(object, 0);
    w.ChooseObject(object);
    const int row = w.FindPropertyRow("Other LineColor");
    ASSERT_GT(row, 0);
    w.SelectPropertyRow(row);
  }
  static std::int32_t OtherLineColour(const WheelDesignRecord& d) {
    return d.HouseLines[WheelDesignRecord::RingIndex(1, 1)].OtherLineColor;
  }
};

TEST_F(DeepLookFaultPickedColourStartTest, APickedColourIsStoredSavedAndReadBack) {
  MakeFolderPath(FolderPath(kFolderWheelsDials));
  ASSERT_TRUE(EnsureUserFile("uni2.wh1", kFolderWheelsDials));
  const std::string path = DesignFolderFile("uni2.wh1");
  const std::string original = ReadFile(path);
  std::optional<WheelDesignRecord> shipped = ReadWheelDesignFile(path, true);
  ASSERT_TRUE(shipped);
  const std::int32_t before = OtherLineColour(*shipped);

  struct Case {
    std::uint32_t picked;
    const char* row_text;  // what the row's value box reads afterwards
  };
  // Two of the sixteen named colours (the cause: the box then selects the name, not "Custom") and
  // one of none of them.
  for (const Case& c : {Case{0xFFFFFF, "White"}, Case{0x0000FF, "Red"}, Case{0x563412, "Custom"}}) {
    SCOPED_TRACE(c.row_text);
    ASSERT_NE(static_cast<std::uint32_t>(before), c.picked);
    ASSERT_TRUE(WriteFileAtomically(path, original));
    messages().shown.clear();
    {
      WheelWindow w(path);
      w.show();
      QApplication::processEvents();
      ASSERT_EQ(WheelEditor().DesignFileName, path);
      ChooseOtherLineColour(w);
      int asked = 0;
      SetWheelColourAsker([&asked, &c](std::uint32_t& colour) {
        ++asked;
        colour = c.picked;
        return true;
      });
      auto* more = w.findChild<QPushButton*>("btnMore");
      ASSERT_NE(more, nullptr);
      ASSERT_TRUE(more->isEnabled());
      more->click();
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(w.PropertyTable().Row(w.PropertyTable().SelectedRow).Value, static_cast<double>(c.picked));
      EXPECT_EQ(w.findChild<QComboBox*>("cmbProperty")->currentText().toStdString(), c.row_text);
      EXPECT_EQ(OtherLineColour(WheelEditor().CurrentDesign), static_cast<std::int32_t>(c.picked))
          << "the picked colour did not reach the design";
      EXPECT_TRUE(DesignChanged(WheelEditor()));

      // File > Save (Ctrl+S) writes it.
      QAction* save = w.findChild<QAction*>("mnuFileSave");
      ASSERT_NE(save, nullptr);
      EXPECT_EQ(save->shortcut(), QKeySequence("Ctrl+S"));
      save->trigger();
      EXPECT_TRUE(Shown("File Saved"));
      EXPECT_NE(ReadFile(path), original) << "\"File Saved\" was shown but the file is as it was";
      EXPECT_FALSE(DesignChanged(WheelEditor()));
      w.SkipCloseQuestion = true;
    }
    SetWheelColourAsker({});

    // The main program reads the picked colour from the file.
    std::optional<WheelDesignRecord> read = ReadWheelDesignFile(path, true);
    ASSERT_TRUE(read);
    EXPECT_EQ(OtherLineColour(*read), static_cast<std::int32_t>(c.picked));

    // The design opened again shows it in its row.
    ResetWheelEditor();
    WheelWindow again(path);
    again.SkipCloseQuestion = true;
    ChooseOtherLineColour(again);
    EXPECT_EQ(again.PropertyTable().Row(again.PropertyTable().SelectedRow).Value, static_cast<double>(c.picked));
    EXPECT_EQ(again.findChild<QComboBox*>("cmbProperty")->currentText().toStdString(), c.row_text);
  }
}

TEST_F(DeepLookFaultPickedColourStartTest, PickingTheColourTheRowHasChangesNothing) {
  MakeFolderPath(FolderPath(kFolderWheelsDials));
  ASSERT_TRUE(EnsureUserFile("uni2.wh1", kFolderWheelsDials));
  const std::string path = DesignFolderFile("uni2.wh1");
  WheelWindow w(path);
  w.show();
  ChooseOtherLineColour(w);
  const std::int32_t before = OtherLineColour(WheelEditor().CurrentDesign);
  SetWheelColourAsker([](std::uint32_t&) { return true; });  // OK on the colour shown
  w.findChild<QPushButton*>("btnMore")->click();
  EXPECT_EQ(OtherLineColour(WheelEditor().CurrentDesign), before);
  EXPECT_FALSE(DesignChanged(WheelEditor()));
  // Cancel in the picker leaves the row as it was too.
  SetWheelColourAsker([](std::uint32_t& colour) {
    colour = 0x123456;
    return false;
  });
  w.findChild<QPushButton*>("btnMore")->click();
  EXPECT_EQ(w.PropertyTable().Row(w.PropertyTable().SelectedRow).Value, static_cast<double>(before));
  EXPECT_FALSE(DesignChanged(WheelEditor()));
  w.SkipCloseQuestion = true;
}

}  // namespace
}  // namespace hy
