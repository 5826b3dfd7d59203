/*
 * Browses and edits a place file, and hands a chosen place back to the window that asked for it.
 * Row k of the list stands for record PlaceListIndex[k]; current_record is the record in the form
 * and buffer holds its contents. Leaving a field tidies its text and marks the record changed.
 * List clicks, Select, Find and Delete first run the save step, which asks before it writes, and
 * saving has to come before current_record moves on. One window serves the whole program, opened
 * modally under a caller name that decides where the place goes.
 */
#include "halcyra/entry/ui/place_database_dialog.h"

#include "platform/ui/entry_keys.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QTreeWidget>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

#include "halcyra/entry/country_ini.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/entry/place_file_paths.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_copy.h"
#include "halcyra/entry/ui/place_database_form.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/entry/ui/zone_table_dialog.h"
#include "halcyra/entry/zone_table.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "platform/cp1252.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/foundation/ui/window_services.h"

namespace hy {
namespace {

// Takes off trailing blanks only; tabs and leading blanks stay.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
// Ignores ASCII case. A text shorter than the prefix does not match: "lmt 1" starts with "LMT",
// but "LM" does not.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return AsciiUpper(text.substr(0, prefix.size())) == AsciiUpper(prefix);
}
std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
void SetText(QLineEdit* e, const std::string& t) { e->setText(QString::fromStdString(t)); }

// Text shown for a place whose zone-history table no longer exists: it needs a zone.
std::string MissingTableText(int table) { return "Table #" + std::to_string(table) + " missing"; }

// Holds a pointer rather than the window itself, so that the window can be destroyed before the
// application ends and built again later.
std::unique_ptr<PlaceDatabaseDialog>& Instance() {
  static std::unique_ptr<PlaceDatabaseDialog> window;
  return window;
}

// Searches the top-level windows by object name, hidden ones included, unless a hook answers
// instead. The result is null when no window has the name, so callers must test it.
QWidget* FindCallerWindow(const std::string& name) {
  if (PlaceDatabaseHooks().find_caller) return PlaceDatabaseHooks().find_caller(name);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName().toStdString() == name) return w;
  return nullptr;
}

