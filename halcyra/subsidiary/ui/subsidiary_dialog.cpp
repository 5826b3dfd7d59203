#include "halcyra/entry/ui/recent_places_combo.h"
#include "halcyra/subsidiary/ui/subsidiary_dialog.h"
#include "halcyra/foundation/ui/window_activation.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QSignalBlocker>
#include <QPixmap>
#include <QSizePolicy>
#include <QStringList>
#include <QPointer>
#include <QRadioButton>
#include "halcyra/subsidiary/ui/return_options_window.h"
#include <QGridLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/equation_of_time.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/user_points.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/foundation/ui/date_box_steps.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/entered_date.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/wheel/chart_description_text.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/ui/control_font.h"
#include "platform/ui/entry_keys.h"
#include "platform/ui/screen_fit.h"
#include "ui_subsidiary_dialog.h"

namespace hy {

namespace {

std::string GeneralNumber(double v) { return QString::number(v, 'g', 10).toStdString(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The event box reads plain while its list is dropped and bold again once an entry is chosen or the
// box loses the focus (to anything but its own list). While the list is down the box keeps its plain
// type whatever focus it loses: under a window manager the dropped list takes the window's
// activation, and the box's bold would be drawn in the list. The box's list goes first when the box is
// destroyed: from then on the filter leaves the box alone, since events still reach it from the
// box's destructors. It compares the objects it watches by address only, and never calls into the
// box for an event it does not act on.
class EventBoxBoldness : public QObject {
 public:
  explicit EventBoxBoldness(QComboBox* box) : QObject(box), box_(box), view_(box->view()) {
    SetFontBold(box, true);
    box->installEventFilter(this);
    view_->installEventFilter(this);
    connect(box, qOverload<int>(&QComboBox::activated), this, [this] {
      if (box_) SetFontBold(box_, true);
    });
    connect(view_, &QObject::destroyed, this, [this] { Stop(); });
    connect(box, &QObject::destroyed, this, [this] { Stop(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!box_) return false;
    if (watched == view_ && event->type() == QEvent::Show) {
      dropped_ = true;
      SetFontBold(box_, false);
    } else if (watched == view_ && event->type() == QEvent::Hide) {
      dropped_ = false;
    } else if (watched == box_ && event->type() == QEvent::FocusOut && !dropped_ &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      SetFontBold(box_, true);
    }
    return false;
  }

 private:
  void Stop() {
    if (box_) box_->removeEventFilter(this);
    box_ = nullptr;
    view_ = nullptr;
  }

  QWidget* box_;    // null once the box's destruction has begun
  QObject* view_;   // the box's list, while it lives
  bool dropped_ = false;  // the list is shown
};

std::string AsciiUpper3(const std::string& s) {
  std::string h = s.substr(0, 3);
  for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return h;
}

// The dialog's five fields for the engine's reader of entry fields.
class DialogFields : public ChartEntryFields {
 public:
  explicit DialogFields(::Ui::SubsidiaryDialog* ui) : ui_(ui) {}
  std::string FieldText(const std::string& control) const override {
    if (control == "ChartDate") return S(ui_->ChartDate->text());
    if (control == "ChartTime") return S(ui_->ChartTime->text());
    if (control == "TimezoneEntry") return S(ui_->TimezoneEntry->text());
    if (control == "Latitude") return S(ui_->Latitude->text());
    if (control == "Longitude") return S(ui_->Longitude->text());
    return {};
  }
  void FocusField(const std::string& control) override {
    if (control == "ChartDate") ui_->ChartDate->setFocus();
    if (control == "ChartTime") ui_->ChartTime->setFocus();
    if (control == "TimezoneEntry") ui_->TimezoneEntry->setFocus();
    if (control == "Latitude") ui_->Latitude->setFocus();
    if (control == "Longitude") ui_->Longitude->setFocus();
  }

 private:
  ::Ui::SubsidiaryDialog* ui_;
};

// Owned by the main window when it has one (it goes with it), else never deleted before the end.
QPointer<SubsidiaryDialog>& Instance() {
  static QPointer<SubsidiaryDialog> window;
  return window;
}

}  // namespace

int& SubsidiaryKind() {
  static int kind = 2;
  return kind;
}

int* SelectedMethods() {
  static int methods[19] = {};
  return methods;
}

SubsidiaryDialogHooks& SubsidiaryDialogWindowHooks() {
  static SubsidiaryDialogHooks hooks;
  return hooks;
}

SubsidiaryDialog::SubsidiaryDialog(QWidget* parent) : QDialog(parent), ui_(new ::Ui::SubsidiaryDialog) {
  ui_->setupUi(this);
  ApplyControlFont(ui_->lstPairs);
  setObjectName("SubsidEntry");
  setModal(false);
  ui_->CancelButton->setProperty("tag", "Cancel");
  {
    // Which of the moments found around the date (returns, phases, eclipses) is made.
    ret_frame_ = new QGroupBox("&Which One", this);
    ret_frame_->setObjectName("RetFrame");
    auto* row = new QHBoxLayout(ret_frame_);
    option_current_ = new QRadioButton("Current", ret_frame_);
    option_current_->setObjectName("OptionCurrent");
    option_nearest_ = new QRadioButton("Nearest", ret_frame_);
    option_nearest_->setObjectName("OptionNearest");
    option_next_ = new QRadioButton("Next", ret_frame_);
    option_next_->setObjectName("OptionNext");
    option_next_->setChecked(true);
    for (QRadioButton* b : {option_current_, option_nearest_, option_next_}) row->addWidget(b);
    const int at = ui_->vOptions->indexOf(ui_->FrameSpecial);
    ui_->vOptions->insertWidget(at + 1, ret_frame_);
  }
  {
    // The base chart's details scroll where the screen is too low for all their lines beside the
    // frames below them; where it has the room they show whole, as they always did.
    details_scroll_ = new QScrollArea(this);
    details_scroll_->setObjectName("WindowScroll");
    details_scroll_->setFrameShape(QFrame::NoFrame);
    details_scroll_->setWidgetResizable(true);
    details_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    details_scroll_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui_->vLeft->insertWidget(ui_->vLeft->indexOf(ui_->Window), details_scroll_);
    details_scroll_->setWidget(ui_->Window);
  }
  // Room for the longest date and time at any scale.
  ui_->ChartDate->setMinimumWidth(ui_->ChartDate->fontMetrics().horizontalAdvance("30 Sep 2026") + 16);
  ui_->ChartTime->setMinimumWidth(ui_->ChartTime->fontMetrics().horizontalAdvance("12:59:59 pm") + 16);
  ui_->NowButton->setProperty("tag", "Now");
  ui_->PlaceButton->setProperty("tag", "Place");
  ui_->ZoneButton->setProperty("tag", "Zone");
  ui_->Placename->setProperty("tag", "PlaceName");
  ui_->Country->setProperty("tag", "Country");
  // The zone in force depends on the moment: a new date looks the place up again when the place
  // and country are next left.
  connect(ui_->ChartDate, &QLineEdit::textChanged, this, [this] { place_changed_ = true; });
  connect(ui_->Placename, &QComboBox::editTextChanged, this, [this] { place_changed_ = true; });
  connect(ui_->Country, &QLineEdit::textEdited, this, [this] { place_changed_ = true; });
  connect(ui_->Placename, &QComboBox::activated, this, [this](int index) {
    // The combo box also picks the entry matching its text when the focus passes through it on
    // its way back to a field whose check failed: no pick of the user's.
    if (FieldLeaveRunning() || FieldLeave::FocusPassingThrough(ui_->Placename)) return;
    PlaceListPick(index + 1);
  });
  // Every text field selects its whole text when it gets the focus (a click included).
  for (QWidget* w : {static_cast<QWidget*>(ui_->ChartDate), static_cast<QWidget*>(ui_->ChartTime),
                     static_cast<QWidget*>(ui_->Country), static_cast<QWidget*>(ui_->TimezoneEntry),
                     static_cast<QWidget*>(ui_->Latitude), static_cast<QWidget*>(ui_->Longitude),
                     static_cast<QWidget*>(ui_->ChartTit1), static_cast<QWidget*>(ui_->ChartTit2),
                     static_cast<QWidget*>(ui_->ReturnNumber), static_cast<QWidget*>(ui_->Placename->lineEdit()),
                     static_cast<QWidget*>(ui_->cmbEventName->lineEdit())})
    if (w) w->installEventFilter(this);
  connect(ui_->TimezoneEntry, &QLineEdit::textEdited, this, [this] { zone_typed_ = true; });
  connect(ui_->chkAutoDST, &QCheckBox::toggled, this, [this](bool on) {
    if (on) FollowDaylightSaving();
  });
  connect(ui_->PlaceButton, &QPushButton::clicked, this, [this] {
    PlaceCallerName() = "SubsidEntry";
    if (!AtlasBinding().UseAtlas) {
      OpenPlaceDatabase("SubsidEntry");
      return;
    }
    // With the atlas chosen as the place source, Place... asks the atlas, as chart entry does;
    // the atlas writes the place it gives back into this window's fields by name.
    AtlasLookupDialog& atlas = AtlasLookupWindow();
    atlas.SetCallerName("SubsidEntry");
    atlas.PlaceBox()->setText(QString::fromStdString(TrimBlanks(S(ui_->Placename->currentText())) + ", " +
                                                     TrimBlanks(S(ui_->Country->text()))));
    atlas.DateBox()->setText(QString::fromStdString(TrimBlanks(S(ui_->ChartDate->text()))));
    atlas.TimeBox()->setText(QString::fromStdString(TrimBlanks(S(ui_->ChartTime->text()))));
    RunAtlasModal(atlas);
    // The atlas gave the coordinates and zone: no place-table lookup over them on leaving.
    place_changed_ = false;
    zone_typed_ = false;
  });
  connect(ui_->ZoneButton, &QPushButton::clicked, this,
          [this] { OpenTimeZoneDialog(this, TrimBlanks(S(ui_->TimezoneEntry->text()))); });
  connect(ui_->btnEvents, &QPushButton::clicked, this, [this] { ChooseLifeEvent(); });
  connect(ui_->cmbEventName, qOverload<int>(&QComboBox::activated), this, [this](int index) { ApplyLifeEvent(index + 1); });
  new EventBoxBoldness(ui_->cmbEventName);
  ui_->lblLookupSuccess->hide();
  // The date's up-down arrows: day, month and year in the order shown.
  for (QSpinBox* arrow : {ui_->udDate0, ui_->udDate1, ui_->udDate2}) arrow->findChild<QLineEdit*>()->hide();
  ConnectDateArrows({ui_->udDate0, ui_->udDate1, ui_->udDate2},
                    [this](int field, int step) { return StepDate(field, step); });
  // The number box's up-down control: each click is one step, the control itself stays at 0.
  {
    // Only the arrows are shown: the number lives in ReturnNumber.
    QStyleOptionSpinBox opt;
    opt.initFrom(ui_->Spin1);
    opt.rect = QRect(QPoint(0, 0), ui_->Spin1->sizeHint());
    opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    const QRect up = ui_->Spin1->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, ui_->Spin1);
    ui_->Spin1->setFixedWidth(up.width() + 4);
    ui_->Spin1->findChild<QLineEdit*>()->hide();
  }
  connect(ui_->Spin1, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
    if (v == 0) return;
    StepNumber(v);
    QSignalBlocker block(ui_->Spin1);
    ui_->Spin1->setValue(0);
  });
  // Leaving a field, and Enter in it, runs its check once; a bad value takes the focus back.
  for (QWidget* w : {static_cast<QWidget*>(ui_->ChartDate), static_cast<QWidget*>(ui_->ChartTime),
                     static_cast<QWidget*>(ui_->TimezoneEntry), static_cast<QWidget*>(ui_->Latitude),
                     static_cast<QWidget*>(ui_->Longitude), static_cast<QWidget*>(ui_->ReturnNumber),
                     static_cast<QWidget*>(ui_->Placename), static_cast<QWidget*>(ui_->Country)}) {
    FieldLeave::Watch(w, [this, w](QWidget* to) {
      if (!FieldLeft(w, to)) FieldLeave::TakeFocusBack(w, to);
    });
  }

  auto* menu = new QMenu(this);
  menu->setObjectName("mnuMultiplier");
  for (int i = 0; i < 6; ++i) {
    QAction* a = menu->addAction(Q(MultiplierMenuText(i)));
    a->setObjectName(Q("mnuMult" + std::to_string(i)));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] { SetMultiplierCode(i); });
  }
  ui_->btnMultiplier->setMenu(menu);
  ui_->btnMultiplier->setPopupMode(QToolButton::InstantPopup);
  SetMultiplierCode(0);

