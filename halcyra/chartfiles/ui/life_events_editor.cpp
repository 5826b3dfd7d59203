/*
 * Edits a chart's life events on a working copy, one event at a time. Choosing a line runs
 * LineClicked, which stores the fields into the event left and shows the new one; leaving a field
 * runs LeaveField, which checks, reformats and mostly stores. current_ is the 1-based number of
 * the event in the fields, 0 for none, and filling_ is set while code writes fields so that their
 * signals are not taken for typing. EditLifeEvents copies the list back only when the editor
 * reports a change, which Save or a YES on quitting decides.
 */
#include "halcyra/entry/ui/recent_places_combo.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/equation_of_time.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_events.h"
#include "halcyra/chartfiles/chart_text_export.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/comment_editor.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/chart_destination.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/entered_date.h"
#include "halcyra/foundation/file_manager_presence.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/date_box_steps.h"
#include "halcyra/foundation/ui/window_services.h"
#include "platform/ui/entry_keys.h"

namespace hy {
namespace {

// This one name is the dialog's object name, the key of its stored window placement and the caller
// name under which the place windows deliver their choice, so all these uses have to stay the same
// string.
constexpr const char* kWindowName = "EventEntry";

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string T(const QLineEdit* e) { return e->text().toStdString(); }

// The file chooser of Import and Export; tests replace it.
std::function<std::string(QWidget*, const std::string&)>& EventFileChooser() {
  static std::function<std::string(QWidget*, const std::string&)> chooser;
  return chooser;
}

// The replaced chooser comes first, then the File Management window, then the system's file
// dialog. An empty result means that nothing was chosen, and both callers then stop without a
// message.
std::string ChooseEventFile(QWidget* parent, const std::string& title) {
  if (EventFileChooser()) return EventFileChooser()(parent, title);
  if (HasFileManagerWindow()) {
    // File Management lists the chart files of any folder, the current chart file preselected.
    const ChartSaveState& current = ChartSaving();
    // The title doubles as the mode: the exact import title gives 2 and anything else gives 3.
    // Rewording it in ImportEvents without changing it here would open the chooser in the export
    // mode.
    return ChooseChartDestination(title == "Import Events From..." ? 2 : 3,
                                  current.ChartFileName + current.ChartFileExt);
  }
  // Export uses this dialog for opening files as well, because its events are added behind the
  // charts of an existing file.
  return QFileDialog::getOpenFileName(parent, Q(title), Q(FolderPath(kFolderCharts)),
                                      "Chart files (*.HYcht *.hycht *.cht *.zvx);;All files (*)")
      .toStdString();
}

}  // namespace

// Passing an empty function brings the real choosers back, since ChooseEventFile tests whether one
// is set.
void SetLifeEventsFileChooser(std::function<std::string(QWidget*, const std::string&)> chooser) {
  EventFileChooser() = std::move(chooser);
}

// original_ is kept untouched as the measure of whether anything was edited, while events_ takes
// the edits.
LifeEventsEditor::LifeEventsEditor(const EventList& events, QWidget* parent)
    : QDialog(parent), original_(events), events_(events) {
  setObjectName(kWindowName);
  setWindowTitle("Life Events");
  setMinimumSize(596, 424);
  auto* main = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  lstEvents_ = new QListWidget(this);
  lstEvents_->setObjectName("lstEvents");
  lstEvents_->setMinimumWidth(217);
  body->addWidget(lstEvents_, 1);

  auto* frame = new QGroupBox("Event Details", this);
  frame->setObjectName("Frame1");
  auto* grid = new QGridLayout(frame);
  auto line = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->installEventFilter(this);
    return e;
  };
  ChartName_ = line("ChartName");
  ChartDate_ = line("ChartDate");
  ChartTime_ = line("ChartTime");
  // Made in the order the fields are shown, so Tab walks them from top to bottom.
  Placename_ = new QComboBox(this);
  Placename_->setObjectName("Placename");
  Placename_->setEditable(true);
  // Enter in the box must not add the typed text to the list: ApplyRememberedPlace uses the
  // position in the list as the number of the remembered place.
  Placename_->setInsertPolicy(QComboBox::NoInsert);
  Placename_->installEventFilter(this);
  Placename_->lineEdit()->installEventFilter(this);
  Country_ = line("Country");
  TimezoneEntry_ = line("TimezoneEntry");
  Latitude_ = line("Latitude");
  Longitude_ = line("Longitude");
  // Leaving a field, and Enter in it, runs its check once; a bad value takes the focus back.
  for (QWidget* field : std::initializer_list<QWidget*>{ChartName_, ChartDate_, ChartTime_, Country_, TimezoneEntry_,
                                                        Latitude_, Longitude_, Placename_}) {
    FieldLeave::Watch(field, [this, field](QWidget* to) {
      // With no event shown there is nothing to check a field against, and LeaveField indexes
      // events_ by current_ without a test of its own. Moving to Quit skips the check, so a bad
      // value cannot hold the user in the window.
      if (current_ <= 0 || filling_ || (to && to == CancelButton_)) return;
      if (!LeaveField(field, to)) FieldLeave::TakeFocusBack(field, to);
    });
  }
  CheckAuto_ = new QCheckBox("&Auto Lookup", this);
  CheckAuto_->setObjectName("CheckAuto");
  CheckAuto_->setChecked(true);
  NowButton_ = new QPushButton("&Now", this);
  NowButton_->setObjectName("NowButton");
  NowButton_->setToolTip("Enter current date/time");
  // Enter must not put the present over a typed event.
  NowButton_->setAutoDefault(false);
  PlaceButton_ = new QPushButton("&Place...", this);
  PlaceButton_->setObjectName("PlaceButton");
  PlaceButton_->setToolTip("Select place from the atlas");
  ZoneButton_ = new QPushButton("&Zone...", this);
  ZoneButton_->setObjectName("ZoneButton");
  ZoneButton_->setToolTip("Select a timezone");
  lblLookupSuccess_ = new QLabel("Lookup successful", this);
  lblLookupSuccess_->setObjectName("lblLookupSuccess");
  lblLookupSuccess_->setVisible(false);
  // The day, month and year steps sit under the date, in the order the date is shown.
  auto* date_row = new QHBoxLayout;
  date_row->setSpacing(2);
  const char* const step_names[] = {"udDate0", "udDate1", "udDate2"};
  // The index i is the position within the date as displayed, not a fixed day or month; only the
  // third is named as the year. Each position gets a minus and a plus button, and all six go into
  // date_steps_ so that they can be enabled together.
  for (int i = 0; i < 3; ++i) {
    for (int step : {-1, 1}) {
      auto* b = new QPushButton(step < 0 ? QStringLiteral("\u2212") : QStringLiteral("+"), this);
      b->setObjectName(QString(step_names[i]) + (step < 0 ? "Down" : "Up"));
      b->setFixedWidth(b->fontMetrics().horizontalAdvance("+") + 16);
      b->setToolTip(i == 2 ? "Year" : (i == 0 ? "First part of the date" : "Second part of the date"));
      connect(b, &QPushButton::clicked, this, [this, i, step] { StepDate(i, step); });
      date_row->addWidget(b);
      date_steps_ << b;
    }
    if (i < 2) date_row->addSpacing(8);
  }
  date_row->addStretch();
  // The row number advances with the last widget of each line, so a widget added to a line has to
  // come before the one that carries row++.
  int row = 0;
  grid->addWidget(new QLabel("Description", this), row, 0);
  grid->addWidget(ChartName_, row++, 1, 1, 2);
  grid->addWidget(new QLabel("Date", this), row, 0);
  grid->addWidget(ChartDate_, row, 1);
  grid->addWidget(NowButton_, row++, 2);
  grid->addLayout(date_row, row++, 1);
  grid->addWidget(new QLabel("Time", this), row, 0);
  grid->addWidget(ChartTime_, row++, 1);
  grid->addWidget(new QLabel("Place", this), row, 0);
  grid->addWidget(Placename_, row, 1);
  grid->addWidget(PlaceButton_, row++, 2);
  grid->addWidget(new QLabel("Country/State", this), row, 0);
  grid->addWidget(Country_, row, 1);
  grid->addWidget(CheckAuto_, row++, 2);
  grid->addWidget(new QLabel("Time Zone", this), row, 0);
  grid->addWidget(TimezoneEntry_, row, 1);
  grid->addWidget(ZoneButton_, row++, 2);
  grid->addWidget(new QLabel("Latitude", this), row, 0);
  grid->addWidget(Latitude_, row, 1);
  grid->addWidget(lblLookupSuccess_, row++, 2);
  grid->addWidget(new QLabel("Longitude", this), row, 0);
  grid->addWidget(Longitude_, row++, 1);
  Memo_ = new QPlainTextEdit(this);
  Memo_->setObjectName("Memo");
  Memo_->setPlaceholderText("Notes on this event");
  grid->addWidget(Memo_, row, 0, 1, 3);
  grid->setRowStretch(row, 1);
  body->addWidget(frame, 2);
  main->addLayout(body, 1);

