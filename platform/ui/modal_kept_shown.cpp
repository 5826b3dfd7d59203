#include "platform/ui/modal_kept_shown.h"

#include "platform/ui/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace hy {

namespace {

// The modal window that blocks the program now and the windows it belongs to, the modal one
// first.
std::vector<QPointer<QWidget>> BlockingChain() {
  std::vector<QPointer<QWidget>> chain;
  for (QWidget* w = QApplication::activeModalWidget(); w; w = w->parentWidget()) {
    w = w->window();
    chain.emplace_back(w);
  }
  return chain;
}

void RestoreBlockingChain() {
  const std::vector<QPointer<QWidget>> chain = BlockingChain();
  if (chain.empty()) return;
  // The outermost first, so that the modal window comes up last, over the windows it belongs to.
  bool restored = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    QWidget* w = *it;
    if (!w || !w->isVisible() || !w->isMinimized()) continue;
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    restored = true;
  }
  if (QWidget* modal = chain.front(); modal && restored) {
    modal->raise();
    modal->activateWindow();
  }
}

class ModalKeptShownFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isMinimized() || !QApplication::activeModalWidget()) return false;
    // Restored once the window manager's change is over; any window of the program minimised
    // while a modal one blocks it may have taken that one along.
    QMetaObject::invokeMethod(this, &RestoreBlockingChain, Qt::QueuedConnection);
    return false;
  }
};

}  // namespace

void InstallModalKeptShown() { InstallApplicationFilter<ModalKeptShownFilter>(); }

}  // namespace hy
