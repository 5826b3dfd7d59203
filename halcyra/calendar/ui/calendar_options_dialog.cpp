#include "halcyra/entry/ui/recent_places_combo.h"
#include "halcyra/calendar/ui/calendar_options_dialog.h"

#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/window_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/aspect_set_file.h"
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
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/ui/entry_keys.h"

namespace hy {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

SelectionFileBox::SelectionFileBox(const std::vector<std::string>& captions, QWidget* parent)
    : QWidget(parent), captions_(captions), names_(captions.size()) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  setToolTip("Click a row to choose its file");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SelectionFileBox::SetFileName(int row, const std::string& name) {
  if (row < 0 || row >= RowCount()) return;
  names_[static_cast<std::size_t>(row)] = name;
  update();
}

std::string SelectionFileBox::FileName(int row) const {
  return row >= 0 && row < RowCount() ? names_[static_cast<std::size_t>(row)] : std::string();
}

// A row is the text's height and a margin; every second row leaves a small gap below it, so the
// rows read in pairs.
int SelectionFileBox::RowHeight() const { return fontMetrics().height() + 6; }

QRect SelectionFileBox::RowRect(int row) const {
  const int h = RowHeight();
  return QRect(0, row * h + (row / 2) * 3, width(), h);
}

int SelectionFileBox::RowAt(int y) const {
  for (int row = 0; row < RowCount(); ++row)
    if (y < RowRect(row).bottom() + 1) return row;
  return -1;
}

QSize SelectionFileBox::sizeHint() const {
  const int rows = RowCount();
  return QSize(fontMetrics().horizontalAdvance("Transits:  ") + fontMetrics().horizontalAdvance("sunout.trp...") + 12,
               rows * RowHeight() + ((rows - 1) / 2) * 3);
}

QSize SelectionFileBox::minimumSizeHint() const { return sizeHint(); }

void SelectionFileBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics fm = fontMetrics();
  int caption_width = 0;
  for (const std::string& c : captions_) caption_width = std::max(caption_width, fm.horizontalAdvance(Q(c)));
  for (int row = 0; row < RowCount(); ++row) {
    const QRect r = RowRect(row);
    p.fillRect(r, palette().color(row == hovered_ ? QPalette::Base : QPalette::Button));
    if (hasFocus() && row == current_) {
      p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.setPen(palette().color(QPalette::ButtonText));
    const QRect text = r.adjusted(4, 0, -4, 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, Q(captions_[static_cast<std::size_t>(row)]));
    const QRect name = text.adjusted(caption_width + 8, 0, 0, 0);
    // The file name's area is an option area: sunken, as the dynamic dialog's are.
    PaintCalcOptionFrames(p, QRect(name.left() - 3, r.top() + 2, r.right() - 2 - (name.left() - 3), r.height() - 4));
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(Q(names_[static_cast<std::size_t>(row)]), Qt::ElideRight, name.width()));
  }
}

void SelectionFileBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int row = RowAt(static_cast<int>(event->position().y()));
  if (row < 0) return;
  current_ = row;
  if (OnChoose) OnChoose(row);
  update();
}

void SelectionFileBox::mouseMoveEvent(QMouseEvent* event) {
  const int row = RowAt(static_cast<int>(event->position().y()));
  if (row != hovered_) {
    hovered_ = row;
    update();
  }
}

void SelectionFileBox::leaveEvent(QEvent*) {
  hovered_ = -1;
  update();
}

void SelectionFileBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up: current_ = std::max(0, current_ - 1); update(); return;
    case Qt::Key_Down: current_ = std::min(RowCount() - 1, current_ + 1); update(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (OnChoose) OnChoose(current_);
      return;
    default: QWidget::keyPressEvent(event);
  }
}

