#pragma once
// "Midpoint Report Options": the modulus and maximum orb of the midpoint interpretation report,
// asked before it runs. The values are kept for the run (not stored), and the next opening shows
// the last ones confirmed.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hy {

class frmMidpMod : public QDialog {
 public:
  explicit frmMidpMod(QWidget* parent = nullptr);

  QComboBox* cmbModAng;
  QLineEdit* txbOrbAng;
  QLabel* lblOrb;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // Cancel, Escape and the close box: the report does not run.
  void reject() override;

 private:
  void Load();
  void OkClicked();
};

}  // namespace hy
