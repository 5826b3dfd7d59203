#include "halcyra/chartwindows/ui/chart_selection_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/settings_files.h"

namespace hy {

namespace {
constexpr const char* kWindow = "frmChartSel";
std::function<void(ChartSelectionPanel&)>& Observer() {
  static std::function<void(ChartSelectionPanel&)> observer;
  return observer;
}
}  // namespace

void SetChartSelectionObserver(std::function<void(ChartSelectionPanel&)> observer) {
  Observer() = std::move(observer);
}

ChartSelectionPanel::ChartSelectionPanel(const std::string& target, std::function<void(int)> apply, QWidget* parent)
    : QDialog(parent), target_(target), apply_(std::move(apply)) {
  setObjectName(kWindow);
  setWindowTitle("Chart Selection");
  auto* v = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("lvCharts");
  v->addWidget(list_);
  auto* bottom = new QHBoxLayout;
  auto_apply_ = new QCheckBox("&Auto Apply", this);
  auto_apply_->setObjectName("chkAutoApply");
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnSelect");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  bottom->addWidget(auto_apply_);
  bottom->addStretch();
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  v->addLayout(bottom);
  auto_apply_->setChecked(ReadFormNumber(kWindow, "AutoApply", target_, -1) != 0);
  connect(list_, &QListWidget::itemClicked, this, [this] {
    if (auto_apply_->isChecked()) ApplyChartSelection();
  });
  connect(list_, &QListWidget::itemDoubleClicked, this, &ChartSelectionPanel::Ok);
  connect(ok, &QPushButton::clicked, this, &ChartSelectionPanel::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(360, 420);
  FillChartList(-1);
}

ChartSelectionPanel::~ChartSelectionPanel() = default;

void ChartSelectionPanel::FillChartList(int select_row) {
  list_->clear();
  const CalculatedChartList& charts = ChartList();
  for (int row = 0; row < charts.NumListCharts(); ++row) {
    const int id = charts.ListChartIds[static_cast<std::size_t>(row)];
    const int slot = id > 0 ? GetChartSlot(id) : 0;
    std::string text, combo;
    if (IsValidSlot(slot)) ChartListText(slot, text, combo);
    auto* item = new QListWidgetItem(QString::fromStdString(text).replace('\t', "   "), list_);
    item->setData(Qt::UserRole, id);
  }
  if (select_row >= 0 && select_row < list_->count()) list_->setCurrentRow(select_row);
}

void ChartSelectionPanel::SelectChart(int chart_id) {
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->data(Qt::UserRole).toInt() == chart_id) {
      list_->setCurrentRow(row);
      list_->scrollToItem(list_->item(row));
      return;
    }
  }
}

void ChartSelectionPanel::ClickRow(int row) {
  if (row < 0 || row >= list_->count()) return;
  list_->setCurrentRow(row);
  if (auto_apply_->isChecked()) ApplyChartSelection();
}

bool ChartSelectionPanel::AutoApply() const { return auto_apply_->isChecked(); }
void ChartSelectionPanel::SetAutoApply(bool on) { auto_apply_->setChecked(on); }

void ChartSelectionPanel::ApplyChartSelection() {
  QListWidgetItem* item = list_->currentItem();
  if (!item || !item->isSelected() || !apply_) return;
  apply_(item->data(Qt::UserRole).toInt());
}

void ChartSelectionPanel::Ok() {
  // With Auto Apply the click has applied it already.
  if (!auto_apply_->isChecked()) ApplyChartSelection();
  accept();
}

void ChartSelectionPanel::done(int result) {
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