CalendarOptionsDialog::CalendarOptionsDialog(QWidget* parent) : QDialog(parent), work_(CalSettings()) {
  setWindowTitle("Calendar Preferences");
  setObjectName("frmCalOptions");
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);

  auto* dyn = new QGroupBox(" Dynamic Events to Include ");
  // The events to radix in the first column, the ingresses, stations and parallels in the second.
  auto* dyn_layout = new QGridLayout(dyn);
  static const char* const captions[10] = {"",
                                           "&Transits to Radix",
                                           "Transits to Transits",
                                           "&Progs to Radix",
                                           "Progs to Progs",
                                           "&Directions to Radix",
                                           "&Sign Ingresses",
                                           "&House Ingresses",
                                           "St&ationary Points",
                                           "&Parallels of Decl."};
  for (int i = 1; i <= 9; ++i) {
    auto* box = new QCheckBox(captions[i]);
    box->setObjectName(QString("CheckDyn%1").arg(i));
    box->setChecked(work_.CalEvents[static_cast<std::size_t>(i)]);
    BoldWhileChecked(box);
    connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
      work_.CalEvents[static_cast<std::size_t>(i)] = on;
      if (i == 1 || i == 3 || i == 5) UpdateHouseIngresses();
    });
    events_[static_cast<std::size_t>(i)] = box;
    dyn_layout->addWidget(box, i <= 5 ? i - 1 : i - 6, i <= 5 ? 0 : 1);
  }
  times_ = new QCheckBox("&Show Exact Times of Hits");
  times_->setObjectName("chkTimes");
  times_->setChecked(work_.ExactTimes);
  connect(times_, &QCheckBox::toggled, this, [this](bool on) { work_.ExactTimes = on; });
  gardening_ = new QCheckBox("Show &Gardening Times");
  gardening_->setObjectName("chkGardening");
  gardening_->setChecked(work_.GardenType != 0);
  connect(gardening_, &QCheckBox::toggled, this, [this](bool on) { work_.GardenType = on ? 1 : 0; });
  BoldWhileChecked(times_);
  BoldWhileChecked(gardening_);
  dyn_layout->addWidget(times_, 5, 0, 1, 2);
  dyn_layout->addWidget(gardening_, 6, 0, 1, 2);
  // Two columns, so that the dialog fits a screen of 800 x 600: the events, the text size and what
  // is written with exported events on the left; the place and the files on the right.
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  left->addWidget(dyn);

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
  place_ = new QComboBox;
  place_->setEditable(true);
  place_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& name : RememberedPlaceNames()) place_->addItem(Q(TrimBlanks(name)));
  PickPlacesOnlyFromTheList(place_);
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
  place_checks_.Attach(latitude_, longitude_, zone_);
  // Entered by Tab or by a click, each location field offers its whole text to be typed over.
  for (QWidget* field : std::initializer_list<QWidget*>{place_, country_, latitude_, longitude_, zone_})
    SelectTextOnEntry(field);
  loc_layout->addLayout(form);
  // The place and zone come from the program's own look-ups, which write into the fields named as
  // the chart entry names them.
  place_->setObjectName("Placename");
  country_->setObjectName("Country");
  TagControl(place_, "PlaceName");
  TagControl(country_, "Country");
  // A place typed by name is looked up when the pair is left; moving between the two fields looks
  // nothing up. A remembered place picked from the list comes with its zone of today.
  connect(place_->lineEdit(), &QLineEdit::textEdited, this, [this] { place_changed_ = true; });
  connect(country_, &QLineEdit::textEdited, this, [this] { place_changed_ = true; });
  connect(place_, &QComboBox::activated, this, [this](int index) { PickRememberedPlace(index + 1); });
  for (QLineEdit* e : {place_->lineEdit(), country_})
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      QWidget* partner = e == country_ ? static_cast<QWidget*>(place_) : country_;
      QWidget* now = QApplication::focusWidget();
      const bool to_partner = now && now != e && (now == partner || partner->isAncestorOf(now));
      if (place_changed_ && !to_partner) LookUpPlace();
    });
  auto* look_ups = new QHBoxLayout;
  place_button_ = new QPushButton("P&lace...");
  place_button_->setObjectName("PlaceButton");
  place_button_->setToolTip("Look the place up in the atlas");
  zone_button_ = new QPushButton("&Zone...");
  zone_button_->setObjectName("ZoneButton");
  zone_button_->setToolTip("Choose the time zone from the list of zones");
  TagControl(place_button_, "Place");
  TagControl(zone_button_, "Zone");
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
    BoldWhileChecked(b);
    connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on) return;
      work_.UserSelectedSettings = i;
      ShowBaseLocation();
    });
  }

  point_files_ = new SelectionFileBox({"Transits:", "Progs:", "Radix:"});
  point_files_->setObjectName("picPoints0");
  aspect_files_ = new SelectionFileBox({"Transits:", "Progs:"});
  aspect_files_->setObjectName("picPoints1");
  point_files_->OnChoose = [this](int row) { ChooseFile(row + 1); };
  aspect_files_->OnChoose = [this](int row) { ChooseFile(row + 4); };
  auto* file_boxes = new QHBoxLayout;
  for (auto [caption, box] : {std::pair{" Point Selection ", point_files_}, std::pair{" Aspect Selection ", aspect_files_}}) {
    auto* group = new QGroupBox(caption);
    auto* group_layout = new QVBoxLayout(group);
    group_layout->addWidget(box);
    group_layout->addStretch();
    file_boxes->addWidget(group);
  }
  right->addLayout(file_boxes);
  ShowFileNames();

  auto* size_box = new QGroupBox(" Font Size ");
  auto* size_layout = new QHBoxLayout(size_box);
  static const char* const sizes[3] = {"&Small", "&Medium", "&Large"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(sizes[i]);
    size_[static_cast<std::size_t>(i)] = b;
    b->setChecked(work_.FontSizeIndex == i);
    BoldWhileChecked(b);
    connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) work_.FontSizeIndex = i;
    });
    size_layout->addWidget(b);
  }
  left->addWidget(size_box);
  auto* other = new QGroupBox(" Exported Events ");
  auto* other_layout = new QVBoxLayout(other);
  interps_ = new QCheckBox("Include interpretations");
  interps_->setObjectName("chkIncludeInterps");
  interps_->setChecked(work_.ExportWithInterps);
  connect(interps_, &QCheckBox::toggled, this, [this](bool on) { work_.ExportWithInterps = on; });
  other_layout->addWidget(interps_);
  auto* calc = new QGroupBox("Calculation Options");
  auto* calc_layout = new QVBoxLayout(calc);
  prec_ = new QCheckBox("Prec. Corr.");
  prec_->setObjectName("chkPrecCorr");
  prec_->setChecked(work_.SelectPrecCorr);
  connect(prec_, &QCheckBox::toggled, this, [this](bool on) { work_.SelectPrecCorr = on; });
  calc_layout->addWidget(prec_);
  auto* report = new QGroupBox("Interps. Report Options");
  auto* report_layout = new QVBoxLayout(report);
  voc_ = new QCheckBox("Print VoC Events");
  voc_->setObjectName("chkVOCEvt");
  voc_->setChecked(work_.PrtVOCEvent);
  connect(voc_, &QCheckBox::toggled, this, [this](bool on) { work_.PrtVOCEvent = on; });
  ingress_ = new QCheckBox("Print Moon Ingresses");
  ingress_->setObjectName("chkMoonIngressEvt");
  ingress_->setChecked(work_.PrtMoonIngress);
  connect(ingress_, &QCheckBox::toggled, this, [this](bool on) { work_.PrtMoonIngress = on; });
  report_layout->addWidget(voc_);
  report_layout->addWidget(ingress_);
  for (QCheckBox* b : {interps_, prec_, voc_, ingress_}) BoldWhileChecked(b);
  auto* option_row = new QHBoxLayout;
  option_row->addWidget(other);
  option_row->addWidget(calc);
  left->addLayout(option_row);
  left->addWidget(report);
  left->addStretch();
  right->addStretch();

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("btnOK");
  QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("btnCancel");
  TagControl(cancel, "Cancel");
  connect(ok, &QPushButton::clicked, this, [this] {
    if (Accept()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  root->addWidget(buttons);
  ShowBaseLocation();
  UpdateHouseIngresses();
}

std::string* CalendarOptionsDialog::FileField(int item) {
  switch (item) {
    case 1: return &work_.TrPoints;
    case 2: return &work_.PrPoints;
    case 3: return &work_.RaPoints;
    case 4: return &work_.TrAspects;
    case 5: return &work_.PrAspects;
    default: return nullptr;
  }
}

void CalendarOptionsDialog::ShowFileNames() {
  for (int item = 1; item <= 5; ++item) {
    SelectionFileBox* box = item <= 3 ? point_files_ : aspect_files_;
    box->SetFileName(item <= 3 ? item - 1 : item - 4, *FileField(item));
  }
}

void CalendarOptionsDialog::ChooseFile(int item) {
  std::string* field = FileField(item);
  if (!field) return;
  const std::string kept = TrimBlanks(*field);
  std::string chosen;
  if (item <= 3) {
    // Transiting, progressing and radix points: the point-selection sub-kinds 2, 3 and 4.
    SetupFileList(kFileKindPoints, kept, item + 1, "");
    chosen = TrimBlanks(CurrentFile().name);
  } else {
    // The set is made the current one for the choice only; the program's own set comes back after.
    AspectManagerClass& manager = AspectManager();
    manager.SetTempAspects(kept.empty() ? manager.AspectFile() : kept, false);
    const std::string shown = manager.AspectFile();
    SetupFileList(kFileKindAspects, shown, item == 4 ? 4 : 5, "");
    chosen = TrimBlanks(manager.AspectFile());
    manager.ResetAspectFile(false);
    if (chosen != shown && !chosen.empty() && IsPlainFileName(chosen)) {
      AspectSet set;
      bool failed = false;
      ReadAspectSetFile(AspectSetFilePath(chosen), false, false, set, failed);
      if (!failed && set.Header.TrueBody)
        ShowMessage("This aspect set has the 3D aspects option switched on, but the calendar cannot use this option, "
                    "so it will be ignored.",
                    kMbIconInformation, "Halcyra");
    }
  }
  // Only a plain name of the chosen kind is kept; the calendar's request opens it in its folder.
  if (!chosen.empty() && IsPlainFileName(chosen)) *field = chosen;
  ShowFileNames();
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
  place_->setEditText(Q(TrimBlanks(place)));
  country_->setText(Q(TrimBlanks(country)));
  latitude_->setText(Q(FormatLatitude(lat)));
  longitude_->setText(Q(FormatLongitude(lon)));
  zone_->setText(Q(TrimBlanks(ZoneText(zone))));
  place_->setEnabled(source == 2);
  for (QLineEdit* e : {country_, latitude_, longitude_, zone_}) e->setEnabled(source == 2);
  for (QPushButton* b : {place_button_, zone_button_}) b->setEnabled(source == 2);
}

void CalendarOptionsDialog::OpenPlaceLookUp() {
  // The look-ups hand the chosen place back to the window named as their caller.
  const std::string name = S(objectName());
  PlaceCallerName() = name;
  RegisterPlaceReceiver(name, [this](const PlaceRecord& place) {
    EntryPlaceFields fields;
    PlaceRecordToFields(place, fields);
    place_->setEditText(Q(fields.Placename));
    country_->setText(Q(fields.Country));
    zone_->setText(Q(fields.TimezoneEntry));
    latitude_->setText(Q(fields.Latitude));
    longitude_->setText(Q(fields.Longitude));
  });
  if (AtlasBinding().UseAtlas) {
    AtlasLookupDialog& atlas = AtlasLookupWindow();
    atlas.SetCallerName(name);
    atlas.PlaceBox()->setText(Q(TrimBlanks(S(place_->currentText())) + ", " + TrimBlanks(S(country_->text()))));
    atlas.DateBox()->setText(Q(DateText(GetNowDateTime(), 0)));
    atlas.TimeBox()->setText("12:00 PM");
    RunAtlasModal(atlas);
  } else {
    OpenPlaceDatabase(name);
  }
  UnregisterPlaceReceiver(name);
}

void CalendarOptionsDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) place_changed_ = false;
}

