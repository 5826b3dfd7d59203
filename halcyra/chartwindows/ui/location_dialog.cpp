/*
 * Lets the user move one wheel of the animation to another place, with its coordinates and zone.
 * The fields start from the default place or from wheel 1, are checked and rewritten as the user
 * leaves them, and can also be filled by a place lookup, the atlas or the zone window. OK and
 * Apply parse the texts again and write them straight into the chosen wheel's record in
 * AnimCharts(), which is shared with the animation; Cancel writes nothing. Wheels count from 1
 * here and from 0 in AnimCharts(). The dialog is one shared instance, made on first request.
 */
#include "halcyra/entry/ui/recent_places_combo.h"
#include "halcyra/chartwindows/ui/location_dialog.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/foundation/ui/window_services.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <memory>

#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "platform/ui/entry_keys.h"

namespace hy {
namespace {

std::string S(const QString& q) { return q.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string Trim(const QString& q) { return S(q.trimmed()); }
std::string Cut20(const std::string& s) { return s.size() > 20 ? s.substr(0, 20) : s; }

// Only the first three letters count, in either case: " lmt +0:30" is local mean time whatever
// follows.
bool IsLmt(const QString& zone) { return zone.trimmed().left(3).toUpper() == "LMT"; }

}  // namespace

// One flag for the whole program, returned by reference so that it can be both read and set. Apply
// sets it; OK and reject() clear it.
bool& LocationReopen() {
  static bool reopen = false;
  return reopen;
}

LocationDialog::LocationDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmLocation");
  setWindowTitle("Change Location");
  auto* v = new QVBoxLayout(this);

  auto* apply_to = new QGroupBox("Apply to:", this);
  apply_to->setObjectName("frmApply");
  auto* h = new QHBoxLayout(apply_to);
  // Slot 0 of rb_wheel_ stays unused, so that the index is the wheel's number. The lambda must
  // capture k by value, as the loop variable is gone when a button is clicked.
  for (int k = 1; k <= 5; ++k) {
    rb_wheel_[static_cast<std::size_t>(k)] = new QRadioButton(QString("Wheel %1").arg(k), apply_to);
    rb_wheel_[static_cast<std::size_t>(k)]->setObjectName(QString("rbWheel%1").arg(k));
    h->addWidget(rb_wheel_[static_cast<std::size_t>(k)]);
    connect(rb_wheel_[static_cast<std::size_t>(k)], &QRadioButton::clicked, this, [this, k] { ShowWheelDateTime(k); });
  }
  v->addWidget(apply_to);

