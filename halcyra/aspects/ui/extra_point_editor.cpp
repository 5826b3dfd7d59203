/*
 * Runs a modal window over one extra-point file: widgets are filled from the file, changed through
 * buttons and keys, and turned back into a file record when saved. The pair table pairs_ holds the
 * chosen midpoints and MPSel mirrors it, while the positions, data files and cusp switch live in
 * their widgets alone. Saving collects from the widgets, so a change to pairs_ has to reach MPSel
 * before it counts. Radix files have more parts than the other sub-kinds, whose Arabic-parts file
 * and fixed positions are kept out of the result.
 */
#include "halcyra/aspects/ui/extra_point_editor.h"

#include <QKeyEvent>
#include <QPushButton>

#include "halcyra/aspects/ui/selection_file_chooser.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/ui/control_font.h"
#include "ui_extra_point_editor.h"

namespace hy {
namespace {

// The leading blank marks this as a placeholder: BoxFile takes text that starts with a blank as no
// file.
const char* const kNone = " None ";
// This point number is left out of both point lists and out of the "all points" default for
// midpoints.
constexpr int kEarth = 2;

// A function-local static, built on first use; the reference lets the setter replace the runner in
// place.
ExtraPointEditorRunner& Runner() {
  static ExtraPointEditorRunner runner;
  return runner;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Cuts blanks at the end only. Leading ones must survive, since they tell the placeholder from a
// file name: " None " becomes " None".
std::string RightTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The file named by a data-file box: its text without trailing blanks, or none for the placeholder.
std::string BoxFile(const QLineEdit* box) {
  const std::string t = RightTrim(box->text().toStdString());
  return t.empty() || t[0] == ' ' ? std::string() : t;
}

// Indexed by data-file box number 1 to 4; entry 0 is filler so that box k and its kind share an
// index.
const int kDataKinds[] = {0, kFileKindFixedStars, kFileKindArabicParts, kFileKindAsteroids, kFileKindExtraBodies};

// A point as the lists show it: its glyph, or its name where it has none.
QString PointGlyphItemText(int point) {
  const QString glyph = GlyphText(Glyphs().Point(point));
  return glyph.isEmpty() ? Q(PointLongName(point)) : glyph;
}

}  // namespace

// The order matters: the file name goes into its label and the signals are connected before Load,
// which builds the path from that label and relies on textChanged to colour the data-file boxes.
ExtraPointEditor::ExtraPointEditor(const std::string& bare_name, int sub_kind, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<::Ui::ExtraPointEditorForm>()), sub_kind_(sub_kind) {
  ui_->setupUi(this);
  setObjectName("MPEdit");
  // The points and midpoints are listed by their glyphs, in the glyph font.
  for (QListWidget* list : {ui_->MPSel, ui_->List1_0, ui_->List1_1}) ApplyControlFont(list, true);
  for (QGroupBox* frame : {ui_->frmMidpoints, ui_->frmFixed, ui_->frmOther, ui_->frmCusps}) KeepEditFormFrame(frame, 2);
  ui_->FileName->setText(Q(TrimBlanks(bare_name)));
  // Push buttons in a dialog are auto-default, so Enter in a text field could otherwise click one
  // of them.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  // Reads the point numbers stored with the items, as the glyphs shown cannot be turned back into
  // numbers.
  auto selected_points = [](QListWidget* list) {
    std::vector<int> points;
    for (QListWidgetItem* item : list->selectedItems()) points.push_back(item->data(Qt::UserRole).toInt());
    return points;
  };
  for (int i = 0; i < 2; ++i) {
    connect(i == 0 ? ui_->btnOnOff_0 : ui_->btnOnOff_1, &QPushButton::clicked, this, [this, i, selected_points] {
      SwitchMidpoints(selected_points(ui_->List1_0), selected_points(ui_->List1_1), i == 0);
    });
  }
  // Clicking a midpoint removes it. Its code splits into the pair, e.g. 307 gives pairs_[3][7];
  // the table entry is cleared too, or the next rebuild would bring the midpoint back. takeItem
  // hands the item over, so it is deleted here.
  connect(ui_->MPSel, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int code = item->data(Qt::UserRole).toInt();
    pairs_[code / 100][code % 100] = false;
    delete ui_->MPSel->takeItem(ui_->MPSel->row(item));
    ui_->lblMPSel->setText(QString("%1 Selected Midpoints").arg(ui_->MPSel->count()));
    ColourBox(ui_->MPSel, ui_->MPSel->count() > 0);
  });
  connect(ui_->btnClear, &QPushButton::clicked, this, [this] {
    for (auto& row : pairs_)
      for (bool& p : row) p = false;
    RebuildMidpointList();
  });
  connect(ui_->txtFixed, &QLineEdit::editingFinished, this, [this] {
    double v = 0;
    bool failed = false;
    ParseAngle(ui_->txtFixed->text().toStdString(), v, failed);
    ui_->txtFixed->setText(Q(FormatZodiacPosSecs(v)));
  });
  connect(ui_->btnAdd, &QPushButton::clicked, this, [this] { AddPosition(ui_->txtFixed->text().toStdString()); });
  connect(ui_->btnDel, &QPushButton::clicked, this, [this] {
    const int row = ui_->lstFixed->currentRow();
    if (row < 0) return;
    delete ui_->lstFixed->takeItem(row);
    UpdateFixedPositions();
    // Moves to the row above the deleted one, so deleting row 3 leaves row 2 current and repeated
    // clicks work up the list.
    if (row > 0) ui_->lstFixed->setCurrentRow(row - 1);
  });
  QPushButton* pickers[] = {nullptr, ui_->btnExtra_1, ui_->btnExtra_2, ui_->btnExtra_3, ui_->btnExtra_4};
  QLineEdit* boxes[] = {nullptr, ui_->txtExtra_1, ui_->txtExtra_2, ui_->txtExtra_3, ui_->txtExtra_4};
  for (int k = 1; k <= 4; ++k) {
    connect(pickers[k], &QPushButton::clicked, this, [this, k] { ChooseDataFile(k); });
    // The array of box pointers is captured by copy because the local one is gone when the signal
    // fires.
    connect(boxes[k], &QLineEdit::textChanged, this, [this, k, boxes] {
      ColourBox(boxes[k], RightTrim(boxes[k]->text().toStdString()) != " None");
    });
    boxes[k]->installEventFilter(this);
  }
  ui_->txtFixed->installEventFilter(this);
  connect(ui_->OKButton, &QPushButton::clicked, this, &ExtraPointEditor::Save);
  connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last, once the handlers that react to the loaded texts are in place.
  Load();
}

ExtraPointEditor::~ExtraPointEditor() = default;

// Both colours come from the dialog's palette, not the box's own, which an earlier call may have
// changed; an empty box takes the button colour.
void ExtraPointEditor::ColourBox(QWidget* box, bool filled) {
  QPalette p = box->palette();
  p.setColor(QPalette::Base, filled ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
  box->setPalette(p);
}

// Fills the window once, from placeholders to file contents. A failed read is reported but does
// not stop the filling, so whatever was read into the record still appears.
void ExtraPointEditor::Load() {
  std::string description, extension;
  GetFileTypeInfo(kFileKindPoints, sub_kind_, description, extension);
  setWindowTitle(Q("Select " + description));
  QLineEdit* boxes[] = {ui_->txtExtra_1, ui_->txtExtra_2, ui_->txtExtra_3, ui_->txtExtra_4};
  for (QLineEdit* b : boxes) b->setText(kNone);
  for (int n = 1; n <= kExtraPointMaxPoint; ++n) {
    if (n == kEarth) continue;
    for (QListWidget* list : {ui_->List1_0, ui_->List1_1}) {
      auto* item = new QListWidgetItem(PointGlyphItemText(n), list);
      item->setData(Qt::UserRole, n);
      item->setToolTip(Q(PointLongName(n)));
    }
  }
  // Fixed here for the window's lifetime; Save writes to this same path.
  path_ = FileKindFolder(kFileKindPoints) + TrimBlanks(ui_->FileName->text().toStdString()) + extension;
  ExtraPointFile file;
  std::string error;
  const bool ok = ReadExtraPointFile(path_, Radix(), file, &error);
  if (!ok) {
    ShowMessage("The extra-point selection " + path_ + " could not be read completely (" + error +
                    "); what could be read is shown.",
                kMbIconExclamation, "File Error");
  }
  const ExtraPointSelection& h = file.Header;
  ui_->txtExtra_1->setText(Q(h.FixedStarFile));
  if (Radix()) ui_->txtExtra_2->setText(Q(h.ArabicPartsFile));
  ui_->txtExtra_3->setText(Q(h.AsteroidFile));
  ui_->txtExtra_4->setText(Q(h.ExtraBodiesFile));
  // The numbers index the table directly, so both must lie within 0 to kExtraPointMaxPoint.
  for (const auto& [a, b] : file.Pairs) pairs_[a][b] = true;
  for (double v : file.Positions) ui_->lstFixed->addItem(Q(FormatZodiacPosSecs(v)));
  // The first flag stands for the whole set; Selection writes all flags alike.
  ui_->chkCusps->setChecked(h.CuspFlags[0] != 0);
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->chkCusps, ui_->btnExtra_2, ui_->txtFixed, ui_->btnAdd, ui_->btnDel})
    w->setEnabled(Radix());
  // A kind without a file in the record has just blanked its box, so the placeholder is put back.
  for (QLineEdit* b : boxes) {
    if (b->text().isEmpty()) b->setText(kNone);
  }
  ui_->txtFixed->setText(Q(FormatZodiacPosSecs(0)));
  RebuildMidpointList();
  UpdateFixedPositions();
}

