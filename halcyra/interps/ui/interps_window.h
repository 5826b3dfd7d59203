#pragma once
// "Interpretations": one interpretation topic at a time, a title and its text, for an information
// type and the items chosen in up to three lists above them; in Current Chart mode the text reads
// the chart's (or the chart pair's) own placements. It speaks its texts, opens the full report
// dialog and keeps its placement, font and options. One window for the program, shown without
// waiting.
#include <QMainWindow>

#include <array>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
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
  // The list choices (1-based list) as the selection the generator reads.
  void ReadItemSelections();
  void ItemClick(int list);
  void SpeakClick();
  // File > Edit Interpretations...: the interpretation editor on the open file at the section of
  // the current information type.
  void EditInterpClick();
  void GenderClick(int person, int index);
  void RulerTypeClick(int index);
  void ReportClick(bool view);
  // Before the window is shown: once it was closed (unloaded), it comes back as a newly loaded one
  // does, in its normal state at the stored placement with the stored font, rich-text reports
  // switched on and the menu's options off, whatever state it was closed in; a window only hidden
  // or behind others keeps its state.
  void PrepareToShow();

  QLineEdit* TitleText() const { return title_; }
  QTextEdit* InterpText() const { return text_; }
  QComboBox* ItemName() const { return items_[1]; }
  QComboBox* ItemName2() const { return items_[2]; }
  QComboBox* ItemName3() const { return items_[3]; }
  QAction* InfoTypex(int index) const { return info_[static_cast<std::size_t>(index)]; }
  QAction* ModeChart() const { return mode_chart_; }
  QAction* ModeGeneral() const { return mode_general_; }
  QAction* Action(const char* name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  void ApplySettings();
  void BuildMenus();
  void FillRulerTypes();
  void SetInterpCaption();
  void SetupItemLists();
  void FillItemLists(int kind1, int kind2, int kind3, int shown);
  void FillList(int list, int kind);
  void UpdateGenderMenus();

  QWidget* panel_;
  bool unloaded_ = false;
  std::array<QComboBox*, 4> items_{};  // [1..3]
  QLineEdit* title_;
  QTextEdit* text_;
  QAction* mode_general_;
  QAction* mode_chart_;
  QAction* gender_sep_;
  QMenu* chart1_gender_;
  QMenu* chart2_gender_;
  std::array<QAction*, 2> gender1_{};
  std::array<QAction*, 2> gender2_{};
  QMenu* rulerships_;
  std::vector<QAction*> ruler_types_;
  QAction* option_top_;
  QAction* option_transparent_;
  QAction* option_auto_speak_;
  std::array<QAction*, 23> info_{};
  int kind_ = 1;  // the interpretation kind the window reads (natal, synastry, ...)
  int last_kind_ = -1;
  int prepared1_ = 0, prepared2_ = 0;
  bool lists_ready_ = true;
  bool spoke_ = false;
};

// The one window (made on first use) and its removal (tests).
Interps& TheInterps(QWidget* parent = nullptr);
bool InterpsExists();
void DestroyInterps();

}  // namespace hy
