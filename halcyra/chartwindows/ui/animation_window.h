#pragma once
// "Animated Page": one chart page whose moving wheels follow a moment that the user steps or runs
// forwards and backwards (animation), or that follows the computer clock once a second (real-time
// clock). The page is drawn again only when its charts, its page or the window's size changed.
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/chartwindows/ui/chart_option_items.h"
#include "halcyra/chartwindows/ui/pointer_drag.h"
#include "halcyra/chartwindows/ui/animation_chart_selection.h"
#include "halcyra/foundation/date_time_record.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace hy {

class MainWindowBase;
class AnimationPicture;

class AnimationWindow : public QWidget {
  Q_OBJECT

 public:
  explicit AnimationWindow(QWidget* parent = nullptr);
  ~AnimationWindow() override;

  // Animation (true) or real-time clock (false).
  void SetAnimateMode(bool animate);
  bool AnimateMode() const { return animate_mode_; }

  // Shows the charts on the page and animates them: one chart moves from its own moment, of
  // several the first stays and the others move. More than five charts are refused with a message
  // (false) and the window is left as it was.
  bool ViewAnimCharts(const std::string& page_file, const std::vector<int>& chart_ids);
  // Shows the page with the wheels as AnimCharts() holds them, prepared and animated.
  void ViewAnimWheels(const std::string& page_file);
  // The animation's chart selection for the page's positions (the first `described` of them as the
  // wheels stand); the base chart line a two-wheel OK chose, else -1.
  AnimationChartSelection::Outcome RunChartSelection(const std::string& page_file, int described, int& base_chart_line);
  // The clock chart of now at the default place.
  void ShowClock(const std::string& page_file);

  // One step of `amount` units of the step type, or the running steps.
  void StepAnimation(double amount);
  void StartAnimation(bool backward);
  void StopAnimation();
  bool Running() const;
  // One tick of the update timer, as the timer runs it.
  void Tick();

  // allow_dst: the moving wheels may take the zone in force at the moment (Auto DST ticked); steps of
  // seconds, minutes and hours skip it.
  void RecalcAnimation(bool full_redraw, bool allow_dst = true);
  void ApplyPage(const std::string& page_file);
  void DoReDraw();
  void DisplayOptionRefresh();

  const DateTimeRecord& Moment() const { return moment_; }
  void SetMoment(const DateTimeRecord& moment);
  float Zone() const { return zone_; }
  const std::string& ChartName() const { return chart_name_; }
  // The chart-table slot shown for wheel 1..5 (0 none).
  int WheelSlot(int wheel) const;

  void SetSpeed(int slider_value);
  int TimerInterval() const { return timer_interval_; }
  QString SpeedToolTip() const;
  void SetStep(int step_type, double count);
  int StepType() const { return step_type_; }
  double StepCount() const { return step_count_; }
  // Typed fields, as when they lose the focus.
  void EnterDate(const std::string& text);
  void EnterTime(const std::string& text);
  void EnterSteps(const std::string& text);
  std::string DateFieldText() const;
  std::string TimeFieldText() const;

  // Adds the moving wheels at the present moment to the calculated-charts list; returns how many.
  int SaveAnimCharts(bool view_page);
  // "Charts...": the wheels chosen again from the calculated charts.
  void ChooseCharts();
  // "Events...": a life event of the first wheel's chart moves the moving wheels to its moment and
  // place. A wheel without a listed chart has no events to offer.
  void ChooseEvent();
  // "Location...": the place and zone of a wheel changed; a moving wheel whose zone changed keeps
  // its moment in universal time. Shown again after each Apply.
  void ChangeLocation();
  // After the dialog: the wheels whose zone changed are shifted and the page recalculated.
  void UseChangedLocations();
  // Event `index` (1-based) of the chart in `slot` applied to the moving wheels.
  void SetAnimEvent(int slot, int index);

  const QImage& PageImage() const { return image_; }
  // How many times the page has been drawn (a frame counter).
  int FramesDrawn() const { return frames_; }
  QTimer* UpdateTimer() const { return update_timer_; }
  QWidget* Picture() const;
  // Closes the window and brings the main window back in front; closed only to start anew
  // (`bring_main_forward` false), the windows the user left above the main window stay there.
  void Quit(bool bring_main_forward = true);

