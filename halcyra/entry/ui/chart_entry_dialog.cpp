#include "halcyra/entry/ui/chart_entry_dialog.h"

#include "platform/ui/entry_keys.h"

#include <QPointer>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <cmath>

#include <algorithm>
#include <cctype>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/equation_of_time.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/entry/ui/recent_places_combo.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/entered_date.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/date_box_steps.h"
#include "halcyra/foundation/ui/window_services.h"
#include "ui_chart_entry_dialog.h"


namespace hy {
namespace {

// The default place's name (and country) over coordinates more than an arc-minute from its own.
bool IsDefaultPlaceNameAtOtherCoordinates(const ChartDetails& d) {
  const PlaceRecord& def = DefaultPlace();
  if (d.Place.empty() || AsciiLower(d.Place) != AsciiLower(TrimBlanks(def.Place))) return false;
  if (!d.Country.empty() && AsciiLower(d.Country) != AsciiLower(TrimBlanks(def.Country))) return false;
  constexpr double kArcMinute = 1.0 / 60.0;
  return std::fabs(d.Latitude - def.Latitude) > kArcMinute || std::fabs(d.Longitude - def.Longitude) > kArcMinute;
}

constexpr const char* kWindowName = "ChartEntry";

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return AsciiUpper(text.substr(0, prefix.size())) == AsciiUpper(prefix);
}

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
void SetText(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); }

const char* const kCoordinateNames[] = {"Geocentric", "Heliocentric"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Program-wide values.

int& EditedChart() {
  static int slot = 0;
  return slot;
}
EventList& EntryEvents() {
  static EventList events;
  return events;
}
EventList& EventsExchange() {
  static EventList events;
  return events;
}
bool& DialogCancelled() {
  static bool flag = false;
  return flag;
}
bool& NewChartUnsaved() {
  static bool flag = false;
  return flag;
}
bool& NowButtonGiveSecs() {
  static bool flag = false;
  return flag;
}
std::int16_t& LastEntryMonth() {
  static std::int16_t month = 1;
  return month;
}
std::int16_t& LastEntryYear() {
  static std::int16_t year = 0;
  return year;
}

ChartEntryHooks& ChartEntryWindowHooks() {
  static ChartEntryHooks hooks;
  return hooks;
}

// ---------------------------------------------------------------------------------------------
// Loading and activation.

ChartEntryDialog::ChartEntryDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<::Ui::ChartEntryDialog>()) {
  ui_->setupUi(this);
  setObjectName(QString::fromLatin1(kWindowName));
  // Captions and tips from the string table, so that a language file replaces them.
  LocalizeForm(this, 1360);
  SetCaptionFromRes(ui_->CancelButton, 100, 2);
  SetCaptionFromRes(ui_->NowButton, 100, 6);
  SetCaptionFromRes(ui_->PlaceButton, 100, 7);
  SetCaptionFromRes(ui_->ZoneButton, 100, 8);
  SetCaptionFromRes(ui_->SaveButton, 100, 9);
  SetCaptionFromRes(ui_->btnRestore, 100, 10);
  ui_->lblLookupSuccess->setVisible(false);
  ui_->chkReplace->setVisible(false);
  ui_->txtComment->setVisible(false);
  // OK is the window's default button: Enter in a field leaves the field for it and presses it,
  // unless the field's check fails. An open place list still takes Enter as its choice.
  LetEnterPressDefault(this);
  timLookup_ = new QTimer(this);
  timLookup_->setObjectName(QStringLiteral("timLookup"));
  timLookup_->setInterval(1000);
  connect(timLookup_, &QTimer::timeout, this, [this] {
    ui_->lblLookupSuccess->setVisible(false);
    timLookup_->stop();
  });

  for (QWidget* w : {static_cast<QWidget*>(ui_->ChartName), static_cast<QWidget*>(ui_->ChartDate),
                     static_cast<QWidget*>(ui_->ChartTime), static_cast<QWidget*>(ui_->Country),
                     static_cast<QWidget*>(ui_->TimezoneEntry), static_cast<QWidget*>(ui_->Latitude),
                     static_cast<QWidget*>(ui_->Longitude), static_cast<QWidget*>(ui_->Placename)}) {
    w->installEventFilter(this);
    // Leaving a field for another control of this window, and Enter in it, runs its check once.
    FieldLeave::Watch(w, [this, w](QWidget* to) {
      FieldLeft(w, to);
      // A check that failed has put the focus back and said why: the click that left the field
      // (OK among them) goes no further, so that press says nothing twice.
      QWidget* focus = focusWidget();
      if (to && focus && (focus == w || w->isAncestorOf(focus))) FieldLeave::DropClickTowards(to);
    });
  }
  if (ui_->Placename->lineEdit()) ui_->Placename->lineEdit()->installEventFilter(this);

  connect(ui_->ChartName, &QLineEdit::textChanged, this, [this] { name_changed_ = true; });
  // A new date or time asks for the place's zone at that moment, unless the user has typed the
  // zone or coordinates over the looked-up ones: what the form shows is then what is cast.
  for (QLineEdit* e : {ui_->ChartDate, ui_->ChartTime}) {
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (!typed_over_) place_changed_ = true;
    });
  }
  connect(ui_->Country, &QLineEdit::textChanged, this, [this] { place_changed_ = true; });
  connect(ui_->Country, &QLineEdit::textEdited, this, [this] { typed_over_ = false; });
  connect(ui_->Placename, &QComboBox::editTextChanged, this, [this] { place_changed_ = true; });
  if (ui_->Placename->lineEdit()) {
    connect(ui_->Placename->lineEdit(), &QLineEdit::textEdited, this, [this] {
      selected_place_ = -1;
      typed_over_ = false;
      place_typed_ = true;
    });
  }
  for (QLineEdit* e : {ui_->TimezoneEntry, ui_->Latitude, ui_->Longitude}) {
    connect(e, &QLineEdit::textEdited, this, [this] {
      typed_over_ = true;
      place_changed_ = false;
    });
  }
  connect(ui_->Placename, &QComboBox::activated, this, [this](int index) {
    // The combo box also picks the entry matching its text by itself when its line edit loses the
    // focus, and it does when another field's message box takes the focus after a Tab into the
    // place, or when the focus goes back to that field: that field's check has failed, and
    // nothing else changes, the zone and coordinates least of all.
    if (FieldLeaveRunning() || FieldLeave::FocusPassingThrough(ui_->Placename)) return;
    selected_place_ = index;
    PlaceListPick();
  });
  connect(ui_->TimezoneEntry, &QLineEdit::textChanged, this, [this] { place_changed_ = false; });
  // Zones are counted in hours west of Greenwich: a zone east of it is negative.
  ui_->TimezoneEntry->setToolTip("Hours west of Greenwich (UT): zones east of it are negative, so \"CEST -2:00\" "
                                 "is two hours ahead of UT and \"EST 5:00\" five hours behind.");
  for (QLineEdit* e : {ui_->ChartName, ui_->ChartDate, ui_->ChartTime, ui_->Country, ui_->TimezoneEntry,
                       ui_->Latitude, ui_->Longitude}) {
    connect(e, &QLineEdit::textChanged, this, [this, e] {
      if (failed_field_ == e) failed_field_ = nullptr;
    });
  }
  connect(ui_->txtComment, &QPlainTextEdit::textChanged, this, [this] {
    ui_->lblComment->setText(QString::number(ui_->txtComment->toPlainText().size()) + QStringLiteral(" Chars"));
  });

  ConnectDateArrows({ui_->udDate0, ui_->udDate1, ui_->udDate2},
                    [this](int field, int step) { return StepDate(field, step); });

  connect(ui_->NowButton, &QPushButton::clicked, this, &ChartEntryDialog::Now);
  connect(ui_->btnRestore, &QPushButton::clicked, this, &ChartEntryDialog::Restore);
  connect(ui_->SaveButton, &QPushButton::clicked, this, &ChartEntryDialog::SaveAsDefault);
  connect(ui_->PlaceButton, &QPushButton::clicked, this, &ChartEntryDialog::OpenPlaceDialog);
  connect(ui_->ZoneButton, &QPushButton::clicked, this, &ChartEntryDialog::OpenZoneDialog);
  connect(ui_->btnEvents, &QPushButton::clicked, this, &ChartEntryDialog::EditLifeEvents);
  connect(ui_->btnComments, &QPushButton::clicked, this, &ChartEntryDialog::EditComments);
  connect(ui_->OK_Command, &QPushButton::clicked, this, [this] { AcceptChartEntry(true); });
  connect(ui_->btnApply, &QPushButton::clicked, this, [this] {
    AcceptChartEntry(false);
    // A field whose check failed keeps the focus, with its message (the window's own focus: the
    // keyboard may still be with the closing message box).
    const bool field_failed = failed_field_ && focusWidget() == failed_field_;
    if (!field_failed && ui_->ChartName->isVisible()) ui_->ChartName->setFocus(Qt::OtherFocusReason);
  });
  connect(ui_->CancelButton, &QPushButton::clicked, this, &ChartEntryDialog::Cancel);

  Load();
}

