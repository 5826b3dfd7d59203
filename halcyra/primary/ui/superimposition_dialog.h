#pragma once
// "Chart Superimposition": the type of superimposition of multi-wheel charts and its two points.
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QCheckBox;
class QGroupBox;

namespace hy {

struct SuperimpositionChoice {
  int Type = 0;     // 0 zodiacal, 1 by sign, 2 by exact position
  int Point = 22;   // base point, in the first chart (101..112 house cusps)
  int Point2 = 22;  // superimposition point, in the second chart
  bool ShowImposed = false;
  bool UseRadixPoint = false;
};

// Every change takes effect at once in the choice it edits; there is no Cancel.
class SuperimpositionDialog : public QDialog {
  Q_OBJECT

 public:
  SuperimpositionDialog(SuperimpositionChoice& choice, QWidget* parent = nullptr);
  void SetType(int type);
  QComboBox* BasePoints() const { return base_; }
  QComboBox* SuperPoints() const { return super_; }
  QGroupBox* Options() const { return options_; }

 private:
  SuperimpositionChoice& choice_;
  QButtonGroup* types_ = nullptr;
  QGroupBox* options_ = nullptr;
  QComboBox* base_ = nullptr;
  QComboBox* super_ = nullptr;
};

}  // namespace hy