// Refills MPSel from the half of the table where the first number is the lower, giving an
// ascending list without mirrored pairs.
void ExtraPointEditor::RebuildMidpointList() {
  ui_->MPSel->clear();
  for (int a = 1; a <= kExtraPointMaxPoint; ++a) {
    for (int b = a + 1; b <= kExtraPointMaxPoint; ++b) {
      if (!pairs_[a][b]) continue;
      auto* item = new QListWidgetItem(GlyphText(Glyphs().Midpoint(a, b)), ui_->MPSel);
      item->setToolTip(Q(PointNameByIndex(a) + "/" + PointNameByIndex(b)));
      // Packs the pair into one number, 3 and 7 as 307. Unpacking by 100 works only while point
      // numbers stay below 100.
      item->setData(Qt::UserRole, a * 100 + b);
    }
  }
  ui_->lblMPSel->setText(QString("%1 Selected Midpoints").arg(ui_->MPSel->count()));
  ColourBox(ui_->MPSel, ui_->MPSel->count() > 0);
}

void ExtraPointEditor::UpdateFixedPositions() {
  const int count = ui_->lstFixed->count();
  ui_->lblFixed->setText(QString("%1 Selected").arg(count));
  ColourBox(ui_->lstFixed, count > 0);
  // Keeps a row current whenever there is one, so the delete button has something to act on.
  if (count > 0 && ui_->lstFixed->currentRow() < 0) ui_->lstFixed->setCurrentRow(0);
  ui_->btnDel->setEnabled(Radix() && count > 0);
}

