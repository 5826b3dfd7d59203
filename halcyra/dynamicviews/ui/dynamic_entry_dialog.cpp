#include "halcyra/entry/ui/recent_places_combo.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/foundation/ui/window_activation.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QPixmap>

#include "halcyra/wheel/chart_description_text.h"
#include "halcyra/foundation/ui/window_services.h"

#include <QApplication>
#include <QFocusEvent>
#include <QListView>
#include <QPalette>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QMenu>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/subsidiary/subsidiary.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_extra_points.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/graphic_ephemeris.h"
#include "halcyra/dynamicviews/ui/financial_data_dialog.h"
#include "halcyra/dynamicviews/ui/graphic_ephemeris_window.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/graphic_ephemeris_page.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/place_fields.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/ui/place_field_checks.h"
#include "halcyra/entry/remembered_places.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/entry/ui/time_zone_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/entered_date.h"
#include "halcyra/foundation/date_time_record.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/user_input_request.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/primary/primary_directions.h"
#include "halcyra/program/dynamic_setup_list.h"
#include "halcyra/program/main_settings.h"
#include "platform/ui/entry_keys.h"

namespace hy {

namespace {

// The radix chart whose place the location fields last took (the dialog is one for the run).
int& FollowedRadixId() {
  static int id = 0;
  return id;
}

DynamicEntryDialog*& Instance() {
  static DynamicEntryDialog* dialog = nullptr;
  return dialog;
}

// A row of the point and aspect panel: shows its file on a white box; a click (or the keyboard's
// pop-up key) opens the file-management window on the row's kind instead of a list.
class FileRowBox : public QComboBox {
 public:
  FileRowBox(std::function<void()> choose, QWidget* parent) : QComboBox(parent), choose_(std::move(choose)) {
    // No drop-down arrow: the row opens a window, not a list.
    setStyleSheet("QComboBox::drop-down { width: 0px; border: none; } QComboBox::down-arrow { image: none; }");
  }
  void showPopup() override {
    if (choose_) choose_();
  }

 protected:
  // The box's own stepping through its files (the wheel over it, the arrow keys) would change the
  // file unseen, while the user only scrolls the dialog: the wheel goes on to the dialog, the keys
  // do nothing. The file changes only through the file-management window.
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
  void keyPressEvent(QKeyEvent* event) override {
    // Alt+Down still opens the file-management window, as a click does.
    if (event->modifiers() & Qt::AltModifier) {
      QComboBox::keyPressEvent(event);
      return;
    }
    switch (event->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End:
        event->ignore();
        return;
      default:
        QComboBox::keyPressEvent(event);
    }
  }

 private:
  std::function<void()> choose_;
};

// Each selection file is an option area of its own: the control in a sunken panel (the platform's
// frame, one line each side, shadow left and top, light right and bottom).
QFrame* SunkenOptionArea(QWidget* control, QWidget* owner) {
  auto* frame = new QFrame(owner);
  frame->setObjectName(control->objectName() + "Area");
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame->setLineWidth(1);
  auto* layout = new QHBoxLayout(frame);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(control);
  return frame;
}

// The user-defined points file's name: a click chooses another.
class ClickLabel : public QLabel {
 public:
  ClickLabel(std::function<void()> click, QWidget* parent) : QLabel(parent), click_(std::move(click)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && click_) click_();
  }

 private:
  std::function<void()> click_;
};

struct FileRow {
  const char* label;
  QColor colour;
  const char* extension;
  int folder;
};
// Rows in the order of the request's selection files.
const FileRow kFileRows[kDynamicSelectionFileCount] = {
    {"Transits:", QColor(0, 0, 128), "trp", kFolderPointsColors},
    {"Progs:", QColor(128, 0, 128), "prp", kFolderPointsColors},
    {"Radix:", QColor(0, 0, 0), "pts", kFolderPointsColors},
    {"Transits:", QColor(0, 0, 128), "asp", kFolderAspects},
    {"Progs:", QColor(128, 0, 128), "asp", kFolderAspects},
    {"  Extra:", QColor(0, 0, 128), "etp", kFolderPointsColors},
    {"  Extra:", QColor(128, 0, 128), "epp", kFolderPointsColors},
    {"  Extra:", QColor(0, 0, 0), "erp", kFolderPointsColors},
};

const char* const kEventCaptions[18] = {"",
                                        "&Transits to Radix",
                                        "Transits to Transits",
                                        "Transits to Progs",
                                        "Transits to Directions",
                                        "&Progs to Radix",
                                        "Progs to Progs",
                                        "&Directions to Radix",
                                        "Ho&use Ingress",
                                        "Sign Ingress",
                                        "Parallels of Decl.",
                                        "Parallels of Latitude",
                                        "Stationary Points",
                                        "Solar && Lunar Eclipses",
                                        "Entering/Leaving",
                                        "Pr&ec. Corr.",
                                        "Converse",
                                        "Void of Course Moon"};

std::string Trim(const QString& s) { return s.trimmed().toStdString(); }
// The file a panel row names; its first entry stands for the program's own selection.
std::string FileName(const QComboBox* box) { return box->currentIndex() > 0 ? Trim(box->currentText()) : std::string(); }
// Where the file `name` is listed among a row's files (after its first entry), or -1.
int ListedFile(const QComboBox* box, const QString& name, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
  for (int i = 1; i < box->count(); ++i)
    if (box->itemText(i).compare(name, cs) == 0) return i;
  return -1;
}

// The file the run of row n uses when the row names none: the point rows use the program's point
// selections as they stand (the file each was last read from; none while they hold the program's
// first selection), the aspect rows the aspect set in use, the extra-point rows no file.
std::string OwnSelectionFile(int n) {
  const DynamicPointTables& tables = DynamicPointSelections();
  if (n == 0) return tables.DynTransitPointsFile;
  if (n == 1) return tables.DynProgPointsFile;
  if (n == 2) return tables.DynRadixPointsFile;
  if (n <= 4) return AspectManager().AspectFile();
  return std::string();
}
// The first entry of row n, by the name of that file.
QString OwnSelectionText(int n) {
  const std::string name = TrimBlanks(OwnSelectionFile(n));
  if (!name.empty()) return QString::fromStdString(name);
  return n <= 2 ? QString(kBuiltInPointsName) : QString("(none)");
}
// Where point row n offers the built-in selection: its first entry while the program's own
// selection is the built-in one, else an entry of that name after the files (added when missing).
int BuiltInEntry(QComboBox* box, int n) {
  if (TrimBlanks(OwnSelectionFile(n)).empty()) return 0;
  const int at = ListedFile(box, kBuiltInPointsName);
  if (at >= 0) return at;
  box->addItem(kBuiltInPointsName);
  return box->count() - 1;
}

// The alternate radix positions chart: on the button-face colour while it names the radix chart
// itself (no other positions), on the window colour while it is being chosen or names another.
void ShadeAltRadix(QComboBox* box, bool same_as_radix) {
  const QPalette standard = QApplication::palette(box);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Button, standard.color(same_as_radix ? QPalette::Button : QPalette::Base));
  box->setPalette(pal);
}

// The settings key of the remembered saved selection, read once a run with its default.
constexpr const char* kSelectionKeys[2] = {"DynSelection", "EphSelection"};

// The method colours: transits dark blue, progressions purple, directions green.
const QColor kTransitColour(0, 0, 128), kProgressionColour(128, 0, 128), kDirectionColour(0, 128, 0);

// The caption or the text of a control in its colour while it is enabled; disabled, it greys as
// every other control does, so that a list the switches leave off does not look as if it opened.
void SetTextColour(QWidget* w, const QColor& colour) {
  QPalette pal = w->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      pal.setColor(group, role, colour);
  w->setPalette(pal);
}

}  // namespace

DynamicEntryDialog* DynamicEntryInstance() { return Instance(); }

DynamicEntryDialog::~DynamicEntryDialog() { StopWatchingChartList(chart_list_watch_); }

