#pragma once
// For the start tests: opens a window through a command (a menu item, a key), measures every window
// or dialog that appears against the small screens, and closes it again. A modal dialog is measured
// from inside its own event loop, then cancelled.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>

#include <functional>
#include <set>

#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/dynamic/dynamic_display.h"
#include <string>
#include <vector>

namespace hy::test {

// The menu items whose windows the fit test opens, by the items' object names. To add a window,
// add its menu item's name here: one line.
inline const char* const kMenuWindows[] = {
    // Chart
    "ChartCreate",
    "ChartOpen",
    "ChartProgressed",
    "ChartReturn",
    "ChartHarmonic",
    "ChartCombine",
    "ChartPreNatal",
    "ChartRise",
    "ChartPhase",
    "ChartLocality",
    "ChartVedic",
    "ChartEdit",
    "ChartEditEvents",
    "ChartEditComment",
    "ReportExport",
    // View
    "ViewChart",
    "ViewPage",
    // Reports
    "ReportCurrent",
    "HelpInterp",
    "InterpsWP",
    // Chart Options
    "SelectPoints",
    "ExtraPoints",
    "WheelStyle1",
    "GridSettings",
    "ColorsScheme",
    "mnuAspectHighlighting",
    "Fonts",
    // Preferences
    "mnuPrefs",
    "mnuToolbar",
    // Appointments
    "mnuAppointments",
    "mnuClients",
    "mnuInvoice",
    // Utilities
    "UtilAssist",
    "UtilImport",
    // Help
    "mnuVantor",
    "mnuVantorOptions",
    "About",
};

// Every feature installed as main.cpp installs them (call before the program starts); the
// destructor leaves the hooks as the program's end leaves them.
struct FeaturesInstalled {
  FeaturesInstalled() {
    ResetPageBrowserState();
    InstallFeatures();
  }
  ~FeaturesInstalled() {
    DestroyChartView();
    ResetPageBrowserState();
    InstalledMainWindowCommands() = {};
    ChartWindowOpenerHooks() = {};
    ChartWindowServiceHooks() = {};
    PageBrowserOpener() = {};
    SetReportSuperimpositionOpener({});
    SetReportColourSchemeOpener({});
    EventChartPageOpener() = {};
    SetPageObjectDrawers({});
  }
  FeaturesInstalled(const FeaturesInstalled&) = delete;
  FeaturesInstalled& operator=(const FeaturesInstalled&) = delete;
};

// The screens a window must fit, less a title bar's height.
inline constexpr int kTitleBar = 32;
inline QSize LargeScreen() { return QSize(1280, 800 - kTitleBar); }
inline QSize SmallScreen() { return QSize(800, 600 - kTitleBar); }

// The part of the widget its window shows (clipped by every parent), in the window's coordinates.
inline QRect VisibleRect(const QWidget& widget) {
  const QWidget* top = widget.window();
  QRect shown(widget.mapTo(top, QPoint(0, 0)), widget.size());
  for (const QWidget* a = widget.parentWidget(); a; a = a->parentWidget()) {
    shown &= QRect(a->mapTo(top, QPoint(0, 0)), a->size());
    if (a->isWindow()) break;
  }
  return shown;
}

inline QString ButtonText(const QAbstractButton& b) {
  QString t = b.text();
  t.remove('&');
  return t.isEmpty() ? b.objectName() : t;
}

inline bool IsCancelButton(const QAbstractButton& b) {
  const QString t = ButtonText(b);
  if (t == "Cancel" || t == "Close") return true;
  for (const QWidget* a = b.parentWidget(); a; a = a->parentWidget()) {
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(a)) {
      return box->buttonRole(const_cast<QAbstractButton*>(&b)) == QDialogButtonBox::RejectRole;
    }
  }
  return false;
}

inline bool InScrollArea(const QWidget& w) {
  for (const QWidget* a = w.parentWidget(); a && !a->isWindow(); a = a->parentWidget()) {
    if (qobject_cast<const QScrollArea*>(a)) return true;
  }
  return false;
}

