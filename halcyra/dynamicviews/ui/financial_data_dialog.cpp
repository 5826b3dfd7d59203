/*
 * Lets the user bring a table of dated numbers from a CSV file over the graphic ephemeris, in one
 * window with two steps of which one shows at a time. Browse asks for a file and LoadCsvFile reads
 * it, guesses the date column and preselects columns to draw; header clicks then change those
 * choices, and ImportData checks them, sorts the line range by date and works out the value scale.
 * FinancialOverlay hands out the result, and gives nothing until an import has succeeded. Column
 * numbers count from 1 throughout, with 0 meaning "none" for the date and "all drawn columns" for
 * the scale.
 */
#include "halcyra/dynamicviews/ui/financial_data_dialog.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "halcyra/foundation/message_box.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"

namespace hy {

namespace {
// Handed out by reference so that FinancialDataDialog can store the window here and the destroyed
// handler can set it back to null.
frmImportCSVfinance*& Instance() {
  static frmImportCSVfinance* dialog = nullptr;
  return dialog;
}
void Say(const std::string& text) { ShowMessage(text, kMbOk, "Halcyra"); }
}  // namespace

// The returned reference can be assigned to, which replaces the chooser for later calls. A
// cancelled Qt file dialog gives a null QString, which becomes the empty string that Browse takes
// as "nothing chosen".
CsvFileChooser& FinancialFileChooser() {
  static CsvFileChooser chooser = [](QWidget* parent, const std::string& initial) {
    return QFileDialog::getOpenFileName(parent, "Select the CSV file containing your data",
                                        QString::fromStdString(initial), "*.csv (*.csv *.CSV)")
        .trimmed()
        .toStdString();
  };
  return chooser;
}

// Both steps are built once as sibling group boxes in the same layout; ShowFileStep and
// ShowDataStep only hide one and show the other. The reset and the first ShowFileStep come last
// because they use the widgets made above them.
frmImportCSVfinance::frmImportCSVfinance(QWidget* parent) : QDialog(parent) {
  setObjectName("frmImportCSVfinance");
  setWindowTitle("Financial Data");
  auto* outer = new QVBoxLayout(this);
  auto* bars = new QCheckBox("Use the bars view (vertical bar for high/low and horizontal marks for open/close)", this);
  bars->setObjectName("checkboxVerticalBar");
  bars->setEnabled(false);  // every chosen column is drawn as a line with its points
  bars->hide();

  // The file step.
  auto* file_step = new QGroupBox("Select your file", this);
  file_step->setObjectName("frameStep2");
  auto* fl = new QVBoxLayout(file_step);
  fl->addWidget(new QLabel("To import financial data:", file_step));
  fl->addWidget(new QLabel("1. Export your data into a .CSV file with comma separated values", file_step));
  auto* l27 = new QLabel(
      "2. Make sure that your data has headers - that the first line of each column contains the name of the "
      "represented field.",
      file_step);
  l27->setObjectName("Label27");
  l27->setWordWrap(true);
  fl->addWidget(l27);
  fl->addWidget(new QLabel("3. Make sure you have one column containing dates.", file_step));
  // The failure text is fixed here; ShowFileStep decides whether it is seen.
  instructions_ = new QLabel("There was a problem importing your data", file_step);
  instructions_->setObjectName("lblInstructions");
  instructions_->setStyleSheet("color: #a00000;");
  fl->addWidget(instructions_);
  file_path_ = new QLabel(file_step);
  file_path_->setObjectName("lblFilePath");
  file_path_->setWordWrap(true);
  fl->addWidget(file_path_);
  loading_ = new QLabel("-- Loading File --", file_step);
  loading_->setObjectName("lblLoading");
  fl->addWidget(loading_);
  auto* fb = new QHBoxLayout;
  fb->addStretch(1);
  browse_ = new QPushButton("Browse Again", file_step);
  browse_->setObjectName("btnBrowse");
  cancel_file_ = new QPushButton("Cancel", file_step);
  cancel_file_->setObjectName("Cancel");
  fb->addWidget(browse_);
  fb->addWidget(cancel_file_);
  fl->addLayout(fb);
  step2_ = file_step;
  outer->addWidget(file_step);

  // The data step.
  auto* data_step = new QGroupBox("Select the Data to Display", this);
  data_step->setObjectName("frameStep3");
  auto* dl = new QGridLayout(data_step);
  dl->addWidget(new QLabel("Select the Columns to Display by clicking on their Headers", data_step), 0, 0, 1, 4);
  list_ = new QTreeWidget(data_step);
  list_->setObjectName("listviewData");
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->header()->setSectionsClickable(true);
  list_->header()->setStretchLastSection(false);
  list_->setMinimumHeight(200);
  dl->addWidget(list_, 1, 0, 1, 4);
  auto* pick = new QPushButton("Pick the Date Column", data_step);
  pick->setObjectName("PickDate");
  date_label_ = new QLabel("Current Date Column: <None Selected>", data_step);
  date_label_->setObjectName("DateColumnLabel");
  dl->addWidget(pick, 2, 0);
  dl->addWidget(date_label_, 2, 1, 1, 3);
  selected_label_ = new QLabel("Display List: <None Selected>", data_step);
  selected_label_->setObjectName("SelectedColumnLabel");
  selected_label_->setWordWrap(true);
  dl->addWidget(selected_label_, 3, 0, 1, 4);
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel("Get Values From Line #", data_step));
  line_start_ = new QLineEdit("1", data_step);
  line_start_->setObjectName("txtLineStart");
  line_start_->setMaximumWidth(80);
  range->addWidget(line_start_);
  range->addWidget(new QLabel("To Line #", data_step));
  line_end_ = new QLineEdit("2", data_step);
  line_end_->setObjectName("txtLineEnd");
  line_end_->setMaximumWidth(80);
  range->addWidget(line_end_);
  range->addStretch(1);
  dl->addLayout(range, 4, 0, 1, 4);
  display_scale_ = new QCheckBox("Display the Vertical Scale", data_step);
  display_scale_->setObjectName("checkDispVerticalScale");
  display_scale_->setChecked(true);
  dl->addWidget(display_scale_, 5, 0);
  dl->addWidget(new QLabel("Use min/max of:", data_step), 5, 1, Qt::AlignRight);
  scale_ = new QComboBox(data_step);
  scale_->setObjectName("comboFinanceVerticalScale");
  scale_->setMinimumWidth(160);
  dl->addWidget(scale_, 5, 2, 1, 2);
  auto* db = new QHBoxLayout;
  auto* reselect = new QPushButton("Select Different File", data_step);
  reselect->setObjectName("btnReselect");
  db->addWidget(reselect);
  db->addStretch(1);
  import_ = new QPushButton("Import", data_step);
  import_->setObjectName("btnImport");
  import_->setDefault(true);
  auto* cancel_data = new QPushButton("Cancel", data_step);
  cancel_data->setObjectName("cmdCancel");
  db->addWidget(import_);
  db->addWidget(cancel_data);
  dl->addLayout(db, 6, 0, 1, 4);
  step3_ = data_step;
  outer->addWidget(data_step);

  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int section) { HeaderClicked(section); });
  connect(pick, &QPushButton::clicked, this, [this] { PickDateColumn(); });
  connect(display_scale_, &QCheckBox::toggled, this, [this](bool on) { DisplayVerticalScale = on; });
  // The item data holds the table column number, not the position in the box, since undrawn
  // columns are left out of it. An emptied box reports index -1, which must not change the chosen
  // column.
  connect(scale_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) VerticalScaleColumn = scale_->itemData(index).toInt();
  });
  connect(import_, &QPushButton::clicked, this, [this] { ImportData(); });
  connect(cancel_data, &QPushButton::clicked, this, [this] { CancelDialog(); });
  connect(cancel_file_, &QPushButton::clicked, this, [this] { CancelDialog(); });
  // Browse returns false when no file was chosen, so backing out of the chooser from either button
  // closes the window and drops the table. A file that was chosen but could not be read does not
  // end up here.
  auto again = [this] {
    if (!Browse()) CancelDialog();
  };
  connect(browse_, &QPushButton::clicked, this, again);
  connect(reselect, &QPushButton::clicked, this, again);
  ResetDialogState();
  ShowFileStep(true);
}

