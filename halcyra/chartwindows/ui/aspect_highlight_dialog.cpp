/*
 * Lets the user edit how aspect lines are highlighted and filtered, and redraws the open charts
 * with the result. The dialog edits work_, a private copy of the fields that
 * ReadAspectHighlightFilter takes from the main settings, and StoreAspectHighlightFilter writes
 * that copy back as a whole. ChooseType and ChooseFilter set the algorithm and enable the inputs
 * that belong to it, and filter edits pass through FilterChanged, which applies them at once when
 * AutoApply is on. While loading_ is set, Apply does nothing, so filling the controls neither
 * stores nor redraws. Line width bands are two parallel lists, orb and width, which are changed
 * together and numbered from 1 in the methods.
 */
#include "halcyra/chartwindows/ui/aspect_highlight_dialog.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/chartwindows/ui/chart_preview_window.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

#include "halcyra/program/aspect_settings.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartwindows/ui/animation_window.h"
#include "halcyra/chartwindows/ui/chart_view.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "platform/ui/entry_keys.h"
#include "ui_aspect_highlight_dialog.h"

namespace hy {
namespace {
// The line width up-down's least value.
constexpr int kLeastLineWidth = 1;

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string OrbText(double orb) { return FormatDegMin(orb); }

}  // namespace

// Copies the fields out of the settings record, so edits to the result change nothing until it is
// stored again.
AspectHighlightFilter ReadAspectHighlightFilter() {
  const MainSettingsRecord& m = MainSettings();
  AspectHighlightFilter s;
  s.HighlightAlgorithm = m.HighlightAlgorithm;
  // The shared width is held to 1 through 10: a stored 0 is read as 1, a stored 25 as 10.
  s.Multiplier = std::clamp<int>(m.HighlightMultiplier, 1, 10);
  s.BandOrb = m.HighlightMaxOrb;
  s.BandMultiplier = m.HighlightStepMultiplier;
  // The dialog reads both lists with one index, so they must be equally long. Missing widths
  // become 1 and surplus ones are cut: with three orbs and two widths, the third band gets width
  // 1.
  s.BandMultiplier.resize(s.BandOrb.size(), 1);
  s.DrawConjunction = m.DrawConjunction;
  s.UseAppSepLineStyle = m.UseAppSepLineStyle;
  s.FilterAlgorithm = m.FilterAlgorithm;
  s.Percent = m.FilterPercent;
  s.MaxOrb = m.FilterMaxOrb;
  s.Harmonic = m.FilterHarmonic;
  s.Aspect = m.FilterAspect;
  s.AspectPattern = m.FilterAspectPattern;
  s.Point = m.FilterPoint;
  s.AppSep = m.FilterAppSep;
  s.AutoApply = m.FilterAutoApply;
  s.AutoReset = m.FilterAutoReset;
  return s;
}

// Overwrites the filter fields of the live settings record in one go, then has the drawing side
// read them. The two calls at the end must come after the last assignment, because they work from
// the record and not from the argument.
void StoreAspectHighlightFilter(const AspectHighlightFilter& s) {
  MainSettingsRecord& m = MainSettings();
  m.HighlightAlgorithm = s.HighlightAlgorithm;
  m.HighlightMultiplier = s.Multiplier;
  m.HighlightMaxOrb = s.BandOrb;
  m.HighlightStepMultiplier = s.BandMultiplier;
  // The band count is kept beside the lists and must follow each change in their length.
  m.NumAbsOrbs = static_cast<int>(s.BandOrb.size());
  m.DrawConjunction = s.DrawConjunction;
  m.UseAppSepLineStyle = s.UseAppSepLineStyle;
  m.FilterAlgorithm = s.FilterAlgorithm;
  m.FilterPercent = s.Percent;
  m.FilterMaxOrb = s.MaxOrb;
  m.FilterHarmonic = s.Harmonic;
  m.FilterAspect = s.Aspect;
  m.FilterAspectPattern = s.AspectPattern;
  m.FilterPoint = s.Point;
  m.FilterAppSep = s.AppSep;
  m.FilterAutoApply = s.AutoApply;
  m.FilterAutoReset = s.AutoReset;
  // The highlighting pens and the page drawing's filter follow the settings record.
  ApplyMainAspectSettings();
  LoadAspectFilterFromSettings();
}

std::string AspectHighlightDialog::BandLine(double orb, int multiplier) {
  return "Orb < " + OrbText(orb) + "     LineWidth = " + std::to_string(multiplier);
}

AspectHighlightDialog::AspectHighlightDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::AspectHighlightDialog>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(false);
  work_ = ReadAspectHighlightFilter();
  // The dialog needs at least one band: AddBand derives a new one from the last, and DeleteBand
  // refuses to remove the only one. An empty list therefore starts as three, where the tighter orb
  // has the thicker line: below 1 width 6, below 2 width 4, below 3 width 2.
  if (work_.BandOrb.empty()) {
    work_.BandOrb = {1, 2, 3};
    work_.BandMultiplier = {6, 4, 2};
  }
  ui_->udMaxThickness->setValue(work_.Multiplier);
  FillBands();
  ui_->chkDrawConjunction->setChecked(work_.DrawConjunction);
  ui_->chkAppSepStyle->setChecked(work_.UseAppSepLineStyle);

