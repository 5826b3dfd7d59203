/*
 * Runs the window that lists the charts of one chart file and opens, edits, copies, deletes,
 * searches, exports or prints them. LoadChartFileList reads the file into list_, which rows_ shows
 * in the tree; SelectionChanged then publishes the focused chart in ChartSaving(), refills the
 * panes and enables the buttons. A handler that changes the file or the order therefore reloads
 * first and calls SelectionChanged after. List positions count rows from 1, while record numbers
 * belong to the file, and list_.RecordAt leads from one to the other. A set ChartListChanged makes
 * the next Activate reload the list.
 */
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include "halcyra/foundation/ui/user_input_request.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <set>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/birthday_reminders.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/client_import.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/chartfiles/chart_events.h"
#include "halcyra/chartfiles/chart_text_export.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/chart_list_model.h"
#include "halcyra/chartfiles/ui/chart_listing_print.h"
#include "halcyra/chartfiles/ui/column_chooser_dialog.h"
#include "halcyra/chartfiles/ui/comment_editor.h"
#include "halcyra/chartfiles/ui/email_options_dialog.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/chart_entry_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/chart_destination.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_manager_presence.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "ui_chart_database_dialog.h"

namespace hy {
namespace {

// The summary, comments and life events of the focused chart emptied: no chart is listed.
void ClearChartPanes(::Ui::ChartDatabaseDialog& ui) {
  ui.PrimaryView->clear();
  ui.Memo->clear();
  ui.lstEvents->clear();
}

constexpr const char* kWindowName = "ChartDB";
constexpr const char* kMainSection = "Halcyra";
// The open button in the chart list's own use, and the taller one it becomes for the client list's import.
constexpr int kViewButtonHeight = 25;
constexpr int kImportButtonHeight = 35;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// This and the next two are built on first use, so the setters below can be called at any point of
// start-up. While nothing is installed the function is empty and tests false, and the built-in
// dialogs are used.
ChartDatabaseFileChooser& FileChooser() {
  static ChartDatabaseFileChooser chooser;
  return chooser;
}
ChartExportCommand& ExportCommand() {
  static ChartExportCommand command;
  return command;
}
ChartDatabaseTextInput& TextInput() {
  static ChartDatabaseTextInput input;
  return input;
}

// An installed chooser goes before the Qt dialogs. must_exist picks the open dialog, otherwise the
// save dialog, where a new name can be typed. The result is empty after a cancel.
std::string ChooseFileNamed(QWidget* parent, const std::string& title, const std::string& folder,
                            const std::string& name, bool must_exist) {
  if (FileChooser()) return FileChooser()(parent, title, folder, name, must_exist);
  const QString filter = "Chart files (*.HYcht *.hycht *.cht *.zvx);;All files (*)";
  const QString start = Q(folder + name);
  // The save dialog asks no overwrite question, because CopyCharts adds its charts to a chosen
  // file that already exists.
  const QString chosen = must_exist ? QFileDialog::getOpenFileName(parent, Q(title), start, filter)
                                    : QFileDialog::getSaveFileName(parent, Q(title), start, filter, nullptr,
                                                                   QFileDialog::DontConfirmOverwrite);
  return S(chosen);
}

// Tries the installed input, then the program's own input dialog, then Qt's. A cancel and an empty
// entry both end as an empty string here, and the callers stop on either.
std::string AskText(QWidget* parent, const std::string& caption, const std::string& prompt, const std::string& preset) {
  if (TextInput()) return TextInput()(parent, caption, prompt, preset);
  // The search texts keep their history in the program's one-line input dialog.
  if (HasUserInputRunner()) return RunUserInput(parent, {caption, prompt, preset, kInputSearch});
  bool ok = false;
  const QString text = QInputDialog::getText(parent, Q(caption), Q(prompt), QLineEdit::Normal, Q(preset), &ok);
  return ok ? S(text) : std::string();
}

// Serves the delete question as well as the copy question; first_line tells them apart. Name,
// type, date, time and place follow so that the user can recognise the chart.
std::string CopyQuestion(const std::string& first_line, const ChartRecord& r) {
  const ChartDetails& d = r.Details;
  return first_line + "\r\n\r\n" + TrimBlanks(d.Name) + "\r\n" +
         ChartTypeDescription(" ", r.ChartType, r.Method, r.TypeValue) + "\r\n" +
         TrimBlanks(DateText(d.Moment, d.CalendarFlag)) + " " + TrimBlanks(TimeText(d.Moment)) + "\r\n" +
         TrimBlanks(d.Place);
}

// Returned by reference, so that creating, closing and destroying the window all change the same
// pointer. Null means that no window is loaded.
ChartDatabaseDialog*& Instance() {
  static ChartDatabaseDialog* window = nullptr;
  return window;
}

}  // namespace

void SetChartDatabaseFileChooser(ChartDatabaseFileChooser chooser) { FileChooser() = std::move(chooser); }
void SetChartDatabaseTextInput(ChartDatabaseTextInput input) { TextInput() = std::move(input); }

ChartDatabaseDialog::ChartDatabaseDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<::Ui::ChartDatabaseDialog>()) {
  ui_->setupUi(this);
  setObjectName(kWindowName);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setMinimumSize(640, 430);
  // The model shows list_ itself and not a copy, so a replacement or clearing of list_ has to
  // stand between BeginListChange and EndListChange.
  rows_ = new ChartListModel(list_, this);
  // Setting the model gives the view a new selection model, so the selection signals further down
  // can only be connected after this line.
  ui_->lstPrimary->setModel(rows_);
  ui_->lstPrimary->header()->setSectionsClickable(true);
  ui_->lstPrimary->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  // Keys reach the list itself, but mouse presses in a scrolling widget go to its viewport, so the
  // filter sits on the viewports of the event and comment panes.
  ui_->lstPrimary->installEventFilter(this);
  ui_->lstPrimary->viewport()->installEventFilter(this);
  ui_->lstEvents->viewport()->installEventFilter(this);
  ui_->Memo->viewport()->installEventFilter(this);
  ui_->FileDesc->installEventFilter(this);
  ShowDescriptionAsLabel(true);
  {
    // The comments read as a panel, with or without a comment: button text on the button face.
    QPalette look = ui_->Memo->palette();
    const QPalette& plain = QApplication::palette(ui_->Memo);
    look.setColor(QPalette::Base, plain.color(QPalette::Button));
    look.setColor(QPalette::Text, plain.color(QPalette::ButtonText));
    ui_->Memo->setPalette(look);
  }
  ui_->pnlSlider->setSizes({120, 160});
  // At the window's least size the life events and comments give way, not the chart summary above
  // them, which keeps the room its lines need.
  ui_->lstEvents->setMinimumHeight(20);
  ui_->Memo->setMinimumHeight(20);
  ui_->PrimaryView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

  // The command menu: print, delete, find and send groups; one is shown at a time.
  mnuP_ = new QMenu(this);
  mnuP_->setObjectName("mnuP");
  // The group number is also the mode that PopupUnder passes: 0 print, 1 delete, 2 find, 3 send.
  // SetPopupMenuMode counts on exactly four groups.
  groups_.resize(4);
  auto add = [this](int group, const char* name, const QString& caption, auto&& fn) {
    QAction* a = mnuP_->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, fn);
    groups_[static_cast<std::size_t>(group)].push_back(a);
    return a;
  };
  add(0, "mnuPrint1", "&Brief Listing...", [this] { PrintListing(1); });
  add(0, "mnuPrint2", "&Full Listing...", [this] { PrintListing(2); });
  add(0, "mnuPrint3", "Full with &Comments...", [this] { PrintListing(3); });
  // Separators belong to the group too, so that they are shown and hidden with its entries.
  groups_[0].push_back(mnuP_->addSeparator());
  // The two entries work as a pair of which one is ticked. A click toggles a checkable entry
  // before the handler runs, so the handler ticks its own again: choosing the ticked one must not
  // leave both clear. PrintListing reads only the tick of sel_all_.
  sel_only_ = add(0, "mnuSel1", "&Selected Charts Only", [this] {
    sel_only_->setChecked(true);
    sel_all_->setChecked(false);
  });
  sel_all_ = add(0, "mnuSel2", "&All Charts", [this] {
    sel_all_->setChecked(true);
    sel_only_->setChecked(false);
  });
  sel_only_->setCheckable(true);
  sel_all_->setCheckable(true);
  sel_only_->setChecked(true);
  add(1, "mnuDel1", "&Selected Charts...", [this] { DeleteCharts(1); });
  add(1, "mnuDel2", "&Duplicate Charts...", [this] { DeleteCharts(2); });
  add(2, "mnuFind1", "&Next Chart Name with...", [this] { FindCharts(1); });
  add(2, "mnuFind2", "&All Chart Names with...", [this] { FindCharts(2); });
  add(2, "mnuFind3", "N&ext Chart Comment with...", [this] { FindCharts(3); });
  add(2, "mnuFind4", "A&ll Chart Comments with...", [this] { FindCharts(4); });
  groups_[2].push_back(mnuP_->addSeparator());
  // The search dialog comes with the search subsystem, which installs it at start-up.
  add(2, "mnuFindPos", "Chart Search...", [this] {
    if (ChartDatabaseWindowHooks().chart_search) ChartDatabaseWindowHooks().chart_search(parentWidget());
  })->setEnabled(static_cast<bool>(ChartDatabaseWindowHooks().chart_search));
  add(3, "mnuEmail0", "Email &Selected Charts Only...", [this] { EmailCharts(true); });
  add(3, "mnuEmail1", "Email &All Charts...", [this] { EmailCharts(false); });
  // S and A are shared with the Email entries: in the open menu the key moves between the two.
  add(3, "mnuExp1", "Export &Selected Charts...", [this] { ExportCharts(true); });
  add(3, "mnuExp2", "Export &All Charts...", [this] { ExportCharts(false); });
  add(3, "mnuBirthday", "Add to &Birthday Reminders...", [this] { AddToBirthdayReminders(); });

  mnuMRUList_ = new QMenu(this);
  mnuMRUList_->setObjectName("mnuMRUList");

  connect(ui_->ViewButton, &QPushButton::clicked, this, [this] { RunViewCommand(); });
  connect(ui_->btnOpenView, &QPushButton::clicked, this, [this] { OpenSelectedCharts(true); });
  connect(ui_->CancelButton, &QPushButton::clicked, this, [this] {
    // The preview shows a chart of this window's list: it goes with the window.
    if (ChartDatabaseWindowHooks().close_preview) ChartDatabaseWindowHooks().close_preview();
    hide();
    if (parentWidget()) parentWidget()->activateWindow();
  });
  connect(ui_->AllButton, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(ui_->ClearButton, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(ui_->EditButton, &QPushButton::clicked, this, &ChartDatabaseDialog::EditChart);
  connect(ui_->CopyButton, &QPushButton::clicked, this, &ChartDatabaseDialog::CopyCharts);
  connect(ui_->PurgeButton, &QPushButton::clicked, this, [this] { PopupUnder(ui_->PurgeButton, 1); });
  connect(ui_->FindButton, &QPushButton::clicked, this, [this] { PopupUnder(ui_->FindButton, 2); });
  connect(ui_->btnPrint, &QPushButton::clicked, this, [this] { PopupUnder(ui_->btnPrint, 0); });
  connect(ui_->btnExport, &QPushButton::clicked, this, [this] { PopupUnder(ui_->btnExport, 3); });
  connect(ui_->SearchButton, &QPushButton::clicked, this, &ChartDatabaseDialog::SearchAllFiles);
  connect(ui_->btnComments, &QPushButton::clicked, this, &ChartDatabaseDialog::EditComments);
  connect(ui_->btnEvents, &QPushButton::clicked, this, &ChartDatabaseDialog::EditEvents);
  connect(ui_->FileButton, &QPushButton::clicked, this, &ChartDatabaseDialog::ChooseFile);
  // The menu is built anew at each opening, because its captions depend on the present charts
  // folder as well as on the recent files.
  connect(ui_->MRUButton, &QToolButton::clicked, this, [this] {
    BuildMRUFileMenu();
    mnuMRUList_->popup(ui_->FileButton->mapToGlobal(QPoint(0, ui_->MRUButton->geometry().bottom())));
  });
  // Both signals are needed: the selection can change while the focus stays, and the focus can
  // move without a change of selection. A plain click on another row can raise both, so
  // SelectionChanged must bear being run twice in a row.
  connect(ui_->lstPrimary->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
  connect(ui_->lstPrimary->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { SelectionChanged(); });
  connect(ui_->lstPrimary, &QAbstractItemView::doubleClicked, this, [this] { RunViewCommand(); });
  // A click on the name column (type 1) switches between 1 and -1: from 1 to -1, from -1 or
  // another column back to 1. Other columns are simply set, and a click on the one already sorted
  // by does nothing. The column number is an index into the layout, whose items hold the types.
  connect(ui_->lstPrimary->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    const auto& items = ChartDatabase().ChartDBColumnLayout.Items;
    if (column < 0 || column >= static_cast<int>(items.size())) return;
    const int type = items[static_cast<std::size_t>(column)].Type;
    const int sort_by = ChartDatabase().SortBy;
    if (type == 1) {
      SetChartListSortBy(sort_by == 1 ? -1 : 1);
    } else if (sort_by != type) {
      SetChartListSortBy(type);
    }
  });
  connect(ui_->lstPrimary->header(), &QHeaderView::customContextMenuRequested, this, [this] { ChooseColumns(); });
  connect(ui_->chkDescending, &QCheckBox::toggled, this, [this](bool on) {
    ChartDatabase().SortOrder = on ? 1 : 0;
    // While Load sets the box from the saved settings, the list is not yet to be read and there is
    // nothing new to write back.
    if (loading_settings_) return;
    LoadChartFileList(0);
    SelectionChanged();
    WriteIniNumber(kMainSection, "SortOrder", ChartDatabase().SortOrder);
  });
  connect(ui_->chkReverseNames, &QCheckBox::toggled, this, [this](bool on) {
    // The box is the reverse of the stored number: ticked is 0, clear is 1. Load applies the same
    // rule when it sets the box.
    ChartDatabase().NameOrder = on ? 0 : 1;
    if (loading_settings_) return;
    LoadChartFileList(0);
    SelectionChanged();
    WriteIniNumber(kMainSection, "NameOrder", ChartDatabase().NameOrder);
  });
  connect(ui_->chkPreview, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      // This window keeps the focus (the user goes on in the list), asked for before the preview
      // is shown, so that the preview then stands in front of this window wherever it lies; the
      // window is not raised over it.
      activateWindow();
      // SelectionChanged draws the preview, since the box is ticked by now; with no chart focused
      // nothing is drawn.
      SelectionChanged();
    } else if (ChartDatabaseWindowHooks().close_preview) {
      ChartDatabaseWindowHooks().close_preview();
    }
  });
  // The hooks are looked at once, while the window is built. The preview box, like the Chart
  // Search entry above, stays disabled in a window made before its hook was installed.
  ui_->chkPreview->setEnabled(static_cast<bool>(ChartDatabaseWindowHooks().preview_chart));
  ui_->SearchButton->setEnabled(true);
  // Comes last because it fills the list and builds the recent files menu, for which the model,
  // the menus and the connections must exist.
  Load();
}

