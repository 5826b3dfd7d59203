// Files changed behind a window, settings kept, paths, keys and picture files, on the real start-up
// with a fresh HALCYRA_HOME, driven as a user drives the windows: the Chart Database after its
// file was restored from a backup, the preferences at the teacher-settings switch, a task list
// saved a second time, Escape in an open drop-down list, and the vector picture of a chart page.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/wait_for.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/search/eclipse_set.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/ui/task_recorder_window.h"
#include "halcyra/userfiles/teacher_package.h"
#include "halcyra/userfiles/ui/folder_browser.h"
#include "halcyra/userfiles/ui/teacher_windows.h"
#include "tests/test_support.h"

namespace hy {
namespace {

class FilesBehindWindows : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetFolderBrowserAnswer({});
    SetPreferencesModalRunner({});
    SetTeacherPackageAnswer({});
    if (UseTeacherSettings()) SwitchTeacherSettings(false);
    if (EclFindExists()) EclFind().close();
    DestroyTaskRecorder();
    DestroyChartView();
    if (window_) window_->SkipUnsavedCheck = true;
    test::ProgramRunTest::TearDown();
  }
  MainWindow& Start() {
    InstallFeatures();  // as main.cpp does
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    EXPECT_TRUE(window_) << stop;
    return *window_;
  }
  // The names of the charts of a chart file, in file order.
  std::string LastMessage() const { return boxes_->shown.empty() ? "" : boxes_->shown.back().prompt; }
  static std::vector<std::string> NamesInFile(const std::string& path) {
    OpenChartFileEntry e;
    std::vector<std::string> names;
    if (!LoadChartFileToMemory(path, e)) return names;
    for (const ChartListEntry& c : e.Charts) names.push_back(c.Record.Details.Name);
    return names;
  }
  static std::vector<std::string> NamesListed(const ChartDatabaseDialog& db) {
    std::vector<std::string> names;
    const ChartFileList& list = db.List();
    // The list keeps each name with its chart type after a tab.
    for (int p = 1; p <= list.Count(); ++p) {
      const std::string& entry = list.ChartListNames[list.ChartListOrder[p]];
      names.push_back(entry.substr(0, entry.find_first_of(" \t")));
    }
    return names;
  }
  // Selects display row `row` (1-based) of the Chart Database's list alone, as a click does.
  static void ClickRow(ChartDatabaseDialog& db, int row) {
    auto* tree = db.findChild<QTreeView*>("lstPrimary");
    const QModelIndex index = tree->model()->index(row - 1, 0);
    tree->setCurrentIndex(index);
    tree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Answers the next folder dialog with `folder`, as the user picks it there.
  static void PickFolder(const std::string& folder) {
    const QString wanted = QDir(QString::fromStdString(folder)).absolutePath();
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, wanted] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(top);
        if (!dialog || !dialog->isVisible()) continue;
        dialog->setDirectory(wanted);
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(wanted);
        const QStringList chosen = dialog->selectedFiles();
        if (chosen.isEmpty() || QDir(chosen.first()).absolutePath() != wanted) return;  // asked again
        poll->stop();
        poll->deleteLater();
        static_cast<QDialog*>(dialog)->accept();
        return;
      }
    });
    poll->start();
  }
  // The window system activates the window again when the user comes back to it.
  static void ComeBackTo(QWidget& window) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
  }
};

// ---- A chart file restored over the listed one: the list is read again, and Delete removes the
// chart the user sees.

class RowByRowFaultRestoreList : public FilesBehindWindows {};