ChartEntryDialog::~ChartEntryDialog() = default;

void ChartEntryDialog::Load() {
  lookup_warning_ =
      "A lookup for the Place and Country has not yet been performed so the Timezone, Latitude and Longitude may "
      "not be correct.\r\n\r\nYou need to enter a Place and a Country before clicking on the OK button.";
  lookup_warning_title_ = "Place Lookup Warning";

  for (const char* name : kCoordinateNames) ui_->cmbCoords->addItem(QString::fromLatin1(name));
  for (int code = HouseSystemCode::kFirst; code <= HouseSystemCode::kLast; ++code) {
    ui_->House->addItem(QString::fromStdString(std::string(HouseSystemName(code))));
  }
  for (int code = EventType::kFirst; code <= EventType::kLast; ++code) {
    ui_->cmbEventType->addItem(QString::fromStdString(std::string(EventTypeName(code))));
  }
  ui_->cmbEventType->setCurrentIndex(0);
  connect(ui_->cmbEventType, &QComboBox::currentIndexChanged, this, [this] {
    if (!setting_event_type_) event_type_auto_ = false;
  });
  date_filled_ = false;
  Restore();
  ui_->House->setCurrentIndex(DefaultHouseSystem(CalcOptions().Ayanamsa) - 1);
  ui_->cmbCoords->setCurrentIndex(std::clamp(DriverOptions().Coords, 1, 2) - 1);

  for (int i = 1; i <= kRatingCount; ++i) {
    const std::string entry(RatingEntry(i));
    const auto bar = entry.find('|');
    const std::string code = entry.substr(0, bar);
    const std::string text = bar == std::string::npos ? std::string() : entry.substr(bar + 1);
    ui_->cmbRating->addItem(QString::fromStdString(code + " - " + text));
  }
  ui_->cmbRating->setCurrentIndex(-1);  // no rating until one is chosen

  AddChartType(ui_->cmbChartType, ChartType::kNatal, ChartMethod::kChart);
  AddChartType(ui_->cmbChartType, ChartType::kNatal, ChartMethod::kRelocated);
  for (int method = 16; method <= 36; ++method) AddChartType(ui_->cmbChartType, ChartType::kPreNatal, method);
  ui_->cmbChartType->setCurrentIndex(0);

  reactivate_ = true;
  ActivateEntry();
}

