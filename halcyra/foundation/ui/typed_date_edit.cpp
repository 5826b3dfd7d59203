#include "halcyra/foundation/ui/typed_date_edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include <cstdint>

#include "halcyra/foundation/date_parse.h"

namespace hy {

namespace {

bool IsTypingKey(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) return true;
  if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut)) return true;
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  return !event.text().isEmpty() && event.text().at(0).isPrint();
}

// Keys that only move within typed text or select it.
bool IsLineKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return event.matches(QKeySequence::SelectAll) || event.matches(QKeySequence::Copy) ||
             event.matches(QKeySequence::Undo);
  }
}

}  // namespace

TypedDateEdit::TypedDateEdit(QWidget* parent) : QDateEdit(parent) {}

void TypedDateEdit::TypeKey(QKeyEvent* event) {
  QLineEdit* line = lineEdit();
  // The box's validator takes a field at a time and its signals make each key a new date: both
  // stand aside while a date is typed whole.
  const QSignalBlocker quiet(line);
  const QValidator* validator = line->validator();
  line->setValidator(nullptr);
  line->event(event);
  line->setValidator(validator);
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (typing_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    TakeTyped();
    event->accept();
    return;
  }
  if (typing_ && key == Qt::Key_Escape) {
    PutBack();
    event->accept();
    return;
  }
  if (IsTypingKey(*event) || (typing_ && IsLineKey(*event))) {
    typing_ = true;
    TypeKey(event);
    event->accept();
    return;
  }
  // The arrows and Page keys step the date shown, typed text given up; other keys (Tab) leave
  // the typed text to the leave.
  if (typing_ && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown))
    PutBack();
  QDateEdit::keyPressEvent(event);
}

void TypedDateEdit::focusOutEvent(QFocusEvent* event) {
  if (typing_) TakeTyped();
  QDateEdit::focusOutEvent(event);
}

bool TypedDateEdit::TakeTypedNow() { return !typing_ || TakeTyped(); }

bool TypedDateEdit::TakeTyped() {
  typing_ = false;
  const QString text = lineEdit()->text();
  std::int16_t day = 0, month = 0, year = 0, calendar = 0;
  bool failed = false;
  ParseDate(text.toStdString(), day, month, year, failed, calendar, true, date().month(), date().year());
  const QDate typed(year, month, day);
  if (failed || !typed.isValid() || typed < minimumDate() || typed > maximumDate()) {
    PutBack();
    return false;
  }
  if (typed == date()) PutBack();
  else setDate(typed);
  return true;
}

void TypedDateEdit::PutBack() {
  typing_ = false;
  // Setting the date shown writes its text again.
  setDate(date());
}

}  // namespace hy
