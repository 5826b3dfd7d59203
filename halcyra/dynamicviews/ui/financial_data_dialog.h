#pragma once
// "Financial Data": price series (or any dated numbers) from a comma-separated file, drawn over the
// graphic ephemeris. The user picks the file, the column of dates, the columns to draw, the range
// of lines and the column that sets the value scale; Import dates and sorts the table. The window
// only hides: its table and choices stay for the rest of the run.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/dynamicviews/csv_import.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace hy {

struct EphemerisFinancialData;

class frmImportCSVfinance : public QDialog {
 public:
  explicit frmImportCSVfinance(QWidget* parent = nullptr);

  // Public members read by the drawing.
  std::shared_ptr<CSVImportClass> csvData;
  int StartLine = 1;
  int LastLine = 1;
  int VerticalScaleColumn = 0;
  bool DisplayVerticalScale = true;
  int DisplayBars = 0;
  double MinValue = 0;
  double MaxValue = 0;
  bool IsUsingColumn(int column) const;
  // True once Import has dated and sorted the table: only then is it drawn.
  bool Imported() const { return imported_; }

  // The overlay as the page draws it: the chosen columns over the imported lines, in date order.
  // False (nothing to draw) before Import.
  bool FinancialOverlay(EphemerisFinancialData& out) const;

  // Opens the file dialog and loads the chosen file; false when nothing was loaded.
  bool Browse();
  bool LoadCsvFile(const std::string& path);
  // "Import": dates and sorts the table; false (message shown) when it cannot.
  bool ImportData();
  void PickDateColumn();
  // A click on the header of table column `column` (0 is "#").
  void HeaderClicked(int column);
  void CancelDialog();
  int ChosenDateColumn() const { return date_column_; }
  // True when the list marks table column `column` as drawn (bold header).
  bool HeaderMarked(int column) const;

  QLabel* DateColumnLabel() const { return date_label_; }
  QLabel* SelectedColumnLabel() const { return selected_label_; }
  QLineEdit* LineStart() const { return line_start_; }
  QLineEdit* LineEnd() const { return line_end_; }
  QComboBox* ScaleBox() const { return scale_; }
  QTreeWidget* ListView() const { return list_; }
  QPushButton* ImportButton() const { return import_; }
  bool DataStepShown() const;
  // The file step, for a first attempt or (with the failure text and buttons) after one.
  void ShowFileStep(bool first_attempt);
  void ShowDataStep();

 protected:
  bool event(QEvent* event) override;

 private:
  friend void ShowFinancialDataDialog(QWidget* parent);
  // Every activation: the date column line and the display list brought up to date; with no
  // table held, the file dialog opens again (a switch away and back included).
  void Activated();
  void ResetDialogState();
  void UpdateDateColumnLabel();
  void RefreshColumnSelection();
  void MarkColumnHeaders();
  void FillList();

  bool picking_date_ = false;
  int date_column_ = 0;
  bool imported_ = false;
  // True while the window's own file dialog (and its messages) are up: the activation that
  // follows them is no switch back by the user.
  bool browsing_ = false;
  // True once the user went to another window; the next activation is a switch back.
  bool left_ = false;
  std::vector<bool> using_column_;  // [column], element 0 unused
  std::string path_;
  QWidget* step2_ = nullptr;
  QWidget* step3_ = nullptr;
  QLabel* instructions_ = nullptr;
  QLabel* file_path_ = nullptr;
  QLabel* loading_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* cancel_file_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QLabel* date_label_ = nullptr;
  QLabel* selected_label_ = nullptr;
  QLineEdit* line_start_ = nullptr;
  QLineEdit* line_end_ = nullptr;
  QCheckBox* display_scale_ = nullptr;
  QComboBox* scale_ = nullptr;
  QPushButton* import_ = nullptr;
};

// The one financial data window of the run (made at first use) and its showing from the
// selection dialog's "Import Financial Data".
frmImportCSVfinance& FinancialDataDialog(QWidget* parent = nullptr);
frmImportCSVfinance* FinancialDataDialogIfMade();
void ShowFinancialDataDialog(QWidget* parent);

// The file chooser of the window (tests replace it); returns "" when cancelled.
using CsvFileChooser = std::function<std::string(QWidget* parent, const std::string& initial)>;
CsvFileChooser& FinancialFileChooser();

}  // namespace hy
