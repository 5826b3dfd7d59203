#pragma once
// The page-layout editor's dialogs: Insert Object (the grouped object types with a shape preview),
// Select Page Size (screen sizes, the printer page or a size of the user's), and the column
// selection of a flexible list.
#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QScrollBar;
class QPrinter;
class QLineEdit;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace hy {

class PageForm;
class PageFormat;

class InsertObjectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit InsertObjectDialog(PageForm* form);
  // Highlights the type with this class id; false when the list has none.
  bool HighlightType(int class_id);
  // Inserts the highlighted type (nothing on a group header).
  void Insert();

 private:
  void EntryClicked();
  PageForm* form_;
  QListWidget* objects_ = nullptr;
  QLabel* preview_ = nullptr;
  QLabel* description_ = nullptr;
};

// The printer whose printable page "Printer" takes: the system's default printer, or a PDF
// printer when the machine has none. "Printer Setup..." changes it.
QPrinter& PageSetupPrinter();

class PageSizeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PageSizeDialog(PageForm* form);
  ~PageSizeDialog() override;
  void ChooseOption(int index);
  void SetUserSize(int width, int height);
  void Ok();
  int ChosenOption() const { return option_; }
  // "Printer Setup...": the printer's page setup; a confirmed choice is the printer page's size.
  void PrinterSetup();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeBox(int box);
  void TakePrinterPage();
  PageForm* form_;
  std::shared_ptr<PageFormat> working_;
  std::array<QRadioButton*, 13> options_{};
  std::array<QLineEdit*, 2> pixels_{};
  QPushButton* printer_ = nullptr;
  int option_ = -1;
};

class ColumnSelectionDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ColumnSelectionDialog(PageForm* form);
  void MoveHighlighted(bool to_chosen);
  // Moves the highlighted chosen column to `place` (0-based), as the scroll bar does.
  void MoveChosenTo(int place);
  void Ok();

 private:
  void UpdateOrderBar();
  void RemoveFromSort(int id);
  void AddToSort(int id);
  PageForm* form_;
  bool points_ = true;
  QListWidget* chosen_ = nullptr;
  QListWidget* unselected_ = nullptr;
  QComboBox* sort_ = nullptr;
  QLabel* sort_label_ = nullptr;
  QScrollBar* order_ = nullptr;
};

}  // namespace hy
