/*
 * Shows the moments of an electional search in a sortable list and acts on the rows the user
 * picks. The search drives the window through hooks: begin empties the list, each found entry is
 * appended as a row, and finish sorts the rows by time. A row keeps only its texts and a key with
 * the entry number, so the actions go from row to key to the shared event list and calculate the
 * chart from there. Previews and the Dial box change program-wide drawing settings for a while,
 * and each change is paired with a restore that must stay reachable.
 */
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/calc/calc_driver.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_criteria.h"
#include "halcyra/search/ui/criteria_display.h"
#include "halcyra/wheel/ui/control_font.h"

namespace hy {

namespace {

// Serves as the object name and as the settings key for both the placement and the Preview tick,
// so changing it loses what users have stored.
constexpr const char* kWindowName = "ElectionalSearch";
constexpr const char* kDialogName = "frmResearch";

// Returned by reference so that creation, deletion and the destroyed handler all write the one
// pointer.
ElectionalResultsWindow*& Instance() {
  static ElectionalResultsWindow* window = nullptr;
  return window;
}

// The refine function inside stays empty until SetElectionalRefineHooks fills it, so callers test
// it first.
ElectionalRefineHooks& RefineHooks() {
  static ElectionalRefineHooks hooks;
  return hooks;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Fixed decimals matter because the list sorts this column as text: with equally many digits
// before the point, text order is time order. Eight decimals of a day resolve about a thousandth
// of a second.
std::string JulianText(double jd) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.8f", jd);
  return buf;
}

// Entries count from 1, so 0 is free to mean none; with 5 events, 1 to 5 are found while 0 and 6
// give null. The pointer leads into the event list itself and must not be held across a change of
// that list.
const ElectionalEvent* Entry(int entry) {
  const auto& events = ElectionalEvents();
  if (entry < 1 || entry > static_cast<int>(events.size())) return nullptr;
  return &events[static_cast<std::size_t>(entry - 1)];
}

// The chart of an entry calculated into `slot`; slot 0 adds it to the calculated-charts list.
int CalcEventChart(int entry, int slot) {
  const ElectionalEvent* e = Entry(entry);
  if (!e) return 0;
  const ChartRecord record = ElectionalEventRecord(*e, TheElectionalRequest().Settings);
  // Raised before the calculation, and only for a chart that joins the list; a preview into its
  // own slot leaves the flag as it was.
  if (slot == 0) StoringNewChart() = true;
  return CalcAndStoreChart(record, "", {}, "", 0, slot, 0);
}

}  // namespace

void SetElectionalRefineHooks(ElectionalRefineHooks hooks) { RefineHooks() = std::move(hooks); }

// Builds the controls first, then connects them, and restores the saved placement and Preview tick
// last, when all the widgets those steps can reach exist.
ElectionalResultsWindow::ElectionalResultsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(kWindowName);
  setWindowTitle("Electional Search Results");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);

  auto* picTop = new QWidget(this);
  picTop->setObjectName("picTop");
  auto* top = new QVBoxLayout(picTop);
  top->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(caption, picTop);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
  };
  chkDial_ = new QCheckBox("&Dial", picTop);
  chkDial_->setObjectName("chkDial");
  chkPreview_ = new QCheckBox("&Preview", picTop);
  chkPreview_->setObjectName("chkPreview");
  btnAnimate_ = button("btnAnimate", "&Animate...", "View this event in the animation module");
  btnOpen_ = button("btnOpen", "&Open", "Calculate chart for selected event");
  btnRefine_ = button("btnRefine", "&Refine...", "Run new search within selected time window");
  btnCopy_ = button("btnCopy", "&Copy", "Copy results to clipboard as text");
  btnCancel_ = button("btnCancel", "Stop", "Stop search or quit");
  buttons->addWidget(chkPreview_);
  buttons->addWidget(chkDial_);
  buttons->addWidget(btnOpen_);
  buttons->addWidget(btnAnimate_);
  buttons->addWidget(btnRefine_);
  buttons->addWidget(btnCopy_);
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
  model_->setHorizontalHeaderLabels({"Event", "Date", "Time", "Zone", "JDUT"});
  ListView1_ = new QTreeView(this);
  ListView1_->setObjectName("ListView1");
  ListView1_->setModel(model_);
  ListView1_->setRootIsDecorated(false);
  ListView1_->setUniformRowHeights(true);
  ListView1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1_->setSortingEnabled(true);
  ListView1_->setColumnWidth(0, 130);
  ListView1_->setColumnWidth(1, 130);
  ListView1_->setColumnWidth(2, 110);
  ListView1_->setColumnWidth(3, 130);
  // Hidden because it is only the sort key: the Date and Time columns are display texts whose
  // alphabetical order need not be the order in time.
  ListView1_->setColumnHidden(4, true);
  // The list would otherwise take the keys while it has the focus; the filter sees Enter, Escape
  // and Ctrl+A before it does.
  ListView1_->installEventFilter(this);
  outer->addWidget(ListView1_, 1);

  auto* picBottom = new QFrame(this);
  picBottom->setObjectName("picBottom");
  picBottom->setFrameShape(QFrame::StyledPanel);
  auto* bottom = new QHBoxLayout(picBottom);
  bottom->setContentsMargins(4, 2, 4, 2);
  bottom->addWidget(new QLabel("Use Ctrl or Shift + Mouse for multiple selections", picBottom));
  outer->addWidget(picBottom);

  connect(btnCancel_, &QPushButton::clicked, this, [this] { StopOrQuit(); });
  connect(btnOpen_, &QPushButton::clicked, this, [this] { OpenSelected(); });
  connect(btnAnimate_, &QPushButton::clicked, this, [this] { AnimateCurrent(); });
  connect(btnRefine_, &QPushButton::clicked, this, [this] { RefineCurrent(); });
  connect(btnCopy_, &QPushButton::clicked, this, [this] { CopyResultsText(); });
  connect(ListView1_, &QTreeView::doubleClicked, this, [this] { OpenSelected(); });
  connect(ListView1_, &QTreeView::clicked, this, [this] { PreviewCurrent(); });
  ClearedWhenAPreviewCloses(chkPreview_);
  connect(chkPreview_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      PreviewCurrent();
      ListView1_->setFocus();
    } else if (ChartPreviewLoaded()) {
      ChartPreview().close();
    }
  });
  // Dials or wheels for the previews and the program's pages while the window is open.
  connect(chkDial_, &QCheckBox::toggled, this, [this](bool on) {
    // This is the program's own setting, not a copy, so it changes even when no preview is on;
    // closeEvent puts the earlier value back.
    ChartViewWheelType() = on ? 1 : 0;
    if (!chkPreview_->isChecked()) return;
    PreviewCurrent();
    ListView1_->setFocus();
  });

  RestoreWindowPlacement(this, kWindowName, 0);
  // Enlarges a placement that is too small in either direction without shrinking the other: 500 by
  // 400 becomes 640 by 420, and 700 by 300 becomes 700 by 420. Fitting to the screen comes
  // afterwards, so that it has the last word on the size.
  if (width() < 560 || height() < 360) resize(std::max(width(), 640), std::max(height(), 420));
  FitWindowToScreen(this);
  // Blocked so that restoring the tick doesn't run the toggled handler during construction; the
  // first preview waits for the user to act on a row.
  const QSignalBlocker block(chkPreview_);
  chkPreview_->setChecked(ReadFormNumber(kWindowName, "Preview", "", 0) != 0);
}

