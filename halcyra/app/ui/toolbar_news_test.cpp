// The main toolbar's layout and its editor, and the news line with the news links service; the
// service is reached through a fake network here, never the real one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <map>

#include "halcyra/app/ui/about_help.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/app/ui/main_background.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/news_links.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/toolbar_editor.h"
#include "halcyra/app/ui/toolbar_layout.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/chartfiles/chart_test_charts.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/app/ui/task_print_install.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/tasks/task_recording.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"

namespace hy {
namespace {

// ---- Layout strings ----

std::vector<int> Ids(const std::vector<ToolbarEntry>& entries, bool visible) {
  std::vector<int> ids;
  for (const ToolbarEntry& e : entries) {
    if (e.visible == visible) ids.push_back(e.id);
  }
  return ids;
}

TEST(ToolbarLayoutTest, TheScreenWidthChoosesTheBuiltInLayoutAndEveryButtonExistsOnce) {
  const auto narrow = ParseToolbarLayout("", 12000);
  const auto wide = ParseToolbarLayout("", 12001);
  EXPECT_EQ(Ids(narrow, true), (std::vector<int>{1,  2,  10, 26, -1, 3,  4,  6,  -1, 28, 32, 22, 37, -1, 14, 15, 38,
                                                 -1, 16, 17, 18, 24, 23, 21, 46, 51, -1, 19, -1, 20}));
  // The narrow layout does not name 11, 27 and 53: they follow its hidden buttons, hidden.
  const std::vector<int> hidden = Ids(narrow, false);
  ASSERT_GE(hidden.size(), 3u);
  EXPECT_EQ(std::vector<int>(hidden.end() - 3, hidden.end()), (std::vector<int>{11, 27, 53}));
  EXPECT_EQ(Ids(wide, true).front(), 1);
  EXPECT_EQ(Ids(wide, true)[4], 42);  // the wide layout shows the zodiac toggle up front
  for (const auto& entries : {narrow, wide}) {
    std::vector<int> count(kToolbarButtonCount + 1, 0);
    for (const ToolbarEntry& e : entries) {
      if (e.id >= 1) ++count[static_cast<std::size_t>(e.id)];
    }
    for (int id = 1; id <= kToolbarButtonCount; ++id) EXPECT_EQ(count[static_cast<std::size_t>(id)], 1) << id;
  }
}

TEST(ToolbarLayoutTest, UnnamedButtonsTakeTheVisibilityAtTheEndAndDamagedCodesAreSkipped) {
  struct Case {
    const char* layout;
    std::vector<int> shown_start;
    std::size_t shown_count;
  };
  const Case cases[] = {
      {"01xx11", {1, -1, 11, 2, 3}, 54},       // no "uu": everything shows, the unnamed ones at the end
      {"01xx11uu10", {1, -1, 11}, 3},          // the editor's own form
      {"01zz0099xx5", {1, -1}, 2 + 52},        // junk, 00, 99 and a last single character skipped
      {"0101uu", {1}, 1},                      // an id named twice is there once
  };
  for (const Case& c : cases) {
    const auto entries = ParseToolbarLayout(c.layout, 20000);
    const std::vector<int> shown = Ids(entries, true);
    EXPECT_EQ(shown.size(), c.shown_count) << c.layout;
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + static_cast<long>(c.shown_start.size())), c.shown_start)
        << c.layout;
    EXPECT_EQ(entries.size() - std::count(shown.begin(), shown.end(), -1), 53u) << c.layout;
  }
  EXPECT_EQ(BuildToolbarLayout({1, -1, 11}, {-1, 10}), "01xx11uu10");
  EXPECT_EQ(BuildToolbarLayout({}, {-1, 10, 2}), "uu1002");
  EXPECT_EQ(ToolbarButtonKey(7), "Btn007");
}

// ---- A started program ----

class ToolbarNewsTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    SetNewsNetwork({[this] { return connected_; },
                    [this](const std::string& url, const std::string& local) {
                      fetched_.push_back(url);
                      const std::string name = url.substr(url.rfind('/') + 1);
                      auto it = server_.find(name);
                      if (it == server_.end()) return false;
                      QFile file(QString::fromStdString(local));
                      if (!file.open(QIODevice::WriteOnly)) return false;
                      file.write(it->second.data(), static_cast<qint64>(it->second.size()));
                      return true;
                    }});
    SetUrlOpener([this](const QUrl& url) {
      opened_.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "frmNewsLinks") delete top;
    }
    SetNewsNetwork({});
    SetUrlOpener({});
    ProgramRunTest::TearDown();
  }
  void Start() {
    std::string stop;
    window_ = StartMainProgram("", nullptr, &stop, false);
    ASSERT_TRUE(window_) << stop;
  }
  static void MakeSettingsFolder() {
    InitFolders(0);
    QDir().mkpath(QString::fromStdString(FolderPath(kFolderSettings)));
  }
  static std::string Today(int days_ago = 0) {
    return QDate::currentDate().addDays(-days_ago).toString("yyyyMMdd").toStdString();
  }
  void Serve(const std::string& stamp, const std::string& latest_date) {
    server_["kvhyupdt.ini"] = "[System]\r\nLastUpdate=" + stamp + "\r\n";
    server_["kvhylink.ini"] =
        "[Categories]\r\nCat1=Events\r\nCat2=Articles\r\n[Latest]\r\nCat=2\r\nItem=1\r\n"
        "[Cat1]\r\nItem1Title=Solstice talk\r\nItem1Date=20261201\r\nItem1URL=https://halcyra.org/events/solstice\r\n"
        "Item2Title=Local file\r\nItem2Date=20261202\r\nItem2URL=file:///etc/passwd\r\n"
        "[Cat2]\r\nItem1Title=Reading the Moon\r\nItem1Date=" + latest_date +
        "\r\nItem1URL=https://example.org/moon\r\nItem1Description=Phases and their meaning\r\n";
  }
  NewsLinksWindow* LinksWindowShown() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == "frmNewsLinks" && top->isVisible()) return static_cast<NewsLinksWindow*>(top);
    }
    return nullptr;
  }
  int ShownMessagesContaining(const std::string& text) {
    int n = 0;
    for (const MessageRequest& m : boxes_->shown) n += m.prompt.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  bool connected_ = true;
  std::map<std::string, std::string> server_;
  std::vector<std::string> fetched_;
  std::vector<QUrl> opened_;
};