// The size of using_column_ is tested apart from the table's column count because LoadCsvFile
// replaces the table before it resizes the flags, and leaves them alone when the read fails.
bool frmImportCSVfinance::IsUsingColumn(int column) const {
  return csvData && column >= 1 && column <= csvData->NumColumns() &&
         column < static_cast<int>(using_column_.size()) && using_column_[static_cast<std::size_t>(column)];
}

// isVisibleTo asks whether the step would show if the dialog did, so the answer holds while the
// dialog itself is hidden.
bool frmImportCSVfinance::DataStepShown() const { return step3_->isVisibleTo(this); }

// Forgets the table and the choices made on it. path_ is kept, so the next file dialog starts from
// the last chosen file.
void frmImportCSVfinance::ResetDialogState() {
  csvData.reset();
  imported_ = false;
  StartLine = LastLine = 1;
  VerticalScaleColumn = 0;
  DisplayBars = 0;
  picking_date_ = false;
  date_column_ = 0;
  using_column_.clear();
  list_->clear();
  list_->setColumnCount(0);
  DisplayVerticalScale = true;
  display_scale_->setChecked(true);
}

void frmImportCSVfinance::ShowFileStep(bool first_attempt) {
  step3_->hide();
  step2_->show();
  loading_->hide();
  for (QWidget* w : {static_cast<QWidget*>(cancel_file_), static_cast<QWidget*>(browse_),
                     static_cast<QWidget*>(instructions_)})
    w->setVisible(!first_attempt);
  // resize() cannot go below a widget's minimum size, so the minimum is cleared before the window
  // is made smaller for this step.
  setMinimumSize(0, 0);
  // As tall as the wrapped instructions need at this width, so that no line is cut.
  constexpr int kWidth = 500;
  // Steps and buttons have just been hidden or shown; without this the height below could be
  // measured from the old arrangement.
  layout()->activate();
  // Word-wrapped labels make the height depend on the width. A need of 210 gives a window 230
  // high, a need of 300 one of 300.
  const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth) : sizeHint().height();
  resize(kWidth, std::max(230, needed));
}