  connect(ui_->OKButton, &QPushButton::clicked, this,
          [this] { work_.Run([this] { CreateSubsidiaryChart(false); }); });
  connect(ui_->ApplyButton, &QPushButton::clicked, this,
          [this] { work_.Run([this] { CreateSubsidiaryChart(true); }); });
  connect(ui_->CancelButton, &QPushButton::clicked, this, [this] { reject(); });
  connect(ui_->NowButton, &QPushButton::clicked, this, [this] { Now(); });
  connect(ui_->ChartList, &QListWidget::itemSelectionChanged, this, [this] { ChartListClick(); });
  connect(ui_->MethodList, &QListWidget::currentRowChanged, this, [this] { MethodListClick(); });
  connect(ui_->OptionNatal, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyLocationOption(true);
  });
  connect(ui_->OptionReloc, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ApplyLocationOption(false);
  });
  // The chosen location, which-one and sex options and the ticked special options show bold.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           ui_->OptionNatal, ui_->OptionReloc, option_current_, option_nearest_, option_next_, ui_->OptionMale,
           ui_->OptionFemale, ui_->CheckConverse, ui_->CheckPrecessed})
    BoldWhileChecked(b);
  RestoreSelectedMethods();
  ApplyLocationOption(false);
  ui_->OptionReloc->setChecked(true);
  // The present is told in the zone the frame shows, so the zone comes first.
  Now();
}

SubsidiaryDialog::~SubsidiaryDialog() { SaveSelectedMethods(); }

void SubsidiaryDialog::SaveSelectedMethods() {
  // Before the folders are known (a window made outside a run) there is no settings file to keep.
  if (FolderPath(kFolderSettings).empty()) return;
  for (int k = 1; k <= 18; ++k)
    WriteIniString("SubsidMethod", "SubsidType" + std::to_string(k), std::to_string(SelectedMethods()[k]),
                   FormSettingsPath());
}

void SubsidiaryDialog::RestoreSelectedMethods() {
  for (int k = 1; k <= 18; ++k)
    SelectedMethods()[k] =
        static_cast<int>(ReadIniNumber("SubsidMethod", "SubsidType" + std::to_string(k), 0.0, FormSettingsPath()));
}

bool SubsidiaryDialog::StepDate(int index, int step) {
  std::string name = S(ui_->cmbEventName->currentText());
  // A date that cannot be read has said so and keeps the focus; nothing else follows.
  if (!StepDateBox(ui_->ChartDate, name, index, step)) return false;
  if (name != S(ui_->cmbEventName->currentText())) ui_->cmbEventName->setEditText(Q(name));
  // A local apparent time depends on the date, and so does daylight saving.
  if (AsciiUpper3(TrimBlanks(S(ui_->TimezoneEntry->text()))) == "LAT") EvaluateZone();
  FollowDaylightSaving();
  return true;
}

void SubsidiaryDialog::StepNumber(int step) {
  const double v = ParseNumber(S(ui_->ReturnNumber->text()));
  double n = 0;
  if (step < 0) {
    n = std::floor(v);
    if (n > 1) n -= 1;
    n = std::max(n, SubsidiaryKind() == ChartType::kHarmonic ? 2.0 : -9999.0);
  } else {
    n = std::min(std::nearbyint(v) + 1, 9999.0);
  }
  ui_->ReturnNumber->setText(Q(GeneralNumber(n)));
}

void SubsidiaryDialog::SetMultiplierCode(int code) {
  multiplier_code_ = code;
  const QList<QAction*> items = ui_->btnMultiplier->menu()->actions();
  for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == code);
  ui_->btnMultiplier->setText(Q("x" + GeneralNumber(MultiplierFromCode(code))));
  ui_->btnMultiplier->setProperty("tag", code);
}

void SubsidiaryDialog::Now() {
  // The present as a clock in the frame's zone shows it (the computer's own zone may be another).
  float hours = 0.0f;
  std::string abbreviation;
  bool failed = false;
  ParseZone(TrimBlanks(S(ui_->TimezoneEntry->text())), hours, abbreviation, failed, false);
  if (failed) hours = DefaultPlaceZone().ZoneHours;
  DateTimeRecord now = NowAsChartTime(hours);
  // The base chart's own zone is the one of its moment: the present at its place is read in the
  // zone in force now there, as with Auto DST, unless the user gave the zone.
  const bool zone_of_chart = ui_->OptionNatal->isChecked() && !zone_typed_;
  if (FollowsDaylightSaving() || zone_of_chart) {
    // Read in the zone in force now at the frame's place, which the zone field then shows.
    float atlas_hours = hours;
    std::string atlas_abbreviation;
    DateTimeRecord atlas_now;
    if (AtlasZoneNow(S(ui_->Placename->currentText()), S(ui_->Country->text()), atlas_hours, atlas_abbreviation,
                     atlas_now)) {
      now = atlas_now;
      ui_->TimezoneEntry->setText(Q(ZoneTextOf(atlas_abbreviation, atlas_hours)));
      zone_typed_ = false;
    }
  }
  if (!NowButtonGiveSecs()) now.Second = 0;
  ui_->ChartDate->setText(Q(DateText(now, 0)));
  ui_->ChartTime->setText(Q(TimeText(now)));
  ui_->cmbEventName->setEditText("");
  event_applied_ = false;
  if (AsciiUpper3(TrimBlanks(S(ui_->TimezoneEntry->text()))) == "LAT") EvaluateZone();
}

bool SubsidiaryDialog::FollowsDaylightSaving() const {
  if (!ui_->chkAutoDST->isChecked()) return false;
  const std::string head = AsciiUpper3(TrimBlanks(S(ui_->TimezoneEntry->text())));
  return !(zone_typed_ && (head == "LMT" || head == "LAT"));
}

void SubsidiaryDialog::FollowDaylightSaving() {
  if (!FollowsDaylightSaving()) return;
  std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, sec = 0;
  bool date_failed = false, time_failed = false;
  ParseDate(S(ui_->ChartDate->text()), d, m, y, date_failed, cal, false, 0, 0);
  ParseTime(S(ui_->ChartTime->text()), h, mi, sec, time_failed, false);
  if (date_failed || time_failed) return;
  DateTimeRecord local;
  SetDate(y, m, d, local);
  SetTime(h, mi, sec, local);
  float hours = 0.0f;
  std::string abbreviation;
  if (!AtlasZoneAtLocalTime(S(ui_->Placename->currentText()), S(ui_->Country->text()), local, hours, abbreviation))
    return;
  ui_->TimezoneEntry->setText(Q(ZoneTextOf(abbreviation, hours)));
  zone_typed_ = false;
}

void SubsidiaryDialog::TellInZoneOfPlace(ChartDetails& d) {
  const DateTimeRecord& m = d.Moment;
  const double jd_ut =
      JulianDayAtTime(m.Day, m.Month, m.Year, m.Hour + m.Minute / 60.0 + m.Second / 3600.0 + d.Zone.ZoneHours);
  // The zone depends on the local time and the local time on the zone: two rounds settle it.
  float hours = d.Zone.ZoneHours;
  std::string abbreviation;
  for (int round = 0; round < 2; ++round) {
    DateTimeRecord local;
    JulianDayToDateTime(jd_ut - hours / 24.0, local);
    if (!AtlasZoneAtLocalTime(d.Place, d.Country, local, hours, abbreviation)) return;
  }
  JulianDayToDateTime(jd_ut - hours / 24.0, d.Moment);
  d.Zone.ZoneHours = hours;
  d.Zone.ZoneAbbrev = abbreviation;
}

