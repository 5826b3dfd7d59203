// Forms of the place and chart files as the user meets them, on the real start-up with a fresh
// HALCYRA_HOME: the zone-table editor checks its zone field at every way of leaving it, the Place
// Database's texts stand centred above their fields, the comment editor's buttons keep their places
// at every width, and Delete > Duplicate Charts... leaves no copy of the old chart file behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/unsaved_charts_dialog.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_file_convert.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/zone_table_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/chart_commands.h"
#include "platform/file_io.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

void ShowActive(QWidget& window) {
  window.show();
  window.raise();
  QApplication::setActiveWindow(&window);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window, test::kWaitBoundMs)) << window.objectName().toStdString();
}

// The zone-table editor on the last entry of a shipped table: "zzz" typed into Time Zone and the
// field left by Tab, Shift+Tab or a click on the date: "Not Found" each time, the field shows the
// entry's zone again, the list line keeps it and the focus is back in the field.
class FullLookAZoneEntryLeaveStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookAZoneEntryLeaveStartTest, EveryWayOutOfTheZoneFieldChecksIt) {
  ASSERT_TRUE(StartInstalled());
  bool edited = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    ShowActive(dialog);
    if (dialog.objectName() == "ZoneTable") {
      auto* tables = dialog.findChild<QListWidget*>("List1");
      EXPECT_GT(tables->count(), 1);
      tables->setCurrentRow(1);  // the first line is "! No Table !"
      QTest::mouseClick(dialog.findChild<QPushButton*>("btnEdit"), Qt::LeftButton);
      dialog.reject();
      return 0;
    }
    if (dialog.objectName() != "ZoneEdit") return 0;
    edited = true;
    auto* entries = dialog.findChild<QTreeWidget*>("List1");
    auto* zone = dialog.findChild<QLineEdit*>("TimezoneEntry");
    auto* date = dialog.findChild<QLineEdit*>("txtDate");
    EXPECT_NE(entries->currentItem(), nullptr);
    if (!entries->currentItem()) return 0;
    const QString stored = entries->currentItem()->text(2);
    EXPECT_FALSE(stored.trimmed().isEmpty());
    enum class Way { kTab, kShiftTab, kClick };
    for (Way way : {Way::kTab, Way::kShiftTab, Way::kClick}) {
      SCOPED_TRACE(way == Way::kTab ? "Tab" : way == Way::kShiftTab ? "Shift+Tab" : "a click on the date");
      const std::size_t boxes_before = boxes_->shown.size();
      QTest::mouseClick(zone, Qt::LeftButton);
      EXPECT_TRUE(test::WaitFor([&] { return zone->hasFocus(); }));
      zone->selectAll();
      QTest::keyClicks(zone, "zzz");
      if (way == Way::kTab) QTest::keyClick(zone, Qt::Key_Tab);
      if (way == Way::kShiftTab) QTest::keyClick(zone, Qt::Key_Backtab, Qt::ShiftModifier);
      if (way == Way::kClick) QTest::mouseClick(date, Qt::LeftButton);
      EXPECT_TRUE(test::WaitFor([&] { return boxes_->shown.size() > boxes_before; }));
      if (boxes_->shown.size() > boxes_before) EXPECT_EQ(boxes_->shown[boxes_before].title, "Not Found");
      EXPECT_EQ(zone->text(), stored.trimmed());
      EXPECT_EQ(entries->currentItem()->text(2), stored);
      EXPECT_TRUE(test::WaitFor([&] { return zone->hasFocus(); })) << "the focus stayed away from the field";
    }
    dialog.findChild<QPushButton*>("btnCancel")->click();
    dialog.reject();
    return 0;
  });
  ShowZoneTableDialog("Time Zone Tables");
  EXPECT_TRUE(edited) << "the editor did not open";
}

