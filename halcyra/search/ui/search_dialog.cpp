/*
 * Builds a window in which a list of search conditions is put together and run against chart files
 * (mode 0) or a period of time (mode 1). BuildCondition reads the editor's widgets into a
 * criterion, and ShowCondition does the reverse for a clicked list line. The list is a view of
 * SearchState().Criteria: a change goes to the criteria first, and the lines follow. A new tab or
 * mode goes through LayoutConditionEditor, which refills the rows and asks for a fresh preview.
 * ApplyMode must run before Restore and SaveState, because it sets the state file's name.
 */
#include "halcyra/search/ui/search_dialog.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_set_file.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_slots.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/save_calculated_chart.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/plain_file_name.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/search/chart_search.h"
#include "halcyra/search/chart_shape.h"
#include "halcyra/search/criteria_file.h"
#include "halcyra/search/criteria_text.h"
#include "halcyra/search/electional_search.h"
#include "halcyra/search/search_dialog_logic.h"
#include "halcyra/search/ui/criteria_display.h"
#include "halcyra/search/ui/electional_results_window.h"
#include "halcyra/search/ui/patterns_dialog.h"
#include "halcyra/search/ui/search_settings_dialog.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/ui/control_font.h"
#include "platform/message_backend.h"
#include "platform/ui/entry_keys.h"

namespace hy {

namespace {

// Swallows the message boxes of a silent reading (each answered with its default button).
class QuietMessages {
 public:
  // SetMessageBackend hands back the backend it replaces; it is held here and put back by the
  // destructor, so the silence ends with the scope.
  QuietMessages() : kept_(SetMessageBackend(std::make_unique<Silent>())) {}
  ~QuietMessages() { SetMessageBackend(std::move(kept_)); }
  QuietMessages(const QuietMessages&) = delete;
  QuietMessages& operator=(const QuietMessages&) = delete;