ChartDatabaseDialog::~ChartDatabaseDialog() {
  // A closed window is deleted later, and a new one may have taken its place by then. Only a
  // pointer that still means this window is cleared.
  if (Instance() == this) Instance() = nullptr;
}

// The path is put together from the two text fields and the charts folder at each call, so it
// follows a change of any of them. Trailing blanks are dropped: "My Family  " and ".HYcht" give
// "My Family.HYcht" in that folder.
std::string ChartDatabaseDialog::ListFilePath() const {
  std::string name = S(ui_->FileName->text());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  std::string ext = S(ui_->FileExt->text());
  while (!ext.empty() && ext.back() == ' ') ext.pop_back();
  return FolderPath(kFolderCharts) + name + ext;
}

void ChartDatabaseDialog::Load() {
  RestoreWindowPlacement(this, kWindowName, 0);
  {
    // The box is as the window left it when it was last closed; the preview itself is drawn once
    // the list is filled.
    const QSignalBlocker quiet(ui_->chkPreview);
    ui_->chkPreview->setChecked(ui_->chkPreview->isEnabled() && ReadFormNumber(kWindowName, "Preview", "", 0) == 1);
  }
  LocalizeForm(this, 1400);
  const std::pair<QWidget*, int> common[] = {
      {ui_->FileButton, 11}, {ui_->SearchButton, 12}, {ui_->btnPrint, 13}, {ui_->FindButton, 14},
      {ui_->AllButton, 15},  {ui_->ClearButton, 16},  {ui_->CancelButton, 3}, {ui_->PurgeButton, 18},
      {ui_->CopyButton, 19}, {ui_->EditButton, 20},   {ui_->MRUButton, 26}};
  for (const auto& [button, id] : common) SetCaptionFromRes(button, 100, id);
  // Only an empty name field takes over the program's current file; a name already there stays.
  if (TrimBlanks(S(ui_->FileName->text())).empty()) {
    ui_->FileName->setText(Q(ChartSaving().ChartFileName));
    ui_->FileExt->setText(Q(ChartSaving().ChartFileExt));
  }
  ReadChartListOrderSettings();
  // Setting the boxes below runs their handlers, which store the value but, with this flag on,
  // neither reload the list nor write the settings.
  loading_settings_ = true;
  ChartDatabaseState& s = ChartDatabase();
  ui_->chkReverseNames->setChecked(s.NameOrder == 0);
  ui_->chkDescending->setChecked(s.SortOrder > 0);
  LoadListColumns(kWindowName, s.ChartDBColumnLayout);
  SetupChartListColumns();
  loading_settings_ = false;
  // The folder of the most recent file becomes the charts folder before the list is read, because
  // ListFilePath depends on it. A LIST command has already chosen a folder, which must not be
  // overwritten.
  if (!s.ListCommandGiven && !RecentChartFiles().empty()) {
    CurrentFilePath = RecentChartFiles().front();
    const std::string folder = FolderPart(CurrentFilePath);
    if (!folder.empty()) SetFolderPath(kFolderCharts, folder + "/");
  }
  LoadChartFileList(0);
  SelectionChanged();
  BuildMRUFileMenu();
  // Until now event() has ignored activation, which would otherwise refresh a half-built window.
  loaded_ = true;
}