void frmImportCSVfinance::ShowDataStep() {
  step2_->hide();
  step3_->show();
  resize(620, 520);
}

// The prompt to pick a column wins over any column name while picking_date_ is set.
void frmImportCSVfinance::UpdateDateColumnLabel() {
  if (picking_date_) date_label_->setText("Select the column containing dates for your data");
  else if (date_column_ != 0)
    date_label_->setText("Current Date Column: \"" +
                         QString::fromStdString(csvData ? csvData->ColumnHeader(date_column_) : std::string()) + "\"");
  else date_label_->setText("Current Date Column: <None Selected>");
}

// Rebuilds the scale box and the display list from the column flags, so it has to run after any
// change to them. The scale choice is looked up again by column number because positions shift:
// with columns 2, 3 and 5 drawn, column 5 sits at index 3. If column 5 is then dropped, findData
// gives -1 and the choice falls back to entry 0, all selected columns.
void frmImportCSVfinance::RefreshColumnSelection() {
  const int kept = VerticalScaleColumn;
  // Clearing and refilling the box would otherwise fire currentIndexChanged, whose handler would
  // overwrite VerticalScaleColumn.
  scale_->blockSignals(true);
  scale_->clear();
  scale_->addItem("All Selected Columns", 0);
  QString text;
  if (csvData) {
    for (int c = 1; c <= csvData->NumColumns(); ++c) {
      if (!IsUsingColumn(c)) continue;
      const QString header = QString::fromStdString(csvData->ColumnHeader(c));
      scale_->addItem(header, c);
      text += (text.isEmpty() ? "Display List: " : ", ") + ("\"" + header + "\"");
    }
  }
  selected_label_->setText(text.isEmpty() ? "Display List: <None Selected>" : text);
  MarkColumnHeaders();
  const int at = scale_->findData(kept);
  scale_->setCurrentIndex(at >= 0 ? at : 0);
  scale_->blockSignals(false);
  // Set by hand because the handler that normally does this was blocked.
  VerticalScaleColumn = scale_->currentData().toInt();
}

