/*
 * Runs the window that searches for eclipses, lists them and casts charts for the ones selected. A
 * search copies the controls into criteria_, fills set_ through RunEclipseSearch, copies the
 * conditions it ran with into report_, then sorts and draws; the view, the aspects box, printing
 * and copying work from set_ afterwards. One window is kept and hidden between openings, so Open
 * empties the results and reloads the settings, while the column layout is read once unless it is
 * reset. busy_ mutes the style and sort handlers while code sets the controls, and searching_
 * turns away commands that arrive through the events handled during a search. The aspects box and
 * the printing share device_, so each use points it at its own destination before writing.
 */
#include "halcyra/foundation/ui/chart_page_caller.h"
#include "halcyra/search/ui/find_eclipses_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include "platform/ui/typed_number_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/entered_date.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/search/eclipse_columns.h"
#include "halcyra/search/eclipse_files.h"
#include "halcyra/search/eclipse_services.h"
#include "halcyra/search/ui/eclipse_columns_dialog.h"
#include "halcyra/search/ui/eclipse_report_view.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/ui/control_font.h"
#include "halcyra/wheel/zodiac_ring.h"
#include "platform/ui/entry_keys.h"

namespace hy {

namespace {

// QString::fromStdString reads UTF-8, which the degree sign of the fixed position needs;
// toStdString on the way back gives UTF-8 as well.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The sort keys with their column types.
const struct {
  const char* text;
  // The column type given to SortBy and stored as the item data of the sort box. It is not the row
  // in this table: "Position" stands at row 3 but has type 5, so rows are looked up through
  // itemData.
  int column;
} kSortKeys[] = {{"Date/Time", 3}, {"Solar/Lunar", 1}, {"Eclipse Type", 2}, {"Position", 5}, {"Saros (vbB)", 6},
                 {"Saros (J/B)", 7}, {"Gamma", 8},      {"Magnitude", 9},    {"Penum Mag", 10}, {"Duration", 11}};

// Holds the window size and the columns in the local application data folder. The search criteria
// go elsewhere, through the settings calls made without a path.
constexpr const char* kLayoutFile = "EclCols.ini";
// The file-management window's sub-kinds of "Eclipse Aspect Set" and "Radix Points".
constexpr int kEclipseAspectSubKind = 6;
constexpr int kRadixPointsSubKind = 4;
// At 15 twips to a pixel these are 13395 / 15 = 893 and 8580 / 15 = 572 pixels, the same size
// MinimumEclipseWindowSize starts from.
constexpr double kDefaultWidthTwips = 13395, kDefaultHeightTwips = 8580;

// Builds a list with one row for each id, in the order given. That order is a contract: row i is
// read into SolarTypes[i] or LunarTypes[i] and saved under "Solar" or "Lunar" plus i, so
// reordering the ids would give saved choices another meaning. The list has no parent yet; the
// layout it is added to provides one.
QListWidget* KindList(const std::vector<int>& ids) {
  auto* list = new QListWidget;
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  for (int id : ids) list->addItem(Q(GetResString(1300, id)));
  // Every kind visible without scrolling.
  const int row = std::max(list->sizeHintForRow(0), list->fontMetrics().lineSpacing() + 4);
  // Four kinds at 17 pixels with a frame of 1 need 4 x 17 + 2 + 2 = 72 pixels. The scroll bar is
  // switched off next, so this height alone has to show all the rows.
  list->setFixedHeight(row * static_cast<int>(ids.size()) + 2 * list->frameWidth() + 2);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return list;
}

// Month and day are narrowed to 8 bits, which holds for a date ParseDate has accepted. Call it
// only after the failed flag has been checked.
DateTimeRecord DateOf(std::int16_t day, std::int16_t month, std::int16_t year) {
  DateTimeRecord r;
  r.Year = year;
  r.Month = static_cast<std::uint8_t>(month);
  r.Day = static_cast<std::uint8_t>(day);
  return r;
}

// The floor of 1 keeps the callers' divisions from dividing by zero. The result is a divisor for
// twips to pixels and a factor for pixels to twips.
double TwipsPerPixel() { return std::max(1, ScreenTwips().x); }

std::string LayoutFilePath() { return FolderPath(kFolderAppDataLocal) + kLayoutFile; }

// A static inside the function is made at the first call, so the observer can be set at any point
// of the start-up. It is empty until then, which is why StyleSwitched tests it before calling.
std::function<void()>& StyleObserver() {
  static std::function<void()> observer;
  return observer;
}

// Returns a reference to the pointer, so that EclFind can fill it and the destructor can clear it
// through the same function.
FindEclipsesWindow*& Instance() {
  static FindEclipsesWindow* window = nullptr;
  return window;
}

// A box that paints through a function of the window.
class PaintedBox : public QWidget {
 public:
  PaintedBox(const char* name, std::function<void(QWidget&)> paint) : paint_(std::move(paint)) {
    setObjectName(name);
    // Qt then skips erasing the background, so the paint function has to cover the whole box
    // itself. The aspects box therefore fills its rectangle before the test that may end the
    // painting early.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override { paint_(*this); }

 private:
  std::function<void(QWidget&)> paint_;
};

}  // namespace

// There is one observer: a new one replaces the last, and an empty function removes it. It is
// called when a user switches a style box, not from NotifyCheckboxChange, so two windows that tell
// each other of changes do not go round in a circle.
void SetEclipseReportStyleObserver(std::function<void()> observer) { StyleObserver() = std::move(observer); }

// At a scale of 1.25 this gives 893 x 1.25 = 1116.25, rounded to 1116, by 572 x 1.25 = 715.
QSize MinimumEclipseWindowSize(double display_scale) {
  return QSize(static_cast<int>(std::nearbyint(893 * display_scale)),
               static_cast<int>(std::nearbyint(572 * display_scale)));
}

// Makes the window at the first call. The release function looks Instance() up when it runs
// instead of keeping the pointer: if the window has been deleted before, the destructor has set
// the pointer to null and the delete does nothing.
FindEclipsesWindow& EclFind() {
  if (!Instance()) {
    Instance() = new FindEclipsesWindow;
    ReleaseWithRun([] { delete Instance(); });
  }
  return *Instance();
}

// Lets a caller ask without creating the window, which a call of EclFind() would do.
bool EclFindExists() { return Instance() != nullptr; }

void ShowFindEclipses(QWidget* opener) {
  // Kept for the run; it belongs to the window it is opened from this time.
  BelongTo(EclFind(), opener, true);
  EclFind().Open();
}

// Builds and connects the controls with starting values; the saved criteria come in with Open. The
// order counts in places: device_ has to exist before view_ is built on it, and the panel of
// commands has to sit in the layout before its bevel is set up.
FindEclipsesWindow::FindEclipsesWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("EclFind");
  setWindowTitle("Find Eclipses");
  report_.columns = &EclipseColumns();
  // LoadEclipseColumnLayout only adjusts the columns it finds, by number, so an empty set would
  // leave the report without any. A set that is already filled is shared and left as it is.
  if (EclipseColumns().Count() == 0) EclipseColumns().InitializeStandardSet();
  device_ = std::make_unique<DeviceWrapper>();

