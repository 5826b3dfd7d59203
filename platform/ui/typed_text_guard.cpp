#include "platform/ui/typed_text_guard.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace hy {
namespace {

class TypedTextGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  // A box is entered before anything can be typed into it; a box made editable later gets a new
  // completer, which its next entry drops again.
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::FocusIn) return false;
    auto* combo = qobject_cast<QComboBox*>(receiver);
    if (!combo) {
      auto* edit = qobject_cast<QLineEdit*>(receiver);
      combo = edit ? qobject_cast<QComboBox*>(edit->parentWidget()) : nullptr;
    }
    if (combo && combo->isEditable() && combo->completer()) combo->setCompleter(nullptr);
    return false;
  }
};

}  // namespace

void InstallTypedTextGuard() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  static QPointer<QObject> installed;
  if (installed && installed->parent() == app) return;
  auto* guard = new TypedTextGuard(app);
  app->installEventFilter(guard);
  installed = guard;
}

}  // namespace hy
