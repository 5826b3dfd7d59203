#include "halcyra/reports/ui/report_view.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "platform/ui/qt_message_backend.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QSvgGenerator>

#include "halcyra/foundation/drawing_scope.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/request_scope.h"
#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/wheel/svg_fonts.h"
#include <QButtonGroup>
#include "halcyra/program/ui/chart_option_files.h"

#include <QComboBox>
#include <QLabel>
#include <QPdfWriter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/chartwindows/copy_image_codes.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/chartwindows/ui/chart_option_items.h"
#include "halcyra/chartwindows/ui/copy_image_dialog.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/program/startup.h"
#include "platform/pdf_properties.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/output_messages.h"
#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/recorded_step_close.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/reports/ashtkoot.h"
#include "halcyra/reports/page_report_list.h"
#include "halcyra/reports/report_buffer.h"
#include "halcyra/reports/report_output.h"
#include "halcyra/reports/report_run.h"
#include "halcyra/reports/extra_point_reports.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/reports/tabulation.h"
#include "halcyra/reports/zodiacal_releasing.h"
#include "halcyra/reports/ui/report_box.h"
#include "halcyra/reportboxes/report_table_render.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "ui_report_view.h"
#include "platform/ui/entry_keys.h"
#include "platform/ui/screen_fit.h"

namespace hy {

namespace {

// The window's one width (pixels); its height is the user's.
constexpr int kReportViewWidth = 1000;
// The kind of a task list's Report step.
constexpr int kReportStepKind = 2;

// Owned by the main window when it has one, so that it closes with the program.
QPointer<ReportView>& Instance() {
  static QPointer<ReportView> view;
  return view;
}
std::function<void(QWidget*)>& SchemeOpenerHook() { return ReportColourSchemeOpener(); }

// The modulus and orb fields show their angles as degrees and minutes ("90°00'").
QString AngleFieldText(double angle) {
  return QString::fromStdString(FormatPosition(angle, 0, 1, true, false, false, false, false, false));
}

void LoadStyleFromSettings() {
  const MainSettingsRecord& m = MainSettings();
  ReportStyle& s = ReportStyleSwitches();
  s.GlyphsOn = m.RepGlyphsOn;
  s.ColorsOn = m.RepColorsOn;
  s.BoldOn = m.RepBoldOn;
  s.HeaderOn = m.RepHeaderOn;
}

}  // namespace

ReportStepRecorder& ReportRecorder() {
  static ReportStepRecorder recorder;
  return recorder;
}
void SetReportStepRecorder(ReportStepRecorder recorder) { ReportRecorder() = std::move(recorder); }

ReportView& TheReportView(QWidget* owner) {
  if (!Instance()) {
    Instance() = new ReportView(owner);
    ReleaseWithRun([] { delete Instance().data(); });
  }
  return *Instance();
}
bool ReportViewExists() { return !Instance().isNull(); }
void DestroyReportView() {
  SetReportEndedHook({});
  delete Instance().data();
  Instance() = nullptr;
}

ReportView::ReportView(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::ReportView>()) {
  ui_->setupUi(this);
  // Sunken bevels around the bottom panel and the scroll bar, painted on the window itself.
  KeepControlBevels(this, {ui_->picBottom, ui_->RepScroll});
  setObjectName("ReportView");
  setAttribute(Qt::WA_QuitOnClose, false);
  LoadStyleFromSettings();
  FillReportList(false);
  BuildPageReportList();
  for (std::size_t i = 0; i < PageReportList().size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(PageReportList()[i].ShortName), ui_->lstPageObjects);
    item->setData(Qt::UserRole, static_cast<int>(i) + 1);
    item->setToolTip(QString::fromStdString(PageReportList()[i].LongName));
  }
  ui_->targetDate->setToolTip("The date whose periods the zodiacal releasing table selects (empty: 50 years on)");
  ShowReleasingControls(false);
  ui_->btnPatterns->setEnabled(static_cast<bool>(ReportPatternsOpener()));
  connect(ui_->btnPatterns, &QPushButton::clicked, this, [this] {
    if (ReportPatternsOpener()) ReportPatternsOpener()(this);
  });
  ui_->btnFirdaria->setEnabled(static_cast<bool>(ReportFirdariaInterpsOpener()));
  const ReportStyle& s = ReportStyleSwitches();
  ui_->CheckHeader->setChecked(s.HeaderOn);
  ui_->CheckBold->setChecked(s.BoldOn);
  ui_->CheckGlyphs->setChecked(s.GlyphsOn);
  ui_->CheckColors->setChecked(s.ColorsOn);
  for (const RulershipSet& set : RulershipTables().Sets) ui_->Rulers->addItem(QString::fromStdString(set.Name));
  if (ui_->Rulers->count() == 0) ui_->Rulers->addItem("Modern");
  ui_->Rulers->setCurrentIndex(std::clamp(MainSettings().RulershipLevel - 1, 0, ui_->Rulers->count() - 1));
  // The harmonic dials: 22 deg 30' and then the circle divided by 12 down to 1.
  ui_->ModAng->addItem(AngleFieldText(22.5));
  for (int n = 12; n >= 1; --n) ui_->ModAng->addItem(AngleFieldText(360.0 / n));
  ui_->ModAng->setCurrentText(MainSettings().RepModulus > 0 ? AngleFieldText(MainSettings().RepModulus)
                                                            : ui_->ModAng->itemText(5));
  ui_->OrbAng->setText(AngleFieldText(MainSettings().RepOrb > 0 ? MainSettings().RepOrb : 1.0));

