/*
 * Lets the user give each position of a chart page one of the calculated charts, then view, print
 * or report on the result or hand the picks to a caller. FillPageChartList empties the positions,
 * a click in the chart list fills the current one, and UpdateButtons keeps View, Print and Reports
 * disabled until all positions are filled. The picks, the page file and the chosen page entry are
 * statics outside the window, so they outlive it and must be set before View or Print reads them.
 * The title and the hand-over, task and synastry modes decide what View and Reports do.
 */
#include "halcyra/chartwindows/ui/multi_wheel_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>

#include "halcyra/foundation/print_routines.h"
#include "halcyra/foundation/ui/print_queue.h"
#include "halcyra/foundation/ui/print_wait.h"
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/wheel/chart_description_text.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/pages/page_file.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/pages/page_layout.h"
#include "halcyra/pages/page_output.h"
#include "halcyra/pages/page_render.h"
#include "halcyra/foundation/ui/window_lifetime.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Empty until MultiWheel() first needs the window, and empty again after DestroyMultiWheel.
std::unique_ptr<MultiWheelWindow>& Instance() {
  static std::unique_ptr<MultiWheelWindow> window;
  return window;
}

// References to the hooks themselves, so an opener installed later is seen at the next call; an
// empty function means that no reports can be opened.
std::function<void(int, int)>& ReportsOpener() { return ChartWindowOpenerHooks().ReportWindow; }
std::function<bool(int, int, QWidget*)>& AshtkootReports() { return ChartWindowOpenerHooks().AshtkootReports; }

// A caption over a list or the details picture.
QLabel* Caption(const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

}  // namespace

// Chart ids, not slots, by position: index 0 belongs to position 1, and 0 means no chart picked.
// Just the first page_chart_count_ entries are in use.
std::array<int, 12>& MultiWheelChartIds() {
  static std::array<int, 12> ids{};
  return ids;
}

std::string& MultiWheelPageFile() {
  static std::string file;
  return file;
}

// 1 or more names an entry of the chart view whose charts View replaces; 0 makes View draw
// MultiWheelPageFile instead.
int& ChosenPageSlot() {
  static int slot = 0;
  return slot;
}

bool PrinterAvailable() {
  // Printing never waits for a printer: without one set up, the print dialog prints to a PDF file.
  return true;
}

MultiWheelWindow::MultiWheelWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("MultiWheel");
  setWindowTitle("Multi-Wheel Chart Selection");
  setModal(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(Caption("Selected Charts", this), 0, 0);
  wheel_list_ = new QListWidget(this);
  wheel_list_->setObjectName("WheelList");
  grid->addWidget(wheel_list_, 1, 0);
  grid->addWidget(Caption("Chart Details", this), 0, 1);
  details_ = new QLabel(this);
  details_->setObjectName("Window1");
  details_->setFrameShape(QFrame::StyledPanel);
  details_->setMinimumSize(240, 200);
  // The picture is drawn to the label's size. Were the pixmap's own size hint to count, the layout
  // would hold the label at the last picture's size and the window could not shrink again.
  details_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(details_, 1, 1, 3, 1);
  grid->addWidget(Caption("Charts", this), 2, 0);
  chart_list_ = new QListWidget(this);
  chart_list_->setObjectName("ChartList");
  grid->addWidget(chart_list_, 3, 0);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  grid->setRowStretch(1, 1);
  grid->setRowStretch(3, 3);

  auto* buttons = new QHBoxLayout;
  buttons_ = buttons;
  ok_ = new QPushButton("&View", this);
  ok_->setObjectName("OKButton");
  ok_->setDefault(true);
  report_ = new QPushButton("&Reports", this);
  report_->setObjectName("ReportButton");
  print_ = new QPushButton("&Print...", this);
  print_->setObjectName("PrintButton");
  clear_ = new QPushButton("&Clear", this);
  clear_->setObjectName("ClearButton");
  cancel_ = new QPushButton("&Quit", this);
  cancel_->setObjectName("CancelButton");
  buttons->addWidget(report_);
  buttons->addStretch(1);
  for (QPushButton* b : {ok_, print_, clear_, cancel_}) buttons->addWidget(b);
  grid->addLayout(buttons, 4, 0, 1, 2);

  // itemClicked comes from the mouse and not from setCurrentRow, so code that picks a row has to
  // call the handler itself, as ClickChart and ClickPosition do.
  connect(wheel_list_, &QListWidget::itemClicked, this, [this] { PositionClicked(); });
  connect(chart_list_, &QListWidget::itemClicked, this, [this] { ChartClicked(); });
  connect(ok_, &QPushButton::clicked, this, &MultiWheelWindow::View);
  connect(print_, &QPushButton::clicked, this, &MultiWheelWindow::Print);
  connect(report_, &QPushButton::clicked, this, &MultiWheelWindow::Reports);
  connect(clear_, &QPushButton::clicked, this, &MultiWheelWindow::Clear);
  connect(cancel_, &QPushButton::clicked, this, &MultiWheelWindow::Quit);
  resize(720, 460);
  UpdateButtons();
}

