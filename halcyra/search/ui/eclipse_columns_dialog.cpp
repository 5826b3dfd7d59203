/*
 * Lets the user tick which columns of an EclipseColumnSet are shown. List item i - 1 stands for
 * column i: the constructor adds the items in that order, CheckFromColumns copies the shown flags
 * into the ticks, and accept copies the ticks back. Until OK the ticks live in the list alone, so
 * cancelling writes none of them to the columns.
 */
#include "halcyra/search/ui/eclipse_columns_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "halcyra/search/eclipse_columns.h"

namespace hy {

EclipseColumnsFrm::EclipseColumnsFrm(EclipseColumnSet& columns, std::function<void()> reset, QWidget* parent)
    : QDialog(parent), columns_(columns), reset_(std::move(reset)) {
  setObjectName("EclipseColumnsFrm");
  setWindowTitle("Choose Eclipse Columns");
  list_ = new QListWidget(this);
  list_->setObjectName("lstColumns");
  for (int i = 1; i <= columns_.Count(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(columns_.Column(i)->LongDescription()), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  }
  CheckFromColumns();
  if (list_->count() > 0) list_->setCurrentRow(0);
  list_->setMinimumWidth(list_->sizeHintForColumn(0) + 48);
  list_->setMinimumHeight(list_->sizeHintForRow(0) * list_->count() + 2 * list_->frameWidth() + 4);

  auto* reset_all = new QPushButton("Reset Column Widths", this);
  reset_all->setObjectName("ResetAll");
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(reset_all);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &EclipseColumnsFrm::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The reset acts at once, without waiting for OK. The ticks are then read again from the
  // columns, which drops ticks the user had changed but not yet confirmed.
  connect(reset_all, &QPushButton::clicked, this, [this] {
    if (reset_) reset_();
    CheckFromColumns();
  });
}

void EclipseColumnsFrm::CheckFromColumns() {
  for (int i = 1; i <= columns_.Count() && i <= list_->count(); ++i)
    list_->item(i - 1)->setCheckState(columns_.Column(i)->Show() ? Qt::Checked : Qt::Unchecked);
}

void EclipseColumnsFrm::accept() {
  for (int i = 1; i <= columns_.Count() && i <= list_->count(); ++i)
    columns_.Column(i)->SetShow(list_->item(i - 1)->checkState() == Qt::Checked);
  // The flags are written before the base call closes the dialog, so a caller that sees it
  // accepted finds the new choice in the columns.
  QDialog::accept();
}

}  // namespace hy
