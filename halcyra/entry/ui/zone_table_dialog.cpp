#include "halcyra/entry/ui/zone_table_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

#include "halcyra/entry/place_file.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/entered_date.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/window_services.h"
#include "platform/cp1252.h"
#include "platform/ui/entry_keys.h"

namespace hy {
namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

ZoneTableHooks& ZoneTableDialogHooks() {
  static ZoneTableHooks hooks;
  return hooks;
}

// ---- Time Zone Tables ----

ZoneTableDialog::ZoneTableDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ZoneTable");
  setWindowTitle("Time Zone Tables");
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setSortingEnabled(true);
  btnSelect = Button(this, "btnSelect", "&Select");
  btnEdit = Button(this, "btnEdit", "&Edit...");
  btnDelete = Button(this, "btnDelete", "&Delete...");
  btnNew = Button(this, "btnNew", "&Add New");
  btnQuit = Button(this, "btnQuit", "&Quit");
  auto* side = new QVBoxLayout;
  for (QPushButton* b : {btnSelect, btnEdit, btnDelete, btnNew, btnQuit}) side->addWidget(b);
  side->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(List1, 1);
  layout->addLayout(side);
  // The window's raised border and a sunken bevel around the list.
  layout->setContentsMargins(8, 8, 8, 8);
  KeepControlBevels(this, {List1}, true);
  resize(480, 320);
  connect(btnSelect, &QPushButton::clicked, this, &ZoneTableDialog::SelectClicked);
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { SelectClicked(); });
  connect(btnEdit, &QPushButton::clicked, this, &ZoneTableDialog::EditClicked);
  connect(btnNew, &QPushButton::clicked, this, &ZoneTableDialog::NewClicked);
  connect(btnDelete, &QPushButton::clicked, this, &ZoneTableDialog::DeleteClicked);
  connect(btnQuit, &QPushButton::clicked, this, &QDialog::reject);
  FillList(ZoneTableNumber());
  ZoneTableNumber() = -1;
}

void ZoneTableDialog::FillList(std::int32_t select_number) {
  List1->clear();
  auto* none = new QListWidgetItem("! No Table !");
  none->setData(Qt::UserRole, 0);
  List1->addItem(none);
  std::vector<std::pair<std::string, std::int32_t>> lines;
  ZoneTableListLines(lines);
  for (const auto& [text, number] : lines) {
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    item->setData(Qt::UserRole, number);
    List1->addItem(item);
  }
  if (select_number >= 1) SelectLine(select_number);
}

bool ZoneTableDialog::SelectLine(std::int32_t number) {
  for (int i = 0; i < List1->count(); ++i) {
    if (List1->item(i)->data(Qt::UserRole).toInt() == number) {
      List1->setCurrentRow(i);
      return true;
    }
  }
  return false;
}