 private:
  // Answers without showing anything, with the button the request's style names as default, so
  // code that asks a question still gets a usable answer.
  struct Silent : MessageBackend {
    MessageAnswer Show(const MessageRequest& request) override {
      MessageAnswer answer;
      answer.button = DefaultButtonOfStyle(request.style);
      return answer;
    }
  };
  std::unique_ptr<MessageBackend> kept_;
};

}  // namespace

namespace {

constexpr const char* kWindowName = "frmResearch";

// The one dialog, or null. It is returned by reference because TheSearchDialog sets it, and both
// the destroyed signal and DestroySearchDialog set it back to null.
SearchDialog*& Instance() {
  static SearchDialog* dialog = nullptr;
  return dialog;
}

// Replacements for the file dialogs. Where a member is empty the buttons open the Qt dialogs;
// where it is set it is asked for the paths instead.
SearchDialogFileChoosers& Choosers() {
  static SearchDialogFileChoosers choosers;
  return choosers;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return TrimBlanks(s.toStdString()); }

// The tabs in their order, with the condition kind each stands for.
struct TabKind {
  const char* caption;
  int kind;
};
// The kind travels as tab data, so the order of the tabs is free and no code may take a tab's
// index for its kind.
constexpr TabKind kTabs[] = {
    {"In Sign", kInSign},           {"In House", kInHouse},          {"In Aspect", kAspectBetween},
    {"In Phase", kInPhase},         {"At Position", kAspectToDegree}, {"In Dignity", kHasDignity},
    {"Is Planet", kIsItem},         {"Consideration", kChartCondition}, {"Aspect Pattern", kHasPattern},
    {"Coordinates", kPropertyCompare}, {"Chart Details", kChartData}, {"Chart Shape", kHasShape},
    {"Midpoint", kMidpointModulus},
};

// Gives 0 when nothing is selected. The modifier lists also use 0 for a real entry, "[No
// Modifier]", so the result does not tell the two cases apart.
int Code(const QComboBox* box) { return box->currentIndex() >= 0 ? box->currentData().toInt() : 0; }

// Selects the entry carrying `code`, else the first.
void SelectByItemData(QComboBox* box, int code) {
  if (box->count() == 0) return;
  const int i = box->findData(code);
  box->setCurrentIndex(i >= 0 ? i : 0);
}

QString PointText(int point) { return GlyphText(Glyphs().Point(point)) + " " + Q(PointName(point)); }

// Refills a point list and chooses its selection in three steps: the entry with `code`, else the
// row selected before the refill, else the first. `last_point` is compared with the mapped point
// number, not with the place in the loop, so 12 keeps points 1 to 12 wherever they stand in the
// order. If row 30 was selected and 20 entries are left, the first one is taken.
void FillPoints(QComboBox* box, int code, bool cusps, int last_point) {
  const int before = box->currentIndex();
  box->clear();
  for (int i = 1; i <= NumPoints() && i <= kMaxPoints; ++i) {
    const int p = MapPointIndex(i);
    if (p < 1 || p > last_point) continue;
    box->addItem(PointText(p), p);
  }
  if (cusps) {
    // House cusp n has the code 100 + n, so the tenth is 110.
    for (int n = 1; n <= 12; ++n) box->addItem(Q(OrdinalText(n) + " House Cusp"), 100 + n);
  }
  const int i = box->findData(code);
  box->setCurrentIndex(i >= 0 ? i : (before >= 0 && before < box->count() ? before : 0));
}

// Offers the modifier codes 0 to 7, or with `rulers_only` 1 to 5. Without the entry of code 0 the
// first line is a ruler, so a condition that needs a modifier cannot be left without one. The
// selection goes back to the first line at each call, which is why ShowCondition picks the
// modifier again after the layout.
void FillPointModifiers(QComboBox* box, bool rulers_only) {
  box->clear();
  if (!rulers_only) box->addItem("[No Modifier]", 0);
  const auto& sets = RulershipTables().Sets;
  // Four ruler entries are made in all cases. With two rulership sets, 3 and 4 get an empty
  // caption but keep their place, so the almuten is on the same line however many sets are loaded.
  for (int k = 1; k <= 4; ++k) {
    const std::string name = k <= static_cast<int>(sets.size())
                                 ? TrimBlanks(sets[static_cast<std::size_t>(k - 1)].Name) + " Ruler of"
                                 : std::string();
    box->addItem(Q(name), k);
  }
  box->addItem("Almuten of", 5);
  if (!rulers_only) {
    box->addItem("Antiscia of", 6);
    box->addItem("Contra-antiscia of", 7);
  }
  box->setCurrentIndex(0);
}

std::string PairText(int code) {
  int a = 0, b = 0;
  DecodeMidpointPair(code, a, b);
  return ResearchItemName(a, 0) + " | " + ResearchItemName(b, 0);
}

// An angle that cannot be read counts as 0. The callers pass the result through LimitModulus or
// LimitOrb, so the limits decide what a failed reading becomes.
double ReadBoxAngle(const QComboBox* box) {
  double v = 0;
  bool failed = false;
  ParseAngle(S(box->currentText()), v, failed);
  return failed ? 0.0 : v;
}

}  // namespace

// 0 is the chart search and 1 the electional search. The value is kept outside the window and
// outlasts it; ApplyMode leaves the window as it is for any other number.
int& SearchMode() {
  static int mode = 0;
  return mode;
}

void SetSearchDialogFileChoosers(SearchDialogFileChoosers choosers) { Choosers() = std::move(choosers); }

// The order of construction matters: the frames come first, then ReadWindowSettings, which writes
// into their fields, then the first layout, which reads the advanced switch just restored. No
// state file is read here, because its name depends on the mode; that waits for ApplyMode and
// Restore at the first showing.
SearchDialog::SearchDialog(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(kWindowName);
  setWindowTitle("Chart Search");
  // The list with the frames of what is searched below it on the left; the condition editor with
  // Search and Quit below it on the right. The editor keeps the window's whole height.
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  auto* Frame1 = new QGroupBox(" List of Search Conditions ", this);
  Frame1->setObjectName("Frame1");
  BuildListFrame(Frame1);
  auto* Frame2 = new QGroupBox(" Search Condition Selection ", this);
  Frame2->setObjectName("Frame2");
  BuildEditor(Frame2);
  left->addWidget(Frame1, 1);
  auto* lower = new QWidget(this);
  // Also creates the Search and Quit buttons, so it has to run before they are put into the button
  // row.
  BuildLowerFrames(lower);
  left->addWidget(lower);
  right->addWidget(Frame2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  right->addLayout(buttons);
  outer->addLayout(left, 4);
  outer->addLayout(right, 5);

  // Load: the per-window settings, the editor's fixed lists, the aspect set and pattern points.
  ReadWindowSettings();
  // Holds UpdateConditionPreview back while the lists are being filled, since a condition read now
  // would mix filled and empty lists.
  filling_ = true;
  FillPointModifiers(cmbPointModifier2_, false);
  cmbAspectModifier_->addItem("[No Modifier]", 0);
  cmbAspectModifier_->addItem("Applying Only", 1);
  cmbAspectModifier_->addItem("Separating Only", 2);
  cmbAspectModifier_->addItem("Applying or Partile", 3);
  // Gives the divisions of the circle from 360, 180, 120 and 90 down to 30. ReadBoxAngle parses
  // the text and not the item data, since the box is editable and may hold a number that is no
  // entry.
  for (int n = 1; n <= 12; ++n) cmbItemMPMod_->addItem(Q(PlainAngleText(360.0 / n)), n);
  for (int n = 1; n <= 5; ++n) cmbItemMPOrb_->addItem(Q(PlainAngleText(n)), n);
  lblMP1_->setProperty("Tag", 101);
  lblMP2_->setProperty("Tag", 303);
  ShowAdvancedOptions(chkAdvanced_->isChecked());
  filling_ = false;
  SearchCriteria& criteria = SearchState().Criteria;
  criteria.AspectSetName = AspectManager().AspectFile();
  txtAspectSet_->setText(Q(criteria.AspectSetName));
  // The program's pattern-point selection (on first use the displayed points' file).
  const std::string points = MainSettings().PatternPointsFileName;
  criteria.PatternPointsName = IsPlainFileName(points) ? points : std::string();
  txtPatternPoints_->setText(Q(criteria.PatternPointsName));
  RefillList();
  UpdateDialogButtons();
  // The minimum size is set first, so a placement kept from an earlier window can replace it; the
  // fit to the screen comes last because either of them may be too large.
  resize(std::max(width(), 960), std::max(height(), 640));
  RestoreWindowPlacement(this, kWindowName, 0);
  FitWindowToScreen(this);
}

SearchDialog::~SearchDialog() = default;

void SearchDialog::BuildListFrame(QGroupBox* frame) {
  auto* v = new QVBoxLayout(frame);
  lstConditions_ = new QListWidget(frame);
  lstConditions_->setObjectName("lstConditions");
  ApplyControlFont(lstConditions_);
  // Several lines can be selected: And/Or, Not and brackets act on the selection, while Delete and
  // Replace act on the current line.
  lstConditions_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstConditions_->installEventFilter(this);
  v->addWidget(lstConditions_, 1);
  auto button = [&](const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(caption, frame);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
  };
  btnAndOr_ = button("btnAndOr", "And/Or", "Toggle between And / Or condition");
  btnNot_ = button("btnNot", "Not", "Toggle negation of hgihlighted condition/s");
  btnBrackets_ = button("btnBrackets", "(...)", "Toggle brackets around highlighted conditions");
  btnDelete_ = button("btnDelete", "Delete", "Delete this condition");
  btnClear_ = button("btnClear", "Clear", "Clear entire list of conditions");
  btnCritOpen_ = button("btnCritOpen", "Add from File...", "Add saved conditions from file");
  btnCritSave_ = button("btnCritSave", "&Save to File...", "Save list of conditions to file");
  // Three rows, so that the list and the editor beside it fit a small screen together.
  auto* buttons = new QGridLayout;
  buttons->addWidget(btnAndOr_, 0, 0, 1, 2);
  buttons->addWidget(btnNot_, 0, 2, 1, 2);
  buttons->addWidget(btnBrackets_, 0, 4, 1, 2);
  buttons->addWidget(btnDelete_, 1, 0, 1, 3);
  buttons->addWidget(btnClear_, 1, 3, 1, 3);
  buttons->addWidget(btnCritOpen_, 2, 0, 1, 3);
  buttons->addWidget(btnCritSave_, 2, 3, 1, 3);
  v->addLayout(buttons);
  // Bound to a click, not to a change of the current row: Add, Replace and AddFromFile set the row
  // themselves and must not load that condition back into the editor.
  connect(lstConditions_, &QListWidget::itemClicked, this, [this] { ListClicked(); });
  connect(btnAndOr_, &QPushButton::clicked, this, [this] { ToggleAndOr(); });
  connect(btnNot_, &QPushButton::clicked, this, [this] { ToggleNot(); });
  connect(btnBrackets_, &QPushButton::clicked, this, [this] { ToggleBracketsOfSelection(); });
  connect(btnDelete_, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
  connect(btnClear_, &QPushButton::clicked, this, [this] { ClearList(); });
  connect(btnCritOpen_, &QPushButton::clicked, this, [this] {
    const std::string folder = FolderPath(kFolderSettings);
    std::string path;
    if (Choosers().criteria_file) {
      path = Choosers().criteria_file(this, folder, false);
    } else {
      path = QFileDialog::getOpenFileName(this, "Select Criteria File...", Q(folder), "Search Criteria (*.HYcri)")
                 .toStdString();
    }
    if (!path.empty()) AddFromFile(path);
  });
  connect(btnCritSave_, &QPushButton::clicked, this, [this] {
    const std::string folder = FolderPath(kFolderSettings);
    std::string path;
    if (Choosers().criteria_file) {
      path = Choosers().criteria_file(this, folder, true);
    } else {
      // A name typed without an extension is used as typed.
      path = AskSaveFileName(this, "Select Criteria File...", folder, "", "Search Criteria (*.HYcri)", nullptr, true,
                             false);
    }
    if (!path.empty()) SaveToFile(path);
  });
}

void SearchDialog::BuildEditor(QGroupBox* frame) {
  auto* v = new QVBoxLayout(frame);
  TabStrip1_ = new QTabBar(frame);
  TabStrip1_->setObjectName("TabStrip1");
  TabStrip1_->setUsesScrollButtons(true);
  TabStrip1_->setExpanding(false);
  TabStrip1_->setElideMode(Qt::ElideNone);
  for (const TabKind& t : kTabs) {
    const int i = TabStrip1_->addTab(t.caption);
    TabStrip1_->setTabData(i, t.kind);
  }
  v->addWidget(TabStrip1_);
  chkAdvanced_ = new QCheckBox("Show Advanced Options", frame);
  chkAdvanced_->setObjectName("chkAdvanced");
  v->addWidget(chkAdvanced_);

  auto* body = new QHBoxLayout;
  FrameLists_ = new QGroupBox(frame);
  FrameLists_->setObjectName("FrameLists");
  lists_grid_ = new QGridLayout(FrameLists_);
  for (int r = 1; r <= 4; ++r) {
    lblItem_[r] = new QLabel(FrameLists_);
    lblItem_[r]->setObjectName(QString("lblItem%1").arg(r));
    lists_grid_->addWidget(lblItem_[r], r - 1, 0);
  }
  cmbItem1_ = new QComboBox(FrameLists_);
  cmbItem1_->setObjectName("cmbItem1");
  cmbItem2_ = new QComboBox(FrameLists_);
  cmbItem2_->setObjectName("cmbItem2");
  cmbItem3_ = new QComboBox(FrameLists_);
  cmbItem3_->setObjectName("cmbItem3");
  txtItem_ = new QLineEdit(FrameLists_);
  txtItem_->setObjectName("txtItem");
  for (QComboBox* c : {cmbItem1_, cmbItem2_, cmbItem3_}) {
    ApplyControlFont(c);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(14);
  }
  lists_grid_->addWidget(cmbItem1_, 0, 1);
  lists_grid_->addWidget(cmbItem2_, 1, 1);
  lists_grid_->addWidget(cmbItem3_, 2, 1);
  lists_grid_->addWidget(txtItem_, 3, 1);
  lists_grid_->setColumnStretch(1, 1);
  // Row 5 holds the radix option in the electional search.
  lists_grid_->setRowStretch(5, 1);
  body->addWidget(FrameLists_, 3);

  FrameMPs_ = new QGroupBox(frame);
  FrameMPs_->setObjectName("FrameMPs");
  auto* mp = new QGridLayout(FrameMPs_);
  mp_grid_ = mp;
  mp->addWidget(new QLabel("Point or Midpoint", FrameMPs_), 0, 0, 1, 3);
  lblMP1_ = new QLabel(FrameMPs_);
  lblMP1_->setObjectName("lblMP1");
  lblMP2_ = new QLabel(FrameMPs_);
  lblMP2_->setObjectName("lblMP2");
  ApplyControlFont(lblMP1_);
  ApplyControlFont(lblMP2_);
  for (int i = 0; i < 4; ++i) {
    // Buttons 0 and 1 belong to the first pair, 2 and 3 to the second; even ones pick member A,
    // odd ones member B. PickMidpointMember relies on this numbering.
    btnMP_[i] = new QPushButton(i % 2 == 0 ? "A" : "B", FrameMPs_);
    btnMP_[i]->setObjectName(QString("btnMP%1").arg(i));
    btnMP_[i]->setMaximumWidth(36);
    connect(btnMP_[i], &QPushButton::clicked, this, [this, i] { PickMidpointMember(i); });
  }
  mp->addWidget(lblMP1_, 1, 0);
  mp->addWidget(btnMP_[0], 1, 1);
  mp->addWidget(btnMP_[1], 1, 2);
  mp->addWidget(new QLabel("Contacting", FrameMPs_), 2, 0, 1, 3);
  mp->addWidget(lblMP2_, 3, 0);
  mp->addWidget(btnMP_[2], 3, 1);
  mp->addWidget(btnMP_[3], 3, 2);
  cmbItemMP_ = new QComboBox(FrameMPs_);
  cmbItemMP_->setObjectName("cmbItemMP");
  ApplyControlFont(cmbItemMP_);
  cmbItemMP_->hide();
  // Row 4 holds the radix option in the electional search.
  mp->addWidget(cmbItemMP_, 5, 0, 1, 3);
  mp->addWidget(new QLabel("Using Modulus / Orb", FrameMPs_), 6, 0, 1, 3);
  auto* mod_row = new QHBoxLayout;
  cmbItemMPMod_ = new QComboBox(FrameMPs_);
  cmbItemMPMod_->setObjectName("cmbItemMPMod");
  cmbItemMPMod_->setEditable(true);
  cmbItemMPOrb_ = new QComboBox(FrameMPs_);
  cmbItemMPOrb_->setObjectName("cmbItemMPOrb");
  cmbItemMPOrb_->setEditable(true);
  mod_row->addWidget(cmbItemMPMod_);
  mod_row->addWidget(cmbItemMPOrb_);
  mp->addLayout(mod_row, 7, 0, 1, 3);
  mp->setColumnStretch(0, 1);
  mp->setRowStretch(8, 1);
  body->addWidget(FrameMPs_, 3);

  auto* side = new QVBoxLayout;
  FrameModifiers_ = new QGroupBox(frame);
  FrameModifiers_->setObjectName("FrameModifiers");
  auto* mods = new QGridLayout(FrameModifiers_);
  lblPointModifier1_ = new QLabel("Modifier", FrameModifiers_);
  cmbPointModifier1_ = new QComboBox(FrameModifiers_);
  cmbPointModifier1_->setObjectName("cmbPointModifier1");
  lblAspectModifier_ = new QLabel("App/Sep Filter", FrameModifiers_);
  cmbAspectModifier_ = new QComboBox(FrameModifiers_);
  cmbAspectModifier_->setObjectName("cmbAspectModifier");
  lblPointModifier2_ = new QLabel("Modifier", FrameModifiers_);
  cmbPointModifier2_ = new QComboBox(FrameModifiers_);
  cmbPointModifier2_->setObjectName("cmbPointModifier2");
  // Each label above its list: the frame stands beside the item lists in a narrow editor.
  mods->addWidget(lblPointModifier1_, 0, 0);
  mods->addWidget(cmbPointModifier1_, 1, 0);
  mods->addWidget(lblAspectModifier_, 2, 0);
  mods->addWidget(cmbAspectModifier_, 3, 0);
  mods->addWidget(lblPointModifier2_, 4, 0);
  mods->addWidget(cmbPointModifier2_, 5, 0);
  side->addWidget(FrameModifiers_);
  FrameRadixOption_ = new QGroupBox(frame);
  FrameRadixOption_->setObjectName("FrameRadixOption");
  auto* radix = new QVBoxLayout(FrameRadixOption_);
  optRadix_[0] = new QRadioButton("of Same Chart", FrameRadixOption_);
  optRadix_[1] = new QRadioButton("of Radix Chart", FrameRadixOption_);
  optRadix_[0]->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    optRadix_[i]->setObjectName(QString("optRadix%1").arg(i));
    radix->addWidget(optRadix_[i]);
    connect(optRadix_[i], &QRadioButton::clicked, this, [this] { UpdateConditionPreview(); });
  }
  lists_grid_->addWidget(FrameRadixOption_, 4, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
  FrameRadixOption_->hide();
  btnPatterns_ = new QPushButton("View Patterns...", frame);
  btnPatterns_->setObjectName("btnPatterns");
  side->addWidget(btnPatterns_);
  side->addStretch(1);
  body->addLayout(side, 2);
  v->addLayout(body, 1);

  auto* files = new QGridLayout;
  txtAspectSet_ = new QLineEdit(frame);
  txtAspectSet_->setObjectName("txtAspectSet");
  txtAspectSet_->setReadOnly(true);
  auto* btnAspSet = new QPushButton("...", frame);
  btnAspSet->setObjectName("btnAspSet");
  btnAspSet->setMaximumWidth(32);
  txtPatternPoints_ = new QLineEdit(frame);
  txtPatternPoints_->setObjectName("txtPatternPoints");
  txtPatternPoints_->setReadOnly(true);
  auto* btnPatternPoints = new QPushButton("...", frame);
  btnPatternPoints->setObjectName("btnPatternPoints");
  btnPatternPoints->setMaximumWidth(32);
  files->addWidget(new QLabel("Aspect Set", frame), 0, 0);
  files->addWidget(txtAspectSet_, 0, 1);
  files->addWidget(btnAspSet, 0, 2);
  files->addWidget(new QLabel("Pattern Points", frame), 1, 0);
  files->addWidget(txtPatternPoints_, 1, 1);
  files->addWidget(btnPatternPoints, 1, 2);
  files->setColumnStretch(1, 1);
  v->addLayout(files);

  auto* add_row = new QHBoxLayout;
  btnAdd_ = new QPushButton("<- &Add", frame);
  btnAdd_->setObjectName("btnAdd");
  btnAdd_->setToolTip("Add this condition to the list");
  btnReplace_ = new QPushButton("<- &Replace", frame);
  btnReplace_->setObjectName("btnReplace");
  btnReplace_->setToolTip("Replace current condition on the list");
  lblCriterion_ = new QLabel(frame);
  lblCriterion_->setObjectName("lblCriterion");
  ApplyControlFont(lblCriterion_);
  lblCriterion_->setWordWrap(true);
  lblCriterion_->setMinimumHeight(36);
  lblCriterion_->setFrameShape(QFrame::StyledPanel);
  add_row->addWidget(btnAdd_);
  add_row->addWidget(btnReplace_);
  v->addLayout(add_row);
  v->addWidget(lblCriterion_);

  // Qt reports a click on a tab before it changes the current one, and also when the tab is
  // current already, so a click lays the editor out again in both cases. The index is -1 for a
  // click beside the tabs.
  connect(TabStrip1_, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0) SelectKind(TabStrip1_->tabData(index).toInt());
  });
  // Catches changes made without a click, such as by the arrow keys. The comparison with
  // current_kind_ keeps a tab already laid out from being done twice.
  connect(TabStrip1_, &QTabBar::currentChanged, this, [this](int index) {
    if (index >= 0 && TabStrip1_->tabData(index).toInt() != current_kind_) SelectKind(TabStrip1_->tabData(index).toInt());
  });
  connect(chkAdvanced_, &QCheckBox::clicked, this, [this](bool on) { ShowAdvancedOptions(on); });
  // activated is sent for a choice by the user and not for setCurrentIndex or a refill, so code
  // that changes a row has to call the Row handlers by name.
  connect(cmbItem1_, &QComboBox::activated, this, [this] { Row1Changed(); });
  connect(cmbItem2_, &QComboBox::activated, this, [this] { Row2Changed(); });
  connect(cmbItem3_, &QComboBox::activated, this, [this] { Row3Changed(); });
  for (QComboBox* c : {cmbPointModifier1_, cmbAspectModifier_, cmbPointModifier2_}) {
    connect(c, &QComboBox::activated, this, [this] { UpdateConditionPreview(); });
  }
  // A text is previewed at each keystroke. Values in other formats wait for ValueBoxLeft, since a
  // half-typed number is not ready to be parsed.
  connect(txtItem_, &QLineEdit::textEdited, this, [this] {
    if (ValueFormatOf(current_kind_, Code(cmbItem1_), Code(cmbItem2_)) == kFmtText) UpdateConditionPreview();
  });
  connect(txtItem_, &QLineEdit::editingFinished, this, [this] { ValueBoxLeft(); });
  connect(cmbItemMP_, &QComboBox::activated, this, [this] { MidpointMemberChosen(); });
  for (QComboBox* box : {cmbItemMPMod_, cmbItemMPOrb_}) {
    // A number typed freely is read, limited and written back in the standard form when the box is
    // left, so the box shows the value that BuildCondition will use. The line edit exists because
    // both boxes were made editable above.
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] {
      const double v = ReadBoxAngle(box);
      box->setEditText(Q(PlainAngleText(box == cmbItemMPMod_ ? LimitModulus(v) : LimitOrb(v))));
      UpdateConditionPreview();
    });
    connect(box, &QComboBox::activated, this, [this] { UpdateConditionPreview(); });
  }
  connect(btnPatterns_, &QPushButton::clicked, this, [this] { ViewPatterns(); });
  connect(btnAspSet, &QPushButton::clicked, this, [this] { ChooseAspectSet(); });
  connect(btnPatternPoints, &QPushButton::clicked, this, [this] { ChoosePatternPoints(); });
  connect(btnAdd_, &QPushButton::clicked, this, [this] { Add(); });
  connect(btnReplace_, &QPushButton::clicked, this, [this] { Replace(); });
}

