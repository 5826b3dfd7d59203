/*
 * Shows the results of a chart search in a list window and lets the user sort, preview, open,
 * copy, print and email the charts found. The search drives the window through the hooks installed
 * at the end: begin empties the list, add_row queues entry numbers that a timer turns into rows,
 * and finish flushes the queue. The charts themselves stay in SearchState().FoundCharts, which
 * this code reads but does not change; a row carries just its 1-based entry number as a key, so
 * rows can be reordered freely. One window and one column layout are shared by all callers.
 * Stopping works the other way round, by a flag set in SearchState().
 */
#include "halcyra/search/ui/chart_search_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <numeric>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/chartfiles/chart_comments.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_disk_io.h"
#include "halcyra/chartfiles/chart_listing.h"
#include "halcyra/chartfiles/open_chart_files.h"
#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/chartfiles/ui/chart_database_dialog.h"
#include "halcyra/chartfiles/ui/column_chooser_dialog.h"
#include "halcyra/chartfiles/ui/email_options_dialog.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/foundation/chart_destination.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/print_wait.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/calc/time_searches.h"
#include "halcyra/search/chart_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/criteria_display.h"
#include "halcyra/wheel/ui/control_font.h"
#include "platform/ui/window_message_owner.h"

namespace hy {

namespace {

// Also the key under which placement, the Preview box and the columns are stored, so another value
// would lose the user's saved settings.
constexpr const char* kWindowName = "ChartSearch";
// Compared with CallerName: a search begun from the chart database must not close that window when
// a chart is opened.
constexpr const char* kChartDBName = "ChartDB";

// Returned by reference so that creation, destruction and the destroyed signal all write the same
// pointer. Null means that no window exists.
ChartSearchWindow*& Instance() {
  static ChartSearchWindow* window = nullptr;
  return window;
}

// Outlives the window. The constructor loads it, SaveLayout copies the current widths into it, and
// column i of the model belongs to Items[i].
ListColumnLayout& Layout() {
  static ListColumnLayout layout;
  return layout;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// File name and folder (types 13 and 14) come straight from the row; the other types are worded by
// the chart record code, with a default name standing in where ChartNameOrDefault supplies one.
std::string CellText(int type, const ChartListRow& row) {
  const std::string name = ChartNameOrDefault(row.Record);
  if (type == 13) return row.FileName;
  if (type == 14) return row.Folder;
  return ChartRecordColumnText(type, row.Record, name, row.Comments, row.FileName, row.Folder, row.RecordNumber);
}

// The comments of a found chart: kept by the search when its criteria read them, else read now.
std::string FoundChartComments(const ChartListRow& row) {
  // A comment record below 1 means that the chart has no comments, so no file is opened for it.
  if (!row.Comments.empty() || row.Record.CommentRecord < 1) return row.Comments;
  int count = 0;
  int handle = hy::OpenChartFile(row.Path(), count);
  if (handle < 1) return std::string();
  // CurrentFileFormat takes no file argument, so it is asked while this file is the one just
  // opened; the close below needs the answer too.
  const int format = CurrentFileFormat();
  // The current format finds comments by the chart's own record number in the chart file. Other
  // formats keep them in a .chm file of the same name, under a separate number: a chart with
  // RecordNumber 5 and CommentRecord 2 is looked up as 5 in the first case and as 2 in the second.
  std::string text = format == ChartFileFormat::kCurrent
                         ? ReadChartComments(format, row.Path(), row.RecordNumber)
                         : ReadChartComments(format, PathWithoutExtension(row.Path()) + ".chm", row.Record.CommentRecord);
  CloseChartFile(format, handle);
  return TrimBlanks(TrimNull(text));
}

}  // namespace

// Builds the widgets and menus first, then restores the stored state, since placement, Preview box
// and columns are applied to widgets that must already exist. The list stays empty until
// BeginSearch or FillChartSearchList.
ChartSearchWindow::ChartSearchWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(kWindowName);
  setWindowTitle("Chart Search Results");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);