std::int32_t ZoneTableDialog::SelectedNumber() const {
  const QListWidgetItem* item = List1->currentItem();
  return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

void ZoneTableDialog::SelectClicked() {
  const std::int32_t n = SelectedNumber();
  if (n < 0) return;
  ZoneTableNumber() = n;
  accept();
}

void ZoneTableDialog::EditClicked() {
  const std::int32_t n = SelectedNumber();
  if (n < 1) return;
  ZoneTableNumber() = n;
  if (ZoneTableDialogHooks().edit_table) {
    ZoneTableDialogHooks().edit_table();
  } else {
    ZoneEditDialog editor(this);
    RunAtlasModal(editor);
  }
  FillList(n);
  ZoneTableNumber() = -1;
}

void ZoneTableDialog::NewClicked() {
  ZoneTableNumber() = 0;
  if (ZoneTableDialogHooks().edit_table) {
    ZoneTableDialogHooks().edit_table();
  } else {
    ZoneEditDialog editor(this);
    RunAtlasModal(editor);
  }
  FillList(0);
  ZoneTableNumber() = -1;
}

void ZoneTableDialog::DeleteClicked() {
  const std::int32_t n = SelectedNumber();
  if (n < 1) return;
  if (ShowMessage("Are you sure that you wish to delete this entire table?", kMbOkCancel | kMbIconExclamation,
                  "Confirm Deletion") == kIdCancel)
    return;
  ZoneTableHeader header{n, 0, 0, ""};
  bool failed = true;
  SaveZoneTable(header, {}, failed);
  if (!failed) delete List1->takeItem(List1->currentRow());
}

void ZoneTableDialog::DumpTables() {
  if (ShowMessage("Dump entire set of zone tables to ascii file?", kMbOkCancel | kMbIconQuestion, "Dump Tables?") ==
      kIdCancel)
    return;
  ExportZoneTablesText();
}

void ZoneTableDialog::mouseDoubleClickEvent(QMouseEvent* event) {
  DumpTables();
  QDialog::mouseDoubleClickEvent(event);
}

void ShowZoneTableDialog(const std::string& caption) {
  ZoneTableDialog dialog;
  dialog.setWindowTitle(QString::fromStdString(caption));
  RunAtlasModal(dialog);
}

// ---- Edit Time Zone Table ----

ZoneEditDialog::ZoneEditDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ZoneEdit");
  setWindowTitle("Edit Time Zone Table");
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  txtDesc = edit("txtDesc");
  txtDesc->setMaxLength(static_cast<int>(kZoneDescriptionLength));
  cmbTables = new QComboBox(this);
  cmbTables->setObjectName("cmbTables");
  chkVerify = new QCheckBox("&Show verification message for dates beyond table", this);
  chkVerify->setObjectName("chkVerify");
  List1 = new QTreeWidget(this);
  List1->setObjectName("List1");
  List1->setRootIsDecorated(false);
  List1->setUniformRowHeights(true);
  List1->setAllColumnsShowFocus(true);
  List1->setHeaderLabels({"Start Date", "Start Time", "Zone", "Offset"});
  List1->header()->setSectionsMovable(false);
  List1->header()->setSectionResizeMode(QHeaderView::Interactive);
  List1->header()->setStretchLastSection(true);
  txtDate = edit("txtDate");
  txtTime = edit("txtTime");
  TimezoneEntry = edit("TimezoneEntry");
  btnZone = Button(this, "btnZone", "...");
  btnAdd = Button(this, "btnAdd", "&Add Entry");
  btnDelete = Button(this, "btnDelete", "&Delete Entry");
  btnSort = Button(this, "btnSort", "&Sort Table");
  btnSave = Button(this, "btnSave", "&Save");
  btnCancel = Button(this, "btnCancel", "&Cancel");

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Table Name", this), 0, 0);
  grid->addWidget(txtDesc, 0, 1);
  grid->addWidget(new QLabel("Next Table", this), 1, 0);
  grid->addWidget(cmbTables, 1, 1);
  grid->addWidget(chkVerify, 2, 0, 1, 2);
  auto* entry_group = new QGroupBox("Table Entry", this);
  entry_group->setObjectName("TableEntry");
  KeepEditFormFrame(entry_group, 2);
  auto* entry = new QGridLayout(entry_group);
  entry->addWidget(new QLabel("Start Date", this), 0, 0);
  entry->addWidget(new QLabel("Start Time", this), 0, 1);
  entry->addWidget(new QLabel("Time Zone", this), 0, 2);
  entry->addWidget(txtDate, 1, 0);
  entry->addWidget(txtTime, 1, 1);
  entry->addWidget(TimezoneEntry, 1, 2);
  entry->addWidget(btnZone, 1, 3);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {btnAdd, btnDelete, btnSort, btnSave, btnCancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(List1, 1);
  layout->addWidget(entry_group);
  layout->addLayout(buttons);
  resize(560, 420);

  for (QLineEdit* e : {txtDate, txtTime, TimezoneEntry}) {
    e->installEventFilter(this);
    // Left by Tab, a click or a button's access key alike: a failed store keeps the focus in the
    // field, and the click or key that was leaving it goes no further. The zone button looks the
    // zone typed up, and takes it as a leave when it closes.
    FieldLeave::Watch(e, [this, e](QWidget* to) {
      // A click on the zone button leaves the field through that button's own step; Tab onto it is
      // an ordinary leave.
      if (e == TimezoneEntry && to == btnZone && !zone_left_by_keys_) return;
      if (!FieldLeft(e)) FieldLeave::TakeFocusBack(e, to);
    });
  }
  // Seen before the leave step, so that the step knows how the zone field was left.
  TimezoneEntry->installEventFilter(this);
  FieldLeave::SkipCheckTowards(btnCancel);
  connect(List1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    const int row = current ? List1->indexOfTopLevelItem(current) : -1;
    if (!selecting_ && row >= 0) SelectEntry(row);
  });
  connect(txtDesc, &QLineEdit::textChanged, this, [this](const QString& t) {
    header_.description = Utf8Left(TrimBlanks(t.toStdString()), kZoneDescriptionLength);
  });
  connect(chkVerify, &QCheckBox::clicked, this, &ZoneEditDialog::VerifyToggled);
  connect(cmbTables, qOverload<int>(&QComboBox::activated), this, &ZoneEditDialog::NextTableChosen);
  connect(btnZone, &QPushButton::clicked, this, &ZoneEditDialog::ZoneButtonClicked);
  connect(btnAdd, &QPushButton::clicked, this, &ZoneEditDialog::AddEntry);
  connect(btnDelete, &QPushButton::clicked, this, &ZoneEditDialog::DeleteEntry);
  connect(btnSort, &QPushButton::clicked, this, [this] { SortZoneEntries(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClicked(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Loading.
  ReadZoneNames(ZoneNamesPath(), names_);
  if (ZoneTableNumber() < 1) {
    header_ = {0, -1, 0,
               "New Table " + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString()};
    header_.description = Utf8Left(header_.description, kZoneDescriptionLength);
  } else {
    ZoneTable table;
    const std::int32_t position = FindZoneTableIndex(ZoneIndexPath(), ZoneTableNumber());
    if (position > 0 && ReadZoneTable(ZoneBinPath(), position, table)) {
      header_ = table.header;
      entries_ = table.entries;
    } else {
      header_ = {0, -1, 0, "New Table"};
    }
  }
  cmbTables->addItem(" None", 0);
  std::vector<std::pair<std::string, std::int32_t>> lines;
  ZoneTableListLines(lines);
  for (const auto& [text, number] : lines) cmbTables->addItem(QString::fromStdString(text), number);
  const std::string description = header_.description;
  txtDesc->setText(QString::fromStdString(TrimBlanks(description)));
  loaded_description_ = TrimBlanks(description);
  chkVerify->setChecked(header_.next == -1);
  const int row = header_.next >= 1 ? cmbTables->findData(header_.next) : 0;
  cmbTables->setCurrentIndex(row < 0 ? 0 : row);
  cmbTables->setEnabled(header_.next != -1);
  RebuildList();
}

std::vector<std::string> ZoneEditDialog::FormatZoneEntry(const ZoneChangeRecord& e) const {
  std::vector<std::string> out(4);
  out[0] = FormatDate(e.Day(), e.Month(), e.year, 0, true);
  out[1] = FormatTime(e.Hour(), e.Minute(), 0, false, false, false);
  if (e.zone_code < 1) {
    out[2] = StripAngleGlyphs(FormatLongitude((e.zone_code + kMeridianCodeBase) / 60.0));
  } else {
    for (const auto& n : names_) {
      if (n.zone_code == e.zone_code) {
        std::string abbrev = n.abbreviation;
        abbrev.resize(5, ' ');
        out[2] = abbrev;
        out[3] = FormatZoneOffset(static_cast<float>(n.units / 900.0));
        break;
      }
    }
  }
  return out;
}

void ZoneEditDialog::SetRow(QTreeWidgetItem* item, const ZoneChangeRecord& e) const {
  const auto t = FormatZoneEntry(e);
  for (int c = 0; c < 4; ++c) item->setText(c, QString::fromStdString(t[static_cast<std::size_t>(c)]));
}

void ZoneEditDialog::SetCurrentRow(int row) {
  if (QTreeWidgetItem* item = List1->topLevelItem(row)) List1->setCurrentItem(item);
}

void ZoneEditDialog::RebuildList() {
  selecting_ = true;
  List1->clear();
  for (int i = 0; i < header_.count; ++i) SetRow(new QTreeWidgetItem(List1), entries_[static_cast<std::size_t>(i)]);
  for (int c = 0; c < 3; ++c) {
    List1->resizeColumnToContents(c);
    List1->setColumnWidth(c, List1->columnWidth(c) + 16);
  }
  selecting_ = false;
  current_ = -1;
  if (header_.count > 0) {
    SetCurrentRow(header_.count - 1);
    if (current_ != header_.count - 1) SelectEntry(header_.count - 1);
  }
}

bool ZoneEditDialog::ReadZoneEntryFields(ZoneChangeRecord& out) {
  std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, s = 0;
  bool failed = false;
  ParseDate(txtDate->text().toStdString(), d, m, y, failed, cal, true, default_month_, default_year_);
  if (failed) return false;
  ParseTime(txtTime->text().toStdString(), h, mi, s, failed, true);
  if (failed) return false;
  const std::string zone = TrimBlanks(TimezoneEntry->text().toStdString());
  std::int32_t code = 0;
  if (!zone.empty() && std::isdigit(static_cast<unsigned char>(zone[0]))) {
    double degrees = 0;
    ParseLongitude(zone, degrees, failed);
    if (failed) return false;
    code = static_cast<std::int32_t>(std::nearbyint(degrees * 60.0)) - kMeridianCodeBase;
  } else {
    const auto it = std::find_if(names_.begin(), names_.end(),
                                 [&](const ZoneNameRecord& n) { return AsciiUpper(TrimBlanks(n.abbreviation)) == AsciiUpper(zone); });
    if (zone.empty() || it == names_.end()) {
      ShowMessage("This time zone entry is not in the list of recognised time zones.\r\n\r\nPlease try again.",
                  kMbIconStop, "Not Found");
      return false;
    }
    code = it->zone_code;
  }
  out.year = y;
  out.month_day = static_cast<std::int16_t>(m * 100 + d);
  out.hour_minute = static_cast<std::int16_t>(h * 100 + mi);
  out.zone_code = code;
  return true;
}

bool ZoneEditDialog::StoreCurrentZoneEntry() {
  if (current_ < 0 || current_ >= header_.count) return true;
  ZoneChangeRecord e;
  if (!ReadZoneEntryFields(e)) return false;
  entries_[static_cast<std::size_t>(current_)] = e;
  if (QTreeWidgetItem* item = List1->topLevelItem(current_)) SetRow(item, e);
  // A typed meridian is wider than the zone names the columns were sized for.
  for (int c = 0; c < 3; ++c) {
    const int kept = List1->columnWidth(c);
    List1->resizeColumnToContents(c);
    List1->setColumnWidth(c, std::max(kept, List1->columnWidth(c) + 16));
  }
  return true;
}

void ZoneEditDialog::SelectEntry(int index) {
  if (index < 0 || index >= header_.count) return;
  if (current_ >= 0 && current_ != index && !StoreCurrentZoneEntry()) {
    selecting_ = true;
    SetCurrentRow(current_);
    selecting_ = false;
    const auto t = FormatZoneEntry(entries_[static_cast<std::size_t>(current_)]);
    txtDate->setText(QString::fromStdString(t[0]));
    txtTime->setText(QString::fromStdString(t[1]));
    TimezoneEntry->setText(QString::fromStdString(TrimBlanks(t[2])));
    return;
  }
  const auto t = FormatZoneEntry(entries_[static_cast<std::size_t>(index)]);
  txtDate->setText(QString::fromStdString(t[0]));
  txtTime->setText(QString::fromStdString(t[1]));
  TimezoneEntry->setText(QString::fromStdString(TrimBlanks(t[2])));
  current_ = index;
  if (isVisible()) txtDate->setFocus();
}

bool ZoneEditDialog::FieldLeft(QLineEdit* field) {
  if (current_ < 0) return true;
  if (!StoreCurrentZoneEntry()) {
    const int keep = current_;
    current_ = -1;
    SelectEntry(keep);
    return false;
  }
  const auto t = FormatZoneEntry(entries_[static_cast<std::size_t>(current_)]);
  if (field == txtDate) txtDate->setText(QString::fromStdString(t[0]));
  if (field == txtTime) txtTime->setText(QString::fromStdString(t[1]));
  if (field == TimezoneEntry) TimezoneEntry->setText(QString::fromStdString(TrimBlanks(t[2])));
  return true;
}

bool ZoneEditDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (field == TimezoneEntry && event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    zone_left_by_keys_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
  }
  if (field && event->type() == QEvent::FocusIn) {
    SelectAllText(field);
    if (field == txtDate) {
      std::int16_t m = 1, y = 0;
      if (ParseEnteredDate(txtDate->text().toStdString(), m, y, default_month_, default_year_)) {
        default_month_ = m;
        default_year_ = y;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ZoneEditDialog::AddEntry() {
  if (!StoreCurrentZoneEntry()) return;
  ZoneChangeRecord e;
  if (header_.count >= 2) {
    // The same kind of change one year on, by its weekday rule (DST tables alternate).
    const ZoneChangeRecord& from = entries_[static_cast<std::size_t>(header_.count - 2)];
    const int d = from.Day(), m = from.Month(), y = from.year;
    const int w = DayOfWeek(y, m, d);
    const int n = WeekOfMonth(d, DaysInMonth(y, m));
    e = from;
    e.year = static_cast<std::int16_t>(y + 1);
    e.month_day = static_cast<std::int16_t>(m * 100 + NthWeekdayOfMonth(y + 1, m, w, n));
  } else {
    e = {1, 1900, 315, 200};
  }
  if (static_cast<std::size_t>(header_.count) < entries_.size()) entries_[static_cast<std::size_t>(header_.count)] = e;
  else entries_.push_back(e);
  ++header_.count;
  selecting_ = true;
  SetRow(new QTreeWidgetItem(List1), e);
  SetCurrentRow(header_.count - 1);
  selecting_ = false;
  SelectEntry(header_.count - 1);
}

void ZoneEditDialog::DeleteEntry() {
  if (header_.count == 0 || current_ < 0) return;
  const int at = current_;
  entries_.erase(entries_.begin() + at);
  --header_.count;
  selecting_ = true;
  delete List1->takeTopLevelItem(at);
  selecting_ = false;
  current_ = -1;
  if (header_.count == 0) {
    txtDate->clear();
    txtTime->clear();
    TimezoneEntry->clear();
    return;
  }
  const int row = std::min(at, header_.count - 1);
  selecting_ = true;
  SetCurrentRow(row);
  selecting_ = false;
  SelectEntry(row);
}

bool ZoneEditDialog::SortZoneEntries() {
  if (header_.count == 0) return false;
  if (!StoreCurrentZoneEntry()) return false;
  auto key = [](const ZoneChangeRecord& e) { return static_cast<long>(e.year) * 10000 + e.month_day; };
  std::vector<ZoneChangeRecord> list(entries_.begin(), entries_.begin() + header_.count);
  if (std::is_sorted(list.begin(), list.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); }))
    return false;
  std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  std::copy(list.begin(), list.end(), entries_.begin());
  RebuildList();
  return true;
}

void ZoneEditDialog::VerifyToggled(bool ticked) {
  if (ticked) {
    header_.next = -1;
    cmbTables->setCurrentIndex(0);
    cmbTables->setEnabled(false);
  } else {
    header_.next = 0;
    cmbTables->setEnabled(true);
  }
}

void ZoneEditDialog::NextTableChosen(int row) {
  const int number = cmbTables->itemData(row).toInt();
  header_.next = number >= 1 ? number : (chkVerify->isChecked() ? -1 : 0);
}

void ZoneEditDialog::ZoneButtonClicked() {
  ZoneDialogCaller() = this;
  const std::string zone = TrimBlanks(TimezoneEntry->text().toStdString());
  ZoneSearchText() = zone.substr(0, 4);
  if (ZoneTableDialogHooks().time_zone) ZoneTableDialogHooks().time_zone(this);
  else OpenTimeZoneDialog(this, zone);
  std::string chosen = ZoneSearchText();
  if (const auto blank = chosen.find(' '); blank != std::string::npos) chosen.resize(blank);
  TimezoneEntry->setText(QString::fromStdString(chosen));
  if (!FieldLeft(TimezoneEntry)) TimezoneEntry->setFocus();
}

bool ZoneEditDialog::SaveClicked() {
  SortZoneEntries();
  if (!StoreCurrentZoneEntry()) return false;
  if (TrimBlanks(header_.description) != loaded_description_) {
    const int answer = ShowMessage(
        "The table description has been changed. Do you wish to save this as a new table, or just to update its "
        "desription?\r\n\r\nClick YES to create a new table, or NO just to update the description.",
        kMbYesNo | kMbIconQuestion, "Create New Table?");
    if (answer == kIdYes) header_.number = 0;
  }
  bool failed = true;
  SaveZoneTable(header_, entries_, failed);
  if (failed) return false;
  accept();
  return true;
}

}  // namespace hy
