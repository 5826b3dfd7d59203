/*
 * Lets the user edit the place, zone and chart options of a search on a private copy, working_,
 * which replaces the caller's settings only when OK passes its checks. The list boxes and the tick
 * box write to working_ at once, while the text boxes are read into it by Accept alone.
 * ChooseOption refills the controls from working_; a typed look-up, a remembered place or a place
 * window can also fill the place boxes. place_changed_ ties these paths together: typing sets it,
 * and the paths that fill the boxes clear it, so a name is looked up only after it has been
 * edited.
 */
#include "halcyra/search/ui/search_settings_dialog.h"

#include "platform/ui/entry_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cctype>

#include "halcyra/calc/chart_record.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/entry/ui/recent_places_combo.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/search/search_dialog_logic.h"

namespace hy {

namespace {

// Serves as object name, caller name and receiver key alike; registering and unregistering the
// place receiver must use the same text.
constexpr const char* kWindowName = "frmSearchSettings";

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return TrimBlanks(s.toStdString()); }

std::string Cut20(const std::string& s) { return s.size() > 20 ? s.substr(0, 20) : s; }

}  // namespace

// Keeps a reference to the caller's settings, which must therefore outlive the dialog, and a copy
// to work on. The controls are built and connected first and filled last, through ChooseOption.
SearchSettingsDialog::SearchSettingsDialog(SearchSettings& settings, QWidget* parent)
    : QDialog(parent), target_(settings), working_(settings) {
  setObjectName(kWindowName);
  setWindowTitle("Search Location and Settings");
  auto* outer = new QVBoxLayout(this);

  auto* Frame1 = new QGroupBox(this);
  auto* options = new QVBoxLayout(Frame1);
  opt_[0] = new QRadioButton("Use default location and settings", Frame1);
  opt_[1] = new QRadioButton("Specify my own location and settings", Frame1);
  for (int i = 0; i < 2; ++i) {
    opt_[i]->setObjectName(QString("optBaseSettings%1").arg(i));
    options->addWidget(opt_[i]);
    // clicked comes from the user's click and not from setChecked, so ChooseOption can set the
    // button itself without being called again.
    connect(opt_[i], &QRadioButton::clicked, this, [this, i] { ChooseOption(i); });
  }
  outer->addWidget(Frame1);

  auto* frmLocation = new QGroupBox(" Location ", this);
  auto* place = new QFormLayout(frmLocation);
  auto* place_row = new QHBoxLayout;
  Placename_ = new QComboBox(frmLocation);
  Placename_->setObjectName("Placename");
  Placename_->setEditable(true);
  Placename_->setMinimumWidth(200);
  // The list holds the remembered places; a name typed is no new entry of it.
  Placename_->setInsertPolicy(QComboBox::NoInsert);
  FillRecentPlacesCombo(Placename_);
  PlaceButton_ = new QPushButton("P&lace...", frmLocation);
  PlaceButton_->setObjectName("PlaceButton");
  place_row->addWidget(Placename_, 1);
  place_row->addWidget(PlaceButton_);
  place->addRow("Place", place_row);
  Country_ = new QLineEdit(frmLocation);
  Country_->setObjectName("Country");
  place->addRow("Country", Country_);
  Latitude_ = new QLineEdit(frmLocation);
  Latitude_->setObjectName("Latitude");
  place->addRow("Latitude", Latitude_);
  Longitude_ = new QLineEdit(frmLocation);
  Longitude_->setObjectName("Longitude");
  place->addRow("Longitude", Longitude_);
  auto* zone_row = new QHBoxLayout;
  TimezoneEntry_ = new QLineEdit(frmLocation);
  TimezoneEntry_->setObjectName("TimezoneEntry");
  ZoneButton_ = new QPushButton("&Zone...", frmLocation);
  ZoneButton_->setObjectName("ZoneButton");
  chkAutoDST_ = new QCheckBox("Auto DST", frmLocation);
  chkAutoDST_->setObjectName("chkAutoDST");
  chkAutoDST_->setToolTip("Automatically adjust timezone for daylight savings");
  zone_row->addWidget(TimezoneEntry_, 1);
  zone_row->addWidget(ZoneButton_);
  zone_row->addWidget(chkAutoDST_);
  place->addRow("Time Zone", zone_row);
  // Never shown: it holds today's date as text, which the look-ups read as the date for which a
  // place's zone is wanted.
  ChartDate_ = new QLineEdit(Q(DateText(GetNowDateTime(), 0)), this);
  ChartDate_->setObjectName("ChartDate");
  ChartDate_->hide();
  outer->addWidget(frmLocation);

  auto* Frame2 = new QGroupBox(" Settings ", this);
  auto* chart = new QFormLayout(Frame2);
  cmbCoords_ = new QComboBox(Frame2);
  cmbCoords_->setObjectName("cmbCoords");
  // Each entry carries its code as item data. The handlers read that code and not the row, which
  // starts at 0 while the codes start at 1.
  cmbCoords_->addItem("Geocentric", 1);
  cmbCoords_->addItem("Heliocentric", 2);
  ZodiacList_ = new QComboBox(Frame2);
  ZodiacList_->setObjectName("ZodiacList");
  for (int z = 1; z <= 17; ++z) ZodiacList_->addItem(Q(std::string(ZodiacName(z))), z);
  House_ = new QComboBox(Frame2);
  House_->setObjectName("House");
  for (int h = 1; h <= 32; ++h) House_->addItem(Q(std::string(HouseSystemName(h))), h);
  chart->addRow("Coordinate System", cmbCoords_);
  chart->addRow("Zodiac", ZodiacList_);
  chart->addRow("House System", House_);
  outer->addWidget(Frame2);

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);

  // Accept checks and copies; QDialog's accept closes. When a check fails the dialog stays open
  // with its text as typed.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (Accept()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // activated reports a choice by the user only, so ShowWorking can set these boxes without
  // writing back into working_.
  connect(cmbCoords_, &QComboBox::activated, this, [this] { working_.Coords = cmbCoords_->currentData().toInt(); });
  connect(ZodiacList_, &QComboBox::activated, this, [this] { working_.Zodiac = ZodiacList_->currentData().toInt(); });
  connect(House_, &QComboBox::activated, this, [this] { working_.HouseSystem = House_->currentData().toInt(); });
  // The box is the inverse of the stored flag: ticked means that no fixed time zone is used.
  connect(chkAutoDST_, &QCheckBox::clicked, this, [this](bool on) { working_.UseFixedTimeZone = !on; });
  // textEdited is sent for typing but not for text set by code, so filling in a place that was
  // found does not mark it as changed.
  connect(Placename_->lineEdit(), &QLineEdit::textEdited, this, [this] { place_changed_ = true; });
  // Rows count from 0 and remembered places from 1, so the top row is place 1.
  connect(Placename_, &QComboBox::activated, this, [this](int index) { PickRememberedPlace(index + 1); });
  connect(Country_, &QLineEdit::textEdited, this, [this] { place_changed_ = true; });
  // Leaving a field, and Enter in it, runs its step once. A move to the control whose tag the step
  // names (Cancel, Place..., Zone..., the other half of the place) leaves the field unchecked, so
  // that Cancel works while a field holds a bad value.
  TagControl(Placename_, "PlaceName");
  TagControl(Country_, "Country");
  TagControl(PlaceButton_, "Place");
  TagControl(ZoneButton_, "Zone");
  TagControl(cancel, "Cancel");
  // Going from the name to the country, or back, is still typing one place, so neither half starts
  // the look-up on its way to the other.
  FieldLeave::Watch(Placename_, [this](QWidget* to) {
    if (!HasTag(to, {"Country"})) LookUpPlace();
  });
  FieldLeave::Watch(Country_, [this](QWidget* to) {
    if (!HasTag(to, {"PlaceName"})) LookUpPlace();
  });
  // A latitude that parses is rewritten in the standard format; one that does not is left as typed
  // and reported as failed.
  FieldLeave::Check(Latitude_, {"Cancel", "Place"}, [this] {
    double v = 0;
    bool failed = false;
    ParseLatitude(S(Latitude_->text()), v, failed);
    if (!failed) Latitude_->setText(Q(FormatLatitude(v)));
    return !failed;
  });
  FieldLeave::Check(Longitude_, {"Cancel", "Place"}, [this] {
    double v = 0;
    bool failed = false;
    ParseLongitude(S(Longitude_->text()), v, failed);
    if (failed) return false;
    Longitude_->setText(Q(FormatLongitude(v)));
    // A local mean time zone is derived from the longitude, so a new longitude makes the old
    // offset stale. ZoneLeft works it out again from the text just written above.
    if (AsciiUpper(TrimBlanks(S(TimezoneEntry_->text())).substr(0, 3)) == "LMT") ZoneLeft();
    return true;
  });
  // A bad zone on the way to OK is OK's own first check failing: the focus goes back to the zone.
  FieldLeave::Watch(TimezoneEntry_, [this, ok](QWidget* to) {
    if (HasTag(to, {"Cancel", "Zone", "Place"})) return;
    if (!ZoneLeft() && to == ok) FieldLeave::TakeFocusBack(TimezoneEntry_, to);
  });
  // Tab goes from the place to its country, as in the chart entry: the look-up waits until the
  // pair has been typed. The buttons beside the fields come after them.
  QWidget* const tab_order[] = {opt_[0],        opt_[1],     Placename_,   Country_,    Latitude_,
                                Longitude_,     TimezoneEntry_, chkAutoDST_, PlaceButton_, ZoneButton_,
                                cmbCoords_,     ZodiacList_, House_,       ok,          cancel};
  // Each call places one control after the one before it, so the chain has to be built from first
  // to last.
  for (std::size_t i = 1; i < std::size(tab_order); ++i) setTabOrder(tab_order[i - 1], tab_order[i]);
  for (QWidget* field : std::initializer_list<QWidget*>{Placename_, Country_, Latitude_, Longitude_, TimezoneEntry_})
    SelectTextOnEntry(field);
  connect(PlaceButton_, &QPushButton::clicked, this, [this] { OpenPlaceDialog(); });
  connect(ZoneButton_, &QPushButton::clicked, this, [this] { OpenTimeZoneDialog(this, S(TimezoneEntry_->text())); });

  // Must come after all controls exist, since it fills and enables them. With the defaults in
  // force it also resets working_ to them.
  ChooseOption(working_.UserSelectedSettings ? 1 : 0);
  setMinimumWidth(460);
}