// The list has one column more than the table, the "#" at 0, so table column c is list column c.
// The smaller of the two counts is used, as the list may still be filled from another table.
void frmImportCSVfinance::MarkColumnHeaders() {
  QTreeWidgetItem* header = list_->headerItem();
  if (!header || !csvData) return;
  // The list shows at a glance what Import will use: the drawn columns' headers in bold on a
  // light green, the date column's in italics on a light blue; the others stay plain.
  const int columns = std::min(csvData->NumColumns(), list_->columnCount() - 1);
  for (int c = 1; c <= columns; ++c) {
    const bool drawn = IsUsingColumn(c), dates = c == date_column_ && !picking_date_;
    QFont font = list_->font();
    font.setBold(drawn);
    font.setItalic(dates);
    header->setFont(c, font);
    header->setBackground(c, drawn ? QBrush(QColor(0xd8, 0xf0, 0xd0)) : dates ? QBrush(QColor(0xd6, 0xe6, 0xf8)) : QBrush());
    header->setToolTip(c, drawn ? "Drawn over the graphic ephemeris (click to leave it out)"
                         : dates ? "The dates of your data"
                                 : "Not drawn (click to draw it)");
  }
}

// Reads the mark back from the header's font rather than from the flags, so it reports what the
// list really shows.
bool frmImportCSVfinance::HeaderMarked(int column) const {
  const QTreeWidgetItem* header = list_->headerItem();
  return header && column >= 1 && column < list_->columnCount() && header->font(column).bold();
}

// Needs a table in csvData. Rows go in file order with their line number in column 0, which is the
// number the user types in the line range.
void frmImportCSVfinance::FillList() {
  list_->clear();
  const int columns = csvData->NumColumns();
  QStringList headers{"#"};
  for (int c = 1; c <= columns; ++c) headers << QString::fromStdString(csvData->ColumnHeader(c));
  list_->setColumnCount(columns + 1);
  list_->setHeaderLabels(headers);
  // Widths from the header and the first five cells, capped (twips at 15 to a pixel).
  list_->setColumnWidth(0, 500 / 15);
  // For example, 1500 twips become 100 pixels, plus 8 to spare: 108.
  for (int c = 1; c <= columns; ++c) list_->setColumnWidth(c, csvData->ColumnWidthTwips(c, 250) / 15 + 8);
  QList<QTreeWidgetItem*> items;
  for (int r = 1; r <= csvData->NumRows(); ++r) {
    QStringList cells{QString::number(r)};
    for (int c = 1; c <= columns; ++c) cells << QString::fromStdString(csvData->CellString(c, r));
    items << new QTreeWidgetItem(cells);
  }
  list_->addTopLevelItems(items);
}

// The new table is stored even when the read fails, so Activated then finds a table held and does
// not open the chooser again by itself. The list, the date column and the flags are touched only
// after a good read.
bool frmImportCSVfinance::LoadCsvFile(const std::string& path) {
  auto table = std::make_shared<CSVImportClass>();
  std::string message;
  const bool ok = table->ReadFile(path, message);
  csvData = table;
  imported_ = false;
  if (!ok) {
    Say(message);
    return false;
  }
  FillList();
  // A guess is made only while no date column is set; one already set carries over by number to
  // the next file. A header that reads exactly "Date" comes first, the leftmost if there are
  // several.
  if (date_column_ == 0) {
    for (int c = 1; c <= table->NumColumns() && date_column_ == 0; ++c)
      if (table->ColumnHeader(c) == "Date") date_column_ = c;
    if (date_column_ == 0) {
      // Otherwise the first row's cells are tested, and a column is taken only if it is the single
      // one holding a date. The search stops at the second match, since two candidates leave the
      // choice to the user.
      int found = 0, count = 0;
      for (int c = 1; c <= table->NumColumns() && count < 2; ++c)
        if (table->IsDate(c, 1)) {
          found = c;
          ++count;
        }
      if (count == 1) date_column_ = found;
    }
  }
  // Preselects four columns, or fewer in a narrow table. With the dates in column 2 the limit is 6
  // and columns 1, 3, 4 and 5 are drawn; with the dates in column 7 the limit is 5 and columns 1
  // to 4 are drawn.
  const int limit = date_column_ >= 1 && date_column_ <= 5 ? 6 : 5;
  using_column_.assign(static_cast<std::size_t>(table->NumColumns() + 1), false);
  for (int c = 1; c <= table->NumColumns(); ++c) using_column_[static_cast<std::size_t>(c)] = c < limit && c != date_column_;
  UpdateDateColumnLabel();
  RefreshColumnSelection();
  line_end_->setText(QString::number(table->NumRows()));
  return true;
}

