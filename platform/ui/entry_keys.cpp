#include "platform/ui/entry_keys.h"
#include "platform/ui/typed_text_guard.h"

#include <QAbstractButton>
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
#include <QShortcutEvent>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace hy {
namespace {

const char kEnterPressesDefault[] = "hyEnterPressesDefault";
const char kSkipsCheck[] = "hySkipsFieldCheck";
const char kTag[] = "tag";
// Set on a field (and an editable combo box's own line edit) whose leave runs a step.
const char kLeaveWatched[] = "hyLeaveWatched";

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
    if (!dialog) {
      // The key's first stop is the widget it was typed in. Its field may show a message on the
      // way (a value it cannot read): the box takes the focus, and the window gets it back from
      // the window manager only later, so by the time the key reaches the window the focus says
      // nothing of where it was typed.
      // A step further up is a parent of the widget the key was seen at; anything else is a new
      // key (events of the same address and time follow one another in tests). The Enter that
      // closes the message box is a key of its own, seen while the first is still on its way.
      auto* widget = qobject_cast<QWidget*>(receiver);
      Typed* seen = Find(event);
      if (seen && seen->in && widget && (widget == seen->in || widget->isAncestorOf(seen->in))) return false;
      if (seen) typed_.erase(typed_.begin() + (seen - typed_.data()));
      if (typed_.size() >= 8) typed_.erase(typed_.begin());
      typed_.push_back({event, static_cast<const QKeyEvent*>(event)->timestamp(), widget});
      return false;
    }
    if (IsStandardDialog(dialog)) return false;
    const Typed* seen = Find(event);
    const bool typed_here = seen && seen->in && dialog->isAncestorOf(seen->in);
    QWidget* focus = typed_here ? seen->in.data() : QApplication::focusWidget();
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

 private:
  // An Enter key press on its way up, and the widget it was first delivered to.
  struct Typed {
    const QEvent* event = nullptr;
    quint64 time = 0;
    QPointer<QWidget> in;
  };
  Typed* Find(const QEvent* event) {
    const quint64 time = static_cast<const QKeyEvent*>(event)->timestamp();
    for (Typed& t : typed_)
      if (t.event == event && t.time == time) return &t;
    return nullptr;
  }
  std::vector<Typed> typed_;  // the latest few, the newest last
};

class KeysFirst : public QObject {
 public:
  KeysFirst(QWidget* window, std::vector<int> keys) : QObject(window), window_(window), keys_(std::move(keys)) {}

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || receiver == window_) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != window_) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) return false;
    QCoreApplication::sendEvent(window_, event);
    return true;
  }

 private:
  QWidget* window_;
  std::vector<int> keys_;
};

// Eats the mouse press that moved the focus out of a field whose check failed: the message box
// took the mouse, so the click on the control does not go on (a Quit, a Start) after the box.
class PressSwallower : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    watched->removeEventFilter(this);
    deleteLater();
    return true;
  }
};

int g_leaves_running = 0;
// Counts the leave steps run, so that a caller can tell whether a focus move ran one.
unsigned g_leaves_run = 0;
// The field whose leave step ran last, until the event loop turns: a bad value puts the focus back
// on it (at once or from the loop), and the field the user went to losing the focus again is
// part of that leave, not one of its own.
QPointer<QWidget> g_returning_to;
// Set by a leave step whose check failed: the focus is on its way back to that field, however
// late the window manager gives the window the keyboard again after the message box; cleared
// once the field has the focus (or after a while, should it never come).
bool g_going_back = false;

bool InsideField(const QWidget* field, const QWidget* widget) {
  return widget && (widget == field || field->isAncestorOf(widget));
}

// Modal windows shown so far (counted by the access-key watcher, which sees every show).
unsigned g_modal_shows = 0;