DynamicEntryDialog::DynamicEntryDialog(QWidget* parent, int mode) : QDialog(parent) {
  setObjectName("DynamicEntry");
  // A chart cast or deleted while the dialog stays open shows in its lists at once, not only when
  // the dialog is next activated: a report is never run on a chart the program no longer lists.
  chart_list_watch_ = WatchChartList([this] {
    if (refreshing_) return;
    refreshing_ = true;
    FillChartLists(true);
    refreshing_ = false;
  });
  setWindowTitle("Dynamic Reports Selection");
  // The choices scroll on a small screen; the buttons under them stay in view.
  body_ = new QWidget(this);
  body_->setObjectName("EntryBody");
  auto* grid = new QGridLayout(body_);

  // Radix chart and its alternate positions chart.
  auto* radix_box = new QVBoxLayout;
  radix_box->addWidget(new QLabel("Dynamic Radix Chart", this));
  chart_list_ = new QListWidget(this);
  chart_list_->setObjectName("ChartList");
  chart_list_->setMinimumHeight(80);
  chart_list_->setMaximumHeight(120);
  radix_box->addWidget(chart_list_);
  chart_info_ = new QLabel(this);
  chart_info_->setObjectName("Window1");
  chart_info_->setFrameShape(QFrame::StyledPanel);
  chart_info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  chart_info_->setMinimumSize(161, 145);
  // The chart's picture is drawn as wide as the box: it must not ask for more width than the box
  // has, or every showing would widen the dialog by what a scroll bar takes.
  chart_info_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  radix_box->addWidget(chart_info_);
  radix_box->addWidget(new QLabel("Alternate Radix Positions Chart", this));
  alt_radix_ = new QComboBox(this);
  alt_radix_->setObjectName("cmbAltRadix");
  radix_box->addWidget(alt_radix_);
  alt_radix_->installEventFilter(this);  // its colour says whether it names another chart
  grid->addLayout(radix_box, 0, 0, 1, 2);

  // Dynamic type.
  auto* type = new QGroupBox(" Dynamic Type ", this);
  type->setObjectName("frmDynType");
  auto* tl = new QGridLayout(type);
  progs_ = new QComboBox(type);
  progs_->setObjectName("cmbProgs");
  for (const auto& [text, code] : std::initializer_list<std::pair<const char*, int>>{
           {"Secondary", 1}, {"Tertiary", 2}, {"Minor", 3}, {"User Prog Rate", 4}, {"Age Harmonic", 13},
           {"Age+1 Harmonic", 14}})
    progs_->addItem(text, code);
  dirns_ = new QComboBox(type);
  dirns_->setObjectName("cmbDirns");
  for (const auto& [text, code] : std::initializer_list<std::pair<const char*, int>>{
           {"Solar Arc", 1}, {"Ascendant Arc", 2}, {"Vertex Arc", 3}, {"User Arc", 4}, {"Primary Mundane", 5},
           {"Primary Zodiacal", 8}, {"Primary van Dam", 7}, {"Profections (Annual)", 6}})
    dirns_->addItem(text, code);
  // The arc multiplier: a button showing "x" and the multiplier, with its menu of the six choices.
  multiplier_ = new QToolButton(type);
  multiplier_->setObjectName("btnMultiplier");
  auto* mult_menu = new QMenu(multiplier_);
  mult_menu->setObjectName("mnuMultiplier");
  for (int i = 0; i < 6; ++i) {
    QAction* a = mult_menu->addAction(QString::fromStdString(MultiplierMenuText(i)));
    a->setObjectName(QString("mnuMult%1").arg(i));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] { mnuMult_Click(i); });
  }
  multiplier_->setMenu(mult_menu);
  multiplier_->setPopupMode(QToolButton::InstantPopup);
  mnuMult_Click(0);
  dir_method_ = new QComboBox(type);
  dir_method_->setObjectName("cmbDirMethod");
  for (int m = 1; m <= 2; ++m)
    dir_method_->addItem(QString::fromStdString(PrimaryDirections().PrimaryDirectionMethodName(m)), m);
  connect(dir_method_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (index >= 0) PrimaryDirections().PrimaryDirectionMethod = dir_method_->itemData(index).toInt();
  });
  connect(dirns_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { DirectionMethodChosen(); });
  SetTextColour(progs_, kProgressionColour);
  SetTextColour(dirns_, kDirectionColour);
  SetTextColour(dir_method_, kDirectionColour);
  tl->addWidget(new QLabel("Progressions", type), 0, 0);
  tl->addWidget(progs_, 1, 0, 1, 2);
  tl->addWidget(new QLabel("Directions", type), 2, 0);
  tl->addWidget(dirns_, 3, 0, 1, 2);
  multiplier_label_ = new QLabel("Mult", type);
  multiplier_label_->setObjectName("lblMultiplier");
  tl->addWidget(multiplier_label_, 4, 0);
  tl->addWidget(multiplier_, 4, 1);
  dir_method_label_ = new QLabel("Primary Method", type);
  dir_method_label_->setObjectName("Label13");
  tl->addWidget(dir_method_label_, 5, 0);
  tl->addWidget(dir_method_, 5, 1);
  for (int i : {15, 16}) {
    check_dyn_[static_cast<std::size_t>(i)] = new QCheckBox(kEventCaptions[i], type);
    tl->addWidget(check_dyn_[static_cast<std::size_t>(i)], i == 15 ? 6 : 7, 0, 1, 2);
  }
  tl->setRowStretch(8, 1);
  check_dyn_[15]->setToolTip("Apply precession Correction");
  check_dyn_[16]->setToolTip("Apply converse timing");
  grid->addWidget(type, 0, 2);

  // Events.
  auto* events = new QGroupBox(" Event Selection ", this);
  events->setObjectName("frmReport");
  auto* el = new QVBoxLayout(events);
  el->setSpacing(2);
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 14}) {
    auto* box = new QCheckBox(kEventCaptions[i], events);
    check_dyn_[static_cast<std::size_t>(i)] = box;
    if (i == 10 || i == 11) {
      // Parallels of declination and of latitude share one place; the button beside shows the other.
      if (i == 10) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(box);
        plls_row_ = row;
        el->addLayout(row);
      } else {
        plls_row_->insertWidget(1, box);
        box->hide();
        toggle_plls_ = new QPushButton(QString::fromUtf8("\u21c5"), events);
        toggle_plls_->setObjectName("btnTogglePlls");
        toggle_plls_->setToolTip("Switch between parallels of declination and of latitude");
        toggle_plls_->setFixedWidth(toggle_plls_->fontMetrics().horizontalAdvance("MM") + 8);
        plls_row_->addStretch(1);
        plls_row_->addWidget(toggle_plls_);
        connect(toggle_plls_, &QPushButton::clicked, this, [this] { TogglePlls(); });
      }
      continue;
    }
    el->addWidget(box);
  }
  el->addStretch(1);
  for (int i = 1; i <= 4; ++i) SetTextColour(check_dyn_[static_cast<std::size_t>(i)], kTransitColour);
  for (int i = 5; i <= 6; ++i) SetTextColour(check_dyn_[static_cast<std::size_t>(i)], kProgressionColour);
  SetTextColour(check_dyn_[7], kDirectionColour);
  for (int i = 1; i <= 17; ++i) {
    QCheckBox* box = check_dyn_[static_cast<std::size_t>(i)];
    box->setObjectName(QString("CheckDyn%1").arg(i));
    BoldWhileChecked(box);
    connect(box, &QCheckBox::toggled, this, [this] { DrawPointAspectPanel(); });
  }

  // Saved selections and period.
  auto* left = new QVBoxLayout;
  auto* setup_row = new QHBoxLayout;
  setup_row->addWidget(new QLabel("Saved Selections", this));
  setup_list_ = new QComboBox(this);
  setup_list_->setObjectName("SetupList");
  setup_list_->setMinimumWidth(180);
  setup_list_->installEventFilter(this);
  setup_row->addWidget(setup_list_, 1);
  left->addLayout(setup_row);
  auto* period = new QGroupBox(" Period of Report ", this);
  period->setObjectName("frmPeriod");
  auto* pl = new QGridLayout(period);
  now_ = new QPushButton("No&w", period);
  now_->setObjectName("NowButton");
  SetTextColour(now_, kProgressionColour);
  pl->addWidget(now_, 0, 0, 1, 2);
  pl->addWidget(new QLabel("Start Date", period), 1, 0);
  chart_date_ = new QLineEdit(period);
  chart_date_->setObjectName("ChartDate");
  pl->addWidget(chart_date_, 2, 0);
  pl->addWidget(new QLabel("Period", period), 1, 1);
  period_ = new QLineEdit("1", period);
  period_->setObjectName("Period");
  period_->setMaximumWidth(70);
  pl->addWidget(period_, 2, 1);
  auto* units = new QVBoxLayout;
  year_ = new QRadioButton("&Years", period);
  year_->setObjectName("OptionYear");
  month_ = new QRadioButton("&Months", period);
  month_->setObjectName("OptionMonth");
  day_ = new QRadioButton("&Days", period);
  day_->setObjectName("OptionDay");
  for (QRadioButton* b : {year_, month_, day_}) {
    units->addWidget(b);
    b->installEventFilter(this);  // a double click steps the start date
    BoldWhileChecked(b);
  }
  year_->setChecked(true);
  pl->addLayout(units, 0, 2, 3, 1);
  auto* date_options = new QPushButton("Date &Options...", period);
  date_options->setObjectName("DateOptionsButton");
  SetTextColour(date_options, QColor(128, 0, 0));
  date_options->setEnabled(static_cast<bool>(DateOptionsOpener()));
  pl->addWidget(date_options, 3, 0, 1, 3);
  connect(date_options, &QPushButton::clicked, this, [this] {
    if (!DateOptionsOpener()) return;
    DateTimeRecord radix_date, start;
    if (QListWidgetItem* item = chart_list_->currentItem()) {
      const int slot = item->data(Qt::UserRole).toInt();
      if (IsValidSlot(slot)) radix_date = ChartTable(slot).Record.Details.Moment;
    }
    std::int16_t d = 0, m = 0, y = 0, cal = 0;
    bool bad = false;
    ParseDate(Trim(chart_date_->text()), d, m, y, bad, cal, false, 1, 0);
    if (bad) start = GetNowDateTime();
    else SetDate(y, m, d, start);
    if (DateOptionsOpener()(this, date_rule_, radix_date, start)) {
      chart_date_->setText(QString::fromStdString(DateText(start, 0)));
    }
  });
  left->addWidget(period);

  // Location.
  auto* location = new QGroupBox(" Location ", this);
  location->setObjectName("frmLocation");
  auto* ll = new QGridLayout(location);
  natal_ = new QRadioButton("&Natal", location);
  natal_->setObjectName("OptionNatal");
  reloc_ = new QRadioButton("&Relocated", location);
  reloc_->setObjectName("OptionReloc");
  ll->addWidget(natal_, 0, 0);
  ll->addWidget(reloc_, 0, 1);
  place_ = new QComboBox(location);
  place_->setObjectName("Placename");
  place_->setEditable(true);
  place_->setInsertPolicy(QComboBox::NoInsert);
  ll->addWidget(place_, 1, 0, 1, 2);
  auto field = [&](QLineEdit*& edit, const char* name, const char* label, int row) {
    ll->addWidget(new QLabel(label, location), row, 0);
    edit = new QLineEdit(location);
    edit->setObjectName(name);
    ll->addWidget(edit, row, 1);
  };
  field(country_, "Country", "Country", 2);
  field(latitude_, "Latitude", "Latitude", 3);
  field(longitude_, "Longitude", "Longitude", 4);
  field(zone_, "TimezoneEntry", "Zone", 5);
  place_button_ = new QPushButton("P&lace...", location);
  place_button_->setObjectName("PlaceButton");
  place_button_->setToolTip("Select place from the atlas");
  zone_button_ = new QPushButton("&Zone...", location);
  zone_button_->setObjectName("ZoneButton");
  TagControl(place_button_, "Place");
  TagControl(zone_button_, "Zone");
  auto* place_buttons = new QHBoxLayout;
  place_buttons->addStretch(1);
  place_buttons->addWidget(place_button_);
  place_buttons->addWidget(zone_button_);
  ll->addLayout(place_buttons, 7, 0, 1, 2);
  auto_dst_ = new QCheckBox("Auto DST", location);
  auto_dst_->setObjectName("chkAutoDST");
  auto_dst_->setToolTip("Automatically adjust timezone for daylight savings");
  ll->addWidget(auto_dst_, 6, 0, 1, 2);
  natal_->setChecked(true);
  // Natal takes the radix chart's place, Relocated starts from the default place; the fields stay
  // editable either way and the report uses what they hold.
  for (QRadioButton* b : {natal_, reloc_}) {
    BoldWhileChecked(b);
    connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
      if (!on || loading_record_) return;
      if (b == natal_) FollowRadixPlace();
      else FillDefaultPlace();
    });
  }
  left->addWidget(location);
  left->addStretch(1);
  grid->addLayout(left, 1, 0);
  grid->setRowStretch(1, 1);
  grid->addWidget(events, 1, 1);
  events_box_ = events;
  BuildEphemerisControls(grid);

  // Point and aspect files.
  auto* right = new QVBoxLayout;
  auto* points = new QGroupBox(" Point Selection ", this);
  points->setObjectName("frmPoints");
  auto* aspects = new QGroupBox(" Aspect Selection ", this);
  aspects->setObjectName("frmAspects");
  aspects_box_ = aspects;
  points_box_ = points;
  // A click on a row's label or between rows counts as a click on the row, as on one picture of rows.
  points->installEventFilter(this);
  aspects->installEventFilter(this);
  auto* ptl = new QGridLayout(points);
  auto* asl = new QGridLayout(aspects);
  const int order[kDynamicSelectionFileCount] = {0, 5, 1, 6, 2, 7, 3, 4};
  int point_row = 0, aspect_row = 0;
  for (int n : order) {
    const FileRow& r = kFileRows[n];
    const bool aspect = n == 3 || n == 4;
    QWidget* owner = aspect ? aspects : points;
    auto* label = new QLabel(r.label, owner);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, r.colour);
    label->setPalette(pal);
    auto* combo = new FileRowBox([this, n] { ChooseRowFile(n); }, owner);
    combo->setObjectName(QString("SelectionFile%1").arg(n + 1));
    combo->setToolTip("Click to choose the file");
    combo->setMinimumWidth(110);
    {
      // A row the chosen events do not use is a grey box without its file's name.
      QPalette pal = combo->palette();
      // (the light colour too: the style etches disabled text with it)
      for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText, QPalette::Light})
        pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Disabled, QPalette::Button));
      combo->setPalette(pal);
    }
    file_labels_[static_cast<std::size_t>(n)] = label;
    files_[static_cast<std::size_t>(n)] = combo;
    QGridLayout* l = aspect ? asl : ptl;
    int& row = aspect ? aspect_row : point_row;
    l->addWidget(label, row, 0, Qt::AlignRight);
    l->addWidget(SunkenOptionArea(combo, owner), row, 1);
    ++row;
  }
  auto* user = new QLabel("User:", points);
  user->setObjectName("Label11");
  udp_label_ = new ClickLabel([this] { ChooseUserPoints(); }, points);
  udp_label_->setObjectName("labelUDP");
  udp_label_->setToolTip("Click to choose the user-defined points file");
  udp_label_->setCursor(Qt::PointingHandCursor);
  udp_label_->setText(QString::fromStdString(PointSelections().UDPFileName));
  ptl->addWidget(user, point_row, 0, Qt::AlignRight);
  ptl->addWidget(SunkenOptionArea(udp_label_, points), point_row, 1);
  right->addWidget(points);
  right->addWidget(aspects);
  setup_button_ = new QPushButton("S&ave Selection...", this);
  setup_button_->setObjectName("SetupButton");
  right->addWidget(setup_button_);
  right->addStretch(1);
  grid->addLayout(right, 1, 2);

  // Run and close.
  auto* buttons = new QHBoxLayout;
  merge_ = new QCheckBox("Merge with last report", this);
  merge_->setObjectName("chkMerge");
  BoldWhileChecked(merge_);
  cancel_ = new QPushButton("&Cancel", this);
  cancel_->setObjectName("CancelButton");
  TagControl(cancel_, "Cancel");
  ok_ = new QPushButton("&View", this);
  ok_->setObjectName("OKButton");
  ok_->setDefault(true);
  buttons->addWidget(merge_);
  buttons->addStretch(1);
  queue_ = new QPushButton("&Queue...", this);
  queue_->setObjectName("QueueButton");
  buttons->addWidget(queue_);
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("EntryScroll");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidget(body_);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll_, 1);
  buttons->setContentsMargins(9, 0, 9, 9);
  outer->addLayout(buttons);

  connect(chart_list_, &QListWidget::currentRowChanged, this, [this] { ChartChosen(); });
  connect(now_, &QPushButton::clicked, this, [this] {
    chart_date_->setText(QString::fromStdString(DateText(GetNowDateTime(), 0)));
  });
  FieldLeave::Check(chart_date_, {"Cancel"}, [this] { return LeaveStartDate(); });
  chart_date_->installEventFilter(this);
  // A typed place is written back in the program's own forms once it reads well; the parsers
  // report a bad field at each leave.
  place_checks_.Attach(latitude_, longitude_, zone_);
  // A relocated place typed by name is looked up when the name or country is left.
  connect(place_->lineEdit(), &QLineEdit::textEdited, this, [this] { place_changed_ = true; });
  connect(country_, &QLineEdit::textEdited, this, [this] { place_changed_ = true; });
  // A remembered place picked from the list comes with its zone at the start date.
  connect(place_, &QComboBox::activated, this, [this](int index) {
    // The combo box's own pick as another field's failed check moves the focus is no user's.
    if (FieldLeaveRunning() || FieldLeave::FocusPassingThrough(place_)) return;
    PickRememberedPlace(index + 1);
  });
  // Moving between the two fields looks nothing up; leaving the pair (Tab, a click elsewhere in the
  // window, Enter) does, at every leave with a changed place. Not on the fields' editingFinished:
  // a field left again without a change of its own text sends none, and the place typed before it
  // would never be looked up.
  for (QWidget* field : {static_cast<QWidget*>(place_), static_cast<QWidget*>(country_)})
    FieldLeave::Watch(field, [this, field](QWidget* to) {
      QWidget* partner = field == country_ ? static_cast<QWidget*>(place_) : country_;
      const bool to_partner = to && (to == partner || partner->isAncestorOf(to));
      if (place_changed_ && reloc_->isChecked() && !to_partner) LookUpPlace();
    });
  connect(place_button_, &QPushButton::clicked, this, [this] { OpenPlaceDialog(); });
  connect(zone_button_, &QPushButton::clicked, this, [this] {
    if (!reloc_->isChecked()) reloc_->setChecked(true);
    OpenTimeZoneDialog(this, Trim(zone_->text()));
  });
  connect(setup_list_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (click_loading_ && index >= 0) {
      LoadSelection(index);
      // The user's choice also sends "activated" at once: that one must not load a second time.
      loaded_by_change_ = true;
      QTimer::singleShot(0, this, [this] { loaded_by_change_ = false; });
    }
  });
  // Choosing the entry already shown loads it again (its choices may have been changed since).
  connect(setup_list_, &QComboBox::activated, this, [this](int index) {
    if (loaded_by_change_) {
      loaded_by_change_ = false;
      return;
    }
    if (click_loading_ && index >= 0) LoadSelection(index);
  });
  connect(setup_button_, &QPushButton::clicked, this, [this] {
    UserInputRequest request;
    request.caption = "Save Dynamic Selections";
    request.prompt = "Enter a descriptive name under which to save the current dynamic selections.";
    request.text = setup_list_->currentText().trimmed().toStdString();
    request.mode = kInputText;
    const std::string name = RunUserInput(this, request);
    if (!name.empty()) SaveSelectionAs(QString::fromStdString(name));
  });
  connect(ok_, &QPushButton::clicked, this, [this] {
    // A failure inside the run is reported; the dialog keeps its choices.
    try {
      ViewReport();
    } catch (const std::exception& e) {
      ShowMessage(e.what(), 48, "Dynamic Report");
    }
  });
  connect(queue_, &QPushButton::clicked, this, [this] { QueueReport(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::hide);

  // Laid out for the mode it opens in, whose saved selections it lists first (and only those).
  mode_ = mode == 1 ? 1 : 0;
  ShowModeControls();
  // First use: the program's point tables stand for rows left empty, then the saved selections;
  // without any, the defaults: the default place, today, one year of transits to the radix.
  PrepareDefaultDynamicRequest();
  FillFileLists();
  FillSetupList(true);
  // A saved selection that could not be read leaves the defaults as well.
  if (!selection_loaded_) {
    reloc_->setChecked(true);  // the program's default place
    now_->click();
    for (int i : {1, 9, 12, 13}) check_dyn_[static_cast<std::size_t>(i)]->setChecked(true);
  }
  click_loading_ = true;
  FollowedRadixId() = 0;
  Refresh();
  FitToScreen();
}

// The whole dialog where the screen has room for it, else as much as the screen holds (scrolling
// then in the direction that lacks room, with room kept for that scroll bar).
void DynamicEntryDialog::FitToScreen() {
  body_->adjustSize();
  if (layout()) layout()->activate();
  const int frame = 2 * scroll_->frameWidth();
  // What the window puts round the scrolled part: its margins and the button row.
  const QSize around = size() - scroll_->size() + QSize(frame, frame);
  const QSize whole = (body_->sizeHint() + around).expandedTo(QSize(760, 0));
  QSize want = whole;
  if (const QScreen* s = screen()) {
    const QSize room = s->availableGeometry().size() - WindowFrameAllowance();
    want = want.boundedTo(room);
    const int bar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (want.height() < whole.height()) want.setWidth(std::min(room.width(), want.width() + bar));
    if (want.width() < whole.width()) want.setHeight(std::min(room.height(), want.height() + bar));
  }
  resize(want);
  FitWindowToScreen(this);
}

void DynamicEntryDialog::TogglePlls() {
  QCheckBox* shown = check_dyn_[10]->isVisibleTo(this) ? check_dyn_[10] : check_dyn_[11];
  QCheckBox* other = shown == check_dyn_[10] ? check_dyn_[11] : check_dyn_[10];
  other->setChecked(shown->isChecked());
  shown->setChecked(false);
  shown->hide();
  other->show();
}

void DynamicEntryDialog::FillFileLists() {
  for (int n = 0; n < kDynamicSelectionFileCount; ++n) {
    QComboBox* box = files_[static_cast<std::size_t>(n)];
    const QString kept = box->currentIndex() > 0 ? box->currentText() : QString();
    box->blockSignals(true);
    box->clear();
    box->addItem(OwnSelectionText(n));  // the program's own selection, by the name of its file
    const QDir folder(QString::fromStdString(FolderTable().paths[static_cast<std::size_t>(kFileRows[n].folder)]));
    QStringList names;
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files))
      if (f.suffix().compare(kFileRows[n].extension, Qt::CaseInsensitive) == 0) names << f.completeBaseName();
    names.sort(Qt::CaseInsensitive);
    box->addItems(names);
    if (n <= 2 && kept == kBuiltInPointsName) {
      box->setCurrentIndex(BuiltInEntry(box, n));
    } else {
      if (ListedFile(box, kept) < 0 && !kept.isEmpty()) box->addItem(kept);  // a saved name whose file has gone stays shown
      box->setCurrentIndex(kept.isEmpty() ? 0 : std::max(0, ListedFile(box, kept)));
    }
    box->blockSignals(false);
  }
}