  auto* panel = new QWidget(this);
  panel->setObjectName("picPanelBottom");
  auto* buttons = new QHBoxLayout(panel);
  buttons->setContentsMargins(0, 0, 0, 0);
  // The call order is the order of the buttons on screen. Adding a button to the layout also makes
  // it a child of panel, which is why the width loop below finds it there.
  auto button = [&](const char* name, const char* text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  auto* add = button("btnAdd", "&Add New");
  btnDel_ = button("btnDel", "&Delete");
  auto* sort = button("btnSort", "&Sort");
  buttons->addStretch();
  auto* import = button("btnImport", "&Import...");
  btnExport_ = button("btnExport", "&Export...");
  btnComments_ = button("btnComments", "Edit Co&mments...");
  CancelButton_ = button("CancelButton", "&Quit");
  CancelButton_->setToolTip("Exit");
  OK_Command_ = button("OK_Command", "&OK");
  OK_Command_->setToolTip("Proceed");
  OK_Command_->setAutoDefault(false);
  CancelButton_->setAutoDefault(false);
  // At the window's least size the row is narrower than the buttons' usual widths: each may then
  // narrow down to its caption with the style's margins, never into the caption.
  for (QPushButton* b : panel->findChildren<QPushButton*>()) {
    // A caption 40 pixels wide, with a button margin of 6 and a frame of 2, gives a least width of
    // 40 + 2 * (6 + 2) = 56.
    const int margins = 2 * (b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                             b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
    b->setMinimumWidth(b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() + margins);
  }
  main->addWidget(panel);

  // The success label hides itself one second after the last successful look-up; starting the
  // running timer again begins the second anew.
  timLookup_ = new QTimer(this);
  timLookup_->setInterval(1000);
  timLookup_->setSingleShot(true);
  connect(timLookup_, &QTimer::timeout, this, [this] { lblLookupSuccess_->setVisible(false); });

  // FillEventList moves the selection with filling_ set and then calls LineClicked itself, so the
  // guard keeps the event from being stored and shown while the list is half built.
  connect(lstEvents_, &QListWidget::currentRowChanged, this, [this] {
    if (!filling_) LineClicked();
  });
  connect(Memo_, &QPlainTextEdit::textChanged, this, [this] {
    // With no event shown (an empty list) the memo belongs to nothing.
    if (filling_ || current_ < 1 || current_ > static_cast<int>(events_.size())) return;
    // The memo goes into its event at each change, unlike the other fields. That is why
    // StoreCurrentEvent does not touch it.
    events_[static_cast<std::size_t>(current_ - 1)].Memo = Memo_->toPlainText().toStdString();
  });
  // A new date or time asks for the place's zone at that moment, unless the zone or coordinates
  // were typed over the place's: what the fields show is then what the event keeps.
  for (QLineEdit* e : {ChartDate_, ChartTime_}) {
    connect(e, &QLineEdit::textEdited, this, [this] {
      if (!typed_over_) place_changed_ = true;
    });
  }
  // A typed country makes the place the authority again: the pair needs a look-up, and a zone or
  // coordinates typed earlier no longer hold it back.
  connect(Country_, &QLineEdit::textEdited, this, [this] {
    place_changed_ = true;
    typed_over_ = false;
  });
  // This signal also fires when code sets the text, so without the guard merely showing an event
  // would count as a changed place and Save would look it up.
  connect(Placename_, &QComboBox::editTextChanged, this, [this] {
    if (!filling_) place_changed_ = true;
  });
  if (Placename_->lineEdit()) {
    connect(Placename_->lineEdit(), &QLineEdit::textEdited, this, [this] { typed_over_ = false; });
  }
  // Typing a zone or a coordinate by hand cancels the pending look-up, which would otherwise
  // overwrite the typed value on OK. typed_over_ keeps later edits of the date or time from asking
  // for it again.
  for (QLineEdit* e : {TimezoneEntry_, Latitude_, Longitude_}) {
    connect(e, &QLineEdit::textEdited, this, [this] {
      typed_over_ = true;
      place_changed_ = false;
    });
  }
  connect(Placename_, qOverload<int>(&QComboBox::activated), this, [this] { ApplyRememberedPlace(); });
  // Unlike the handler for typing above, this one also reacts when code writes the zone: a new
  // zone text settles the question whichever way it came.
  connect(TimezoneEntry_, &QLineEdit::textChanged, this, [this] { place_changed_ = false; });
  connect(add, &QPushButton::clicked, this, &LifeEventsEditor::AddNew);
  connect(btnDel_, &QPushButton::clicked, this, &LifeEventsEditor::DeleteEvent);
  connect(sort, &QPushButton::clicked, this, &LifeEventsEditor::SortEvents);
  connect(import, &QPushButton::clicked, this, &LifeEventsEditor::ImportEvents);
  connect(btnExport_, &QPushButton::clicked, this, &LifeEventsEditor::ExportEvents);
  connect(btnComments_, &QPushButton::clicked, this, &LifeEventsEditor::EditComments);
  connect(NowButton_, &QPushButton::clicked, this, &LifeEventsEditor::Now);
  connect(PlaceButton_, &QPushButton::clicked, this, &LifeEventsEditor::OpenPlaceDialog);
  connect(ZoneButton_, &QPushButton::clicked, this, &LifeEventsEditor::OpenZoneDialog);
  connect(OK_Command_, &QPushButton::clicked, this, &LifeEventsEditor::Save);
  connect(CancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  {
    // Filling the box would otherwise select its first entry and report a changed text. Index -1
    // afterwards means that no remembered place is picked.
    const QSignalBlocker block(Placename_);
    for (const std::string& name : RememberedPlaceNames()) Placename_->addItem(Q(name));
    Placename_->setCurrentIndex(-1);
    PickPlacesOnlyFromTheList(Placename_);
  }
  resize(780, 480);
  // The fixed size comes first, since a resize after this call would undo a restored one.
  RestoreWindowPlacement(this, kWindowName, 0);
  // The last event is selected at the start; with an empty list the fields are disabled instead.
  FillEventList(static_cast<int>(events_.size()));
  place_changed_ = false;
}

void LifeEventsEditor::SetChartName(const std::string& name) {
  setWindowTitle(Q("Life Events - " + TrimBlanks(TrimNull(name))));
}

// Numbers count from 1, and one outside the list is ignored. Moving the row runs LineClicked, so
// the event shown until then is stored first.
void LifeEventsEditor::SetEventPointer(int n) {
  if (n < 1 || n > static_cast<int>(events_.size())) return;
  lstEvents_->setCurrentRow(n - 1);
}

void LifeEventsEditor::FillEventList(int line) {
  filling_ = true;
  lstEvents_->clear();
  for (std::size_t i = 0; i < events_.size(); ++i) {
    auto* item = new QListWidgetItem(Q(EventTitle(events_[i], "\t")));
    item->setData(Qt::UserRole, static_cast<int>(i + 1));
    lstEvents_->addItem(item);
  }
  // After an insertion, a deletion or a sort the old number may mean another event. Zero keeps
  // LineClicked from storing the fields, which still show the old event, into the wrong one.
  current_ = 0;
  filling_ = false;
  if (!events_.empty()) {
    filling_ = true;
    lstEvents_->setCurrentRow(std::clamp(line, 1, static_cast<int>(events_.size())) - 1);
    filling_ = false;
  }
  LineClicked();
}

void LifeEventsEditor::UpdateEventLine(int n) {
  if (n < 1 || n > lstEvents_->count()) return;
  lstEvents_->item(n - 1)->setText(Q(EventTitle(events_[static_cast<std::size_t>(n - 1)], "\t")));
}

// Add New, Import, Sort, Auto Lookup, OK and Quit are left out on purpose of this list, so an
// empty list can still be filled or closed.
void LifeEventsEditor::SetEventFieldsEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{ChartName_, ChartDate_, ChartTime_, NowButton_, Placename_, Country_,
                                                    PlaceButton_, TimezoneEntry_, ZoneButton_, Latitude_, Longitude_,
                                                    btnComments_, btnDel_, btnExport_}) {
    w->setEnabled(on);
  }
  for (QPushButton* b : date_steps_) b->setEnabled(on);
  Memo_->setEnabled(on);
}

void LifeEventsEditor::LineClicked() {
  // current_ still names the event being left, so it has to be stored before the number is taken
  // from the new line and the fields are overwritten.
  if (current_ > 0) StoreCurrentEvent(current_);
  QListWidgetItem* item = lstEvents_->currentItem();
  current_ = item ? item->data(Qt::UserRole).toInt() : 0;
  if (current_ >= 1 && current_ <= static_cast<int>(events_.size())) {
    SetEventFieldsEnabled(true);
    ShowEvent(current_);
  } else {
    current_ = 0;
    SetEventFieldsEnabled(false);
    // Clearing the memo sends a change signal; filling_ keeps that from being taken for an edit.
    filling_ = true;
    Memo_->clear();
    filling_ = false;
  }
}

// The caller guarantees that n lies within the list. Writing the fields sets off their signals, so
// filling_ covers the whole block and the look-up flags are reset after it, which makes the event
// count as not edited by hand.
void LifeEventsEditor::ShowEvent(int n) {
  const ChartEvent& e = events_[static_cast<std::size_t>(n - 1)];
  const ChartDetails& d = e.Details;
  filling_ = true;
  ChartName_->setText(Q(TrimBlanks(TrimNull(d.Name))));
  ChartDate_->setText(Q(DateText(d.Moment, d.CalendarFlag)));
  ChartTime_->setText(Q(TimeText(d.Moment)));
  // The pick is dropped before the text is written, so that a stored place is not mistaken for an
  // entry chosen from the remembered places.
  Placename_->setCurrentIndex(-1);
  Placename_->setEditText(Q(TrimBlanks(d.Place)));
  Country_->setText(Q(TrimBlanks(d.Country)));
  TimezoneEntry_->setText(Q(ZoneText(d.Zone)));
  Latitude_->setText(Q(FormatLatitude(d.Latitude)));
  Longitude_->setText(Q(FormatLongitude(d.Longitude)));
  Memo_->setPlainText(Q(e.Memo));
  filling_ = false;
  place_changed_ = false;
  // An event shown counts as a place and country left as they are.
  country_at_place_exit_ = T(Country_);
  typed_over_ = false;
}

// Copies the fields into event n, which must be the event they show. Date, time, zone and
// coordinates are each taken over only if they can be read, so a half-typed value leaves the
// stored one as it was; place and country are taken as they stand, cut to the width of the record.
void LifeEventsEditor::StoreCurrentEvent(int n) {
  if (n < 1 || n > static_cast<int>(events_.size())) return;
  ChartDetails& d = events_[static_cast<std::size_t>(n - 1)].Details;
  // The name is the description's when that field is left (or a date renames it), not here: the
  // description Now puts in the field is no name until then.
  std::int16_t day = 0, month = 0, year = 0, calendar = 0;
  bool failed = false;
  ParseDate(T(ChartDate_), day, month, year, failed, calendar, false, 0, 0);
  if (!failed) {
    SetDate(year, month, day, d.Moment);
    d.CalendarFlag = static_cast<std::uint8_t>(calendar);
  }
  std::int16_t hour = 0, minute = 0, second = 0;
  ParseTime(T(ChartTime_), hour, minute, second, failed, false);
  if (!failed) SetTime(hour, minute, second, d.Moment);
  d.Place = Placename_->currentText().toStdString().substr(0, kPlaceWidth);
  d.Country = T(Country_).substr(0, kCountryWidth);
  // Parsing starts from the stored offset and works on local copies, so a zone that cannot be read
  // changes neither the hours nor the abbreviation.
  float zone = d.Zone.ZoneHours;
  std::string abbreviation;
  ParseZone(T(TimezoneEntry_), zone, abbreviation, failed, false);
  if (!failed) {
    d.Zone.ZoneHours = zone;
    d.Zone.ZoneAbbrev = abbreviation;
  }
  double value = 0;
  ParseLatitude(T(Latitude_), value, failed);
  if (!failed) d.Latitude = static_cast<float>(value);
  ParseLongitude(T(Longitude_), value, failed);
  if (!failed) d.Longitude = static_cast<float>(value);
  UpdateEventLine(n);
}

// ---- Field checks ----

bool LifeEventsEditor::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    // The selection waits until the current event has been handled, because a mouse press that
    // brings the focus would set the cursor afterwards and drop it. With the edit as context, the
    // call lapses if the field is destroyed first.
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    // The country is measured against what it was when the place was last left.
    if (watched == Placename_ || watched == Placename_->lineEdit()) country_at_place_exit_.clear();
    if (watched == ChartDate_) {
      // A date then typed without its year (or month) takes those of the date shown now.
      ParseEnteredDate(T(ChartDate_), LastEntryMonth(), LastEntryYear());
    }
  }
  return QDialog::eventFilter(watched, e);
}