  // Criteria, top.
  auto* range = new QGroupBox("Search Date Range");
  range->setObjectName("Frame2");
  auto* range_layout = new QGridLayout(range);
  const int year = QDate::currentDate().year();
  // Ten whole years either side of the current one: in 2025 the range is 1 Jan 2015 to 31 Dec
  // 2035. LoadSearchSettings uses the same dates when none are saved, so change both together.
  date_from_ = new QLineEdit(Q(FormatDate(1, 1, year - 10, 0, false)));
  date_from_->setObjectName("txtDate0");
  date_to_ = new QLineEdit(Q(FormatDate(31, 12, year + 10, 0, false)));
  date_to_->setObjectName("txtDate1");
  range_layout->addWidget(new QLabel("From"), 0, 0);
  range_layout->addWidget(date_from_, 0, 1);
  range_layout->addWidget(new QLabel("To"), 1, 0);
  range_layout->addWidget(date_to_, 1, 1);
  range_layout->setRowStretch(2, 1);
  for (QLineEdit* box : {date_from_, date_to_}) {
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance("31 Dec 2099 AD") + 12);
    // Each leave reads the date with its message; a bad one keeps the focus.
    box->installEventFilter(this);
    FieldLeave::Check(box, {}, [this, box] {
      std::int16_t d = 0, m = 0, y = 0, calendar = 0;
      bool failed = false;
      ParseDate(box->text().toStdString(), d, m, y, failed, calendar, true, entry_month_, entry_year_);
      // Writing the full date back matters beyond its looks: ReadSearchCriteria parses this text
      // again, without the month and year remembered in entry_month_ and entry_year_.
      if (!failed) box->setText(Q(FormatDate(d, m, y, calendar, false)));
      return !failed;
    });
  }

  auto* types = new QGroupBox("Eclipse Types");
  types->setObjectName("Frame1");
  auto* types_layout = new QGridLayout(types);
  all_solar_ = new QCheckBox("All &Solar Eclipses");
  all_solar_->setObjectName("chkAllSolar");
  // The loops that load, save and read the choices run to 4 for solar and 3 for lunar kinds and
  // use item(i) unchecked. QListWidget::item gives null past the last row, so a change to either
  // id list needs the loop bounds and the criteria arrays changed with it.
  solar_options_ = KindList({2, 3, 4, 5});
  solar_options_->setObjectName("lstSolOptions");
  all_lunar_ = new QCheckBox("All &Lunar Eclipses");
  all_lunar_->setObjectName("chkAllLunar");
  lunar_options_ = KindList({7, 8, 9});
  lunar_options_->setObjectName("lstLunOptions");
  all_saros_ = new QCheckBox("All S&aros Numbers");
  all_saros_->setObjectName("chkAllSaros");
  saros_label_ = new QLabel("Saros");
  // The series number typed is read as a 16-bit whole number (halves to even); one beyond that
  // range, or no number at all, is 0.
  saros_ = new TypedNumberBox([](const std::string& typed) {
    const double n = RoundHalfEven(TypedLeadingNumber(typed));
    // Thus 131.5 becomes 132, 132.5 becomes 132 as well, and 40000 becomes 0. The value 0 is also
    // what ReadSearchCriteria sets when All Saros Numbers is checked.
    return n < -32768 || n > 32767 ? 0 : static_cast<int>(n);
  });
  saros_->setObjectName("txtSaros");
  saros_->setRange(0, 300);
  saros_->SetArrowsPassRange(true);
  saros_->setValue(100);
  SelectTextOnEntry(saros_);
  auto* saros_row = new QHBoxLayout;
  saros_row->addWidget(all_saros_);
  saros_row->addStretch(1);
  saros_row->addWidget(saros_label_);
  saros_row->addWidget(saros_);
  types_layout->addWidget(all_solar_, 0, 0);
  types_layout->addWidget(solar_options_, 1, 0, Qt::AlignTop);
  types_layout->addWidget(all_lunar_, 0, 1);
  types_layout->addWidget(lunar_options_, 1, 1, Qt::AlignTop);
  types_layout->addLayout(saros_row, 2, 0, 1, 2);

  auto* aspect_frame = new QGroupBox("Eclipse Aspects");
  aspect_frame->setObjectName("Frame4");
  auto* aspect_layout = new QGridLayout(aspect_frame);
  use_fixed_ = new QCheckBox("Find only eclipses with aspects to:");
  use_fixed_->setObjectName("chkUseFixed");
  fixed_pos_ = new QLineEdit("00°Ar00'00''");
  fixed_pos_->setObjectName("txtFixedPos");
  SelectTextOnEntry(fixed_pos_);
  // A position that cannot be read is replaced by 0 and the focus may move on, unlike the date
  // fields, which hold it. ReadSearchCriteria treats a failed position the same way.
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
  // The box asks for room for 16 characters whatever it contains, so a long chart name does not
  // widen the window.
  charts_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  charts_->setMinimumContentsLength(16);
  aspects_ = new QLineEdit("standard");
  aspects_->setObjectName("txtAspects");
  points_ = new QLineEdit("plan&ch");
  points_->setObjectName("txtPoints");
  // A click on either field chooses its file in the file-management window.
  aspects_->installEventFilter(this);
  points_->installEventFilter(this);
  aspects_->setToolTip("Click to choose the aspect set");
  points_->setToolTip("Click to choose the point selection");
  aspect_layout->addWidget(use_fixed_, 0, 0, 1, 4);
  aspect_layout->addWidget(fixed_pos_, 1, 1, 1, 3);
  aspect_layout->addWidget(use_radix_, 2, 0, 1, 4);
  aspect_layout->addWidget(charts_, 3, 1, 1, 3);
  aspect_layout->addWidget(new QLabel("Aspects"), 4, 0, 1, 2);
  aspect_layout->addWidget(aspects_, 4, 2);
  aspect_layout->addWidget(new QLabel("Points"), 5, 0, 1, 2);
  aspect_layout->addWidget(points_, 5, 2);
  aspect_layout->setColumnMinimumWidth(0, 12);
  // Disabling the frame keeps the user out, but code can still check a box inside it.
  // LoadSearchSettings and ReadSearchCriteria therefore test the same condition again, or a saved
  // UseFixed would reach a search that cannot apply it.
  if (!EclipseAspectsAvailable()) {
    // The aspect sets are not loaded in this program: the condition cannot be tested.
    aspect_frame->setEnabled(false);
    aspect_frame->setToolTip("Aspect conditions need the aspect sets, which this program has not loaded");
  }

