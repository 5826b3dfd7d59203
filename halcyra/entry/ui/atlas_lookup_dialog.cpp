/*
 * Runs the window that finds a place in the atlas and hands it, with the zone in force at the
 * typed date and time, to the window that asked. A lookup tries the personal atlas, then the main
 * atlas, and otherwise opens a country or place list whose choice starts a new lookup or goes to
 * ApplyAtlasPlace. A place found either way fills the result labels, the shared LookedUpPlace
 * record and shown_, from which the zone is worked out again when the date or time changes. Select
 * then copies the labels to the caller or stores the record as a favourite.
 */
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include "platform/ui/entry_keys.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/atlas_lists.h"
#include "halcyra/entry/personal_atlas.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/atlas_personal_dialog.h"
#include "halcyra/entry/ui/atlas_radius_search.h"
#include "halcyra/entry/ui/place_picker.h"
#include "halcyra/entry/ui/zone_change_list.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "platform/atlas/atlas.h"
#include "platform/cp1252.h"

namespace hy {

namespace {

std::string LeftTrim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Cuts or pads with blanks to exactly 5 bytes, so "CET" gets two blanks after it.
std::string Abbrev5(const std::string& text) {
  std::string out = text.substr(0, 5);
  out.resize(5, ' ');
  return out;
}

QLabel* ResultLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(180);
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus would
  // take Enter away from Lookup.
  button->setAutoDefault(false);
  return button;
}

// Tries a line edit of that name, then a combo box. A target without such a field is left alone,
// so windows that have only some of the fields can be filled too.
void SetField(QWidget* target, const char* name, const std::string& value) {
  const QString text = QString::fromStdString(TrimBlanks(value));
  if (auto* edit = target->findChild<QLineEdit*>(QString::fromLatin1(name))) {
    edit->setText(text);
  } else if (auto* combo = target->findChild<QComboBox*>(QString::fromLatin1(name))) {
    // In a combo box that is not editable, the text only selects an entry that matches it.
    if (combo->isEditable()) combo->setEditText(text);
    else combo->setCurrentText(text);
  }
}

}  // namespace

AtlasLookupDialog& AtlasLookupWindow() {
  // Guarded: the window may go with a window it was given to.
  static QPointer<AtlasLookupDialog> window;
  if (!window) {
    window = new AtlasLookupDialog;
    // Deletes through the guarded pointer, which is null when the window has already gone, and
    // deleting null does nothing.
    ReleaseWithRun([] { delete window.data(); });
  }
  return *window;
}

// Hands out a reference to the stored handler, so the default one below can be replaced by
// assigning to it.
std::function<bool(AtlasLookupDialog&)>& AtlasLookupDialog::ReturnPlaceToForm() {
  static std::function<bool(AtlasLookupDialog&)> handler = [](AtlasLookupDialog& dialog) {
    // The preferences' Add... has no place fields: the place picked becomes the second favourite.
    if (TrimBlanks(dialog.CallerName()) == "frmPrefs") {
      // An empty city means that no place is shown, so there is nothing to remember.
      if (TrimBlanks(dialog.LabelText("City")).empty()) return false;
      RememberPlace(LookedUpPlace(), kFavouritePlaces, 2);
      return true;
    }
    // Starts as true and turns false when one copy is refused. The copy stands before the && below
    // so that a refusal does not keep the other windows of that name from being filled.
    bool copied = true;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &dialog && w->objectName().toStdString() == dialog.CallerName()) copied = dialog.CopyAtlasRec(w) && copied;
    return copied;
  };
  return handler;
}

