/*
 * Lets the user browse, delete and add places in the personal atlas, working directly on the table
 * PersonalAtlasTable returns. The list window keeps a table index in each row, so it rebuilds its
 * rows after each change to the table. The add window fills one entry step by step as fields are
 * left, and one of three zone modes decides where its time zone comes from. Both windows copy the
 * table before a change, write the file, and put the copy back if the write fails.
 */
#include "halcyra/entry/ui/atlas_personal_dialog.h"

#include "platform/ui/entry_keys.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "platform/atlas/atlas.h"
#include "platform/cp1252.h"

namespace hy {

namespace {

// The time of day becomes a fraction of the day before conversion: day 5 at 18:00:00 is passed as
// 5.75.
double NowJulianDay() {
  const DateTimeRecord now = GetNowDateTime();
  return datecalc::JulianDayEx(now.Day + (now.Hour + (now.Minute + now.Second / 60.0) / 60.0) / 24.0, now.Month,
                               now.Year, false);
}

// Looks the zone up for the present moment through the place's two atlas codes, so the answer can
// differ from one call to the next as the date moves on.
ZoneRecord ZoneNow(const PlaceRecord& p, const ZoneRecord& fallback) {
  return GetZoneAtDate(NowJulianDay(), p.FirstAtlasCode, p.SecondAtlasCode, QDate::currentDate().year() + 1, fallback,
                       p.Longitude);
}

}  // namespace

PersonalAtlasDialog::PersonalAtlasDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPersonal"));
  setWindowTitle(tr("Personal Atlas Locations"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstPlaces"));
  details_ = new QLabel(this);
  details_->setObjectName(QStringLiteral("lblLatLong"));
  auto* add = new QPushButton(tr("&Add New"), this);
  add->setObjectName(QStringLiteral("btnAdd"));
  delete_ = new QPushButton(tr("&Delete"), this);
  delete_->setObjectName(QStringLiteral("btnDel"));
  auto* close = new QPushButton(tr("&Close"), this);
  close->setObjectName(QStringLiteral("btnClose"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(delete_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(details_);
  layout->addLayout(buttons);
  connect(list_, &QListWidget::currentRowChanged, this, &PersonalAtlasDialog::OnHighlight);
  connect(add, &QPushButton::clicked, this, &PersonalAtlasDialog::AddNew);
  connect(delete_, &QPushButton::clicked, this, &PersonalAtlasDialog::DeleteHighlighted);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  Reload();
}

// Rebuilds the rows from the table, and must run after entries are added or removed because the
// stored indexes would otherwise point at the wrong entries. The highlight goes back to the first
// row.
void PersonalAtlasDialog::Reload() {
  list_->clear();
  const auto& table = PersonalAtlasTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    auto* item = new QListWidgetItem(
        QString::fromStdString(TrimBlanks(table[i].place.Place) + ", " + TrimBlanks(table[i].place.Country)), list_);
    // The row carries its table index, which the highlight, add and delete steps read back to find
    // the entry.
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  // Selecting the first row fires currentRowChanged, so OnHighlight fills in the details label.
  if (list_->count() > 0) list_->setCurrentRow(0);
  // The details are the highlighted entry's: with no entry left there are none.
  else details_->clear();
  delete_->setEnabled(list_->currentRow() >= 0);
}

// Runs with row -1 when nothing is highlighted; then only the Delete button changes and the label
// keeps its text, which is why Reload clears it for an empty list.
void PersonalAtlasDialog::OnHighlight(int row) {
  delete_->setEnabled(row >= 0);
  auto& table = PersonalAtlasTable();
  if (row < 0 || row >= static_cast<int>(table.size())) return;
  PersonalAtlasEntry& e = table[static_cast<std::size_t>(list_->item(row)->data(Qt::UserRole).toInt())];
  // The entry is a reference, so the refreshed zone goes into the shared table as well as the
  // label. A fixed zone was chosen by the user and is left as it is.
  if (!e.fixed_zone) e.place.Zone = ZoneNow(e.place, e.place.Zone);
  details_->setText(QString::fromStdString(FormatLatitude(e.place.Latitude) + ", " +
                                           FormatLongitude(e.place.Longitude) + ", " + ZoneText(e.place.Zone)));
}

QString PersonalAtlasDialog::Details() const { return details_->text(); }

void PersonalAtlasDialog::AddNew() {
  const int row = list_->currentRow();
  // With nothing highlighted the new place starts from the default place.
  PlaceRecord start = DefaultPlace();
  // The place is copied out of the table, so changes made in the add window do not touch the
  // highlighted entry.
  if (row >= 0) start = PersonalAtlasTable()[static_cast<std::size_t>(list_->item(row)->data(Qt::UserRole).toInt())].place;
  PersonalPlaceAddDialog add(start, this);
  // The result is not needed: the add window puts its entry into the table itself, and the reload
  // that follows suits a cancel too.
  RunAtlasModal(add);
  Reload();
}

void PersonalAtlasDialog::DeleteHighlighted() {
  const int row = list_->currentRow();
  if (row < 0) return;
  // A deletion the file does not take is not kept: the table stays as the file has it.
  const std::vector<PersonalAtlasEntry> before = PersonalAtlasTable();
  DeletePersonalAtlasEntry(list_->item(row)->data(Qt::UserRole).toInt());
  if (!WritePersonalAtlas()) PersonalAtlasTable() = before;
  Reload();
}

PersonalPlaceAddDialog::PersonalPlaceAddDialog(const PlaceRecord& start, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPlaceAdd"));
  setWindowTitle(tr("Add Personal Atlas Location"));
  entry_.place = start;
  entry_.place.PlaceZoneSource = kZoneSourceAtlas;
  // Makes a trimmed edit field owned by this window. The object name matters because other code
  // finds fields by it, and the event filter selects the text on focus.
  auto edit = [this](const char* name, const std::string& text) {
    auto* e = new QLineEdit(QString::fromStdString(TrimBlanks(text)), this);
    e->setObjectName(QString::fromLatin1(name));
    e->installEventFilter(this);
    return e;
  };
  place_ = edit("Placename", start.Place);
  country_ = edit("Country", start.Country);
  latitude_ = edit("Latitude", FormatLatitude(start.Latitude));
  longitude_ = edit("Longitude", FormatLongitude(start.Longitude));
  place_tz_ = edit("PlacenameTZ", "");
  zone_ = edit("TimezoneEntry", "UT +0:00");
  // Leaving a field, and Enter in it, runs its step once.
  for (QLineEdit* field : {place_, country_, latitude_, longitude_, place_tz_, zone_})
    FieldLeave::Watch(field, [this, field](QWidget* to) { FieldLeft(field, to); });
  zone_button_ = new QPushButton(tr("&Zone..."), this);
  zone_button_->setObjectName(QStringLiteral("btnZone"));
  const QString captions[3] = {tr("Same as nearest location in atlas"), tr("Same as this specified place, country"),
                               tr("Fixed timezone")};
  auto* location = new QGroupBox(tr(" Location to Add "), this);
  location->setObjectName(QStringLiteral("frmLocation"));
  auto* lg = new QGridLayout(location);
  lg->addWidget(new QLabel(tr("Place"), location), 0, 0);
  lg->addWidget(place_, 0, 1);
  lg->addWidget(new QLabel(tr("Country"), location), 1, 0);
  lg->addWidget(country_, 1, 1);
  lg->addWidget(new QLabel(tr("Latitude"), location), 2, 0);
  lg->addWidget(latitude_, 2, 1);
  lg->addWidget(new QLabel(tr("Longitude"), location), 3, 0);
  lg->addWidget(longitude_, 3, 1);
  auto* frame = new QGroupBox(tr(" Timezone && DST Changes "), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* fg = new QVBoxLayout(frame);
  for (int i = 0; i < 3; ++i) {
    options_[i] = new QRadioButton(captions[i], frame);
    options_[i]->setObjectName(QStringLiteral("optTZ_%1").arg(i));
    fg->addWidget(options_[i]);
    // The clicked signal is used because setChecked does not emit it, so SetZoneMode can set the
    // buttons without calling itself again.
    connect(options_[i], &QRadioButton::clicked, this, [this, i] { SetZoneMode(i); });
    if (i == 1) fg->addWidget(place_tz_);
  }
  auto* zone_row = new QHBoxLayout;
  zone_row->addWidget(new QLabel(tr("Zone"), frame));
  zone_row->addWidget(zone_);
  zone_row->addWidget(zone_button_);
  fg->addLayout(zone_row);
  auto* ok = new QPushButton(tr("&Add"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  // FieldLeft compares against this object name to recognise a move to Cancel, so the two must
  // stay the same.
  cancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(location);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &PersonalPlaceAddDialog::Add);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(zone_button_, &QPushButton::clicked, this, [this] {
    // The time-zone window writes the chosen zone into this window's TimezoneEntry.
    OpenTimeZoneDialog(this, TrimBlanks(zone_->text().toStdString()));
    ApplyZoneMode();
  });
  // Checking the button in code emits no clicked signal, so the mode and the enabled states are
  // set by hand here. ApplyZoneMode comes last because it reads and writes the fields created
  // above.
  options_[0]->setChecked(true);
  zone_mode_ = 0;
  place_tz_->setEnabled(false);
  zone_->setEnabled(false);
  zone_button_->setEnabled(false);
  ApplyZoneMode();
}

bool PersonalPlaceAddDialog::eventFilter(QObject* watched, QEvent* event) {
  // Selects the whole text when a field gains focus, so typing replaces it. The event still goes
  // on to the base class.
  if (event->type() == QEvent::FocusIn) {
    if (auto* e = qobject_cast<QLineEdit*>(watched)) SelectAllText(e);
  }
  return QDialog::eventFilter(watched, event);
}

// Runs the step that belongs to the field just left; next is where focus goes and may be null.
// Coordinates and zone are skipped on the way to Cancel, so a bad coordinate cannot pull the focus
// back.
void PersonalPlaceAddDialog::FieldLeft(QWidget* field, QWidget* next) {
  const bool to_cancel = next && next->objectName() == QLatin1String("btnCancel");
  if (field == place_) {
    entry_.place.Place = TrimBlanks(place_->text().toStdString());
  } else if (field == country_) {
    entry_.place.Country = TrimBlanks(country_->text().toStdString());
  } else if ((field == latitude_ || field == longitude_) && !to_cancel) {
    // LeaveCoordinates comes first because it rewrites both texts in standard form before they are
    // compared. Moving between latitude and longitude postpones the atlas search until the pair is
    // complete: a changed latitude still differs from last_latitude_ when longitude is left, and
    // the search runs then.
    if (LeaveCoordinates() && zone_mode_ == 0 && next != latitude_ && next != longitude_ &&
        (latitude_->text() != last_latitude_ || longitude_->text() != last_longitude_))
      ApplyZoneMode();
  } else if (field == place_tz_) {
    ApplyZoneMode();
  } else if (field == zone_ && !to_cancel) {
    LeaveZone();
  }
}

// Parses both fields before storing either, so a failure leaves the entry's coordinates unchanged.
// The first field that fails gets the focus and the result is false.
bool PersonalPlaceAddDialog::LeaveCoordinates() {
  double lat = 0, lon = 0;
  bool lat_failed = false, lon_failed = false;
  ParseLatitude(latitude_->text().toStdString(), lat, lat_failed);
  if (lat_failed) {
    latitude_->setFocus();
    return false;
  }
  ParseLongitude(longitude_->text().toStdString(), lon, lon_failed);
  if (lon_failed) {
    longitude_->setFocus();
    return false;
  }
  latitude_->setText(QString::fromStdString(FormatLatitude(lat)));
  longitude_->setText(QString::fromStdString(FormatLongitude(lon)));
  entry_.place.Latitude = static_cast<float>(lat);
  entry_.place.Longitude = static_cast<float>(lon);
  return true;
}

// Switches between nearest place (0), named place (1) and fixed zone (2), enabling only the fields
// the mode uses. The mode is stored before ApplyZoneMode, which reads it.
void PersonalPlaceAddDialog::SetZoneMode(int mode) {
  for (int i = 0; i < 3; ++i) {
    SetFontBold(options_[i], i == mode);
    options_[i]->setChecked(i == mode);
  }
  place_tz_->setEnabled(mode == 1);
  zone_->setEnabled(mode == 2);
  zone_button_->setEnabled(mode == 2);
  zone_mode_ = mode;
  ApplyZoneMode();
}

// Only tidies the text in the zone field; the entry itself gets a fixed zone in ApplyZoneMode.
// Text that does not parse stays as typed.
void PersonalPlaceAddDialog::LeaveZone() {
  const std::string text = TrimBlanks(zone_->text().toStdString());
  // Only the first three characters count, in either case, so "lmt" and "LMT 1" both mean local
  // mean time and the rest is replaced.
  if (text.size() >= 3 && CompareTextNoCase(text.substr(0, 3), "LMT") == 0) {
    double lon = 0;
    bool failed = false;
    ParseLongitude(longitude_->text().toStdString(), lon, failed);
    zone_->setText(QString::fromStdString(LocalMeanTimeText(lon)));
    return;
  }
  float hours = 0;
  std::string abbreviation;
  bool failed = false;
  ParseZone(text, hours, abbreviation, failed, true);
  if (!failed) {
    const std::string shown = TrimBlanks(abbreviation) + " " + FormatZoneOffset(hours);
    // An empty abbreviation would leave a leading blank, which this second trim removes.
    zone_->setText(QString::fromStdString(TrimBlanks(shown)));
  }
}

// Brings the entry's zone, atlas codes and zone source into line with the current mode. Modes 0
// and 1 find atlas codes and share the lookup at the end, while mode 2 takes the zone from the
// text and returns early.
void PersonalPlaceAddDialog::ApplyZoneMode() {
  // Remembers the coordinate texts this run belongs to, so FieldLeft can skip a repeat when
  // neither has changed.
  last_latitude_ = latitude_->text();
  last_longitude_ = longitude_->text();
  PlaceRecord& p = entry_.place;
  if (zone_mode_ == 2) {
    p.PlaceZoneSource = kZoneSourceLookUpAgain;
    // A fixed zone does not depend on an atlas place, so codes left from an earlier mode are
    // cleared.
    p.FirstAtlasCode = p.SecondAtlasCode = kNoAtlasZoneCode;
    float hours = 0;
    std::string abbreviation;
    bool failed = false;
    const std::string text = TrimBlanks(zone_->text().toStdString());
    if (text.size() >= 3 && CompareTextNoCase(text.substr(0, 3), "LMT") == 0) {
      // The earth turns 15 degrees an hour, so a longitude of 90 gives 6 hours and 7.5 gives half
      // an hour.
      hours = static_cast<float>(p.Longitude / 15.0);
      abbreviation = "LMT";
    } else {
      ParseZone(text, hours, abbreviation, failed, true);
    }
    // The fixed zone is kept with the place, so the place can be used later.
    entry_.fixed_zone = !failed;
    // When the text does not parse, the entry keeps its previous zone and is not marked as fixed.
    if (!failed) p.Zone = {hours, Utf8Left(TrimBlanks(abbreviation), 5)};
    return;
  }
  // Clearing the mark makes the list window work out this entry's zone afresh at each highlight.
  entry_.fixed_zone = false;
  if (zone_mode_ == 1) {
    atlas::FoundPlace found;
    if (atlas::TheAtlas().FindPlace(TrimBlanks(place_tz_->text().toStdString()), found) >= 0) {
      // The order is crossed: field 4 holds the first code and field 3 the second.
      p.FirstAtlasCode = static_cast<std::int16_t>(found.fields[4]);
      p.SecondAtlasCode = static_cast<std::int16_t>(found.fields[3]);
      p.PlaceZoneSource = kZoneSourceAtlas;
    } else {
      // With the codes cleared, the lookup below still runs and falls back to the default place's
      // zone after the message.
      p.FirstAtlasCode = p.SecondAtlasCode = kNoAtlasZoneCode;
      p.PlaceZoneSource = kZoneSourceLookUpAgain;
      ShowMessage("\"" + TrimBlanks(place_tz_->text().toStdString()) +
                      "\" was not found in Halcyra's atlas. Please specify a place which is already in the atlas.",
                  kMbOk | kMbIconExclamation, "Halcyra");
    }
  } else {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string name, country;
    // The place found is shown in the disabled field, so switching to the named-place mode starts
    // from it. If none is found the field keeps its text.
    if (FindNearestAtlasPlace(p.Longitude, p.Latitude, "", TrimBlanks(p.Country), p.FirstAtlasCode,
                              p.SecondAtlasCode, name, country))
      place_tz_->setText(QString::fromStdString(name + ", " + country));
    QApplication::restoreOverrideCursor();
    p.PlaceZoneSource = kZoneSourceAtlas;
  }
  // Without atlas codes (a place the atlas does not know) this is the default place's zone.
  p.Zone = ZoneNow(p, DefaultPlace().Zone);
  // Shows the zone in use, which is also the starting text if the user then switches to a fixed
  // zone.
  zone_->setText(QString::fromStdString(ZoneText(p.Zone)));
}

// Reads the two names again from their fields, so the entry has the current text whether or not
// their leave steps ran.
void PersonalPlaceAddDialog::Add() {
  entry_.place.Place = TrimBlanks(place_->text().toStdString());
  entry_.place.Country = TrimBlanks(country_->text().toStdString());
  // LeaveZone changes only the text, so a typed fixed zone reaches the entry here.
  if (zone_mode_ == 2) ApplyZoneMode();
  // An addition the file does not take is not kept either.
  const std::vector<PersonalAtlasEntry> before = PersonalAtlasTable();
  AddToPersonalAtlas(entry_);
  if (!WritePersonalAtlas()) PersonalAtlasTable() = before;
  accept();
}

}  // namespace hy
