#include "halcyra/chartwindows/ui/chart_selection_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/main_chart_list.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/window_services.h"

namespace hy {

namespace {
constexpr const char* kWindow = "frmChartSel";
std::function<void(ChartSelectionPanel&)>& Observer() {
  static std::function<void(ChartSelectionPanel&)> observer;
  return observer;
}
}  // namespace

int ChartSelectionPanelWidth(int frame_width, double scale) {
  return static_cast<int>(std::nearbyint((frame_width + 327) * scale));
}

int MainWindowFrameWidth() {
  const MainWindowBase* main = MainMenu();
  if (!main) return 0;
  return std::max(0, main->frameGeometry().width() - main->width());
}

void SetChartSelectionObserver(std::function<void(ChartSelectionPanel&)> observer) {
  Observer() = std::move(observer);
}

ChartSelectionPanel::ChartSelectionPanel(const std::string& target, std::function<void(int)> apply, QWidget* parent)
    : QDialog(parent), target_(target), apply_(std::move(apply)) {
  setObjectName(kWindow);
  setWindowTitle("Chart Selection");
  auto* v = new QVBoxLayout(this);
  // The main window's list as it stands: its columns, in its widths.
  list_ = new QTreeWidget(this);
  list_->setObjectName("lvCharts");
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->header()->setSectionsClickable(false);
  {
    QStringList titles;
    bool default_columns = false;
    const ListColumnLayout layout =
        MainChartListColumns(logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0, &default_columns);
    // The default's widths are the main list's own, Name included: none stretches here.
    if (default_columns) {
      list_->header()->setStretchLastSection(false);
      list_->header()->setMinimumSectionSize(
          std::min(list_->header()->minimumSectionSize(), layout.Items[1].Width));  // "#" is narrower
      list_->setColumnWidth(1, layout.Items[1].Width);
    }
    for (const ListColumn& c : layout.Items) {
      columns_.push_back(c.Type);
      titles << QString::fromStdString(ChartColumnHeader(c.Type));
    }
    list_->setHeaderLabels(titles);
    for (int i = 0; i < layout.Count(); ++i) list_->setColumnWidth(i, layout.Items[static_cast<std::size_t>(i)].Width);
  }
  v->addWidget(list_);
  list_->viewport()->installEventFilter(this);
  // The bottom panel: the two boxes one above the other, the buttons beside them, so that the row
  // fits the panel's narrow fixed width.
  auto* bottom = new QHBoxLayout;
  auto* boxes = new QVBoxLayout;
  boxes->setSpacing(2);
  auto_apply_ = new QCheckBox("&Auto Apply", this);
  auto_apply_->setObjectName("chkAutoApply");
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnSelect");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  transparent_ = new QCheckBox("&Transparent", this);
  transparent_->setObjectName("chkTransparent");
  boxes->addWidget(auto_apply_);
  boxes->addWidget(transparent_);
  bottom->addLayout(boxes);
  bottom->addStretch();
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  v->addLayout(bottom);
  auto_apply_->setChecked(ReadFormNumber(kWindow, "AutoApply", target_, -1) != 0);
  connect(list_, &QTreeWidget::itemClicked, this, [this] {
    if (auto_apply_->isChecked()) ApplyChartSelection();
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &ChartSelectionPanel::Ok);
  connect(ok, &QPushButton::clicked, this, &ChartSelectionPanel::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Partly see-through, so the opener changing behind the panel stays in view; never kept.
  connect(transparent_, &QCheckBox::toggled, this, [this](bool on) { setWindowOpacity(on ? 192.0 / 255.0 : 1.0); });
  edit_menu_ = new QMenu("&Edit", this);
  edit_menu_->setObjectName("mnuEdit");
  const std::pair<const char*, const char*> items[6] = {{"mnuEditChart0", "Copy && Edit Chart..."},
                                                        {"mnuEditChart1", "Edit Chart..."},
                                                        {"mnuEditEvents", "Edit Chart &Events..."},
                                                        {"mnuEditComments", "Edit Chart &Comments..."},
                                                        {"mnuToggle0", "Toggle Chart &Zodiac"},
                                                        {"mnuToggle1", "Toggle Lunar &Node"}};
  for (int i = 0; i < 6; ++i) {
    if (i == 4) edit_menu_->addSeparator();
    QAction* a = edit_menu_->addAction(items[i].second);
    a->setObjectName(items[i].first);
    connect(a, &QAction::triggered, this, [this, i] { RunEditCommand(i); });
  }
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The row under the mouse is selected (and applied with Auto Apply) before the menu opens.
    if (QTreeWidgetItem* item = list_->itemAt(at)) ClickRow(list_->indexOfTopLevelItem(item));
    edit_menu_->popup(list_->viewport()->mapToGlobal(at));
  });
  resize(327, 420);
  RestoreWindowPlacement(this, std::string(kWindow) + target_, 0);
  // The panel is sized in height only, down to 200 pixels; its width is the one its frame allows.
  const int frame = MainWindowFrameWidth();
  const double scale = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
  setFixedWidth(std::max(1, ChartSelectionPanelWidth(frame, scale) - frame));
  setMinimumHeight(200);
  FillChartList(-1);
}

ChartSelectionPanel::~ChartSelectionPanel() = default;

void ChartSelectionPanel::FillChartList(int select_row) {
  list_->clear();
  const CalculatedChartList& charts = ChartList();
  for (int row = 0; row < charts.NumListCharts(); ++row) {
    const int id = charts.ListChartIds[static_cast<std::size_t>(row)];
    const int slot = id > 0 ? GetChartSlot(id) : 0;
    auto* item = new QTreeWidgetItem(list_);
    for (std::size_t c = 0; c < columns_.size(); ++c)
      if (IsValidSlot(slot)) item->setText(static_cast<int>(c), QString::fromStdString(ChartColumnText(columns_[c], slot)));
    item->setData(0, Qt::UserRole, id);
  }
  WidenColumnsToTexts(list_);
  natural_widths_.clear();
  for (int i = 0; i < list_->header()->count(); ++i) natural_widths_.push_back(list_->columnWidth(i));
  FitColumnsToList();
  if (select_row >= 0 && select_row < list_->topLevelItemCount()) list_->setCurrentItem(list_->topLevelItem(select_row));
}

void ChartSelectionPanel::FitColumnsToList() {
  // The panel's width is fixed: a column wider than the list leaves would bring a scroll bar, and a
  // click on a row would scroll the type and number out of sight. The widest column (the name)
  // gives way first; its text is cut short with "...".
  QHeaderView* header = list_->header();
  // From the widths the texts ask for, each time (the room may have grown).
  for (std::size_t i = 0; i < natural_widths_.size() && static_cast<int>(i) < header->count(); ++i)
    list_->setColumnWidth(static_cast<int>(i), natural_widths_[i]);
  const int room = list_->viewport()->width();
  const int least = std::max(header->minimumSectionSize(), list_->fontMetrics().horizontalAdvance("XXXX"));
  for (;;) {
    int total = 0, widest = -1;
    for (int i = 0; i < header->count(); ++i) {
      if (header->isSectionHidden(i)) continue;
      total += header->sectionSize(i);
      if (widest < 0 || header->sectionSize(i) > header->sectionSize(widest)) widest = i;
    }
    const int over = total - room;
    if (over <= 0 || widest < 0 || header->sectionSize(widest) <= least) break;
    list_->setColumnWidth(widest, std::max(least, header->sectionSize(widest) - over));
  }
  list_->horizontalScrollBar()->setValue(0);
}

bool ChartSelectionPanel::eventFilter(QObject* watched, QEvent* event) {
  // The list's room changes when the panel is first laid out and when its vertical scroll bar comes
  // or goes.
  if (watched == list_->viewport() && event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->size().width() != resize->oldSize().width()) FitColumnsToList();
  }
  return QDialog::eventFilter(watched, event);
}

