/*
 * Asks the user for one line of text through a single dialog that is reused for the whole run.
 * AskUserInput is the entry point: it hands the question to an installed script if there is one,
 * and otherwise titles the dialog and runs it modally. The caller's string is both the prefilled
 * text and the result.
 */
#include "halcyra/pages/ui/user_input_simple.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include "platform/ui/entry_keys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace hy {
namespace {

// An empty function means no script is installed, so the real dialog is used.
UserInputScript& Script() {
  static UserInputScript script;
  return script;
}

}  // namespace

UserInputSimple::UserInputSimple(QWidget* parent) : QDialog(parent) {
  setObjectName("UserInputSimple");
  setWindowTitle("User Input");
  auto* layout = new QVBoxLayout(this);
  prompt_ = new QLabel(this);
  prompt_->setObjectName("PromptLabel");
  prompt_->setWordWrap(true);
  text_ = new QLineEdit(this);
  text_->setObjectName("Text1");
  // Cancel stands left of OK whatever the desktop's own button order.
  auto* buttons = new QHBoxLayout;
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CancelButton");
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("OKButton");
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  ok->setDefault(true);
  // Enter in the text is OK.
  LetEnterPressDefault(this);
  layout->addWidget(prompt_);
  layout->addWidget(text_);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The design's client area, 3930 x 2250 twips: room for a prompt of two or three lines.
  resize(3930 / kTwipsPerPixel, 2250 / kTwipsPerPixel);
}

void UserInputSimple::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done at every show because the dialog is reused: the prefilled text is selected, so typing
  // replaces it.
  text_->setFocus();
  text_->selectAll();
}

bool UserInputSimple::Run(const std::string& prompt, std::string& text) {
  prompt_->setText(QString::fromStdString(prompt));
  text_->setText(QString::fromStdString(text));
  // exec blocks until the dialog closes. Escape and the window's close button count as Cancel, and
  // the caller's text is then left alone.
  cancelled_ = exec() != QDialog::Accepted;
  if (!cancelled_) text = text_->text().toStdString();
  return !cancelled_;
}

UserInputSimple& UserInputDialog() {
  static std::unique_ptr<UserInputSimple> dialog;
  if (!dialog) {
    dialog = std::make_unique<UserInputSimple>();
    // After the release the pointer is null, and the next call builds a new dialog.
    ReleaseWithRun([] { dialog.reset(); });
  }
  return *dialog;
}

// The script stays in force until replaced; passing an empty one brings the dialog back.
void SetUserInputScript(UserInputScript script) { Script() = std::move(script); }

bool AskUserInput(const std::string& title, const std::string& prompt, std::string& text) {
  if (Script()) return Script()(title, prompt, text);
  UserInputSimple& dialog = UserInputDialog();
  dialog.setWindowTitle(QString::fromStdString(title));
  return dialog.Run(prompt, text);
}

}  // namespace hy
