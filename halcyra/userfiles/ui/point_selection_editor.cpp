/*
 * Lets a user edit one point-selection file as two lists of points, selected and unselected. The
 * installed hook builds a dialog for a path and runs it modally; the constructor fills the lists
 * from the file, and each move carries a list entry across. The lists are the only record of the
 * edit: saving reads the selected list back and writes a file from it. Three flags steer the flow:
 * whether moves are allowed, whether anything changed since the last save, and whether the window
 * is already closing.
 */
#include "halcyra/userfiles/ui/point_selection_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/ui/control_font.h"

namespace hy {
namespace {

// Each list entry carries its point code under this role; sorting, grouping and saving go by the
// code, not by row or text.
constexpr int kPointRole = Qt::UserRole;

// Shared by Run and SetPointEditorRunner. An empty runner means that the dialog's own exec is
// used.
PointEditorRunner& Runner() {
  static PointEditorRunner runner;
  return runner;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A file name that names a file in the folder and nothing else.
bool UsableBaseName(const std::string& name) {
  // Refusing separators keeps the saved file in its folder: "a/b" and "../outside" both fail here.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:*?\"<>|") == std::string::npos;
}

// The point's glyph as an icon, drawn in the glyph font at the list's text height.
QIcon PointIcon(int point, const QFont& list_font, qreal dpr) {
  const QString glyph = GlyphText(Glyphs().Point(point));
  const int side = QFontMetrics(list_font).height();
  // The pixmap is sized in device pixels but painted in logical ones: with side 16 and dpr 2 it
  // holds 32 x 32 pixels while the drawing below still uses a 16 x 16 square. A new pixmap has
  // undefined content, hence the transparent fill even when there is no glyph.
  QPixmap pixmap(QSize(side, side) * dpr);
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);
  if (!glyph.isEmpty()) {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A font sized in pixels reports a point size of -1, so a fixed size stands in; a 10-point
    // list font gives an 11.5-point glyph.
    painter.setFont(GlyphFont(list_font.pointSizeF() > 0 ? list_font.pointSizeF() * 1.15 : 11.0));
    painter.setPen(QApplication::palette().color(QPalette::Text));
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, glyph);
  }
  return QIcon(pixmap);
}

int Run(PointSelectionEditor& editor) { return Runner() ? Runner()(editor) : editor.exec(); }

}  // namespace

// The ranges leave 2 and 4 out of the first group, so they fall through to group 3; likewise 19
// gives 1, 20 gives 3, 35 gives 2 and 36 gives 3. The result -1 matches no radio button, so Quick
// Select leaves such a point where it is.
int PointQuickGroup(int point) {
  if (point == 1 || point == 3 || (point >= 5 && point <= 12)) return 0;
  if (point >= 13 && point <= 19) return 1;
  if (point >= 27 && point <= 35) return 2;
  if (point == 2 || point == 4 || (point >= 20 && point <= 26) || (point >= 36 && point <= kFixedPointCount)) return 3;
  return -1;
}