void ChartEntryDialog::ActivateEntry() {
  if (!date_filled_) {
    Now();
    date_filled_ = true;
  }
  ui_->lblComment->setText(QString::number(ui_->txtComment->toPlainText().size()) + QStringLiteral(" Chars"));
  ui_->lblEvents->setText(QString::number(EntryEvents().size()) + QStringLiteral(" Events"));
  // The two editors come with the chart-file windows; until one is there its button is disabled
  // rather than doing nothing.
  ui_->btnEvents->setEnabled(static_cast<bool>(ChartEntryWindowHooks().edit_events));
  ui_->btnComments->setEnabled(static_cast<bool>(ChartEntryWindowHooks().edit_comments));
  if (!reactivate_) return;
  int zodiac_index = ui_->ZodiacList->currentIndex();
  if (zodiac_index < 0) zodiac_index = CalcOptions().Ayanamsa - 1;
  ui_->ZodiacList->clear();
  for (int code = ZodiacCode::kFirst; code <= ZodiacCode::kLast; ++code) {
    ui_->ZodiacList->addItem(QString::fromStdString(std::string(ZodiacName(code))), code);
  }
  ui_->ZodiacList->setCurrentIndex(std::clamp(zodiac_index, 0, ZodiacCode::kLast - 1));
  if (isVisible()) ui_->ChartName->setFocus(Qt::OtherFocusReason);
  FillRecentPlacesCombo();
  // Fields the user typed over stay as typed: OK does not look the place up again.
  place_changed_ = !typed_over_;
  reactivate_ = false;
}

bool ChartEntryDialog::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) ActivateEntry();
  return QDialog::event(e);
}

void ChartEntryDialog::showEvent(QShowEvent* e) {
  FitToScreen();
  QDialog::showEvent(e);
  ActivateEntry();
  // Every opening starts at the name, the first one too: loading ran the first activation while
  // the window was hidden, which would leave the focus to the first control (the chart type).
  if (!e->spontaneous()) ui_->ChartName->setFocus(Qt::OtherFocusReason);
}

void ChartEntryDialog::FitToScreen() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) FitToScreen(screen->availableGeometry());
}

void ChartEntryDialog::FitToScreen(const QRect& room) {
  // On a small screen (800x600) the window is no taller than the screen leaves below its title
  // bar: the comment box gives up its height first, so OK stays on the screen.
  constexpr int kTitleBar = 32;
  const int most = room.height() - kTitleBar;
  if (height() > most) resize(width(), std::max(minimumSizeHint().height(), most));
  if (frameGeometry().bottom() > room.bottom() || y() < room.top()) move(x(), room.top());
}

void ChartEntryDialog::LaunchAndThenShowForm(int modal, QWidget* caller) {
  caller_form_ = caller;
  // A child of the window it was opened from: kept in front of it, and back to it when closed.
  if (caller && caller->window() != this && parentWidget() != caller->window() && !isVisible())
    setParent(caller->window(), windowFlags());
  if (modal == 1) {
    RunAtlasModal(*this);
  } else {
    show();
  }
}

void ChartEntryDialog::AddChartType(QComboBox* /*combo*/, int chart_type, int method) {
  ui_->cmbChartType->addItem(QString::fromStdString(ChartTypeLabel(chart_type, method)), chart_type * 1000 + method);
}

void ChartEntryDialog::SetCaptionNew() { setWindowTitle(QStringLiteral("New Chart Data Entry")); }
void ChartEntryDialog::SetCaptionEdit() { setWindowTitle(QStringLiteral("Edit Chart Data")); }

void ChartEntryDialog::ShowLookupSuccess() {
  ui_->lblLookupSuccess->setVisible(true);
  timLookup_->start();
}

void ChartEntryDialog::FillRecentPlacesCombo() {
  hy::FillRecentPlacesCombo(ui_->Placename);
  selected_place_ = -1;
}

// ---------------------------------------------------------------------------------------------
// Focus handling.

bool ChartEntryDialog::eventFilter(QObject* watched, QEvent* e) {
  QObject* field = watched;
  if (ui_->Placename->lineEdit() && watched == ui_->Placename->lineEdit()) field = ui_->Placename;
  // A field the focus only passes through on its way back to one whose check failed is not
  // entered: the place field would look its remembered place up and read the bad time again.
  if (e->type() == QEvent::FocusIn && !FieldLeaveRunning() &&
      !FieldLeave::FocusPassingThrough(qobject_cast<QWidget*>(field))) {
    FieldEntered(field);
  }
  return QDialog::eventFilter(watched, e);
}

void ChartEntryDialog::FieldEntered(QObject* field) {
  if (field == ui_->Placename) {
    PlaceEntered();
    return;
  }
  auto* edit = qobject_cast<QLineEdit*>(field);
  if (!edit) return;
  QTimer::singleShot(0, edit, [edit] { SelectAllText(edit); });
  SelectAllText(edit);
  if (edit == ui_->ChartName) name_changed_ = false;
  if (edit == ui_->ChartDate) ParseEnteredDate(Text(edit), LastEntryMonth(), LastEntryYear());
}

void ChartEntryDialog::TakeFocusBack(QLineEdit* field) {
  failed_field_ = field;
  field->setFocus(Qt::OtherFocusReason);
  SelectAllText(field);
}

void ChartEntryDialog::FieldLeft(QObject* field, QWidget* to) {
  const QString to_name = to ? to->objectName() : QString();
  auto to_is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (to_name == QLatin1String(n)) return true;
    return false;
  };
  if (field == ui_->ChartName) {
    if (!to_is({"CancelButton"})) LeaveName();
  } else if (field == ui_->ChartDate) {
    if (!to_is({"CancelButton", "NowButton"})) LeaveDate();
  } else if (field == ui_->ChartTime) {
    if (!to_is({"CancelButton", "NowButton"})) LeaveTime();
  } else if (field == ui_->Latitude) {
    if (!to_is({"CancelButton", "PlaceButton"})) LeaveLatitude();
  } else if (field == ui_->Longitude) {
    if (!to_is({"CancelButton", "PlaceButton"})) LeaveLongitude();
  } else if (field == ui_->TimezoneEntry) {
    if (!to_is({"CancelButton", "ZoneButton", "PlaceButton"}) && !EvaluateZone()) TakeFocusBack(ui_->TimezoneEntry);
  } else if (field == ui_->Placename) {
    PlaceLeft(to);
  } else if (field == ui_->Country) {
    CountryLeft(to);
  }
}

bool ChartEntryDialog::LeaveName() {
  const bool changed = name_changed_;  // taking the focus back clears it
  bool ok = true;
  if (TrimRight(Text(ui_->ChartName)).empty()) {
    ShowMessage("Chart name must not be blank. Please enter a chart name.", kMbOk | kMbIconStop, "Error in Name");
    TakeFocusBack(ui_->ChartName);
    ok = false;
  }
  if (changed) ApplyEventTypeRule();
  return ok;
}