TEST_F(RowByRowFaultRestoreList, TheChartDeletedAfterARestoreIsTheOneShown) {
  MainWindow& w = Start();
  const std::string file = FolderPath(kFolderCharts) + "Family.HYcht";
  {
    OpenChartFileEntry e;
    for (const char* name : {"Ann", "Bob", "Cid"})
      e.Charts.push_back(ChartListEntry{test::MakeChart(name, 1990, 5, 15, 12, 0, 0, 0.1f, 51.48f, 0.0f), {}, {}});
    e.Header.ChartCount = 3;
    ASSERT_TRUE(SaveChartFile(file, ChartFileFormat::kCurrent, e));
  }
  // The backup of the Charts folder, taken before the user deletes a chart.
  const std::string backup = home() + "backup/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(backup)));
  ASSERT_TRUE(QFile::copy(QString::fromStdString(file), QString::fromStdString(backup + "Family.HYcht")));

  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(ChartDBLoaded());
  ChartDatabaseDialog& db = ChartDB();
  db.ListChosenFile(file);
  ASSERT_EQ(NamesListed(db), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
  ClickRow(db, 2);
  db.DeleteCharts(1);
  ASSERT_EQ(NamesInFile(file), (std::vector<std::string>{"Ann", "Cid"}));
  ASSERT_EQ(NamesListed(db), (std::vector<std::string>{"Ann", "Cid"}));

  // Chart > Backup & Restore > Restore Charts... from the backup, over the listed file.
  PickFolder(backup);
  w.Action("mnuRestore")->trigger();
  ASSERT_NE(LastMessage().find("1 chart files were restored."), std::string::npos) << LastMessage();
  ASSERT_EQ(NamesInFile(file), (std::vector<std::string>{"Ann", "Bob", "Cid"}));

  // Back in the Chart Database: the list shows the file as it now is; its second row is deleted.
  ComeBackTo(db);
  EXPECT_EQ(NamesListed(db), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
  ClickRow(db, 2);
  const std::string shown = NamesListed(db).at(1);
  db.DeleteCharts(1);
  const std::vector<std::string> left = NamesInFile(file);
  EXPECT_EQ(std::count(left.begin(), left.end(), shown), 0) << shown << " is still in the file";
  EXPECT_EQ(left.size(), 2u);
  EXPECT_EQ(NamesListed(db), left);
}

// ---- The teacher-settings switch keeps the settings in memory.

class RowByRowFaultTeacherSwitch : public FilesBehindWindows {};

TEST_F(RowByRowFaultTeacherSwitch, LoadingTeacherSettingsKeepsThePreferencesNotYetSaved) {
  MainWindow& w = Start();
  // The teacher's package, made from the settings as saved (the tick not among them).
  std::string zip, error;
  ASSERT_TRUE(CreateTeacherPackage("Class", {}, zip, error)) << error;

  // Preferences, Misc: "I am an astrology teacher" ticked, OK; nothing saved.
  bool shown = false;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    shown = true;
    d.chkTeacher->setChecked(true);
    d.ok->click();
  });
  w.Action("mnuPrefs")->trigger();
  SetPreferencesModalRunner({});
  ASSERT_TRUE(shown);
  ASSERT_TRUE(MainSettings().IsTeacher);
  EXPECT_TRUE(w.Action("UtilCreateTSettings")->isVisible());

  // Utilities > Load Teacher Settings... > the package.
  SetTeacherPackageAnswer([zip](const std::string&) { return zip; });
  w.Action("UtilLoadTSettings")->trigger();
  ASSERT_TRUE(UseTeacherSettings()) << LastMessage();
  EXPECT_TRUE(MainSettings().IsTeacher);
  EXPECT_TRUE(w.Action("UtilCreateTSettings")->isVisible());
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    EXPECT_TRUE(d.chkTeacher->isChecked());
    d.cancel->click();
  });
  w.Action("mnuPrefs")->trigger();
  SetPreferencesModalRunner({});

  // And back on the user's own settings, the same.
  w.Action("UtilUseTSettings")->trigger();
  ASSERT_FALSE(UseTeacherSettings());
  EXPECT_TRUE(MainSettings().IsTeacher);
}

// ---- A task list saved again: its dialog opens on the list's own folder and name.