// A switch back counts only if the window was left first, and neither half counts while browsing_
// is set. Otherwise closing the file dialog would itself look like a return and open another.
bool frmImportCSVfinance::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate && !browsing_) left_ = true;
  if (e->type() == QEvent::WindowActivate && left_ && !browsing_) {
    left_ = false;
    // After the activation has been handled: the file dialog is modal.
    QTimer::singleShot(0, this, [this] { Activated(); });
  }
  return QDialog::event(e);
}

// The timer calls this later, when the window may have been hidden or a file dialog opened, hence
// the first test.
void frmImportCSVfinance::Activated() {
  if (!isVisible() || browsing_) return;
  UpdateDateColumnLabel();
  RefreshColumnSelection();
  if (csvData) return;
  ShowFileStep(true);
  if (!Browse()) ShowFileStep(false);
}

// Returns whether a file was chosen, not whether it loaded; a failed load has already been shown
// through ShowFileStep(false). On cancel, the path and table stay as they were.
bool frmImportCSVfinance::Browse() {
  // The file dialog and the load's messages take the activation and give it back.
  struct Restore {
    // The initialiser runs left to right: the flag is bound, then exchange saves its old value and
    // sets it to true. The destructor puts the old value back on each way out of Browse.
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{browsing_, std::exchange(browsing_, true)};
  // A chooser that was set to an empty function counts as cancelled.
  const std::string chosen = FinancialFileChooser() ? FinancialFileChooser()(this, path_) : std::string();
  if (chosen.empty()) return false;
  path_ = chosen;
  file_path_->setText(QString::fromStdString(chosen));
  step3_->hide();
  step2_->show();
  loading_->show();
  // Painted at once, because the load below runs without returning to the event loop.
  loading_->repaint();
  const bool ok = LoadCsvFile(chosen);
  if (ok) ShowDataStep();
  else ShowFileStep(false);
  return true;
}

// The same click means two things. While picking, it names the date column, which is also taken
// out of the drawn ones; otherwise it switches a column on or off, and the date column ignores it.
void frmImportCSVfinance::HeaderClicked(int c) {
  if (!csvData || c < 1 || c > csvData->NumColumns()) return;
  if (picking_date_) {
    date_column_ = c;
    using_column_[static_cast<std::size_t>(c)] = false;
    picking_date_ = false;
    // The imported order rests on the old date column, so the overlay stops until the next import.
    // Switching a drawn column leaves the import in force.
    imported_ = false;
    UpdateDateColumnLabel();
  } else if (c != date_column_) {
    using_column_[static_cast<std::size_t>(c)] = !using_column_[static_cast<std::size_t>(c)];
  }
  RefreshColumnSelection();
}

// The old date column is given up at once, so ImportData refuses until a header has been clicked.
void frmImportCSVfinance::PickDateColumn() {
  picking_date_ = true;
  date_column_ = 0;
  UpdateDateColumnLabel();
  MarkColumnHeaders();
}

// With the table gone, the next showing finds none and opens the file dialog again.
void frmImportCSVfinance::CancelDialog() {
  ResetDialogState();
  hide();
}

// Each failed check returns with the window still open so that the user can correct the choice;
// only success hides it.
bool frmImportCSVfinance::ImportData() {
  if (!csvData) return false;
  if (date_column_ == 0 || date_column_ > csvData->NumColumns()) {
    Say("Please Select a Date Column");
    return false;
  }
  bool any = false;
  for (int c = 1; c <= csvData->NumColumns(); ++c) any = any || IsUsingColumn(c);
  if (!any) {
    Say("Please Select at least One Column to Display");
    return false;
  }
  int first = 0, last = 0;
  // A range that is not a number is refused rather than read as line 0.
  if (!CSVImportClass::LineNumberFromText(line_start_->text().trimmed().toStdString(), first) ||
      !CSVImportClass::LineNumberFromText(line_end_->text().trimmed().toStdString(), last)) {
    Say("Please enter the line numbers as whole numbers.");
    return false;
  }
  // Must come before the date reads and the sort below, which are not told the column themselves.
  csvData->SetDateColumn(date_column_);
  // Lines typed as 50 to 10 become 10 to 50, and a table of 30 rows cuts that to 10 to 30. A range
  // wholly past the end, such as 40 to 50, becomes 40 to 30; the search below then tests no line
  // and the import is refused.
  if (last < first) std::swap(first, last);
  first = std::max(first, 1);
  last = std::min(last, csvData->NumRows());
  StartLine = first;
  LastLine = last;
  double jd = 0;
  bool found = false;
  // One readable date in the range is enough to go on; jd itself is not used afterwards.
  for (int r = StartLine; r <= LastLine && !found; ++r) found = csvData->DateToJulian(r, jd);
  if (!found) {
    Say("Could not find valid dates in the date column");
    return false;
  }
  csvData->SortByDate(StartLine, LastLine, false);
  while (!csvData->DateToJulian(LastLine, jd) && LastLine > StartLine) --LastLine;
  MinValue = MaxValue = 0;
  auto range = [&](int c, double& lo, double& hi) { return csvData->GetValueRange(c, lo, hi, StartLine, LastLine); };
  // A single chosen column sets the scale even if it is not the only one drawn. Otherwise the
  // scale spans the drawn columns: ranges 10 to 20 and 5 to 12 give 5 to 20.
  if (VerticalScaleColumn != 0) {
    range(VerticalScaleColumn, MinValue, MaxValue);
  } else {
    // Marks that a first range was taken, so that the starting zeros do not pull the scale to 0.
    // Columns without a range are passed over.
    bool have = false;
    for (int c = 1; c <= csvData->NumColumns(); ++c) {
      double lo = 0, hi = 0;
      if (!IsUsingColumn(c) || !range(c, lo, hi)) continue;
      MinValue = have ? std::min(MinValue, lo) : lo;
      MaxValue = have ? std::max(MaxValue, hi) : hi;
      have = true;
    }
  }
  imported_ = true;
  hide();
  return true;
}

// Builds the overlay afresh from the current column flags on each call, walking positions in date
// order. When it returns false, out is untouched.
bool frmImportCSVfinance::FinancialOverlay(EphemerisFinancialData& out) const {
  if (!csvData || !imported_) return false;
  out = EphemerisFinancialData{};
  out.MinValue = MinValue;
  out.MaxValue = MaxValue;
  out.DisplayVerticalScale = DisplayVerticalScale;
  for (int c = 1; c <= csvData->NumColumns(); ++c) {
    if (!IsUsingColumn(c)) continue;
    EphemerisFinancialColumn column;
    for (int position = StartLine; position <= LastLine; ++position) {
      const double date = csvData->OrderedDate(position);
      if (date >= CSVImportClass::kNoDate) continue;
      double value = 0;
      column.Dates.push_back(date);
      // A cell without a number still gets an entry, so Dates and Values stay the same length and
      // a gap differs from a real 0.
      column.Values.push_back(csvData->OrderedDouble(c, position, value) ? value
                                                                          : std::numeric_limits<double>::quiet_NaN());
    }
    out.Columns.push_back(std::move(column));
  }
  return true;
}

// The parent matters only on the call that creates the window. The window may be destroyed by its
// parent or by the registered release; the destroyed handler clears the pointer either way, so a
// later release deletes null, which does nothing.
frmImportCSVfinance& FinancialDataDialog(QWidget* parent) {
  if (!Instance()) {
    Instance() = new frmImportCSVfinance(parent);
    ReleaseWithRun([] { delete Instance(); });
    QObject::connect(Instance(), &QObject::destroyed, [] { Instance() = nullptr; });
  }
  return *Instance();
}
frmImportCSVfinance* FinancialDataDialogIfMade() { return Instance(); }

void ShowFinancialDataDialog(QWidget* parent) {
  frmImportCSVfinance& d = FinancialDataDialog(parent);
  // This showing is the activation: the one it raises is not taken for a switch back.
  d.left_ = false;
  // Has to precede Activated, which returns at once for a window that is not visible.
  d.show();
  d.raise();
  d.activateWindow();
  // Called directly so that the file dialog opens on this showing when no table is held.
  d.Activated();
}

}  // namespace hy