void SubsidiaryDialog::SetFrameEventLocationState(bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(ui_->Placename), static_cast<QWidget*>(ui_->Country),
                     static_cast<QWidget*>(ui_->lblCountry), static_cast<QWidget*>(ui_->PlaceButton),
                     static_cast<QWidget*>(ui_->ZoneButton), static_cast<QWidget*>(ui_->TimezoneEntry),
                     static_cast<QWidget*>(ui_->Latitude), static_cast<QWidget*>(ui_->lblLatitude),
                     static_cast<QWidget*>(ui_->Longitude), static_cast<QWidget*>(ui_->lblLongitude),
                     static_cast<QWidget*>(ui_->chkAutoDST)})
    w->setEnabled(enabled);
}

void SubsidiaryDialog::SetFrameEventState(bool enabled) {
  ui_->FrameEvents->setEnabled(enabled);
  for (QWidget* w : {static_cast<QWidget*>(ui_->btnEvents), static_cast<QWidget*>(ui_->cmbEventName),
                     static_cast<QWidget*>(ui_->udDate0), static_cast<QWidget*>(ui_->udDate1),
                     static_cast<QWidget*>(ui_->udDate2),
                     static_cast<QWidget*>(ui_->lblEvent), static_cast<QWidget*>(ui_->ChartDate),
                     static_cast<QWidget*>(ui_->lblDate), static_cast<QWidget*>(ui_->ChartTime),
                     static_cast<QWidget*>(ui_->lblTime), static_cast<QWidget*>(ui_->NowButton)})
    w->setEnabled(enabled);
  SetFrameEventLocationState(enabled);
}

void SubsidiaryDialog::ApplyLocationOption(bool natal) {
  ChartPlace place;
  ZoneRecord zone;
  if (natal && CurrentChart() >= 1) {
    const ChartDetails& d = ChartTable(CurrentChart()).Record.Details;
    place = d.GetPlace();
    zone = d.Zone;
    if (event_applied_) {
      // The event's moment stays the same instant, told in the natal zone.
      float from = 0;
      std::string abbreviation;
      bool failed = false;
      ParseZone(S(ui_->TimezoneEntry->text()), from, abbreviation, failed, false);
      std::int16_t dd = 1, mm = 1, yy = 0, cal = 0, h = 0, mi = 0, sec = 0;
      bool date_failed = false, time_failed = false;
      ParseDate(S(ui_->ChartDate->text()), dd, mm, yy, date_failed, cal, false, 0, 0);
      ParseTime(S(ui_->ChartTime->text()), h, mi, sec, time_failed, false);
      if (!failed && !date_failed && !time_failed) {
        const float dayf = static_cast<float>(dd + (h + mi / 60.0 + sec / 3600.0) / 24.0);
        double jd = JulianDayEx(dayf, mm, yy, false) + (from - zone.ZoneHours) / 24.0 + 0.000006;
        double day_out;
        int m_out, y_out;
        JulianDayToDate(jd, day_out, m_out, y_out, false);
        const int whole = static_cast<int>(std::floor(day_out));
        const double hours = (day_out - whole) * 24.0;
        DateTimeRecord t;
        SetDate(y_out, m_out, whole, t);
        const int hh = static_cast<int>(std::floor(hours));
        const int mn = static_cast<int>(std::floor((hours - hh) * 60.0));
        SetTime(hh, mn, static_cast<int>(std::floor(((hours - hh) * 60.0 - mn) * 60.0)), t);
        ui_->ChartDate->setText(Q(DateText(t, cal)));
        ui_->ChartTime->setText(Q(TimeText(t)));
      }
    }
  } else {
    place = DriverOptions().DefaultPlace;
    zone = DefaultPlaceZone();
  }
  ui_->Placename->setEditText(Q(TrimBlanks(place.Place)));
  ui_->Country->setText(Q(TrimBlanks(place.Country)));
  ui_->Longitude->setText(Q(FormatLongitude(place.Longitude)));
  ui_->Latitude->setText(Q(FormatLatitude(place.Latitude)));
  ui_->TimezoneEntry->setText(Q(ZoneText(zone)));
  zone_typed_ = false;
  // The natal zone is the one of the birth: another date at the place may keep another.
  FollowDaylightSaving();
}

void SubsidiaryDialog::MirrorMainSelection() {
  const SubsidiaryDialogHooks& h = SubsidiaryDialogWindowHooks();
  if (SubsidiaryKind() != ChartType::kCombined || !h.main_selection_count || !h.main_row_selected) return;
  const int count = h.main_selection_count();
  if (count == 2) {
    mirroring_ = true;
    for (int i = 0; i < ui_->ChartList->count(); ++i) ui_->ChartList->item(i)->setSelected(h.main_row_selected(i + 1));
    mirroring_ = false;
    ChartListClick();
  } else if (count > 2) {
    ShowMessage("Too many charts have been selected in the Calculated Charts list. The Combined screen will not be "
                "updated.",
                kMbIconInformation, "Selection Limit");
  }
}

bool SubsidiaryDialog::event(QEvent* event) {
  // Frames shown or hidden: the details take the height the screen leaves them (the layout has
  // just been brought up to date).
  if (event->type() == QEvent::LayoutRequest && isVisible()) FitDetailsToScreen(true);
  // Coming to the window from elsewhere, not back from its own message (closing "Selection Limit",
  // or a field's error, gives it the keyboard back): the fields keep what the user typed.
  if (event->type() == QEvent::WindowActivate && ActivatedFromElsewhere(this)) {
    QTimer::singleShot(0, this, [this] { MirrorMainSelection(); });
  }
  // Charts listed or closed while the window was open: its list follows the calculated charts.
  if (event->type() == QEvent::WindowActivate && listed_ids_ != ChartList().ListChartIds) {
    RefillChartList();
    const int row = CurrentChart() >= 1 ? ChartListRowOf(ChartTable(CurrentChart()).ChartId) - 1 : -1;
    if (row >= 0 && row < ui_->ChartList->count()) {
      ui_->ChartList->clearSelection();
      ui_->ChartList->setCurrentRow(row);
      ui_->ChartList->item(row)->setSelected(true);
    }
  }
  return QDialog::event(event);
}

void SubsidiaryDialog::RefillChartList() {
  // The charts chosen before stay chosen, so that Apply can be pressed again for the same base.
  std::vector<std::int16_t> chosen;
  std::int16_t current_id = 0;
  for (int i = 0; i < ui_->ChartList->count() && i < static_cast<int>(listed_ids_.size()); ++i) {
    if (ui_->ChartList->item(i)->isSelected()) chosen.push_back(listed_ids_[static_cast<std::size_t>(i)]);
    if (i == ui_->ChartList->currentRow()) current_id = listed_ids_[static_cast<std::size_t>(i)];
  }
  listed_ids_ = ChartList().ListChartIds;
  const bool kept = setup_complete_;
  setup_complete_ = false;
  const QSignalBlocker quiet(ui_->ChartList);
  ui_->ChartList->clear();
  for (std::int16_t id : ChartList().ListChartIds) {
    std::string list_text, combo_text;
    ChartListText(GetChartSlot(id), list_text, combo_text);
    ui_->ChartList->addItem(Q(combo_text));
  }
  for (int i = 0; i < ui_->ChartList->count() && i < static_cast<int>(listed_ids_.size()); ++i) {
    const std::int16_t id = listed_ids_[static_cast<std::size_t>(i)];
    if (id == current_id) ui_->ChartList->setCurrentRow(i, QItemSelectionModel::NoUpdate);
    if (std::find(chosen.begin(), chosen.end(), id) != chosen.end()) ui_->ChartList->item(i)->setSelected(true);
  }
  setup_complete_ = kept;
}

