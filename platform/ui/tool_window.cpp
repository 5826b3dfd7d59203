#include "platform/ui/tool_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace hy {
namespace {

// The xcb platform plugin's own window property for the _NET_WM_WINDOW_TYPE it sets (read each
// time the window's flags reach the platform), and its value for a tool bar.
constexpr const char* kXcbWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int kXcbToolbarType = 0x000008;

}  // namespace

void MakeToolWindow(QWidget* window) {
  if (!window) return;
  Qt::WindowFlags flags = (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool;
  flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  if (flags != window->windowFlags()) window->setWindowFlags(flags);
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  // The native window now, typed before it is first mapped.
  window->winId();
  QWindow* handle = window->windowHandle();
  if (!handle) return;
  handle->setProperty(kXcbWindowTypeProperty, kXcbToolbarType);
  // The platform reads the type with the window's flags: they are handed to it again.
  const Qt::WindowFlags current = handle->flags();
  handle->setFlags(current ^ Qt::WindowContextHelpButtonHint);
  handle->setFlags(current);
}

}  // namespace hy