void MultiWheelWindow::FillChartList() {
  filling_ = true;
  const QListWidgetItem* kept = chart_list_->currentItem();
  // The selection is kept by chart id, since rows may shift, and the id is read before clear()
  // deletes the item.
  const int kept_id = kept ? kept->data(Qt::UserRole).toInt() : 0;
  chart_list_->clear();
  const CalculatedChartList& charts = hy::ChartList();
  for (int row = 0; row < charts.NumListCharts(); ++row) {
    const int id = charts.ListChartIds[static_cast<std::size_t>(row)];
    const int slot = id > 0 ? GetChartSlot(id) : 0;
    std::string text, combo;
    if (IsValidSlot(slot)) ChartListText(slot, text, combo);
    // A row is added even when the chart has no valid slot, so that rows here keep matching rows
    // of the calculated list; Activated picks by row number.
    auto* item = new QListWidgetItem(Q(text).replace('\t', "    "), chart_list_);
    item->setData(Qt::UserRole, id);
    if (id == kept_id && kept_id != 0) chart_list_->setCurrentItem(item);
  }
  filling_ = false;
}

bool MultiWheelWindow::event(QEvent* event) {
  // The list follows the calculated charts: charts cast while the window stood open appear in it.
  if (event->type() == QEvent::WindowActivate && chart_list_->count() != hy::ChartList().NumListCharts()) {
    FillChartList();
  }
  // Runs after the refill above, because it may click rows of the list.
  if (event->type() == QEvent::WindowActivate) Activated();
  return QDialog::event(event);
}

// Starts a new choice. The title goes in first because InAshtkootMode reads it, and the prefixes
// go in before LineFor uses them. Synastry mode is switched off here, so
// SetSynastryInterpMode(true) must come after this call. With modal set, the call returns once the
// window is hidden.
void MultiWheelWindow::FillPageChartList(const std::string& description, const std::vector<std::string>& placements,
                                         bool modal) {
  setWindowTitle(Q(description.empty() ? std::string("Multi-Wheel Chart Selection") : description));
  prefixes_.clear();
  wheel_list_->clear();
  // Twelve is the size of MultiWheelChartIds; further placements are dropped.
  page_chart_count_ = static_cast<int>(std::min<std::size_t>(placements.size(), 12));
  for (int i = 0; i < page_chart_count_; ++i) {
    prefixes_.push_back(placements[static_cast<std::size_t>(i)] + "\t");
    wheel_list_->addItem(Q(LineFor(i, 0)));
  }
  MultiWheelChartIds().fill(0);
  synastry_interp_mode_ = false;
  if (wheel_list_->count() > 0) wheel_list_->setCurrentRow(0);
  FillChartList();
  // A new choice starts with no chart picked: the last pick was for the positions just emptied.
  filling_ = true;
  chart_list_->setCurrentRow(-1);
  chart_list_->clearSelection();
  filling_ = false;
  // Slot 0 stands for no chart, so the picture of the previous choice's chart goes away.
  ShowDetails(0);
  UpdateButtons();
  Activated();
  if (modal) {
    exec();
  } else {
    show();
    raise();
    activateWindow();
  }
}

// Builds a position's text: for placement "Chart 1" it is "Chart 1", a tab, then the name, " - "
// and the kind, with the selection name in brackets when there is one. Without a valid chart the
// prefix stands alone, which is how Clear empties a line.
std::string MultiWheelWindow::LineFor(int position, int chart_id) const {
  std::string line = position >= 0 && position < static_cast<int>(prefixes_.size()) ? prefixes_[position] : "\t";
  const int slot = chart_id > 0 ? GetChartSlot(chart_id) : 0;
  if (!IsValidSlot(slot)) return line;
  const ChartSlot& s = ChartTable(slot);
  std::string name = TrimBlanks(s.Record.Details.Name);
  // A record without a name of its own shows the name of its base details.
  if (name.empty()) name = TrimBlanks(s.Record.BaseDetails.Name);
  line += name + " - " + ChartKindName(s.Record.ChartType, s.Record.Method, s.Record.EventType);
  const std::string selection = TrimBlanks(s.SelectionName);
  if (!selection.empty()) line += " (" + selection + ")";
  return line;
}