void SearchDialog::BuildLowerFrames(QWidget* holder) {
  // One column: the chart files in chart mode; in electional mode the period in their place, the
  // location below it and the radix chart below that.
  auto* h = new QVBoxLayout(holder);
  h->setContentsMargins(0, 0, 0, 0);
  frmFiles_ = new QGroupBox(" Chart Files to Search ", holder);
  frmFiles_->setObjectName("frmFiles");
  auto* files = new QGridLayout(frmFiles_);
  const char* captions[] = {"Current Chart File", "All Chart Files in Userdata folder", "Selected Chart Files..."};
  for (int i = 0; i < 3; ++i) {
    optFiles_[i] = new QRadioButton(captions[i], frmFiles_);
    optFiles_[i]->setObjectName(QString("optFiles%1").arg(i));
    files->addWidget(optFiles_[i], i, 0, 1, 2);
    connect(optFiles_[i], &QRadioButton::clicked, this, [this, i] { ChooseFileOption(i); });
  }
  lstFiles_ = new QListWidget(frmFiles_);
  lstFiles_->setObjectName("lstFiles");
  lstFiles_->setMinimumHeight(60);
  files->addWidget(lstFiles_, 3, 0);
  auto* file_buttons = new QVBoxLayout;
  btnFileAdd_ = new QPushButton("Add...", frmFiles_);
  btnFileAdd_->setObjectName("btnFileAdd");
  btnFileAdd_->setToolTip("Select a chart file to add to list");
  btnFileDel_ = new QPushButton("Remove", frmFiles_);
  btnFileDel_->setObjectName("btnFileDel");
  btnFileDel_->setToolTip("Delete this chart file from list");
  btnFileClear_ = new QPushButton("Clear", frmFiles_);
  btnFileClear_->setObjectName("btnFileClear");
  btnFileClear_->setToolTip("Clear all chart files from list");
  for (QPushButton* b : {btnFileAdd_, btnFileDel_, btnFileClear_}) file_buttons->addWidget(b);
  files->addLayout(file_buttons, 3, 1);
  files->setColumnStretch(0, 1);
  h->addWidget(frmFiles_);

  frmPeriod_ = new QGroupBox("Time Period to Search ", holder);
  frmPeriod_->setObjectName("frmPeriod");
  auto* period = new QGridLayout(frmPeriod_);
  StartDate_ = new QLineEdit("1 Jan 2000", frmPeriod_);
  StartDate_->setObjectName("StartDate");
  StartTime_ = new QLineEdit("0:00 am", frmPeriod_);
  StartTime_->setObjectName("StartTime");
  EndDate_ = new QLineEdit("1 Jan 2010", frmPeriod_);
  EndDate_->setObjectName("EndDate");
  EndTime_ = new QLineEdit("0:00 am", frmPeriod_);
  EndTime_->setObjectName("EndTime");
  period->addWidget(new QLabel("Date", frmPeriod_), 0, 1);
  period->addWidget(new QLabel("Time", frmPeriod_), 0, 2);
  // With their buddies the ampersands are access keys, not text.
  auto* start_label = new QLabel("&Start", frmPeriod_);
  start_label->setObjectName("lblStart");
  start_label->setBuddy(StartDate_);
  auto* end_label = new QLabel("&End", frmPeriod_);
  end_label->setObjectName("lblEnd");
  end_label->setBuddy(EndDate_);
  period->addWidget(start_label, 1, 0);
  period->addWidget(StartDate_, 1, 1);
  period->addWidget(StartTime_, 1, 2);
  period->addWidget(end_label, 2, 0);
  period->addWidget(EndDate_, 2, 1);
  period->addWidget(EndTime_, 2, 2);
  period->setColumnStretch(1, 1);
  period->setColumnStretch(2, 1);
  h->addWidget(frmPeriod_);
  // Each leave of a period field checks it; Escape closes the window without a check.
  for (QLineEdit* e : {StartDate_, EndDate_}) {
    // The check gives false for a date that cannot be read. One that can is written back in the
    // program's form, so the field shows how it was understood.
    FieldLeave::Check(e, {}, [e] {
      std::int16_t d = 0, m = 0, y = 0, calendar = 0;
      bool failed = false;
      ParseDate(S(e->text()), d, m, y, failed, calendar, true, 0, 0);
      if (!failed) e->setText(Q(FormatDate(d, m, y, calendar, false)));
      return !failed;
    });
  }
  for (QLineEdit* e : {StartTime_, EndTime_}) {
    FieldLeave::Check(e, {}, [e] {
      std::int16_t hh = 0, mm = 0, ss = 0;
      bool failed = false;
      ParseTime(S(e->text()), hh, mm, ss, failed, true);
      if (!failed) e->setText(Q(FormatTime(hh, mm, ss, false, false, false)));
      return !failed;
    });
  }

  frmLocation_ = new QGroupBox(" Location and Settings for Search ", holder);
  frmLocation_->setObjectName("frmLocation");
  auto* location = new QHBoxLayout(frmLocation_);
  lblLocation_ = new QLabel(frmLocation_);
  lblLocation_->setObjectName("lblLocation");
  lblLocation_->setMinimumHeight(48);
  auto* btnSettings = new QPushButton("...", frmLocation_);
  btnSettings->setObjectName("btnSettings");
  btnSettings->setMaximumWidth(32);
  location->addWidget(lblLocation_, 1);
  location->addWidget(btnSettings, 0, Qt::AlignTop);
  h->addWidget(frmLocation_);
  frmRadixChart_ = new QGroupBox(" Chart for Radix Positions ", holder);
  frmRadixChart_->setObjectName("frmRadixChart");
  auto* radix = new QHBoxLayout(frmRadixChart_);
  cmbBaseChart_ = new QComboBox(frmRadixChart_);
  cmbBaseChart_->setObjectName("cmbBaseChart");
  cmbBaseChart_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmbBaseChart_->setMinimumContentsLength(16);
  radix->addWidget(cmbBaseChart_);
  h->addWidget(frmRadixChart_);
  h->addStretch(1);
  // As high in both modes, so that the frames start at the same place and the list keeps its height.
  const int spacing = std::max(0, h->spacing());
  holder->setMinimumHeight(std::max(frmFiles_->sizeHint().height(), frmPeriod_->sizeHint().height() +
                                                                         frmLocation_->sizeHint().height() +
                                                                         frmRadixChart_->sizeHint().height() + 2 * spacing));

  // Placed by the window, below the condition editor.
  btnOK_ = new QPushButton("&Search", this);
  btnOK_->setObjectName("btnOK");
  btnCancel_ = new QPushButton("&Quit", this);
  btnCancel_->setObjectName("btnCancel");

  connect(btnFileAdd_, &QPushButton::clicked, this, [this] {
    const std::string folder = FolderPath(kFolderCharts);
    std::vector<std::string> chosen;
    if (Choosers().chart_files) {
      chosen = Choosers().chart_files(this, folder);
    } else {
      for (const QString& f : QFileDialog::getOpenFileNames(this, "Select Chart Files...", Q(folder),
                                                            "Charts (*.cht *.HYcht *.zvx)")) {
        chosen.push_back(f.toStdString());
      }
    }
    AddChartFiles(chosen);
  });
  connect(btnFileDel_, &QPushButton::clicked, this, [this] {
    const int row = lstFiles_->currentRow();
    if (row < 0) return;
    // takeItem gives up the item to the caller, so it has to be deleted here. The selection then
    // moves to the line above: after removing row 3 it is row 2, after row 0 it stays at 0.
    delete lstFiles_->takeItem(row);
    if (lstFiles_->count() > 0) lstFiles_->setCurrentRow(std::max(0, row - 1));
    UpdateDialogButtons();
  });
  connect(btnFileClear_, &QPushButton::clicked, this, [this] {
    lstFiles_->clear();
    UpdateDialogButtons();
  });
  connect(btnSettings, &QPushButton::clicked, this, [this] { EditSettings(); });
  connect(cmbBaseChart_, &QComboBox::activated, this, [this] { ShowSettingsSummary(); });
  connect(btnOK_, &QPushButton::clicked, this, [this] { Search(); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { Quit(); });
}

// ---- Modes, state and settings ----

void SearchDialog::ShowInMode(int mode) {
  // Set before the window is shown, because showEvent runs ApplyMode and reads it.
  SearchMode() = mode;
  BringToFront(this);
  // A window already on screen gets no show event, so the mode is applied here as well; at a new
  // showing this repeats what showEvent did.
  ApplyMode();
  if (!restored_) Restore();
}

void SearchDialog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ApplyMode();
  // Reads the kept criteria once a showing. Quit and the close paths reset restored_, so the next
  // showing reads the file again, while a change of mode in an open window keeps the list as it
  // is.
  if (!restored_) Restore();
}

