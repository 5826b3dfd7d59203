#pragma once
// How Enter and leaving a field behave in every entry window.
//
// Enter in a text field (a line edit, an editable combo box, a spin box) commits that field and
// presses no button: Qt would click the dialog's default (or first auto-default) button from it,
// closing the dialog or running Now over what was just typed. The guard is installed on the
// application once; a window or a field whose Enter is meant to press the default button says so
// with LetEnterPressDefault.
//
// A field's leave step (its check, with its message) runs once per leave: when the focus moves to
// another control of the same window, or on Enter. The focus moves that a message box causes (away
// to the box, back to the window, back to the field the step put it on) are no leave.
#include <QObject>

#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

namespace hy {

// Installs the application-wide Enter guard (once; later calls do nothing).
void InstallEnterKeyGuard();

// Enter in `widget` (a field, or any field of a window when `widget` is the window) presses the
// default button as Qt does: for the windows whose Enter is their OK.
void LetEnterPressDefault(QWidget* widget);

// A window names the controls its fields' checks look at by a tag: "Cancel", "Now", "Place",
// "Zone", or a field's own ("PlaceName", "Country").
void TagControl(QWidget* control, const char* tag);
bool HasTag(const QWidget* control, std::initializer_list<const char*> tags);

// `window` sees the key presses of `keys` before its controls (a focused button would take the
// arrows to move the focus): they go to the window's own key handler, from whichever control.
void SeeKeysFirst(QWidget* window, std::vector<int> keys);

// True while a leave step runs (its message box is up): other fields' leaves wait for it.
bool FieldLeaveRunning();

class FieldLeave : public QObject {
 public:
  // `to` is the control taking the focus, or null for Enter.
  using Step = std::function<void(QWidget* to)>;

  // Runs `step` at each leave of `field` (an editable combo box's line edit included). The watcher
  // lives as long as the field.
  static FieldLeave* Watch(QWidget* field, Step step);

  // The check of one field, the same in every window: at each leave of the field (Tab, Shift+Tab,
  // a click on another control of the window, Enter), except one towards a control tagged with one
  // of `exempt`, runs `check`. A false check (which has shown its message) puts the focus back in
  // the field with its text selected. Escape and the window's closing are no leave.
  static FieldLeave* Check(QWidget* field, std::vector<const char*> exempt, std::function<bool()> check);

  // For a leave step whose check failed (and has said why): the focus goes back to `field`, with its
  // text selected, once the focus move under way has ended, and the press of `to` (the click or
  // access key that was leaving the field) goes no further.
  static void TakeFocusBack(QWidget* field, QWidget* to);

  // Moving the focus to `control` (Cancel, Place..., Zone...) leaves a field without its check.
  static void SkipCheckTowards(QWidget* control);
  static bool SkipsCheck(const QWidget* control);

  // True while the focus passes through `widget` on its way back to a field whose check failed:
  // the widget's own entry step (a look-up when a place field is entered) is no user's doing then.
  static bool FocusPassingThrough(const QWidget* widget);

  // The click on `to` that has just taken the focus from a field whose check failed goes no
  // further: the check's message box took the mouse, so OK, Start or Quit is not pressed after it.
  static void DropClickTowards(QWidget* to);

  // Runs the leave step now, as a leave towards `to` would (the same once-only rule).
  void Leave(QWidget* to);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FieldLeave(QWidget* field, Step step);
  QWidget* field_;
  Step step_;
};

}  // namespace hy
