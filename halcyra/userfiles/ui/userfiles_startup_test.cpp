// The user's road to the file-management window: the program starts on a fresh home, a chart is
// cast and shown in the chart view, Wheel Style opens the window on the single-wheel designs, a
// design is chosen and the page is drawn again with it. Then the window's commands on the user's
// own files: copy, rename, delete and a new file, with the names the user types.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "halcyra/program/chart_commands.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/reports/ui/report_view.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/new_file_dialog.h"
#include "halcyra/wheel/wheel_design.h"

namespace hy {
namespace {

class UserFilesStartupTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    ResetChartViewEntries();
    SetNewChartCommand([](QWidget*) {
      CastChart(test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich", "England"));
    });
  }
  void TearDown() override {
    DestroyFileManager();
    DestroyReportView();
    DestroyChartView();
    SetFileNameAsker({});
    SetNewChartCommand({});
    SetPageObjectDrawers({});
    ClearDrawnWheels();
    ResetChartViewEntries();
    ResetCurrentFile();
    ProgramRunTest::TearDown();
  }
  void Start() {
    InstallChartPages();
    InstallPageDrawing();
    InstallChartWindows();
    InstallUserFiles();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  // Runs `act` on the file-management window once it is shown modally.
  static void WhenShown(std::function<void(FileManagerDialog&)> act) {
    QTimer::singleShot(0, [act] {
      FileManagerDialog& d = FileManagerWindow();
      ASSERT_TRUE(d.isVisible());
      act(d);
      if (d.isVisible()) d.reject();
    });
  }
  static int IndexOf(const FileManagerDialog& d, const std::string& name) {
    const std::vector<std::string> names = d.FileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
};

void Shot(QWidget& w, const char* name) { test::Screenshot(w, name); }

TEST_F(UserFilesStartupTest, WheelStyleChoosesTheDesignThePageIsDrawnWith) {
  Start();
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  const int e = view.SelectedEntry();
  const QImage before = view.EntryImage(e).copy();
  ASSERT_FALSE(before.isNull());

  QPushButton* style = view.findChild<QPushButton*>("btnWheel");
  ASSERT_TRUE(style->isEnabled());
  std::vector<std::string> listed;
  std::string offered, description, shown_type;
  bool preview = false;
  int wheel_width = 0;
  WhenShown([&](FileManagerDialog& d) {
    wheel_width = d.width();
    listed = d.FileNames();
    offered = d.SelectedEntry();
    shown_type = d.findChild<QLabel*>("FileType")->text().toStdString();
    preview = d.PreviewShown();
    const int at = IndexOf(d, "unifill.wh1");
    ASSERT_GE(at, 0);
    d.SetSelectedIndex(at);
    description = d.findChild<QLabel*>("FileText")->text().toStdString();
    Shot(d, "file_manager_wheels.png");
    d.findChild<QPushButton*>("OKButton")->click();
  });
  style->click();

  // Only single-wheel designs are offered, the one in force selected, with its miniature.
  EXPECT_EQ(offered, "uni2.wh1");
  EXPECT_EQ(shown_type, "Wheel Design");
  EXPECT_TRUE(preview);
  for (const std::string& f : listed) EXPECT_EQ(f.substr(f.size() - 4), ".wh1") << f;
  EXPECT_NE(description, "(No description found)");
  // The choice is the single-wheel style's design from now on, kept in the settings, and the page
  // was drawn again with it.
  EXPECT_EQ(CurrentDesignDefaults().WheelFile[0], "unifill.wh1");
  EXPECT_EQ(MainSettings().WheelFile[0], "unifill.wh1");
  const QImage after = view.EntryImage(view.SelectedEntry());
  ASSERT_FALSE(after.isNull());
  EXPECT_NE(after, before);
  Shot(view, "chart_view_unifill.png");

  // Cancel changes nothing.
  WhenShown([](FileManagerDialog& d) {
    d.SetSelectedIndex(IndexOf(d, "uni2.wh1"));
    d.findChild<QPushButton*>("CancelButton")->click();
  });
  style->click();
  EXPECT_EQ(CurrentDesignDefaults().WheelFile[0], "unifill.wh1");

  // Chart Options > Aspect Set > Planets: the chosen set is loaded as the standard set.
  QFile::copy(QString::fromStdString(FolderPath(kFolderAspects) + "standard.asp"),
              QString::fromStdString(FolderPath(kFolderAspects) + "mine.asp"));
  WhenShown([](FileManagerDialog& d) {
    d.SetSelectedIndex(IndexOf(d, "mine.asp"));
    d.SelectFile();
  });
  view.findChild<QAction*>("Aspects1")->trigger();
  EXPECT_EQ(AspectManager().BaseAspectFile(), "mine");

  // Chart Options > Files > Fixed Stars File: the chosen file is the one the charts read from now on.
  QFile::copy(QString::fromStdString(FolderPath(kFolderPointsColors) + "brady.fst"),
              QString::fromStdString(FolderPath(kFolderPointsColors) + "few.fst"));
  WhenShown([](FileManagerDialog& d) {
    d.SetSelectedIndex(IndexOf(d, "few.fst"));
    d.SelectFile();
  });
  view.findChild<QAction*>("SelectStars")->trigger();
  EXPECT_EQ(MainSettings().StarFileName, "few");

  // The report window's Chart Options offer the styles too: the bi-wheel designs there.
  std::vector<std::string> bi;
  WhenShown([&](FileManagerDialog& d) { bi = d.FileNames(); });
  QAction* bi_style = TheReportView(nullptr).findChild<QAction*>("WheelStyle2");
  ASSERT_NE(bi_style, nullptr);
  bi_style->trigger();
  EXPECT_EQ(bi, std::vector<std::string>{"bi2.wh2"});

  // The main window's Dial Styles open it on dial designs.
  std::vector<std::string> dials;
  int dial_width = 0;
  WhenShown([&](FileManagerDialog& d) {
    dial_width = d.width();
    dials = d.FileNames();
    Shot(d, "file_manager_dials.png");
  });
  w.Action("DialStyle2")->trigger();
  ASSERT_FALSE(dials.empty());
  // The window widened for the design preview and narrowed again without it, by the same amount.
  EXPECT_EQ(dial_width, wheel_width);
  for (const std::string& f : dials) EXPECT_EQ(f.substr(f.size() - 4), ".di2") << f;
}

// Chart Options > Wheel Styles > UniWheel... opens File Management wider by the design preview;
// Cancel, a new run, then Chart Options > Displayed Points (Ctrl+D) opens it as narrow as without
// the preview, and UniWheel... again as wide as the first time: round after round, no growth.
TEST_F(UserFilesStartupTest, FileManagementKeepsItsWidthAcrossRunsWithTheDesignPreview) {
  Start();
  struct Seen {
    int width = 0;
    bool preview = false;
  };
  auto open = [](int kind, int sub_kind, const std::string& name, const std::string& extension) {
    Seen seen;
    WhenShown([&seen](FileManagerDialog& d) {
      seen = {d.width(), d.PreviewShown()};
      d.findChild<QPushButton*>("CancelButton")->click();
    });
    SetupFileList(kind, name, sub_kind, extension);
    return seen;
  };
  // A new run installs its features again, as the program does at each start.
  auto new_run = [this] {
    window_.reset();
    DestroyFileManager();
    ResetProgramRun();
    Start();
  };
  // The user first narrows it, so that the preview has room on this small screen.
  WhenShown([](FileManagerDialog& d) {
    d.resize(d.minimumSizeHint().width(), d.height());
    d.findChild<QPushButton*>("CancelButton")->click();
  });
  SetupFileList(kFileKindPoints, "", 0, "");
  const Seen points = open(kFileKindPoints, 0, "", "");
  const Seen wheels = open(kFileKindWheel, 1, "uni2", ".wh1");
  EXPECT_FALSE(points.preview);
  EXPECT_TRUE(wheels.preview);
  ASSERT_GT(wheels.width, points.width);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    new_run();
    const Seen points_again = open(kFileKindPoints, 0, "", "");
    EXPECT_FALSE(points_again.preview);
    EXPECT_EQ(points_again.width, points.width);
    const Seen wheels_again = open(kFileKindWheel, 1, "uni2", ".wh1");
    EXPECT_TRUE(wheels_again.preview);
    EXPECT_EQ(wheels_again.width, wheels.width);
  }
  // Closed with the preview shown, the next run's window opens for designs as it was left.
  new_run();
  EXPECT_EQ(open(kFileKindWheel, 1, "uni2", ".wh1").width, wheels.width);
}

// A design whose counts overrun its record cannot be read: choosing it in the list says so once.
// Coming back to the window after the message lists the files again, and must not read the file
// and say it again (which would bring the message back each time it is closed).
TEST_F(UserFilesStartupTest, ADesignThatCannotBeReadIsReportedOnceWhileItStaysChosen) {
  Start();
  MainWindow& w = *window_;
  w.Action("ChartCreate")->trigger();
  WheelDesignRecord broken = NewWheelDesign();
  broken.NumCircles = 25;
  {
    // Listed after the design in force, which the window opens on.
    QFile f(QString::fromStdString(FolderPath(kFolderWheelsDials) + "worn.wh1"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const std::string bytes = WheelDesignToBytes(broken);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  auto reports = [this] {
    int n = 0;
    for (const MessageRequest& m : boxes_->shown) n += m.prompt.rfind("Invalid Wheel File Version: ", 0) == 0;
    return n;
  };
  bool chosen = false;
  int once = 0, after_returns = 0, after_choosing_again = 0;
  WhenShown([&](FileManagerDialog& d) {
    ASSERT_TRUE(d.PreviewShown());
    const int at = IndexOf(d, "worn.wh1");
    ASSERT_GE(at, 0);
    d.SetSelectedIndex(at);
    chosen = d.SelectedEntry() == "worn.wh1";
    once = reports();
    d.Refresh();  // what coming back to the window does
    d.Refresh();
    after_returns = reports();
    d.SetSelectedIndex(IndexOf(d, "uni2.wh1"));
    d.SetSelectedIndex(IndexOf(d, "worn.wh1"));
    after_choosing_again = reports();
  });
  w.Action("WheelStyle1")->trigger();
  EXPECT_TRUE(chosen);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(after_returns, 1);
  // Chosen anew, it is read again, and each reading of a bad design says so.
  EXPECT_EQ(after_choosing_again, 2);
}

TEST_F(UserFilesStartupTest, CopyRenameDeleteAndCreateKeepTheFilesInTheUsersFolder) {
  Start();
  const std::string folder = FolderPath(kFolderPointsColors);
  std::vector<std::string> answers;
  std::vector<std::string> titles;
  SetFileNameAsker([&](QWidget*, const std::string& title, std::string& path, bool&) {
    if (answers.empty()) return false;
    titles.push_back(title + " " + path);
    path = answers.front();
    answers.erase(answers.begin());
    return true;
  });
  auto exists = [&](const std::string& name) { return QFile::exists(QString::fromStdString(folder + name)); };
  ASSERT_TRUE(exists("elements.csg"));
  const QByteArray original = [&] {
    QFile f(QString::fromStdString(folder + "elements.csg"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();

  WhenShown([&](FileManagerDialog& d) {
    d.SetSelectedIndex(IndexOf(d, "elements.csg"));
    // The save dialog starts on the file itself; a name too long is refused and asked again; the
    // extension is added.
    answers = {folder + std::string(81, 'x'), folder + "mine"};
    d.findChild<QPushButton*>("CopyButton")->click();
    EXPECT_EQ(d.SelectedEntry(), "mine.csg");
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "Copy File to... " + folder + "elements.csg");
    EXPECT_EQ(titles.size(), 2u);
    // A copy into any other folder the user chooses; the list stays on its own folder.
    const std::string elsewhere = home() + "Elsewhere/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(elsewhere)));
    answers = {elsewhere + "away"};
    d.findChild<QPushButton*>("CopyButton")->click();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(elsewhere + "away.csg")));
    EXPECT_EQ(d.Folder(), folder);
    // Rename onto an existing file asks first (the answer here: OK) and replaces it.
    d.SetSelectedIndex(IndexOf(d, "mine.csg"));
    answers = {folder + "darkfill"};
    d.findChild<QPushButton*>("RenameButton")->click();
    EXPECT_EQ(d.SelectedEntry(), "darkfill.csg");
    // Delete after the question.
    d.findChild<QPushButton*>("DeleteButton")->click();
    // A new file: a blank name is refused and the window stays; a good name creates it.
    QTimer::singleShot(0, [] {
      NewFileDialog& n = NewFileWindow();
      n.NameField()->setText("   ");
      EXPECT_FALSE(n.CreateNamed());
      EXPECT_TRUE(n.isVisible());
      Shot(n, "new_file.png");
      n.NameField()->setText("fresh");
      // A new colour file opens in the colour editor; closing it keeps the file.
      QTimer::singleShot(0, [] {
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->objectName(), "ColorEdit");
        editor->close();
      });
      n.findChild<QPushButton*>("OKButton")->click();
    });
    d.findChild<QPushButton*>("CreateButton")->click();
    EXPECT_EQ(d.SelectedEntry(), "fresh.csg");
    Shot(d, "file_manager_colours.png");
  });
  SetupFileList(kFileKindColours, "elements", 0, "");

  EXPECT_FALSE(exists("mine.csg"));  // renamed away
  EXPECT_FALSE(exists("darkfill.csg"));  // replaced, then deleted
  EXPECT_TRUE(exists("elements.csg"));
  EXPECT_TRUE(exists("fresh.csg"));
  QFile f(QString::fromStdString(folder + "elements.csg"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), original);
  bool asked_delete = false, asked_overwrite = false;
  for (const MessageRequest& r : boxes_->shown) {
    asked_delete = asked_delete || r.title == "Confirm Deletion";
    asked_overwrite = asked_overwrite || r.prompt.find("already exists") != std::string::npos;
  }
  EXPECT_TRUE(asked_delete);
  EXPECT_TRUE(asked_overwrite);
}

}  // namespace
}  // namespace hy