void CalendarOptionsDialog::ShowPlaceFields(const EntryPlaceFields& fields) {
  place_->setEditText(Q(fields.Placename));
  country_->setText(Q(fields.Country));
  zone_->setText(Q(fields.TimezoneEntry));
  latitude_->setText(Q(fields.Latitude));
  longitude_->setText(Q(fields.Longitude));
}

bool CalendarOptionsDialog::LookUpPlace() {
  place_changed_ = false;
  EntryPlaceFields fields;
  fields.Placename = TrimBlanks(S(place_->currentText()));
  if (fields.Placename.empty()) return false;
  fields.Country = TrimBlanks(S(country_->text()));
  fields.TimezoneEntry = TrimBlanks(S(zone_->text()));
  fields.Latitude = TrimBlanks(S(latitude_->text()));
  fields.Longitude = TrimBlanks(S(longitude_->text()));
  // The zone in force today, the date the calendar's own place is wanted for.
  bool found = false;
  LookupPlaceOnEntryFields(fields, GetNowDateTime(), found);
  if (found) ShowPlaceFields(fields);
  return found;
}

bool CalendarOptionsDialog::PickRememberedPlace(int n) {
  place_changed_ = false;
  EntryPlaceFields fields;
  fields.Placename = TrimBlanks(S(place_->currentText()));
  const bool resolved = PlaceLookupClick(fields, n, GetNowDateTime());
  if (fields.Latitude.empty()) return false;  // no such remembered place
  ShowPlaceFields(fields);
  return resolved;
}

bool CalendarOptionsDialog::Accept() {
  if (!place_checks_.Ready()) return false;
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
  work_.Placename = TrimBlanks(S(place_->currentText())).substr(0, 20);
  work_.Country = TrimBlanks(S(country_->text())).substr(0, 20);
  work_.Lati = static_cast<float>(lat);
  work_.Longi = static_cast<float>(lon);
  CalSettings() = work_;
  ResetCalendarCache();
  return true;
}

}  // namespace hy
