/*
 * Lets the user pick and order the event list's columns through a checkable list in which each row
 * carries its column type and width as item data. The constructor reads the program-wide layout
 * once to fill the rows. Moving, showing and hiding then change only the rows, so Cancel has
 * nothing to undo. OK rebuilds the layout from the checked rows from top to bottom and stores it
 * before the dialog closes, so the caller can read the new table as soon as exec() returns.
 */
#include "halcyra/dynamic/ui/dynamic_columns_dialog.h"

#include <QGridLayout>
#include <algorithm>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace hy {

namespace {
constexpr int kTypeRole = Qt::UserRole;
constexpr int kWidthRole = Qt::UserRole + 1;

// Indexed directly by column type, 0 to 23, so the order here must follow the type numbers.
const char* const kColumnNames[24] = {
    "Point 1",   "House 1",         "Point 1 (House)", "Aspect", "Point 2",    "House 2",
    "Point 2 (House)", "E/X/L",     "Type 1",          "Type 2", "Type1-Type2", "Date",
    "Time (hh:mm:ss)", "Time (hh:mm)", "Zone",          "Age Yrs", "Pos 1",     "D/R 1",
    "Pos1 D/R",  "Pos 2",           "D/R 2",           "Pos2 D/R", "Dyn. Rad. Chart", "Alt. Rad. Posns Chart"};

// Constructing the item with the list as parent appends it, so the order of calls is the row
// order.
QListWidgetItem* Entry(QListWidget* list, int type, int width, bool shown) {
  auto* item = new QListWidgetItem(kColumnNames[type], list);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
  item->setData(kTypeRole, type);
  item->setData(kWidthRole, width);
  return item;
}
}  // namespace

DynamicColumnsDialog::DynamicColumnsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmDynColumns");
  setWindowTitle("Choose Columns");
  auto* grid = new QGridLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("lstColumns");
  list_->setMinimumSize(190, 290);
  grid->addWidget(list_, 0, 0, 6, 1);
  auto button = [this](const char* text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    return b;
  };
  up_ = button("Move &Up", "btnUp");
  down_ = button("Move &Down", "btnDown");
  show_ = button("&Show", "btnShow");
  hide_ = button("&Hide", "btnHide");
  ok_ = button("&OK", "btnOK");
  cancel_ = button("&Cancel", "btnCancel");
  grid->addWidget(up_, 0, 1);
  grid->addWidget(down_, 1, 1);
  grid->addWidget(show_, 2, 1);
  grid->addWidget(hide_, 3, 1);
  grid->setRowStretch(4, 1);
  grid->addWidget(cancel_, 6, 0, Qt::AlignLeft);
  grid->addWidget(ok_, 6, 1);
  ok_->setDefault(true);

  // The shown columns in their order with their own widths, then every other type in type order.
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  // Also guards against duplicates: a type listed twice in the layout gets one row, at its first
  // place.
  bool shown[24] = {};
  for (int i = 1; i <= std::clamp(layout.NumCols, 0, 24); ++i) {
    const DynamicColumn& col = layout.Cols[static_cast<std::size_t>(i)];
    if (col.Type < 0 || col.Type > 23 || shown[col.Type]) continue;
    // The table holds left borders, not widths: with borders at 4 and 64 the column is 60 wide. A
    // next border below 1 counts as unset and gives the type's default width.
    const int next = layout.Cols[static_cast<std::size_t>(i + 1)].Left;
    const int width = next < 1 ? DynamicColumnDefaultWidth(col.Type) : next - col.Left;
    Entry(list_, col.Type, width, true);
    shown[col.Type] = true;
  }
  // A hidden column's width is not in the table, so it starts again from the default.
  for (int type = 0; type < 24; ++type)
    if (!shown[type]) Entry(list_, type, DynamicColumnDefaultWidth(type), false);
  list_->setCurrentRow(0);

  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(list_, &QListWidget::itemChanged, this, [this] { UpdateButtons(); });
  connect(up_, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { MoveCurrent(1); });
  connect(show_, &QPushButton::clicked, this, [this] {
    if (QListWidgetItem* item = list_->currentItem()) item->setCheckState(Qt::Checked);
  });
  connect(hide_, &QPushButton::clicked, this, [this] {
    if (QListWidgetItem* item = list_->currentItem()) item->setCheckState(Qt::Unchecked);
  });
  connect(ok_, &QPushButton::clicked, this, [this] {
    ApplyChoice();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // The first row was made current before the signals were connected, so the buttons need this
  // first update.
  UpdateButtons();
}

void DynamicColumnsDialog::UpdateButtons() {
  const int row = list_->currentRow();
  up_->setEnabled(row > 0);
  down_->setEnabled(row >= 0 && row < list_->count() - 1);
  QListWidgetItem* item = list_->currentItem();
  show_->setEnabled(item && item->checkState() != Qt::Checked);
  hide_->setEnabled(item && item->checkState() == Qt::Checked);
}

// Does nothing when no row is current or the move would leave the list. Taking the item out shifts
// the current row, so it is set again to let repeated clicks move the same entry.
void DynamicColumnsDialog::MoveCurrent(int step) {
  const int row = list_->currentRow();
  const int to = row + step;
  if (row < 0 || to < 0 || to >= list_->count()) return;
  // The entry moves whole (name, type, check and width), so each column keeps its own width.
  QListWidgetItem* item = list_->takeItem(row);
  list_->insertItem(to, item);
  list_->setCurrentRow(to);
  UpdateButtons();
}

void DynamicColumnsDialog::ApplyChoice() {
  DynamicColumnLayoutRecord layout = DynamicColumnLayout();
  int count = 0;
  // Indexed from 1 like the layout's columns.
  int widths[26] = {};
  for (int row = 0; row < list_->count() && count < 24; ++row) {
    const QListWidgetItem* item = list_->item(row);
    if (item->checkState() != Qt::Checked) continue;
    ++count;
    const int type = item->data(kTypeRole).toInt();
    int width = item->data(kWidthRole).toInt();
    if (width < 5) width = DynamicColumnDefaultWidth(type);  // a collapsed column comes back readable
    layout.Cols[static_cast<std::size_t>(count)].Type = type;
    layout.Cols[static_cast<std::size_t>(count)].Align = 0;
    widths[count] = width;
  }
  layout.NumCols = count;
  layout.Cols[1].Left = 4;
  // Runs one past the last column, because that extra border is the last column's right edge and
  // gives its width next time. Widths 60 and 40 give borders 4, 64 and 104. With nothing checked
  // only the first border is set, at 4.
  for (int k = 2; k <= count + 1; ++k)
    layout.Cols[static_cast<std::size_t>(k)].Left = layout.Cols[static_cast<std::size_t>(k - 1)].Left + widths[k - 1];
  DynamicColumnLayout() = layout;
}

}  // namespace hy
