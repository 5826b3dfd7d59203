#pragma once
// "Sabian Symbol Oracle": asks a question by drawing one of the 360 degrees and shows its text.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace hy {

class frmSabian : public QDialog {
 public:
  explicit frmSabian(QWidget* parent = nullptr);

  void FillOracle();
  void SelectOracleDegree(int degree);
  // Draws a degree (the position 0..360 from the generator, or `position` when it is given).
  void AskQuestion(double position = -1.0);

  int Degree() const { return degree_; }
  const std::string& CurrentText() const { return current_text_; }
  const std::vector<std::string>& DegreeTexts() const { return texts_; }

 private:
  std::string path_;
  std::vector<std::string> texts_;
  double position_ = 0.0;
  int degree_ = 0;
  std::string current_text_;
  bool asked_ = false;
  QCheckBox* chkPopupSabian_;
  QPushButton* cmdAskQue_;
  QLabel* lblDegree_;
  QTextEdit* rtText1_;
  QLabel* lblInfo_;
};

// The one window (made on first use, owned by `owner`).
frmSabian& TheSabianOracle(QWidget* owner = nullptr);
bool SabianOracleExists();
void DestroySabianOracle();

// Opens the window when the daily pop-up is on and it has not opened today.
void MaybePopupSabianOracle(QWidget* owner);

}  // namespace hy