// Mode 0 is the ordinary chart list and mode 1 the import into the client list; any other mode
// leaves the buttons as they are. show_style 1 runs the window modally, so the call returns only
// when it is done.
void ChartDatabaseDialog::Launch(int mode, int show_style) {
  if (mode == 0) {
    SetCaptionFromRes(ui_->ViewButton, 100, 22);
    ui_->ViewButton->setFixedHeight(kViewButtonHeight);
    ui_->btnOpenView->setVisible(true);
    ui_->btnExport->setVisible(true);
  } else if (mode == 1) {
    // Alt+I is also Find's letter: the shared letter moves the focus between the two buttons.
    ui_->ViewButton->setText("&Import");
    ui_->ViewButton->setToolTip("Import chart information to Client List");
    ui_->ViewButton->setFixedHeight(kImportButtonHeight);
    ui_->btnOpenView->setVisible(false);
    ui_->btnExport->setVisible(false);
  }
  // Has to be set before the window is shown: activation leads to SelectionChanged, which reads
  // the mode to enable the open button.
  launch_mode_ = mode;
  if (show_style == 1) {
    RunAtlasModal(*this);
  } else {
    show();
    raise();
    activateWindow();
    // A window that is already active gets no activation event, so the refresh is asked for
    // directly.
    Activate();
  }
}

bool ChartDatabaseDialog::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && loaded_) Activate();
  return QDialog::event(e);
}

void ChartDatabaseDialog::Activate() {
  // While the comment editor is open, EditComments still needs the row and panes as they are and
  // refreshes them itself. While a file is being read, a message may bring the window forward
  // again, and a second reading must not start inside the first.
  if (comment_editor_open_ || reading_list_) return;
  // Switched off so that selecting a row during the reload does not refresh the panes; one call
  // afterwards does it once.
  selection_refresh_on_ = false;
  if (ChartSaving().ChartListChanged) {
    LoadChartFileList(0);
    ChartSaving().ChartListChanged = false;
  }
  selection_refresh_on_ = true;
  SelectionChanged();
  ui_->lstPrimary->setFocus();
}

void ChartDatabaseDialog::SetupChartListColumns() {
  ListColumnLayout& layout = ChartDatabase().ChartDBColumnLayout;
  // 96 dots per inch count as scale 1.0, so a screen of 120 gives 1.25.
  const double scale = logicalDpiX() / 96.0;
  QTreeView* tree = ui_->lstPrimary;
  // Defaults are made only for an empty layout. Widths that were saved or chosen by the user are
  // not widened here.
  if (layout.Count() <= 0) {
    DefaultListColumns(kWindowName, scale > 0 ? scale : 1.0, layout);
    // The default widths were made for a smaller font: no default column is narrower than its
    // title, and dates show whole.
    const QFontMetrics fm(tree->font());
    for (ListColumn& c : layout.Items) {
      int least = fm.horizontalAdvance(Q(ChartColumnHeader(c.Type))) + 16;
      if (c.Type == 1) least = fm.horizontalAdvance("Name (Alphabetical order)") + 16;
      // A sample date with a calendar mark serves as the measure, so that the date column shows
      // such a text in full.
      if (c.Type == 2) least = fm.horizontalAdvance("30 Sep 2000 OS") + 12;
      c.Width = std::max(c.Width, least);
    }
  }
  QStringList titles;
  for (const ListColumn& c : layout.Items) titles << Q(ChartColumnHeader(c.Type));
  rows_->SetTitles(titles);
  for (int i = 0; i < layout.Count(); ++i) tree->setColumnWidth(i, layout.Items[static_cast<std::size_t>(i)].Width);
}

// select is the position to focus afterwards: 0 takes the first row, -1 none, and a number beyond
// the end none either. The panes and buttons are not brought up to date here, so the caller
// follows with SelectionChanged.
void ChartDatabaseDialog::LoadChartFileList(int select) {
  std::string path = ListFilePath();
  if (path == refused_path_) return;  // shown empty since it was refused
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Read into a list of its own: the shown list stays whole (and in step with the view) when the
  // file cannot be read.
  ChartFileList fresh;
  fresh.FirstHeader = list_.FirstHeader;  // an empty file leaves the header as it was
  // Keeps Activate and SelectionChanged from running if the reading lets window events through,
  // for example while it shows a message.
  reading_list_ = true;
  const bool ok = LoadChartList(path, ChartDatabase().ChartDBColumnLayout, fresh);
  reading_list_ = false;
  QApplication::restoreOverrideCursor();
  if (!ok) {
    if (ChartFileExists(path)) {
      // The file was refused with its message: its list is empty, and the rows of the file listed
      // before are no longer there to be read from this one.
      refused_path_ = path;
      const bool refresh = selection_refresh_on_;
      selection_refresh_on_ = false;
      rows_->BeginListChange();
      list_.Clear();
      rows_->EndListChange();
      selection_refresh_on_ = refresh;
      // No record may stay marked for editing when its row is gone; EditEvents, for one, does
      // nothing while this is 0.
      ChartSaving().EditRecord = 0;
      ui_->FileDesc->clear();
      ui_->Records->setText("0");
      ui_->SelRecs->setText("0");
    } else if (list_.Rows.empty()) {
      // A current chart file not made yet (a new user's) shows as an empty list, not as a stale one.
      ui_->Records->setText("0");
      ui_->SelRecs->setText("0");
    }
    return;
  }
  // The reading can come back with a different extension in path. The field takes it over, so that
  // ListFilePath names the file that was really read.
  if (path != ListFilePath()) ui_->FileExt->setText(Q("." + PathExtension(path)));
  // The old value is kept and put back, not simply set to true: Activate has it off already and
  // still needs it off when this returns.
  const bool refresh = selection_refresh_on_;
  selection_refresh_on_ = false;
  rows_->BeginListChange();
  list_ = std::move(fresh);
  rows_->EndListChange();
  ui_->FileDesc->setText(Q(list_.Description));
  QTreeView* tree = ui_->lstPrimary;
  // A column just added comes in at its chooser's width: it widens to what it holds.
  WidenColumnsToTexts(tree);
  // The title of the name column comes with the list just read, so it is set again after each
  // load.
  const auto& layout = ChartDatabase().ChartDBColumnLayout;
  for (int c = 0; c < layout.Count(); ++c) {
    if (layout.Items[static_cast<std::size_t>(c)].Type == 1) rows_->SetTitle(c, Q(list_.FirstHeader));
  }
  const int count = list_.Count();
  ChartSaving().EditRecord = 0;
  if (count > 0 && select != -1 && select <= count) {
    const int row = select == 0 ? 1 : select;
    const QModelIndex index = rows_->index(row - 1, 0);
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Scrolling first to a row up to ten further down and then back brings some of the following
    // rows into view as well. With select 5 of 40 rows, row 15 is shown first, then row 5; near
    // the end the last row stands in.
    tree->scrollTo(rows_->index(std::min(row + 10, count) - 1, 0));
    tree->scrollTo(index);
  }
  ui_->Records->setText(QString::number(count));
  ui_->SelRecs->setText(QString::number(SelectedPositions().size()));
  ui_->FindButton->setEnabled(true);
  selection_refresh_on_ = refresh;
}

