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

class QWidget;

namespace hy {

// Installs the application-wide Enter guard (once; later calls do nothing).
void InstallEnterKeyGuard();

// Enter in `widget` (a field, or any field of a window when `widget` is the window) presses the
// default button as Qt does: for the windows whose Enter is their OK.
void LetEnterPressDefault(QWidget* widget);

// True while a leave step runs (its message box is up): other fields' leaves wait for it.
bool FieldLeaveRunning();

class FieldLeave : public QObject {
 public:
  // `to` is the control taking the focus, or null for Enter.
  using Step = std::function<void(QWidget* to)>;

  // Runs `step` at each leave of `field` (an editable combo box's line edit included). The watcher
  // lives as long as the field.
  static FieldLeave* Watch(QWidget* field, Step step);

  // Moving the focus to `control` (Cancel, Place..., Zone...) leaves a field without its check.
  static void SkipCheckTowards(QWidget* control);
  static bool SkipsCheck(const QWidget* control);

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