  auto* location = new QGroupBox(" Location ", this);
  location->setObjectName("frameLocation");
  auto* form = new QFormLayout(location);
  auto* options = new QHBoxLayout;
  // Qt makes radio buttons exclusive within one parent. These two belong to the location frame and
  // the wheels to the other, so choosing a wheel leaves Natal or Relocated as it was.
  option_natal_ = new QRadioButton("&Natal", location);
  option_natal_->setObjectName("OptionNatal");
  option_reloc_ = new QRadioButton("&Relocated", location);
  option_reloc_->setObjectName("OptionReloc");
  options->addWidget(option_natal_);
  options->addWidget(option_reloc_);
  options->addStretch();
  form->addRow(options);
  placename_ = new QComboBox(location);
  placename_->setObjectName("Placename");
  placename_->setEditable(true);
  form->addRow("Place", placename_);
  country_ = new QLineEdit(location);
  country_->setObjectName("Country");
  form->addRow("Country", country_);
  latitude_ = new QLineEdit(location);
  latitude_->setObjectName("Latitude");
  form->addRow("Latitude", latitude_);
  longitude_ = new QLineEdit(location);
  longitude_->setObjectName("Longitude");
  form->addRow("Longitude", longitude_);
  zone_ = new QLineEdit(location);
  zone_->setObjectName("TimezoneEntry");
  auto* zone_row = new QHBoxLayout;
  zone_row->addWidget(zone_, 1);
  auto* zone_button = new QPushButton("&Zone...", location);
  zone_button->setObjectName("ZoneButton");
  auto* place_button = new QPushButton("P&lace...", location);
  place_button->setObjectName("PlaceButton");
  zone_row->addWidget(zone_button);
  zone_row->addWidget(place_button);
  form->addRow("Zone", zone_row);
  // Both write their choice into this dialog's fields of the shared names.
  connect(zone_button, &QPushButton::clicked, this, [this] { OpenTimeZoneDialog(this, Trim(zone_->text())); });
  connect(place_button, &QPushButton::clicked, this, &LocationDialog::OpenPlaceDialog);
  // The moment is shown, never edited here. It follows the chosen wheel and goes to the place
  // lookup and the atlas as the date for which a zone is wanted.
  chart_date_ = new QLineEdit(location);
  chart_date_->setObjectName("ChartDate");
  chart_date_->setReadOnly(true);
  chart_time_ = new QLineEdit(location);
  chart_time_->setObjectName("ChartTime");
  chart_time_->setReadOnly(true);
  auto* moment = new QHBoxLayout;
  moment->addWidget(chart_date_);
  moment->addWidget(chart_time_);
  form->addRow("Wheel's moment", moment);
  v->addWidget(location);

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("btnOK");
  auto* apply = buttons->addButton("&Apply", QDialogButtonBox::ApplyRole);
  apply->setObjectName("btnApply");
  auto* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("btnCancel");
  v->addWidget(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { ApplyLocation(false); });
  connect(apply, &QPushButton::clicked, this, [this] { ApplyLocation(true); });
  connect(cancel, &QPushButton::clicked, this, &LocationDialog::reject);
  // The clicked signal comes from the user's click, not from setChecked(), so code that checks one
  // of these buttons must do the filling itself.
  connect(option_natal_, &QRadioButton::clicked, this, &LocationDialog::FillFromNatal);
  connect(option_reloc_, &QRadioButton::clicked, this, &LocationDialog::FillFromWheel1);

  // Each leave of a coordinate checks it (a bad one takes the focus back) and writes a good one in
  // its normal form; the zone is read and rewritten, with its message, and keeps no focus. Leaving
  // for Cancel, and for the place and zone windows that can mend the fields, checks nothing.
  TagControl(cancel, "Cancel");
  TagControl(place_button, "Place");
  TagControl(zone_button, "Zone");
  FieldLeave::Check(latitude_, {"Cancel", "Place"}, [this] {
    double value = 0;
    bool failed = false;
    ParseLatitude(Trim(latitude_->text()), value, failed);
    if (!failed) latitude_->setText(Q(FormatLatitude(value)));
    return !failed;
  });
  // Zone is not among the exceptions here, so going to the zone window still checks the longitude.
  FieldLeave::Check(longitude_, {"Cancel", "Place"}, [this] {
    double value = 0;
    bool failed = false;
    ParseLongitude(Trim(longitude_->text()), value, failed);
    if (failed) return false;
    longitude_->setText(Q(FormatLongitude(value)));
    // A local mean time depends on the longitude, so a new longitude makes a new zone. ZoneStep()
    // reads the field again, which is why the normal form is written first.
    if (IsLmt(zone_->text())) ZoneStep();
    return true;
  });
  FieldLeave::Check(zone_, {"Cancel", "Zone", "Place"}, [this] {
    ZoneStep();
    return true;
  });

  // A typed place is looked up when the place or country field is left for anything but the other
  // one of the pair; a remembered place picked from the list is applied at the wheel's moment.
  connect(placename_, &QComboBox::editTextChanged, this, [this] { place_text_changed_ = true; });
  // textEdited comes from typing alone, while the combo's editTextChanged also comes when code
  // sets the text. Code that fills the place therefore has to clear or restore the flag, or its
  // own text would be looked up as if typed.
  connect(country_, &QLineEdit::textEdited, this, [this] { place_text_changed_ = true; });
  connect(placename_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (focusWidget() != country_) LookupTypedPlace();
  });
  // With the focus in the place box, either the combo or its inner line edit may be reported as
  // the focus widget, so both are tested.
  connect(country_, &QLineEdit::editingFinished, this, [this] {
    if (focusWidget() != placename_ && focusWidget() != placename_->lineEdit()) LookupTypedPlace();
  });
  connect(placename_, &QComboBox::activated, this, [this](int index) {
    // The list counts from 0 and PlaceLookupClick() from 1: the first name is passed as 1. The
    // moment is a copy, so the lookup cannot change the wheel's own.
    EntryPlaceFields f = Fields();
    DateTimeRecord moment = AnimCharts()[static_cast<std::size_t>(SelectedWheel() - 1)].Record.Details.Moment;
    PlaceLookupClick(f, index + 1, moment);
    SetFields(f);
    // Cleared last, because picking the name and SetFields() both change the combo's text;
    // otherwise leaving the field would look the place up again.
    place_text_changed_ = false;
  });

