#pragma once
// "Choose Columns": which chart attributes a chart list shows and in which order.
#include <QDialog>

#include <vector>

#include "halcyra/chartfiles/chart_database.h"

class QListWidget;
class QPushButton;

namespace hy {

class ColumnChooserDialog : public QDialog {
  Q_OBJECT
 public:
  ColumnChooserDialog(const ListColumnLayout& layout, const std::vector<ColumnTypeRule>& rules,
                      QWidget* parent = nullptr);
  // The layout of the ticked lines, in list order.
  ListColumnLayout Result() const;
  void MoveSelected(int step);
  void SetSelectedShown(bool shown);
  void UpdateButtons();

 private:
  bool Fixed(int row) const;
  // The selected line's row; -1 when no line is selected.
  int SelectedRow() const;
  std::vector<ColumnTypeRule> rules_;
  std::vector<int> widths_;  // parallel to the lines; 0 past the layout's columns
  QListWidget* lstColumns_ = nullptr;
  QPushButton* btnUp_ = nullptr;
  QPushButton* btnDown_ = nullptr;
  QPushButton* btnShow_ = nullptr;
  QPushButton* btnHide_ = nullptr;
};

// Shows the chooser modally on `layout`; true (and the chosen layout) after OK.
bool ChooseListColumns(QWidget* parent, ListColumnLayout& layout, const std::vector<ColumnTypeRule>& rules);

}  // namespace hy
