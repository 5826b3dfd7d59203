#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/dial_panel_place.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "platform/ui/qt_message_backend.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>

#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/chart_page_caller.h"
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QActionGroup>
#include <QToolButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/time_scales.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartwindows/animation_charts.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/wheel/chart_description_text.h"
#include "halcyra/chartwindows/dial_pointer.h"
#include "halcyra/chartwindows/hit_testing.h"
#include "halcyra/chartwindows/page_entries.h"
#include "halcyra/chartwindows/ui/chart_option_items.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/chartwindows/ui/midpoint_orb_input.h"
#include "halcyra/chartwindows/ui/animation_chart_selection.h"
#include "halcyra/chartwindows/ui/event_selection_panel.h"
#include "halcyra/chartwindows/ui/location_dialog.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/pages/displayed_pages.h"
#include "halcyra/pagedraw/page_object_props.h"
#include "halcyra/pagedraw/chart_pointer.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/program/ui/chart_option_files.h"
#include "halcyra/pagedraw/ui/object_properties_dialog.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/pages/ui/page_browser.h"
#include "halcyra/pages/ui/pages_install.h"

namespace hy {

namespace {
constexpr int kAnimationPageSlot = 16;  // the animation window's entry of the displayed pages
constexpr int kPanelWidth = 230;
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

std::unique_ptr<AnimationWindow>& Instance() {
  static std::unique_ptr<AnimationWindow> window;
  return window;
}

std::string MomentKey(const DateTimeRecord& m) {
  return std::to_string(m.Year) + "-" + std::to_string(m.Month) + "-" + std::to_string(m.Day) + " " +
         std::to_string(m.Hour) + ":" + std::to_string(m.Minute) + ":" + std::to_string(m.Second);
}
}  // namespace

// The drawing surface: shows the last page drawn, centred.
class AnimationPicture : public QWidget {
 public:
  explicit AnimationPicture(AnimationWindow* owner) : QWidget(owner), owner_(owner) {
    setObjectName("Window16");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QImage& image = owner_->PageImage();
    if (image.isNull()) return;
    const QSizeF size = image.deviceIndependentSize();
    p.drawImage(ImageOrigin(), image);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::RightButton) owner_->RightClick(e->position(), e->globalPosition().toPoint());
    if (e->button() == Qt::LeftButton) owner_->LeftClick(e->position());
    QWidget::mousePressEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (owner_->DraggingPointer()) owner_->DragPicture(e->position());
  }
  void mouseReleaseEvent(QMouseEvent*) override { owner_->ReleasePicture(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) owner_->DoubleClickPicture(e->position());
  }

 public:
  // Where the page image stands in the widget (centred).
  QPointF ImageOrigin() const {
    const QSizeF size = owner_->PageImage().deviceIndependentSize();
    return QPointF((width() - size.width()) / 2, (height() - size.height()) / 2);
  }

 private:
  AnimationWindow* owner_;
};

namespace {
// The least size a user can drag the window of moving wheels to.
const QSize kLeastSize(640, 480);
}  // namespace

QSize AnimationWindow::LeastSize() const {
  // Never so small that the control panel's column is squeezed (a larger font needs more).
  return layout() ? kLeastSize.expandedTo(layout()->totalMinimumSize()) : kLeastSize;
}

AnimationWindow::AnimationWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmAnimate");
  setWindowTitle("Animated Page");
  BuildControls();
  for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
  setMinimumSize(LeastSize());
  resize(1000, 760);
  Load();
}

void AnimationWindow::Load() {
  unloaded_ = false;
  const AnimationSettings settings = LoadAnimationSettings();
  step_type_ = settings.StepBy;
  step_count_ = settings.Interval;
  cmb_step_type_->setCurrentIndex(step_type_);
  txt_steps_->setText(QString::number(step_count_, 'g', 10));
  chk_auto_dst_->setChecked(settings.AutoDST);
  slider_->setValue(settings.Speed);
  SetSpeed(settings.Speed);

  zone_ = ZoneOfAnimatedCharts();
  moment_ = NowAsChartTime(zone_);
  chart_name_ = AnimChartNameOf(moment_);
  page_file_ = AnimationPageFile().empty() ? AnimationPageFor(1) : AnimationPageFile();
  // Wheels or dials as the program draws them now: the chart view may have changed the choice since
  // this window was last open.
  cmb_wheel_type_->setCurrentIndex(WheelOrDial() == 1 ? 1 : 0);
  // The pointer panel waits for a click on a dial's hub.
  dial_panel_->hide();
  dial_wheel_ = 0;
  RestoreWindowPlacement(this, "frmAnimate", 0);
  ShowMomentFields();
}

void AnimationWindow::LoadAgainIfClosed() {
  // Closing the window ended it: the next opening starts as the first did, at the present moment.
  if (unloaded_) Load();
}

AnimationWindow::~AnimationWindow() = default;