void SubsidiaryDialog::SetupSubsidEntry() {
  const int k = SubsidiaryKind();
  setup_complete_ = false;
  // The base chart's details are read from their top in each family the window is set up for.
  if (details_scroll_) details_scroll_->verticalScrollBar()->setValue(0);
  SetFrameEventState(true);
  ui_->OKButton->setText("&OK");
  RefillChartList();
  const int n = ui_->ChartList->count();
  int row = n - 1;
  if (SubsidiaryDialogWindowHooks().current_list_row) {
    row = SubsidiaryDialogWindowHooks().current_list_row();
  } else if (CurrentChart() >= 1 && ChartListRowOf(ChartTable(CurrentChart()).ChartId) > 0) {
    row = ChartListRowOf(ChartTable(CurrentChart()).ChartId) - 1;
  }
  if (row >= n) row = n - 1;
  if (row >= 0) {
    ui_->ChartList->setCurrentRow(row);
    ui_->ChartList->item(row)->setSelected(true);
  }
  const bool reloc = k == 4 || k == 5 || k == 6 || k == 14 || n == 0;
  ui_->OptionReloc->setChecked(reloc);
  ui_->OptionNatal->setChecked(!reloc);
  const bool location = k != 5 && k != 6 && k != 16 && n > 0;
  ui_->FrameLocation->setEnabled(location);
  ui_->OptionNatal->setEnabled(location);
  ui_->OptionReloc->setEnabled(location);
  ui_->ChartTime->setEnabled(k != 5 && k != 8 && k != 9 && k != 14 && k != 16);
  ui_->lblTime->setEnabled(ui_->ChartTime->isEnabled());
  const bool date = k != 5 && k != 8 && k != 14 && k != 16;
  for (QWidget* w : {static_cast<QWidget*>(ui_->ChartDate), static_cast<QWidget*>(ui_->lblDate),
                     static_cast<QWidget*>(ui_->udDate0), static_cast<QWidget*>(ui_->udDate1),
                     static_cast<QWidget*>(ui_->udDate2), static_cast<QWidget*>(ui_->NowButton), static_cast<QWidget*>(ui_->btnEvents),
                     static_cast<QWidget*>(ui_->cmbEventName), static_cast<QWidget*>(ui_->lblEvent)})
    w->setEnabled(date);
  SetFrameEventLocationState(k != 16);
  ui_->lstPairs->setVisible(k == 6);
  ui_->lblPairs->setVisible(k == 6);
  ui_->FrameCombinedTitle->setVisible(k == 5);
  ui_->ChartList->setSelectionMode(k == 5 ? QAbstractItemView::MultiSelection : QAbstractItemView::ExtendedSelection);
  ui_->lblMultiChartSel->setVisible(k == 5);
  ui_->CheckPrecessed->setEnabled(k != 6);
  ui_->FrameSpecial->setVisible(k == 2 || k == 4);
  ret_frame_->setVisible(k == 4 || k == 10);
  // A phase moment is neither precessed nor converse.
  ui_->CheckPrecessed->setVisible(k != 10);
  ui_->CheckConverse->setVisible(k != 10);
  ui_->FrameHarmonic->setVisible(k == 6 || k == 8);
  // The sex of the subject (prenatal) and the horizon (rise and set) share one frame; each family
  // gets its own choice back, so a horizon shown for rising never becomes the subject's sex. The
  // choice the frame holds is kept before the frame is set up again, for either family, whether
  // the window was quit or another family was chosen.
  if (sex_frame_family_ == 8) prenatal_female_ = ui_->OptionFemale->isChecked();
  if (sex_frame_family_ == 9) rise_visual_ = ui_->OptionFemale->isChecked();
  if (k == 8 || k == 9) sex_frame_family_ = k;
  ui_->FrameSex->setVisible(k == 8 || k == 9);
  if (k == 8) {
    ui_->FrameSex->setTitle("&Sex of Subject");
    ui_->OptionMale->setText("Male");
    ui_->OptionFemale->setText("Female");
    (prenatal_female_ ? ui_->OptionFemale : ui_->OptionMale)->setChecked(true);
    ui_->FrameHarmonic->setTitle("Lunar Cycles");
    ui_->ReturnNumber->setText("10");
  } else if (k == 9) {
    ui_->FrameSex->setTitle("&Rise/Set Type");
    ui_->OptionMale->setText("True Altitude");
    ui_->OptionFemale->setText("Visual");
    // The horizon last used (visual at first).
    (rise_visual_ ? ui_->OptionFemale : ui_->OptionMale)->setChecked(true);
  }
  ui_->MethodList->blockSignals(true);
  ui_->MethodList->clear();
  switch (k) {
    case 2:
      setWindowTitle("Transits, Progressions & Directions");
      ui_->FrameEvents->setTitle("Progress Base Chart To:");
      for (const ProgressionEntry& e : ProgressionList()) {
        auto* item = new QListWidgetItem(e.Text, ui_->MethodList);
        item->setData(Qt::UserRole, e.Code);
      }
      break;
    case 4:
      setWindowTitle("Returns & Ingresses");
      ui_->FrameEvents->setTitle("Return Search Start Date:");
      for (const auto& [text, method] : {std::pair<std::string, int>{ChartTypeDescription("", 4, 5, 0), 1},
                                         {ChartTypeDescription("", 4, 6, 0), 2},
                                         {ChartTypeDescription("", 4, 44, 0), 3},
                                         {ChartTypeDescription("", 4, 45, 0), 4},
                                         {"Advanced & Ingress...", 5}}) {
        auto* item = new QListWidgetItem(Q(text), ui_->MethodList);
        item->setData(Qt::UserRole, method);
      }
      break;
    case 10: {
      // The list position plus one is the method.
      setWindowTitle("Lunar Phases & Eclipses");
      ui_->FrameEvents->setTitle("Search for Phases Around:");
      int method = 0;
      for (const char* text : {"Progressed Lunar Phases", "Transiting Lunar Phases", "Phase Returns",
                               "Phase Family (New)", "Phase Family (In Progress)", "Eclipses (List)",
                               "Eclipse (Solar or Lunar)", "Eclipse (Solar only)", "Eclipse (Lunar only)", "New Moon",
                               "Full Moon", "New or Full Moon (Syzygy)"}) {
        auto* item = new QListWidgetItem(text, ui_->MethodList);
        item->setData(Qt::UserRole, ++method);
      }
      break;
    }
    case 8:
      setWindowTitle("Prenatal Charts");
      ui_->FrameEvents->setTitle("Search for Prenatal Epoch:");
      for (int m = 16; m <= 36; ++m) {
        auto* item = new QListWidgetItem(Q(PrenatalMethodName(m)), ui_->MethodList);
        item->setData(Qt::UserRole, m);
      }
      break;
    case 9:
      // Every point except the ones with no body of their own to rise (2, 20..26).
      setWindowTitle("Rising & Setting");
      ui_->FrameEvents->setTitle("Day to Search:");
      for (int p = 1; p <= NumPoints(); ++p) {
        if (p == 2 || (p >= 20 && p <= 26)) continue;
        if (SwissBodyOfPoint(p, CalcOptions().TrueNodeFlag, false) == kNoSwissBody) continue;
        auto* item = new QListWidgetItem(Q("Rise/Set of " + PointLongName(p)), ui_->MethodList);
        item->setData(Qt::UserRole, p);
      }
      break;
    case 6:
      setWindowTitle("Harmonics, Transforms & Analogues");
      ui_->FrameEvents->setTitle("Progress Base Chart To:");
      ui_->FrameHarmonic->setTitle("Harmonic");
      ui_->ReturnNumber->setText("2");
      for (const FamilyEntry& e : HarmonicFamily()) ui_->MethodList->addItem(Q(ChartTypeDescription("", e.ChartType, e.Method, 0)));
      break;
    case 5:
      setWindowTitle("Combined Charts");
      ui_->FrameEvents->setTitle("Location Details:");
      for (int m : {2, 3, 14, 15, 37}) ui_->MethodList->addItem(Q(ChartTypeDescription("", 5, m, 0)));
      break;
    case 14:
      setWindowTitle("Locality");
      ui_->FrameEvents->setTitle("Create Chart For:");
      for (int i = 0; i < 7; ++i)
        ui_->MethodList->addItem(Q(std::string(i == 3 || i == 6 ? "User " : "") +
                                   TrimBlanks(std::string(ChartMethodName(LocalityFamily()[i].Method)))));
      break;
    case 16:
      setWindowTitle("Vedic Charts");
      ui_->FrameEvents->setTitle("Base Chart Details:");
      ui_->MethodList->addItem("Vedic Natal");
      for (std::size_t i = 1; i < VedicFamily().size(); ++i)
        ui_->MethodList->addItem(Q(ChartTypeDescription("", VedicFamily()[i].ChartType, VedicFamily()[i].Method, 0)));
      break;
    default:
      setWindowTitle("Subsidiary Chart Data Entry");
      break;
  }
  ui_->MethodList->blockSignals(false);
  int remembered = k >= 1 && k <= 18 ? SelectedMethods()[k] : 0;
  if (remembered < 0 || remembered >= ui_->MethodList->count()) remembered = 0;
  if (ui_->MethodList->count() > 0) {
    ui_->MethodList->setCurrentRow(-1);
    ui_->MethodList->setCurrentRow(remembered);
  }
  setup_complete_ = true;
  ChartListClick();
}

void SubsidiaryDialog::FillPairs() {
  const int keep = ui_->lstPairs->currentRow();
  ui_->lstPairs->clear();
  const int c = CurrentChart() >= 1 ? ChartTable(CurrentChart()).Record.Coordinates : 1;
  const PointSelection& shown = PointSelections().DisplayedPoints;
  for (int i = 1; i <= NumPoints(); ++i) {
    if (!shown.IsSelected(i, c)) continue;
    for (int j = i + 1; j <= NumPoints(); ++j) {
      if (!shown.IsSelected(j, c)) continue;
      // Each point as its glyph, a blank and its abbreviation: "☽ Mon - ☉ Sun".
      auto point = [](int p) { return GlyphText(Glyphs().Point(p)) + " " + Q(PointAbbreviation(p)); };
      auto* item = new QListWidgetItem(point(i) + " - " + point(j), ui_->lstPairs);
      item->setData(Qt::UserRole, 100 * i + j);
    }
  }
  if (ui_->lstPairs->count() > 0) ui_->lstPairs->setCurrentRow(keep >= 0 && keep < ui_->lstPairs->count() ? keep : 0);
}

// The base chart's description and its settings caption, printed as the other chart pickers print
// them; grey text when the chart does not suit the chosen entry.
void SubsidiaryDialog::ShowBaseChartDetails(bool suits) {
  const int slot = CurrentChart();
  TextPicture lines(nullptr, 0, 0, 1000, 1000);
  DescribeChartForList(lines, slot, kAlignLeft, true, false, kBlockTop);
  ChartDetailsCaption(lines, slot, kAlignLeft, 0);
  QStringList text;
  for (const TextPicture::Line& line : lines.Lines()) text << QString::fromStdString(line.Text);
  // Room for every line the chart prints.
  if (!lines.Lines().empty()) {
    const TextPicture::Line& last = lines.Lines().back();
    const int needed =
        static_cast<int>(std::ceil(last.Y + lines.TextHeight("X") * 1.5)) + 8 + 2 * ui_->Window->frameWidth();
    if (ui_->Window->minimumHeight() < needed) ui_->Window->setMinimumHeight(needed);
  }
  // The picture takes the box's width; the box does not widen the window to the picture.
  ui_->Window->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  const int frame = 2 * ui_->Window->frameWidth();
  const QSize size =
      ui_->Window->contentsRect().size().expandedTo(QSize(160, ui_->Window->minimumHeight() - frame));
  const QColor colour = suits ? palette().color(QPalette::ButtonText) : QColor(128, 128, 128);
  ui_->Window->setPixmap(
      QPixmap::fromImage(ChartDetailsPicture(slot, size.width(), size.height(), devicePixelRatioF(), colour)));
  ui_->Window->setAccessibleDescription(text.join('\n'));
  FitDetailsToScreen(false);
}

