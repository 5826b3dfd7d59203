// The search dialog's frames as they stand in each mode: the period in the chart files' place in
// the electional search, the location and the radix chart stacked below it; and on a small screen
// every control of the condition editor keeps its height and stays inside the window.
#include "halcyra/search/ui/search_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>

#include <string>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/search/search_criteria.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class SearchDialogLayoutTest : public test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    InitFolders(0);
    MakeFolderPath(FolderPath(kFolderSettings));
    MainSettingsPath() = FolderPath(kFolderSettings) + "Halcyra9.ini";
  }
  void TearDown() override {
    DestroySearchDialog();
    ResetSearchState();
    SearchMode() = 0;
    test::TempHomeTest::TearDown();
  }
  static QRect Place(const QWidget& window, const char* name) {
    const QWidget* w = window.findChild<QWidget*>(name);
    if (!w) ADD_FAILURE() << name;
    return w ? QRect(w->mapTo(&window, QPoint(0, 0)), w->size()) : QRect();
  }
  // Every shown control lies inside the window and inside the frame it stands in, at no less than
  // the height it needs.
  static void ExpectUsable(const QWidget& window, const std::string& where) {
    for (QWidget* c : window.findChildren<QWidget*>()) {
      const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
                           qobject_cast<QLineEdit*>(c) || qobject_cast<QListWidget*>(c) || qobject_cast<QTabBar*>(c);
      if (!control || !c->isVisibleTo(&window) || c->objectName().startsWith("qt_")) continue;
      const QRect r(c->mapTo(&window, QPoint(0, 0)), c->size());
      const std::string name = where + " " + c->objectName().toStdString() + " \"" +
                               (qobject_cast<QAbstractButton*>(c) ? qobject_cast<QAbstractButton*>(c)->text().toStdString() : "") + "\"";
      EXPECT_TRUE(window.rect().contains(r)) << name;
      if (auto* frame = qobject_cast<QGroupBox*>(c->parentWidget()))
        EXPECT_TRUE(QRect(QPoint(0, 0), frame->size()).contains(c->geometry())) << name;
      EXPECT_GE(c->height(), c->minimumSizeHint().height()) << name;
    }
  }
};

TEST_F(SearchDialogLayoutTest, ElectionalFramesStackWhereTheChartFilesStandAndFitASmallScreen) {
  SearchDialog& d = TheSearchDialog();
  d.ShowInMode(0);
  QApplication::processEvents();
  const QRect files = Place(d, "frmFiles");
  EXPECT_FALSE(d.findChild<QWidget*>("frmPeriod")->isVisible());
  // The list and the frames below it on the left; the editor at their right.
  EXPECT_GE(files.top(), Place(d, "Frame1").bottom());
  EXPECT_LT(files.right(), Place(d, "Frame2").left());

  d.ShowInMode(1);
  QApplication::processEvents();
  EXPECT_FALSE(d.findChild<QWidget*>("frmFiles")->isVisible());
  const QRect period = Place(d, "frmPeriod"), location = Place(d, "frmLocation"), radix = Place(d, "frmRadixChart");
  EXPECT_EQ(period.topLeft(), files.topLeft());
  EXPECT_EQ(location.left(), period.left());
  EXPECT_EQ(radix.left(), period.left());
  EXPECT_GT(location.top(), period.bottom());
  EXPECT_LE(location.top(), period.bottom() + 8);
  EXPECT_GT(radix.top(), location.bottom());
  EXPECT_LE(radix.top(), location.bottom() + 8);

  // The editor at its widest (the modifiers shown, an aspect condition) on each screen size.
  d.findChild<QCheckBox*>("chkAdvanced")->click();
  for (int i = 0; i < d.Tabs()->count(); ++i)
    if (d.Tabs()->tabText(i) == "In Aspect") d.Tabs()->setCurrentIndex(i);
  for (int mode : {1, 0}) {
    d.ShowInMode(mode);
    for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
      d.resize(size);
      QApplication::processEvents();
      const std::string where = (mode ? "electional " : "chart ") + std::to_string(size.width()) + "x" +
                                std::to_string(size.height());
      EXPECT_EQ(d.size(), size) << where;
      ExpectUsable(d, where);
    }
  }
}

}  // namespace
}  // namespace hy