  auto* picTop = new QWidget(this);
  picTop->setObjectName("picTop");
  auto* top = new QVBoxLayout(picTop);
  top->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  chkPreview_ = new QCheckBox("&Preview", picTop);
  chkPreview_->setObjectName("chkPreview");
  btnOpen_ = new QPushButton("&Open", picTop);
  btnOpen_->setObjectName("btnOpen");
  btnOpen_->setToolTip("Calculate selected charts");
  btnCancel_ = new QPushButton("Stop", picTop);
  btnCancel_->setObjectName("btnCancel");
  btnCopy_ = new QPushButton("&Copy...", picTop);
  btnCopy_->setObjectName("btnCopy");
  btnCopy_->setToolTip("Copy selected charts to a chart file");
  btnEmail_ = new QPushButton("&Email...", picTop);
  btnEmail_->setObjectName("btnEmail");
  btnEmail_->setToolTip("Send selected charts by email");
  buttons->addWidget(chkPreview_);
  buttons->addWidget(btnOpen_);
  btnPrint_ = new QPushButton("&Print...", picTop);
  btnPrint_->setObjectName("btnPrint");
  btnPrint_->setToolTip("Print details of selected charts");
  buttons->addWidget(btnCopy_);
  buttons->addWidget(btnPrint_);
  buttons->addWidget(btnEmail_);
  buttons->addStretch(1);
  buttons->addWidget(btnCancel_);
  top->addLayout(buttons);
  lblCriteria_ = new QLabel(picTop);
  lblCriteria_->setObjectName("lblCriteria");
  lblCriteria_->setWordWrap(true);
  InfoPanel_ = new QLabel(picTop);
  InfoPanel_->setObjectName("InfoPanel");
  InfoPanel_->setWordWrap(true);
  ApplyControlFont(lblCriteria_);
  ApplyControlFont(InfoPanel_);
  top->addWidget(lblCriteria_);
  top->addWidget(InfoPanel_);
  outer->addWidget(picTop);

  model_ = new QStandardItemModel(this);
  ListView1_ = new QTreeView(this);
  ListView1_->setObjectName("ListView1");
  ListView1_->setModel(model_);
  ListView1_->setRootIsDecorated(false);
  // Spares the view from measuring every row, which matters for long results; it requires that all
  // rows have the same height.
  ListView1_->setUniformRowHeights(true);
  ListView1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view's own sorting is off, so the header must be made clickable explicitly or
  // sectionClicked would not arrive.
  ListView1_->header()->setSectionsClickable(true);
  ListView1_->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The list has the keyboard focus most of the time and would handle keys before the window sees
  // them, so eventFilter looks at them first.
  ListView1_->installEventFilter(this);
  outer->addWidget(ListView1_, 1);

  auto* picBottom = new QFrame(this);
  picBottom->setObjectName("picBottom");
  picBottom->setFrameShape(QFrame::StyledPanel);
  auto* bottom = new QHBoxLayout(picBottom);
  bottom->setContentsMargins(4, 2, 4, 2);
  Label1_ = new QLabel("Use Ctrl or Shift + Mouse for multiple selections", picBottom);
  Label1_->setObjectName("Label1");
  bottom->addWidget(Label1_);
  outer->addWidget(picBottom);

  mnuO_ = new QMenu("&Open", this);
  mnuO_->addAction("Open chart file", this, [this] { OpenChartFile(); });
  mnuO_->addAction("Add to calculated chart list", this, [this] { AddToCalculatedCharts(); });
  mnuP_ = new QMenu("&Print", this);
  mnuP_->setObjectName("mnuP");
  static const char* const listings[3] = {"&Brief Listing...", "&Full Listing...", "Full with &Comments..."};
  // k is the listing kind handed on to PrintListing: 1 brief, 2 full, 3 full with comments.
  for (int k = 1; k <= 3; ++k) {
    QAction* a = mnuP_->addAction(listings[k - 1], this, [this, k] { PrintListing(k); });
    a->setObjectName(QString("mnuPrint%1").arg(k));
  }
  mnuP_->addSeparator();
  mnuSel_[0] = mnuP_->addAction("&Selected Charts Only", this, [this] { SetPrintSelectedOnly(true); });
  mnuSel_[1] = mnuP_->addAction("&All Charts", this, [this] { SetPrintSelectedOnly(false); });
  // The two entries are not in an exclusive group. A click toggles the clicked entry before its
  // handler runs, so SetPrintSelectedOnly sets both marks anew; otherwise clicking the ticked one
  // would leave neither ticked.
  for (QAction* a : mnuSel_) a->setCheckable(true);
  mnuSel_[0]->setChecked(true);
  mnuE_ = new QMenu("&Email", this);
  mnuE_->addAction("&Selected Charts Only...", this, [this] { EmailFoundCharts(true); });
  mnuE_->addAction("&All Charts...", this, [this] { EmailFoundCharts(false); });