// Gives the selected rows from 1, ascending and without repeats. The selection is held as ranges,
// which may come in any order: one from index 2 to 4 gives 3, 4 and 5. Rows beyond the model's
// count are left out.
std::vector<int> ChartDatabaseDialog::SelectedPositions() const {
  std::vector<int> rows;
  const QItemSelectionModel* selection = ui_->lstPrimary->selectionModel();
  if (!selection) return rows;
  const int count = rows_->rowCount();
  for (const QItemSelectionRange& range : selection->selection()) {
    for (int r = std::max(0, range.top()); r <= range.bottom() && r < count; ++r) rows.push_back(r + 1);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// One flag for each listed row, with position p at index p - 1. Callers that walk through the
// whole list use it to test a row without searching the selection.
std::vector<bool> ChartDatabaseDialog::SelectedFlags() const {
  std::vector<bool> flags(static_cast<std::size_t>(std::max(0, list_.Count())), false);
  for (int p : SelectedPositions()) {
    if (p >= 1 && p <= static_cast<int>(flags.size())) flags[static_cast<std::size_t>(p - 1)] = true;
  }
  return flags;
}

// Adds to the present selection and clears nothing, which is why FindCharts empties the selection
// first.
void ChartDatabaseDialog::SelectPositions(const std::vector<int>& positions) {
  std::vector<int> sorted(positions);
  std::sort(sorted.begin(), sorted.end());
  const int last_column = std::max(0, rows_->columnCount() - 1);
  const int count = rows_->rowCount();
  QItemSelection selection;
  // Neighbouring rows go in as one range.
  for (std::size_t i = 0; i < sorted.size();) {
    // Extends the run over following or equal positions: 7, 3, 4 is sorted to 3, 4, 7 and becomes
    // the ranges 3 to 4 and 7 to 7. A run that reaches outside the list is left out as a whole.
    std::size_t j = i;
    while (j + 1 < sorted.size() && sorted[j + 1] <= sorted[j] + 1) ++j;
    const int top = sorted[i] - 1, bottom = sorted[j] - 1;
    if (top >= 0 && bottom < count) selection.select(rows_->index(top, 0), rows_->index(bottom, last_column));
    i = j + 1;
  }
  if (!selection.isEmpty()) ui_->lstPrimary->selectionModel()->select(selection, QItemSelectionModel::Select);
}

// The records come in the order of the rows on screen, which need not be the order in the file.
std::vector<int> ChartDatabaseDialog::SelectedRecords() const {
  std::vector<int> records;
  for (int p : SelectedPositions()) records.push_back(list_.RecordAt(p));
  return records;
}

// The focused row from 1, or 0 for none. Focus and selection are separate: a row can keep the
// focus after it was deselected, and several can be selected while one has the focus.
int ChartDatabaseDialog::FocusedPosition() const {
  const QModelIndex current = ui_->lstPrimary->currentIndex();
  return current.isValid() ? current.row() + 1 : 0;
}

void ChartDatabaseDialog::SelectionChanged() {
  // Handlers that change the selection in several steps switch the refresh off and call this once
  // at the end.
  if (!selection_refresh_on_ || reading_list_) return;
  const int focus = FocusedPosition();
  const bool empty = rows_->rowCount() == 0;
  // The record and its file are set together, since a record number means nothing without its
  // file. Both must be in place before ShowChartCommentsEvents, which reads the record from here.
  ChartSaving().EditRecord = empty ? 0 : list_.RecordAt(focus);
  ChartSaving().EditRecordFile = ListFilePath();
  // False means that the chart could not be read and its file no longer exists, so the rows on
  // screen stand for nothing and are removed.
  if (!ShowChartCommentsEvents()) {
    rows_->BeginListChange();
    list_.Clear();
    rows_->EndListChange();
    ui_->FileDesc->clear();
    ui_->Records->setText("0");
    ClearChartPanes(*ui_);
  }
  const int selected = static_cast<int>(SelectedPositions().size());
  ui_->SelRecs->setText(QString::number(selected));
  const int f = list_.Format;
  // What the file format can hold decides about the comment and event buttons: comments in neither
  // Zarvex nor V12 files, life events in the current format alone.
  const bool comments_allowed = f != ChartFileFormat::kZarvex && f != ChartFileFormat::kV12;
  const bool events_allowed = f == ChartFileFormat::kCurrent;
  const bool is_import = launch_mode_ == 1;
  ui_->ViewButton->setEnabled(selected >= 1);
  ui_->CopyButton->setEnabled(selected >= 1);
  ui_->PurgeButton->setEnabled(selected >= 1);
  if (QAction* del_selected = mnuP_ ? mnuP_->findChild<QAction*>("mnuDel1") : nullptr) {
    del_selected->setEnabled(selected >= 1);
  }
  ui_->btnExport->setEnabled(selected >= 1);
  // Editing works on one chart, so it needs exactly one selected row; copying, deleting and
  // exporting accept one or more.
  ui_->EditButton->setEnabled(selected == 1);
  ui_->btnOpenView->setEnabled(selected == 1 && !is_import &&
                               static_cast<bool>(ChartDatabaseWindowHooks().show_selected_on_page));
  ui_->btnComments->setEnabled(selected == 1 && comments_allowed);
  ui_->btnEvents->setEnabled(selected == 1 && events_allowed);
  ui_->lstEvents->setEnabled(selected == 1 && events_allowed);
  // Nothing may be typed as the description of a V12 file or of one that was refused, since
  // leaving the field writes the text to the file.
  ui_->FileDesc->setEnabled(f != ChartFileFormat::kV12 && ListFilePath() != refused_path_);
  if (ui_->chkPreview->isChecked() && ChartSaving().EditRecord >= 1 && ChartDatabaseWindowHooks().preview_chart) {
    ChartDatabaseWindowHooks().preview_chart(ChartSaving().EditRecordFile, ChartSaving().EditRecord);
  }
}

void ChartDatabaseDialog::ClearPreview() {
  // The preview was closed by itself: only the box follows.
  const QSignalBlocker quiet(ui_->chkPreview);
  // With signals blocked the box does not ask the hook to close a preview that is already gone.
  ui_->chkPreview->setChecked(false);
}

void ChartDatabaseDialog::ShowDescriptionAsLabel(bool label_look) {
  // Until it has the focus the description reads as a label: the button face behind button text.
  QPalette look = ui_->FileDesc->palette();
  const QPalette& plain = QApplication::palette(ui_->FileDesc);
  look.setColor(QPalette::Base, label_look ? plain.color(QPalette::Button) : plain.color(QPalette::Base));
  look.setColor(QPalette::Text, label_look ? plain.color(QPalette::ButtonText) : plain.color(QPalette::Text));
  ui_->FileDesc->setPalette(look);
}

// Fills the summary, comment and event panes for ChartSaving().EditRecord. The result is false
// only when the chart cannot be read and its file is missing; if the file is there, the panes keep
// what they showed and the result is true.
bool ChartDatabaseDialog::ShowChartCommentsEvents() {
  const int record = ChartSaving().EditRecord;
  if (record < 1) {
    ui_->PrimaryView->clear();
    // Charts listed but none focused: the comments and events stay. No chart listed (a new or
    // emptied file): nothing of the file listed before stays under the empty list.
    if (rows_->rowCount() == 0) ClearChartPanes(*ui_);
    return true;
  }
  ChartRecord chart;
  std::string comment;
  EventList events;
  int format = 0;
  // Viewing only reads: a comment that cannot be read is shown as none, its link left alone.
  if (!ReadListedChart(ListFilePath(), record, chart, comment, events, format)) {
    return ChartFileExists(ListFilePath());
  }
  ShowSummary(chart);
  // EditComments turns exactly this placeholder back into an empty text, so the two wordings must
  // stay the same.
  ui_->Memo->setPlainText(comment.empty() ? "No Comments" : Q(comment));
  ui_->lstEvents->clear();
  if (format == ChartFileFormat::kCurrent) {
    if (events.empty()) ui_->lstEvents->addItem("No Events");
    for (const ChartEvent& e : events) ui_->lstEvents->addItem(Q(EventTitle(e, "\t")));
  } else {
    ui_->lstEvents->addItem(Q("Events not allowed in " + ChartFormatName(format) + " chart files"));
  }
  return true;
}

// The summary is built as HTML, so text from the chart goes through esc first: a name containing
// "<" or "&" must appear as written and not act as markup.
void ChartDatabaseDialog::ShowSummary(const ChartRecord& r) {
  const ChartDetails& d = r.Details;
  auto esc = [](const std::string& s) { return Q(s).toHtmlEscaped(); };
  const int weekday = datecalc::DayOfWeek(d.Moment.Year, d.Moment.Month, d.Moment.Day);
  // DayOfWeek gives 0 for Sunday, while Qt counts Monday as 1 up to Sunday as 7. So 0 becomes 7
  // and the other days keep their number.
  const QString day = QLocale().dayName(weekday == 0 ? 7 : weekday, QLocale::ShortFormat);
  // Blanks are kept as written: two after the time, one before "Rating:".
  QString html = "<div style='font-size:9pt;white-space:pre-wrap'>";
  html += "<div style='font-weight:bold;font-size:11.7pt'>" + esc(ChartNameOrDefault(r)) + "</div>";
  if (const std::string second = SecondDetailsName(r); !second.empty()) {
    html += "<div style='font-weight:bold;font-size:11.7pt'>" + esc(second) + "</div>";
  }
  html += "<div style='font-weight:bold'>" + esc(ChartTypeText(r)) + "</div>";
  if (const std::string modifier = ChartModifierText(r); !modifier.empty()) {
    html += "<div style='font-weight:bold'>" + esc(modifier) + "</div>";
  }
  html += "<div>" + esc(DateText(d.Moment, d.CalendarFlag)) + ", " + day.toHtmlEscaped() + "</div>";
  html += "<div>" + esc(TimeText(d.Moment) + "  " + FormatZoneOffset(d.Zone.ZoneHours) + " " + d.Zone.ZoneAbbrev) +
          "</div>";
  html += "<div>" + esc(TrimBlanks(d.Place) + " " + TrimBlanks(d.Country)) + "</div>";
  html += "<div>" + esc(FormatLatitude(d.Latitude) + " " + FormatLongitude(d.Longitude)) + "</div>";
  const std::string coords = r.Coordinates == CoordinateCode::kHeliocentric ? "Heliocentric" : "Geocentric";
  html += "<div style='font-style:italic'>" + esc(coords + " " + std::string(ZodiacName(r.Zodiac)) + " Zodiac") + "</div>";
  html += "<div style='font-style:italic'>" + esc(std::string(HouseSystemName(r.HouseSystem)) + " Houses") + "</div>";
  // Rating and source share one line. A rating of AA with the source "Certificate" gives " Rating:
  // AA, Certificate"; a source alone stands without the comma, and with neither there is no line.
  std::string last;
  if (!TrimBlanks(r.Rating).empty()) last = " Rating: " + TrimBlanks(r.Rating);
  if (!TrimBlanks(r.Source).empty()) last += (last.empty() ? "" : ", ") + TrimBlanks(r.Source);
  if (!last.empty()) html += "<div>" + esc(last) + "</div>";
  html += "</div>";
  ui_->PrimaryView->setText(html);
}

// ---- Opening ----

void ChartDatabaseDialog::RunViewCommand() {
  // The view button, a double click and Enter in the list all come through here, so the launch
  // mode gives the three the same meaning.
  if (launch_mode_ == 1) {
    ImportChartsToClientList();
  } else {
    OpenSelectedCharts(false);
  }
}

void ChartDatabaseDialog::ImportChartsToClientList() {
  const ClientImportHooks& target = ClientImport();
  if (!target.add) return;
  // A client list that cannot be saved takes no charts: they would be lost at the end of the run.
  if (target.begin && !target.begin()) return;
  // Taken once before the loop, so that all the charts come from the same file whatever happens to
  // the fields meanwhile.
  const std::string path = ListFilePath();
  int selected = 0, imported = 0;
  std::int32_t first_id = 0;
  for (int p : SelectedPositions()) {
    ++selected;
    const int record = list_.RecordAt(p);
    ChartSaving().EditRecord = record;
    const std::int32_t id = CopyChartToClient(path, record);
    if (id > 0) {
      ++imported;
      // Only the first client added is remembered. It is handed to finish at the end, or 0 when
      // nothing could be imported.
      if (first_id == 0) first_id = id;
    }
  }
  ShowMessage(std::to_string(imported) + " out of " + std::to_string(selected) + " charts successfully imported",
              kMbIconInformation, "Import Complete");
  hide();
  if (target.finish) target.finish(first_id);
}

void ChartDatabaseDialog::OpenSelectedCharts(bool show_view) {
  if (launch_mode_ == 1) return;  // import mode opens no charts
  QApplication::setOverrideCursor(Qt::WaitCursor);
  hide();
  // The preview shows a chart of the list, which is now out of sight: it goes too.
  if (ChartDatabaseWindowHooks().close_preview) ChartDatabaseWindowHooks().close_preview();
  const std::string path = ListFilePath();
  int last = 0;
  OpenChartsFromFile(path, SelectedRecords(), last);
  // OpenChartsFromFile reports the record it opened last; at 0 the focused record stays as it was
  // and the entry form is not filled.
  if (last > 0) ChartSaving().EditRecord = last;
  // The chart-entry dialog holds the chart opened last.
  if (last > 0) {
    ChartRecord record;
    std::string comment;
    EventList events;
    int status = -1;
    // The chart is read from the file once more, because opening put it into the chart table and
    // returned only its record number.
    ReadChartFromFile(path, last, record, comment, events, status);
    if (status == 0) ChartEntryWindow().FillChartEntryForm(record, "", EntryEvents());
  }
  const ChartDatabaseHooks& hooks = ChartDatabaseWindowHooks();
  if (show_view && hooks.show_selected_on_page) hooks.show_selected_on_page();
  if (hooks.refresh_main_window) hooks.refresh_main_window();
  QApplication::restoreOverrideCursor();
}

// ---- Selecting, editing, copying, deleting ----

void ChartDatabaseDialog::SelectAll(bool select) {
  // Without this a change of the whole selection would run the refresh, preview included, from the
  // signals and then again below.
  selection_refresh_on_ = false;
  if (select) {
    ui_->lstPrimary->selectAll();
  } else {
    ui_->lstPrimary->clearSelection();
  }
  selection_refresh_on_ = true;
  SelectionChanged();
}

void ChartDatabaseDialog::EditChart() {
  // -1 stands for no reload afterwards. It stays that way on the early returns below and is
  // replaced by the focused position once the entry form is filled.
  ChartDatabase().EditListPosition = -1;
  const auto rows = SelectedPositions();
  if (rows.empty()) return;
  const std::string path = ListFilePath();
  const int record_number = list_.RecordAt(rows.front());
  ChartSaving().EditRecord = record_number;
  ChartSaving().EditRecordFile = path;
  ChartRecord record;
  std::string comment;
  int status = -1;
  // The life events are read straight into EntryEvents(), the list that is passed on to the entry
  // form.
  ReadChartFromFile(path, record_number, record, comment, EntryEvents(), status);
  if (status != 0) return;
  if (!IsMomentChart(record.ChartType, record.Method)) {
    ShowMessage("Cannot edit a non-natal type chart.", kMbIconExclamation, "Halcyra");
    return;
  }
  ChartEntryDialog& entry = ChartEntryWindow();
  EditedChart() = 0;
  entry.FillChartEntryForm(record, comment, EntryEvents());
  if (FocusedPosition() > 0) ChartDatabase().EditListPosition = FocusedPosition();
  // A chart from a Zarvex file is not offered to be replaced in it.
  if (!ChartDatabase().IsZarvexFile) entry.ShowReplaceBox();
  if (auto* apply = entry.findChild<QPushButton*>("btnApply")) apply->setEnabled(false);
  entry.SetCaptionEdit();
  // Modal and owned by this window (kept in front of it), not a caller to show again: OK without
  // "Replace Chart in File" adds the chart to the main list and hides this window for good.
  if (entry.parentWidget() != this && !entry.isVisible()) entry.setParent(this, entry.windowFlags());
  entry.LaunchAndThenShowForm(1, nullptr);
  ui_->lstPrimary->setFocus();
  // Reached when the modal entry window is done. The file may have a changed record by now, so the
  // list is read again with the same position focused.
  if (ChartDatabase().EditListPosition != -1) {
    LoadChartFileList(ChartDatabase().EditListPosition);
    ChartDatabase().EditListPosition = -1;
    SelectionChanged();
  }
}

void ChartDatabaseDialog::MultiChartEdit(int field, int value) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The hy:: is needed: inside the class the plain name means this method, not the free function
  // that edits the file.
  hy::MultiChartEdit(ListFilePath(), SelectedRecords(), field, value);
  SelectionChanged();
  QApplication::restoreOverrideCursor();
}

void ChartDatabaseDialog::CopyCharts() {
  // The choosers and message boxes below keep handling window events, so the button could start a
  // second copy during the first. The flag prevents that, and each way out of the method has to
  // clear it.
  if (copy_busy_) return;
  copy_busy_ = true;
  // The destination is chosen in File Management (any folder; a new file through its Create).
  const std::string destination =
      HasFileManagerWindow() && !FileChooser()
          ? ChooseChartDestination(1, ChartSaving().ChartFileName + ChartSaving().ChartFileExt)
          : ChooseFileNamed(this, "Copy Chart/s To...", FolderPath(kFolderCharts),
                            ChartSaving().ChartFileName + ".HYcht", false);
  if (destination.empty()) {
    copy_busy_ = false;
    return;
  }
  const std::string source = ListFilePath();
  // Letter case is ignored, so "my family.hycht" counts as the same file as "My Family.HYcht" and
  // is refused as a destination.
  if (AsciiLower(destination) == AsciiLower(source)) {
    ShowMessage("The charts cannot be copied into the file they come from.", kMbOk | kMbIconStop, "Cannot Copy");
    copy_busy_ = false;
    return;
  }
  // A destination that exists keeps its charts; only a missing one is created, in the current
  // format.
  if (!ChartFileExists(destination) && !CreateChartFile(destination, ChartFileFormat::kCurrent, "")) {
    copy_busy_ = false;
    return;
  }
  const auto records = SelectedRecords();
  const int answer = ShowMessage(std::to_string(records.size()) +
                                     " records have been selected for copying. Do you wish to confirm the copying of "
                                     "each record individually?",
                                 kMbYesNoCancel | kMbIconQuestion, "Copy Records");
  if (answer == kIdCancel) {
    copy_busy_ = false;
    return;
  }
  // Stays empty when the user wants no single questions. Otherwise it answers 1 for copy, 0 for
  // skip and -1 for Cancel.
  std::function<int(const ChartRecord&)> confirm;
  if (answer == kIdYes) {
    confirm = [](const ChartRecord& r) {
      const int a = ShowMessage(CopyQuestion("Copy the following chart?", r), kMbYesNoCancel | kMbIconQuestion,
                                "Copy Chart");
      return a == kIdYes ? 1 : (a == kIdNo ? 0 : -1);
    };
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int copied = 0;
  std::string error;
  const bool ok = CopyChartsToFile(source, destination, records, confirm, copied, error);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    // The kind of error is known only by its text, so this must match the wording from
    // CopyChartsToFile letter for letter. Any other text gets the general message with the number
    // copied so far.
    if (error == "Destination file is not of correct type for saving charts.") {
      ShowMessage(error, kMbOk | kMbIconStop, "Cannot Copy");
    } else {
      ShowMessage("Error: " + error + "\r\n\r\n" + std::to_string(copied) + " charts were copied before the error.",
                  kMbOk | kMbIconStop, "Copy Error");
    }
  } else {
    ShowMessage("Selected records have been copied successfully. If you wish to remove them from the source "
                "file, then select the DELETE button.",
                kMbIconInformation, "Copy Completed");
  }
  SelectionChanged();
  copy_busy_ = false;
}

// Index 1 deletes the selected charts and index 2 the duplicates. Both then reload the list and
// put the focus near where it was.
void ChartDatabaseDialog::DeleteCharts(int index) {
  int focus = FocusedPosition();
  const std::string path = ListFilePath();
  const int rows_before = list_.Count();
  int deleted = 0;
  int not_deleted = 0;
  if (index == 1) {
    const auto positions = SelectedPositions();
    if (positions.empty()) return;
    const int answer = ShowMessage(
        FillPlaceholders("%1 charts have been selected for deletion. ", {std::to_string(positions.size())}) + " " +
            "Do you wish to confirm the deletion of each chart individually?",
        kMbYesNoCancel | kMbIconQuestion, "Delete charts");
    if (answer == kIdCancel) return;
    std::set<int> selected;
    // Positions become record numbers before anything is deleted, because decide is asked about
    // records of the file and not about rows.
    for (int p : positions) selected.insert(list_.RecordAt(p));
    const bool ask = answer == kIdYes;
    // Only a record the list shows and the user selected can go.
    auto decide = [&](int record, const ChartRecord& chart) {
      // Records outside the selection are answered with 0 and never asked about. For the rest the
      // answers are 1 for delete, 0 for keep and -1 for Cancel.
      if (!selected.count(record)) return 0;
      if (!ask) return 1;
      const int a = ShowMessage(CopyQuestion("Delete the following chart?", chart), kMbYesNoCancel | kMbIconQuestion,
                                "Delete charts");
      return a == kIdYes ? 1 : (a == kIdNo ? 0 : -1);
    };
    DeleteChartsFromFile(path, decide, deleted);
    // Moves the focus to the row after the deleted ones: with 5, 6 and 7 deleted and the focus on
    // 7, 7 - 3 + 1 = 5, where the old row 8 now stands.
    if (deleted > 0) focus = focus - deleted + 1;
  } else {
    if (ShowMessage("Any duplicate charts in this file will be deleted.", kMbOkCancel | kMbIconQuestion,
                    "Delete charts") != kIdOk) {
      return;
    }
    DeleteDuplicateCharts(path, deleted, not_deleted);
  }
  // After the last of 10 rows is deleted the focus is still 10, so it goes to 9, the new last row.
  // With the only row deleted it becomes 0, and the empty list selects nothing.
  if (focus >= rows_before) focus = rows_before - 1;
  if (focus < 0) focus = 0;
  LoadChartFileList(focus);
  SelectionChanged();
  if (index == 2) {
    std::string text = FillPlaceholders("Charts deleted: %1", {std::to_string(deleted)});
    if (not_deleted > 0) {
      text += "\r\n\r\n" + FillPlaceholders("%1 duplicate charts were not deleted because they had differing "
                                            "comments text.",
                                            {std::to_string(not_deleted)});
    }
    ShowMessage(text, kMbIconInformation, "Finished");
  }
}

// ---- Finding ----

void ChartDatabaseDialog::FindCharts(int index) {
  // Index 1 and 2 look through names, 3 and 4 through comments; 2 and 4 take all matches, 1 and 3
  // the next one from the focused row.
  const std::string text = AskText(this, "Find Charts", "Enter one or more characters to match.", "");
  if (text.empty()) return;
  // SelectPositions only adds, so old selections would mix with the matches. Clearing the
  // selection leaves the focused row, from which the search starts.
  if (!SelectedPositions().empty()) SelectAll(false);
  const bool comments = index >= 3;
  if (comments && ChartDatabase().IsZarvexFile) return;
  const bool all = index == 2 || index == 4;
  const auto found = FindChartRows(list_, FocusedPosition(), text, comments, all);
  selection_refresh_on_ = false;
  QTreeView* tree = ui_->lstPrimary;
  SelectPositions(found);
  // NoUpdate moves the focus alone. The usual flags would reduce the selection to this row and
  // lose the other matches.
  if (!found.empty()) tree->selectionModel()->setCurrentIndex(rows_->index(found.front() - 1, 0), QItemSelectionModel::NoUpdate);
  selection_refresh_on_ = true;
  if (found.empty()) {
    ShowMessage("No items were found matching this character string:\r\n\r\n\"" + text + "\"", kMbIconInformation,
                "None Found");
  } else {
    tree->scrollTo(rows_->index(found.front() - 1, 0));
  }
  tree->setFocus();
  SelectionChanged();
}

void ChartDatabaseDialog::SearchAllFiles() {
  const std::string text = AskText(this, "Search Files for Charts",
                                   "Enter one or more characters to match with chart names in this directory:",
                                   ChartDatabase().LastSearchText);
  if (text.empty()) return;
  ChartDatabase().LastSearchText = text;
  // The chart search lists the charts whose name contains the text in its results window.
  if (ChartDatabaseWindowHooks().search_chart_names) {
    // An installed name search takes over completely; the scan of the folder below is for a
    // program without one.
    ChartDatabaseWindowHooks().search_chart_names(text);
    return;
  }
  // Every chart file of the chart folder; the names that contain the text are offered to open.
  const QString wanted = Q(text).toUpper();
  QDir dir(Q(FolderPath(kFolderCharts)));
  QStringList hits;
  std::vector<std::pair<std::string, int>> places;
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
    // Matches .HYcht as well as .cht in any letter case, and passes over .zvx files.
    if (!info.fileName().toLower().endsWith("cht")) continue;
    const std::string file = S(info.filePath());
    int count = 0;
    int handle = OpenChartFile(file, count);
    if (handle < 1) continue;
    // Kept for this file right after opening it, because both reading and closing below need the
    // format.
    const int format = CurrentFileFormat();
    for (int n = 1; n <= count; ++n) {
      ChartRecord r;
      if (!ReadChartRecord(format, handle, n, r)) break;
      if (Q(ChartNameOrDefault(r)).toUpper().contains(wanted)) {
        hits << Q(ChartNameOrDefault(r) + "  -  " + FileNamePart(file) + " #" + std::to_string(n));
        // Filled in step with hits, so the index of the chosen line also finds its file and
        // record. The lines differ from each other through file name and record number.
        places.emplace_back(file, n);
      }
    }
    CloseChartFile(format, handle);
  }
  if (hits.isEmpty()) {
    ShowMessage("No items were found matching this character string:\r\n\r\n\"" + text + "\"", kMbIconInformation,
                "None Found");
    return;
  }
  bool ok = false;
  const QString chosen =
      QInputDialog::getItem(this, "Search Files for Charts", "Charts found; choose one to list:", hits, 0, false, &ok);
  if (!ok) return;
  const auto& [file, n] = places[static_cast<std::size_t>(hits.indexOf(chosen))];
  SetListedFile(file, true);
  LoadChartFileList(list_.PositionOf(n));
  SelectionChanged();
}