// Returns true when the focus may move on and false to have it taken back. A valid entry is
// rewritten in the standard form before it is stored. Moving to a button that replaces the field's
// value, such as Now for the date, skips the check, since the old text is about to go.
bool LifeEventsEditor::LeaveField(QObject* field, QWidget* to) {
  bool failed = false;
  if (field == ChartName_) {
    const std::string name = TrimBlanks(T(ChartName_));
    if (name.empty()) {
      ShowMessage("Description must not be blank. Please enter a description.", kMbIconStop, "Error in Description");
      return false;
    }
    events_[static_cast<std::size_t>(current_ - 1)].Details.Name = name.substr(0, kChartNameWidth);
    StoreCurrentEvent(current_);
  } else if (field == ChartDate_) {
    if (to == NowButton_) return true;
    std::int16_t day = 0, month = 0, year = 0, calendar = 0;
    ParseDate(T(ChartDate_), day, month, year, failed, calendar, true, LastEntryMonth(), LastEntryYear());
    if (failed) return false;
    ChartDate_->setText(Q(FormatDate(day, month, year, calendar, false)));
    // The new date may change the description too. The name is written to the event here because
    // StoreCurrentEvent leaves it alone.
    const std::string name = EventChartTitle(TrimBlanks(T(ChartName_)), T(ChartDate_));
    ChartName_->setText(Q(name));
    events_[static_cast<std::size_t>(current_ - 1)].Details.Name = name.substr(0, kChartNameWidth);
    // Local apparent time depends on the date and the time of day, so a LAT zone has to be worked
    // out again; EvaluateZone(true) then also stores the event. An LMT zone depends on the
    // longitude alone and needs nothing here.
    if (AsciiUpper(TrimBlanks(T(TimezoneEntry_))).rfind("LAT", 0) == 0) return EvaluateZone(true);
    StoreCurrentEvent(current_);
  } else if (field == ChartTime_) {
    if (to == NowButton_) return true;
    std::int16_t hour = 0, minute = 0, second = 0;
    ParseTime(T(ChartTime_), hour, minute, second, failed, true);
    if (failed) return false;
    DateTimeRecord m;
    SetTime(hour, minute, second, m);
    ChartTime_->setText(Q(TimeText(m)));
    if (AsciiUpper(TrimBlanks(T(TimezoneEntry_))).rfind("LAT", 0) == 0) return EvaluateZone(true);
    StoreCurrentEvent(current_);
  } else if (field == Latitude_ || field == Longitude_) {
    if (to == PlaceButton_) return true;
    double value = 0;
    if (field == Latitude_) {
      ParseLatitude(T(Latitude_), value, failed);
      if (failed) {
        ShowMessage("The latitude is not valid.", kMbIconStop, "Error in Latitude");
        return false;
      }
      Latitude_->setText(Q(FormatLatitude(value)));
    } else {
      ParseLongitude(T(Longitude_), value, failed);
      if (failed) {
        ShowMessage("The longitude is not valid.", kMbIconStop, "Error in Longitude");
        return false;
      }
      Longitude_->setText(Q(FormatLongitude(value)));
      const std::string zone = AsciiUpper(TrimBlanks(T(TimezoneEntry_)));
      // Both local times follow from the longitude, so either zone is recalculated when it
      // changes. The latitude has no such effect.
      if (zone.rfind("LMT", 0) == 0 || zone.rfind("LAT", 0) == 0) return EvaluateZone(true);
    }
    StoreCurrentEvent(current_);
  } else if (field == TimezoneEntry_) {
    // Both windows can supply a new zone, so the present text is not checked on the way to them.
    if (to == ZoneButton_ || to == PlaceButton_) return true;
    return EvaluateZone(true);
  } else if (field == Placename_) {
    // Save does the pending look-up itself. Doing it here as well would run it twice and clear the
    // flag that Save tests.
    if (to == OK_Command_) return true;
    // As in the chart entry window: moving to the country looks nothing up.
    const bool towards_country = to == Country_;
    if (PlaceFieldLeft(PairState(), towards_country) == PlaceLeaveStep::kLookup) RunLookup(true);
    // Once the place has been dealt with, Save need not ask again. On the way to the country the
    // flag stays set, so that the complete pair can be looked up when the country is left.
    if (CheckAuto_->isChecked() && !towards_country) place_changed_ = false;
    country_at_place_exit_ = T(Country_);
  } else if (field == Country_) {
    if (to == OK_Command_) return true;
    // The focus may land on the combo box or on a widget inside it, so both count as going back to
    // the place.
    const bool towards_place = to && (to == Placename_ || Placename_->isAncestorOf(to) || HasTag(to, {"PlaceName"}));
    const PlaceLeaveStep step = CountryFieldLeft(PairState(), towards_place);
    if (step == PlaceLeaveStep::kLookup) RunLookup(true);
    else if (step == PlaceLeaveStep::kListPick) ApplyRememberedPlace();
    if (CheckAuto_->isChecked() && !towards_place) {
      place_changed_ = false;
      // The pair has been settled as it stands: only a country changed from now on asks again, and
      // a zone typed from now on stays.
      country_at_place_exit_ = T(Country_);
    }
    StoreCurrentEvent(current_);
  }
  return true;
}

