// A new user's road through the user-file tools, from a fresh start: the sign colours edited from
// File Management change the wheel; a chart file merged into a copy of itself gains nothing, while
// a rectified copy and one a day apart are appended; a chart file chosen in another folder opens
// in the Chart Database; the selected chart's data exported as text; the chart shown in the
// planetarium program, its start script gone once the program has ended.
#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "halcyra/app/ui/chart_list_view.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/pagedraw/placed_glyphs.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/ui/pages_install.h"
#include "halcyra/prefs/ui/colour_scheme_dialog.h"
#include "halcyra/userfiles/ui/chart_merge_window.h"
#include "halcyra/userfiles/ui/colour_editor.h"
#include "halcyra/userfiles/ui/export_window.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/ui/folder_browser.h"
#include "halcyra/userfiles/ui/launch_app.h"
#include "halcyra/wheel/colour_files.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

// Drives one long scenario through a single running program, so its stages lean on one another:
// the chart cast first is the one drawn and later sent to the planetarium, and the chart files
// written for merging are what the Chart Database then works on. Modal windows are handled by
// callbacks set up before the click or action that opens them, nested as deep as the windows are.
// Hooks take the place of the colour, folder and process services. Hooks, windows and settings are
// shared by the whole process, so the fixture's teardown clears them for the next test.
class UserFileToolsStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    DestroyChartMergeWindow();
    DestroyFileManager();
    DestroyChartView();
    ResetChartDB();
    ResetPlaceDatabaseWindow();
    SetColourAsker({});
    SetFolderBrowserAnswer({});
    // This hook holds references to local variables of the test body, which are gone once the body
    // returns, so it must not stay in place beyond this point.
    SetProcessWatch({});
    SetChartExportCommand({});
    PlaceDatabaseHooks().choose_place_file = {};
    SetPageObjectDrawers({});
    ClearDrawnWheels();
    ResetChartViewEntries();
    ResetCurrentFile();
    ResetOpenChartFiles();
    // Both accessors hand out process-wide values; clearing them keeps a later test from taking
    // this one's process handle and script for its own.
    StartedProcessHandle() = 0;
    StellariumScriptPath().clear();
    ProgramRunTest::TearDown();
  }
  // Gives the zero-based position of an exact, case-sensitive name among the listed files, or -1
  // when it is not there. The position holds only for the list as it stands, so it has to be
  // looked up again after a folder change.
  static int IndexOf(const FileManagerDialog& d, const std::string& name) {
    const std::vector<std::string> names = d.FileNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
  // Builds the file's entry in memory and saves it in the current format. The header's ChartCount
  // is set by hand and has to agree with the charts added. A failed save is reported but does not
  // stop the test, and the path is returned either way.
  std::string MakeChartFile(const std::string& path, const std::vector<ChartRecord>& charts) {
    OpenChartFileEntry entry;
    for (const ChartRecord& r : charts) entry.Charts.push_back(ChartListEntry{r, {}, {}});
    entry.Header.ChartCount = static_cast<int>(charts.size());
    EXPECT_TRUE(SaveChartFile(path, ChartFileFormat::kCurrent, entry));
    return path;
  }
  // Loads the file into a fresh entry, so the count reflects what was saved and not what an open
  // dialog holds.
  int ChartCount(const std::string& path) {
    OpenChartFileEntry entry;
    LoadChartFileToMemory(path, entry);
    return static_cast<int>(entry.Charts.size());
  }
  // Searches all the recorded messages, not just the latest, so the text has to be one that no
  // earlier step produced. The two merges, for instance, are told apart by "bringing in 0" and
  // "bringing in 2".
  bool Shown(const std::string& text) const {
    for (const MessageRequest& r : boxes_->shown) {
      if (r.prompt.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(UserFileToolsStartTest, ColoursMergingExportAndThePlanetariumFromAFreshStart) {
  InstallChartPages();
  InstallPageDrawing();
  InstallChartWindows();
  InstallUserFiles();
  InstallColourSchemeDialog();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  test::CastThroughChartNew(w, {"Ada", "15/05/1990", "12:00", ""});
  ASSERT_EQ(w.GetChartCount(), 1);
  w.Action("ViewChart")->trigger();
  ChartView& view = ChartViewWindow();
  ASSERT_TRUE(view.isVisible());
  // A deep copy, because QImage shares its pixels and this picture has to stay as it was while the
  // view is redrawn.
  const QImage before = view.EntryImage(view.SelectedEntry()).copy();

  // ---- The sign colours: Color Scheme, the signs row, File Management, Edit, a new colour, Save.
  const std::uint32_t red = ColourRgb(255, 0, 0);
  // Returning true accepts the colour, which goes back through the reference. The check inside is
  // an EXPECT because a failing ASSERT returns without a value, which a lambda returning bool does
  // not allow.
  SetColourAsker([red](QWidget*, std::uint32_t& colour, const std::string& title) {
    EXPECT_EQ(title.rfind("Select Color of ", 0), 0u);
    colour = red;
    return true;
  });
  const std::string sign_file = CurrentColours().ColSgnFileName;
  // An ASSERT that fails inside a callback leaves only that callback, and the test would run on.
  // This flag is set at the end of the innermost one, so checking it afterwards proves the whole
  // chain was reached.
  bool edited = false;
  // The action that opens a modal window returns only when the window has closed, so each handler
  // is in place before the click that needs it. The windows open in the order scheme, File
  // Management, colour editor, and are confirmed with OK from the innermost outwards.
  test::WhenModal("", [&](QWidget& scheme_widget) {
    auto* scheme = dynamic_cast<ColourSchemeDialog*>(&scheme_widget);
    ASSERT_NE(scheme, nullptr);
    test::WhenModal("FileManager", [&](QWidget& fm_widget) {
      auto& fm = static_cast<FileManagerDialog&>(fm_widget);
      ASSERT_GE(IndexOf(fm, sign_file + ".csg"), 0);
      fm.SetSelectedIndex(IndexOf(fm, sign_file + ".csg"));
      QPushButton* edit = fm.findChild<QPushButton*>("EditButton");
      ASSERT_TRUE(edit->isEnabled());
      test::WhenModal("ColorEdit", [&](QWidget& editor_widget) {
        auto& editor = static_cast<ColourEditor&>(editor_widget);
        // Twelve signs and Retrograde, numbered from 1; the loop below stops at 12 and leaves
        // Retrograde as it was.
        EXPECT_EQ(editor.ItemCount(), 13);
        EXPECT_EQ(editor.Columns(), 3);
        EXPECT_EQ(editor.ItemName(13), "Retrograde");
        test::Screenshot(editor, "colour_editor.png");
        // Every sign red: choose each and set its colour.
        for (int i = 1; i <= 12; ++i) {
          editor.Select(i);
          editor.findChild<QPushButton*>("btnColor")->click();
        }
        editor.findChild<QPushButton*>("OKButton")->click();
        edited = true;
      });
      edit->click();
      fm.findChild<QPushButton*>("OKButton")->click();
    });
    scheme->ClickRow(2);  // the signs row
    scheme->findChild<QPushButton*>("btnOK")->click();
  });
  w.Action("ColorsScheme")->trigger();
  ASSERT_TRUE(edited);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(ColourTables().SignColours[static_cast<std::size_t>(i)], red) << i;
  // Saving the colours redrew the chart view with them.
  const QImage after = view.EntryImage(view.SelectedEntry());
  EXPECT_NE(after, before);
  test::Screenshot(view, "chart_view_red_signs.png");

  // ---- Merging: a copy of itself gains nothing; a rectified copy and one a day apart are added.
  const std::string charts = FolderPath(kFolderCharts);
  const ChartRecord ada = test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.1f, 51.48f, 0.0f);
  const ChartRecord bea = test::MakeChart("Bea", 1971, 2, 3, 6, 30, 0, 71.06f, 42.36f, 5.0f);
  MakeChartFile(charts + "family.HYcht", {ada, bea});
  MakeChartFile(charts + "copy.HYcht", {ada, bea});
  // Differs from ada in the source alone, as next_day differs from bea only in the day, 4 instead
  // of 3. Either small difference must be enough to count as another chart.
  ChartRecord sourced = ada;
  sourced.Source = "Rectified";
  ChartRecord next_day = bea;
  next_day.Details.Moment.Day = 4;
  // The third chart is already in copy.HYcht, so merging this file adds two of its three and takes
  // the copy from 2 charts to 4.
  MakeChartFile(charts + "others.HYcht", {sourced, next_day, ada});
  const std::string away = home() + "away/";
  QDir().mkpath(QString::fromStdString(away));
  MakeChartFile(away + "travel.HYcht", {bea});

  ChartDatabaseDialog& db = ChartDB(&w);
  w.Action("ChartOpen")->trigger();
  ASSERT_TRUE(db.isVisible());
  // Merges the named file into copy.HYcht by way of File Management and the merge window. The
  // Chart Database must already be open, since its File button starts the chain. The EditButton
  // that opened the colour editor earlier carries the Merge caption for chart files.
  auto merge = [&](const std::string& source) {
    test::WhenModal("FileManager", [&](QWidget& fm_widget) {
      auto& fm = static_cast<FileManagerDialog&>(fm_widget);
      fm.SetSelectedIndex(IndexOf(fm, "copy.HYcht"));
      QPushButton* merge_button = fm.findChild<QPushButton*>("EditButton");
      EXPECT_EQ(merge_button->text().toStdString(), "&Merge...");
      test::WhenModal("MergeCharts", [&](QWidget& mw_widget) {
        auto& mw = static_cast<ChartMergeWindow&>(mw_widget);
        EXPECT_EQ(mw.MergeItems(), std::vector<std::string>{"copy.HYcht"});
        const auto found = mw.Files()->findItems(QString::fromStdString(source), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        found.front()->setSelected(true);
        mw.findChild<QPushButton*>("AddButton")->click();
        test::Screenshot(mw, "chart_merge.png");
        mw.findChild<QPushButton*>("OKButton")->click();
      });
      merge_button->click();
    });
    db.findChild<QPushButton*>("FileButton")->click();
  };
  merge("family.HYcht");
  ASSERT_FALSE(boxes_->shown.empty());
  EXPECT_EQ(boxes_->shown.back().prompt.rfind("Merge finished.", 0), 0u);
  EXPECT_TRUE(Shown("1 files were merged into \"" + charts + "copy.HYcht\", bringing in 0 merged charts."));
  EXPECT_EQ(ChartCount(charts + "copy.HYcht"), 2);
  merge("others.HYcht");
  EXPECT_TRUE(Shown("bringing in 2 merged charts."));
  EXPECT_EQ(ChartCount(charts + "copy.HYcht"), 4);

  // ---- A chart file from another folder, through the folder list, opens in the Chart Database.
  test::WhenModal("FileManager", [&](QWidget& fm_widget) {
    auto& fm = static_cast<FileManagerDialog&>(fm_widget);
    fm.findChild<QPushButton*>("btnDir")->click();
    EXPECT_TRUE(fm.FolderListShown());
    // travel.HYcht was written to this folder only, so the move has to come before its index is
    // looked up.
    fm.MoveToFolder(away);
    test::Screenshot(fm, "file_manager_charts_folders.png");
    fm.SetSelectedIndex(IndexOf(fm, "travel.HYcht"));
    fm.findChild<QPushButton*>("OKButton")->click();
  });
  db.findChild<QPushButton*>("FileButton")->click();
  EXPECT_EQ(db.ListFilePath(), away + "travel.HYcht");
  EXPECT_EQ(db.List().Count(), 1);
  // Choosing a file elsewhere also moves the program's charts folder, while the local charts
  // string still holds the former path.
  EXPECT_EQ(FolderPath(kFolderCharts), away);
  db.close();

  // ---- Exported from that chart file, a chart takes the program's zodiac when the override is on.
  auto first_longitude = [&](const std::string& path) {
    // The window is built on the stack and never shown; clicking its button in code is enough to
    // run the export.
    ExportWindow ew(true, false, &w);
    ew.SetDestinationFile(true);
    ew.FileNameBox()->setText(QString::fromStdString(path));
    ew.findChild<QPushButton*>("btnExport")->click();
    // The first line is the header, so lines[1] is the first point and its third field the
    // longitude. A file without a second line gives -1, which the ASSERT on the tropical value
    // catches.
    const QStringList lines = QString::fromStdString(ReadFile(path)).split("\r\n");
    return lines.size() > 1 ? lines[1].split(',').value(2).toDouble() : -1.0;
  };
  const double tropical = first_longitude(home() + "tropical.txt");
  const int zodiac = CalcOptions().Ayanamsa;
  CalcOptions().Ayanamsa = 2;  // a sidereal zodiac
  ChartSaving().OverrideZodiac = true;
  const double sidereal = first_longitude(home() + "sidereal.txt");
  // Both options are put back before the ASSERT below, because a failure there ends the test and
  // would leave the sidereal choice in the shared settings.
  ChartSaving().OverrideZodiac = false;
  CalcOptions().Ayanamsa = zodiac;
  ASSERT_GE(tropical, 0.0);
  // Adding 360 before taking the remainder keeps the difference right across 0 degrees: 10
  // tropical and 346 sidereal give 24, and so do 54 and 30.
  const double shift = std::fmod(tropical - sidereal + 360.0, 360.0);
  EXPECT_GT(shift, 15.0) << tropical << " " << sidereal;  // the ayanamsa, over twenty degrees today
  EXPECT_LT(shift, 30.0) << tropical << " " << sidereal;

  // ---- Chart > Export Charts as Text: the selected chart's points to a file.
  const std::string out = home() + "export.txt";
  QAction* export_item = w.Action("ReportExport");
  ASSERT_TRUE(export_item->isEnabled());
  w.SelectSingleChart(1);
  test::WhenModal("Export", [&](QWidget& ew_widget) {
    auto& ew = static_cast<ExportWindow&>(ew_widget);
    ew.SetDestinationFile(true);
    ew.FileNameBox()->setText(QString::fromStdString(out));
    test::Screenshot(ew, "export_window.png");
    ew.findChild<QPushButton*>("btnExport")->click();
    ew.findChild<QPushButton*>("btnQuit")->click();
  });
  export_item->trigger();
  EXPECT_TRUE(Shown("Export completed successfully."));
  const std::string text = ReadFile(out);
  EXPECT_EQ(text.rfind("\"Body Name\",\"Body Abbr\",\"Longitude\"\r\n", 0), 0u);
  // More than five line ends means the header and at least five points.
  EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 5);
  // With no chart selected nothing is written, and the user is told so.
  w.ChartList()->ClearChartSelection();
  // Replaces the earlier export with a marker; had the second run opened the file for writing, the
  // marker would be gone.
  WriteFile("export.txt", "kept");
  test::WhenModal("Export", [&](QWidget& ew) {
    ew.findChild<QPushButton*>("btnExport")->click();
    ew.findChild<QPushButton*>("btnQuit")->click();
  });
  export_item->trigger();
  EXPECT_TRUE(Shown("No charts were selected, so nothing was exported."));
  EXPECT_EQ(ReadFile(out), "kept");

  // ---- Utilities > Stellarium: not installed, the user closes the folder dialog: nothing starts.
  std::vector<std::vector<std::string>> started;
  bool running = true;
  // The first function records a start as one flat list, the program followed by its arguments,
  // and returns a fixed handle without starting anything. The second answers whether that process
  // still runs, reading the local flag by reference so the test can end it at will.
  SetProcessWatch({[&](const std::string& program, const std::vector<std::string>& arguments, const std::string&) {
                     std::vector<std::string> call{program};
                     call.insert(call.end(), arguments.begin(), arguments.end());
                     started.push_back(call);
                     return std::int64_t{4242};
                   },
                   [&](std::int64_t) { return running; }});
  SetFolderBrowserAnswer([](const std::string&, const std::string&) { return std::string(); });
  // This folder is never made, so the configured path leads nowhere and the program has to ask for
  // one.
  WriteIniString("External Programs", "Stellarium", home() + "nowhere");
  w.Action("Domeris_Stell")->trigger();
  EXPECT_TRUE(Shown("was not found in its usual location."));
  EXPECT_TRUE(started.empty());
  // Installed where the settings say: started on our own script of the current chart.
  const std::string installed = home() + "stellarium-install/";
  QDir().mkpath(QString::fromStdString(installed));
  WriteFile("stellarium-install/stellarium", "#!/bin/sh\n");
  // The file gets the owner's execute right so that it can pass for an installed program. Its
  // contents are never run, as the start goes to the process hook.
  QFile::setPermissions(QString::fromStdString(installed + "stellarium"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  WriteIniString("External Programs", "Stellarium", installed);
  w.Action("Domeris_Stell")->trigger();
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(started[0].size(), 3u);
  EXPECT_EQ(started[0][1], "--startup-script");
  const std::string script = started[0][2];
  // The chart is of 15 May 1990; the text stops after the day's first digit, so any day from 10 to
  // 19 matches.
  EXPECT_NE(ReadFile(script).find("core.setDate(\"1990-05-1"), std::string::npos);
  // The main timer (every two seconds) removes the script once the program has ended.
  running = false;
  // The flag has to be false before the wait, or the script would still count as in use. The wait
  // lets the timer run, and the check after it decides the result.
  test::WaitFor([&script] { return !QFile::exists(QString::fromStdString(script)); });
  EXPECT_FALSE(QFile::exists(QString::fromStdString(script)));
}

}  // namespace
}  // namespace hy