// A press of `button` that leaves the field holding `focus` as a click would: the focus goes to the
// button first, so that the field runs its leave step (its check, the place's look-up warning).
// True when the press goes no further: the step put the focus back in the field (its check failed)
// or brought up a box or a list, which takes the press as it takes a click's.
bool LeaveTakesPress(QAbstractButton* button, QWidget* focus) {
  QWidget* field = FieldOf(focus);
  const unsigned before = g_leaves_run;
  const unsigned shows_before = g_modal_shows;
  button->setFocus(Qt::ShortcutFocusReason);
  if (g_leaves_run == before) return false;
  if (g_modal_shows != shows_before) return true;
  // A failed step has put the focus back, or will from the loop (g_going_back).
  return g_going_back || InsideField(field, button->window()->focusWidget());
}

// A button's access key (Alt+O on "&OK") presses it as a click does: the field being left runs its
// leave step first, and a step that puts the focus back in the field ends the press there. Qt
// presses the button without moving the focus, which would let OK take a field that no check has
// seen, and a name's change decide nothing.
class AccessKeyLeave : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* window = qobject_cast<QWidget*>(receiver); window && window->isWindow() && window->isModal())
        ++g_modal_shows;
      return false;
    }
    if (event->type() != QEvent::Shortcut) return false;
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
    // A button a click does not focus leaves no field by a click either.
    if (!button->isEnabled() || !button->isVisible() || !(button->focusPolicy() & Qt::ClickFocus)) return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != button->window() || focus == button) return false;
    QWidget* field = FieldOf(focus);
    if (!field->property(kLeaveWatched).toBool() && !focus->property(kLeaveWatched).toBool()) return false;
    return LeaveTakesPress(button, focus);
  }
};

// The button Enter in `field` presses: the default button of a window that lets Enter press it.
QPushButton* EnterButton(QWidget* field) {
  QWidget* window = field->window();
  if (!EnterPressesDefault(field, window)) return nullptr;
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isVisible() && button->isEnabled() && button->window() == window) return button;
  }
  return nullptr;
}

}  // namespace

void InstallEnterKeyGuard() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  static QPointer<QObject> installed;
  if (installed && installed->parent() == app) return;
  auto* guard = new EnterKeyGuard(app);
  app->installEventFilter(guard);
  app->installEventFilter(new AccessKeyLeave(guard));
  installed = guard;
}

void SeeKeysFirst(QWidget* window, std::vector<int> keys) {
  if (auto* app = QCoreApplication::instance()) app->installEventFilter(new KeysFirst(window, std::move(keys)));
}

// A field with a leave step is left for the default button first, as a click on the button leaves
// it: a field whose check fails keeps the focus, and the button is not pressed (FieldLeave).
void LetEnterPressDefault(QWidget* widget) {
  if (widget) widget->setProperty(kEnterPressesDefault, true);
}

void TagControl(QWidget* control, const char* tag) {
  if (control) control->setProperty(kTag, QString::fromLatin1(tag));
}

bool HasTag(const QWidget* control, std::initializer_list<const char*> tags) {
  if (!control) return false;
  const QString tag = control->property(kTag).toString();
  if (tag.isEmpty()) return false;
  for (const char* t : tags)
    if (tag == QLatin1String(t)) return true;
  return false;
}

bool FieldLeaveRunning() { return g_leaves_running > 0; }

FieldLeave::FieldLeave(QWidget* field, Step step) : QObject(field), field_(field), step_(std::move(step)) {}

FieldLeave* FieldLeave::Watch(QWidget* field, Step step) {
  auto* watcher = new FieldLeave(field, std::move(step));
  field->installEventFilter(watcher);
  field->setProperty(kLeaveWatched, true);
  if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) {
    combo->lineEdit()->installEventFilter(watcher);
    combo->lineEdit()->setProperty(kLeaveWatched, true);
  }
  return watcher;
}

FieldLeave* FieldLeave::Check(QWidget* field, std::vector<const char*> exempt, std::function<bool()> check) {
  return Watch(field, [field, exempt = std::move(exempt), check = std::move(check)](QWidget* to) {
    if (to) {
      const QString tag = to->property(kTag).toString();
      for (const char* t : exempt)
        if (!tag.isEmpty() && tag == QLatin1String(t)) return;
    }
    if (!check()) TakeFocusBack(field, to);
  });
}