void SearchDialog::ApplyMode() {
  const int mode = SearchMode();
  if (mode != 0 && mode != 1) return;
  const bool electional = mode == 1;
  setWindowTitle(electional ? "Electional Search" : "Chart Search");
  // LayoutConditionEditor puts this before the caption of row 1, so it has to be set before the
  // layout at the end.
  item_prefix_ = electional ? "Transiting " : "";
  frmFiles_->setVisible(!electional);
  frmPeriod_->setVisible(electional);
  frmLocation_->setVisible(electional);
  frmRadixChart_->setVisible(electional);
  optRadix_[0]->setText(electional ? "of Transiting Chart" : "of Same Chart");
  // Each mode keeps its criteria in a file of its own. From here on SaveState writes to the file
  // of the new mode.
  state_file_ = FolderPath(kFolderSettings) + (electional ? "ESearch.sav" : "CSearch.sav");
  if (!electional) {
    const ChartSaveState& saving = ChartSaving();
    optFiles_[0]->setText(Q(TrimBlanks(saving.ChartFileName) + saving.ChartFileExt));
    ChooseFileOption(file_option_);
  } else {
    SearchSettings& s = TheElectionalRequest().Settings;
    // The summary is written by the settings dialog and by a choice of radix chart: with no
    // calculated chart it stays empty until the settings dialog has been used.
    if (s.Coords == 0 || !s.UserSelectedSettings) ResetSearchSettings(s);
  }
  RebuildBaseCharts();
  // The mode changes the rows offered, such as the chart details and the radix option, so the
  // editor is laid out again. The flag skips this while a layout is still under way.
  if (layout_done_) LayoutConditionEditor(current_kind_);
}

void SearchDialog::Restore() {
  LayoutConditionEditor(current_kind_);
  // AddFromFile joins a file's conditions to the list, so the list is emptied first; otherwise a
  // second showing would hold them twice.
  SearchState().Criteria.Items.clear();
  // Without a state file nothing is merged: the list starts empty and keeps the current aspect set.
  if (!AddFromFile(state_file_)) RefillList();
  restored_ = true;
  UpdateDialogButtons();
}

void SearchDialog::SaveState() {
  if (state_file_.empty() || SaveSearchCriteria(SearchState().Criteria, state_file_)) return;
  // Said once a window: the criteria are kept at every search and at the close.
  if (state_save_reported_) return;
  state_save_reported_ = true;
  ShowMessage("The search criteria could not be kept in " + state_file_ + ". The file is left as it was.",
              kMbOk | kMbIconExclamation, "Halcyra");
}

void SearchDialog::ReadWindowSettings() {
  const int n = static_cast<int>(ReadFormNumber(kWindowName, "NumFiles", "", 0));
  lstFiles_->clear();
  // The count comes from stored settings, so it is capped at 1000, and numbers without a name are
  // passed over.
  for (int i = 1; i <= n && i <= 1000; ++i) {
    const std::string f = ReadFormString(kWindowName, "File" + std::to_string(i), "", "");
    if (!f.empty()) lstFiles_->addItem(Q(f));
  }
  StartDate_->setText(Q(ReadFormString(kWindowName, "StartDate", "1 Jan 2000", "")));
  StartTime_->setText(Q(ReadFormString(kWindowName, "StartTime", "0:00 am", "")));
  EndDate_->setText(Q(ReadFormString(kWindowName, "EndDate", "1 Jan 2010", "")));
  EndTime_->setText(Q(ReadFormString(kWindowName, "EndTime", "0:00 am", "")));
  SearchSettings& s = TheElectionalRequest().Settings;
  SearchSettings defaults;
  ResetSearchSettings(defaults);
  auto number = [&](const char* key, double fallback) { return ReadFormNumber(kWindowName, key, "", fallback); };
  auto text = [&](const char* key, const std::string& fallback, std::size_t cut) {
    std::string t = ReadFormString(kWindowName, key, fallback, "");
    return t.size() > cut ? t.substr(0, cut) : t;
  };
  s.Coords = static_cast<int>(number("Coords", 1));
  // A code out of range becomes 1 and is not moved to the nearest limit. The zodiac and the house
  // system below are treated in the same way: a stored Zodiac of 18 gives 1, not 17.
  if (s.Coords < 1 || s.Coords > 2) s.Coords = 1;
  s.Zodiac = static_cast<int>(number("Zodiac", defaults.Zodiac));
  if (s.Zodiac < 1 || s.Zodiac > 17) s.Zodiac = 1;
  s.HouseSystem = static_cast<int>(number("HouseSystem", defaults.HouseSystem));
  if (s.HouseSystem < 1 || s.HouseSystem > 32) s.HouseSystem = 1;
  s.Placename = text("Placename", defaults.Placename, 20);
  s.Country = text("Country", defaults.Country, 20);
  s.Lati = number("Lati", defaults.Lati);
  s.Longi = number("Longi", defaults.Longi);
  s.Zone.ZoneHours = static_cast<float>(number("Zone", defaults.Zone.ZoneHours));
  s.Zone.ZoneAbbrev = text("ZoneMnemonic", defaults.Zone.ZoneAbbrev, 5);
  // Truth values are written as -1 and read as anything but 0, so both -1 and 1 count as on.
  s.UseFixedTimeZone = number("UseFixedTimeZone", 0) != 0;
  s.UserSelectedSettings = number("UserSelectedSettings", 0) != 0;
  // Settings the user never chose are replaced by the defaults after all, whatever was read above,
  // so UserSelectedSettings has to be read before this line.
  if (!s.UserSelectedSettings) ResetSearchSettings(s);
  file_option_ = static_cast<int>(number("FileOption", 0));
  if (file_option_ < 0 || file_option_ > 2) file_option_ = 0;
  chkAdvanced_->setChecked(number("Advanced", 0) == 1);
}

void SearchDialog::WriteWindowSettings() {
  // File names are numbered from 1 to NumFiles. After a longer list the higher numbers are not
  // written again here, and the reader does not reach them because it stops at the count.
  SaveFormNumber(kWindowName, "NumFiles", lstFiles_->count(), "");
  for (int i = 0; i < lstFiles_->count(); ++i) {
    SaveFormString(kWindowName, "File" + std::to_string(i + 1), lstFiles_->item(i)->text().toStdString(), "");
  }
  SaveFormNumber(kWindowName, "FileOption", file_option_, "");
  SaveFormString(kWindowName, "StartDate", StartDate_->text().toStdString(), "");
  SaveFormString(kWindowName, "StartTime", StartTime_->text().toStdString(), "");
  SaveFormString(kWindowName, "EndDate", EndDate_->text().toStdString(), "");
  SaveFormString(kWindowName, "EndTime", EndTime_->text().toStdString(), "");
  const SearchSettings& s = TheElectionalRequest().Settings;
  SaveFormNumber(kWindowName, "Coords", s.Coords, "");
  SaveFormNumber(kWindowName, "Zodiac", s.Zodiac, "");
  SaveFormNumber(kWindowName, "HouseSystem", s.HouseSystem, "");
  SaveFormString(kWindowName, "Placename", TrimBlanks(s.Placename), "");
  SaveFormString(kWindowName, "Country", TrimBlanks(s.Country), "");
  SaveFormNumber(kWindowName, "Lati", s.Lati, "");
  SaveFormNumber(kWindowName, "Longi", s.Longi, "");
  SaveFormNumber(kWindowName, "Zone", s.Zone.ZoneHours, "");
  SaveFormString(kWindowName, "ZoneMnemonic", TrimBlanks(s.Zone.ZoneAbbrev), "");
  SaveFormNumber(kWindowName, "UseFixedTimeZone", s.UseFixedTimeZone ? -1 : 0, "");
  SaveFormNumber(kWindowName, "UserSelectedSettings", s.UserSelectedSettings ? -1 : 0, "");
  SaveFormNumber(kWindowName, "Advanced", chkAdvanced_->isChecked() ? 1 : 0, "");
}

void SearchDialog::RebuildBaseCharts() {
  const int remembered = cmbBaseChart_->currentIndex();
  cmbBaseChart_->clear();
  for (std::int16_t id : ChartList().ListChartIds) {
    std::string list_text, combo_text;
    ChartListText(GetChartSlot(id), list_text, combo_text);
    std::replace(list_text.begin(), list_text.end(), '\t', ' ');
    cmbBaseChart_->addItem(Q(list_text), static_cast<int>(id));
  }
  if (cmbBaseChart_->count() == 0) return;
  int chart_id = 0;
  int index = remembered;
  // A row that no longer exists, or none so far, gives way to the chart the main window names; if
  // there is none, or it is not in the list, the first chart is taken. findData answers -1 for a
  // missing id, which max turns into row 0.
  if (index < 0 || index >= cmbBaseChart_->count()) {
    index = MainMenu() && MainMenu()->GetChartIndex(chart_id) ? std::max(0, cmbBaseChart_->findData(chart_id)) : 0;
  }
  cmbBaseChart_->setCurrentIndex(index);
  ShowSettingsSummary();
}

void SearchDialog::ShowSettingsSummary() {
  lblLocation_->setText(Q(SearchSettingsSummary(TheElectionalRequest().Settings)).replace("\r\n", "\n"));
}

void SearchDialog::EditSettings() {
  EditSearchSettings(this, TheElectionalRequest().Settings);
  ShowSettingsSummary();
}

void SearchDialog::SetPeriod(const std::string& start_date, const std::string& start_time,
                             const std::string& end_date, const std::string& end_time) {
  StartDate_->setText(Q(start_date));
  StartTime_->setText(Q(start_time));
  EndDate_->setText(Q(end_date));
  EndTime_->setText(Q(end_time));
}

void SearchDialog::ChooseFileOption(int option) {
  if (option < 0 || option > 2) option = 0;
  file_option_ = option;
  for (int i = 0; i < 3; ++i) {
    // setChecked does not send clicked, so this loop does not call the method again.
    optFiles_[i]->setChecked(i == option);
    SetFontBold(optFiles_[i], i == option);
  }
  lstFiles_->setEnabled(option == 2);
  UpdateDialogButtons();
}

void SearchDialog::AddChartFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    bool listed = false;
    // Compares without regard to case, and over the growing list, so a path given twice in one
    // call is also added once.
    for (int i = 0; i < lstFiles_->count() && !listed; ++i) {
      listed = CompareTextNoCase(lstFiles_->item(i)->text().toStdString(), path) == 0;
    }
    if (!listed) lstFiles_->addItem(Q(path));
  }
  UpdateDialogButtons();
}

// ---- The condition list ----

void SearchDialog::RefillList() {
  // Each line is re-texted in place, so that the selected lines and the current one stay as they
  // were; lines are added or removed at the end only.
  const SearchCriteria& criteria = SearchState().Criteria;
  while (lstConditions_->count() > criteria.Count()) delete lstConditions_->takeItem(lstConditions_->count() - 1);
  for (int n = 1; n <= criteria.Count(); ++n) {
    const QString text = CriteriaDisplayText(CriterionListLine(criteria, n, true)).replace('\t', "   ");
    if (n <= lstConditions_->count()) {
      lstConditions_->item(n - 1)->setText(text);
    } else {
      lstConditions_->addItem(text);
    }
  }
}

void SearchDialog::UpdateDialogButtons() {
  const bool lines = lstConditions_->count() > 0;
  const int current = lstConditions_->currentRow();
  for (QPushButton* b : {btnClear_, btnNot_, btnReplace_, btnCritSave_}) b->setEnabled(lines);
  btnDelete_->setEnabled(lines && current >= 0);
  btnAndOr_->setEnabled(lines && current > 0);
  btnBrackets_->setEnabled(lstConditions_->count() > 1);
  // Search stays available with an empty list, because it then adds the condition in the editor
  // itself.
  btnOK_->setEnabled(true);
  btnFileAdd_->setEnabled(file_option_ == 2);
  btnFileDel_->setEnabled(file_option_ == 2 && lstFiles_->count() > 0);
  btnFileClear_->setEnabled(file_option_ == 2 && lstFiles_->count() > 0);
}