class RowByRowFaultTaskFile : public FilesBehindWindows {};

TEST_F(RowByRowFaultTaskFile, SavingAgainOffersTheListsOwnFolderAndName) {
  MainWindow& w = Start();
  w.Action("UtilAssist")->trigger();
  TaskRecorderWindow* recorder = TaskRecorderInstance();
  ASSERT_TRUE(recorder && recorder->isVisible());
  recorder->ClickButton(3);  // Record
  test::CastThroughChartNew(w, {"Recorded", "1 Jan 2000", "12:00", "GMT"});
  recorder->ClickButton(5);  // Stop
  ASSERT_GT(TaskList().Header.StepCount, 0);

  const std::string tasks = FolderPath(kFolderTasks);
  const std::string saved = tasks + "MyTasks.tsk";
  // Each Save: what the dialog offers (its folder and file name), then the file chosen (or Cancel).
  struct Offer {
    std::string folder, name;
  };
  std::vector<Offer> offers;
  auto answer_save = [&](const std::string& path) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&offers, poll, path] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(top);
        if (!dialog || !dialog->isVisible() || dialog->objectName() != "TaskFileDialog") continue;
        poll->stop();
        poll->deleteLater();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        offers.push_back({QDir(dialog->directory()).absolutePath().toStdString(),
                          name ? name->text().toStdString() : std::string()});
        if (path.empty()) dialog->reject();
        else EXPECT_TRUE(test::ChooseFileAndAccept(*dialog, path));
        return;
      }
    });
    poll->start();
  };
  answer_save(saved);
  recorder->ClickButton(2);  // Save
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(saved)));
  answer_save("");  // looked at, then cancelled
  recorder->ClickButton(2);  // Save again
  ASSERT_EQ(offers.size(), 2u);
  const std::string folder = QDir(QString::fromStdString(tasks)).absolutePath().toStdString();
  EXPECT_EQ(offers[0].folder, folder);
  EXPECT_EQ(offers[0].name, "MyTasks.tsk");
  EXPECT_EQ(offers[1].folder, folder);
  EXPECT_EQ(offers[1].name, "MyTasks.tsk");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(FolderPart(folder) + "/TasksMyTasks.tsk")));
}

// ---- Escape in an open drop-down list closes the list alone; the next Escape is the window's.

class RowByRowFaultDropDownEscape : public FilesBehindWindows {};

TEST_F(RowByRowFaultDropDownEscape, EscapeClosesTheOpenListFirstAndThenTheEclipseWindow) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Eclipse Chart", "1 Jan 2000", "12:00", "GMT"});
  w.Action("DynEclipses")->trigger();
  ASSERT_TRUE(EclFindExists());
  FindEclipsesWindow& ecl = EclFind();
  ecl.show();
  ecl.raise();
  QApplication::setActiveWindow(&ecl);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ecl, test::kWaitBoundMs));
  ecl.findChild<QLineEdit*>("txtDate0")->setText("1 Jan 2026");
  ecl.findChild<QLineEdit*>("txtDate1")->setText("31 Dec 2027");
  ecl.Search();
  ASSERT_GT(ecl.Eclipses().Count(), 0);
  const int found = ecl.Eclipses().Count();

  auto* sort = ecl.findChild<QComboBox*>("ComboSort");
  sort->setFocus();
  sort->showPopup();
  QWidget* list = QApplication::activePopupWidget();
  ASSERT_TRUE(list) << "the Sort By list did not open";
  ASSERT_TRUE(list->windowHandle());
  QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(QApplication::activePopupWidget()) << "the list is still open";
  EXPECT_TRUE(ecl.isVisible()) << "Escape in the open list closed the window";
  if (!ecl.isVisible()) return;
  EXPECT_EQ(ecl.Eclipses().Count(), found);

  // The list closed, Escape is the window's Quit.
  QApplication::setActiveWindow(&ecl);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ecl, test::kWaitBoundMs));
  sort->setFocus();
  QTest::keyClick(ecl.windowHandle(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(EclFindExists() && EclFind().isVisible()) << "the second Escape did not quit";
}

// ---- A chart page saved as a vector picture is the page drawn in the format that sizes it.

class RowByRowFaultPictureFile : public FilesBehindWindows {
 protected:
  // The cells of 8 pixels of a picture that hold ink (so that two ways of drawing a glyph or a
  // thin line do not count).
  static std::vector<bool> Ink(const QImage& image) {
    std::vector<bool> ink;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int cy = 0; cy + 8 <= rgb.height(); cy += 8) {
      for (int cx = 0; cx + 8 <= rgb.width(); cx += 8) {
        int dark = 0;
        for (int y = cy; y < cy + 8; ++y)
          for (int x = cx; x < cx + 8; ++x) dark += qGray(rgb.pixel(x, y)) < 160;
        ink.push_back(dark >= 3);
      }
    }
    return ink;
  }
  // How much two pictures of one size draw in the same places: shared ink over all ink.
  static double Overlap(const QImage& a, const QImage& b) {
    const std::vector<bool> ia = Ink(a), ib = Ink(b);
    int both = 0, either = 0;
    for (std::size_t i = 0; i < ia.size() && i < ib.size(); ++i) {
      both += ia[i] && ib[i];
      either += ia[i] || ib[i];
    }
    return either == 0 ? 0.0 : static_cast<double>(both) / either;
  }
};