// ---- Comments and life events ----

void ChartDatabaseDialog::EditComments() {
  if (FocusedPosition() == 0) return;
  // Brings the comment pane up to date with the file, since the text to edit is taken from the
  // pane.
  ShowChartCommentsEvents();
  const int f = list_.Format;
  if (f == ChartFileFormat::kZarvex || f == ChartFileFormat::kV12) {
    ShowMessage("The current chart file type does not allow comments to be added.", kMbIconExclamation, "Halcyra");
    return;
  }
  std::string text = S(ui_->Memo->toPlainText());
  if (text == "No Comments") text.clear();
  const std::string before = text;
  const std::string name = list_.Rows.empty() ? std::string()
                                              : list_.Rows[static_cast<std::size_t>(FocusedPosition() - 1)].front();
  // Opening and closing the editor activates this window again; with the flag on, Activate leaves
  // the list and its focus alone.
  comment_editor_open_ = true;
  const bool saved = EditCommentText(this, name, text);
  // Nothing is written when the text came back unchanged, even if the editor was left with OK.
  if (saved && text != before) {
    const int record = list_.RecordAt(FocusedPosition());
    if (!WriteListedChartComment(ListFilePath(), record, text)) {
      ShowMessage("The comments could not be written to " + ListFilePath() + ".", kMbIconExclamation, "Halcyra");
    }
    comment_editor_open_ = false;
    const auto& items = ChartDatabase().ChartDBColumnLayout.Items;
    // The rows need reading again only when a column of type 17 is shown; otherwise the refresh of
    // the panes at the end is enough.
    if (std::any_of(items.begin(), items.end(), [](const ListColumn& c) { return c.Type == 17; })) {
      LoadChartFileList(FocusedPosition());
    }
  }
  comment_editor_open_ = false;
  SelectionChanged();
}