PointSelectionEditor::PointSelectionEditor(const std::string& path, const std::string& base_name,
                                           const std::string& kind_description, QWidget* parent)
    : QDialog(parent), path_(path) {
  setObjectName("PointEdit");
  setWindowTitle(Q("Select " + kind_description));
  // The folder keeps its trailing separator and the extension its dot, so saving can simply join
  // folder, name and extension: "data/my.set.pts" splits into "data/" and ".pts". The dot is
  // looked for in the file part alone, so one in a folder name is not taken for an extension.
  const std::size_t slash = path.find_last_of("/\\");
  folder_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = file.find_last_of('.');
  extension_ = dot == std::string::npos ? std::string() : file.substr(dot);

  auto* layout = new QVBoxLayout(this);
  auto* name_row = new QHBoxLayout;
  auto* name_label = new QLabel("File Name", this);
  file_name_ = new QLineEdit(Q(base_name), this);
  file_name_->setObjectName("FileName");
  file_name_->setMaxLength(60);
  name_label->setBuddy(file_name_);
  name_row->addWidget(name_label);
  name_row->addWidget(file_name_, 1);
  layout->addLayout(name_row);

  auto* lists = new QGridLayout;
  on_ = new QListWidget(this);
  on_->setObjectName("PointOn");
  off_ = new QListWidget(this);
  off_->setObjectName("PointOff");
  ApplyControlFont(on_);
  ApplyControlFont(off_);
  lists->addWidget(new QLabel("Selected Points", this), 0, 0);
  lists->addWidget(new QLabel("Unselected Points", this), 0, 1);
  lists->addWidget(on_, 1, 0);
  lists->addWidget(off_, 1, 1);
  for (QListWidget* list : {on_, off_}) {
    list->setMinimumSize(210, 300);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Brings the lists' Enter key and loss of focus to eventFilter.
    list->installEventFilter(this);
  }
  layout->addLayout(lists, 1);

  auto* quick = new QGroupBox("Quick Select", this);
  quick->setObjectName("Frame3D1");
  auto* quick_row = new QHBoxLayout(quick);
  const char* const captions[4] = {"&Planets", "&Asteroids", "&TransNeps", "Ot&her"};
  for (int g = 0; g < 4; ++g) {
    groups_[static_cast<std::size_t>(g)] = new QRadioButton(captions[g], quick);
    groups_[static_cast<std::size_t>(g)]->setObjectName(QString("optGroup%1").arg(g));
    quick_row->addWidget(groups_[static_cast<std::size_t>(g)]);
  }
  groups_[0]->setChecked(true);  // the planets are the group most often switched
  quick_row->addStretch(1);
  auto* on_button = new QPushButton("&On", quick);
  on_button->setObjectName("btnOnOff0");
  auto* off_button = new QPushButton("O&ff", quick);
  off_button->setObjectName("btnOnOff1");
  quick_row->addWidget(on_button);
  quick_row->addWidget(off_button);
  layout->addWidget(quick);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* save = new QPushButton("&Save", this);
  save->setObjectName("OKButton");
  save->setDefault(false);
  // Buttons in a dialog are auto-default in Qt, which lets Enter press them; turning it off keeps
  // Save and Cancel from becoming the default button.
  save->setAutoDefault(false);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setAutoDefault(false);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  auto checked_group = [this] {
    for (int g = 0; g < 4; ++g) {
      if (groups_[static_cast<std::size_t>(g)]->isChecked()) return g;
    }
    return 0;
  };
  connect(on_button, &QPushButton::clicked, this, [this, checked_group] { QuickSelect(checked_group(), true); });
  connect(off_button, &QPushButton::clicked, this, [this, checked_group] { QuickSelect(checked_group(), false); });
  // A click on a point moves it (a click on empty space selects nothing, so nothing moves).
  connect(on_, &QListWidget::itemClicked, this, [this] { MovePoint(true); });
  connect(off_, &QListWidget::itemClicked, this, [this] { MovePoint(false); });
  connect(save, &QPushButton::clicked, this, [this] {
    if (SavePointSelection()) {
      // Set before done() so that a close event arriving from here on does not ask about saving.
      closing_ = true;
      done(QDialog::Accepted);
    }
  });
  connect(cancel, &QPushButton::clicked, this, &PointSelectionEditor::reject);
  Fill();
}

// Keeps the order in which the points are read; Insert needs both lists to be in ascending code
// order.
void PointSelectionEditor::Fill() {
  on_->clear();
  off_->clear();
  std::vector<int> on, off;
  ReadPointFileForEditor(path_, on, off);
  const qreal dpr = devicePixelRatioF();
  for (const auto& [list, points] : {std::pair{on_, &on}, std::pair{off_, &off}}) {
    for (int p : *points) {
      auto* item = new QListWidgetItem(PointIcon(p, list->font(), dpr), Q(PointName(p)));
      item->setData(kPointRole, p);
      list->addItem(item);
    }
  }
}

// Puts the entry before the first one with a higher code: 5 going into 1, 3, 8 lands at row 2. The
// entry must already be taken out of its old list, and the new list then owns it.
void PointSelectionEditor::Insert(QListWidget* list, QListWidgetItem* item, bool select) {
  const int code = item->data(kPointRole).toInt();
  int row = 0;
  while (row < list->count() && list->item(row)->data(kPointRole).toInt() <= code) ++row;
  list->insertItem(row, item);
  if (select) list->setCurrentItem(item);
}

void PointSelectionEditor::MovePoint(bool from_on) {
  QListWidget* from = from_on ? on_ : off_;
  QListWidget* to = from_on ? off_ : on_;
  QListWidgetItem* current = from->currentItem();
  // An entry can stay current after its selection is cleared, so being current is not enough to be
  // moved.
  if (!moves_enabled_ || !current || !current->isSelected()) return;
  // Shut while the entry is between the lists, so a move set off by the changes below returns at
  // the check above.
  moves_enabled_ = false;
  points_changed_ = true;
  QListWidgetItem* item = from->takeItem(from->row(current));
  from->clearSelection();
  // The moved entry becomes current in its new list, so Enter there sends it straight back.
  Insert(to, item, true);
  to->setFocus();
  moves_enabled_ = true;
}

void PointSelectionEditor::QuickSelect(int group, bool on) {
  QListWidget* from = on ? off_ : on_;
  QListWidget* to = on ? on_ : off_;
  points_changed_ = true;
  // The row advances only past entries that stay, because taking one out brings the next into the
  // same row. With 1, 2, 3 and group 0, row 0 gives up 1, then holds 2, which stays, and row 1
  // gives up 3.
  for (int row = 0; row < from->count();) {
    if (PointQuickGroup(from->item(row)->data(kPointRole).toInt()) == group) {
      Insert(to, from->takeItem(row), false);
    } else {
      ++row;
    }
  }
  // Taking entries out selects the one that moves up; the list has lost the focus, so none stays selected.
  from->clearSelection();
  to->setFocus();
}