  for (QCheckBox* box : {ui_->CheckHeader, ui_->CheckBold, ui_->CheckGlyphs, ui_->CheckColors})
    connect(box, &QCheckBox::toggled, this, [this] { StyleChanged(); });
  // The asteroids report in zodiacal order instead of the file's; kept for this run only.
  ui_->checkZodiacalSort->setChecked(AsteroidZodiacSort());
  connect(ui_->checkZodiacalSort, &QCheckBox::toggled, this, [this](bool on) {
    AsteroidZodiacSort() = on;
    if (!ShowsTabulations()) ReDisplay();
  });
  connect(ui_->Rulers, &QComboBox::activated, this, [this](int i) {
    MainSettings().RulershipLevel = i + 1;
    if (ShowsTabulations()) ShowTabulation();
    else ReDisplay();
  });
  connect(ui_->TabStrip1, &QTabWidget::currentChanged, this, [this](int tab) { TabChanged(tab); });
  connect(ui_->lstPageObjects, &QListWidget::currentRowChanged, this, [this](int) {
    if (!controls_ready_ || !ShowsTabulations()) return;
    ClearReleasingSelection();
    ShowTabulation();
  });
  connect(ui_->ZodiacalStart, &QComboBox::activated, this, [this](int) {
    ParseReleasingStart(ui_->ZodiacalStart->currentText().toStdString());
    ShowTabulation();
  });
  // A bad target date is reported at each leave, not only after a change, and not as the window closes.
  FieldLeave::Watch(ui_->targetDate, [this](QWidget*) { CheckTargetDate(); });
  ui_->ReportBox->LinkClicked = [this](int row, int column) {
    // A period of the zodiacal releasing table: its sub-periods open below it.
    if (!ShowsTabulations()) return;
    SelectReleasingPeriod(column, row);
    ShowTabulation();
  };
  connect(ui_->ModAng->lineEdit(), &QLineEdit::editingFinished, this, [this] { CheckModulus(); });
  connect(ui_->ModAng, &QComboBox::activated, this, [this] { CheckModulus(); });
  // The modulus, the orb and the target date are typed over whole: entering one selects its text.
  for (QWidget* field : std::initializer_list<QWidget*>{ui_->ModAng, ui_->OrbAng, ui_->targetDate})
    SelectTextOnEntry(field);
  // Enter comes before the end of the edit: after it the whole orb is selected again, ready to
  // be typed over.
  connect(ui_->OrbAng, &QLineEdit::returnPressed, this, [this] { orb_enter_ = true; });
  connect(ui_->OrbAng, &QLineEdit::editingFinished, this, [this] {
    CheckOrb();
    if (orb_enter_) ui_->OrbAng->selectAll();
    orb_enter_ = false;
  });
  connect(ui_->Reports, &QListWidget::currentRowChanged, this, [this](int) {
    if (controls_ready_) RunChosen();
  });
  connect(ui_->RepScroll, &QScrollBar::valueChanged, this, [this](int v) { ui_->ReportBox->SetFirstRow(v + 1); });
  ui_->ReportBox->WheelScrolled = [this](int steps) { ui_->RepScroll->setValue(ui_->RepScroll->value() + steps); };
  connect(ui_->btnCharts, &QPushButton::clicked, this, [this] { ChooseCharts(); });
  connect(ui_->btnFirdaria, &QPushButton::clicked, this, [this] {
    // The three firdaria interpretation documents, for the variant the tabulation shows.
    QMenu menu(this);
    menu.setObjectName("mnuFirdar");
    const int variant = ui_->btnFirdaria->property("Tag").toString() == "1" ? 1 : 0;
    int range = 0;
    for (const char* caption : {"Interps for &current period...", "Interps for &prev/cur/next...", "&Lifetime interps..."}) {
      QAction* a = menu.addAction(caption);
      a->setObjectName(QString("mnuFirdaria%1").arg(range));
      connect(a, &QAction::triggered, this, [this, variant, range] {
        if (ReportFirdariaInterpsOpener()) ReportFirdariaInterpsOpener()(this, variant, range);
      });
      ++range;
    }
    menu.exec(ui_->btnFirdaria->mapToGlobal(QPoint(0, ui_->btnFirdaria->height())));
  });
  connect(ui_->CopyButton, &QPushButton::clicked, this, [this] { CopyReport(); });
  connect(ui_->PrintButton, &QPushButton::clicked, this, [this] { PrintWithDialog(); });
  connect(ui_->Command1, &QPushButton::clicked, this, [this] {
    hide();
    // A recorded report step whose window the user quits is replayed with its window closed after it.
    if (RecordedStepWindowCloser()) RecordedStepWindowCloser()({kReportStepKind});
  });
  SetReportEndedHook([this](int) { UpdateScrollRange(); });
  BuildChartOptions();
  ui_->ReportBox->ContextMenuAsked = [this](const QPoint& at) { chart_options_->popup(at); };
  // Display switches and colour changes elsewhere redraw the report while it is shown.
  // The redraw is one of the drawings of the request that asked for it: a message the report meets
  // (the chart's empty point file) is told once with theirs, never at once on its own.
  DisplayOptions().SetRefresher(4, [this] {
    if (!isVisible()) return;
    const DrawingScope drawing;
    if (drawing.Entered()) DisplayOptionRefresh();
  });
  resize(kReportViewWidth, 680);
  RestoreWindowPlacement(this, "ReportView", 0);
  // The user changes the height only: the report lines are laid out across this one width, the
  // screen's free width on a screen narrower than the window.
  int fixed_width = kReportViewWidth;
  if (const QScreen* screen = this->screen())
    fixed_width = std::min(fixed_width, screen->availableGeometry().width() - WindowFrameAllowance().width());
  FormMinMaxHook(this, fixed_width, 600, fixed_width, 0);
  controls_ready_ = true;
}

