#pragma once
// The event list of a dynamic report run from the Dynamic menu: the run's progress with Cancel,
// then the header and the found events in time order.
#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPrinter;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace hy {

class DynamicHeadingsBar;

class DynamicEventsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit DynamicEventsWindow(QWidget* parent = nullptr);
  // Runs the report request of kind 0 for the current chart and shows its lines. False when the
  // run was refused.
  bool Run();
  // Runs for the charts given by id (0: the current chart) and, with `merge`, adds the lines to the
  // last report's.
  bool RunFor(int radix_id, int pos_id, bool merge);
  QListWidget* List() const { return list_; }
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* Status() const { return status_; }
  QLineEdit* RunState() const { return type_; }
  QPlainTextEdit* Header() const { return header_; }
  QComboBox* SortBox() const { return sort_; }
  QPushButton* CopyButton() const { return copy_; }
  QPushButton* PrintButton() const { return print_; }
  QPushButton* InfoButton() const { return info_; }
  QPushButton* ViewButton() const { return view_; }
  QPushButton* MapButton() const { return map_; }
  QPushButton* ExportButton() const { return export_; }
  QPushButton* NewButton() const { return new_; }
  QPushButton* QuitButton() const { return close_; }
  // The column titles: a border dragged widens the column left of it, a title clicked sorts by its
  // column, a right click chooses the columns.
  QWidget* ColumnHeader() const;
  // True while a run is going on inside this window.
  bool Running() const { return running_; }
  // The event list's glyph and colour switches.
  QCheckBox* GlyphsBox() const { return glyphs_; }
  QCheckBox* ColoursBox() const { return colours_; }
  QCheckBox* BoldBox() const { return bold_; }
  // View Chart: the charts of the selected line's event on their page.
  void ViewEventChart();
  // The report in the order of the sort box (0 "Date/Time" ... 8 "Position 2"); the key is kept as
  // the request's sort index.
  void SortReport(int key);
  // The header and the lines as text on the clipboard.
  void CopyReport();
  // The summary of the selected line's transit (exact hits, hits before and after the period); empty
  // for a blank line or no selection.
  QString ItemInfoText();
  // The line the user picked, from 1; 0 when none is.
  int SelectedLine() const;
  // Delete: the selected display line leaves the report (no undo); the selection moves to the line
  // that took its place, or to the new last line.
  void DeleteSelectedLine();
  // "&New Report": this window goes and the selection dialog comes back.
  void NewReport();
  // "&Quit": the selection dialog is put away with this window.
  void Quit();
  // A click on the title of shown column `column` (1-based): the sort of its type.
  void SortByColumn(int column);
  // The column chooser; on OK the list shows the chosen columns (the chart columns of a merged
  // report always among them).
  void ChooseColumns();
  // The shared style switches changed elsewhere (the eclipse finder): the boxes show them again and
  // the list is redrawn, without telling the finder back.
  void NotifyCheckboxChange();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // No line picked: the selection box goes and Item Info, View Chart and Delete have nothing to do.
  void DropSelection();
  void ShowLines();
  // The events stored by the run since the window system's last turn, added to the list.
  void ListStoredEvents();
  // Page Down (1) and Page Up (-1) on the list: a page less one line further, the selection with it.
  void ScrollPage(int direction);
  // Down (1) and Up (-1) on the list: the next or previous line is picked and kept in view; Down
  // without a line picked picks the first.
  void StepSelection(int direction);
  // What the window keeps when it goes: the column layout with its width, and its switches.
  void Unload();
  void ApplyBold();
  QPlainTextEdit* header_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* status_ = nullptr;
  QLineEdit* type_ = nullptr;  // "Initialising", the running pass, "Finished"
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* close_ = nullptr;
  QComboBox* sort_ = nullptr;
  DynamicHeadingsBar* headings_ = nullptr;  // the column header
  QCheckBox* glyphs_ = nullptr;
  QCheckBox* colours_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* info_ = nullptr;
  QPushButton* view_ = nullptr;
  QPushButton* map_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* new_ = nullptr;
  QCheckBox* bold_ = nullptr;
  bool running_ = false;
  bool deleting_ = false;
  bool switches_ready_ = true;  // false while the style boxes are set from the shared switches
  QString shown_header_;        // the engine's header text last put into the header box
  bool layout_shown_ = false;  // a report's columns have been shown (and may have been changed)
  // The variant of the report shown (CheckMergedReportCharts as its run ended): its layout section.
  bool positions_differ_ = false, radix_differ_ = false;
  std::vector<int> stored_waiting_;  // events the run stored that the list does not show yet
  int radix_id_ = 0, pos_id_ = 0;
  bool merge_ = false;
};

