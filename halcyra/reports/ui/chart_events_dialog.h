#pragma once
// "Personal Details": which of two charts is the male and which the female for the Ashtkoot
// compatibility reports, asked when neither chart's event type says so.
#include <QDialog>
#include <functional>
#include <string>

class QGroupBox;
class QRadioButton;

namespace hy {

class ChartEvents : public QDialog {
  Q_OBJECT

 public:
  explicit ChartEvents(QWidget* parent = nullptr);

  void SetChart1Pointer(int slot) { chart1_ = slot; }
  void SetChart2Pointer(int slot) { chart2_ = slot; }
  const std::string& Chart1Gender() const { return gender1_; }
  const std::string& Chart2Gender() const { return gender2_; }
  // Fills the frames with the charts' names and sets the buttons their event types name.
  void LoadCharts();
  // OK: both genders chosen (the second made the other one when both are the same) are stored.
  void Confirm();
  void CancelChoice();

 private:
  int chart1_ = 0, chart2_ = 0;
  std::string gender1_, gender2_;
  QGroupBox* frame1_ = nullptr;
  QGroupBox* frame2_ = nullptr;
  QRadioButton* male1_ = nullptr;
  QRadioButton* female1_ = nullptr;
  QRadioButton* male2_ = nullptr;
  QRadioButton* female2_ = nullptr;
};

// Runs the dialog modally; tests install their own runner. Unset, exec() is used.
using ChartEventsRunner = std::function<int(ChartEvents& dialog)>;
void SetChartEventsRunner(ChartEventsRunner runner);

// The question AshtkootFromWheels asks through the dialog.
bool AskAshtkootGenders(int slot1, int slot2, std::string& gender1, std::string& gender2, QWidget* parent);

}  // namespace hy