AtlasLookupDialog::AtlasLookupDialog(QWidget* parent) : QDialog(parent) {
  // The object names here and below serve as keys: LabelText finds the result labels by them, and
  // other code can find the window by its own.
  setObjectName(QStringLiteral("AtlasData"));
  setWindowTitle(QString::fromUtf8(kAtlasName));

  place_ = new QLineEdit(this);
  place_->setObjectName(QStringLiteral("Place"));
  date_ = new QLineEdit(this);
  date_->setObjectName(QStringLiteral("LDate"));
  time_ = new QLineEdit(this);
  time_->setObjectName(QStringLiteral("LTime"));
  city_ = ResultLabel(this, "City", tr("City"));
  county_ = ResultLabel(this, "County", tr("County or Province"));
  state_ = ResultLabel(this, "State", tr("State or Country"));
  latitude_ = ResultLabel(this, "Latitude", QString());
  longitude_ = ResultLabel(this, "Longitude", QString());
  hours_ = ResultLabel(this, "HoursToUT", tr("Time Zone"));

  auto* form = new QGridLayout;
  auto add_row = [&](int row, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    form->addWidget(label, row, 0);
    form->addWidget(field, row, 1);
  };
  add_row(0, tr("&Place:"), place_);
  add_row(1, tr("&Date:"), date_);
  add_row(2, tr("&Time:"), time_);
  // The result fields start empty, their captions beside them: a Select before any lookup must
  // not hand the captions to the caller as a place.
  const QString captions[] = {tr("City"), tr("County or Province"), tr("State or Country"), tr("Latitude"),
                              tr("Longitude"), tr("Time Zone")};
  // The order must match the captions above. Rows 0 to 2 hold the entry fields, so the results
  // take rows 3 to 8.
  QLabel* results[] = {city_, county_, state_, latitude_, longitude_, hours_};
  for (int i = 0; i < 6; ++i) {
    results[i]->clear();
    form->addWidget(new QLabel(captions[i], this), 3 + i, 0);
    form->addWidget(results[i], 3 + i, 1);
  }

  QPushButton* lookup = Button(this, "btnLookup", tr("&Lookup"));
  lookup->setDefault(true);
  QPushButton* select = Button(this, "ExitButton", tr("&Select"));
  QPushButton* cancel = Button(this, "CancelButton", tr("&Cancel"));
  // Alt+S is Select's.
  QPushButton* soundex = Button(this, "btnSoundex", tr("Similar &Names..."));
  QPushButton* find_state = Button(this, "btnFindState", tr("&Find State/Country"));
  QPushButton* zones = Button(this, "btnZones", tr("&Zone Changes..."));
  QPushButton* radius = Button(this, "btnRadius", tr("&Radius Search..."));
  QPushButton* add = Button(this, "btnAdd", tr("Add/Del Places..."));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {lookup, select, cancel, soundex, find_state, zones, radius, add}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  // Indexed by -1 - r for a negative atlas result r, so the order is fixed: -1 shows the first
  // text and -5 the last.
  error_texts_[0] = "City not found";
  error_texts_[1] = "Country/State not found";
  error_texts_[2] = "The placename is not recognised.";
  error_texts_[3] = "County not found";
  error_texts_[4] = "Halcyra's atlas is not installed correctly.\r\n\r\nAtlas was not found at path: " + AtlasFile() +
                    "\r\n\r\nPlease re-install Halcyra's atlas.";

  connect(lookup, &QPushButton::clicked, this, &AtlasLookupDialog::btnLookup_Click);
  connect(select, &QPushButton::clicked, this, &AtlasLookupDialog::OnSelect);
  // Cancel only hides the window, which is kept for the run and opens again with its last results.
  connect(cancel, &QPushButton::clicked, this, &AtlasLookupDialog::hide);
  connect(soundex, &QPushButton::clicked, this, &AtlasLookupDialog::OnSimilarNames);
  connect(find_state, &QPushButton::clicked, this, &AtlasLookupDialog::OnFindState);
  connect(zones, &QPushButton::clicked, this, &AtlasLookupDialog::ShowZoneChanges);
  connect(radius, &QPushButton::clicked, this, &AtlasLookupDialog::OnRadiusSearch);
  connect(add, &QPushButton::clicked, this, &AtlasLookupDialog::OnPersonalAtlas);
  for (QLineEdit* edit : {place_, date_, time_}) edit->installEventFilter(this);
  // Enter in the place looks it up (Lookup is the window's default button).
  LetEnterPressDefault(place_);
  // Leaving the date or time, and Enter in it, checks it once.
  FieldLeave::Watch(date_, [this](QWidget*) { LeaveDate(); });
  FieldLeave::Watch(time_, [this](QWidget*) { LeaveTime(); });
}