TEST_F(ToolbarNewsTest, TheEditorsListsFollowTheRulesForSeparatorsSelectionAndMoving) {
  Start();
  MainBars* bars = window_->Bars();
  bars->LoadButtonImages("01xx11uu10");
  ToolbarEditor editor(bars, window_.get());
  QListWidget* available = editor.Available();
  QListWidget* visible = editor.Visible();
  ASSERT_EQ(visible->count(), 3);
  EXPECT_EQ(available->item(0)->text(), "   --- Separator ---");
  EXPECT_EQ(available->item(1)->text(), "Save");
  EXPECT_EQ(editor.findChild<QLabel*>("lblDesc2")->text(), "Cast a new chart");
  EXPECT_EQ(editor.Layout().substr(0, 10), "01xx11uu10");

  // The separator entry twice: two separators shown, the entry stays available.
  available->setCurrentRow(0);
  editor.AddSelected();
  available->setCurrentRow(0);
  editor.AddSelected();
  EXPECT_EQ(editor.Layout().substr(0, 8), "xxxx01xx");
  EXPECT_EQ(available->item(0)->data(Qt::UserRole).toInt(), -1);
  // Removing a separator adds nothing to the available list.
  const int available_count = available->count();
  visible->setCurrentRow(0);
  editor.RemoveSelected();
  EXPECT_EQ(available->count(), available_count);
  // Moving the first entry up or the last down changes nothing; a move swaps neighbours.
  visible->setCurrentRow(0);
  editor.MoveSelected(-1);
  visible->setCurrentRow(visible->count() - 1);
  editor.MoveSelected(1);
  EXPECT_EQ(editor.Layout().substr(0, 8), "xx01xx11");
  visible->setCurrentRow(0);
  editor.MoveSelected(1);
  EXPECT_EQ(editor.Layout().substr(0, 8), "01xxxx11");
  EXPECT_EQ(visible->currentRow(), 1);
  // With nothing selected in the shown list, an added button goes to the top.
  visible->setCurrentRow(-1);
  available->setCurrentRow(1);  // Save
  editor.AddSelected();
  EXPECT_EQ(editor.Layout().substr(0, 4), "1001");
  // An empty shown list stores "uu" and every hidden id.
  while (visible->count() > 0) {
    visible->setCurrentRow(0);
    editor.RemoveSelected();
  }
  const std::string empty = editor.Layout();
  EXPECT_EQ(empty.substr(0, 2), "uu");
  EXPECT_EQ(empty.size(), 2u + 53u * 2u);
}

TEST_F(ToolbarNewsTest, AButtonThatNeedsAChartSaysSoAndAnAvailableOneRunsItsCommand) {
  Start();
  MainBars* bars = window_->Bars();
  // No chart yet: the Save button is marked and explains itself; nothing is saved.
  bars->RunButton(10);
  ASSERT_EQ(ShownMessagesContaining("You must have at least one calculated chart"), 1);
  EXPECT_EQ(boxes_->shown.back().prompt.substr(0, 18), "Save chart to file");
  // The encyclopedia button needs no chart: it opens the page in the help window, as the menu item
  // does.
  bars->Button(52)->trigger();
  EXPECT_TRUE(opened_.empty());
  bool shown = false;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() != "HelpWindow" || !top->isVisible()) continue;
    shown = top->findChild<QTextBrowser*>("HelpText")->source().toLocalFile().endsWith("encyclopedia.html");
  }
  EXPECT_TRUE(shown);
  // Marked available, the button stays clickable though its menu item is grey for another reason.
  bars->SetButtonStatus(10, true);
  EXPECT_EQ(bars->Button(10)->data().toInt(), 2);
  EXPECT_TRUE(bars->Button(10)->isEnabled());
}

