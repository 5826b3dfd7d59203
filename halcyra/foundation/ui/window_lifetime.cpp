#include "halcyra/foundation/ui/window_lifetime.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace hy {

namespace {
std::vector<std::function<void()>>& PendingReleases() {
  static std::vector<std::function<void()>> releases;
  return releases;
}
bool& ReleasesRegistered() {
  static bool registered = false;
  return registered;
}
void RunReleases() {
  ReleasesRegistered() = false;
  auto releases = std::move(PendingReleases());
  PendingReleases().clear();
  for (auto& release : releases) {
    if (release) release();
  }
}
}  // namespace

void ReleaseWithApplication(std::function<void()> release) {
  PendingReleases().push_back(std::move(release));
  // The application's destructor runs the post routines before it closes the window system; the
  // list of routines is emptied there, so a later application registers again.
  if (!ReleasesRegistered() && QCoreApplication::instance()) {
    qAddPostRoutine(RunReleases);
    ReleasesRegistered() = true;
  }
}

namespace {
std::vector<std::function<void()>>& RunReleasesPending() {
  static std::vector<std::function<void()>> releases;
  return releases;
}
}  // namespace

void ReleaseWithRun(std::function<void()> release) { RunReleasesPending().push_back(std::move(release)); }

void ReleaseRunWindows() {
  auto releases = std::move(RunReleasesPending());
  RunReleasesPending().clear();
  for (auto& release : releases) {
    if (release) release();
  }
}

namespace {
bool& RunEndingFlag() {
  static bool ending = false;
  return ending;
}
}  // namespace

bool RunEnding() { return RunEndingFlag(); }

void UnloadOtherWindows(QWidget* main) {
  // Snapshots: a window's close may delete another (a preview with its list) or show one.
  auto others = [main](bool shown) {
    std::vector<QPointer<QWidget>> list;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == main || w->isVisible() != shown) continue;
      // A window never shown in this run has nothing of the user's to write.
      if (!shown && !w->testAttribute(Qt::WA_WState_Created)) continue;
      // Menus, tool tips and the like are no windows of their own.
      if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Desktop) continue;
      list.emplace_back(w);
    }
    return list;
  };
  const bool was = RunEndingFlag();
  RunEndingFlag() = true;
  const std::vector<QPointer<QWidget>> shown = others(true);
  const std::vector<QPointer<QWidget>> hidden = others(false);
  for (const QPointer<QWidget>& w : shown) {
    if (w && w->isVisible()) w->close();
  }
  for (const QPointer<QWidget>& w : hidden) {
    if (w && !w->isVisible()) w->close();
  }
  // None stays on the screen, whatever its close did.
  for (const QPointer<QWidget>& w : shown) {
    if (w && w->isVisible()) w->hide();
  }
  RunEndingFlag() = was;
}

namespace {
// The accelerator letter of a caption ("&&" is a plain ampersand), upper case; null when none.
QChar AcceleratorOf(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return {};
}

void ReportClashes(const QString& scope, const QStringList& captions, const std::vector<QStringList>& shared_by_design,
                   std::vector<std::string>& out) {
  QMap<QChar, QStringList> by_key;
  for (const QString& c : captions) {
    const QChar key = AcceleratorOf(c);
    if (!key.isNull() && !key.isSpace()) by_key[key] << c;
  }
  for (auto it = by_key.cbegin(); it != by_key.cend(); ++it) {
    if (it.value().size() < 2) continue;
    QStringList sorted = it.value();
    sorted.sort();
    const bool meant = std::any_of(shared_by_design.begin(), shared_by_design.end(), [&sorted](QStringList group) {
      group.sort();
      return group == sorted;
    });
    if (meant) continue;
    out.push_back((scope + ": Alt+" + QString(it.key()) + " is \"" + it.value().join("\", \"") + "\"").toStdString());
  }
}

}  // namespace

std::vector<std::string> DuplicateAccelerators(QWidget* window, const std::vector<QStringList>& shared_by_design) {
  std::vector<std::string> out;
  if (!window) return out;
  const QString name = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
  QStringList captions;
  auto shown = [window](QWidget* w) { return w->window() == window && w->isVisibleTo(window); };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!shown(w)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      captions << b->text();
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->buddy()) captions << l->text();
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      captions << g->title();
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i) captions << t->tabText(i);
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : bar->actions()) {
        if (a->isVisible()) captions << a->text();
      }
    }
  }
  ReportClashes(name, captions, shared_by_design, out);
  return out;
}

}  // namespace hy
