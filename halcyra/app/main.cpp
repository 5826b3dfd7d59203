// Halcyra's entry point. Until the main window exists this shows a window that says so.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "platform/ui/qt_message_backend.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Halcyra");
  hy::SetMessageBackend(std::make_unique<hy::QtMessageBackend>());

  QWidget window;
  window.setObjectName("placeholderWindow");
  window.setWindowTitle("Halcyra");
  auto* layout = new QVBoxLayout(&window);
  auto* label = new QLabel(
      "Halcyra\n\nThe main window is not built yet: this build holds the foundation services.");
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  window.resize(480, 200);
  window.show();
  return QApplication::exec();
}