ElectionalResultsWindow::~ElectionalResultsWindow() {
  // The slot is 0 until the first preview asks for one, and then there is nothing to give back.
  if (preview_slot_ > 0) FreeTempChartSlot(preview_slot_);
}

void ElectionalResultsWindow::BeginSearch(const std::string& criteria_text) {
  model_->removeRows(0, model_->rowCount());
  // Drops the sort column, so rows stand in the order of arrival until FinishSearch sorts them.
  ListView1_->sortByColumn(-1, Qt::AscendingOrder);
  criteria_text_ = criteria_text;
  lblCriteria_->setText(CriteriaDisplayText(criteria_text));
  InfoPanel_->setText("Searching for time periods where criteria are true");
  // The caption is also the state that StopOrQuit compares, ampersand included; a changed or
  // translated text has to change there too.
  btnCancel_->setText("&Stop");
  // Shown as a window of its own, it takes the keyboard from the search dialog (Stop, Escape).
  BringToFront(this);
  repaint();
}

void ElectionalResultsWindow::SetStatus(const std::string& text) {
  InfoPanel_->setText(Q(text));
  // Paints at once, since a running search may not return to the event loop soon.
  InfoPanel_->repaint();
}

// Adds the row for an entry that is already in the event list; a number without an event is
// ignored. Entry 7 gets the key "7Key", which EntryOfRow reads back as 7 wherever sorting moves
// the row.
void ElectionalResultsWindow::AddEventRow(int entry) {
  const ElectionalEvent* e = Entry(entry);
  if (!e) return;
  QList<QStandardItem*> cells;
  cells << new QStandardItem(Q(ElectionalRowText(*e, ElectionalMixedMode())));
  cells << new QStandardItem(Q(DateText(e->Moment, e->CalendarFlag)));
  cells << new QStandardItem(Q(TimeText(e->Moment)));
  cells << new QStandardItem(Q(ZoneText(e->Zone)));
  cells << new QStandardItem(Q(JulianText(e->JulianDay)));
  // The key names the entry, so that any order of the rows finds its moment.
  cells.front()->setData(Q(std::to_string(entry) + "Key"), Qt::UserRole);
  model_->appendRow(cells);
}

