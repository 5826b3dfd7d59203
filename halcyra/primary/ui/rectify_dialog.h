#pragma once
// "Rectify Assist": the date, time, Midheaven, Ascendant, latitude and longitude of a chart,
// typed or stepped; Apply writes them into a new calculated chart.
#include <QDialog>

#include <array>
#include <functional>

#include "halcyra/primary/rectify.h"

class QLineEdit;
class QComboBox;
class QCheckBox;
class QPushButton;
class QWidget;

namespace hy {

class RectifyDialog : public QDialog {
  Q_OBJECT

 public:
  // Works on the chart in `slot`.
  RectifyDialog(int slot, QWidget* parent = nullptr);
  // The slot of the adjusted chart (0 when nothing was applied).
  int AppliedSlot() const { return model_.Applied() ? model_.Slot() : 0; }
  RectifyModel& Model() { return model_; }

  // Field 0 date, 1 time, 2 MC, 3 Ascendant, 4 latitude, 5 longitude; direction -1 up, +1 down.
  // False when the field's text cannot be read (said in a box) or while such a box is up.
  bool StepField(int field, int direction);
  // The typed text of a field checked and taken; false (focus back, message shown) when invalid.
  bool TakeField(int field);
  bool ApplyChanges();
  void ToggleOptions();
  QLineEdit* Field(int i) const { return boxes_[static_cast<std::size_t>(i)]; }
  QComboBox* TimeSteps() const { return step_time_; }
  QComboBox* AngleSteps() const { return step_angle_; }
  QCheckBox* Transparent() const { return transparent_; }
  // Told the adjusted chart's id after every Apply that wrote the chart.
  void SetAppliedHandler(std::function<void(int new_id)> handler) { applied_ = std::move(handler); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowFields();
  void ShowField(int i);
  void RememberTexts();
  bool AnyChanged() const;

  RectifyModel model_;
  std::array<QLineEdit*, 6> boxes_{};
  std::array<QString, 6> previous_{};
  std::array<QWidget*, 4> right_column_{};
  QComboBox* step_time_ = nullptr;
  QComboBox* step_angle_ = nullptr;
  QCheckBox* transparent_ = nullptr;
  QPushButton* options_ = nullptr;
  bool wide_ = true;
  std::function<void(int)> applied_;
  bool stepping_ = false;  // a step reads its field (its box may be up)
};

// The chosen intervals, kept for the run (list positions from 1).
int& RectifyTimeStepIndex();
int& RectifyAngleStepIndex();

// Opens the dialog modally on the chart with id `chart_id`; the id of the adjusted chart, 0 when
// nothing was applied. `applied` (when set) is told the adjusted chart's id at every Apply.
int OpenRectifyDialog(QWidget* parent, int chart_id, std::function<void(int new_id)> applied = {});

}  // namespace hy
