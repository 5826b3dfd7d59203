#pragma once
// Typing into a field as a user does.
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace hy::test {

// The focus into the field, its text selected and typed over, then Tab to leave it.
inline void TypeInto(QWidget* field, const QString& text) {
  ASSERT_NE(field, nullptr);
  field->setFocus(Qt::TabFocusReason);
  QLineEdit* edit = qobject_cast<QLineEdit*>(field);
  if (!edit) edit = field->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Tab);
}

}  // namespace hy::test