  auto* criteria = new QHBoxLayout;
  criteria->addWidget(range);
  criteria->addWidget(types);
  criteria->addWidget(aspect_frame, 1);

  // The report header and the aspects of the one selected eclipse.
  report_header_ = new QPlainTextEdit;
  report_header_->setObjectName("EclipseReportHeader");
  report_header_->setReadOnly(true);
  report_header_->setLineWrapMode(QPlainTextEdit::NoWrap);
  {
    // Five bold lines (a header with an aspect condition) above the scroll bar.
    QFont bold = report_header_->font();
    bold.setBold(true);
    report_header_->setFixedHeight(QFontMetrics(bold).lineSpacing() * 5 + 2 * report_header_->frameWidth() +
                                   report_header_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 10);
  }
  aspect_box_ = new PaintedBox("picAspects", [this](QWidget& box) {
    QPainter painter(&box);
    painter.fillRect(box.rect(), box.palette().color(QPalette::Button));
    const EclipseEntry* entry = set_.SelectedEclipse();
    // Goes by the conditions the last search ran with, kept in report_, and not by the check
    // boxes, which may have been changed since.
    if (!entry || !(report_.use_fixed || report_.use_radix)) return;
    ScreenBox screen;
    screen.painter = &painter;
    screen.width = box.width();
    screen.height = box.height();
    screen.font = box.font();
    screen.back = ToQColor(CurrentColours().BackColor);
    // Lightness runs from 0 to 255, so a background in the darker half gets white text: pure navy
    // (0, 0, 128) has lightness 64 and is written on in white.
    screen.fore = screen.back.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    painter.fillRect(box.rect(), screen.back);
    device_->PrepareToWriteTo(DeviceWrapper::kScreen);
    device_->SetBold(report_.bold);
    device_->SetScreenControl(&screen);
    SetAspectTabStops(*device_, report_, box.width());
    WriteEclipseAspects(*device_, report_, *entry);
    // screen and painter are locals of this function, so device_ must let go of them before it
    // returns. Bold is put back too, because the same device_ is used for other output.
    device_->SetScreenControl(nullptr);
    device_->SetBold(false);
  });
  aspect_box_->setFixedSize(300, report_header_->height());
  auto* header_row = new QHBoxLayout;
  header_row->addWidget(report_header_, 1);
  header_row->addWidget(aspect_box_);

  // The report.
  view_ = new EclipseReportView(set_, *device_, report_);
  view_->setObjectName("EclipseReport");
  EclipseReportView::Hooks hooks;
  hooks.SelectionChanged = [this] { SelectionChanged(); };
  hooks.ChartAction = [this] { MakeCharts(); };
  // Finds the row whose item data is the type asked for; a type missing from the sort box is
  // ignored. Setting the index from code does not send activated, so SortReport has to be called
  // here.
  hooks.SortBy = [this](int type) {
    for (int i = 0; i < sort_->count(); ++i) {
      if (sort_->itemData(i).toInt() != type) continue;
      sort_->setCurrentIndex(i);
      SortReport(type);
      return;
    }
  };
  hooks.ChooseColumns = [this] { return ChooseColumns(); };
  hooks.StyleBox = [](ScreenBox& box) {
    box.back = ToQColor(CurrentColours().BackColor);
    box.fore = box.back.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
  };
  view_->SetHooks(std::move(hooks));

  // The controls at the right: report style, sort key, buttons.
  auto* controls = new QWidget;
  controls->setObjectName("frmControls");
  auto* controls_layout = new QVBoxLayout(controls);
  controls_layout->setContentsMargins(0, 0, 0, 0);
  auto* style = new QGroupBox("Report Style");
  style->setObjectName("Frame3D2");
  auto* style_layout = new QVBoxLayout(style);
  check_bold_ = new QCheckBox("&Bold Text");
  check_bold_->setObjectName("CheckBold");
  check_colors_ = new QCheckBox("Use C&olors");
  check_colors_->setObjectName("CheckColors");
  check_glyphs_ = new QCheckBox("Use &Glyphs");
  check_glyphs_->setObjectName("CheckGlyphs");
  for (QCheckBox* box : {check_bold_, check_colors_, check_glyphs_}) {
    style_layout->addWidget(box);
    // toggled is also sent when code changes a box, so any function that sets these boxes from the
    // settings has to raise busy_ first.
    connect(box, &QCheckBox::toggled, this, &FindEclipsesWindow::StyleSwitched);
  }
  controls_layout->addWidget(style);
  controls_layout->addWidget(new QLabel("Sort By"));
  sort_ = new QComboBox;
  sort_->setObjectName("ComboSort");
  for (const auto& key : kSortKeys) sort_->addItem(key.text, key.column);
  connect(sort_, &QComboBox::activated, this, [this](int index) {
    if (busy_ || index < 0) return;
    SortReport(sort_->itemData(index).toInt());
  });
  controls_layout->addWidget(sort_);
  search_button_ = new QPushButton("&Search");
  search_button_->setObjectName("btnSearch");
  search_button_->setDefault(true);
  chart_button_ = new QPushButton("&View Chart");
  chart_button_->setObjectName("btnChart");
  print_button_ = new QPushButton("&Print...");
  print_button_->setObjectName("btnPrint");
  copy_button_ = new QPushButton("&Copy");
  copy_button_->setObjectName("btnCopy");
  copy_aspects_ = new QCheckBox("Include Aspects");
  copy_aspects_->setObjectName("checkCopyAspects");
  copy_aspects_->setToolTip("If checked copy the eclipse's details");
  quit_button_ = new QPushButton("&Quit");
  quit_button_->setObjectName("btnQuit");
  quit_button_->setToolTip("Exit");
  auto* buttons = new QGridLayout;
  buttons->addWidget(search_button_, 0, 0);
  buttons->addWidget(chart_button_, 0, 1);
  buttons->addWidget(print_button_, 1, 0);
  buttons->addWidget(copy_button_, 1, 1);
  buttons->addWidget(copy_aspects_, 2, 0, 1, 2);
  buttons->addWidget(quit_button_, 3, 1);
  controls_layout->addLayout(buttons);
  controls_layout->addStretch(1);