// The same editor: "zzz" typed into Time Zone and another entry's line clicked. "Not Found" is
// shown, and the entry that was current stays current: its line is selected again, the fields show
// its stored values and the focus goes back to the zone field; the clicked line is not taken.
TEST_F(FullLookAZoneEntryLeaveStartTest, ClickOnAnotherLineKeepsTheCurrentEntry) {
  ASSERT_TRUE(StartInstalled());
  bool edited = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    ShowActive(dialog);
    if (dialog.objectName() == "ZoneTable") {
      auto* tables = dialog.findChild<QListWidget*>("List1");
      EXPECT_GT(tables->count(), 1);
      tables->setCurrentRow(1);
      QTest::mouseClick(dialog.findChild<QPushButton*>("btnEdit"), Qt::LeftButton);
      dialog.reject();
      return 0;
    }
    if (dialog.objectName() != "ZoneEdit") return 0;
    edited = true;
    auto* entries = dialog.findChild<QTreeWidget*>("List1");
    auto* zone = dialog.findChild<QLineEdit*>("TimezoneEntry");
    auto* date = dialog.findChild<QLineEdit*>("txtDate");
    EXPECT_GE(entries->topLevelItemCount(), 3) << "a table of a few entries";
    if (entries->topLevelItemCount() < 3 || !entries->currentItem()) return 0;
    const int current = entries->indexOfTopLevelItem(entries->currentItem());
    const QString stored_date = entries->currentItem()->text(0);
    const QString stored_zone = entries->currentItem()->text(2).trimmed();
    // Two other lines, one above and, where there is one, the first line.
    for (int clicked : {current - 1, 0}) {
      SCOPED_TRACE(testing::Message() << "line " << clicked << " clicked");
      const std::size_t boxes_before = boxes_->shown.size();
      QTest::mouseClick(zone, Qt::LeftButton);
      EXPECT_TRUE(test::WaitFor([&] { return zone->hasFocus(); }));
      zone->selectAll();
      QTest::keyClicks(zone, "zzz");
      QTreeWidgetItem* other = entries->topLevelItem(clicked);
      entries->scrollToItem(other);
      QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier, entries->visualItemRect(other).center());
      EXPECT_TRUE(test::WaitFor([&] { return boxes_->shown.size() > boxes_before; }));
      if (boxes_->shown.size() > boxes_before) EXPECT_EQ(boxes_->shown[boxes_before].title, "Not Found");
      EXPECT_TRUE(test::WaitFor([&] { return zone->hasFocus(); })) << "the focus stayed away from the field";
      QApplication::processEvents();
      EXPECT_NE(entries->currentItem(), nullptr);
      if (!entries->currentItem()) break;
      EXPECT_EQ(entries->indexOfTopLevelItem(entries->currentItem()), current) << "the clicked line became current";
      EXPECT_TRUE(entries->currentItem()->isSelected());
      EXPECT_FALSE(other->isSelected());
      EXPECT_EQ(zone->text(), stored_zone);
      EXPECT_EQ(date->text(), stored_date) << "the fields show another entry";
    }
    test::Screenshot(dialog, "full_look_a_zone_entry_click_kept.png");
    dialog.findChild<QPushButton*>("btnCancel")->click();
    dialog.reject();
    return 0;
  });
  ShowZoneTableDialog("Time Zone Tables");
  EXPECT_TRUE(edited) << "the editor did not open";
}

// The Place Database (Chart > New, Place... with the place files as the source): "File Name",
// "Records", "Selected", "City/State", "Country", "Longitude" and "Latitude" stand centred above
// their fields; the zone field has no text of its own.
class FullLookAPlaceDatabaseTextsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookAPlaceDatabaseTextsStartTest, EachTextIsCentredAboveItsField) {
  ASSERT_TRUE(StartInstalled());
  AtlasBinding().UseAtlas = false;
  bool looked = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    ShowActive(dialog);
    if (dialog.objectName() == "ChartEntry") {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      QTest::mouseClick(dialog.findChild<QPushButton*>("PlaceButton"), Qt::LeftButton);
      dialog.findChild<QPushButton*>("CancelButton")->click();
      return 0;
    }
    if (dialog.objectName() != "PlaceDB") return 0;
    looked = true;
    const std::vector<std::pair<QString, const char*>> texts = {
        {"File Name", "FileName"}, {"Records", "Records"},     {"Selected", "SelRecs"},  {"City/State", "Placename"},
        {"Country", "Country"},    {"Longitude", "Longitude"}, {"Latitude", "Latitude"}};
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    for (QLabel* label : labels) EXPECT_NE(label->text(), "Time Zone") << "the zone field has no text of its own";
    for (const auto& [text, field_name] : texts) {
      SCOPED_TRACE(text.toStdString());
      auto* field = dialog.findChild<QLineEdit*>(field_name);
      QLabel* label = nullptr;
      for (QLabel* l : labels) {
        if (l->text() == text) label = l;
      }
      EXPECT_TRUE(field && label) << "no field or no text";
      if (!field || !label) continue;
      const QRect f(field->mapTo(&dialog, QPoint(0, 0)), field->size());
      const QRect l(label->mapTo(&dialog, QPoint(0, 0)), label->size());
      const int text_width = label->fontMetrics().horizontalAdvance(text);
      // Where the text itself is painted inside its label.
      const double text_centre = l.left() + label->contentsRect().left() +
                                 (label->alignment() & Qt::AlignHCenter ? label->contentsRect().width() / 2.0
                                                                        : text_width / 2.0);
      EXPECT_NEAR(text_centre, f.left() + f.width() / 2.0, 2.0);
      EXPECT_LE(l.bottom(), f.top());
      EXPECT_LT(f.top() - l.bottom(), f.height()) << "the text stands well apart from its field";
    }
    dialog.findChild<QPushButton*>("CancelButton")->click();
    return 0;
  });
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(looked) << "Place... did not open the Place Database";
}

