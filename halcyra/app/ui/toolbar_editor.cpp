/*
 * Lets the user rearrange the toolbar through two lists, hidden buttons on the left and shown
 * entries on the right. Each list item carries its button id in Qt::UserRole, with -1 for a
 * separator, and that id is what the list actions and Layout read back. LoadLists fills both lists
 * from the toolbar, and adding, removing and moving then change just the lists. Save turns them
 * into one layout string, gives it to the toolbar and stores it. Reset works on the toolbar first
 * and then fills the lists again from it.
 */
#include "halcyra/app/ui/toolbar_editor.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/toolbar_layout.h"

namespace hy {
namespace {

const char* const kSeparatorText = "   --- Separator ---";

// A null item gives 0, which ToolbarButton answers with nullptr just as it does for a separator's
// -1.
int IdOf(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toInt() : 0; }

// An id without a table entry becomes a separator and is stored as -1, whatever number came in.
// The new item belongs to no list yet, so the caller must insert it into one, which then owns it.
QListWidgetItem* MakeEntry(int id) {
  const ToolbarButtonInfo* info = ToolbarButton(id);
  auto* item = new QListWidgetItem(info ? QString::fromStdString(ToolbarButtonCaption(id)) : QString(kSeparatorText));
  item->setData(Qt::UserRole, info ? id : -1);
  if (info) item->setIcon(CommandIcon(info->command));
  return item;
}

// The two labels are handed back through the reference parameters, so that ShowEntry can fill them
// later. They are children of the panel and are deleted with it.
QFrame* EntryPanel(QWidget* parent, QLabel*& picture, QLabel*& description, const char* picture_name,
                   const char* label_name) {
  auto* panel = new QFrame(parent);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QHBoxLayout(panel);
  picture = new QLabel(panel);
  picture->setObjectName(picture_name);
  // Leaves room for the 24 by 24 picture that ShowEntry sets.
  picture->setFixedSize(28, 28);
  description = new QLabel(panel);
  description->setObjectName(label_name);
  description->setWordWrap(true);
  layout->addWidget(picture);
  layout->addWidget(description, 1);
  return panel;
}

}  // namespace

// `bars` is not owned and is used without a null check, so it must be valid and outlive the
// dialog.
ToolbarEditor::ToolbarEditor(MainBars* bars, QWidget* parent) : QDialog(parent), bars_(bars) {
  setObjectName("frmTBEdit");
  setWindowTitle("Edit Toolbar");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Available Toolbar Buttons", this), 0, 0);
  grid->addWidget(new QLabel("Current Toolbar Buttons", this), 0, 2);
  available_ = new QListWidget(this);
  available_->setObjectName("lstAvailable");
  visible_ = new QListWidget(this);
  visible_->setObjectName("lstVisible");
  for (QListWidget* list : {available_, visible_}) {
    list->setIconSize(QSize(20, 20));
    // Sizes follow the dialog's font, about 30 average characters by 18 text lines, so larger
    // fonts get larger lists.
    list->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    list->setMinimumHeight(fontMetrics().height() * 18);
  }
  grid->addWidget(available_, 1, 0);
  grid->addWidget(visible_, 1, 2);

  auto* middle = new QVBoxLayout();
  auto* add = new QPushButton("->", this);
  add->setObjectName("btnAdd");
  add->setToolTip("Show the selected button on the toolbar");
  auto* del = new QPushButton("<-", this);
  del->setObjectName("btnDel");
  del->setToolTip("Take the selected button off the toolbar");
  middle->addStretch(1);
  middle->addWidget(add);
  middle->addWidget(del);
  middle->addStretch(1);
  grid->addLayout(middle, 1, 1);

  // The up-down control beside the shown list.
  auto* updown = new QVBoxLayout();
  auto* up = new QToolButton(this);
  up->setObjectName("UpDown1Up");
  up->setArrowType(Qt::UpArrow);
  up->setToolTip("Move up");
  auto* down = new QToolButton(this);
  down->setObjectName("UpDown1Down");
  down->setArrowType(Qt::DownArrow);
  down->setToolTip("Move down");
  updown->addStretch(1);
  updown->addWidget(up);
  updown->addWidget(down);
  updown->addStretch(1);
  grid->addLayout(updown, 1, 3);

  // The panels must exist before LoadLists runs at the end, since selecting a row there calls
  // ShowEntry with these labels.
  grid->addWidget(EntryPanel(this, img1_, desc1_, "img1", "lblDesc1"), 2, 0);
  grid->addWidget(EntryPanel(this, img2_, desc2_, "img2", "lblDesc2"), 2, 2);

  auto* buttons = new QHBoxLayout();
  auto* reset = new QPushButton("&Reset", this);
  reset->setObjectName("btnReset");
  reset->setToolTip("Show the built-in toolbar now (kept when you save)");
  auto* save = new QPushButton("&Save", this);
  save->setObjectName("btnOK");
  save->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  buttons->addWidget(reset);
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 3, 0, 1, 4);