class DynamicReportClass;
// The event list's line box as the event summary and the printout measure it: its width and the
// width it draws lines in, in pixels, and the pixels of one column-layout unit in its font. Taken
// from the window as it stands; when the window is not loaded, from the window as it would open.
struct DynamicListBoxMeasure {
  int width = 0;
  int scale_width = 0;
  double column_scale = 1;
};
DynamicListBoxMeasure MeasureDynamicListBox();
// "Dynamic Item Summary" of `event` of the main report (nothing for a blank line's -1): the event's
// interpretation above, then its transit group drawn as the event list draws lines, the counts of
// exact hits, and for an eclipse or a station the aspects of its degree to the radix chart. As wide
// as the event list's line box, from whichever window it is asked, so that the columns fit.
void ShowDynamicItemSummary(QWidget* parent, int event, bool join_eclipses);
// The same summary as text.
QString DynamicItemSummaryText(int event, bool join_eclipses);
// One display line as text, each cell at its column (empty for a blank line).
QString DynamicLineText(DynamicReportClass& report, int event);
QString DynamicColumnHeadings();
// The report's text: the header, then one line per display line (blank lines for separators).
QString DynamicReportText(bool with_header);
// Puts the report on the clipboard as text: "DYNAMIC REPORT", its header, the column headings
// (each followed by a tab), the event lines and "*** END REPORT ***". `mode` -1 asks whether to
// clear the clipboard or append to its text; 0 appends; other values clear. False when cancelled;
// `cleared` (when given) tells the choice.
bool CopyDynamicReportToClipboard(int mode, bool* cleared = nullptr);
// The event list's copy (destination 6, with the clear choice) and print (8) of the report shown,
// recorded as a task step while a task list is being recorded; the program installs it.
using DynamicOutputRecorder = std::function<void(int destination, bool clear_first, int radix_id, int second_id)>;
void SetDynamicOutputRecorder(DynamicOutputRecorder recorder);
// Prints the report on `painter`'s device page by page, `lines_per_page` lines a page (0 or less:
// as many as fit). False with `error` set when the device cannot be drawn on or a page cannot
// begin; nothing is recorded then.
bool PrintDynamicReport(QPainter& painter, int lines_per_page, std::string& error);
// The print dialog's question for the current report on `printer`: "Send 3 pages to printer? (Last
// page has 12 lines)", the header's lines counted with the event lines.
std::string DynamicPrintPrompt(QPrinter& printer);

// Fills the report request with the default selection for the current chart: one year of transits
// to the radix from the start of the current month, sign ingresses, stations and eclipses, at the
// natal place and zone.
void PrepareDefaultDynamicRequest();
// Dynamic > Transits & Progressions: the default request for the current chart in the window.
void ShowDynamicTransits(QWidget* parent);
// The report request as it stands (checked by the selection dialog) run for the charts given by
// id, shown in the event window. False when the run was refused.
bool RunDynamicRequest(QWidget* parent, int radix_id, int pos_id, bool merge);
// The selection dialog Dynamic > Transits & Progressions opens when the dynamic windows are
// installed (unset: the event window runs the default request).
std::function<void(QWidget* parent)>& DynamicSelectionOpener();
// Time Map: shows the time map of report 0; installed by the dynamic report windows (unset: the
// button stays disabled).
std::function<void(QWidget* parent)>& TimeMapOpener();
// "Interps &Report..": the interpretations document of report 0; installed by the dynamic report
// windows (unset: the button stays disabled).
std::function<void(QWidget* parent)>& DynamicInterpsReporter();
// Puts the selection dialog away (the event list's Quit); installed with the dialog.
std::function<void()>& DynamicSelectionHider();
// While a task list is being recorded: when its last step is of one of `kinds` (3 dynamic report,
// 4 time map, 5 graphic ephemeris), that step closes its window after it on replay, as the user
// closed the window now. Installed by task recording; called by the windows those steps show.
std::function<void(const std::vector<int>& kinds)>& RecordedStepWindowCloser();
// The one window of the run (nullptr before the first use).
DynamicEventsWindow* DynamicEventsWindowInstance();

}  // namespace hy
