/*
 * Edits one aspect-set file in a dialog, working on a copy in set_ that reaches the disk only in
 * Save. Aspects and points count from 1 while list rows start at 0; current_ is the aspect shown
 * in the boxes, 0 for none. MakeCurrent is the hub: it stores the boxes into the old current
 * aspect, then shows the new one, so code that renumbers the list sets current_ to 0 before
 * calling it. filling_ silences signal handlers while code fills widgets. EditAspectSetFile names
 * the file, runs the editor and reloads the active set if its file was saved.
 */
#include "halcyra/aspects/ui/aspect_set_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/form_frames.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/ui/control_font.h"
#include "platform/file_io.h"
#include "ui_aspect_set_editor.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

AspectEditorRunner& Runner() {
  static AspectEditorRunner runner;
  return runner;
}

constexpr int kOrbLimit = 30;
constexpr int kAngleLimit = 180;
const QColor kGrey(0xC0, 0xC0, 0xC0);

std::string AngleText(double value) { return FormatPosition(value, 0, 1, true, false, false, false, false, false); }

// An angle or orb typed in a box: unrecognised text is reported by the parser, whose value is then
// used; negative values become positive and values above the limit the limit.
float ParseClamped(const std::string& text, float limit) {
  // With a limit of 30, "-9" gives 9 and "45" gives 30. An infinite or NaN result becomes 0, not
  // the limit, because it is caught before the comparison.
  float v = std::fabs(ParseAngleValue(text));
  if (!std::isfinite(v)) v = 0.0f;
  return v > limit ? limit : v;
}

// Box k of the orb grid: kind k div 4, class (k div 2) mod 2, motion k mod 2; its place in the
// record is kind + 3 class + 6 motion.
int OrbSlot(int k) { return k / 4 + 3 * ((k / 2) % 2) + 6 * (k % 2); }

// A grey box is still read: the products shown under planet orb ratios sit in disabled boxes, and the
// style's own disabled text is nearly the grey of the box.
void Tint(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, colour);
  p.setColor(QPalette::Disabled, QPalette::Base, colour);
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x50, 0x50, 0x50));
  w->setPalette(p);
}

QString FallbackGlyph(int id, const std::string& abbrev) {
  // Indexed by the aspect's ID, with slot 0 unused. An ID that has no symbol here or below gets
  // its abbreviation instead.
  static const char16_t kSymbols[] = {0,      0x260C, 0x260D, 0x25B3, 0x25A1, 0x26B9,
                                      0x2220, 0x26BC, 0x26BA, 0x26BB, 0x2BF4};
  if (id >= 1 && id <= 10) return QString(QChar(kSymbols[id]));
  if (id == kParallelId) return QString(QChar(0x2225));
  if (id == kContraParallelId) return QString(QChar(0x22D5));
  return Q(TrimBlanks(abbrev));
}

}  // namespace