// Whatever the window showed before, the type follows the name now in the field (the Now of the
// first opening names a transit chart, an event); a name typed over it makes the chart natal.
void ChartEntryDialog::ResetEventType() { ApplyEventTypeRule(); }

void ChartEntryDialog::SetEventTypeAutomatically(int type) {
  setting_event_type_ = true;
  ui_->cmbEventType->setCurrentIndex(type);
  setting_event_type_ = false;
  event_type_auto_ = true;
}

void ChartEntryDialog::ApplyEventTypeRule() {
  const std::string name = Text(ui_->ChartName);
  int type = EventType::kUnspecified;
  if (AsciiUpper(name).find("TRANSIT") != std::string::npos) type = EventType::kEvent;
  const std::string trimmed = TrimBlanks(name);
  if (!trimmed.empty() && trimmed.back() == '?') type = EventType::kHorary;
  SetEventTypeAutomatically(type);
}

bool ChartEntryDialog::LeaveDate() {
  std::int16_t d = 1, m = 1, y = 0, cal = 0;
  bool failed = false;
  ParseDate(Text(ui_->ChartDate), d, m, y, failed, cal, true, LastEntryMonth(), LastEntryYear());
  if (failed) {
    TakeFocusBack(ui_->ChartDate);
    return false;
  }
  const std::string date_text = FormatDate(d, m, y, cal, false);
  SetText(ui_->ChartDate, date_text);
  SetText(ui_->ChartName, EventChartTitle(TrimBlanks(Text(ui_->ChartName)), TrimRight(date_text)));
  ReevaluateIfZoneStarts("LAT");
  return true;
}

bool ChartEntryDialog::LeaveTime() {
  std::int16_t h = 0, mi = 0, s = 0;
  bool failed = false;
  ParseTime(Text(ui_->ChartTime), h, mi, s, failed, true);
  if (failed) {
    TakeFocusBack(ui_->ChartTime);
    return false;
  }
  SetText(ui_->ChartTime, FormatTime(h, mi, s, false, false, false));
  ReevaluateIfZoneStarts("LAT");
  return true;
}

bool ChartEntryDialog::LeaveLatitude() {
  double value = 0.0;
  bool failed = false;
  ParseLatitude(Text(ui_->Latitude), value, failed);
  if (failed) {
    TakeFocusBack(ui_->Latitude);
    return false;
  }
  SetText(ui_->Latitude, FormatLatitude(value));
  return true;
}

bool ChartEntryDialog::LeaveLongitude() {
  double value = 0.0;
  bool failed = false;
  ParseLongitude(Text(ui_->Longitude), value, failed);
  if (failed) {
    TakeFocusBack(ui_->Longitude);
    return false;
  }
  SetText(ui_->Longitude, FormatLongitude(value));
  ReevaluateIfZoneStarts("LMT", "LAT");
  return true;
}

void ChartEntryDialog::ReevaluateIfZoneStarts(const char* prefix1, const char* prefix2) {
  const std::string zone = TrimBlanks(Text(ui_->TimezoneEntry));
  if (StartsWithNoCase(zone, prefix1) || (prefix2 && StartsWithNoCase(zone, prefix2))) EvaluateZone();
}

