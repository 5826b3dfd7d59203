#pragma once
// "Chart Selection" of the animation: for each wheel of the animated page a base chart from the
// calculated charts and a dynamic method (transits, a progression, a direction, profections, age
// harmonics, van Dam primaries, or the fixed chart itself), with converse, precession correction
// and an arc multiplier. It edits its own copy of the wheels and hands them to AnimCharts() on OK.
#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "halcyra/chartwindows/animation_charts.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace hy {

// The method list: text and ProgressionMethodCode (-1 transits at the default place, 0 fixed).
struct AnimMethodEntry {
  const char* Text;
  int Code;
};
extern const std::array<AnimMethodEntry, 16> kAnimMethods;
// The arc multiplier code (0..5) of a multiplier; 0 for any other value.
int CodeFromMultiplierValue(double multiplier);

class AnimationChartSelection : public QDialog {
  Q_OBJECT

 public:
  // How the dialog ended: OK accepted the wheels, Quit cancelled, Escape or the close box left the
  // wheels as they were (the opener goes on as after OK with its old wheels).
  enum class Outcome { kOk, kQuit, kEscape };

  // `copy_wheels`: start from AnimCharts() (the animation window is shown), else unassigned.
  AnimationChartSelection(bool copy_wheels, QWidget* parent = nullptr);

  // The opener's set-up: caption, one line a chart position (its placement text), the first
  // `described` lines as WheelListText, the last position selected.
  void Prepare(const std::string& caption, const std::vector<std::string>& placements, int described);
  std::string WheelListText(int wheel);
  bool AllSelected() const;
  int PageChartCount() const { return page_chart_count_; }
  int InitialChartIndex = -1;
  // Set by OK when a two-wheel page got a new transit base chart: its chart-list line; else -1.
  int BaseChartListIndex = -1;
  Outcome Result() const { return outcome_; }
  const std::array<AnimChartRecord, kAnimWheelCount>& Wheels() const { return wheels_; }

  // The user's actions.
  void ClickWheel(int line);     // 0-based
  void ClickChart(int line);     // 0-based
  void ClickMethod(int index);   // 0..15
  void SetConverse(bool on);
  void SetPrecessed(bool on);
  void ChooseMultiplier(int code);
  void Clear();
  // False while the dialog stays open (a message said why).
  bool Ok();
  void Quit();

  QListWidget* WheelList() const { return wheel_list_; }
  QListWidget* ChartList() const { return chart_list_; }
  QListWidget* MethodList() const { return methods_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* MultiplierButton() const { return multiplier_; }
  QCheckBox* ConverseBox() const { return converse_; }
  QCheckBox* PrecessedBox() const { return precessed_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ChartClicked();
  void MethodClicked();
  void WheelClicked();
  void AssignWheel();
  void ShowDetails(int slot);
  int SelectedChartId() const;
  std::string ChartText(int chart_id) const;
  std::string Prefix(int line) const;

  std::array<AnimChartRecord, kAnimWheelCount> wheels_{};
  int page_chart_count_ = 0;
  bool active_ = false;
  bool loading_ = false;
  Outcome outcome_ = Outcome::kEscape;
  int details_slot_ = 0;
  QListWidget* wheel_list_ = nullptr;
  QListWidget* chart_list_ = nullptr;
  QListWidget* methods_ = nullptr;
  QCheckBox* converse_ = nullptr;
  QCheckBox* precessed_ = nullptr;
  QLabel* multiplier_label_ = nullptr;
  QPushButton* multiplier_ = nullptr;
  QMenu* multiplier_menu_ = nullptr;
  QLabel* details_ = nullptr;
  QPushButton* ok_ = nullptr;
  int multiplier_code_ = 0;
};

}  // namespace hy
