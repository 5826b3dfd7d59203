/*
 * Registers a callback that asks for a scheme name and returns it trimmed. It prefers the
 * installed input runner and falls back to Qt's own input dialog, looking for the runner at each
 * request and not at registration.
 */
#include "halcyra/wheel/ui/scheme_name_window.h"

#include <QApplication>
#include <QInputDialog>

#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/wheel/colour_files.h"

namespace hy {

void InstallSchemeNameAsker() {
  SetSchemeNameAsker([](const std::string& caption, const std::string& prompt, const std::string& preset) {
    // The name is typed in the program's one-line input window, as every name is.
    if (HasUserInputRunner()) {
      const QString typed =
          QString::fromStdString(RunUserInput(QApplication::activeWindow(), {caption, prompt, preset, kInputText}));
      return typed.trimmed().toStdString();
    }
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(caption),
                                               QString::fromStdString(prompt), QLineEdit::Normal,
                                               QString::fromStdString(preset), &ok);
    // Cancelling gives an empty string, the same result as a name made only of blanks.
    return ok ? text.trimmed().toStdString() : std::string();
  });
}

}  // namespace hy