TEST_F(ToolbarNewsTest, TheNewsCheckFetchesTheListOnlyWhenItsStampChanged) {
  MakeSettingsFolder();
  MainSettings().WebsiteAddress = "https://halcyra.org/";
  const std::string user = NewsUserFile();
  // The reset marker makes the next start's check due at once.
  WriteIniNumber("System", "AutoCheckInterval", 10000, user);
  InitNewsCheck();
  EXPECT_EQ(News().NewsCheckIntervalDays, 10);
  EXPECT_TRUE(News().NewsAutoCheck && News().NewsShowOnUpdate);
  EXPECT_EQ(ReadIniNumber("System", "AutoCheckInterval", 0, user), 10);
  EXPECT_EQ(ReadIniNumber("System", "LastCheck", 0, user), 20160501);
  EXPECT_EQ(ReadIniNumber("System", "LastDownload", 0, user), 20160501);

  Serve("20261210", Today());
  bool downloaded = false, attempted = false;
  DownloadNewsLinks(false, false, downloaded, attempted);
  EXPECT_TRUE(downloaded && attempted);
  // The stamp of the server's list, not today, is what was downloaded.
  EXPECT_EQ(ReadIniNumber("System", "LastDownload", 0, user), 20261210);
  EXPECT_EQ(ReadIniNumber("System", "LastCheck", 0, user), std::stod(Today()));
  for (const std::string& url : fetched_) EXPECT_EQ(url.rfind("https://halcyra.org/kvhylive/", 0), 0u) << url;

  // Same stamp, list present: only the stamp file is fetched.
  fetched_.clear();
  WriteIniNumber("System", "LastCheck", 0, user);
  DownloadNewsLinks(false, false, downloaded, attempted);
  EXPECT_FALSE(downloaded);
  EXPECT_EQ(fetched_.size(), 1u);
  EXPECT_EQ(ReadIniNumber("System", "LastCheck", 0, user), std::stod(Today()));
  // A deleted list is fetched again even with equal stamps.
  QFile::remove(QString::fromStdString(NewsLinkFile()));
  DownloadNewsLinks(false, false, downloaded, attempted);
  EXPECT_TRUE(downloaded);
  // A list that cannot be fetched leaves "LastCheck" for the next try.
  WriteIniNumber("System", "LastCheck", 20200101, user);
  server_.erase("kvhylink.ini");
  DownloadNewsLinks(true, false, downloaded, attempted);
  EXPECT_FALSE(downloaded);
  EXPECT_EQ(ReadIniNumber("System", "LastCheck", 0, user), 20200101);

  // The timer's check is due when exactly the interval has passed, and runs once.
  Serve("20261211", Today());
  News().NewsCheckIntervalDays = 7;
  WriteIniString("System", "LastCheck", Today(6), user);
  fetched_.clear();
  CheckNewsItems(nullptr);
  EXPECT_TRUE(fetched_.empty());
  EXPECT_TRUE(News().NewsCheckDoneThisRun);
  WriteIniString("System", "LastCheck", Today(7), user);
  CheckNewsItems(nullptr);
  EXPECT_EQ(fetched_.size(), 2u);
  EXPECT_EQ(News().LatestNewsTitle, "Reading the Moon");

  // A web address without a host makes up no other: nothing is fetched from anywhere, and the list
  // shipped with the program is read instead.
  for (const char* address : {"", "not a web address", "file:///tmp/x"}) {
    MainSettings().WebsiteAddress = address;
    fetched_.clear();
    EXPECT_EQ(NewsAddress("kvhylink.ini"), "") << address;
    DownloadNewsLinks(true, false, downloaded, attempted);
    EXPECT_TRUE(fetched_.empty()) << address;
    EXPECT_TRUE(downloaded) << address;
    EXPECT_EQ(ReadIniStringFile("Categories", "Cat1", "", NewsLinkFile()), "Getting started") << address;
  }
}