void DynamicEntryDialog::showEvent(QShowEvent* event) {
  // Sized again as it comes up, its controls laid out for the mode it opens in.
  FitToScreen();
  QDialog::showEvent(event);
}

void DynamicEntryDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Coming back to the dialog: charts cast or closed meanwhile and the current chart show. Not when
  // the keyboard only comes back from the dialog's own message (a field's "Error in Latitude"):
  // what the user typed stays.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !refreshing_ &&
      ActivatedFromElsewhere(this))
    Refresh();
}

void DynamicEntryDialog::Refresh() {
  refreshing_ = true;
  // Opened again: a progression method picked and left with Cancel gives way to the one in force
  // (of the last report asked for, or of the selection loaded last).
  if (!isVisible()) {
    const int at = progs_->findData(CurrentDynamicSelection().ProgMethod);
    if (at >= 0) progs_->setCurrentIndex(at);
  }
  // Selection files copied by an import, or a calendar opened meanwhile: the list is read again.
  if (list_mode_ != mode_ || DynamicSetupListStale()) {
    FillSetupList(true);
    DynamicSetupListStale() = false;
  }
  if (udp_label_) udp_label_->setText(QString::fromStdString(PointSelections().UDPFileName));
  ShowUserArcRate();
  FillChartLists(false);
  FillPlaceList();
  FillFileLists();
  DrawPointAspectPanel();
  refreshing_ = false;
}

