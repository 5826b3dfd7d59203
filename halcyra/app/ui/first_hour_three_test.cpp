// The first hour with the whole program, a third time, started as a user starts it on a fresh
// HALCYRA_HOME: a place the default country lacks is found in the world, every key the keys page
// lists does what the page says in its window, and every main-menu window opens at 800x600 with
// its buttons in reach.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "halcyra/app/ui/program_run_test_fixture.h"
#include "halcyra/app/ui/window_fit_check.h"
#include "halcyra/app/ui/window_help.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "platform/atlas/atlas_fixture.h"
#include "platform/system_zone.h"

namespace hy {
namespace {

// One table of the keys page: its rows of keys and the command each names.
struct KeyRow {
  QString keys, command;
};
std::map<QString, std::vector<KeyRow>> KeysPage() {
  QFile file(QString::fromStdString(test::SourceDataDir()) + "help/keys.html");
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  std::map<QString, std::vector<KeyRow>> tables;
  const QRegularExpression section(R"re(<h2 id="([a-z-]+)">)re");
  const QRegularExpression row(R"re(<tr><td>([^<]+)</td><td>([^<]+)</td></tr>)re");
  QString current;
  qsizetype at = 0;
  for (;;) {
    const auto next = section.match(html, at);
    const qsizetype end = next.hasMatch() ? next.capturedStart() : html.size();
    if (!current.isEmpty()) {
      auto it = row.globalMatch(html.mid(at, end - at));
      while (it.hasNext()) {
        const auto m = it.next();
        QString command = m.captured(2);
        command.replace("&gt;", ">").replace("&amp;", "&");
        tables[current].push_back({m.captured(1), command});
      }
    }
    if (!next.hasMatch()) break;
    current = next.captured(1);
    at = next.capturedEnd();
  }
  return tables;
}

// "Chart > Edit > Edit Chart..." names the item "Edit Chart...".
QString ItemOf(const QString& command) { return command.section(" > ", -1).trimmed(); }
QString Caption(const QAction* a) {
  QString t = a->text();
  t.replace("&&", "\x01").remove('&').replace("\x01", "&");
  return t;
}

class FirstHourThreeStartTest : public test::ProgramRunTest {
 protected:
  void TearDown() override {
    window_.reset();
    features_.reset();
    SetSystemTimeZoneId("Australia/Adelaide");
    ResetAtlasBindingForTests();
    ProgramRunTest::TearDown();
  }
  MainWindow& Start(bool in_britain = false) {
    if (in_britain) {
      // A fresh home: the default place is taken from the zone on a first start only.
      QDir(QString::fromStdString(home())).removeRecursively();
      QDir().mkpath(QString::fromStdString(home()));
      ResetProgramRun();
      std::string error;
      const std::string& atlas = atlas::SharedFixtureAtlas(&error);
      EXPECT_FALSE(atlas.empty()) << error;
      ResetAtlasBindingForTests(atlas);
      SetSystemTimeZoneId("Europe/London");
    }
    // The features as main.cpp installs them, once the run has been reset.
    features_ = std::make_unique<test::FeaturesInstalled>();
    std::string stop;
    // Unshown, the first start settles the default place at once (shown, once the window is up).
    window_ = StartMainProgram("", nullptr, &stop, !in_britain);
    EXPECT_TRUE(window_) << stop;
    QApplication::setActiveWindow(window_.get());
    return *window_;
  }
  std::unique_ptr<test::FeaturesInstalled> features_;
  static void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

TEST_F(FirstHourThreeStartTest, UlmTypedWithTheDefaultPlaceInBritainIsUlmGermany) {
  MainWindow& w = Start(true);
  ASSERT_EQ(TrimBlanks(DefaultPlace().Country), "Britain (UK)");
  std::vector<std::string> offered;
  QString country, latitude;
  SetAtlasModalRunner([&](QDialog& d) -> int {
    if (d.objectName() == "AtlasPlace") {
      // The place list: the Ulms of the world, each with its country.
      auto* list = d.findChild<QTreeWidget*>();
      int pick = -1;
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QString line = list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1);
        offered.push_back(line.toStdString());
        if (pick < 0 && line.startsWith("Ulm |") && line.contains("Germany")) pick = i;
      }
      if (pick < 0) {
        d.reject();
        return QDialog::Rejected;
      }
      list->setCurrentItem(list->topLevelItem(pick));
      d.findChild<QPushButton*>("btnOK")->click();
      return QDialog::Accepted;
    }
    // Chart > New: "Ulm" typed in the place field, then Tab.
    d.show();
    QApplication::setActiveWindow(&d);
    d.findChild<QLineEdit*>("ChartName")->setText("Ulm Example");
    d.findChild<QLineEdit*>("ChartDate")->setText("14 Mar 1879");
    d.findChild<QLineEdit*>("ChartTime")->setText("11:30");
    auto* place = d.findChild<QComboBox*>("Placename");
    place->setFocus();
    place->lineEdit()->selectAll();
    QTest::keyClicks(place->lineEdit(), "Ulm");
    QTest::keyClick(place->lineEdit(), Qt::Key_Tab);
    // Tab again, out of the country field: the place is looked up.
    if (QApplication::focusWidget()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    country = d.findChild<QLineEdit*>("Country")->text();
    latitude = d.findChild<QLineEdit*>("Latitude")->text();
    d.findChild<QPushButton*>("OK_Command")->click();
    return 0;
  });
  w.Action("ChartCreate")->trigger();
  SetAtlasModalRunner({});
  ASSERT_FALSE(offered.empty()) << "no place list was offered";
  EXPECT_EQ(country.toStdString(), "Germany");
  EXPECT_TRUE(latitude.startsWith("48")) << latitude.toStdString();
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  const ChartRecord& r = ChartTable(CurrentChart()).Record;
  EXPECT_EQ(TrimBlanks(r.Details.Name), "Ulm Example");
  EXPECT_NEAR(r.Details.Latitude, 48.398, 0.01);
  EXPECT_NEAR(r.Details.Longitude, -9.99, 0.01);
}

TEST_F(FirstHourThreeStartTest, EveryKeyOfTheKeysPageDoesWhatThePageSays) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Keys", "1 Jan 2000", "12:00", "0:00"});
  ASSERT_EQ(ChartList().NumListCharts(), 1);
  const auto page = KeysPage();
  ASSERT_TRUE(page.count("main-window"));