std::string MultiWheelWindow::PositionText(int position) const {
  const QListWidgetItem* item = wheel_list_->item(position);
  return item ? item->text().toStdString() : std::string();
}

void MultiWheelWindow::ShowDetails(int slot) {
  // Remembered so that showEvent and resizeEvent can draw the same chart again at the new size.
  details_slot_ = slot;
  const QSize size = details_->size();
  details_image_ = ChartDetailsPicture(slot, std::max(40, size.width()), std::max(40, size.height()),
                                       devicePixelRatioF());
  details_->setPixmap(QPixmap::fromImage(details_image_));
}

// Assigns the clicked chart to the current position. A chart whose slot is not valid changes
// nothing.
void MultiWheelWindow::ChartClicked() {
  if (filling_) return;
  QListWidgetItem* item = chart_list_->currentItem();
  if (!item || page_chart_count_ < 1) return;
  const int id = item->data(Qt::UserRole).toInt();
  const int slot = id > 0 ? GetChartSlot(id) : 0;
  if (!IsValidSlot(slot)) return;
  MakeCurrent(slot);
  ShowDetails(slot);
  int w = wheel_list_->currentRow() + 1;
  // With no position current, the chart goes to position 1.
  if (w < 1) w = 1;
  MultiWheelChartIds()[static_cast<std::size_t>(w - 1)] = id;
  wheel_list_->item(w - 1)->setText(Q(LineFor(w - 1, id)));
  // The next position, when it has no chart yet, takes the next click.
  const int n = (w % page_chart_count_) + 1;
  // With three positions, filling the first gives n = 2, and filling the third wraps to n = 1. If
  // position n already has a chart the highlight stays put, so another click replaces the chart
  // just assigned.
  wheel_list_->setCurrentRow(MultiWheelChartIds()[static_cast<std::size_t>(n - 1)] == 0 ? n - 1 : w - 1);
  UpdateButtons();
}

// Shows the chart of a filled position. An empty position just becomes the target of the next
// chart click, and a chart no longer in the list is passed over.
void MultiWheelWindow::PositionClicked() {
  const int w = wheel_list_->currentRow() + 1;
  if (w < 1 || w > page_chart_count_) return;
  const int id = MultiWheelChartIds()[static_cast<std::size_t>(w - 1)];
  if (id == 0) return;
  QListWidgetItem* current = chart_list_->currentItem();
  // Its chart is already the highlighted one, so there is nothing to show or assign.
  if (current && current->isSelected() && current->data(Qt::UserRole).toInt() == id) return;
  for (int row = 0; row < chart_list_->count(); ++row) {
    if (chart_list_->item(row)->data(Qt::UserRole).toInt() == id) {
      // As a click: the chart is shown and assigned again.
      chart_list_->setCurrentRow(row);
      // The same id goes back into the same position, but the highlight may then move on to the
      // next position if that is empty.
      ChartClicked();
      return;
    }
  }
}

// Counts from 0; a position outside the list is ignored.
void MultiWheelWindow::ClickPosition(int position) {
  if (position < 0 || position >= wheel_list_->count()) return;
  wheel_list_->setCurrentRow(position);
  PositionClicked();
}

void MultiWheelWindow::MakeCurrent(int slot) {
  // The main window's list, status line and preview follow, so that the chart shown as current is
  // the one the next command uses.
  if (MainWindowBase* main = MainMenu(); main && IsValidSlot(slot)) main->OnChartClick(ChartTable(slot).ChartId);
  // Set last, so that this slot holds whatever the main window's click handling did to the current
  // chart, and also when there is no main window.
  CurrentChart() = slot;
}

void MultiWheelWindow::ClickChart(int row) {
  if (row < 0 || row >= chart_list_->count()) return;
  chart_list_->setCurrentRow(row);
  ChartClicked();
}

