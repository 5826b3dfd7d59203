/*
 * Lets the user tick and order the columns of a chart list, and turns the ticked lines back into a
 * layout. Each line carries its column type as item data, while its width sits in widths_ at the
 * same row, so whatever reorders the lines must reorder widths_ too. The buttons work on the
 * selected line, and UpdateButtons brings their enabled state up to date after a change of
 * selection, tick or position. ChooseListColumns wraps it all in one modal call.
 */
#include "halcyra/chartfiles/ui/column_chooser_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/entry/ui/atlas_modal.h"

namespace hy {

ColumnChooserDialog::ColumnChooserDialog(const ListColumnLayout& layout, const std::vector<ColumnTypeRule>& rules,
                                         QWidget* parent)
    : QDialog(parent), rules_(rules) {
  setObjectName("frmColumns");
  setWindowTitle("Choose Columns");
  // Rules are looked up by column type, so there must be one for every type from 0 to
  // kChartColumnCount - 1. A shorter list is filled up with default rules, a longer one is cut.
  rules_.resize(kChartColumnCount);
  auto* main = new QHBoxLayout(this);
  lstColumns_ = new QListWidget(this);
  lstColumns_->setObjectName("lstColumns");
  main->addWidget(lstColumns_, 1);
  auto* side = new QVBoxLayout;
  auto button = [&](const char* name, const char* text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    side->addWidget(b);
    return b;
  };
  btnUp_ = button("btnUp", "Move &Up");
  btnDown_ = button("btnDown", "Move &Down");
  btnShow_ = button("btnShow", "&Show");
  btnHide_ = button("btnHide", "&Hide");
  side->addStretch();
  auto* ok = button("btnOK", "&OK");
  auto* cancel = button("btnCancel", "&Cancel");
  main->addLayout(side);

  // Appends the line and its width together, which keeps the two in step from the start.
  auto add_line = [this](int type, bool checked, int width) {
    auto* item = new QListWidgetItem(QString::fromStdString(ChartColumnHeader(type)), lstColumns_);
    item->setData(Qt::UserRole, type);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    widths_.push_back(width);
  };
  // The layout's columns come first, ticked and in their present order; the remaining types follow
  // unticked, by type number.
  for (const ListColumn& c : layout.Items) add_line(c.Type, true, c.Width);
  for (int type = 0; type < kChartColumnCount; ++type) {
    // This keeps a type out of the unticked lines only: one that is already in the layout has been
    // listed above.
    if (rules_[static_cast<std::size_t>(type)].NotOffered) continue;
    bool shown = false;
    for (const ListColumn& c : layout.Items) shown = shown || c.Type == type;
    if (!shown) add_line(type, false, 0);
  }
  // The buttons act on the selected line. The list makes its first line the current one when it
  // gets the focus, without selecting it: that is no choice of the user's.
  connect(lstColumns_, &QListWidget::itemSelectionChanged, this, &ColumnChooserDialog::UpdateButtons);
  // Catches ticks made directly in the list, so that Show and Hide follow them as well.
  connect(lstColumns_, &QListWidget::itemChanged, this, &ColumnChooserDialog::UpdateButtons);
  connect(btnUp_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(btnDown_, &QPushButton::clicked, this, [this] { MoveSelected(1); });
  connect(btnShow_, &QPushButton::clicked, this, [this] { SetSelectedShown(true); });
  connect(btnHide_, &QPushButton::clicked, this, [this] { SetSelectedShown(false); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  UpdateButtons();
  // The window opens with no line chosen.
  ok->setDefault(true);
  ok->setFocus();
  resize(380, 460);
}

bool ColumnChooserDialog::Fixed(int row) const {
  // Rows outside the list count as fixed, which spares UpdateButtons its own tests for the ends:
  // with 5 lines and row 4 selected, Fixed(5) is true and Move Down is disabled.
  if (row < 0 || row >= lstColumns_->count()) return true;
  const int type = lstColumns_->item(row)->data(Qt::UserRole).toInt();
  return rules_[static_cast<std::size_t>(type)].FixedPosition;
}

int ColumnChooserDialog::SelectedRow() const {
  const QList<QListWidgetItem*> selected = lstColumns_->selectedItems();
  return selected.isEmpty() ? -1 : lstColumns_->row(selected.first());
}

void ColumnChooserDialog::UpdateButtons() {
  const int row = SelectedRow();
  const bool none = row < 0;
  btnUp_->setEnabled(!none && !Fixed(row) && !Fixed(row - 1));
  btnDown_->setEnabled(!none && !Fixed(row) && !Fixed(row + 1));
  const bool checked = !none && lstColumns_->item(row)->checkState() == Qt::Checked;
  btnShow_->setEnabled(!none && !checked);
  btnHide_->setEnabled(!none && checked);
}

void ColumnChooserDialog::MoveSelected(int step) {
  const int row = SelectedRow();
  const int other = row + step;
  if (row < 0 || other < 0 || other >= lstColumns_->count() || Fixed(row) || Fixed(other)) return;
  // Taking the item out changes the selection while the lines and widths_ are out of step. The
  // list's signals are held back until both agree, hence the direct call of UpdateButtons at the
  // end.
  const QSignalBlocker block(lstColumns_);
  QListWidgetItem* item = lstColumns_->takeItem(row);
  lstColumns_->insertItem(other, item);
  std::swap(widths_[static_cast<std::size_t>(row)], widths_[static_cast<std::size_t>(other)]);
  lstColumns_->setCurrentRow(other);
  UpdateButtons();
}

void ColumnChooserDialog::SetSelectedShown(bool shown) {
  if (const int row = SelectedRow(); row >= 0)
    lstColumns_->item(row)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
  UpdateButtons();
}

ListColumnLayout ColumnChooserDialog::Result() const {
  ListColumnLayout layout;
  for (int row = 0; row < lstColumns_->count(); ++row) {
    const QListWidgetItem* item = lstColumns_->item(row);
    if (item->checkState() != Qt::Checked) continue;
    ListColumn c;
    c.Type = item->data(Qt::UserRole).toInt();
    c.Width = widths_[static_cast<std::size_t>(row)];
    // Lines that were not in the layout carry width 0 and get their type's default here, as does
    // any width below 5; a width of 5 is kept.
    if (c.Width < 5) c.Width = ChartColumnDefaultWidth(c.Type);
    layout.Items.push_back(c);
  }
  return layout;
}

bool ChooseListColumns(QWidget* parent, ListColumnLayout& layout, const std::vector<ColumnTypeRule>& rules) {
  ColumnChooserDialog dialog(layout, rules, parent);
  RunAtlasModal(dialog);
  // The caller's layout stays untouched unless the dialog was accepted.
  if (dialog.result() != QDialog::Accepted) return false;
  layout = dialog.Result();
  return true;
}

}  // namespace hy