int ChartSelectionPanel::RowCount() const { return list_->topLevelItemCount(); }

int ChartSelectionPanel::CurrentRow() const {
  return list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
}

void ChartSelectionPanel::SelectChart(int chart_id) {
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (item->data(0, Qt::UserRole).toInt() == chart_id) {
      list_->setCurrentItem(item);
      list_->scrollToItem(item);
      return;
    }
  }
}

void ChartSelectionPanel::ClickRow(int row) {
  if (row < 0 || row >= list_->topLevelItemCount()) return;
  list_->setCurrentItem(list_->topLevelItem(row));
  if (auto_apply_->isChecked()) ApplyChartSelection();
}

bool ChartSelectionPanel::AutoApply() const { return auto_apply_->isChecked(); }
void ChartSelectionPanel::SetAutoApply(bool on) { auto_apply_->setChecked(on); }

void ChartSelectionPanel::ApplyChartSelection() {
  QTreeWidgetItem* item = list_->currentItem();
  if (!item || !item->isSelected() || !apply_) return;
  apply_(item->data(0, Qt::UserRole).toInt());
}

void ChartSelectionPanel::Ok() {
  // With Auto Apply the click has applied it already.
  if (!auto_apply_->isChecked()) ApplyChartSelection();
  accept();
}

void ChartSelectionPanel::RunEditCommand(int command) {
  QTreeWidgetItem* item = list_->currentItem();
  MainWindowBase* main = MainMenu();
  if (!item || !item->isSelected() || !main || command < 0 || command > 5) return;
  const int id = item->data(0, Qt::UserRole).toInt();
  const int row = ChartListRowOf(id);
  if (row < 1) return;
  // The main window's own commands act on its current chart: the panel's chart becomes it first.
  static const char* const kActions[6] = {"ChartCopy", "ChartEdit", "ChartEditEvents",
                                          "ChartEditComment", "ChartToggleZodiac", "ChartToggleNode"};
  main->SelectSingleChart(row);
  QAction* action = main->Action(kActions[command]);
  if (!action) return;
  action->trigger();
  const int selected = CurrentRow();
  // An edited or toggled chart is shown at once; the rows follow the list.
  if (command == 1 || command >= 4) ApplyChartSelection();
  FillChartList(selected);
}

void ChartSelectionPanel::done(int result) {
  SaveWindowPlacement(this, std::string(kWindow) + target_);
  SaveFormNumber(kWindow, "AutoApply", auto_apply_->isChecked() ? -1 : 0, target_);
  QDialog::done(result);
}

void RunChartSelection(QWidget* parent, const std::string& target, int shown_chart_id,
                       std::function<void(int chart_id)> apply) {
  ChartSelectionPanel panel(target, std::move(apply), parent);
  panel.SelectChart(shown_chart_id);
  if (Observer()) {
    QTimer::singleShot(0, &panel, [&panel] {
      if (Observer()) Observer()(panel);
    });
  }
  panel.exec();
}

}  // namespace hy