void ReportView::hideEvent(QHideEvent* event) {
  // The window keeps its place and size from one opening to the next.
  SaveWindowPlacement(this, "ReportView");
  QWidget::hideEvent(event);
}

ReportView::~ReportView() {
  DisplayOptions().SetRefresher(4, {});
  SetReportEndedHook({});
}

void ReportView::BuildChartOptions() {
  chart_options_ = new QMenu("Chart &Options", this);
  chart_options_->setObjectName("ChartOptions");
  // The file choices go through the file-management window; the redisplay follows UpdateForms.
  AddChartOptionFileChoices(chart_options_, this, ChartOptionsFlavour::kReportWindow);
  AddDisplayOptionsMenu(chart_options_, 4);
  // Opened through the chart windows' hooks; the redisplay follows UpdateForms.
  auto add_opener = [this](const char* caption, const char* name, std::function<void(QWidget*)>& (*opener)()) {
    QAction* item = chart_options_->addAction(caption);
    item->setObjectName(name);
    item->setEnabled(static_cast<bool>(opener()));
    connect(chart_options_, &QMenu::aboutToShow, item, [item, opener] { item->setEnabled(static_cast<bool>(opener())); });
    connect(item, &QAction::triggered, this, [this, opener] {
      if (!opener()) return;
      opener()(this);
      // Every window that shows charts redraws; this one, being visible, writes its report again.
      DisplayOptions().UpdateForms();
      if (!isVisible()) ReDisplay();
    });
  };
  add_opener("Aspect &Highlighting && Filtering...", "mnuAspectHighlighting", &ReportAspectHighlightOpener);
  // The superimposition options turn chart B of a two-chart report; the report is written again.
  QAction* super = chart_options_->addAction("Multiwheel &Superimposition...");
  super->setObjectName("Super");
  super->setEnabled(static_cast<bool>(ReportSuperimpositionOpener()));
  connect(chart_options_, &QMenu::aboutToShow, super,
          [super] { super->setEnabled(static_cast<bool>(ReportSuperimpositionOpener())); });
  connect(super, &QAction::triggered, this, [this] {
    if (!ReportSuperimpositionOpener()) return;
    ReportSuperimpositionOpener()(this);
    ReDisplay();
  });
  QAction* scheme = chart_options_->addAction("Color Scheme...");
  scheme->setObjectName("ColorsScheme");
  scheme->setEnabled(static_cast<bool>(SchemeOpenerHook()));
  connect(scheme, &QAction::triggered, this, [this] {
    if (!SchemeOpenerHook()) return;
    SchemeOpenerHook()(this);
    ReDisplay();
  });
  add_opener("&Fonts...", "Fonts", &ReportFontsOpener);
}