// Gathers what the place and country rules need to decide between a look-up, a pick from the list
// and nothing. It changes no state, so LeaveField and Save can both ask it.
PlacePairState LifeEventsEditor::PairState() const {
  PlacePairState state;
  state.auto_lookup = CheckAuto_->isChecked();
  state.place_changed = place_changed_;
  // A name typed over a picked place is no pick any more.
  state.entry_selected =
      Placename_->currentIndex() >= 0 && Placename_->itemText(Placename_->currentIndex()) == Placename_->currentText();
  state.place_blank = TrimBlanks(Placename_->currentText().toStdString()).empty();
  state.country_changed = T(Country_) != country_at_place_exit_;
  return state;
}

// Brings the zone text into its standard form. LMT and LAT are calculated from the longitude,
// anything else is parsed as an offset with an abbreviation. On false the text is left as typed
// and nothing is stored; with store false the caller does the storing.
bool LifeEventsEditor::EvaluateZone(bool store) {
  const std::string z = TrimBlanks(T(TimezoneEntry_));
  const std::string k = AsciiUpper(z.substr(0, 3));
  bool failed = false;
  if (k == "LMT" || k == "LAT") {
    double longitude = 0;
    ParseLongitude(T(Longitude_), longitude, failed);
    if (failed) {
      ShowMessage("The longitude is not valid.", kMbIconStop, "Error in Longitude");
      return false;
    }
    // Fifteen degrees make one hour, so a longitude of 75 gives 5. The offset is what is added to
    // local time to reach UT, as the sum below shows, so positive longitudes lie west.
    float offset = static_cast<float>(longitude / 15.0);
    if (k == "LAT") {
      std::int16_t day = 0, month = 0, year = 0, calendar = 0, hour = 0, minute = 0, second = 0;
      ParseDate(T(ChartDate_), day, month, year, failed, calendar, true, 0, 0);
      if (failed) return false;
      ParseTime(T(ChartTime_), hour, minute, second, failed, true);
      if (failed) return false;
      // Mean local time serves as the first approximation to UT: 14:30 at longitude 75 gives 14.5
      // + 5 = 19.5 hours. Delta T then turns the UT Julian day into the time scale handed to
      // LocalApparentTimeOffset.
      const double ut = hour + minute / 60.0 + second / 3600.0 + longitude / 15.0;
      double jd = JulianDayAtTime(day, month, year, ut);
      jd += GetDeltaT(jd);
      offset = static_cast<float>(LocalApparentTimeOffset(jd, longitude));
    }
    TimezoneEntry_->setText(Q(k + " " + FormatZoneOffset(offset)));
  } else {
    float hours = 0;
    std::string abbreviation;
    ParseZone(z, hours, abbreviation, failed, true);
    if (failed) return false;
    // Trimming removes the blank that is left at the end when the zone has no abbreviation.
    TimezoneEntry_->setText(Q(TrimBlanks(FormatZoneOffset(hours) + " " + abbreviation)));
  }
  if (store) StoreCurrentEvent(current_);
  return true;
}

