#include "platform/ui/window_remap.h"

#include "platform/ui/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace hy {

namespace {

class WindowRemapFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a hide the program asks for: a window the window manager minimises keeps its native
    // window, and comes back on it.
    if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!IsFramedWindow(window) || window->isVisible()) return false;
    // The window is unmapped by now; its native window goes, and the next show makes a new one.
    if (QWindow* handle = window->windowHandle(); handle && handle->handle()) handle->destroy();
    return false;
  }
};

}  // namespace

void InstallWindowRemap() {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) InstallApplicationFilter<WindowRemapFilter>();
}

}  // namespace hy