// Switches every combination of the two lists on or off; an empty list stands for all points
// except kEarth. With first {5} and second {3, 5}, only pairs_[3][5] changes: 5 with itself is
// skipped, and the lower number goes first to match what RebuildMidpointList reads.
void ExtraPointEditor::SwitchMidpoints(const std::vector<int>& first, const std::vector<int>& second, bool on) {
  std::vector<int> all;
  for (int n = 1; n <= kExtraPointMaxPoint; ++n) {
    if (n != kEarth) all.push_back(n);
  }
  const std::vector<int>& p_list = first.empty() ? all : first;
  const std::vector<int>& q_list = second.empty() ? all : second;
  for (int p : p_list) {
    for (int q : q_list) {
      if (p == q || p < 1 || q < 1 || p > kExtraPointMaxPoint || q > kExtraPointMaxPoint) continue;
      pairs_[std::min(p, q)][std::max(p, q)] = on;
    }
  }
  RebuildMidpointList();
}

// Duplicates are found by comparing formatted text, so two inputs that format alike count as one
// position.
void ExtraPointEditor::AddPosition(const std::string& text) {
  if (!Radix()) return;
  double v = 0;
  bool failed = false;
  ParseAngle(text, v, failed);
  const QString shown = Q(FormatZodiacPosSecs(v));
  ui_->txtFixed->setText(shown);
  if (ui_->lstFixed->findItems(shown, Qt::MatchExactly).isEmpty()) ui_->lstFixed->addItem(shown);
  UpdateFixedPositions();
}