void AnimationWindow::BuildControls() {
  picture_ = new AnimationPicture(this);
  // The chart view's chart options: they apply to the running animation at its next frame. A right
  // click over a page object offers its properties, over a half grid the grid settings too.
  options_menu_ = new QMenu("Chart &Options", this);
  options_menu_->setObjectName("ChartOptions");
  AddObjectPropertiesItem(options_menu_, object_items_, this, [this] { EditObjectProperties(); });
  AddChartOptionFileChoices(options_menu_, this, ChartOptionsFlavour::kChartWindow);
  AddDisplayOptionsMenu(options_menu_);
  AddHighlightItem(options_menu_, this);
  AddSuperimpositionAndSchemeItems(options_menu_, this, [this] { DoReDraw(); });
  AddFontsItem(options_menu_, this);
  AddGridSettingsItem(options_menu_, object_items_, this, [this] { DoReDraw(); });
  BuildDialPanel();
  update_timer_ = new QTimer(this);
  update_timer_->setObjectName("UpdateTimer");
  // A first point waits three seconds for its pair, as in the chart view.
  pair_timer_ = new QTimer(this);
  pair_timer_->setObjectName("Timer1");
  pair_timer_->setInterval(3000);
  pair_timer_->setSingleShot(true);
  connect(pair_timer_, &QTimer::timeout, this, &AnimationWindow::EndPendingPair);
  connect(update_timer_, &QTimer::timeout, this, &AnimationWindow::Tick);

  auto* panel = new QWidget(this);
  panel->setObjectName("picPanel");
  panel->setFixedWidth(kPanelWidth);
  auto* v = new QVBoxLayout(panel);

  auto* mode_box = new QGroupBox("Mode", panel);
  auto* mode_row = new QHBoxLayout(mode_box);
  opt_clock_ = new QRadioButton("&Clock", mode_box);
  opt_clock_->setObjectName("optClock0");
  opt_animate_ = new QRadioButton("&Animation", mode_box);
  opt_animate_->setObjectName("optClock1");
  opt_animate_->setChecked(true);
  mode_row->addWidget(opt_clock_);
  mode_row->addWidget(opt_animate_);
  v->addWidget(mode_box);
  connect(opt_clock_, &QRadioButton::toggled, this, [this](bool on) {
    if (on && animate_mode_) SetAnimateMode(false);
  });
  connect(opt_animate_, &QRadioButton::toggled, this, [this](bool on) {
    if (on && !animate_mode_) SetAnimateMode(true);
  });

  auto* buttons = new QHBoxLayout;
  const QStyle::StandardPixmap icons[5] = {QStyle::SP_MediaStop, QStyle::SP_MediaSkipBackward,
                                           QStyle::SP_MediaSkipForward, QStyle::SP_MediaSeekBackward,
                                           QStyle::SP_MediaSeekForward};
  const char* tips[5] = {"Stop", "Step back", "Step forwards", "Run backwards", "Run forwards"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new QPushButton(panel);
    b->setObjectName(QString("btnAnimate%1").arg(i));
    b->setIcon(style()->standardIcon(icons[i]));
    b->setToolTip(tips[i]);
    b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(b);
    step_buttons_[static_cast<std::size_t>(i)] = b;
    connect(b, &QPushButton::clicked, this, [this, i] {
      if (!animate_mode_) return;
      switch (i) {
        case 0: StopAnimation(); break;
        case 1: StopAnimation(); StepAnimation(-step_count_); break;
        case 2: StopAnimation(); StepAnimation(step_count_); break;
        case 3: StartAnimation(true); break;
        default: StartAnimation(false); break;
      }
    });
  }
  v->addLayout(buttons);

  auto* form = new QFormLayout;
  lbl_step_ = new QLabel("Step by", panel);
  auto* step_row = new QHBoxLayout;
  txt_steps_ = new QLineEdit(panel);
  txt_steps_->setObjectName("txtSteps");
  txt_steps_->setMaximumWidth(60);
  cmb_step_type_ = new QComboBox(panel);
  cmb_step_type_->setObjectName("cmbStepType");
  for (int i = 0; i < 7; ++i) cmb_step_type_->addItem(kStepTypeNames[i], i);
  step_row->addWidget(txt_steps_);
  step_row->addWidget(cmb_step_type_);
  form->addRow(lbl_step_, step_row);
  txt_date_ = new QLineEdit(panel);
  txt_date_->setObjectName("txtDate");
  txt_time_ = new QLineEdit(panel);
  txt_time_->setObjectName("txtTime");
  form->addRow("Date", txt_date_);
  form->addRow("Time", txt_time_);
  v->addLayout(form);
  connect(txt_steps_, &QLineEdit::editingFinished, this, [this] { EnterSteps(S(txt_steps_->text())); });
  connect(cmb_step_type_, &QComboBox::activated, this, [this](int) {
    step_type_ = cmb_step_type_->currentData().toInt();
  });
  connect(txt_date_, &QLineEdit::editingFinished, this, [this] {
    if (txt_date_->isModified()) EnterDate(S(txt_date_->text()));
    txt_date_->setModified(false);
  });
  connect(txt_time_, &QLineEdit::editingFinished, this, [this] {
    if (txt_time_->isModified()) EnterTime(S(txt_time_->text()));
    txt_time_->setModified(false);
  });

  v->addWidget(new QLabel("Animation Speed", panel));
  slider_ = new QSlider(Qt::Horizontal, panel);
  slider_->setObjectName("Slider1");
  slider_->setRange(0, 1000);
  slider_->setInvertedAppearance(true);  // right is faster
  auto* speed_labels = new QHBoxLayout;
  speed_labels->addWidget(new QLabel("Slower", panel));
  speed_labels->addStretch();
  speed_labels->addWidget(new QLabel("Faster", panel));
  v->addWidget(slider_);
  v->addLayout(speed_labels);
  connect(slider_, &QSlider::valueChanged, this, &AnimationWindow::SetSpeed);

  // Auto DST and the wheel or dial choice share a row, and the commands stand two by two, so that
  // the whole column fits the window's least height.
  auto* options_row = new QHBoxLayout;
  chk_auto_dst_ = new QCheckBox("Auto DST", panel);
  chk_auto_dst_->setObjectName("chkAutoDST");
  options_row->addWidget(chk_auto_dst_);
  connect(chk_auto_dst_, &QCheckBox::clicked, this,
          [](bool on) { WriteIniNumber("Animation", "AnimateAutoDST", on ? 1 : 0); });

  cmb_wheel_type_ = new QComboBox(panel);
  cmb_wheel_type_->setObjectName("cmbWheelType");
  cmb_wheel_type_->addItems({"Wheel", "Dial"});
  cmb_wheel_type_->setCurrentIndex(WheelOrDial() == 1 ? 1 : 0);
  options_row->addWidget(cmb_wheel_type_, 1);
  v->addLayout(options_row);
  connect(cmb_wheel_type_, &QComboBox::activated, this, [this](int index) {
    if (index != WheelOrDial()) WheelOrDial() = index;
    // The pointer panel belongs to a dial.
    if (index != 1) {
      dial_panel_->hide();
      dial_wheel_ = 0;
    }
    RecalcAnimation(true);
  });

  auto* commands = new QGridLayout;
  int placed = 0;
  auto add_button = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(name);
    commands->addWidget(b, placed / 2, placed % 2);
    ++placed;
    return b;
  };
  connect(add_button("btnCharts", "Charts..."), &QPushButton::clicked, this, &AnimationWindow::ChooseCharts);
  connect(add_button("btnEvents", "Events..."), &QPushButton::clicked, this, &AnimationWindow::ChooseEvent);
  connect(add_button("btnLocation", "Location"), &QPushButton::clicked, this, &AnimationWindow::ChangeLocation);
  connect(add_button("btnPage", "Page..."), &QPushButton::clicked, this, &AnimationWindow::OpenPageBrowser);
  btn_save_ = add_button("btnSave", "Actions");
  connect(btn_save_, &QPushButton::clicked, this, &AnimationWindow::ShowActions);
  connect(add_button("btnPrint", "&Print..."), &QPushButton::clicked, this, &AnimationWindow::PrintPage);
  v->addLayout(commands);
  v->addStretch();
  auto* quit = new QPushButton("&Quit", panel);
  quit->setObjectName("btnQuit");
  v->addWidget(quit);
  connect(quit, &QPushButton::clicked, this, [this] { Quit(); });

  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  h->addWidget(picture_, 1);
  h->addWidget(panel);
}

