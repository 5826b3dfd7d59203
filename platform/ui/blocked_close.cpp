/*
 * Watches raw X11 events for close requests aimed at windows that a modal dialog blocks. Each
 * BlockedCloseWatch owns its Watch and puts a weak reference in a shared list; one
 * application-wide filter, installed with the first watch, searches that list by window id. A
 * match queues the callback on the event loop, and the event itself goes on to Qt untouched.
 */
#include "platform/ui/blocked_close.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

namespace hy {

struct BlockedCloseWatch::Watch {
  // Turns null when the window is destroyed, so a watch that outlives its window matches nothing.
  QPointer<QWidget> window;
  std::function<void()> heard;
  QObject context;  // queued calls die with the watch
};

namespace {

// Weak, so that the list never keeps a watch alive: once its BlockedCloseWatch is gone the entry
// expires, and the filter removes it at a later request.
std::vector<std::weak_ptr<BlockedCloseWatch::Watch>>& Watches() {
  static std::vector<std::weak_ptr<BlockedCloseWatch::Watch>> watches;
  return watches;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  // Waits for the server's answer; the reply is allocated by xcb and must be released with free().
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// The window manager's request to close a window (WM_DELETE_WINDOW), seen before the toolkit drops
// it for a blocked window.
class CloseRequestFilter : public QAbstractNativeEventFilter {
 public:
  CloseRequestFilter(xcb_atom_t protocols, xcb_atom_t delete_window)
      : protocols_(protocols), delete_window_(delete_window) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as a window manager's close request is;
    // it is masked off before the type is compared.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != protocols_ || client->data.data32[0] != delete_window_) return false;
    // Only a window that a modal dialog blocks: any other hears its close itself.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    auto& watches = Watches();
    watches.erase(std::remove_if(watches.begin(), watches.end(), [](const auto& w) { return w.expired(); }),
                  watches.end());
    for (const auto& weak : watches) {
      const std::shared_ptr<BlockedCloseWatch::Watch> watch = weak.lock();
      // winId() would create a native window for a widget that has none yet, so the created state
      // is tested first.
      if (!watch || !watch->window || !watch->window->testAttribute(Qt::WA_WState_Created)) continue;
      // The active modal window is not blocked itself and gets its close the usual way.
      if (static_cast<xcb_window_t>(watch->window->winId()) != client->window || modal->window() == watch->window)
        continue;
      // Queued because `heard` may close windows or destroy the watch, which must not happen
      // inside this loop or the event's delivery.
      QMetaObject::invokeMethod(&watch->context, watch->heard, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  xcb_atom_t protocols_;
  xcb_atom_t delete_window_;
};

void InstallFilterOnce() {
  static bool tried = false;
  if (tried || !qApp) return;
  // Set before the X11 checks, so another platform is asked only once; a call made before the
  // application exists does not count as a try.
  tried = true;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const xcb_atom_t protocols = InternAtom(connection, "WM_PROTOCOLS");
  const xcb_atom_t delete_window = InternAtom(connection, "WM_DELETE_WINDOW");
  if (protocols == XCB_ATOM_NONE || delete_window == XCB_ATOM_NONE) return;
  // Kept for the run, as the application keeps its filters.
  qApp->installNativeEventFilter(new CloseRequestFilter(protocols, delete_window));
}

}  // namespace

BlockedCloseWatch::BlockedCloseWatch(QWidget* window, std::function<void()> heard)
    : watch_(std::make_shared<Watch>()) {
  watch_->window = window;
  watch_->heard = std::move(heard);
  InstallFilterOnce();
  Watches().push_back(watch_);
}

BlockedCloseWatch::~BlockedCloseWatch() = default;

}  // namespace hy