// Writes working_ into the controls. Nothing here triggers the user-input handlers, and the place
// shown counts as unedited afterwards.
void SearchSettingsDialog::ShowWorking() {
  auto pick = [](QComboBox* box, int code) {
    // findData gives -1 for a code that is not in the list; the first entry is then shown, not an
    // empty box.
    const int i = box->findData(code);
    box->setCurrentIndex(i >= 0 ? i : 0);
  };
  pick(House_, working_.HouseSystem);
  pick(ZodiacList_, working_.Zodiac);
  pick(cmbCoords_, working_.Coords);
  Placename_->setEditText(Q(TrimBlanks(working_.Placename)));
  Country_->setText(Q(TrimBlanks(working_.Country)));
  TimezoneEntry_->setText(Q(ZoneText(working_.Zone)));
  Latitude_->setText(Q(FormatLatitude(working_.Lati)));
  Longitude_->setText(Q(FormatLongitude(working_.Longi)));
  chkAutoDST_->setChecked(!working_.UseFixedTimeZone);
  place_changed_ = false;
}

// The option must be 0 or 1, as it indexes opt_. Choosing 0 overwrites the working copy with the
// defaults; choosing 1 keeps what the copy holds, so after a switch from 0 the user starts from
// the defaults. The caller's settings are untouched either way.
void SearchSettingsDialog::ChooseOption(int option) {
  opt_[option]->setChecked(true);
  for (int i = 0; i < 2; ++i) SetFontBold(opt_[i], i == option);
  if (option == 0) {
    ResetSearchSettings(working_);
    working_.UserSelectedSettings = false;
  } else {
    working_.UserSelectedSettings = true;
  }
  // Follows the reset, so that the boxes show the new values. Text typed but not yet accepted is
  // replaced by what working_ holds.
  ShowWorking();
  const bool own = option == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{House_, ZodiacList_, cmbCoords_, PlaceButton_, Placename_, Country_,
                                                    ZoneButton_, TimezoneEntry_, Latitude_, Longitude_}) {
    w->setEnabled(own);
  }
}

