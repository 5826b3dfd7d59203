#include "halcyra/app/ui/window_help.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>

#include "halcyra/app/ui/about_help.h"
#include "halcyra/foundation/folder_table.h"

namespace hy {
namespace {

constexpr const char* kContents = "index.html";
constexpr const char* kItemPage = "hyGuideItemPage";  // the menu item that last showed the window

// The item whose command is running now; cleared once the event loop turns (a window it shows at
// once is marked; one shown later falls back to the window that opened it).
std::string& RunningItemPage() {
  static std::string page;
  return page;
}

// Windows that several items and buttons open have their own section, whatever opened them.
const std::map<QString, std::string>& OwnSections() {
  static const std::map<QString, std::string> sections = {
      {"ChartView", "ViewChart"}, {"PageBrowser", "ViewPage"}, {"ReportView", "ReportCurrent"}};
  return sections;
}

bool TakesHelp(const QWidget& w) {
  if (!w.isWindow() || qobject_cast<const QMenu*>(&w)) return false;
  const Qt::WindowType type = w.windowType();
  if (type == Qt::ToolTip || type == Qt::Popup || type == Qt::SplashScreen) return false;
  return w.objectName() != "HelpWindow";
}

class WindowHelpFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* w = qobject_cast<QWidget*>(watched);
      if (w && !event->spontaneous() && !RunningItemPage().empty() && TakesHelp(*w)) w->setProperty(kItemPage, QString::fromStdString(RunningItemPage()));
      return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->window() || !TakesHelp(*w->window())) return false;
    const std::string page = GuidePageOfWindow(w->window());
    // A window without a page of its own (the main window) keeps F1 as Help > User Guide; in the
    // others (the chart view and the tool windows share the main window's keys) F1 is taken here.
    if (page == kContents) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      key->accept();
      return true;
    }
    OpenHelpPage(page);
    return true;
  }
};

}  // namespace

std::string GuidePageOfItem(const std::string& item) {
  static std::map<std::string, std::string> found;
  if (item.empty()) return {};
  const auto known = found.find(item);
  if (known != found.end()) return known->second;
  std::string page;
  const QDir help(QString::fromStdString(FolderPath(kFolderProgram) + "help"));
  const QByteArray id = "id=\"" + QByteArray::fromStdString(item) + "\"";
  for (const QString& name : help.entryList({"*.html"}, QDir::Files, QDir::Name)) {
    QFile file(help.filePath(name));
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(id)) {
      page = name.toStdString() + "#" + item;
      break;
    }
  }
  found[item] = page;
  return page;
}

std::string GuidePageOfWindow(const QWidget* window) {
  for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
    const auto own = OwnSections().find(w->objectName());
    if (own != OwnSections().end()) {
      const std::string page = GuidePageOfItem(own->second);
      if (!page.empty()) return page;
    }
    const QString page = w->property(kItemPage).toString();
    if (!page.isEmpty()) return page.toStdString();
  }
  return kContents;
}

void NoteMenuItemRunning(const QAction& item) {
  const std::string page = GuidePageOfItem(item.objectName().toStdString());
  if (page.empty()) return;
  RunningItemPage() = page;
  QTimer::singleShot(0, qApp, [page] {
    if (RunningItemPage() == page) RunningItemPage().clear();
  });
}

void InstallWindowHelp() {
  static QPointer<WindowHelpFilter> filter;
  if (filter || !qApp) return;
  filter = new WindowHelpFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace hy
