/*
 * Runs a dialog in which the current row of the wheel list says which AnimChartRecord is being
 * edited. Clicks on a chart, a method, a check box or a multiplier end in AssignWheel, which reads
 * the controls back into that record and rewrites its list line. WheelClicked goes the other way
 * and loads a record into the controls, with active_ and loading_ keeping that load apart from the
 * user's own choices. Prepare has to run before the dialog is shown, since it creates the wheel
 * lines. Ok checks the assigned wheels and only then publishes them.
 */
#include "halcyra/chartwindows/ui/animation_chart_selection.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/wheel/chart_description_text.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/subsidiary/subsidiary.h"

namespace hy {

// Both the order and the codes matter. The list row is the index here and Code is what a wheel
// stores, so row 2, "Transits", has code 12. Row 0 is the starting choice and the fallback text in
// WheelListText, and Ok tests for row 2 by number, so moving an entry means changing those places
// too.
const std::array<AnimMethodEntry, 16> kAnimMethods = {{
    {"Transits (Default Location)", -1},
    {"Fixed Base Chart", 0},
    {"Transits", 12},
    {"Secondary Progressions", 1},
    {"Mean Tertiary Progressions", 2},
    {"True Tertiary Progressions", 5},
    {"Minor Progressions", 3},
    {"User Progressions", 4},
    {"Solar Arc Directions", 6},
    {"Ascendant Arc Directions", 7},
    {"Vertex Arc Directions", 8},
    {"User Rate Directions", 9},
    {"Annual Profections", 11},
    {"Age Harmonic", 13},
    {"Age+1 Harmonic", 14},
    {"van Dam Primaries", 15},
}};

namespace {

// Used both when a chart is assigned to a wheel and when Ok takes over a new transit base chart.
constexpr const char* kNatalOnly = "The selected base chart must be of a NATAL type for this selected method.";
// Qt::UserRole itself already holds the chart id or the method code of an item, so the unreplaced
// text gets the next role.
constexpr int kRawText = Qt::UserRole + 1;
// The index is the multiplier code that ChooseMultiplier receives, so the order has to agree with
// MultiplierFromCode.
const char* const kMultiplierTexts[6] = {"x1 (Normal)",   "x2 (Double Arc)",           "x0.5 (Half Arc)",
                                         "x-1 (Negative Arc)", "x-2 (Negative Double Arc)", "x-0.5 (Negative Half Arc)"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// List lines keep their tab (the prefix ends at it); the list shows it as a gap.
void SetLine(QListWidgetItem* item, const std::string& raw) {
  // The raw text is kept apart because the shown text has lost its tab, and Prefix needs the tab
  // to find where the placement ends.
  item->setData(kRawText, Q(raw));
  item->setText(Q(raw).replace('\t', "    "));
}

// A null item gives an empty string, so callers may pass the result of item() for a line that does
// not exist.
std::string RawLine(const QListWidgetItem* item) {
  return item ? item->data(kRawText).toString().toStdString() : std::string();
}

// Cuts at the first NUL character before trimming, so that filler after the end of a name does not
// reach the list line.
std::string CutName(const std::string& name) {
  const std::size_t at = name.find('\0');
  return TrimBlanks(at == std::string::npos ? name : name.substr(0, at));
}

// Six significant digits in the 'g' form leave out trailing zeros: 0.5 becomes "x0.5" and -2
// becomes "x-2".
std::string MultiplierCaption(int code) {
  const double m = MultiplierFromCode(code);
  QString text = QString::number(m, 'g', 6);
  return "x" + text.toStdString();
}

}  // namespace

// Tries each code and compares with a tolerance of 1e-9, so a factor that went through arithmetic
// still finds its code.
int CodeFromMultiplierValue(double multiplier) {
  for (int code = 0; code <= 5; ++code) {
    if (std::fabs(MultiplierFromCode(code) - multiplier) < 1e-9) return code;
  }
  return 0;
}

// Builds the controls, then fills the chart and method lists. The handlers hang on itemClicked,
// clicked and triggered, which Qt does not emit for setCurrentRow or setChecked; code that changes
// a control must therefore call the handler itself, as the Click and Set methods do.
AnimationChartSelection::AnimationChartSelection(bool copy_wheels, QWidget* parent) : QDialog(parent) {
  setObjectName("AnimSel");
  setWindowTitle("Chart Selection");
  auto* grid = new QGridLayout(this);
  auto caption = [this](const char* text) {
    auto* label = new QLabel(text, this);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
  };
  grid->addWidget(caption("Selected Charts"), 0, 0);
  wheel_list_ = new QListWidget(this);
  wheel_list_->setObjectName("WheelList");
  grid->addWidget(wheel_list_, 1, 0);
  grid->addWidget(caption("Base Charts"), 2, 0);
  chart_list_ = new QListWidget(this);
  chart_list_->setObjectName("ChartList");
  grid->addWidget(chart_list_, 3, 0);

  auto* frame = new QGroupBox("Dynamic method to apply to base chart", this);
  frame->setObjectName("frmDynType");
  auto* fv = new QVBoxLayout(frame);
  methods_ = new QListWidget(frame);
  methods_->setObjectName("lstDynTypes");
  for (const AnimMethodEntry& m : kAnimMethods) {
    auto* item = new QListWidgetItem(m.Text, methods_);
    item->setData(Qt::UserRole, m.Code);
  }
  fv->addWidget(methods_);
  auto* row = new QHBoxLayout;
  converse_ = new QCheckBox("Converse", frame);
  converse_->setObjectName("chkConverse");
  precessed_ = new QCheckBox("Prec. Corr.", frame);
  precessed_->setObjectName("chkPrecessed");
  multiplier_label_ = new QLabel("Mult", frame);
  multiplier_label_->setObjectName("lblMultiplier");
  multiplier_ = new QPushButton("x1", frame);
  multiplier_->setObjectName("btnMultiplier");
  row->addWidget(converse_);
  row->addWidget(precessed_);
  row->addStretch(1);
  row->addWidget(multiplier_label_);
  row->addWidget(multiplier_);
  fv->addLayout(row);
  grid->addWidget(frame, 0, 1, 2, 1);
  grid->addWidget(caption("Chart Details"), 2, 1);
  details_ = new QLabel(this);
  details_->setObjectName("Window1");
  details_->setFrameShape(QFrame::StyledPanel);
  details_->setMinimumSize(240, 190);
  // With the Ignored policy the pixmap's size does not feed back into the layout. ShowDetails
  // draws the picture at the label's size, so a label that followed its pixmap could keep the
  // dialog from shrinking again.
  details_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(details_, 3, 1);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  grid->setRowStretch(1, 1);
  grid->setRowStretch(3, 1);
  // Most of the sixteen methods in view without scrolling.
  methods_->setMinimumHeight(methods_->fontMetrics().height() * 12);

  auto* buttons = new QHBoxLayout;
  auto* clear = new QPushButton("&Clear", this);
  clear->setObjectName("ClearButton");
  ok_ = new QPushButton("&OK", this);
  ok_->setObjectName("OKButton");
  ok_->setDefault(true);
  auto* quit = new QPushButton("&Quit", this);
  quit->setObjectName("CancelButton");
  buttons->addWidget(clear);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(quit);
  grid->addLayout(buttons, 4, 0, 1, 2);

  multiplier_menu_ = new QMenu("Multiplier", this);
  multiplier_menu_->setObjectName("mnuMultiplier");
  for (int i = 0; i < 6; ++i) {
    QAction* a = multiplier_menu_->addAction(kMultiplierTexts[i]);
    a->setObjectName(QString("mnuMult%1").arg(i));
    a->setCheckable(true);
    a->setChecked(i == 0);
    // A click on the ticked entry of a checkable menu would untick it; ChooseMultiplier sets all
    // the ticks again, so one entry stays ticked.
    connect(a, &QAction::triggered, this, [this, i] { ChooseMultiplier(i); });
  }
  connect(multiplier_, &QPushButton::clicked, this, [this] {
    multiplier_menu_->popup(multiplier_->mapToGlobal(QPoint(0, multiplier_->height() - 1)));
  });
  connect(wheel_list_, &QListWidget::itemClicked, this, [this] { WheelClicked(); });
  connect(chart_list_, &QListWidget::itemClicked, this, [this] { ChartClicked(); });
  connect(methods_, &QListWidget::itemClicked, this, [this] { MethodClicked(); });
  connect(converse_, &QCheckBox::clicked, this, [this] { AssignWheel(); });
  connect(precessed_, &QCheckBox::clicked, this, [this] { AssignWheel(); });
  connect(clear, &QPushButton::clicked, this, &AnimationChartSelection::Clear);
  connect(ok_, &QPushButton::clicked, this, [this] { Ok(); });
  connect(quit, &QPushButton::clicked, this, &AnimationChartSelection::Quit);

  // Load: the calculated charts, the first method, the wheels (the shown animation's or none).
  const CalculatedChartList& charts = hy::ChartList();
  // Each listed id gets a row, even when its slot is not valid and the text stays empty, so a row
  // number here is also the index into ListChartIds.
  for (int r = 0; r < charts.NumListCharts(); ++r) {
    const int id = charts.ListChartIds[static_cast<std::size_t>(r)];
    const int slot = id > 0 ? GetChartSlot(id) : 0;
    std::string text, combo;
    if (IsValidSlot(slot)) ChartListText(slot, text, combo);
    auto* item = new QListWidgetItem(chart_list_);
    SetLine(item, text);
    item->setData(Qt::UserRole, id);
  }
  methods_->setCurrentRow(0);
  // Row 0 is not an arc method, so the multiplier starts hidden, and the two boxes wait until
  // AssignWheel accepts a moving chart.
  multiplier_->hide();
  multiplier_label_->hide();
  converse_->setEnabled(false);
  precessed_->setEnabled(false);
  if (copy_wheels) wheels_ = AnimCharts();
  resize(800, 640);
}

// Returns the placement text including its tab: "Inner\tTransits : Ada" gives "Inner\t". A line
// without a tab gets one added, so the result can be put straight before a new description.
std::string AnimationChartSelection::Prefix(int line) const {
  const std::string raw = RawLine(wheel_list_->item(line));
  const std::size_t tab = raw.find('\t');
  return tab == std::string::npos ? raw + "\t" : raw.substr(0, tab + 1);
}

void AnimationChartSelection::Prepare(const std::string& caption, const std::vector<std::string>& placements,
                                      int described) {
  // The window keeps its own caption whatever page it sets up; the page names itself in the list.
  static_cast<void>(caption);
  setWindowTitle("Chart Selection");
  wheel_list_->clear();
  // Placements beyond kAnimWheelCount are dropped, because each line needs a record in wheels_.
  page_chart_count_ = static_cast<int>(std::min<std::size_t>(placements.size(), kAnimWheelCount));
  for (int i = 0; i < page_chart_count_; ++i) {
    auto* item = new QListWidgetItem(wheel_list_);
    SetLine(item, placements[static_cast<std::size_t>(i)] + "\t");
  }
  // Stays off until a wheel is assigned or the dialog is shown; both then ask AllSelected.
  ok_->setEnabled(false);
  for (int w = 1; w <= std::min(described, page_chart_count_); ++w) SetLine(wheel_list_->item(w - 1), WheelListText(w));
  if (page_chart_count_ > 0) {
    wheel_list_->setCurrentRow(page_chart_count_ - 1);
    WheelClicked();
  }
  // Taken after the last wheel has been loaded, so it is the chart row that wheel began with, or
  // -1. Ok compares against it to see whether the user picked another base chart.
  InitialChartIndex = chart_list_->currentRow();
}

// Builds the line of a 1-based wheel from its record, not from the controls. An unassigned wheel
// gives just its placement prefix, and a number outside 1 to kAnimWheelCount gives an empty
// string.
std::string AnimationChartSelection::WheelListText(int w) {
  if (w < 1 || w > kAnimWheelCount) return std::string();
  const AnimChartRecord& wheel = wheels_[static_cast<std::size_t>(w - 1)];
  const std::string raw = w - 1 < wheel_list_->count() ? RawLine(wheel_list_->item(w - 1)) : std::string("\t");
  const std::string prefix = w - 1 < wheel_list_->count() ? Prefix(w - 1) : std::string("\t");
  if (!wheel.Assigned) return prefix;
  std::string method_text = kAnimMethods[0].Text;
  for (const AnimMethodEntry& m : kAnimMethods) {
    if (m.Code == wheel.Method) {
      method_text = m.Text;
      break;
    }
  }
  // The id is checked against LastChartId before the lookup; a wheel without a usable chart gets
  // slot 0 and is described by its method alone.
  const int slot = wheel.ChartId > 0 && wheel.ChartId <= LastChartId() ? GetChartSlot(wheel.ChartId) : 0;
  if (!IsValidSlot(slot)) return raw + method_text;
  const ChartSlot& s = ChartTable(slot);
  std::string name = TrimBlanks(s.Record.Details.Name);
  if (name.empty()) name = TrimBlanks(s.Record.BaseDetails.Name);
  std::string line = prefix + method_text + " : " + name + " - " + ChartTypeNameOfSlot(slot);
  const std::string selection = TrimBlanks(s.SelectionName);
  if (!selection.empty()) line += " (" + selection + ")";
  return line;
}

// Looks only at the page's own positions. A page without positions counts as complete, so OK is
// not blocked there.
bool AnimationChartSelection::AllSelected() const {
  if (page_chart_count_ < 1) return true;
  for (int w = 0; w < page_chart_count_; ++w) {
    if (!wheels_[static_cast<std::size_t>(w)].Assigned) return false;
  }
  return true;
}

// A current row is not enough, because clearing the selection can leave an item current. Returns 0
// when nothing is selected, and callers take that as no chart.
int AnimationChartSelection::SelectedChartId() const {
  const QListWidgetItem* item = chart_list_->currentItem();
  return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

std::string AnimationChartSelection::ChartText(int chart_id) const {
  const int slot = chart_id > 0 ? GetChartSlot(chart_id) : 0;
  if (!IsValidSlot(slot)) return std::string();
  const ChartSlot& s = ChartTable(slot);
  // A derived chart without a name of its own (a progression cast without a description) goes by
  // its base chart's name, as the opener's lines and the main list show it.
  std::string name = CutName(s.Record.Details.Name);
  if (name.empty()) name = CutName(s.Record.BaseDetails.Name);
  std::string text = name + " - " + ChartTypeNameOfSlot(slot);
  const std::string selection = TrimBlanks(s.SelectionName);
  if (!selection.empty()) text += " (" + selection + ")";
  return text;
}

// Remembers the slot so that resizeEvent and showEvent can draw the same chart again at the new
// size. The picture is at least 40 by 40, which covers a label that has no real size yet.
void AnimationChartSelection::ShowDetails(int slot) {
  details_slot_ = slot;
  const QSize size = details_->size();
  details_->setPixmap(QPixmap::fromImage(
      ChartDetailsPicture(slot, std::max(40, size.width()), std::max(40, size.height()), devicePixelRatioF())));
}

void AnimationChartSelection::ChartClicked() {
  const int id = SelectedChartId();
  const int slot = id > 0 ? GetChartSlot(id) : 0;
  ShowDetails(IsValidSlot(slot) ? slot : 0);
  // The clicked chart also becomes the current chart outside this dialog, at once and not only on
  // OK.
  if (IsValidSlot(slot)) CurrentChart() = slot;
  if (active_) AssignWheel();
}

// Applies a newly chosen method to the selected wheel. Codes 6, 7 and 8 are the arc directions,
// the methods for which the multiplier button is shown.
void AnimationChartSelection::MethodClicked() {
  const QListWidgetItem* item = methods_->currentItem();
  if (!active_ || !item) return;
  const int code = item->data(Qt::UserRole).toInt();
  const bool arc = code == 6 || code == 7 || code == 8;
  multiplier_->setVisible(arc);
  multiplier_label_->setVisible(arc);
  // Transits at the default place need no base chart, so the chart and both boxes are cleared
  // before assigning. A chart clicked afterwards is still taken and stored with the wheel.
  if (code == -1) {
    chart_list_->clearSelection();
    chart_list_->setCurrentRow(-1);
    converse_->setChecked(false);
    precessed_->setChecked(false);
    AssignWheel();
    return;
  }
  // The other methods need a base chart. With none selected the first listed one is taken through
  // ChartClicked, which also shows its details and does the assigning.
  if (SelectedChartId() == 0 && chart_list_->count() > 0) {
    chart_list_->setCurrentRow(0);
    ChartClicked();
  } else {
    AssignWheel();
  }
}

// Copies the method, boxes, multiplier and chart into the selected wheel's record and rewrites its
// line. With placement "Outer" and chart Ada, "Transits" gives "Outer", a tab and "Transits : Ada
// - " with the chart type, while a fixed chart leaves the method text out.
void AnimationChartSelection::AssignWheel() {
  const int w = wheel_list_->currentRow() + 1;
  if (w < 1 || w > kAnimWheelCount) return;
  // Both boxes are switched off first and come back on only for a moving wheel with an accepted
  // natal base chart, so the early returns leave them off.
  converse_->setEnabled(false);
  precessed_->setEnabled(false);
  if (methods_->currentRow() < 0) methods_->setCurrentRow(0);
  AnimChartRecord& wheel = wheels_[static_cast<std::size_t>(w - 1)];
  const int method_index = methods_->currentRow();
  wheel.Method = kAnimMethods[static_cast<std::size_t>(method_index)].Code;
  wheel.Converse = converse_->isChecked();
  wheel.Precessed = precessed_->isChecked();
  // The factor is stored with whatever method is chosen, though its button shows only for the arc
  // directions.
  wheel.Multiplier = MultiplierFromCode(multiplier_code_);
  const std::string prefix = Prefix(w - 1);
  const std::string method_text = kAnimMethods[static_cast<std::size_t>(method_index)].Text;
  std::string line;
  if (wheel.Method != -1) {
    const int id = SelectedChartId();
    // No chart line selected (the wheel's chart has left the list): the wheel keeps its chart.
    if (id <= 0) return;
    const int slot = GetChartSlot(id);
    if (!IsValidSlot(slot)) return;
    const ChartRecord& r = ChartTable(slot).Record;
    if (!IsMomentChart(r.ChartType, r.Method)) {
      // Loading a wheel the opener set up shows it as it is; only the user's choice is refused.
      if (!loading_) ShowMessage(kNatalOnly, kMbIconExclamation, "Halcyra");
      return;
    }
    wheel.Assigned = true;
    wheel.Fixed = wheel.Method == 0;
    wheel.ChartId = ChartTable(slot).ChartId;
    if (!wheel.Fixed) {
      converse_->setEnabled(true);
      precessed_->setEnabled(true);
    }
    line = wheel.Fixed ? prefix + ChartText(id) : prefix + method_text + " : " + ChartText(id);
  } else {
    wheel.Assigned = true;
    wheel.Fixed = false;
    wheel.ChartId = 0;
    // A chart is optional for this method: id 0 means the default place, and a chosen chart adds
    // its text to the line.
    const int id = SelectedChartId();
    if (id > 0) wheel.ChartId = id;
    line = id > 0 ? prefix + method_text + " : " + ChartText(id) : prefix + method_text;
  }
  SetLine(wheel_list_->item(w - 1), line);
  wheel_list_->setCurrentRow(w - 1);
  ok_->setEnabled(AllSelected());
}

// Loads the selected wheel into the controls. An unassigned wheel leaves the controls as they are,
// so the next click on a chart assigns it with the method still selected from before.
void AnimationChartSelection::WheelClicked() {
  const int w = wheel_list_->currentRow() + 1;
  if (w < 1 || w > kAnimWheelCount) return;
  // While active_ is off, ChartClicked and MethodClicked assign nothing, and loading_ keeps
  // AssignWheel from showing the natal chart message for a wheel that is merely being displayed.
  active_ = false;
  loading_ = true;
  const AnimChartRecord& wheel = wheels_[static_cast<std::size_t>(w - 1)];
  if (wheel.Assigned) {
    const AnimChartRecord kept = wheel;
    chart_list_->clearSelection();
    chart_list_->setCurrentRow(-1);
    for (int r = 0; r < chart_list_->count(); ++r) {
      if (chart_list_->item(r)->data(Qt::UserRole).toInt() == kept.ChartId) {
        chart_list_->setCurrentRow(r);
        break;
      }
    }
    const int id = SelectedChartId();
    ShowDetails(id > 0 ? GetChartSlot(id) : 0);
    for (int i = 0; i < static_cast<int>(kAnimMethods.size()); ++i) {
      if (kAnimMethods[static_cast<std::size_t>(i)].Code == kept.Method) {
        methods_->setCurrentRow(i);
        break;
      }
    }
    const bool arc = kept.Method == 6 || kept.Method == 7 || kept.Method == 8;
    multiplier_->setVisible(arc);
    multiplier_label_->setVisible(arc);
    converse_->setChecked(kept.Converse);
    precessed_->setChecked(kept.Precessed);
    // This has to come last. ChooseMultiplier calls AssignWheel, which writes the controls back
    // into the wheel; run earlier, it would store the previous wheel's chart, method or boxes. A
    // stored factor of 0 is taken as 1.
    ChooseMultiplier(CodeFromMultiplierValue(kept.Multiplier == 0 ? 1.0 : kept.Multiplier));
  }
  loading_ = false;
  active_ = true;
}

// Does in code what a mouse click does: it moves the row and then calls the handler. Lines out of
// range are ignored, as in ClickChart and ClickMethod.
void AnimationChartSelection::ClickWheel(int line) {
  if (line < 0 || line >= wheel_list_->count()) return;
  wheel_list_->setCurrentRow(line);
  WheelClicked();
}

void AnimationChartSelection::ClickChart(int line) {
  if (line < 0 || line >= chart_list_->count()) return;
  chart_list_->setCurrentRow(line);
  ChartClicked();
}

void AnimationChartSelection::ClickMethod(int index) {
  if (index < 0 || index >= methods_->count()) return;
  methods_->setCurrentRow(index);
  MethodClicked();
}

void AnimationChartSelection::SetConverse(bool on) {
  converse_->setChecked(on);
  AssignWheel();
}

void AnimationChartSelection::SetPrecessed(bool on) {
  precessed_->setChecked(on);
  AssignWheel();
}

// Ticks the one matching menu entry and sets the caption. The code has to be stored before
// AssignWheel, which reads multiplier_code_; codes outside 0 to 5 change nothing.
void AnimationChartSelection::ChooseMultiplier(int code) {
  if (code < 0 || code > 5) return;
  const QList<QAction*> items = multiplier_menu_->actions();
  for (int i = 0; i < items.size(); ++i) items[i]->setChecked(i == code);
  multiplier_->setText(Q(MultiplierCaption(code)));
  multiplier_code_ = code;
  AssignWheel();
}

// Unassigns the page's positions and cuts their lines back to the placement. The method, chart and
// box choices stay, so they apply again with the next assignment.
void AnimationChartSelection::Clear() {
  for (int w = 1; w <= page_chart_count_; ++w) {
    wheels_[static_cast<std::size_t>(w - 1)].Assigned = false;
    SetLine(wheel_list_->item(w - 1), Prefix(w - 1));
  }
  if (wheel_list_->count() > 0) wheel_list_->setCurrentRow(0);
  ok_->setEnabled(false);
}

// Checks first and publishes afterwards, so a refusal returns false with AnimCharts() untouched
// and the dialog still open.
bool AnimationChartSelection::Ok() {
  bool all_fixed = true;
  for (int w = 1; w <= kAnimWheelCount; ++w) {
    const AnimChartRecord& wheel = wheels_[static_cast<std::size_t>(w - 1)];
    if (!wheel.Assigned) continue;
    if (!wheel.Fixed) all_fixed = false;
    // Codes -1 and 0 cast no chart from a base by a progression method, so they skip this check.
    if (wheel.Method >= 1 && wheel.Method <= 15) {
      int type = 0, method = 0;
      ProgressionMethodChartType(wheel.Method, type, method);
      const int slot = wheel.ChartId > 0 ? GetChartSlot(wheel.ChartId) : 0;
      // Preset for the case that the slot is invalid: the condition then stops before
      // CheckSubsidiaryBase, which would otherwise have the chance to give its own reason.
      std::string reason = "The base chart is not in the list of calculated charts.";
      if (!IsValidSlot(slot) || !CheckSubsidiaryBase(slot, type, method, reason)) {
        if (w - 1 < wheel_list_->count()) wheel_list_->setCurrentRow(w - 1);
        ShowMessage(reason + "\r\n\r\nPlease re-select a natal type base chart.", kMbIconExclamation, "Halcyra");
        return false;
      }
    }
  }
  // One moving wheel is enough: a fixed inner wheel with transits round it passes, two fixed
  // wheels do not.
  if (all_fixed) {
    ShowMessage("All selected charts are fixed. Please select at least one dynamic chart.", kMbIconExclamation,
                "Halcyra");
    return false;
  }
  // Set before accept() so that closeEvent, if it comes, finds kOk and keeps it.
  outcome_ = Outcome::kOk;
  // Wheels past the page's positions would be animated without a place on the page.
  for (int w = page_chart_count_ + 1; w <= kAnimWheelCount && page_chart_count_ > 0; ++w) {
    // With a page count of 0 the loop does not run, so a dialog that was never prepared keeps all
    // its wheels.
    wheels_[static_cast<std::size_t>(w - 1)].Assigned = false;
  }
  AnimCharts() = wheels_;
  BaseChartListIndex = -1;
  const int chart_line = chart_list_->currentRow();
  // Holds only when, on a two-wheel page, the second wheel is selected with "Transits" (row 2) and
  // its chart row differs from the one it began with. A row going from 0 to 1 counts; going back
  // to 0 does not.
  if (wheel_list_->count() == 2 && wheel_list_->currentRow() == 1 && methods_->currentRow() == 2 && chart_line >= 0 &&
      chart_line != InitialChartIndex) {
    BaseChartListIndex = chart_line;
    const int slot = GetChartSlot(chart_list_->item(chart_line)->data(Qt::UserRole).toInt());
    if (IsValidSlot(slot)) {
      const ChartRecord& r = ChartTable(slot).Record;
      if (!IsMomentChart(r.ChartType, r.Method)) {
        ShowMessage(kNatalOnly, kMbIconExclamation, "Halcyra");
      } else {
        // Written into AnimCharts() after the whole array was copied there; done before, the copy
        // would overwrite it. The dialog's own wheels_ does not receive this record.
        AnimCharts()[1].Record = r;
      }
    }
  }
  accept();
  return true;
}

void AnimationChartSelection::Quit() {
  outcome_ = Outcome::kQuit;
  reject();
}

// Escape is handled here so that it is recorded as kEscape before the dialog closes. Other keys go
// on to QDialog, where Enter presses the default OK button.
void AnimationChartSelection::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    outcome_ = Outcome::kEscape;
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

void AnimationChartSelection::closeEvent(QCloseEvent* event) {
  // Leaves the results of Ok and Quit alone, so only the other ways of closing count as Escape.
  if (outcome_ != Outcome::kOk && outcome_ != Outcome::kQuit) outcome_ = Outcome::kEscape;
  QDialog::closeEvent(event);
}

void AnimationChartSelection::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Before the dialog is visible the label has no final size, and showEvent draws the picture
  // then.
  if (isVisible()) ShowDetails(details_slot_);
}

void AnimationChartSelection::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // From here on clicks change the wheels. OK is judged anew because wheels copied from the
  // running animation may already fill all positions.
  active_ = true;
  ok_->setEnabled(AllSelected());
  ShowDetails(details_slot_);
}

}  // namespace hy