  // The command a key runs in a window: the one enabled action of the window that holds the key.
  auto command_of = [](QWidget& window, const QKeySequence& key) -> QAction* {
    QAction* found = nullptr;
    for (QAction* a : window.findChildren<QAction*>()) {
      if (!a->isEnabled() || !a->shortcuts().contains(key)) continue;
      // A window opened from this one (the chart view) holds its own keys.
      const QWidget* holder = qobject_cast<QWidget*>(a->parent());
      if (holder && holder->window() != &window && !qobject_cast<const QMenu*>(holder->window())) continue;
      EXPECT_FALSE(found) << key.toString().toStdString() << " runs both " << Caption(found).toStdString() << " and "
                          << Caption(a).toStdString();
      found = a;
    }
    return found;
  };
  // Each key is pressed (its action run), and whatever window it opens is closed again.
  auto press = [&](QWidget& window, const QKeySequence& key, const QString& command) {
    QAction* a = command_of(window, key);
    EXPECT_TRUE(a) << key.toString().toStdString() << " does nothing in " << window.objectName().toStdString();
    if (!a) return std::vector<test::MeasuredWindow>{};
    EXPECT_EQ(Caption(a).toStdString(), ItemOf(command).toStdString()) << key.toString().toStdString();
    return test::OpenAndMeasure(w, [a] { a->trigger(); });
  };

  // The main window: each key runs the menu item the page names, and every key of its menus is listed.
  std::set<QString> listed;
  QString exit_key, exit_command;
  for (const KeyRow& row : page.at("main-window")) {
    for (const QString& text : row.keys.split(", ")) {
      const QKeySequence key = QKeySequence::fromString(text, QKeySequence::PortableText);
      ASSERT_FALSE(key.isEmpty()) << text.toStdString();
      listed.insert(key.toString());
      if (ItemOf(row.command) == "Exit") {
        exit_key = text;
        exit_command = row.command;
        continue;  // pressed last
      }
      press(w, key, row.command);
      // Delete may have emptied the list: the keys after it need a chart.
      if (ChartList().NumListCharts() == 0) test::CastThroughChartNew(w, {"Keys", "1 Jan 2000", "12:00", "0:00"});
    }
  }
  for (QAction* a : w.menuBar()->findChildren<QAction*>()) {
    if (!a->isVisible()) continue;  // an outside program's item, shown only when it is installed
    for (const QKeySequence& key : a->shortcuts()) {
      EXPECT_TRUE(listed.count(key.toString())) << Caption(a).toStdString() << " has " << key.toString().toStdString()
                                                << ", which the keys page does not list";
    }
  }