// Looks up the typed place and country for the event's date and time. The work is done on a copy
// of the fields and written back only when the place was found, so a failed look-up leaves what
// the user typed. The event itself is not stored here.
void LifeEventsEditor::RunLookup(bool show_success) {
  EntryPlaceFields fields{Placename_->currentText().toStdString(), T(Country_), T(TimezoneEntry_), T(Latitude_),
                          T(Longitude_), T(ChartDate_), T(ChartTime_)};
  bool found = false;
  LookupPlaceOnEntryFields(fields, found);
  // Save reads this to decide whether the window may close.
  lookup_found_ = found;
  if (found) {
    // Without filling_ the new place text would mark the place as changed again.
    filling_ = true;
    Placename_->setEditText(Q(fields.Placename));
    Country_->setText(Q(fields.Country));
    TimezoneEntry_->setText(Q(fields.TimezoneEntry));
    Latitude_->setText(Q(fields.Latitude));
    Longitude_->setText(Q(fields.Longitude));
    filling_ = false;
    typed_over_ = false;
    if (show_success) ShowLookupSuccess();
  }
  place_changed_ = false;
}

// Takes over the remembered place picked in the box and stores it in the event. The box was filled
// in the order of RememberedPlaceNames, so index 0 is place number 1; with nothing picked or no
// event shown the method does nothing.
void LifeEventsEditor::ApplyRememberedPlace() {
  const int n = Placename_->currentIndex() + 1;
  if (n < 1 || current_ < 1) return;
  EntryPlaceFields fields{Placename_->currentText().toStdString(), T(Country_), T(TimezoneEntry_), T(Latitude_),
                          T(Longitude_), T(ChartDate_), T(ChartTime_)};
  // The moment goes along with the pick, taken from the same copy of the date and time fields that
  // the place is written into.
  DateTimeRecord moment;
  ReadPlaceMoment(fields, moment);
  if (PlaceLookupClick(fields, n, moment)) lookup_found_ = true;
  filling_ = true;
  Placename_->setEditText(Q(fields.Placename));
  Country_->setText(Q(fields.Country));
  TimezoneEntry_->setText(Q(fields.TimezoneEntry));
  Latitude_->setText(Q(fields.Latitude));
  Longitude_->setText(Q(fields.Longitude));
  filling_ = false;
  place_changed_ = false;
  typed_over_ = false;
  StoreCurrentEvent(current_);
}