  connect(btnOpen_, &QPushButton::clicked, this,
          [this] { mnuO_->popup(btnOpen_->mapToGlobal(QPoint(0, btnOpen_->height() - 1))); });
  connect(btnPrint_, &QPushButton::clicked, this,
          [this] { mnuP_->popup(btnPrint_->mapToGlobal(QPoint(0, btnPrint_->height() - 1))); });
  connect(btnEmail_, &QPushButton::clicked, this,
          [this] { mnuE_->popup(btnEmail_->mapToGlobal(QPoint(0, btnEmail_->height() - 1))); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { StopOrQuit(); });
  showFound_ = new QTimer(this);
  // Found rows are inserted in batches: the first one queued starts the 250 ms wait, and whatever
  // has been queued by its end is added together.
  showFound_->setSingleShot(true);
  showFound_->setInterval(250);
  connect(showFound_, &QTimer::timeout, this, [this] { ShowFoundRows(); });
  connect(btnCopy_, &QPushButton::clicked, this, [this] {
    // The destination is chosen among the chart files in File Management, from the current file on.
    const ChartSaveState& saving = ChartSaving();
    const std::string chosen = ChooseChartDestination(1, TrimBlanks(saving.ChartFileName) + saving.ChartFileExt);
    if (!chosen.empty()) CopyFoundCharts(chosen);
  });
  connect(ListView1_, &QTreeView::doubleClicked, this, [this] { OpenChartFile(); });
  connect(ListView1_, &QTreeView::clicked, this, [this] { PreviewCurrent(); });
  connect(ListView1_->header(), &QHeaderView::sectionClicked, this, [this](int position) { SortByColumn(position); });
  connect(ListView1_->header(), &QHeaderView::customContextMenuRequested, this, [this] { ChooseColumns(); });
  ClearedWhenAPreviewCloses(chkPreview_);
  // Handles clicks as well as changes made by code. The focus goes back to the list so that the
  // arrow keys keep moving from chart to chart after the preview has opened.
  connect(chkPreview_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      PreviewCurrent();
      ListView1_->setFocus();
    } else if (ChartPreviewLoaded()) {
      ChartPreview().close();
    }
  });

  RestoreWindowPlacement(this, kWindowName, 0);
  // Enlarges a window that is too small in either direction, each side to its own minimum: 500 x
  // 400 becomes 640 x 420, 500 x 700 becomes 640 x 700, while 600 x 400 stays. Fitting to the
  // screen comes afterwards because this step can push the window over the edge.
  if (width() < 560 || height() < 360) resize(std::max(width(), 640), std::max(height(), 420));
  FitWindowToScreen(this);
  {
    // Without the blocker, restoring a ticked box would run the toggled handler while the list
    // still has no columns or rows.
    const QSignalBlocker block(chkPreview_);
    chkPreview_->setChecked(ReadFormNumber(kWindowName, "Preview", "", 0) != 0);
  }
  // Loaded before SetupColumns, which falls back to the default columns when the layout is still
  // empty.
  LoadListColumns(kWindowName, Layout());
  SetupColumns();
}

// Rebuilds the header from the layout. Clearing the model drops the rows as well, so a caller with
// results on show must fill the list again, as ChooseColumns does.
void ChartSearchWindow::SetupColumns() {
  ListColumnLayout& layout = Layout();
  // Default widths are scaled by the screen's resolution relative to 96 dpi: 144 dpi gives a
  // factor of 1.5. A resolution that is not positive counts as 1.0.
  if (layout.Count() <= 0) DefaultListColumns(kWindowName, logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0, layout);
  QStringList headers;
  for (const ListColumn& c : layout.Items) headers << Q(ChartColumnHeader(c.Type));
  model_->clear();
  model_->setHorizontalHeaderLabels(headers);
  for (int i = 0; i < layout.Count(); ++i) {
    const int w = layout.Items[static_cast<std::size_t>(i)].Width;
    // A width of 0 or less leaves the column at the view's default width, so it does not vanish.
    if (w > 0) ListView1_->setColumnWidth(i, w);
  }
}

// index is the 1-based place in FoundCharts, not a row number; an index outside the list adds
// nothing. The row is appended at the end, so the caller decides the order.
void ChartSearchWindow::AddRow(int index) {
  const auto& found = SearchState().FoundCharts;
  if (index < 1 || index > static_cast<int>(found.size())) return;
  const ChartListRow& row = found[static_cast<std::size_t>(index - 1)];
  QList<QStandardItem*> cells;
  for (const ListColumn& c : Layout().Items) {
    auto* item = new QStandardItem(Q(CellText(c.Type, row)));
    cells << item;
  }
  // The key is stored in the first cell, so a row needs at least one even when the layout has no
  // columns.
  if (cells.isEmpty()) cells << new QStandardItem;
  // The key names the entry, so that any order of the rows finds its chart.
  cells.front()->setData(Q("K" + std::to_string(index)), Qt::UserRole);
  model_->appendRow(cells);
}