// The same window's hint "Use Ctrl + Mouse for multiple selections" stands centred below the place
// list, at its first size and after the window is widened.
TEST_F(FullLookAPlaceDatabaseTextsStartTest, SelectionHintIsCentredBelowTheList) {
  ASSERT_TRUE(StartInstalled());
  AtlasBinding().UseAtlas = false;
  bool looked = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    ShowActive(dialog);
    if (dialog.objectName() == "ChartEntry") {
      dialog.findChild<QCheckBox*>("CheckAuto")->setChecked(false);
      QTest::mouseClick(dialog.findChild<QPushButton*>("PlaceButton"), Qt::LeftButton);
      dialog.findChild<QPushButton*>("CancelButton")->click();
      return 0;
    }
    if (dialog.objectName() != "PlaceDB") return 0;
    looked = true;
    const QString hint_text = "Use Ctrl + Mouse for multiple selections";
    QLabel* hint = nullptr;
    for (QLabel* l : dialog.findChildren<QLabel*>())
      if (l->text() == hint_text) hint = l;
    auto* places = dialog.findChild<QWidget*>("Places");
    EXPECT_TRUE(hint && places) << "no hint or no place list";
    if (hint && places) {
      for (int widen : {0, 240}) {
        SCOPED_TRACE(testing::Message() << "window widened by " << widen << " px");
        if (widen) {
          dialog.resize(dialog.width() + widen, dialog.height());
          QApplication::processEvents();
        }
        const QRect list(places->mapTo(&dialog, QPoint(0, 0)), places->size());
        const QRect label(hint->mapTo(&dialog, QPoint(0, 0)), hint->size());
        const QRect inner = hint->contentsRect();
        const int text_width = hint->fontMetrics().horizontalAdvance(hint_text);
        // Where the text is painted inside its label: from the left, or centred in it.
        double text_left = label.left() + inner.left();
        if (hint->alignment() & Qt::AlignHCenter) text_left += (inner.width() - text_width) / 2.0;
        else if (hint->alignment() & Qt::AlignRight) text_left += inner.width() - text_width;
        EXPECT_NEAR(text_left + text_width / 2.0, list.left() + list.width() / 2.0, 2.0);
        EXPECT_GE(label.top(), list.bottom()) << "the hint stands below the list";
        EXPECT_LT(label.top() - list.bottom(), 2 * hint->fontMetrics().height());
      }
      test::Screenshot(dialog, "full_look_a_place_database_hint.png");
    }
    dialog.findChild<QPushButton*>("CancelButton")->click();
    return 0;
  });
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(looked) << "Place... did not open the Place Database";
}

// The comment editor (Chart > New, Comments...): Cancel centred at a quarter of the window's
// width and Save at three quarters, at the first size and after every resize.
class FullLookACommentButtonsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookACommentButtonsStartTest, CancelAndSaveStandAtAQuarterAndThreeQuarters) {
  ASSERT_TRUE(StartInstalled());
  bool looked = false;
  SetAtlasModalRunner([&](QDialog& dialog) {
    ShowActive(dialog);
    if (dialog.objectName() == "ChartEntry") {
      QTest::mouseClick(dialog.findChild<QPushButton*>("btnComments"), Qt::LeftButton);
      dialog.findChild<QPushButton*>("CancelButton")->click();
      return 0;
    }
    if (dialog.objectName() != "Comment") return 0;
    looked = true;
    auto* cancel = dialog.findChild<QPushButton*>("btnCancel");
    auto* save = dialog.findChild<QPushButton*>("btnSave");
    for (int width : {0, 700, 300, 1000}) {
      if (width) dialog.resize(width, dialog.height());
      QApplication::processEvents();
      const int w = dialog.width();
      SCOPED_TRACE(w);
      EXPECT_NEAR(cancel->mapTo(&dialog, cancel->rect().center()).x(), w * 0.25, 1.5);
      EXPECT_NEAR(save->mapTo(&dialog, save->rect().center()).x(), w * 0.75, 1.5);
      EXPECT_TRUE(cancel->isVisible() && save->isVisible());
    }
    dialog.reject();
    return 0;
  });
  window_->Action("ChartCreate")->trigger();
  EXPECT_TRUE(looked) << "Comments... did not open the editor";
}

