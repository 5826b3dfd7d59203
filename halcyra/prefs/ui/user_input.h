#pragma once
// The program's one-line input dialog ("User Input", `UserInput`): a prompt, an editable combo box
// that lists a history where the mode keeps one, OK and Cancel. One window serves as a name prompt,
// a search prompt with its history, and the entry of a progression rate, a direction rate or arc,
// the page margins, the start of a user zodiac and the midpoint orb; the value modes check the text
// when the box is left, store the value on OK, and stay open on a text they cannot read.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "halcyra/foundation/ui/user_input_request.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace hy {

class UserInput : public QDialog {
 public:
  explicit UserInput(QWidget* parent = nullptr);

  int InputMode = kInputText;  // set by every caller
  bool InputError = false;     // the last conversion of the typed text failed

  // Sets caption, prompt, starting text and mode, and fills the list as the mode asks.
  void Prepare(const UserInputRequest& request);
  // Leaving the box: converts, rewrites and remembers the text as the mode asks.
  void LeaveBox();
  // OK as the mode does it; the window stays open when the value cannot be taken.
  void OkClicked();
  void CancelClicked();

  QLabel* Prompt = nullptr;
  QComboBox* cmbUserText = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillValues(const std::vector<double>& values, bool degrees);
  void RefillValues(bool degrees, const std::string& shown);
  void ReturnPressed();
  std::vector<double> history_;
  std::string checked_text_;  // the text the last leaving of the box checked
};

// The text the last one-line input handed back ("OK" after a stored value, empty after Cancel).
std::string& DialogReturnText();
// The last ten search texts, most recent first (section "SearchStrings").
std::vector<std::string>& SearchHistory();

// Shows the dialog modally for a request and returns DialogReturnText. Tests replace the modal run.
std::string ShowUserInput(QWidget* parent, const UserInputRequest& request);
using UserInputModalRunner = std::function<void(UserInput&)>;
void SetUserInputModalRunner(UserInputModalRunner runner);
// Makes this dialog the program's one-line input (the hook of the lower floors).
void InstallUserInput();

}  // namespace hy
