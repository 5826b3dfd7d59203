#include "platform/ui/window_remap.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace hy {

namespace {

// The windows a window manager frames: not menus, tips, pop-ups or the splash.
bool IsManagedWindow(const QWidget* w) {
  if (!w->isWindow() || qobject_cast<const QMenu*>(w) || w->testAttribute(Qt::WA_DontShowOnScreen)) return false;
  switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
      return true;
    default:
      return false;
  }
}

class WindowRemapFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a hide the program asks for: a window the window manager minimises keeps its native
    // window, and comes back on it.
    if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!IsManagedWindow(window) || window->isVisible()) return false;
    // The window is unmapped by now; its native window goes, and the next show makes a new one.
    if (QWindow* handle = window->windowHandle(); handle && handle->handle()) handle->destroy();
    return false;
  }
};

}  // namespace

void InstallWindowRemap() {
  static QPointer<WindowRemapFilter> filter;
  if (filter || !qApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  filter = new WindowRemapFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace hy