void DynamicEntryDialog::FillChartLists(bool keep_choice) {
  // The chart list follows the program's charts; the main window's current list entry is selected
  // (not the program's current chart, which the chart view sets back to a page's radix chart).
  int main_entry = CurrentChart();
  if (MainWindowBase* main = MainMenu())
    if (int id = 0; main->GetChartIndex(id) && IsValidSlot(GetChartSlot(id))) main_entry = GetChartSlot(id);
  const int kept_alt = alt_radix_->currentData().toInt();
  const int kept_radix = chart_list_->currentItem() ? chart_list_->currentItem()->data(Qt::UserRole).toInt() : 0;
  chart_list_->blockSignals(true);
  chart_list_->clear();
  alt_radix_->clear();
  int current_row = -1, kept_row = -1;
  // The charts of the calculated-charts list, in its order: a deleted chart keeps its slot until
  // the slot is reused, but is no longer listed.
  for (const std::int16_t id : hy::ChartList().ListChartIds) {
    const int s = GetChartSlot(id);
    if (!IsValidSlot(s) || ChartTable(s).ChartId == 0) continue;
    std::string list_text, combo_text;
    ChartListText(s, list_text, combo_text);
    auto* item = new QListWidgetItem(QString::fromStdString(combo_text), chart_list_);
    item->setData(Qt::UserRole, s);
    alt_radix_->addItem(QString::fromStdString(combo_text), s);
    if (s == main_entry) current_row = chart_list_->count() - 1;
    if (s == kept_radix) kept_row = chart_list_->count() - 1;
  }
  chart_list_->blockSignals(false);
  // A chart cast or deleted elsewhere leaves the radix chart the user picked here, while it is listed.
  if (keep_choice && kept_row >= 0) current_row = kept_row;
  if (current_row < 0 && chart_list_->count() > 0) current_row = 0;
  chart_list_->setCurrentRow(current_row);
  ChartChosen();
  // A new radix chart resets the alternate positions chart to itself; the alternate chart the user
  // chose stays only while the radix chart is the one it was chosen for.
  const int alt_at = alt_radix_->findData(kept_alt);
  QListWidgetItem* radix = chart_list_->currentItem();
  const int radix_slot = radix ? radix->data(Qt::UserRole).toInt() : 0;
  if (alt_at >= 0 && radix_slot == kept_radix && kept_alt != radix_slot) {
    alt_radix_->setCurrentIndex(alt_at);
    ShadeAltRadix(alt_radix_, false);
  }
  ok_->setEnabled(chart_list_->count() > 0);
}

void DynamicEntryDialog::ShowChartInfo(int slot) {
  // As the other chart pickers show a chart: its description, then the line of its calculation
  // details; the same lines are the picture's description for screen readers.
  // The picture grows to hold every line of the chart (a rating and source add one at the end).
  const int frame = chart_info_->height() - chart_info_->contentsRect().height();
  const int needed = ChartDetailsPictureHeight(slot, chart_info_->contentsRect().width());
  chart_info_->setMinimumHeight(std::max(145, needed + frame));
  QSize size = chart_info_->contentsRect().size().expandedTo(chart_info_->minimumSize());
  size.setHeight(std::max(size.height(), needed));
  chart_info_->setPixmap(QPixmap::fromImage(ChartDetailsPicture(slot, size.width(), size.height(), devicePixelRatioF())));
  TextPicture lines(nullptr, 0, 0, size.width(), size.height());
  DescribeChartForList(lines, slot, kAlignLeft, true, false, kBlockTop);
  ChartDetailsCaption(lines, slot, kAlignLeft, 0);
  QStringList text;
  for (const TextPicture::Line& line : lines.Lines()) text << QString::fromStdString(line.Text);
  chart_info_->setAccessibleDescription(text.join('\n'));
}

void DynamicEntryDialog::ChartChosen() {
  QListWidgetItem* item = chart_list_->currentItem();
  if (!item) {
    chart_info_->clear();
    chart_info_->setAccessibleDescription(QString());
    return;
  }
  const int slot = item->data(Qt::UserRole).toInt();
  // A chart chosen here becomes the program's current chart and the main list's chosen entry, as the
  // dialog follows that entry at its next activation. A chart window may have left the program's
  // current chart on this chart with the list on another, so the list is asked too.
  if (!refreshing_)
    if (auto* main = qobject_cast<MainWindowBase*>(parentWidget())) {
      int listed = 0;
      if (slot != CurrentChart() || !main->GetChartIndex(listed) || listed != ChartTable(slot).ChartId)
        main->OnChartClick(ChartTable(slot).ChartId);
    }
  const ChartRecord& rec = ChartTable(slot).Record;
  ShowChartInfo(slot);
  // Progressions and directions need a chart of a moment and place; precession correction a
  // tropical zodiac.
  const bool moment = IsMomentChart(rec.ChartType, rec.Method);
  for (int i = 3; i <= 7; ++i) check_dyn_[static_cast<std::size_t>(i)]->setEnabled(moment);
  check_dyn_[15]->setEnabled(rec.Zodiac == 1);
  alt_radix_->setCurrentIndex(alt_radix_->findData(slot));
  ShadeAltRadix(alt_radix_, true);
  // The natal place follows a radix chart chosen anew; the same chart shown again as the dialog is
  // come back to leaves the fields as the user edited them.
  if (!refreshing_ || ChartTable(slot).ChartId != FollowedRadixId()) FollowRadixPlace();
  FollowedRadixId() = ChartTable(slot).ChartId;
  // Another radix chart (not the same one shown again at an activation) moves a rule's date.
  if (slot != rule_radix_slot_) {
    rule_radix_slot_ = slot;
    ShowRuleStartDate(true);
  }
}

// The start date of a rule that follows a date: on a new radix chart only a rule relative to the
// radix chart's date (`radix_only`), on a loaded selection any rule with a kind.
void DynamicEntryDialog::ShowRuleStartDate(bool radix_only) {
  if (!StartDateRuleResolver()) return;
  DateTimeRecord radix_date = GetNowDateTime(), start;
  if (QListWidgetItem* item = chart_list_->currentItem()) {
    const int slot = item->data(Qt::UserRole).toInt();
    if (IsValidSlot(slot)) radix_date = ChartTable(slot).Record.Details.Moment;
  }
  const int kind = StartDateRuleResolver()(date_rule_, radix_date, start);
  if (kind == 3 || (!radix_only && kind >= 2))
    chart_date_->setText(QString::fromStdString(DateText(start, 0)));
}

void DynamicEntryDialog::FollowRadixPlace() {
  QListWidgetItem* item = chart_list_->currentItem();
  if (!item || !natal_->isChecked()) return;
  const ChartDetails& d = ChartTable(item->data(Qt::UserRole).toInt()).Record.Details;
  place_->setEditText(QString::fromStdString(d.Place));
  country_->setText(QString::fromStdString(d.Country));
  zone_->setText(QString::fromStdString(ZoneText(d.Zone)));
  latitude_->setText(QString::fromStdString(FormatLatitude(d.Latitude)));
  longitude_->setText(QString::fromStdString(FormatLongitude(d.Longitude)));
}

// The remembered places, as the entry windows list them, newest first: a pick from the list takes
// the remembered place at its position, so the list is filled again whenever a look-up remembers one.
void DynamicEntryDialog::FillPlaceList() {
  const QString typed = place_->currentText();
  place_->blockSignals(true);
  place_->clear();
  for (const std::string& name : RememberedPlaceNames()) place_->addItem(QString::fromStdString(name).trimmed());
  place_->setCurrentIndex(-1);
  place_->setEditText(typed);
  place_->blockSignals(false);
  PickPlacesOnlyFromTheList(place_);
}

bool DynamicEntryDialog::PickRememberedPlace(int n) {
  place_changed_ = false;
  EntryPlaceFields fields;
  fields.Placename = Trim(place_->currentText());
  std::int16_t d = 0, m = 0, y = 0, cal = 0;
  bool bad = false;
  ParseDate(Trim(chart_date_->text()), d, m, y, bad, cal, true, 1, 0);
  DateTimeRecord moment;
  if (!bad) SetDate(y, m, d, moment);
  const bool resolved = PlaceLookupClick(fields, n, moment);
  if (fields.Latitude.empty()) return false;  // no such remembered place
  country_->setText(QString::fromStdString(fields.Country));
  zone_->setText(QString::fromStdString(fields.TimezoneEntry));
  latitude_->setText(QString::fromStdString(fields.Latitude));
  longitude_->setText(QString::fromStdString(fields.Longitude));
  return resolved;
}

void DynamicEntryDialog::FillDefaultPlace() {
  const PlaceRecord& place = DefaultPlace();
  place_->setEditText(QString::fromStdString(place.Place).trimmed());
  country_->setText(QString::fromStdString(place.Country).trimmed());
  zone_->setText(QString::fromStdString(ZoneText(place.Zone)));
  longitude_->setText(QString::fromStdString(FormatLongitude(place.Longitude)));
  latitude_->setText(QString::fromStdString(FormatLatitude(place.Latitude)));
}