QWidget* AnimationWindow::Picture() const { return picture_; }

void AnimationWindow::SetAnimateMode(bool animate) {
  animate_mode_ = animate;
  for (QPushButton* b : step_buttons_) b->setEnabled(animate);
  for (QWidget* w : {static_cast<QWidget*>(txt_steps_), static_cast<QWidget*>(cmb_step_type_),
                     static_cast<QWidget*>(lbl_step_), static_cast<QWidget*>(txt_date_),
                     static_cast<QWidget*>(txt_time_)}) {
    w->setEnabled(animate);
  }
  zone_ = ZoneOfAnimatedCharts();
  update_timer_->stop();
  if (animate) {
    update_timer_->setInterval(timer_interval_);
    opt_animate_->setChecked(true);
  } else {
    update_timer_->setInterval(1000);
    update_timer_->start();
    opt_clock_->setChecked(true);
    Tick();
  }
}

std::string AnimationPageFor(int chart_count) {
  static const int kIndex[6] = {0, 0, 5, 6, 7, 8};
  return FileInForce(ViewPageFiles()[static_cast<std::size_t>(kIndex[std::clamp(chart_count, 1, 5)])], kFolderPages);
}

bool AnimationWindow::ViewAnimCharts(const std::string& page_file, const std::vector<int>& chart_ids) {
  const std::array<AnimChartRecord, kAnimWheelCount> before = AnimCharts();
  std::string message;
  if (!SetAnimChartIds(chart_ids, message)) {
    ShowMessage(message, kMbIconExclamation, "Animate");
    return false;
  }
  const std::string page = page_file.empty() ? AnimationPageFor(AnimChartCount()) : page_file;
  // A page with more positions than charts given (or a position without a chart): each wheel is
  // chosen in the animation's chart selection first.
  const int positions = std::clamp<int>(PageFileChartCount(page), 1, kAnimWheelCount);
  bool needed = static_cast<int>(chart_ids.size()) < positions;
  for (int i = 0; i < positions && i < static_cast<int>(chart_ids.size()); ++i) needed = needed || chart_ids[i] == 0;
  if (needed) {
    int base_line = -1;
    if (RunChartSelection(page, static_cast<int>(chart_ids.size()), base_line) ==
        AnimationChartSelection::Outcome::kQuit) {
      AnimCharts() = before;  // cancelled: the window stays as it was
      return false;
    }
  }
  ViewAnimWheels(page);
  return true;
}

void AnimationWindow::ViewAnimWheels(const std::string& page_file) {
  LoadAgainIfClosed();
  StopAnimation();
  setWindowTitle("Animated Page");
  setMinimumSize(LeastSize());
  page_file_ = page_file.empty() ? AnimationPageFor(AnimChartCount()) : page_file;
  AnimationPageFile() = page_file_;
  ShowInFront();
  PrepareWheels();
  PageChanged();
  SetAnimateMode(true);
  RecalcAnimation(true);
}

void AnimationWindow::PrepareWheels() {
  bool has_start = false;
  DateTimeRecord start = moment_;
  float zone = zone_;
  std::string name;
  PrepareAnimCharts(start, zone, name, has_start);
  if (has_start) {
    moment_ = start;
    // Auto DST gives the moving wheel the zone in force at the window's clock time. The chart the
    // animation starts from is an instant: its clock time is read again in the zone in force then,
    // else a chart kept in standard time on a summer day would start an hour before it.
    if (chk_auto_dst_->isChecked()) {
      const ChartDetails& at = AnimCharts()[0].Record.Details;
      const ZoneRecord in_force = ZoneInForce(start, at);
      if (in_force.ZoneHours != zone) {
        const DateTimeRecord same_instant =
            StepMoment(start, kStepHours, static_cast<double>(zone - in_force.ZoneHours));
        // Beside a change of zone the clock time read anew may fall on the other side of it: the
        // chart's moment then stays as it was kept.
        if (ZoneInForce(same_instant, at).ZoneHours == in_force.ZoneHours) moment_ = same_instant;
      }
    }
    chart_name_ = name.empty() ? AnimChartNameOf(moment_) : name;
  } else {
    // The same instant (the present the window took, or the moment it showed) in the zone of the
    // charts now animated: read in the old zone's clock it would be another instant.
    moment_ = StepMoment(moment_, kStepHours, static_cast<double>(zone_ - ZoneOfAnimatedCharts()));
    chart_name_ = AnimChartNameOf(moment_);
  }
  zone_ = ZoneOfAnimatedCharts();
}

void AnimationWindow::ShowClock(const std::string& page_file) {
  LoadAgainIfClosed();
  setWindowTitle("Real Time Clock 0");
  // The clock's own size, 9480 by 6900 twips, held to the window's least size, where the user has
  // not left the window at a place and size of their own.
  setMinimumSize(LeastSize());
  resize(QSize(9480 / kTwipsPerPixel, 6900 / kTwipsPerPixel).expandedTo(minimumSize()));
  RestoreWindowPlacement(this, "frmAnimate", 0);
  SetTransitsOnly();
  page_file_ = page_file.empty() ? AnimationPageFor(1) : page_file;
  AnimationPageFile() = page_file_;
  bool has_start = false;
  DateTimeRecord start;
  float zone = 0;
  std::string name;
  PrepareAnimCharts(start, zone, name, has_start);
  PageChanged();
  ShowInFront();
  SetAnimateMode(false);
}

void AnimationWindow::ShowInFront() {
  // Closed while minimized, the window kept that state and came back as an icon behind the window
  // it was asked from; asked for again while minimized, it stayed one. Either way it is wanted now.
  BringToFront(this);
}

void AnimationWindow::StepAnimation(double amount) {
  moment_ = StepMoment(moment_, step_type_, amount);
  if (amount != 0) chart_name_ = AnimChartNameOf(moment_);
  RecalcAnimation(false, !IsShortStep(step_type_));
}

void AnimationWindow::StartAnimation(bool backward) {
  step_direction_ = backward ? -1 : 1;
  update_timer_->setInterval(timer_interval_);
  update_timer_->start();
}

void AnimationWindow::StopAnimation() {
  if (animate_mode_) update_timer_->stop();
}

bool AnimationWindow::Running() const { return update_timer_->isActive(); }

