#pragma once
// "Choose Eclipse Columns": which columns of the eclipse list are shown, with a reset of the whole
// column layout.
#include <functional>

#include <QDialog>

class QListWidget;

namespace hy {

class EclipseColumnSet;

class EclipseColumnsFrm : public QDialog {
  Q_OBJECT

 public:
  // `reset` restores the standard layout (it stays in force even when the dialog is cancelled).
  EclipseColumnsFrm(EclipseColumnSet& columns, std::function<void()> reset, QWidget* parent = nullptr);
  // OK: the columns' shown flags from the ticks.
  void accept() override;

 private:
  void CheckFromColumns();

  EclipseColumnSet& columns_;
  std::function<void()> reset_;
  QListWidget* list_ = nullptr;
};

}  // namespace hy