// Normalises the zone text in place and stores nothing in working_; Accept parses the box again.
bool SearchSettingsDialog::ZoneLeft() {
  const std::string t = TrimBlanks(S(TimezoneEntry_->text()));
  // Only the first three letters count, in either case, so "lmt" followed by an old offset is
  // recomputed too.
  if (AsciiUpper(t.substr(0, 3)) == "LMT") {
    double longitude = 0;
    bool failed = false;
    ParseLongitude(S(Longitude_->text()), longitude, failed);
    // If the longitude cannot be read, the zone text stays as it is and still passes here; the
    // longitude has a check of its own.
    if (!failed) TimezoneEntry_->setText(Q(LmtZoneText(longitude)));
    return true;
  }
  float hours = 0;
  std::string abbreviation;
  bool failed = false;
  ParseZone(t, hours, abbreviation, failed, true);
  // The outer trim drops the leading blank left when the zone has no abbreviation.
  if (!failed) TimezoneEntry_->setText(Q(TrimBlanks(abbreviation + " " + FormatZoneOffset(hours))));
  return !failed;
}

// Parses all three values into locals before touching working_, so a failure leaves both copies of
// the settings as they were. The order is zone, latitude, longitude, and the first one to fail
// takes the focus.
bool SearchSettingsDialog::Accept() {
  float hours = 0;
  std::string abbreviation;
  bool failed = false;
  ParseZone(S(TimezoneEntry_->text()), hours, abbreviation, failed, true);
  if (failed) {
    TimezoneEntry_->setFocus();
    return false;
  }
  double lat = 0, lon = 0;
  ParseLatitude(S(Latitude_->text()), lat, failed);
  if (failed) {
    Latitude_->setFocus();
    return false;
  }
  ParseLongitude(S(Longitude_->text()), lon, failed);
  if (failed) {
    Longitude_->setFocus();
    return false;
  }
  working_.Zone.ZoneHours = hours;
  // Stored texts are limited here: five characters for the abbreviation, and 20 for place and
  // country through Cut20.
  working_.Zone.ZoneAbbrev = TrimBlanks(abbreviation).substr(0, 5);
  working_.Lati = lat;
  working_.Longi = lon;
  working_.Placename = Cut20(S(Placename_->currentText()));
  working_.Country = Cut20(S(Country_->text()));
  // The one write to the caller's settings. The list boxes and the tick box have already put their
  // choices into working_.
  target_ = working_;
  return true;
}