  progress_ = new QProgressBar;
  progress_->setObjectName("EclipseProgress");
  progress_->setRange(0, 100);
  calc_date_ = new QLabel;
  calc_date_->setObjectName("CalcDate");
  progress_->hide();
  calc_date_->hide();

  auto* report_column = new QVBoxLayout;
  report_column->addLayout(header_row);
  report_column->addWidget(view_, 1);
  auto* progress_row = new QHBoxLayout;
  progress_row->addWidget(progress_, 1);
  progress_row->addWidget(calc_date_);
  report_column->addLayout(progress_row);
  auto* lower = new QHBoxLayout;
  lower->addLayout(report_column, 1);
  lower->addWidget(controls);
  // The report lines and the selected eclipse's aspects in the program's list font; the panel of
  // commands in a sunken bevel painted on the window.
  ApplyListFonts();
  controls_layout->setContentsMargins(4, 4, 4, 4);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(criteria);
  layout->addLayout(lower, 1);
  KeepControlBevels(this, {controls});  // now that the panel sits in the window

  connect(search_button_, &QPushButton::clicked, this, &FindEclipsesWindow::Search);
  connect(chart_button_, &QPushButton::clicked, this, [this] { MakeCharts(); });
  connect(print_button_, &QPushButton::clicked, this, &FindEclipsesWindow::PrintList);
  connect(copy_button_, &QPushButton::clicked, this, &FindEclipsesWindow::CopyList);
  connect(quit_button_, &QPushButton::clicked, this, &FindEclipsesWindow::Quit);

  // Checked before the connections are made, so that ApplyEnabling runs once, further down,
  // instead of once for each box.
  for (QCheckBox* box : {all_solar_, all_lunar_, all_saros_}) box->setChecked(true);
  connect(all_solar_, &QCheckBox::toggled, this, &FindEclipsesWindow::ApplyEnabling);
  connect(all_lunar_, &QCheckBox::toggled, this, &FindEclipsesWindow::ApplyEnabling);
  connect(all_saros_, &QCheckBox::toggled, this, &FindEclipsesWindow::ApplyEnabling);
  // The two aspect conditions exclude each other.
  connect(use_fixed_, &QCheckBox::toggled, this, [this](bool on) {
    // Unchecking the other box runs its handler with on false, which only calls ApplyEnabling, so
    // the two handlers do not call each other endlessly.
    if (on) use_radix_->setChecked(false);
    ApplyEnabling();
  });
  connect(use_radix_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) use_fixed_->setChecked(false);
    ApplyEnabling();
  });
  ApplyEnabling();
  UpdateChartButton();
  EnableReportButtons();
  // Never smaller than its controls need, nor than 893 x 572 at the screen's scale.
  layout->activate();
  // The layout was activated just above so that its minimum is known before the window is first
  // shown. expandedTo takes the larger width and the larger height separately. With 12 twips to a
  // pixel the scale passed on is 15 / 12 = 1.25.
  setMinimumSize(layout->minimumSize().expandedTo(MinimumEclipseWindowSize(15.0 / TwipsPerPixel())));
  resize(minimumSize());
}

FindEclipsesWindow::~FindEclipsesWindow() {
  // The constructor can be used for other windows too, so the shared pointer is cleared only by
  // the window it points to.
  if (Instance() == this) Instance() = nullptr;
}

// Sets the enabled state of the dependent controls from the check boxes alone, so it can be called
// at any time and in any order. A disabled list keeps its selected rows, which come back into use
// when its All box is unchecked.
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

// Rows follow ListChartIds one to one, because MakeCharts and the radix criterion turn the row
// back into a place in that list. Skipping or sorting rows here would pick the wrong chart there.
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
  // current_row is still -1 when the current chart is not in the list; the box then shows no
  // choice.
  if (charts_->count() > 0) charts_->setCurrentIndex(current_row);
}

// The report lines and the aspects box follow the font settings as they are at each opening (the
// window is kept, hidden, between openings).
void FindEclipsesWindow::ApplyListFonts() {
  // The box is found by its object name, which has to stay the same as the one given inside the
  // view.
  ApplyControlFont(view_->findChild<QWidget*>("EclipseReportBox"));
  ApplyControlFont(aspect_box_);
}

// A window already on screen is only brought to the front and keeps its results. A hidden one is
// emptied and reloaded, with busy_ raised so that setting the style boxes does not write back to
// the settings.
void FindEclipsesWindow::Open() {
  if (!isVisible()) {
    busy_ = true;
    // Each opening starts with no results: the last search's list and header went with its closing.
    set_ = EclipseSet{};
    report_.has_solar = report_.has_lunar = false;
    report_header_->clear();
    ApplyListFonts();
    ShowStyleSwitches();
    LoadSearchSettings();
    // Starts from Date/Time, so a kept sort type that is not in the table still leaves a valid row
    // chosen.
    sort_->setCurrentIndex(0);
    for (int i = 1; i < sort_->count(); ++i)
      if (sort_->itemData(i).toInt() == EclipseSortColumn()) sort_->setCurrentIndex(i);
    FillChartList();
    if (!placed_) {
      RestoreWindowPlacement(this, "EclFind", 0);
      // At the first opening of a run the size kept with the column layout wins.
      const bool first = !columns_loaded_;
      // This call sets columns_loaded_, so the flag has to be read before it. The kept size is
      // applied next, and fitting to the screen comes last so that it works on the final size.
      LoadEclipseColumnLayout();
      if (first) resize(layout_size_.expandedTo(minimumSize()));
      FitWindowToScreen(this);
    }
    if (placed_) {  // the empty list drawn over the last one
      DrawReport(true, true);
      view_->SetReportScrollRange();
    }
    // Set only after the test above, so that the first opening skips drawing the empty list. Later
    // openings skip the placement instead and keep the size and position the window had.
    placed_ = true;
    busy_ = false;
  }
  BringToFront(this);
}

namespace {
constexpr const char* kSection = "Eclipse Search";
// Any number but 0 counts as on, so the -1 written for the list rows and the 1 written for the
// check boxes read back alike.
bool Flag(const char* key, double default_value) { return ReadIniNumber(kSection, key, default_value) != 0; }
// A file name read from the settings, or the default when it is not a plain name in its folder.
std::string PlainNameOr(const std::string& name, const std::string& fallback) {
  // The blanks are trimmed for the test only; the name is returned as it was read.
  return IsPlainFileName(TrimBlanks(name)) ? name : fallback;
}
}  // namespace