TEST_F(ToolbarNewsTest, TheNewsLineShowsTheLatestItemColouredByItsAge) {
  MakeSettingsFolder();
  struct Case {
    int age;
    QColor colour;
    bool bold;
  };
  for (const Case& c : {Case{0, QColor(0, 0, 255), true}, Case{5, QColor(0, 128, 0), false},
                        Case{8, QColor(0, 0, 0), false}}) {
    Serve("1", Today(c.age));
    QFile file(QString::fromStdString(NewsLinkFile()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(server_["kvhylink.ini"].c_str());
    file.close();
    ReadLatestNewsItem();
    EXPECT_DOUBLE_EQ(News().LatestNewsAgeDays, c.age);
    const NewsLineLook line = NewsLineOf(News());
    EXPECT_EQ(line.text.substr(0, 34), "Vantor Latest: \"Reading the Moon\" ") << line.text;
    EXPECT_EQ(line.colour, c.colour) << c.age;
    EXPECT_EQ(line.bold, c.bold) << c.age;
  }
  // Without a "Latest" section item 1 of category 1 is the latest; without a date the invitation
  // shows, bold in blue.
  QFile file(QString::fromStdString(NewsLinkFile()));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Categories]\r\nCat1=Events\r\n[Cat1]\r\nItem1Title=Undated\r\n");
  file.close();
  ReadLatestNewsItem();
  EXPECT_EQ(News().LatestNewsTitle, "Undated");
  const NewsLineLook line = NewsLineOf(News());
  EXPECT_EQ(line.text, "Vantor: Click here to get the latest news, events and articles.");
  EXPECT_EQ(line.colour, QColor(0, 0, 255));
  EXPECT_TRUE(line.bold);

  struct Link {
    const char* address;
    bool web;
  };
  for (const Link& l : {Link{"https://example.org/a?b=c", true}, Link{"http://halcyra.org/", true},
                        Link{"file:///etc/passwd", false}, Link{"javascript:alert(1)", false},
                        Link{"/usr/bin/xterm", false}, Link{"https://user:pw@evil.example/", false},
                        Link{"ftp://example.org/x", false}, Link{"https://", false}}) {
    EXPECT_EQ(IsWebLink(l.address), l.web) << l.address;
  }
}

TEST_F(ToolbarNewsTest, WithoutAConnectionTheMenuCommandSaysSoAndTheNewsLineOnlyOnce) {
  MakeSettingsFolder();
  MainSettings().WebsiteAddress = "https://halcyra.org/";
  connected_ = false;
  ShowNewsLinks(nullptr, false, true);
  EXPECT_EQ(ShownMessagesContaining("no connection to the internet"), 2);
  boxes_->shown.clear();
  ShowNewsLinks(nullptr, false, false);
  EXPECT_EQ(ShownMessagesContaining("no connection to the internet"), 1);
  EXPECT_TRUE(fetched_.empty());
  // Connected but the service is down: the temporary-problem message.
  connected_ = true;
  boxes_->shown.clear();
  ShowNewsLinks(nullptr, false, false);
  EXPECT_EQ(ShownMessagesContaining("There may be a temporary problem"), 1);
  EXPECT_EQ(LinksWindowShown(), nullptr);
}

// The program as a user starts it: the toolbar editor from the Preferences menu and from a
// double-click, kept across a restart; the news line, its click and the Help menu's news items.
TEST_F(ToolbarNewsTest, AUserRearrangesTheToolbarAndReadsTheNews) {
  Start();
  MainWindow& w = *window_;
  QToolBar* toolbar = w.findChild<QToolBar*>("Toolbar1");
  ASSERT_TRUE(toolbar);
  const std::vector<ToolbarEntry> built_in = w.Bars()->ToolbarEntriesNow();
  EXPECT_EQ(built_in, ParseToolbarLayout("", QGuiApplication::primaryScreen()->geometry().width() * 15));

  // Preferences > Edit Toolbar: take New Chart off, put Print first... then Save.
  bool edited = false;
  QTimer::singleShot(0, [&] {
    auto* editor = dynamic_cast<ToolbarEditor*>(QApplication::activeModalWidget());
    ASSERT_TRUE(editor);
    test::Screenshot(*editor, "toolbar-editor.png");
    editor->Visible()->setCurrentRow(0);  // New Chart
    editor->RemoveSelected();
    editor->Visible()->setCurrentRow(0);
    editor->Available()->setCurrentRow(0);  // New Chart went back to the top of the available list
    EXPECT_EQ(editor->Available()->currentItem()->text(), "New Chart");
    editor->findChild<QPushButton*>("btnOK")->click();
    edited = true;
  });
  w.Action("mnuToolbar")->trigger();
  ASSERT_TRUE(edited);
  EXPECT_FALSE(w.Bars()->Button(1)->isVisible());
  const std::string stored = StoredToolbarLayout();
  EXPECT_EQ(stored.substr(0, 2), "02");
  EXPECT_NE(stored.find("uu01"), std::string::npos) << stored;

  // A double-click on the bar opens the editor; Reset shows the built-in toolbar at once, Cancel
  // keeps the stored layout for the next start.
  bool reset = false;
  QTimer::singleShot(0, [&] {
    auto* editor = dynamic_cast<ToolbarEditor*>(QApplication::activeModalWidget());
    ASSERT_TRUE(editor);
    editor->findChild<QPushButton*>("btnReset")->click();
    EXPECT_EQ(editor->Visible()->item(0)->text(), "New Chart");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);
    reset = true;
  });
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(toolbar->width() - 3, 3), toolbar->mapToGlobal(QPointF(toolbar->width() - 3, 3)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(toolbar, &dbl);
  ASSERT_TRUE(reset);
  EXPECT_TRUE(w.Bars()->Button(1)->isVisible());
  EXPECT_EQ(StoredToolbarLayout(), stored);

  // The news line invites at first; with the program's website set, a click fetches the links and
  // shows them.
  MainSettings().WebsiteAddress = "https://halcyra.org/";
  QLabel* live = w.findChild<QLabel*>("txtLive");
  ASSERT_TRUE(live);
  EXPECT_EQ(live->text(), "Vantor: Click here to get the latest news, events and articles.");
  EXPECT_TRUE(w.Action("mnuPrefView4")->isEnabled());
  Serve("20261212", Today(3));
  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), live->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(live, &click);
  EXPECT_EQ(live->text().toStdString().substr(0, 34), "Vantor Latest: \"Reading the Moon\" ");
  EXPECT_EQ(live->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  NewsLinksWindow* links = LinksWindowShown();
  ASSERT_TRUE(links);
  test::Screenshot(*links, "news-links.png");
  EXPECT_EQ(links->Tree()->topLevelItemCount(), 2);
  // A web link opens in the browser; a file link from the list is refused.
  links->Tree()->setCurrentItem(links->Tree()->topLevelItem(0)->child(0));
  // The description names what the link is, never a raw file name.
  const QString description = links->findChild<QLabel*>("lblDescription")->text();
  EXPECT_FALSE(description.contains("first-start.html")) << description.toStdString();
  EXPECT_TRUE(links->OpenSelected());
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString(), "https://halcyra.org/events/solstice");
  links->Tree()->setCurrentItem(links->Tree()->topLevelItem(0)->child(1));
  EXPECT_FALSE(links->OpenSelected());
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_EQ(ShownMessagesContaining("not a web address"), 1);
  links->close();

  // Help > Vantor Options keeps the switches in the service's user file.
  QTimer::singleShot(0, [&] {
    auto* options = dynamic_cast<NewsOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(options);
    test::Screenshot(*options, "news-options.png");
    options->findChild<QCheckBox*>("chkShowOnUpdate")->setChecked(false);
    options->accept();
  });
  w.Action("mnuVantorOptions")->trigger();
  EXPECT_EQ(ReadIniNumber("System", "AutoCheckShowOnUpdate", -1, NewsUserFile()), 0);

  // The timer's check runs once, a minute after start: here not due (checked today).
  fetched_.clear();
  w.MainTimerTicks = 30;
  w.TimerTick();
  EXPECT_TRUE(News().NewsCheckDoneThisRun);
  EXPECT_TRUE(fetched_.empty());
  test::Screenshot(w, "main-window-news.png");

  // The next start applies the stored toolbar.
  w.SkipUnsavedCheck = true;
  EXPECT_TRUE(w.close());
  window_.reset();
  ResetProgramRun();
  Start();
  EXPECT_FALSE(window_->Bars()->Button(1)->isVisible());
  EXPECT_TRUE(window_->Bars()->Button(2)->isVisible());
  EXPECT_EQ(window_->findChild<QLabel*>("txtLive")->text().toStdString().substr(0, 14), "Vantor Latest:");
}