// An unknown name gives an empty text, the same as a label without a result.
std::string AtlasLookupDialog::LabelText(const char* name) const {
  const QLabel* label = findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text().toStdString() : std::string();
}

bool AtlasLookupDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) SelectAllText(edit);
  }
  // The event is passed on after the text is selected, so the field still does its own focus
  // handling.
  return QDialog::eventFilter(watched, event);
}

void AtlasLookupDialog::LeaveDate() {
  std::int16_t d = 0, m = 0, y = 0, calendar = 0;
  bool failed = false;
  ParseDate(date_->text().toStdString(), d, m, y, failed, calendar, true, 0, 0);
  if (failed) {
    // A date that cannot be read is replaced by the current one, and the focus goes back so that
    // the user sees the change.
    date_->setText(QString::fromStdString(DateText(GetNowDateTime(), 0)));
    date_->setFocus();
  } else {
    // The field is rewritten before the refresh, because the refresh parses the field again.
    date_->setText(QString::fromStdString(FormatDate(d, m, y, calendar, false)));
    RefreshShownZone();
  }
}

void AtlasLookupDialog::LeaveTime() {
  std::int16_t h = 0, mi = 0, s = 0;
  bool failed = false;
  ParseTime(time_->text().toStdString(), h, mi, s, failed, true);
  if (failed) {
    DateTimeRecord now = GetNowDateTime();
    // The current time is filled in as whole minutes.
    now.Second = 0;
    time_->setText(QString::fromStdString(TimeText(now)));
    time_->setFocus();
  } else {
    time_->setText(QString::fromStdString(FormatTime(h, mi, s, false, false, false)));
    RefreshShownZone();
  }
}

void AtlasLookupDialog::RefreshShownZone() {
  // There is nothing to work out before the first lookup or with no place shown, and a fixed zone
  // does not depend on the date.
  if (!shown_.valid || shown_.fixed || TrimBlanks(city_->text().toStdString()).empty()) return;
  float hours = 0;
  std::string abbreviation;
  if (!ZoneAtDialogMoment(shown_.first, shown_.second, shown_.longitude, "", 0, false, hours, abbreviation)) return;
  PlaceRecord& p = LookedUpPlace();
  // LookedUpPlace is shared, so the new zone is stored only while the record still has the codes
  // of the place shown. Otherwise it would be written over another place's zone.
  if (p.FirstAtlasCode == shown_.first && p.SecondAtlasCode == shown_.second) {
    p.Zone.ZoneAbbrev = Abbrev5(abbreviation);
    p.Zone.ZoneHours = hours;
  }
}

// Gives the zone and shows it in the zone label. A fixed zone is taken as it is; otherwise the
// moment is parsed from the date and time fields and the atlas is asked with the two codes.
bool AtlasLookupDialog::ZoneAtDialogMoment(std::int16_t first, std::int16_t second, double longitude,
                                           const std::string& fixed_abbrev, float fixed_hours, bool fixed,
                                           float& hours, std::string& abbreviation) {
  hours = 0;
  abbreviation.clear();
  bool failed = false;
  if (fixed) {
    hours = fixed_hours;
    abbreviation = TrimBlanks(fixed_abbrev);
  } else {
    std::int16_t d = 0, m = 0, y = 0, calendar = 0, h = 0, mi = 0, s = 0;
    bool date_failed = false, time_failed = false;
    ParseDate(date_->text().toStdString(), d, m, y, date_failed, calendar, false, 0, 0);
    ParseTime(time_->text().toStdString(), h, mi, s, time_failed, false);
    if (date_failed || time_failed) {
      failed = true;
    } else {
      LookupAtlasTimeChange(y, m, d, h, mi, first, second, longitude, hours, abbreviation, failed);
    }
  }
  if (failed) {
    // The empty label is also the sign by which CopyAtlasRec later refuses to hand the place over.
    hours_->clear();
    BeepIfEnabled();
    return false;
  }
  // Without an abbreviation the text would start with the separating blank, so that is trimmed
  // off.
  hours_->setText(QString::fromStdString(LeftTrim(abbreviation + " " + FormatZoneOffset(hours))));
  return true;
}

