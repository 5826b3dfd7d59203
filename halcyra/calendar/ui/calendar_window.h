#pragma once
// The "Calendar" window: the calendar of one calculated chart for a chosen date as a day, a week or
// a month, with the date moved by -/+ and a date field, the chart chosen from the calculated
// charts, the calendar preferences, printing, copying or sending the picture, the period's events
// exported to a calendar file or the desktop calendar, and the interpretations report. Pointing at
// an event or a gardening advice shows its text.
#include <QMainWindow>
#include <QString>

#include <functional>

#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/ui/one_run_at_a_time.h"
#include "halcyra/foundation/date_time_record.h"

class QAction;
class QPainter;
class QComboBox;
class QDateEdit;
class QPrinter;
class QPushButton;

namespace hy {

class CalendarPicture;

class CalendarWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit CalendarWindow(QWidget* parent = nullptr);
  ~CalendarWindow() override;

  int View() const { return view_; }
  void SetView(int view);
  const DateTimeRecord& ViewDate() const { return view_date_; }
  void SetViewDate(const DateTimeRecord& date);
  // -1 or +1: a day, a week or to the first of the previous or next month, by the view.
  void ChangeDay(int direction);
  void RefreshCalendar();
  // Dynamic > Calendar with the window open: shows it and brings it forward.
  void Reopen();
  // True while the window's work runs (a view calculated and drawn, a print, an export): what is
  // asked for meanwhile waits for it.
  bool Busy() const { return work_.Running(); }
  // The current view on a printer (landscape). Without a printer the print dialog is shown first.
  bool PrintCalendar(QPrinter* printer = nullptr);
  // The current view's events: 1 desktop calendar, 2 vCalendar, 3 iCalendar, 4 interpretations
  // report; 6/7 the picture as SVG. File modes ask for the file through AskSavePath.
  bool RunCalendarOutput(int mode);
  int RadixSlot() const;

  QAction* Action(const char* name) const;
  QComboBox* ChartCombo() const { return charts_; }
  QDateEdit* DateField() const { return date_; }
  CalendarPicture* Picture() const { return picture_; }
  // Asks for the file of an export (caption, suggested path, filter); empty: cancelled.
  std::function<QString(const QString&, const QString&, const QString&)> AskSavePath;
  // "&Copy/Send Image...": the picture to the clipboard, a file or a mail.
  void CopySendImage();
  // The picture drawn again for the picture files: the printed page (PDF) or the shown view (SVG).
  PageImageRequest ImageRequest();
  // The last file written by an export (for the caller's message and tests).
  const QString& LastOutputFile() const { return last_file_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void BuildMenus();
  void FillChartCombo();
  // The view's own size: its placement when the user left one, else its default size.
  void ApplyViewSize();
  void ApplyViewGeometry();
  // The current view's minimum size, as the screen allows it.
  QSize ViewMinimum() const;
  void ApplyMinimumSize();
  // The first time the window manager's frame is known, the views as wide as the screen are sized
  // again with that frame in place of the room allowed for one before.
  void AdoptWindowFrame();
  void EditSettings();
  void DrawOnPage(QPainter& painter, const QRect& page, int dpi);
  void DrawPicture(QPainter& painter, const QRect& box);
  // The view calculated, then drawn into a picture of its own that replaces the shown one.
  void DrawCurrentView();
  // A picture of the window's size filled with the screen's background colour.
  QImage GroundImage() const;

  int view_ = 0;
  DateTimeRecord view_date_;
  bool loading_ = true;
  bool layout_changing_ = false;  // resized for another view: the resize draws nothing
  bool drawn_ = false;
  bool frame_adopted_ = false;
  // Set when the window was closed during its work: it goes once that work has ended.
  bool close_after_work_ = false;
  DynamicSelection saved_selection_;
  QComboBox* charts_ = nullptr;
  QDateEdit* date_ = nullptr;
  CalendarPicture* picture_ = nullptr;
  std::array<QAction*, 3> view_actions_{};
  std::array<QAction*, 3> view_buttons_{};
  QString last_file_;
  // The window's work (the view, printing, the exports, the settings) runs one at a time: the
  // engine's searches let clicks, keys and resizes in, and what they ask for waits its turn.
  enum WorkKind { kRefreshWork, kPrintWork, kSettingsWork, kCopyWork, kOutputWork };
  OneRunAtATime work_;
};

// The one calendar window (nullptr when closed); opened or focused by Dynamic > Calendar.
CalendarWindow* CalendarWindowInstance();
void OpenCalendarWindow(QWidget* parent);

}  // namespace hy