void ExtraPointEditor::ChooseDataFile(int k) {
  QLineEdit* boxes[] = {nullptr, ui_->txtExtra_1, ui_->txtExtra_2, ui_->txtExtra_3, ui_->txtExtra_4};
  const std::string current = BoxFile(boxes[k]);
  // The picker leaves the program's current files of the kind as they were.
  const std::string chosen = PickSelectionFile(this, kDataKinds[k], current);
  // An empty answer leaves the box as it was; the Delete key is what clears it.
  if (!chosen.empty() && chosen != current) boxes[k]->setText(Q(chosen));
}

bool ExtraPointEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->txtFixed) {
    // The selection is queued to run after the current event, since the mouse press that brought
    // the focus would otherwise place the cursor and undo it.
    if (event->type() == QEvent::FocusIn)
      QMetaObject::invokeMethod(ui_->txtFixed, [this] { ui_->txtFixed->selectAll(); }, Qt::QueuedConnection);
    // Returns early so that Delete keeps its usual editing role in this field.
    return QDialog::eventFilter(watched, event);
  }
  if (auto* box = qobject_cast<QLineEdit*>(watched)) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      box->setText(kNone);  // no file of this kind
      // Consumes the key, so the line edit does not go on to delete a character of the
      // placeholder.
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) box->selectAll();
  }
  return QDialog::eventFilter(watched, event);
}

// Builds the record from the widgets without changing them. Midpoints come from the codes in
// MPSel, and positions are parsed back from their displayed text, so they carry the precision
// shown.
ExtraPointFile ExtraPointEditor::Selection() const {
  ExtraPointFile file;
  ExtraPointSelection& h = file.Header;
  h.FixedStarFile = BoxFile(ui_->txtExtra_1);
  h.ArabicPartsFile = Radix() ? BoxFile(ui_->txtExtra_2) : std::string();
  h.AsteroidFile = BoxFile(ui_->txtExtra_3);
  h.ExtraBodiesFile = BoxFile(ui_->txtExtra_4);
  // Checked is stored as -1; Load accepts any nonzero value.
  h.CuspFlags.fill(ui_->chkCusps->isChecked() ? -1 : 0);
  for (int i = 0; i < ui_->MPSel->count(); ++i) {
    const int code = ui_->MPSel->item(i)->data(Qt::UserRole).toInt();
    file.Pairs.emplace_back(code / 100, code % 100);
  }
  if (Radix()) {
    for (int i = 0; i < ui_->lstFixed->count(); ++i) {
      double v = 0;
      bool failed = false;
      ParseAngle(ui_->lstFixed->item(i)->text().toStdString(), v, failed);
      file.Positions.push_back(v);
    }
  }
  return file;
}

void ExtraPointEditor::Save() {
  std::string error;
  if (!WriteExtraPointFile(path_, Selection(), &error)) {
    // The selection stays in the window; the old file is untouched.
    ShowMessage("The extra-point selection could not be saved to " + path_ + (error.empty() ? "" : ": " + error) +
                    ". Your changes are still in the window.",
                kMbIconExclamation, windowTitle().toStdString());
    return;
  }
  // Set before closing, as EditExtraPointFile reports this flag; cancelling leaves it false.
  saved_ = true;
  accept();
}

// Hands back the previous runner so that a caller can reinstall it afterwards.
ExtraPointEditorRunner SetExtraPointEditorRunner(ExtraPointEditorRunner runner) {
  ExtraPointEditorRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

// The result code of the runner or of exec is ignored; only a successful Save makes this true.
bool EditExtraPointFile(QWidget* parent, const std::string& bare_name, int sub_kind) {
  ExtraPointEditor editor(bare_name, sub_kind, parent);
  if (Runner()) Runner()(editor);
  else editor.exec();
  return editor.Saved();
}

}  // namespace hy
