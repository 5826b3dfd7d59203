#pragma once
// "Aspect Patterns": the patterns of the pattern table with their switches (whether the aspect
// pattern analysis takes a pattern into account) and a figure of the selected one. A switch is
// kept at once in the table and in the user's copy of the switches. Modal; one instance a showing.
#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QListWidget;

namespace hy {

// The 1-based pattern the dialog selects when it opens (0: none).
int& PatternToShow();

// The list line of pattern `position`: "+  " before the name when it is on, four blanks when off,
// and its other names in brackets.
std::string PatternListText(int position);

class PatternsDialog : public QDialog {
 public:
  explicit PatternsDialog(QWidget* parent = nullptr);
  void SelectionChanged();
  void SwitchChanged(bool on);
  QListWidget* List() const { return lstPatterns_; }
  QCheckBox* Switch() const { return chkEnabled_; }

 private:
  QListWidget* lstPatterns_ = nullptr;
  QCheckBox* chkEnabled_ = nullptr;
  QLabel* Picture1_ = nullptr;
};

// Shows the dialog modally on pattern `position`.
void ShowPatternsDialog(QWidget* parent, int position);

}  // namespace hy