void SubsidiaryDialog::FitDetailsToScreen(bool laid_out) {
  if (!details_scroll_) return;
  const int whole = ui_->Window->minimumHeight();
  const int fewest = std::min(whole, 4 * ui_->Window->fontMetrics().lineSpacing() + 2 * ui_->Window->frameWidth());
  details_scroll_->setMaximumHeight(whole);
  int height = whole;
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (s && layout()) {
    // The window with every frame it shows is to stand within the screen with the window
    // manager's frame round it: the details give up what it lacks, down to a few lines, and take
    // back what it leaves over. Each step only moves towards that height, so that the layout
    // request a change makes ends at it.
    if (!laid_out) {
      ui_->vLeft->invalidate();
      layout()->invalidate();
    }
    const int room = s->availableGeometry().height() - WindowFrameAllowance().height();
    const int now = std::clamp(details_scroll_->minimumHeight(), 0, whole);
    height = std::clamp(now + room - layout()->totalMinimumSize().height(), fewest, whole);
  }
  details_scroll_->setMinimumHeight(height);
}

void SubsidiaryDialog::ChartListClick() {
  if (!setup_complete_ || ui_->ChartList->count() == 0) return;
  const int k = SubsidiaryKind();
  const int selected = static_cast<int>(ui_->ChartList->selectedItems().size());
  bool ok = selected > 0;
  if (k == 5) {
    // Two charts make a combined chart; only the group composite takes more.
    const int limit = ui_->MethodList->currentRow() == 2 ? 101 : 2;
    ok = selected >= 2 && selected <= limit;
    if (selected > limit && !mirroring_)
      ShowMessage("Too many charts have been selected for this method.", kMbIconInformation, "Selection Limit");
  }
  int row = ui_->ChartList->currentRow();
  if (row < 0) row = 0;
  const auto& ids = ChartList().ListChartIds;
  if (row >= static_cast<int>(ids.size())) return;
  CurrentChart() = GetChartSlot(ids[row]);
  // The main window follows: its list is reduced to this chart (combined charts keep theirs).
  if (k != 5 && SubsidiaryWindowHooks().select_new_chart) {
    SubsidiaryWindowHooks().select_new_chart(row + 1);
    CurrentChart() = GetChartSlot(ids[row]);
  }
  const ChartSlot& base = ChartTable(CurrentChart());
  ui_->btnEvents->setText(Q(std::to_string(SlotEvents(CurrentChart()).size()) + " &Events..."));
  int type = k, method = ui_->MethodList->currentRow() + 1;
  if (k == 8) {
    method = ui_->MethodList->currentRow() + 16;
    if (base.Record.EventType == 1) ui_->OptionMale->setChecked(true);
    if (base.Record.EventType == 2) ui_->OptionFemale->setChecked(true);
  }
  if (k == 2) {
    if (QListWidgetItem* item = ui_->MethodList->currentItem())
      ProgressionMethodChartType(item->data(Qt::UserRole).toInt(), type, method);
  }
  std::string message;
  const bool suits = CheckSubsidiaryBase(CurrentChart(), type, method, message);
  if (!suits) ok = false;
  ui_->OKButton->setEnabled(ok);
  ui_->ApplyButton->setEnabled(ok);
  const ChartDetails& d = base.Record.Details;
  ShowBaseChartDetails(suits);
  if (k == 6 && (ui_->MethodList->currentRow() == 3 || ui_->lstPairs->count() == 0)) FillPairs();
  if (k == 5) {
    const int e = ui_->MethodList->currentRow() + 1;
    if (e == 2 || e == 3) {
      ui_->FrameEvents->setEnabled(true);
      SetFrameEventLocationState(true);
    } else {
      SetFrameEventState(false);
    }
    std::vector<int> chosen;
    for (int i = 0; i < ui_->ChartList->count() && i < static_cast<int>(ids.size()) && chosen.size() < 15; ++i)
      if (ui_->ChartList->item(i)->isSelected()) chosen.push_back(ids[i]);
    std::string t1 = S(ui_->ChartTit1->text()), t2 = S(ui_->ChartTit2->text());
    CombinedChartTitles(chosen.data(), static_cast<int>(chosen.size()), t1, t2);
    ui_->ChartTit1->setText(Q(t1));
    ui_->ChartTit2->setText(Q(t2));
    ui_->ChartTit1->setCursorPosition(0);
    ui_->ChartTit2->setCursorPosition(0);
  }
  if (ui_->cmbEventName->isEnabled()) {
    const QString typed = ui_->cmbEventName->currentText();
    ui_->cmbEventName->clear();
    for (const ChartEvent& e : SlotEvents(CurrentChart())) {
      DateTimeRecord m = e.Details.Moment;
      ui_->cmbEventName->addItem(Q(TrimBlanks(e.Details.Name) + " - " + DateText(m, e.Details.CalendarFlag)));
    }
    ui_->cmbEventName->setEditText(typed);
  }
  if (StartsFromBaseChartMoment()) {
    ui_->ChartDate->setText(Q(DateText(d.Moment, d.CalendarFlag)));
    ui_->ChartTime->setText(Q(TimeText(d.Moment)));
  }
  if (ui_->OptionNatal->isChecked()) ApplyLocationOption(true);
  ui_->CheckPrecessed->setEnabled(k != 6 && base.Record.Zodiac == ZodiacCode::kTropical);
}

bool SubsidiaryDialog::StartsFromBaseChartMoment() const {
  const int k = SubsidiaryKind();
  const int entry = ui_->MethodList->currentRow();
  // Rising and setting, locality, and the lunar entries searched around a moment (every one but
  // the progressed phases and the phase returns) start from the base chart's own date.
  const bool base_moment = k == 9 || k == 14 || (k == 10 && (entry == 1 || entry >= 3));
  return k == 14 || (base_moment && ui_->OptionNatal->isChecked());
}

void SubsidiaryDialog::MethodListClick() {
  const int k = SubsidiaryKind();
  const int p = ui_->MethodList->currentRow();
  if (p < 0) return;
  ui_->btnMultiplier->hide();
  ui_->lblMultiplier->hide();
  if (k == 2) {
    const int code = ui_->MethodList->item(p)->data(Qt::UserRole).toInt();
    if (code >= 6 && code <= 8) {
      ui_->btnMultiplier->show();
      ui_->lblMultiplier->show();
    }
  } else if (k == 6) {
    ui_->lstPairs->setVisible(p == 3);
    ui_->lblPairs->setVisible(p == 3);
    ui_->FrameHarmonic->setVisible(p == 0);
    const bool age = p == 4 || p == 5;
    SetFrameEventState(age);
    ui_->FrameSpecial->setVisible(age);
  } else if (k == 8) {
    const int m = p + 16;
    ui_->FrameSex->setVisible(m == 16);
    const bool cycles = m == 16 || m == 17 || m == 18 || m == 19 || m == 21 || m == 36;
    if (cycles) ui_->ReturnNumber->setText(m == 17 || m == 19 ? "5" : "10");
    ui_->FrameHarmonic->setVisible(cycles);
  } else if (k == 10) {
    // Transiting phases need no base chart; the counts are the ones last used.
    const bool ok = LastChartId() > 0 || p == 1;
    ui_->OKButton->setEnabled(ok);
    ui_->ApplyButton->setEnabled(ok);
    const SubsidiarySettings& o = SubsidiaryOptions();
    const bool counted = p <= 2 || p == 5;
    ui_->FrameHarmonic->setVisible(counted);
    ui_->FrameHarmonic->setTitle(p == 5 ? "Eclipses to Find" : "Phases to Find");
    if (counted) {
      const int n = p == 0 ? o.ProgPhaseReturnsToFind : p == 1 ? o.TranPhaseReturnsToFind
                    : p == 2 ? o.PhaseReturnsToFind : o.EclipsesToFind;
      ui_->ReturnNumber->setText(Q(std::to_string(n)));
    }
    ret_frame_->setVisible(!counted);
  } else if (k == 4) {
    // The Wynn Key and progressed solar returns are calculated for the date itself.
    const bool for_the_date = p == 2 || p == 3;
    ret_frame_->setVisible(!for_the_date);
    ui_->FrameEvents->setTitle(for_the_date ? "Return Calculation Date:" : "Return Search Start Date:");
  } else if (k == 14) {
    if (p == 0) {
      ui_->OptionReloc->setChecked(true);
      ui_->OptionNatal->setEnabled(false);
    } else {
      ui_->OptionNatal->setEnabled(ui_->ChartList->count() > 0);
    }
  }
  // The advanced returns ask for their options before any chart is made.
  ui_->OKButton->setText(k == 4 && p == 4 ? "&Options..." : "&OK");
  if (k >= 1 && k <= 18) SelectedMethods()[k] = p;
  // Choosing a point or a phase keeps the day typed; the base chart is tested when it is clicked.
  if (k != 9 && k != 10) ChartListClick();
}

