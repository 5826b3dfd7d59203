// Copying places between place files as a user does it: Chart > New, Place... with the place files
// as the source, two places selected, Copy..., a new destination made with Create... and chosen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <string>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/message_box.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

void ShowActive(QWidget& window) {
  window.show();
  window.raise();
  QApplication::setActiveWindow(&window);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window, test::kWaitBoundMs)) << window.objectName().toStdString();
}

void ClickRow(QListWidget& list, int row, Qt::KeyboardModifiers keys = {}) {
  list.scrollToItem(list.item(row));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, keys, list.visualItemRect(list.item(row)).center());
}

void ClickRow(QTreeWidget& tree, int row, Qt::KeyboardModifiers keys = {}) {
  QTreeWidgetItem* item = tree.topLevelItem(row);
  tree.scrollToItem(item);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, keys, tree.visualItemRect(item).center());
}

int RowNamed(const QListWidget& list, const QString& name) {
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->text().compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Where a caption's text is painted, across: its centre in the window.
double TextCentre(const QLabel& label, const QWidget& window) {
  const QRect l(label.mapTo(&window, QPoint(0, 0)), label.size());
  const int text_width = label.fontMetrics().horizontalAdvance(label.text());
  return l.left() + label.contentsRect().left() +
         (label.alignment() & Qt::AlignHCenter ? label.contentsRect().width() / 2.0 : text_width / 2.0);
}

class FullLookAPlaceCopyStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
  std::size_t BoxesTitled(const std::string& title, std::size_t from = 0) const {
    std::size_t n = 0;
    for (std::size_t i = from; i < boxes_->shown.size(); ++i) n += boxes_->shown[i].title == title;
    return n;
  }
};

// Enter in the file list is OK when OK may run and nothing at all while it may not (Create's name
// question never opens); Cancel at the "Copy Records" question leaves the window up with nothing
// copied; the window closes once the places are copied. "Copy From" and "Copy To" stand centred
// over the source name and the file list.
TEST_F(FullLookAPlaceCopyStartTest, EnterInTheListCopiesAndCancelKeepsTheWindow) {
  ASSERT_TRUE(StartInstalled());
  AtlasBinding().UseAtlas = false;
  int name_questions = 0;
  bool looked = false;
  std::string dest_path;
  SetAtlasModalRunner([&](QDialog& dialog) {
    if (auto* ask = qobject_cast<QInputDialog*>(&dialog)) {
      ++name_questions;
      ask->setTextValue("dest1");
      return static_cast<int>(QDialog::Accepted);
    }
    ShowActive(dialog);
    if (dialog.objectName() == "ChartEntry") {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      QTest::mouseClick(dialog.findChild<QPushButton*>("PlaceButton"), Qt::LeftButton);
      dialog.findChild<QPushButton*>("CancelButton")->click();
      return 0;
    }
    if (dialog.objectName() == "PlaceDB") {
      auto* places = dialog.findChild<QTreeWidget*>("Places");
      EXPECT_GE(places->topLevelItemCount(), 2);
      if (places->topLevelItemCount() < 2) return 0;
      ClickRow(*places, 0);
      ClickRow(*places, 1, Qt::ControlModifier);
      auto* copy = dialog.findChild<QPushButton*>("CopyButton");
      EXPECT_TRUE(copy->isEnabled());
      QTest::mouseClick(copy, Qt::LeftButton);
      dialog.findChild<QPushButton*>("CancelButton")->click();
      return 0;
    }
    if (dialog.objectName() != "CopyCharts") return 0;
    looked = true;
    auto* files = dialog.findChild<QListWidget*>("File1");
    auto* ok = dialog.findChild<QPushButton*>("OKButton");
    auto* from = dialog.findChild<QLabel*>("FromLabel");
    // The captions over their boxes.
    for (const auto& [caption, box] : {std::pair<QString, QWidget*>{"Copy From", from}, {"Copy To", files}}) {
      SCOPED_TRACE(caption.toStdString());
      const QLabel* label = nullptr;
      for (const QLabel* l : dialog.findChildren<QLabel*>())
        if (l->text() == caption) label = l;
      EXPECT_NE(label, nullptr);
      if (!label) continue;
      const QRect b(box->mapTo(&dialog, QPoint(0, 0)), box->size());
      EXPECT_NEAR(TextCentre(*label, dialog), b.left() + b.width() / 2.0, 2.0);
      EXPECT_LE(label->mapTo(&dialog, QPoint(0, label->height())).y(), b.top());
    }
    // The source itself: OK is off, and Enter does nothing.
    const QString source = QString::fromStdString(CurrentPlaceFile().file_name) + ".plc";
    const int source_row = RowNamed(*files, source);
    EXPECT_GE(source_row, 0) << source.toStdString();
    if (source_row >= 0) {
      ClickRow(*files, source_row);
      EXPECT_FALSE(ok->isEnabled());
      const std::size_t boxes_before = boxes_->shown.size();
      QTest::keyClick(files, Qt::Key_Return);
      QApplication::processEvents();
      EXPECT_EQ(name_questions, 0) << "Enter in the list ran Create...";
      EXPECT_EQ(boxes_->shown.size(), boxes_before);
      EXPECT_TRUE(dialog.isVisible());
    }
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnCreate"), Qt::LeftButton);
    EXPECT_EQ(name_questions, 1);
    dest_path = PlacesFolder() + "dest1.plc";
    const int dest_row = RowNamed(*files, "dest1.plc");
    EXPECT_GE(dest_row, 0) << "Create... made no dest1.plc";
    if (dest_row < 0) return 0;
    ClickRow(*files, dest_row);
    EXPECT_TRUE(ok->isEnabled());
    // Cancel at the first question: nothing copied, the window stays.
    std::size_t boxes_before = boxes_->shown.size();
    boxes_->QueueAnswer(kIdCancel);
    QTest::keyClick(files, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(name_questions, 1) << "Enter in the list ran Create...";
    EXPECT_EQ(BoxesTitled("Copy Records", boxes_before), 1u);
    EXPECT_EQ(BoxesTitled("Copy Completed", boxes_before), 0u);
    EXPECT_TRUE(dialog.isVisible()) << "Cancel at the question closed the copy window";
    auto copied = ReadPlaceFile(dest_path, false);
    EXPECT_TRUE(copied && copied->empty());
    // No at the question copies both places without asking each; the window then closes.
    boxes_before = boxes_->shown.size();
    boxes_->QueueAnswer(kIdNo);
    QTest::keyClick(files, Qt::Key_Return);
    EXPECT_TRUE(test::WaitFor([&] { return !dialog.isVisible(); })) << "the copy window stayed up after copying";
    EXPECT_EQ(BoxesTitled("Copy Records", boxes_before), 1u);
    EXPECT_EQ(BoxesTitled("Copy Completed", boxes_before), 1u);
    copied = ReadPlaceFile(dest_path, false);
    EXPECT_TRUE(copied && copied->size() == 2u);
    EXPECT_EQ(name_questions, 1);
    return 0;
  });
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(looked) << "Copy... did not open the copy window";
}

}  // namespace
}  // namespace hy
