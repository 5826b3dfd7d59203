// From a fresh start, the sign colours opened for editing from the colour scheme's File
// Management: the file's name is labelled on its left and the selected item's name from above.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/userfiles/ui/colour_editor.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/wheel/colour_files.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

class FullLookBColourEditorStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyFileManager();
    ProgramRunTest::TearDown();
  }
};

// The caption of `text` in the editor, in the editor's own coordinates.
QRect CaptionRect(const QWidget& editor, const QString& text) {
  for (const QLabel* label : editor.findChildren<QLabel*>()) {
    if (label->text() == text && label->isVisible()) return QRect(label->mapTo(&editor, QPoint(0, 0)), label->size());
  }
  return {};
}

QRect BoxRect(const QWidget& editor, const char* name) {
  const QWidget* box = editor.findChild<QWidget*>(name);
  return box ? QRect(box->mapTo(&editor, QPoint(0, 0)), box->size()) : QRect();
}

TEST_F(FullLookBColourEditorStartTest, FileNameIsLabelledOnItsLeftAndItemNameFromAbove) {
  ASSERT_TRUE(StartInstalled());
  const std::string sign_file = CurrentColours().ColSgnFileName + ".csg";
  bool looked = false;
  test::WhenModal("", [&](QWidget& scheme_widget) {
    auto* scheme = dynamic_cast<ColourSchemeDialog*>(&scheme_widget);
    ASSERT_NE(scheme, nullptr);
    test::WhenModal("FileManager", [&](QWidget& fm_widget) {
      auto& fm = static_cast<FileManagerDialog&>(fm_widget);
      const std::vector<std::string> names = fm.FileNames();
      const auto found = std::find(names.begin(), names.end(), sign_file);
      ASSERT_NE(found, names.end());
      fm.SetSelectedIndex(static_cast<int>(found - names.begin()));
      test::WhenModal("ColorEdit", [&](QWidget& editor) {
        const QRect file_caption = CaptionRect(editor, "File Name");
        const QRect file_box = BoxRect(editor, "FileName");
        ASSERT_TRUE(file_caption.isValid());
        ASSERT_TRUE(file_box.isValid());
        EXPECT_LE(file_caption.right(), file_box.left()) << "the caption is not on the box's left";
        EXPECT_GE(file_caption.center().y(), file_box.top()) << "the caption is not beside the box";
        EXPECT_LE(file_caption.center().y(), file_box.bottom()) << "the caption is not beside the box";

        const QRect item_caption = CaptionRect(editor, "Item Name");
        const QRect item_box = BoxRect(editor, "lblName");
        ASSERT_TRUE(item_caption.isValid());
        EXPECT_LE(item_caption.bottom(), item_box.top()) << "the caption is not above the name";
        EXPECT_TRUE(item_caption.left() < item_box.right() && item_box.left() < item_caption.right())
            << "the caption is not over the name";
        test::Screenshot(editor, "colour_editor_captions.png");
        editor.findChild<QPushButton*>("CancelButton")->click();
        looked = true;
      });
      fm.findChild<QPushButton*>("EditButton")->click();
      fm.findChild<QPushButton*>("CancelButton")->click();
    });
    scheme->ClickRow(2);  // the sign text colours
    scheme->findChild<QPushButton*>("btnOK")->click();
  });
  window_->Action("ColorsScheme")->trigger();
  EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace hy
