/*
 * Keeps two lists of clean-up functions, one run as the application object is destroyed, the other
 * when ReleaseRunWindows is called; both run in the order of registration and are emptied by the
 * run. Separately, it checks a window for captions that claim the same Alt key, by collecting the
 * visible captions and grouping them by accelerator letter.
 */
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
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
  // The list is moved out first, so a release that registers another adds to the emptied list and
  // does not disturb the loop.
  auto releases = std::move(PendingReleases());
  PendingReleases().clear();
  for (auto& release : releases) {
    if (release) release();
  }
}
}  // namespace

void ReleaseWithApplication(std::function<void()> release) {
  // Without an application the release just waits here; the next call made while one exists
  // registers the routine for the whole list.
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
  // A release registered while these run waits for the next call.
  auto releases = std::move(RunReleasesPending());
  RunReleasesPending().clear();
  for (auto& release : releases) {
    if (release) release();
  }
}

namespace {
// The accelerator letter of a caption ("&&" is a plain ampersand), upper case; null when none.
QChar AcceleratorOf(const QString& text) {
  // "Save && E&xit" gives X: the pair is stepped over, then "&x" is found. A lone "&" at the end
  // gives null.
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
    // A caption such as "Cut & Paste" yields a space, which is no accelerator.
    if (!key.isNull() && !key.isSpace()) by_key[key] << c;
  }
  for (auto it = by_key.cbegin(); it != by_key.cend(); ++it) {
    if (it.value().size() < 2) continue;
    QStringList sorted = it.value();
    sorted.sort();
    // Both sides are sorted, so order does not matter, but the groups must match whole: a design
    // group of "&Print" and "&Page" no longer excuses them once "&Paste" is shown too.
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
  // isVisibleTo also works before the window itself is shown, and leaves out widgets on hidden
  // pages; the window() test leaves out child dialogs.
  auto shown = [window](QWidget* w) { return w->window() == window && w->isVisibleTo(window); };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!shown(w)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      captions << b->text();
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      // A label's accelerator acts only through its buddy.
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