  // A right click on the page: over a page object, the options menu offers "Properties of <type>...",
  // over a half grid "&Grid Settings" too.
  void RightClick(QPointF position, QPoint global);
  QMenu* ChartOptionsMenu() const { return options_menu_; }
  // A left click on the page: on a dial's hub the first click shows the pointer panel, later ones
  // turn the pointer there; on a point it waits for a second point to make a pair, whose
  // interpretation opens; on an aspect grid's cell the pair of that cell opens.
  void LeftClick(QPointF position);
  // A double click interprets the point, cusp or house under the mouse; nothing waits any longer.
  void DoubleClickPicture(QPointF position);
  bool PairPending() const;
  // Held on the hub, the button drags the pointer round with the mouse until it is released.
  void DragPicture(QPointF position);
  void ReleasePicture();
  bool DraggingPointer() const { return drag_.Wheel > 0; }
  // One step of the pointer of the dial the panel stands on, by the Pointer menu's step mode.
  void StepPointer(bool forward);
  QWidget* DialPanel() const { return dial_panel_; }
  QMenu* PointerMenu() const { return pointer_menu_; }
  int& PointerStepMode() { return pointer_step_mode_; }
  int DialWheel() const { return dial_wheel_; }
  // The selected page object's properties; true when saved (the page is drawn again).
  bool EditObjectProperties();

  // The least size: 640 by 480 pixels, or what the control panel needs when that is more.
  QSize LeastSize() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  // Left and Right in animation mode: pressed, the moment runs that way; released, it stops. True
  // when the key was taken.
  bool ArrowKey(const QKeyEvent& event);
  // What a first opening does: the stored settings, the present moment, the pointer panel hidden.
  void Load();
  void LoadAgainIfClosed();
  void ShowInFront();
  void ShowMomentFields();
  bool Draw(bool relayout);
  void PageChanged();
  void PrepareWheels();
  void OpenPageBrowser();
  void PrintPage();
  void ShowActions();
  void SaveSettings();

  void BuildDialPanel();
  void ShowDialPanel(int wheel);
  void SetPointer(int wheel, double position);
  void EndPendingPair();
  QPointF DevicePoint(QPointF position) const;

  AnimationPicture* picture_ = nullptr;
  QMenu* options_menu_ = nullptr;
  QWidget* dial_panel_ = nullptr;
  QMenu* pointer_menu_ = nullptr;
  int dial_wheel_ = 0;
  PointerDrag drag_;
  QTimer* pair_timer_ = nullptr;  // runs while a first point waits for its pair
  QPointF first_point_;           // that point, in the page image's pixels
  int pointer_step_mode_ = 0;
  PageObjectItems object_items_;
  QTimer* update_timer_ = nullptr;
  QRadioButton* opt_clock_ = nullptr;
  QRadioButton* opt_animate_ = nullptr;
  std::array<QPushButton*, 5> step_buttons_{};
  QLineEdit* txt_steps_ = nullptr;
  QComboBox* cmb_step_type_ = nullptr;
  QLabel* lbl_step_ = nullptr;
  QLineEdit* txt_date_ = nullptr;
  QLineEdit* txt_time_ = nullptr;
  QSlider* slider_ = nullptr;
  QCheckBox* chk_auto_dst_ = nullptr;
  QComboBox* cmb_wheel_type_ = nullptr;
  QPushButton* btn_save_ = nullptr;

  bool unloaded_ = false;  // closed: the next opening loads the window again
  bool animate_mode_ = true;
  DateTimeRecord moment_;
  float zone_ = 0;
  std::string chart_name_;
  int step_direction_ = 1;
  int timer_interval_ = 200;
  int step_type_ = 3;
  double step_count_ = 1;
  std::array<int, 6> chart_slots_{};
  std::string page_file_;
  QImage image_;
  int frames_ = 0;
  bool draw_failed_ = false;  // the page could not be drawn: no more tries until something changes
  std::string drawn_key_;     // what the shown image was drawn from
};

// The one animation window of the run, made on first use.
AnimationWindow& AnimationWindowInstance();
bool AnimationWindowExists();
void DestroyAnimationWindow();

// Tests look at the animation's chart selection while it is open.
void SetAnimationChartSelectionObserver(std::function<void(AnimationChartSelection&)> observer);

// The page for n charts: uni, bi, tri, quad or quin wheel.
std::string AnimationPageFor(int chart_count);

// The main window's Dynamic commands ("AstroClock", "Animate1", "Animate2", "AnimatePage") and
// the chart view's Animate button. Called once at start-up.
void InstallAnimationWindow();
void RunAnimateCommand(MainWindowBase* window, const std::string& item);

}  // namespace hy