  connect(add, &QPushButton::clicked, this, &ToolbarEditor::AddSelected);
  connect(del, &QPushButton::clicked, this, &ToolbarEditor::RemoveSelected);
  // The clicked item is not passed on: a double-click has already made it the current item, which
  // is what the action reads.
  connect(available_, &QListWidget::itemDoubleClicked, this, &ToolbarEditor::AddSelected);
  connect(visible_, &QListWidget::itemDoubleClicked, this, &ToolbarEditor::RemoveSelected);
  connect(up, &QToolButton::clicked, this, [this] { MoveSelected(-1); });
  connect(down, &QToolButton::clicked, this, [this] { MoveSelected(1); });
  connect(save, &QPushButton::clicked, this, &ToolbarEditor::Save);
  connect(reset, &QPushButton::clicked, this, &ToolbarEditor::Reset);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(available_, &QListWidget::currentItemChanged, this, [this] { ShowEntry(available_, img1_, desc1_); });
  connect(visible_, &QListWidget::currentItemChanged, this, [this] { ShowEntry(visible_, img2_, desc2_); });
  LoadLists();
}

// Unsaved changes in the lists are lost here. The available list starts with one separator entry
// that stands for any number of separators, so it is never empty, while the shown list can be.
void ToolbarEditor::LoadLists() {
  available_->clear();
  visible_->clear();
  available_->addItem(MakeEntry(-1));
  // Read afresh from the toolbar, so the lists always show what it shows now.
  for (const ToolbarEntry& entry : bars_->ToolbarEntriesNow()) {
    if (entry.visible) {
      visible_->addItem(MakeEntry(entry.id));
    } else if (entry.id >= 1) {
      available_->addItem(MakeEntry(entry.id));  // hidden separators are dropped
    }
  }
  if (available_->count() > 0) available_->setCurrentRow(0);
  if (visible_->count() > 0) visible_->setCurrentRow(0);
  // Called directly as well, so the panels are filled without relying on a change of the current
  // item being signalled.
  ShowEntry(available_, img1_, desc1_);
  ShowEntry(visible_, img2_, desc2_);
}

// An empty list has no current item, and the panel is then left as it is.
void ToolbarEditor::ShowEntry(QListWidget* list, QLabel* picture, QLabel* description) {
  const QListWidgetItem* item = list->currentItem();
  if (!item) return;
  const ToolbarButtonInfo* info = ToolbarButton(IdOf(item));
  if (!info) {
    picture->setVisible(false);
    description->setText(kSeparatorText);
    return;
  }
  picture->setVisible(true);
  // The pixel ratio gives a picture with enough pixels for high-density screens at the same
  // visible size.
  picture->setPixmap(CommandIcon(info->command).pixmap(QSize(24, 24), devicePixelRatio()));
  description->setText(QString::fromStdString(ToolbarButtonToolTip(info->id)));
}

// The new entry goes in above the current shown one: with row 2 current it takes row 2 and the old
// entry moves to row 3. With nothing current it goes to the top.
void ToolbarEditor::AddSelected() {
  QListWidgetItem* chosen = available_->currentItem();
  if (!chosen) return;
  const int id = IdOf(chosen);
  const int place = visible_->currentRow() < 0 ? 0 : visible_->currentRow();
  visible_->insertItem(place, MakeEntry(id));
  // Inserting leaves the old entry current, so the new one is selected here. Moves and further
  // additions then start from it.
  visible_->setCurrentRow(place);
  // The separator entry stays available for further separators.
  if (id >= 1) delete available_->takeItem(available_->row(chosen));
  available_->setFocus();
}

// A button goes back to the available list, above its current row. A separator is simply deleted,
// because the available list still has its own separator entry.
void ToolbarEditor::RemoveSelected() {
  QListWidgetItem* chosen = visible_->currentItem();
  if (!chosen) return;
  const int id = IdOf(chosen);
  if (id >= 1) {
    const int place = available_->currentRow() < 0 ? 0 : available_->currentRow();
    available_->insertItem(place, MakeEntry(id));
    available_->setCurrentRow(place);
  }
  // takeItem gives up ownership, so the item must be deleted here. Its row is looked up by
  // pointer.
  delete visible_->takeItem(visible_->row(chosen));
  visible_->setFocus();
}

void ToolbarEditor::MoveSelected(int step) {
  const int row = visible_->currentRow();
  const int target = row + step;
  // The test on `row` is needed by itself: with nothing selected, row -1 and step 1 give target 0,
  // which the other tests can let through. With three entries, row 2 and step 1 give 3, and
  // nothing moves.
  if (row < 0 || target < 0 || target >= visible_->count()) return;
  QListWidgetItem* item = visible_->takeItem(row);
  visible_->insertItem(target, item);
  visible_->setCurrentRow(target);
}

// Shown entries 1, separator, 2 with the separator entry and 3 available give "01xx02uu03":
// BuildToolbarLayout drops the separator on the hidden side.
std::string ToolbarEditor::Layout() const {
  std::vector<int> shown, hidden;
  for (int i = 0; i < visible_->count(); ++i) shown.push_back(IdOf(visible_->item(i)));
  for (int i = 0; i < available_->count(); ++i) hidden.push_back(IdOf(available_->item(i)));
  return BuildToolbarLayout(shown, hidden);
}

// The string is built once, so the toolbar and the settings file get the same layout.
void ToolbarEditor::Save() {
  const std::string layout = Layout();
  bars_->LoadButtonImages(layout);
  StoreToolbarLayout(layout);
  accept();
}

void ToolbarEditor::Reset() {
  // Must come before LoadLists, which reads the toolbar's entries. Nothing is written to the
  // settings file here.
  bars_->LoadButtonImages("");
  LoadLists();
}

}  // namespace hy