void DynamicEntryDialog::OpenPlaceDialog() {
  // The place dialogs hand the chosen place back to the window named as their caller.
  static const char* const kWindowName = "DynamicEntry";
  if (!reloc_->isChecked()) reloc_->setChecked(true);
  PlaceCallerName() = kWindowName;
  RegisterPlaceReceiver(kWindowName, [this](const PlaceRecord& place) {
    EntryPlaceFields fields;
    PlaceRecordToFields(place, fields);
    place_->setEditText(QString::fromStdString(fields.Placename));
    country_->setText(QString::fromStdString(fields.Country));
    zone_->setText(QString::fromStdString(fields.TimezoneEntry));
    latitude_->setText(QString::fromStdString(fields.Latitude));
    longitude_->setText(QString::fromStdString(fields.Longitude));
    place_changed_ = false;
  });
  if (AtlasBinding().UseAtlas) {
    AtlasLookupDialog& atlas = AtlasLookupWindow();
    atlas.SetCallerName(kWindowName);
    atlas.PlaceBox()->setText(QString::fromStdString(Trim(place_->currentText()) + ", " + Trim(country_->text())));
    atlas.DateBox()->setText(chart_date_->text().trimmed());
    atlas.TimeBox()->setText("0:00 AM");
    RunAtlasModal(atlas);
  } else {
    OpenPlaceDatabase(kWindowName);
  }
  UnregisterPlaceReceiver(kWindowName);
}

bool DynamicEntryDialog::LookUpPlace() {
  place_changed_ = false;
  EntryPlaceFields fields;
  fields.Placename = Trim(place_->currentText());
  fields.Country = Trim(country_->text());
  fields.TimezoneEntry = Trim(zone_->text());
  fields.Latitude = Trim(latitude_->text());
  fields.Longitude = Trim(longitude_->text());
  fields.ChartDate = Trim(chart_date_->text());  // the zone in force at the start of the period
  fields.ChartTime = "12:00";
  // A start date that cannot be read has said so, and no place is looked up at no real moment.
  DateTimeRecord moment;
  if (!ReadPlaceMoment(fields, moment)) return false;
  bool found = false;
  LookupPlaceOnEntryFields(fields, moment, found);
  if (!found) {
    // The place files say when they do not hold a place; the atlas's list, cancelled or holding no
    // place, says nothing: the place typed is not taken, and the user is told so.
    if (PlaceLookupUsesAtlas() && !fields.Placename.empty())
      ShowMessage("The place name '" + fields.Placename + "' was not found in any place file.", kMbIconExclamation,
                  "Place Not Found");
    return false;
  }
  FillPlaceList();
  place_->setEditText(QString::fromStdString(fields.Placename));
  country_->setText(QString::fromStdString(fields.Country));
  zone_->setText(QString::fromStdString(fields.TimezoneEntry));
  latitude_->setText(QString::fromStdString(fields.Latitude));
  longitude_->setText(QString::fromStdString(fields.Longitude));
  return true;
}

void DynamicEntryDialog::DrawPointAspectPanel() {
  if (!files_[0] || !progs_) return;  // still being built
  bool transits = false, progs = false, radix = false;
  if (mode_ == 1 && ephem_box_) {
    transits = opt_ephem_[0]->isChecked();
    progs = !transits;
    radix = chk_eph_[0]->isChecked();
    chk_eph_[1]->setEnabled(radix);  // aspects to the radix points need the radix points
  } else {
    for (int n = 1; n <= 7; ++n) {
      if (!check_dyn_[static_cast<std::size_t>(n)]->isChecked()) continue;
      if (n <= 4) transits = true;
      if (n >= 3) progs = true;
      if (n == 1 || n == 5 || n == 7) radix = true;
    }
  }
  const bool active[kDynamicSelectionFileCount] = {transits, progs, radix, transits, progs, transits, progs, radix};
  for (int n = 0; n < kDynamicSelectionFileCount; ++n) {
    files_[static_cast<std::size_t>(n)]->setEnabled(active[n]);
    file_labels_[static_cast<std::size_t>(n)]->setEnabled(active[n]);
  }
  if (mode_ == 1 && ephem_box_) {
    progs_->setEnabled(opt_ephem_[1]->isChecked());
    dirns_->setEnabled(opt_ephem_[2]->isChecked());
  } else {
    progs_->setEnabled(check_dyn_[3]->isChecked() || check_dyn_[5]->isChecked() || check_dyn_[6]->isChecked());
    dirns_->setEnabled(check_dyn_[4]->isChecked() || check_dyn_[7]->isChecked());
  }
  multiplier_->setEnabled(dirns_->isEnabled());
  DirectionMethodChosen();
}

void DynamicEntryDialog::mnuMult_Click(int index) {
  if (index < 0 || index > 5) return;
  multiplier_code_ = index;
  const QList<QAction*> items = multiplier_->menu()->actions();
  for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == index);
  multiplier_->setText("x" + QString::number(MultiplierFromCode(index)));
  multiplier_->setProperty("tag", index);
}

// The multiplier belongs to the arc directions, the primary method to the mundane and zodiacal
// primaries, and both only while directions are asked for; the user arc's entry names its rate.
void DynamicEntryDialog::DirectionMethodChosen() {
  const int code = dirns_->currentData().toInt();
  const bool arc = dirns_->isEnabled() && code >= 1 && code <= 3;
  multiplier_label_->setVisible(arc);
  multiplier_->setVisible(arc);
  dir_method_->setEnabled(dirns_->isEnabled() && (code == 5 || code == 8));
  const int at = dir_method_->findData(PrimaryDirections().PrimaryDirectionMethod);
  if (at >= 0) dir_method_->setCurrentIndex(at);
}

void DynamicEntryDialog::ShowUserArcRate() {
  const int at = dirns_->findData(4);
  if (at < 0) return;
  const std::string rate = FormatPosition(MainSettings().UserDirRate + 0.00007, 0, 1, true, false, false, false, false,
                                          false);
  dirns_->setItemText(at, QString::fromStdString("User Arc: " + rate + "/yr"));
}

void DynamicEntryDialog::ChooseUserPoints() {
  SetupFileList(kFileKindUserPoints, PointSelections().UDPFileName, 0, "");
  udp_label_->setText(QString::fromStdString(PointSelections().UDPFileName));
  if (MainMenu()) MainMenu()->RefreshCurrentChart();
}

void DynamicEntryDialog::ChooseRowFile(int n) {
  if (n < 0 || n >= kDynamicSelectionFileCount) return;
  QComboBox* box = files_[static_cast<std::size_t>(n)];
  if (!box->isEnabled()) return;  // the chosen events do not use this row
  const std::string kept = FileName(box);
  std::string chosen;
  if (n == 3 || n == 4) {
    // The row's set is made the current set for the choice only; the program's own comes back after.
    AspectManagerClass& manager = AspectManager();
    manager.SetTempAspects(kept.empty() ? manager.AspectFile() : kept, false);
    const std::string shown = manager.AspectFile();
    SetupFileList(kFileKindAspects, shown, n == 3 ? 4 : 5, "");
    if (Trim(QString::fromStdString(CurrentFile().name)) != shown) chosen = manager.AspectFile();
    // The set now in use is told about whether or not the choice changed it.
    const std::string in_use = manager.AspectFile();
    manager.ResetAspectFile(false);
    if (!in_use.empty()) {
      AspectSet set;
      bool failed = false;
      ReadAspectSetFile(AspectSetFilePath(in_use), false, false, set, failed);
      if (!failed && set.Header.TrueBody)
        ShowMessage("This aspect set has the 3D aspects option switched on, but the dynamic report cannot use this "
                    "option, so it will be ignored.",
                    kMbIconInformation, "Halcyra");
    }
  } else {
    // Transiting, progressing and radix points, then their extra points: sub-kinds 2, 3, 4, 5, 6, 7.
    // A point row that names no file offers the file its selection was read from; the built-in
    // selection offers none.
    const int sub_kind = n <= 2 ? n + 2 : n;
    const std::string offered = kept == kBuiltInPointsName ? std::string()
                                : kept.empty()             ? TrimBlanks(OwnSelectionFile(n))
                                                           : kept;
    SetupFileList(kFileKindPoints, offered, sub_kind, "");
    const std::string now = Trim(QString::fromStdString(CurrentFile().name));
    if (now != offered) chosen = now;
  }
  if (!chosen.empty()) {
    int at = ListedFile(box, QString::fromStdString(chosen), Qt::CaseInsensitive);
    if (at < 0) {
      box->addItem(QString::fromStdString(chosen));  // a file created in the window
      at = box->count() - 1;
    }
    box->setCurrentIndex(at);
  }
  DrawPointAspectPanel();
}

DynamicEntryView DynamicEntryDialog::View() const {
  DynamicEntryView v;
  v.EntryMode = mode_;
  for (int i = 0; i < 3; ++i)
    if (opt_ephem_[static_cast<std::size_t>(i)]->isChecked()) v.EphemOption = i;
  v.EphemType = ephem_type_->currentData().toInt();
  for (int i = 0; i < 7; ++i) v.ChkEph[static_cast<std::size_t>(i)] = chk_eph_[static_cast<std::size_t>(i)]->isChecked();
  v.ModAng = Trim(mod_ang_->currentText());
  v.ProgMethod = progs_->currentData().toInt();
  v.DirnMethod = dirns_->currentData().toInt();
  v.ChartDate = Trim(chart_date_->text());
  v.TimezoneEntry = Trim(zone_->text());
  v.Latitude = Trim(latitude_->text());
  v.Longitude = Trim(longitude_->text());
  v.Placename = Trim(place_->currentText());
  v.Country = Trim(country_->text());
  v.Period = Trim(period_->text());
  v.OptionDay = day_->isChecked();
  v.OptionMonth = month_->isChecked();
  v.OptionNatal = natal_->isChecked();
  v.SetupListText = Trim(setup_list_->currentText());
  v.AutoDST = auto_dst_->isChecked();
  for (int i = 1; i <= 17; ++i) {
    v.CheckDyn[static_cast<std::size_t>(i)] = check_dyn_[static_cast<std::size_t>(i)]->isChecked();
    v.CheckDynEnabled[static_cast<std::size_t>(i)] = check_dyn_[static_cast<std::size_t>(i)]->isEnabled();
  }
  v.MultiplierTag = multiplier_code_;
  const DynamicViewSwitchesRecord& sw = DynamicViewSwitches();
  v.GlyphsOn = sw.GlyphsOn ? -1 : 0;
  v.ColorsOn = sw.ColorsOn ? -1 : 0;
  v.BoldOn = sw.BoldOn ? -1 : 0;
  v.SortIndex = DynamicRequest(0).SortIndex;
  return v;
}

bool DynamicEntryDialog::ViewReport() {
  QListWidgetItem* item = chart_list_->currentItem();
  // A run going on still reads the request: a second one waits for it to end.
  if (!item || !isEnabled() || (DynamicEventsWindowInstance() && DynamicEventsWindowInstance()->Running())) return false;
  int radix_slot = 0, alt_slot = 0;
  if (!CheckRequest(radix_slot, alt_slot)) return false;
  if (mode_ == 1) {
    // The graphic ephemeris draws into its own window; the dialog stays usable beside it.
    if (GraphicEphemerisCalcInProgress()) return false;
    return RunGraphicEphemeris(parentWidget(), radix_slot, alt_slot > 0 ? alt_slot : radix_slot);
  }
  // The run yields to the window system: the dialog's choices stay as they are until it ends.
  setEnabled(false);
  struct Enable {
    QWidget* w;
    ~Enable() { w->setEnabled(true); }
  } enable{this};
  return RunDynamicRequest(parentWidget(), ChartTable(radix_slot).ChartId,
                           alt_slot > 0 && alt_slot != radix_slot ? ChartTable(alt_slot).ChartId : 0,
                           merge_->isChecked());
}

