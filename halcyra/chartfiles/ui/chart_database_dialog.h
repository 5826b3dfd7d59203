#pragma once
// "Chart Database": the charts of one chart file as a list, opened into the calculated-charts list,
// edited, copied, deleted, found, printed, e-mailed and added to the birthday reminders, with the
// focused chart's summary, life events and comments. One program-wide window, hidden (not
// destroyed) between uses so that its file, list and selection carry over.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "halcyra/chartfiles/chart_database.h"

class QMenu;
class QAction;

namespace Ui {
class ChartDatabaseDialog;
}

namespace hy {

class ChartListModel;

// The file dialog of the File button (preset folder and name): the chosen path, empty on Cancel.
using ChartDatabaseFileChooser =
    std::function<std::string(QWidget* parent, const std::string& title, const std::string& folder,
                              const std::string& name, bool must_exist)>;
void SetChartDatabaseFileChooser(ChartDatabaseFileChooser chooser);
// The one-line input dialog of Find (caption, prompt, preset): the text, empty on Cancel.
using ChartDatabaseTextInput =
    std::function<std::string(QWidget* parent, const std::string& caption, const std::string& prompt,
                              const std::string& preset)>;
void SetChartDatabaseTextInput(ChartDatabaseTextInput input);

// "Export Selected Charts..." and "Export All Charts..." (selected_only false): the chart data
// export window on this window's chart file, installed by the user-files feature at start-up;
// unset, the charts are written as plain chart text.
using ChartExportCommand = std::function<void(QWidget* parent, bool selected_only)>;
void SetChartExportCommand(ChartExportCommand command);

class ChartDatabaseDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ChartDatabaseDialog(QWidget* parent = nullptr);
  ~ChartDatabaseDialog() override;

  // Mode 0 opens charts, 1 imports them into the client list; show style 0 modeless, 1 modal.
  void Launch(int mode, int show_style);

  // The listed file: chart folder + name box + extension box.
  std::string ListFilePath() const;
  std::string CurrentFilePath;
  // Makes `path` the current and listed chart file (the recent-files and file-dialog road).
  void SetListedFile(const std::string& path, bool add_to_recent);
  // Lists a chart file the user chose (in a file dialog, the file manager or a task's step): it
  // becomes the listed file, shown from its first chart.
  void ListChosenFile(const std::string& path);
  // Refills the list: -1 no selection, 0 first row, n row n.
  void LoadChartFileList(int select);
  void SelectionChanged();
  // The preview window closed: the "Preview" box goes off.
  void ClearPreview();
  const ChartFileList& List() const { return list_; }

  // Commands.
  // The action button, a double click and Enter: open the charts, or in import mode copy the
  // natal charts among them into the client list.
  void RunViewCommand();
  void ImportChartsToClientList();
  void OpenSelectedCharts(bool show_view);
  void SelectAll(bool select);
  void EditChart();
  void MultiChartEdit(int field, int value);
  void CopyCharts();
  void DeleteCharts(int index);  // 1 selected, 2 duplicates
  void FindCharts(int index);    // 1..4
  void SearchAllFiles();
  void EditComments();
  void EditEvents();
  void AddToBirthdayReminders();
  void EmailCharts(bool selected_only);
  void ExportCharts(bool selected_only);
  void PrintListing(int kind);
  void ChooseColumns();
  void SetChartListSortBy(int sort_by);
  void SetPopupMenuMode(int mode);
  void ChooseFile();
  void ChooseRecentFile(int index);  // 1..10
  void BuildMRUFileMenu();

  // Selected display positions (1-based), in list order.
  std::vector<int> SelectedPositions() const;
  int FocusedPosition() const;
  QMenu* CommandMenu() const { return mnuP_; }
  QMenu* RecentMenu() const { return mnuMRUList_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Load();
  void Activate();
  void SetupChartListColumns();
  bool ShowChartCommentsEvents();
  void ShowSummary(const ChartRecord& record);
  void PopupUnder(QWidget* button, int mode);
  void DescriptionLeft();
  // The description box looks like a label (true) until it has the focus (false).
  void ShowDescriptionAsLabel(bool label_look);
  std::vector<int> SelectedRecords() const;
  void SaveSettingsOnUnload();
  // Selects (adds to the selection) the rows of display positions `positions` (1-based).
  void SelectPositions(const std::vector<int>& positions);
  // Whether each display position is selected: element p - 1 for position p.
  std::vector<bool> SelectedFlags() const;
  friend void UnloadChartDB();

  std::unique_ptr<::Ui::ChartDatabaseDialog> ui_;
  ChartFileList list_;
  ChartListModel* rows_ = nullptr;  // the list's rows as the view shows them
  int launch_mode_ = 0;
  bool loading_settings_ = false;
  bool selection_refresh_on_ = true;
  bool comment_editor_open_ = false;
  bool copy_busy_ = false;
  bool loaded_ = false;
  // True while the listed file is being read: a message about it runs an event loop, and the
  // window activated then must not read the file again.
  bool reading_list_ = false;
  // The listed file when it could not be read: not read again until the user chooses it again.
  std::string refused_path_;
  std::string description_on_focus_;
  QMenu* mnuP_ = nullptr;
  QMenu* mnuMRUList_ = nullptr;
  std::vector<std::vector<QAction*>> groups_;  // the four groups of mnuP
  QAction* sel_only_ = nullptr;
  QAction* sel_all_ = nullptr;
};

// The one program-wide window (created on first use), and whether it exists; the reset is for tests.
// `parent` is used when the window is made.
ChartDatabaseDialog& ChartDB(QWidget* parent = nullptr);
bool ChartDBLoaded();
void ResetChartDB();
// Ends the window at the end of a run as its close box does, keeping its columns, placement and
// preview choice, also while Cancel has only hidden it.
void UnloadChartDB();

// Registers the chart commands of the command line (LOAD, LIST, /V) and the chart-entry dialog's
// editors of life events and comments.
void RegisterChartDatabase();
// LOAD and LIST of a command line (also used for a second instance's hand-over).
void ProcessChartCommandLine(const std::string& line);

}  // namespace hy