void ElectionalResultsWindow::FinishSearch(const std::string& status, const std::string& criteria_text) {
  ListView1_->sortByColumn(4, Qt::AscendingOrder);
  ListView1_->clearSelection();
  if (model_->rowCount() > 0) {
    // Done after the sort, so row 0 is the first in that order. NoUpdate makes it current without
    // selecting it: Animate, Refine and Preview have a row to work on while the selection stays
    // empty.
    ListView1_->selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
  }
  criteria_text_ = criteria_text;
  lblCriteria_->setText(CriteriaDisplayText(criteria_text));
  InfoPanel_->setText(Q(status));
  btnCancel_->setText("&Quit");
  // The results come to the front at the end, over the search dialog that a press during the run
  // (or the closing message) left active.
  BringToFront(this);
  repaint();
}

// Reading stops at the first non-digit, so "12Key" gives 12 and an empty key gives 0. The number
// is checked against the event list again, because the rows and that list are separate and can
// differ in length.
int ElectionalResultsWindow::EntryOfRow(int row) const {
  if (row < 0 || row >= model_->rowCount()) return 0;
  const std::string key = model_->index(row, 0).data(Qt::UserRole).toString().toStdString();
  const int entry = std::atoi(key.c_str());
  return Entry(entry) ? entry : 0;
}

int ElectionalResultsWindow::CurrentEntry() const {
  const QModelIndex current = ListView1_->currentIndex();
  return current.isValid() ? EntryOfRow(current.row()) : 0;
}

// Goes down the rows as they are displayed, so the entries come in the current sort order and not
// in the order they were clicked.
std::vector<int> ElectionalResultsWindow::SelectedEntries() const {
  std::vector<int> entries;
  for (int row = 0; row < model_->rowCount(); ++row) {
    if (ListView1_->selectionModel()->isRowSelected(row, QModelIndex())) {
      if (const int e = EntryOfRow(row)) entries.push_back(e);
    }
  }
  return entries;
}

void ElectionalResultsWindow::StopOrQuit() {
  if (btnCancel_->text() == "&Stop") {
    // Only asks the search to stop. The window stays open with its rows, and a later press closes
    // it once FinishSearch has changed the caption.
    SearchState().SearchStopRequested = true;
    return;
  }
  close();
}

// Works on the selection, unlike Animate, Refine and Preview, which use the current row. The main
// window is refreshed once after the loop, however many charts were added.
void ElectionalResultsWindow::OpenSelected() {
  if (model_->rowCount() == 0) return;
  for (int entry : SelectedEntries()) CalcEventChart(entry, 0);
  if (MainMenu()) MainMenu()->RefreshCurrentChart();
  CloseFormsNamed(kDialogName);
  close();
}

void ElectionalResultsWindow::AnimateCurrent() {
  const int entry = CurrentEntry();
  if (entry == 0) return;
  // The chart has to be in the list and the main window refreshed before the animation command
  // runs on that window.
  CalcEventChart(entry, 0);
  if (MainMenu()) {
    MainMenu()->RefreshCurrentChart();
    // The animation command closes an open animation window itself. Closed by its name here, the
    // program's one animation window was thrown away under the command that was showing it.
    RunAnimateCommand(MainMenu(), "Animate1");
  }
}

