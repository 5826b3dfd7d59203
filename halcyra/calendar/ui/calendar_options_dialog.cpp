#include "halcyra/calendar/ui/calendar_options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calendar/calendar_request.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

void CalendarOptionsDialog::Bold(QAbstractButton* button) {
  QFont f = button->font();
  f.setBold(button->isChecked());
  button->setFont(f);
}

CalendarOptionsDialog::CalendarOptionsDialog(QWidget* parent) : QDialog(parent), work_(CalSettings()) {
  setWindowTitle("Calendar Preferences");
  setObjectName("frmCalOptions");
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);

  auto* dyn = new QGroupBox(" Dynamic Events to Include ");
  auto* dyn_layout = new QVBoxLayout(dyn);
  static const char* const captions[10] = {"",
                                           "&Transits to Radix",
                                           "Transits to Transits",
                                           "&Progs to Radix",
                                           "Progs to Progs",
                                           "&Directions to Radix",
                                           "S&ign Ingresses",
                                           "&House Ingresses",
                                           "St&ationary Points",
                                           "Pa&rallels of Decl."};
  for (int i = 1; i <= 9; ++i) {
    auto* box = new QCheckBox(captions[i]);
    box->setObjectName(QString("CheckDyn%1").arg(i));
    box->setChecked(work_.CalEvents[static_cast<std::size_t>(i)]);
    Bold(box);
    connect(box, &QCheckBox::toggled, this, [this, box, i](bool on) {
      work_.CalEvents[static_cast<std::size_t>(i)] = on;
      Bold(box);
      if (i == 1 || i == 3 || i == 5) UpdateHouseIngresses();
    });
    events_[static_cast<std::size_t>(i)] = box;
    dyn_layout->addWidget(box);
  }
  times_ = new QCheckBox("Show &Exact Times of Hits");
  times_->setChecked(work_.ExactTimes);
  connect(times_, &QCheckBox::toggled, this, [this](bool on) { work_.ExactTimes = on; Bold(times_); });
  gardening_ = new QCheckBox("Show &Gardening Times");
  gardening_->setObjectName("chkGardening");
  gardening_->setChecked(work_.GardenType != 0);
  connect(gardening_, &QCheckBox::toggled, this, [this](bool on) { work_.GardenType = on ? 1 : 0; Bold(gardening_); });
  for (QCheckBox* b : {times_, gardening_}) {
    Bold(b);
    dyn_layout->addWidget(b);
  }
  top->addWidget(dyn);

  auto* right = new QVBoxLayout;
  top->addLayout(right);
  auto* loc = new QGroupBox(" Location (for Calendar Timezone) ");
  auto* loc_layout = new QVBoxLayout(loc);
  static const char* const sources[3] = {"Use default timezone", "Use radix chart's location/timezone",
                                         "Specify my own location/timezone"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(sources[i]);
    b->setObjectName(QString("optBaseSettings%1").arg(i));
    location_[static_cast<std::size_t>(i)] = b;
    loc_layout->addWidget(b);
  }
  auto* form = new QFormLayout;
  place_ = new QLineEdit;
  country_ = new QLineEdit;
  latitude_ = new QLineEdit;
  latitude_->setObjectName("Latitude");
  longitude_ = new QLineEdit;
  longitude_->setObjectName("Longitude");
  zone_ = new QLineEdit;
  zone_->setObjectName("TimezoneEntry");
  form->addRow("Place", place_);
  form->addRow("Country", country_);
  form->addRow("Latitude", latitude_);
  form->addRow("Longitude", longitude_);
  form->addRow("Zone", zone_);
  loc_layout->addLayout(form);
  // The place and zone come from the program's own look-ups, which write into the fields named as
  // the chart entry names them.
  place_->setObjectName("Placename");
  country_->setObjectName("Country");
  auto* look_ups = new QHBoxLayout;
  place_button_ = new QPushButton("Fi&nd Place...");
  place_button_->setObjectName("PlaceButton");
  place_button_->setToolTip("Look the place up in the atlas");
  zone_button_ = new QPushButton("&Zone...");
  zone_button_->setObjectName("ZoneButton");
  zone_button_->setToolTip("Choose the time zone from the list of zones");
  look_ups->addWidget(place_button_);
  look_ups->addWidget(zone_button_);
  look_ups->addStretch();
  loc_layout->addLayout(look_ups);
  connect(place_button_, &QPushButton::clicked, this, [this] { OpenPlaceLookUp(); });
  connect(zone_button_, &QPushButton::clicked, this, [this] { OpenTimeZoneDialog(this, S(zone_->text())); });
  auto_dst_ = new QCheckBox("Auto DST");
  auto_dst_->setToolTip("Automatically adjust timezone for daylight savings");
  auto_dst_->setChecked(!work_.UseFixedTimeZone);
  connect(auto_dst_, &QCheckBox::toggled, this, [this](bool on) { work_.UseFixedTimeZone = !on; });
  loc_layout->addWidget(auto_dst_);
  right->addWidget(loc);
  const int source = std::clamp(work_.UserSelectedSettings, 0, 2);
  location_[static_cast<std::size_t>(source)]->setChecked(true);
  for (int i = 0; i < 3; ++i) {
    QRadioButton* b = location_[static_cast<std::size_t>(i)];
    Bold(b);
    connect(b, &QRadioButton::toggled, this, [this, b, i](bool on) {
      Bold(b);
      if (!on) return;
      work_.UserSelectedSettings = i;
      ShowBaseLocation();
    });
  }

  auto* files = new QGroupBox(" Point and Aspect Selection ");
  auto* files_layout = new QFormLayout(files);
  static const char* const file_captions[5] = {"Transits:", "Progs:", "Radix:", "Transit aspects:", "Prog aspects:"};
  std::string* fields[5] = {&work_.TrPoints, &work_.PrPoints, &work_.RaPoints, &work_.TrAspects, &work_.PrAspects};
  for (int i = 0; i < 5; ++i) {
    auto* edit = new QLineEdit(Q(*fields[i]));
    files_[static_cast<std::size_t>(i)] = edit;
    files_layout->addRow(file_captions[i], edit);
  }
  right->addWidget(files);

  auto* bottom = new QHBoxLayout;
  root->addLayout(bottom);
  auto* size_box = new QGroupBox(" Font Size ");
  auto* size_layout = new QHBoxLayout(size_box);
  static const char* const sizes[3] = {"&Small", "&Medium", "&Large"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(sizes[i]);
    size_[static_cast<std::size_t>(i)] = b;
    b->setChecked(work_.FontSizeIndex == i);
    Bold(b);
    connect(b, &QRadioButton::toggled, this, [this, b, i](bool on) {
      Bold(b);
      if (on) work_.FontSizeIndex = i;
    });
    size_layout->addWidget(b);
  }
  bottom->addWidget(size_box);
  auto* other = new QGroupBox(" Exported Events ");
  auto* other_layout = new QVBoxLayout(other);
  interps_ = new QCheckBox("Include interpretations");
  interps_->setChecked(work_.ExportWithInterps);
  connect(interps_, &QCheckBox::toggled, this, [this](bool on) { work_.ExportWithInterps = on; Bold(interps_); });
  prec_ = new QCheckBox("Prec. Corr.");
  prec_->setChecked(work_.SelectPrecCorr);
  connect(prec_, &QCheckBox::toggled, this, [this](bool on) { work_.SelectPrecCorr = on; Bold(prec_); });
  voc_ = new QCheckBox("Print VoC Events");
  voc_->setChecked(work_.PrtVOCEvent);
  connect(voc_, &QCheckBox::toggled, this, [this](bool on) { work_.PrtVOCEvent = on; Bold(voc_); });
  ingress_ = new QCheckBox("Print Moon Ingresses");
  ingress_->setChecked(work_.PrtMoonIngress);
  connect(ingress_, &QCheckBox::toggled, this, [this](bool on) { work_.PrtMoonIngress = on; Bold(ingress_); });
  for (QCheckBox* b : {interps_, prec_, voc_, ingress_}) {
    Bold(b);
    other_layout->addWidget(b);
  }
  bottom->addWidget(other);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("btnOK");
  QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("btnCancel");
  connect(ok, &QPushButton::clicked, this, [this] {
    if (Accept()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  root->addWidget(buttons);
  ShowBaseLocation();
  UpdateHouseIngresses();
}

void CalendarOptionsDialog::UpdateHouseIngresses() {
  QCheckBox* houses = events_[7];
  const bool radix = work_.CalEvents[1] || work_.CalEvents[3] || work_.CalEvents[5];
  if (!radix) houses->setChecked(false);
  houses->setEnabled(radix);
}

void CalendarOptionsDialog::ShowBaseLocation() {
  // Option 0 shows the default place, 1 the radix chart's, 2 the calendar's own (the default
  // place when none is stored); the fields are editable for option 2 only.
  std::string place = work_.Placename, country = work_.Country;
  double lat = work_.Lati, lon = work_.Longi;
  ZoneRecord zone{work_.Zone, work_.ZoneMnemonic};
  const int source = work_.UserSelectedSettings;
  const PlaceRecord& home = DefaultPlace();
  if (source == 0 || (source == 2 && TrimBlanks(place).empty())) {
    place = home.Place;
    country = home.Country;
    lat = home.Latitude;
    lon = home.Longitude;
    zone = home.Zone;
    if (source == 2) {
      work_.Placename = TrimBlanks(place);
      work_.Country = TrimBlanks(country);
    }
  } else if (source == 1 && GetChartSlot(work_.RadixChartId) > 0) {
    const ChartDetails& d = ChartTable(GetChartSlot(work_.RadixChartId)).Record.Details;
    place = d.Place;
    country = d.Country;
    lat = d.Latitude;
    lon = d.Longitude;
    zone = d.Zone;
  }
  place_->setText(Q(TrimBlanks(place)));
  country_->setText(Q(TrimBlanks(country)));
  latitude_->setText(Q(FormatLatitude(lat)));
  longitude_->setText(Q(FormatLongitude(lon)));
  zone_->setText(Q(TrimBlanks(ZoneText(zone))));
  for (QLineEdit* e : {place_, country_, latitude_, longitude_, zone_}) e->setEnabled(source == 2);
  for (QPushButton* b : {place_button_, zone_button_}) b->setEnabled(source == 2);
}

void CalendarOptionsDialog::OpenPlaceLookUp() {
  // The look-ups hand the chosen place back to the window named as their caller.
  const std::string name = S(objectName());
  PlaceCallerName() = name;
  RegisterPlaceReceiver(name, [this](const PlaceRecord& place) {
    EntryPlaceFields fields;
    PlaceRecordToFields(place, fields);
    place_->setText(Q(fields.Placename));
    country_->setText(Q(fields.Country));
    zone_->setText(Q(fields.TimezoneEntry));
    latitude_->setText(Q(fields.Latitude));
    longitude_->setText(Q(fields.Longitude));
  });
  if (AtlasBinding().UseAtlas) {
    AtlasLookupDialog& atlas = AtlasLookupWindow();
    atlas.SetCallerName(name);
    atlas.PlaceBox()->setText(Q(TrimBlanks(S(place_->text())) + ", " + TrimBlanks(S(country_->text()))));
    atlas.DateBox()->setText(Q(DateText(GetNowDateTime(), 0)));
    atlas.TimeBox()->setText("12:00 PM");
    RunAtlasModal(atlas);
  } else {
    OpenPlaceDatabase(name);
  }
  UnregisterPlaceReceiver(name);
}

bool CalendarOptionsDialog::Accept() {
  float zone_hours = 0;
  std::string abbreviation;
  bool failed = false;
  ParseZone(S(zone_->text()), zone_hours, abbreviation, failed, true);
  if (failed) {
    zone_->setFocus();
    return false;
  }
  double lat = 0, lon = 0;
  ParseLatitude(S(latitude_->text()), lat, failed);
  if (failed) {
    latitude_->setFocus();
    return false;
  }
  ParseLongitude(S(longitude_->text()), lon, failed);
  if (failed) {
    longitude_->setFocus();
    return false;
  }
  work_.Zone = zone_hours;
  work_.ZoneMnemonic = abbreviation;
  work_.Placename = TrimBlanks(S(place_->text())).substr(0, 20);
  work_.Country = TrimBlanks(S(country_->text())).substr(0, 20);
  work_.Lati = static_cast<float>(lat);
  work_.Longi = static_cast<float>(lon);
  std::string* fields[5] = {&work_.TrPoints, &work_.PrPoints, &work_.RaPoints, &work_.TrAspects, &work_.PrAspects};
  for (int i = 0; i < 5; ++i) *fields[i] = TrimBlanks(S(files_[static_cast<std::size_t>(i)]->text()));
  CalSettings() = work_;
  ResetCalendarCache();
  return true;
}

}  // namespace hy