  option_natal_->setChecked(true);
  // setChecked() sends no clicked signal, hence the direct call. No wheel is checked yet, so the
  // zone is worked out for wheel 1, and AnimCharts() must already have its first slot.
  FillFromNatal();
  place_text_changed_ = false;
}

EntryPlaceFields LocationDialog::Fields() const {
  EntryPlaceFields f;
  f.Placename = S(placename_->currentText());
  f.Country = S(country_->text());
  f.TimezoneEntry = S(zone_->text());
  f.Latitude = S(latitude_->text());
  f.Longitude = S(longitude_->text());
  f.ChartDate = S(chart_date_->text());
  f.ChartTime = S(chart_time_->text());
  return f;
}

// Leaves out the date and time, which belong to the wheel. Setting the combo's text raises the
// changed flag, so its earlier value is put back and the caller decides whether to clear it.
void LocationDialog::SetFields(const EntryPlaceFields& f) {
  const bool changed = place_text_changed_;
  placename_->setCurrentText(Q(f.Placename));
  country_->setText(Q(f.Country));
  zone_->setText(Q(f.TimezoneEntry));
  latitude_->setText(Q(f.Latitude));
  longitude_->setText(Q(f.Longitude));
  place_text_changed_ = changed;
}

// Returns true only when a lookup ran and found the place. A place not found leaves the fields as
// typed, and a blank name is not looked up; in both cases the flag is cleared, so the same text is
// not tried twice.
bool LocationDialog::LookupTypedPlace() {
  if (!place_text_changed_) return false;
  place_found_ = false;
  if (!placename_->currentText().trimmed().isEmpty()) {
    EntryPlaceFields f = Fields();
    LookupPlaceOnEntryFields(f, place_found_);
    if (place_found_) SetFields(f);
  }
  place_text_changed_ = false;
  return place_found_;
}

void LocationDialog::showEvent(QShowEvent* event) {
  const int count = AnimChartCount();
  for (int k = 1; k <= 5; ++k) rb_wheel_[static_cast<std::size_t>(k)]->setEnabled(k <= count);
  // With one wheel, wheel 1 is chosen; with three, buttons 1 to 3 are enabled and wheel 2 is
  // chosen.
  SelectWheel(count <= 1 ? 1 : 2);
  // clear() empties the edit text along with the list, so the text is kept aside and put back once
  // the remembered names are in.
  const QString typed = placename_->currentText();
  placename_->clear();
  for (const std::string& name : RememberedPlaceNames()) placename_->addItem(Q(name));
  placename_->setCurrentText(typed);
  PickPlacesOnlyFromTheList(placename_);
  QDialog::showEvent(event);
}

// Esc and closing the window come here as well as Cancel, so a flag left by an earlier Apply does
// not survive any of them.
void LocationDialog::reject() {
  LocationReopen() = false;
  QDialog::reject();
}

int LocationDialog::SelectedWheel() const {
  for (int k = 1; k <= 5; ++k) {
    if (rb_wheel_[static_cast<std::size_t>(k)]->isChecked()) return k;
  }
  // No button is checked until the dialog is first shown; the constructor relies on this answer.
  return 1;
}

void LocationDialog::SelectWheel(int wheel) {
  wheel = std::clamp(wheel, 1, 5);
  rb_wheel_[static_cast<std::size_t>(wheel)]->setChecked(true);
  ShowWheelDateTime(wheel);
}