// The shipped settings name no website: the news line reads the list that ships with the program,
// without a connection and without asking any address, and its links open the guide's pages.
TEST_F(ToolbarNewsTest, WithNoWebsiteSetTheNewsLineShowsTheShippedListOffline) {
  Start();
  MainWindow& w = *window_;
  EXPECT_EQ(MainSettings().WebsiteAddress, "");
  connected_ = false;
  QLabel* live = w.findChild<QLabel*>("txtLive");
  ASSERT_TRUE(live);
  EXPECT_EQ(live->text(), "Vantor: Click here to get the latest news, events and articles.");
  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), live->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(live, &click);
  EXPECT_TRUE(fetched_.empty());
  EXPECT_EQ(ShownMessagesContaining("connection"), 0);
  EXPECT_EQ(live->text().toStdString().substr(0, 30), "Vantor Latest: \"Welcome to Hal") << live->text().toStdString();
  NewsLinksWindow* links = LinksWindowShown();
  ASSERT_TRUE(links);
  links->resize(640, 420);
  test::Screenshot(*links, "news-links-shipped.png");
  ASSERT_EQ(links->Tree()->topLevelItemCount(), 2);
  // A guide page opens in the help window, not in a browser.
  links->Tree()->setCurrentItem(links->Tree()->topLevelItem(0)->child(0));
  // The description names what the link is, never a raw file name.
  const QString description = links->findChild<QLabel*>("lblDescription")->text();
  EXPECT_FALSE(description.contains("first-start.html")) << description.toStdString();
  EXPECT_TRUE(links->OpenSelected());
  EXPECT_TRUE(opened_.empty());
  bool shown = false;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() != "HelpWindow" || !top->isVisible()) continue;
    shown = top->findChild<QTextBrowser*>("HelpText")->source().toLocalFile().endsWith("first-start.html");
  }
  EXPECT_TRUE(shown);
  links->close();
  // A page name with a folder part is no guide page; nor is a page the guide lacks.
  EXPECT_TRUE(IsGuidePageLink("keys.html"));
  for (const char* link : {"../help/keys.html", "/etc/passwd", "missing-page.html", "keys.txt"}) {
    EXPECT_FALSE(IsGuidePageLink(link)) << link;
  }
  // Help > Check for Updates says there is nowhere to ask rather than asking a made-up address.
  boxes_->shown.clear();
  w.Action("HelpCheckUpdate")->trigger();
  EXPECT_EQ(ShownMessagesContaining("no website address is set"), 1);
  // The timer's weekly check reads the shipped list again without a word.
  WriteIniNumber("System", "LastCheck", 20200101, NewsUserFile());
  boxes_->shown.clear();
  w.MainTimerTicks = 30;
  w.TimerTick();
  EXPECT_TRUE(News().NewsCheckDoneThisRun);
  EXPECT_TRUE(fetched_.empty());
  EXPECT_EQ(ReadIniNumber("System", "LastCheck", 0, NewsUserFile()), TodayDateNumber());
}

