#include "halcyra/entry/ui/time_zone_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "halcyra/entry/named_zone.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/window_lifetime.h"

namespace hy {
namespace {

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string Trim(std::string s) {
  s = TrimRight(std::move(s));
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

std::unique_ptr<TimeZoneDialog>& Instance() {
  static std::unique_ptr<TimeZoneDialog> window;
  return window;
}

bool CallerIsMainWindow() {
  return ZoneDialogCaller() && ZoneDialogCaller()->objectName() == "MainMenu";
}

}  // namespace

QPointer<QWidget>& ZoneDialogCaller() {
  static QPointer<QWidget> caller;
  return caller;
}

std::string& ZoneSearchText() {
  static std::string text;
  return text;
}

// A missing key is on, as the start-up reads it: a fresh installation's default place follows the
// atlas, and the first OK of this window must not turn that off unasked.
bool ReadAutoTimezone() { return ReadIniNumber("Halcyra", "AutoTimezone", -1.0) != 0.0; }

TimeZoneDialog::TimeZoneDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("TimeZones");
  setWindowTitle("Time Zone Selection");
  TimeZoneList = new QTreeWidget(this);
  TimeZoneList->setObjectName("TimeZoneList");
  TimeZoneList->setRootIsDecorated(false);
  TimeZoneList->setUniformRowHeights(true);
  TimeZoneList->setAllColumnsShowFocus(true);
  TimeZoneList->header()->setSectionsMovable(false);
  TimeZoneList->header()->setSectionResizeMode(QHeaderView::Interactive);
  TimeZoneList->header()->setStretchLastSection(true);
  OKButton = new QPushButton("&Select", this);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  CancelButton = new QPushButton("&Cancel", this);
  CancelButton->setObjectName("CancelButton");
  Frame3D1 = new QGroupBox("Sort Order", this);
  Frame3D1->setObjectName("Frame3D1");
  auto* frame_layout = new QVBoxLayout(Frame3D1);
  const char* captions[3] = {"&Full Name", "&Zone Time", "&Mnemonic"};
  for (int i = 0; i < 3; ++i) {
    OptionFull[i] = new QRadioButton(captions[i], Frame3D1);
    OptionFull[i]->setObjectName(QString("OptionFull_%1").arg(i));
    frame_layout->addWidget(OptionFull[i]);
    connect(OptionFull[i], &QRadioButton::clicked, this, [this, i] { FillList(i); });
  }
  chkTZLookup = new QCheckBox("Always use this time zone", this);
  chkTZLookup->setObjectName("chkTZLookup");

  auto* side = new QVBoxLayout;
  side->addWidget(OKButton);
  side->addWidget(CancelButton);
  side->addWidget(Frame3D1);
  side->addWidget(chkTZLookup);
  side->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(TimeZoneList, 1);
  layout->addLayout(side);
  resize(560, 360);

  connect(OKButton, &QPushButton::clicked, this, &TimeZoneDialog::Select);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(TimeZoneList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const int k = item->data(0, Qt::UserRole).toInt();
    const auto& zones = NamedZoneDetails().zones;
    if (k >= 1 && k <= static_cast<int>(zones.size())) ZoneSearchText() = Trim(zones[static_cast<std::size_t>(k) - 1].mnemonic);
  });
  connect(TimeZoneList, &QTreeWidget::itemDoubleClicked, this, [this] { Select(); });
  connect(TimeZoneList, &QTreeWidget::itemActivated, this, [this] { Select(); });

  OptionFull[0]->setChecked(true);
  FillList(0);
}

void TimeZoneDialog::FillList(int order) {
  order_ = order;
  if (OptionFull[order] && !OptionFull[order]->isChecked()) OptionFull[order]->setChecked(true);
  TimeZoneList->clear();
  switch (order) {
    case 1: TimeZoneList->setHeaderLabels({"Zone Time", "Mnemonic", "Full Name"}); break;
    case 2: TimeZoneList->setHeaderLabels({"Mnemonic", "Zone Time", "Full Name"}); break;
    default: TimeZoneList->setHeaderLabels({"Full Name", "Mnemonic", "Zone Time"}); break;
  }
  struct Row {
    QStringList columns;
    int zone = 0;
  };
  std::vector<Row> rows;
  const auto& zones = NamedZoneDetails().zones;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const NamedZoneEntry& z = zones[i];
    const QString mnemonic = QString::fromStdString(z.mnemonic);
    const QString zone_time = QString::fromStdString(z.zone_time);
    const QString full_name = QString::fromStdString(z.full_name);
    Row row;
    switch (order) {
      case 1: row.columns = {zone_time, mnemonic, full_name}; break;
      case 2: row.columns = {mnemonic, zone_time, full_name}; break;
      default: row.columns = {full_name, mnemonic, zone_time}; break;
    }
    row.zone = static_cast<int>(i) + 1;
    rows.push_back(std::move(row));
  }
  // Sorted as the lines of a sorted list: by their text, the first column first. Zone times too sort
  // as text, so "-14:00" comes before "-1:00" and "+10:00" before "+1:00".
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return QString::compare(a.columns.join('\t'), b.columns.join('\t'), Qt::CaseInsensitive) < 0;
  });
  for (const Row& row : rows) {
    auto* item = new QTreeWidgetItem(TimeZoneList, row.columns);
    item->setData(0, Qt::UserRole, row.zone);
  }
  int needed = 0;
  for (int c = 0; c < 2; ++c) {
    TimeZoneList->resizeColumnToContents(c);
    TimeZoneList->setColumnWidth(c, TimeZoneList->columnWidth(c) + 16);
    needed += TimeZoneList->columnWidth(c);
  }
  // The list is as wide as its columns (the last one included), so that no name is cut and no
  // sideways scrolling is needed, however wide the buttons beside it are (the main window's call
  // adds a check box there); a screen too small for it still gets a window it can hold.
  int last = TimeZoneList->header()->fontMetrics().horizontalAdvance(TimeZoneList->headerItem()->text(2));
  for (int row = 0; row < TimeZoneList->topLevelItemCount(); ++row) {
    last = std::max(last, TimeZoneList->fontMetrics().horizontalAdvance(TimeZoneList->topLevelItem(row)->text(2)));
  }
  // The stretched last column is never narrower than the header's default section.
  needed += std::max(last + 24, TimeZoneList->header()->defaultSectionSize()) + 2 * TimeZoneList->frameWidth() +
            TimeZoneList->verticalScrollBar()->sizeHint().width() + 4;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) needed = std::min(needed, screen->availableGeometry().width() * 3 / 4);
  TimeZoneList->setMinimumWidth(needed);
  SelectListedZone();
}