// What does not fit when the window is brought within `screen` (as a window manager does). With
// `every_button` each shown button must be wholly in view; without, only the default and Cancel
// buttons must be reachable. Every tab of a tab strip must be reachable either way.
inline std::vector<std::string> FitFaults(QWidget& window, QSize screen, bool every_button) {
  std::vector<std::string> faults;
  const QString at = QString(" at %1x%2").arg(screen.width()).arg(screen.height() + kTitleBar);
  const QSize kept = window.size();
  const bool maximized = window.isMaximized();
  if (maximized) window.showNormal();
  window.resize(kept.boundedTo(screen));
  if (window.layout()) window.layout()->activate();
  QApplication::processEvents();
  if (window.width() > screen.width() || window.height() > screen.height()) {
    faults.push_back(QString("is %1x%2, larger than the screen%3")
                         .arg(window.width())
                         .arg(window.height())
                         .arg(at)
                         .toStdString());
  }
  const QRect inside(QPoint(0, 0), screen);
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->window() != &window) continue;
    if (qobject_cast<QTabBar*>(b->parentWidget())) continue;  // the strip's own scroll arrows
    const auto* push = qobject_cast<QPushButton*>(b);
    const bool key_button = (push && push->isDefault()) || IsCancelButton(*b);
    if (!every_button && !key_button) continue;
    const QRect whole(b->mapTo(&window, QPoint(0, 0)), b->size());
    const QRect shown = VisibleRect(*b) & inside;
    const bool fault = every_button ? (shown != whole && !InScrollArea(*b)) : (shown.isEmpty() && !InScrollArea(*b));
    if (fault) faults.push_back(("button \"" + ButtonText(*b) + "\" is out of view" + at).toStdString());
  }
  for (QTabBar* bar : window.findChildren<QTabBar*>()) {
    if (!bar->isVisible() || bar->window() != &window || bar->usesScrollButtons()) continue;
    const QRect strip = VisibleRect(*bar) & inside;
    for (int i = 0; i < bar->count(); ++i) {
      const QRect tab(bar->mapTo(&window, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
      if (!strip.contains(tab)) {
        faults.push_back(("tab \"" + bar->tabText(i).remove('&') + "\" is out of reach" + at).toStdString());
      }
    }
  }
  window.resize(kept);
  if (maximized) window.showMaximized();
  return faults;
}

struct MeasuredWindow {
  std::string title;
  std::vector<std::string> faults;
  QPointer<QWidget> opener;  // the window it is parented to (nullptr for none)
  std::string opener_title;  // its title when measured (empty for none); the opener may be gone since
  bool modal = false;
};

inline MeasuredWindow Measure(QWidget& window) {
  MeasuredWindow m;
  m.title = (window.windowTitle().isEmpty() ? window.objectName() : window.windowTitle()).toStdString();
  m.opener = window.parentWidget() ? window.parentWidget()->window() : nullptr;
  if (m.opener) {
    m.opener_title = (m.opener->windowTitle().isEmpty() ? m.opener->objectName() : m.opener->windowTitle()).toStdString();
  }
  m.modal = window.isModal();
  for (const std::string& f : FitFaults(window, LargeScreen(), true)) m.faults.push_back(f);
  for (const std::string& f : FitFaults(window, SmallScreen(), false)) m.faults.push_back(f);
  return m;
}

inline bool IsShownWindow(QWidget* top) {
  return top->isVisible() && top->isWindow() && !qobject_cast<QMenu*>(top) && top->windowType() != Qt::ToolTip &&
         top->windowType() != Qt::Popup && top->windowType() != Qt::SplashScreen;
}

// Closes a window as its Cancel or close box would; one that stays is hidden.
inline void CloseWindow(QWidget* window) {
  if (auto* dialog = qobject_cast<QDialog*>(window)) {
    dialog->reject();
  } else {
    window->close();
  }
}

// Runs `open`, then measures (and closes) every window it showed: the modal ones while they run,
// the others once `open` has returned. `inspect`, when given, sees each window before it closes.
inline std::vector<MeasuredWindow> OpenAndMeasure(QWidget& main, const std::function<void()>& open,
                                                  const std::function<void(QWidget&)>& inspect = {}) {
  std::set<QWidget*> before;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (IsShownWindow(top)) before.insert(top);
  }
  std::vector<MeasuredWindow> seen;
  std::set<QWidget*> measured;
  int tries = 0;
  auto take = [&](QWidget* w) {
    if (!measured.count(w)) {
      measured.insert(w);
      if (inspect) inspect(*w);
      seen.push_back(Measure(*w));
      tries = 0;
    }
    // A dialog that will not cancel (it asks, or refuses) is hidden after a few tries.
    if (++tries > 3) {
      w->hide();
      if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->done(QDialog::Rejected);
    } else {
      CloseWindow(w);
    }
  };
  QTimer poll;
  poll.setInterval(40);
  QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != &main && !before.count(modal) && modal->isVisible()) take(modal);
  });
  poll.start();
  open();
  {
    QEventLoop settle;
    QTimer::singleShot(150, &settle, &QEventLoop::quit);
    settle.exec();
  }
  poll.stop();
  for (int round = 0; round < 3; ++round) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top == &main || before.count(top) || !IsShownWindow(top)) continue;
      take(top);
      if (top->isVisible()) top->hide();
    }
    QApplication::processEvents();
  }
  return seen;
}

}  // namespace hy::test
