#pragma once
// "Grid Settings": whether aspect grids show the angle of each cell, and how. Every change is shown
// at once through the redraw the opener passes; "&Exit" keeps the changes, "&Cancel" puts the
// values back as they were when the window opened.
#include <functional>

#include <QDialog>

#include "halcyra/wheel/grid_settings.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace hy {

class GridSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  GridSettingsDialog(GridAngleSettings& settings, std::function<void()> redraw_chart_view, QWidget* parent = nullptr);

 public:
  // Escape and the close box cancel as "&Cancel" does.
  void reject() override;

 private:
  void UpdateEnabling();
  void OnShowAngles();
  void OnAngleIn();
  void OnAngleBase();
  void OnExit();
  void OnCancel();

  GridAngleSettings& settings_;
  GridAngleSettings loaded_;
  std::function<void()> redraw_;
  bool loading_ = false;
  QCheckBox* show_angles_ = nullptr;
  QLabel* angle_in_ = nullptr;
  QLabel* angle_base_ = nullptr;
  QRadioButton* decimal_ = nullptr;
  QRadioButton* dms_ = nullptr;
  QRadioButton* to180_ = nullptr;
  QRadioButton* to360_ = nullptr;
};

}  // namespace hy