void ReportView::EnableFields(int number) {
  ui_->ModAng->setEnabled(number == 7 || number == 9 || number == 10 || number == 11 || number == 20);
  ui_->OrbAng->setEnabled(number == 5 || number == 10 || number == 11 || number == 15);
  ui_->Rulers->setEnabled(number == 2 || number == 13);
  ui_->btnPatterns->setVisible(number == 6);
  ui_->btnFirdaria->setVisible(false);  // only the firdaria tabulations have interpretations
}

void ReportView::CheckModulus() {
  bool failed = false;
  double v = 0;
  ParseAngle(ui_->ModAng->currentText().toStdString(), v, failed);
  if (failed) {
    ui_->ModAng->setCurrentText(AngleFieldText(MainSettings().RepModulus));
    return;
  }
  if (v < 0.1666) v = 0.16667;
  if (v > 360) v = std::fmod(v, 360.0);
  ui_->ModAng->setCurrentText(AngleFieldText(v));
  if (static_cast<float>(v) != static_cast<float>(MainSettings().RepModulus)) {
    MainSettings().RepModulus = v;
    ReDisplay();
  }
}

void ReportView::CheckOrb() {
  bool failed = false;
  double v = 0;
  ParseAngle(ui_->OrbAng->text().toStdString(), v, failed);
  if (failed) {
    ui_->OrbAng->setText(AngleFieldText(MainSettings().RepOrb));
    return;
  }
  v = std::min(v, 10.0);
  ui_->OrbAng->setText(AngleFieldText(v));
  if (v != MainSettings().RepOrb) {
    MainSettings().RepOrb = v;
    ReDisplay();
  }
}

ReportBox* ReportView::Box() const { return ui_->ReportBox; }

void ReportView::FillReportList(bool ashtkoot) {
  const bool ready = controls_ready_;
  controls_ready_ = false;
  ui_->Reports->clear();
  // The reports that have a writer; the others join the list as they are written.
  const int first = ashtkoot ? kReportCount + 1 : 1;
  const int last = ashtkoot ? kReportCount + 2 : kReportCount;
  for (int n = first; n <= last; ++n) {
    if (!HasReportWriter(n)) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(ReportName(n)), ui_->Reports);
    item->setData(Qt::UserRole, n);
  }
  controls_ready_ = ready;
}

// The Ashtkoot reports are listed only when Reports > Ashtkoot opened the window; the chart view's
// Reports button lists the ordinary reports, so it never reaches them and needs no refusal.
bool ReportView::ShowsAshtkootList() const {
  return ui_->Reports->count() > 0 && ui_->Reports->item(0)->text() == "Ashtkoot Summary";
}

void ReportView::ShowAshtkootReports(int second_chart) {
  FillReportList(true);
  ui_->TabStrip1->setCurrentIndex(0);
  ShowReport(kReportCount + 1, second_chart);
}

void ReportView::ShowReport(int number, int second_chart) {
  // Opened for a report: what its writing meets is told over this window, which stays in front.
  const MessageOwnerScope owner(this);
  // An ordinary report asked for while the list shows the compatibility reports brings the list back.
  if (number <= kReportCount && ShowsAshtkootList()) FillReportList(false);
  if (number > kReportCount && !ShowsAshtkootList()) FillReportList(true);
  Reports().SecondChart = second_chart;
  ui_->btnCharts->setVisible(!AshtkootMode());
  controls_ready_ = false;
  for (int i = 0; i < ui_->Reports->count(); ++i)
    if (ui_->Reports->item(i)->data(Qt::UserRole).toInt() == number) ui_->Reports->setCurrentRow(i);
  controls_ready_ = true;
  RunChosen();
}

void ReportView::RunChosen() {
  QListWidgetItem* item = ui_->Reports->currentItem();
  if (!item || !IsValidSlot(CurrentChart()) || ChartTable(CurrentChart()).ChartId == 0) {
    if (!IsValidSlot(CurrentChart()) || ChartTable(CurrentChart()).ChartId == 0)
      ShowMessage("Cast or open a chart first: reports are written for the current chart.", kMbOk | kMbIconExclamation,
                  "Report Error");
    return;
  }
  const int number = item->data(Qt::UserRole).toInt();
  EnableFields(number);
  const bool same = number == shown_report_ && report_chart1_ == CurrentChart() && report_chart2_ == Reports().SecondChart;
  bool failed = false;
  RunReport(number, failed);
  if (!same && !failed && ReportRecorder()) ReportRecorder()(7, number, CurrentChart(), Reports().SecondChart, false);
  shown_report_ = number;
  report_chart1_ = shown_chart1_ = CurrentChart();
  report_chart2_ = shown_chart2_ = Reports().SecondChart;
  UpdateScrollRange();
  if (!same) ui_->RepScroll->setValue(0);
  ui_->ReportBox->update();
}