// The planet bar's event lines carry the zone in force at the default place on the event's day.
class PlanetBarZoneTest : public test::ProgramRunTest {};

TEST_F(PlanetBarZoneTest, EachEventIsGivenInTheZoneOfItsOwnDay) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  ASSERT_EQ(DefaultPlace().Place, "Adelaide");
  // 15 Mar 2027: Mercury turned direct early in March (Adelaide still on summer time) and turns
  // retrograde again in June (standard time).
  const double jd = JulianDayAtTime(15, 3, 2027, 0.0);
  const std::string notice = StationNotice(5, 1, jd, 1.0, DefaultPlace().Zone.ZoneHours);
  const std::size_t split = notice.find('\n');
  ASSERT_NE(split, std::string::npos) << notice;
  EXPECT_NE(notice.substr(0, split).find("(ACDT)"), std::string::npos) << notice;
  EXPECT_NE(notice.substr(split).find("(ACST)"), std::string::npos) << notice;
}

// The rest of the main window's surface: the panels' clicks, the background and its pop-up menu,
// the bars of a low window, and a start that waits on the splash's OK button.
class MainSurfaceTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    SetProgramLauncher({});
    SetBackgroundChoosers({});
    SetFileManagerWindow({});
    DestroyFileManager();
    ResetTaskList();
    ProgramRunTest::TearDown();
  }
  // The file-management window and the task recorder's hooks, as the program installs them.
  static void InstallFileChoices() {
    InstallUserFiles();
    InstallTaskRecording();
  }
};

TEST_F(MainSurfaceTest, PanelClicksOpenTheZoneListAndForceAFullPlanetRefresh) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  w.TimerTick();
  MainBars* bars = w.Bars();
  // The zone panel: the list opens on the default zone; the chosen zone becomes the default one
  // and is stored.
  bool chosen = false;
  QTimer::singleShot(0, [&] {
    auto* zones = dynamic_cast<TimeZoneDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(zones);
    QTreeWidgetItem* utc = nullptr;
    for (int row = 0; row < zones->TimeZoneList->topLevelItemCount() && !utc; ++row) {
      QTreeWidgetItem* item = zones->TimeZoneList->topLevelItem(row);
      for (int c = 0; c < item->columnCount(); ++c) {
        if (item->text(c).trimmed() == "GMT") utc = item;
      }
    }
    ASSERT_TRUE(utc);
    zones->TimeZoneList->setCurrentItem(utc);
    utc->setSelected(true);
    zones->Select();
    chosen = true;
  });
  bars->PanelNowClick(5);
  ASSERT_TRUE(chosen);
  EXPECT_FLOAT_EQ(DefaultPlace().Zone.ZoneHours, 0.0f);
  EXPECT_EQ(bars->PanelNow(5)->text().left(3), "GMT");
  EXPECT_EQ(ReadIniString("Halcyra", "TimeZone", "").substr(0, 3), "GMT");
  EXPECT_EQ(w.MainTimerTicks, 150);
  // The date panel starts the desktop's date and time settings, or says there are none.
  std::vector<ProgramLaunch> launched;
  SetProgramLauncher([&](const ProgramLaunch& launch) {
    launched.push_back(launch);
    return true;
  });
  w.MainTimerTicks = 3;
  boxes_->shown.clear();
  bars->PanelNowClick(1);
  EXPECT_EQ(launched.size() + boxes_->shown.size(), 1u);
  for (const ProgramLaunch& l : launched) EXPECT_FALSE(l.Program.empty());
  // The coordinates panel does nothing; a double-click on a planet redoes the whole bar next tick.
  w.MainTimerTicks = 3;
  bars->PanelNowClick(7);
  EXPECT_EQ(w.MainTimerTicks, 3);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(bars->PanelPlanet(9), &dbl);
  EXPECT_EQ(w.MainTimerTicks, 150);
}