// Prepares the shared window for a new search. The criteria stay visible above the list while the
// status line below them changes.
void ChartSearchWindow::BeginSearch(const std::string& caller, const std::string& criteria_text) {
  CallerName = caller;
  InfoPanel_->setText("Searching for charts matching criteria");
  btnCancel_->setText("&Stop");
  lblCriteria_->setText(CriteriaDisplayText(criteria_text));
  show();
  raise();
  // Queue and timer are emptied along with the rows; an entry number left from the previous search
  // would otherwise show up as a row of the new one.
  pendingRows_.clear();
  showFound_->stop();
  model_->removeRows(0, model_->rowCount());
  // SortByColumn compares column types with this, so after the reset the first click on a column
  // with a nonzero type sorts ascending, even if that column was the last one sorted.
  LastSortColumn = 0;
}

void ChartSearchWindow::SetStatus(const std::string& text) { InfoPanel_->setText(CriteriaDisplayText(text)); }

// The timer is not restarted while it runs. Charts found at 0, 100 and 200 ms all appear at about
// 250 ms; restarting it for each would hold the rows back for as long as charts keep arriving
// quickly.
void ChartSearchWindow::AddFoundRow(int index) {
  pendingRows_.push_back(index);
  if (!showFound_->isActive()) showFound_->start();
}

// Also called directly, by FinishSearch and SortByColumn, so it stops the timer itself rather than
// let it fire later on an empty queue.
void ChartSearchWindow::ShowFoundRows() {
  showFound_->stop();
  for (int index : pendingRows_) AddRow(index);
  pendingRows_.clear();
}

// Queued rows are added first so that the column widths take the last charts into account. An
// empty status leaves the previous text standing.
void ChartSearchWindow::FinishSearch(const std::string& status) {
  ShowFoundRows();
  if (!status.empty()) InfoPanel_->setText(CriteriaDisplayText(status));
  WidenColumnsToTexts(ListView1_);
  btnCancel_->setText("&Quit");
}

// Rebuilds the rows in the order the charts were found. The queue is dropped because its entries
// are already part of FoundCharts and would appear twice.
void ChartSearchWindow::FillChartSearchList() {
  pendingRows_.clear();
  showFound_->stop();
  model_->removeRows(0, model_->rowCount());
  const int n = static_cast<int>(SearchState().FoundCharts.size());
  for (int i = 1; i <= n; ++i) AddRow(i);
  WidenColumnsToTexts(ListView1_);
}

// Sorts entry numbers by a numeric key and rebuilds the rows; FoundCharts keeps its order, so
// every entry number stays valid. Rebuilding the rows also clears the selection.
void ChartSearchWindow::SortChartSearchList(int column_type, int direction) {
  const auto& found = SearchState().FoundCharts;
  std::vector<int> order(found.size());
  std::iota(order.begin(), order.end(), 1);
  // One key per entry, worked out once rather than in each comparison. Index 0 is unused so that
  // entry numbers index directly.
  std::vector<long long> keys(found.size() + 1);
  for (std::size_t i = 0; i < found.size(); ++i) {
    keys[i + 1] = ChartColumnSortKey(column_type, found[i].Record, found[i].RecordNumber);
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
  });
  // Descending is the exact reverse of ascending, ties included: keys 20, 10, 20 for entries 1, 2,
  // 3 give 2, 1, 3 ascending and 3, 1, 2 descending.
  if (direction < 0) std::reverse(order.begin(), order.end());
  pendingRows_.clear();
  showFound_->stop();
  model_->removeRows(0, model_->rowCount());
  for (int i : order) AddRow(i);
}

