// The user guide leads where it says: every menu path it names (a <kbd> of the form "Menu > Item")
// is a path of the running main window's menus, and every control it names in a window
// (<kbd class="control" data-via="Menu > Item">Caption</kbd>) is a button, tab, frame, list entry
// or choice of the window that menu path opens. The tabulations of the report window are all
// listed in the guide.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/program_run_test_fixture.h"
#include "tests/test_support.h"

namespace hy {
namespace {

// A caption as the user reads it: access keys dropped, "&&" one ampersand.
QString Readable(QString text) {
  text.replace("&&", "\x01");
  text.remove('&');
  text.replace("\x01", "&");
  return text.trimmed();
}

QString Unescaped(QString text) {
  return text.replace("&gt;", ">").replace("&lt;", "<").replace("&quot;", "\"").replace("&amp;", "&").trimmed();
}

struct GuideName {
  QString page, text, via;  // via: the menu path of the control's window (empty for a menu path)
};

// The <kbd> names of the guide's pages of the main program (the editors' pages name their menus).
std::vector<GuideName> NamesInTheGuide(QString* all_text) {
  std::vector<GuideName> names;
  const QDir help(QString::fromStdString(test::SourceDataDir()) + "help");
  const QRegularExpression kbd(R"re(<kbd(?: class="control" data-via="([^"]*)")?>([^<]*)</kbd>)re");
  for (const QString& page : help.entryList({"*.html"}, QDir::Files)) {
    if (page == "plattera.html" || page == "cyclorin.html") continue;
    QFile file(help.filePath(page));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString html = QString::fromUtf8(file.readAll());
    *all_text += html;
    for (auto m = kbd.globalMatch(html); m.hasNext();) {
      const QRegularExpressionMatch hit = m.next();
      GuideName n{page, Unescaped(hit.captured(2)), Unescaped(hit.captured(1))};
      if (!n.via.isEmpty() || n.text.contains(" > ")) names.push_back(n);
    }
  }
  return names;
}

// The action at the end of a menu path of the main window, or null.
QAction* MenuPath(MainWindow& w, const QString& path) {
  const QStringList parts = path.split(" > ");
  QList<QAction*> level = w.menuBar()->actions();
  QAction* found = nullptr;
  for (const QString& part : parts) {
    found = nullptr;
    for (QAction* a : level) {
      if (!a->isSeparator() && Readable(a->text()) == part) found = a;
    }
    if (!found) return nullptr;
    level = found->menu() ? found->menu()->actions() : QList<QAction*>();
  }
  return found;
}

// What a user reads in a window: its buttons, tabs, frames, labels, list entries and choices.
std::set<QString> Captions(QWidget* window) {
  std::set<QString> out;
  for (auto* b : window->findChildren<QAbstractButton*>()) out.insert(Readable(b->text()));
  for (auto* t : window->findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i) out.insert(Readable(t->tabText(i)));
  for (auto* g : window->findChildren<QGroupBox*>()) out.insert(Readable(g->title()));
  for (auto* l : window->findChildren<QLabel*>()) out.insert(Readable(l->text()));
  for (auto* l : window->findChildren<QListWidget*>())
    for (int i = 0; i < l->count(); ++i) out.insert(l->item(i)->text().trimmed());
  for (auto* c : window->findChildren<QComboBox*>())
    for (int i = 0; i < c->count(); ++i) out.insert(c->itemText(i).trimmed());
  for (auto* a : window->findChildren<QAction*>()) out.insert(Readable(a->text()));
  return out;
}

// Triggers the menu item and reads every window it opens, modal or not, with `look` given each
// one before it is closed again: a modal window is closed from within its own run, so that the
// trigger returns, and so is any box that its closing asks.
std::set<QString> CaptionsOfWindowsOpenedBy(QAction* item, QString* window_names,
                                            const std::function<void(QWidget&)>& look = {}) {
  std::set<QWidget*> before;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible()) before.insert(top);
  std::set<QString> captions;
  auto read = [&](QWidget* window) {
    const std::set<QString> own = Captions(window);
    captions.insert(own.begin(), own.end());
    *window_names += window->objectName() + " ";
    if (look) look(*window);
  };
  std::set<QWidget*> seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || before.count(modal)) return;
    if (seen.insert(modal).second) read(modal);
    // Its Cancel first; a window that stays up is closed, then hidden (which ends a dialog's run).
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    if (modal->isVisible()) modal->close();
    if (modal->isVisible()) modal->hide();
  });
  poll.start(10);
  item->trigger();
  poll.stop();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || before.count(top) || qobject_cast<QMenu*>(top)) continue;
    if (seen.insert(top).second) read(top);
    top->close();
    if (top->isVisible()) top->hide();
  }
  return captions;
}

class LastDeparturesBGuideRoutesTest : public test::ProgramRunTest {};

TEST_F(LastDeparturesBGuideRoutesTest, EveryRouteTheGuideNamesIsInTheProgram) {
  InstallFeatures();
  std::string stop;
  window_ = StartMainProgram("", nullptr, &stop, false);
  ASSERT_TRUE(window_) << stop;
  MainWindow& w = *window_;
  // The windows that work on a chart need one.
  test::CastThroughChartNew(w, {"Guide Example", "14 Mar 1979", "11:30", "-1:00"});
  ASSERT_EQ(w.GetChartCount(), 1);

  QString guide;
  const std::vector<GuideName> names = NamesInTheGuide(&guide);
  ASSERT_GT(names.size(), 20u) << "the guide names few routes";
  std::map<QString, std::vector<GuideName>> by_window;
  for (const GuideName& n : names) {
    const QString path = n.via.isEmpty() ? n.text : n.via;
    EXPECT_TRUE(MenuPath(w, path)) << n.page.toStdString() << ": no menu path \"" << path.toStdString() << "\"";
    if (!n.via.isEmpty()) by_window[n.via].push_back(n);
  }
  // The report window's Tabulations, read while it is open: the guide names every one.
  QStringList tabulations;
  auto read_tabulations = [&tabulations](QWidget& window) {
    if (auto* list = window.findChild<QListWidget*>("lstPageObjects"))
      for (int i = 0; i < list->count(); ++i) tabulations << list->item(i)->text().trimmed();
  };
  ASSERT_TRUE(by_window.count("Reports > Current Chart")) << "the guide names nothing of the report window";
  for (const auto& [via, controls] : by_window) {
    QAction* item = MenuPath(w, via);
    if (!item) continue;
    QString window_names;
    const std::set<QString> captions = CaptionsOfWindowsOpenedBy(item, &window_names, read_tabulations);
    EXPECT_FALSE(captions.empty()) << via.toStdString() << " opens no window";
    for (const GuideName& n : controls) {
      EXPECT_TRUE(captions.count(n.text)) << n.page.toStdString() << ": \"" << n.text.toStdString() << "\" is not in "
                                          << window_names.toStdString() << "(" << via.toStdString() << ")";
    }
  }
  EXPECT_FALSE(tabulations.isEmpty()) << "no Tabulations list";
  for (const QString& entry : tabulations) {
    QString escaped = entry;
    escaped.replace("&", "&amp;");
    EXPECT_TRUE(guide.contains(">" + escaped + "</kbd>")) << "the tabulation \"" << entry.toStdString()
                                                          << "\" is not in the guide";
  }
}

}  // namespace
}  // namespace hy
