#include "platform/ui/entry_keys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace hy {
namespace {

const char kEnterPressesDefault[] = "hyEnterPressesDefault";
const char kSkipsCheck[] = "hySkipsFieldCheck";

bool IsEnterKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The field a focus widget belongs to: a combo box's or spin box's own line edit stands for it.
QWidget* FieldOf(QWidget* focus) {
  if (!focus) return nullptr;
  if (auto* parent = focus->parentWidget()) {
    if (qobject_cast<QAbstractSpinBox*>(parent)) return parent;
    if (auto* combo = qobject_cast<QComboBox*>(parent); combo && combo->lineEdit() == focus) return parent;
  }
  return focus;
}

bool IsTextField(QWidget* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return !edit->isReadOnly();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) return !spin->isReadOnly();
  if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->isEditable();
  return false;
}

// Qt's own dialogs keep Qt's Enter: it is their OK (a file name, a typed value, a colour).
bool IsStandardDialog(const QDialog* dialog) {
  static const char* const kinds[] = {"QFileDialog",  "QInputDialog",   "QColorDialog",     "QFontDialog",
                                      "QMessageBox",  "QProgressDialog", "QAbstractPrintDialog",
                                      "QPageSetupDialog", "QWizard",    "QErrorMessage"};
  for (const char* kind : kinds) {
    if (dialog->inherits(kind)) return true;
  }
  return false;
}

bool EnterPressesDefault(QWidget* field, const QWidget* window) {
  for (QWidget* w = field; w; w = w->parentWidget()) {
    if (w->property(kEnterPressesDefault).toBool()) return true;
    if (w == window) break;
  }
  return false;
}

class EnterKeyGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Runs for every step of a key press's way up from the focus widget: the field has had it (and
  // committed itself) by the time it reaches the dialog, which would click its default button.
  // The default buttons step aside for this one key; a window that reads Enter itself (a list
  // whose Enter opens the entry) still gets it.
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsEnterKey(event)) return false;
    auto* dialog = qobject_cast<QDialog*>(receiver);
    if (!dialog || IsStandardDialog(dialog)) return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !dialog->isAncestorOf(focus)) return false;
    QWidget* field = FieldOf(focus);
    if (!IsTextField(field) || EnterPressesDefault(field, dialog)) return false;
    QList<QPointer<QPushButton>> defaults;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (!button->isDefault()) continue;
      defaults << button;
      button->setDefault(false);
    }
    if (!defaults.isEmpty()) {
      QTimer::singleShot(0, dialog, [defaults] {
        for (const QPointer<QPushButton>& button : defaults)
          if (button) button->setDefault(true);
      });
    }
    return false;
  }
};

int g_leaves_running = 0;
// The field whose leave step ran last, until the event loop turns: a bad value puts the focus back
// on it (at once or from the loop), and the field the user went to losing the focus again is
// part of that leave, not one of its own.
QPointer<QWidget> g_returning_to;

}  // namespace

void InstallEnterKeyGuard() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  static QPointer<QObject> installed;
  if (installed && installed->parent() == app) return;
  auto* guard = new EnterKeyGuard(app);
  app->installEventFilter(guard);
  installed = guard;
}

void LetEnterPressDefault(QWidget* widget) {
  if (widget) widget->setProperty(kEnterPressesDefault, true);
}

bool FieldLeaveRunning() { return g_leaves_running > 0; }

FieldLeave::FieldLeave(QWidget* field, Step step) : QObject(field), field_(field), step_(std::move(step)) {}

FieldLeave* FieldLeave::Watch(QWidget* field, Step step) {
  auto* watcher = new FieldLeave(field, std::move(step));
  field->installEventFilter(watcher);
  if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
    combo->lineEdit()->installEventFilter(watcher);
  return watcher;
}

void FieldLeave::SkipCheckTowards(QWidget* control) {
  if (control) control->setProperty(kSkipsCheck, true);
}

bool FieldLeave::SkipsCheck(const QWidget* control) {
  return control && control->property(kSkipsCheck).toBool();
}

void FieldLeave::Leave(QWidget* to) {
  if (g_leaves_running > 0) return;
  ++g_leaves_running;
  struct Done {
    ~Done() { --g_leaves_running; }
  } done;
  g_returning_to = field_;
  step_(to);
  // Queued after whatever the step queued (it may show a message, whose own event loop runs
  // the events queued before it closes, and then put the focus back from the loop).
  QTimer::singleShot(0, field_, [field = field_] {
    if (g_returning_to == field) g_returning_to = nullptr;
  });
}

bool FieldLeave::eventFilter(QObject* watched, QEvent* event) {
  if (IsEnterKey(event)) {
    // An open list takes Enter as its choice.
    if (auto* combo = qobject_cast<QComboBox*>(field_); combo && combo->view() && combo->view()->isVisible())
      return false;
    Leave(nullptr);
    event->accept();
    return true;
  }
  if (event->type() != QEvent::FocusOut) return false;
  const auto reason = static_cast<QFocusEvent*>(event)->reason();
  // A message box or another window taking the focus, or a menu or list popping up, is no leave.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
  QWidget* to = QApplication::focusWidget();
  if (!to || to->window() != field_->window()) return false;
  if (to == field_ || field_->isAncestorOf(to) || watched == to) return false;
  if (SkipsCheck(to) || (g_returning_to && to == g_returning_to)) return false;
  Leave(to);
  return false;
}

}  // namespace hy

// Every program and test that links the entry windows has the guard from its application's start.
static void InstallEnterKeyGuardAtStart() { hy::InstallEnterKeyGuard(); }
Q_COREAPP_STARTUP_FUNCTION(InstallEnterKeyGuardAtStart)