void ElectionalResultsWindow::RefineCurrent() {
  const QModelIndex current = ListView1_->currentIndex();
  if (!current.isValid()) return;
  // The period of the row's pair: an entry and the one that ends (or starts) its period, found by
  // the key so that a re-sorted list still pairs the right moments.
  const int entry = EntryOfRow(current.row());
  if (entry == 0) return;
  // Odd entries begin a pair and even ones end it: 7 and 8 both give 7 and 8. With 9 entries,
  // entry 9 finds no tenth and gives 9 twice. This relies on the search storing its entries pair
  // by pair.
  int first = entry % 2 == 1 ? entry : entry - 1;
  int second = first + 1;
  if (!Entry(second)) second = first;  // a last period without its end: the moment alone
  const ElectionalEvent& a = *Entry(first);
  const ElectionalEvent& b = *Entry(second);
  if (RefineHooks().refine) {
    RefineHooks().refine(DateText(a.Moment, a.CalendarFlag), TimeText(a.Moment), DateText(b.Moment, b.CalendarFlag),
                         TimeText(b.Moment));
  }
  close();
}

// Draws the current row's chart and follows clicks, key releases and both check boxes. The pattern
// switch and the aspect filter are shared by the program, so they are saved, changed for the
// drawing and put back; an early return between those steps would leave the changes in force.
void ElectionalResultsWindow::PreviewCurrent() {
  const int entry = CurrentEntry();
  // Closed (the release of the Enter that acted on a row): nothing to follow.
  if (entry == 0 || !chkPreview_->isChecked() || !isVisible()) return;
  if (preview_slot_ == 0) preview_slot_ = AllocTempChartSlot();
  CalcEventChart(entry, preview_slot_);
  ChartPreviewWindow& preview = ChartPreviewFor(this);
  int pattern = -1;
  PatternTableState& patterns = PatternTable();
  const bool single = SingleSearchPattern(TheElectionalRequest().Criteria, pattern);
  const bool before = patterns.UsePatternPoints;
  const AspectFilterRecord saved = AspectFilter();
  if (single) {
    AspectFilter().Algorithm = 6;
    // The field holds one byte, so the index is limited before the cast: 300 would become 255
    // instead of wrapping round to 44, and a negative index becomes 0.
    AspectFilter().AspectPattern = static_cast<std::uint8_t>(std::clamp(PatternIndexById(pattern), 0, 255));
  }
  patterns.UsePatternPoints = true;
  // Criteria that use a radix chart show it with the found moment's chart on one wheel: the radix
  // inside, the moment outside, in the two-chart design (its chart count is the extension's last digit).
  const SearchCriteria& criteria = TheElectionalRequest().Criteria;
  // The order of the tests counts: the slot number is checked before the chart table is read with
  // it, and a slot whose chart id is 0 counts as empty.
  const bool radix = criteria.UsesRadix && criteria.RadixSlot > 0 && IsValidSlot(criteria.RadixSlot) &&
                     ChartTable(criteria.RadixSlot).ChartId != 0;
  const MainSettingsRecord& settings = MainSettings();
  // A radix picks entry 1 from either list; without one, dials use entry 0 and wheels entry 6.
  const std::string design = chkDial_->isChecked() ? settings.DialFile[radix ? 1 : 0] : settings.WheelFile[radix ? 1 : 6];
  if (radix) {
    const std::string extension = ExtensionPart(design);
    // An extension ending in 3 gives three charts; an empty one, or one ending in a letter, 0 or 6
    // to 9, gives two.
    const int count = !extension.empty() && extension.back() >= '1' && extension.back() <= '5' ? extension.back() - '0' : 2;
    preview.DrawMultiPreview(count, {criteria.RadixSlot, preview_slot_}, StripExtension(FileNamePart(design)), true);
  } else {
    preview.DrawPreview(preview_slot_, StripExtension(FileNamePart(design)));
  }
  // Restored only after the drawing calls, which need the temporary values.
  patterns.UsePatternPoints = before;
  AspectFilter() = saved;
}

// Puts the report on the clipboard and also returns it. The moments are read from the event list
// and not from the rows, so they come in entry order whatever the sorting on screen.
std::string ElectionalResultsWindow::CopyResultsText() {
  const ElectionalRequest& request = TheElectionalRequest();
  const std::string crlf = "\r\n";
  std::string text = "Halcyra v9  " + DateText(GetNowDateTime(), 0) + crlf;
  text += crlf + windowTitle().toStdString() + crlf;
  // The criteria carry one-byte glyph codes: read as the window shows them, then in plain words.
  text += crlf + "Criteria: " + GlyphTextToPlain(CriteriaDisplayText(criteria_text_).toStdString()) + crlf;
  text += "Search From: " + DateText(request.Start, 0) + "  " + TimeText(request.Start) + crlf;
  text += "Search To:   " + DateText(request.End, 0) + "  " + TimeText(request.End) + crlf;
  text += crlf + "Status:      " + GlyphTextToPlain(InfoPanel_->text().toStdString()) + crlf;
  const auto& events = ElectionalEvents();
  // Takes the smaller count, so 5 rows over 4 events copy 4 lines and never read past the list.
  const int rows = std::min(model_->rowCount(), static_cast<int>(events.size()));
  for (int k = 0; k < rows; ++k) {
    const ElectionalEvent& e = events[static_cast<std::size_t>(k)];
    text += crlf + ElectionalCopyText(e) + "\t" + DateText(e.Moment, e.CalendarFlag) + "\t" + TimeText(e.Moment) +
            "\t(" + ZoneText(e.Zone) + ")";
  }
  QApplication::clipboard()->clear();
  QApplication::clipboard()->setText(Q(text));
  return text;
}

void ElectionalResultsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show event can come again without a close between, as after minimising. Without this test
  // the second one would take a Dial choice made here for the program's own.
  if (open_) return;
  // Opened: the choice of dials follows the program's until the window closes again.
  open_ = true;
  kept_wheel_type_ = ChartViewWheelType();
  // Without the block, ticking the box would write 1 to the program's setting, and a value of 2
  // would be lost as soon as the window opened.
  const QSignalBlocker block(chkDial_);
  chkDial_->setChecked(kept_wheel_type_ > 0);
}

// Closing during a search also asks it to stop. The Preview tick is saved before the preview is
// closed, so nothing that closing does to the box reaches the settings. The wheel type is given
// back only if the window was open, because a close without a show would write a value that was
// never read.
void ElectionalResultsWindow::closeEvent(QCloseEvent* event) {
  if (SearchState().SearchRunning) SearchState().SearchStopRequested = true;
  SaveWindowPlacement(this, kWindowName);
  SaveFormNumber(kWindowName, "Preview", chkPreview_->isChecked() ? 1 : 0, "");
  ClosePreviewWithListWindow(chkPreview_);
  if (open_) ChartViewWheelType() = kept_wheel_type_;
  open_ = false;
  event->accept();
}

void ElectionalResultsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Unlike the Stop button, Escape closes the window even while the search runs.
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

bool ElectionalResultsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListView1_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      OpenSelected();
      return true;
    }
    if (key->key() == Qt::Key_Escape || (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier))) {
      // Called directly and then reported as handled, so the list doesn't act on the same key as
      // well.
      keyPressEvent(key);
      return true;
    }
  }
  // On release the list has already moved its current row, so the preview shows the row the key
  // led to. The event still goes on to the list.
  if (watched == ListView1_ && event->type() == QEvent::KeyRelease) PreviewCurrent();
  return QWidget::eventFilter(watched, event);
}

// Creates the window on first use; the parent counts only then and is ignored while the window
// exists.
ElectionalResultsWindow& ElectionalResults(QWidget* parent) {
  if (!Instance()) {
    Instance() = new ElectionalResultsWindow(parent);
    ReleaseWithRun(DestroyElectionalResults);
    // Covers a deletion by the parent, which would otherwise leave the pointer dangling; the next
    // call then builds a new window.
    QObject::connect(Instance(), &QObject::destroyed, [] { Instance() = nullptr; });
  }
  return *Instance();
}

bool ElectionalResultsLoaded() { return Instance() != nullptr; }

// May be called when there is no window, since deleting null does nothing.
void DestroyElectionalResults() {
  delete Instance();
  Instance() = nullptr;
}

// Must run before a search that should be seen here. Only begin creates the window; the other
// hooks test for it first, so a late status or row can't bring back one that was destroyed.
void InstallElectionalResultsWindow() {
  ElectionalWindowHooks hooks;
  hooks.begin = [](const std::string& criteria) {
    ElectionalResults(MainMenu()).BeginSearch(criteria);
    // Lets the new window appear before the search goes on.
    QApplication::processEvents();
  };
  hooks.status = [](const std::string& text) {
    if (ElectionalResultsLoaded()) ElectionalResults().SetStatus(text);
  };
  hooks.add_row = [](int entry) {
    if (ElectionalResultsLoaded()) ElectionalResults().AddEventRow(entry);
  };
  hooks.finish = [](const std::string& status, const std::string& criteria) {
    if (ElectionalResultsLoaded()) ElectionalResults().FinishSearch(status, criteria);
  };
  hooks.visible = [] { return ElectionalResultsLoaded() && ElectionalResults().isVisible(); };
  SetElectionalWindowHooks(std::move(hooks));
}

}  // namespace hy