// Puts the saved criteria into the controls, with defaults for missing entries. setChecked sends
// toggled only when the state changes, so the closing ApplyEnabling is needed for the boxes that
// keep theirs.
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
  // Should both conditions be saved as on, this one wins: checking it runs the handler that
  // unchecks use_fixed_.
  use_radix_->setChecked(Flag("UseRadix", 0) && EclipseAspectsAvailable());
  // toInt gives 0 for text that is not a whole number, and the clamp keeps the rest in the box's
  // range: "450" becomes 300, "-5" and "abc" become 0.
  saros_->setValue(std::clamp(QString::fromStdString(ReadIniString(kSection, "Saros", "100")).toInt(), 0, 300));
  fixed_pos_->setText(Q(ReadIniString(kSection, "FixedPos", "00°Ar00'00''")));
  const std::string aspect_default = MainSettings().AspectFileName;
  const std::string point_default = PointSelections().PointFileName;
  aspects_->setText(Q(PlainNameOr(ReadIniString(kSection, "Aspects", aspect_default), aspect_default)));
  points_->setText(Q(PlainNameOr(ReadIniString(kSection, "Points", point_default), point_default)));
  ApplyEnabling();
}

// Called at the end of a search, so the settings hold the criteria of the last search run; changes
// made after it are not kept when the window closes.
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

// Depends on the chart list Open has just filled: with no charts there is nothing to compare with,
// so the radix condition is switched off. Unchecking it also disables the chart and point fields
// through ApplyEnabling.
void FindEclipsesWindow::showEvent(QShowEvent* event) {
  if (charts_->count() == 0) {
    use_radix_->setChecked(false);
    use_radix_->setEnabled(false);
  } else {
    use_radix_->setEnabled(true);
  }
  view_->SetAnchorRow(0);
  progress_->hide();
  calc_date_->hide();
  EnableReportButtons();
  SelectionChanged();
  QWidget::showEvent(event);
}

// Copies the controls into criteria_ and returns false, with the focus on the field, when a date
// cannot be read. The dates are checked before the aspect fields are copied, so after a failure
// UseFixed, UseRadix and FixedPos still describe the last search, which printing and copying rely
// on.
bool FindEclipsesWindow::ReadSearchCriteria() {
  for (int i = 0; i < 4; ++i)
    criteria_.SolarTypes[i] = all_solar_->isChecked() || solar_options_->item(i)->isSelected();
  for (int i = 0; i < 3; ++i)
    criteria_.LunarTypes[i] = all_lunar_->isChecked() || lunar_options_->item(i)->isSelected();
  criteria_.Saros = all_saros_->isChecked() ? 0 : saros_->TypedValue();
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
  // Counted from 1, so the first chart is 1 and a box with no choice, index -1, gives 0.
  criteria_.RadixChart = charts_->currentIndex() + 1;
  criteria_.Aspects = aspects_->text().toStdString();
  criteria_.Points = points_->text().toStdString();
  return true;
}

// The search runs inside this call while events keep passing, so clicks can arrive in the middle
// of it: searching_ turns away a second search, and Quit and closeEvent only ask for a stop. The
// criteria are read before the flag, the wait cursor and the captions are set, so a bad date can
// return with nothing to undo.
void FindEclipsesWindow::Search() {
  if (searching_) return;
  set_.ClearSelection();
  view_->SetAnchorRow(0);
  if (!ReadSearchCriteria()) return;
  searching_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The Quit button stops the search while one is running, since Quit() looks at searching_. Its
  // usual caption is put back afterwards.
  SetCaptionFromRes(quit_button_, 100, 5);
  for (QWidget* w : std::initializer_list<QWidget*>{search_button_, chart_button_, print_button_, copy_button_})
    w->setEnabled(false);
  progress_->setValue(0);
  progress_->show();
  calc_date_->show();
  // The Search button, which may have had the focus, has just been disabled; the focus goes to the
  // one command that still works.
  quit_button_->setFocus();

  // The bar and the date reached are shown twenty times a second (the search gives the bar's value
  // first, then the date): drawn at every eclipse, they took most of a search's time. Events pass
  // at every eclipse, so that Stop is heard.
  int percent = 0;
  QElapsedTimer since_shown;
  since_shown.start();
  EclipseSearchProgress progress;
  progress.SetValue = [&percent](int p) { percent = p; };
  progress.SetDate = [this, &percent, &since_shown](const std::string& d) {
    // 1000 / 50 gives the twenty showings a second. percent takes every value in between, so the
    // bar catches up at the next showing.
    if (since_shown.elapsed() < 50) return;
    progress_->setValue(percent);
    calc_date_->setText(Q(d));
    since_shown.start();
  };
  progress.ProcessEvents = [] { QApplication::processEvents(); };
  RunEclipseSearch(criteria_, set_, progress);

  progress_->hide();
  calc_date_->hide();
  SetCaptionFromRes(quit_button_, 100, 2);
  // The stop flag is shared and stays raised after a stop. Left so, it would still be raised when
  // the next search begins.
  StopEclipseSearch() = false;
  searching_ = false;
  // Only this button is enabled here. The others depend on what was found and follow in
  // EnableReportButtons, which needs searching_ to be false by then.
  search_button_->setEnabled(true);
  QApplication::restoreOverrideCursor();

  report_.has_solar = report_.has_lunar = false;
  // The conditional picks which of the two flags is set: a lunar entry sets has_lunar, another
  // has_solar. Entries are counted from 1.
  for (int i = 1; i <= set_.Count(); ++i) (set_.Eclipse(i).Lunar() ? report_.has_lunar : report_.has_solar) = true;
  report_.use_fixed = criteria_.UseFixed;
  report_.use_radix = criteria_.UseRadix;
  report_.fixed_pos = criteria_.FixedPos;
  set_.SortBy(EclipseSortColumn());
  QString header = Q(ReportHeaderText());
  // The header text ends its lines with a carriage return and a line feed, as the copied report
  // needs them; the edit box gets single line feeds.
  header.replace("\r\n", "\n");
  report_header_->setPlainText(header);
  QFont bold = report_header_->font();
  bold.setBold(MainSettings().DynBoldOn);
  report_header_->setFont(bold);
  SaveSearchSettings();
  EnableReportButtons();
  DrawReport(true, true);
  view_->SetReportScrollRange();
  if (close_after_search_) {
    // Carries out a close that closeEvent put off during the search. It comes last because the
    // report has to be finished first, and searching_ is false by now, so this time closeEvent
    // goes through.
    close_after_search_ = false;
    close();
  }
}

void FindEclipsesWindow::DrawReport(bool reset_scroll, bool recalc_bounds) {
  view_->DrawReport(reset_scroll, recalc_bounds);
}