void ReportView::ShowCurrentTab() {
  if (ShowsTabulations()) {
    ShowTabulation();
    return;
  }
  if (!ui_->Reports->currentItem() && ui_->Reports->count() > 0) {
    controls_ready_ = false;
    ui_->Reports->setCurrentRow(0);
    controls_ready_ = true;
  }
  RunChosen();
}

namespace {

template <typename T>
void AppendBytes(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// What a report of the current and the second chart is made from: each chart's record, options and
// calculated positions and cusps, and the displayed points. The wheel's own drawing fields are left
// out, so drawing a wheel does not count as a change.
std::string ShownChartsState() {
  std::string out;
  for (int slot : {CurrentChart(), Reports().SecondChart}) {
    AppendBytes(out, slot);
    if (!IsValidSlot(slot)) continue;
    const ChartSlot& s = ChartTable(slot);
    const ChartRecord& r = s.Record;
    AppendBytes(out, s.ChartId);
    AppendBytes(out, r.ChartType);
    AppendBytes(out, r.Method);
    AppendBytes(out, r.HouseSystem);
    AppendBytes(out, r.Zodiac);
    AppendBytes(out, r.Coordinates);
    AppendBytes(out, r.Details.Longitude);
    AppendBytes(out, r.Details.Latitude);
    out += r.Details.Name + "|" + r.Details.Place + "|" + r.Details.Country + "|";
    AppendBytes(out, s.TrueNode);
    AppendBytes(out, s.ParallaxMoon);
    AppendBytes(out, s.GeocentricLat);
    AppendBytes(out, s.JulianDayET);
    AppendBytes(out, s.Cusps);
    AppendBytes(out, s.Longitude);
    AppendBytes(out, s.Latitude);
  }
  const PointSelection& shown = PointSelections().DisplayedPoints;
  for (int p = 1; p <= NumPoints(); ++p) {
    out += shown.IsSelected(p, 1) ? '1' : '0';
    out += shown.IsSelected(p, 2) ? '1' : '0';
  }
  return out;
}

}  // namespace

void ReportView::Activate(bool afresh) {
  // A report run from here may show a message box, whose closing activates the window again.
  if (activating_) return;
  activating_ = true;
  bool redraw = false;
  // The compatibility list belongs to the Ashtkoot mode; once it has ended the ordinary reports come
  // back, the first of them shown.
  if (ShowsAshtkootList() && !AshtkootMode()) {
    FillReportList(false);
    controls_ready_ = false;
    if (ui_->Reports->count() > 0) ui_->Reports->setCurrentRow(0);
    controls_ready_ = true;
    redraw = !ShowsTabulations();
  }
  const std::string state = ShownChartsState();
  if (afresh || redraw || CurrentChart() != shown_chart1_ || Reports().SecondChart != shown_chart2_ ||
      state != shown_state_) {
    // A drawing as the other windows' are: what it meets waits until the work has ended.
    const DrawingScope drawing;
    if (drawing.Entered()) ShowCurrentTab();
    // Taken even when nothing could be shown, so that the next activation does not try again.
    shown_chart1_ = CurrentChart();
    shown_chart2_ = Reports().SecondChart;
    shown_state_ = state;
  }
  ui_->btnCharts->setVisible(!AshtkootMode());
  activating_ = false;
}

void ReportView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !isVisible()) return;
  // Handed the keyboard (on the way back from a box the last request met, too): what is drawn
  // again here is part of that request.
  const WindowSystemRedraw activated;
  Activate();
}

void ReportView::ReDisplay() {
  // What is on show is drawn again: the tabulation when its tab is up, never the text report
  // behind it (which would take the title and the fields' states).
  if (ShowsTabulations()) {
    ShowTabulation();
    return;
  }
  if (shown_report_ != 0) RunChosen();
}

void ReportView::UpdateScrollRange() {
  const int rows = ReportLineBuffer().RowCount;
  const int page = ui_->ReportBox->PageLines();
  ui_->RepScroll->setMaximum(std::max(0, rows - page));
  ui_->RepScroll->setPageStep(page);
  ui_->RepScroll->setSingleStep(1);
}

void ReportView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateScrollRange();
  const WindowSystemRedraw resized;
  if (ShowsTabulations()) RedrawTabulation();
}

bool ReportView::ShowsTabulations() const { return ui_->TabStrip1->currentIndex() == 1; }