// A bad start date is reported as the field is left; the caller puts the focus back.
bool DynamicEntryDialog::LeaveStartDate() {
  const std::string text = Trim(chart_date_->text());
  std::int16_t d = 0, m = 0, y = 0, cal = 0;
  bool bad = false;
  ParseDate(text, d, m, y, bad, cal, true, date_month_, date_year_);
  if (bad) return false;
  chart_date_->setText(QString::fromStdString(FormatDate(d, m, y, cal, false)));
  return true;
}

bool DynamicEntryDialog::CheckRequest(int& radix_slot, int& alt_slot) {
  QListWidgetItem* item = chart_list_->currentItem();
  if (!item) return false;
  if (!place_checks_.Ready()) return false;
  // The request reads the files of the panel through the current selection.
  DynamicSelection& sel = CurrentDynamicSelection();
  for (int n = 0; n < kDynamicSelectionFileCount; ++n)
    sel.SelectionFiles[static_cast<std::size_t>(n)] = FileName(files_[static_cast<std::size_t>(n)]);
  DynamicEntryView view = View();
  if (mode_ == 1) {
    ModAngLeft();
    view.ModAng = StripModAngMarks(Trim(mod_ang_->currentText()));
  }
  DynamicRequestRecord& request = DynamicRequest(mode_);
  bool failed = false;
  ValidateDynamicRequest(view, request, failed);
  if (failed) {
    // The parsers have said what is wrong.
    if (auto* field = findChild<QWidget*>(QString::fromStdString(view.Focus))) field->setFocus();
    return false;
  }
  radix_slot = item->data(Qt::UserRole).toInt();
  alt_slot = alt_radix_->currentData().toInt();
  return true;
}

bool DynamicEntryDialog::QueueReport() {
  QListWidgetItem* item = chart_list_->currentItem();
  if (!item) return false;
  if (ShowMessage(PrintQueue().QueueDescription() +
                      "\r\n\r\nDo you wish to add this print job to the print queue, for printing at a later time "
                      "instead of now?",
                  kMbOkCancel | kMbIconQuestion, "Add to Print Queue?") != kIdOk)
    return false;
  const int radix_slot = item->data(Qt::UserRole).toInt();
  const int alt_slot = alt_radix_->currentData().toInt();
  QueueCharts charts{};
  charts[1] = ChartTable(radix_slot).ChartId;
  if (alt_slot > 0 && alt_slot != radix_slot) charts[2] = ChartTable(alt_slot).ChartId;
  if (mode_ == 1) {
    // The page is calculated when the queue prints, from the choices as they stand now.
    ModAngLeft();
    PrintQueue().AddToQueue("Ephemeris", charts, 0, 0, 1, true);
  } else {
    PrintQueue().AddToQueue("Transits", charts, 0, 0, 1, true);
  }
  return true;
}

std::function<void()> CaptureDynamicEntry() {
  DynamicEntryDialog* d = Instance();
  if (!d) return {};
  // The mode first: a saved record reads differently in each; then what the record does not keep
  // (the place, the graphic ephemeris's drawing options and exact modulus).
  const int mode = d->Mode();
  const DynamicSetupRecord record = d->SetupRecord("");
  const QString place = d->Placename()->currentText(), country = d->Country()->text();
  const QString latitude = d->Latitude()->text(), longitude = d->Longitude()->text();
  const QString zone = d->TimezoneEntry()->text();
  const QString start = d->ChartDate()->text(), mod_ang = d->ModAng()->currentText();
  std::array<bool, 7> eph{};
  for (int i = 0; i < 7; ++i) eph[static_cast<std::size_t>(i)] = d->ChkEph(i)->isChecked();
  return [mode, record, place, country, latitude, longitude, zone, start, mod_ang, eph] {
    DynamicEntryDialog* dialog = Instance();
    if (!dialog) return;
    if (dialog->Mode() != mode) dialog->SetMode(mode);
    dialog->ApplySetupRecord(record);
    dialog->ChartDate()->setText(start);
    dialog->Placename()->setCurrentText(place);
    dialog->Country()->setText(country);
    dialog->Latitude()->setText(latitude);
    dialog->Longitude()->setText(longitude);
    dialog->TimezoneEntry()->setText(zone);
    if (mode == 1) {
      dialog->ModAng()->setCurrentText(mod_ang);
      for (int i = 0; i < 7; ++i) dialog->ChkEph(i)->setChecked(eph[static_cast<std::size_t>(i)]);
    }
  };
}

namespace {
// Chooses the charts of a queued job in the dialog: the radix chart in the list, the second one
// (when given) as the alternative radix. False when either is no longer there.
bool ChooseQueuedCharts(DynamicEntryDialog& d, int radix_id, int second_id) {
  const int radix_slot = GetChartSlot(radix_id);
  d.Refresh();
  QListWidget* list = d.ChartList();
  bool found = false;
  for (int row = 0; row < list->count() && !found; ++row) {
    if (list->item(row)->data(Qt::UserRole).toInt() == radix_slot) {
      list->setCurrentRow(row);
      found = true;
    }
  }
  if (!IsValidSlot(radix_slot) || !found) return false;
  if (second_id > 0) {
    const int index = d.AltRadix()->findData(GetChartSlot(second_id));
    if (index < 0) return false;
    d.AltRadix()->setCurrentIndex(index);
  }
  return true;
}
}  // namespace

bool PrintQueuedGraphicEphemeris(int radix_id, int second_id, QPrinter& printer) {
  DynamicEntryDialog* d = Instance();
  if (!d || radix_id <= 0 || GraphicEphemerisCalcInProgress()) return false;
  if (!ChooseQueuedCharts(*d, radix_id, second_id)) return false;
  int radix_slot = 0, alt_slot = 0;
  if (d->Mode() != 1 || !d->CheckRequest(radix_slot, alt_slot)) return false;
  // No window: the progress goes to the print dialog's status box.
  std::string error;
  const bool ok = CalcGraphicEphemerisForSlots(
      radix_slot, alt_slot > 0 ? alt_slot : radix_slot,
      [](int step) {
        const GraphicEphemerisState& s = GraphicEphemeris();
        const double t = s.JulDayStart + step * s.StepDays;
        double day = 0;
        int month = 1, year = 2000;
        JulianDayToDate(t, day, month, year, false);
        const int percent =
            std::clamp(static_cast<int>(step * 100.0 * s.StepDays / (s.Duration + s.StepDays)), 0, 100);
        ShowStatusText("Calculating for " + FormatDate(static_cast<int>(day), month, year, 0, false) + "\t : " +
                       std::to_string(percent) + "% Complete");
        QApplication::processEvents();
      },
      error);
  if (!ok || GraphicEphemerisRunInfo().Cancelled) return false;
  ShowStatusText("Finished plotting...");
  const bool printed = PrintGraphicEphemeris(printer);
  // An open window shows the page it now holds the state of.
  if (GraphicEphemerisWindow* w = GraphicEphemerisWindowInstance()) w->ShowLastRun();
  return printed;
}

bool PrintQueuedDynamicReport(int radix_id, int second_id, QPrinter& printer) {
  DynamicEntryDialog* d = Instance();
  if (!d || radix_id <= 0) return false;
  if (!ChooseQueuedCharts(*d, radix_id, second_id)) return false;
  // The report runs through its window; a window the user did not have open goes again once the
  // job is printed (or has failed), as printing from the queue shows nothing to keep.
  const DynamicEventsWindow* before = DynamicEventsWindowInstance();
  const bool was_open = before && before->isVisible();
  auto close_unless_open = [was_open] {
    DynamicEventsWindow* w = DynamicEventsWindowInstance();
    if (!was_open && w && w->isVisible()) w->close();
  };
  if (!d->ViewReport()) {
    close_unless_open();
    return false;
  }
  QPainter painter;
  std::string error;
  bool printed = painter.begin(&printer);
  if (printed && !PrintDynamicReport(painter, 0, error)) {
    painter.end();
    printed = false;
  }
  if (painter.isActive()) painter.end();
  close_unless_open();
  return printed;
}

DynamicSetupRecord DynamicEntryDialog::SetupRecord(const std::string& name) const {
  DynamicSetupRecord r;
  r.SetupName = name.substr(0, 40);
  r.StartText = Trim(chart_date_->text()).substr(0, 14);
  r.PeriodValue = static_cast<std::int16_t>(std::clamp(std::lround(period_->text().toDouble()), -32768L, 32767L));
  r.PeriodUnit = static_cast<std::int16_t>(year_->isChecked() ? 3 : month_->isChecked() ? 2 : 1);
  r.Relocated = reloc_->isChecked();
  for (int i = 1; i <= 16; ++i) r.SetupFlags[static_cast<std::size_t>(i - 1)] = check_dyn_[static_cast<std::size_t>(i)]->isChecked() ? -1 : 0;
  r.SetupFlags[12] = static_cast<std::int16_t>((check_dyn_[13]->isChecked() ? 1 : 0) + (check_dyn_[17]->isChecked() ? 2 : 0));
  r.SetupModAng = static_cast<float>(multiplier_code_ * 1000 + 360);
  if (mode_ == 1) {
    // A graphic selection keeps the three plot options, the lunations, the coordinate and the
    // modulus: flags 0 to 2, 3, and 9 or 10.
    r.SetupFlags.fill(0);
    for (int i = 0; i < 3; ++i) r.SetupFlags[static_cast<std::size_t>(i)] = opt_ephem_[static_cast<std::size_t>(i)]->isChecked() ? -1 : 0;
    r.SetupFlags[3] = chk_eph_[6]->isChecked() ? -1 : 0;
    const int type = ephem_type_->currentData().toInt();
    if (type == 2) r.SetupFlags[9] = -1;
    if (type == 3) r.SetupFlags[10] = -1;
    r.SetupModAng = static_cast<float>(multiplier_code_ * 1000 + ModAngValue());
  }
  // A row on its first entry keeps the file that entry names, so that the selection brings back
  // the same points and aspects after the program's own selections have changed (a restart); the
  // built-in point selection, which no file holds, is kept by its name.
  for (int n = 0; n < kDynamicSelectionFileCount; ++n) {
    const QComboBox* box = files_[static_cast<std::size_t>(n)];
    std::string file = box->currentIndex() > 0 ? FileName(box) : TrimBlanks(OwnSelectionFile(n));
    if (file.empty() && n <= 2) file = kBuiltInPointsName;
    r.SetupFiles[static_cast<std::size_t>(n)] = file;
  }
  r.SetupProgMethod = static_cast<std::int16_t>(progs_->currentData().toInt());
  r.SetupDirnMethod = static_cast<std::int16_t>(dirns_->currentData().toInt());
  r.NoAutoDST = !auto_dst_->isChecked();
  r.SetupDateSpec = date_rule_;
  return r;
}

