// The page browser's commands on a catalogue of shipped and user pages: the chart filter, apply
// and cancel, copying and deleting pages, categories added, renamed, removed, pages dragged
// between categories, and the editor started with the selected page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/pages/page_catalog.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/pages_test_fixture.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/user_input_simple.h"
#include "halcyra/program/outside_programs.h"
#include "platform/message_backend.h"
#include "platform/program_file_dir.h"

namespace hy {
namespace {

class PageBrowserTest : public test::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    ResetPageBrowserState();
    ResetRecentPages();
    // The shipped catalogue, as the first start puts it into the Pages folder.
    WriteFile("Pages/PageCatalog.txt", ReadFile(test::SourceDataDir() + "defaults/Pages/PageCatalog.txt"));
  }
  void TearDown() override {
    SetUserInputScript(nullptr);
    SetProgramLauncher({});
    OverrideProgramFileDir("");
    ResetPageBrowserState();
    PagesTest::TearDown();
  }
  void Answer(const std::string& text, bool accept = true) {
    SetUserInputScript([text, accept](const std::string&, const std::string&, std::string& value) {
      if (accept) value = text;
      return accept;
    });
  }
  std::vector<std::string> Shown(PageBrowser& b) {
    std::vector<std::string> names;
    for (int i = 1; i <= b.DisplayCount(); ++i) names.push_back(PageBrowserStatus().Catalog->PageName(b.PageAt(i)));
    return names;
  }
};

TEST_F(PageBrowserTest, FilterSelectionAndApply) {
  std::string applied;
  SetPageApplyTarget("ChartView", [&](const std::string& path) { applied = path; });
  PageBrowser browser(2, "", false, "ChartView", true);
  browser.resize(700, 560);
  PageCatalog& catalog = *PageBrowserStatus().Catalog;
  // "uni" does not suit two charts: nothing is preselected and no category is current yet.
  EXPECT_EQ(PageBrowserStatus().CurrentCategory, 0);
  browser.SelectCategoryNumber(catalog.LookupCategory("Single Charts"));
  EXPECT_EQ(browser.DisplayCount(), 0);
  browser.SelectCategoryNumber(catalog.LookupCategory("Multiple Charts"));
  EXPECT_EQ(Shown(browser), (std::vector<std::string>{"bi", "dual", "syngrid"}));
  browser.SelectItem(1);  // Auto Apply is on for callers with Apply
  EXPECT_EQ(applied, FolderPath(kFolderProgram) + "bi.pag");
  EXPECT_EQ(PageBrowserStatus().Result, applied);
  EXPECT_EQ(RecentPages().count, 1);
  browser.reject();
  EXPECT_EQ(PageBrowserStatus().Result, applied);  // Apply then Cancel keeps the applied page
  SetPageApplyTarget("ChartView", nullptr);
}

// The page commands ask in their own one-line dialog (a text box, Cancel then OK), also when the
// program's value input is installed; Enter takes the typed text, Escape keeps the caller's.
TEST_F(PageBrowserTest, NamesAreAskedInTheOneLineInputOfThePages) {
  bool other_dialog = false;
  SetUserInputRunner([&](QWidget*, const UserInputRequest&) {
    other_dialog = true;
    return std::string();
  });
  struct Case {
    int key;
    bool accepted;
    std::string result;
  };
  for (const Case& c : {Case{Qt::Key_Return, true, "Wheels of Mine"}, Case{Qt::Key_Escape, false, "Single Charts"}}) {
    SCOPED_TRACE(c.result);
    QTimer::singleShot(0, [&] {
      UserInputSimple& dialog = UserInputDialog();
      auto* text = dialog.findChild<QLineEdit*>("Text1");
      auto* cancel = dialog.findChild<QPushButton*>("CancelButton");
      auto* ok = dialog.findChild<QPushButton*>("OKButton");
      ASSERT_TRUE(text && cancel && ok);
      EXPECT_EQ(dialog.windowTitle(), "Rename Category");
      EXPECT_EQ(text->selectedText(), "Single Charts");
      EXPECT_LT(cancel->mapTo(&dialog, QPoint()).x(), ok->mapTo(&dialog, QPoint()).x());
      QTest::keyClicks(text, "Wheels of Mine");
      QTest::keyClick(text, static_cast<Qt::Key>(c.key));
    });
    std::string name = "Single Charts";
    EXPECT_EQ(AskUserInput("Rename Category", "Rename this Category", name), c.accepted);
    EXPECT_EQ(name, c.result);
  }
  EXPECT_FALSE(other_dialog);
  SetUserInputRunner({});
}