void LifeEventsEditor::ShowLookupSuccess() {
  lblLookupSuccess_->setVisible(true);
  timLookup_->start();
}

// ---- Buttons ----

void LifeEventsEditor::AddNew() {
  // The first event starts from the present and the default place. Later ones copy the last event
  // in the list, not the selected one, with its date, place and zone but without its memo, so a
  // run of similar events needs little typing.
  ChartEvent e;
  const bool first = events_.empty();
  if (first) {
    e.Details.Moment = GetNowDateTime();
    const ChartPlace& place = DriverOptions().DefaultPlace;
    e.Details.SetPlace(place);
    const PlaceRecord& def = DefaultPlace();
    e.Details.Zone.ZoneHours = def.Zone.ZoneHours;
    e.Details.Zone.ZoneAbbrev = def.Zone.ZoneAbbrev;
    // With the automatic lookup on, the zone in force now at the default place, in which Now
    // below reads the clock.
    float hours = 0.0f;
    std::string abbreviation;
    DateTimeRecord atlas_now;
    if (CheckAuto_->isChecked() &&
        AtlasZoneNow(TrimBlanks(e.Details.Place), TrimBlanks(e.Details.Country), hours, abbreviation, atlas_now)) {
      e.Details.Zone.ZoneHours = hours;
      e.Details.Zone.ZoneAbbrev = abbreviation;
    }
  } else {
    e = events_.back();
    e.Memo.clear();
  }
  e.Details.Name = "[No Description]";
  // The event has to be in the list before FillEventList shows it. That call also sets current_
  // and fills the zone field, both of which Now relies on below.
  events_.push_back(e);
  FillEventList(static_cast<int>(events_.size()));
  // The first event is the present at the default place: the clock there, as Now reads it, not
  // the computer's clock time beside that place's zone.
  if (first) Now();
  ChartName_->setFocus();
}

void LifeEventsEditor::DeleteEvent() {
  if (current_ < 1 || current_ > static_cast<int>(events_.size())) return;
  const int n = current_;
  events_.erase(events_.begin() + (n - 1));
  current_ = 0;  // the deleted event is not stored back
  FillEventList(n - 1);
}

void LifeEventsEditor::SortEvents() {
  // The fields must be stored before the order changes, because current_ names a position and not
  // an event.
  if (current_ > 0) StoreCurrentEvent(current_);
  int selected = current_;
  SortEventsByDate(events_, selected);
  current_ = 0;
  FillEventList(selected);
}

// Adds the charts of a file to the list as events and then sorts it. New events go behind the
// existing ones, so current_ still names the event in the fields when SortEvents stores it.
void LifeEventsEditor::ImportEvents() {
  const std::string path = ChooseEventFile(this, "Import Events From...");
  if (path.empty()) return;
  int count = 0;
  int handle = OpenChartFile(path, count);
  if (handle < 1) return;
  const int format = CurrentFileFormat();
  for (int n = 1; n <= count; ++n) {
    ChartRecord r;
    // Reading stops at the first record that fails; the events read before it stay in the list.
    if (!ReadChartRecord(format, handle, n, r)) break;
    ChartEvent e;
    e.Details = r.Details;
    // Zero means that the chart has no comment. The current format reads it from the chart file
    // itself by chart number, the others from a companion file of the same name ending in .chm, by
    // the record number kept in the chart.
    if (r.CommentRecord != 0) {
      e.Memo = format == ChartFileFormat::kCurrent ? ReadChartComments(format, path, n)
                                                   : ReadChartComments(format, PathWithoutExtension(path) + ".chm", r.CommentRecord);
    }
    events_.push_back(std::move(e));
  }
  CloseChartFile(format, handle);
  SortEvents();
}