void FindEclipsesWindow::SortReport(int column_type) {
  // Kept even when there are fewer than two eclipses to sort, because the next search sorts by it
  // and closeEvent saves it.
  EclipseSortColumn() = column_type;
  if (set_.Count() < 2) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  set_.SortBy(column_type);
  // Sorting changes the order of the rows but not their contents, so the column bounds are not
  // worked out again; the list goes back to its top.
  DrawReport(true, false);
  QApplication::restoreOverrideCursor();
}

void FindEclipsesWindow::EnableReportButtons() {
  const bool has = set_.Count() > 0 && !searching_;
  print_button_->setEnabled(has);
  copy_button_->setEnabled(has);
  chart_button_->setEnabled(has && set_.NumberSelected() > 0);
  // Asks whether the search that filled the list had an aspect condition; the check boxes may have
  // changed since.
  copy_aspects_->setEnabled(has && (criteria_.UseFixed || criteria_.UseRadix));
}

void FindEclipsesWindow::SelectionChanged() {
  // The box looks up the selected eclipse whenever it paints, so asking for a repaint is enough.
  aspect_box_->update();
  UpdateChartButton();
}

// The caption tells what MakeCharts will do: one selected eclipse opens on the chart page, several
// are only cast. EnableReportButtons does not touch the caption, so this has to run whenever the
// selection changes.
void FindEclipsesWindow::UpdateChartButton() {
  const int n = set_.NumberSelected();
  chart_button_->setText(n > 1 ? "C&reate Charts" : "&View Chart");
  chart_button_->setEnabled(n > 0 && !searching_);
}

// Any of the three boxes brings control here, and all three states are copied to the program's
// settings and to report_. The observer is called last, so it finds the new settings in place. The
// scroll position is kept.
void FindEclipsesWindow::StyleSwitched() {
  if (busy_) return;
  MainSettingsRecord& m = MainSettings();
  m.DynBoldOn = check_bold_->isChecked();
  m.DynColorsOn = check_colors_->isChecked();
  m.DynGlyphsOn = check_glyphs_->isChecked();
  report_.bold = m.DynBoldOn;
  report_.colours = m.DynColorsOn;
  report_.glyphs = m.DynGlyphsOn;
  QFont font = report_header_->font();
  font.setBold(m.DynBoldOn);
  report_header_->setFont(font);
  DrawReport(false, false);
  if (StyleObserver()) StyleObserver()();
}

// The glyph, colour and bold switches the event list shares, on the boxes and in the report.
void FindEclipsesWindow::ShowStyleSwitches() {
  const MainSettingsRecord& m = MainSettings();
  check_glyphs_->setChecked(m.DynGlyphsOn);
  check_colors_->setChecked(m.DynColorsOn);
  check_bold_->setChecked(m.DynBoldOn);
  report_.glyphs = m.DynGlyphsOn;
  report_.colours = m.DynColorsOn;
  report_.bold = m.DynBoldOn;
}

void FindEclipsesWindow::NotifyCheckboxChange() {
  // Without this, the first box changed would run StyleSwitched, which copies all three boxes: the
  // new glyph setting would be joined by the old colours and bold, and these would overwrite the
  // settings being shown.
  busy_ = true;
  ShowStyleSwitches();
  QFont font = report_header_->font();
  font.setBold(MainSettings().DynBoldOn);
  report_header_->setFont(font);
  DrawReport(false, false);
  busy_ = false;
}

// Casts a chart for each selected eclipse whose record can be read and returns the slots made.
// Entries without a record, failed reads and failed casts are passed over, so the result can be
// shorter than the selection or empty.
std::vector<int> FindEclipsesWindow::MakeCharts() {
  std::vector<int> made_slots;
  if (searching_ || set_.NumberSelected() == 0) return made_slots;
  // 0 means that no radix chart goes with the eclipse; otherwise the row of the box is the place
  // in ListChartIds.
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
  MainWindowBase* main = MainMenu();
  // Goes by the number selected, not the number made: when two are selected and one fails, the
  // main window is activated and no chart page is opened.
  if (set_.NumberSelected() == 1) {
    // The one chart on the current chart page, as View > Current Chart shows it.
    if (made_slots.empty() || !main) return made_slots;
    const auto& ids = ChartList().ListChartIds;
    const auto at = std::find(ids.begin(), ids.end(), ChartTable(made_slots[0]).ChartId);
    // The main window counts places in the chart list from 1, while the cast gave a slot, so the
    // chart's id links the two: an id found at index 2 is selected as 3.
    if (at != ids.end()) main->SelectSingleChart(static_cast<int>(at - ids.begin()) + 1);
    const ViewChartCommand& view = InstalledMainWindowCommands().ViewChart;
    // This window is the page's caller: closing the chart view brings it back.
    ChartPageCaller() = this;
    if (view) view(main, "ViewChart");
  } else if (main) {
    main->activateWindow();
  }
  return made_slots;
}

// ---- The report header, printing and copying ----

std::string FindEclipsesWindow::EclipseTypesText() const {
  // Gives the text for one family: the All text, or the chosen kinds joined by commas and followed
  // by the family name, or nothing. With kinds A and B chosen and all lunar ones, the whole reads
  // "A, B Solar Eclipses, All Lunar Eclipses, and All Saros Numbers". With neither family chosen
  // the "and " is left out.
  auto part = [](const QCheckBox* all, const QListWidget* list, const char* all_text, const char* kinds) {
    if (all->isChecked()) return std::string(all_text);
    std::string chosen;
    for (int i = 0; i < list->count(); ++i) {
      if (!list->item(i)->isSelected()) continue;
      if (!chosen.empty()) chosen += ", ";
      chosen += list->item(i)->text().toStdString();
    }
    return chosen.empty() ? chosen : chosen + kinds;
  };
  const std::string kinds = part(all_solar_, solar_options_, "All Solar Eclipses, ", " Solar Eclipses, ") +
                            part(all_lunar_, lunar_options_, "All Lunar Eclipses, ", " Lunar Eclipses, ");
  const std::string saros =
      all_saros_->isChecked() ? "All Saros Numbers" : "Saros Number: " + std::to_string(saros_->value());
  return kinds + (kinds.empty() ? "" : "and ") + saros;
}