// Prepares the widgets, connects them and calls Load last, because Load relies on the connected
// handlers to carry the file's flags into the window.
AspectSetEditor::AspectSetEditor(QWidget* parent) : QDialog(parent), ui_(std::make_unique<::Ui::AspectSetEditorForm>()) {
  ui_->setupUi(this);
  setObjectName("AspectEdit");
  // The program's list font for the two lists, its glyph font for the sample, and the details'
  // caption frame drawn on the form.
  ApplyControlFont(ui_->Aspects);
  ApplyControlFont(ui_->Points);
  ApplyControlFont(ui_->Window1, true);
  KeepEditFormFrame(ui_->frmDetails, 2);
  // The expanded window is designed to fit a screen of 600 lines with its frame: the option frames
  // hold their boxes close together.
  for (QLayout* options : {static_cast<QLayout*>(ui_->frm1Layout), static_cast<QLayout*>(ui_->frm2Layout)}) {
    options->setSpacing(0);
    options->setContentsMargins(8, 2, 8, 4);
  }
  ui_->advancedLayout->setContentsMargins(0, 0, 0, 0);
  for (int k = 0; k < 12; ++k) {
    orbs_[k] = findChild<QLineEdit*>(QString("AspOrb%1").arg(k));
    // Hidden under sign-only orbs, the boxes keep their places: nothing else in the window moves.
    QSizePolicy policy = orbs_[k]->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    orbs_[k]->setSizePolicy(policy);
  }
  // Enter belongs to the boxes (it validates them), never to a default button.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
  ui_->Window1->installEventFilter(this);
  ui_->Points->setColumnCount(2);
  ui_->Points->setUniformRowHeights(true);
  ui_->FileName->setReadOnly(true);

  connect(ui_->FileDesc, &QLineEdit::textChanged, this, [this](const QString& text) {
    std::string d = TrimBlanks(text.toStdString());
    if (d.size() > 80) d.resize(80);
    set_.Header.Description = d;
  });
  connect(ui_->FileDesc, &QLineEdit::editingFinished, this,
          [this] { ui_->FileDesc->setText(ui_->FileDesc->text().trimmed()); });
  connect(ui_->Aspects, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { MakeCurrent(ui_->Aspects->row(item)); });
  connect(ui_->Aspects, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_ && row >= 0 && row + 1 != current_) MakeCurrent(row);
  });
  // A key moves the highlight and the current line together, and the list sets its current line
  // before it tells of the new selection: that line's aspect becomes current here (refreshing the
  // old one would move the current line back under the highlight's feet).
  connect(ui_->Aspects, &QListWidget::itemSelectionChanged, this, [this] {
    if (filling_) return;
    const int row = ui_->Aspects->currentRow();
    if (row >= 0 && row + 1 != current_) MakeCurrent(row);
    else if (current_ > 0) RefreshCurrent();
  });
  connect(ui_->Aspects, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int index = ui_->Aspects->row(item) + 1;
    // The double-clicked line's own state decides, and then every selected line is set to the
    // opposite of it, so a mix of on and off ends up all alike.
    const AspectDefinition* a = set_.At(index);
    if (a) SetEnabledSelected(!a->Enabled);
  });
  connect(ui_->RestoreButton, &QPushButton::clicked, this, [this] { SetEnabledSelected(true); });
  connect(ui_->RemoveButton, &QPushButton::clicked, this, [this] { SetEnabledSelected(false); });
  for (int k = 0; k < 12; ++k) connect(orbs_[k], &QLineEdit::editingFinished, this, [this, k] { ValidateOrb(k); });
  connect(ui_->AspectAng, &QLineEdit::editingFinished, this, [this] { ValidateAngle(); });
  connect(ui_->AspectNam, &QLineEdit::editingFinished, this, [this] {
    // RefreshCurrent stores the typed text before showing it again, so this both saves the name
    // and trims it in the box.
    if (IsUserAspect(current_)) RefreshCurrent();
  });
  connect(ui_->AspectAbb, &QLineEdit::editingFinished, this, [this] {
    if (IsUserAspect(current_)) RefreshCurrent();
  });
  connect(ui_->UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
    // The box serves only as a pair of arrows: each step is passed on as +1 or -1, and the value
    // goes back to 0 so that the next step is again counted from there.
    if (value == 0) return;
    StepLineStyle(value > 0 ? 1 : -1);
    QSignalBlocker block(ui_->UpDown1);
    ui_->UpDown1->setValue(0);
  });
  connect(ui_->btnColor, &QPushButton::clicked, this, &AspectSetEditor::ChooseColour);
  connect(ui_->btnAdd, &QPushButton::clicked, this, &AspectSetEditor::AddAspect);
  connect(ui_->btnDel, &QPushButton::clicked, this, &AspectSetEditor::DeleteAspect);
  connect(ui_->btnAdvanced, &QPushButton::clicked, this, [this] { ShowAdvancedOptions(!ui_->advancedArea->isVisible()); });
  QRadioButton* types[] = {ui_->optOrbType0, ui_->optOrbType1, ui_->optOrbType2};
  for (int i = 0; i < 3; ++i) {
    // The clicked signal comes only from the user, not from setChecked, so Load has to call
    // SetOrbType itself.
    connect(types[i], &QRadioButton::clicked, this, [this, i] { SetOrbType(i); });
  }
  for (QCheckBox* box : {ui_->chkTrueBody, ui_->chkUseMoeity, ui_->chkUniDirect}) {
    // The toggled signal also fires for setChecked, which Load and SwitchFlags use to run the same
    // code as a click.
    connect(box, &QCheckBox::toggled, this, [this, box] { SwitchFlags(box); });
  }
  connect(ui_->chkSignAlso, &QCheckBox::toggled, this, [this] {
    if (filling_) return;
    // The type is the low part and 4 is added for the sign option: type 1 with the box ticked is 1
    // + 4 = 5.
    set_.Header.OrbType = static_cast<std::int16_t>(OrbType() + (ui_->chkSignAlso->isChecked() ? 4 : 0));
    UpdateAdvancedButton();
  });
  connect(ui_->Points, &QTreeWidget::itemClicked, this, [this] { PointClicked(); });
  connect(ui_->Points, &QTreeWidget::currentItemChanged, this, [this] {
    if (!filling_) PointClicked();
  });
  connect(ui_->txtRatio, &QLineEdit::editingFinished, this, [this] { ValidateRatio(); });
  connect(ui_->OKButton, &QPushButton::clicked, this, &AspectSetEditor::Save);
  connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  Load();
}

// Defined here, where the form's full type is known; the unique_ptr member needs it to delete the
// form.
AspectSetEditor::~AspectSetEditor() = default;

void AspectSetEditor::reject() { QDialog::reject(); }

void AspectSetEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Opened expanded on a small screen, the window is placed where all of it shows.
  FitWindowToScreen(this);
}

