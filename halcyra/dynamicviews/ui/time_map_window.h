#pragma once
// "Astrological Time Map": the transit groups of the dynamic report as time lines under a date
// scale. Lines are marked by a click, moved by dragging, deleted, explained by a double click,
// annotated by hit numbers or dates, scrolled and printed.
#include <functional>
#include <memory>
#include <string>

#include <QPixmap>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace hy {

struct TimeMapView;
class TimeMapPicture;

class TimeMapWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TimeMapWindow(QWidget* parent = nullptr);
  ~TimeMapWindow() override;

  // The next activation draws the whole map again.
  bool RebuildMap = true;
  // The full draw when the map is to be rebuilt or the report's radix chart changed; otherwise nothing.
  void ActivateMap();
  // Prints every line on `painter`'s paged device; false with `error` when it could not.
  bool PrintMap(QPainter& painter, std::string& error);
  // The Print button: the print dialog asks "Send map to printer?" and prints the map.
  void PrintFromButton();

  // Display position under a y of the map (1 = first line), scrolled lines counted.
  int DisplayRowAt(double y) const;
  // A plain click on a line: its mark is inverted.
  void ToggleMark(int row);
  void MoveLine(int from, int to);
  void DeleteMarked();
  // The event summary of a line: the title, interpretation and the transit group's lines.
  QString EventSummaryText(int row);
  // The date read-out for a point of the map; empty outside the time area.
  QString DateAt(double x) const;

  const TimeMapView& View() const { return *view_; }
  QLabel* Header() const { return header_; }
  QWidget* MapPicture() const;
  QWidget* ScalePicture() const;
  QScrollBar* Scroll() const { return scroll_; }
  QCheckBox* DatesCheck(int i) const { return dates_[i]; }
  QRadioButton* AnnotationOption(int i) const { return annotation_[i]; }
  QPushButton* DeleteButton() const { return delete_; }
  QPushButton* PrintButton() const { return print_; }
  QPushButton* QuitButton() const { return quit_; }
  QLabel* Popup() const { return popup_; }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TimeMapPicture;
  void Layout();
  void RedrawVisibleLines();
  void DrawFullMap();
  void ScrollMap();
  void DrawRowAt(int row, double& top);
  void RedrawRow(int row);
  void OptionChanged(int index);
  void MousePress(double y, bool left);
  void MouseRelease(double y);
  // A drag given up: its drop moves nothing.
  void EndDrag();
  // Ends a drag in progress, else closes the window.
  bool EscapePressed();
  void MouseDoubleClick();
  void MouseMove(double x, double y);
  void ShowSummary(int row);
  // The first report event of map row `row`; 0 when none.
  int SummaryEvent(int row) const;

  std::unique_ptr<TimeMapView> view_;
  QLabel* header_ = nullptr;
  TimeMapPicture* scale_ = nullptr;
  TimeMapPicture* map_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QCheckBox* dates_[2] = {nullptr, nullptr};
  QRadioButton* annotation_[2] = {nullptr, nullptr};
  QPushButton* print_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* quit_ = nullptr;
  QLabel* popup_ = nullptr;
  int last_radix_chart_ = 0;
  bool map_ready_ = false;
  int lines_per_page_ = 1;
  int top_line_ = 0;
  double label_width_ = 0;
  double mouse_y_ = 0;
  int drag_start_ = 0;
  bool dragging_ = false;  // the button pressed on a line is still held
  bool after_double_click_ = false;
};

// The one window (nullptr when closed).
TimeMapWindow* TimeMapWindowInstance();
// The Time Map button of the dynamic report: forms the map's lines from report 0's transit groups
// (progress with Cancel on a long report) and shows the window, rebuilt.
void ShowTimeMap(QWidget* parent);
// Task recording of the map shown (destination 7) or printed (8); installed by task recording.
std::function<void(int destination)>& TimeMapRecorder();

}  // namespace hy
