#pragma once
// "Advanced Return Selections": the returning point, a return to its natal position or to a typed
// position (sign ingresses, transits of a degree), the harmonic, which return and how many.
#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QGroupBox;

namespace hy {

class ReturnOptionsWindow : public QDialog {
 public:
  explicit ReturnOptionsWindow(QWidget* parent = nullptr);
  // Keeps the recent positions in the settings.
  ~ReturnOptionsWindow() override;
  // Fills the point list for the current chart's coordinates and copies the dialog's choices.
  void Prepare(int which_one, bool precessed, bool converse);
  // On OK: writes the request's point, harmonic and options and the return choices; false when
  // the typed position is not an angle.
  bool Apply();
  int SelectedPoint() const;

 private:
  void PointClicked();
  void PositionModeChanged();
  void PositionLeft();
  QListWidget* points_;
  QGroupBox* frame_position_;
  QRadioButton* natal_position_;
  QRadioButton* user_position_;
  QComboBox* positions_;
  QSpinBox* harmonic_;
  QSpinBox* count_;
  QRadioButton* current_;
  QRadioButton* nearest_;
  QRadioButton* next_;
  QCheckBox* precessed_;
  QCheckBox* converse_;
  std::vector<int> point_map_;
  int list_coordinates_ = -99;  // the coordinates the point list was built for
  std::vector<double> recent_;  // the recent typed positions, most recent first
  QString entered_text_;         // the position's text when it took the focus
};

}  // namespace hy