bool AspectSetEditor::UsesAdvancedOptions() const { return set_.Header.OrbType != 0 || set_.Header.TrueBody; }

// Asks isHidden, since isVisible would be false for as long as the dialog itself is not on the
// screen.
bool AspectSetEditor::AdvancedShown() const { return !ui_->advancedArea->isHidden(); }

void AspectSetEditor::ShowAdvancedOptions(bool show) {
  ui_->advancedArea->setVisible(show);
  ui_->lblPlanetRatios->setVisible(show);
  adjustSize();
  // The taller window stays on the screen: on a small one the ratio list and the orb types would
  // otherwise hang below its edge.
  if (isVisible()) FitWindowToScreen(this);
}

// Reads the file named by the manager's EditFile into set_ and fills the window. filling_ is on
// while lists and texts are set, and off again before the flags, whose handlers must run. A file
// that fails or holds no aspects leaves an empty set_, and Save then returns without writing.
void AspectSetEditor::Load() {
  filling_ = true;
  const std::string name = TrimBlanks(AspectManager().EditFile());
  path_ = AspectSetFilePath(name);
  ui_->FileName->setText(Q(name));
  bool failed = true;
  // Default for points the reader does not fill; KeepStoredRatios may then replace it with the
  // file's own values.
  set_.Ratios.fill(1.0f);
  ReadAspectSetFile(path_, true, false, set_, failed);
  KeepStoredRatios();
  if (failed || set_.Aspects.empty()) {
    // Nothing to edit: the window can only be cancelled.
    set_ = AspectSet{};
    for (QWidget* w : findChildren<QWidget*>()) {
      if (w != ui_->CancelButton && w->isWidgetType() && qobject_cast<QPushButton*>(w)) w->setEnabled(false);
    }
    ui_->frmDetails->setEnabled(false);
    ui_->FileDesc->setEnabled(false);
    ShowAdvancedOptions(false);
    ShowMessage("The aspect set \"" + name + "\" could not be read, so there is nothing to edit.",
                kMbIconExclamation, "Edit Aspect Set");
    filling_ = false;
    return;
  }
  SetAspectColours(set_);
  ShowAdvancedOptions(UsesAdvancedOptions());
  ui_->FileDesc->setText(Q(TrimBlanks(set_.Header.Description)));

  ui_->Points->clear();
  // Point p sits in row p - 1 and shows Ratios[p]. The other methods turn a row back into a point
  // by adding 1, so the list must keep this order.
  for (int p = 1; p <= NumPoints(); ++p) {
    auto* item = new QTreeWidgetItem(ui_->Points);
    // The point's glyph (its symbol, readable in the list's text font), a blank and its name.
    const QString glyph = hy::GlyphText(Glyphs().Point(p));
    item->setText(0, (glyph.isEmpty() ? QString() : glyph + " ") + Q(PointName(p)));
    item->setText(1, Q(RatioText(set_.Ratios[p])));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
  ui_->Points->resizeColumnToContents(0);
  // Both columns whole beside the scroll bar: the names and the ratios with all their digits.
  ui_->Points->header()->setStretchLastSection(false);
  ui_->Points->resizeColumnToContents(1);
  ui_->Points->setMinimumWidth(ui_->Points->columnWidth(0) + ui_->Points->columnWidth(1) +
                               ui_->Points->verticalScrollBar()->sizeHint().width() + 2 * ui_->Points->frameWidth() + 4);
  ui_->Points->header()->setStretchLastSection(true);
  if (ui_->Points->topLevelItemCount() > 0) {
    ui_->Points->setCurrentItem(ui_->Points->topLevelItem(0));
    current_point_ = 1;
    ui_->txtRatio->setText(Q(RatioText(set_.Ratios[1])));
  }
  FillAspectList();
  // With 0, MakeCurrent has no old aspect to store, so the still unfilled boxes cannot overwrite
  // the first one.
  current_ = 0;
  // The flags in this order, each running its own action: a file with both moieties and
  // unidirectional orbs opens with unidirectional ticked.
  const AspectSetHeader h = set_.Header;
  // From here each setChecked may rewrite set_.Header, so the later lines read the copy h. With
  // OrbType 5, ticking chkSignAlso before the type is chosen can make the header 0 + 4 = 4;
  // SetOrbType(1) below brings it back to 5.
  filling_ = false;
  ui_->chkTrueBody->setChecked(h.TrueBody);
  ui_->chkUseMoeity->setChecked(h.Moieties);
  ui_->chkUniDirect->setChecked(h.Unidirectional);
  ui_->chkSignAlso->setChecked((h.OrbType & 4) != 0);
  // Drops the 4 and keeps a negative remainder out: 5 gives 1, and -1 gives 3, which the next
  // lines treat as 0.
  const int type = ((h.OrbType % 4) + 4) % 4;
  QRadioButton* types[] = {ui_->optOrbType0, ui_->optOrbType1, ui_->optOrbType2};
  types[type <= 2 ? type : 0]->setChecked(true);
  SetOrbType(type <= 2 ? type : 0);
  ui_->Aspects->setCurrentRow(0);
  MakeCurrent(0);
  UpdateAdvancedButton();
}

// The reader takes the ratios of the points in use; a save must not lose the file's ratios of the
// points above them (user-defined points not loaded now), so those are taken from the file as is.
void AspectSetEditor::KeepStoredRatios() {
  const auto bytes = ReadWholeFile(path_);
  if (!bytes || set_.Aspects.empty()) return;
  const std::size_t start = kAspectSetHeaderSize + static_cast<std::size_t>(set_.Count()) * kAspectRecordSize;
  if (bytes->size() != start + kOrbRatiosSize) return;  // not the current layout
  for (int p = NumPoints() + 1; p <= kMaxPoints; ++p) {
    // The file's ratios begin with point 1 and take four bytes each, so point 15 lies 56 bytes
    // after start.
    const std::size_t at = start + static_cast<std::size_t>(p - 1) * 4;
    if (at + 4 > bytes->size()) break;
    float r;
    std::memcpy(&r, bytes->data() + at, 4);
    set_.Ratios[static_cast<std::size_t>(p)] = std::isfinite(r) ? r : 1.0f;
  }
}

std::string AspectSetEditor::RatioText(float ratio) const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5f", static_cast<double>(ratio));
  return buf;
}