bool SubsidiaryDialog::EvaluateZone() {
  const std::string zone = TrimBlanks(S(ui_->TimezoneEntry->text()));
  const std::string head = AsciiUpper3(zone);
  if (head == "LMT" || head == "LAT") {
    double longitude = 0.0;
    bool failed = false;
    ParseLongitude(S(ui_->Longitude->text()), longitude, failed);
    if (failed) return true;
    double hours = longitude / 15.0;
    if (head == "LMT") {
      // The mean time of the longitude to the second, seconds always shown ("LMT +5:00:00").
      std::int16_t h = 0, mi = 0, sec = 0;
      SplitDegrees(std::fabs(hours) + 0.0001, h, mi, sec);
      char text[32];
      std::snprintf(text, sizeof text, "LMT %c%d:%02d:%02d", longitude >= 0 ? '+' : '-', h, mi, sec);
      ui_->TimezoneEntry->setText(Q(text));
      return true;
    }
    if (head == "LAT") {
      // Apparent time moves with the equation of time, so it needs the moment too.
      std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, s = 0;
      bool date_failed = false, time_failed = false;
      ParseDate(S(ui_->ChartDate->text()), d, m, y, date_failed, cal, false, 1, 0);
      ParseTime(S(ui_->ChartTime->text()), h, mi, s, time_failed, false);
      if (date_failed || time_failed) return true;
      double jd = JulianDayAtTime(d, m, y, h + mi / 60.0 + s / 3600.0 + hours);
      jd += GetDeltaT(jd);
      hours = LocalApparentTimeOffset(jd, longitude);
    }
    ui_->TimezoneEntry->setText(Q(head + " " + FormatZoneOffset(static_cast<float>(hours))));
    return true;
  }
  float hours = 0.0f;
  std::string abbreviation;
  bool failed = false;
  ParseZone(zone, hours, abbreviation, failed, true);
  if (failed) return false;
  ui_->TimezoneEntry->setText(Q(ZoneTextOf(abbreviation, hours)));
  return true;
}

bool SubsidiaryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusIn) return QDialog::eventFilter(watched, event);
  if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
    SelectAllText(edit);
    // After the press that gave the focus, which would put the cursor where it was clicked.
    QTimer::singleShot(0, edit, [edit] {
      if (edit->hasFocus()) SelectAllText(edit);
    });
  }
  // A focus that comes back while a field's message is up is no entry.
  if (FieldLeaveRunning()) return QDialog::eventFilter(watched, event);
  if (watched == ui_->ChartDate) {
    // The date shown now gives the month and year of a date then typed without them.
    ParseEnteredDate(S(ui_->ChartDate->text()), LastEntryMonth(), LastEntryYear());
  } else if (watched == ui_->ChartTime) {
    std::int16_t h = 0, mi = 0, sec = 0;
    bool failed = false;
    ParseTime(S(ui_->ChartTime->text()), h, mi, sec, failed, false);
    if (failed) time_at_focus_[0] = time_at_focus_[1] = time_at_focus_[2] = -1;
    else time_at_focus_[0] = h, time_at_focus_[1] = mi, time_at_focus_[2] = sec;
  }
  return QDialog::eventFilter(watched, event);
}

bool SubsidiaryDialog::FieldLeft(QObject* field, QWidget* to) {
  const QString tag = to ? to->property("tag").toString() : QString();
  if (tag == "Cancel" || tag == "Now") return true;
  bool failed = false;
  if (field == ui_->ChartDate) {
    std::int16_t d = 1, m = 1, y = 0, cal = 0;
    // A day (and month) typed alone takes the month and year shown when the field got the focus.
    ParseDate(S(ui_->ChartDate->text()), d, m, y, failed, cal, true, LastEntryMonth(), LastEntryYear());
    if (failed) return false;
    ui_->ChartDate->setText(Q(FormatDate(d, m, y, cal, false)));
    if (AsciiUpper3(TrimBlanks(S(ui_->TimezoneEntry->text()))) == "LAT") EvaluateZone();
    FollowDaylightSaving();
  } else if (field == ui_->ChartTime) {
    std::int16_t h = 0, mi = 0, sec = 0;
    ParseTime(S(ui_->ChartTime->text()), h, mi, sec, failed, true);
    if (failed) return false;
    // A time changed by hand is no longer the life event's.
    if (h != time_at_focus_[0] || mi != time_at_focus_[1] || sec != time_at_focus_[2]) event_applied_ = false;
    DateTimeRecord t;
    SetTime(h, mi, sec, t);
    ui_->ChartTime->setText(Q(TimeText(t)));
    if (AsciiUpper3(TrimBlanks(S(ui_->TimezoneEntry->text()))) == "LAT") EvaluateZone();
    FollowDaylightSaving();
  } else if (field == ui_->Latitude || field == ui_->Longitude) {
    if (tag == "Place") return true;
    double v = 0;
    if (field == ui_->Latitude) {
      ParseLatitude(S(ui_->Latitude->text()), v, failed);
      if (failed) return false;
      ui_->Latitude->setText(Q(FormatLatitude(v)));
    } else {
      ParseLongitude(S(ui_->Longitude->text()), v, failed);
      if (failed) return false;
      ui_->Longitude->setText(Q(FormatLongitude(v)));
      const std::string head = AsciiUpper3(TrimBlanks(S(ui_->TimezoneEntry->text())));
      if (head == "LMT" || head == "LAT") EvaluateZone();
    }
  } else if (field == ui_->TimezoneEntry) {
    if (tag == "Place" || tag == "Zone") return true;
    return EvaluateZone();
  } else if (field == ui_->Placename || field == ui_->Country) {
    // Moving between place and country looks nothing up; leaving the pair does.
    if (tag == "PlaceName" || tag == "Country") return true;
    if (place_changed_ && !TrimBlanks(S(ui_->Placename->currentText())).empty()) LookupPlace();
    place_changed_ = false;
  } else if (field == ui_->ReturnNumber) {
    const double v = ParseNumber(S(ui_->ReturnNumber->text()));
    ui_->ReturnNumber->setText(v > 0 ? Q(GeneralNumber(v)) : QString("2"));
  }
  return true;
}

bool SubsidiaryDialog::LookupPlace() {
  DateTimeRecord moment;
  std::int16_t d = 1, m = 1, y = 2000, cal = 0, h = 12, mi = 0, sec = 0;
  bool failed = false;
  ParseDate(S(ui_->ChartDate->text()), d, m, y, failed, cal, false, 1, 0);
  SetDate(failed ? 2000 : y, failed ? 1 : m, failed ? 1 : d, moment);
  failed = false;
  ParseTime(S(ui_->ChartTime->text()), h, mi, sec, failed, false);
  SetTime(failed ? 12 : h, failed ? 0 : mi, failed ? 0 : sec, moment);
  // The entry windows' own look-up, which also puts the place first among the recent places.
  EntryPlaceFields fields;
  fields.Placename = TrimBlanks(S(ui_->Placename->currentText()));
  fields.Country = TrimBlanks(S(ui_->Country->text()));
  bool found = false;
  LookupPlaceOnEntryFields(fields, moment, found);
  if (!found) return false;
  ShowPlaceFields(fields);
  place_changed_ = false;
  ShowLookupSuccess();
  return true;
}

void SubsidiaryDialog::ShowPlaceFields(const EntryPlaceFields& fields) {
  {
    const QSignalBlocker block(ui_->Placename);
    ui_->Placename->setEditText(Q(fields.Placename));
  }
  ui_->Country->setText(Q(fields.Country));
  ui_->Latitude->setText(Q(fields.Latitude));
  ui_->Longitude->setText(Q(fields.Longitude));
  ui_->TimezoneEntry->setText(Q(fields.TimezoneEntry));
  zone_typed_ = false;
}

void SubsidiaryDialog::FillRecentPlacesCombo() {
  QComboBox* combo = ui_->Placename;
  const QString kept = combo->currentText();
  const QSignalBlocker block(combo);
  combo->clear();
  for (const std::string& name : RememberedPlaceNames()) combo->addItem(Q(name));
  combo->setCurrentIndex(-1);
  combo->setEditText(kept);
  PickPlacesOnlyFromTheList(combo);
}

void SubsidiaryDialog::PlaceListPick(int n) {
  // The zone of a remembered place is the one in force at the moment shown.
  DateTimeRecord moment;
  std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, sec = 0;
  bool failed = false;
  if (ui_->ChartDate->isVisible()) {
    ParseDate(S(ui_->ChartDate->text()), d, m, y, failed, cal, true, 1, 0);
    if (failed) moment.Day = 0;
    else SetDate(y, m, d, moment);
  }
  failed = false;
  if (ui_->ChartTime->isVisible()) {
    ParseTime(S(ui_->ChartTime->text()), h, mi, sec, failed, true);
    if (!failed) SetTime(h, mi, sec, moment);
  }
  EntryPlaceFields fields;
  fields.Placename = S(ui_->Placename->itemText(n - 1));
  fields.Country = S(ui_->Country->text());
  fields.TimezoneEntry = S(ui_->TimezoneEntry->text());
  fields.Latitude = S(ui_->Latitude->text());
  fields.Longitude = S(ui_->Longitude->text());
  const bool resolved = PlaceLookupClick(fields, n, moment);
  ShowPlaceFields(fields);
  if (resolved) ShowLookupSuccess();
  place_changed_ = false;
}

void SubsidiaryDialog::ShowLookupSuccess() {
  ui_->lblLookupSuccess->show();
  QTimer::singleShot(1000, ui_->lblLookupSuccess, [label = ui_->lblLookupSuccess] { label->hide(); });
}

void SubsidiaryDialog::ApplyLifeEvent(int n) {
  if (CurrentChart() < 1) return;
  const EventList& events = SlotEvents(CurrentChart());
  if (n < 1 || n > static_cast<int>(events.size())) return;
  if (!ui_->OptionReloc->isChecked()) ui_->OptionReloc->setChecked(true);
  const ChartDetails& e = events[n - 1].Details;
  ui_->ChartDate->setText(Q(DateText(e.Moment, e.CalendarFlag)));
  ui_->ChartTime->setText(Q(TimeText(e.Moment)));
  ui_->Placename->setEditText(Q(TrimBlanks(e.Place)));
  ui_->Country->setText(Q(TrimBlanks(e.Country)));
  ui_->TimezoneEntry->setText(Q(ZoneText(e.Zone)));
  zone_typed_ = false;
  ui_->Latitude->setText(Q(FormatLatitude(e.Latitude)));
  ui_->Longitude->setText(Q(FormatLongitude(e.Longitude)));
  ui_->cmbEventName->setEditText(Q(TrimBlanks(e.Name)));
  place_changed_ = false;
  event_applied_ = true;
}