  ui_->udMaxOrbFilter->setValue(std::clamp(work_.Percent, 1, 100));
  ui_->txtMaxOrb->setText(Q(OrbText(work_.MaxOrb)));
  for (int i = 1; i <= 12; ++i) ui_->cmbHarmonic->addItem(Q(OrdinalText(i) + " Harmonic"), i);
  const AspectSet& set = AspectTables().Active;
  // The list leaves out the first entry and the last one of the set: with a Count() of 12, entries
  // 2 through 10 are offered. The entry number goes along as item data, since it differs from the
  // row.
  for (int i = 2; i <= set.Count() - 2; ++i) ui_->cmbAspect->addItem(Q(TrimBlanks(set.At(i)->Name)), i);
  for (int i = 1; i <= PatternTable().Count(); ++i) {
    const AspectPattern* pattern = PatternTable().At(i);
    // Skipped patterns leave gaps, so the table number is kept as item data. If pattern 2 is
    // disabled, the second row stands for pattern 3.
    if (pattern && pattern->Enabled) ui_->cmbAspectPattern->addItem(Q(pattern->Name), i);
  }
  for (int i = 1; i <= NumPoints(); ++i) {
    const int point = MapPointIndex(i);
    if (!PointName(point).empty()) ui_->cmbPoint->addItem(Q(PointName(point)), point);
  }
  ui_->cmbAppSep->addItems({"All Aspects", "Applying Only", "Separating Only"});
  // Selects by item data, not by row. findData gives -1 for a value that is not listed, and max
  // turns this into row 0, the first entry.
  auto select = [](QComboBox* box, int value) { box->setCurrentIndex(std::max(0, box->findData(value))); };
  select(ui_->cmbHarmonic, work_.Harmonic);
  select(ui_->cmbAspect, work_.Aspect);
  select(ui_->cmbAspectPattern, work_.AspectPattern);
  select(ui_->cmbPoint, work_.Point);
  ui_->cmbAppSep->setCurrentIndex(std::clamp(work_.AppSep, 0, 2));
  ui_->chkAutoApply->setChecked(work_.AutoApply);
  ui_->chkAutoReset->setChecked(work_.AutoReset);