void ChartDatabaseDialog::EditEvents() {
  const int record = ChartSaving().EditRecord;
  // A click in the event pane calls this with a delay, so the record and the button are checked
  // again at the time it runs.
  if (record < 1 || !ui_->btnEvents->isEnabled()) return;
  const std::string path = ListFilePath();
  ChartRecord chart;
  std::string comment;
  EventList events;
  int format = 0;
  // The events are read from the file, not from the pane, which holds only their titles.
  if (!ReadListedChart(path, record, chart, comment, events, format)) return;
  if (EditLifeEvents(this, chart.Details.Name, events)) {
    if (!WriteListedChartEvents(path, record, events)) {
      ShowMessage("The life events could not be written to " + path + ".", kMbIconExclamation, "Halcyra");
    } else {
      int slot = 0;
      // A chart opened earlier has its own events in the chart table, which writing the file does
      // not touch. Yes copies the new list there; No leaves the two different.
      if (FindLoadedChart(path, record, slot) &&
          ShowMessage("This chart has previously been opened and added to the list of calculated charts.\r\n\r\n"
                      "Do you wish to save the changes you have made to the chart events to the calculated chart as "
                      "well?\r\n\r\nChoose YES to also save these changes to the calculated chart too. "
                      "(Recommended)\r\nChoose NO to leave the changes only for the chart in the chart file.",
                      kMbYesNo | kMbIconQuestion, "Halcyra") == kIdYes) {
        SlotEvents(slot) = events;
      }
    }
  }
  SelectionChanged();
}