std::string FindEclipsesWindow::ReportHeaderText() const {
  const std::string crlf = "\r\n";
  std::string text = "Search Date Range: From " + date_from_->text().toStdString() + " To " +
                     date_to_->text().toStdString() + crlf + "Eclipse Types: " + EclipseTypesText() + crlf;
  if (use_fixed_->isChecked()) {
    text += "Eclipse Aspects: Find only eclipses with aspects to fixed position: " + fixed_pos_->text().toStdString() +
            crlf + "  Aspect Set: " + aspects_->text().toStdString() + crlf;
  } else if (use_radix_->isChecked()) {
    text += "Eclipse Aspects: Find only eclipses with aspects to radix chart: " + charts_->currentText().toStdString() +
            crlf + "  Aspect Set: " + aspects_->text().toStdString() + ", Point Set: " + points_->text().toStdString() +
            crlf;
  }
  text += EclipsePhaseTimes() ? "Times reported are exact Lunar Phase (full or new moon)"
                              : "Times reported are Eclipse Maximum";
  return text;
}

int FindEclipsesWindow::HeaderLineCount() const {
  // Has to agree with ReportHeaderText: range, types and times make 3 lines, and an aspect
  // condition adds its own line and the aspect set line, which makes 5. The page count and the
  // printed pages both use this number.
  return use_fixed_->isChecked() || use_radix_->isChecked() ? 5 : 3;
}

bool FindEclipsesWindow::WithAspectsInPrint() const {
  return copy_aspects_->isChecked() && (criteria_.UseFixed || criteria_.UseRadix);
}

std::string FindEclipsesWindow::ReportAsText(bool include_aspects) const {
  return EclipseReportText(ReportHeaderText(), set_, EclipseColumns(), report_.has_lunar, include_aspects,
                           criteria_.FixedPos);
}

void FindEclipsesWindow::CopyList() {
  if (set_.Count() == 0) {
    ShowMessage("No Eclipse Data to Copy", kMbOk, "No Eclipses");
    return;
  }
  QApplication::clipboard()->clear();
  QApplication::clipboard()->setText(Q(ReportAsText(copy_aspects_->isChecked())));
}

// Counts the pages first, so that the question can name them, then hands the printing to the
// dialog as a function. Without a printer that can be measured, the plain question stays.
void FindEclipsesWindow::PrintList() {
  if (set_.Count() == 0) return;
  std::string prompt = "Send the Eclipse Report to the Printer?";
  if (PrinterIsAvailable()) {
    // Measured on the program's printer without starting a document.
    device_->PrepareToWriteTo(DeviceWrapper::kPrinter);
    device_->SetPrinter(&ProgramPrinter(), nullptr);
    if (device_->PreparePrinter(true)) {
      // Counted in the font the pages will be printed in.
      ScreenBox reference;
      // The width the columns had when last laid out, against which the printer font is fitted.
      // back() may not be called on an empty list, so 1 is used when nothing has been laid out.
      reference.width = report_.bounds.empty() ? 1 : report_.bounds.back();
      FitPrinterFontToColumns(*device_, report_, set_, &reference);
      int total = 0, pages = 0, last = 0;
      CountPrintPages(device_->PrinterLinesPerPage() - 5, HeaderLineCount(), set_, WithAspectsInPrint(), total, pages,
                      last);
      prompt = PrintPagesPrompt(pages, last);
    }
    // The measuring is over, so device_ lets go of the printer; PrintEclipseReport sets the one
    // chosen in the dialog.
    device_->SetPrinter(nullptr, nullptr);
  }
  PrintRequest request("EclipseFind", "Print Eclipse Search Results", prompt);
  request.document_kind = "Eclipse Report";
  request.print = [this](QPrinter& printer, int) { return PrintEclipseReport(printer); };
  ShowPrintDialog(this, request);
}

// Prints the pages on the given device and returns true if no error was met. The printer is set
// without a painter first, to test it, and again with the painter once that has begun. Errors are
// gathered in one text and shown at the end, after device_ is back on the screen.
bool FindEclipsesWindow::PrintEclipseReport(QPaintDevice& printer) {
  device_->SetPrinter(&printer, nullptr);
  if (!device_->PrinterWorking()) {
    ShowMessage("Your printer is unavailable.  Please choose another.", kMbOk | kMbIconExclamation,
                "Printer Unavailable");
    return false;
  }
  QPainter painter;
  std::string error;
  if (!painter.begin(&printer)) {
    error = "The printer could not be opened.";
  } else {
    device_->SetPrinter(&printer, &painter);
    ScreenBox reference;
    reference.width = report_.bounds.empty() ? 1 : report_.bounds.back();
    PrintEclipsePages(*device_, report_, set_, ReportHeaderText(), HeaderLineCount(), WithAspectsInPrint(),
                      &reference, error);
    device_->SetScreenControl(nullptr);
    // end() stands first in the test so that it is called even after an error; its message is used
    // only when there is no earlier one to report.
    if (!painter.end() && error.empty()) error = "The printer did not take the pages.";
  }
  // The painter ends with this function and the printer belongs to the caller, so device_ must
  // keep neither. The next drawing in the window expects the screen.
  device_->SetPrinter(nullptr, nullptr);
  device_->PrepareToWriteTo(DeviceWrapper::kScreen);
  if (!error.empty()) {
    ShowMessage("The eclipse report was not printed: " + error, kMbOk | kMbIconExclamation, "Eclipse Report");
    return false;
  }
  return true;
}

// ---- The column layout ----

void FindEclipsesWindow::LoadEclipseColumnLayout() {
  if (columns_loaded_) return;
  const std::string path = LayoutFilePath();
  const double tpp = TwipsPerPixel();
  double width = ReadIniNumber("Halcyra", "EclViewWidth", kDefaultWidthTwips, path);
  double height = ReadIniNumber("Halcyra", "EclViewHeight", kDefaultHeightTwips, path);
  // A size beyond the screen, or none at all, gives the default size.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // With no screen to ask, the limit is over a million pixels each way, so the size tests below
  // let any usual size through.
  const QSize available = screen ? screen->availableGeometry().size() : QSize(1 << 20, 1 << 20);
  // Written as a negated test so that a value that is not a number fails it as well. At 15 twips
  // to a pixel, 30000 twips make 2000 pixels: too wide for 1920, so the default width is taken.
  if (!(width > 0) || width / tpp > available.width()) width = kDefaultWidthTwips;
  if (!(height > 0) || height / tpp > available.height()) height = kDefaultHeightTwips;
  layout_size_ = QSize(static_cast<int>(std::nearbyint(width / tpp)), static_cast<int>(std::nearbyint(height / tpp)));
  // Widths are layout units across the report, which is never wider than the window.
  const double widest = width / 15.0;
  EclipseColumnSet& columns = EclipseColumns();
  for (int i = 1; i <= columns.Count(); ++i) {
    EclipseColumn* c = columns.Column(i);
    const std::string n = std::to_string(i);
    // Every column is shown by default but type 10, the one the sort box calls "Penum Mag".
    c->SetShow(ReadIniNumber("Columns", "ColShow" + n, c->ColumnType() == 10 ? 0.0 : -1.0, path) != 0);
    const double w = ReadIniNumber("Columns", "ColWidth" + n, c->TextWidth(), path);
    // A width that is negative or wider than the window falls back to the width of the column's
    // text; 0 is accepted. With the default window the limit is 13395 / 15 = 893, so 900 is turned
    // down.
    c->SetColumnWidth(static_cast<float>(w >= 0 && w <= widest ? w : c->TextWidth()));
  }
  columns_loaded_ = true;
}

