#include "halcyra/entry/ui/zone_change_list.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace hy {

ZoneChangeList::ZoneChangeList(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AtlasZones"));
  setWindowTitle(tr("Time Zone Table"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstZones"));
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  resize(420, 360);
}

}  // namespace hy