// Registers a callback that receives the chosen place, runs the atlas or the place database, then
// withdraws the callback. If no place is delivered, the boxes keep their text.
void SearchSettingsDialog::OpenPlaceDialog() {
  PlaceCallerName() = kWindowName;
  RegisterPlaceReceiver(kWindowName, [this](const PlaceRecord& place) {
    EntryPlaceFields fields;
    PlaceRecordToFields(place, fields);
    Placename_->setEditText(Q(fields.Placename));
    Country_->setText(Q(fields.Country));
    TimezoneEntry_->setText(Q(fields.TimezoneEntry));
    Latitude_->setText(Q(fields.Latitude));
    Longitude_->setText(Q(fields.Longitude));
    // The place came complete with zone and coordinates, so leaving the boxes must not look it up
    // again.
    place_changed_ = false;
  });
  if (AtlasBinding().UseAtlas) {
    AtlasLookupDialog& atlas = AtlasLookupWindow();
    atlas.SetCallerName(kWindowName);
    // Joins name and country as the atlas search text, for example "Paris, France".
    atlas.PlaceBox()->setText(Q(S(Placename_->currentText()) + ", " + S(Country_->text())));
    atlas.DateBox()->setText(ChartDate_->text().trimmed());
    atlas.TimeBox()->setText("0:00 AM");
    RunAtlasModal(atlas);
  } else {
    OpenPlaceDatabase(kWindowName);
  }
  // The callback holds a pointer to this dialog, so every way out of this function has to pass
  // here.
  UnregisterPlaceReceiver(kWindowName);
}