// User aspects lie between the standard longitude aspects and the last two positions, which belong
// to the declination aspects: in a set of 30, positions 29 and 30 are never the user's.
bool AspectSetEditor::IsUserAspect(int index) const { return index > kStandardLongitudeAspects && index < set_.Count() - 1; }

// A standard aspect asks the program's glyph hook first and takes a fallback symbol when the hook
// is unset or gives nothing. A user aspect shows its Glyph byte as a character; values below 32
// are control codes, so the abbreviation stands in.
QString AspectSetEditor::GlyphText(int index) const {
  const AspectDefinition* a = set_.At(index);
  if (!a) return {};
  if (!IsUserAspect(index) && a->ID >= 1 && a->ID <= kStandardAspectCount) {
    if (const auto& text_of = AspectDisplay().AspectGlyphText) {
      const std::string t = text_of(a->ID);
      if (!t.empty()) return Q(t);
    }
    return FallbackGlyph(a->ID, a->Abbrev);
  }
  return a->Glyph >= 32 ? QString(QChar(a->Glyph)) : Q(TrimBlanks(a->Abbrev));
}

QString AspectSetEditor::AspectLine(int index) const {
  const AspectDefinition* a = set_.At(index);
  if (!a) return {};
  return (a->Enabled ? QString("+ ") : QString("   ")) + GlyphText(index) + " " + Q(TrimBlanks(a->Name));
}

void AspectSetEditor::FillAspectList() {
  // The old value is put back rather than false, because Load calls this with filling_ on and
  // needs it to stay on.
  const bool was = filling_;
  filling_ = true;
  ui_->Aspects->clear();
  for (int i = 1; i <= set_.Count(); ++i) ui_->Aspects->addItem(AspectLine(i));
  filling_ = was;
}

int AspectSetEditor::OrbType() const {
  if (ui_->optOrbType1->isChecked()) return 1;
  if (ui_->optOrbType2->isChecked()) return 2;
  return 0;
}

double AspectSetEditor::CurrentRatio() const { return ParseNumber(ui_->txtRatio->text().toStdString()); }