bool ChartEntryDialog::EvaluateZone() {
  const std::string zone = TrimBlanks(Text(ui_->TimezoneEntry));
  const std::string head = AsciiUpper(zone.substr(0, 3));
  if (head == "LMT") {
    double longitude = 0.0;
    bool failed = false;
    ParseLongitude(Text(ui_->Longitude), longitude, failed);
    if (failed) return true;  // the longitude's own message was shown; the zone is left as typed
    SetText(ui_->TimezoneEntry, "LMT " + FormatZoneOffset(static_cast<float>(longitude / 15.0)));
    return true;
  }
  if (head == "LAT") {
    double longitude = 0.0;
    bool lon_failed = false, date_failed = false, time_failed = false;
    ParseLongitude(Text(ui_->Longitude), longitude, lon_failed);
    std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, s = 0;
    ParseDate(Text(ui_->ChartDate), d, m, y, date_failed, cal, true, 1, 0);
    ParseTime(Text(ui_->ChartTime), h, mi, s, time_failed, true);
    // Without a valid moment and longitude there is no apparent time to give.
    if (lon_failed || date_failed || time_failed) return true;
    const double hours = h + mi / 60.0 + s / 3600.0 + longitude / 15.0;
    double jd = JulianDayAtTime(d, m, y, hours);
    jd += GetDeltaT(jd);
    SetText(ui_->TimezoneEntry,
            "LAT " + FormatZoneOffset(static_cast<float>(LocalApparentTimeOffset(jd, longitude))));
    return true;
  }
  float hours = 0.0f;
  std::string abbreviation;
  bool failed = false;
  ParseZone(zone, hours, abbreviation, failed, true);
  // A zone that could not be read keeps its text, so the offset shown is never one nobody typed.
  if (failed) return false;
  SetText(ui_->TimezoneEntry, ZoneTextOf(abbreviation, hours));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Place and country fields.

EntryPlaceFields ChartEntryDialog::PlaceFields() const {
  EntryPlaceFields f;
  f.Placename = ui_->Placename->currentText().toStdString();
  f.Country = Text(ui_->Country);
  f.TimezoneEntry = Text(ui_->TimezoneEntry);
  f.Latitude = Text(ui_->Latitude);
  f.Longitude = Text(ui_->Longitude);
  f.ChartDate = Text(ui_->ChartDate);
  f.ChartTime = Text(ui_->ChartTime);
  return f;
}

// Written in the order place, country, zone, coordinates: the zone clears the changed-place flag
// that the place and country set.
void ChartEntryDialog::SetPlaceFields(const EntryPlaceFields& f) {
  if (ui_->Placename->currentText().toStdString() != f.Placename) {
    ui_->Placename->setEditText(QString::fromStdString(f.Placename));
  }
  SetText(ui_->Country, f.Country);
  SetText(ui_->TimezoneEntry, f.TimezoneEntry);
  SetText(ui_->Latitude, f.Latitude);
  SetText(ui_->Longitude, f.Longitude);
  typed_over_ = false;
}

void ChartEntryDialog::SelectPlaceMatchingText() {
  if (selected_place_ >= 0) return;
  const QString text = ui_->Placename->currentText();
  if (text.isEmpty()) return;
  // A name typed here picks the remembered place of that name; otherwise only the place the fields
  // already show is selected: another place of that name would silently replace the country, zone
  // and coordinates looked up for this one.
  int index = -1;
  if (place_typed_) {
    index = ui_->Placename->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  } else {
    index = RememberedPlaceShown(text.toStdString(), Text(ui_->Country)) - 1;
    if (index >= ui_->Placename->count() || ui_->Placename->itemText(index) != text) index = -1;
  }
  if (index < 0) return;
  selected_place_ = index;
  {
    const QSignalBlocker block(ui_->Placename);
    ui_->Placename->setCurrentIndex(index);
  }
  PlaceListPick();
}

// The place and country fields' state that decides what leaving either of them runs.
static PlacePairState PairStateOf(bool auto_lookup, bool place_changed, bool entry_selected, const QString& place,
                                  const std::string& country, const std::string& country_at_place_exit) {
  PlacePairState state;
  state.auto_lookup = auto_lookup;
  state.place_changed = place_changed;
  state.entry_selected = entry_selected;
  state.place_blank = TrimBlanks(place.toStdString()).empty();
  state.country_changed = country != country_at_place_exit;
  return state;
}

void ChartEntryDialog::PlaceEntered() {
  if (ui_->Placename->lineEdit()) ui_->Placename->lineEdit()->selectAll();
  place_typed_ = false;
  SelectPlaceMatchingText();
  country_at_place_exit_.clear();
}

void ChartEntryDialog::PlaceLeft(QWidget* to) {
  if (to == ui_->OK_Command) {
    if (selected_place_ < 0 && !lookup_found_) {
      ShowMessage(lookup_warning_, kMbOk, lookup_warning_title_);
      ui_->Placename->setFocus(Qt::OtherFocusReason);
      if (ui_->Placename->lineEdit()) ui_->Placename->lineEdit()->selectAll();
      failed_field_ = ui_->Placename;
    }
    return;
  }
  SelectPlaceMatchingText();
  const bool towards_country = to == ui_->Country;
  const PlacePairState state = PairStateOf(ui_->CheckAuto->isChecked(), place_changed_, selected_place_ >= 0,
                                           ui_->Placename->currentText(), Text(ui_->Country), country_at_place_exit_);
  if (PlaceFieldLeft(state, towards_country) == PlaceLeaveStep::kLookup) RunPlaceLookup();
  if (ui_->CheckAuto->isChecked() && !towards_country) place_changed_ = false;
  country_at_place_exit_ = Text(ui_->Country);
}

void ChartEntryDialog::CountryLeft(QWidget* to) {
  if (to == ui_->OK_Command) return;
  const bool towards_place = to && (to == ui_->Placename || to->parent() == ui_->Placename ||
                                    to->property("tag").toString() == QLatin1String("PlaceName"));
  const PlacePairState state = PairStateOf(ui_->CheckAuto->isChecked(), place_changed_, selected_place_ >= 0,
                                           ui_->Placename->currentText(), Text(ui_->Country), country_at_place_exit_);
  const PlaceLeaveStep step = CountryFieldLeft(state, towards_place);
  if (step == PlaceLeaveStep::kLookup) RunPlaceLookup();
  else if (step == PlaceLeaveStep::kListPick) PlaceListPick();
  if (ui_->CheckAuto->isChecked() && !towards_place) place_changed_ = false;
}

void ChartEntryDialog::LookupPlaceOnEntryForm(bool& found) {
  RunPlaceLookup();
  found = lookup_found_;
}

void ChartEntryDialog::RunPlaceLookup() {
  EntryPlaceFields f = PlaceFields();
  bool found = false;
  LookupPlaceOnEntryFields(f, found);
  lookup_found_ = found;
  if (found) {
    SetPlaceFields(f);
    FillRecentPlacesCombo();
    ShowLookupSuccess();
  }
}

void ChartEntryDialog::PlaceListPick(bool report) {
  if (selected_place_ < 0) return;
  DateTimeRecord moment;
  std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, s = 0;
  bool failed = false;
  ParseDate(Text(ui_->ChartDate), d, m, y, failed, cal, report, 1, 0);
  if (failed) moment.Day = 0;
  else SetDate(y, m, d, moment);
  failed = false;
  ParseTime(Text(ui_->ChartTime), h, mi, s, failed, report);
  if (!failed) SetTime(h, mi, s, moment);
  EntryPlaceFields f = PlaceFields();
  const bool resolved = PlaceLookupClick(f, selected_place_ + 1, moment);
  SetPlaceFields(f);
  if (resolved) ShowLookupSuccess();
  place_changed_ = false;
}

// ---------------------------------------------------------------------------------------------
// Buttons.

bool ChartEntryDialog::AtlasZoneNow(float& hours, std::string& abbreviation) const {
  DateTimeRecord now;
  return hy::AtlasZoneNow(ui_->Placename->currentText().toStdString(), Text(ui_->Country), hours, abbreviation, now);
}

void ChartEntryDialog::Now() {
  float hours = 0.0f;
  std::string abbreviation;
  bool failed = false;
  ParseZone(TrimBlanks(Text(ui_->TimezoneEntry)), hours, abbreviation, failed, false);
  if (failed) hours = DefaultPlace().Zone.ZoneHours;
  DateTimeRecord dt = NowAsChartTime(hours);
  // With the atlas on, the zone field may hold the place's standard zone while daylight time is in
  // force; the accept then takes the atlas's zone, and a clock time read in the other zone would
  // put the chart an hour off the present. So the present is read in the zone the atlas gives.
  float atlas_hours = hours;
  std::string atlas_abbreviation;
  if (!typed_over_ && AtlasZoneNow(atlas_hours, atlas_abbreviation)) {
    hours = atlas_hours;
    dt = NowAsChartTime(hours);
    SetText(ui_->TimezoneEntry, ZoneTextOf(atlas_abbreviation, hours));
  }
  if (!NowButtonGiveSecs()) dt.Second = 0;
  SetText(ui_->ChartTime, TimeText(dt));
  const std::string date_text = DateText(dt, 0);
  SetText(ui_->ChartDate, date_text);
  SetText(ui_->ChartName, "Transits " + TrimRight(date_text));
  SetEventTypeAutomatically(EventType::kEvent);
}

bool ChartEntryDialog::StepDate(int index, int step) {
  std::string name = Text(ui_->ChartName);
  // A date that cannot be read has said so and keeps the focus; nothing else follows.
  if (!StepDateBox(ui_->ChartDate, name, index, step)) return false;
  if (name != Text(ui_->ChartName)) SetText(ui_->ChartName, name);
  ReevaluateIfZoneStarts("LAT");
  return true;
}

void ChartEntryDialog::Restore() {
  const PlaceRecord& p = DefaultPlace();
  ui_->Placename->setEditText(QString::fromStdString(TrimBlanks(p.Place)));
  selected_place_ = -1;
  SetText(ui_->Country, TrimBlanks(p.Country));
  SetText(ui_->TimezoneEntry, ZoneText(p.Zone));
  SetText(ui_->Latitude, FormatLatitude(p.Latitude));
  SetText(ui_->Longitude, FormatLongitude(p.Longitude));
  typed_over_ = false;
}

void ChartEntryDialog::SaveAsDefault() {
  if (ShowMessage(GetResString(1360, 17), kMbOkCancel | kMbIconQuestion, GetResString(1360, 18)) != kIdOk) {
    return;
  }
  PlaceRecord p = DefaultPlace();
  float hours = 0.0f;
  std::string abbreviation;
  bool zone_failed = false, lat_failed = false, lon_failed = false;
  ParseZone(TrimBlanks(Text(ui_->TimezoneEntry)), hours, abbreviation, zone_failed, true);
  double latitude = 0.0, longitude = 0.0;
  ParseLatitude(Text(ui_->Latitude), latitude, lat_failed);
  ParseLongitude(Text(ui_->Longitude), longitude, lon_failed);
  // A default place made of the new name and the old zone or coordinates would be wrong wherever
  // it is used: nothing is saved until every field reads.
  if (zone_failed || lat_failed || lon_failed) return;
  p.Place = TrimBlanks(ui_->Placename->currentText().toStdString()).substr(0, 20);
  p.Country = TrimBlanks(Text(ui_->Country)).substr(0, 20);
  p.Zone = {hours, TrimBlanks(abbreviation)};
  p.Latitude = static_cast<float>(latitude);
  p.Longitude = static_cast<float>(longitude);
  DefaultPlace() = p;
  SaveDefaultPlace();
  PlaceRecord favourite = p;
  favourite.PlaceZoneSource = kZoneSourceLookUpAgain;
  RememberPlace(favourite, kFavouritePlaces, 1);
  FillRecentPlacesCombo();
  DriverOptions().Coords = ui_->cmbCoords->currentIndex() + 1;
  WriteIniString("Halcyra", "Coords", " " + std::to_string(DriverOptions().Coords));
  if (ChartEntryWindowHooks().refresh_default_place_panel) ChartEntryWindowHooks().refresh_default_place_panel();
}

void ChartEntryDialog::OpenPlaceDialog() {
  PlaceCallerName() = kWindowName;
  ChartEntryHooks& hooks = ChartEntryWindowHooks();
  const EntryPlaceFields before = PlaceFields();
  // The atlas window and the place database write the taken place into these fields by name.
  auto place_taken = [&] {
    const EntryPlaceFields after = PlaceFields();
    return after.Placename != before.Placename || after.Country != before.Country ||
           after.TimezoneEntry != before.TimezoneEntry || after.Latitude != before.Latitude ||
           after.Longitude != before.Longitude;
  };
  if (AtlasBinding().UseAtlas) {
    if (hooks.open_atlas) {
      hooks.open_atlas(*this);
      return;
    }
    AtlasLookupDialog& atlas = AtlasLookupWindow();
    atlas.SetCallerName(kWindowName);
    atlas.PlaceBox()->setText(QString::fromStdString(TrimBlanks(ui_->Placename->currentText().toStdString()) + ", " +
                                                     TrimBlanks(Text(ui_->Country))));
    atlas.DateBox()->setText(QString::fromStdString(TrimBlanks(Text(ui_->ChartDate))));
    atlas.TimeBox()->setText(QString::fromStdString(TrimBlanks(Text(ui_->ChartTime))));
    RunAtlasModal(atlas);
    if (place_taken()) {
      selected_place_ = -1;
      typed_over_ = false;
      ShowLookupSuccess();
    }
    return;
  }
  if (hooks.open_place_database) hooks.open_place_database(*this);
  else OpenPlaceDatabase(kWindowName);
  // A place taken from the place database is a looked-up place, not a typed one: a new date or time
  // asks for its zone at that moment again.
  if (place_taken()) {
    selected_place_ = -1;
    typed_over_ = false;
  }
}

void ChartEntryDialog::OpenZoneDialog() {
  const std::string before = Text(ui_->TimezoneEntry);
  if (ChartEntryWindowHooks().open_zone_dialog) ChartEntryWindowHooks().open_zone_dialog(*this);
  else OpenTimeZoneDialog(this, TrimBlanks(Text(ui_->TimezoneEntry)));
  // A zone chosen by hand is kept like a typed one.
  if (Text(ui_->TimezoneEntry) != before) typed_over_ = true;
}

void ChartEntryDialog::EditLifeEvents() {
  EventsExchange() = EntryEvents();
  DialogCancelled() = true;
  if (ChartEntryWindowHooks().edit_events) ChartEntryWindowHooks().edit_events(Text(ui_->ChartName));
  if (DialogCancelled()) {
    DialogCancelled() = false;
  } else {
    EntryEvents() = EventsExchange();
  }
  ui_->lblEvents->setText(QString::number(EntryEvents().size()) + QStringLiteral(" Events"));
}

void ChartEntryDialog::EditComments() {
  if (ChartEntryWindowHooks().edit_comments) ChartEntryWindowHooks().edit_comments(*this);
}

void ChartEntryDialog::Cancel() {
  hide();
  caller_form_ = nullptr;
  EditedChart() = 0;
  ui_->btnApply->setEnabled(true);
  ui_->chkReplace->setVisible(false);
  reactivate_ = true;
}

void ChartEntryDialog::reject() { Cancel(); }

void ChartEntryDialog::closeEvent(QCloseEvent* e) {
  Cancel();
  e->accept();
}

void ChartEntryDialog::ShowReplaceBox() {
  ui_->chkReplace->setChecked(false);
  ui_->chkReplace->setVisible(true);
}

bool ChartEntryDialog::ReplaceBoxTicked() const {
  return !ui_->chkReplace->isHidden() && ui_->chkReplace->isChecked();
}

// ---------------------------------------------------------------------------------------------
// Fields to records and back.

void ChartEntryDialog::FillEventEntryForm(const ChartDetails& details) {
  SetText(ui_->ChartName, TrimNull(details.Name));
  SetText(ui_->ChartDate, DateText(details.Moment, details.CalendarFlag));
  SetText(ui_->ChartTime, TimeText(details.Moment));
  ui_->Placename->setEditText(QString::fromStdString(TrimBlanks(details.Place)));
  selected_place_ = -1;
  SetText(ui_->Country, TrimBlanks(details.Country));
  SetText(ui_->TimezoneEntry, ZoneText(details.Zone));
  SetText(ui_->Longitude, FormatLongitude(details.Longitude));
  SetText(ui_->Latitude, FormatLatitude(details.Latitude));
  typed_over_ = false;
}

void ChartEntryDialog::FillChartEntryForm(const ChartRecord& record, const std::string& comment,
                                          const EventList& events) {
  FillEventEntryForm(record.Details);
  ui_->cmbChartType->setCurrentIndex(0);
  const int data = record.ChartType * 1000 + record.Method;
  for (int i = 0; i < ui_->cmbChartType->count(); ++i) {
    if (ui_->cmbChartType->itemData(i).toInt() == data) {
      ui_->cmbChartType->setCurrentIndex(i);
      break;
    }
  }
  ui_->cmbEventType->setCurrentIndex(std::clamp<int>(record.EventType, EventType::kFirst, EventType::kLast));
  // The type shown is the chart's own, not one the window chose from a name: OK keeps it, even
  // when the box already showed that type from the present moment the window opened with.
  event_type_auto_ = false;
  ui_->House->setCurrentIndex(std::clamp<int>(record.HouseSystem, HouseSystemCode::kFirst, HouseSystemCode::kLast) - 1);
  ui_->ZodiacList->setCurrentIndex(std::clamp<int>(record.Zodiac, ZodiacCode::kFirst, ZodiacCode::kLast) - 1);
  ui_->cmbCoords->setCurrentIndex(record.Coordinates > 1 ? 1 : 0);
  const std::string rating = TrimNull(record.Rating);
  ui_->cmbRating->setCurrentIndex(-1);
  for (int i = 0; i < ui_->cmbRating->count() && !rating.empty(); ++i) {
    if (ui_->cmbRating->itemText(i).toStdString().rfind(rating + " ", 0) == 0) {
      ui_->cmbRating->setCurrentIndex(i);
      break;
    }
  }
  SetText(ui_->txtSource, TrimNull(record.Source));
  ui_->txtComment->setPlainText(QString::fromStdString(comment));
  EntryEvents() = events;
  ui_->lblEvents->setText(QString::number(EntryEvents().size()) + QStringLiteral(" Events"));
}

bool ChartEntryDialog::CheckMomentFields() {
  std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, s = 0;
  return ReadMomentFields(d, m, y, cal, h, mi, s);
}

bool ChartEntryDialog::ReadMomentFields(std::int16_t& d, std::int16_t& m, std::int16_t& y, std::int16_t& cal,
                                        std::int16_t& h, std::int16_t& mi, std::int16_t& s) {
  bool failed = false;
  ParseDate(Text(ui_->ChartDate), d, m, y, failed, cal, true, 1, 0);
  if (failed) {
    TakeFocusBack(ui_->ChartDate);
    return false;
  }
  ParseTime(Text(ui_->ChartTime), h, mi, s, failed, true);
  if (failed) {
    TakeFocusBack(ui_->ChartTime);
    return false;
  }
  return true;
}

bool ChartEntryDialog::ReadEntryFormDetails(ChartDetails& details) {
  std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, s = 0;
  if (!ReadMomentFields(d, m, y, cal, h, mi, s)) return false;
  bool failed = false;
  float hours = 0.0f;
  std::string abbreviation;
  ParseZone(TrimBlanks(Text(ui_->TimezoneEntry)), hours, abbreviation, failed, true);
  if (failed) {
    TakeFocusBack(ui_->TimezoneEntry);
    return false;
  }
  double latitude = 0.0, longitude = 0.0;
  ParseLatitude(Text(ui_->Latitude), latitude, failed);
  if (failed) {
    TakeFocusBack(ui_->Latitude);
    return false;
  }
  ParseLongitude(Text(ui_->Longitude), longitude, failed);
  if (failed) {
    TakeFocusBack(ui_->Longitude);
    return false;
  }
  ChartDetails out;
  out.Name = TrimBlanks(Text(ui_->ChartName)).substr(0, kChartNameWidth);
  out.Place = TrimBlanks(ui_->Placename->currentText().toStdString()).substr(0, kPlaceWidth);
  out.Country = TrimBlanks(Text(ui_->Country)).substr(0, kCountryWidth);
  out.Longitude = static_cast<float>(longitude);
  out.Latitude = static_cast<float>(latitude);
  // The window opens with the default place's name; a chart typed by its coordinates alone is not
  // at that place, so it gets no place name rather than the default's.
  if (IsDefaultPlaceNameAtOtherCoordinates(out)) {
    out.Place.clear();
    out.Country.clear();
  }
  SetDate(y, m, d, out.Moment);
  SetTime(h, mi, s, out.Moment);
  out.Zone = {hours, TrimBlanks(abbreviation).substr(0, 5)};
  out.CalendarFlag = static_cast<std::uint8_t>(cal);
  details = std::move(out);
  return true;
}

bool ChartEntryDialog::ReadChartEntryForm(ChartRecord& record, std::string& comment) {
  ChartRecord r;
  const int data = ui_->cmbChartType->currentData().toInt();
  r.ChartType = static_cast<std::uint8_t>(data / 1000);
  r.Method = static_cast<std::uint8_t>(data % 1000);
  if (!ReadEntryFormDetails(r.Details)) {
    record = r;
    return false;
  }
  // An event type the window set by itself (the Now of the first opening makes a transit chart an
  // event) follows the name as it finally stands: a chart named over it is natal unless the user
  // picked a type.
  if (event_type_auto_) ApplyEventTypeRule();
  r.EventType = static_cast<std::uint8_t>(std::max(0, ui_->cmbEventType->currentIndex()));
  r.Rating = ui_->cmbRating->currentText().toStdString().substr(0, kRatingWidth);
  r.Source = TrimBlanks(Text(ui_->txtSource)).substr(0, kSourceWidth);
  r.HouseSystem = static_cast<std::uint8_t>(std::max(0, ui_->House->currentIndex()) + 1);
  r.Zodiac = static_cast<std::uint8_t>(std::max(0, ui_->ZodiacList->currentIndex()) + 1);
  r.SVP = static_cast<float>(CalcOptions().UserSVP);
  r.Coordinates = static_cast<std::uint8_t>(std::max(0, ui_->cmbCoords->currentIndex()) + 1);
  record = std::move(r);
  comment = TrimBlanks(ui_->txtComment->toPlainText().toStdString());
  return true;
}

// ---------------------------------------------------------------------------------------------
// Accepting the entry.

int ChartEntryDialog::CastChart(const ChartRecord& record, const std::string& comment) {
  StoringNewChart() = true;
  return CalcAndStoreChart(record, comment, EntryEvents(), "", 0, EditedChart(), 0);
}

void ChartEntryDialog::AcceptChartEntry(bool close) {
  // The look-up below settles the zone at the entered moment: a date or time that cannot be read
  // is told first and stops the accept before anything is looked up or changed.
  if (!CheckMomentFields()) return;
  if (ui_->CheckAuto->isChecked() && place_changed_) {
    if (selected_place_ >= 0) {
      // A remembered place is known: its zone is settled at the entered moment and the accept goes on.
      PlaceListPick();
    } else if (!TrimBlanks(ui_->Placename->currentText().toStdString()).empty()) {
      RunPlaceLookup();
      if (!close && lookup_found_) ShowLookupSuccess();
      place_changed_ = false;
      if (!lookup_found_) return;  // the next OK accepts the fields as they stand
    } else {
      place_changed_ = false;
    }
  }
  NewChartUnsaved() = true;
  ChartRecord record;
  std::string comment;
  if (!ReadChartEntryForm(record, comment)) return;
  const bool replace_off = !ui_->chkReplace->isHidden() && !ui_->chkReplace->isChecked();
  const int edited = EditedChart();
  const std::int16_t kept_id = edited > 0 ? ChartTable(edited).ChartId : 0;

  CastChart(record, comment);

  if (close) hide();
  ui_->chkReplace->setVisible(false);
  ChartEntryHooks& hooks = ChartEntryWindowHooks();
  if (edited == 0) {
    if (hooks.task_recording && hooks.task_recording() && hooks.record_cast_step) {
      hooks.record_cast_step(record, LastChartId());
    }
    ui_->btnApply->setEnabled(true);
    if (replace_off && hooks.hide_chart_database) hooks.hide_chart_database();
    ui_->txtComment->clear();
    reactivate_ = true;
    if (close && caller_form_) {
      ShowAndActivate(caller_form_);
      caller_form_ = nullptr;
    }
    return;
  }
  ChartSlot& slot = ChartTable(edited);
  slot.ChartId = kept_id;
  slot.FileName.clear();
  slot.RecordNumber = 0;
  slot.Saved = false;
  CurrentChart() = edited;
  AddChartToList(edited, true);
  EditedChart() = 0;
  hide();
  if (DriverOptions().AutoSave && !ChartTable(CurrentChart()).Saved) SaveChartToFile(false, false);
  SaveChartSlot(CurrentChart(), 1, 1);
  ui_->txtComment->clear();
  reactivate_ = true;
  if (close && caller_form_) {
    ShowAndActivate(caller_form_);
    caller_form_ = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------

namespace {
// Guarded: the window belongs to the window that opened it last and goes with it.
QPointer<ChartEntryDialog>& WindowInstance() {
  static QPointer<ChartEntryDialog> window;
  return window;
}
}  // namespace

ChartEntryDialog& ChartEntryWindow() {
  if (!WindowInstance()) WindowInstance() = new ChartEntryDialog;
  return *WindowInstance();
}

void ResetChartEntryWindow() {
  delete WindowInstance().data();
  WindowInstance() = nullptr;
}

void AddChartEntryDriverHooks(DriverHooks& hooks) {
  hooks.ReplaceBoxTicked = [] { return WindowInstance() && WindowInstance()->ReplaceBoxTicked(); };
  hooks.HideChartEntry = [] {
    ChartSaving().ChartListChanged = false;
    if (ChartEntryDialog* w = WindowInstance()) {
      if (w->isVisible()) w->hide();
      if (auto* apply = w->findChild<QPushButton*>(QStringLiteral("btnApply"))) apply->setEnabled(true);
    }
  };
  hooks.SaveChartToFile = [](bool ask, bool replace) { SaveChartToFile(ask, replace); };
}

}  // namespace hy