// Does nothing unless the place was edited and has a name. With an empty name the flag stays set,
// so a country typed first still leads to a look-up once the name follows.
void SearchSettingsDialog::LookUpPlace() {
  if (!place_changed_ || S(Placename_->currentText()).empty()) return;
  // Cleared before the look-up, so that a name not found is not tried again each time the field is
  // left, but only after another edit.
  place_changed_ = false;
  EntryPlaceFields fields;
  fields.Placename = S(Placename_->currentText());
  fields.Country = S(Country_->text());
  fields.TimezoneEntry = S(TimezoneEntry_->text());
  fields.Latitude = S(Latitude_->text());
  fields.Longitude = S(Longitude_->text());
  fields.ChartDate = S(ChartDate_->text());
  fields.ChartTime = "0:00";
  bool found = false;
  LookupPlaceOnEntryFields(fields, found);
  if (!found) return;
  ShowPlaceFields(fields);
  // The place found is now the first of the recent places.
  FillRecentPlacesCombo(Placename_);
}

// Changes the boxes only; working_ follows in Accept, and place_changed_ is left to the caller.
void SearchSettingsDialog::ShowPlaceFields(const EntryPlaceFields& fields) {
  Placename_->setEditText(Q(fields.Placename));
  Country_->setText(Q(fields.Country));
  TimezoneEntry_->setText(Q(fields.TimezoneEntry));
  Latitude_->setText(Q(fields.Latitude));
  Longitude_->setText(Q(fields.Longitude));
}

void SearchSettingsDialog::PickRememberedPlace(int n) {
  // The zone in force today (the searches' date) at the place chosen.
  DateTimeRecord moment;
  std::int16_t d = 1, m = 1, y = 0, calendar = 0;
  bool failed = false;
  ParseDate(S(ChartDate_->text()), d, m, y, failed, calendar, true, 1, 0);
  // If the date text cannot be read, moment keeps its initial value and the place is applied all
  // the same.
  if (!failed) SetDate(y, m, d, moment);
  EntryPlaceFields fields;
  // Starts from the present texts, so that a field the call leaves alone is written back
  // unchanged.
  fields.Placename = S(Placename_->currentText());
  fields.Country = S(Country_->text());
  fields.TimezoneEntry = S(TimezoneEntry_->text());
  fields.Latitude = S(Latitude_->text());
  fields.Longitude = S(Longitude_->text());
  PlaceLookupClick(fields, n, moment);
  ShowPlaceFields(fields);
  // Choosing a place from the list is final and needs no look-up when the field is left.
  place_changed_ = false;
}

// The result is true only if Accept succeeded, because accept() is reached in no other way from
// the OK button.
bool EditSearchSettings(QWidget* parent, SearchSettings& settings) {
  SearchSettingsDialog dialog(settings, parent);
  return RunAtlasModal(dialog) == QDialog::Accepted;
}

}  // namespace hy