// ---- Sending and listing ----

void ChartDatabaseDialog::AddToBirthdayReminders() {
  const std::string path = ListFilePath();
  int count = 0;
  for (int p : SelectedPositions()) {
    const int record = list_.RecordAt(p);
    ChartSaving().EditRecord = record;
    ChartRecord chart;
    std::string comment;
    EventList events;
    int status = -1;
    ReadChartFromFile(path, record, chart, comment, events, status);
    // Charts that cannot be read or are not moment charts are passed over and not counted, so the
    // number reported can be lower than the number selected.
    if (status != 0 || !IsMomentChart(chart.ChartType, chart.Method)) continue;
    AddBirthdayReminder(MakeBirthdayEntry(chart.Details.Name, chart.Details.Moment, path, record), true);
    ++count;
  }
  ReportBirthdaysAdded(count);
}

void ChartDatabaseDialog::EmailCharts(bool selected_only) {
  // The dialog works on a copy, so leaving it with Cancel keeps the program's options as they
  // were.
  EmailOptionsRecord options = EmailOptions();
  if (!ShowEmailOptionsDialog(this, options)) return;
  EmailOptions() = options;
  if (ChartDatabaseWindowHooks().email_options_changed) ChartDatabaseWindowHooks().email_options_changed();
  std::vector<int> records;
  const std::vector<bool> selected = SelectedFlags();
  for (int p = 1; p <= list_.Count(); ++p) {
    if (!selected_only || selected[static_cast<std::size_t>(p - 1)]) records.push_back(list_.RecordAt(p));
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  EmailChartsFromFile(ListFilePath(), records, options);
  QApplication::restoreOverrideCursor();
}

// An installed command replaces the plain text export in ExportCharts and is told whether only the
// selected charts are meant.
void SetChartExportCommand(ChartExportCommand command) { ExportCommand() = std::move(command); }

void ChartDatabaseDialog::ExportCharts(bool selected_only) {
  if (ExportCommand()) {
    ExportCommand()(this, selected_only);
    return;
  }
  // The suggested name follows the listed file: My Family.HYcht gives My Family.txt in the reports
  // folder.
  const std::string target = ChooseFileNamed(this, "Export Charts To...", FolderPath(kFolderReports),
                                             StripExtension(FileNamePart(ListFilePath())) + ".txt", false);
  if (target.empty()) return;
  int written = 0;
  const std::string path = ListFilePath();
  const std::vector<bool> selected = SelectedFlags();
  for (int p = 1; p <= list_.Count(); ++p) {
    if (selected_only && !selected[static_cast<std::size_t>(p - 1)]) continue;
    ChartRecord chart;
    std::string comment;
    EventList events;
    int format = 0;
    // A chart that cannot be read is left out and not counted, while a failed write ends the
    // export at once, without the closing message.
    if (!ReadListedChart(path, list_.RecordAt(p), chart, comment, events, format)) continue;
    if (!ExportChartsAsText(chart, target)) {
      ShowMessage("The charts could not be written to " + target + ".", kMbIconExclamation, "Halcyra");
      return;
    }
    ++written;
  }
  ShowMessage(std::to_string(written) + " charts were exported to " + target + ".", kMbIconInformation, "Halcyra");
}

void ChartDatabaseDialog::PrintListing(int kind) {
  // Counts what the loop below will collect, so that the print question names the right number. It
  // is 0 also for All Charts when the list is empty.
  const int count = sel_all_->isChecked() ? list_.Count() : static_cast<int>(SelectedPositions().size());
  if (count == 0) {
    ShowMessage("There are no selected charts to print.", kMbIconStop, "No Charts Selected");
    return;
  }
  std::vector<int> positions;
  const std::vector<bool> selected = SelectedFlags();
  for (int p = 1; p <= list_.Count(); ++p) {
    if (sel_all_->isChecked() || selected[static_cast<std::size_t>(p - 1)]) positions.push_back(p);
  }
  // The print dialog asks the question itself: one window, not a message box before it.
  PrintChartListingToPrinter(this, kind, ListFilePath(), list_, positions,
                             FillPlaceholders("Send listing for %1 charts to printer?", {std::to_string(count)}));
}

// ---- Columns and order ----

void ChartDatabaseDialog::ChooseColumns() {
  ListColumnLayout& layout = ChartDatabase().ChartDBColumnLayout;
  const auto widths = GetListViewColumnWidths(ui_->lstPrimary);
  // Widths dragged by the user exist only in the tree until now. They go into the layout before
  // the chooser opens, so they are kept even if it is cancelled.
  for (std::size_t i = 0; i < layout.Items.size() && i < widths.size(); ++i) layout.Items[i].Width = widths[i];
  ListColumnLayout working = layout;
  if (!ChooseListColumns(this, working, ChartDBColumnRules())) return;
  layout = working;
  SetupChartListColumns();
  LoadChartFileList(0);
  SelectionChanged();
}

void ChartDatabaseDialog::SetChartListSortBy(int sort_by) {
  ChartDatabase().SortBy = sort_by;
  if (loading_settings_) return;
  // The list is put in the new order by reading the file again, which also moves the focus to the
  // first row.
  LoadChartFileList(0);
  SelectionChanged();
  WriteIniNumber(kMainSection, "SortBy", sort_by);
}

void ChartDatabaseDialog::SetPopupMenuMode(int mode) {
  for (int k = 0; k < 4; ++k) {
    // Starts with the wanted group, so its entries are visible before the others are hidden and
    // the menu is at no point without a visible entry. Mode 2 goes through the groups 2, 3, 0, 1.
    const int g = (k + mode) % 4;
    for (QAction* a : groups_[static_cast<std::size_t>(g)]) a->setVisible(g == mode);
  }
}

void ChartDatabaseDialog::PopupUnder(QWidget* button, int mode) {
  SetPopupMenuMode(mode);
  mnuP_->popup(button->mapToGlobal(QPoint(0, button->height() - 1)));
}

// ---- The listed file ----

void ChartDatabaseDialog::ListChosenFile(const std::string& path) {
  SetListedFile(path, false);
  LoadChartFileList(0);
  SelectionChanged();
}

// Makes path the current file for the window and the program, but does not read it: the caller
// loads the list or sets ChartListChanged. Fields and folder have to change together, as
// ListFilePath is composed from them.
void ChartDatabaseDialog::SetListedFile(const std::string& path, bool add_to_recent) {
  CurrentFilePath = path;
  refused_path_.clear();  // a file chosen again is read again
  const std::string name = StripExtension(FileNamePart(path));
  const std::string ext = PathExtension(path).empty() ? std::string() : "." + PathExtension(path);
  ui_->FileName->setText(Q(name));
  ui_->FileExt->setText(Q(ext));
  ChartSaving().ChartFileName = name;
  ChartSaving().ChartFileExt = ext;
  ChartDatabase().IsZarvexFile = AsciiLower(ext) == ".zvx";
  const std::string folder = FolderPart(path);
  if (!folder.empty()) SetFolderPath(kFolderCharts, folder + "/");
  if (ChartDatabaseWindowHooks().current_file_changed) ChartDatabaseWindowHooks().current_file_changed();
  if (add_to_recent) {
    // Comes after the folder change, because the menu captions are made in relation to the charts
    // folder.
    AddToMRUFileList(RecentChartFiles(), path);
    BuildMRUFileMenu();
  }
}

void ChartDatabaseDialog::ChooseFile() {
  const std::string before = AsciiLower(S(ui_->FileName->text()));
  if (HasFileManagerWindow() && !FileChooser()) {
    // The file-management window lists the chart files of any folder; its Select makes the chosen
    // file the listed one and refills this list.
    SetupFileList(kFileKindCharts, ChartSaving().ChartFileName, 0, ChartSaving().ChartFileExt);
    // The other window reports nothing back, so an unchanged name in the field is taken as no
    // choice.
    if (AsciiLower(S(ui_->FileName->text())) == before) return;
  } else {
    const std::string chosen = ChooseFileNamed(this, "Select Chart File", FolderPath(kFolderCharts),
                                               ChartSaving().ChartFileName + ChartSaving().ChartFileExt, true);
    if (chosen.empty()) return;
    ListChosenFile(chosen);
  }
  if (AsciiLower(S(ui_->FileName->text())) != before || RecentChartFiles().empty()) {
    // Added here because ListChosenFile passes false and leaves the recent files alone.
    AddToMRUFileList(RecentChartFiles(), ListFilePath());
    BuildMRUFileMenu();
  }
}

void ChartDatabaseDialog::ChooseRecentFile(int index) {
  auto& files = RecentChartFiles();
  if (index < 1 || index > static_cast<int>(files.size())) return;
  // A copy, not a reference: SetListedFile changes the very list that the path comes from.
  const std::string path = files[static_cast<std::size_t>(index - 1)];
  if (ChartFileExists(path)) {
    SetListedFile(path, true);
    // Activate does the reading once this flag is set, and sets the focus to the list as well.
    ChartSaving().ChartListChanged = true;
    Activate();
  } else {
    // A file that no longer exists loses its menu entry, and the listed file stays. The index
    // counts from 1, hence the - 1.
    files.erase(files.begin() + index - 1);
    BuildMRUFileMenu();
  }
}

void ChartDatabaseDialog::BuildMRUFileMenu() {
  mnuMRUList_->clear();
  const auto& files = RecentChartFiles();
  const auto captions = MRUMenuCaptions(files, FolderPath(kFolderCharts));
  for (std::size_t i = 0; i < captions.size(); ++i) {
    QAction* a = mnuMRUList_->addAction(Q(captions[i]));
    a->setObjectName(QString("MRUFile%1").arg(i + 1));
    // There can be a caption even without recent files; such an entry gets no action.
    if (files.empty()) continue;
    if (i == 0) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    const int index = static_cast<int>(i) + 1;
    connect(a, &QAction::triggered, this, [this, index] { ChooseRecentFile(index); });
  }
  mnuMRUList_->addSeparator();
  QAction* other = mnuMRUList_->addAction("&Other files...");
  other->setObjectName("MRUOther");
  connect(other, &QAction::triggered, this, &ChartDatabaseDialog::ChooseFile);
}

void ChartDatabaseDialog::DescriptionLeft() {
  const std::string text = TrimBlanks(S(ui_->FileDesc->text()));
  // Compares trimmed texts, so merely passing through the field or adding blanks around the text
  // does not write to the file.
  if (text == description_on_focus_) return;
  int count = 0;
  const std::string path = ListFilePath();
  int handle = OpenChartFile(path, count);
  if (handle < 1) return;
  const int format = CurrentFileFormat();
  WriteChartFileDescription(format, handle, text);
  CloseChartFile(format, handle);
  // Keeps the loaded list in step with the file without reading it again.
  list_.Description = text;
}

// ---- Keys, mouse and closing ----

bool ChartDatabaseDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ui_->FileDesc) {
    if (e->type() == QEvent::FocusIn) {
      description_on_focus_ = TrimBlanks(S(ui_->FileDesc->text()));
      ShowDescriptionAsLabel(false);
      // Delayed until the mouse press that gave the focus has been handled, since that press would
      // set the cursor and undo the selection.
      QTimer::singleShot(0, ui_->FileDesc, &QLineEdit::selectAll);
    }
    if (e->type() == QEvent::FocusOut) {
      DescriptionLeft();
      ShowDescriptionAsLabel(true);
    }
  } else if (watched == ui_->lstEvents->viewport() && e->type() == QEvent::MouseButtonPress) {
    // The editor is modal, so it is started after this event has been dealt with and not from
    // inside the filter. The press is swallowed in either case.
    if (ui_->btnEvents->isEnabled()) QTimer::singleShot(0, this, &ChartDatabaseDialog::EditEvents);
    return true;
  } else if (watched == ui_->Memo->viewport() && e->type() == QEvent::MouseButtonPress) {
    if (ui_->btnComments->isEnabled()) QTimer::singleShot(0, this, &ChartDatabaseDialog::EditComments);
    return true;
  } else if (watched == ui_->lstPrimary && e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    // Handled here before the view sees the key. Without a focused row Enter goes on as usual.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && FocusedPosition() > 0) {
      RunViewCommand();
      return true;
    }
    if ((key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F5) {
      // Ctrl+F1 to Ctrl+F5 give the values 0 to 4, so Ctrl+F3 sets 2 in all the selected charts.
      MultiChartEdit(0, key->key() - Qt::Key_F1);
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void ChartDatabaseDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Hides and does not close: the window stays loaded with its list, and its settings are saved
    // only when it is unloaded.
    hide();
    return;
  }
  // Enter belongs to the list, not to a default button.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(e);
}