std::vector<int> PointSelectionEditor::SelectedPoints() const {
  std::vector<int> points;
  for (int i = 0; i < on_->count(); ++i) points.push_back(on_->item(i)->data(kPointRole).toInt());
  return points;
}

std::vector<int> PointSelectionEditor::UnselectedPoints() const {
  std::vector<int> points;
  for (int i = 0; i < off_->count(); ++i) points.push_back(off_->item(i)->data(kPointRole).toInt());
  return points;
}

bool PointSelectionEditor::SavePointSelection() {
  // Blanks around the name are dropped before the check, so "my points  " is saved as "my points"
  // and a name of blanks alone is refused as empty.
  const std::string name = TrimBlanks(file_name_->text().toStdString());
  if (!UsableBaseName(name)) {
    ShowMessage("\"" + name + "\" cannot be used as a file name.", kMbIconExclamation, windowTitle().toStdString());
    file_name_->setFocus();
    return false;
  }
  const std::string path = folder_ + name + extension_;
  PointSelection selection;
  // The flags are indexed by the point code itself, and -1 marks a point as selected. Unselected
  // points keep the value a new PointSelection starts with.
  for (int p : SelectedPoints()) selection.Flags[static_cast<std::size_t>(p)][kGeoColumn] = -1;
  // Written whole to a new file and then put in place, so a failed save leaves the old file as it
  // was; the window then stays open with the edits.
  if (!WritePointFile(path, selection)) {
    ShowMessage("The point file " + path + " could not be written.", kMbIconExclamation, windowTitle().toStdString());
    return false;
  }
  // Cleared only once the file is written; after a failed save, closing still asks.
  points_changed_ = false;
  saved_name_ = name;
  PointSelections().EditedFileName = name;
  // The file list it was opened from lists the saved file, selected (a new name adds a file).
  if (FileListWindow* list = CurrentFileWindow()) {
    // The reread must come first, since a file saved under a new name is not in the list until
    // then.
    list->RereadFiles();
    SelectFileInList(*list, name, extension_);
  }
  return true;
}

bool PointSelectionEditor::MayClose() {
  if (closing_ || !points_changed_) return true;
  const int answer = ShowMessage("Do you wish to save the changes that you have made to the point file '" +
                                     file_name_->text().toStdString() + "'?",
                                 kMbYesNoCancel | kMbIconQuestion, "Save Changes?");
  if (answer == kIdCancel) return false;
  // When the save is refused or fails, the answer Yes keeps the window open. No drops the edits
  // and lets it close.
  if (answer == kIdYes) return SavePointSelection();
  return true;
}

void PointSelectionEditor::reject() {
  if (!MayClose()) return;
  // Lets a close event that follows pass without a second question.
  closing_ = true;
  QDialog::reject();
}

void PointSelectionEditor::closeEvent(QCloseEvent* event) {
  // Unloaded unseen at the program's end, the window asks nothing.
  if (isVisible() && !MayClose()) {
    event->ignore();
    return;
  }
  // QDialog's handler calls reject() on a visible dialog, which comes back to MayClose. The flag
  // makes that call pass, so a user who answered No is not asked twice.
  closing_ = true;
  QDialog::closeEvent(event);
}

// Until the first show MovePoint does nothing, while QuickSelect works regardless, as it does not
// look at the flag.
void PointSelectionEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  moves_enabled_ = true;  // nothing moves while the lists are being filled
}

bool PointSelectionEditor::eventFilter(QObject* watched, QEvent* event) {
  auto* list = qobject_cast<QListWidget*>(watched);
  if (list && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Losing the focus clears the selection but not the current entry; selecting it again lets
      // it through MovePoint's check.
      if (list->currentItem()) list->currentItem()->setSelected(true);
      MovePoint(list == on_);
      // The key is used up here, so neither the list nor the dialog acts on Enter as well.
      return true;
    }
  }
  // Leaves a highlight only in the list being worked in. The event itself still goes on to the
  // list.
  if (list && event->type() == QEvent::FocusOut && list->count() > 0) list->clearSelection();
  return QDialog::eventFilter(watched, event);
}

// Hands back the previous runner so that a caller can restore it; an empty one returns to plain
// exec.
PointEditorRunner SetPointEditorRunner(PointEditorRunner runner) {
  PointEditorRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

void InstallPointSelectionEditor() {
  PointEditorHooks hooks;
  hooks.ShowPointEditor = [](const std::string& path) {
    std::string description, extension;
    GetFileTypeInfo(kFileKindPoints, CurrentFileSubKind(), description, extension);
    if (description.empty()) description = "Points";
    // An open modal window comes before the active one as parent, so the editor opens over the
    // dialog it was called from.
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                        : QApplication::activeWindow();
    // The editor lives only for this call and the result of Run is not used; the outcome is passed
    // on by SavePointSelection, through the file, EditedFileName and the file list.
    PointSelectionEditor editor(path, PointSelections().EditedFileName, description, parent);
    Run(editor);
  };
  SetPointEditorHooks(std::move(hooks));
}

}  // namespace hy
