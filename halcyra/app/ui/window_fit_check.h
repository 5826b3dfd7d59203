#pragma once
// For the start tests: opens a window through a command (a menu item, a key), measures every window
// or dialog that appears against the screen the program runs on, and closes it again. A modal dialog is measured
// from inside its own event loop, then cancelled.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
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
#include "platform/ui/screen_fit.h"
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
    "SelectStars",
    "mnuChartSearch",
    "PrintChart",
    "Margins",
    // View
    "ViewChart",
    "ViewPage",
    // Reports
    "ReportCurrent",
    "HelpInterp",
    "InterpsWP",
    // Dynamic
    "DynTransits",
    "DynEphemeris",
    "DynEclipses",
    "mnuElectionalSearch",
    "UtilEGen",
    "mnuCalendar",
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

// The size of the screen the program runs on, as "800x600".
inline std::string ScreenText(const QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->geometry().size() : QSize();
  return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Every button is to be wholly in view on a screen this wide or wider; on a narrower one the
// default and Cancel buttons are to be reachable.
inline constexpr int kRoomyScreenWidth = 1280;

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

// What does not fit as the program opened the window on this screen: the window with the window
// manager's frame round it beyond the screen's free area; a button out of view (every shown
// button on a roomy screen, the default and Cancel buttons on a small one, which may also be
// reached by scrolling); a tab of a tab strip out of reach.
inline std::vector<std::string> FitFaults(QWidget& window) {
  std::vector<std::string> faults;
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  const bool every_button = free.width() >= kRoomyScreenWidth;
  const QString at = QString(" at %1").arg(QString::fromStdString(ScreenText(window)));
  if (!window.isMaximized() && !window.isFullScreen()) {
    const QRect outer(window.pos(), window.size() + WindowFrameAllowance());
    if (!free.contains(outer)) {
      faults.push_back(QString("is %1x%2 at (%3, %4) with its frame, beyond the screen%5")
                           .arg(window.width())
                           .arg(window.height())
                           .arg(window.x())
                           .arg(window.y())
                           .arg(at)
                           .toStdString());
    }
  }
  const QRect inside(QPoint(0, 0), window.size());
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
  m.faults = FitFaults(window);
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
  std::set<QWidget*> inspecting;  // a window whose `inspect` runs (and may open a window of its own)
  int tries = 0;
  auto take = [&](QWidget* w) {
    if (inspecting.count(w)) return;
    if (!measured.count(w)) {
      measured.insert(w);
      inspecting.insert(w);
      QPointer<QWidget> alive(w);
      if (inspect) inspect(*w);
      inspecting.erase(w);
      if (!alive) return;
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
    if (modal && modal != &main && !before.count(modal) && modal->isVisible()) {
      // Started again first: a dialog that `inspect` opens from this one is measured from inside
      // its own event loop too (a timer does not fire again while its own handler runs).
      poll.start();
      take(modal);
    }
  });
  poll.start();
  open();
  {
    QEventLoop settle;
    QTimer::singleShot(150, &settle, &QEventLoop::quit);
    settle.exec();
  }
  poll.stop();
  // Windows that open windows in turn (the events report its time map) take a round each.
  for (int round = 0; round < 5; ++round) {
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
