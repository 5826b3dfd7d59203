#include "halcyra/app/ui/chart_list_view.h"

#include "halcyra/tasks/task_recording.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/main_chart_list.h"
#include "halcyra/foundation/system_services.h"

namespace hy {

namespace {

// Keeps the list's width where the chart selection panel reads it and, while the default layout is
// shown, gives its Name column what Type and "#" leave of the list.
class ListWidthWatch : public QObject {
 public:
  ListWidthWatch(QTreeWidget* list, int name_column, double screen_scale)
      : QObject(list), list_(list), name_column_(name_column), screen_scale_(screen_scale) {
    list->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == list_ && event->type() == QEvent::Resize) {
      MainChartListWidth() = list_->width();
      if (name_column_ >= 0) list_->setColumnWidth(name_column_, MainChartListNameWidth(screen_scale_));
    }
    return false;
  }

 private:
  QTreeWidget* list_;
  int name_column_;  // -1 when the user's own layout is shown
  double screen_scale_;
};

}  // namespace

ChartListView::ChartListView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("lvCharts");
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSortingEnabled(false);  // the rows keep the order the charts were added in
  // The current index names a cell: a click in another column of the current row moves it without
  // changing the chart. Only another row is another chart; a click on the row that was current
  // already asks for its chart again, one whose press made the row current has asked for it then.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    row_changed_ = true;
    if (current.isValid()) Q_EMIT CurrentChartAsked();
  });
  connect(this, &QTreeWidget::itemClicked, this, [this] {
    if (!row_changed_) Q_EMIT CurrentChartAsked();
  });
  // The user's stored layout of this list, when there is one; this window only reads it.
  std::vector<int> widths;
  const double screen_scale = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
  bool default_columns = false;
  for (const ListColumn& c : MainChartListColumns(screen_scale, &default_columns).Items) {
    columns_.push_back(c.Type);
    widths.push_back(c.Width);
  }
  QStringList headers;
  for (int code : columns_) headers << QString::fromStdString(ChartColumnHeader(code));
  setHeaderLabels(headers);
  for (int i = 0; i < static_cast<int>(columns_.size()); ++i) setColumnWidth(i, widths[static_cast<std::size_t>(i)]);
  header()->setSectionsClickable(false);
  // The default's Name column is given its width on every resize; it does not stretch besides.
  int name_column = -1;
  if (default_columns) {
    header()->setStretchLastSection(false);
    // "#" is narrower than a header's usual least width.
    header()->setMinimumSectionSize(std::min(header()->minimumSectionSize(), widths[1]));
    setColumnWidth(1, widths[1]);
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
      if (columns_[static_cast<std::size_t>(i)] == 1) name_column = i;
  }
  new ListWidthWatch(this, name_column, screen_scale);
}

ChartListView::~ChartListView() { Detach(); }

void ChartListView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    if (event->button() == Qt::LeftButton) row_changed_ = false;
    QTreeWidget::mousePressEvent(event);
    return;
  }
  // The row under the mouse joins the selection (alone, unless several rows were already chosen);
  // the current chart stays as it was. Beside the rows a right click does nothing.
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  event->accept();
  if (!item) return;
  if (GetChartSelCount() < 2) selectionModel()->clearSelection();
  selectionModel()->select(indexFromItem(item), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Q_EMIT RowMenuRequested(indexOfTopLevelItem(item) + 1, event->globalPosition().toPoint());
}

void ChartListView::contextMenuEvent(QContextMenuEvent* event) {
  // The list has its own menu (on the right button's press): never the window background's.
  event->accept();
}

void ChartListView::FillRow(QTreeWidgetItem* item, int row) {
  const auto& ids = ChartList().ListChartIds;
  if (row < 1 || row > static_cast<int>(ids.size())) return;
  const int slot = GetChartSlot(ids[static_cast<std::size_t>(row - 1)]);
  for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
    const QString text = QString::fromStdString(ChartColumnText(columns_[static_cast<std::size_t>(c)], slot));
    item->setText(c, text);
    // A column widens to the texts it holds rather than cutting one short ("12:00 pm" read as
    // "12:00 …"); the cell's own padding comes on top of the text.
    const int needed = fontMetrics().horizontalAdvance(text) + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    if (columnWidth(c) < needed) setColumnWidth(c, needed);
  }
}

void ChartListView::Attach() {
  attached_ = true;
  clear();
  for (int row = 1; row <= ChartList().NumListCharts(); ++row) FillRow(new QTreeWidgetItem(this), row);
  ChartListViews views;
  views.AppendRow = [this](int row, const std::string&, const std::string&) {
    auto* item = new QTreeWidgetItem();
    insertTopLevelItem(std::min(row - 1, topLevelItemCount()), item);
    FillRow(item, row);
  };
  views.ReplaceRow = [this](int row, const std::string&, const std::string&) {
    if (QTreeWidgetItem* item = topLevelItem(row - 1)) FillRow(item, row);
  };
  views.RemoveRow = [this](int row) {
    // The current row removed leaves the list without one, for the command that removed it to
    // choose; the toolkit would otherwise make a neighbour current, and the current chart with it.
    if (QTreeWidgetItem* removed = topLevelItem(row - 1); removed && removed == currentItem()) {
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    delete takeTopLevelItem(row - 1);
    // The row above joins the selection without becoming current: the current chart stays what it
    // was, and the other selected rows stay selected, so that a command removing the selected rows
    // one by one reaches every one.
    if (row > 1) {
      if (QTreeWidgetItem* above = topLevelItem(row - 2)) {
        selectionModel()->select(indexFromItem(above), QItemSelectionModel::Select | QItemSelectionModel::Rows);
      }
    }
  };
  // A chart removed from the list is a "Delete chart" step of the task list being recorded.
  views.RecordDeleteStep = [](int chart_id) { RecordDeleteChartStep(chart_id); };
  SetChartListViews(std::move(views));
}

void ChartListView::Detach() {
  if (!attached_) return;
  attached_ = false;
  SetChartListViews({});
}

int ChartListView::GetChartCount() const { return topLevelItemCount(); }

int ChartListView::GetChartSelCount() const { return static_cast<int>(selectedItems().size()); }

bool ChartListView::ChartItemIsSelected(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row - 1);
  return item && item->isSelected();
}

int ChartListView::GetChartListIndex() const {
  QTreeWidgetItem* item = currentItem();
  return item ? indexOfTopLevelItem(item) : -1;
}

bool ChartListView::GetChartIndex(int& chart_id) const {
  const int index = GetChartListIndex();
  const auto& ids = ChartList().ListChartIds;
  if (index < 0 || index >= static_cast<int>(ids.size())) return false;
  chart_id = ids[static_cast<std::size_t>(index)];
  return true;
}

void ChartListView::ClearChartSelection() {
  for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setSelected(false);
}

void ChartListView::SelectRow(int row) {
  QTreeWidgetItem* item = topLevelItem(row - 1);
  if (!item) return;
  ClearChartSelection();
  setCurrentItem(item);
  item->setSelected(true);
  scrollToItem(item);
}

std::vector<int> ChartListView::SelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (topLevelItem(i)->isSelected()) rows.push_back(i + 1);
  }
  return rows;
}

}  // namespace hy
