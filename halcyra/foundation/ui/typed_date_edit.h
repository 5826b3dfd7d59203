#pragma once
// A date box whose arrows and drop-down calendar change the date at once, while a date typed into
// it is taken whole when the typing ends (Enter, or the focus leaving the box): read by the
// program's date parser, or refused with its date message and the box put back. The box's own
// typing (a field at a time, each key a new date) is not used, so the date changes once per
// typed date.
#include <QDateEdit>

namespace hy {

class TypedDateEdit : public QDateEdit {
 public:
  explicit TypedDateEdit(QWidget* parent = nullptr);
  // True while typed text waits for Enter or the leave.
  bool Typing() const { return typing_; }
  // Takes the text being typed now, as Enter would (for a button pressed by its key, which leaves
  // the focus in the box). False when the typed date was refused (its message shown).
  bool TakeTypedNow();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The key edits the text as a plain line, unseen by the date box until the typing ends.
  void TypeKey(QKeyEvent* event);
  bool TakeTyped();
  void PutBack();
  bool typing_ = false;
};

}  // namespace hy
