/*
 * Asks for a point and a distance, then has the atlas lookup dialog list the places around it. The
 * constructor fills the fields, and each field is checked and rewritten in standard form when it
 * is left. Start Search parses both coordinates again from the field text, so the text is the only
 * copy of them the dialog holds. The radius alone outlives the dialog, through KeptSearchRadius,
 * which holds degrees while the field shows minutes.
 */
#include "halcyra/entry/ui/atlas_radius_search.h"

#include "platform/ui/entry_keys.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "halcyra/entry/radius_search.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/ui/window_services.h"

namespace hy {

AtlasRadiusSearch::AtlasRadiusSearch(AtlasLookupDialog* lookup, const QString& latitude, const QString& longitude)
    : QDialog(lookup), lookup_(lookup) {
  setObjectName(QStringLiteral("SearchLL"));
  setWindowTitle(tr("Radius Search"));
  auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto edit = [this](const char* name, const QString& text) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(QString::fromLatin1(name));
    // Routes the field's focus events to eventFilter, which selects the whole text so that typing
    // replaces it.
    e->installEventFilter(this);
    return e;
  };
  QLabel* around = label("Label1", tr("Search around:-"));
  QLabel* lat_label = label("Label2", tr("L&atitude:"));
  latitude_ = edit("LatD", latitude.trimmed());
  QLabel* lon_label = label("Label3", tr("L&ongitude:"));
  longitude_ = edit("LonD", longitude.trimmed());
  QLabel* distance_label = label("Label4", tr("&Distance:"));
  distance_ = edit("Distance", QStringLiteral("5"));
  // Leaving a field, and Enter in it, checks it once.
  FieldLeave::Watch(distance_, [this](QWidget*) { LeaveDistance(); });
  FieldLeave::Watch(latitude_, [this](QWidget*) { LeaveLatitude(); });
  FieldLeave::Watch(longitude_, [this](QWidget*) { LeaveLongitude(); });
  auto* start = new QPushButton(tr("&Start Search"), this);
  start->setObjectName(QStringLiteral("btnOK"));
  start->setDefault(true);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  QLabel* minutes = label("Label5", tr("Minutes"));
  // The buddy makes a label's mnemonic work: Alt+A in "L&atitude:" moves the focus to the latitude
  // field.
  lat_label->setBuddy(latitude_);
  lon_label->setBuddy(longitude_);
  distance_label->setBuddy(distance_);

  auto* grid = new QGridLayout(this);
  grid->addWidget(around, 0, 0, 1, 3);
  grid->addWidget(lat_label, 1, 0);
  grid->addWidget(latitude_, 1, 1);
  grid->addWidget(lon_label, 2, 0);
  grid->addWidget(longitude_, 2, 1);
  grid->addWidget(distance_label, 3, 0);
  grid->addWidget(distance_, 3, 1);
  grid->addWidget(minutes, 3, 2);
  grid->addWidget(start, 4, 0);
  grid->addWidget(cancel, 4, 1);

  // A radius kept from an earlier search replaces the initial "5"; zero means none is kept. Seven
  // significant digits hide the float rounding: 5 / 60 is kept as about 0.08333334 and shows as
  // "5" again.
  if (KeptSearchRadius() > 0)
    distance_->setText(QString::number(static_cast<double>(KeptSearchRadius()) * 60.0, 'g', 7));
  connect(start, &QPushButton::clicked, this, [this] { StartSearch(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool AtlasRadiusSearch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto* e = qobject_cast<QLineEdit*>(watched)) SelectAllText(e);
  }
  return QDialog::eventFilter(watched, event);
}

void AtlasRadiusSearch::LeaveDistance() {
  distance_->setText(QString::fromStdString(ClampRadiusText(distance_->text().toStdString())));
}

bool AtlasRadiusSearch::LeaveLatitude() {
  double value = 0;
  bool failed = false;
  ParseLatitude(latitude_->text().toStdString(), value, failed);
  // Text that cannot be read stays as typed and gets the focus back; only a readable value is
  // rewritten.
  if (failed) {
    latitude_->setFocus();
    return false;
  }
  latitude_->setText(QString::fromStdString(FormatLatitude(value)));
  return true;
}

bool AtlasRadiusSearch::LeaveLongitude() {
  double value = 0;
  bool failed = false;
  ParseLongitude(longitude_->text().toStdString(), value, failed);
  if (failed) {
    longitude_->setFocus();
    return false;
  }
  longitude_->setText(QString::fromStdString(FormatLongitude(value)));
  return true;
}

bool AtlasRadiusSearch::StartSearch() {
  double latitude = 0, longitude = 0;
  bool lat_failed = false, lon_failed = false;
  ParseLatitude(latitude_->text().toStdString(), latitude, lat_failed);
  // Latitude is checked before longitude, and a failure in either returns before the radius is
  // stored or the window hidden, so the user can correct the field and start again.
  if (lat_failed) {
    latitude_->setFocus();
    return false;
  }
  ParseLongitude(longitude_->text().toStdString(), longitude, lon_failed);
  if (lon_failed) {
    longitude_->setFocus();
    return false;
  }
  // Clamps the field text first, because the next line reads the radius back from it. 30 minutes
  // becomes 0.5 degrees.
  LeaveDistance();
  KeptSearchRadius() = static_cast<float>(LeadingNumber(distance_->text().toStdString()) / 60.0);
  hide();
  bool found = false;
  if (lookup_) lookup_->ShowPlaceList(1, "", "", KeptSearchRadius(), latitude, longitude, found);
  // Accepted means that the search was started; the value of found does not affect it.
  done(QDialog::Accepted);
  return true;
}

}  // namespace hy