void AtlasLookupDialog::btnLookup_Click() {
  // These outputs serve callers in code; for the button the labels filled by the lookup are
  // enough.
  bool found = false, std_table = false, list_shown = false;
  MainLookup(found, std_table, list_shown, false);
}

void AtlasLookupDialog::MainLookup(bool& found, bool& std_table_flag, bool& country_list_shown, bool test_std_table) {
  found = false;
  country_list_shown = false;
  // A counter is compared instead of a flag because lookups nest: a country list runs MainLookup
  // again, and a choice made at a deeper level must still be seen here.
  const int choices_before = country_choices_;
  MainLookupSteps(found, std_table_flag, country_list_shown, test_std_table);
  // A place found in a country the user picked on the way belongs to that country: the caller
  // must not put the typed one back beside its coordinates.
  if (country_choices_ != choices_before) country_list_shown = true;
}

void AtlasLookupDialog::MainLookupSteps(bool& found, bool& std_table_flag, bool& country_list_shown,
                                        bool test_std_table) {
  std::string text = TrimBlanks(place_->text().toStdString());
  std::vector<std::string> parts;
  // Splits at each comma. "Springfield, Clark, Ohio" gives three parts: the first is the name and
  // the last the country. The middle one is not used by itself but stays in the text that goes to
  // the atlas.
  for (std::string::size_type start = 0;;) {
    const auto comma = text.find(',', start);
    parts.push_back(TrimBlanks(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() >= 2) {
    lookup_country_ = parts.back();
  } else {
    // A text without a comma gets this country both for the searches here and in the text for the
    // atlas, so "Paris" is sent as "Paris, XXX".
    lookup_country_ = "XXX";
    text += ", XXX";
  }
  const std::string name = parts.front();
  PlaceRecord& looked_up = LookedUpPlace();

  float hours = 0;
  std::string abbreviation;
  PersonalAtlasEntry personal;
  // The user's own places are tried first, so one of them takes precedence over an atlas place of
  // the same name and country.
  if (FindPersonalAtlasPlace(name, lookup_country_, personal)) {
    looked_up = personal.place;
    shown_ = {true, personal.place.FirstAtlasCode, personal.place.SecondAtlasCode, personal.place.Longitude,
              personal.fixed_zone};
    city_->setText(QString::fromStdString(name));
    county_->clear();
    state_->setText(QString::fromStdString(lookup_country_));
    latitude_->setText(QString::fromStdString(FormatLatitude(personal.place.Latitude)));
    longitude_->setText(QString::fromStdString(FormatLongitude(personal.place.Longitude)));
    // A place kept with a fixed zone uses that zone; the others follow their atlas codes.
    ZoneAtDialogMoment(personal.place.FirstAtlasCode, personal.place.SecondAtlasCode, personal.place.Longitude,
                       personal.place.Zone.ZoneAbbrev, personal.place.Zone.ZoneHours, personal.fixed_zone, hours,
                       abbreviation);
  } else {
    atlas::FoundPlace place;
    const int r = atlas::TheAtlas().FindPlace(text, place);
    const bool flag = IsAtlasStandardTableCode(place.fields[0]) && test_std_table;
    std_table_flag = flag;
    AtlasBinding().AtlasStdTableFlag = flag;
    // A place with a standard-table code goes to the lists even though it was found, but only when
    // the caller asked for that test.
    if (flag || r < 0) {
      if (r == atlas::kCountryNotFound) {
        ShowCountryList(name, lookup_country_, found, true);
        country_list_shown = true;
      } else if (r == atlas::kCityNotFound) {
        // Not in this country: its places of that beginning first, then the namesakes elsewhere.
        ShowPlaceList(4, name, lookup_country_, 0, 0, 0, found);
      } else if (r == atlas::kCountyNotFound) {
        // The modes choose what the place list holds: 0 here, 2 for similar names, 3 for the
        // standard-table case and 4 for the worldwide list.
        ShowPlaceList(0, name, lookup_country_, 0, 0, 0, found);
      } else if (flag) {
        ShowPlaceList(3, name, lookup_country_, 0, 0, 0, found);
      } else {
        // A result outside -1 to -5 has no text of its own and gets the general message.
        const int k = -1 - r;
        ShowMessage(k >= 0 && k < 5 ? error_texts_[k] : "The atlas could not look this place up.",
                    kMbOk | kMbIconExclamation, "Halcyra");
      }
      // A choice in one of the lists has already filled the labels and the record, so the code
      // below must not run over them.
      return;
    }
    const std::string city = StripLigatures(place.city);
    // The atlas gives coordinates in seconds of arc: 175500 / 3600.0 is 48.75 degrees. The decimal
    // divisor keeps the fraction.
    const double lat = place.fields[1] / 3600.0;
    const double lon = place.fields[2] / 3600.0;
    city_->setText(QString::fromStdString(city));
    county_->setText(QString::fromStdString(place.county));
    state_->setText(QString::fromStdString(place.state));
    latitude_->setText(QString::fromStdString(FormatLatitude(lat)));
    longitude_->setText(QString::fromStdString(FormatLongitude(lon)));
    // Reset first, so that nothing of the previous place, such as its zone table, stays in the
    // record.
    looked_up = PlaceRecord{};
    looked_up.PlaceZoneSource = kZoneSourceAtlas;
    // Cut to the 20 characters of a stored record; the label above keeps the full name.
    looked_up.Place = Utf8Left(city, 20);
    looked_up.Country = Utf8Left(place.state, 20);
    looked_up.Latitude = static_cast<float>(lat);
    looked_up.Longitude = static_cast<float>(lon);
    // The order is crossed: field 4 is the first code and field 3 the second, here as in
    // ApplyAtlasPlace.
    looked_up.FirstAtlasCode = static_cast<std::int16_t>(place.fields[4]);
    looked_up.SecondAtlasCode = static_cast<std::int16_t>(place.fields[3]);
    shown_ = {true, looked_up.FirstAtlasCode, looked_up.SecondAtlasCode, lon, false};
    ZoneAtDialogMoment(looked_up.FirstAtlasCode, looked_up.SecondAtlasCode, lon, "", 0, false, hours, abbreviation);
  }
  looked_up.Zone.ZoneAbbrev = Abbrev5(abbreviation);
  looked_up.Zone.ZoneHours = hours;
  // OnSelect compares this with the typed text to tell whether the results still belong to it.
  results_for_ = TrimBlanks(place_->text().toStdString());
  found = true;
}

void AtlasLookupDialog::ShowCountryList(const std::string& place, const std::string& country, bool& result,
                                        bool filter_by_place) {
  result = false;
  // The US limit belongs to this one list (it used to stay on for every later list).
  const bool us_limit = filter_by_place && IsUnitedStatesAlias(country);
  AtlasPick().place = place;
  const AtlasList list = BuildAtlasCountryList(place, country, filter_by_place, us_limit);
  AtlasPick().mode = list.mode == 2 ? kPickCountriesForPlace : kPickCountries;
  // Cleared before the list opens, so that an empty choice afterwards means that the user picked
  // nothing.
  AtlasPick().choice.reset();
  AtlasPlacePicker picker(PickerParent());
  picker.Fill(list);
  picker.PlaceBelow(PickerField());
  RunAtlasModal(picker);
  if (!AtlasPick().choice) return;
  // Raised before the nested lookup, which takes the new value as its own start; the outer
  // MainLookup still sees the difference.
  ++country_choices_;
  const std::string name = atlas::TheAtlas().CountryAt(*AtlasPick().choice);
  // The chosen country replaces the typed one and the lookup starts over, which may open further
  // lists before it returns.
  place_->setText(QString::fromStdString(place + ", " + name));
  bool std_table = false, shown = false;
  MainLookup(result, std_table, shown, false);
}

void AtlasLookupDialog::ShowPlaceList(int mode, const std::string& place, const std::string& country, float radius,
                                      double latitude, double longitude, bool& found) {
  found = false;
  std::string list_country = TrimBlanks(country);
  // Without a country the one of the last looked-up place is used.
  if (list_country.empty()) list_country = TrimBlanks(TrimNull(LookedUpPlace().Country));
  AtlasPick().mode = kPickPlaces;
  AtlasPick().country = list_country;
  AtlasPick().choice.reset();
  const AtlasList list = mode == 4 ? BuildAtlasPlaceListWorldwide(place, list_country)
                                   : BuildAtlasPlaceList(mode, place, list_country, radius, latitude, longitude);
  AtlasPlacePicker picker(PickerParent());
  picker.Fill(list);
  picker.PlaceBelow(PickerField());
  bool nested_found = false;
  // Set by the handler below when the user changes the country from within this list.
  state_changed_ = false;
  AtlasPlacePicker::ChangeStateHandler() = [this, &nested_found](const std::string& current) {
    state_changed_ = true;
    ShowCountryList("", current, nested_found, false);
  };
  RunAtlasModal(picker);
  // The handler refers to the local nested_found, so it must be gone before this method returns.
  AtlasPlacePicker::ChangeStateHandler() = nullptr;
  if (state_changed_) {
    // The nested lookup has applied its own choice; this list's choice is no longer ours.
    found = nested_found;
    return;
  }
  if (!AtlasPick().choice) return;
  std::string chosen_country = AtlasPick().country;
  // A negative value means that the choice names no country of its own, and the list's country
  // stands.
  if (AtlasPick().choice_list >= 0) {
    atlas::Atlas& a = atlas::TheAtlas();
    const int home = a.SetCountryByName(list_country);
    // A place index counts within the atlas's current country, so the country of the choice is set
    // before ApplyAtlasPlace reads the place.
    a.SetCountryByIndex(AtlasPick().choice_list);
    if (AtlasPick().choice_list != home) {
      // A place of another country: the caller takes the country with it.
      chosen_country = a.CountryAt(AtlasPick().choice_list);
      ++country_choices_;
    }
  }
  ApplyAtlasPlace(*AtlasPick().choice, chosen_country);
  found = true;
}

QWidget* AtlasLookupDialog::PickerParent() {
  // Shown for a lookup from another window's field, the lists belong to that window.
  if (isVisible()) return this;
  // A modal window blocks input to the others, so it comes before the merely active one as owner
  // of the list.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return this;
}

QWidget* AtlasLookupDialog::PickerField() const {
  if (isVisible()) return place_;
  QWidget* focus = QApplication::focusWidget();
  // A focused field of this hidden window does not count. Null tells the caller that there is no
  // field to place the list under.
  return focus && focus->window() != this ? focus : nullptr;
}

// Takes the index in the atlas's current country, which the caller must have set, and fills the
// same labels, record and shown_ as a direct lookup.
void AtlasLookupDialog::ApplyAtlasPlace(int index, const std::string& country) {
  const atlas::Atlas& a = atlas::TheAtlas();
  atlas::PlaceFields f{};
  a.DataFields(index, f);
  const std::string city = StripLigatures(a.CityAt(index));
  // The county number is the last three digits of field 0: 12045 % 1000 gives 45.
  const std::string county = StripLigatures(a.CountyName(f[0] % 1000));
  const double lat = f[1] / 3600.0;
  const double lon = f[2] / 3600.0;
  place_->setText(QString::fromStdString(city + ", " + country));
  // Set together with the place text, so Select accepts the picked place without another lookup.
  results_for_ = TrimBlanks(place_->text().toStdString());
  city_->setText(QString::fromStdString(city));
  county_->setText(QString::fromStdString(county));
  state_->setText(QString::fromStdString(country));
  latitude_->setText(QString::fromStdString(FormatLatitude(lat)));
  longitude_->setText(QString::fromStdString(FormatLongitude(lon)));
  PlaceRecord& p = LookedUpPlace();
  p = PlaceRecord{};
  p.PlaceZoneSource = kZoneSourceAtlas;
  p.Place = Utf8Left(city, 20);
  p.Country = Utf8Left(country, 20);
  p.Latitude = static_cast<float>(lat);
  p.Longitude = static_cast<float>(lon);
  p.FirstAtlasCode = static_cast<std::int16_t>(f[4]);
  p.SecondAtlasCode = static_cast<std::int16_t>(f[3]);
  // Keeps the longitude in double precision for later zone lookups; the record has only the float.
  shown_ = {true, p.FirstAtlasCode, p.SecondAtlasCode, lon, false};
  float hours = 0;
  std::string abbreviation;
  ZoneAtDialogMoment(p.FirstAtlasCode, p.SecondAtlasCode, lon, "", 0, false, hours, abbreviation);
  p.Zone.ZoneAbbrev = Abbrev5(abbreviation);
  p.Zone.ZoneHours = hours;
}

std::string AtlasLookupDialog::GetZoneStr(float zone_hours, int zone_type) {
  // Three characters for each type from 0 to 4: type 1 starts at 3 and gives "D", type 2 starts at
  // 6 and gives "WAR". Types from 5 up get no mark.
  static const std::string kMarks = "   D  WARDx2   ";
  const std::string mark = zone_type >= 0 && zone_type * 3 < static_cast<int>(kMarks.size()) && zone_type < 5
                               ? kMarks.substr(static_cast<std::size_t>(zone_type) * 3, 3)
                               : std::string();
  std::string zone;
  switch (zone_type) {
    case 0: zone = FormatZoneOffset(zone_hours); break;
    // Zones ahead of UT are negative, so clocks put forward mean a smaller number: a zone of -1
    // becomes -2 for types 1 and 2, -3 for type 3 and -1.5 for type 5.
    case 1:
    case 2: zone = FormatZoneOffset(zone_hours - 1.0f); break;
    case 3: zone = FormatZoneOffset(zone_hours - 2.0f); break;
    case 4: zone = "LMT"; break;
    case 5: zone = FormatZoneOffset(zone_hours - 0.5f); break;
    case 10: zone = "-> US Std Table"; break;
    default: zone = "Undefined" + std::to_string(zone_type); break;
  }
  return zone + " " + mark;
}

void AtlasLookupDialog::ShowZoneChanges() {
  atlas::Atlas& a = atlas::TheAtlas();
  const PlaceRecord& p = LookedUpPlace();
  // Lists the changes by the codes of the last looked-up place, with a year limit five years after
  // the current one.
  const int n = a.BuildChangesTable(p.FirstAtlasCode, p.SecondAtlasCode, QDate::currentDate().year() + 5, false);
  // The atlas's single table now holds the list's; the binding must build its own again.
  ForgetAtlasChangeTable();
  ZoneChangeList window(this);
  for (int i = 0; i < n; ++i) {
    std::int32_t zone = 0;
    int type = 0;
    const std::int32_t t = a.ChangeAt(i, zone, type);
    // A time of -3 ends the list even when n has not been reached.
    if (t == -3) break;
    // The atlas's own mark is turned into the type used on this side before GetZoneStr reads it.
    if (type == atlas::kLocalMeanTimeEntry) type = kAtlasLocalMeanTime;
    const DateTimeRecord moment = UnpackAtlasTime(t);
    // The atlas counts 900 units to the hour, so 4500 becomes 5 hours.
    window.AddChange(DateText(moment, 0), TimeText(moment), GetZoneStr(static_cast<float>(zone / 900.0), type));
  }
  window.FitColumns();
  RunAtlasModal(window);
}

// Checks the place and its zone before it writes anything, so a refused copy leaves the target's
// fields as they were.
bool AtlasLookupDialog::CopyAtlasRec(QWidget* target) const {
  if (!target || TrimBlanks(city_->text().toStdString()).empty()) return false;
  if (TrimBlanks(hours_->text().toStdString()).empty()) {
    ShowMessage("The time zone of " + TrimBlanks(city_->text().toStdString()) +
                    " could not be looked up, so the place has not been copied. Choose the place again, or type "
                    "its zone and coordinates in the entry window.",
                kMbOk | kMbIconExclamation, "Halcyra's atlas");
    return false;
  }
  // The date and time go along because the zone was worked out for that moment.
  SetField(target, "ChartDate", date_->text().toStdString());
  SetField(target, "ChartTime", time_->text().toStdString());
  SetField(target, "Placename", city_->text().toStdString());
  SetField(target, "Country", state_->text().toStdString());
  SetField(target, "TimezoneEntry", hours_->text().toStdString());
  SetField(target, "Latitude", latitude_->text().toStdString());
  SetField(target, "Longitude", longitude_->text().toStdString());
  return true;
}

void AtlasLookupDialog::OnSimilarNames() {
  const std::string text = TrimBlanks(place_->text().toStdString());
  const auto comma = text.find(',');
  // Without a comma the position is npos, and substr then takes the whole text.
  const std::string name = TrimBlanks(text.substr(0, comma));
  // The country is what follows the last comma. Without one it is empty, and ShowPlaceList falls
  // back to the last looked-up country.
  const std::string country =
      comma == std::string::npos ? std::string() : TrimBlanks(text.substr(text.rfind(',') + 1));
  bool found = false;
  ShowPlaceList(2, name, country, 0, 0, 0, found);
}

void AtlasLookupDialog::OnFindState() {
  const std::string text = place_->text().toStdString();
  const std::string name = TrimBlanks(text.substr(0, text.find(',')));
  bool result = false;
  ShowCountryList(name, AtlasPick().country, result, true);
}

void AtlasLookupDialog::OnRadiusSearch() {
  // The search starts from the coordinates shown, so without a result it does not open.
  if (TrimBlanks(latitude_->text().toStdString()).empty()) return;
  AtlasRadiusSearch search(this, latitude_->text(), longitude_->text());
  RunAtlasModal(search);
}

void AtlasLookupDialog::OnPersonalAtlas() {
  PersonalAtlasDialog window(this);
  RunAtlasModal(window);
}

void AtlasLookupDialog::OnSelect() {
  // The last look-up stays shown when the window opens again with another place typed; it is not
  // that place, so it is not handed over until the new place is looked up.
  const std::string typed = TrimBlanks(place_->text().toStdString());
  // With no city shown this check is passed over, and the default handler refuses the empty result
  // itself.
  if (!TrimBlanks(city_->text().toStdString()).empty() && typed != results_for_) {
    ShowMessage("The place shown is " + results_for_ + ", from the last look-up. Press Look Up to find " + typed +
                    ".",
                kMbIconInformation, "Halcyra's atlas");
    place_->setFocus();
    return;
  }
  // The window stays open when the handler refuses, so that the user can choose again. The first
  // test covers a handler that was set to nothing, which could not be called.
  if (ReturnPlaceToForm() && ReturnPlaceToForm()(*this)) hide();
}

}  // namespace hy