void SearchDialog::Add() {
  SearchCriteria& criteria = SearchState().Criteria;
  // Starts from a fresh criterion, so fields the kind does not use keep their defaults.
  // BuildCondition fills the rest from the editor, and RefillList has to follow before the new row
  // can be made current.
  SearchCriterion k;
  BuildCondition(k);
  criteria.Items.push_back(k);
  RefillList();
  lstConditions_->setCurrentRow(criteria.Count() - 1);
  // Search compares the editor's text with this one to notice a condition changed since it was
  // added.
  last_added_text_ = criterion_text_;
  UpdateDialogButtons();
}

void SearchDialog::Replace() {
  const int row = lstConditions_->currentRow();
  SearchCriteria& criteria = SearchState().Criteria;
  if (row < 0 || row >= criteria.Count()) return;
  // Writes into the existing criterion: Negate, which BuildCondition does not assign, carries over
  // from the old condition, while AndWithPrevious goes back to -1.
  BuildCondition(criteria.Items[static_cast<std::size_t>(row)]);
  RefillList();
  lstConditions_->setCurrentRow(row);
  last_added_text_ = criterion_text_;
}

void SearchDialog::DeleteCurrent() {
  const int row = lstConditions_->currentRow();
  SearchCriteria& criteria = SearchState().Criteria;
  if (row < 0 || row >= criteria.Count()) return;
  DeleteCriterion(criteria, row + 1);
  // With this text empty Search does not ask about a condition left out of the list; the one in
  // the editor may be the one just deleted.
  last_added_text_.clear();
  RefillList();
  // The line above the deleted one becomes current: after row 2 it is row 1, after row 0 it is the
  // new first line.
  if (criteria.Count() > 0) lstConditions_->setCurrentRow(std::max(0, row - 1));
  UpdateDialogButtons();
}

void SearchDialog::ClearList() {
  // last_added_text_ may keep its old value: a search on an empty list goes through Add, which
  // sets it anew.
  SearchState().Criteria.Items.clear();
  lstConditions_->clear();
  UpdateDialogButtons();
}

void SearchDialog::ToggleAndOr() {
  SearchCriteria& criteria = SearchState().Criteria;
  // Starts at row 1, since the first condition has nothing before it to be joined with. -1 stands
  // for And and 0 for Or; a value other than -1 becomes -1.
  for (int row = 1; row < lstConditions_->count() && row < criteria.Count(); ++row) {
    if (!lstConditions_->item(row)->isSelected()) continue;
    SearchCriterion& k = criteria.Items[static_cast<std::size_t>(row)];
    k.AndWithPrevious = k.AndWithPrevious == -1 ? 0 : -1;
  }
  RefillList();
}

void SearchDialog::ToggleNot() {
  SearchCriteria& criteria = SearchState().Criteria;
  for (int row = 0; row < lstConditions_->count() && row < criteria.Count(); ++row) {
    if (lstConditions_->item(row)->isSelected()) {
      criteria.Items[static_cast<std::size_t>(row)].Negate = !criteria.Items[static_cast<std::size_t>(row)].Negate;
    }
  }
  RefillList();
}

void SearchDialog::ToggleBracketsOfSelection() {
  SearchCriteria& criteria = SearchState().Criteria;
  if (criteria.Count() == 0) return;
  // The selection is noted before anything changes, because the runs below are found from it and
  // it is set again after the refill.
  std::vector<bool> selected(static_cast<std::size_t>(criteria.Count()));
  for (int row = 0; row < lstConditions_->count() && row < criteria.Count(); ++row) {
    selected[static_cast<std::size_t>(row)] = lstConditions_->item(row)->isSelected();
  }
  int row = 0;
  while (row < criteria.Count()) {
    if (!selected[static_cast<std::size_t>(row)]) {
      ++row;
      continue;
    }
    // Finds the end of an unbroken run of selected lines, and each run gets its own call. With
    // rows 1, 2 and 4 selected the calls are for conditions 2 to 3 and 5 to 5.
    int last = row;
    while (last + 1 < criteria.Count() && selected[static_cast<std::size_t>(last + 1)]) ++last;
    const std::string message = ToggleBrackets(criteria, row + 1, last + 1);
    // A message that is not empty is the reason why this run was refused. The loop goes on, so the
    // other runs are still handled.
    if (!message.empty()) ShowMessage(message, kMbOk | kMbIconStop, "Cannot apply");
    row = last + 1;
  }
  RefillList();
  for (int r = 0; r < lstConditions_->count(); ++r) lstConditions_->item(r)->setSelected(selected[static_cast<std::size_t>(r)]);
  UpdateDialogButtons();
}

void SearchDialog::ListClicked() {
  UpdateDialogButtons();
  const int row = lstConditions_->currentRow();
  if (row < 0) return;
  // Loads the clicked condition into the editor. The text of the last addition is then cleared, so
  // a search right after a click does not ask about a condition missing from the list.
  ShowCondition(row + 1);
  last_added_text_.clear();
}

// ---- The editor ----

int SearchDialog::Remembered(int row, int kind) const {
  // Does no range check, unlike Remember, so the row and the kind have to be valid indexes.
  return remembered_[static_cast<std::size_t>(row)][static_cast<std::size_t>(kind)];
}

void SearchDialog::Remember(int row, int kind, int code) {
  if (kind < 0 || kind > 12 || row < 0 || row > 3) return;
  // The points of rows 1 and 3 are shared by the kinds that offer them.
  if (row == 1 && (kind <= 3 || kind == 5 || kind == 6 || kind == 7 || kind == 10)) {
    // A point chosen on one tab is written for each of these kinds, so it is preselected on the
    // others too. The set has to match point_kind in LayoutConditionEditor.
    for (int k : {0, 1, 2, 3, 5, 6, 7, 10}) remembered_[1][static_cast<std::size_t>(k)] = code;
    return;
  }
  if (row == 3 && (kind == 1 || kind == 5 || kind == 10)) {
    for (int k : {1, 5, 10}) remembered_[3][static_cast<std::size_t>(k)] = code;
    return;
  }
  if (row == 2 && (kind == 1 || kind == 3)) {
    remembered_[2][1] = remembered_[2][3] = code;
    return;
  }
  remembered_[static_cast<std::size_t>(row)][static_cast<std::size_t>(kind)] = code;
}

void SearchDialog::SelectKind(int kind) {
  for (int i = 0; i < TabStrip1_->count(); ++i) {
    if (TabStrip1_->tabData(i).toInt() == kind && TabStrip1_->currentIndex() != i) {
      // Blocked, because currentChanged would otherwise come back here while current_kind_ still
      // holds the old kind.
      const QSignalBlocker block(TabStrip1_);
      TabStrip1_->setCurrentIndex(i);
    }
  }
  current_kind_ = kind;
  ShowAdvancedOptions(chkAdvanced_->isChecked());
}

void SearchDialog::ShowAdvancedOptions(bool advanced) {
  const int k = current_kind_;
  bool on = advanced;
  // These kinds are edited without modifiers, so the frame stays hidden whatever the check box
  // says.
  if (k == kHasPattern || k == kChartData || k == kChartCondition || k == kHasShape || k == kMidpointModulus) on = false;
  // Here the modifier is part of the condition itself, so the frame is shown without the advanced
  // options.
  if (k == kIsItem) on = true;
  FrameModifiers_->setVisible(on);
  LayoutConditionEditor(k);
}

void SearchDialog::PlaceValueBox(int row) {
  // `row` counts from 1 like the labels. The box is taken out of its old cell first, so that the
  // grid does not hold it twice. Row 3 is also the cell of cmbItem3_, which the layout hides for
  // the kinds that put the value there.
  lists_grid_->removeWidget(txtItem_);
  lists_grid_->addWidget(txtItem_, row - 1, 1);
}