void DynamicEntryDialog::ApplySetupRecord(const DynamicSetupRecord& r) {
  if (!Trim(QString::fromStdString(r.StartText)).empty()) chart_date_->setText(QString::fromStdString(r.StartText).trimmed());
  period_->setText(QString::number(r.PeriodValue));
  if (r.PeriodUnit >= 1 && r.PeriodUnit <= 3) (r.PeriodUnit == 1 ? day_ : r.PeriodUnit == 2 ? month_ : year_)->setChecked(true);
  // A saved selection keeps no place: relocated keeps the fields as they are (the default place
  // when they are empty), natal takes the radix chart's.
  loading_record_ = true;
  (r.Relocated ? reloc_ : natal_)->setChecked(true);
  loading_record_ = false;
  if (r.Relocated && latitude_->text().trimmed().isEmpty()) FillDefaultPlace();
  if (!r.Relocated) FollowRadixPlace();
  if (mode_ == 1) {
    const auto& f = r.SetupFlags;
    opt_ephem_[f[1] ? 1 : f[2] ? 2 : 0]->setChecked(true);
    const int type = f[9] ? 2 : f[10] ? 3 : 0;
    ephem_type_->setCurrentIndex(std::max(0, ephem_type_->findData(type)));
    chk_eph_[6]->setChecked(f[3] != 0);
    mod_ang_->setCurrentText(ModAngText(GraphicEphemerisModulus(r.SetupModAng)));
    const int m = static_cast<int>(std::floor(r.SetupModAng / 1000.0));
    mnuMult_Click(m >= 0 && m <= 5 ? m : 0);
  } else
  for (int i = 1; i <= 16; ++i)
    if (i != 13) check_dyn_[static_cast<std::size_t>(i)]->setChecked(r.SetupFlags[static_cast<std::size_t>(i - 1)] != 0);
  // The parallels switch that is on (declination when neither) is the one shown.
  const bool latitude_shown = check_dyn_[11]->isVisibleTo(this);
  if (mode_ == 0 && latitude_shown != (r.SetupFlags[10] != 0 && r.SetupFlags[9] == 0)) {
    const bool dec = check_dyn_[10]->isChecked(), lat = check_dyn_[11]->isChecked();
    TogglePlls();
    check_dyn_[10]->setChecked(dec);
    check_dyn_[11]->setChecked(lat);
  }
  if (mode_ == 0) {
    check_dyn_[13]->setChecked((r.SetupFlags[12] & 1) != 0);
    check_dyn_[17]->setChecked((r.SetupFlags[12] & 2) != 0);
    const int mult = static_cast<int>(std::floor(r.SetupModAng / 1000.0));
    mnuMult_Click(mult >= 0 && mult <= 5 ? mult : 0);
  }
  for (int n = 0; n < kDynamicSelectionFileCount; ++n) {
    QComboBox* box = files_[static_cast<std::size_t>(n)];
    const QString name = QString::fromStdString(r.SetupFiles[static_cast<std::size_t>(n)]).trimmed();
    // An empty name (selections saved before the built-in one was kept by name) is the program's own.
    int at = name.isEmpty() ? 0 : n <= 2 && name == kBuiltInPointsName ? BuiltInEntry(box, n) : ListedFile(box, name);
    if (at < 0) {
      box->addItem(name);
      at = box->count() - 1;
    }
    box->setCurrentIndex(at);
  }
  auto select = [](QComboBox* box, int code) {
    std::vector<long> data;
    for (int i = 0; i < box->count(); ++i) data.push_back(box->itemData(i).toInt());
    int at = box->currentIndex();
    SelectComboByItemData(data, at, code);
    box->setCurrentIndex(at);
  };
  select(progs_, r.SetupProgMethod);
  CurrentDynamicSelection().ProgMethod = r.SetupProgMethod;
  select(dirns_, r.SetupDirnMethod);
  auto_dst_->setChecked(!r.NoAutoDST);
  date_rule_ = r.SetupDateSpec;
  ShowRuleStartDate(false);
  DrawPointAspectPanel();
}

void DynamicEntryDialog::FillSetupList(bool restore) {
  list_mode_ = mode_;
  click_loading_ = false;
  setup_list_->clear();
  std::vector<std::pair<std::string, int>> list;
  bool failed = false;
  ListDynamicSetups(list, mode_, failed);
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return QString::fromStdString(a.first).compare(QString::fromStdString(b.first), Qt::CaseInsensitive) < 0;
  });
  for (const auto& [name, number] : list) setup_list_->addItem(QString::fromStdString(name), number);
  setup_list_->setCurrentIndex(-1);
  click_loading_ = true;
  if (restore && setup_list_->count() > 0) {
    const double start_up = mode_ == 1 ? 7.0 : 14.0;
    int n = static_cast<int>(ReadIniNumber("Halcyra", kSelectionKeys[mode_], start_up, MainSettingsPath()));
    if (n < 1 || n > setup_list_->count()) n = 1;
    setup_list_->setCurrentIndex(n - 1);
  }
}

void DynamicEntryDialog::LoadSelection(int index) {
  if (index < 0 || index >= setup_list_->count()) return;
  DynamicSetupRecord record;
  bool failed = false;
  ReadDynamicSetup(setup_list_->itemData(index).toInt(), mode_, record, failed);
  if (!failed) ApplySetupRecord(record);
  selection_loaded_ = selection_loaded_ || !failed;
  WriteIniString("Halcyra", kSelectionKeys[mode_], std::to_string(index + 1), MainSettingsPath());
}

bool DynamicEntryDialog::SaveSelectionAs(const QString& typed) {
  if (typed.isEmpty()) return false;
  const std::string name = Trim(typed).substr(0, 40);
  if (name.empty()) return false;
  // The name is matched as typed: blanks round it make it another name, saved as a new record
  // (the file keeps it trimmed and cut to 40 characters; the list shows it as typed until refilled).
  int number = 0;
  for (int i = 0; i < setup_list_->count(); ++i) {
    if (setup_list_->itemText(i).trimmed().toUpper() == typed.toUpper()) {
      if (ShowMessage("Do you wish to overwrite the existing entry with this description?", 33,
                      "Confirm Overwrite") != kIdOk)
        return false;
      number = setup_list_->itemData(i).toInt();
      break;
    }
  }
  int saved = 0;
  bool failed = false;
  SaveDynamicSetup(SetupRecord(name), number, saved, mode_, failed);
  if (failed) return false;
  if (number == 0) {
    // The list stays in alphabetical order; the new entry is selected without loading it again.
    click_loading_ = false;
    const QString& text = typed;
    int at = 0;
    while (at < setup_list_->count() && setup_list_->itemText(at).compare(text, Qt::CaseInsensitive) <= 0) ++at;
    setup_list_->insertItem(at, text, saved);
    setup_list_->setCurrentIndex(at);
    click_loading_ = true;
  }
  return true;
}

void DynamicEntryDialog::DeleteSelection() {
  const int index = setup_list_->currentIndex();
  if (index < 0) return;
  if (ShowMessage("Are you sure that you want to delete the current dynamic selection?\r\n\r\n" +
                      Trim(setup_list_->currentText()),
                  1, "Confirm Deletion") != kIdOk)
    return;
  const int number = setup_list_->itemData(index).toInt();
  bool failed = false;
  DeleteDynamicSetup(number, mode_, failed);
  if (failed) return;
  click_loading_ = false;
  setup_list_->removeItem(index);
  // The remaining entries keep the numbers of their records, which moved down by one.
  for (int i = 0; i < setup_list_->count(); ++i) {
    const int n = setup_list_->itemData(i).toInt();
    if (n >= number) setup_list_->setItemData(i, n - 1);
  }
  setup_list_->setCurrentIndex(-1);
  click_loading_ = true;
  if (setup_list_->count() > 0) setup_list_->setCurrentIndex(0);
}

void DynamicEntryDialog::StepDate(int unit, bool forward) {
  std::int16_t d = 0, m = 0, y = 0, cal = 0;
  bool bad = false;
  ParseDate(Trim(chart_date_->text()), d, m, y, bad, cal, true, 1, 0);
  if (bad) return;
  if (unit == 0) {
    const QDate next = QDate(y, m, d).addDays(forward ? 1 : -1);
    if (!next.isValid()) return;
    d = static_cast<std::int16_t>(next.day());
    m = static_cast<std::int16_t>(next.month());
    y = static_cast<std::int16_t>(next.year());
  } else if (unit == 1) {
    if (forward) ++m;
    else if (d == 1) --m;
    d = 1;
    if (m == 13) m = 1, ++y;
    if (m == 0) m = 12, --y;
  } else {
    if (forward) ++y;
    else if (d == 1 && m == 1) --y;
    d = 1;
    m = 1;
  }
  chart_date_->setText(QString::fromStdString(FormatDate(d, m, y, cal, false)));
}

int DynamicEntryDialog::PanelRowAt(const QGroupBox* panel, int y) const {
  // Slots from the top, by the file each shows (the point panel: transits, extra, progs, extra,
  // radix, extra; the aspect panel: transits, progs).
  static const int kPointSlots[] = {0, 5, 1, 6, 2, 7};
  static const int kAspectSlots[] = {3, 4};
  const bool points = panel == points_box_;
  const int* slots = points ? kPointSlots : kAspectSlots;
  const int count = points ? 6 : 2;
  // The frame's caption above the first row is not a row.
  const auto first = static_cast<std::size_t>(slots[0]);
  if (y < std::min(files_[first]->parentWidget()->geometry().top(), file_labels_[first]->geometry().top())) return -1;
  int lower = 0;
  for (int s = 0; s < count; ++s) {
    const auto n = static_cast<std::size_t>(slots[s]);
    const QWidget* area = files_[n]->parentWidget();
    lower = std::max(area->geometry().bottom(), file_labels_[n]->geometry().bottom());
    if (y <= lower) return slots[s];
  }
  // Below the last row: the aspect panel has no further slot; in the point panel the click counts
  // as one on the first row, up to the user-defined points row.
  if (!points) return -1;
  const QWidget* user_row = udp_label_->parentWidget();
  return y < user_row->geometry().top() ? slots[0] : -1;
}

