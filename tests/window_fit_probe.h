#pragma once
// For the start tests of the main program and of the companions: opens a window through a command
// (a menu item, a button, a key), measures every window or dialog that appears against the screen
// the program runs on, and closes it again. A dialog that runs its own event loop (a modal one, or
// one opened by a button of a window being measured) is measured from inside that loop, then
// cancelled.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>

#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/screen_fit.h"

namespace hy::test {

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
    // The frame as the window manager drew it, or where it will be round an unframed window.
    const QRect outer = window.frameGeometry() != window.geometry() ? window.frameGeometry()
                                                                    : FrameAllowedRound(window.geometry());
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
  std::string name;  // its object name
  std::vector<std::string> faults;
  QPointer<QWidget> opener;  // the window it is parented to (nullptr for none)
  std::string opener_title;  // its title when measured (empty for none); the opener may be gone since
  bool modal = false;
};

inline MeasuredWindow Measure(QWidget& window) {
  MeasuredWindow m;
  m.title = (window.windowTitle().isEmpty() ? window.objectName() : window.windowTitle()).toStdString();
  m.name = window.objectName().toStdString();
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
  // Windows that open windows in turn (the events report its time map) take a round each. The
  // poll keeps running: a dialog that `inspect` opens from one of these windows runs its own
  // loop (Item Info, the search's settings), and is measured and closed from inside it.
  for (int round = 0; round < 5; ++round) {
    std::vector<QPointer<QWidget>> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) shown.emplace_back(top);
    for (const QPointer<QWidget>& top : shown) {
      if (!top || top == &main || before.count(top) || !IsShownWindow(top)) continue;
      take(top);
      if (top && top->isVisible()) top->hide();
    }
    QApplication::processEvents();
  }
  poll.stop();
  return seen;
}


// Every window that the menu items and buttons of `window` whose texts end in "..." open, measured
// as it opens and closed again, and `window` itself: the faults found, each named by its window.
// `opened`, when given, gets the command and title of each window measured.
inline std::vector<std::string> CommandWindowFaults(QWidget& window, std::vector<std::string>* opened = nullptr) {
  std::vector<std::string> faults;
  const std::string own = window.windowTitle().toStdString();
  for (const std::string& f : FitFaults(window)) faults.push_back(own + ": " + f);
  auto measure = [&](QString text, const std::function<void()>& open) {
    for (const MeasuredWindow& m : OpenAndMeasure(window, open)) {
      const std::string name = text.remove('&').toStdString() + " -> " + m.title;
      if (opened) opened->push_back(name);
      for (const std::string& f : m.faults) faults.push_back(name + ": " + f);
    }
  };
  auto leads_on = [](QString text) { return text.remove('&').endsWith("..."); };
  for (QAction* action : window.findChildren<QAction*>()) {
    if (!leads_on(action->text()) || !action->isEnabled() || action->menu()) continue;
    measure(action->text(), [action] { action->trigger(); });
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!leads_on(button->text()) || !button->isVisible() || !button->isEnabled() || button->window() != &window) continue;
    measure(button->text(), [button] { button->click(); });
  }
  return faults;
}

// Shows `window`, opens every window its "..." commands open (CommandWindowFaults) and expects at
// least `at_least` of them, each fitting the screen; the windows opened are listed on the output.
inline void ExpectCommandWindowsFit(QWidget& window, std::size_t at_least) {
  window.show();
  QApplication::processEvents();
  std::vector<std::string> opened;
  const std::vector<std::string> faults = CommandWindowFaults(window, &opened);
  std::cout << "Windows opened at " << ScreenText(window) << " (" << opened.size() << "):\n";
  for (const std::string& o : opened) std::cout << "  " << o << "\n";
  EXPECT_GE(opened.size(), at_least);
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
  window.close();
}

// The environment variable that asks a run for texts 40% longer (a language file made from the
// English table by CopyDataWithMarkedLanguage).
inline constexpr const char* kLongerTextsVariable = "HY_FIT_LONGER_TEXTS";

// One run of this test binary on a screen of its own: its size, the longer texts or not, and the
// tests (a gtest filter).
struct ScreenRun {
  int width, height;
  bool longer;
  const char* tests;
};

// Runs this test binary again for each run, on Qt's offscreen screen of that size; a failure of an
// inner test fails the calling test, with the inner output.
inline void RunOnScreens(const std::vector<ScreenRun>& runs) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const ScreenRun& run : runs) {
    const std::string screen = std::to_string(run.width) + "x" + std::to_string(run.height);
    SCOPED_TRACE(screen + (run.longer ? " with longer texts" : ""));
    const QString config = folder.filePath(QString::fromStdString(screen) + ".json");
    {
      QFile file(config);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QString(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                         R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(run.width)
                     .arg(run.height)
                     .toUtf8());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    if (run.longer) env.insert(kLongerTextsVariable, "1");
    else env.remove(kLongerTextsVariable);
    QProcess inner;
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(), {QString("--gtest_filter=") + run.tests});
    const bool finished = inner.waitForFinished(600000);
    if (!finished) inner.kill();
    const std::string output = inner.readAll().toStdString();
    ASSERT_TRUE(finished) << output;
    EXPECT_EQ(inner.exitCode(), 0) << output;
    EXPECT_EQ(output.find("[  FAILED  ]"), std::string::npos) << output;
    EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
  }
}

}  // namespace hy::test