void AnimationWindow::Tick() {
  if (animate_mode_) {
    StepAnimation(step_direction_ * step_count_);
    return;
  }
  const DateTimeRecord now = ClockNow();
  if (now == moment_ && !image_.isNull()) return;  // the same second: nothing changed
  moment_ = now;
  chart_name_ = AnimChartNameOf(moment_);
  RecalcAnimation(false);
}

void AnimationWindow::SetMoment(const DateTimeRecord& moment) {
  moment_ = moment;
  chart_name_ = AnimChartNameOf(moment_);
  RecalcAnimation(false);
}

int AnimationWindow::WheelSlot(int wheel) const {
  return wheel >= 1 && wheel <= 5 ? chart_slots_[static_cast<std::size_t>(wheel)] : 0;
}

void AnimationWindow::RecalcAnimation(bool full_redraw, bool allow_dst) {
  std::array<int, 6> slots{};
  RecalcAnimCharts(moment_, chart_name_, slots, allow_dst && chk_auto_dst_->isChecked());
  zone_ = ZoneOfAnimatedCharts();
  if (slots != chart_slots_) PageChanged();
  chart_slots_ = slots;
  ShowMomentFields();
  Draw(full_redraw);
}

bool AnimationWindow::Draw(bool relayout) {
  const QSize area = picture_->size();
  if (area.width() < 40 || area.height() < 40) return false;
  const std::string key = page_file_ + "|" + MomentKey(moment_) + "|" + std::to_string(area.width()) + "x" +
                          std::to_string(area.height()) + "|" + std::to_string(WheelOrDial());
  if (draw_failed_ && !relayout) return false;
  if (!relayout && key == drawn_key_ && !image_.isNull()) return true;  // nothing changed
  const qreal dpr = devicePixelRatioF();
  QImage image(QSize(qRound(area.width() * dpr), qRound(area.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  std::vector<int> refs;
  for (int i = 1; i <= 5; ++i) {
    const int s = chart_slots_[static_cast<std::size_t>(i)];
    if (s > 0) refs.push_back(-s);
  }
  // The page's chart numbers name the animated charts' slots, for the hit tests of clicks on it.
  if (ChartViewEntry* entry = ViewEntry(kAnimationPageSlot)) {
    entry->NumCharts = static_cast<int>(refs.size());
    for (std::size_t k = 0; k < entry->ChartIds.size(); ++k) entry->ChartIds[k] = k < refs.size() ? refs[k] : 0;
  }
  std::string sizes;
  bool redraw = !relayout, failed = false, object_error = false;
  PageRenderOptions options;
  options.target = ScreenTargetForPicture(image.width(), image.height());
  options.object_error = &object_error;
  // The animation's work slots must not become the main window's current chart.
  const int current = CurrentChart();
  const MessageOwnerScope owner(this);
  RenderChartPage(kOutputScreen, &image, kAnimationPageSlot, page_file_, sizes, 0, refs, redraw, relayout, failed, 0,
                  options);
  CurrentChart() = current;
  if (failed) {
    // One message: the renderer has said why; the running steps stop rather than repeat it.
    draw_failed_ = true;
    update_timer_->stop();
    return false;
  }
  // An object that could not be drawn ended the page: what was drawn before it is shown, and the
  // running steps stop rather than tell it again at every step.
  draw_failed_ = object_error;
  if (object_error) update_timer_->stop();
  image.setDevicePixelRatio(dpr);
  image_ = image;
  drawn_key_ = key;
  ++frames_;
  // The pointer panel follows the dial as drawn now: a resized window draws it at another size.
  if (dial_panel_->isVisible() && dial_wheel_ > 0) {
    if (const DisplayedPageSlot* page = DisplayedPage(kAnimationPageSlot); page && dial_wheel_ <= kPageWheelSlots) {
      const DisplayedWheel& w = page->PageWheels[static_cast<std::size_t>(dial_wheel_ - 1)];
      PositionDialPanel(*dial_panel_, w.CentreX, w.CentreY, w.InnerRadius, dpr, picture_->ImageOrigin());
    }
  }
  picture_->update();
  return true;
}

void AnimationWindow::PageChanged() {
  // The pointer pointed at a chart of the old page or wheels: it points at none now.
  if (DisplayedPageSlot* page = DisplayedPage(kAnimationPageSlot)) {
    for (DisplayedWheel& w : page->PageWheels) w.ChartId = 0;
  }
  draw_failed_ = false;
  drawn_key_.clear();
}

void AnimationWindow::ApplyPage(const std::string& page_file) {
  page_file_ = page_file;
  AnimationPageFile() = page_file;
  PageChanged();
  RecalcAnimation(true);
}

void AnimationWindow::DoReDraw() {
  drawn_key_.clear();
  RecalcAnimation(true);
}

void AnimationWindow::DisplayOptionRefresh() {
  drawn_key_.clear();
  RecalcAnimation(false);
}

void AnimationWindow::SetSpeed(int value) {
  timer_interval_ = TimerIntervalOfSpeed(value);
  if (slider_->value() != value) slider_->setValue(value);
  slider_->setToolTip(SpeedToolTip());
  if (animate_mode_) update_timer_->setInterval(timer_interval_);
}

QString AnimationWindow::SpeedToolTip() const { return Q(IntervalToolTip(timer_interval_)); }

void AnimationWindow::SetStep(int step_type, double count) {
  step_type_ = std::clamp(step_type, 0, 6);
  step_count_ = count == 0 ? 1 : count;
  cmb_step_type_->setCurrentIndex(step_type_);
  txt_steps_->setText(QString::number(step_count_, 'g', 10));
}

void AnimationWindow::EnterSteps(const std::string& text) {
  step_count_ = ReadStepCount(text);
  txt_steps_->setText(QString::number(step_count_, 'g', 10));
}

void AnimationWindow::EnterDate(const std::string& text) {
  std::int16_t day = 0, month = 0, year = 0, calendar = 0;
  bool failed = false;
  ParseDate(text, day, month, year, failed, calendar, true, moment_.Month, moment_.Year);
  if (!failed) {
    moment_.Day = static_cast<std::uint8_t>(day);
    moment_.Month = static_cast<std::uint8_t>(month);
    moment_.Year = year;
    chart_name_ = AnimChartNameOf(moment_);
    RecalcAnimation(false);
  }
  ShowMomentFields();
}

void AnimationWindow::EnterTime(const std::string& text) {
  std::int16_t hour = 0, minute = 0, second = 0;
  bool failed = false;
  ParseTime(text, hour, minute, second, failed, true);
  if (!failed) {
    moment_.Hour = static_cast<std::uint8_t>(hour);
    moment_.Minute = static_cast<std::uint8_t>(minute);
    moment_.Second = static_cast<std::uint8_t>(second);
    RecalcAnimation(false);
  }
  ShowMomentFields();
}

std::string AnimationWindow::DateFieldText() const { return S(txt_date_->text()); }
std::string AnimationWindow::TimeFieldText() const { return S(txt_time_->text()); }

void AnimationWindow::ShowMomentFields() {
  txt_date_->setText(Q(DateText(moment_, 0)));
  txt_time_->setText(Q(TimeText(moment_)));
  txt_date_->setModified(false);
  txt_time_->setModified(false);
}

int AnimationWindow::SaveAnimCharts(bool view_page) {
  std::vector<int> ids;
  int added = 0;
  for (int i = 1; i <= 5; ++i) {
    const AnimChartRecord& w = AnimCharts()[static_cast<std::size_t>(i - 1)];
    if (!w.Assigned) continue;
    if (w.Fixed) {
      if (w.ChartId > 0) ids.push_back(w.ChartId);
      continue;
    }
    ChartRecord r = w.Record;
    r.Details.Moment = moment_;
    static const EventList kNoEvents;
    const int before = LastChartId();
    if (!CalcChartFromDetails(r, std::string(), kNoEvents, std::string(), 0, 0)) continue;
    ++added;
    if (LastChartId() != before) {
      ids.push_back(LastChartId());
      ChartTable(CurrentChart()).Saved = false;  // not in a chart file yet
      // ... and so in its disk copy too: a chart taken back after a crash still counts as unsaved.
      SaveChartSlot(CurrentChart(), 1, 1);
    }
  }
  if (MainWindowBase* main = MainMenu()) main->RefreshCurrentChart();
  if (!view_page) {
    ShowMessage(std::to_string(added) + " chart" + (added != 1 ? "s have" : " has") +
                    " been added to the list of calculated charts.",
                kMbIconInformation, "Halcyra");
  } else if (!ids.empty()) {
    // This window is the page's caller: quitting the chart view brings it back in front.
    ChartPageCaller() = this;
    ChartView& view = ChartViewWindow();
    view.ShowChartsOnPage(page_file_, ids);
    view.show();
    view.raise();
  }
  return added;
}

void AnimationWindow::RightClick(QPointF position, QPoint global) {
  // The page object under the mouse becomes the selected page object, offered by the options menu.
  const QPointF device = (position - picture_->ImageOrigin()) * image_.devicePixelRatio();
  // With no page drawn yet there is no object to find (entry 0 holds none).
  OfferPageObjectItems(object_items_, image_.isNull() ? 0 : kAnimationPageSlot, static_cast<float>(device.x()),
                       static_cast<float>(device.y()));
  // Centred on the mouse, as in the chart view.
  const QSize menu = options_menu_->sizeHint();
  options_menu_->popup(global - QPoint(menu.width() / 2, menu.height() / 2));
}

bool AnimationWindow::EditObjectProperties() {
  const PageObjectSelection selection = SelectedPageObject();
  if (selection.Object < 1 || selection.Entry != kAnimationPageSlot) return false;
  const bool running = Running();
  StopAnimation();  // the page must hold still while its object is edited
  const bool saved = ShowPageObjectInfo(picture_, selection.Entry, selection.Object, image_.devicePixelRatio());
  if (saved) {
    // A change to a shipped page went to the user's own copy: the page is drawn from it from now on.
    if (const DisplayedPageSlot* drawn = DisplayedPage(kAnimationPageSlot); drawn && !drawn->PageObjectList.PageFile.empty())
      page_file_ = drawn->PageObjectList.PageFile;
    DoReDraw();
    DisplayOptions().UpdateForms();
  }
  if (running) update_timer_->start();
  return saved;
}

void AnimationWindow::BuildDialPanel() {
  dial_panel_ = new QWidget(picture_);
  dial_panel_->setObjectName("pnlDial");
  dial_panel_->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(dial_panel_);
  row->setContentsMargins(2, 2, 2, 2);
  // The stepper's left half steps forward (increasing longitude runs leftwards over the top of the
  // wheel, where the panel sits), its right half backward, as in the chart view.
  auto* back = new QToolButton(dial_panel_);
  back->setObjectName("btnSpinBack");
  back->setArrowType(Qt::RightArrow);
  back->setAutoRepeat(true);
  back->setAutoRepeatInterval(200);
  back->setToolTip("Step the pointer back");
  auto* fwd = new QToolButton(dial_panel_);
  fwd->setObjectName("btnSpinForward");
  fwd->setArrowType(Qt::LeftArrow);
  fwd->setAutoRepeat(true);
  fwd->setAutoRepeatInterval(200);
  fwd->setToolTip("Step the pointer forward");
  auto* options = new QToolButton(dial_panel_);
  options->setObjectName("btnPtrOptions");
  options->setText("Options...");
  row->addWidget(fwd);
  row->addWidget(back);
  row->addWidget(options);
  connect(back, &QToolButton::clicked, this, [this] { StepPointer(false); });
  connect(fwd, &QToolButton::clicked, this, [this] { StepPointer(true); });
  pointer_menu_ = new QMenu("Pointer", this);
  pointer_menu_->setObjectName("mnuHdr");
  auto* modes = new QActionGroup(pointer_menu_);
  const char* mode_names[3] = {"Step by &Degree", "Step by &Minute", "Step by &Planet"};
  for (int i = 0; i < 3; ++i) {
    QAction* a = pointer_menu_->addAction(mode_names[i]);
    a->setObjectName(QString("mnuPtr%1").arg(i));
    a->setCheckable(true);
    a->setChecked(i == pointer_step_mode_);
    modes->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] { pointer_step_mode_ = i; });
  }
  pointer_menu_->addSeparator();
  QAction* orb = pointer_menu_->addAction("Change Orb...");
  orb->setObjectName("mnuOrb");
  connect(orb, &QAction::triggered, this, [this] {
    if (AskMidpointOrb(this)) DoReDraw();
  });
  connect(options, &QToolButton::clicked, this, [this, options] {
    pointer_menu_->popup(options->mapToGlobal(QPoint(0, options->height())));
  });
  // The first dial is drawn before the panel is shown over it: its list already starts below it.
  dial_panel_->adjustSize();
  DialPanelHeight() = dial_panel_->height();
  dial_panel_->hide();
}

QPointF AnimationWindow::DevicePoint(QPointF position) const {
  return (position - picture_->ImageOrigin()) * image_.devicePixelRatio();
}

bool AnimationWindow::PairPending() const { return pair_timer_->isActive(); }

void AnimationWindow::EndPendingPair() {
  first_point_ = QPointF();
  pair_timer_->stop();
  picture_->setCursor(Qt::ArrowCursor);
}

namespace {

// The picked item goes to the interpretations window, as from the chart view.
void InterpretPick(const PageHitResult& hit) {
  InterpSelectionRecord& s = InterpSelection();
  s = InterpSelectionRecord{hit.Kind, hit.Point1, hit.Point2, hit.House, hit.Slot1, hit.Slot2, hit.Longitude, hit.Sign};
  if (hit.Kind != 0 && ChartWindowOpenerHooks().Interpretation) ChartWindowOpenerHooks().Interpretation(s);
}

}  // namespace

void AnimationWindow::DoubleClickPicture(QPointF position) {
  EndPendingPair();
  if (image_.isNull()) return;
  const QPointF device = DevicePoint(position);
  const PageHitResult hit =
      HitTestChartPage(kAnimationPageSlot, static_cast<float>(device.x()), static_cast<float>(device.y()));
  if (hit.Kind != 0 && hit.Kind != 7) InterpretPick(hit);
}

void AnimationWindow::LeftClick(QPointF position) {
  if (image_.isNull()) return;
  const QPointF device = DevicePoint(position);
  const PageHitResult hit =
      HitTestChartPage(kAnimationPageSlot, static_cast<float>(device.x()), static_cast<float>(device.y()));
  if (hit.Kind != 7) {
    if (hit.Wheel > 0) {
      dial_panel_->hide();
      dial_wheel_ = 0;
    }
    if (hit.Kind == 6) {
      // An aspect grid's cell is a pair by itself.
      EndPendingPair();
      InterpretPick(hit);
      return;
    }
    if (!PairPending()) {
      if (hit.Kind == 1 || hit.Kind == 2) {
        first_point_ = device;
        pair_timer_->start();
        picture_->setCursor(Qt::SizeAllCursor);
      }
      return;
    }
    // A second press while a first point waits: two different points make a pair.
    const PageHitResult first = HitTestChartPage(kAnimationPageSlot, static_cast<float>(first_point_.x()),
                                                 static_cast<float>(first_point_.y()));
    EndPendingPair();
    if (const std::optional<PageHitResult> pair = PairOfPointHits(first, hit)) InterpretPick(*pair);
    return;
  }
  EndPendingPair();
  if (dial_panel_->isVisible() && dial_wheel_ == hit.Wheel) SetPointer(hit.Wheel, hit.Longitude);
  else ShowDialPanel(hit.Wheel);
  drag_.Wheel = hit.Wheel;
  drag_.Centre = QPointF(hit.CentreX, hit.CentreY);
  drag_.Reference = hit.Reference;
  drag_.DialDegrees = hit.DialDegrees;
}

void AnimationWindow::DragPicture(QPointF position) {
  if (drag_.Wheel < 1 || image_.isNull()) return;
  const QPointF device = (position - picture_->ImageOrigin()) * image_.devicePixelRatio();
  if (const std::optional<double> at = drag_.PointerAt(device)) SetPointer(drag_.Wheel, *at);
}

void AnimationWindow::ReleasePicture() { drag_ = PointerDrag{}; }

void AnimationWindow::ShowDialPanel(int wheel) {
  const DisplayedPageSlot* page = DisplayedPage(kAnimationPageSlot);
  if (!page || wheel < 1 || wheel > kPageWheelSlots) return;
  const DisplayedWheel& w = page->PageWheels[static_cast<std::size_t>(wheel - 1)];
  const qreal dpr = image_.isNull() ? 1.0 : image_.devicePixelRatio();
  dial_panel_->adjustSize();
  DialPanelHeight() = dial_panel_->height();
  PositionDialPanel(*dial_panel_, w.CentreX, w.CentreY, w.InnerRadius, dpr, picture_->ImageOrigin());
  dial_panel_->show();
  dial_panel_->raise();
  dial_wheel_ = wheel;
}

void AnimationWindow::SetPointer(int wheel, double position) {
  DisplayedPageSlot* page = DisplayedPage(kAnimationPageSlot);
  if (!page || wheel < 1 || wheel > kPageWheelSlots) return;
  page->PageWheels[static_cast<std::size_t>(wheel - 1)].PointerPosition = std::round(position * 60.0) / 60.0;
  drawn_key_.clear();
  Draw(false);
  ShowDialPanel(wheel);
}

void AnimationWindow::StepPointer(bool forward) {
  DisplayedPageSlot* page = DisplayedPage(kAnimationPageSlot);
  if (!page || dial_wheel_ < 1) return;
  const DisplayedWheel& w = page->PageWheels[static_cast<std::size_t>(dial_wheel_ - 1)];
  const WheelDesignRecord d = ReadObjectDesign(w.WheelFile, std::max<int>(1, w.NumCharts), true);
  const double degrees = d.DialDegrees > 0 ? static_cast<double>(d.DialDegrees) : 360.0;
  // The pointer's chart, else the dial's first moving wheel, gives the points of a step by planet.
  const int first = std::clamp<int>(w.ChartNum[0], 1, 5);
  const int slot = w.ChartId > 0 ? GetChartSlot(w.ChartId) : chart_slots_[static_cast<std::size_t>(first)];
  SetPointer(dial_wheel_, StepDialPointer(w.PointerPosition, degrees, pointer_step_mode_, forward, slot));
}

void AnimationWindow::ShowActions() {
  QMenu menu(this);
  menu.addAction("Add To Calculated Chart List", this, [this] { SaveAnimCharts(false); });
  menu.addAction("Go to View Chart Page", this, [this] { SaveAnimCharts(true); });
  menu.exec(btn_save_->mapToGlobal(QPoint(btn_save_->width(), btn_save_->height())) -
            QPoint(menu.sizeHint().width(), 0));
}

namespace {

std::function<void(AnimationChartSelection&)>& SelectionObserver() {
  static std::function<void(AnimationChartSelection&)> observer;
  return observer;
}

// The page's description and the placement text of each of its chart positions (at most five).
bool PagePositions(const std::string& page_file, std::string& description, std::vector<std::string>& placements) {
  std::shared_ptr<PageClass> page = ReadPageFile(page_file, 0, false);
  if (!page) return false;
  description = TrimBlanks(page->Description());
  placements.clear();
  for (int i = 1; i <= std::clamp<int>(page->NumCharts(), 1, kAnimWheelCount); ++i) {
    placements.push_back(TrimBlanks(page->ChartPlacementDesc(i)));
  }
  return true;
}

}  // namespace

void SetAnimationChartSelectionObserver(std::function<void(AnimationChartSelection&)> observer) {
  SelectionObserver() = std::move(observer);
}

AnimationChartSelection::Outcome AnimationWindow::RunChartSelection(const std::string& page_file, int described,
                                                                    int& base_chart_line) {
  base_chart_line = -1;
  std::string description;
  std::vector<std::string> placements;
  if (!PagePositions(page_file, description, placements)) return AnimationChartSelection::Outcome::kQuit;
  // The dialog starts from the wheels as they stand (the opener has just set them when the window
  // is not shown yet), so the charts given keep their lines.
  AnimationChartSelection dialog(true, this);
  dialog.Prepare(description, placements, described);
  if (SelectionObserver()) {
    QTimer::singleShot(0, &dialog, [&dialog] {
      if (SelectionObserver()) SelectionObserver()(dialog);
    });
  }
  dialog.exec();
  base_chart_line = dialog.BaseChartListIndex;
  return dialog.Result();
}

void AnimationWindow::ChooseCharts() {
  // Each wheel of the shown page: a base chart and the method that moves it.
  int base_line = -1;
  const auto outcome = RunChartSelection(page_file_, AnimChartCount(), base_line);
  if (outcome == AnimationChartSelection::Outcome::kQuit) return;
  if (outcome == AnimationChartSelection::Outcome::kOk && base_line < 0) {
    PrepareWheels();
  } else if (outcome == AnimationChartSelection::Outcome::kOk) {
    // A new transit base chart: the animation starts at its moment.
    moment_ = AnimCharts()[1].Record.Details.Moment;
    chart_name_ = AnimChartNameOf(moment_);
    zone_ = ZoneOfAnimatedCharts();
  }
  PageChanged();
  SetAnimateMode(animate_mode_);
  RecalcAnimation(true);
}

void AnimationWindow::ChooseEvent() {
  update_timer_->stop();
  const AnimChartRecord* wheel = nullptr;
  for (const AnimChartRecord& w : AnimCharts()) {
    if (w.Assigned) {
      wheel = &w;
      break;
    }
  }
  // Only a listed chart has life events; a wheel without one must not make the list reload a chart.
  if (!wheel || wheel->ChartId <= 0 || wheel->ChartId > LastChartId()) {
    ShowMessage("There are no chart events that may be selected.", kMbIconExclamation, "Halcyra");
    return;
  }
  const int slot = GetChartSlot(wheel->ChartId);
  if (!IsValidSlot(slot)) return;
  if (RunEventSelection(this, slot, [this, slot](int index) { SetAnimEvent(slot, index); })) {
    SetAnimEvent(slot, EventIndex());
  }
}

void AnimationWindow::ChangeLocation() {
  update_timer_->stop();
  LocationDialog& dialog = LocationDialogInstance(this);
  do {
    LocationReopen() = false;
    dialog.exec();
    UseChangedLocations();
  } while (LocationReopen());
  if (!animate_mode_) update_timer_->start();
}

void AnimationWindow::UseChangedLocations() {
  // The moving wheels run at the window's moment in the zone of the last moving wheel; when that
  // zone changes the moment moves with it, so the sky shown stays the same instant.
  const float before = zone_;
  for (AnimChartRecord& w : AnimCharts()) w.ZoneChanged = false;
  zone_ = ZoneOfAnimatedCharts();
  if (zone_ != before) moment_ = StepMoment(moment_, kStepHours, static_cast<double>(before - zone_));
  RecalcAnimation(true);
}

void AnimationWindow::SetAnimEvent(int slot, int index) {
  if (!IsValidSlot(slot)) return;
  const EventList& events = SlotEvents(slot);
  if (index < 1 || index > static_cast<int>(events.size())) return;
  const ChartDetails& d = events[static_cast<std::size_t>(index - 1)].Details;
  for (AnimChartRecord& w : AnimCharts()) {
    if (!w.Assigned) break;
    if (w.Fixed) continue;
    w.Record.Details.Zone = d.Zone;
    w.Record.Details.Place = d.Place;
    w.Record.Details.Country = d.Country;
    w.Record.Details.Longitude = d.Longitude;
    w.Record.Details.Latitude = d.Latitude;
    w.Record.Details.Name = d.Name;
  }
  moment_ = d.Moment;
  zone_ = d.Zone.ZoneHours;
  // Auto DST gives the moving wheels the zone in force at the window's clock time. An event is an
  // instant: its clock time is read again in the zone in force at that instant, else an event kept
  // in standard time on a summer day would be shown an hour away from when it happened.
  if (chk_auto_dst_->isChecked()) {
    const ZoneRecord in_force = ZoneInForce(d.Moment, d);
    if (in_force.ZoneHours != d.Zone.ZoneHours) {
      const DateTimeRecord same_instant =
          StepMoment(d.Moment, kStepHours, static_cast<double>(d.Zone.ZoneHours - in_force.ZoneHours));
      // Beside a change of zone the clock time read anew may fall on the other side of it: the
      // event then stays as it was kept.
      if (ZoneInForce(same_instant, d).ZoneHours == in_force.ZoneHours) {
        moment_ = same_instant;
        zone_ = in_force.ZoneHours;
      }
    }
  }
  chart_name_ = d.Name;
  while (!chart_name_.empty() && chart_name_.back() == ' ') chart_name_.pop_back();
  if (chart_name_.empty()) chart_name_ = AnimChartNameOf(moment_);  // an event without a name
  RecalcAnimation(false);
}

void AnimationWindow::OpenPageBrowser() {
  // Only pages with as many charts as the animated page are offered.
  const std::string page = RunPageBrowser(PageFileChartCount(page_file_), page_file_, false, "frmAnimate", true, this);
  if (!page.empty()) ApplyPage(page);
}

void AnimationWindow::PrintPage() {
  StopAnimation();
  std::vector<int> refs;
  for (int i = 1; i <= 5; ++i) {
    if (chart_slots_[static_cast<std::size_t>(i)] > 0) refs.push_back(-chart_slots_[static_cast<std::size_t>(i)]);
  }
  PrintRequest request("frmAnimate", "Print Current Image", kPrintPrompt);
  request.document_kind = "Chart Page";
  request.print = [this, refs](QPrinter& printer, int) {
    std::string sizes;
    bool redraw = false, failed = false;
    const int current = CurrentChart();
    RenderChartPage(kOutputPrinter, &printer, 0, page_file_, sizes, 0, refs, redraw, true, failed);
    CurrentChart() = current;
    return !failed;
  };
  ShowPrintDialog(this, request);
}

bool AnimationWindow::ArrowKey(const QKeyEvent& event) {
  if (!animate_mode_ || (event.key() != Qt::Key_Left && event.key() != Qt::Key_Right)) return false;
  // Held down, the key repeats: the running animation goes on until it is released.
  if (event.isAutoRepeat()) return true;
  if (event.type() == QEvent::KeyPress) {
    StartAnimation(event.key() == Qt::Key_Left);
    picture_->setFocus();
  } else {
    update_timer_->stop();
  }
  return true;
}

bool AnimationWindow::eventFilter(QObject* watched, QEvent* event) {
  // The window sees the arrow keys before its controls: in animation mode they step the moment, in
  // whichever field or button the keyboard is.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this && ArrowKey(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void AnimationWindow::keyPressEvent(QKeyEvent* event) {
  if (ArrowKey(*event)) return;
  if (event->key() == Qt::Key_Escape) {
    Quit();
    return;
  }
  QWidget::keyPressEvent(event);
}

void AnimationWindow::keyReleaseEvent(QKeyEvent* event) {
  if (ArrowKey(*event)) return;
  QWidget::keyReleaseEvent(event);
}

void AnimationWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // On a landscape screen the window is never taller than its width less the control panel (1425
  // twips): the page is laid out in that width.
  const QScreen* shown_on = screen();
  const QRect frame = frameGeometry();
  const int panel = 1425 / 15;
  if (!isMinimized() && !isMaximized() && !isFullScreen() && shown_on &&
      shown_on->geometry().width() > shown_on->geometry().height() && frame.height() > frame.width() - panel) {
    resize(width(), std::max(minimumHeight(), frame.width() - panel - (frame.height() - height())));
    return;
  }
  if (isVisible()) Draw(true);
}

void AnimationWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Draw(true);
}

void AnimationWindow::SaveSettings() {
  AnimationSettings s;
  s.Speed = slider_->value();
  s.StepBy = step_type_;
  s.Interval = step_count_;
  s.AutoDST = chk_auto_dst_->isChecked();
  SaveAnimationSettings(s);
}

void AnimationWindow::Quit(bool bring_main_forward) {
  update_timer_->stop();
  SaveSettings();
  SaveWindowPlacement(this, "frmAnimate");
  hide();
  unloaded_ = true;
  // The main window comes back in front, restored when it was minimized (maximized again if it was
  // maximized), but not while the program ends.
  MainWindowBase* main = MainMenu();
  if (!bring_main_forward || !main || QApplication::closingDown()) return;
  if (main->isMinimized()) main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
  main->show();
  main->raise();
  main->activateWindow();
}

void AnimationWindow::closeEvent(QCloseEvent* event) {
  Quit();
  QWidget::closeEvent(event);
}

AnimationWindow& AnimationWindowInstance() {
  if (!Instance()) {
    Instance() = std::make_unique<AnimationWindow>();
    ReleaseWithRun(DestroyAnimationWindow);
    ReleaseWithApplication([] { Instance().reset(); });
  }
  return *Instance();
}

bool AnimationWindowExists() { return static_cast<bool>(Instance()); }
void DestroyAnimationWindow() { Instance().reset(); }