void SubsidiaryDialog::ChooseLifeEvent() {
  const int slot = CurrentChart();
  const auto& pick = SubsidiaryDialogWindowHooks().choose_life_event;
  if (!pick || slot < 1) {
    if (ui_->cmbEventName->count() > 0) ui_->cmbEventName->showPopup();
    return;
  }
  const int chosen = pick(this, slot);
  // The picker may have edited the chart's events: the button and the event box show them anew.
  ui_->btnEvents->setText(Q(std::to_string(SlotEvents(slot).size()) + " &Events..."));
  const QString typed = ui_->cmbEventName->currentText();
  ui_->cmbEventName->clear();
  for (const ChartEvent& e : SlotEvents(slot)) {
    DateTimeRecord m = e.Details.Moment;
    ui_->cmbEventName->addItem(Q(TrimBlanks(e.Details.Name) + " - " + DateText(m, e.Details.CalendarFlag)));
  }
  ui_->cmbEventName->setEditText(typed);
  if (chosen < 1 || chosen > static_cast<int>(SlotEvents(slot).size())) return;
  {
    const QSignalBlocker block(ui_->cmbEventName);
    ui_->cmbEventName->setCurrentIndex(chosen - 1);
  }
  ApplyLifeEvent(chosen);
}

void SubsidiaryDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The atlas's standard-table mark of an earlier look-up elsewhere does not reach this window's
  // zones, nor does one made here outlive it.
  if (!event->spontaneous()) AtlasBinding().AtlasStdTableFlag = false;
  if (!activation_done_) {
    activation_done_ = true;
    // A new use starts from one base chart: what an earlier use (of another kind) left selected
    // goes, and the focused entry, or else the first, is the one selected. Combined charts start
    // with none; their two charts are clicked or follow the main window's selection.
    setup_complete_ = false;
    ui_->ChartList->clearSelection();
    const int count = ui_->ChartList->count();
    if (SubsidiaryKind() != ChartType::kCombined && count > 0) {
      int row = ui_->ChartList->currentRow();
      if (row < 0 || row >= count) row = 0;
      ui_->ChartList->setCurrentRow(row, QItemSelectionModel::NoUpdate);
      ui_->ChartList->item(row)->setSelected(true);
    }
    setup_complete_ = true;
    ChartListClick();  // once, for the selection as it now stands
    FillRecentPlacesCombo();
    // The window's first showing opens at the present, told in the zone the chosen base chart just
    // set; a later showing keeps the moment typed or taken before.
    if (!present_taken_ && !StartsFromBaseChartMoment()) Now();
    present_taken_ = true;
  }
}

void SubsidiaryDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  work_.Forget();
  if (!event->spontaneous()) AtlasBinding().AtlasStdTableFlag = false;
}

void SubsidiaryDialog::reject() {
  activation_done_ = false;
  hide();
}

void SubsidiaryDialog::CreateSubsidiaryChart(bool keep_open) {
  DialogFields fields(ui_.get());
  int day, month, year, hour, minute, second, calendar;
  float zone;
  std::string abbrev;
  double latitude, longitude;
  bool bad = true;
  ReadChartEntryFields(fields, day, month, year, hour, minute, second, calendar, zone, abbrev, latitude, longitude, bad);
  if (bad) return;
  const int k = SubsidiaryKind();
  ClearSubsidiaryDetails();
  SubsidiaryRequestRecord& req = SubsidiaryRequest();
  ChartDetails& d = req.Details;
  d.Name = S(ui_->cmbEventName->currentText()).substr(0, 50);
  d.Moment.Year = static_cast<std::int16_t>(year);
  d.Moment.Month = static_cast<std::uint8_t>(month);
  d.Moment.Day = static_cast<std::uint8_t>(day);
  d.Moment.Hour = static_cast<std::uint8_t>(hour);
  d.Moment.Minute = static_cast<std::uint8_t>(minute);
  d.Moment.Second = static_cast<std::uint8_t>(second);
  d.Zone.ZoneHours = zone;
  d.Zone.ZoneAbbrev = abbrev;
  d.Latitude = static_cast<float>(latitude);
  d.Longitude = static_cast<float>(longitude);
  d.Place = TrimBlanks(S(ui_->Placename->currentText())).substr(0, 20);
  d.Country = TrimBlanks(S(ui_->Country->text())).substr(0, 20);
  req.TypeValue = ui_->OptionReloc->isChecked() ? -1 : 0;
  req.ChartType = static_cast<std::uint8_t>(k);
  req.Method = static_cast<std::uint8_t>(ui_->MethodList->currentRow() + 1);
  // Converse and precession belong only to the kinds whose options frame is shown.
  if (!ui_->FrameSpecial->isHidden()) {
    if (ui_->CheckPrecessed->isChecked() && ui_->CheckPrecessed->isEnabled()) req.Options |= 1;
    if (ui_->CheckConverse->isChecked()) req.Options |= 2;
  }
  // The user's rates, arc and longitudinal base come through the program's one-line input, which
  // checks the text, keeps the rate histories and stores the value ("OK"); Cancel gives nothing.
  auto ask = [this](int mode, const std::string& caption, const std::string& prompt, const std::string& text) {
    return RunUserInput(this, UserInputRequest{caption, prompt, text, mode}) == "OK";
  };
  bool vedic_natal_first = false;
  int kept_method = 0;
  if (k == 5) {
    CreateCombinedChart(keep_open);
    return;
  }
  if (k == 9) {
    // 1: the visual horizon (the disc's upper limb with refraction); 0: the true altitude.
    req.TypeParam1 = ui_->OptionFemale->isChecked() ? 1 : 0;
    rise_visual_ = req.TypeParam1 == 1;
    if (QListWidgetItem* item = ui_->MethodList->currentItem()) req.Method = static_cast<std::uint8_t>(item->data(Qt::UserRole).toInt());
  }
  if (k == 10) {
    ReturnRequest().WhichOne = option_current_->isChecked() ? 0 : option_next_->isChecked() ? 2 : 1;
    if (QListWidgetItem* item = ui_->MethodList->currentItem()) req.Method = static_cast<std::uint8_t>(item->data(Qt::UserRole).toInt());
    const int m = req.Method;
    if (m <= 3 || m == 6) {
      // The count typed, whole (a half to the even neighbour), remembered for the next time.
      const double typed = ParseNumber(S(ui_->ReturnNumber->text()));
      const int n = static_cast<int>(std::clamp(std::nearbyint(std::isfinite(typed) ? typed : 0.0), 0.0, 999.0));
      ReturnRequest().ReturnCount = n;
      SubsidiarySettings& o = SubsidiaryOptions();
      (m == 1 ? o.ProgPhaseReturnsToFind : m == 2 ? o.TranPhaseReturnsToFind : m == 3 ? o.PhaseReturnsToFind
                                                                             : o.EclipsesToFind) = n;
      if (SubsidiaryWindowHooks().counts_changed) SubsidiaryWindowHooks().counts_changed();
    }
  }
  if (k == 8) {
    QListWidgetItem* item = ui_->MethodList->currentItem();
    if (!item) return;
    req.Method = static_cast<std::uint8_t>(item->data(Qt::UserRole).toInt());
    req.TypeParam1 = ui_->OptionFemale->isChecked() ? 1 : 0;
    const double typed = std::nearbyint(ParseNumber(S(ui_->ReturnNumber->text())));
    // The count is kept in a byte: at least one cycle and at most 255.
    if (!(typed >= 1 && typed <= 255)) {
      ShowMessage("The number of lunar cycles must be a whole number from 1 to 255.", kMbIconExclamation,
                  "Lunar Cycles");
      ui_->ReturnNumber->setFocus();
      return;
    }
    req.Harmonic = static_cast<std::uint8_t>(typed);
  }
  if (k == 4) {
    ReturnChoices& choices = ReturnRequest();
    choices = ReturnChoices{};
    choices.WhichOne = option_current_->isChecked() ? 0 : option_next_->isChecked() ? 2 : 1;
    if (QListWidgetItem* item = ui_->MethodList->currentItem()) req.Method = static_cast<std::uint8_t>(item->data(Qt::UserRole).toInt());
    if (req.Method == 5) {
      // The advanced choices: the point, the position, the harmonic and how many returns.
      if (advanced_confirmed_) {
        // Back from the options window's OK: its choices, then the charts as for any return.
        advanced_confirmed_ = false;
        if (!return_options_ || !return_options_->Apply()) return;
      } else {
        if (!return_options_) {
          return_options_ = new ReturnOptionsWindow(this);
          connect(return_options_, &QDialog::accepted, this, [this] {
            work_.Run([this] {
              advanced_confirmed_ = true;
              CreateSubsidiaryChart(advanced_keep_open_);
            });
          });
        }
        return_options_->Prepare(choices.WhichOne, (req.Options & 1) != 0, (req.Options & 2) != 0);
        if (SubsidiaryDialogWindowHooks().run_return_options) {
          if (!SubsidiaryDialogWindowHooks().run_return_options(*return_options_)) return;
        } else {
          // The options window makes the charts when its OK is pressed; it stays beside the others,
          // and this dialog steps aside unless it was asked to stay open.
          advanced_keep_open_ = keep_open;
          return_options_->setModal(false);
          return_options_->show();
          return_options_->raise();
          return_options_->activateWindow();
          if (!keep_open) {
            activation_done_ = false;
            hide();
          }
          return;
        }
      }
    }
  }
  if (k == 2) {
    QListWidgetItem* item = ui_->MethodList->currentItem();
    if (!item) return;
    const int code = item->data(Qt::UserRole).toInt();
    req.TypeParam1 = static_cast<std::uint8_t>(SubsidiaryOptions().ProgDay);
    req.Rate = 1.0;
    std::string text;
    if (code == 4) {
      text = GeneralNumber(CalcOptions().UserProgRate > 0 ? CalcOptions().UserProgRate : 0.002737909);
      if (!ask(kInputProgRate, "User Progression Rate",
               "Enter the required progression rate as a decimal ratio eg. 0.00273 is Secondary", text))
        return;
      const double v = CalcOptions().UserProgRate;
      if (!(v > 0)) return;
      req.Rate = v;
    } else if (code == 9 || code == 10) {
      // The arc is offered as an angle in degrees, minutes and seconds; the rate's window lists
      // the rates given before itself.
      text = code == 9 ? GeneralNumber(SubsidiaryOptions().UserDirRate)
                       : FormatPosition(SubsidiaryOptions().UserDirArc + 0.00007, 0, 1, true, false, false, false,
                                        false, false);
      if (!ask(code == 9 ? kInputDirRate : kInputDirArc, code == 9 ? "User Direction Rate" : "User Direction Arc",
               code == 9 ? "Enter the required annual direction rate in degrees."
                         : "Enter the required direction arc in degrees.",
               text))
        return;
      req.Rate = code == 9 ? SubsidiaryOptions().UserDirRate : SubsidiaryOptions().UserDirArc;
    } else if (code == 11) {
      req.Rate = 30;
    } else if (code >= 6 && code <= 8) {
      req.Rate = MultiplierFromCode(multiplier_code_);
    }
    int type = 0, method = 0;
    ProgressionMethodChartType(code, type, method);
    req.ChartType = static_cast<std::uint8_t>(type);
    req.Method = static_cast<std::uint8_t>(method);
  } else if (k == 6) {
    req.Rate = ParseNumber(S(ui_->ReturnNumber->text()));
    if (QListWidgetItem* pair = ui_->lstPairs->currentItem(); pair && ui_->MethodList->currentRow() == 3) {
      const int v = pair->data(Qt::UserRole).toInt();
      req.TypeParam2 = static_cast<std::uint8_t>(v / 100);
      req.TypeParam3 = static_cast<std::uint8_t>(v % 100);
    }
    const FamilyEntry e = HarmonicFamily()[std::clamp(static_cast<int>(req.Method), 1, 17) - 1];
    req.ChartType = static_cast<std::uint8_t>(e.ChartType);
    req.Method = static_cast<std::uint8_t>(e.Method);
  } else if (k == 14) {
    const int p = req.Method;
    if (p == 4 || p == 7) {
      const std::string text = FormatLongitude(SubsidiaryOptions().UserGeodeticOff);
      if (!ask(kInputLongBase, "User Longitudinal Base",
               "Enter the terrestrial longitude at which you wish the zodiac to start.", text))
        return;
      SubsidiaryOptions().UserGeodeticOff = UserLongBase();
      req.Rate = UserLongBase();
    }
  } else if (k == 16) {
    req.Method = static_cast<std::uint8_t>(VedicFamily()[std::clamp(static_cast<int>(req.Method), 1, 21) - 1].Method);
    const int zodiac = CurrentChart() >= 1 ? ChartTable(CurrentChart()).Record.Zodiac : 1;
    if (req.Method != 1 && SubsidiaryOptions().VedicWarnTropical && zodiac != SubsidiaryOptions().SidAyanamsa) {
      bool ticked = false;
      const int answer = CustomMsgBox(
          "The base chart has not been calculated in the required sidereal zodiac. However, Vedic charts are "
          "normally calculated only for base charts using a sidereal zodiac type. It is recommended that you "
          "create a 'Natal Vedic' chart to use as your base chart.\r\n\r\nChoose YES to create the Vedic Natal "
          "chart now.\r\nChoose NO to proceed using the non-standard zodiac type anyway.\r\nChoose CANCEL to quit "
          "without calculating the new chart.",
          kMbYesNoCancel | kMbIconExclamation, "Create Vedic Natal Chart First?", "", "", "",
          "Don't show this warning again", ticked);
      SubsidiaryOptions().VedicWarnTropical = !ticked;
      if (answer == kIdCancel) return;
      if (answer == kIdYes) {
        kept_method = req.Method;
        req.Method = 1;
        vedic_natal_first = true;
      }
    } else if (req.Method == 1 && zodiac == SubsidiaryOptions().SidAyanamsa) {
      if (ShowMessage("This base chart is already of a type which can be used for Vedic purposes.\r\nIt is therefore "
                      "not necessary to create a Natal Vedic type.\r\n\r\nChoose OK to create it anyway.\r\nChoose "
                      "CANCEL to quit without creating it.",
                      kMbOkCancel | kMbIconExclamation, "Create Chart Anyway?") == kIdCancel)
        return;
    }
  }

  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<int> bases;
  const auto ids = ChartList().ListChartIds;
  for (int i = 0; i < ui_->ChartList->count() && i < static_cast<int>(ids.size()); ++i)
    if (ui_->ChartList->item(i)->isSelected()) bases.push_back(ids[i]);
  // Rise and set, and the phases that read no base chart, are made once without one.
  const bool baseless = k == 9 || (k == 10 && (req.Method == 2 || req.Method == 4 || req.Method == 5));
  if (bases.empty() && ui_->ChartList->count() == 0 && baseless) bases.push_back(0);
  if (bases.empty()) {
    QApplication::restoreOverrideCursor();
    ShowMessage(ui_->ChartList->count() == 0 ? "There is no base chart: calculate or open a chart first."
                                             : "Select the base chart in the Base Chart list first.",
                kMbIconExclamation, "No Base Chart");
    ui_->ChartList->setFocus();
    return;
  }
  const ChartDetails typed_moment = req.Details;
  for (int id : bases) {
    int base = id > 0 ? GetChartSlot(id) : 0;
    if (req.TypeValue == 0 && base > 0) {
      // The natal place of each base chart. The date and time were read in the zone the frame
      // shows, and that moment stays: the chart is told in the zone in force at the base's place
      // then under Auto DST, else in the frame's zone (the base's own zone of its birth would put
      // the chart as many hours off as the two zones differ).
      req.Details.SetPlace(ChartTable(base).Record.Details.GetPlace());
      req.Details.Zone = typed_moment.Zone;
      req.Details.Moment = typed_moment.Moment;
      if (FollowsDaylightSaving()) TellInZoneOfPlace(req.Details);
    }
    std::string message;
    if (base > 0 && !CheckSubsidiaryBase(base, req.ChartType, req.Method, message)) {
      QApplication::restoreOverrideCursor();
      ShowMessage(message, kMbIconExclamation, "Halcyra");
      QApplication::setOverrideCursor(Qt::WaitCursor);
      break;
    }
    if (vedic_natal_first) req.Method = 1;
    CalcSubsidiaryChart(base, 0);
    if (vedic_natal_first) {
      // The divisional chart is made from this base chart's own new natal Vedic chart.
      int natal = CurrentChart();
      req.Method = static_cast<std::uint8_t>(kept_method);
      CalcSubsidiaryChart(natal, 0);
    }
  }
  RefillChartList();
  QApplication::restoreOverrideCursor();
  if (!keep_open && !SubsidiaryCancelled()) hide();
  activation_done_ = false;
}

