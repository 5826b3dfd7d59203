#include "halcyra/app/ui/first_run_place.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/first_start.h"
#include "platform/atlas/atlas.h"
#include "platform/cp1252.h"

namespace hy {
namespace {

QString PlaceText(const std::string& place, const std::string& country, double latitude, double longitude) {
  QString text = QString::fromStdString(TrimBlanks(place));
  if (!TrimBlanks(country).empty()) text += ", " + QString::fromStdString(TrimBlanks(country));
  return text + "  (" + QString::fromStdString(FormatLatitude(latitude)) + "  " +
         QString::fromStdString(FormatLongitude(longitude)) + ")";
}

}  // namespace

void AskDefaultPlaceOnFirstRun(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName("FirstRunPlace");
  dialog.setWindowTitle("Your Default Place");
  const PlaceRecord& now = DefaultPlace();
  auto* intro = new QLabel(
      "New charts, the chart of the moment and the dynamic selection start from the default place. It was "
      "taken from this computer's time zone:",
      &dialog);
  intro->setWordWrap(true);
  auto* current = new QLabel(PlaceText(now.Place, now.Country, now.Latitude, now.Longitude), &dialog);
  current->setObjectName("CurrentPlace");
  QFont bold = current->font();
  bold.setBold(true);
  current->setFont(bold);
  auto* ask = new QLabel("Keep it, or look up the place you want (you can change it later: Chart > New..., the "
                         "Default Place \"Save...\" button, or Preferences > Edit Settings..., Places, "
                         "\"Set as Default\"):",
                         &dialog);
  ask->setWordWrap(true);
  auto* name = new QLineEdit(&dialog);
  name->setObjectName("PlaceName");
  name->setPlaceholderText("Place name, e.g. Paris");
  auto* look_up = new QPushButton("&Look Up", &dialog);
  look_up->setObjectName("LookUp");
  auto* found = new QListWidget(&dialog);
  found->setObjectName("FoundPlaces");
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* use = buttons->addButton("&Use This Place", QDialogButtonBox::AcceptRole);
  use->setObjectName("UsePlace");
  use->setEnabled(false);
  QPushButton* keep = buttons->addButton("&Keep " + QString::fromStdString(TrimBlanks(now.Place)),
                                         QDialogButtonBox::RejectRole);
  keep->setObjectName("KeepPlace");
  keep->setDefault(true);

  auto* row = new QHBoxLayout;
  row->addWidget(name, 1);
  row->addWidget(look_up);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(intro);
  layout->addWidget(current);
  layout->addWidget(ask);
  layout->addLayout(row);
  layout->addWidget(found, 1);
  layout->addWidget(buttons);
  dialog.resize(480, 360);

  std::vector<atlas::PlaceMatch> matches;
  QObject::connect(look_up, &QPushButton::clicked, &dialog, [&] {
    found->clear();
    matches.clear();
    const std::string text = TrimBlanks(name->text().toStdString());
    const atlas::Atlas& book = atlas::TheAtlas();
    if (text.empty() || !book.IsOpen()) return;
    matches = book.FindAllByName(text);
    if (matches.size() > 50) matches.resize(50);
    for (const auto& m : matches) found->addItem(PlaceText(m.name, m.list_name, m.latitude, m.longitude));
    if (matches.empty()) found->addItem("No place of that name is in the atlas.");
    found->setCurrentRow(matches.empty() ? -1 : 0);
  });
  QObject::connect(name, &QLineEdit::returnPressed, look_up, &QPushButton::click);
  QObject::connect(found, &QListWidget::currentRowChanged, &dialog,
                   [&](int r) { use->setEnabled(r >= 0 && r < static_cast<int>(matches.size())); });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  if (RunAtlasModal(dialog) != QDialog::Accepted) return;
  const int r = found->currentRow();
  if (r < 0 || r >= static_cast<int>(matches.size())) return;
  const atlas::PlaceMatch& m = matches[static_cast<std::size_t>(r)];
  PlaceRecord& place = DefaultPlace();
  place.Place = Utf8Left(m.name, 20);
  place.Country = Utf8Left(m.list_name, 20);
  place.Latitude = static_cast<float>(m.latitude);
  place.Longitude = static_cast<float>(m.longitude);
  place.FirstAtlasCode = static_cast<std::int16_t>(m.first_code);
  place.SecondAtlasCode = static_cast<std::int16_t>(m.second_code);
  place.PlaceZoneSource = kZoneSourceLookUpAgain;
  SaveDefaultPlace();
  UpdateDefaultPlaceZone();
}

}  // namespace hy