TEST_F(RowByRowFaultPictureFile, TheVectorPictureOfAPageIsDrawnAtItsFormatsSize) {
  MainWindow& w = Start();
  const std::string page_file = FolderPath(kFolderProgram) + "square.pag";
  std::shared_ptr<PageClass> page = ReadPageFile(page_file, -1, true);
  ASSERT_TRUE(page);
  ASSERT_GT(page->NumFormats(), 1) << "a page with one format shows nothing here";
  // The format a picture file takes: the one with the largest height, the first of equals.
  int chosen = 1;
  for (int i = 2; i <= page->NumFormats(); ++i)
    if (page->GetFormat(i)->YPixels() > page->GetFormat(chosen)->YPixels()) chosen = i;
  const int fx = page->GetFormat(chosen)->XPixels(), fy = page->GetFormat(chosen)->YPixels();

  std::vector<int> ids;
  for (int i = 1; i <= std::max<int>(1, page->NumCharts()); ++i) {
    test::CastThroughChartNew(w, {QString("Square %1").arg(i), QString("%1 Mar 1990").arg(i), "12:00", "GMT"});
    ids.push_back(ChartTable(CurrentChart()).ChartId);
  }
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.ShowChartsOnPage(page_file, ids));
  const std::string svg_path = home() + "square page.svg";
  std::string error;
  ASSERT_TRUE(view.SaveImageAs(svg_path, error)) << error;

  // The picture's frame is the format's size.
  QSvgRenderer svg(QString::fromStdString(svg_path));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox().size(), QSize(fx, fy));

  // And it draws that format's page, not another format's page stretched into it: the same page
  // drawn in that format on a picture of its size puts its ink in the same places.
  QImage drawn(fx, fy, QImage::Format_RGB32);
  drawn.fill(Qt::white);
  {
    QPainter p(&drawn);
    svg.render(&p, QRectF(0, 0, fx, fy));
  }
  QImage expected(fx, fy, QImage::Format_RGB32);
  expected.fill(Qt::white);
  std::string sizes;
  bool redraw = false, failed = false;
  RenderChartPage(kOutputFile, &expected, 0, page_file, sizes, chosen, ids, redraw, false, failed);
  ASSERT_FALSE(failed);
  test::Screenshot(view, "square_page_view.png");
  EXPECT_GT(Overlap(drawn, expected), 0.6);
}

}  // namespace
}  // namespace hy