// Writes the whole list, not just the selected event, behind the charts already in the chosen
// file. The fields are stored first so that the latest typing is included.
void LifeEventsEditor::ExportEvents() {
  if (events_.empty()) return;
  if (current_ > 0) StoreCurrentEvent(current_);
  const std::string path = ChooseEventFile(this, "Export Events To...");
  if (path.empty()) return;
  int m = 0;
  int handle = OpenChartFile(path, m);
  if (handle < 1) return;
  const int format = CurrentFileFormat();
  if (format == ChartFileFormat::kV12) {
    CloseChartFile(format, handle);
    ShowMessage("The file " + FileNamePart(path) + " is an HYv1/2 chart file, which cannot hold exported events.",
                kMbIconExclamation, "Halcyra");
    return;
  }
  // Holds the settings common to all exported events, taken from the present calculation options;
  // the loop copies it and adds each event's own details.
  ChartRecord base;
  base.ChartType = ChartType::kNatal;
  base.Method = ChartMethod::kChart;
  base.EventType = EventType::kEvent;
  base.Zodiac = static_cast<std::uint8_t>(CalcOptions().Ayanamsa);
  base.HouseSystem = static_cast<std::uint8_t>(DefaultHouseSystem(base.Zodiac));
  base.SVP = static_cast<float>(CalcOptions().UserSVP);
  base.Coordinates = CoordinateCode::kGeocentric;
  bool ok = true;
  int written = 0;
  for (std::size_t i = 0; i < events_.size() && ok; ++i) {
    // Records count from 1 and follow the m charts present: with 12 charts in the file the third
    // event, i = 2, becomes record 15.
    const int r = m + static_cast<int>(i) + 1;
    ChartRecord rec = base;
    rec.Details = events_[i].Details;
    rec.BaseDetails = rec.Details;
    rec.BaseDetails.Name.clear();
    rec.CommentRecord = 0;
    const std::string& memo = events_[i].Memo;
    // The order of writing differs. In the current format the comment is tied to the number of a
    // chart record that is written first; in the older ones the comment goes first, because the
    // chart record has to carry the link that comes back from it.
    if (format == ChartFileFormat::kCurrent) {
      ok = WriteChartRecord(format, handle, r, rec);
      std::int32_t link = r;
      if (ok && !memo.empty()) ok = WriteChartComments(format, path, link, memo);
    } else {
      if (!memo.empty() && format != ChartFileFormat::kZarvex) {
        std::int32_t link = 0;
        ok = WriteChartComments(format, PathWithoutExtension(path) + ".chm", link, memo);
        rec.CommentRecord = link;
      }
      ok = ok && WriteChartRecord(format, handle, r, rec);
    }
    if (ok) ++written;
  }
  CloseChartFile(format, handle);
  // The loop ends at the first failure, so the count tells how many events from the start of the
  // list were completed before it.
  if (!ok) {
    ShowMessage(std::to_string(written) + " of " + std::to_string(events_.size()) + " events were exported to file: " +
                    FileNamePart(path) + "; the others could not be written.",
                kMbIconExclamation, "Halcyra");
    return;
  }
  std::string note;
  if (format == ChartFileFormat::kZarvex) note = " (a Zarvex file keeps no memos)";
  ShowMessage(std::to_string(written) + " events were exported to file: " + FileNamePart(path) + note,
              kMbIconInformation, "Halcyra");
}

void LifeEventsEditor::EditComments() {
  if (current_ < 1) return;
  std::string text = Memo_->toPlainText().toStdString();
  // Setting the memo sends its change signal, which puts the text into the event, so no separate
  // store is needed. After Cancel the memo is left alone.
  if (EditCommentText(this, TrimBlanks(T(ChartName_)), text)) Memo_->setPlainText(Q(text));
}

void LifeEventsEditor::Now() {
  // The present as a clock in the event's zone shows it (the computer's own zone may be another).
  // The zone stays as shown: Now gives the moment and the description only.
  float hours = 0.0f;
  std::string abbreviation;
  bool failed = false;
  ParseZone(TrimBlanks(T(TimezoneEntry_)), hours, abbreviation, failed, false);
  // If the zone text cannot be read, the computer's own clock stands in for the clock at the
  // place.
  DateTimeRecord t = failed ? GetNowDateTime() : NowAsChartTime(hours);
  if (!NowButtonGiveSecs()) t.Second = 0;
  ChartTime_->setText(Q(TimeText(t)));
  ChartDate_->setText(Q(DateText(t, 0)));
  ChartName_->setText("[No Description]");
  // Date and time reach the event here, while the description just set stays in the field until it
  // is left.
  StoreCurrentEvent(current_);
}

// Moves one part of the date by step, -1 or 1, where index is the position as displayed. The
// description is passed along because it may follow the date.
bool LifeEventsEditor::StepDate(int index, int step) {
  std::string name = T(ChartName_);
  // A date that cannot be read has said so and keeps the focus; nothing else follows.
  if (!StepDateBox(ChartDate_, name, index, step)) return false;
  if (name != T(ChartName_)) {
    // A name after the moment follows the new date, as a date typed and left renames it.
    ChartName_->setText(Q(name));
    if (const std::string trimmed = TrimBlanks(name); !trimmed.empty() && current_ >= 1)
      events_[static_cast<std::size_t>(current_ - 1)].Details.Name = trimmed.substr(0, kChartNameWidth);
  }
  // A LAT zone changes with the date. EvaluateZone is told not to store because the next line does
  // so; if it fails, the zone text stays and the new date is stored all the same.
  if (AsciiUpper(TrimBlanks(T(TimezoneEntry_))).rfind("LAT", 0) == 0) EvaluateZone(false);
  StoreCurrentEvent(current_);
  return true;
}

