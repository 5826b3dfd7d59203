#include "tests/modal_box_backend.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace hy::test {

MessageAnswer ModalBoxBackend::Show(const MessageRequest& request) {
  shown.push_back(request);
  QWidget* was_active = QApplication::activeWindow();
  QMessageBox box(was_active);
  box.setWindowTitle(QString::fromStdString(request.title));
  box.setText(QString::fromStdString(request.prompt));
  box.addButton(QMessageBox::Ok);
  // Closed once it has come up and taken the focus, from the box's own event loop.
  QTimer::singleShot(30, &box, [&box] { box.accept(); });
  box.exec();
  // The window under the box becomes active again, as the window manager makes it.
  if (was_active) {
    QApplication::setActiveWindow(was_active);
    // Offscreen the window may never report itself active again; the box's answer stands either way.
    (void)QTest::qWaitForWindowActive(was_active, 500);
  }
  // A queued answer is the user's; otherwise the default button.
  if (!answers.empty()) {
    const MessageAnswer queued = answers.front();
    answers.pop_front();
    return queued;
  }
  MessageAnswer answer;
  answer.button = DefaultButtonOfStyle(request.style);
  return answer;
}

}  // namespace hy::test