// Shows the aspect of a list row, after storing what the boxes hold for the aspect shown before.
// Called for the row that is already current it acts as store and redraw, which is how
// RefreshCurrent uses it. A row outside the list changes nothing.
void AspectSetEditor::MakeCurrent(int list_row) {
  if (list_row < 0 || list_row >= set_.Count()) return;
  if (current_ > 0) StoreAspectFields(current_);
  const bool was = filling_;
  // The selection calls below send signals whose handlers would otherwise come back into this
  // method.
  filling_ = true;
  const int index = list_row + 1;
  if (ui_->Aspects->selectedItems().isEmpty()) ui_->Aspects->item(list_row)->setSelected(true);
  if (ui_->Aspects->currentRow() != list_row) {
    // NoUpdate moves the current row but leaves a multiple selection as the user made it.
    ui_->Aspects->setCurrentRow(list_row, QItemSelectionModel::NoUpdate);
  }
  current_ = index;
  const AspectDefinition& a = *set_.At(index);
  // StoreAspectFields compares against this to notice a glyph changed by SetGlyph.
  remembered_glyph_ = a.Glyph;
  ui_->AspectNam->setText(Q(TrimBlanks(a.Name)));
  ui_->AspectAbb->setText(Q(TrimBlanks(a.Abbrev)));
  ui_->AspectAng->setText(Q(AngleText(std::fabs(a.Angle))));
  const int type = OrbType();
  for (int k = 0; k < 12; ++k) {
    // Box 6, for example, is kind 1, class 1, motion 0, so its orb is at 1 + 3 + 0 = 4.
    double orb = a.Orbs[OrbSlot(k)];
    const bool other = (k / 2) % 2 == 1;
    // Under type 1 the second class does not show its stored orb but the planet's share of the
    // first: with 12° in box 0 and a ratio of 0.75, box 2 shows 9°.
    if (type == 1 && other) orb = CurrentRatio() * a.Orbs[OrbSlot(k - 2)];
    orbs_[k]->setText(Q(AngleText(orb)));
  }
  for (int k = 0; k < 12; ++k) {
    const bool other = (k / 2) % 2 == 1;
    // A disabled box is skipped by StoreAspectFields, which keeps the products of type 1 out of
    // the record and leaves the orbs of a switched-off aspect alone.
    const bool on = a.Enabled && !(type == 1 && other);
    orbs_[k]->setEnabled(on);
    Tint(orbs_[k], on ? palette().color(QPalette::Base) : kGrey);
  }
  ui_->RemoveButton->setEnabled(a.Enabled);
  ui_->RestoreButton->setEnabled(!a.Enabled);
  if (ui_->Aspects->selectedItems().size() >= 2) {
    ui_->RemoveButton->setEnabled(true);
    ui_->RestoreButton->setEnabled(true);
  }
  const bool user = IsUserAspect(index);
  ui_->btnDel->setEnabled(user);
  ui_->btnColor->setVisible(user);
  for (QLineEdit* e : {ui_->AspectNam, ui_->AspectAbb, ui_->AspectAng}) {
    e->setReadOnly(!user);
    Tint(e, user && a.Enabled ? palette().color(QPalette::Base) : kGrey);
  }
  ui_->Window1->update();
  filling_ = was;
}

void AspectSetEditor::RefreshCurrent() {
  if (current_ < 1 || current_ > set_.Count()) return;
  MakeCurrent(current_ - 1);
}

// Moves the contents of the boxes into aspect `index`. Name, abbreviation and angle are taken only
// for a user aspect, as their boxes are read-only for the others; name and abbreviation are cut to
// 20 and 4 bytes.
void AspectSetEditor::StoreAspectFields(int index) {
  AspectDefinition* a = set_.At(index);
  if (!a) return;
  if (IsUserAspect(index)) {
    a->Angle = ParseClamped(ui_->AspectAng->text().toStdString(), kAngleLimit);
    ui_->AspectAng->setText(Q(AngleText(a->Angle)));
    std::string name = TrimBlanks(ui_->AspectNam->text().toStdString());
    std::string abbrev = TrimBlanks(ui_->AspectAbb->text().toStdString());
    if (name.size() > 20) name.resize(20);
    if (abbrev.size() > 4) abbrev.resize(4);
    if (a->Glyph != remembered_glyph_ || name != TrimBlanks(a->Name) || abbrev != TrimBlanks(a->Abbrev)) {
      a->Name = name;
      a->Abbrev = abbrev;
      remembered_glyph_ = a->Glyph;
      if (QListWidgetItem* item = ui_->Aspects->item(index - 1)) item->setText(AspectLine(index));
    }
  }
  // Under type 2 the orb boxes are hidden, and the stored orbs wait unchanged for a return to
  // another type.
  if (OrbType() == 2) return;
  for (int k = 0; k < 12; ++k) {
    if (orbs_[k]->isEnabled()) a->Orbs[OrbSlot(k)] = ParseAngleValue(orbs_[k]->text().toStdString());
  }
}

// Checks one orb box and writes the value to all selected aspects, or to the current one when at
// most one is selected. The records are written directly here because StoreAspectFields reaches
// just one aspect.
void AspectSetEditor::ValidateOrb(int k) {
  if (filling_ || current_ < 1) return;
  const float value = ParseClamped(orbs_[k]->text().toStdString(), kOrbLimit);
  orbs_[k]->setText(Q(AngleText(value)));
  std::vector<int> targets;
  const QList<QListWidgetItem*> selected = ui_->Aspects->selectedItems();
  if (selected.size() <= 1) {
    targets.push_back(current_);
  } else {
    for (QListWidgetItem* item : selected) targets.push_back(ui_->Aspects->row(item) + 1);
  }
  // Boxes come in pairs for the two motions: 0 with 1, 2 with 3, up to 10 with 11.
  const int partner = k % 2 == 1 ? k - 1 : k + 1;
  for (int index : targets) {
    AspectDefinition* a = set_.At(index);
    if (!a) continue;
    a->Orbs[OrbSlot(k)] = value;
    // Parallels, and the third kind of orb in boxes 8 to 11, take one value for both motions: 1.5
    // typed in box 9 goes to box 8 too.
    if (a->ID == kParallelId || a->ID == kContraParallelId || k >= 8) {
      a->Orbs[OrbSlot(partner)] = value;
      if (index == current_) orbs_[partner]->setText(Q(AngleText(value)));
    }
  }
}