// False when the chart is not in the list; the positions are then unchanged.
bool MultiWheelWindow::ClickChartId(int chart_id) {
  for (int row = 0; row < chart_list_->count(); ++row) {
    if (chart_list_->item(row)->data(Qt::UserRole).toInt() == chart_id) {
      ClickChart(row);
      return true;
    }
  }
  return false;
}

void MultiWheelWindow::UpdateButtons() {
  // A window without positions counts as not filled, so its commands stay off.
  bool all = page_chart_count_ > 0;
  for (int i = 0; i < page_chart_count_; ++i) all = all && MultiWheelChartIds()[static_cast<std::size_t>(i)] != 0;
  ok_->setEnabled(all);
  print_->setEnabled(all && !synastry_interp_mode_ && PrinterAvailable());
  const bool reports = InAshtkootMode() ? static_cast<bool>(AshtkootReports()) : static_cast<bool>(ReportsOpener());
  // Reports take one or two charts. With three positions filled, View and Print are enabled but
  // Reports is not. The hook is tested here because Reports calls ReportsOpener without a check of
  // its own.
  report_->setEnabled(all && page_chart_count_ < 3 && reports && !synastry_interp_mode_);
}

void MultiWheelWindow::SetSynastryInterpMode(bool on) {
  synastry_interp_mode_ = on;
  UpdateButtons();
}

// Empties the positions but leaves the chart list, the details picture and the current chart
// alone.
void MultiWheelWindow::Clear() {
  for (int i = 0; i < page_chart_count_; ++i) {
    MultiWheelChartIds()[static_cast<std::size_t>(i)] = 0;
    wheel_list_->item(i)->setText(Q(LineFor(i, 0)));
  }
  if (wheel_list_->count() > 0) wheel_list_->setCurrentRow(0);
  UpdateButtons();
}

namespace {
// Position texts "Chart 1" to "Chart n" of a choice that has no page of its own.
std::vector<std::string> NumberedPlacements(int count) {
  std::vector<std::string> placements;
  // A count of 0 gives one position and 20 gives twelve, the size of MultiWheelChartIds.
  for (int i = 1; i <= std::clamp(count, 1, 12); ++i) placements.push_back("Chart " + std::to_string(i));
  return placements;
}
}  // namespace

// Asks for base charts and passes their ids to run. View calls run from inside the modal loop, so
// it has finished when this returns; it is not called when the window is left another way. The
// shared window's buttons are borrowed and must be put back afterwards.
void MultiWheelWindow::AskTaskBaseCharts(const std::string& caption, int count,
                                         std::function<void(const std::vector<int>&)> run) {
  const std::vector<std::string> placements = NumberedPlacements(count);
  task_run_ = std::move(run);
  ok_->setText("&Run");
  print_->hide();
  report_->hide();
  cancel_->setEnabled(false);
  FillPageChartList(caption, placements, true);
  task_run_ = nullptr;
  ok_->setText("&View");
  print_->show();
  report_->show();
  cancel_->setEnabled(true);
  UpdateButtons();
}

// Returns the ids in position order, or an empty vector when the window was left without View.
// View is enabled only with all positions filled, so no returned id is 0.
std::vector<int> MultiWheelWindow::ChooseHandOverCharts(const std::string& caption, int count) {
  const std::vector<std::string> placements = NumberedPlacements(count);
  hand_over_mode_ = true;
  hand_over_chosen_ = false;
  print_->hide();
  report_->hide();
  FillPageChartList(caption, placements, true);
  hand_over_mode_ = false;
  print_->show();
  report_->show();
  UpdateButtons();
  if (!hand_over_chosen_) return {};
  return std::vector<int>(MultiWheelChartIds().begin(), MultiWheelChartIds().begin() + page_chart_count_);
}