  // The chart view: a key command it holds is one its section of the page lists (its buttons'
  // letters, Page Up, Page Down and Escape are no commands of their own).
  w.Action("ViewChart")->trigger();
  QWidget* view = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "ChartView" && top->isVisible()) view = top;
  }
  ASSERT_TRUE(view);
  std::set<QString> view_listed;
  if (page.count("chart-view")) {
    for (const KeyRow& row : page.at("chart-view")) {
      const QKeySequence key = QKeySequence::fromString(row.keys, QKeySequence::PortableText);
      view_listed.insert(key.toString());
      press(*view, key, row.command);
    }
  }
  for (QAction* a : view->findChildren<QAction*>()) {
    for (const QKeySequence& key : a->shortcuts()) {
      EXPECT_TRUE(view_listed.count(key.toString())) << Caption(a).toStdString() << " has "
                                                     << key.toString().toStdString() << ", which the keys page does not list";
    }
  }

  // Exit last: the program ends.
  ASSERT_FALSE(exit_key.isEmpty());
  w.SkipUnsavedCheck = true;
  press(w, QKeySequence::fromString(exit_key, QKeySequence::PortableText), exit_command);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(FirstHourThreeStartTest, OneNameForTheAtlasATipForTheRecorderAFullPreview) {
  MainWindow& w = Start(true);
  // The atlas is called the same in the settings panel, Preferences and the lookup window.
  EXPECT_EQ(w.findChild<QLabel*>("Info11")->text().toStdString(), kAtlasName);
  bool seen = false;
  SetPreferencesModalRunner([&](PreferencesDialog& d) {
    seen = true;
    EXPECT_EQ(d.optAtlas->button(1)->text().remove('&').toStdString(), kAtlasName);
    d.optAtlas->button(1)->click();
    EXPECT_TRUE(d.lblAtlasInfo->text().startsWith(QString::fromUtf8(kAtlasName))) << d.lblAtlasInfo->text().toStdString();
    static_cast<QDialog&>(d).reject();
  });
  w.Action("mnuPrefs")->trigger();
  SetPreferencesModalRunner({});
  EXPECT_TRUE(seen);
  EXPECT_EQ(AtlasLookupWindow().windowTitle().toStdString(), kAtlasName);

  // The task recorder's item says what it does.
  EXPECT_TRUE(w.Action("UtilAssist")->statusTip().contains("task list")) << w.Action("UtilAssist")->statusTip().toStdString();

  // The preview table fills its panel.
  test::CastThroughChartNew(w, {"Preview", "1 Jan 2000", "12:00", "0:00"});
  auto* preview = w.findChild<QTreeWidget*>("Window1");
  ASSERT_TRUE(preview);
  w.showNormal();
  w.resize(1280, 760);
  QApplication::processEvents();
  EXPECT_GE(preview->header()->length(), preview->viewport()->width() - 2)
      << preview->header()->length() << " of " << preview->viewport()->width();
}

TEST_F(FirstHourThreeStartTest, EveryMainMenuWindowOpensAt800x600) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Small", "1 Jan 2000", "12:00", "0:00"});
  std::string faults;
  int opened = 0;
  for (const char* item : test::kMenuWindows) {
    QAction* action = w.Action(item);
    ASSERT_TRUE(action) << item;
    for (const test::MeasuredWindow& m : test::OpenAndMeasure(w, [action] { action->trigger(); })) {
      ++opened;
      for (const std::string& f : m.faults) {
        if (f.find("at 800x600") != std::string::npos) faults += std::string(item) + " -> " + m.title + ": " + f + "\n";
      }
    }
  }
  EXPECT_GE(opened, static_cast<int>(std::size(test::kMenuWindows)));
  EXPECT_TRUE(faults.empty()) << faults;
}

