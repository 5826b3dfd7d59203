#pragma once
// Asking the user for one line of input through the program's one-line input dialog, which a
// higher floor installs at start-up. The caller fills in the caption, the prompt, the starting text
// and the input mode; the dialog checks, converts and stores the value of the value modes itself.
#include <functional>
#include <string>

class QWidget;

namespace hy {

// The input modes: plain text, search text with its history, progression rate, direction rate,
// direction arc, page margins, the start of a user zodiac, the midpoint orb.
enum UserInputMode : int {
  kInputText = 0,
  kInputSearch = 1,
  kInputProgRate = 3,
  kInputDirRate = 4,
  kInputDirArc = 5,
  kInputMargins = 6,
  kInputLongBase = 7,
  kInputDialOrb = 8,
};

struct UserInputRequest {
  std::string caption;
  std::string prompt;
  std::string text;
  int mode = kInputText;
};

// The text the dialog hands back: the entered text (modes 0 and 1), "OK" after a stored value,
// empty after Cancel.
using UserInputRunner = std::function<std::string(QWidget* parent, const UserInputRequest& request)>;
void SetUserInputRunner(UserInputRunner runner);
bool HasUserInputRunner();
// Runs the installed dialog; without one, the answer is empty (cancelled).
std::string RunUserInput(QWidget* parent, const UserInputRequest& request);

// The terrestrial longitude at which a user zodiac starts, as mode 7 stored it.
double& UserLongBase();

}  // namespace hy