// position is the column's index in the layout, which is also the model's column order.
// Value-sorted columns go through SortChartSearchList, the rest are sorted by their cell text.
void ChartSearchWindow::SortByColumn(int position) {
  const auto& items = Layout().Items;
  if (position < 0 || position >= static_cast<int>(items.size())) return;
  // Rows still queued must be in the list before sorting; added later, they would land unsorted at
  // the end.
  ShowFoundRows();
  const int type = items[static_cast<std::size_t>(position)].Type;
  // A second click on the same column turns the direction round; a different column starts
  // ascending.
  descending_ = type == LastSortColumn ? !descending_ : false;
  // The window sorts by itself (the view's own sorting stays off): switching the view's sorting off
  // would also make its header deaf to the next click.
  if (IsValueSortedColumn(type)) {
    SortChartSearchList(type, descending_ ? -1 : 1);
  } else {
    // The model moves whole rows, so the key in the first cell travels with its chart.
    model_->sort(position, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
  ListView1_->header()->setSortIndicatorShown(true);
  ListView1_->header()->setSortIndicator(position, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  LastSortColumn = type;
}

// Turns a row into its entry number, "K12" into 12. Returns 0 for a row that does not exist, a key
// that cannot be read or a number beyond the present FoundCharts, so callers test for 0 before
// subtracting 1 to index the list.
int ChartSearchWindow::EntryOfRow(int row) const {
  if (row < 0 || row >= model_->rowCount()) return 0;
  const QString key = model_->item(row, 0)->data(Qt::UserRole).toString();
  if (!key.startsWith('K')) return 0;
  const int index = key.mid(1).toInt();
  return index >= 1 && index <= static_cast<int>(SearchState().FoundCharts.size()) ? index : 0;
}

// Goes by the current row, the one the keyboard stands on, which with Ctrl clicks need not be a
// selected one.
int ChartSearchWindow::CurrentEntry() const {
  const QModelIndex current = ListView1_->currentIndex();
  return current.isValid() ? EntryOfRow(current.row()) : 0;
}

// The selection model need not report rows in list order, so the rows are sorted before they are
// turned into entries. Sorting the entries instead would give the order of finding: with entry 7
// in row 0 and entry 2 in row 3 the result is 7, 2.
std::vector<int> ChartSearchWindow::SelectedEntries() const {
  std::vector<int> rows;
  for (const QModelIndex& i : ListView1_->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  std::vector<int> entries;
  for (int r : rows) {
    if (const int e = EntryOfRow(r)) entries.push_back(e);
  }
  return entries;
}

void ChartSearchWindow::SetPrintSelectedOnly(bool selected_only) {
  mnuSel_[0]->setChecked(selected_only);
  mnuSel_[1]->setChecked(!selected_only);
}

// Pairs of the 1-based place in the list and the entry number; row 0 holding entry 5 gives (1, 5).
// Both are needed, since a sorted list shows charts at places other than their entry numbers.
std::vector<std::pair<int, int>> ChartSearchWindow::PrintedRows() const {
  std::vector<int> rows;
  if (mnuSel_[0]->isChecked()) {
    for (const QModelIndex& i : ListView1_->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
  } else {
    rows.resize(static_cast<std::size_t>(model_->rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
  }
  std::vector<std::pair<int, int>> printed;
  for (int r : rows) {
    if (const int e = EntryOfRow(r)) printed.emplace_back(r + 1, e);
  }
  return printed;
}

std::vector<int> ChartSearchWindow::PrintedEntries() const {
  std::vector<int> entries;
  for (const auto& [position, entry] : PrintedRows()) entries.push_back(entry);
  return entries;
}

void ChartSearchWindow::PrintListing(int kind) {
  const std::vector<std::pair<int, int>> rows = PrintedRows();
  if (rows.empty()) {
    ShowMessage("There are no selected charts to print.", kMbIconStop, "No Charts Selected");
    return;
  }
  // The kind is part of the request's name, so the three listings go by separate names,
  // "ChartSearch1" to "ChartSearch3".
  PrintRequest request("ChartSearch" + std::to_string(kind), "Print Chart Details Listing",
                       FillPlaceholders("Send listing for %1 charts to printer?", {std::to_string(rows.size())}));
  request.document_kind = "Chart Listing";
  request.orientation = 1;
  // The rows are captured by value and no pointer to the window is held, so printing uses the
  // choice made when the command was given.
  request.print = [rows, kind](QPrinter& printer, int) {
    std::vector<ChartListingEntry> listed;
    const auto& found = SearchState().FoundCharts;
    for (const auto& [position, e] : rows) {
      // The entries are looked up only when printing runs; one that no longer fits the list of
      // found charts is left out.
      if (e < 1 || e > static_cast<int>(found.size())) continue;
      const ChartListRow& row = found[static_cast<std::size_t>(e - 1)];
      ChartListingEntry entry;
      // Numbered by the row's place in the list, as the user sees it.
      entry.Number = position;
      entry.Record = row.Record;
      // Comments are fetched for kind 3 alone, because fetching them may open a chart file for
      // each chart.
      entry.Comments = kind == 3 ? FoundChartComments(row) : std::string();
      listed.push_back(std::move(entry));
    }
    // Titled as every chart listing, after the current chart file, whatever files the charts
    // were found in; the print dialog gives no second title line.
    const ChartSaveState& saving = ChartSaving();
    PrintChartListingEntries(printer, kind, listed, TrimBlanks(saving.ChartFileName) + saving.ChartFileExt, "");
    return true;
  };
  ShowPrintDialog(this, request);
}

// The button's caption is its state: BeginSearch sets "&Stop" and FinishSearch "&Quit". Changing
// the caption there without changing this comparison would make the button close the window
// instead of stopping the search.
void ChartSearchWindow::StopOrQuit() {
  if (btnCancel_->text() == "&Stop") {
    // This just raises the flag; the window stays open with the charts found so far, and the
    // caption changes once FinishSearch is called.
    SearchState().SearchStopRequested = true;
    return;
  }
  close();
}

// Opens the chart database at the file of the current chart, with that chart picked out, then
// closes this window.
void ChartSearchWindow::OpenChartFile() {
  const int entry = CurrentEntry();
  if (entry == 0) return;
  // A copy, so that nothing done to the found charts by the windows opened and closed below can
  // change the row in use.
  const ChartListRow row = SearchState().FoundCharts[static_cast<std::size_t>(entry - 1)];
  ChartDatabaseDialog& db = ChartDB(parentWidget());
  db.SetListedFile(row.Path(), false);
  db.LoadChartFileList(-1);
  // The record number is looked up in the list just loaded, because a chart's place there may
  // differ from its number. A position of 0 or less leaves the list as first loaded.
  const int position = db.List().PositionOf(row.RecordNumber);
  if (!db.isVisible()) db.Launch(0, 0);
  if (position > 0) db.LoadChartFileList(position);
  db.SelectionChanged();
  // The window that started the search has served its purpose and is closed, except for the chart
  // database, which now shows the chart.
  if (CallerName != kChartDBName && !CallerName.empty()) CloseFormsNamed(CallerName);
  // Closed while still shown: a window hidden first gets no close event from the window system,
  // and its unload (the preview closed, its placement, Preview box and columns kept) would not run.
  close();
}

void ChartSearchWindow::AddToCalculatedCharts() {
  const std::vector<int> entries = SelectedEntries();
  if (model_->rowCount() == 0) return;
  const auto& found = SearchState().FoundCharts;
  // Charts of one file are opened together, in list order.
  std::vector<std::pair<std::string, std::vector<int>>> groups;
  // Groups stand in the order in which their files first occur: A#4, B#1, A#9 becomes A with 4 and
  // 9, then B with 1.
  for (int e : entries) {
    const ChartListRow& row = found[static_cast<std::size_t>(e - 1)];
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return SameFile(g.first, row.Path()); });
    if (it == groups.end()) {
      groups.push_back({row.Path(), {}});
      // push_back may move the vector's storage, so the iterator is taken again.
      it = groups.end() - 1;
    }
    it->second.push_back(row.RecordNumber);
  }
  for (const auto& [path, records] : groups) {
    int last = 0;
    OpenChartsFromFile(path, records, last);
  }
  if (ChartDatabaseWindowHooks().refresh_main_window) ChartDatabaseWindowHooks().refresh_main_window();
  if (!CallerName.empty() && CallerName != kChartDBName) CloseFormsNamed(CallerName);
  close();
}

// Copies the selected charts and returns the message shown, or an empty text when nothing was
// selected and the destination could not be opened.
std::string ChartSearchWindow::CopyFoundCharts(const std::string& destination) {
  const std::vector<int> entries = SelectedEntries();
  const auto& found = SearchState().FoundCharts;
  const ChartSaveState& saving = ChartSaving();
  const std::string current = FolderPath(kFolderCharts) + TrimBlanks(saving.ChartFileName) + saving.ChartFileExt;
  // Copying into the current chart file alters the list the chart database works on, so it is
  // marked as changed.
  if (SameFile(destination, current)) ChartSaving().ChartListChanged = true;
  int copied = 0, skipped = 0;
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Runs of charts from one file are copied together, keeping the list order.
  std::size_t i = 0;
  // Unlike AddToCalculatedCharts, files are not gathered across the list: charts from A, A, B, A
  // make three copies, A with two, B with one, A with one, so the destination receives them in
  // list order.
  while (i < entries.size()) {
    const ChartListRow& first = found[static_cast<std::size_t>(entries[i] - 1)];
    std::vector<int> records;
    std::size_t j = i;
    while (j < entries.size() && SameFile(found[static_cast<std::size_t>(entries[j] - 1)].Path(), first.Path())) {
      records.push_back(found[static_cast<std::size_t>(entries[j] - 1)].RecordNumber);
      ++j;
    }
    int n = 0;
    const bool ok = CopyChartsToFile(first.Path(), destination, records, {}, n, error);
    copied += n;
    // n counts what one run really copied: 5 records asked for and 3 copied add 2 to the skipped.
    skipped += static_cast<int>(records.size()) - n;
    // The wording of the error is the signal here and again after the loop, so it must match the
    // text CopyChartsToFile sets. A destination of the wrong type would refuse every later run
    // too, so the loop ends.
    if (!ok && error == "Destination file is not of correct type for saving charts.") break;
    i = j;
  }
  // The wait cursor is taken off before any message box opens.
  QApplication::restoreOverrideCursor();
  std::string text;
  if (error == "Destination file is not of correct type for saving charts.") {
    text = error;
    ShowMessage(text, kMbIconStop, "Cannot Copy");
    return text;
  }
  if (entries.empty()) {
    // Nothing to copy: the destination is still opened, so that one that cannot hold charts says so.
    int count = 0;
    // The hy:: is needed: inside the class the plain name means the member OpenChartFile, which
    // takes no arguments.
    int handle = hy::OpenChartFile(destination, count);
    if (handle < 1) return text;
    const int format = CurrentFileFormat();
    CloseChartFile(format, handle);
    if (format == ChartFileFormat::kV12) {
      text = "Destination file is not of correct type for saving charts.";
      ShowMessage(text, kMbIconStop, "Cannot Copy");
      return text;
    }
  }
  if (skipped == 0) {
    text = "All selected charts have been copied successfully into chart file: \r\n\r\n" + destination;
    ShowMessage(text, kMbIconInformation, "Copy Completed");
    return text;
  }
  // Some were left out: the message says how many went and why the others did not.
  text = std::to_string(copied) + (copied == 1 ? " chart was" : " charts were") +
         " copied into chart file: \r\n\r\n" + destination;
  text += "\r\n\r\n" + std::to_string(skipped) + (skipped == 1 ? " chart was" : " charts were") +
          " skipped (the file cannot hold them or they could not be read).";
  if (!error.empty()) text += "\r\n" + error;
  ShowMessage(text, kMbIconExclamation, "Copy Completed");
  return text;
}

void ChartSearchWindow::EmailFoundCharts(bool selected_only) {
  std::vector<int> entries = SelectedEntries();
  if (!selected_only) {
    entries.clear();
    for (int r = 0; r < model_->rowCount(); ++r) entries.push_back(EntryOfRow(r));
  }
  if (entries.empty()) return;
  // The dialog works on a copy, so cancelling leaves the stored options untouched.
  EmailOptionsRecord options = EmailOptions();
  if (!ShowEmailOptionsDialog(this, options)) return;
  EmailOptions() = options;
  if (ChartDatabaseWindowHooks().email_options_changed) ChartDatabaseWindowHooks().email_options_changed();
  std::vector<ChartListEntry> charts;
  for (int e : entries) {
    const ChartListRow& row = SearchState().FoundCharts[static_cast<std::size_t>(e - 1)];
    ChartListEntry c;
    // Starts as a failure; a chart is attached when the read sets the status to 0, and one that
    // cannot be read is left out without stopping the others.
    int status = -1;
    ReadChartFromFile(row.Path(), row.RecordNumber, c.Record, c.Comments, c.Events, status);
    if (status == 0) charts.push_back(std::move(c));
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  EmailCharts(charts, options);
  QApplication::restoreOverrideCursor();
}

// Runs after a click, a key release in the list and the ticking of the Preview box, so it must do
// nothing when there is no current chart or the box is off.
void ChartSearchWindow::PreviewCurrent() {
  const int entry = CurrentEntry();
  // Closed (the release of the Enter that opened a chart's file among them): nothing to follow.
  if (entry == 0 || !chkPreview_->isChecked() || !isVisible()) return;
  const ChartListRow& row = SearchState().FoundCharts[static_cast<std::size_t>(entry - 1)];
  ChartPreviewWindow& preview = ChartPreviewFor(this);
  // A search for one aspect pattern shows that pattern's aspects on the found chart.
  int pattern = -1;
  PatternTableState& patterns = PatternTable();
  const bool single = SingleSearchPattern(SearchState().Criteria, pattern);
  // The pattern points and the aspect filter are shared with the rest of the program. They are
  // changed for this one drawing and put back after it, so a return added in between would have to
  // restore them as well.
  const bool before = patterns.UsePatternPoints;
  const AspectFilterRecord saved = AspectFilter();
  if (single) {
    AspectFilter().Algorithm = 6;
    // The pattern's index has to fit one byte, so it is held within 0 to 255; a not-found index of
    // -1 would become 0.
    AspectFilter().AspectPattern = static_cast<std::uint8_t>(std::clamp(PatternIndexById(pattern), 0, 255));
  }
  patterns.UsePatternPoints = true;
  preview.DrawPreviewFromFile(row.Path(), row.RecordNumber, StripExtension(FileNamePart(ReadIniString("Halcyra", "WheelFile7", ""))));
  patterns.UsePatternPoints = before;
  AspectFilter() = saved;
}

void ChartSearchWindow::ChooseColumns() {
  // Takes over the widths the user has dragged, so that the chooser starts from what is on screen.
  // The layout itself is replaced only when the dialog is accepted.
  SaveLayout();
  ListColumnLayout working = Layout();
  if (!ChooseListColumns(this, working, std::vector<ColumnTypeRule>(19))) return;
  Layout() = working;
  SetupColumns();
  FillChartSearchList();
}

// Brings the on-screen widths into the shared layout in memory; closeEvent writes them to the
// settings. The loop stops at the shorter of the two lists.
void ChartSearchWindow::SaveLayout() {
  const auto widths = GetListViewColumnWidths(ListView1_);
  ListColumnLayout& layout = Layout();
  for (std::size_t i = 0; i < layout.Items.size() && i < widths.size(); ++i) layout.Items[i].Width = widths[i];
}

void ChartSearchWindow::closeEvent(QCloseEvent* event) {
  // A search still running is asked to stop, as nobody would be watching its results.
  if (SearchState().SearchRunning) SearchState().SearchStopRequested = true;
  SaveWindowPlacement(this, kWindowName);
  // The box is read before ClosePreviewWithListWindow is handed it, so the state stored is the one
  // the user left.
  SaveFormNumber(kWindowName, "Preview", chkPreview_->isChecked() ? 1 : 0, "");
  SaveLayout();
  SaveListColumns(kWindowName, Layout());
  ClosePreviewWithListWindow(chkPreview_);
  event->accept();
}

void ChartSearchWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
    ListView1_->selectAll();
    ListView1_->setFocus();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Returning true keeps a key from the list. Escape and Ctrl+A are passed to keyPressEvent so that
// they act the same wherever the focus is; other keys go on to the list, which needs them for
// moving about.
bool ChartSearchWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListView1_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      OpenChartFile();
      return true;
    }
    if (key->key() == Qt::Key_Escape || (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier))) {
      keyPressEvent(key);
      return true;
    }
  }
  // Release rather than press: the filter sees a press before the list has moved, so the current
  // row would still be the old one. The event is not consumed.
  if (watched == ListView1_ && event->type() == QEvent::KeyRelease) {
    // Moving through the list with the keys previews the chart reached.
    PreviewCurrent();
  }
  return QWidget::eventFilter(watched, event);
}

// Creates the window on first use and returns the same one afterwards; parent counts only at
// creation.
ChartSearchWindow& ChartSearchResults(QWidget* parent) {
  if (!Instance()) {
    Instance() = new ChartSearchWindow(parent);
    ReleaseWithRun(DestroyChartSearchResults);
    // The window may also be deleted by its Qt parent; clearing the pointer then lets the next
    // search create a new one.
    QObject::connect(Instance(), &QObject::destroyed, [] { Instance() = nullptr; });
  }
  return *Instance();
}

bool ChartSearchResultsLoaded() { return Instance() != nullptr; }

void DestroyChartSearchResults() {
  delete Instance();
  Instance() = nullptr;
}

// Connects the search to this window; it has to run before a search if the results are to be
// shown.
void InstallChartSearchWindow() {
  ChartSearchWindowHooks hooks;
  hooks.begin = [](const std::string& caller, const std::string& criteria) {
    // Each begin puts a wait cursor on Qt's stack and finish takes one off, even when the window
    // is gone, so every begin needs exactly one finish.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* parent = caller == kChartDBName && ChartDBLoaded() ? ChartDB().parentWidget() : nullptr;
    ChartSearchResults(parent).BeginSearch(caller, criteria);
    // Lets the window appear and paint before the search takes up the thread.
    QApplication::processEvents();
  };
  hooks.status = [](const std::string& text) {
    // Asking ChartSearchResults() would create a window, so this hook and the ones below first
    // check that one exists.
    if (ChartSearchResultsLoaded()) ChartSearchResults().SetStatus(text);
  };
  hooks.add_row = [](int index) {
    if (ChartSearchResultsLoaded()) ChartSearchResults().AddFoundRow(index);
  };
  hooks.finish = [](const std::string& text) {
    if (ChartSearchResultsLoaded()) ChartSearchResults().FinishSearch(text);
    QApplication::restoreOverrideCursor();
  };
  hooks.box_owner = []() -> std::shared_ptr<MessageOwner> {
    return ChartSearchResultsLoaded() ? MessageOwnerOf(&ChartSearchResults()) : nullptr;
  };
  SetChartSearchWindowHooks(std::move(hooks));
  // The chart database's find searches every chart file of the chart folder for a name.
  ChartDatabaseWindowHooks().search_chart_names = [](const std::string& text) {
    // Passing the chart database's name as the caller keeps that window open when a found chart is
    // opened.
    SearchChartNames(text, FolderPath(kFolderCharts), kChartDBName);
  };
}

}  // namespace hy