// F1 in a window opens the guide at that window's section: a sample of the windows the menus open,
// modal and not, the chart view, and a dialog the chart view opens (its opener's section).
TEST_F(FirstHourThreeStartTest, F1InAWindowOpensItsPageOfTheGuide) {
  MainWindow& w = Start();
  test::CastThroughChartNew(w, {"Help", "1 Jan 2000", "12:00", "0:00"});
  // The page the help window shows, "file.html#section"; the window is closed again.
  auto shown_page = []() -> std::string {
    std::string page;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != "HelpWindow" || !top->isVisible()) continue;
      const QUrl source = top->findChild<QTextBrowser*>("HelpText")->source();
      page = (source.fileName() + (source.hasFragment() ? "#" + source.fragment() : QString())).toStdString();
      // The window shows the section, not the top of its page (the page's first sections excepted).
      auto* text = top->findChild<QTextBrowser*>("HelpText");
      if (source.hasFragment() && page != "chart-menu.html#ChartCreate" && page != "appointments-menu.html#mnuAppointments") {
        EXPECT_GT(text->verticalScrollBar()->value(), 0) << page << " shows the top of its page";
      }
      // The section shows its window's picture (found beside the page, as the help window finds it).
      if (source.hasFragment()) {
        const QVariant picture = text->loadResource(QTextDocument::ImageResource, QUrl("pictures/" + source.fragment() + ".png"));
        EXPECT_FALSE(picture.isNull()) << page << " shows no picture of its window";
      }
      test::Screenshot(*top, ("help-" + source.fragment().toStdString() + ".png").c_str());
      // A modal window's help is one the user can use while the modal window runs.
      EXPECT_FALSE(QApplication::activeModalWidget() && top->parentWidget() != QApplication::activeModalWidget())
          << "the help is blocked by " << QApplication::activeModalWidget()->objectName().toStdString();
      top->close();
    }
    return page;
  };
  auto press_f1 = [](QWidget& window) {
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, Qt::Key_F1);
  };
  const std::vector<std::pair<const char*, std::string>> sample = {
      {"ChartCreate", "chart-menu.html#ChartCreate"},     {"ChartProgressed", "chart-menu.html#ChartProgressed"},
      {"SelectPoints", "options-menu.html#SelectPoints"}, {"mnuPrefs", "options-menu.html#mnuPrefs"},
      {"mnuAppointments", "appointments-menu.html#mnuAppointments"},
      {"UtilAssist", "utilities-help.html#UtilAssist"},   {"ReportCurrent", "reports-menu.html#ReportCurrent"},
      {"ViewChart", "view-menu.html#ViewChart"},
  };
  for (const auto& [item, expected] : sample) {
    ASSERT_EQ(GuidePageOfItem(item), expected) << item;
    std::string page;
    int windows = 0;
    test::OpenAndMeasure(w, [&w, item = item] { w.Action(item)->trigger(); }, [&](QWidget& window) {
      if (windows++ > 0) return;  // the first window the item shows
      press_f1(window);
      page = shown_page();
    });
    EXPECT_EQ(page, expected) << item;
  }

  // A window the chart view opens, and the chart view itself.
  w.Action("ViewChart")->trigger();
  QWidget* view = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == "ChartView" && top->isVisible()) view = top;
  }
  ASSERT_TRUE(view);
  press_f1(*view);
  EXPECT_EQ(shown_page(), "view-menu.html#ViewChart");
  auto* charts = view->findChild<QPushButton*>("btnCharts");
  ASSERT_TRUE(charts);
  std::string page;
  test::OpenAndMeasure(*view, [charts] { charts->click(); }, [&](QWidget& window) {
    if (!page.empty()) return;
    press_f1(window);
    page = shown_page();
  });
  EXPECT_EQ(page, "view-menu.html#ViewChart");
  // In the main window F1 is still Help > User Guide.
  QApplication::setActiveWindow(&w);
  QTest::keyClick(&w, Qt::Key_F1);
  EXPECT_EQ(shown_page(), "index.html");
}