void FieldLeave::TakeFocusBack(QWidget* field, QWidget* to) {
  g_going_back = true;
  DropClickTowards(to);
  // From the loop: the focus move under way (a Tab, a click) ends first.
  QTimer::singleShot(0, field, [field] {
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
  });
}

void FieldLeave::DropClickTowards(QWidget* to) {
  if (!to) return;
  // The press being delivered now, if a click moved the focus; none comes after this turn. A list
  // (any scrolled view) takes its presses in its viewport: a click on another line would make that
  // line current behind the failed check.
  std::vector<QWidget*> receivers{to};
  if (auto* area = qobject_cast<QAbstractScrollArea*>(to); area && area->viewport()) receivers.push_back(area->viewport());
  for (QWidget* receiver : receivers) {
    auto* swallower = new PressSwallower(receiver);
    receiver->installEventFilter(swallower);
    QTimer::singleShot(0, swallower, &QObject::deleteLater);
  }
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
  ++g_leaves_run;
  struct Done {
    ~Done() { --g_leaves_running; }
  } done;
  g_returning_to = field_;
  g_going_back = false;
  step_(to);
  // The focus goes back when the check failed (Check says so, or the step put the window's focus
  // back on the field itself). Until it has arrived, the controls it passes are not entered.
  g_going_back = to && (g_going_back || InsideField(field_, field_->window()->focusWidget()));
  if (g_going_back && !InsideField(field_, QApplication::focusWidget())) {
    QTimer::singleShot(3000, field_, [field = field_] {
      if (g_returning_to != field) return;
      g_returning_to = nullptr;
      g_going_back = false;
    });
    return;
  }
  // Queued after whatever the step queued (it may show a message, whose own event loop runs
  // the events queued before it closes).
  QTimer::singleShot(0, field_, [field = field_] {
    if (g_returning_to != field) return;
    g_returning_to = nullptr;
    g_going_back = false;
  });
}

bool FieldLeave::FocusPassingThrough(const QWidget* widget) {
  // While a leave step runs, the focus another control gets comes from its message box's coming
  // and going; after a failed check, until the focus is back in the field.
  return (g_leaves_running > 0 || g_going_back) && g_returning_to && widget && !InsideField(g_returning_to, widget) &&
         widget->window() == g_returning_to->window();
}

bool FieldLeave::eventFilter(QObject* watched, QEvent* event) {
  if (IsEnterKey(event)) {
    // An open list takes Enter as its choice.
    if (auto* combo = qobject_cast<QComboBox*>(field_); combo && combo->view() && combo->view()->isVisible())
      return false;
    // In a window whose Enter is its OK, Enter presses that button as its click does: the field is
    // left for it, and a field that fails its check keeps the focus and the window.
    if (QPushButton* button = EnterButton(field_)) {
      QWidget* focus = QApplication::focusWidget();
      if (!LeaveTakesPress(button, focus && InsideField(field_, focus) ? focus : field_)) button->click();
      event->accept();
      return true;
    }
    Leave(nullptr);
    event->accept();
    return true;
  }
  if (event->type() == QEvent::FocusIn) {
    // Back in the field: the next leave is the user's own.
    if (g_going_back && g_returning_to == field_) {
      QTimer::singleShot(0, field_, [field = field_] {
        if (g_returning_to == field && InsideField(field, QApplication::focusWidget())) {
          g_returning_to = nullptr;
          g_going_back = false;
        }
      });
    }
    return false;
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

// Every program and test that links the entry windows has the guards from its application's start.
static void InstallEnterKeyGuardAtStart() {
  hy::InstallEnterKeyGuard();
  hy::InstallTypedTextGuard();
}
Q_COREAPP_STARTUP_FUNCTION(InstallEnterKeyGuardAtStart)
