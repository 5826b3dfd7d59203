// A new user's road through the files that come from outside, from a fresh start: the folders of the
// first start made under the wait window; a teacher's "Evening Class" package packed, loaded by a
// student who keeps their own place and word processor, and removed again; packages that would
// write outside the teacher folder refused; charts imported from another user-files folder, merged
// where the Charts folder has a file of the same name; the updated shipped files offered, a failed
// copy offered again at the next start; the atlas update found, and an http:// address refused; the
// user's details confirmed before a suggestion mail; a registered report writer handed the chart.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QLabel>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/update_check.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartwindows/ui/multi_wheel_window.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/userfiles/teacher_package.h"
#include "halcyra/userfiles/ui/folder_browser.h"
#include "halcyra/userfiles/ui/import_dialog.h"
#include "halcyra/userfiles/ui/teacher_windows.h"
#include "halcyra/userfiles/ui/updated_files_window.h"
#include "halcyra/userfiles/ui/user_details_dialog.h"
#include "halcyra/userfiles/ui/wait_window.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/userfiles/report_writer.h"
#include "platform/file_io.h"
#include "platform/registry.h"
#include "tests/wait_for.h"

namespace hy {
namespace {

// The real wait window, watched: was it on screen, captioned "Wait...", while the folders were made
// (it comes up at the latest with the last step)?
class WatchedWaitWindow : public UserFilesWaitWindow {
 public:
  explicit WatchedWaitWindow(bool* seen) : inner_(MakeUserFilesWaitWindow()), seen_(seen) {}
  void InitForFolderCreation(const std::string& folder) override { inner_->InitForFolderCreation(folder); }
  void SetFolderCaption(const std::string& t) override { inner_->SetFolderCaption(t); }
  void SetFileCaption(const std::string& t) override { inner_->SetFileCaption(t); }
  void StepProgress() override {
    inner_->StepProgress();
    if (*seen_ || !TheWaitWindow().isVisible() || TheWaitWindow().windowTitle() != "Wait...") return;
    *seen_ = true;
    test::Screenshot(TheWaitWindow(), "wait_window.png");
  }
  void HideProgress() override { inner_->HideProgress(); }
  void ShowMessageCentred(const std::string& t) override { inner_->ShowMessageCentred(t); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<UserFilesWaitWindow> inner_;
  bool* seen_;
};

class TeacherImportStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetUserFilesWaitWindow(nullptr);
    SetUserInputRunner({});
    SetFileSelectAnswer({});
    SetTeacherPackageAnswer({});
    SetFolderBrowserAnswer({});
    SetUpdateDownloader({});
    SetUrlOpener({});
    SetProgramLauncher({});
    UseTeacherSettings() = false;
    ProgramRunTest::TearDown();
  }
  void Start() {
    window_.reset();
    ResetProgramRun();
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  // The window at its own size and at 800 x 600, for looking at.
  static void Look(QWidget& w, const std::string& name) {
    test::Screenshot(w, (name + ".png").c_str());
    const QSize size = w.size();
    w.resize(800, 600);
    test::Screenshot(w, (name + "_800x600.png").c_str());
    w.resize(size);
  }
  std::string LastMessage() const { return boxes_->shown.empty() ? "" : boxes_->shown.back().prompt; }
  bool Shown(const std::string& text) const {
    for (const MessageRequest& r : boxes_->shown) {
      if (r.prompt.find(text) != std::string::npos) return true;
    }
    return false;
  }
  void MakeChartFile(const std::string& path, const std::vector<ChartRecord>& charts) {
    OpenChartFileEntry entry;
    for (const ChartRecord& r : charts) entry.Charts.push_back(ChartListEntry{r, {}, {}});
    entry.Header.ChartCount = static_cast<int>(charts.size());
    ASSERT_TRUE(SaveChartFile(path, ChartFileFormat::kCurrent, entry));
  }
  int ChartCount(const std::string& path) {
    OpenChartFileEntry entry;
    LoadChartFileToMemory(path, entry);
    return static_cast<int>(entry.Charts.size());
  }
  std::string HostileZip(const std::string& name, const std::string& entry, bool link) {
    const std::string path = home() + name;
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_filename(a, path.c_str());
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, entry.c_str());
    archive_entry_set_filetype(e, link ? AE_IFLNK : AE_IFREG);
    archive_entry_set_perm(e, 0644);
    if (link) archive_entry_set_symlink(e, "/etc/passwd");
    archive_entry_set_size(e, link ? 0 : 4);
    archive_write_header(a, e);
    if (!link) archive_write_data(a, "evil", 4);
    archive_entry_free(e);
    archive_write_close(a);
    archive_write_free(a);
    return path;
  }
};

TEST_F(TeacherImportStartTest, TeacherPackagesImportUpdatedFilesAndTheAtlasCheckFromAFreshStart) {
  bool wait_seen = false;
  SetUserFilesWaitWindow(std::make_unique<WatchedWaitWindow>(&wait_seen));
  Start();
  EXPECT_TRUE(wait_seen);
  EXPECT_FALSE(TheWaitWindow().isVisible());
  MainWindow* w = window_.get();
  EXPECT_TRUE(w->Action("UtilImport")->isEnabled());
  EXPECT_TRUE(w->Action("UtilLoadTSettings")->isEnabled());
  EXPECT_FALSE(w->Action("UtilRemoveTSettings")->isEnabled());
  EXPECT_FALSE(w->Action("UtilUseTSettings")->isEnabled());
  EXPECT_FALSE(w->Action("UtilCreateTSettings")->isVisible());  // not a teacher yet
  EXPECT_FALSE(w->findChild<QMenu*>("mnuQuillon")->menuAction()->isVisible());  // none registered

  // The user is a teacher with a class chart file; this release ships a changed file and names one
  // that is not there.
  const std::string own = FolderPath(kFolderUserFiles);
  const std::string charts = FolderPath(kFolderCharts);
  const ChartRecord ada = test::MakeChart("Ada", 1990, 5, 15, 12, 0, 0, 0.1f, 51.48f, 0.0f);
  const ChartRecord bea = test::MakeChart("Bea", 1971, 2, 3, 6, 30, 0, 71.06f, 42.36f, 5.0f);
  MakeChartFile(charts + "Class.HYcht", {ada});
  WriteIniNumber("Halcyra", "IsTeacher", -1);
  WriteIniString("Halcyra", "Place", "Hobart");
  WriteIniString("Halcyra", "WordProcessor", "/usr/bin/mywriter");
  const std::string settings = FolderPath(kFolderSettings);
  ASSERT_TRUE(WriteFileAtomically(settings + "Weights.fil", "the user's old weights"));
  ASSERT_TRUE(WriteFileAtomically(settings + "Updates90.ini",
                                  "[TotalNew]\r\nFile=1\r\n[New]\r\nFile1=Charts\\Missing.HYcht\r\n[TotalUpdated]\r\n"
                                  "File=1\r\n[Updated]\r\nFile1=Settings\\Weights.fil\r\n"));

  // ---- The next start offers the updated files; the missing one is named.
  test::WhenModal("frmUpdatedFiles", [settings](QWidget& d) {
    auto& window = static_cast<UpdatedFilesWindow&>(d);
    EXPECT_EQ(window.FileList->count(), 1);
    Look(d, "updated_files");
    window.SSCommandAll->click();
    window.SSCommandOk->click();
    // The copy in progress named where the file came from and where it went.
    EXPECT_EQ(window.lblStatus->text().toStdString(),
              "Updating ..........\nSource : \n" + DefaultUserFilesFolder(kFolderSettings) +
                  "Weights.fil\n\nDestination : " + settings + "Weights.fil");
  });
  Start();
  w = window_.get();
  EXPECT_NE(ReadFile(settings + "Weights.fil"), "the user's old weights");
  EXPECT_TRUE(Shown("Charts\\Missing.HYcht"));
  EXPECT_TRUE(w->Action("UtilCreateTSettings")->isVisible());

  // ---- The teacher packs "Evening Class" with the class charts.
  SetUserInputRunner([](QWidget*, const UserInputRequest& r) {
    EXPECT_EQ(r.caption, "Get Teacher name");
    return std::string("Evening Class");
  });
  SetFileSelectAnswer([](FileSelectWindow& select) {
    Look(select, "file_select");
    ASSERT_EQ(select.lvFiles->topLevelItemCount(), 1);
    select.lvFiles->topLevelItem(0)->setCheckState(0, Qt::Checked);
    select.btnOK->click();
  });
  w->Action("UtilCreateTSettings")->trigger();
  const std::string zip = own + "Evening_Class.zip";
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(zip))) << LastMessage();
  EXPECT_NE(LastMessage().find("The Setting file is now ready at this location: \r\n" + zip), std::string::npos);

  // ---- The student loads it: the teacher's files are in use, their own place and writer kept.
  WriteIniString("Halcyra", "Place", "Launceston");  // the student's own place (same computer here)
  ReadSettings();
  SetTeacherPackageAnswer([zip](const std::string&) { return zip; });
  w->Action("UtilLoadTSettings")->trigger();
  ASSERT_TRUE(UseTeacherSettings()) << LastMessage();
  EXPECT_EQ(FolderPath(kFolderUserFiles), TeacherFolder());
  EXPECT_EQ(MainSettings().Place, "Launceston");
  EXPECT_EQ(ReadMainSetting("WordProcessor", ""), "/usr/bin/mywriter");
  EXPECT_EQ(ChartCount(FolderPath(kFolderCharts) + "Class.HYcht"), 1);
  EXPECT_TRUE(w->Action("UtilUseTSettings")->isChecked());
  EXPECT_EQ(w->Action("UtilUseTSettings")->text(), "&Teacher settings are being used");
  EXPECT_FALSE(w->Action("SaveDefaults")->isEnabled());
  // The switch goes back to the own files and again to the teacher's.
  w->Action("UtilUseTSettings")->trigger();
  EXPECT_EQ(FolderPath(kFolderCharts), charts);
  w->Action("UtilUseTSettings")->trigger();
  EXPECT_TRUE(UseTeacherSettings());

  // ---- Remove brings the own files back.
  w->Action("UtilRemoveTSettings")->trigger();
  EXPECT_EQ(LastMessage(), "The current teacher settings have been removed.");
  EXPECT_FALSE(UseTeacherSettings());
  EXPECT_EQ(FolderPath(kFolderCharts), charts);
  EXPECT_FALSE(FolderExists(TeacherFolder()));
  EXPECT_FALSE(w->Action("UtilRemoveTSettings")->isEnabled());

  // ---- Packages that would write outside the teacher folder are refused; nothing is written.
  for (const auto& [entry, link] : std::vector<std::pair<std::string, bool>>{
           {"../x", false}, {"/tmp/halcyra-absolute-x", false}, {"Settings/link", true}}) {
    const std::string bad = HostileZip("bad.zip", entry, link);
    SetTeacherPackageAnswer([bad](const std::string&) { return bad; });
    w->Action("UtilLoadTSettings")->trigger();
    EXPECT_NE(LastMessage().find("The teacher settings package was not loaded."), std::string::npos) << entry;
    EXPECT_FALSE(UseTeacherSettings()) << entry;
    EXPECT_FALSE(FolderExists(TeacherFolder())) << entry;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(own.substr(0, own.size() - 1) + "/../x"))) << entry;
    EXPECT_FALSE(QFileInfo::exists("/tmp/halcyra-absolute-x")) << entry;
  }

  // ---- Import from another user-files folder, with merging on.
  const std::string other = home() + "Other User Files/";
  QDir().mkpath(QString::fromStdString(other + "Settings"));
  QDir().mkpath(QString::fromStdString(other + "Charts"));
  MakeChartFile(other + "Charts/Class.HYcht", {ada, bea});  // Ada is there already; Bea is new
  MakeChartFile(other + "Charts/Friends.HYcht", {bea});
  SetFolderBrowserAnswer([other](const std::string& title, const std::string&) {
    EXPECT_EQ(title, "Select the folder containing Halcyra User Files");
    return other;
  });
  test::WhenModal("frmImport", [](QWidget& d) {
    auto& dialog = static_cast<ImportDialog&>(d);
    Look(d, "import");
    EXPECT_EQ(dialog.lstWhatToImport->count(), 5);
    dialog.MergeCharts->setChecked(true);
    dialog.btnImport->click();
  });
  w->Action("UtilImport")->trigger();
  EXPECT_NE(LastMessage().find("Import finished."), std::string::npos) << LastMessage();
  EXPECT_NE(LastMessage().find("1 files were imported."), std::string::npos) << LastMessage();
  EXPECT_NE(LastMessage().find("bringing in 1 merged charts."), std::string::npos) << LastMessage();
  EXPECT_EQ(ChartCount(charts + "Class.HYcht"), 2);
  EXPECT_EQ(ChartCount(charts + "Friends.HYcht"), 1);

  // ---- The atlas update is reported; an http:// address is refused without a download.
  std::vector<std::string> opened;
  SetUrlOpener([&opened](const QUrl& url) {
    opened.push_back(url.toString().toStdString());
    return true;
  });
  // The user has set the program's website (the shipped settings name none).
  MainSettings().WebsiteAddress = "https://halcyra.org/";
  int downloads = 0;
  SetUpdateDownloader([&downloads](const std::string& url, const std::string& local) {
    ++downloads;
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    return WriteFileAtomically(local, "[ACS Atlas Update1]\r\nDateRequired=0\r\nDate=99991231\r\n"
                                      "URL=https://halcyra.org/atlas/\r\n");
  });
  w->Action("HelpCheckUpdate")->trigger();
  EXPECT_EQ(downloads, 1);
  EXPECT_TRUE(Shown("An update of the atlas is available."));
  EXPECT_EQ(opened, std::vector<std::string>{"https://halcyra.org/atlas/"});
  // The fetch itself takes only https: an http:// address is refused before any connection.
  const std::string local = FolderPath(kFolderSettings) + "plain.ini";
  EXPECT_FALSE(DownloadHttpsFile(nullptr, "http://127.0.0.1:9/HY_Ver9.ini", local, ""));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(local)));

  // ---- A suggestion by e-mail first confirms the user's details, kept for the next time.
  std::vector<ProgramLaunch> launched;
  SetProgramLauncher([&launched](const ProgramLaunch& launch) {
    launched.push_back(launch);
    return true;
  });
  test::WhenModal("WebReg", [this](QWidget& d) {
    auto& details = static_cast<UserDetailsDialog&>(d);
    Look(d, "user_details");
    EXPECT_FALSE(details.txtFullName->text().isEmpty());  // the account's own name is proposed
    details.txtFullName->setText("J Doe");  // five characters: refused
    details.btnProceed->click();
    EXPECT_TRUE(details.isVisible());
    EXPECT_EQ(LastMessage(), "You must complete these details before you can proceed.");
    details.txtFullName->setText("Jane Doe");
    details.txtEmail->setText("jane@example.org");
    details.txtAddr1->setText("1 Main St");
    details.txtAddr2->setText("Hobart");
    details.cmbCountry->setCurrentText("Australia");
    details.btnProceed->click();
    EXPECT_FALSE(details.isVisible());
  });
  w->Action("HelpSuggest")->trigger();
  EXPECT_TRUE(UserDetailsConfirmed());
  EXPECT_EQ(GetUserDetails().name, "Jane Doe");
  EXPECT_EQ(GetUserDetails().addr2, "Hobart");

  // ---- A report writer registered beside the program: its reports are offered, sorted, and the
  // current chart is handed to it.
  const std::string writer = home() + "writer/";
  QDir().mkpath(QString::fromStdString(writer));
  ASSERT_TRUE(WriteFileAtomically(writer + "quillon.version", "1.5.3.0"));
  ASSERT_TRUE(WriteFileAtomically(writer + "b.qrp", "[Report]\r\nCaption=Relationship\r\nSynastry=1\r\n"));
  ASSERT_TRUE(WriteFileAtomically(writer + "a.qrp", "[Report]\r\nSelectCaption=Birth Chart\r\n"));
  ASSERT_TRUE(RegistryReader().SetRegVal(kHiveCurrentUser, kReportWriterSystemKey, kReportWriterFolderValue, writer));

  // ---- The next start offers the failed file again; No retires the list.
  test::WhenModal("frmUpdatedFiles", [](QWidget& d) {
    auto& window = static_cast<UpdatedFilesWindow&>(d);
    ASSERT_EQ(window.FileList->count(), 1);
    EXPECT_EQ(window.FileList->item(0)->text(), "Charts\\Missing.HYcht");
    window.SSCommandCncl->click();
  });
  Start();
  w = window_.get();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(settings + "Updates90.ini")));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(settings + "Updates90.ini.ren")));

  EXPECT_TRUE(w->findChild<QMenu*>("mnuQuillon")->menuAction()->isVisible());
  EXPECT_EQ(w->Action("mnuReportWriter1")->text(), "Birth Chart [a.qrp]");
  EXPECT_EQ(w->Action("mnuReportWriter2")->text(), "Relationship [b.qrp]");
  test::CastThroughChartNew(*w, {"Cy", "01/02/2003", "04:05", ""});
  launched.clear();
  w->Action("mnuReportWriter1")->trigger();
  ASSERT_EQ(launched.size(), 1u) << LastMessage();
  EXPECT_EQ(launched[0].Program, writer + "quillon");
  EXPECT_EQ(launched[0].Arguments, std::vector<std::string>{"DoStart"});
  EXPECT_EQ(RegistryReader().GetRegVal(kHiveCurrentUser, kReportWriterStartKey, "Report"), "a.qrp");
  EXPECT_EQ(RegistryReader().GetRegVal(kHiveCurrentUser, kReportWriterStartKey, "ChartFile"), writer + "Start.cht");
  EXPECT_EQ(RegistryReader().GetRegVal(kHiveCurrentUser, kReportWriterStartKey, "Done"), "0");
  int count = 0;
  const int handle = OpenChartFile(writer + "Start.cht", count);
  EXPECT_NE(handle, 0);
  EXPECT_EQ(count, 1);
  int closing = handle;
  CloseChartFile(ChartFileFormat::kV5, closing);
  // The submenu has its line above it.
  const QList<QAction*> interps = w->findChild<QMenu*>("mnuInterps")->actions();
  const auto at = std::find(interps.begin(), interps.end(), w->findChild<QMenu*>("mnuQuillon")->menuAction());
  ASSERT_NE(at, interps.begin());
  EXPECT_TRUE((*(at - 1))->isSeparator());
  EXPECT_TRUE((*(at - 1))->isVisible());

  // A two-chart report with one chart selected has the pair chosen in the multi-wheel selection,
  // captioned with the report; leaving it another way than View starts nothing.
  test::CastThroughChartNew(*w, {"Di", "04/05/1966", "07:08", ""});
  const auto choose = [](bool view) {
    test::WhenModal("MultiWheel", [view](QWidget& d) {
      EXPECT_EQ(d.windowTitle(), "Relationship [b.qrp]");
      auto* positions = d.findChild<QListWidget*>("WheelList");
      ASSERT_EQ(positions->count(), 2);
      EXPECT_TRUE(positions->item(0)->text().startsWith("Chart 1\t"));
      EXPECT_TRUE(positions->item(1)->text().startsWith("Chart 2\t"));
      EXPECT_FALSE(d.findChild<QPushButton*>("PrintButton")->isVisible());
      EXPECT_FALSE(d.findChild<QPushButton*>("ReportButton")->isVisible());
      auto* charts = d.findChild<QListWidget*>("ChartList");
      ASSERT_EQ(charts->count(), 2);
      if (!view) {
        d.findChild<QPushButton*>("CancelButton")->click();
        return;
      }
      auto& selection = static_cast<MultiWheelWindow&>(d);
      selection.ClickChart(1);  // Di for chart 1
      selection.ClickChart(0);  // Cy for chart 2
      d.findChild<QPushButton*>("OKButton")->click();
    });
  };
  choose(false);
  w->Action("mnuReportWriter2")->trigger();
  EXPECT_EQ(launched.size(), 1u);
  choose(true);
  w->Action("mnuReportWriter2")->trigger();
  ASSERT_EQ(launched.size(), 2u) << LastMessage();
  EXPECT_EQ(RegistryReader().GetRegVal(kHiveCurrentUser, kReportWriterStartKey, "Report"), "b.qrp");
  EXPECT_EQ(RegistryReader().GetRegVal(kHiveCurrentUser, kReportWriterStartKey, "ChartFile2"), writer + "Start.cht");
  EXPECT_EQ(RegistryReader().GetRegVal(kHiveCurrentUser, kReportWriterStartKey, "ChartIndex2"), "2");
  int pair_handle = OpenChartFile(writer + "Start.cht", count);
  ASSERT_NE(pair_handle, 0);
  EXPECT_EQ(count, 2);
  ChartRecord first, second;
  EXPECT_TRUE(ReadChartRecord(ChartFileFormat::kV5, pair_handle, 1, first));
  EXPECT_TRUE(ReadChartRecord(ChartFileFormat::kV5, pair_handle, 2, second));
  CloseChartFile(ChartFileFormat::kV5, pair_handle);
  EXPECT_EQ(TrimBlanks(first.Details.Name), "Di");
  EXPECT_EQ(TrimBlanks(second.Details.Name), "Cy");

  // An older report writer starts nothing: the user is asked to update it, and OK opens its update
  // page on the program's website, Cancel nothing.
  ASSERT_TRUE(WriteFileAtomically(writer + "quillon.version", "1.5.2.9"));
  MainSettings().WebsiteAddress = "https://halcyra.org/";
  for (const int answer : {kIdCancel, kIdOk}) {
    SCOPED_TRACE(answer);
    opened.clear();
    boxes_->answers.push_back(MessageAnswer{answer, false});
    w->Action("mnuReportWriter1")->trigger();
    EXPECT_EQ(launched.size(), 2u);
    ASSERT_FALSE(boxes_->shown.empty());
    EXPECT_EQ(boxes_->shown.back().style, kMbOkCancel | kMbIconExclamation);
    EXPECT_EQ(boxes_->shown.back().title, "Halcyra");
    EXPECT_EQ(LastMessage(),
              "Your Quillon program must be updated before your can access it from within Halcyra.\r\n\r\n"
              "Please update your Quillon program to version 1.5.3 or higher.\r\n\r\n"
              "Click OK to find the free Quillon patch update on the internet.");
    EXPECT_EQ(opened, answer == kIdOk ? std::vector<std::string>{"https://halcyra.org/quillon/"}
                                      : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace hy
