#include "halcyra/entry/ui/place_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/atlas/atlas.h"

namespace hy {

AtlasPickState& AtlasPick() {
  static AtlasPickState state;
  return state;
}

std::function<void(const std::string&)>& AtlasPlacePicker::ChangeStateHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

AtlasPlacePicker::AtlasPlacePicker(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AtlasPlace"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstPlaces"));
  details_ = new QLabel(this);
  details_->setObjectName(QStringLiteral("lblLatLong"));
  select_ = new QPushButton(tr("&Select"), this);
  select_->setObjectName(QStringLiteral("btnOK"));
  select_->setDefault(true);
  cancel_ = new QPushButton(tr("&Cancel"), this);
  cancel_->setObjectName(QStringLiteral("btnCancel"));
  state_ = new QPushButton(tr("Change S&tate..."), this);
  state_->setObjectName(QStringLiteral("btnState"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(select_);
  buttons->addWidget(cancel_);
  buttons->addWidget(state_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(details_);
  layout->addLayout(buttons);

  const int mode = AtlasPick().mode;
  if (mode == kPickCountries) {
    setWindowTitle(tr("Select Country or State"));
    state_->setVisible(false);
  } else if (mode == kPickPlaces) {
    setWindowTitle(tr("Select Place in ") + QString::fromStdString(AtlasPick().country));
  } else if (mode == kPickCountriesForPlace) {
    setWindowTitle(tr("Select Country or State for \"") + QString::fromStdString(AtlasPick().place) + "\"");
    state_->setVisible(false);
  } else {
    setWindowTitle(tr("Places"));
  }

  connect(list_, &QListWidget::currentRowChanged, this, &AtlasPlacePicker::OnHighlight);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnSelect(); });
  connect(select_, &QPushButton::clicked, this, &AtlasPlacePicker::OnSelect);
  connect(cancel_, &QPushButton::clicked, this, &AtlasPlacePicker::reject);
  connect(state_, &QPushButton::clicked, this, &AtlasPlacePicker::OnChangeState);
}

void AtlasPlacePicker::Fill(const AtlasList& list) {
  list_->clear();
  for (const AtlasListEntry& e : list.entries) {
    auto* item = new QListWidgetItem(QString::fromStdString(e.text), list_);
    item->setData(Qt::UserRole, e.index);
  }
  if (list.highlight >= 1 && list.highlight <= list_->count()) {
    list_->setCurrentRow(list.highlight - 1);
    // The highlighted entry is the fifth visible line when it lies further down.
    if (list.highlight > 5) list_->scrollToItem(list_->item(list.highlight - 5), QAbstractItemView::PositionAtTop);
  }
}

void AtlasPlacePicker::OnHighlight(int row) {
  if (row < 0) return;
  const int i = list_->item(row)->data(Qt::UserRole).toInt();
  const atlas::Atlas& a = atlas::TheAtlas();
  const int mode = AtlasPick().mode;
  if (mode == kPickPlaces) {
    atlas::PlaceFields f{};
    if (!a.DataFields(i, f)) return;
    const std::string name = StripLigatures(a.CityAt(i));
    const std::string county = StripLigatures(a.CountyName(f[0] % 1000));
    const std::string first = county.empty() ? name : name + ", " + county;
    details_->setText(QString::fromStdString(first + "\r\n" + FormatLatitude(f[1] / 3600.0) + "  " +
                                             FormatLongitude(f[2] / 3600.0)));
  } else if (mode == kPickCountries || mode == kPickCountriesForPlace) {
    details_->setText(QString::fromStdString(a.CountryAt(i)));
  }
}

void AtlasPlacePicker::OnSelect() {
  AtlasPick().choice.reset();
  QListWidgetItem* item = list_->currentItem();
  if (list_->count() > 0 && item) {
    AtlasPick().choice = item->data(Qt::UserRole).toInt();
    if (AtlasPick().mode == kPickCountries || AtlasPick().mode == kPickCountriesForPlace)
      AtlasPick().country = item->text().toStdString();
  }
  done(QDialog::Accepted);
}

void AtlasPlacePicker::reject() {
  AtlasPick().choice.reset();
  QDialog::reject();
}

void AtlasPlacePicker::OnChangeState() {
  reject();
  if (ChangeStateHandler()) ChangeStateHandler()(AtlasPick().country);
}

}  // namespace hy