int ReportView::SelectedTabulation() const {
  const QListWidgetItem* item = ui_->lstPageObjects->currentItem();
  if (!item && ui_->lstPageObjects->count() > 0) item = ui_->lstPageObjects->item(0);
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

void ReportView::TabChanged(int tab) {
  if (tab == 1) {
    ui_->FrameStyle->setVisible(false);
    ui_->RepScroll->setEnabled(false);
    if (!ui_->lstPageObjects->currentItem() && ui_->lstPageObjects->count() > 0) {
      controls_ready_ = false;
      ui_->lstPageObjects->setCurrentRow(0);
      controls_ready_ = true;
    }
    ClearReleasingSelection();
    ShowTabulation();
    return;
  }
  ui_->FrameStyle->setVisible(true);
  ui_->RepScroll->setEnabled(true);
  ShowReleasingControls(false);
  ui_->ReportBox->SetTabulation(QImage());
  ui_->ReportBox->ClearReportLinks();
  if (shown_report_ != 0) {
    ReDisplay();
  } else if (QListWidgetItem* item = ui_->Reports->currentItem()) {
    (void)item;
    RunChosen();
  }
}

void ReportView::SelectTabulation(int entry) {
  if (!ShowsTabulations()) ui_->TabStrip1->setCurrentIndex(1);
  for (int i = 0; i < ui_->lstPageObjects->count(); ++i)
    if (ui_->lstPageObjects->item(i)->data(Qt::UserRole).toInt() == entry) ui_->lstPageObjects->setCurrentRow(i);
}

void ReportView::ShowReleasingControls(bool show) {
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->targetDate, ui_->lbl_TargetDate, ui_->lbl_ZodStart, ui_->ZodiacalStart})
    w->setVisible(show);
  if (show && ui_->ZodiacalStart->count() < 3) {
    ui_->ZodiacalStart->addItem(QString::fromStdString(ReleasingStartName(2)));
    ui_->ZodiacalStart->addItem(QString::fromStdString(ReleasingStartName(1)));
    for (int sign = 1; sign <= 12; ++sign)
      ui_->ZodiacalStart->addItem(QString::fromStdString(ReleasingStartName(3, sign)));
  }
  if (show) {
    const int i = ui_->ZodiacalStart->findText(QString::fromStdString(ReleasingStartName(0)));
    if (i >= 0) ui_->ZodiacalStart->setCurrentIndex(i);
  }
}

void ReportView::RedrawTabulation() {
  ReportBox* box = ui_->ReportBox;
  const int entry = SelectedTabulation();
  const qreal dpr = box->devicePixelRatioF();
  QImage picture((QSizeF(box->size()) * dpr).toSize(), QImage::Format_RGB32);
  if (picture.isNull()) return;
  // Fonts are measured at the screen's real resolution, so the boxes keep their size at any scale.
  const int dots = static_cast<int>(std::lround(96.0 * dpr / 0.0254));
  picture.setDotsPerMeterX(dots);
  picture.setDotsPerMeterY(dots);
  picture.fill(Qt::white);
  box->ClearReportLinks();
  if (entry < 1 || !IsValidSlot(CurrentChart()) || ChartTable(CurrentChart()).ChartId == 0) {
    box->SetTabulation(picture);
    return;
  }
  SetReportLinkClearer([box] { box->ClearReportLinks(); });
  SetReportLinkSink([box, dpr](const QRect& r, int row, int column) {
    const QRect logical(QPoint(static_cast<int>(r.left() / dpr), static_cast<int>(r.top() / dpr)),
                        QPoint(static_cast<int>(r.right() / dpr), static_cast<int>(r.bottom() / dpr)));
    box->AddReportLink(logical, row, column);
  });
  DrawTabulation(entry, 1, &picture);
  shown_chart1_ = CurrentChart();
  shown_chart2_ = Reports().SecondChart;
  SetReportLinkSink({});
  SetReportLinkClearer({});
  box->SetTabulation(picture);
}

void ReportView::ShowTabulation() {
  bool failed = false;
  double v = 0;
  ParseAngle(ui_->ModAng->currentText().toStdString(), v, failed);
  if (!failed) MainSettings().RepModulus = v;
  failed = false;
  ParseAngle(ui_->OrbAng->text().toStdString(), v, failed);
  if (!failed) MainSettings().RepOrb = v;
  const int entry = SelectedTabulation();
  RedrawTabulation();
  ui_->ModAng->setEnabled(false);
  ui_->OrbAng->setEnabled(false);
  ui_->Rulers->setEnabled(entry == 26);
  ui_->btnPatterns->setVisible(false);
  ui_->btnFirdaria->setVisible(false);
  ShowReleasingControls(false);
  if (entry >= 1 && entry <= static_cast<int>(PageReportList().size())) {
    for (const PageReportPlacement& p : PageReportList()[static_cast<std::size_t>(entry - 1)].Placements) {
      switch (p.ObjectType) {
        case 34: ui_->ModAng->setEnabled(true); break;
        case 35: ui_->ModAng->setEnabled(true); ui_->OrbAng->setEnabled(true); break;
        case 23: case 24: case 38: ui_->OrbAng->setEnabled(true); break;
        case 45: ui_->btnFirdaria->setVisible(true); ui_->btnFirdaria->setProperty("Tag", "0"); break;
        case 46: ui_->btnFirdaria->setVisible(true); ui_->btnFirdaria->setProperty("Tag", "1"); break;
        case 91: ShowReleasingControls(true); break;
        default: break;
      }
    }
  }
  if (ui_->lstPageObjects->isVisible()) ui_->lstPageObjects->setFocus();
}

