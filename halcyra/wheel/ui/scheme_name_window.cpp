#include "halcyra/wheel/ui/scheme_name_window.h"

#include <QApplication>
#include <QInputDialog>

#include "halcyra/wheel/colour_files.h"

namespace hy {

void InstallSchemeNameAsker() {
  SetSchemeNameAsker([](const std::string& caption, const std::string& prompt, const std::string& preset) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(caption),
                                               QString::fromStdString(prompt), QLineEdit::Normal,
                                               QString::fromStdString(preset), &ok);
    return ok ? text.trimmed().toStdString() : std::string();
  });
}

}  // namespace hy