TEST_F(PageBrowserTest, CopyDeleteAndCategories) {
  PageBrowser browser(-1, FolderPath(kFolderProgram) + "uni.pag", false, "", false);
  browser.resize(700, 560);
  PageCatalog& catalog = *PageBrowserStatus().Catalog;
  ASSERT_EQ(catalog.PageName(browser.SelectedPage()), "uni");

  Answer("  My Uni  ");
  browser.CopyPage();
  const int copy = catalog.LookupPage("My Uni", kFolderPages);
  ASSERT_GT(copy, 0);
  EXPECT_TRUE(FileExists(FolderPath(kFolderPages) + "My Uni.pag"));
  EXPECT_EQ(browser.SelectedPage(), copy);

  Answer("my uni");  // the same name in another case
  browser.CopyPage();
  EXPECT_EQ(messages().shown.back().prompt, "This Page already exists in the User Pages Directory\r\n\r\nmy uni.pag");
  Answer("../outside");
  browser.CopyPage();
  EXPECT_FALSE(FileExists(home() + "outside.pag"));

  // Shipped pages cannot be deleted; the user's own can, after OK.
  ASSERT_TRUE(browser.SelectPage(catalog.LookupPage("uni", kFolderProgram)));
  browser.DeletePage();
  EXPECT_EQ(messages().shown.back().title, "Halcyra - Delete Page");
  EXPECT_TRUE(FileExists(FolderPath(kFolderProgram) + "uni.pag"));
  ASSERT_TRUE(browser.SelectPage(catalog.LookupPage("My Uni", kFolderPages)));
  messages().QueueAnswer(kIdOk);
  browser.DeletePage();
  EXPECT_FALSE(FileExists(FolderPath(kFolderPages) + "My Uni.pag"));
  EXPECT_EQ(catalog.LookupPage("My Uni", kFolderPages), 0);

  Answer("New Category");
  browser.AddTopic();
  const int added = catalog.LookupCategory("New Category");
  ASSERT_GT(added, 0);
  EXPECT_EQ(PageBrowserStatus().CurrentCategory, added);
  Answer("Single charts");
  browser.RenameTopic();
  EXPECT_EQ(messages().shown.back().prompt, "This category already exists in the list");
  Answer("NEW CATEGORY");
  browser.RenameTopic();
  EXPECT_EQ(catalog.CategoryName(added), "NEW CATEGORY");

  // A page dragged onto the new category moves there; with Shift it is added and stays.
  browser.SelectCategoryNumber(catalog.LookupCategory("Single Charts"));
  ASSERT_TRUE(browser.SelectPage(catalog.LookupPage("grid", kFolderProgram)));
  browser.DropSelectedOn(added, true);
  EXPECT_EQ(catalog.CategoryPages(added)->Count(), 1);
  EXPECT_EQ(browser.DisplayCount(), 6);
  ASSERT_TRUE(browser.SelectPage(catalog.LookupPage("dial", kFolderProgram)));
  browser.DropSelectedOn(added, false);
  EXPECT_EQ(catalog.CategoryPages(added)->Count(), 2);
  EXPECT_EQ(browser.DisplayCount(), 5);

  browser.SelectCategoryNumber(added);
  browser.DeleteEmptyTopic();  // not empty: nothing happens
  EXPECT_EQ(catalog.LookupCategory("NEW CATEGORY"), added);
  browser.reject();
  // The changed catalogue is saved when the window closes.
  EXPECT_NE(ReadFile(PageCatalog::CatalogFilePath()).find("[NEW CATEGORY]\r\ngrid,0\r\ndial,0\r\n"), std::string::npos);
}