void ReportView::CheckTargetDate() {
  const std::string text = ui_->targetDate->text().trimmed().toStdString();
  if (text.empty()) {
    if (ReleasingTargetText().empty()) return;
    ReleasingTargetText().clear();
  } else {
    std::int16_t day = 0, month = 0, year = 0, calendar = 0;
    bool failed = false;
    ParseDate(text, day, month, year, failed, calendar, true, 0, 0);
    if (failed) {
      ui_->targetDate->setFocus();
      return;
    }
    const std::string shown = FormatDate(day, month, year, calendar, false);
    ui_->targetDate->setText(QString::fromStdString(shown));
    if (shown == ReleasingTargetText()) return;
    ReleasingTargetText() = shown;
  }
  ClearReleasingSelection();
  ShowTabulation();
}

bool ReportView::PrintTabulation(QPrinter& printer) {
  const int entry = SelectedTabulation();
  if (entry < 1) return false;
  return DrawTabulation(entry, 2, &printer);
}

bool ReportView::CopyTabulation(int destination, const std::string& path) {
  const int entry = SelectedTabulation();
  if (entry < 1) return false;
  const QImage& picture = ui_->ReportBox->Tabulation();
  const PageReportEntry& e = PageReportList()[static_cast<std::size_t>(entry - 1)];
  bool written = false;
  switch (destination) {
    case 1:
      written = CopyPictureToClipboard(picture);
      break;
    case 2: case 4: {
      // The vector form of a tabulation is SVG, drawn again on the printer's page as a printed copy
      // is (at the screen's 96 pixels to the inch), not at the size shown.
      const QSizeF paper = ProgramPrinter().pageLayout().fullRect(QPageLayout::Millimeter).size();
      const QSize page(std::max(1, static_cast<int>(std::lround(paper.width() * 96.0 / 25.4))),
                       std::max(1, static_cast<int>(std::lround(paper.height() * 96.0 / 25.4))));
      QBuffer buffer;
      buffer.open(QIODevice::WriteOnly);
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setSize(page);
      svg.setViewBox(QRect(QPoint(0, 0), page));
      svg.setResolution(96);
      svg.setTitle(QString::fromStdString(e.LongName));
      written = DrawTabulation(entry, kOutputFile, &svg);
      buffer.close();
      if (!written) break;
      const QByteArray svg_text = SvgWithGlyphFontFamilies(buffer.data());
      if (destination == 2) {
        auto* data = new QMimeData;
        data->setData("image/svg+xml", svg_text);
        data->setImageData(picture);
        QApplication::clipboard()->setMimeData(data);
      } else {
        QFile file(QString::fromStdString(path));
        written = file.open(QIODevice::WriteOnly) && file.write(svg_text) == svg_text.size();
      }
      break;
    }
    case 3:
      written = picture.save(QString::fromStdString(path), path.size() > 4 && path.substr(path.size() - 4) == ".png" ? "PNG" : "BMP");
      break;
    case 5: case 6:
      written = picture.save(QString::fromStdString(path), "JPG", std::clamp<int>(MainSettings().JPEGQuality, 1, 100));
      break;
    case 7: case 8: {
      std::string reason;
      written = WriteGifFile(picture, path, reason);
      break;
    }
    case 9: case 10: {
      // A file that cannot be replaced or made (most often one a PDF viewer holds open) is said so,
      // with the reason, and nothing is written.
      std::string reason;
      QFile file(QString::fromStdString(path));
      if (DeleteFileIfExists(path, reason) && !file.open(QIODevice::WriteOnly)) {
        reason = file.errorString().toStdString();
      }
      if (!file.isOpen()) {
        ShowMessage(PdfNotWrittenText(path, reason), kMbOk | kMbIconExclamation, "Halcyra");
        return false;
      }
      QByteArray bytes;
      {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        SetPdfProperties(pdf, kPdfCompany, "Halcyra " + Startup().VersionText, "",
                         "Halcyra " + Startup().VersionText + " " + e.ShortName + " " + e.LongName);
        written = DrawTabulation(entry, kOutputPrinter, &pdf);
      }
      if (written) {
        const QByteArray finished = PdfWithAuthor(bytes, kPdfCompany);
        written = file.write(finished) == finished.size();
      }
      break;
    }
    default:
      return false;
  }
  if (!written) {
    ShowMessage("The picture could not be written to " + (path.empty() ? std::string("the clipboard") : path) + ".",
                kMbOk | kMbIconExclamation, "Halcyra");
    return false;
  }
  if (destination == 6 || destination == 8 || destination == 10) {
    SendFilesByMail("Halcyra Graphic",
                    "Output from Halcyra " + Startup().VersionText + "\r\n\r\nThe Halcyra Project", {path});
  }
  return true;
}