// Sizes are saved in twips so that they survive a change of display scale: 893 pixels at 15 twips
// are saved as 13395, which at 12 twips come back as 1116 pixels. Columns are numbered by their
// place in the set, from 1, just as the loader reads them.
void FindEclipsesWindow::SaveEclipseColumnLayout() {
  const std::string path = LayoutFilePath();
  const double tpp = TwipsPerPixel();
  WriteIniNumber("Halcyra", "EclViewWidth", std::nearbyint(width() * tpp), path);
  WriteIniNumber("Halcyra", "EclViewHeight", std::nearbyint(height() * tpp), path);
  const EclipseColumnSet& columns = EclipseColumns();
  for (int i = 1; i <= columns.Count(); ++i) {
    const std::string n = std::to_string(i);
    WriteIniNumber("Columns", "ColShow" + n, columns.Column(i)->Show() ? -1 : 0, path);
    WriteIniNumber("Columns", "ColWidth" + n, columns.Column(i)->ColumnWidth(), path);
  }
}

bool FindEclipsesWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == date_from_ || watched == date_to_) && event->type() == QEvent::FocusIn) {
    // Entering a date field selects its text and keeps its month and year for a date typed short.
    auto* box = static_cast<QLineEdit*>(watched);
    // Waits until the events in hand are done, because the mouse press that gives the field its
    // focus would otherwise clear the selection again. With the box as context, the call is
    // dropped if the box is gone by then.
    QTimer::singleShot(0, box, [box] { SelectAllText(box); });
    std::int16_t m = 1, y = 0;
    // When the text cannot be read as a date, the month and year remembered earlier stay in use.
    if (ParseEnteredDate(box->text().toStdString(), m, y)) {
      entry_month_ = m;
      entry_year_ = y;
    }
  }
  if ((watched == aspects_ || watched == points_) && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    auto* field = static_cast<QWidget*>(watched);
    // A click (released over the field) opens the window, once the field has taken the release.
    if (mouse->button() == Qt::LeftButton && field->isEnabled() && field->rect().contains(mouse->position().toPoint())) {
      watched->event(event);
      if (watched == aspects_) ChooseAspectSet();
      else ChoosePointSelection();
      // The field has already been given the release by hand, so true keeps Qt from delivering it
      // a second time.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FindEclipsesWindow::ChooseAspectSet() {
  // The set named in the field is the temporary current set while the window lists the eclipse
  // aspect sets; the set current afterwards is the one chosen (or the same on Cancel).
  AspectManagerClass& manager = AspectManager();
  const std::string named = TrimBlanks(aspects_->text().toStdString());
  manager.SetTempAspects(named, false);
  SetupFileList(kFileKindAspects, manager.AspectFile(), kEclipseAspectSubKind, "");
  const std::string chosen = TrimBlanks(manager.AspectFile());
  // An empty name leaves the field as it was.
  if (!chosen.empty()) aspects_->setText(Q(chosen));
  // Ends the temporary set, so the chosen name has to be read before this call.
  manager.ResetAspectFile(false);
}

void FindEclipsesWindow::ChoosePointSelection() {
  SetupFileList(kFileKindPoints, TrimBlanks(points_->text().toStdString()), kRadixPointsSubKind, "");
  // The window leaves the name of the file it was opened on, or of the one chosen.
  const std::string chosen = TrimBlanks(CurrentFile().name);
  if (!chosen.empty()) points_->setText(Q(chosen));
}

// With the layout file deleted, the loader finds no entries and gives each value its default. The
// flag has to be lowered first, or the loader would return at once. The bounds are worked out
// again because the widths may have changed.
void FindEclipsesWindow::ResetEclipseReportSettings() {
  std::string error;
  DeleteFileIfExists(LayoutFilePath(), error);
  columns_loaded_ = false;
  LoadEclipseColumnLayout();
  resize(layout_size_.expandedTo(minimumSize()));
  if (set_.Count() > 0) DrawReport(false, true);
}

bool FindEclipsesWindow::ChooseColumns() {
  // The chooser works directly on the shared column set and is given the reset as a function. The
  // result tells the view whether the dialog was accepted.
  EclipseColumnsFrm chooser(EclipseColumns(), [this] { ResetEclipseReportSettings(); }, this);
  return chooser.exec() == QDialog::Accepted;
}

void FindEclipsesWindow::Quit() {
  if (searching_) {
    // Only asks the search to stop: Search() then finishes as usual and the window stays open,
    // since close_after_search_ is not set here.
    StopEclipseSearch() = true;
    return;
  }
  close();
}

void FindEclipsesWindow::keyPressEvent(QKeyEvent* event) {
  // Escape acts as Quit once no control has taken it: an open drop-down list closes on it first, as
  // the platform's lists do, and the results stay.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Quit();
    return;
  }
  QWidget::keyPressEvent(event);
}

void FindEclipsesWindow::closeEvent(QCloseEvent* event) {
  if (searching_) {
    // The search still draws into this window: stop it and close when it has returned.
    StopEclipseSearch() = true;
    close_after_search_ = true;
    // The window stays until Search() has finished and calls close() again. Nothing is saved on
    // this first pass; the saving below happens on the second.
    event->ignore();
    return;
  }
  SaveWindowPlacement(this, "EclFind");
  const MainSettingsRecord& m = MainSettings();
  // In the sign form the event list writes them in too: "-1" on, " 0" off, " 3".
  WriteIniString(kSecProduct, "DynGlyphsOn", SignFormNumber(m.DynGlyphsOn ? -1 : 0));
  WriteIniString(kSecProduct, "DynColorsOn", SignFormNumber(m.DynColorsOn ? -1 : 0));
  WriteIniString(kSecProduct, "DynBoldOn", SignFormNumber(m.DynBoldOn ? -1 : 0));
  WriteIniString(kSecProduct, "EclSort", SignFormNumber(EclipseSortColumn()));
  SaveEclipseColumnLayout();
  QWidget::closeEvent(event);
}

}  // namespace hy