void AspectSetEditor::ValidateAngle() {
  if (filling_ || !IsUserAspect(current_)) return;
  const float value = ParseClamped(ui_->AspectAng->text().toStdString(), kAngleLimit);
  // Only tidies the box; the angle enters the record at the next StoreAspectFields.
  ui_->AspectAng->setText(Q(AngleText(value)));
}

void AspectSetEditor::SetOrbType(int type) {
  // Type 2 excludes the extra sign option, and clearing it before the next line keeps the 4 out of
  // the header.
  if (type == 2) ui_->chkSignAlso->setChecked(false);
  set_.Header.OrbType = static_cast<std::int16_t>(type + (ui_->chkSignAlso->isChecked() ? 4 : 0));
  ui_->Points->setEnabled(type == 1);
  ui_->txtRatio->setEnabled(type == 1);
  ui_->chkUseMoeity->setEnabled(type == 1);
  for (QCheckBox* box : {ui_->chkTrueBody, ui_->chkUniDirect, ui_->chkSignAlso}) box->setEnabled(type != 2);
  // The grid's captions stay, whatever the type.
  for (QLineEdit* e : orbs_) e->setVisible(type != 2);
  ui_->lblLuminaries->setText(type == 0 ? "- Luminary Orbs -" : "- Aspect Orbs -");
  ui_->lblOther->setText(type == 0 ? "- Other Orbs -" : "- Current Planet -");
  UpdateAdvancedButton();
  // The boxes are still enabled as under the former type when this call stores them. Going from
  // type 1 to 0, the products sit in disabled boxes and are not taken for orbs; the stored orbs
  // are then shown in their place.
  RefreshCurrent();
}

// While an advanced option is in use the button is grey, so the part of the window that shows it
// cannot be folded away.
void AspectSetEditor::UpdateAdvancedButton() { ui_->btnAdvanced->setEnabled(!UsesAdvancedOptions()); }

void AspectSetEditor::SwitchFlags(QObject* box) {
  if (filling_) return;
  if (box == ui_->chkTrueBody) set_.Header.TrueBody = ui_->chkTrueBody->isChecked();
  if (box == ui_->chkUseMoeity) {
    set_.Header.Moieties = ui_->chkUseMoeity->isChecked();
    // This setChecked sends toggled for the other box and comes back here to clear its flag. It
    // ends there, since a box already unticked sends nothing.
    if (set_.Header.Moieties) ui_->chkUniDirect->setChecked(false);
  }
  if (box == ui_->chkUniDirect) {
    set_.Header.Unidirectional = ui_->chkUniDirect->isChecked();
    // Moieties and unidirectional orbs exclude each other.
    if (set_.Header.Unidirectional) ui_->chkUseMoeity->setChecked(false);
  }
  UpdateAdvancedButton();
}

void AspectSetEditor::PointClicked() {
  QTreeWidgetItem* item = ui_->Points->currentItem();
  if (!item) return;
  if (ui_->Points->selectedItems().isEmpty()) item->setSelected(true);
  const int point = ui_->Points->indexOfTopLevelItem(item) + 1;
  if (point == current_point_) return;
  // The box must have the new ratio before RefreshCurrent, because CurrentRatio reads its text for
  // the products.
  ui_->txtRatio->setText(Q(RatioText(set_.Ratios[point])));
  current_point_ = point;
  if (set_.Count() > 0) RefreshCurrent();
}

void AspectSetEditor::ValidateRatio() {
  if (filling_ || set_.Aspects.empty()) return;
  double v = ParseNumber(ui_->txtRatio->text().toStdString());
  // Ratios are kept from 0 to 5: 7 becomes 5, while negative or non-finite input becomes 0.
  if (!std::isfinite(v) || v < 0) v = 0;
  if (v > 5) v = 5;
  const float ratio = static_cast<float>(v);
  ui_->txtRatio->setText(Q(RatioText(ratio)));
  auto rewrite = [this](int point) {
    if (QTreeWidgetItem* item = ui_->Points->topLevelItem(point - 1)) item->setText(1, Q(RatioText(set_.Ratios[point])));
  };
  QTreeWidgetItem* current = ui_->Points->currentItem();
  const int list_point = current ? ui_->Points->indexOfTopLevelItem(current) + 1 : current_point_;
  // The list may already stand on another point while the box still belongs to current_point_. The
  // value then goes to that point alone; otherwise it goes to all selected points as well.
  if (list_point != current_point_) {
    set_.Ratios[current_point_] = ratio;
    rewrite(current_point_);
  } else {
    for (QTreeWidgetItem* item : ui_->Points->selectedItems()) {
      const int p = ui_->Points->indexOfTopLevelItem(item) + 1;
      set_.Ratios[p] = ratio;
      rewrite(p);
    }
    set_.Ratios[current_point_] = ratio;
    rewrite(current_point_);
  }
  RefreshCurrent();
}

