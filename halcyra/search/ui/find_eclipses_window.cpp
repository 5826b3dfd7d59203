#include "halcyra/search/ui/find_eclipses_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/search/eclipse_files.h"
#include "halcyra/search/eclipse_services.h"

namespace hy {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// List columns: eclipse column type c is list column c - 1.
const char* const kColumnHeadings[] = {"Solar/Lunar", "Eclipse Type", "Date", "Time (UT)", "Position",
                                       "Saros (vbB)", "Saros (J/B)", "Gamma", "Magnitude", "Penum Mag",
                                       "Duration", "Semi Total", "Semi Partial"};
constexpr int kColumns = 13;

// The sort keys with their column types.
const struct {
  const char* text;
  int column;
} kSortKeys[] = {{"Date/Time", 3}, {"Solar/Lunar", 1}, {"Eclipse Type", 2}, {"Position", 5}, {"Saros (vbB)", 6},
                 {"Saros (J/B)", 7}, {"Gamma", 8},      {"Magnitude", 9},    {"Penum Mag", 10}, {"Duration", 11}};

QListWidget* KindList(const std::vector<int>& ids) {
  auto* list = new QListWidget;
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  for (int id : ids) list->addItem(Q(GetResString(1300, id)));
  // Every kind visible without scrolling.
  const int row = std::max(list->sizeHintForRow(0), list->fontMetrics().lineSpacing() + 4);
  list->setFixedHeight(row * static_cast<int>(ids.size()) + 2 * list->frameWidth() + 2);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return list;
}

DateTimeRecord DateOf(std::int16_t day, std::int16_t month, std::int16_t year) {
  DateTimeRecord r;
  r.Year = year;
  r.Month = static_cast<std::uint8_t>(month);
  r.Day = static_cast<std::uint8_t>(day);
  return r;
}

}  // namespace

FindEclipsesWindow& EclFind() {
  static FindEclipsesWindow* window = new FindEclipsesWindow;
  return *window;
}

void ShowFindEclipses(QWidget*) { EclFind().Open(); }