void MultiWheelWindow::View() {
  // The checks below rely on this: past it, each position in use has a chart. The modes are tried
  // in order: hand-over, task, synastry, then the ordinary page.
  if (!ok_->isEnabled()) return;
  if (hand_over_mode_) {
    hand_over_chosen_ = true;
    hand_over_mode_ = false;
    hide();
    return;
  }
  if (task_run_) {
    const std::vector<int> ids(MultiWheelChartIds().begin(), MultiWheelChartIds().begin() + page_chart_count_);
    // A copy, so the function stays alive while it runs even if it leads to task_run_ being
    // replaced.
    const auto run = task_run_;
    hide();
    run(ids);
    return;
  }
  if (synastry_interp_mode_) {
    const int first = GetChartSlot(MultiWheelChartIds()[0]);
    const int second = page_chart_count_ >= 2 ? GetChartSlot(MultiWheelChartIds()[1]) : 0;
    // Looking up the second chart may have reused the first one's slot.
    const int current = second != 0 && second == first ? GetChartSlot(MultiWheelChartIds()[0]) : first;
    // Equal slots mean the first id was looked up again, so the current chart is the first
    // position's and not the second's. The window stays open in this mode.
    CurrentChart() = current;
    const auto& opener = ChartWindowOpenerHooks().SynastryInterps;
    if (opener) opener(current, second, this);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<int> ids(MultiWheelChartIds().begin(), MultiWheelChartIds().begin() + page_chart_count_);
  ChartView& view = ChartViewWindow();
  const int entry = ChosenPageSlot();
  // Used up at once: the next View draws the page file unless an opener chooses an entry again.
  ChosenPageSlot() = 0;
  bool shown = false;
  if (entry >= 1) {
    shown = view.ReplaceEntryCharts(entry, ids);
  } else {
    shown = view.ShowChartsOnPage(MultiWheelPageFile(), ids);
  }
  // Restored before the message below, which would otherwise appear under the wait cursor.
  QApplication::restoreOverrideCursor();
  hide();
  if (!shown) ShowMessage("Error whilst in MultiWheel\n\nThe page could not be drawn.", kMbIconExclamation, "Draw Error");
}

void MultiWheelWindow::Print() {
  if (!print_->isEnabled()) return;
  // Copied into both lambdas, so the job keeps the charts picked at this moment.
  const std::vector<int> ids(MultiWheelChartIds().begin(), MultiWheelChartIds().begin() + page_chart_count_);
  PrintRequest request("MultiWheel", "Print", kPrintPrompt);
  request.document_kind = "Chart Page";
  request.print = [ids](QPrinter& printer, int) {
    std::string sizes;
    bool redraw = false, failed = false;
    const int current = CurrentChart();
    RenderChartPage(kOutputPrinter, &printer, 0, MultiWheelPageFile(), sizes, 0, ids, redraw, true, failed);
    // Rendering may change the current chart; printing must not leave it changed.
    CurrentChart() = current;
    if (failed) ShowDrawError("Print", 0);
    return !failed;
  };
  request.queue = [ids](int copies) {
    QueueCharts charts{};
    // The queue's chart array is filled from index 1: two charts go into 1 and 2, and the rest,
    // index 0 included, stays 0. The bound keeps k + 1 within kQueueChartCount.
    for (std::size_t k = 0; k < ids.size() && k < static_cast<std::size_t>(kQueueChartCount); ++k)
      charts[k + 1] = static_cast<std::int16_t>(ids[k]);
    PrintQueue().AddToQueue(MultiWheelPageFile(), charts, 0, 0, copies, false);
  };
  ShowPrintDialog(this, request);
  update();
}

void MultiWheelWindow::Reports() {
  if (!report_->isEnabled()) return;
  const int first = GetChartSlot(MultiWheelChartIds()[0]);
  int second = page_chart_count_ >= 2 && MultiWheelChartIds()[1] != 0 ? GetChartSlot(MultiWheelChartIds()[1]) : 0;
  // Looking up the second chart may have reused the first one's slot.
  int current = first;
  if (second != 0 && second == current) current = GetChartSlot(MultiWheelChartIds()[0]);
  // Done after both look-ups, when the slots are settled.
  MakeCurrent(current);
  if (InAshtkootMode() && AshtkootReports()) {
    AshtkootReports()(current, second, this);
    return;
  }
  ReportsOpener()(current, second);
}

// Ends the special modes but keeps the title, the positions and their charts.
void MultiWheelWindow::Quit() {
  synastry_interp_mode_ = false;
  AshtkootMode() = false;
  hide();
}

void MultiWheelWindow::Activated() {
  ArrangeForMode();
  // The compatibility page starts from the charts selected in the main list, in list order.
  if (InAshtkootMode() && page_chart_count_ >= 2 && MultiWheelChartIds()[0] == 0 && MultiWheelChartIds()[1] == 0 &&
      selection_source_) {
    // Reached only while both positions are empty, so a later activation does not overwrite picks,
    // though one after Clear fills them again. The selection is copied before the first click,
    // since ClickChart also moves the main window's list.
    const std::vector<bool> selected = selection_source_();
    for (std::size_t row = 0; row < selected.size() && static_cast<int>(row) < chart_list_->count(); ++row) {
      // Each click moves on to the next empty position: with rows 2 and 5 selected, position 1
      // gets row 2 and position 2 gets row 5.
      if (selected[row]) ClickChart(static_cast<int>(row));
    }
  }
}

// The mode is recognised by the window title, ignoring case and outer blanks, and not by
// AshtkootMode().
bool MultiWheelWindow::InAshtkootMode() const {
  return windowTitle().trimmed().toUpper() == QString(kAshtkootPageDescription).toUpper();
}

void MultiWheelWindow::ArrangeForMode() {
  // Reports and View trade places on the compatibility page: its main command is Reports.
  QPushButton* left = InAshtkootMode() ? ok_ : report_;
  QPushButton* right = InAshtkootMode() ? report_ : ok_;
  // The buttons already stand in the right order, the usual case when the window is activated.
  if (buttons_->indexOf(left) == 0) return;
  buttons_->removeWidget(left);
  buttons_->removeWidget(right);
  // With both buttons out, the stretch is at 0 and Print at 1. Inserting at 0 and then at 2 gives
  // left, stretch, right, Print, Clear, Quit.
  buttons_->insertWidget(0, left);
  buttons_->insertWidget(2, right);  // after the stretch
  ok_->setDefault(!InAshtkootMode());
  report_->setDefault(InAshtkootMode());
}

void MultiWheelWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Hides without Quit, so the synastry and Ashtkoot modes stay as they are; hiding also ends a
    // modal run.
    hide();
    return;
  }
  QDialog::keyPressEvent(event);
}