void AspectSetEditor::SetEnabledSelected(bool enabled) {
  if (current_ > 0) StoreAspectFields(current_);
  for (QListWidgetItem* item : ui_->Aspects->selectedItems()) {
    const int index = ui_->Aspects->row(item) + 1;
    set_.At(index)->Enabled = enabled;
    item->setText(AspectLine(index));
  }
  const int keep = current_;
  current_ = 0;  // already stored
  if (keep > 0) MakeCurrent(keep - 1);
}

void AspectSetEditor::AddAspect() {
  if (set_.Count() < 2 || set_.Count() >= kMaxSetAspects) return;
  if (current_ > 0) StoreAspectFields(current_);
  // With 28 aspects p is 27: the new one takes position 27, and the last two move to 28 and 29.
  const int p = set_.Count() - 1;  // before the two declination aspects
  AspectDefinition added;
  added.ID = 0;
  added.Name = "New Aspect";
  added.Abbrev = "New";
  // Gives 'A' when the set holds 26 aspects, 'B' for 27 and so on.
  added.Glyph = static_cast<std::uint8_t>('A' + (set_.Count() + 1) - 27);
  added.Angle = 0;
  added.Weight = 1;
  added.Harmonic = 1.0f;
  added.Enabled = true;
  added.Colour = 0;
  added.LineStyle = 0;
  added.Orbs = set_.At(p)->Orbs;
  set_.Aspects.insert(set_.Aspects.begin() + (p - 1), added);
  set_.Header.NumAspects = static_cast<std::int16_t>(set_.Count());
  filling_ = true;
  ui_->Aspects->insertItem(p - 1, AspectLine(p));
  ui_->Aspects->clearSelection();
  ui_->Aspects->item(p - 1)->setSelected(true);
  filling_ = false;
  // The old fields were stored above. The insertion may have shifted that aspect's number, so
  // storing them again could hit another one.
  current_ = 0;
  MakeCurrent(p - 1);
}

void AspectSetEditor::DeleteAspect() {
  if (!IsUserAspect(current_)) return;
  const int index = current_;
  set_.Aspects.erase(set_.Aspects.begin() + (index - 1));
  set_.Header.NumAspects = static_cast<std::int16_t>(set_.Count());
  filling_ = true;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete ui_->Aspects->takeItem(index - 1);
  ui_->Aspects->clearSelection();
  // This row exists even after the removal, since at least two aspects follow a user aspect.
  ui_->Aspects->item(index - 1)->setSelected(true);
  filling_ = false;
  current_ = 0;  // the removed aspect's pending fields are dropped
  MakeCurrent(index - 1);
}

void AspectSetEditor::ChooseColour() {
  AspectDefinition* a = set_.At(current_);
  if (!a) return;
  // Red is in the lowest byte and blue in the third: 0x0000FF is pure red.
  const QColor initial(a->Colour & 0xFF, (a->Colour >> 8) & 0xFF, (a->Colour >> 16) & 0xFF);
  const QColor chosen =
      QColorDialog::getColor(initial, this, Q("Select Color of " + TrimBlanks(a->Name)));
  if (chosen.isValid()) {
    a->Colour = static_cast<std::uint32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
  }
  ui_->Window1->update();
}

void AspectSetEditor::SetGlyph(unsigned char glyph) {
  AspectDefinition* a = set_.At(current_);
  if (!a || !IsUserAspect(current_)) return;
  a->Glyph = glyph;
  // StoreAspectFields sees that Glyph differs from remembered_glyph_ and rewrites the list line.
  RefreshCurrent();
}

// Steps through -5 to -2 and 0 to 4 in a ring: 4 up gives 5 and so -5, while -5 down gives -6 and
// so 4.
void AspectSetEditor::StepLineStyle(int delta) {
  AspectDefinition* a = set_.At(current_);
  if (!a) return;
  int value = a->LineStyle + delta;
  if (value == -1) value = delta - 1;  // -1 is no style: 0 down gives -2, -2 up gives 0
  if (value < -5) value = 4;
  if (value > 4) value = -5;
  a->LineStyle = static_cast<std::int16_t>(value);
  ui_->Window1->update();
}

