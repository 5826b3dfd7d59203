#pragma once
// "Choose Columns": which columns the event list shows and in what order. Works on a copy of the
// program-wide column table and puts it back only on OK; each shown column keeps its own width.
#include <QDialog>

#include "halcyra/dynamic/dynamic_display.h"

class QListWidget;
class QPushButton;

namespace hy {

class DynamicColumnsDialog : public QDialog {
 public:
  explicit DynamicColumnsDialog(QWidget* parent = nullptr);
  QListWidget* Columns() const { return list_; }
  QPushButton* UpButton() const { return up_; }
  QPushButton* DownButton() const { return down_; }
  QPushButton* ShowButton() const { return show_; }
  QPushButton* HideButton() const { return hide_; }
  QPushButton* OKButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  // Moves the current entry one place up (-1) or down (+1), with its check and width.
  void MoveCurrent(int step);
  // The checked entries in list order become the shown columns, laid out from the left edge.
  void ApplyChoice();

 private:
  void UpdateButtons();
  QListWidget* list_ = nullptr;
  QPushButton* up_ = nullptr;
  QPushButton* down_ = nullptr;
  QPushButton* show_ = nullptr;
  QPushButton* hide_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace hy