  QRadioButton* types[6] = {ui_->optType0, ui_->optType1, ui_->optType2, ui_->optType3, ui_->optType4, ui_->optType5};
  for (int i = 0; i < 6; ++i) {
    BoldWhileChecked(types[i]);
    // The clicked signal comes from the user's click and not from setChecked, so CheckChosen can
    // mark a button inside ChooseType without calling ChooseType again.
    connect(types[i], &QRadioButton::clicked, this, [this, i] { ChooseType(i); });
  }
  QRadioButton* filters[8] = {ui_->optFilter0, ui_->optFilter1, ui_->optFilter2, ui_->optFilter3,
                              ui_->optFilter4, ui_->optFilter5, ui_->optFilter6, ui_->optFilter7};
  for (int i = 0; i < 8; ++i) {
    BoldWhileChecked(filters[i]);
    connect(filters[i], &QRadioButton::clicked, this, [this, i] { ChooseFilter(i); });
  }
  // Clearing the list reports row -1, which arrives as band 0 and is ignored by ShowBand.
  connect(ui_->lstOrbs, &QListWidget::currentRowChanged, this, [this](int row) { ShowBand(row + 1); });
  // A typed width is read when the field is left (or Enter): below the up-down's minimum it becomes
  // that minimum, above 10 it becomes 10. The box takes any number typed, so that 25 reads as 10
  // rather than losing its second digit.
  ui_->udMaxThickness->setKeyboardTracking(false);
  ui_->udMaxThickness->setRange(0, 999);
  connect(ui_->udMaxThickness, &QSpinBox::valueChanged, this, [this](int typed) {
    const int v = std::clamp(typed, kLeastLineWidth, 10);
    if (v != typed) {
      // Without the blocker, writing the corrected number back would run this handler a second
      // time.
      QSignalBlocker block(ui_->udMaxThickness);
      ui_->udMaxThickness->setValue(v);
    }
    const int band = ui_->lstOrbs->currentRow() + 1;
    // One spin box serves two values. In algorithm 5 with a band selected it edits that band's
    // width and its line in the list; otherwise it edits the shared width.
    if (work_.HighlightAlgorithm == 5 && band >= 1) {
      work_.BandMultiplier[static_cast<std::size_t>(band - 1)] = v;
      ui_->lstOrbs->item(band - 1)->setText(Q(BandLine(work_.BandOrb[static_cast<std::size_t>(band - 1)], v)));
    } else {
      work_.Multiplier = v;
    }
  });
  // An orb typed in is read at each leave (and Enter); one that cannot be read is reported every
  // time and keeps the focus. A text left as shown is not read again.
  FieldLeave::Check(ui_->txtOrb, {}, [this] {
    if (!ui_->txtOrb->isModified()) return true;
    double value = 0;
    bool failed = false;
    ParseAngle(ui_->txtOrb->text().toStdString(), value, failed);
    if (failed) return false;
    // The mark is cleared before SetBandOrb, which may open a message box; should the field be
    // checked again meanwhile, the same text is not read twice.
    ui_->txtOrb->setModified(false);
    SetBandOrb(ui_->lstOrbs->currentRow() + 1, value);
    return true;
  });
  connect(ui_->btnAdd, &QPushButton::clicked, this, &AspectHighlightDialog::AddBand);
  connect(ui_->btnDel, &QPushButton::clicked, this, &AspectHighlightDialog::DeleteBand);
  connect(ui_->chkDrawConjunction, &QCheckBox::toggled, this, [this](bool on) { work_.DrawConjunction = on; });
  connect(ui_->chkAppSepStyle, &QCheckBox::toggled, this, [this](bool on) { work_.UseAppSepLineStyle = on; });
  connect(ui_->udMaxOrbFilter, &QSpinBox::valueChanged, this, [this](int v) {
    // This spin box holds the percentage of filter 2; the orb limit of filter 3 is the text field
    // below.
    work_.Percent = v;
    FilterChanged();
  });
  FieldLeave::Check(ui_->txtMaxOrb, {}, [this] {
    if (!ui_->txtMaxOrb->isModified()) return true;
    double value = 0;
    bool failed = false;
    ParseAngle(ui_->txtMaxOrb->text().toStdString(), value, failed);
    if (failed) return false;
    work_.MaxOrb = value;
    // Setting the text shows the value in its normal form and also clears the modified mark, so
    // the next leave does not parse it again.
    ui_->txtMaxOrb->setText(Q(OrbText(value)));
    FilterChanged();
    return true;
  });
  // Ties a combo box to one field of work_ through a member pointer. The activated signal answers
  // only to the user's choice, and the stored value is the item data: choosing the fifth harmonic
  // stores 5.
  auto combo = [this](QComboBox* box, int AspectHighlightFilter::*field) {
    connect(box, &QComboBox::activated, this, [this, box, field] {
      work_.*field = box->currentData().toInt();
      FilterChanged();
    });
  };
  combo(ui_->cmbHarmonic, &AspectHighlightFilter::Harmonic);
  combo(ui_->cmbAspect, &AspectHighlightFilter::Aspect);
  combo(ui_->cmbAspectPattern, &AspectHighlightFilter::AspectPattern);
  combo(ui_->cmbPoint, &AspectHighlightFilter::Point);
  connect(ui_->cmbAppSep, &QComboBox::activated, this, [this](int i) {
    work_.AppSep = i;
    FilterChanged();
  });
  connect(ui_->chkAutoApply, &QCheckBox::toggled, this, [this](bool on) { work_.AutoApply = on; });
  connect(ui_->chkAutoReset, &QCheckBox::toggled, this, [this](bool on) { work_.AutoReset = on; });
  connect(ui_->chkTransparent, &QCheckBox::toggled, this, [this](bool on) { SetFormTransparency(this, on); });
  connect(ui_->btnApply, &QPushButton::clicked, this, &AspectHighlightDialog::Apply);
  connect(ui_->btnOK, &QPushButton::clicked, this, [this] {
    // The filter is reset before storing, so the settings receive filter 0. With AutoApply on, the
    // reset also redraws the charts; otherwise OK stores without a redraw.
    if (work_.AutoReset) ChooseFilter(0);
    StoreAspectHighlightFilter(work_);
    // Hiding is not closing, so the dialog and its work_ live on and the next opening shows them
    // again.
    hide();
  });
  connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  types[std::clamp(work_.HighlightAlgorithm, 0, 5)]->setChecked(true);
  // setChecked sends no clicked signal, so the type is chosen explicitly to set up the enabled
  // inputs. The clamp keeps a stored number within the six buttons, and the filter below is
  // treated likewise for eight.
  ChooseType(std::clamp(work_.HighlightAlgorithm, 0, 5));
  filters[std::clamp(work_.FilterAlgorithm, 0, 7)]->setChecked(true);
  ChooseFilter(std::clamp(work_.FilterAlgorithm, 0, 7));
  RestoreWindowPlacement(this, "frmAspHigh", 0);
  // From here on Apply takes effect. It must stay last, since ChooseFilter above already reaches
  // Apply when AutoApply is on.
  loading_ = false;
}