// The button of this wheel must be checked before the call: NatalZone() asks SelectedWheel() and
// not this argument. A click has already checked it, and SelectWheel() does so first.
void LocationDialog::ShowWheelDateTime(int wheel) {
  const DateTimeRecord& m = AnimCharts()[static_cast<std::size_t>(wheel - 1)].Record.Details.Moment;
  chart_date_->setText(Q(DateText(m, 0)));
  chart_time_->setText(Q(TimeText(m)));
  // The default place shown for another moment (the animation went on, another wheel was chosen)
  // takes the zone in force at this one.
  if (ShowsDefaultPlace()) zone_->setText(Q(ZoneText(NatalZone())));
}

void LocationDialog::BoldOption(bool natal) {
  SetFontBold(option_natal_, natal);
  SetFontBold(option_reloc_, !natal);
}

// The default place with the zone in force there at the chosen wheel's moment: a summer moment
// gets summer time, so that OK on the unchanged fields leaves the wheel's moment where it was.
ZoneRecord LocationDialog::NatalZone() const {
  const PlaceRecord& p = DefaultPlace();
  // ZoneInForce() takes chart details, so the default place is copied into a temporary one; the
  // stored place keeps its own zone.
  ChartDetails place;
  place.Place = p.Place;
  place.Country = p.Country;
  place.Longitude = p.Longitude;
  place.Latitude = p.Latitude;
  place.Zone = p.Zone;
  return ZoneInForce(AnimCharts()[static_cast<std::size_t>(SelectedWheel() - 1)].Record.Details.Moment, place);
}

// Compares names only, not coordinates or zone. While it holds, choosing another wheel replaces a
// zone typed by hand; once another place or country stands in the fields, the zone is left alone.
bool LocationDialog::ShowsDefaultPlace() const {
  const PlaceRecord& p = DefaultPlace();
  return option_natal_->isChecked() &&
         placename_->currentText().trimmed() == QString::fromStdString(p.Place).trimmed() &&
         country_->text().trimmed() == QString::fromStdString(p.Country).trimmed();
}

void LocationDialog::FillFromNatal() {
  const PlaceRecord& p = DefaultPlace();
  placename_->setCurrentText(QString::fromStdString(p.Place).trimmed());
  country_->setText(QString::fromStdString(p.Country).trimmed());
  zone_->setText(Q(ZoneText(NatalZone())));
  longitude_->setText(Q(FormatLongitude(p.Longitude)));
  latitude_->setText(Q(FormatLatitude(p.Latitude)));
  BoldOption(true);
  place_text_changed_ = false;
}

// Always reads wheel 1, whichever wheel is chosen to receive the place, and takes its zone as
// stored instead of working one out for the moment.
void LocationDialog::FillFromWheel1() {
  const ChartDetails& d = AnimCharts()[0].Record.Details;
  placename_->setCurrentText(QString::fromStdString(d.Place).trimmed());
  country_->setText(QString::fromStdString(d.Country).trimmed());
  zone_->setText(Q(ZoneText(d.Zone)));
  longitude_->setText(Q(FormatLongitude(d.Longitude)));
  latitude_->setText(Q(FormatLatitude(d.Latitude)));
  BoldOption(false);
  place_text_changed_ = false;
}

void LocationDialog::ZoneStep() {
  const QString text = zone_->text().trimmed();
  if (!IsLmt(text)) {
    float offset = 0;
    std::string abbreviation;
    bool failed = false;
    ParseZone(S(text), offset, abbreviation, failed, true);
    // An empty abbreviation would leave a leading blank, which the trim removes.
    zone_->setText(QString::fromStdString(abbreviation + " " + FormatZoneOffset(offset)).trimmed());
    return;
  }
  // Anything typed after LMT is dropped and the offset is worked out from the longitude, 15
  // degrees to the hour: 75 gives "LMT +5:00:00".
  double longitude = 0;
  bool failed = false;
  ParseLongitude(Trim(longitude_->text()), longitude, failed);
  std::int16_t h = 0, m = 0, s = 0;
  // The added 0.0001 hour, about a third of a second, lifts a quotient that falls a hair short of
  // a whole second.
  SplitDegrees(std::fabs(longitude / 15.0) + 0.0001, h, m, s);
  char buf[32];
  // The sign is written apart from the hours because zero hours could not carry it: a longitude of
  // -3 is 0.2 hours and gives "LMT -0:12:00".
  std::snprintf(buf, sizeof buf, "LMT %c%d:%02d:%02d", longitude < 0 ? '-' : '+', h, m, s);
  zone_->setText(buf);
}

