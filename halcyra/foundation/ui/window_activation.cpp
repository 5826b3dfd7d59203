#include "halcyra/foundation/ui/window_activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace hy {
namespace {

// A box that stands over a window for a moment and gives the keyboard back to it: no window of the
// program's own that the user goes to.
bool PassingBox(const QWidget* w) {
  for (const char* kind : {"QMessageBox", "QFileDialog", "QColorDialog", "QFontDialog", "QPrintDialog",
                           "QPageSetupDialog", "QPrintPreviewDialog"}) {
    if (w->inherits(kind)) return true;
  }
  return false;
}

// Follows the active window of the program from an application-wide filter, which sees each
// activation before the window itself does.
class ActivationTracker : public QObject {
 public:
  explicit ActivationTracker(QObject* parent) : QObject(parent) {}

  // The window last in use that was not a passing box; the window whose activation was last seen,
  // and whether that one came from elsewhere.
  QPointer<const QWidget> last_window;
  QPointer<const QWidget> current;
  bool current_from_elsewhere = true;

  void Activated(const QWidget* w) {
    if (w == current) return;
    current = w;
    if (PassingBox(w)) return;
    current_from_elsewhere = last_window != w;
    last_window = w;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowActivate && type != QEvent::ActivationChange && type != QEvent::Hide) return false;
    if (!watched->isWidgetType()) return false;
    const auto* w = static_cast<const QWidget*>(watched);
    if (!w->isWindow()) return false;
    if (type == QEvent::Hide) {
      // Put away: its next showing is a new arrival, whatever came between.
      if (w == last_window) last_window = nullptr;
      if (w == current) current = nullptr;
    } else if (w->isActiveWindow()) {
      Activated(w);
    } else if (w == current) {
      current = nullptr;  // the program lost the keyboard, or another window is about to take it
    }
    return false;
  }
};

QPointer<ActivationTracker>& Tracker() {
  static QPointer<ActivationTracker> tracker;
  return tracker;
}

}  // namespace

bool ActivatedFromElsewhere(const QWidget* window) {
  if (!window || !qApp) return true;
  if (!Tracker()) {
    // Watched from the first window that asks: its own activation is the first one seen.
    Tracker() = new ActivationTracker(qApp);
    qApp->installEventFilter(Tracker());
    Tracker()->Activated(window->window());
    return true;
  }
  const QWidget* top = window->window();
  if (Tracker()->current != top) Tracker()->Activated(top);
  return Tracker()->current_from_elsewhere;
}

}  // namespace hy