// Replaces the standard handling, so dismissing the window sets no result and sends no finished
// signal.
void ChartDatabaseDialog::reject() { hide(); }

// Needed by both ways of unloading, closeEvent and UnloadChartDB. The present column widths are
// fetched from the tree first, because the layout does not follow the user's dragging.
void ChartDatabaseDialog::SaveSettingsOnUnload() {
  ListColumnLayout& layout = ChartDatabase().ChartDBColumnLayout;
  const auto widths = GetListViewColumnWidths(ui_->lstPrimary);
  for (std::size_t i = 0; i < layout.Items.size() && i < widths.size(); ++i) layout.Items[i].Width = widths[i];
  SaveListColumns(kWindowName, layout);
  SaveWindowPlacement(this, kWindowName);
  SaveFormNumber(kWindowName, "Preview", ui_->chkPreview->isChecked() ? 1 : 0);
}

void ChartDatabaseDialog::closeEvent(QCloseEvent* e) {
  // The window frame's close unloads the window, and the preview of its list with it.
  SaveSettingsOnUnload();
  if (ChartDatabaseWindowHooks().close_preview) ChartDatabaseWindowHooks().close_preview();
  e->accept();
  deleteLater();
  // Deletion waits for the event loop, so the pointer is cleared now: a call of ChartDB() in
  // between builds a new window and does not get the one going away.
  if (Instance() == this) Instance() = nullptr;
}

// ---- The program-wide window ----

ChartDatabaseDialog& ChartDB(QWidget* parent) {
  // The parent counts only for the call that creates the window; later calls get the existing one
  // whatever they pass.
  if (!Instance()) {
    Instance() = new ChartDatabaseDialog(parent);
    ReleaseWithRun(ResetChartDB);
  }
  return *Instance();
}

// Lets a caller ask without creating the window, which ChartDB() would do.
bool ChartDBLoaded() { return Instance() != nullptr; }

void ResetChartDB() {
  // Destroys the window at once and saves no settings. With none loaded, deleting a null pointer
  // does nothing.
  delete Instance();
  Instance() = nullptr;
}

void UnloadChartDB() {
  // A hidden window gets no close event from close(): its settings are kept here.
  ChartDatabaseDialog* db = Instance();
  if (!db) return;
  db->SaveSettingsOnUnload();
  // Cleared before the delayed deletion, for the same reason as in closeEvent.
  Instance() = nullptr;
  db->hide();
  db->deleteLater();
}

}  // namespace hy