FindEclipsesWindow::FindEclipsesWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("EclFind");
  setWindowTitle("Find Eclipses");

  // Criteria, left.
  auto* range = new QGroupBox("Search Date Range");
  range->setObjectName("Frame2");
  auto* range_layout = new QGridLayout(range);
  const int year = QDate::currentDate().year();
  date_from_ = new QLineEdit(Q(FormatDate(1, 1, year - 10, 0, false)));
  date_from_->setObjectName("txtDate0");
  date_to_ = new QLineEdit(Q(FormatDate(31, 12, year + 10, 0, false)));
  date_to_->setObjectName("txtDate1");
  range_layout->addWidget(new QLabel("From"), 0, 0);
  range_layout->addWidget(date_from_, 0, 1);
  range_layout->addWidget(new QLabel("To"), 1, 0);
  range_layout->addWidget(date_to_, 1, 1);
  for (QLineEdit* box : {date_from_, date_to_}) {
    connect(box, &QLineEdit::editingFinished, this, [box] {
      std::int16_t d = 0, m = 0, y = 0, calendar = 0;
      bool failed = false;
      ParseDate(box->text().toStdString(), d, m, y, failed, calendar, false, 1, 0);
      if (!failed) box->setText(Q(FormatDate(d, m, y, calendar, false)));
    });
  }

  auto* types = new QGroupBox("Eclipse Types");
  types->setObjectName("Frame1");
  auto* types_layout = new QVBoxLayout(types);
  all_solar_ = new QCheckBox("All &Solar Eclipses");
  all_solar_->setObjectName("chkAllSolar");
  solar_options_ = KindList({2, 3, 4, 5});
  solar_options_->setObjectName("lstSolOptions");
  all_lunar_ = new QCheckBox("All &Lunar Eclipses");
  all_lunar_->setObjectName("chkAllLunar");
  lunar_options_ = KindList({7, 8, 9});
  lunar_options_->setObjectName("lstLunOptions");
  all_saros_ = new QCheckBox("All S&aros Numbers");
  all_saros_->setObjectName("chkAllSaros");
  saros_label_ = new QLabel("Saros");
  saros_ = new QSpinBox;
  saros_->setObjectName("txtSaros");
  saros_->setRange(0, 300);
  saros_->setValue(100);
  auto* saros_row = new QHBoxLayout;
  saros_row->addWidget(saros_label_);
  saros_row->addWidget(saros_, 1);
  types_layout->addWidget(all_solar_);
  types_layout->addWidget(solar_options_);
  types_layout->addWidget(all_lunar_);
  types_layout->addWidget(lunar_options_);
  types_layout->addWidget(all_saros_);
  types_layout->addLayout(saros_row);

  auto* aspect_frame = new QGroupBox("Eclipse Aspects");
  aspect_frame->setObjectName("Frame4");
  auto* aspect_layout = new QGridLayout(aspect_frame);
  use_fixed_ = new QCheckBox("Find only eclipses with aspects to:");
  use_fixed_->setObjectName("chkUseFixed");
  fixed_pos_ = new QLineEdit("00°Ar00'00''");
  fixed_pos_->setObjectName("txtFixedPos");
  connect(fixed_pos_, &QLineEdit::editingFinished, this, [this] {
    double value = 0;
    bool failed = false;
    ParseAngle(fixed_pos_->text().toStdString(), value, failed);
    fixed_pos_->setText(Q(FormatZodiacPosSecs((failed ? 0.0 : value) + 0.00007)));
  });
  use_radix_ = new QCheckBox("Find only eclipses with aspects to radix chart:");
  use_radix_->setObjectName("chkUseRadix");
  charts_ = new QComboBox;
  charts_->setObjectName("cmbCharts");
  aspects_ = new QLineEdit("standard");
  aspects_->setObjectName("txtAspects");
  points_ = new QLineEdit("plan&ch");
  points_->setObjectName("txtPoints");
  aspect_layout->addWidget(use_fixed_, 0, 0, 1, 2);
  aspect_layout->addWidget(fixed_pos_, 1, 0, 1, 2);
  aspect_layout->addWidget(use_radix_, 2, 0, 1, 2);
  aspect_layout->addWidget(charts_, 3, 0, 1, 2);
  aspect_layout->addWidget(new QLabel("Aspects"), 4, 0);
  aspect_layout->addWidget(aspects_, 4, 1);
  aspect_layout->addWidget(new QLabel("Points"), 5, 0);
  aspect_layout->addWidget(points_, 5, 1);
  if (!EclipseAspectsAvailable()) {
    // The aspect sets are not loaded in this program yet: the condition cannot be tested.
    aspect_frame->setEnabled(false);
    aspect_frame->setToolTip("Aspect conditions need the aspect sets, which this program does not load yet");
  }

  auto* criteria = new QVBoxLayout;
  criteria->addWidget(range);
  criteria->addWidget(types);
  criteria->addWidget(aspect_frame);
  criteria->addStretch(1);

  // The list, right.
  list_ = new QTreeWidget;
  list_->setObjectName("EclipseReportBox");
  list_->setRootIsDecorated(false);
  list_->setAlternatingRowColors(true);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setColumnCount(kColumns);
  QStringList headings;
  for (const char* h : kColumnHeadings) headings << h;
  list_->setHeaderLabels(headings);
  list_->header()->setSectionsClickable(true);
  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    sort_column_ = section + 1;
    set_.SortBy(sort_column_);
    for (int i = 0; i < sort_->count(); ++i)
      if (sort_->itemData(i).toInt() == sort_column_) sort_->setCurrentIndex(i);
    ShowResults();
  });
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
    SelectionToSet();
    UpdateChartButton();
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { MakeCharts(); });

  sort_ = new QComboBox;
  sort_->setObjectName("ComboSort");
  for (const auto& key : kSortKeys) sort_->addItem(key.text, key.column);
  connect(sort_, &QComboBox::activated, this, [this](int index) {
    sort_column_ = sort_->itemData(index).toInt();
    set_.SortBy(sort_column_);
    ShowResults();
  });
  summary_ = new QLabel;
  auto* list_top = new QHBoxLayout;
  list_top->addWidget(summary_, 1);
  list_top->addWidget(new QLabel("Sort By"));
  list_top->addWidget(sort_);

  auto* results = new QVBoxLayout;
  results->addLayout(list_top);
  results->addWidget(list_, 1);

  auto* top = new QHBoxLayout;
  top->addLayout(criteria);
  top->addLayout(results, 1);

  // Buttons and progress, bottom.
  search_button_ = new QPushButton("&Search");
  search_button_->setObjectName("btnSearch");
  search_button_->setDefault(true);
  chart_button_ = new QPushButton("&View Chart");
  chart_button_->setObjectName("btnChart");
  quit_button_ = new QPushButton("&Quit");
  quit_button_->setObjectName("btnQuit");
  quit_button_->setToolTip("Exit");
  progress_ = new QProgressBar;
  progress_->setObjectName("EclipseProgress");
  progress_->setRange(0, 100);
  calc_date_ = new QLabel;
  calc_date_->setObjectName("CalcDate");
  progress_->hide();
  calc_date_->hide();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(search_button_);
  bottom->addWidget(chart_button_);
  bottom->addWidget(progress_, 1);
  bottom->addWidget(calc_date_);
  bottom->addStretch(0);
  bottom->addWidget(quit_button_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);

  connect(search_button_, &QPushButton::clicked, this, &FindEclipsesWindow::Search);
  connect(chart_button_, &QPushButton::clicked, this, [this] { MakeCharts(); });
  connect(quit_button_, &QPushButton::clicked, this, &FindEclipsesWindow::Quit);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &FindEclipsesWindow::Quit);

  for (QCheckBox* box : {all_solar_, all_lunar_, all_saros_}) box->setChecked(true);
  connect(all_solar_, &QCheckBox::toggled, this, &FindEclipsesWindow::ApplyEnabling);
  connect(all_lunar_, &QCheckBox::toggled, this, &FindEclipsesWindow::ApplyEnabling);
  connect(all_saros_, &QCheckBox::toggled, this, &FindEclipsesWindow::ApplyEnabling);
  // The two aspect conditions exclude each other.
  connect(use_fixed_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) use_radix_->setChecked(false);
    ApplyEnabling();
  });
  connect(use_radix_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) use_fixed_->setChecked(false);
    ApplyEnabling();
  });
  ApplyEnabling();
  UpdateChartButton();
  // Never smaller than its controls need, nor than 893 x 572.
  layout->activate();
  setMinimumSize(layout->minimumSize().expandedTo(QSize(893, 572)));
  resize(minimumSize().expandedTo(QSize(1150, 680)));
}