// Opens the atlas or the place database, depending on the binding, and stores whatever the fields
// hold afterwards.
void LifeEventsEditor::OpenPlaceDialog() {
  PlaceCallerName() = kWindowName;
  // The receiver writes into this window's fields and holds a pointer to it, so it is registered
  // only while the place window runs and removed before this method returns.
  RegisterPlaceReceiver(kWindowName, [this](const PlaceRecord& place) {
    EntryPlaceFields fields;
    PlaceRecordToFields(place, fields);
    Placename_->setEditText(Q(fields.Placename));
    Country_->setText(Q(fields.Country));
    TimezoneEntry_->setText(Q(fields.TimezoneEntry));
    Latitude_->setText(Q(fields.Latitude));
    Longitude_->setText(Q(fields.Longitude));
  });
  if (AtlasBinding().UseAtlas) {
    AtlasLookupDialog& atlas = AtlasLookupWindow();
    atlas.SetCallerName(kWindowName);
    atlas.PlaceBox()->setText(Q(TrimBlanks(Placename_->currentText().toStdString()) + ", " + TrimBlanks(T(Country_))));
    atlas.DateBox()->setText(Q(TrimBlanks(T(ChartDate_))));
    atlas.TimeBox()->setText(Q(TrimBlanks(T(ChartTime_))));
    // The texts are compared before and after because the modal call's result is not used to tell
    // whether a place was chosen. Choosing the same place again therefore shows no success note.
    const QStringList before = PlaceTexts();
    RunAtlasModal(atlas);
    // The atlas window writes the place chosen into the fields by name: a look-up that found it.
    if (PlaceTexts() != before) ShowLookupSuccess();
  } else {
    OpenPlaceDatabase(kWindowName);
  }
  UnregisterPlaceReceiver(kWindowName);
  StoreCurrentEvent(current_);
}

QStringList LifeEventsEditor::PlaceTexts() const {
  return {Placename_->currentText(), Country_->text(), TimezoneEntry_->text(), Latitude_->text(), Longitude_->text()};
}

void LifeEventsEditor::OpenZoneDialog() {
  OpenTimeZoneDialog(this, TrimBlanks(T(TimezoneEntry_)).substr(0, 4));
  // Stored on every return from the zone window; with an unchanged zone this writes the same
  // values again.
  StoreCurrentEvent(current_);
}

// Runs in three steps: check that date and time can be read, do a look-up still pending, then
// store and close. It returns false, with the window still open, if one of the first two does not
// succeed.
bool LifeEventsEditor::Save() {
  // The look-up below settles the zone at the event's moment: a date or time that cannot be read
  // is told first and keeps the window open with nothing looked up, stored or changed.
  if (current_ > 0) {
    std::int16_t day = 1, month = 1, year = 0, calendar = 0, hour = 0, minute = 0, second = 0;
    bool failed = false;
    QLineEdit* bad = nullptr;
    ParseDate(T(ChartDate_), day, month, year, failed, calendar, true, 1, 0);
    if (failed) bad = ChartDate_;
    else {
      ParseTime(T(ChartTime_), hour, minute, second, failed, true);
      if (failed) bad = ChartTime_;
    }
    if (bad) {
      bad->setFocus(Qt::OtherFocusReason);
      bad->selectAll();
      return false;
    }
  }
  if (CheckAuto_->isChecked() && place_changed_ && current_ > 0) {
    // A name typed over a picked place is looked up as typed, not replaced by the pick.
    if (PairState().entry_selected) {
      // A pick still standing in the box is taken by its number in the list; other text goes
      // through the atlas look-up, without the success note since the window is about to close.
      ApplyRememberedPlace();
    } else if (!TrimBlanks(Placename_->currentText().toStdString()).empty()) {
      RunLookup(false);
    }
    StoreCurrentEvent(current_);
    place_changed_ = false;
    // The flag was cleared just above, so this holds the window open once: the user sees that the
    // place was not found and may correct it, and pressing OK again without touching the place
    // saves the fields as they stand.
    if (!lookup_found_) return false;
  }
  if (current_ > 0) StoreCurrentEvent(current_);
  // Pressing OK without having changed anything is not reported as a change. The comparison has to
  // follow the last store, or typing still in the fields would be missed.
  accepted_changed_ = !EventListsEqual(original_, events_);
  closing_asked_ = true;
  accept();
  return true;
}

// Handles the ways of closing that did not go through Save. The fields are stored before the
// comparison so that typing in an unfinished field counts as an edit.
void LifeEventsEditor::done(int result) {
  if (!closing_asked_ && result == QDialog::Rejected) {
    if (current_ > 0) {
      // Quit checks no field: a description typed and not yet left is kept with the rest when the
      // answer below is to save (a blank one never replaces the name).
      if (const std::string name = TrimBlanks(T(ChartName_)); !name.empty())
        events_[static_cast<std::size_t>(current_ - 1)].Details.Name = name.substr(0, kChartNameWidth);
      StoreCurrentEvent(current_);
    }
    if (!EventListsEqual(original_, events_)) {
      const int answer = ShowMessage(
          "Events have been edited. Do you wish to save your changes?\r\n\r\nChoose YES to save your changes.\r\nChoose "
          "NO to quit without saving.",
          kMbYesNo | kMbIconQuestion, "Halcyra");
      // YES keeps the edits although the dialog still ends as rejected; the answer travels in
      // accepted_changed_ and not in the result code.
      accepted_changed_ = answer == kIdYes;
    }
  }
  // Reached on OK and on Quit alike, so the window's placement is kept either way.
  SaveWindowPlacement(this, kWindowName);
  QDialog::done(result);
}

bool EditLifeEvents(QWidget* parent, const std::string& chart_name, EventList& events) {
  LifeEventsEditor editor(events, parent);
  editor.SetChartName(chart_name);
  RunAtlasModal(editor);
  // Changed() is asked instead of the dialog's result, because quitting with YES ends as rejected
  // and still has edits to hand over. On false the caller's list is not touched.
  if (!editor.Changed()) return false;
  events = editor.Events();
  return true;
}

}  // namespace hy