// A guard that turns the list-click action off while the program itself changes the selection.
class ClicksOff {
 public:
  // Restores the value it found rather than true, so guards can nest: when ListClicked leads to
  // LoadPlaceFile, the inner guard ends with clicks still off.
  explicit ClicksOff(bool& flag) : flag_(flag), saved_(flag) { flag_ = false; }
  ~ClicksOff() { flag_ = saved_; }

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace

// Each hook is tested before it is called, and an empty one means the ordinary dialog or action
// runs.
PlaceDbHooks& PlaceDatabaseHooks() {
  static PlaceDbHooks hooks;
  return hooks;
}

// Set by SelectClicked just before it announces the choice. The favourite-place path returns
// earlier and leaves it alone.
PlaceRecord& LastChosenPlace() {
  static PlaceRecord place;
  return place;
}

PlaceDatabaseDialog::PlaceDatabaseDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("PlaceDB");
  setWindowTitle("Place Database");
  auto make_edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  auto make_button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default, so Enter in a field would press one of them. Here
    // Enter in a field should only check that field.
    b->setAutoDefault(false);
    return b;
  };
  Places = new QTreeWidget(this);
  Places->setObjectName("Places");
  // With several rows selectable, the current row and the selection are separate things: the form
  // shows the current row, while Copy, Delete and Table work on the selected rows.
  Places->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Places->setRootIsDecorated(false);
  Places->setUniformRowHeights(true);
  Places->setAllColumnsShowFocus(true);
  Places->header()->setSectionsMovable(false);
  Places->header()->setSectionResizeMode(QHeaderView::Interactive);
  Places->header()->setStretchLastSection(true);
  Places->setHeaderLabels({"Place", "Country"});
  Placename = make_edit("Placename");
  Country = make_edit("Country");
  TimezoneEntry = make_edit("TimezoneEntry");
  Latitude = make_edit("Latitude");
  Longitude = make_edit("Longitude");
  FileName = make_edit("FileName");
  Records = make_edit("Records");
  SelRecs = make_edit("SelRecs");
  Records->setReadOnly(true);
  SelRecs->setReadOnly(true);
  NameOrder = new QGroupBox("Name Order", this);
  NameOrder->setObjectName("NameOrder");
  FirstLast = new QRadioButton("C&ountry First", NameOrder);
  FirstLast->setObjectName("FirstLast");
  LastLast = new QRadioButton("Ci&ty First", NameOrder);
  LastLast->setObjectName("LastLast");
  auto* order_layout = new QVBoxLayout(NameOrder);
  order_layout->addWidget(FirstLast);
  order_layout->addWidget(LastLast);
  OKButton = make_button("OKButton", "&Select");
  EnterButton = make_button("EnterButton", "&Enter");
  AddButton = make_button("AddButton", "&New");
  ZoneButton = make_button("ZoneButton", "&Zone..");
  btnZTable = make_button("btnZTable", "&Table..");
  PurgeButton = make_button("PurgeButton", "&Delete...");
  CopyButton = make_button("CopyButton", "C&opy...");
  FindButton = make_button("FindButton", "F&ind...");
  ClearButton = make_button("ClearButton", "Clea&r");
  AllButton = make_button("AllButton", "A&ll");
  FileButton = make_button("FileButton", "&File...");
  CancelButton = make_button("CancelButton", "&Cancel");

  // Each text stands centred above its field; the zone field has none (it shows the zone, or the
  // zone-history table that gives it).
  auto* fields = new QVBoxLayout;
  fields->setSpacing(2);
  const std::pair<const char*, QLineEdit*> labelled[] = {{"File Name", FileName}, {"Records", Records},
                                                         {"Selected", SelRecs},   {"City/State", Placename},
                                                         {"Country", Country},    {nullptr, TimezoneEntry},
                                                         {"Longitude", Longitude}, {"Latitude", Latitude}};
  for (const auto& [label, edit] : labelled) {
    if (label) {
      auto* text = new QLabel(label, this);
      text->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
      fields->addWidget(text);
    }
    fields->addWidget(edit);
  }
  auto* buttons = new QGridLayout;
  QPushButton* order[] = {OKButton, EnterButton, AddButton, ZoneButton, btnZTable, PurgeButton,
                          CopyButton, FindButton, ClearButton, AllButton, FileButton, CancelButton};
  // Two buttons to a row: index 5, PurgeButton, lands in row 2, column 1. The 12 must match the
  // length of order.
  for (int i = 0; i < 12; ++i) buttons->addWidget(order[i], i / 2, i % 2);
  auto* left = new QVBoxLayout;
  left->addWidget(Places, 1);
  auto* selection_hint = new QLabel("Use Ctrl + Mouse for multiple selections", this);
  selection_hint->setObjectName("SelectionHint");
  selection_hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  left->addWidget(selection_hint);
  auto* right = new QVBoxLayout;
  right->addLayout(fields);
  right->addWidget(NameOrder);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  resize(720, 460);
  // Tab goes down the fields as they stand (Longitude above Latitude), then through the buttons.
  QWidget* tab_order[] = {Places,    FileName,  Records,   SelRecs,   Placename, Country,     TimezoneEntry,
                          Longitude, Latitude,  FirstLast, LastLast,  OKButton,  EnterButton, AddButton,
                          ZoneButton, btnZTable, PurgeButton, CopyButton, FindButton, ClearButton, AllButton,
                          FileButton, CancelButton};
  // Each call puts the second widget right after the first, so the pairs are linked from first to
  // last to form one chain.
  for (std::size_t i = 1; i < std::size(tab_order); ++i) setTabOrder(tab_order[i - 1], tab_order[i]);

  // The filter sees the focus arrive, when FieldEntered notes the text as it was; the watch set
  // below handles the focus leaving.
  for (QLineEdit* e : {Placename, Country, TimezoneEntry, Latitude, Longitude}) e->installEventFilter(this);
  // Leaving a field, and Enter in it, checks it once. The check is skipped when the focus goes to
  // Cancel (and, for the zone, to Zone) so that those buttons work while a field holds a bad value.
  for (QLineEdit* e : {Placename, Country, TimezoneEntry, Latitude, Longitude}) {
    FieldLeave::Watch(e, [this, e](QWidget* to) {
      if (to && (to == CancelButton || (e == TimezoneEntry && to == ZoneButton))) return;
      FieldLeft(e);
    });
  }

  connect(Places, &QTreeWidget::itemSelectionChanged, this, [this] { ListClicked(); });
  // A double-click, or Enter in the list, runs Select once. (The list's own "activated" comes with
  // the double-click as well, so it is not used: one double-click would select twice.)
  connect(Places, &QTreeWidget::itemDoubleClicked, this, [this] { SelectClicked(); });
  Places->installEventFilter(this);
  connect(OKButton, &QPushButton::clicked, this, &PlaceDatabaseDialog::SelectClicked);
  connect(EnterButton, &QPushButton::clicked, this, &PlaceDatabaseDialog::EnterClicked);
  connect(AddButton, &QPushButton::clicked, this, &PlaceDatabaseDialog::NewClicked);
  connect(ZoneButton, &QPushButton::clicked, this, &PlaceDatabaseDialog::ZoneClicked);
  connect(btnZTable, &QPushButton::clicked, this, &PlaceDatabaseDialog::TableClicked);
  connect(PurgeButton, &QPushButton::clicked, this, &PlaceDatabaseDialog::DeleteClicked);
  connect(CopyButton, &QPushButton::clicked, this, [] {
    if (PlaceDatabaseHooks().copy_places) PlaceDatabaseHooks().copy_places();
    else ShowPlaceCopyDialog();
  });
  connect(FindButton, &QPushButton::clicked, this, &PlaceDatabaseDialog::FindClicked);
  connect(ClearButton, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(AllButton, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(FileButton, &QPushButton::clicked, this, &PlaceDatabaseDialog::FileClicked);
  connect(CancelButton, &QPushButton::clicked, this, &PlaceDatabaseDialog::CancelClicked);
  // Uses clicked, which setChecked does not emit, so setting the order from code does not load the
  // file a second time.
  connect(FirstLast, &QRadioButton::clicked, this, [this] { SetNameOrder(true); });
  connect(LastLast, &QRadioButton::clicked, this, [this] { SetNameOrder(false); });

  // Load: the setting names the file; City First is the order set at first.
  CurrentPlaceFile().file_name =
      TrimRight(ReadIniString("Halcyra", "PlaceFileName", CurrentPlaceFile().file_name));
  // LoadPlaceFile takes the name from this field and the order from the radio buttons, so both are
  // set before it is called.
  SetText(FileName, CurrentPlaceFile().file_name);
  LastLast->setChecked(true);
  CurrentPlaceFile().order = PlaceNameOrder::kCityFirst;
  LoadPlaceFile();
  // The selector holds this window's address, so it has to be cleared before the window is
  // destroyed, as ResetPlaceDatabaseWindow does.
  SetPlaceListSelector([this](int position) { SelectOnly(position); });
}

// Gives the row with the focus, or -1 when there is none. That row need not be selected, for
// instance after Clear.
int PlaceDatabaseDialog::CurrentPosition() const {
  QTreeWidgetItem* item = Places->currentItem();
  return item ? Places->indexOfTopLevelItem(item) : -1;
}

// Gives rows in ascending order, not record numbers; a row has to go through PlaceListIndex to
// find its record.
std::set<int> PlaceDatabaseDialog::SelectedPositions() const {
  std::set<int> out;
  for (int i = 0; i < Places->topLevelItemCount(); ++i)
    if (Places->topLevelItem(i)->isSelected()) out.insert(i);
  return out;
}

// Makes one row both current and the whole selection. The two changes below could each raise a
// selection signal, so they are silenced and ListClicked is called once afterwards. If a caller
// already has clicks off, that call does nothing and only the highlight moves. A row out of range
// is ignored.
void PlaceDatabaseDialog::SelectOnly(int position) {
  if (position < 0 || position >= Places->topLevelItemCount()) return;
  {
    ClicksOff off(list_clicks_handled_);
    Places->clearSelection();
    Places->setCurrentItem(Places->topLevelItem(position), 0,
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  ListClicked();
}

// Appends one row for each line, so the caller clears the list first. The tree takes ownership of
// the items.
void PlaceDatabaseDialog::FillPlaceColumns(const std::vector<std::string>& lines, bool country_first) {
  Places->setHeaderLabels(country_first ? QStringList{"Country", "Place"} : QStringList{"Place", "Country"});
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<int>(lines.size()));
  for (const std::string& line : lines) {
    // The first tab parts the columns: "Paris<tab>France" gives "Paris" and "France". Without a
    // tab the whole line goes in the first column and the second stays blank.
    const auto tab = line.find('\t');
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(line.substr(0, tab)));
    if (tab != std::string::npos) item->setText(1, QString::fromStdString(line.substr(tab + 1)).trimmed());
    items.append(item);
  }
  Places->addTopLevelItems(items);
  // The first column as wide as its longest name, so a long name never runs into the next.
  Places->resizeColumnToContents(0);
  Places->setColumnWidth(0, Places->columnWidth(0) + 16);
}

// Rebuilds the list from the file named in the FileName field, in the order of the checked radio
// button, and ends on the first row. Callers put a new name or order into those widgets first. If
// the list cannot be built, the old rows stay as they were.
void PlaceDatabaseDialog::LoadPlaceFile() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Stays in force to the end of the method. Otherwise clearing and refilling the list would run
  // ListClicked, which might save the form while rows and records are out of step.
  ClicksOff off(list_clicks_handled_);
  CurrentPlaceFileState& s = CurrentPlaceFile();
  s.file_name = TrimRight(Text(FileName));
  s.order = FirstLast->isChecked() ? PlaceNameOrder::kCountryFirst : PlaceNameOrder::kCityFirst;
  if (!BuildPlaceList()) {
    // Override cursors form a stack, so each way out has to take off the one set above.
    QApplication::restoreOverrideCursor();
    return;
  }
  Places->clear();
  if (s.record_count == 0) {
    for (QLineEdit* e : {Placename, Country, TimezoneEntry, Latitude, Longitude}) e->clear();
    // With no records there is nothing to select, copy, find or delete, and New remains the way to
    // add the first place.
    for (QPushButton* b : {OKButton, CopyButton, FindButton, ClearButton, AllButton, PurgeButton}) b->setEnabled(false);
    AddButton->setEnabled(true);
    SetText(Records, "0");
    SetText(SelRecs, "0");
    s.current_record = 0;
  } else {
    FillPlaceColumns(s.PlaceListText, s.order == PlaceNameOrder::kCountryFirst);
    Places->setCurrentItem(Places->topLevelItem(0), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The list is sorted, so its first row is often not record 1 of the file. A record count above
    // zero must mean that PlaceListIndex is not empty.
    s.current_record = s.PlaceListIndex.front();
    SetText(Records, std::to_string(s.record_count));
    for (QPushButton* b : {OKButton, FindButton, AddButton, PurgeButton}) b->setEnabled(true);
    SetText(SelRecs, "1");
    // Called by hand because the click handler, which normally shows the record, is off here.
    PlaceDbShowRecord();
  }
  QApplication::restoreOverrideCursor();
}

// Decides from the buffer whether the zone can be typed, so the record must already be read. A
// table number below 1 means the place has its own zone; an existing table locks the field and the
// Zone button, since the zone then comes from the table.
void PlaceDatabaseDialog::ShowZoneLock() {
  const int table = CurrentPlaceFile().buffer.PlaceZoneTable;
  if (table < 1) {
    ZoneButton->setEnabled(true);
    TimezoneEntry->setEnabled(true);
  } else if (!ZoneTableExists(table)) {
    // The table was deleted: the place needs a zone again.
    ZoneButton->setEnabled(true);
    TimezoneEntry->setEnabled(true);
    SetText(TimezoneEntry, MissingTableText(table));
  } else {
    ZoneButton->setEnabled(false);
    TimezoneEntry->setEnabled(false);
    SetText(TimezoneEntry, UsesTableText(table));
  }
}

void PlaceDatabaseDialog::PlaceDbShowRecord() {
  CurrentPlaceFileState& s = CurrentPlaceFile();
  if (s.record_count == 0) return;
  if (s.current_record >= 1) {
    if (auto r = ReadPlaceRecord(s.Path(), s.current_record)) s.buffer = *r;
    PlaceDbRecordToForm(this, s.buffer);
  }
  // Comes after the form is filled, because it may replace the zone text just put there.
  ShowZoneLock();
  FindButton->setEnabled(true);
  Places->setEnabled(true);
  NameOrder->setEnabled(true);
  // Delete and Copy need at least one selected row. After Clear the form still shows the current
  // record, but these two are off.
  const bool any = !SelectedPositions().empty();
  PurgeButton->setEnabled(any);
  CopyButton->setEnabled(any);
  for (QPushButton* b : {AllButton, ClearButton, EnterButton, OKButton}) b->setEnabled(true);
}

// Returns true when the zone, latitude and longitude can all be read, and stops at the first that
// cannot. On a zone failure table is left unset, so callers use it only after true.
bool PlaceDatabaseDialog::CheckFields(bool& uses_table, std::int32_t& table) {
  const std::string zone = TrimBlanks(Text(TimezoneEntry));
  const auto pos = AsciiUpper(zone).find("USES TABLE #");
  uses_table = pos != std::string::npos;
  if (uses_table) {
    // The phrase is 12 characters long, so the number starts at pos + 12: "Uses Table #7" gives 7.
    // With no digits there, atoi gives 0.
    table = std::atoi(zone.substr(pos + 12).c_str());
  } else {
    float hours = 0;
    std::string abbrev;
    bool failed = false;
    // A local mean time zone is worked out from the longitude, so its text is not put through the
    // zone parser.
    if (!StartsWithNoCase(zone, "LMT")) {
      ParseZone(zone, hours, abbrev, failed, true);
      if (failed) return false;
    }
    table = 0;
  }
  // Both parsers write here, but the number is not used; only whether they failed matters.
  double value = 0;
  bool failed = false;
  ParseLatitude(TrimBlanks(Text(Latitude)), value, failed);
  if (failed) return false;
  ParseLongitude(TrimBlanks(Text(Longitude)), value, failed);
  return !failed;
}

// Writes a new or changed record after asking, and does nothing when neither flag is set. A failed
// field check returns with both flags as they were, so the record still counts as unsaved at that
// point.
void PlaceDatabaseDialog::PlaceDbSaveRecord() {
  CurrentPlaceFileState& s = CurrentPlaceFile();
  // Copies the form into the shared buffer, taking the degree marks and the like out of the
  // coordinates. PlaceZoneTable is not touched, so each branch deals with it separately.
  auto fill_buffer = [&] {
    s.buffer.Placename = TrimRight(Text(Placename));
    s.buffer.Country = TrimRight(Text(Country));
    s.buffer.TimezoneEntry = TrimBlanks(Text(TimezoneEntry));
    s.buffer.Latitude = TrimBlanks(StripAngleGlyphs(Text(Latitude)));
    s.buffer.Longitude = TrimBlanks(StripAngleGlyphs(Text(Longitude)));
  };
  if (new_record_) {
    bool uses_table = false;
    std::int32_t table = 0;
    if (!CheckFields(uses_table, table)) return;
    ZoneTableNumber() = table;
    const int answer = ShowMessage("Do you wish to save the new record that\r\nyou have just entered?",
                                   kMbOkCancel | kMbIconQuestion, "Save Changes?");
    // Cleared before the list is reloaded, because SelectOnly can run ListClicked and so this
    // method again; with the flags still set, the user would be asked twice.
    changed_ = new_record_ = false;
    if (answer == kIdOk) {
      fill_buffer();
      // The record stores the table in 16 bits, so the number is held to that range: 40000 becomes
      // 32767 and -3 becomes 0.
      s.buffer.PlaceZoneTable = static_cast<std::int16_t>(std::clamp(ZoneTableNumber(), 0, 32767));
      const int rec = AppendPlaceRecord(s.Path(), s.buffer);
      if (rec > 0) {
        s.current_record = rec;
        PlaceDataModified() = true;
      }
      LoadPlaceFile();
      // The new place is sorted in among the others, so its row is found by record number after
      // the reload. If nothing was appended, the first row normally stays chosen.
      const auto it = std::find(s.PlaceListIndex.begin(), s.PlaceListIndex.end(), rec);
      if (it != s.PlaceListIndex.end()) SelectOnly(static_cast<int>(it - s.PlaceListIndex.begin()));
    } else {
      // The user declined, so the record that was current before New is selected again and the
      // typed text is dropped.
      const auto it = std::find(s.PlaceListIndex.begin(), s.PlaceListIndex.end(), s.current_record);
      if (it != s.PlaceListIndex.end()) SelectOnly(static_cast<int>(it - s.PlaceListIndex.begin()));
    }
    // CancelClicked takes a disabled New button as the sign that a new record is being typed, so
    // it must be enabled once that is over.
    AddButton->setEnabled(true);
    return;
  }
  if (changed_) {
    // A changed place is checked as a new one is, so that no bad zone or coordinate is stored.
    bool uses_table = false;
    std::int32_t table = 0;
    if (!CheckFields(uses_table, table)) return;
    const int answer = ShowMessage("Do you wish to save the changes that\r\nyou made to the record?",
                                   kMbOkCancel | kMbIconQuestion, "Save Changes?");
    if (answer == kIdOk) {
      // Tells a place whose table has gone apart from one that still uses its table, which keeps
      // its number.
      const std::int16_t old_table = s.buffer.PlaceZoneTable;
      fill_buffer();
      // A place whose table was deleted takes the zone now typed for it.
      if (!uses_table && old_table >= 1 && !ZoneTableExists(old_table)) s.buffer.PlaceZoneTable = 0;
      // Record numbers start at 1; anything lower means there is no stored record to overwrite.
      if (s.current_record >= 1) {
        if (WritePlaceRecord(s.Path(), s.current_record, s.buffer)) PlaceDataModified() = true;
      } else {
        ShowMessage("You must use the NEW button before entering new place data.", kMbIconInformation,
                    "Data Not Saved");
      }
    }
  }
  // Cleared whichever answer was given, so declined changes are not offered again.
  changed_ = new_record_ = false;
}

// Moves from the record in the form to the one at the current row: save, change the number, then
// show. It does nothing while the program itself is changing the selection.
void PlaceDatabaseDialog::ListClicked() {
  if (!list_clicks_handled_) return;
  // Saving may reload the list and select rows, which must not start this handler again from
  // within.
  ClicksOff off(list_clicks_handled_);
  // Has to run while current_record still names the record in the form, or the edited text would
  // be written over the newly clicked one.
  PlaceDbSaveRecord();
  SetText(SelRecs, std::to_string(SelectedPositions().size()));
  const int p = CurrentPosition();
  CurrentPlaceFileState& s = CurrentPlaceFile();
  if (p >= 0 && p < static_cast<int>(s.PlaceListIndex.size())) s.current_record = s.PlaceListIndex[static_cast<std::size_t>(p)];
  PlaceDbShowRecord();
  // Filling the form is not an edit, so the record just shown starts unchanged.
  changed_ = false;
}

// Keeps the text as it was on entry, for FieldLeft to compare with. One variable serves all the
// fields, since only one has the focus at a time.
void PlaceDatabaseDialog::FieldEntered(QLineEdit* field) {
  entry_text_ = TrimRight(Text(field));
  SelectAllText(field);
}

// Marks the record changed if the text differs from that on entry, and rewrites zones and
// coordinates in standard form. Text that cannot be read stays as typed; CheckFields refuses it
// when the record is saved.
void PlaceDatabaseDialog::FieldLeft(QLineEdit* field) {
  const std::string text = Text(field);
  if (field == Placename || field == Country) {
    if (TrimRight(text) != entry_text_) changed_ = true;
    return;
  }
  if (field == Latitude || field == Longitude) {
    // Compared before the coordinate is reformatted, so a difference in layout alone does not
    // count as an edit.
    if (TrimRight(text) != entry_text_) changed_ = true;
    double value = 0;
    bool failed = false;
    if (field == Latitude) {
      ParseLatitude(TrimBlanks(text), value, failed);
      if (!failed) SetText(Latitude, FormatLatitude(value));
    } else {
      ParseLongitude(TrimBlanks(text), value, failed);
      if (!failed) SetText(Longitude, FormatLongitude(value));
      // A local mean time zone follows from the longitude, so it is worked out again whenever the
      // longitude is left.
      if (StartsWithNoCase(TrimBlanks(Text(TimezoneEntry)), "LMT")) FieldLeft(TimezoneEntry);
    }
    return;
  }
  if (field == TimezoneEntry) {
    std::string zone = TrimBlanks(text);
    // There are three kinds of text. LMT is replaced by the local mean time for the longitude, if
    // that can be read. A table reference, or an untouched note that the table is missing, is
    // kept. Anything else is parsed as a zone.
    if (StartsWithNoCase(zone, "LMT")) {
      double lon = 0;
      bool failed = false;
      ParseLongitude(TrimBlanks(Text(Longitude)), lon, failed);
      if (!failed) zone = LocalMeanTimeText(lon);
    } else if (AsciiUpper(zone).find("USES TABLE #") == std::string::npos &&
               !(zone == entry_text_ && zone.rfind("Table #", 0) == 0)) {
      float hours = 0;
      std::string abbrev;
      bool failed = false;
      ParseZone(zone, hours, abbrev, failed, true);
      // The zone is written back as its abbreviation, a blank and the offset. When there is no
      // abbreviation, the outer trim removes the leading blank.
      if (!failed) zone = TrimBlanks(TrimRight(abbrev) + " " + FormatZoneOffset(hours));
    }
    SetText(TimezoneEntry, zone);
    // Compared after rewriting, unlike the coordinates, so another spelling that comes out as the
    // same zone text is no change.
    if (TrimRight(zone) != entry_text_) changed_ = true;
  }
}

bool PlaceDatabaseDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Places && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Without a current row there is nothing to select, and the key goes on to the default
    // handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Places->currentItem()) {
      SelectClicked();
      return true;
    }
    return QDialog::eventFilter(watched, event);
  }
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (field) {
    if (event->type() == QEvent::FocusIn) {
      // The event is noted but not swallowed; the field still has to receive it to take the focus.
      FieldEntered(field);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Empties the form for a new place and closes off the list and most buttons, so that the entry has
// to end through Enter or Cancel. Nothing is added to the file until the save step.
void PlaceDatabaseDialog::NewClicked() {
  PlaceDbSaveRecord();
  // Set after the pending edit is dealt with, because the save step would take the earlier record
  // for a new one and then clear the flag.
  new_record_ = true;
  for (QLineEdit* e : {Placename, Country, TimezoneEntry, Latitude, Longitude}) e->clear();
  EnterButton->setEnabled(true);
  ZoneButton->setEnabled(true);
  Places->setEnabled(false);
  FirstLast->setEnabled(false);
  LastLast->setEnabled(false);
  for (QPushButton* b : {AllButton, ClearButton, FindButton, PurgeButton, CopyButton, AddButton, FileButton, OKButton})
    b->setEnabled(false);
  Placename->setFocus();
}

// Opens the controls first and saves last, so that the load and show steps run by the save decide
// which buttons finally stay enabled.
void PlaceDatabaseDialog::EnterClicked() {
  Places->setEnabled(true);
  FirstLast->setEnabled(true);
  LastLast->setEnabled(true);
  CancelButton->setEnabled(true);
  AddButton->setEnabled(true);
  FileButton->setEnabled(true);
  PlaceDbSaveRecord();
}

// Has two meanings, told apart by the New button. While it is disabled, Cancel drops the new
// record and stays; otherwise it closes the window. SelectClicked also ends here, having saved
// already.
void PlaceDatabaseDialog::CancelClicked() {
  Places->setEnabled(true);
  FirstLast->setEnabled(true);
  LastLast->setEnabled(true);
  CancelButton->setEnabled(true);
  FileButton->setEnabled(true);
  if (!AddButton->isEnabled()) {
    // Abandons the new record; the dialog stays open on the record that was current.
    AddButton->setEnabled(true);
    changed_ = new_record_ = false;
    PlaceDbShowRecord();
    return;
  }
  changed_ = new_record_ = false;
  // The atlas file list is refreshed only if some record was added, changed or deleted.
  if (PlaceDataModified()) RefreshAtlasFileList(true);
  // The base class is named on purpose: the reject of this class calls CancelClicked, so a plain
  // call would never end.
  QDialog::reject();
}

// Escape and the window's close button arrive here in Qt, so they act just as the Cancel button
// does.
void PlaceDatabaseDialog::reject() { CancelClicked(); }

// Changing the rows one by one would run the click handler for each, so it is silenced and called
// once at the end. The current row does not move, and the form keeps its record.
void PlaceDatabaseDialog::SelectAll(bool all) {
  {
    ClicksOff off(list_clicks_handled_);
    for (int i = 0; i < Places->topLevelItemCount(); ++i) Places->topLevelItem(i)->setSelected(all);
  }
  ListClicked();
}

void PlaceDatabaseDialog::SetNameOrder(bool country_first) {
  (country_first ? FirstLast : LastLast)->setChecked(true);
  // Runs after the radio button is set, because the load reads the order from it.
  LoadPlaceFile();
}

void PlaceDatabaseDialog::FindClicked() {
  if (CurrentPlaceFile().record_count == 0) return;
  PlaceDbSaveRecord();
  std::string text;
  if (PlaceDatabaseHooks().find_text) {
    text = PlaceDatabaseHooks().find_text();
  } else if (HasUserInputRunner()) {
    text = RunUserInput(this, {"Find Place", "Enter one or more characters to match with a place name.", "",
                               kInputText});
  } else {
    QInputDialog ask(this);
    ask.setWindowTitle("Find Place");
    ask.setLabelText("Enter one or more characters to match with a place name.");
    if (RunAtlasModal(ask) == QDialog::Accepted) text = ask.textValue().toStdString();
  }
  // A cancelled dialog also ends up here with an empty text, and the selection stays as it is.
  if (text.empty()) return;
  const std::string key = AsciiUpper(text);
  const auto& list = CurrentPlaceFile().PlaceListText;
  // Takes the first row that sorts after the text, which relies on the list being in ascending
  // order. With Oslo, Paris and Rome, "par" stops at "PARIS", row 1. If no row sorts after it, as
  // with "zz", the last row is chosen. The search follows the name order, so with Country First it
  // matches countries.
  int found = static_cast<int>(list.size()) - 1;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (AsciiUpper(list[k]) > key) {
      found = static_cast<int>(k);
      break;
    }
  }
  SelectOnly(found);
}

// Gives one zone-history table to all the selected places. The current row supplies the table
// offered at first, and without a valid row nothing happens.
void PlaceDatabaseDialog::TableClicked() {
  CurrentPlaceFileState& s = CurrentPlaceFile();
  const int p = CurrentPosition();
  if (p < 0 || p >= static_cast<int>(s.PlaceListIndex.size()) || s.PlaceListIndex[static_cast<std::size_t>(p)] < 1)
    return;
  s.current_record = s.PlaceListIndex[static_cast<std::size_t>(p)];
  auto r = ReadPlaceRecord(s.Path(), s.current_record);
  if (!r) return;
  s.buffer = *r;
  // ZoneTableNumber() carries the number both ways: the dialog starts from it, and the choice is
  // read back from it afterwards.
  ZoneTableNumber() = s.buffer.PlaceZoneTable;
  const std::set<int> selected = SelectedPositions();
  const std::string caption =
      "TimeZone Table for " + (selected.size() == 1 ? TrimBlanks(s.buffer.Placename) : std::string("Selected Places"));
  if (PlaceDatabaseHooks().zone_tables) PlaceDatabaseHooks().zone_tables(caption);
  else ShowZoneTableDialog(caption);
  const std::int32_t chosen = ZoneTableNumber();
  // A negative number writes nothing. Zero is written, and leaves the places without a table,
  // since ShowZoneLock treats numbers below 1 that way.
  if (chosen >= 0 && !new_record_) {
    for (int k : selected) {
      const int rec = s.PlaceListIndex[static_cast<std::size_t>(k)];
      // Each record is read whole and written back with only its table number changed, so the
      // other fields keep what the file holds.
      if (auto place = ReadPlaceRecord(s.Path(), rec)) {
        place->PlaceZoneTable = static_cast<std::int16_t>(std::min(chosen, 32767));
        WritePlaceRecord(s.Path(), rec, *place);
      }
    }
  }
  if (!new_record_) {
    // Reads the current record again, so that the form shows the new table and locks or frees the
    // zone field.
    ListClicked();
  } else if (chosen >= 0) {
    // A new place has no stored record to change, so the choice goes into the zone field, from
    // which the save step reads it.
    SetText(TimezoneEntry, UsesTableText(chosen));
  }
}

void PlaceDatabaseDialog::ZoneClicked() {
  ZoneDialogCaller() = this;
  // Notes the zone before the dialog can replace it, so that FieldLeft can tell whether it
  // changed.
  FieldEntered(TimezoneEntry);
  const std::string zone = TrimBlanks(Text(TimezoneEntry));
  if (PlaceDatabaseHooks().time_zone) {
    // At most the first four characters; a shorter zone is taken whole.
    ZoneSearchText() = zone.substr(0, 4);
    PlaceDatabaseHooks().time_zone(this, zone);
  } else {
    OpenTimeZoneDialog(this, zone);
  }
  // Moving the focus from the zone field to this button skips the usual check, so it is made here,
  // after the dialog has closed.
  FieldLeft(TimezoneEntry);
}

void PlaceDatabaseDialog::DeleteClicked() {
  // A pending edit is settled first, since the list is reloaded at the end and unsaved text would
  // be lost.
  PlaceDbSaveRecord();
  const int answer = ShowMessage(TrimBlanks(Text(SelRecs)) +
                                     " records have been marked for deletion. Do you wish to confirm the deletion "
                                     "of each record individually?",
                                 kMbYesNoCancel | kMbIconQuestion, "Delete Places");
  if (answer == kIdCancel) return;
  const bool confirm_each = answer == kIdYes;
  // The callback is asked about a place at a time. If single confirmation was declined, it takes
  // each one. Otherwise Yes takes the place, No passes over it and Cancel stops the run.
  const bool rewritten = DeleteMarkedPlaces(SelectedPositions(), [&](int, const PlaceFileRecord& r) {
    if (!confirm_each) return PlaceDecision::kTake;
    const int each = ShowMessage("Delete the following place record?\r\n\r\n" + PlaceRecordLines(r),
                                 kMbYesNoCancel | kMbIconQuestion, "Confirm Deletion");
    if (each == kIdYes) return PlaceDecision::kTake;
    if (each == kIdNo) return PlaceDecision::kSkip;
    return PlaceDecision::kStop;
  });
  if (rewritten) PlaceDataModified() = true;
  // Deleting shifts rows and may shift record numbers, so the list is built afresh and ends on the
  // first row.
  LoadPlaceFile();
}

void PlaceDatabaseDialog::FileClicked() {
  std::string name;
  if (PlaceDatabaseHooks().choose_place_file) {
    name = PlaceDatabaseHooks().choose_place_file();
  } else {
    // Until the file-management window exists, a file dialog on the Places folder chooses.
    const QString folder = QString::fromStdString(PlacesFolder());
    QFileDialog dialog(this, QStringLiteral("Place Files"), folder, QStringLiteral("Place files (*.plc)"));
    dialog.setObjectName(QStringLiteral("PlaceFileChooser"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (RunAtlasModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      // Only the last extension is cut off, so "old.world.plc" gives the name "old.world".
      const QFileInfo chosen(dialog.selectedFiles().first());
      // Place files are looked up by name in the Places folder, so only one from there will do.
      if (QDir(chosen.absolutePath()) == QDir(folder)) name = chosen.completeBaseName().toStdString();
    }
  }
  name = TrimRight(name);
  // An empty name means the choice was cancelled or refused; the open file and the stored setting
  // then stay as they are.
  if (name.empty()) return;
  SetText(FileName, name);
  CurrentPlaceFile().file_name = name;
  // Stored so that the window opens this file when it is next built.
  WriteIniString("Halcyra", "PlaceFileName", name);
  LoadPlaceFile();
}

// Saves pending edits, then passes the record in the buffer to the caller. The preferences window
// only has a favourite remembered; other callers get their form filled if they are found, and the
// place is announced in any case.
void PlaceDatabaseDialog::SelectClicked() {
  PlaceDbSaveRecord();
  CurrentPlaceFileState& s = CurrentPlaceFile();
  if (s.record_count == 0 || s.current_record < 1) return;
  PlaceRecord place = PlaceRecordFromFile(s.buffer);
  // Starts from now, and the chart's own date and time replace it where they can be read. If only
  // the time can be read, the moment is today at the chart's time.
  DateTimeRecord moment = GetNowDateTime();
  moment.Second = 0;
  const std::string caller = TrimRight(PlaceCallerName());
  if (caller == "frmPrefs") {
    // A favourite place keeps the zone in force now; a record with a zone-history table holds none
    // of its own.
    if (place.PlaceZoneTable >= 1) WarnPlaceZoneUncertain(place, moment);
    if (PlaceDatabaseHooks().remember_favourite) PlaceDatabaseHooks().remember_favourite(place);
    else RememberPlace(place, 0, 2);
    CancelClicked();
    return;
  }
  QWidget* receiver = FindCallerWindow(caller);
  if (receiver) PlaceDbRecordToForm(receiver, s.buffer);
  if (receiver && (caller == "ChartEntry" || caller == "SubsidEntry" || caller == "DynamicEntry")) {
    std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, sec = 0;
    bool failed = false;
    ParseDate(ControlText(receiver, "ChartDate"), d, m, y, failed, cal, true, 1, 0);
    if (!failed) SetDate(y, m, d, moment);
    if (caller == "DynamicEntry") {
      // This caller's moment is always midnight; no time is read from its form.
      SetTime(0, 0, 0, moment);
    } else {
      failed = false;
      ParseTime(ControlText(receiver, "ChartTime"), h, mi, sec, failed, true);
      if (!failed) SetTime(h, mi, sec, moment);
    }
  }
  // Comes before the place is shown, stored and announced, so that all three use the place as this
  // call leaves it.
  WarnPlaceZoneUncertain(place, moment);
  if (receiver) {
    SetControlText(receiver, "TimezoneEntry", ZoneText(place.Zone));
    // The receiver is known only as a plain widget, so the method is looked up by name and passed
    // over if it is missing. The direct call finishes before this window closes.
    if (receiver->metaObject()->indexOfMethod("ShowLookupSuccess()") >= 0 &&
        (caller == "ChartEntry" || caller == "EventEntry" || caller == "SubsidEntry"))
      QMetaObject::invokeMethod(receiver, "ShowLookupSuccess", Qt::DirectConnection);
  }
  // Set before the signal goes out, so that its receivers can already read the place here.
  LastChosenPlace() = place;
  Q_EMIT PlaceChosen(place, QString::fromStdString(caller));
  CancelClicked();
}

// The window is kept between openings, and other code may have changed the current file meanwhile.
// The list is loaded again only when the names differ, trailing blanks aside.
void PlaceDatabaseDialog::showEvent(QShowEvent* event) {
  list_clicks_handled_ = true;
  if (TrimRight(Text(FileName)) != TrimRight(CurrentPlaceFile().file_name)) {
    SetText(FileName, CurrentPlaceFile().file_name);
    LoadPlaceFile();
  }
  QDialog::showEvent(event);
}

// A double-click on the window itself reads the stored record back into the form and drops the
// edits without asking.
void PlaceDatabaseDialog::mouseDoubleClickEvent(QMouseEvent* event) {
  CurrentPlaceFileState& s = CurrentPlaceFile();
  if (s.current_record >= 1) {
    if (auto r = ReadPlaceRecord(s.Path(), s.current_record)) {
      s.buffer = *r;
      PlaceDbRecordToForm(this, s.buffer);
      ShowZoneLock();
    }
  }
  changed_ = false;
  QDialog::mouseDoubleClickEvent(event);
}

// Builds the window at first use and returns the same one until it is released. The list loader
// calls this function rather than holding a pointer, so it remains usable after a release and then
// builds a new window.
PlaceDatabaseDialog& PlaceDatabaseWindow() {
  if (!Instance()) {
    // Instance() is still empty while the constructor runs, so nothing called from there may ask
    // for this window, or a second one would be started.
    Instance() = std::make_unique<PlaceDatabaseDialog>();
    ReleaseWithRun([] {
      // The place search's list selector points into the window.
      SetPlaceListSelector(nullptr);
      Instance().reset();
    });
    // A widget must not outlive the QApplication, which a static pointer would otherwise allow.
    // Resetting an empty pointer does nothing, so both release steps may run.
    ReleaseWithApplication([] { Instance().reset(); });
    // The place search loads the list through the window when it needs it.
    SetPlaceListLoader([] { PlaceDatabaseWindow().LoadPlaceFile(); });
  }
  return *Instance();
}

// The loader and the selector lead back to the window, so they are cleared before it is destroyed.
// A later call to PlaceDatabaseWindow sets both again.
void ResetPlaceDatabaseWindow() {
  SetPlaceListLoader(nullptr);
  SetPlaceListSelector(nullptr);
  Instance().reset();
  PlaceDatabaseHooks() = PlaceDbHooks();
}

void OpenPlaceDatabase(const std::string& caller_name) {
  // Set before the window runs, since SelectClicked uses it to find the receiver. Apart from
  // "frmPrefs", it has to be the object name of the calling window.
  PlaceCallerName() = caller_name;
  PlaceDatabaseDialog& dialog = PlaceDatabaseWindow();
  RunAtlasModal(dialog);
}

}  // namespace hy