bool DynamicEntryDialog::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == points_box_ || watched == aspects_box_) && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton) return false;
    const int n = PanelRowAt(static_cast<QGroupBox*>(watched), qRound(press->position().y()));
    if (n >= 0) ChooseRowFile(n);  // an inactive row ignores it
    return n >= 0;
  }
  if (event->type() == QEvent::MouseButtonDblClick) {
    const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    if (watched == day_) StepDate(0, shift);
    else if (watched == month_) StepDate(1, shift);
    else if (watched == year_) StepDate(2, shift);
  }
  // Entering the start date: a day typed alone (or a day and month) stays in the month and year the
  // field showed. The focus coming back from the field's own message is no entry.
  if (watched == chart_date_ && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason && !FieldLeaveRunning() &&
      !FieldLeave::FocusPassingThrough(chart_date_))
    ParseEnteredDate(Trim(chart_date_->text()), date_month_, date_year_);
  if (watched == alt_radix_ && event->type() == QEvent::FocusIn) ShadeAltRadix(alt_radix_, false);
  if (watched == alt_radix_ && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    const QListWidgetItem* radix = chart_list_->currentItem();
    if (radix && alt_radix_->currentData().toInt() == radix->data(Qt::UserRole).toInt()) ShadeAltRadix(alt_radix_, true);
  }
  if (watched == setup_list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeleteSelection();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void DynamicEntryDialog::closeEvent(QCloseEvent* event) {
  // The close box hides the dialog as Cancel does, every choice kept for the next opening; only
  // the program's end closes it.
  if (event->spontaneous()) {
    event->ignore();
    hide();
    return;
  }
  QDialog::closeEvent(event);
}

void DynamicEntryDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();  // every choice is kept for the next opening
    return;
  }
  QDialog::keyPressEvent(event);
}

std::string StripModAngMarks(const std::string& text) {
  // The list shows degree and minute marks; the angle reader takes degrees and minutes apart.
  QString t = QString::fromStdString(text);
  t.replace(QChar(0x00B0), ' ').replace(QChar(0x2032), ' ').replace('\'', ' ').replace(QChar(0x2033), ' ').replace('"', ' ');
  return t.simplified().toStdString();
}

QString ModAngText(double angle) {
  // Degrees and minutes with the glyph set's marks, seconds only when they are not 0, as every
  // angle of the dialog is written.
  return QString::fromStdString(FormatPosition(angle, 0, 1, true, false, false, false, false, false));
}

void DynamicEntryDialog::BuildEphemerisControls(QGridLayout* grid) {
  auto* box = new QGroupBox(" Ephemeris Selection ", this);
  box->setObjectName("frmEphemeris");
  KeepEditFormFrame(box, 0);
  auto* l = new QVBoxLayout(box);
  auto* types = new QWidget(box);
  types->setObjectName("picEphemTypes");
  auto* tl = new QVBoxLayout(types);
  tl->setContentsMargins(0, 0, 0, 0);
  tl->setSpacing(2);
  const char* captions[3] = {"&Transits", "&Progressions", "&Directions"};
  const QColor colours[3] = {kTransitColour, kProgressionColour, kDirectionColour};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(captions[i], types);
    b->setObjectName(QString("optEphem%1").arg(i));
    QPalette pal = b->palette();
    pal.setColor(QPalette::WindowText, colours[i]);
    b->setPalette(pal);
    opt_ephem_[static_cast<std::size_t>(i)] = b;
    tl->addWidget(b);
    BoldWhileChecked(b);
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      ephem_type_->setCurrentIndex(0);
      DrawPointAspectPanel();
    });
  }
  ephem_type_ = new QComboBox(types);
  ephem_type_->setObjectName("cmbEphemType");
  ephem_type_->addItem("Longitude", 0);
  ephem_type_->addItem("Declination", 2);
  ephem_type_->addItem("Latitude", 3);
  tl->addWidget(ephem_type_);
  l->addWidget(types);
  mod_ang_label_ = new QLabel("&Modulus Angle", box);
  mod_ang_label_->setObjectName("lblModAng");
  mod_ang_ = new QComboBox(box);
  mod_ang_->setObjectName("ModAng");
  mod_ang_->setEditable(true);
  // An angle is typed whole: completing "5" from the list would give 51 degrees 25 minutes.
  mod_ang_->setCompleter(nullptr);
  mod_ang_->addItem(ModAngText(22.5));
  for (int n = 12; n >= 1; --n) mod_ang_->addItem(ModAngText(360.0 / n));
  mod_ang_->setCurrentIndex(5);
  mod_ang_label_->setBuddy(mod_ang_);
  l->addWidget(mod_ang_label_);
  l->addWidget(mod_ang_);
  auto* options = new QWidget(box);
  options->setObjectName("picEphemOptions");
  auto* ol = new QVBoxLayout(options);
  ol->setContentsMargins(0, 4, 0, 0);
  ol->setSpacing(2);
  const char* option_captions[7] = {"Radix &Positions", "Radix &Aspects", "Deg &GridLines", "&Back Shading",
                                    "Date G&ridLines", "&Sign Labels", "&Lunations"};
  for (int i = 0; i < 7; ++i) chk_eph_[static_cast<std::size_t>(i)] = new QCheckBox(option_captions[i], options);
  for (int i : {0, 1, 5, 6, 2, 4, 3}) ol->addWidget(chk_eph_[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 6; ++i)
    chk_eph_[static_cast<std::size_t>(i)]->setChecked(
        ReadIniNumber("Halcyra", "GE_Check" + std::to_string(i), -1.0, MainSettingsPath()) != 0);
  for (int i = 0; i < 7; ++i) {
    QCheckBox* c = chk_eph_[static_cast<std::size_t>(i)];
    c->setObjectName(QString("chkEph%1").arg(i));
    BoldWhileChecked(c);
    connect(c, &QCheckBox::toggled, this, [this, i](bool on) {
      DrawPointAspectPanel();
      if (i <= 5) WriteIniString("Halcyra", "GE_Check" + std::to_string(i), on ? "-1" : "0", MainSettingsPath());
    });
  }
  l->addWidget(options);
  financial_ = new QPushButton("Import Financial Data", box);
  financial_->setObjectName("btnFinancialImport");
  l->addWidget(financial_);
  l->addStretch(1);
  grid->addWidget(box, 1, 1);
  ephem_box_ = box;
  box->hide();
  opt_ephem_[0]->setChecked(true);
  connect(ephem_type_, &QComboBox::currentIndexChanged, this, [this] {
    const int data = ephem_type_->currentData().toInt();
    if (data == 0 || data == 1) mod_ang_label_->setText("&Modulus Angle");
    else if (data == 2 || data == 3) mod_ang_label_->setText("Angle &Extent");
  });
  connect(mod_ang_->lineEdit(), &QLineEdit::editingFinished, this, [this] { ModAngLeft(); });
  connect(mod_ang_, &QComboBox::activated, this, [this] { ModAngLeft(); });
  connect(financial_, &QPushButton::clicked, this, [this] { ShowFinancialDataDialog(this); });
}

double DynamicEntryDialog::ModAngValue() const {
  double angle = 0;
  bool bad = false;
  ParseAngle(StripModAngMarks(Trim(mod_ang_->currentText())), angle, bad);
  return bad ? 0.0 : angle;
}

void DynamicEntryDialog::ModAngLeft() {
  double angle = 0;
  bool bad = false;
  const std::string text = StripModAngMarks(Trim(mod_ang_->currentText()));
  ParseAngle(text, angle, bad);
  if (bad) angle = 0;
  if (angle > 360) angle = std::fmod(angle, 360.0);
  // The minimum comes after the modulo, so that 720 gives ten minutes rather than nothing.
  if (angle < 0.1666) angle = 1.0 / 6.0;
  mod_ang_->setCurrentText(ModAngText(angle));
}

void DynamicEntryDialog::SetMode(int mode) {
  mode_ = mode == 1 ? 1 : 0;
  ShowModeControls();
  FillSetupList(true);
  DrawPointAspectPanel();
  FitToScreen();
}

void DynamicEntryDialog::ShowModeControls() {
  setWindowTitle(mode_ == 1 ? "Graphic Ephemeris Selection" : "Dynamic Reports Selection");
  events_box_->setVisible(mode_ == 0);
  ephem_box_->setVisible(mode_ == 1);
  aspects_box_->setVisible(mode_ == 0);
  merge_->setVisible(mode_ == 0);
  // Primary directions are not offered for the graphic ephemeris: out of the list, and out of
  // reach of the arrow keys.
  for (int i = 0; i < dirns_->count(); ++i) {
    const int code = dirns_->itemData(i).toInt();
    const bool primary = code == 5 || code == 7 || code == 8;
    if (auto* model = qobject_cast<QStandardItemModel*>(dirns_->model()))
      if (QStandardItem* item = model->item(i)) item->setEnabled(!(primary && mode_ == 1));
    if (auto* list = qobject_cast<QListView*>(dirns_->view())) list->setRowHidden(i, primary && mode_ == 1);
  }
  if (mode_ == 1) {
    const int code = dirns_->currentData().toInt();
    if (code == 5 || code == 7 || code == 8) dirns_->setCurrentIndex(0);
  }
  dir_method_label_->setVisible(mode_ == 0);
  dir_method_->setVisible(mode_ == 0);
}

StartDateRuleResolve& StartDateRuleResolver() {
  static StartDateRuleResolve resolve;
  return resolve;
}

StartDateRuleEditor& DateOptionsOpener() {
  static StartDateRuleEditor editor;
  return editor;
}

void ShowGraphicEphemerisEntry(QWidget* parent) { ShowDynamicEntryMode(parent, 1); }

void ShowDynamicEntry(QWidget* parent) { ShowDynamicEntryMode(parent, 0); }

void ShowDynamicEntryMode(QWidget* parent, int mode) {
  if (!IsValidSlot(CurrentChart()) || ChartTable(CurrentChart()).ChartId == 0) {
    ShowMessage("Please calculate or open a chart first.", 48, "Dynamic Report");
    return;
  }
  if (!Instance()) {
    Instance() = new DynamicEntryDialog(parent, mode);
    ReleaseWithRun([] { delete Instance(); });
    QObject::connect(Instance(), &QObject::destroyed, [] { Instance() = nullptr; });
  } else {
    Instance()->Refresh();
  }
  // One dialog for the run: it belongs to the window it is opened from this time.
  BelongTo(*Instance(), parent, true);
  if (Instance()->Mode() != mode) Instance()->SetMode(mode);
  else Instance()->setWindowTitle(mode == 1 ? "Graphic Ephemeris Selection" : "Dynamic Reports Selection");
  BringToFront(Instance());
}

}  // namespace hy