TEST_F(PageBrowserTest, EditAndCreateStartTheEditorBesideTheProgramWithThePathUnchanged) {
  // A page in a folder with blanks and capitals: the editor gets the path as it is, one argument.
  const std::string bin = home() + "bin dir/";
  OverrideProgramFileDir(bin);
  const std::string page = FolderPath(kFolderPages) + "Natal Page.pag";
  ASSERT_TRUE(QFile::copy(QString::fromStdString(FolderPath(kFolderProgram) + "uni.pag"), QString::fromStdString(page)));
  std::vector<ProgramLaunch> started;
  SetProgramLauncher([&](const ProgramLaunch& launch) {
    started.push_back(launch);
    return true;
  });
  PageBrowser browser(-1, page, false, "", false);
  ASSERT_GE(browser.SelectedPage(), 1);
  browser.EditPage();
  browser.CreateNewPage();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].Program, bin + "plattera");
  EXPECT_EQ(started[0].Arguments, std::vector<std::string>{page});
  EXPECT_EQ(started[1].Program, bin + "plattera");
  EXPECT_TRUE(started[1].Arguments.empty());
  EXPECT_TRUE(FileExists(FolderPath(kFolderAppDataLocal) + "objects.dfn"));
  browser.reject();
}

TEST_F(PageBrowserTest, EditOfAShippedPageOpensTheUsersOwnCopy) {
  // The shipped page cannot be saved by a normal user: the editor gets a copy in the Pages folder,
  // and a copy the user already has is opened as it is.
  OverrideProgramFileDir(home() + "bin/");
  std::vector<ProgramLaunch> started;
  SetProgramLauncher([&](const ProgramLaunch& launch) {
    started.push_back(launch);
    return true;
  });
  const std::string shipped = FolderPath(kFolderProgram) + "uni.pag";
  const std::string copy = FolderPath(kFolderPages) + "uni.pag";
  PageBrowser browser(-1, shipped, false, "", false);
  ASSERT_GE(browser.SelectedPage(), 1);
  browser.EditPage();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].Arguments, std::vector<std::string>{copy});
  EXPECT_EQ(ReadFile(copy), ReadFile(shipped));
  WriteFile("Pages/uni.pag", "the user's own changes");
  browser.EditPage();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1].Arguments, std::vector<std::string>{copy});
  EXPECT_EQ(ReadFile(copy), "the user's own changes");
  browser.reject();
}

TEST_F(PageBrowserTest, TheEditorsBrowserOffersOkInPlaceOfEdit) {
  PageBrowser browser(-1, FolderPath(kFolderProgram) + "uni.pag", false, "", false, nullptr, true);
  EXPECT_FALSE(browser.findChild<QPushButton*>("btnPageEdit")->isVisibleTo(&browser));
  EXPECT_FALSE(browser.findChild<QCheckBox*>("chkTransparent")->isVisibleTo(&browser));
  EXPECT_TRUE(browser.findChild<QPushButton*>("btnSelect")->isVisibleTo(&browser));
  browser.reject();
}

TEST_F(PageBrowserTest, CorruptPageFilesAreOfferedForDeletion) {
  WriteFile("Pages/broken.pag", std::string("\x07\x00", 2) + std::string(400, ' '));
  messages().QueueAnswer(kIdYes);
  PageBrowser browser(-1, "", false, "", false);
  ASSERT_FALSE(messages().shown.empty());
  EXPECT_EQ(messages().shown.front().title, "Page Browser - corrupt files detected");
  EXPECT_FALSE(FileExists(FolderPath(kFolderPages) + "broken.pag"));
  browser.reject();
}

TEST_F(PageBrowserTest, AtItsNarrowestTheOptionsStayWhole) {
  PageBrowser browser(1, "", false, "ChartView", true);
  browser.resize(browser.minimumSize());
  browser.show();
  QApplication::processEvents();
  for (const char* name : {"chkTransparent", "chkAutoApply"}) {
    auto* box = browser.findChild<QCheckBox*>(name);
    ASSERT_TRUE(box) << name;
    EXPECT_GE(box->width(), box->sizeHint().width()) << name;
    EXPECT_LE(box->geometry().right(), browser.width()) << name;
  }
}

}  // namespace
}  // namespace hy