void SearchDialog::LayoutConditionEditor(int kind) {
  current_kind_ = kind;
  // Keeps UpdateConditionPreview quiet until the rows agree with the new kind; it is set again at
  // the very end.
  layout_done_ = false;
  const bool advanced = chkAdvanced_->isChecked();
  const bool electional = SearchMode() == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{lblPointModifier1_, cmbPointModifier1_, lblPointModifier2_,
                                                    cmbPointModifier2_, lblAspectModifier_, cmbAspectModifier_,
                                                    FrameRadixOption_, FrameMPs_, cmbItemMP_}) {
    // Everything optional is hidden first, and the branches below show what the kind needs. A
    // widget added to this set has to be shown again by one of them.
    w->hide();
  }
  btnPatterns_->setVisible(kind == kHasPattern);
  FrameLists_->setVisible(kind != kMidpointModulus);
  const QSignalBlocker b1(cmbItem1_), b2(cmbItem2_), b3(cmbItem3_);
  bool show1 = true, show2 = true, show3 = false, show_value = false;

  // Row 1.
  const bool point_kind = kind <= 3 || kind == 5 || kind == 6 || kind == 7 || kind == 10;
  if (point_kind) {
    lblItem_[1]->setText(Q(item_prefix_ + "Point or Cusp"));
    FillPoints(cmbItem1_, Remembered(1, kind), true, kMaxPoints);
    if (kind == kIsItem) {
      // With rulers only there is no entry for no modifier, so this kind has a modifier even with
      // the advanced options off.
      FillPointModifiers(cmbPointModifier1_, true);
      lblPointModifier1_->show();
      cmbPointModifier1_->show();
    } else if (advanced) {
      FillPointModifiers(cmbPointModifier1_, false);
      lblPointModifier1_->show();
      cmbPointModifier1_->show();
    }
  } else {
    FillRow1(kind);
  }
  if (kind == kMidpointModulus) show1 = false;

  // Row 2.
  cmbItem2_->clear();
  switch (kind) {
    case kInSign:
      lblItem_[2]->setText("In");
      for (int s = 1; s <= 12; ++s) cmbItem2_->addItem(GlyphText(Glyphs().Sign(s)) + " " + Q(SignNames()[static_cast<std::size_t>(s - 1)]), s);
      // The hundreds of the code name the way of grouping and the rest the group in it: 1 to 12
      // are single signs, while 101 to 104, 201 to 203 and 301 to 302 are groups. The houses are
      // coded on the same plan.
      for (int n = 1; n <= 4; ++n) cmbItem2_->addItem(Q(SignGroupName(1, n) + " Signs"), 100 + n);
      for (int n = 1; n <= 3; ++n) cmbItem2_->addItem(Q(SignGroupName(2, n) + " Signs"), 200 + n);
      for (int n = 1; n <= 2; ++n) cmbItem2_->addItem(Q(SignGroupName(3, n) + " Signs"), 300 + n);
      SelectByItemData(cmbItem2_, Remembered(2, kind));
      break;
    case kAspectBetween:
    case kAspectToDegree: {
      lblItem_[2]->setText("In");
      cmbItem2_->addItem("Any Aspect", kAnyAspect);
      cmbItem2_->addItem("Any Soft Aspect", kSoftAspects);
      cmbItem2_->addItem("Any Hard Aspect", kHardAspects);
      cmbItem2_->addItem("No Aspect", kNoAspect);
      if (kind == kAspectBetween) cmbItem2_->addItem("Radix Angle", kRadixAngle);
      const AspectSet& set = SearchAspects();
      for (int n = 1; n <= set.Count(); ++n) {
        const AspectDefinition* def = set.At(n);
        // Aspects switched off are left out, but n remains the place in the set. With the second
        // of three switched off, the codes offered are 1 and 3.
        if (!def || !def->Enabled) continue;
        const QString glyph = def->Glyph ? GlyphCodeText(def->Glyph) + " " : QString();
        cmbItem2_->addItem(glyph + Q(TrimBlanks(def->Name)), n);
      }
      SelectByItemData(cmbItem2_, Remembered(2, kind));
      if (advanced) {
        lblAspectModifier_->show();
        cmbAspectModifier_->show();
      }
      break;
    }
    case kInHouse:
      lblItem_[2]->setText("In");
      for (int n = 1; n <= 12; ++n) cmbItem2_->addItem(Q(OrdinalText(n) + " House"), n);
      for (int n = 1; n <= 3; ++n) cmbItem2_->addItem(Q(HouseGroupName(1, n) + " Houses"), 100 + n);
      for (int n = 1; n <= 2; ++n) cmbItem2_->addItem(Q(HouseGroupName(2, n) + " Houses"), 200 + n);
      SelectByItemData(cmbItem2_, Remembered(2, kind));
      break;
    case kInPhase:
      lblItem_[2]->setText("In Phase");
      for (int parts : {2, 4, 8}) {
        for (int part = 1; part <= parts; ++part) {
          // The code holds the division and the part: halves are 1 and 2, quarters 11 to 14,
          // eighths 21 to 28. "Phase 3 of 8" is therefore 23.
          const int code = parts == 2 ? part : parts == 4 ? 10 + part : 20 + part;
          cmbItem2_->addItem(Q("Phase " + std::to_string(part) + " of " + std::to_string(parts)), code);
        }
      }
      SelectByItemData(cmbItem2_, Remembered(2, kind));
      break;
    case kPropertyCompare:
      lblItem_[2]->setText("Coordinate Type");
      for (int p = 0; p <= 9; ++p) cmbItem2_->addItem(Q(PropertyName(p)), p);
      SelectByItemData(cmbItem2_, Remembered(2, kind));
      break;
    case kHasDignity:
      lblItem_[2]->setText("Dignity Type");
      for (int d = 0; d <= 20; ++d) cmbItem2_->addItem(Q(DignityName(d)), d);
      SelectByItemData(cmbItem2_, Remembered(2, kind));
      break;
    case kChartData:
      // No entries yet: they depend on the column chosen in row 1, and Row1Changed adds them near
      // the end.
      lblItem_[2]->setText("Comparison Type");
      break;
    default: show2 = false; break;
  }

  // Row 3.
  cmbItem3_->clear();
  if (kind == kAspectBetween || kind == kInPhase) {
    lblItem_[3]->setText("With");
    FillPoints(cmbItem3_, Remembered(3, kind), kind == kAspectBetween, kMaxPoints);
    show3 = true;
    if (advanced) {
      lblPointModifier2_->show();
      cmbPointModifier2_->show();
    }
  } else if (kind == kIsItem) {
    lblItem_[3]->setText("Is");
    FillPoints(cmbItem3_, Remembered(3, kind), false, 12);
    show3 = true;
  } else if (kind == kPropertyCompare) {
    for (int c = 0; c <= 4; ++c) cmbItem3_->addItem(Q(ComparisonSymbol(c)), c);
    SelectByItemData(cmbItem3_, 2);
    show3 = true;
  } else if (kind == kHasDignity) {
    lblItem_[3]->setText("Rulership Level");
    const auto& sets = RulershipTables().Sets;
    for (std::size_t k = 0; k < sets.size(); ++k) {
      cmbItem3_->addItem(Q(TrimBlanks(sets[k].ShortName)), static_cast<int>(k) + 1);
    }
    // A level below 1 would match no entry, since the sets are coded from 1.
    SelectByItemData(cmbItem3_, std::max(1, RulershipTables().RulershipLevel));
    const int dignity = Code(cmbItem2_);
    // The level list is shown for these five dignity codes. Row2Changed makes the same test when
    // the dignity changes, so the two have to stay alike.
    show3 = dignity == 0 || dignity == 1 || dignity == 10 || dignity == 11 || dignity == 19;
  }

  // The value box.
  if (kind == kAspectToDegree) {
    PlaceValueBox(3);
    lblItem_[3]->setText("With");
    show_value = true;
  } else if (kind == kPropertyCompare) {
    PlaceValueBox(4);
    lblItem_[3]->setText("Comparison Type");
    lblItem_[4]->setText("Comparison Value");
    show_value = true;
  } else if (kind == kChartData) {
    PlaceValueBox(3);
    lblItem_[3]->setText("Comparison Value");
    show_value = true;
  }
  // Comes after row 1 and the coordinate types of row 2 have been filled, because the format of
  // the value depends on their codes.
  if (show_value) txtItem_->setText(Q(ValuePlaceholder(ValueFormatOf(kind, Code(cmbItem1_), Code(cmbItem2_)))));

  cmbItem1_->setVisible(show1);
  lblItem_[1]->setVisible(show1);
  cmbItem2_->setVisible(show2);
  lblItem_[2]->setVisible(show2);
  cmbItem3_->setVisible(show3);
  txtItem_->setVisible(show_value);
  lblItem_[3]->setVisible(show3 || (show_value && kind != kPropertyCompare) || (kind == kPropertyCompare));
  lblItem_[4]->setVisible(kind == kPropertyCompare);

  // Has to follow the visibility lines above: it fills row 2 from row 1. The same call for a shape
  // shows row 2 again where a planet can be named.
  if (kind == kChartData) Row1Changed();
  if (kind == kHasShape) Row1Changed();
  // The lists just filled count as chosen: a second point that is the first one moves the first on.
  if (kind == kAspectBetween || kind == kInPhase) Row3Changed();

  if (kind == kMidpointModulus) {
    FrameMPs_->show();
    ShowPairCaption(lblMP1_);
    ShowPairCaption(lblMP2_);
    if (cmbItemMPMod_->currentText().isEmpty()) cmbItemMPMod_->setCurrentIndex(0);
    if (cmbItemMPOrb_->currentText().isEmpty()) cmbItemMPOrb_->setCurrentIndex(0);
    // No entry has the code -1, so FillPoints falls back to the row selected before.
    FillPoints(cmbItemMP_, -1, true, kMaxPoints);
  }
  if (electional && (kind == kAspectBetween || kind == kInPhase || kind == kInHouse || kind == kMidpointModulus)) {
    // At the left edge of the list frame (of the midpoint frame for a midpoint), under its last row
    // in use: row 3, row 2 for a house, the second pair for a midpoint.
    if (QLayout* holder = FrameRadixOption_->parentWidget() ? FrameRadixOption_->parentWidget()->layout() : nullptr)
      holder->removeWidget(FrameRadixOption_);
    if (kind == kMidpointModulus) {
      mp_grid_->addWidget(FrameRadixOption_, 4, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
    } else {
      lists_grid_->addWidget(FrameRadixOption_, 4, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    }
    FrameRadixOption_->show();
  }
  layout_done_ = true;
  UpdateConditionPreview();
}

void SearchDialog::FillRow1(int kind) {
  cmbItem1_->clear();
  switch (kind) {
    case kHasPattern: {
      lblItem_[1]->setText("Pattern Name");
      const PatternTableState& table = PatternTable();
      for (const AspectPattern& p : table.Patterns) {
        // The code is the pattern's ID, not its place in the table; ViewPatterns turns it into a
        // place with PatternIndexById. Patterns switched off are not offered.
        if (p.Enabled) cmbItem1_->addItem(Q(p.Name), p.ID);
      }
      SelectByItemData(cmbItem1_, Remembered(1, kind));
      break;
    }
    case kChartData:
      lblItem_[1]->setText("Chart Details");
      if (SearchMode() == 1) {
        // An electional search offers this one column; ShowCondition turns down conditions on the
        // others.
        cmbItem1_->addItem(Q(ChartColumnHeader(3)), 3);
      } else {
        for (int c = 0; c <= 18; ++c) cmbItem1_->addItem(Q(ChartColumnHeader(c)), c);
      }
      SelectByItemData(cmbItem1_, Remembered(1, kind));
      break;
    case kChartCondition:
      lblItem_[1]->setText("Considerations");
      for (int c = 0; c <= 6; ++c) cmbItem1_->addItem(Q(ChartConditionName(c)), c);
      SelectByItemData(cmbItem1_, Remembered(1, kind));
      break;
    case kHasShape: {
      lblItem_[1]->setText("Shape Name");
      if (!ShapeTables().ShapeTablesReady) InitShapeNames();
      for (int code = kShapeSplash; code <= kShapeSplay; ++code) {
        cmbItem1_->addItem(Q(ShapeTables().ShapeNames[static_cast<std::size_t>(ShapeNameIndex(code))]), code);
      }
      cmbItem1_->setCurrentIndex(0);
      break;
    }
    default: break;
  }
}

void SearchDialog::Row1Changed() {
  const int kind = current_kind_;
  if (kind == kChartData) {
    // The flag's old value is put back at the end instead of false, since a caller may already
    // have set it and must find the preview still held back.
    const bool was = filling_;
    filling_ = true;
    cmbItem2_->clear();
    // A column of type 0 holds text and is matched by words; the others are compared by a symbol.
    // The second row changes its meaning with the column, so it is filled anew.
    if (ChartColumnValueType(Code(cmbItem1_)) == 0) {
      for (int m = 0; m <= 2; ++m) cmbItem2_->addItem(Q(TextMatchWord(m)), m);
      cmbItem2_->setCurrentIndex(0);
    } else {
      for (int c = 0; c <= 4; ++c) cmbItem2_->addItem(Q(ComparisonSymbol(c)), c);
      SelectByItemData(cmbItem2_, 2);
    }
    cmbItem2_->show();
    lblItem_[2]->show();
    txtItem_->setText(Q(ValuePlaceholder(ValueFormatOf(kind, Code(cmbItem1_), 0))));
    filling_ = was;
  } else if (kind == kHasShape) {
    const int code = Code(cmbItem1_);
    // Bowl and locomotive can name a lead planet, sling and bucket a handle planet; for other
    // shapes row 2 is hidden, and BuildCondition then stores 0.
    const bool lead = code == kShapeBowl || code == kShapeLocomotive;
    const bool handle = code == kShapeSling || code == kShapeBucket;
    cmbItem2_->setVisible(lead || handle);
    lblItem_[2]->setVisible(lead || handle);
    if (lead || handle) {
      lblItem_[2]->setText(lead ? "Lead Planet" : "Handle Planet");
      cmbItem2_->clear();
      cmbItem2_->addItem("Any Planet", 0);
      for (int i = 1; i <= 50 && i <= NumPoints(); ++i) {
        const int p = MapPointIndex(i);
        // Offers points 1, 3 and 5 to 12. The test is on the mapped number, so the order of the
        // points does not matter.
        if (p == 1 || p == 3 || (p >= 5 && p <= 12)) cmbItem2_->addItem(PointText(p), p);
      }
      SelectByItemData(cmbItem2_, Remembered(2, kind));
    }
  }
  Remember(1, kind, Code(cmbItem1_));
  UpdateConditionPreview();
}

void SearchDialog::Row2Changed() {
  const int kind = current_kind_;
  if (kind == kPropertyCompare) {
    // The typed value is replaced by the placeholder of the new coordinate type, since the format
    // may differ. ShowCondition therefore writes its value after calling this.
    txtItem_->setText(Q(ValuePlaceholder(ValueFormatOf(kind, Code(cmbItem1_), Code(cmbItem2_)))));
  } else if (kind == kHasDignity) {
    const int d = Code(cmbItem2_);
    const bool rulers = d == 0 || d == 1 || d == 10 || d == 11 || d == 19;
    cmbItem3_->setVisible(rulers);
    lblItem_[3]->setVisible(rulers);
  }
  // For chart data the codes of row 2 change meaning with the column, so none is remembered.
  if (kind != kChartData) Remember(2, kind, Code(cmbItem2_));
  UpdateConditionPreview();
}

void SearchDialog::Row3Changed() {
  const int kind = current_kind_;
  // With the radix option shown and its second button chosen, the same point in both rows compares
  // two charts and is left as it is.
  if ((kind == kAspectBetween || kind == kInPhase) &&
      !(FrameRadixOption_->isVisible() && optRadix_[1]->isChecked())) {
    // A point is not compared with itself in one chart: row 1 moves on to the next point.
    if (cmbItem1_->currentIndex() == cmbItem3_->currentIndex() && cmbItem3_->count() > 0) {
      // Both lists are filled in the same order, so equal rows mean equal points. The step wraps
      // at the end of row 3's list: with 20 entries, row 19 is followed by row 0. Remember then
      // keeps the moved point for the other tabs.
      const int next = (cmbItem3_->currentIndex() + 1) % cmbItem3_->count();
      if (next < cmbItem1_->count()) cmbItem1_->setCurrentIndex(next);
      Remember(1, kind, Code(cmbItem1_));
    }
  }
  if (kind == kAspectBetween || kind == kInPhase || kind == kIsItem) Remember(3, kind, Code(cmbItem3_));
  UpdateConditionPreview();
}

void SearchDialog::ShowPairCaption(QLabel* label) {
  int a = 0, b = 0;
  DecodeMidpointPair(label->property("Tag").toInt(), a, b);
  // Coding the pair again after decoding brings the Tag into the form EncodeMidpointPair gives, so
  // the label and the built condition hold the same code.
  const int code = EncodeMidpointPair(a, b);
  label->setProperty("Tag", code);
  label->setText(CriteriaDisplayText(PairText(code)));
}

void SearchDialog::PickMidpointMember(int button) {
  // The digit names the pair and the letter the member: button 2 gives "2A", the first member of
  // the second pair. MidpointMemberChosen reads the mark back.
  static const char* const kTags[] = {"1A", "1B", "2A", "2B"};
  cmbItemMP_->setProperty("Tag", kTags[button]);
  int a = 0, b = 0;
  DecodeMidpointPair((button < 2 ? lblMP1_ : lblMP2_)->property("Tag").toInt(), a, b);
  SelectByItemData(cmbItemMP_, button % 2 == 0 ? a : b);
  cmbItemMP_->show();
  cmbItemMP_->showPopup();
}

void SearchDialog::MidpointMemberChosen() {
  const std::string tag = cmbItemMP_->property("Tag").toString().toStdString();
  cmbItemMP_->hide();
  if (tag != "1A" && tag != "1B" && tag != "2A" && tag != "2B") return;
  // The pair is decoded, one member replaced and the pair coded again, so "2B" changes the second
  // member of the second pair and leaves its first alone.
  QLabel* label = tag[0] == '1' ? lblMP1_ : lblMP2_;
  int a = 0, b = 0;
  DecodeMidpointPair(label->property("Tag").toInt(), a, b);
  (tag[1] == 'A' ? a : b) = Code(cmbItemMP_);
  label->setProperty("Tag", EncodeMidpointPair(a, b));
  ShowPairCaption(label);
  UpdateConditionPreview();
}

void SearchDialog::ValueBoxLeft() {
  const int kind = current_kind_;
  if (kind == kAspectToDegree) {
    double v = 0;
    bool failed = false;
    ParseAngle(S(txtItem_->text()), v, failed);
    // The value is moved away from zero by 0.00007 of a degree, about a quarter of an arc second,
    // before it is formatted. One that could not be read is shown as 0, and the focus returns to
    // the box.
    txtItem_->setText(Q(FormatZodiacPosSecs(failed ? 0.0 : (v >= 0 ? v + 0.00007 : v - 0.00007))));
    if (failed) txtItem_->setFocus();
  } else if (kind == kPropertyCompare || kind == kChartData) {
    SearchCriterion scratch;
    std::string shown;
    const bool ok = ParseConditionValue(ValueFormatOf(kind, Code(cmbItem1_), Code(cmbItem2_)),
                                        txtItem_->text().toStdString(), scratch, shown);
    txtItem_->setText(Q(shown));
    if (!ok) txtItem_->setFocus();
  }
  UpdateConditionPreview();
}

// Fills `k` from the editor. Each kind assigns the items it uses and leaves the others, so a new
// criterion keeps its defaults there and Replace keeps the old values. The result is false when
// ParseConditionValue cannot read the value of a coordinate or chart detail condition; the other
// fields are set by then.
bool SearchDialog::BuildCondition(SearchCriterion& k, bool focus_on_failure) {
  const int kind = current_kind_;
  k.Kind = kind;
  k.AndWithPrevious = -1;
  k.Modifier1 = Code(cmbPointModifier1_);
  k.AspectModifier = Code(cmbAspectModifier_);
  k.Modifier3 = Code(cmbPointModifier2_);
  k.OfRadix = optRadix_[1]->isChecked();
  bool ok = true;
  switch (kind) {
    case kInSign:
    case kInHouse:
    case kHasShape:
      k.Item1 = Code(cmbItem1_);
      // A shape without a lead or handle planet hides row 2, and the hidden list must not give its
      // old code. For signs and houses the row is read whether or not it is visible.
      k.Item2 = cmbItem2_->isVisible() || kind != kHasShape ? Code(cmbItem2_) : 0;
      break;
    case kAspectBetween:
    case kInPhase:
    case kHasDignity:
      k.Item1 = Code(cmbItem1_);
      k.Item2 = Code(cmbItem2_);
      k.Item3 = Code(cmbItem3_);
      break;
    case kAspectToDegree: {
      k.Item1 = Code(cmbItem1_);
      k.Item2 = Code(cmbItem2_);
      double v = 0;
      bool failed = false;
      ParseAngle(S(txtItem_->text()), v, failed);
      // An angle that cannot be read leaves the Value that `k` came with.
      if (!failed) k.Value = v;
      break;
    }
    case kHasPattern:
    case kChartCondition: k.Item1 = Code(cmbItem1_); break;
    case kPropertyCompare: {
      k.Item1 = Code(cmbItem1_);
      k.Item2 = Code(cmbItem2_);
      // The row serves as the code because the symbols were added in order from 0.
      k.Comparison = cmbItem3_->currentIndex();
      std::string shown;
      ok = ParseConditionValue(ValueFormatOf(kind, k.Item1, k.Item2), txtItem_->text().toStdString(), k, shown);
      break;
    }
    case kChartData: {
      k.Item1 = Code(cmbItem1_);
      if (ChartColumnValueType(k.Item1) == 0) k.TextMatch = cmbItem2_->currentIndex();
      else k.Comparison = cmbItem2_->currentIndex();
      std::string shown;
      ok = ParseConditionValue(ValueFormatOf(kind, k.Item1, 0), txtItem_->text().toStdString(), k, shown);
      break;
    }
    case kIsItem:
      k.Item1 = Code(cmbItem1_);
      k.Item3 = Code(cmbItem3_);
      break;
    case kMidpointModulus:
      k.Item1 = lblMP1_->property("Tag").toInt();
      k.Item3 = lblMP2_->property("Tag").toInt();
      k.Modulus = LimitModulus(ReadBoxAngle(cmbItemMPMod_));
      k.Orb = LimitOrb(ReadBoxAngle(cmbItemMPOrb_));
      break;
    default: break;
  }
  // The preview passes false here, since it runs at each change and must not pull the focus into
  // the value box.
  if (!ok && focus_on_failure) txtItem_->setFocus();
  return ok;
}

void SearchDialog::UpdateConditionPreview() {
  // Called from the middle of layouts and refills too, when the rows do not belong together yet;
  // the two flags turn those calls away.
  if (!layout_done_ || filling_) return;
  // The preview is the criterion Add would build from the editor now, read without the value
  // box's messages: they belong to leaving the box.
  SearchCriterion scratch;
  {
    QuietMessages quiet;
    BuildCondition(scratch, false);
  }
  // The heading stands in front of the description, which is why Search compares the end of this
  // text with the one last added.
  const std::string text = " FIND   " + DescribeCriterion(scratch);
  // The condition's text as bytes: its glyph codes are not UTF-8, and through a QString every one
  // of them would read as the same replacement character (the Moon in Gemini as in Cancer).
  criterion_text_ = text;
  lblCriterion_->setProperty("plain", Q(text));
  lblCriterion_->setText(CriteriaDisplayText(text));
}

void SearchDialog::ShowCondition(int n) {
  const SearchCriteria& criteria = SearchState().Criteria;
  if (n < 1 || n > criteria.Count()) return;
  const SearchCriterion c = criteria.Items[static_cast<std::size_t>(n - 1)];
  // A chart detail other than column 3 has no entry in the electional editor, so the editor stays
  // as it was.
  if (SearchMode() == 1 && c.Kind == kChartData && c.Item1 != 3) {
    ShowMessage("This type of search condition is not relevant in an electional search, and will be disregarded "
                "during the search if left as is.",
                kMbOk | kMbIconInformation, "Halcyra");
    return;
  }
  if ((c.Modifier1 != 0 || c.Modifier3 != 0 || c.AspectModifier != 0) && !chkAdvanced_->isChecked()) {
    // Modifiers would otherwise be in the condition without being seen. setChecked sends no
    // clicked, so the layout is left to ShowAdvancedOptions below.
    chkAdvanced_->setChecked(true);
  }
  for (int i = 0; i < TabStrip1_->count(); ++i) {
    if (TabStrip1_->tabData(i).toInt() == c.Kind) {
      const QSignalBlocker block(TabStrip1_);
      TabStrip1_->setCurrentIndex(i);
    }
  }
  current_kind_ = c.Kind;
  // Remembered choices follow the condition shown, so that the layout preselects its entries.
  Remember(1, c.Kind, c.Item1);
  if (c.Kind != kChartData) Remember(2, c.Kind, c.Item2);
  Remember(3, c.Kind, c.Item3);
  ShowAdvancedOptions(chkAdvanced_->isChecked());
  // The layout just done has set this flag; it is cleared again so that the fields below can be
  // set one by one without a preview of each stage.
  layout_done_ = false;
  if (c.Kind != kMidpointModulus) {
    SelectComboIndex(cmbItem1_, c.Item1);
    // Row 2 of these kinds depends on row 1 and has to be filled before its entry is chosen below.
    if (c.Kind == kChartData || c.Kind == kHasShape) Row1Changed();
    SelectComboIndex(cmbPointModifier1_, c.Modifier1);
  } else {
    lblMP1_->setProperty("Tag", c.Item1);
    lblMP2_->setProperty("Tag", c.Item3);
    ShowPairCaption(lblMP1_);
    ShowPairCaption(lblMP2_);
    // A condition whose modulus is 0 or less is shown with the full circle of 360.
    cmbItemMPMod_->setEditText(Q(PlainAngleText(c.Modulus > 0 ? c.Modulus : 360.0)));
    cmbItemMPOrb_->setEditText(Q(PlainAngleText(c.Orb)));
  }
  if (c.Kind == kChartData) {
    // Both lists were filled in code order from 0, so the stored code is the row.
    cmbItem2_->setCurrentIndex(ChartColumnValueType(c.Item1) == 0 ? c.TextMatch : c.Comparison);
  } else {
    SelectComboIndex(cmbItem2_, c.Item2);
    // Brings the level list and the value format into line with row 2. It can overwrite the value
    // box, so the condition's own value is written after it.
    Row2Changed();
  }
  SelectComboIndex(cmbAspectModifier_, c.AspectModifier);
  if (c.Kind == kPropertyCompare) cmbItem3_->setCurrentIndex(c.Comparison);
  else SelectComboIndex(cmbItem3_, c.Item3);
  SelectComboIndex(cmbPointModifier2_, c.Modifier3);
  if (c.Kind == kAspectToDegree || c.Kind == kPropertyCompare || c.Kind == kChartData) {
    txtItem_->setText(Q(FormatConditionValue(c)));
  }
  optRadix_[c.OfRadix ? 1 : 0]->setChecked(true);
  layout_done_ = true;
  UpdateConditionPreview();
}

// ---- Aspect set, pattern points, patterns ----

void SearchDialog::ChangeAspectSet(const std::string& bare_name) {
  const std::string name = TrimBlanks(bare_name);
  if (name.empty()) return;
  if (!IsPlainFileName(name)) {
    ShowMessage("\"" + name + "\" is not a plain file name; the aspect set stays as it was.", kMbOk | kMbIconExclamation,
                "Halcyra");
    return;
  }
  // Read into a set of its own, so a file that fails or is empty leaves the set in use untouched.
  AspectSet next;
  bool failed = false;
  ReadAspectSetFile(AspectSetFilePath(name), true, false, next, failed);
  if (failed || next.Count() == 0) return;
  SearchCriteria& criteria = SearchState().Criteria;
  // A copy, because the set in SearchState is replaced further down and its old count is still
  // needed to recode the conditions.
  const AspectSet current = SearchAspects();
  if (AspectSetConflict(criteria, current, next)) {
    const std::string message =
        "Your current search conditions contain aspects which cannot be matched in the newly selected aspect set."
        "\r\n\r\nIf you proceed to change to this new aspect set, you will need to replace any search conditions "
        "involving these aspects.\r\n\r\nSelect OK to proceed with this change.\r\nSelect CANCEL to keep the "
        "existing aspect set.";
    // Asked before anything is changed, so Cancel needs no undoing.
    if (ShowMessage(message, kMbOkCancel | kMbIconExclamation, "Change Aspect Set?") == kIdCancel) return;
  }
  criteria.AspectSetName = name;
  txtAspectSet_->setText(Q(name));
  SearchState().SearchAspectSet = next;
  SearchState().SearchAspectSetLoaded = true;
  // Conditions hold aspects as places in the set, so their codes are adjusted from the old count
  // to the new. The result lists the changed rows, which are compared below with the current row
  // and so count from 0.
  const std::vector<int> changed = RecodeAspectConditions(criteria, current.Count(), next.Count());
  if (current_kind_ == kAspectBetween || current_kind_ == kAspectToDegree) LayoutConditionEditor(current_kind_);
  const int row = lstConditions_->currentRow();
  // If the current condition was recoded, the editor is loaded from it again; it would otherwise
  // go on showing the old code.
  if (row >= 0 && std::find(changed.begin(), changed.end(), row) != changed.end()) ListClicked();
}

void SearchDialog::ChooseAspectSet() {
  SetupFileList(kFileKindAspectsNoLoad, SearchState().Criteria.AspectSetName, 0, "");
  FileListWindow* window = CurrentFileWindow();
  if (!window || window->SelectedIndex() < 0) return;
  const auto names = window->FileNames();
  const std::size_t i = static_cast<std::size_t>(window->SelectedIndex());
  if (i < names.size()) ChangeAspectSet(StripExtension(names[i]));
}

void SearchDialog::ChoosePatternPoints() {
  // The chooser of the pattern points (sub-kind 9): choosing there sets the program's pattern-point
  // selection, never the displayed points.
  constexpr int kPatternPointsSubKind = 9;
  SetupFileList(kFileKindPoints, SearchState().Criteria.PatternPointsName, kPatternPointsSubKind, ".pts");
  FileListWindow* window = CurrentFileWindow();
  if (!window || window->SelectedIndex() < 0) return;
  const auto names = window->FileNames();
  const std::size_t i = static_cast<std::size_t>(window->SelectedIndex());
  if (i >= names.size()) return;
  const std::string name = StripExtension(names[i]);
  if (!IsPlainFileName(name)) return;
  // The choice goes to the criteria, the running settings, the stored settings and the loaded
  // selection, so that this search, the rest of the program and the next start agree.
  SearchState().Criteria.PatternPointsName = name;
  MainSettings().PatternPointsFileName = name;
  WriteIniString("Halcyra", "PatternPointsFileName", name);
  LoadPatternPointSelection(name);
  txtPatternPoints_->setText(Q(name));
}

void SearchDialog::ViewPatterns() { ShowPatternsDialog(this, PatternIndexById(Code(cmbItem1_))); }

// ---- Files, search, quit ----

bool SearchDialog::AddFromFile(const std::string& path) {
  // The criteria of a file join the list, the last of them shown as the one last added (so that
  // Search warns of an editor changed since).
  SearchCriteria from;
  // Loaded apart from the list, so a file that cannot be read changes nothing and Restore learns
  // of it from the result.
  if (!LoadSearchCriteria(from, path)) return false;
  SearchCriteria& criteria = SearchState().Criteria;
  if (!MergeCriteria(criteria, from)) {
    ShowMessage("The aspect set named in " + path + " is not a plain file name; the current aspect set stays.",
                kMbOk | kMbIconExclamation, "Halcyra");
  }
  txtAspectSet_->setText(Q(criteria.AspectSetName));
  PrepareSearch(criteria, criteria.AspectSetName);
  RefillList();
  if (criteria.Count() > 0) {
    // The last condition's text stands in for one just added. It comes without the preview's
    // heading, which the comparison in Search allows for.
    last_added_text_ = CriterionListLine(criteria, criteria.Count(), false);
    lstConditions_->setCurrentRow(criteria.Count() - 1);
  }
  UpdateDialogButtons();
  return true;
}

bool SearchDialog::SaveToFile(const std::string& path) {
  const bool ok = SaveSearchCriteria(SearchState().Criteria, path);
  if (!ok) ShowMessage("The search criteria could not be saved to " + path + ".", kMbOk | kMbIconExclamation, "Halcyra");
  return ok;
}

void SearchDialog::Search() {
  SearchStateRecord& state = SearchState();
  if (state.SearchRunning) {
    // One search at a time: a second press shows the running electional search's results.
    if (SearchMode() == 1 && ElectionalResultsLoaded()) BringToFront(&ElectionalResults());
    return;
  }
  SearchCriteria& criteria = state.Criteria;
  // An empty list is searched with the condition in the editor. Add also sets last_added_text_, so
  // the question below does not come up.
  if (criteria.Count() == 0) Add();
  const std::string& shown = criterion_text_;
  // Asks when the preview no longer ends with the text last added. For a preview " FIND   X" both
  // "X" and the whole text count as unchanged. The length is tested first, because a longer last
  // text would make the subtraction wrap.
  if (!last_added_text_.empty() && (shown.size() < last_added_text_.size() ||
                                    shown.compare(shown.size() - last_added_text_.size(), std::string::npos,
                                                  last_added_text_) != 0)) {
    if (ShowMessage("Your current search condition has not been added to the list of search conditions.\r\n\r\n"
                    "Proceed anyway?",
                    kMbOkCancel | kMbIconQuestion, "Halcyra") == kIdCancel) {
      return;
    }
  }
  criteria.RadixChartId = cmbBaseChart_->currentIndex() >= 0 ? cmbBaseChart_->currentData().toInt() : 0;
  if (SearchMode() == 1) {
    ElectionalRequest& request = TheElectionalRequest();
    request.Criteria = criteria;
    // Reads one end of the period. On a failure the focus goes to the field that could not be read
    // and `out` keeps its old date and time. The start is read before the end, and an unreadable
    // start stops there, so the end is not complained about as well.
    auto read = [](QLineEdit* date, QLineEdit* time, DateTimeRecord& out) {
      std::int16_t d = 1, m = 1, y = 2000, calendar = 0, hh = 0, mm = 0, ss = 0;
      bool failed = false;
      ParseDate(S(date->text()), d, m, y, failed, calendar, true, 0, 0);
      if (failed) {
        date->setFocus();
        return false;
      }
      ParseTime(S(time->text()), hh, mm, ss, failed, true);
      if (failed) {
        time->setFocus();
        return false;
      }
      SetDate(y, m, d, out);
      SetTime(hh, mm, ss, out);
      return true;
    };
    // A period that cannot be read is not searched: the parsers have said why.
    if (!read(StartDate_, StartTime_, request.Start) || !read(EndDate_, EndTime_, request.End)) return;
    request.Step = 30.0f;
    SearchTimePeriods(request);
    return;
  }
  if (SearchMode() != 0) return;
  std::vector<std::string> files;
  if (file_option_ == 0) {
    if (ChartDatabase().IsZarvexFile) {
      ShowMessage("The current chart file is in a format the chart search cannot read. Choose other chart files to "
                  "search.",
                  kMbOk | kMbIconExclamation, "Halcyra");
      return;
    }
    const ChartSaveState& saving = ChartSaving();
    files.push_back(FolderPath(kFolderCharts) + TrimBlanks(saving.ChartFileName) + saving.ChartFileExt);
  } else if (file_option_ == 1) {
    ListChartFiles(FolderPath(kFolderCharts), files);
  } else {
    for (int i = 0; i < lstFiles_->count(); ++i) files.push_back(lstFiles_->item(i)->text().toStdString());
  }
  if (files.empty()) {
    ShowMessage("There are no chart files to search.", kMbOk | kMbIconExclamation, "Halcyra");
    return;
  }
  // While this is set, Quit and closing ask the running search to stop, and Escape does nothing,
  // because the window must not go away under the call below.
  searching_ = true;
  SearchChartFiles(files, kWindowName);
  searching_ = false;
  // A stop asked for belongs to the search that has ended; left standing it would meet the next
  // one.
  state.SearchStopRequested = false;
}

void SearchDialog::Quit() {
  if (searching_) {
    SearchState().SearchStopRequested = true;
    return;
  }
  // Makes the next showing read the criteria from the file again, which SaveState writes below.
  // The window is hidden, not destroyed, so its fields live on.
  restored_ = false;
  hide();
  SaveState();
}

void SearchDialog::closeEvent(QCloseEvent* event) {
  if (searching_) {
    SearchState().SearchStopRequested = true;
    event->ignore();
    return;
  }
  // A spontaneous event comes from the window system, such as from the title bar's button, and is
  // treated like Quit. A close() from the program goes on to the steps below, which also keep the
  // placement and the fields.
  if (event->spontaneous()) {
    event->ignore();
    Quit();
    return;
  }
  AspectManager().ResetAspectFile(true);
  SaveWindowPlacement(this, kWindowName);
  WriteWindowSettings();
  SaveState();
  restored_ = false;
  event->accept();
}

void SearchDialog::keyPressEvent(QKeyEvent* event) {
  // Escape keeps the same things as a close from the program, but then destroys the window.
  // deleteLater is used because this handler still runs inside the object; TheSearchDialog makes a
  // new one when it is next called.
  if (event->key() == Qt::Key_Escape) {
    if (!searching_) {
      AspectManager().ResetAspectFile(true);
      SaveWindowPlacement(this, kWindowName);
      WriteWindowSettings();
      SaveState();
      restored_ = false;
      hide();
      deleteLater();
    }
    return;
  }
  QWidget::keyPressEvent(event);
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstConditions_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // The key is handled in full here; true keeps the list from seeing it as well.
    DeleteCurrent();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

SearchDialog& TheSearchDialog(QWidget* parent) {
  if (!Instance()) {
    Instance() = new SearchDialog(parent);
    ReleaseWithRun(DestroySearchDialog);
    // Covers deletion by Escape or by the parent, so the pointer does not outlive the window.
    QObject::connect(Instance(), &QObject::destroyed, [] { Instance() = nullptr; });
  }
  return *Instance();
}

bool SearchDialogLoaded() { return Instance() != nullptr; }

void DestroySearchDialog() {
  // Deleting null is allowed, so this can be called without a dialog.
  delete Instance();
  Instance() = nullptr;
}

void OpenSearchDialog(QWidget* parent, int mode) { TheSearchDialog(parent).ShowInMode(mode); }

void InstallSearchDialog() {
  SetSearchDialogCommand([](QWidget* parent, int mode) { OpenSearchDialog(parent, mode); });
  // From the chart database window the dialog opens as a chart search, whatever mode it had
  // before.
  ChartDatabaseWindowHooks().chart_search = [](QWidget* parent) { OpenSearchDialog(parent, 0); };
  InstallElectionalResultsWindow();
  ElectionalRefineHooks refine;
  refine.refine = [](const std::string& start_date, const std::string& start_time, const std::string& end_date,
                     const std::string& end_time) {
    SearchDialog& dialog = TheSearchDialog(MainMenu());
    // Set after the window has been made, since its constructor fills the fields from the
    // settings; Restore leaves the period alone, so the refined one is shown.
    dialog.SetPeriod(start_date, start_time, end_date, end_time);
    dialog.ShowInMode(1);
  };
  SetElectionalRefineHooks(std::move(refine));
}

}  // namespace hy