TEST_F(MainSurfaceTest, TheBackgroundPopUpSetsColourAndPictureAndALowWindowDropsTheSettingsPanel) {
  // A white background is shown, and kept, as the system's face colour.
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  EXPECT_EQ(MainSettings().MainBackColor, kSystemFaceColour);
  MainBackground* background = w.Background();
  ASSERT_TRUE(background);
  // Colour: the chooser starts from white for the system colour; a cancelled one changes nothing.
  QColor offered;
  bool answer = false;
  SetBackgroundChoosers({[&](QWidget*, QColor& colour) {
                           offered = colour;
                           colour = QColor(200, 220, 240);
                           return answer;
                         },
                         [&](QWidget*, std::string& path) {
                           path = home() + "/back.png";
                           return answer;
                         }});
  background->ChooseColour();
  EXPECT_EQ(offered, QColor(Qt::white));
  EXPECT_EQ(MainSettings().MainBackColor, kSystemFaceColour);
  answer = true;
  background->ChooseColour();
  EXPECT_EQ(MainSettings().MainBackColor, 200 + 220 * 256 + 240 * 65536);
  EXPECT_EQ(w.centralWidget()->palette().color(QPalette::Window), QColor(200, 220, 240));
  // Picture: a small picture tiled over the window, then stretched; Clear removes it.
  QImage tile(20, 20, QImage::Format_RGB32);
  tile.fill(QColor(250, 0, 0));
  ASSERT_TRUE(tile.save(QString::fromStdString(home() + "/back.png")));
  background->ChooseGraphic();
  EXPECT_EQ(MainSettings().MainBackGraphicFile, home() + "/back.png");
  background->SetTile(true);
  EXPECT_TRUE(background->Popup()->findChild<QAction*>("Popup1Tile0")->isChecked());
  EXPECT_FALSE(background->Popup()->findChild<QAction*>("Popup1Tile1")->isChecked());
  w.resize(1040, 760);
  const QImage tiled = w.centralWidget()->grab().toImage();
  EXPECT_EQ(tiled.pixelColor(tiled.width() - 3, 3), QColor(250, 0, 0));
  test::Screenshot(w, "main-window-background.png");
  background->ClearGraphic();
  EXPECT_TRUE(MainSettings().MainBackGraphicFile.empty());
  const QImage plain = w.centralWidget()->grab().toImage();
  EXPECT_EQ(plain.pixelColor(plain.width() - 3, 3), QColor(200, 220, 240));

  // A window 697 pixels high (10455 twips) shows all five bars; one pixel lower the settings panel
  // goes and its menu item loses the check mark.
  for (int i = 0; i < 5; ++i) w.Action("mnuPrefView" + std::to_string(i))->setChecked(true);
  w.resize(1040, 697);
  w.ApplyBarVisibility();
  EXPECT_TRUE(w.Action("mnuPrefView2")->isChecked());
  EXPECT_TRUE(w.findChild<QWidget*>("PanelInfo")->isVisibleTo(&w));
  w.resize(1040, 696);
  w.ApplyBarVisibility();
  EXPECT_FALSE(w.Action("mnuPrefView2")->isChecked()) << w.height() << " min " << w.minimumSizeHint().height();
  EXPECT_FALSE(w.findChild<QWidget*>("PanelInfo")->isVisibleTo(&w));
  EXPECT_TRUE(w.findChild<QToolBar*>("Toolbar4")->isVisibleTo(&w));
}

TEST_F(MainSurfaceTest, SettingsAreSavedAndRestoredFromThePreferencesMenu) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  EXPECT_FALSE(w.Action("mnuPrefs")->isEnabled());  // the preferences dialog is not built
  EXPECT_FALSE(w.Bars()->Button(19)->isEnabled());
  // Save writes what is in memory; Restore brings the file's values back.
  MainSettings().MainBackColor = 255;
  w.Action("SaveDefaults")->trigger();
  EXPECT_EQ(ReadIniNumber("Halcyra", "MainBackColor", 0), 255);
  MainSettings().MainBackColor = 65280;
  w.Action("RestoreDefaults")->trigger();
  EXPECT_EQ(MainSettings().MainBackColor, 255);
  EXPECT_EQ(w.centralWidget()->palette().color(QPalette::Window), QColor(255, 0, 0));
  // A cancelled question changes nothing.
  auto cancelling = std::make_unique<RecordingMessageBackend>();
  cancelling->QueueAnswer(kIdCancel);
  SetMessageBackend(std::move(cancelling));
  boxes_ = nullptr;
  MainSettings().MainBackColor = 65280;
  w.Action("RestoreDefaults")->trigger();
  EXPECT_EQ(MainSettings().MainBackColor, 65280);
  // Save Settings on Exit is kept in the file at once.
  const bool before = MainSettings().SaveOnExit;
  w.Action("SaveSettings")->trigger();
  EXPECT_EQ(ReadIniNumber("Halcyra", "SaveOnExit", 99), before ? 0 : -1);
}

TEST_F(MainSurfaceTest, ChartOptionsFilesChooseTheStarPartsAndBodiesFiles) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  InstallFileChoices();
  MainWindow& w = *window_;
  struct Case {
    const char* item;
    int kind;
    std::string* setting;
    int panel_row;  // 0: not on the panel
  };
  MainSettingsRecord& m = MainSettings();
  for (const Case& c : {Case{"SelectStars", kFileKindFixedStars, &m.StarFileName, 6},
                        Case{"SelectParts", kFileKindArabicParts, &m.PartsFileName, 4},
                        Case{"SelectExtra", kFileKindExtraBodies, &m.ElemFileName, 0}}) {
    std::string description, extension;
    GetFileTypeInfo(c.kind, 0, description, extension);
    // A file of the kind's own, made beside the shipped ones.
    WriteFile(FileKindFolder(c.kind).substr(home().size()) + "mine" + extension, "");
    // The choice is made in File Management, with its file commands, and recorded as a step.
    StartTaskRecording();
    bool commands = false;
    test::AnswerFileManager("mine" + extension, nullptr, [&commands](FileManagerDialog& d) {
      commands = true;
      for (const char* name : {"CopyButton", "RenameButton", "DeleteButton"}) {
        QPushButton* b = d.findChild<QPushButton*>(name);
        commands = commands && b && b->isEnabled();
      }
    });
    QAction* item = w.Action(c.item);
    ASSERT_TRUE(item && item->isEnabled()) << c.item;
    item->trigger();
    EXPECT_TRUE(commands) << c.item;
    EXPECT_EQ(*c.setting, "mine") << c.item;
    if (c.panel_row) EXPECT_EQ(w.Bars()->SettingValue(c.panel_row)->text(), "mine") << c.item;
    StopTaskRecording();
    ASSERT_EQ(TaskList().Header.StepCount, 1) << c.item;
    EXPECT_EQ(TaskList().Step(1).StepKind, kTaskSelectFile) << c.item;
    EXPECT_EQ(TaskList().Step(1).OptionA, c.kind) << c.item;
    EXPECT_EQ(TrimBlanks(TaskList().Step(1).PageFile), "mine") << c.item;
    // Cancel keeps the choice.
    test::AnswerFileManager("");
    item->trigger();
    EXPECT_EQ(*c.setting, "mine") << c.item;
  }
}