void AspectSetEditor::DrawSample() {
  QWidget* box = ui_->Window1;
  QPainter painter(box);
  const QColor back = box->palette().color(QPalette::Window);
  painter.fillRect(box->rect(), back);
  const AspectDefinition* a = set_.At(current_);
  if (!a) return;
  QColor colour(a->Colour & 0xFF, (a->Colour >> 8) & 0xFF, (a->Colour >> 16) & 0xFF);
  if (colour == back) colour = back.lightness() > 128 ? Qt::black : Qt::white;
  const int w = box->width(), h = box->height();
  QFont font = box->font();  // the glyph font
  font.setPointSizeF(16);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(QRect(0, 0, w, h - 6), Qt::AlignCenter, GlyphText(current_));
  static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
  // Zero and above pick a line pattern at width 1, negative values a solid line of that width: 2
  // is style 2, while -3 is solid and 3 wide.
  const int style = std::max<int>(0, a->LineStyle);
  const int width = std::abs(std::min<int>(-1, a->LineStyle));
  painter.setPen(QPen(colour, width, kStyles[std::min(style, 4)]));
  const int y = static_cast<int>(0.85 * h);
  painter.drawLine(2, y, w - 3, y);
  if (sample_focus_) {
    painter.setPen(QPen(IsUserAspect(current_) ? palette().color(QPalette::WindowText) : kGrey, 1, Qt::DotLine));
    painter.drawRect(1, 1, w - 3, h - 3);
  }
}

bool AspectSetEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->Window1) {
    switch (event->type()) {
      // Returning true keeps the widget from painting itself over the sample.
      case QEvent::Paint: DrawSample(); return true;
      case QEvent::FocusIn: sample_focus_ = true; ui_->Window1->update(); break;
      case QEvent::FocusOut: sample_focus_ = false; ui_->Window1->update(); break;
      case QEvent::MouseButtonPress: ui_->Window1->setFocus(); break;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_V) {
          const QString text = QApplication::clipboard()->text();
          // Takes the first pasted character, and just when it fits the one-byte Glyph.
          if (!text.isEmpty() && text[0].unicode() < 256) SetGlyph(static_cast<unsigned char>(text[0].unicode()));
          return true;
        }
        const QString text = key->text();
        // Control characters, such as those of Tab and Escape, are below 32 and go on to the
        // normal handling.
        if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 256) {
          SetGlyph(static_cast<unsigned char>(text[0].unicode()));
          return true;
        }
        break;
      }
      default: break;
    }
    return QDialog::eventFilter(watched, event);
  }
  if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Name, abbreviation and angle swallow Enter; the orb and ratio boxes validate.
        if (edit == ui_->txtRatio) ValidateRatio();
        for (int k = 0; k < 12; ++k) {
          if (edit == orbs_[k]) ValidateOrb(k);
        }
        return true;
      }
    } else if (event->type() == QEvent::FocusIn && edit != ui_->FileName) {
      // Queued so that it runs after the mouse press that gave the focus, which would otherwise
      // set the cursor and undo the selection.
      QMetaObject::invokeMethod(edit, [edit] { edit->selectAll(); }, Qt::QueuedConnection);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void AspectSetEditor::Save() {
  if (set_.Aspects.empty()) return;
  // The aspect on show may hold edits that no handler has stored yet.
  if (current_ > 0) StoreAspectFields(current_);
  set_.Header.OrbType = static_cast<std::int16_t>(OrbType() + (ui_->chkSignAlso->isChecked() ? 4 : 0));
  set_.Header.NumAspects = static_cast<std::int16_t>(set_.Count());
  if (path_.empty()) path_ = AspectSetFilePath(TrimBlanks(ui_->FileName->text().toStdString()));
  if (!WriteAspectSetFile(path_, set_)) {
    // The edits stay in the window; the old file is untouched.
    ShowMessage("The aspect set could not be saved to " + path_ +
                    ". Your changes are still in the window: check the folder and try again.",
                kMbIconExclamation, "Edit Aspect Set");
    return;
  }
  saved_ = true;
  accept();
}

AspectEditorRunner SetAspectEditorRunner(AspectEditorRunner runner) {
  AspectEditorRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

bool EditAspectSetFile(QWidget* parent, const std::string& bare_name) {
  // Must precede the editor, whose constructor loads the file named here.
  AspectManager().SetEditFile(bare_name);
  AspectSetEditor editor(parent);
  if (Runner()) Runner()(editor);
  else editor.exec();
  if (!editor.Saved()) return false;
  // The program's active set follows its file.
  if (CompareTextNoCase(TrimBlanks(bare_name), TrimBlanks(AspectManager().AspectFile())) == 0) {
    bool failed = false;
    LoadAspectSet(true, failed);
  }
  return true;
}

// Writes the active set under the new name first, because the editor reads its set from the disk.
// The file stays even when the editor is cancelled, and the return value tells of the write alone.
bool CreateAspectSetFile(QWidget* parent, const std::string& path, const std::string& name) {
  AspectManager().SetEditFile(name);
  if (!WriteAspectSetFile(path, AspectTables().Active)) {
    ShowMessage("The aspect set " + path + " could not be written.", kMbIconExclamation, "New Aspect Set");
    return false;
  }
  EditAspectSetFile(parent, name);
  return true;
}

}  // namespace hy