void LocationDialog::OpenPlaceDialog() {
  PlaceCallerName() = "frmLocation";
  if (!AtlasBinding().UseAtlas) {
    OpenPlaceDatabase("frmLocation");
    return;
  }
  // The atlas writes the place it finds into this dialog's fields of the shared names, with the
  // zone in force at the chosen wheel's moment.
  AtlasLookupDialog& atlas = AtlasLookupWindow();
  atlas.SetCallerName("frmLocation");
  // The atlas's box takes both names in one text, as "London,England".
  atlas.PlaceBox()->setText(Q(Trim(placename_->currentText()) + "," + Trim(country_->text())));
  atlas.DateBox()->setText(chart_date_->text());
  atlas.TimeBox()->setText(chart_time_->text());
  RunAtlasModal(atlas);
}

// Serves both OK and Apply, which differ only in the reopen flag. Zone, latitude and longitude are
// each taken on their own: one that cannot be parsed leaves the wheel's old value, and the others
// still go in.
void LocationDialog::ApplyLocation(bool reopen) {
  LocationReopen() = reopen;
  AnimChartRecord& wheel = AnimCharts()[static_cast<std::size_t>(SelectedWheel() - 1)];
  ChartDetails& d = wheel.Record.Details;
  d.Place = Cut20(Trim(placename_->currentText()));
  d.Country = Cut20(Trim(country_->text()));
  float offset = 0;
  std::string abbreviation;
  bool failed = false;
  ParseZone(Trim(zone_->text()), offset, abbreviation, failed, true);
  if (!failed) {
    // The previous zone goes to its own field: Record.Rate is a progression's rate.
    wheel.PreviousZone = d.Zone.ZoneHours;
    // The comparison has to precede the assignment below. Going from 0 to -1 keeps 0 as the
    // previous zone and sets ZoneChanged; an unchanged zone leaves ZoneChanged as it was, for it
    // is never cleared here.
    if (offset != d.Zone.ZoneHours) wheel.ZoneChanged = true;
    d.Zone.ZoneHours = offset;
    d.Zone.ZoneAbbrev = abbreviation.substr(0, 5);
  }
  double value = 0;
  // Reset before each coordinate, so that a bad zone or latitude does not discard a good value
  // after it.
  failed = false;
  ParseLatitude(Trim(latitude_->text()), value, failed);
  if (!failed) d.Latitude = static_cast<float>(value);
  failed = false;
  ParseLongitude(Trim(longitude_->text()), value, failed);
  if (!failed) d.Longitude = static_cast<float>(value);
  hide();
  // An exec() loop ended by hide() returns only after this handler is done, so the result set here
  // is the one it reports.
  setResult(QDialog::Accepted);
}

namespace {
// Owned by its opener window; the pointer clears itself when that window goes.
QPointer<LocationDialog>& Instance() {
  static QPointer<LocationDialog> dialog;
  return dialog;
}
}  // namespace

LocationDialog& LocationDialogInstance(QWidget* parent) {
  // The parent counts only when the dialog is made; later calls return the same dialog under its
  // first parent. Once that window has deleted it, the next call makes a new one.
  if (!Instance()) {
    Instance() = new LocationDialog(parent);
    ReleaseWithRun(DestroyLocationDialog);
  }
  return *Instance();
}

void DestroyLocationDialog() {
  // Does nothing when the dialog was never made or has already gone with its parent, so it may be
  // called more than once.
  delete Instance().data();
  Instance() = nullptr;
}

}  // namespace hy