TEST_F(MainSurfaceTest, ChartOptionsChooseThePointSelectionsInForce) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  InstallFileChoices();
  MainWindow& w = *window_;
  PointSelectionState& points = PointSelections();
  struct Case {
    const char* item;
    const char* extension;
    std::string* name;
    PointSelection* selection;
  };
  for (const Case& c : {Case{"SelectPoints", ".pts", &points.PointFileName, &points.DisplayedPoints},
                        Case{"AspectPoints", ".adp", &points.AspPntFileName, &points.AspectedPoints},
                        Case{"SelectPointTran", ".trp", &points.WheelTransitFileName, &points.TransitingPoints}}) {
    // Only the Sun and the Moon.
    PointSelection two;
    for (int p : {1, 3}) {
      two.Set(p, 1, true);
      two.Set(p, 2, true);
    }
    ASSERT_TRUE(WritePointFile(FileKindFolder(kFileKindPoints) + "mine" + c.extension, two));
    test::AnswerFileManager(std::string("mine") + c.extension);
    QAction* item = w.Action(c.item);
    ASSERT_TRUE(item && item->isEnabled()) << c.item;
    item->trigger();
    EXPECT_EQ(*c.name, "mine") << c.item;
    EXPECT_TRUE(c.selection->IsSelected(3, 1) && c.selection->IsSelected(1, 1)) << c.item;
    EXPECT_FALSE(c.selection->IsSelected(5, 1)) << c.item;
  }
  EXPECT_TRUE(w.Bars()->SettingValue(1)->text().startsWith("mine  (")) << w.Bars()->SettingValue(1)->text().toStdString();
  EXPECT_EQ(w.Bars()->SettingValue(3)->text(), "mine");
}

TEST_F(MainSurfaceTest, TheCurrentChartsPointsAreItsOwnAndNeverTheGeneralSetting) {
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  InstallFileChoices();
  MainWindow& w = *window_;
  PointSelection two;
  two.Set(1, 1, true);
  two.Set(3, 1, true);
  ASSERT_TRUE(WritePointFile(FileKindFolder(kFileKindPoints) + "mine.pts", two));
  const int slot = CastChart(test::MakeChart("Own", 1990, 5, 15, 12, 0, 0, 0.0f, 51.48f, 0.0f, "UT", "Greenwich",
                                             "England"));
  ASSERT_GT(slot, 0);
  const std::string general = PointSelections().PointFileName;
  auto choose = [](const std::string& name) { test::AnswerFileManager(name.empty() ? name : name + ".pts"); };
  // A third file goes to the chart; the general setting and its selection stay.
  choose("mine");
  w.Action("SelectPointsCur")->trigger();
  const int now = GetChartSlot(ChartTable(slot).ChartId);
  EXPECT_EQ(ChartTable(now).SelectionName, "mine");
  EXPECT_EQ(PointSelections().PointFileName, general);
  EXPECT_TRUE(PointSelections().DisplayedPoints.IsSelected(5, 1));
  // Cancel keeps both.
  choose("");
  w.Action("SelectPointsCur")->trigger();
  EXPECT_EQ(ChartTable(now).SelectionName, "mine");
  EXPECT_EQ(PointSelections().PointFileName, general);
  // Choosing the general file clears the chart's own.
  choose(general);
  w.Action("SelectPointsCur")->trigger();
  EXPECT_EQ(ChartTable(now).SelectionName, "");
  EXPECT_EQ(PointSelections().PointFileName, general);
}

TEST_F(MainSurfaceTest, ALoadIconStartWaitsOnTheSplashsOkButton) {
  std::string stop;
  window_ = StartMainProgram("  loadicon ", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  SplashWindow* splash = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "Initial") splash = static_cast<SplashWindow*>(top);
  }
  ASSERT_TRUE(splash);
  auto* ok = splash->findChild<QPushButton*>("OKButton");
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->isVisibleTo(splash));
  EXPECT_FALSE(window_->isVisible());
  ok->click();
  EXPECT_TRUE(window_->isVisible());
  QPointer<QWidget> gone = splash;
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  window_->hide();
}

}  // namespace
}  // namespace hy
