#include "halcyra/chartwindows/ui/event_selection_panel.h"

#include <QListWidget>
#include <QResizeEvent>
#include <QShowEvent>

#include "halcyra/calc/chart_table.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_events.h"
#include "halcyra/chartfiles/chart_slot_files.h"
#include "halcyra/chartfiles/ui/life_events_editor.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/window_services.h"
#include "ui_event_selection_panel.h"

namespace hy {
namespace {

EventSelectionPanel::EventEditor& Editor() {
  static EventSelectionPanel::EventEditor editor;
  return editor;
}

}  // namespace

int& EventIndex() {
  static int index = 0;
  return index;
}

void EventSelectionPanel::SetEventEditor(EventEditor editor) { Editor() = std::move(editor); }

EventSelectionPanel::EventSelectionPanel(int slot, std::function<void(int)> on_apply, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::EventSelectionPanel>()), slot_(slot), on_apply_(std::move(on_apply)) {
  ui_->setupUi(this);
  // The panel can be made as small as 5175 by 1500 twips: the boxes and buttons at its foot keep
  // their size and the list takes what is left above them, however little.
  setMinimumSize(5175 / kTwipsPerPixel, 1500 / kTwipsPerPixel);
  // It opens large enough to show several events.
  const QSize opening = sizeHint().expandedTo(QSize(420, 240));
  ui_->lstEvents->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  if (IsValidSlot(slot_)) {
    events_ = SlotEvents(slot_);
    SetChartName(ChartTable(slot_).Record.Details.Name);
  }
  connect(ui_->lstEvents, &QListWidget::itemClicked, this, [this] {
    if (ui_->chkAutoApply->isChecked()) Apply();
  });
  connect(ui_->lstEvents, &QListWidget::itemDoubleClicked, this, [this] {
    if (ui_->btnSelect->isEnabled()) Select();
  });
  connect(ui_->btnApply, &QPushButton::clicked, this, &EventSelectionPanel::Apply);
  connect(ui_->btnSelect, &QPushButton::clicked, this, &EventSelectionPanel::Select);
  connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->btnEventsEdit, &QPushButton::clicked, this, &EventSelectionPanel::EditEvents);
  connect(ui_->chkTransparent, &QCheckBox::toggled, this, [this](bool on) { SetFormTransparency(this, on); });
  resize(opening);
  RestoreWindowPlacement(this, "frmEventSel", 0);
  FillEventSelList(EventIndex());
}

EventSelectionPanel::~EventSelectionPanel() { SaveWindowPlacement(this, "frmEventSel"); }

void EventSelectionPanel::SetChartName(const std::string& name) {
  chart_name_ = TrimBlanks(name);
  setWindowTitle(QString::fromStdString("Event Selection - " + chart_name_));
}

void EventSelectionPanel::FillEventSelList(int select_index) {
  ui_->lstEvents->clear();
  for (std::size_t i = 0; i < events_.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(EventTitle(events_[i], "\t")));
    item->setData(Qt::UserRole, static_cast<int>(i + 1));
    ui_->lstEvents->addItem(item);
  }
  if (!events_.empty()) {
    const int n = static_cast<int>(events_.size());
    ui_->lstEvents->setCurrentRow(select_index >= 1 && select_index <= n ? select_index - 1 : 0);
  }
  UpdateButtons();
}

void EventSelectionPanel::UpdateButtons() {
  // Apply stays in view for every opener; only an opener that follows the choice at once (the
  // animation window) enables it, the subsidiary-chart dialog reads the choice after OK.
  const bool any = ui_->lstEvents->count() > 0;
  ui_->btnSelect->setEnabled(any);
  ui_->btnApply->setEnabled(any && on_apply_);
  ui_->chkAutoApply->setChecked(ui_->btnApply->isEnabled());
  ShowOfferedChoices();
}

void EventSelectionPanel::ShowOfferedChoices() {
  const bool offered = ui_->btnApply->isEnabled();
  ui_->chkAutoApply->setEnabled(offered);
  if (offered) ui_->chkAutoApply->setChecked(true);
  ui_->chkTransparent->setEnabled(offered);
}

// The panel drawn anew as a whole, shown or resized: not a click in its list or on one of its boxes,
// which would undo the untick the user has just made.
void EventSelectionPanel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowOfferedChoices();
}

void EventSelectionPanel::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ShowOfferedChoices();
}

void EventSelectionPanel::Apply() {
  EventIndex() = ui_->lstEvents->currentRow() + 1;
  if (on_apply_) on_apply_(EventIndex());
}

void EventSelectionPanel::Select() {
  Apply();
  accept();
}

void EventSelectionPanel::EditEvents() {
  EventIndex() = ui_->lstEvents->currentRow() + 1;
  EventList edited = events_;
  const bool saved = Editor() ? Editor()(this, chart_name_, edited) : EditLifeEvents(this, chart_name_, edited);
  if (!saved) return;
  events_ = edited;
  // The panel keeps its chart's slot, so every Edit stores into that chart (never into slot 0).
  if (IsValidSlot(slot_) && ChartTable(slot_).ChartId != 0) {
    SlotEvents(slot_) = events_;
    SaveChartSlot(slot_, 1, 1);
    if (ChartTable(slot_).Saved) SaveChartCommentsEvents(slot_, false, true);
    if (ChartTable(slot_).Retained) SaveRetainedCharts();
  }
  FillEventSelList(EventIndex());
}

bool RunEventSelection(QWidget* parent, int slot, std::function<void(int)> on_apply) {
  EventSelectionPanel panel(slot, std::move(on_apply), parent);
  return panel.exec() == QDialog::Accepted;
}

}  // namespace hy