// Delete > Duplicate Charts... on a chart file holding one chart twice: the file keeps one, and the
// Charts folder holds the file alone: the deletion leaves no ".bak" copy of the old one and no
// temporary.
class FullLookADuplicateDeleteStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetAtlasModalRunner({});
    SetChartFileChooser({});
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookADuplicateDeleteStartTest, NoCopyOfTheOldFileStays) {
  ASSERT_TRUE(StartInstalled());
  window_->show();
  std::string path;
  SetChartFileChooser([&path](QWidget*, const std::string& folder, const std::string& proposed) {
    path = folder + proposed;
    return path;
  });
  for (int i = 0; i < 2; ++i) {
    test::CastThroughChartNew(*window_, {"Ada Lovelace", "10 Dec 1915", "1:00 pm", ""});
    window_->Action("ChartSave")->trigger();
  }
  window_->SkipUnsavedCheck = true;
  ASSERT_FALSE(path.empty());
  // Saving leaves its own ".bak" of the file as it was; only what the deletion leaves is looked at.
  QFile::remove(QString::fromStdString(path + ".bak"));
  window_->Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  ASSERT_EQ(db.findChild<QTreeView*>("lstPrimary")->model()->rowCount(), 2);
  QAction* duplicates = db.findChild<QAction*>("mnuDel2");
  ASSERT_NE(duplicates, nullptr);
  duplicates->trigger();
  EXPECT_EQ(db.findChild<QTreeView*>("lstPrimary")->model()->rowCount(), 1);
  OpenChartFileEntry entry;
  ASSERT_TRUE(ReadWholeChartFile(path, entry));
  EXPECT_EQ(entry.Charts.size(), 1u);
  const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
  const QString name = QFileInfo(QString::fromStdString(path)).fileName();
  QStringList companions = QDir(folder).entryList(QStringList() << name + "*", QDir::Files | QDir::Hidden);
  EXPECT_EQ(companions, QStringList{name});
}

// Chart > Exit with an unsaved chart while the current chart file ("My Family.HYcht") is damaged:
// Save in Unsaved Charts says "Invalid Chart File" and keeps the chart listed. The window of the
// next Exit still names the file under Save Location (it stood there empty), and its Save asks for
// another file, proposing none, rather than trying the damaged one again; the file is not touched.
class FullLookAUnsavedDamagedTargetStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetChartFileChooser({});
    if (window_) window_->SkipUnsavedCheck = true;
    ProgramRunTest::TearDown();
  }
};

TEST_F(FullLookAUnsavedDamagedTargetStartTest, AFailedSaveLeavesTheTargetNamed) {
  ASSERT_TRUE(StartInstalled());
  test::CastThroughChartNew(*window_, {"Kept Chart", "1 Jan 1990", "12:00 pm", ""});
  const std::string family = FolderPath(kFolderCharts) + "My Family.HYcht";
  const std::string damaged_bytes(700, 'x');
  {
    QFile out(QString::fromStdString(family));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(damaged_bytes.data(), static_cast<qint64>(damaged_bytes.size())),
              static_cast<qint64>(damaged_bytes.size()));
  }
  int asked = 0;
  std::string proposed = "none";
  SetChartFileChooser([&](QWidget*, const std::string&, const std::string& name) {
    ++asked;
    proposed = name;
    return std::string();  // cancelled
  });
  auto invalid_boxes = [this] {
    return std::count_if(boxes_->shown.begin(), boxes_->shown.end(),
                         [](const MessageRequest& m) { return m.title == "Invalid Chart File"; });
  };
  {
    UnsavedChartsDialog dialog(UnsavedChartIds());
    ASSERT_EQ(dialog.RowCount(), 1);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblFile")->text(), "My Family.HYcht");
    dialog.findChild<QPushButton*>("btnSave")->click();
    EXPECT_EQ(invalid_boxes(), 1);
    EXPECT_EQ(dialog.RowCount(), 1) << "the chart that was not saved stays listed";
    EXPECT_EQ(dialog.findChild<QLabel*>("lblFile")->text(), "My Family.HYcht");
    dialog.reject();
  }
  // The next Exit's window.
  {
    UnsavedChartsDialog dialog(UnsavedChartIds());
    ASSERT_EQ(dialog.RowCount(), 1);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblFile")->text(), "My Family.HYcht") << "the Save Location is blank";
    test::Screenshot(dialog, "full_look_a_unsaved_damaged_target.png");
    dialog.findChild<QPushButton*>("btnSave")->click();
    EXPECT_EQ(asked, 1) << "Save did not ask for another file";
    EXPECT_EQ(proposed, "") << "the damaged file was proposed";
    EXPECT_EQ(invalid_boxes(), 1) << "the damaged file was tried again";
    EXPECT_EQ(dialog.RowCount(), 1);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblFile")->text(), "My Family.HYcht");
    dialog.reject();
  }
  EXPECT_EQ(ReadWholeFile(family).value_or(""), damaged_bytes);
}

}  // namespace
}  // namespace hy