AspectHighlightDialog::~AspectHighlightDialog() { SaveWindowPlacement(this, "frmAspHigh"); }

// Rebuilds all lines from the two lists. Clearing loses the selected row, so AddBand and
// DeleteBand select one again afterwards.
void AspectHighlightDialog::FillBands() {
  ui_->lstOrbs->clear();
  for (std::size_t i = 0; i < work_.BandOrb.size(); ++i) {
    ui_->lstOrbs->addItem(Q(BandLine(work_.BandOrb[i], work_.BandMultiplier[i])));
  }
}

// Shows a band, numbered from 1, in the orb and width fields; a number outside the list is
// ignored. The blocker keeps the displayed width from being taken for an edit.
void AspectHighlightDialog::ShowBand(int band) {
  if (band < 1 || band > static_cast<int>(work_.BandOrb.size())) return;
  ui_->txtOrb->setText(Q(OrbText(work_.BandOrb[static_cast<std::size_t>(band - 1)])));
  QSignalBlocker block(ui_->udMaxThickness);
  ui_->udMaxThickness->setValue(work_.BandMultiplier[static_cast<std::size_t>(band - 1)]);
}

namespace {
// The chosen option of a group is the checked one (and so the bold one), also when the choice comes
// from the settings or a reset rather than a click.
void CheckChosen(QWidget* group_parent, const QString& prefix, int chosen) {
  // The buttons are found by object name, prefix plus number as in "optType5", so renaming one in
  // the form breaks this link without a compile error.
  if (auto* option = group_parent->findChild<QRadioButton*>(prefix + QString::number(chosen))) option->setChecked(true);
}
}  // namespace

