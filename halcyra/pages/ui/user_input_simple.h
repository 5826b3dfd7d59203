#pragma once
// The small modal dialog that asks for one line of text: a prompt, a prefilled text box, OK and
// Cancel. The caller sets the title first; the text comes back exactly as typed.
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace hy {

class UserInputSimple : public QDialog {
  Q_OBJECT

 public:
  explicit UserInputSimple(QWidget* parent = nullptr);

  // True when accepted; text then holds the entered text. Cancel leaves text unchanged.
  bool Run(const std::string& prompt, std::string& text);

  QLineEdit* TextBox() const { return text_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* prompt_ = nullptr;
  QLineEdit* text_ = nullptr;
  bool cancelled_ = false;
};

// The one program-wide instance (created on first use). Tests may replace how Run answers.
UserInputSimple& UserInputDialog();
using UserInputScript = std::function<bool(const std::string& title, const std::string& prompt, std::string& text)>;
void SetUserInputScript(UserInputScript script);
// Runs the program-wide dialog with a title, or the installed script when there is one.
bool AskUserInput(const std::string& title, const std::string& prompt, std::string& text);

}  // namespace hy
