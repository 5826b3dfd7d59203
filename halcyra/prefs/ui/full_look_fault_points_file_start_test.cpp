// A points file opened in the points editor through Chart Options > Displayed User-Defined Points
// and saved again as it stands: every point the file held is still in it afterwards, also when the
// file ends in a stray piece or holds a point that cannot be read.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/prefs/ui/points_editor.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "platform/record_io.h"

namespace hy {
namespace {

std::string PointsBytes(double second_longitude) {
  UserPointRecord first;
  first.PointType = UserPointType::kFixedPosition;
  first.FixedLongitude = 10.0;
  first.Name = "Fixed 10";
  first.Abbreviation = "f";
  first.Symbol = "f";
  UserPointRecord second = first;
  second.FixedLongitude = second_longitude;
  second.Name = "Fixed 20";
  second.Symbol = "f2";
  RecordWriter w;
  WriteUserPointRecord(w, first);
  WriteUserPointRecord(w, second);
  return w.Take();
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FullLookFaultPointsFileStartTest : public test::ProgramRunTest {};

TEST_F(FullLookFaultPointsFileStartTest, SavingAFileAsItWasOpenedLosesNoPoint) {
  ASSERT_TRUE(StartInstalled());
  const std::string good = PointsBytes(20.0);
  struct Case {
    const char* name;
    std::string bytes;
    int listed;            // lines the editor shows
    bool said_damaged;     // a "Damaged File" box when it opens
    std::string after;     // the file after Save (the user keeps what a question offers to keep)
  };
  const std::vector<Case> cases = {
      {"two points and a stray byte", good + std::string(1, '\x01'), 2, false, good},
      {"two points and most of a third", good + good.substr(0, 171), 2, false, good},
      {"a longitude that is no number", PointsBytes(std::nan("")), 0, true, PointsBytes(std::nan(""))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = FolderPath(kFolderPointsColors) + "kept.ptu";
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    const std::size_t before = boxes_->shown.size();
    int listed = -1;
    bool closed_by_save = false;
    test::AnswerFileManager("", nullptr, [&](FileManagerDialog& d) {
      const std::vector<std::string> names = d.FileNames();
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "kept.ptu") d.SetSelectedIndex(static_cast<int>(i));
      }
      ASSERT_EQ(d.SelectedEntry(), "kept.ptu");
      QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<PointsEditorWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        listed = editor->lstSelected->count();
        editor->btnSave->click();
        closed_by_save = !editor->isVisible();
        if (!closed_by_save) editor->btnCancel->click();
      });
      d.findChild<QPushButton*>("EditButton")->click();
    });
    window_->Action("UserDefinedPoints")->trigger();
    EXPECT_EQ(listed, c.listed);
    bool damaged = false;
    bool asked = false;
    for (std::size_t i = before; i < boxes_->shown.size(); ++i) {
      damaged = damaged || boxes_->shown[i].title == "Damaged File";
      asked = asked || (boxes_->shown[i].style & 0xF) == kMbYesNo;
    }
    EXPECT_EQ(damaged, c.said_damaged);
    // Replacing a file that could not be read is asked first, No the default; nothing else asks.
    EXPECT_EQ(asked, c.said_damaged);
    EXPECT_EQ(closed_by_save, !c.said_damaged);
    EXPECT_EQ(Slurp(path), c.after);
  }
}

}  // namespace
}  // namespace hy