void ReportView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ReportView::StyleChanged() {
  if (!controls_ready_) return;
  MainSettingsRecord& m = MainSettings();
  m.RepHeaderOn = ui_->CheckHeader->isChecked();
  m.RepBoldOn = ui_->CheckBold->isChecked();
  m.RepGlyphsOn = ui_->CheckGlyphs->isChecked();
  m.RepColorsOn = ui_->CheckColors->isChecked();
  LoadStyleFromSettings();
  ReDisplay();
  ui_->ReportBox->update();
}

void ReportView::ChooseCharts() {
  // A pair is chosen again on a two-position page of the multi-wheel selection (its Reports shows the
  // new pair here); one chart in the chart selection panel, whose choice becomes the current chart.
  const int second = Reports().SecondChart;
  const ChartWindowServices& chart_windows = ChartWindowServiceHooks();
  if (second > 0 && second != CurrentChart()) {
    if (chart_windows.OpenMultiWheelForPair)
      chart_windows.OpenMultiWheelForPair(ViewMenuPage(9), "Synastry Grid/Reports", "Chart Across", "Chart Down", {});
    return;
  }
  if (!chart_windows.RunChartSelection) return;
  const int shown_id = CurrentChart() >= 1 ? ChartTable(CurrentChart()).ChartId : 0;
  chart_windows.RunChartSelection(this, "B", shown_id, [this](int chart_id) {
    const int slot = GetChartSlot(chart_id);
    if (slot <= 0) return;
    CurrentChart() = slot;
    Reports().SecondChart = 0;
    ReDisplay();
  });
}

bool ReportView::PrintReport(QPrinter& printer, int* pages) {
  if (!ReportLineBuffer().Ended) {
    ShowMessage("The report is incomplete and is not printed.", kMbOk | kMbIconExclamation, "Report Error");
    return false;
  }
  return PrintTextReport(printer, kReportPrintPointSize, pages);
}

void ReportView::PrintWithDialog() {
  if (ShowsTabulations()) {
    if (SelectedTabulation() < 1) return;
    PrintRequest request("TabulationView", "Print Current Tabulation", "Send tabulation to printer?");
    request.document_kind = "Tabulation";
    request.print = [this](QPrinter& printer, int) { return PrintTabulation(printer); };
    ShowPrintDialog(this, request);
    return;
  }
  if (shown_report_ == 0) return;
  QPrinter& program_printer = ProgramPrinter();
  int pages = 0, last = 0;
  if (!ReportPageCount(ReportLineBuffer().RowCount, ReportLinesPerPage(program_printer, kReportPrintPointSize), pages,
                       last))
    return;
  const std::string prompt = "Send " + std::to_string(pages) + " pages to printer? (Last page has " +
                             std::to_string(last) + " lines)";
  auto print = [this](QPrinter& printer, int) {
    if (!PrintReport(printer)) return false;
    if (ReportRecorder())
      ReportRecorder()(8, shown_report_, report_chart1_, report_chart2_, false);
    return true;
  };
  PrintRequest request("ReportView", "Print Current Report", prompt);
  request.document_kind = ReportName(shown_report_);
  request.orientation = 1;
  request.print = print;
  request.queue = [this](int copies) {
    // A queued report is run again at printing time for its charts, by their ids.
    if (!IsValidSlot(report_chart1_)) return;
    QueueCharts charts{};
    charts[1] = ChartTable(report_chart1_).ChartId;
    if (report_chart2_ > 0 && IsValidSlot(report_chart2_)) charts[2] = ChartTable(report_chart2_).ChartId;
    PrintQueue().AddToQueue("Report" + std::to_string(shown_report_), charts, 0, 0, copies, false);
  };
  ShowPrintDialog(this, request);
}

void ReportView::CopyReport() {
  if (ShowsTabulations()) {
    const int destination = AskCopyImage(this);
    if (destination == 0) return;
    std::string path;
    if (!CopyCodeToClipboard(destination)) {
      path = AskCopyImageFile(this, "HYTable");
      if (path.empty()) return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CopyTabulation(destination, path);
    QApplication::restoreOverrideCursor();
    return;
  }
  if (shown_report_ == 0) return;
  // The copy is a step of the task list being recorded, with the user's clear-or-append choice.
  bool cleared = false;
  if (CopyReportToClipboard(-1, &cleared) && ReportRecorder())
    ReportRecorder()(6, shown_report_, report_chart1_, report_chart2_, cleared);
}

}  // namespace hy