void FindEclipsesWindow::ApplyEnabling() {
  solar_options_->setEnabled(!all_solar_->isChecked());
  lunar_options_->setEnabled(!all_lunar_->isChecked());
  saros_->setEnabled(!all_saros_->isChecked());
  saros_label_->setEnabled(!all_saros_->isChecked());
  fixed_pos_->setEnabled(use_fixed_->isChecked());
  charts_->setEnabled(use_radix_->isChecked());
  points_->setEnabled(use_radix_->isChecked());
  aspects_->setEnabled(use_fixed_->isChecked() || use_radix_->isChecked());
}

void FindEclipsesWindow::FillChartList() {
  charts_->clear();
  const auto& ids = ChartList().ListChartIds;
  int current_row = -1;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const int slot = GetChartSlot(ids[i]);
    std::string list_text, combo_text;
    ChartListText(slot, list_text, combo_text);
    charts_->addItem(Q(combo_text));
    if (slot == CurrentChart()) current_row = static_cast<int>(i);
  }
  if (charts_->count() > 0) charts_->setCurrentIndex(current_row);
}

void FindEclipsesWindow::Open() {
  if (!isVisible()) {
    LoadSearchSettings();
    FillChartList();
    if (!placed_) RestoreWindowPlacement(this, "EclFind", 0);
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
}

namespace {
constexpr const char* kSection = "Eclipse Search";
bool Flag(const char* key, double default_value) { return ReadIniNumber(kSection, key, default_value) != 0; }
}  // namespace

void FindEclipsesWindow::LoadSearchSettings() {
  const int year = QDate::currentDate().year();
  date_from_->setText(Q(ReadIniString(kSection, "DateFrom", FormatDate(1, 1, year - 10, 0, false))));
  date_to_->setText(Q(ReadIniString(kSection, "DateTo", FormatDate(31, 12, year + 10, 0, false))));
  for (int i = 0; i < 4; ++i) solar_options_->item(i)->setSelected(Flag(("Solar" + std::to_string(i)).c_str(), 0));
  for (int i = 0; i < 3; ++i) lunar_options_->item(i)->setSelected(Flag(("Lunar" + std::to_string(i)).c_str(), 0));
  all_solar_->setChecked(Flag("AllSolar", 1));
  all_lunar_->setChecked(Flag("AllLunar", 1));
  all_saros_->setChecked(Flag("AllSaros", 1));
  use_fixed_->setChecked(Flag("UseFixed", 0) && EclipseAspectsAvailable());
  use_radix_->setChecked(Flag("UseRadix", 0) && EclipseAspectsAvailable());
  saros_->setValue(std::clamp(QString::fromStdString(ReadIniString(kSection, "Saros", "100")).toInt(), 0, 300));
  fixed_pos_->setText(Q(ReadIniString(kSection, "FixedPos", "00°Ar00'00''")));
  aspects_->setText(Q(ReadIniString(kSection, "Aspects", MainSettings().AspectFileName)));
  points_->setText(Q(ReadIniString(kSection, "Points", PointSelections().PointFileName)));
  ApplyEnabling();
}

void FindEclipsesWindow::SaveSearchSettings() {
  WriteIniString(kSection, "DateFrom", date_from_->text().trimmed().toStdString());
  WriteIniString(kSection, "DateTo", date_to_->text().trimmed().toStdString());
  for (int i = 0; i < 4; ++i)
    WriteIniNumber(kSection, "Solar" + std::to_string(i), solar_options_->item(i)->isSelected() ? -1 : 0);
  for (int i = 0; i < 3; ++i)
    WriteIniNumber(kSection, "Lunar" + std::to_string(i), lunar_options_->item(i)->isSelected() ? -1 : 0);
  WriteIniNumber(kSection, "AllSolar", all_solar_->isChecked() ? 1 : 0);
  WriteIniNumber(kSection, "AllLunar", all_lunar_->isChecked() ? 1 : 0);
  WriteIniNumber(kSection, "AllSaros", all_saros_->isChecked() ? 1 : 0);
  WriteIniNumber(kSection, "UseFixed", use_fixed_->isChecked() ? 1 : 0);
  WriteIniNumber(kSection, "UseRadix", use_radix_->isChecked() ? 1 : 0);
  WriteIniString(kSection, "Saros", std::to_string(saros_->value()));
  WriteIniString(kSection, "FixedPos", fixed_pos_->text().trimmed().toStdString());
  WriteIniString(kSection, "Aspects", aspects_->text().trimmed().toStdString());
  WriteIniString(kSection, "Points", points_->text().trimmed().toStdString());
}

void FindEclipsesWindow::showEvent(QShowEvent* event) {
  if (charts_->count() == 0) {
    use_radix_->setChecked(false);
    use_radix_->setEnabled(false);
  } else {
    use_radix_->setEnabled(true);
  }
  QWidget::showEvent(event);
}

bool FindEclipsesWindow::ReadSearchCriteria() {
  for (int i = 0; i < 4; ++i)
    criteria_.SolarTypes[i] = all_solar_->isChecked() || solar_options_->item(i)->isSelected();
  for (int i = 0; i < 3; ++i)
    criteria_.LunarTypes[i] = all_lunar_->isChecked() || lunar_options_->item(i)->isSelected();
  criteria_.Saros = all_saros_->isChecked() ? 0 : saros_->value();
  for (int k = 0; k < 2; ++k) {
    QLineEdit* box = k == 0 ? date_from_ : date_to_;
    std::int16_t d = 0, m = 0, y = 0, calendar = 0;
    bool failed = false;
    ParseDate(box->text().toStdString(), d, m, y, failed, calendar, true, 1, 0);
    if (failed) {
      box->setFocus();
      return false;
    }
    (k == 0 ? criteria_.DateFrom : criteria_.DateTo) = DateOf(d, m, y);
  }
  criteria_.UseFixed = use_fixed_->isChecked() && EclipseAspectsAvailable();
  double value = 0;
  bool failed = false;
  ParseAngle(fixed_pos_->text().toStdString(), value, failed);
  criteria_.FixedPos = static_cast<float>(failed ? 0.0 : value);
  criteria_.UseRadix = use_radix_->isChecked() && EclipseAspectsAvailable();
  criteria_.RadixChart = charts_->currentIndex() + 1;
  criteria_.Aspects = aspects_->text().toStdString();
  criteria_.Points = points_->text().toStdString();
  return true;
}

void FindEclipsesWindow::Search() {
  if (searching_) return;
  set_.ClearSelection();
  if (!ReadSearchCriteria()) return;
  searching_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  quit_button_->setText("&Stop");
  quit_button_->setToolTip("Halt processing");
  search_button_->setEnabled(false);
  chart_button_->setEnabled(false);
  progress_->setValue(0);
  progress_->show();
  calc_date_->show();
  quit_button_->setFocus();
  list_->clear();

  EclipseSearchProgress progress;
  progress.SetValue = [this](int p) { progress_->setValue(p); };
  progress.SetDate = [this](const std::string& d) { calc_date_->setText(Q(d)); };
  progress.ProcessEvents = [] { QApplication::processEvents(); };
  RunEclipseSearch(criteria_, set_, progress);

  progress_->hide();
  calc_date_->hide();
  quit_button_->setText("&Quit");
  quit_button_->setToolTip("Exit");
  StopEclipseSearch() = false;
  searching_ = false;
  search_button_->setEnabled(true);
  QApplication::restoreOverrideCursor();
  set_.SortBy(sort_column_);
  SaveSearchSettings();
  ShowResults();
  if (close_after_search_) {
    close_after_search_ = false;
    close();
  }
}

void FindEclipsesWindow::ShowResults() {
  QSignalBlocker block(list_);
  list_->clear();
  int solar = 0, lunar = 0;
  for (int i = 1; i <= set_.Count(); ++i) {
    const EclipseEntry& e = set_.Eclipse(i);
    (e.Lunar() ? lunar : solar) += 1;
    auto* item = new QTreeWidgetItem;
    for (int c = 1; c <= kColumns; ++c) item->setText(c - 1, Q(e.TextDataIn(c, false)));
    for (int c : {6, 8, 9, 10, 11, 12, 13}) item->setTextAlignment(c - 1, Qt::AlignRight | Qt::AlignVCenter);
    if (e.AspectCount() > 0) {
      QString tip;
      for (int a = 1; a <= e.AspectCount(); ++a)
        tip += QString("Aspect %1 to point %2, orb %3°\n").arg(e.Aspect(a)).arg(e.AspectPoint(a)).arg(e.AspectOrb(a), 0, 'f', 2);
      item->setToolTip(0, tip.trimmed());
    }
    list_->addTopLevelItem(item);
    if (set_.Selected(i)) item->setSelected(true);
  }
  for (int c = 0; c < kColumns; ++c) list_->resizeColumnToContents(c);
  summary_->setText(QString("%1 eclipses found: %2 solar, %3 lunar").arg(set_.Count()).arg(solar).arg(lunar));
  UpdateChartButton();
}

void FindEclipsesWindow::SelectionToSet() {
  for (int i = 1; i <= set_.Count() && i <= list_->topLevelItemCount(); ++i)
    set_.SetSelected(i, list_->topLevelItem(i - 1)->isSelected());
}

void FindEclipsesWindow::UpdateChartButton() {
  const int n = set_.NumberSelected();
  chart_button_->setText(n > 1 ? "C&reate Charts" : "&View Chart");
  chart_button_->setEnabled(n > 0 && !searching_);
}

std::vector<int> FindEclipsesWindow::MakeCharts() {
  std::vector<int> made_slots;
  if (searching_) return made_slots;
  const int radix_id = use_radix_->isChecked() && charts_->currentIndex() >= 0
                           ? ChartList().ListChartIds[static_cast<std::size_t>(charts_->currentIndex())]
                           : 0;
  for (const EclipseEntry& e : set_.GetSelectedEclipses()) {
    if (e.Record() == 0) continue;
    SolarEclipseRecord solar;
    LunarEclipseRecord lunar;
    bool failed = true;
    ReadEclipseRecord(e.Record(), e.EcType(), solar, lunar, failed);
    if (failed) continue;
    const int slot = CastEclipseChart(e.EcType(), solar, lunar, radix_id);
    if (slot > 0) made_slots.push_back(slot);
  }
  return made_slots;
}

void FindEclipsesWindow::Quit() {
  if (searching_) {
    StopEclipseSearch() = true;
    return;
  }
  close();
}

void FindEclipsesWindow::closeEvent(QCloseEvent* event) {
  if (searching_) {
    // The search still draws into this window: stop it and close when it has returned.
    StopEclipseSearch() = true;
    close_after_search_ = true;
    event->ignore();
    return;
  }
  SaveWindowPlacement(this, "EclFind");
  QWidget::closeEvent(event);
}

}  // namespace hy
