#pragma once
// Bringing a window to the front and making it the active one, as the user's click on it does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace hy::test {

// The window shown in front and active; fails the test when it never becomes active.
inline void Activate(QWidget& window) {
  window.show();
  window.raise();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

}  // namespace hy::test