void AspectHighlightDialog::ChooseType(int type) {
  // Set before the spin box is touched, because its handler looks at the algorithm to decide where
  // a width belongs.
  work_.HighlightAlgorithm = type;
  CheckChosen(this, "optType", type);
  const bool bands = type == 5;
  ui_->udMaxThickness->setEnabled(type != 0);
  ui_->lblMaxThickness->setEnabled(type != 0);
  ui_->lstOrbs->setEnabled(bands);
  ui_->txtOrb->setEnabled(bands);
  ui_->lblMaxOrb->setEnabled(bands);
  // The list is kept between 1 and 10 bands; the same limits are tested again in AddBand and
  // DeleteBand.
  ui_->btnAdd->setEnabled(bands && work_.BandOrb.size() < 10);
  ui_->btnDel->setEnabled(bands && work_.BandOrb.size() > 1);
  if (bands) {
    ui_->lstOrbs->setCurrentRow(0);
    // If row 0 was already selected, setCurrentRow sends no signal, so the first band is shown
    // directly.
    ShowBand(1);
  } else {
    QSignalBlocker block(ui_->udMaxThickness);
    ui_->udMaxThickness->setValue(work_.Multiplier);
  }
}

// Filters 2 through 7 each enable one input of their own, while the applying or separating choice
// is open to each filter except 0. The closing FilterChanged may store the settings and redraw the
// charts.
void AspectHighlightDialog::ChooseFilter(int type) {
  work_.FilterAlgorithm = type;
  CheckChosen(this, "optFilter", type);
  ui_->udMaxOrbFilter->setEnabled(type == 2);
  ui_->txtMaxOrb->setEnabled(type == 3);
  ui_->cmbHarmonic->setEnabled(type == 4);
  ui_->cmbAspect->setEnabled(type == 5);
  ui_->cmbAspectPattern->setEnabled(type == 6);
  ui_->cmbPoint->setEnabled(type == 7);
  ui_->cmbAppSep->setEnabled(type != 0);
  FilterChanged();
}

void AspectHighlightDialog::FilterChanged() {
  if (work_.AutoApply) Apply();
}

// The new band continues the last one: orb one degree wider, line one thinner but at least 1.
// After orbs 1, 2, 3 with widths 6, 4, 2 comes orb 4 with width 1, and then orb 5, again with
// width 1.
void AspectHighlightDialog::AddBand() {
  if (work_.BandOrb.size() >= 10 || work_.BandOrb.empty()) return;
  work_.BandOrb.push_back(work_.BandOrb.back() + 1);
  work_.BandMultiplier.push_back(std::max(1, work_.BandMultiplier.back() - 1));
  FillBands();
  ui_->lstOrbs->setCurrentRow(static_cast<int>(work_.BandOrb.size()) - 1);
  ui_->btnAdd->setEnabled(work_.BandOrb.size() < 10);
  ui_->btnDel->setEnabled(work_.BandOrb.size() > 1);
}

void AspectHighlightDialog::DeleteBand() {
  const int row = ui_->lstOrbs->currentRow();
  if (row < 0 || work_.BandOrb.size() <= 1) return;
  // The same row is erased from both lists, or every later band would take its neighbour's width.
  work_.BandOrb.erase(work_.BandOrb.begin() + row);
  work_.BandMultiplier.erase(work_.BandMultiplier.begin() + row);
  FillBands();
  ui_->lstOrbs->setCurrentRow(0);
  ui_->btnAdd->setEnabled(work_.BandOrb.size() < 10);
  ui_->btnDel->setEnabled(work_.BandOrb.size() > 1);
}