void TimeZoneDialog::SelectListedZone() {
  std::string text = Trim(ZoneSearchText());
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const auto blank = text.find(' '); blank != std::string::npos) text.resize(blank);
  ZoneSearchText() = text;
  if (const int k = MatchNamedZone(text); k > 0) matched_zone_ = k;
  if (matched_zone_ < 1) return;
  for (int row = 0; row < TimeZoneList->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = TimeZoneList->topLevelItem(row);
    if (item->data(0, Qt::UserRole).toInt() == matched_zone_) {
      TimeZoneList->setCurrentItem(item);
      // The selection sits ninth from the top when the list can scroll that far.
      TimeZoneList->scrollToItem(TimeZoneList->topLevelItem(std::max(0, row - 9)), QAbstractItemView::PositionAtTop);
      return;
    }
  }
}

std::string TimeZoneDialog::ResultText() const {
  const QTreeWidgetItem* item = TimeZoneList->currentItem();
  if (!item || !item->isSelected()) return {};
  std::string mnemonic, zone_time;
  switch (order_) {
    case 1: zone_time = item->text(0).toStdString(); mnemonic = item->text(1).toStdString(); break;
    case 2: mnemonic = item->text(0).toStdString(); zone_time = item->text(1).toStdString(); break;
    default: mnemonic = item->text(1).toStdString(); zone_time = item->text(2).toStdString(); break;
  }
  return TrimRight(mnemonic) + " " + TrimRight(zone_time);
}

void TimeZoneDialog::Select() {
  const std::string result = ResultText();
  if (!result.empty()) {
    if (CallerIsMainWindow()) {
      const int k = TimeZoneList->currentItem()->data(0, Qt::UserRole).toInt();
      const NamedZoneEntry& z = NamedZoneDetails().zones[static_cast<std::size_t>(k) - 1];
      if (auto hours = ParseZoneTimeText(z.zone_time)) {
        DefaultPlaceZone().ZoneHours = static_cast<float>(*hours);
        DefaultPlaceZone().ZoneAbbrev = Trim(z.mnemonic);
      }
    } else if (ZoneDialogCaller()) {
      if (auto* field = ZoneDialogCaller()->findChild<QLineEdit*>("TimezoneEntry"))
        field->setText(QString::fromStdString(result));
    }
  }
  // Ticked means "always use": the stored flag is its opposite.
  WriteIniNumber("Halcyra", "AutoTimezone", chkTZLookup->isChecked() ? 0 : -1);
  accept();
}

void TimeZoneDialog::showEvent(QShowEvent* event) {
  SelectListedZone();
  chkTZLookup->setVisible(CallerIsMainWindow());
  chkTZLookup->setChecked(!ReadAutoTimezone());
  QDialog::showEvent(event);
}

TimeZoneDialog& TimeZonesWindow() {
  if (!Instance()) {
    Instance() = std::make_unique<TimeZoneDialog>();
    ReleaseWithRun(ResetTimeZonesWindow);
    ReleaseWithApplication([] { Instance().reset(); });
  }
  return *Instance();
}

void ResetTimeZonesWindow() {
  Instance().reset();
  ZoneDialogCaller() = nullptr;
  ZoneSearchText().clear();
}

void OpenTimeZoneDialog(QWidget* caller, const std::string& zone_text, bool show_modal) {
  ZoneDialogCaller() = caller;
  ZoneSearchText() = Trim(Trim(zone_text).substr(0, 4));
  TimeZoneDialog& dialog = TimeZonesWindow();
  if (show_modal) {
    RunAtlasModal(dialog);
  } else {
    dialog.SelectListedZone();
    dialog.chkTZLookup->setVisible(CallerIsMainWindow());
    dialog.chkTZLookup->setChecked(!ReadAutoTimezone());
  }
}

}  // namespace hy