void SubsidiaryDialog::CreateCombinedChart(bool keep_open) {
  std::vector<int> ids;
  const auto listed = ChartList().ListChartIds;
  for (int i = 0; i < ui_->ChartList->count() && i < static_cast<int>(listed.size()); ++i)
    if (ui_->ChartList->item(i)->isSelected()) ids.push_back(listed[i]);
  if (ids.empty()) return;
  std::vector<int> slots(ids.size());
  bool failed = false;
  CollectChartSlots(ids.data(), slots.data(), static_cast<int>(ids.size()), failed);
  if (failed) return;
  const ChartSlot& first = ChartTable(slots[0]);
  for (std::size_t i = 1; i < slots.size(); ++i) {
    const ChartSlot& other = ChartTable(slots[i]);
    const char* what = nullptr;
    if (other.Record.Zodiac != first.Record.Zodiac) {
      what = "they do not all have the same zodiac system. Please select only charts with like zodiac systems.";
    } else if (other.Record.Coordinates != first.Record.Coordinates) {
      what = "they do not all have the same coordinate system. Please select only charts with like coordinate systems.";
    } else if (other.TrueNode != first.TrueNode) {
      what = "they do not all have the same Lunar Node type. Please select only charts with like Lunar Node types.";
    } else if (ui_->MethodList->currentRow() == 0 && other.Record.HouseSystem != first.Record.HouseSystem) {
      what = "they do not have the same house systems. Please select only charts with like house systems.";
    }
    if (what) {
      ShowMessage(std::string("It is not possible to combine the selected charts because ") + what,
                  kMbIconExclamation, "Incompatible Charts");
      ui_->ChartList->setFocus();
      return;
    }
  }
  bool moved_chart = false;
  for (int slot : slots) {
    const int type = ChartTable(slot).Record.ChartType;
    if (type == ChartType::kSecondaryProgressed || type == ChartType::kDirected) moved_chart = true;
  }
  if (moved_chart && UserPointsIncludeNonStandard()) {
    ShowMessage("When User-Defined-Points (containing non-standard points) \r\n"
                "are in effect, then it isn't possible to create midpoint Composite\r\n"
                "charts from progressed or directed charts.\r\n\r\n"
                "If you unselect the current User Defined Points you will be able to do this.",
                kMbIconInformation, "Combined Charts");
    return;
  }
  std::string t1 = S(ui_->ChartTit1->text()), t2 = S(ui_->ChartTit2->text());
  while (!t1.empty() && t1.back() == ' ') t1.pop_back();
  while (!t2.empty() && t2.back() == ' ') t2.pop_back();
  CalcCompositeChart(ids.data(), static_cast<int>(ids.size()), t1, t2, 0);
  RefillChartList();
  if (!keep_open) hide();
  activation_done_ = false;
}

SubsidiaryDialog& SubsidEntry() {
  if (!Instance()) {
    Instance() = new SubsidiaryDialog();
    ReleaseWithRun([] { delete Instance().data(); });
  }
  return *Instance();
}

void ShowSubsidiaryDialog(int kind, QWidget* parent) {
  SubsidiaryKind() = kind;
  if (!Instance()) {
    Instance() = new SubsidiaryDialog(parent);
    ReleaseWithRun([] { delete Instance().data(); });
  }
  SubsidiaryDialog& window = *Instance();
  window.SetupSubsidEntry();
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace hy