void MultiWheelWindow::closeEvent(QCloseEvent* event) {
  // Closed by its box: hidden, and shown again as it was by the next opener.
  Quit();
  // Keeps Qt from closing the window itself, which Quit has already hidden.
  event->ignore();
}

void MultiWheelWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The label may not have had its final size when the picture was drawn for the hidden window.
  ShowDetails(details_slot_);
}

void MultiWheelWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // While hidden nothing is drawn; showEvent does it.
  if (isVisible()) ShowDetails(details_slot_);
}

MultiWheelWindow& MultiWheel() {
  if (!Instance()) {
    Instance() = std::make_unique<MultiWheelWindow>();
    // Left to the static pointer alone, the widget would be destroyed after main, when
    // QApplication is gone. Both functions reset the same pointer, so whichever runs second does
    // nothing.
    ReleaseWithRun(DestroyMultiWheel);
    ReleaseWithApplication([] { Instance().reset(); });
  }
  return *Instance();
}

// Asks without creating the window, which MultiWheel() would do.
bool MultiWheelExists() { return static_cast<bool>(Instance()); }
// References obtained from MultiWheel() are invalid afterwards; the next call makes a new window.
void DestroyMultiWheel() { Instance().reset(); }

// False when the page cannot be read, with the page file and window left as they were. True says
// the page was read, not that the user viewed it.
bool FillPageChartListFromFile(const std::string& page_file, const std::vector<int>& chart_ids, bool modal) {
  std::shared_ptr<PageClass> page = ReadPageFile(page_file, 0, true);
  if (!page) return false;
  MultiWheelPageFile() = page_file;
  std::vector<std::string> placements;
  for (int i = 1; i <= std::clamp<int>(page->NumCharts(), 1, 12); ++i) {
    placements.push_back(TrimBlanks(page->ChartPlacementDesc(i)));
  }
  MultiWheelWindow& window = MultiWheel();
  // Opened non-modally even for a modal request: exec() would block here before the given charts
  // were assigned.
  window.FillPageChartList(TrimBlanks(page->Description()), placements, false);
  // Position after position takes the charts given, as clicks would.
  for (int id : chart_ids) {
    // Ids of 0 or less are skipped without leaving a gap: 5, 0, 7 puts chart 5 in position 1 and
    // chart 7 in position 2.
    if (id > 0) window.ClickChartId(id);
  }
  if (modal) window.exec();
  return true;
}

void OpenMultiWheelForPair(const std::string& page_file, const std::string& description,
                           const std::string& placement1, const std::string& placement2) {
  MultiWheelPageFile() = page_file;
  // Cleared so that View draws this page and does not replace the charts of an entry chosen
  // earlier.
  ChosenPageSlot() = 0;
  MultiWheel().FillPageChartList(description, {placement1, placement2}, false);
}

}  // namespace hy