void RunAnimateCommand(MainWindowBase* window, const std::string& item) {
  // The clock and the animated wheels start in a window of their own: an open one closes first,
  // leaving the other windows where they stand (a results window the command came from stays above
  // the main window).
  const bool starts_anew = item == "AstroClock" || item == "Animate1" || item == "Animate2" || item == "Animate3" ||
                           item == "Animate4" || item == "Animate5";
  if (starts_anew && AnimationWindowExists() && AnimationWindowInstance().isVisible()) {
    AnimationWindowInstance().Quit(false);
  }
  if (item == "AstroClock") {
    AnimationWindowInstance().ShowClock(AnimationPageFor(1));
    return;
  }
  std::vector<int> ids;
  if (window) {
    if (item == "AnimatePage") {
      std::vector<bool> selected;
      for (int row = 1; row <= window->GetChartCount(); ++row) selected.push_back(window->ChartItemIsSelected(row));
      ids = GetSelectedListItems(selected);
      // The page is chosen first; its positions beyond the selected charts are set in the chart selection.
      const std::string page = RunPageBrowser(-5, AnimationPageFile(), false, std::string(), false, window);
      if (page.empty()) return;
      if (ids.empty()) {
        int current = 0;
        if (window->GetChartIndex(current)) ids.push_back(current);
      }
      AnimationWindowInstance().ViewAnimCharts(page, ids);
      return;
    }
    int current = 0;
    if (ids.empty() && window->GetChartIndex(current)) ids.push_back(current);
  }
  if (ids.empty()) return;
  // The page last chosen in the page browser serves when it has as many charts as the command animates.
  auto page_for = [](int charts) {
    const std::string& chosen = CurrentPagePath();
    return !chosen.empty() && PageFileChartCount(chosen) == charts ? chosen : AnimationPageFor(charts);
  };
  if (item == "Animate2" || item == "Animate3" || item == "Animate4" || item == "Animate5") {
    // The chart fixed inside; then its secondary progressions (and solar arc directions); its
    // transits always on the outer wheel.
    const int id = ids[0];
    ClearAnimCharts();
    const int wheels = item.back() - '0';
    for (int i = 0; i < wheels; ++i) {
      const int method = i == 0 ? 0 : i == wheels - 1 ? 12 : i == 1 ? 1 : 6;
      AnimChartRecord& w = AnimCharts()[static_cast<std::size_t>(i)];
      w = AnimChartRecord{};
      w.Assigned = true;
      w.Method = method;
      w.Fixed = method == 0;
      w.ChartId = id;
      w.Multiplier = 1.0;
    }
    AnimationWindowInstance().ViewAnimWheels(page_for(wheels));
    return;
  }
  AnimationWindowInstance().ViewAnimCharts(page_for(static_cast<int>(std::min<std::size_t>(ids.size(), 5))), ids);
}

void InstallAnimationWindow() {
  InstallAnimationWheelSource();
  SetPageApplyTarget("frmAnimate", [](const std::string& path) { AnimationWindowInstance().ApplyPage(path); });
  SetAnimateCommand(&RunAnimateCommand);
  // Display switch changes redraw the animated page while it is shown.
  DisplayOptions().SetRefresher(3, [] {
    if (AnimationWindowExists() && AnimationWindowInstance().isVisible()) {
      AnimationWindowInstance().DisplayOptionRefresh();
    }
  });
}

}  // namespace hy
