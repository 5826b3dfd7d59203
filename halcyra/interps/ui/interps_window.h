#pragma once
// "Interpretations": one interpretation topic at a time, a title and its text, for an information
// type and the item chosen in the list above them; in Current Chart mode the text reads the chart's
// own placements. One window for the program, shown without waiting.
#include <QMainWindow>

#include <array>

class QAction;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QWidget;

namespace hy {

class Interps : public QMainWindow {
 public:
  explicit Interps(QWidget* parent = nullptr);

  // What the opener does after filling the selection: open the file, choose the mode and show.
  void Activate();
  void ModeGeneralClick();
  void ModeChartClick();
  void InfoTypeClick(int index);
  void InfoScrollClick(int index);  // 0 Prev, 1 Next
  void RefreshText();

  QLineEdit* TitleText() const { return title_; }
  QTextEdit* InterpText() const { return text_; }
  QComboBox* ItemName() const { return item_; }
  QComboBox* ItemName2() const { return item2_; }
  QComboBox* ItemName3() const { return item3_; }
  QAction* InfoTypex(int index) const { return info_[static_cast<std::size_t>(index)]; }
  QAction* ModeChart() const { return mode_chart_; }
  QAction* ModeGeneral() const { return mode_general_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ApplySettings();
  void SetInterpCaption();
  void EnableInfoTypes();
  void SetupItemLists();
  void ItemChosen(int row);
  void PlaceChosen();

  QWidget* panel_;
  QComboBox* item_;
  QComboBox* item2_;  // house of a point in general mode
  QComboBox* item3_;  // sign of a point in general mode
  QLineEdit* title_;
  QTextEdit* text_;
  QAction* mode_general_;
  QAction* mode_chart_;
  std::array<QAction*, 23> info_{};
  int last_kind_ = -1;
  bool lists_ready_ = true;
};

// The one window (made on first use) and its removal (tests).
Interps& TheInterps(QWidget* parent = nullptr);
bool InterpsExists();
void DestroyInterps();

}  // namespace hy