// Every item of the main menus has its page in the guide (an element with the item's name as its
// id), and the encyclopedia explains every house system and zodiac the program offers.
TEST_F(FirstHourThreeStartTest, TheGuideHasAPageForEveryMenuItemAndExplainsEveryTerm) {
  MainWindow& w = Start();
  QString guide;
  const QDir help(QString::fromStdString(test::SourceDataDir()) + "help");
  for (const QString& name : help.entryList({"*.html"}, QDir::Files)) {
    QFile page(help.filePath(name));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    guide += QString::fromUtf8(page.readAll());
  }
  // The items the program makes from files (your own programs, recent pages, report writer) share
  // one page section; the debug menu is no user's.
  const QRegularExpression from_files(R"re(^(Utility[2-9]\d*|mnuViewUser\d+|mnuReportWriter\d+)$)re");
  std::vector<std::string> missing;
  int items = 0;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    if (menu->objectName() == "mnuDebug") return;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      if (a->menu()) {
        walk(a->menu());
        continue;
      }
      const QString name = a->objectName();
      if (name.isEmpty() || from_files.match(name).hasMatch()) continue;
      ++items;
      if (!guide.contains("id=\"" + name + "\"")) missing.push_back(name.toStdString() + " (" + Caption(a).toStdString() + ")");
    }
  };
  for (QAction* top : w.menuBar()->actions()) {
    if (top->menu()) walk(top->menu());
  }
  EXPECT_GT(items, 100);
  std::string all;
  for (const std::string& m : missing) all += m + "\n";
  EXPECT_TRUE(missing.empty()) << "menu items without a page in the guide:\n" << all;

  QFile encyclopedia(help.filePath("encyclopedia.html"));
  ASSERT_TRUE(encyclopedia.open(QIODevice::ReadOnly));
  const QString terms = QString::fromUtf8(encyclopedia.readAll()).replace("&deg;", "\u00b0");
  for (int code = 1; code <= 32; ++code) {
    const QString name = QString::fromUtf8(HouseSystemName(code).data(), static_cast<qsizetype>(HouseSystemName(code).size()));
    EXPECT_TRUE(terms.contains(">" + name + "</dt>")) << "house system " << name.toStdString();
  }
  for (int code = 1; code <= 17; ++code) {
    const QString name = QString::fromUtf8(ZodiacName(code).data(), static_cast<qsizetype>(ZodiacName(code).size()));
    EXPECT_TRUE(terms.contains(">" + name + "</dt>")) << "zodiac " << name.toStdString();
  }
  // The guide's links run apart: the pages' navigation has separators between its links.
  EXPECT_FALSE(guide.contains("</a><a href=")) << "links run together";
}

// Each window a main menu opens is shown in its section of the guide, and every picture a page of
// the guide shows is there (a missing one shows as an empty box in the help window).
TEST(GuidePicturesTest, EveryMenuWindowIsPicturedAndEveryPictureIsThere) {
  const QDir help(QString::fromStdString(test::SourceDataDir()) + "help");
  QString guide;
  std::string missing;
  const QRegularExpression picture(R"re(<img src="([^"]+)")re");
  for (const QString& name : help.entryList({"*.html"}, QDir::Files)) {
    QFile page(help.filePath(name));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    for (auto m = picture.globalMatch(text); m.hasNext();) {
      const QString src = m.next().captured(1);
      if (!QFileInfo(help.filePath(src)).isFile()) missing += name.toStdString() + ": " + src.toStdString() + "\n";
    }
    guide += text;
  }
  EXPECT_TRUE(missing.empty()) << "pictures the guide shows that are not there:\n" << missing;
  std::string unpictured;
  for (const char* item : test::kMenuWindows) {
    const qsizetype at = guide.indexOf(QString("id=\"%1\"").arg(item));
    ASSERT_GE(at, 0) << item;
    qsizetype end = guide.indexOf(QRegularExpression("<h[1-3][ >]"), at);
    if (end < 0) end = guide.size();
    if (!guide.mid(at, end - at).contains("<img src=")) unpictured += std::string(item) + "\n";
  }
  EXPECT_TRUE(unpictured.empty()) << "menu windows without their picture in the guide:\n" << unpictured;
}

}  // namespace
}  // namespace hy
