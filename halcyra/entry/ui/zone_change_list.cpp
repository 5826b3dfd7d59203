#include "halcyra/entry/ui/zone_change_list.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hy {

ZoneChangeList::ZoneChangeList(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AtlasZones"));
  setWindowTitle(tr("Time Zone Table"));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("lstZones"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setHeaderLabels({tr("Date"), tr("Time"), tr("Zone")});
  list_->header()->setSectionResizeMode(QHeaderView::Interactive);
  list_->header()->setStretchLastSection(true);
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  resize(420, 360);
}

void ZoneChangeList::AddChange(const std::string& date, const std::string& time, const std::string& zone) {
  auto* item = new QTreeWidgetItem(list_);
  item->setText(0, QString::fromStdString(date));
  item->setText(1, QString::fromStdString(time));
  item->setText(2, QString::fromStdString(zone));
}

void ZoneChangeList::FitColumns() {
  for (int c = 0; c < 2; ++c) {
    list_->resizeColumnToContents(c);
    list_->setColumnWidth(c, list_->columnWidth(c) + 16);
  }
}

}  // namespace hy