// Fits a typed orb between its neighbours, with a message when it has to be moved. With orbs 1, 2,
// 3, typing 0.5 for band 2 gives 1.02, and typing 3.5 gives 2.99. Without a selected row the band
// is 0 and nothing happens.
void AspectHighlightDialog::SetBandOrb(int band, double orb) {
  const int n = static_cast<int>(work_.BandOrb.size());
  if (band < 1 || band > n) return;
  auto& orbs = work_.BandOrb;
  if (band > 1 && orb <= orbs[static_cast<std::size_t>(band - 2)]) {
    ShowMessage("Orb must be set to a value greater than the previous orb.", kMbOkCancel | kMbIconExclamation,
                "Halcyra");
    orb = orbs[static_cast<std::size_t>(band - 2)] + 0.02;
  }
  if (band < n && orb >= orbs[static_cast<std::size_t>(band)]) {
    ShowMessage("Orb must be set to a value less than than the next orb.", kMbOkCancel | kMbIconExclamation,
                "Halcyra");
    orb = orbs[static_cast<std::size_t>(band)] - 0.01;
  }
  orbs[static_cast<std::size_t>(band - 1)] = orb;
  ui_->lstOrbs->item(band - 1)->setText(Q(BandLine(orb, work_.BandMultiplier[static_cast<std::size_t>(band - 1)])));
  // The field is written again because the orb may have been moved, and its text is brought to the
  // usual form.
  ui_->txtOrb->setText(Q(OrbText(orb)));
}

// Stores first and redraws afterwards, so the windows draw with the new settings.
void AspectHighlightDialog::Apply() {
  if (loading_) return;
  StoreAspectHighlightFilter(work_);
  // Every window that shows a chart now draws it again: the main window's preview of the current
  // chart, the chart view, the animation and the preview windows, Clones included.
  if (MainWindowBase* main = MainMenu(); main && main->isVisible()) main->RefreshCurrentChart();
  if (ChartViewExists() && ChartViewWindow().isVisible()) ChartViewWindow().DoReDraw();
  // The existence test comes first because asking for the instance would create the window.
  if (AnimationWindowExists() && AnimationWindowInstance().isVisible()) AnimationWindowInstance().DoReDraw();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* preview = dynamic_cast<ChartPreviewWindow*>(window); preview && preview->isVisible()) preview->DoReDraw();
  }
}

// Cancel and Escape arrive here as Rejected. The OK button hides the dialog instead and does its
// own reset.
void AspectHighlightDialog::done(int result) {
  // Closing switches filtering off when the user asked for that.
  if (result == QDialog::Rejected && work_.AutoReset && work_.FilterAlgorithm != 0) {
    QRadioButton* none = ui_->optFilter0;
    none->setChecked(true);
    ChooseFilter(0);
    // With AutoApply on, ChooseFilter has already stored everything. Otherwise only the filter
    // number is cleared, so the other edits the user just cancelled stay out of the settings.
    if (!work_.AutoApply) MainSettings().FilterAlgorithm = 0;
  }
  QDialog::done(result);
}

void ShowAspectHighlightDialog(QWidget* parent) {
  // The pointer becomes null when the dialog is deleted, so the next call builds a new one that
  // reads the settings afresh. A dialog that was only hidden is shown again, and the parent passed
  // then is not used.
  static QPointer<AspectHighlightDialog> dialog;
  if (!dialog) {
    dialog = new AspectHighlightDialog(parent);
    // The pointer is read when the function runs, not now; if the dialog is gone by then, deleting
    // null does nothing.
    ReleaseWithRun([] { delete dialog.data(); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

}  // namespace hy
