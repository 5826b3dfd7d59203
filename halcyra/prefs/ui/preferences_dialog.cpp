/*
 * Builds a tabbed settings window whose pages start empty, fills them from the MainSettings record
 * and copies them back. LoadFromSettings does the filling on the first showing, and later showings
 * go through Activate, which keeps the controls as they were. Edits wait in the controls and in a
 * few draft members until OkClicked stores them and calls ApplySettings. The atlas choice, the
 * place lists, the ephemeris folder and the e-mail options act at once, so Cancel does not undo
 * them. ShowPreferences is the way in: it fills or reactivates the one shared window, places it
 * over its parent and runs it modally.
 */
#include "halcyra/prefs/ui/preferences_dialog.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/rays_table.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/calc/chart_record.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/calc/calc_settings.h"
#include "halcyra/calc/swiss_eph.h"
#include "halcyra/calc/zodiac.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/user_files_setup.h"
#include "halcyra/chartfiles/chart_database.h"
#include "halcyra/chartfiles/chart_email.h"
#include "halcyra/chartfiles/ui/email_options_dialog.h"
#include "halcyra/entry/atlas_binding.h"
#include "halcyra/entry/country_ini.h"
#include "halcyra/entry/place_lookup.h"
#include "halcyra/entry/ui/atlas_lookup_dialog.h"
#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/entry/ui/place_database_dialog.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/pages/page_browser_hook.h"
#include "halcyra/prefs/prefs_values.h"
#include "halcyra/prefs/ui/user_input.h"
#include "halcyra/tasks/task_list.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/primary/primary_directions.h"
#include "halcyra/wheel/ui/control_font.h"
#include "platform/profile.h"
#include "platform/ui/typed_number_box.h"

namespace hy {

namespace {

// Settings and tables hold std::string while the widgets hold QString. Both helpers go through
// UTF-8, so text outside ASCII survives the trip to a control and back.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Returned by reference so that the tab signal and Activate can write it. It holds a position
// constant as CurrentTab gives it, not an index in the tab strip, and it lives for the run only:
// nothing stores it in the settings.
int& LastTab() {
  static int tab = 0;
  return tab;
}

// Child widgets inherit the font of their group box, so the bold title would turn the whole
// content bold. That is why the controls put into such a frame go through Plain first.
QGroupBox* Frame(const char* title) {
  auto* box = new QGroupBox(QString::fromUtf8(title));
  QFont bold = box->font();
  bold.setBold(true);
  box->setFont(bold);
  return box;
}

// The controls inside a bold frame keep the normal weight.
template <typename W>
W* Plain(W* widget) {
  // Setting the weight explicitly marks it as the widget's own, so the bold of the frame it is
  // placed in later does not override it. The other font attributes still follow the parent.
  QFont f = widget->font();
  f.setBold(false);
  widget->setFont(f);
  return widget;
}

// A frame of option buttons, one under the other, with their ids.
QButtonGroup* Options(QWidget* owner, QGroupBox* frame, std::initializer_list<std::pair<int, const char*>> items) {
  // The group only ties ids and exclusivity together and belongs to the dialog; the buttons
  // themselves become children of the frame through its layout. The ids are what SetOption and
  // checkedId work with, so they need not match the order on screen.
  auto* group = new QButtonGroup(owner);
  auto* layout = new QVBoxLayout(frame);
  for (const auto& [id, caption] : items) {
    auto* button = Plain(new QRadioButton(QString::fromUtf8(caption)));
    group->addButton(button, id);
    layout->addWidget(button);
  }
  layout->addStretch(1);
  return group;
}

// Sets the option with this id; a value no option has sets none.
void SetOption(QButtonGroup* group, int id) {
  // A stored value that matches no button is a legal state. For a composite house of 5 with the
  // ids 0, 1 and 10 nothing ends up checked, checkedId gives -1, and OkClicked then leaves the
  // stored 5 alone.
  if (QAbstractButton* b = group->button(id)) {
    b->setChecked(true);
    return;
  }
  // An exclusive group refuses to uncheck its checked button, so exclusivity has to be lifted
  // while the buttons are cleared and restored afterwards for the user's clicks.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

// An enabled flag is kept as -1, the numeric form Visual Basic gives True, so whatever reads these
// keys has to accept -1 and not just 1.
QString FlagText(bool on) { return on ? "-1" : "0"; }

// Writes straight to the settings file, independent of the MainSettings record. OkClicked
// therefore sets the record's field as well wherever it calls this.
void WriteFlag(const char* key, bool on) { WriteIniString(kSecProduct, key, S(FlagText(on))); }

// Both parts are trimmed, so padded fields still give a line such as "Paris, France". The same
// form serves the favourites list, the default place label and the atlas search box.
std::string PlaceLine(const PlaceRecord& p) { return TrimBlanks(p.Place) + ", " + TrimBlanks(p.Country); }

// Holds the optional replacement for QDialog::exec. It is empty until SetPreferencesModalRunner
// fills it, and ShowPreferences tests for that.
PreferencesModalRunner& ModalRunner() {
  static PreferencesModalRunner runner;
  return runner;
}

}  // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPrefs");
  setWindowTitle("Preferences");
  auto* layout = new QVBoxLayout(this);
  tabs = new QTabWidget;
  tabs->setObjectName("tbsOptions");
  // On a small screen the strip scrolls and each page scrolls, so that OK, Cancel and every tab stay
  // in reach.
  tabs->setUsesScrollButtons(true);
  layout->addWidget(tabs, 1);
  // The order of these calls is the order on screen, while the constants are the positions callers
  // ask for. AddTab records the pairing, so tabs can be rearranged here without changing any
  // caller.
  AddTab(BuildCalculations(), kCalculations, "Calculations", "Chart calculation options");
  AddTab(BuildProgsDirns(), kProgsDirns, "Progs/Dirns", "Progressions and directions options");
  AddTab(BuildZodiac(), kZodiac, "Zodiac", "Zodiac options");
  AddTab(BuildHouses(), kHouses, "Houses", "House system options");
  AddTab(BuildPoints(), kPoints, "Points", "Order of displayed points");
  AddTab(BuildViewMenu(), kViewMenu, "View Menu", "View menu options");
  AddTab(BuildMisc(), kMisc, "Misc", "Miscellaneous options");
  AddTab(BuildCompliments(), kCompliments, "Compliments", "Compliments text");
  AddTab(BuildDates(), kDates, "Dates", "Date options");
  AddTab(BuildInterps(), kInterps, "Interps", "Interpretation report options");
  AddTab(BuildPlaces(), kPlaces, "Places", "Favourite places");
  AddTab(BuildCharts(), kCharts, "Charts", "Chart file options");
  AddTab(BuildAutoRun(), kAutoRun, "AutoRun", "Vavuravezu'v Arivavade startup tasks");
  AddTab(BuildEphemerides(), kEphemerides, "Ephemerides", "Ephemeris file locations");
  AddTab(BuildStations(), kStations, "Stations", "Planetary station calculations");
  AddTab(BuildEclipses(), kEclipses, "Eclipses", "Eclipse options");
  AddTab(BuildGlyphs(), kGlyphs, "Glyphs", "User selection of glyphs");
  // Connected only after the pages are in: adding the first tab makes it current and emits this
  // signal, which would overwrite the remembered tab.
  connect(tabs, &QTabWidget::currentChanged, this, [this] { LastTab() = CurrentTab(); });

  auto* buttons = new QHBoxLayout;
  cancel = new QPushButton("&Cancel");
  cancel->setObjectName("cmdCancel");
  ok = new QPushButton("&OK");
  ok->setObjectName("cmdOk");
  ok->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &PreferencesDialog::OkClicked);
  connect(cancel, &QPushButton::clicked, this, &PreferencesDialog::CancelClicked);
}

// Wraps the page in its own scroll area and appends its position to tab_positions_, so entry i of
// that vector describes tab i. A tab added in any other way, or removed, would shift that pairing
// and mislead CurrentTab and SelectTab.
void PreferencesDialog::AddTab(QWidget* page, int position, const char* caption, const char* tip) {
  auto* scroller = new QScrollArea;
  // The scroll area is named after its page when the page has a name, and otherwise after its
  // position: an unnamed page at position 3 gets "scroll3".
  scroller->setObjectName(page->objectName().isEmpty() ? QString("scroll%1").arg(position)
                                                       : page->objectName() + "Scroll");
  scroller->setWidget(page);
  // The page stretches to fill a larger area; scroll bars appear once the area is smaller than the
  // page can shrink to.
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  const int index = tabs->addTab(scroller, caption);
  tabs->setTabToolTip(index, tip);
  tab_positions_.push_back(position);
}

// Translates the strip index into the position constant. With no current tab the index is -1 and
// the answer falls back to 0.
int PreferencesDialog::CurrentTab() const {
  const int index = tabs->currentIndex();
  return index >= 0 && index < static_cast<int>(tab_positions_.size()) ? tab_positions_[index] : 0;
}

// The reverse of CurrentTab: it searches for the tab that carries this position. A position that
// no tab has leaves the current tab as it is.
void PreferencesDialog::SelectTab(int tab) {
  for (std::size_t i = 0; i < tab_positions_.size(); ++i) {
    if (tab_positions_[i] == tab) {
      tabs->setCurrentIndex(static_cast<int>(i));
      return;
    }
  }
}

// Finds a size at which no page needs to scroll, if the screen allows it. Width and height are
// maximised separately: pages of 400 by 300 and 300 by 500 ask for 400 by 500.
QSize PreferencesDialog::FittingSize() const {
  QSize page(0, 0);
  for (int i = 0; i < tabs->count(); ++i) {
    // The hint comes from the page inside the scroll area, because a scroll area caps its own hint
    // and would make large pages look smaller than they are.
    if (auto* scroller = qobject_cast<QScrollArea*>(tabs->widget(i)); scroller && scroller->widget())
      page = page.expandedTo(scroller->widget()->sizeHint());
  }
  // What the margins, the tab strip and the button row take up: the whole dialog's hint less the
  // part that belongs to the current page's scroll area.
  const QSize chrome = sizeHint() - tabs->currentWidget()->sizeHint();
  QSize want = page + chrome + QSize(8, 8);
  // The size set here leaves out the window frame, so some room is held back: a free area of 1024
  // by 768 limits the dialog to 1008 by 720.
  if (const QScreen* s = screen()) want = want.boundedTo(s->availableGeometry().size() - QSize(16, 48));
  return want;
}

// The remainder wraps from the last tab to the first: with 17 tabs, index 16 leads to 17 % 17 = 0.
// The constructor adds the tabs, so the count is not zero here.
void PreferencesDialog::NextTab() { tabs->setCurrentIndex((tabs->currentIndex() + 1) % tabs->count()); }

bool PreferencesDialog::event(QEvent* e) {
  // Caught before the focus chain takes Tab: Ctrl+Tab turns the page, wherever the focus is.
  if (e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    // Qt reports Shift+Tab as Key_Backtab, so Ctrl+Shift+Tab does not match and takes its ordinary
    // course.
    if (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ControlModifier)) {
      NextTab();
      // Stopping here keeps the base class from handing the same key to keyPressEvent, which would
      // turn a second page.
      return true;
    }
  }
  return QDialog::event(e);
}

// Covers a key that reaches this handler without passing through event; a key that event has
// handled does not get this far.
void PreferencesDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ControlModifier)) {
    NextTab();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Esc and the title bar's close button arrive here, so they take the same path as the Cancel
// button. CancelClicked must call QDialog::reject by its qualified name, since a plain reject()
// would come back here without end.
void PreferencesDialog::reject() { CancelClicked(); }

void PreferencesDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The chosen entries of the long lists in view (a list scrolls only once it has its size).
  for (QListWidget* list : {lstHouses, lstHouses2, lstZodiac}) {
    if (list->currentItem()) list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
  }
}

// --- Calculations ------------------------------------------------------------------------------

QWidget* PreferencesDialog::BuildCalculations() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* voc = Frame("Void of Course");
  // These ids are the stored VoidOfCourseType itself, so renumbering them would change the meaning
  // of existing settings.
  optVoC = Options(this, voc, {{0, "M&odern"}, {1, "Trad&itional"}, {2, "&Lilly"}});
  auto* black = Frame("Black Moon");
  // Id 0 is the true apogee here, as it is the true node in the Lunar Node frame, so the matching
  // booleans are set when the id is 0. In the ray, polar and fortune frames the boolean stands for
  // id 1 instead.
  optBlackMoon = Options(this, black, {{0, "T&rue Apogee"}, {1, "Mea&n Apogee"}});
  auto* rays = Frame("Ray Weightings");
  optRayWeight = Options(this, rays, {{0, "E&qual"}, {1, "D.B&aker"}});
  auto* polar = Frame("MC in Polar Regions");
  optMCPolar = Options(this, polar, {{0, "Always towards &equator"}, {1, "Always above &horizon"}});
  auto* node = Frame("Lunar Node");
  optNode = Options(this, node, {{0, "&True Node"}, {1, "&Mean Node"}});
  auto* pof = Frame("Part of Fortune Type");
  optPOF = Options(this, pof, {{0, "&Different Day/Night"}, {1, "&Fixed Formula"}});
  auto* vulcan = Frame("Vulcan Calc");
  optVulcan = Options(this, vulcan, {{0, "L.H.&Weston"}, {1, "D.&Baker"}});
  auto* corrections = Frame("Optional Correction Factors");
  auto* cl = new QVBoxLayout(corrections);
  chkGeoLat = Plain(new QCheckBox("Apply &Geocentric Correction to Latitude"));
  chkParallax = Plain(new QCheckBox("Apply &Parallax Correction to Moon"));
  cl->addWidget(chkGeoLat);
  cl->addWidget(chkParallax);
  grid->addWidget(node, 0, 0);
  grid->addWidget(black, 0, 1);
  grid->addWidget(voc, 0, 2);
  grid->addWidget(pof, 1, 0);
  grid->addWidget(vulcan, 1, 1);
  grid->addWidget(rays, 1, 2);
  grid->addWidget(polar, 2, 0, 1, 2);
  grid->addWidget(corrections, 3, 0, 1, 3);
  grid->setRowStretch(4, 1);
  return page;
}

// --- Progs/Dirns -------------------------------------------------------------------------------

QWidget* PreferencesDialog::BuildProgsDirns() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* day = Frame("Progression Day Type");
  optProgDayType = Options(this, day, {{0, "&Standard (Q2)"}, {1, "&Bija (Q1)"}});
  // The box is passed as a reference to the pointer, so the lambda can assign the dialog's member
  // directly while it returns the frame for the grid.
  auto combo_frame = [](const char* title, QComboBox*& box, bool editable) {
    QGroupBox* frame = Frame(title);
    auto* l = new QVBoxLayout(frame);
    box = Plain(new QComboBox);
    box->setEditable(editable);
    // Qt must not add typed text to the list by itself. New entries come only from the value
    // histories, through the commit methods and FillHistory.
    box->setInsertPolicy(QComboBox::NoInsert);
    l->addWidget(box);
    return frame;
  };
  auto* angles = combo_frame("Chart Angle Progression", cmbAngProgs, false);
  auto* prog_rate = combo_frame("Rate for User Progs", cmbUserProgRate, true);
  auto* dir_rate = combo_frame("Rate for User Directions", cmbUserDirRate, true);
  auto* primary = Frame("Rate for Primary Directions");
  auto* pl = new QVBoxLayout(primary);
  cmbPrimaryRate = Plain(new QComboBox);
  cmbPrimaryConverse = Plain(new QComboBox);
  pl->addWidget(cmbPrimaryRate);
  pl->addWidget(cmbPrimaryConverse);
  auto* relocate = Frame("Prog/Dirn Relocation");
  auto* rl = new QVBoxLayout(relocate);
  chkRelocate = Plain(new QCheckBox("When relocating chart, use new latitude only (leave longitude unchanged)."));
  rl->addWidget(chkRelocate);
  grid->addWidget(day, 0, 0);
  grid->addWidget(angles, 0, 1);
  grid->addWidget(prog_rate, 1, 0);
  grid->addWidget(dir_rate, 1, 1);
  grid->addWidget(primary, 2, 0, 1, 2);
  grid->addWidget(relocate, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  // Leaving the box, picking from its list and Enter all commit the value.
  auto commit_on = [this](QComboBox* box, void (PreferencesDialog::*commit)()) {
    // Enter can reach the commit through both signals. The commit reads the box afresh, so it has
    // to stay harmless when run twice on the same value.
    connect(box, qOverload<int>(&QComboBox::activated), this, [this, commit] { (this->*commit)(); });
    // lineEdit() is null for a box that is not editable, so this may be used only on boxes created
    // with editable set.
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, commit] { (this->*commit)(); });
  };
  commit_on(cmbUserProgRate, &PreferencesDialog::CommitProgRate);
  commit_on(cmbUserDirRate, &PreferencesDialog::CommitDirRate);
  return page;
}

// Rebuilds a drop-down from its value history. The number in which is cast to ValueHistory and
// chooses the text form, so it must agree with the history passed in: callers pair 0 with the
// progression rates, 1 with the direction rates and 2 with the zodiac values.
void PreferencesDialog::FillHistory(QComboBox* box, const std::vector<double>& values, int which) {
  // The signals are held back during the rebuild, so that clearing and refilling is not taken for
  // a choice by the user.
  const QSignalBlocker block(box);
  box->clear();
  for (double v : values) {
    // An entry of -999 is left out of the list, so a history made up only of such entries gives an
    // empty box. LoadFromSettings tests the count for the two rate boxes and then shows the
    // current setting instead.
    if (v == -999.0) continue;
    box->addItem(Q(HistoryValueText(static_cast<ValueHistory>(which), v)));
  }
  // Selecting the first entry also puts its text into the edit line. That is why the commit
  // methods set the edit text again after calling this.
  if (box->count() > 0) box->setCurrentIndex(0);
}

// Turns the typed rate into its standard text and records it in the history. Only the dialog's own
// lists change here; OkClicked reads the box again and writes the history out.
void PreferencesDialog::CommitProgRate() {
  const std::string text = TrimBlanks(S(cmbUserProgRate->currentText()));
  // Text that is not a number becomes 0, and the box is then rewritten from that value, so the
  // user sees what was understood.
  draft_rate_ = ParseProfileNumber(text).value_or(0.0);
  const std::string shown = HistoryValueText(ValueHistory::kProgRate, draft_rate_);
  if (AddRecentValue(draft_rate_, prog_history_)) FillHistory(cmbUserProgRate, prog_history_, 0);
  // Has to come last: a refill of the list has just replaced the edit line with the first entry.
  cmbUserProgRate->setEditText(Q(shown));
}

// Works like CommitProgRate, but reads the text as an angle and does not fall back to 0: a text
// that cannot be parsed leaves the draft value as it was.
void PreferencesDialog::CommitDirRate() {
  double value = 0.0;
  bool failed = false;
  ParseAngle(TrimBlanks(S(cmbUserDirRate->currentText())), value, failed);
  if (!failed) draft_rate_ = value;
  // The small addition goes only into the shown text. The draft and the history keep the value as
  // parsed.
  const std::string shown = FormatPosition(draft_rate_ + 0.00007, 0, 1, true, false, false, false, false, false);
  if (AddRecentValue(draft_rate_, dir_history_)) FillHistory(cmbUserDirRate, dir_history_, 1);
  cmbUserDirRate->setEditText(Q(shown));
}

// --- Zodiac ------------------------------------------------------------------------------------

QWidget* PreferencesDialog::BuildZodiac() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* type = Frame("Default Zodiac");
  // These ids are not the stored codes. LoadFromSettings and OkClicked translate them: tropical is
  // stored as 1, draconic as 9, and sidereal as the code of the ayanamsa chosen in the list.
  optZodType = Options(this, type, {{0, "Tropical"}, {1, "Sidereal (Vedic)"}, {2, "Draconic"}});
  auto* ayanamsa = Frame("Ayanamsa for Sidereal Charts");
  auto* al = new QVBoxLayout(ayanamsa);
  lstZodiac = Plain(new QListWidget);
  al->addWidget(lstZodiac, 1);
  al->addWidget(Plain(new QLabel("SVP on 1st  January 1900 :-")));
  cmbUserZodiac = Plain(new QComboBox);
  cmbUserZodiac->setEditable(true);
  cmbUserZodiac->setInsertPolicy(QComboBox::NoInsert);
  al->addWidget(cmbUserZodiac);
  auto* application = Frame("Zodiac Application");
  optZodiac = Options(this, application, {{0, "Use default zodiac only when casting new charts"},
                                          {1, "Use default zodiac for both new and opened charts"}});
  auto* related = Frame("Zodiac Related Options");
  auto* rl = new QVBoxLayout(related);
  chkVedicWarn = Plain(new QCheckBox("Warn when using vedic methods on tropical chart"));
  rl->addWidget(chkVedicWarn);
  grid->addWidget(type, 0, 0);
  grid->addWidget(ayanamsa, 0, 1, 3, 1);
  grid->addWidget(application, 1, 0);
  grid->addWidget(related, 2, 0);
  grid->setColumnStretch(1, 1);
  // The row signal also covers moves with the keyboard. It fires for changes made by code as well,
  // so LoadFromSettings blocks it while it fills the list.
  connect(lstZodiac, &QListWidget::currentRowChanged, this, [this] { ZodiacListClicked(); });
  connect(optZodType, &QButtonGroup::idClicked, this, [this](int id) { ZodiacTypeClicked(id); });
  connect(cmbUserZodiac, qOverload<int>(&QComboBox::activated), this, [this] { CommitUserZodiac(); });
  connect(cmbUserZodiac->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // While disabled, the box shows the value of a listed ayanamsa. Without this test that value
    // could be committed as if the user had typed it as their own.
    if (cmbUserZodiac->isEnabled()) CommitUserZodiac();
  });
  return page;
}

// Brings the value box in line with the chosen list entry. Code 10 is the user's own value and
// shows the editable draft; another code shows its value at the epoch and locks the box.
void PreferencesDialog::ZodiacListClicked() {
  QListWidgetItem* item = lstZodiac->currentItem();
  if (!item) return;
  // The code is carried in the item, because the row does not give it: some codes are left out of
  // the list and code 10 stands at its end.
  const int code = item->data(Qt::UserRole).toInt();
  cmbUserZodiac->setEnabled(code == 10);
  // The tiny addition affects the displayed text only; draft_user_svp_ stays exactly as committed.
  const double value = code == 10 ? draft_user_svp_ + 0.00001 : AyanamsaAtEpoch(code);
  cmbUserZodiac->setEditText(Q(FormatZodiacPosSecs(value)));
}

void PreferencesDialog::ZodiacTypeClicked(int index) {
  cmbUserZodiac->setEnabled(index == 1);
  ZodiacListClicked();
}

// Reads the user's own value and updates the four places that show or keep it: the list entry's
// caption, the history, the edit line and the draft. Text that cannot be parsed counts as 0.
void PreferencesDialog::CommitUserZodiac() {
  double value = 0.0;
  bool failed = false;
  ParseAngle(TrimBlanks(S(cmbUserZodiac->currentText())), value, failed);
  if (failed) value = 0.0;
  const std::string shown = FormatZodiacPosSecs(value + 0.00001);
  // user_zodiac_item_ is the row of the code 10 entry, recorded when the list was filled. Before
  // that the row may not exist, item() gives null and the caption is skipped.
  if (QListWidgetItem* user = lstZodiac->item(user_zodiac_item_)) user->setText(Q("SVP " + shown));
  if (AddRecentValue(value, zodiac_history_)) FillHistory(cmbUserZodiac, zodiac_history_, 2);
  cmbUserZodiac->setEditText(Q(shown));
  // ZodiacListClicked shows this draft again when the user moves to another ayanamsa and back, so
  // a committed value is not lost on the way.
  draft_user_svp_ = value;
}

// --- Houses ------------------------------------------------------------------------------------

QWidget* PreferencesDialog::BuildHouses() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto list_frame = [](const char* title, QListWidget*& list) {
    QGroupBox* frame = Frame(title);
    auto* l = new QVBoxLayout(frame);
    list = Plain(new QListWidget);
    // Row and code are tied by position: code 1 is row 0 and code 32 is row 31. Loading subtracts
    // 1 and saving adds 1, so these lists must not be sorted or have entries left out.
    for (int code = 1; code <= 32; ++code) list->addItem(Q(std::string(HouseSystemName(code))));
    l->addWidget(list);
    return frame;
  };
  auto* tropical = list_frame("Default Houses (Tropical)", lstHouses);
  auto* sidereal = list_frame("Default Houses (Sidereal)", lstHouses2);
  auto* application = Frame("House System Application");
  optHouses = Options(this, application, {{0, "Use this house system only when casting new charts"},
                                          {1, "Use this house system for both new and opened charts"}});
  auto* composite = Frame("Composite Chart Houses");
  // The ids are the stored BaseMPHouse values, hence the jump from 1 to 10.
  OptBaseMPHouse = Options(this, composite, {{0, "Auto Anchor"}, {1, "Anchor on 1st House"}, {10, "Anchor on 10th House"}});
  auto* display = Frame("Asc/MC Display Option");
  auto* dl = new QVBoxLayout(display);
  chkShowAsc = Plain(new QCheckBox("Show Asc even when 1st house cusp"));
  chkShowMC = Plain(new QCheckBox("Show MC even when 10th house cusp"));
  dl->addWidget(chkShowAsc);
  dl->addWidget(chkShowMC);
  grid->addWidget(tropical, 0, 0);
  grid->addWidget(sidereal, 0, 1);
  grid->addWidget(application, 1, 0, 1, 2);
  grid->addWidget(composite, 2, 0);
  grid->addWidget(display, 2, 1);
  return page;
}

// --- Points ------------------------------------------------------------------------------------

QWidget* PreferencesDialog::BuildPoints() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* label = new QLabel(
      "Arrange the chart points in this list to determine the ordering of points in reports, grids and other page "
      "objects.");
  label->setWordWrap(true);
  grid->addWidget(label, 0, 0, 1, 2);
  lstPoints = new QListWidget;
  lstPoints->setObjectName("lstPoints");
  ApplyControlFont(lstPoints);
  grid->addWidget(lstPoints, 1, 0, 4, 1);
  btnPointsUp = new QPushButton("Move Point Up");
  btnPointsDown = new QPushButton("Move Point Down");
  btnPointsReset = new QPushButton("Reset to Default");
  grid->addWidget(btnPointsUp, 1, 1);
  grid->addWidget(btnPointsDown, 2, 1);
  grid->addWidget(btnPointsReset, 4, 1);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(0, 1);
  // Rows count downwards, so a step of -1 moves the point up.
  connect(btnPointsUp, &QPushButton::clicked, this, [this] { MovePoint(-1); });
  connect(btnPointsDown, &QPushButton::clicked, this, [this] { MovePoint(1); });
  // The reset refills only the list. The stored order changes when OkClicked builds it from the
  // rows.
  connect(btnPointsReset, &QPushButton::clicked, this, [this] { FillPoints(true); });
  return page;
}

// Lists the points either in their own numbering or in the order now in force, where MapPointIndex
// gives the point that stands at place i.
void PreferencesDialog::FillPoints(bool natural_order) {
  lstPoints->clear();
  for (int i = 1; i <= NumPoints(); ++i) {
    const int point = natural_order ? i : MapPointIndex(i);
    // The point's glyph leads its line, as the wheels draw it.
    auto* item = new QListWidgetItem(GlyphText(Glyphs().Point(point)) + " " + Q(PointName(point)));
    // This number is what OkClicked reads back; the glyph and the name are for display only. It
    // travels with the item when MovePoint changes the rows.
    item->setData(Qt::UserRole, point);
    lstPoints->addItem(item);
  }
  if (lstPoints->count() > 0) lstPoints->setCurrentRow(0);
}

// Moves the selected line by one row and keeps it selected, so that repeated clicks carry the same
// point along.
void PreferencesDialog::MovePoint(int step) {
  const int row = lstPoints->currentRow();
  const int to = row + step;
  // With nothing selected the row is -1. The other tests stop the first line from moving up and
  // the last from moving down.
  if (row < 0 || to < 0 || to >= lstPoints->count()) return;
  // takeItem hands over ownership of the item, and insertItem gives it back to the list. The
  // target needs no adjustment for the gap: from row 2 of 5 with step 1, four rows remain and
  // inserting at 3 makes it the fourth line.
  QListWidgetItem* item = lstPoints->takeItem(row);
  lstPoints->insertItem(to, item);
  lstPoints->setCurrentRow(to);
}

// --- View Menu ---------------------------------------------------------------------------------

namespace {
// The View menu's page entries and the number of charts each page shows.
const std::pair<const char*, int> kViewEntries[10] = {
    {"Current Chart", 1}, {"Current Chart+Grid", 1}, {"Current Chart+UDP", 1}, {"Current Grid", 1},
    {"Dual Wheels", 2},   {"BiWheel", 2},            {"TriWheel", 3},          {"QuadriWheel", 4},
    {"QuinqueWheel", 5},  {"Synastry Grid", 2}};
}  // namespace

QWidget* PreferencesDialog::BuildViewMenu() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* label = new QLabel("Selected Page styles for View menu");
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  grid->addWidget(label, 0, 0, 1, 2);
  lstViewMenu = new QTreeWidget;
  lstViewMenu->setObjectName("lstViewMenu");
  lstViewMenu->setColumnCount(2);
  lstViewMenu->setHeaderHidden(true);
  lstViewMenu->setRootIsDecorated(false);
  // Tree row i, kViewEntries[i] and view_page_draft_[i] describe the same menu entry, so the tree
  // must keep this order.
  for (const auto& [caption, charts] : kViewEntries) {
    auto* item = new QTreeWidgetItem(lstViewMenu, QStringList{caption});
    item->setData(0, Qt::UserRole, charts);
  }
  grid->addWidget(lstViewMenu, 1, 0, 3, 1);
  cmdSelPage = new QPushButton("Select...");
  btnResetView = new QPushButton("Reset to Defaults");
  grid->addWidget(cmdSelPage, 1, 1);
  grid->addWidget(btnResetView, 3, 1);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(0, 1);
  connect(cmdSelPage, &QPushButton::clicked, this, &PreferencesDialog::SelectViewPage);
  connect(lstViewMenu, &QTreeWidget::itemDoubleClicked, this, &PreferencesDialog::SelectViewPage);
  connect(btnResetView, &QPushButton::clicked, this, &PreferencesDialog::ResetViewPages);
  return page;
}

void PreferencesDialog::RefreshViewMenuList() {
  // The caption, and beside it the page's file name without its folder (the full path as a tip).
  for (int i = 0; i < 10; ++i) {
    const std::string& path = view_page_draft_[static_cast<std::size_t>(i)];
    // Both kinds of separator are accepted, so "pages/wheels\single" shows as "single". A path
    // without a separator is shown whole.
    const std::size_t slash = path.find_last_of("/\\");
    QTreeWidgetItem* item = lstViewMenu->topLevelItem(i);
    item->setText(1, Q(slash == std::string::npos ? path : path.substr(slash + 1)));
    item->setToolTip(1, Q(path));
  }
  // The column is fitted to its captions before the gap of three letter widths is added. Without
  // this the gap would be added to the old width and the column would grow with each refresh.
  lstViewMenu->resizeColumnToContents(0);
  lstViewMenu->setColumnWidth(0, lstViewMenu->columnWidth(0) + lstViewMenu->fontMetrics().horizontalAdvance("MMM"));
}

// Lets the user pick another page for the selected entry through the page browser. The result goes
// only into the draft, which OkClicked copies to the settings.
void PreferencesDialog::SelectViewPage() {
  const int row = lstViewMenu->indexOfTopLevelItem(lstViewMenu->currentItem());
  // Without a current item the index is -1, and there is no entry to change.
  if (row < 0) return;
  // The browser is an installed hook and may be absent, in which case the button does nothing.
  if (!PageBrowserOpener()) return;
  // The chart count of the entry is passed along so that the browser knows how many charts the
  // page is for; the current draft path goes with it.
  const std::string chosen = PageBrowserOpener()(kViewEntries[row].second,
                                                 view_page_draft_[static_cast<std::size_t>(row)], false, std::string(),
                                                 false, this);
  // An empty result means that no page was picked, and the entry keeps the one it had.
  if (chosen.empty()) return;
  view_page_draft_[static_cast<std::size_t>(row)] = chosen;
  RefreshViewMenuList();
}

// Replaces all ten drafts at once with the set that ViewPageFiles returns. The settings stay
// untouched until OK.
void PreferencesDialog::ResetViewPages() {
  view_page_draft_ = ViewPageFiles();
  RefreshViewMenuList();
}

// --- Misc, Compliments, Dates, Interps --------------------------------------------------------

QWidget* PreferencesDialog::BuildMisc() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* email = Frame("Email Preferences");
  EmailPref = Options(this, email, {{0, "MAPI"}, {1, "Mailto"}});
  auto* teacher = Frame("Teacher Settings");
  auto* tl = new QVBoxLayout(teacher);
  chkTeacher = Plain(new QCheckBox("I am an astrology teacher"));
  tl->addWidget(chkTeacher);
  auto* now = Frame(" Now Button Precision ");
  optNowPrecision = Options(this, now, {{0, "Minute"}, {1, "Minute && Second"}});
  optNowPrecision->button(1)->setText("Minute && Second");  // a doubled && shows one ampersand
  auto* parans = Frame("Parans: Rise/Set/Culm/A-Culm");
  // The three ids stand for two booleans in the settings: whether parans are given as LST, and
  // whether that LST is written as time.
  optParanDisplay = Options(this, parans, {{0, "Display as Local Clock Times"}, {1, "Display as LST Angles"},
                                           {2, "Display as LST Times"}});
  auto* rounding = Frame("Angle Rounding");
  auto* rl = new QVBoxLayout(rounding);
  chkRounding = Plain(new QCheckBox("Round angles instead of truncating"));
  rl->addWidget(chkRounding);
  auto* trees = Frame("Midpoint Trees");
  auto* ml = new QVBoxLayout(trees);
  chkMPTreeSign = Plain(new QCheckBox("When sorting trees, take into account the sign of the orb"));
  chkMPTreeOwn = Plain(new QCheckBox("Allow trees to contain midpoints which include the root planet"));
  ml->addWidget(chkMPTreeSign);
  ml->addWidget(chkMPTreeOwn);
  auto* sound = Frame("Sound for Events");
  auto* sl = new QVBoxLayout(sound);
  chkSound = Plain(new QCheckBox("Use Sounds"));
  sl->addWidget(chkSound);
  grid->addWidget(email, 0, 0);
  grid->addWidget(teacher, 0, 1);
  grid->addWidget(now, 1, 0);
  grid->addWidget(parans, 1, 1);
  grid->addWidget(rounding, 2, 0);
  grid->addWidget(sound, 2, 1);
  grid->addWidget(trees, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  return page;
}

QWidget* PreferencesDialog::BuildCompliments() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* label = new QLabel("Chart Page Compliments Text");
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  l->addWidget(label);
  for (int i = 0; i < 6; ++i) {
    CompText[static_cast<std::size_t>(i)] = new QLineEdit;
    CompText[static_cast<std::size_t>(i)]->setObjectName(QString("CompText%1").arg(i + 1));
    // The limit also holds for setText, so a longer stored line is cut when it is loaded into the
    // box.
    CompText[static_cast<std::size_t>(i)]->setMaxLength(80);
    l->addWidget(CompText[static_cast<std::size_t>(i)]);
  }
  chkCompliments = new QCheckBox("Hide compliments text");
  // Listening to toggled, not clicked, lets the loading code trigger it too. The lines start
  // enabled, which matches the box's unchecked start, so no separate first call is needed.
  connect(chkCompliments, &QCheckBox::toggled, this, [this](bool hidden) {
    for (QLineEdit* line : CompText) line->setEnabled(!hidden);
  });
  l->addWidget(chkCompliments);
  l->addStretch(1);
  return page;
}

QWidget* PreferencesDialog::BuildDates() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* window = Frame("Window for 2 Digit Years");
  auto* wl = new QHBoxLayout(window);
  // The first year of the window: a typed number outside 0..2900 gives 0.
  auto first_year = [](const std::string& typed) {
    // Halves go to the even number: 1929.5 and 1930.5 both give 1930. The range is tested after
    // rounding, so 2900.4 still counts as 2900, while 2901 gives 0.
    const double n = RoundHalfEven(TypedLeadingNumber(typed));
    return n < 0 || n > 2900 ? 0 : static_cast<int>(n);
  };
  txtDefCentury = Plain(new TypedNumberBox(first_year));
  txtDefCentury->setRange(0, 2900);
  // The width is measured in the box's own font, with extra room for the arrows, so it follows a
  // larger system font.
  txtDefCentury->setMaximumWidth(txtDefCentury->fontMetrics().horizontalAdvance("00000") + 40);
  lblDefCenturyEnd = Plain(new QLabel);
  wl->addWidget(txtDefCentury);
  wl->addWidget(Plain(new QLabel("to")));
  wl->addWidget(lblDefCenturyEnd);
  wl->addStretch(1);
  // Covers changes by the arrows and by code. A window that starts in 1930 ends in 2029, since
  // both end years belong to the hundred.
  connect(txtDefCentury, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int year) { lblDefCenturyEnd->setText(QString::number(year + 99)); });
  // The rule runs as the user types: the last year follows each key, and a number beyond the
  // range turns the box into 0 at once.
  if (auto* typed_box = txtDefCentury->findChild<QLineEdit*>()) {
    typed_box->setMaxLength(4);
    // textEdited fires only for input by the user, so the setText call below does not start this
    // handler again.
    connect(typed_box, &QLineEdit::textEdited, this, [this, typed_box, first_year](const QString& typed) {
      const int year = first_year(typed.toStdString());
      lblDefCenturyEnd->setText(QString::number(year + 99));
      const double n = RoundHalfEven(TypedLeadingNumber(typed.toStdString()));
      if (n < 0 || n > 2900) {
        // The label already shows the end year for 0, set just above, so the value change need not
        // be announced.
        QSignalBlocker quiet(txtDefCentury);
        txtDefCentury->setValue(0);
        typed_box->setText("0");
        // With the 0 selected, the next digit replaces it instead of being added behind it.
        typed_box->selectAll();
      }
    });
  }
  auto* style = Frame("Calendar Style Display Options");
  auto* sl = new QVBoxLayout(style);
  optCalendar = new QButtonGroup(this);
  auto* never = Plain(new QRadioButton("Never show OS/NS flags - Always use default"));
  auto* between = Plain(new QRadioButton("Always show OS/NS flags between years:-"));
  optCalendar->addButton(never, 0);
  optCalendar->addButton(between, 1);
  sl->addWidget(never);
  sl->addWidget(between);
  auto* years = new QHBoxLayout;
  // A year beyond 9999 either way becomes 9999 with its sign; a fraction is dropped downwards.
  const auto year_rule = [](const std::string& typed) {
    // floor and not truncation: -43.2 becomes -44, while 1899.7 becomes 1899.
    const double n = std::floor(TypedLeadingNumber(typed));
    return static_cast<int>(std::clamp(n, -9999.0, 9999.0));
  };
  txtYear0 = Plain(new TypedNumberBox(year_rule));
  txtYear1 = Plain(new TypedNumberBox(year_rule));
  for (QSpinBox* y : {txtYear0, txtYear1}) y->setRange(-9999, 9999);
  years->addWidget(txtYear0);
  years->addWidget(Plain(new QLabel("to")));
  years->addWidget(txtYear1);
  years->addStretch(1);
  sl->addLayout(years);
  chkCalendarOverride = Plain(new QCheckBox("Retain all user entered OS/NS flags"));
  sl->addWidget(chkCalendarOverride);
  connect(optCalendar, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    // A change of option emits the signal twice, once for the button going off and once for the
    // one coming on. Acting only on the latter keeps the result independent of the order.
    if (!on) return;
    for (QWidget* w : std::initializer_list<QWidget*>{txtYear0, txtYear1, chkCalendarOverride}) w->setEnabled(id == 1);
  });
  l->addWidget(window);
  l->addWidget(style);
  l->addStretch(1);
  return page;
}

QWidget* PreferencesDialog::BuildInterps() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* output = Frame("Output Options");
  auto* ol = new QVBoxLayout(output);
  optWP = new QButtonGroup(this);
  auto* standard = Plain(new QRadioButton("Use default word processor"));
  auto* specified = Plain(new QRadioButton("Use specified word processor"));
  optWP->addButton(standard, 0);
  optWP->addButton(specified, 1);
  ol->addWidget(standard);
  ol->addWidget(specified);
  auto* row = new QHBoxLayout;
  txtWP = Plain(new QLineEdit);
  auto* browse = Plain(new QPushButton("&Browse..."));
  row->addWidget(txtWP, 1);
  row->addWidget(browse);
  ol->addLayout(row);
  chkRTF = Plain(new QCheckBox("Apply rich text formatting to report"));
  ol->addWidget(chkRTF);
  l->addWidget(output);
  l->addStretch(1);
  // The path and its Browse button follow the option through the toggled signal, so this works for
  // a click and for SetOption in LoadFromSettings alike.
  connect(optWP, &QButtonGroup::idToggled, this, [this, browse](int id, bool on) {
    if (!on) return;
    txtWP->setEnabled(id == 1);
    browse->setEnabled(id == 1);
  });
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, "Select Word Processor...", txtWP->text().trimmed());
    if (!file.isEmpty()) {
      txtWP->setText(file);
      optWP->button(1)->setChecked(true);
    }
  });
  return page;
}

// --- Places ------------------------------------------------------------------------------------

QWidget* PreferencesDialog::BuildPlaces() {
  // Apart from the time-zone check box, what the user does on this page takes effect and is kept
  // at once, without waiting for OK.
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* atlas = Frame("Atlas to Use");
  auto* al = new QGridLayout(atlas);
  optAtlas = new QButtonGroup(this);
  // The atlas has one name everywhere: the lookup window's, the settings panel's and this.
  const char* const captions[] = {"&Halcyra", "Halcyra's &atlas", "Atlas (&Standalone)"};
  // Id 0 stands for the program's own place files, 1 for the built-in atlas and 2 for the
  // standalone one. AtlasClicked and LoadFromSettings rely on these numbers.
  for (int i = 0; i < 3; ++i) {
    auto* b = Plain(new QRadioButton(captions[i]));
    optAtlas->addButton(b, i);
    al->addWidget(b, i, 0);
  }
  al->addWidget(Plain(new QLabel("Selected Atlas")), 0, 1);
  lblAtlasInfo = Plain(new QLabel);
  lblAtlasInfo->setObjectName("lblAtlasInfo");
  lblAtlasInfo->setFrameShape(QFrame::StyledPanel);
  lblAtlasInfo->setMinimumWidth(180);
  lblAtlasInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  al->addWidget(lblAtlasInfo, 1, 1, 2, 1);
  btnAtlasRefresh = Plain(new QPushButton("Refresh Index"));
  al->addWidget(btnAtlasRefresh, 0, 2);
  chkTZLookup = Plain(new QCheckBox("Lookup timezone on each startup"));
  al->addWidget(chkTZLookup, 3, 0, 1, 3);
  al->setColumnStretch(1, 1);

  auto* places = Frame("Default and Favourites");
  auto* pl = new QGridLayout(places);
  pl->addWidget(Plain(new QLabel("Current Default Place")), 0, 0);
  lblDefPlace = Plain(new QLabel);
  lblDefPlace->setObjectName("lblDefPlace");
  lblDefPlace->setFrameShape(QFrame::StyledPanel);
  pl->addWidget(lblDefPlace, 0, 1, 1, 2);
  pl->addWidget(Plain(new QLabel("Favourite Places")), 1, 0);
  lstFavPlaces = Plain(new QListWidget);
  lstFavPlaces->setObjectName("lstFavPlaces");
  pl->addWidget(lstFavPlaces, 2, 0, 4, 2);
  btnAddFavPlace = Plain(new QPushButton("Add..."));
  btnDelPlace = Plain(new QPushButton("Delete"));
  btnSetDefPlace = Plain(new QPushButton("Set as Default"));
  pl->addWidget(btnAddFavPlace, 2, 2);
  pl->addWidget(btnDelPlace, 3, 2);
  pl->addWidget(btnSetDefPlace, 4, 2);
  pl->addWidget(Plain(new QLabel("Clear list of recently used places")), 6, 0, 1, 2);
  btnClearPlace = Plain(new QPushButton("Clear"));
  pl->addWidget(btnClearPlace, 6, 2);
  pl->setColumnStretch(1, 1);
  l->addWidget(atlas);
  l->addWidget(places, 1);

  // idClicked fires only for the user's clicks. AtlasClicked can therefore check button 0 itself
  // when an atlas fails to open without calling itself again.
  connect(optAtlas, &QButtonGroup::idClicked, this, [this](int id) { AtlasClicked(id); });
  connect(btnAtlasRefresh, &QPushButton::clicked, this, &PreferencesDialog::RefreshIndexClicked);
  connect(btnAddFavPlace, &QPushButton::clicked, this, &PreferencesDialog::AddFavouriteClicked);
  connect(btnDelPlace, &QPushButton::clicked, this, &PreferencesDialog::DeleteFavouriteClicked);
  connect(btnSetDefPlace, &QPushButton::clicked, this, &PreferencesDialog::SetDefaultClicked);
  connect(lstFavPlaces, &QListWidget::itemDoubleClicked, this, &PreferencesDialog::SetDefaultClicked);
  connect(btnClearPlace, &QPushButton::clicked, this, &PreferencesDialog::ClearRecentClicked);
  return page;
}

// Switches the program's place source at once and describes it in the info label. LoadFromSettings
// calls it too, so that opening the window fills the label and corrects the choice if the atlas
// will not open.
void PreferencesDialog::AtlasClicked(int index) {
  AtlasBindingState& binding = AtlasBinding();
  std::string name;
  if (index == 1 || index == 2) {
    name = index == 1 ? kAtlasName : "Standalone Atlas";
    binding.UseEmbeddedAtlas = index == 1;
    // The result decides which source is in force; UseEmbeddedAtlas is set before the call because
    // it tells InitAtlas which atlas to open.
    binding.UseAtlas = InitAtlas(binding.UseEmbeddedAtlas);
    if (!binding.UseAtlas) {
      // The atlas would not open: the program's own place files stay in use.
      optAtlas->button(0)->setChecked(true);
    }
  } else {
    name = kPlaceFilesName;
    binding.UseAtlas = false;
  }
  std::string info = name;
  // The date is read from the atlas itself: a file that fails to open now leaves the place files.
  const std::string revision = binding.UseAtlas ? AtlasRevision() : std::string();
  if (binding.UseAtlas && AtlasBinding().AtlasStatus <= 0) {
    binding.UseAtlas = false;
    optAtlas->button(0)->setChecked(true);
  }
  if (binding.UseAtlas && !revision.empty()) {
    // The version in tenths, shown as a number (10 is "1", 12 is "1.2").
    info += "\nVersion: " + QString::number(binding.AtlasVersion / 10.0).toStdString() + "\nData: " + revision;
  }
  lblAtlasInfo->setText(Q(info));
  // Refreshing the index makes sense only for the program's own place files and is offered once.
  // The checked id is read here, after either fallback above may have moved it to 0.
  btnAtlasRefresh->setEnabled(!binding.UseAtlas && optAtlas->checkedId() == 0 && !index_refreshed_);
}

void PreferencesDialog::RefreshIndexClicked() {
  RefreshAtlasFileList(true);
  // Remembered by the window so that a later switch between the atlases does not enable the button
  // again.
  index_refreshed_ = true;
  btnAtlasRefresh->setEnabled(false);
}

// Row i shows remembered place i, counted from 0, and the delete and set-default actions rely on
// that. Only the first Count entries are in use.
void PreferencesDialog::FillFavourites() {
  lstFavPlaces->clear();
  const RememberedPlaceLists& lists = RememberedPlaces();
  for (int i = 0; i < lists.Count[kFavouritePlaces]; ++i) {
    lstFavPlaces->addItem(Q(PlaceLine(lists.Places[kFavouritePlaces][static_cast<std::size_t>(i)])));
  }
  if (lstFavPlaces->count() > 0) lstFavPlaces->setCurrentRow(0);
}

void PreferencesDialog::ShowDefaultPlace() { lblDefPlace->setText(Q(PlaceLine(DefaultPlace()))); }

// Nothing is added to the list by this method itself. It saves and redraws whatever the remembered
// places hold once the lookup returns, also when the user picked nothing.
void PreferencesDialog::AddFavouriteClicked() {
  // Set before either window opens, so that the place lookup knows which dialog asked for it.
  PlaceCallerName() = "frmPrefs";
  if (AtlasBinding().UseAtlas) {
    AtlasLookupDialog& atlas = AtlasLookupWindow();
    atlas.SetCallerName("frmPrefs");
    // The lookup starts from the default place, today's date and midnight, replacing whatever its
    // boxes held from an earlier use.
    atlas.PlaceBox()->setText(Q(PlaceLine(DefaultPlace())));
    const QDate today = QDate::currentDate();
    atlas.DateBox()->setText(Q(FormatDate(today.day(), today.month(), today.year(), 0, false)));
    atlas.TimeBox()->setText(Q(FormatTime(0, 0, 0, false, false, false)));  // midnight, in the program's format
    RunAtlasModal(atlas);
  } else {
    OpenPlaceDatabase("frmPrefs");
  }
  SaveRememberedPlaces();
  // The new place stands second, after the default place; the list is rebuilt as at loading, with
  // the default place selected.
  FillFavourites();
}

void PreferencesDialog::DeleteFavouriteClicked() {
  const int row = lstFavPlaces->currentRow();
  if (row < 0) return;
  // Row 0 holds the default place. SetDefaultClicked puts it there, which is what makes this test
  // enough.
  if (row == 0) {
    ShowMessage("You cannot delete the current default place. You must select another place as the default before "
                "you can delete this place.",
                kMbIconExclamation, "Halcyra");
    return;
  }
  // The remembered lists are addressed from 1 here, so the third line, row 2, is removed as place
  // 3.
  RemoveRememberedPlace(row + 1, kFavouritePlaces);
  SaveRememberedPlaces();
  FillFavourites();
}

void PreferencesDialog::SetDefaultClicked() {
  const int row = lstFavPlaces->currentRow();
  if (row < 0 || row >= RememberedPlaces().Count[kFavouritePlaces]) return;
  // A copy, not a reference: RememberPlace works on the same list below, and a reference could
  // then point at a different place.
  const PlaceRecord place = RememberedPlaces().Places[kFavouritePlaces][static_cast<std::size_t>(row)];
  DefaultPlace() = place;
  MainSettingsRecord& m = MainSettings();
  // The settings record keeps its own copy of the name and country, so it has to change together
  // with DefaultPlace before the default is saved.
  m.Place = TrimBlanks(place.Place);
  m.Country = TrimBlanks(place.Country);
  SaveDefaultPlace();
  // Puts the new default at the head of the favourites. The refill selects row 0 and
  // DeleteFavouriteClicked protects it, so both rely on this step.
  RememberPlace(place, kFavouritePlaces, 1);
  SaveRememberedPlaces();
  FillFavourites();
  ShowDefaultPlace();
}

// Empties only the recently used places. The favourites stay, and since the recent ones are not
// shown on this page, nothing has to be redrawn.
void PreferencesDialog::ClearRecentClicked() {
  ClearRememberedPlaces(kRecentPlaces);
  SaveRememberedPlaces();
}

// --- Charts, Stations, Eclipses ---------------------------------------------------------------

QWidget* PreferencesDialog::BuildCharts() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* email = Frame("Chart Data Email Options");
  auto* el = new QHBoxLayout(email);
  btnEmailOptions = Plain(new QPushButton("Edit Options..."));
  el->addWidget(btnEmailOptions);
  el->addStretch(1);
  // The e-mail options window keeps its own choice (its OK stores them, its Cancel nothing).
  connect(btnEmailOptions, &QPushButton::clicked, this, [this] {
    // The options window edits a copy, so leaving it with Cancel returns before anything is
    // stored.
    EmailOptionsRecord options = EmailOptions();
    if (!ShowEmailOptionsDialog(this, options)) return;
    EmailOptions() = options;
    // The hook may be empty, hence the test. It is called after the new options are in place, so
    // that the listener can read them.
    if (ChartDatabaseWindowHooks().email_options_changed) ChartDatabaseWindowHooks().email_options_changed();
  });
  auto* save = Frame("Auto Chart Save");
  auto* sl = new QVBoxLayout(save);
  chkAutoChartSave = Plain(new QCheckBox("Save each new chart to current default chart file automatically?"));
  sl->addWidget(chkAutoChartSave);
  auto* conversion = Frame("Chart Conversion to Current Format");
  optChtPrompt = Options(this, conversion, {{0, "Always automatically convert older charts"},
                                            {1, "Prompt me whether or not to convert each older chart file"},
                                            {2, "Never convert - keep existing older chart formats"}});
  l->addWidget(email);
  l->addWidget(save);
  l->addWidget(conversion);
  l->addStretch(1);
  return page;
}

QWidget* PreferencesDialog::BuildEphemerides() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* location = Frame("Swiss Ephemeris Location");
  auto* ll = new QHBoxLayout(location);
  lblSwissEph = Plain(new QLabel);
  lblSwissEph->setObjectName("lblSwissEph");
  lblSwissEph->setFrameShape(QFrame::StyledPanel);
  lblSwissEph->setTextInteractionFlags(Qt::TextSelectableByMouse);
  btnSwissEph = Plain(new QPushButton("&Browse..."));
  ll->addWidget(lblSwissEph, 1);
  ll->addWidget(btnSwissEph);
  l->addWidget(location);
  l->addStretch(1);
  connect(btnSwissEph, &QPushButton::clicked, this, [this] {
    // A cancelled folder dialog gives an empty string, which ChooseEphemerisFolder ignores.
    ChooseEphemerisFolder(S(QFileDialog::getExistingDirectory(this, "Select folder containing Swiss Ephemeris files",
                                                              lblSwissEph->text())));
  });
  return page;
}

// Tries a folder by putting it in force, then either keeps it everywhere or goes back to the
// previous one. It does not wait for OK.
void PreferencesDialog::ChooseEphemerisFolder(const std::string& chosen) {
  std::string folder = TrimBlanks(chosen);
  if (folder.empty()) return;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Trailing slashes are gone by now, so "/eph//" is shown as "/eph" and exactly one slash is
  // added again when the path is used.
  lblSwissEph->setText(Q(folder));
  // The folder is tried at once, as the ephemeris is set at start-up: a folder whose files do not
  // work has had the ephemeris's own message, and is refused without another word; the folder in
  // force before stays.
  const std::string previous = CalcOptions().SwissEphemPath;
  CloseSwissEph();
  if (!SetSwissEphPath(folder + "/", ChartPoint::kChiron)) {
    // The failed attempt is closed before the former path is set again, so that nothing opened
    // from the refused folder stays in use.
    CloseSwissEph();
    UseSwissEphPath(previous);
    lblSwissEph->setText(Q(FolderPath(kFolderSwissEph)));
    return;
  }
  chosen_ephemeris_ = folder + "/";
  // The path is kept in several places: the live ephemeris path, the folder table, the calculation
  // options and the settings file. They must change together, all in the form with the trailing
  // slash; only the label goes without it.
  SwissEphPath() = chosen_ephemeris_;
  SetFolderPath(kFolderSwissEph, chosen_ephemeris_);
  CalcOptions().SwissEphemPath = chosen_ephemeris_;
  WriteIniString(kSecProduct, "SwissEphemPath", chosen_ephemeris_);
  lblSwissEph->setText(Q(folder));
}

QWidget* PreferencesDialog::BuildStations() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* wheel = Frame("Wheel Display");
  auto* wl = new QVBoxLayout(wheel);
  chkStationWheel = Plain(new QCheckBox("Show stations with \"S\""));
  wl->addWidget(chkStationWheel);
  auto* condition = Frame("Condition for Planetary Stations");
  auto* grid = new QGridLayout(condition);
  optStations = new QButtonGroup(this);
  const char* const captions[] = {"Within this timespan of exactness", "Within this distance of exactness",
                                  "When actual speed is less than", "When speed relative to average is less than"};
  for (int i = 0; i < 4; ++i) {
    auto* b = Plain(new QRadioButton(captions[i]));
    optStations->addButton(b, i);
    grid->addWidget(b, i, 0);
  }
  UDStationDays0 = Plain(new QSpinBox);
  UDStationDays1 = Plain(new QSpinBox);
  // Days up to the 30 the settings allow, so that a stored orb is shown and kept as it is.
  UDStationDays0->setRange(0, 30);
  // Hours stop at 23 because 24 would be another day in the box beside it.
  UDStationDays1->setRange(0, 23);
  auto* time = new QHBoxLayout;
  time->addWidget(UDStationDays0);
  time->addWidget(Plain(new QLabel("Days")));
  time->addWidget(UDStationDays1);
  time->addWidget(Plain(new QLabel("Hours")));
  time->addStretch(1);
  grid->addLayout(time, 0, 1);
  txtStationDegs = Plain(new QLineEdit);
  auto* distance = new QHBoxLayout;
  distance->addWidget(txtStationDegs);
  distance->addStretch(1);
  grid->addLayout(distance, 1, 1);
  auto* speed = new QHBoxLayout;
  txtStationSpeed = Plain(new QLineEdit);
  speed->addWidget(txtStationSpeed);
  speed->addWidget(Plain(new QLabel("/ Day")));
  speed->addStretch(1);
  grid->addLayout(speed, 2, 1);
  for (QLineEdit* box : {txtStationDegs, txtStationSpeed}) {
    // The width is taken from a sample angle plus half as much again, so that a full entry with
    // degrees, minutes and seconds fits in any font.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance("+00°00'00\"") * 3 / 2);
    // Entering an orb selects it whole, so that typing replaces it.
    SelectTextOnEntry(box);
  }
  auto* ratio = new QHBoxLayout;
  UDStationSpeedRatio = Plain(new QSpinBox);
  UDStationSpeedRatio->setRange(0, 100);
  ratio->addWidget(UDStationSpeedRatio);
  ratio->addWidget(Plain(new QLabel("%")));
  ratio->addStretch(1);
  grid->addLayout(ratio, 3, 1);
  l->addWidget(wheel);
  l->addWidget(condition);
  l->addStretch(1);
  // idClicked does not fire when the option is set by code, so LoadFromSettings calls
  // StationsClicked itself.
  connect(optStations, &QButtonGroup::idClicked, this, [this](int id) { StationsClicked(id); });
  // Leaving the field caps the distance at 10 and the speed at 5, both handled by the same
  // routine.
  connect(txtStationDegs, &QLineEdit::editingFinished, this, [this] { LeaveStationAngle(txtStationDegs, 10.0); });
  connect(txtStationSpeed, &QLineEdit::editingFinished, this, [this] { LeaveStationAngle(txtStationSpeed, 5.0); });
  return page;
}

// Option i enables the fields of row i and disables the others. An id outside 0 to 3 disables all
// of them.
void PreferencesDialog::StationsClicked(int index) {
  UDStationDays0->setEnabled(index == 0);
  UDStationDays1->setEnabled(index == 0);
  txtStationDegs->setEnabled(index == 1);
  txtStationSpeed->setEnabled(index == 2);
  UDStationSpeedRatio->setEnabled(index == 3);
}

// Tidies a typed orb when the user leaves the field. The sign is dropped and the size is capped:
// with a limit of 10, -12 becomes 10. Text that cannot be parsed becomes 0. The rewritten text is
// what OkClicked later parses.
void PreferencesDialog::LeaveStationAngle(QLineEdit* box, double limit) {
  double value = 0.0;
  bool failed = false;
  ParseAngle(TrimBlanks(S(box->text())), value, failed);
  if (failed) value = 0.0;
  value = std::min(std::fabs(value), limit);
  box->setText(Q(FormatDeclination(value, false)));
}

namespace {

// The glyph choices of the Glyphs tab, in the order of their frames.
struct GlyphFrame {
  const char* caption;
  GlyphOptions& (GlyphSet::*options)();
  int first;  // index of the frame's first option button
};
// The first indices run on without gaps, because they address the shared optGlyph array: Pluto
// takes 0 to 2, Uranus 3 and 4, and so on up to 11 and 12. Adding a choice to one frame means
// shifting the frames after it.
const GlyphFrame kGlyphFrames[] = {
    {"Pluto", &GlyphSet::PlutoOptions, 0},      {"Uranus", &GlyphSet::UranusOptions, 3},
    {"Capricorn", &GlyphSet::CapricornOptions, 5}, {"Eris", &GlyphSet::ErisOptions, 7},
    {"Neptune", &GlyphSet::NeptuneOptions, 9},  {"Part of Spirit", &GlyphSet::SpiritOptions, 11},
};

// The title and description of a task file, read without disturbing the task list in use.
bool ReadTaskTitle(const std::string& path, std::string& title, std::string& description) {
  // LoadTaskFile reads into the program's one task list, so its state is copied here and put back
  // below whether or not the file could be read. On failure the two output strings stay untouched.
  const TaskListState kept = TaskList();
  const bool loaded = LoadTaskFile(path);
  if (loaded) {
    title = TrimBlanks(TaskList().Header.Title);
    description = TrimBlanks(TaskList().Header.Description);
  }
  TaskList() = kept;
  return loaded;
}

}  // namespace

QWidget* PreferencesDialog::BuildAutoRun() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* frame = new QGroupBox("Vavuravezu'v Arivavade task file to run on startup");
  auto* grid = new QGridLayout(frame);
  lblAutoTask = new QLabel;
  lblAutoTask->setObjectName("lblAutoTask");
  lblAutoTaskDesc = new QLabel;
  lblAutoTaskDesc->setObjectName("lblAutoTaskDesc");
  lblAutoTaskDesc->setWordWrap(true);
  btnTaskSel = new QPushButton("&Select...");
  btnTaskSel->setObjectName("btnTaskSel");
  btnTaskClear = new QPushButton("Cl&ear");
  btnTaskClear->setObjectName("btnTaskClear");
  grid->addWidget(lblAutoTask, 0, 0);
  grid->addWidget(btnTaskSel, 0, 1);
  grid->addWidget(lblAutoTaskDesc, 1, 0);
  grid->addWidget(btnTaskClear, 1, 1, Qt::AlignTop);
  grid->setColumnStretch(0, 1);
  layout->addWidget(frame);
  layout->addStretch(1);
  connect(btnTaskSel, &QPushButton::clicked, this, &PreferencesDialog::SelectAutoTask);
  connect(btnTaskClear, &QPushButton::clicked, this, &PreferencesDialog::ClearAutoTask);
  return page;
}

// Empties only the dialog's own choice. OkClicked then writes an empty file name, which
// LoadFromSettings takes as no task.
void PreferencesDialog::ClearAutoTask() {
  auto_task_path_.clear();
  lblAutoTask->clear();
  lblAutoTaskDesc->setText("None selected");
}

void PreferencesDialog::ChooseAutoTask(const std::string& path) {
  std::string title, description;
  // An empty path or an unreadable file leaves the earlier choice and its labels as they were.
  if (path.empty() || !ReadTaskTitle(path, title, description)) return;
  auto_task_path_ = path;
  // The label shows only the file name; the full path lives in auto_task_path_, which is what
  // OkClicked stores.
  lblAutoTask->setText(QFileInfo(Q(path)).fileName());
  lblAutoTaskDesc->setText(Q(title) + "\n" + Q(description));
}

void PreferencesDialog::SelectAutoTask() {
  // The file dialog opens at the current task file if there is one, and otherwise in the tasks
  // folder.
  const std::string start = auto_task_path_.empty() ? FolderPath(kFolderTasks) : auto_task_path_;
  const QString chosen = QFileDialog::getOpenFileName(this, "Select Task File", Q(start), "Task Files (*.tsk)");
  if (!chosen.isEmpty()) ChooseAutoTask(S(chosen));
}

QWidget* PreferencesDialog::BuildGlyphs() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  int n = 0;
  for (const GlyphFrame& f : kGlyphFrames) {
    auto* frame = new QGroupBox(f.caption);
    auto* row = new QHBoxLayout(frame);
    // A group for each frame makes its buttons exclude one another within that frame only. It
    // gives out no ids of its own meaning, since the state is read through the optGlyph index.
    auto* group = new QButtonGroup(frame);
    // The frame that starts at index 0 has three choices and the others have two. LoadFromSettings
    // and OkClicked repeat this rule, so the three must change together.
    const int count = f.first == 0 ? 3 : 2;
    for (int k = 0; k < count; ++k) {
      auto* option = new QRadioButton;
      option->setObjectName(QString("optGlyph%1").arg(f.first + k));
      option->setFont(GlyphFont(16));
      ApplyControlFont(option, true);
      group->addButton(option);
      row->addWidget(option);
      optGlyph[static_cast<std::size_t>(f.first + k)] = option;
    }
    row->addStretch(1);
    // Two frames to a row: the fourth, with n = 3, lands in row 1, column 1. The six frames fill
    // rows 0 to 2, and row 3 below takes the spare height.
    grid->addWidget(frame, n / 2, n % 2);
    ++n;
  }
  grid->setRowStretch(3, 1);
  return page;
}

QWidget* PreferencesDialog::BuildEclipses() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  auto* times = Frame("Eclipse Times");
  optEclipse = Options(this, times, {{0, "Use exact lunar phase"}, {1, "Use maximum eclipse time"}});
  l->addWidget(times);
  l->addStretch(1);
  return page;
}

// --- Loading, OK, Cancel -----------------------------------------------------------------------

void PreferencesDialog::LoadFromSettings(int tab) {
  // Runs once for each window, before its first showing. Lists and combo boxes are cleared before
  // they are filled, and handlers that react only to clicks are called by hand after the option
  // has been set.
  const MainSettingsRecord& m = MainSettings();
  // Calculations
  SetOption(optNode, m.TrueNode ? 0 : 1);
  SetOption(optBlackMoon, m.TrueBlackMoon ? 0 : 1);
  SetOption(optPOF, m.DayPartOnly ? 1 : 0);
  // Only 2 selects the second formula; any other stored number shows as the first, and OkClicked
  // will store it as 1.
  SetOption(optVulcan, m.VulcanCalc == 2 ? 1 : 0);
  chkGeoLat->setChecked(m.Geocentric);
  chkParallax->setChecked(m.Parallax);
  SetOption(optMCPolar, m.MCAlwaysAbove ? 1 : 0);
  SetOption(optRayWeight, m.UseRaysTolmen ? 1 : 0);
  SetOption(optVoC, m.VoidOfCourseType);

  // Progs/Dirns
  SetOption(optProgDayType, m.ProgDay == 1 ? 1 : 0);
  cmbAngProgs->clear();
  for (const char* name : {"SA in Long", "SA in RA", "Naibod in Long", "Naibod in RA", "Mean Quotidian"}) {
    cmbAngProgs->addItem(name);
  }
  // The setting counts from 1 and the combo box from 0. The clamp keeps a stray value selectable:
  // 0 gives the first entry and 7 the fifth.
  cmbAngProgs->setCurrentIndex(std::clamp(m.ProgAngles, 1, 5) - 1);
  PrimaryDirectionsClass& primary = PrimaryDirections();
  cmbPrimaryRate->clear();
  // The entries follow the display order of the rate methods, not their numbers. Each carries its
  // method number as item data, and that is what OkClicked stores.
  for (int i = 1; i <= PrimaryDirectionsClass::NumRateMethods; ++i) {
    cmbPrimaryRate->addItem(Q(primary.PrimaryRateName(PrimaryDirectionsClass::PrimaryRateKeyOrder(i))),
                            PrimaryDirectionsClass::PrimaryRateKeyOrder(i));
  }
  // LookupKeyOrderIndex turns the stored method into its place in that order, counted from 1,
  // hence the subtraction.
  cmbPrimaryRate->setCurrentIndex(PrimaryDirectionsClass::LookupKeyOrderIndex(m.PrimRateMethod) - 1);
  cmbPrimaryConverse->clear();
  for (int i = 1; i <= PrimaryDirectionsClass::NumConverseMethods; ++i) {
    cmbPrimaryConverse->addItem(Q(primary.ConverseMethodName(i)));
  }
  cmbPrimaryConverse->setCurrentIndex(std::clamp(m.PrimRateConverse, 1, 2) - 1);
  prog_history_ = ReadValueHistory(ValueHistory::kProgRate);
  FillHistory(cmbUserProgRate, prog_history_, 0);
  // Without any history the current setting becomes the single entry, so the box is not blank.
  if (cmbUserProgRate->count() == 0) cmbUserProgRate->addItem(Q(FormatProfileNumber(m.UserProgRate)));
  cmbUserProgRate->setCurrentIndex(0);
  dir_history_ = ReadValueHistory(ValueHistory::kDirRate);
  FillHistory(cmbUserDirRate, dir_history_, 1);
  if (cmbUserDirRate->count() == 0) {
    cmbUserDirRate->addItem(Q(FormatPosition(m.UserDirRate + 0.00007, 0, 1, true, false, false, false, false, false)));
  }
  cmbUserDirRate->setCurrentIndex(0);
  draft_rate_ = 0.0;
  chkRelocate->setChecked(m.RelocateLatOnly);

  // Zodiac
  draft_user_svp_ = m.UserSVP;
  {
    // The row signal would otherwise run ZodiacListClicked on a half-filled list. The call is made
    // up for below, once the value box is filled too.
    const QSignalBlocker block(lstZodiac);
    lstZodiac->clear();
    int selected = -1;
    auto add = [&](int code, const std::string& name) {
      auto* item = new QListWidgetItem(Q(name));
      item->setData(Qt::UserRole, code);
      lstZodiac->addItem(item);
      if (code == m.SidAyanamsa) selected = lstZodiac->count() - 1;
    };
    for (int code = 1; code <= 17; ++code) {
      // Code 10 is held back from the loop and added last with the user's own value as its
      // caption. Codes that are not sidereal are skipped, so rows and codes do not run in step.
      if (code != 10 && IsSiderealZodiac(code)) add(code, ProgramTables().ZodiacNames[static_cast<std::size_t>(code)]);
    }
    add(10, "SVP " + FormatZodiacPosSecs(draft_user_svp_ + 0.00001));
    // CommitUserZodiac uses this row to renew the caption, so the entry has to keep its place.
    user_zodiac_item_ = lstZodiac->count() - 1;
    // If the stored ayanamsa is not in the list, the second entry is chosen, or the only one when
    // there is no second.
    lstZodiac->setCurrentRow(selected >= 0 ? selected : std::min(1, lstZodiac->count() - 1));
  }
  zodiac_history_ = ReadValueHistory(ValueHistory::kZodiac);
  FillHistory(cmbUserZodiac, zodiac_history_, 2);
  // Needed after FillHistory, which has put the first history entry into the edit line; this
  // replaces it with the value of the selected ayanamsa.
  ZodiacListClicked();
  // Code 1 is tropical and 9 draconic; any other code, such as 5, counts as sidereal.
  const int zod_type = m.Ayanamsa == 1 ? 0 : (m.Ayanamsa == 9 ? 2 : 1);
  SetOption(optZodType, zod_type);
  ZodiacTypeClicked(zod_type);
  SetOption(optZodiac, m.OverrideZodiac ? 1 : 0);

  // Houses
  lstHouses->setCurrentRow(std::clamp(m.HouseSystem, 1, 32) - 1);
  // Out-of-range codes are pulled to the ends of the list: 0 selects row 0 and 40 selects row 31.
  lstHouses2->setCurrentRow(std::clamp(m.HouseSystemSid, 1, 32) - 1);
  SetOption(optHouses, m.OverrideHouses ? 1 : 0);
  SetOption(OptBaseMPHouse, m.BaseMPHouse);
  chkShowAsc->setChecked(m.AlwaysShowAsc);
  chkShowMC->setChecked(m.AlwaysShowMC);

  // Points
  FillPoints(false);

  // View Menu
  for (int i = 0; i < 10; ++i) view_page_draft_[static_cast<std::size_t>(i)] = ViewMenuPage(i);
  RefreshViewMenuList();
  lstViewMenu->setCurrentItem(lstViewMenu->topLevelItem(0));

  // Misc
  SetOption(EmailPref, m.ForceWebEmail ? 1 : 0);
  chkTeacher->setChecked(m.IsTeacher);
  SetOption(optNowPrecision, m.NowButtonGiveSecs ? 1 : 0);
  // Not as LST gives option 0, whatever the second flag says. As LST, that flag decides between
  // times, option 2, and angles, option 1.
  SetOption(optParanDisplay, !m.ParansAsLST ? 0 : (m.ParansLSTAsTime ? 2 : 1));
  chkRounding->setChecked(m.Rounding);
  chkMPTreeSign->setChecked(m.TreeMPOrderUseSign);
  chkMPTreeOwn->setChecked(m.AllowOwnTreeMPs);
  chkSound->setChecked(m.Sound);

  // Compliments
  for (std::size_t i = 0; i < 6; ++i) CompText[i]->setText(Q(m.Compliments[i]));
  // The box says "hide" while the setting says "do", so the value is turned round here and again
  // in OkClicked.
  chkCompliments->setChecked(!m.DoCompliments);

  // Dates
  txtDefCentury->setValue(std::clamp(m.DefCentury, 0, 2900));
  // Set by hand because the box emits no change when the loaded year equals the one it already
  // holds, and the label would then stay empty.
  lblDefCenturyEnd->setText(QString::number(txtDefCentury->value() + 99));
  SetOption(optCalendar, m.UseDefault ? 0 : 1);
  txtYear0->setValue(m.YearRange0);
  txtYear1->setValue(m.YearRange1);
  chkCalendarOverride->setChecked(m.ShowOverride);

  // Interps
  SetOption(optWP, m.UseDefaultWP ? 0 : 1);
  txtWP->setText(Q(m.WordProcessor));
  chkRTF->setChecked(m.RTFOn);

  // Places: what the tab changes is changed and kept at once, so there is nothing to put back.
  FillFavourites();
  ShowDefaultPlace();
  const AtlasBindingState& binding = AtlasBinding();
  // An atlas that is not available cannot be chosen. This comes before the option is set, since
  // the choice below tests whether the button is enabled.
  optAtlas->button(1)->setEnabled(AtlasTimeTablesPresent());
  optAtlas->button(2)->setEnabled(binding.AtlasInstalled);
  const int atlas = binding.UseAtlas ? (binding.UseEmbeddedAtlas ? 1 : 2) : 0;
  // If the atlas in use can no longer be offered, the choice falls back to the program's own place
  // files.
  SetOption(optAtlas, optAtlas->button(atlas)->isEnabled() ? atlas : 0);
  AtlasClicked(optAtlas->checkedId());
  chkTZLookup->setChecked(m.AutoTimezone);

  // Ephemerides
  chosen_ephemeris_.clear();
  // Shows the live ephemeris path, or the folder table's entry when no path has been set yet.
  lblSwissEph->setText(Q(SwissEphPath().empty() ? FolderPath(kFolderSwissEph) : SwissEphPath()));

  // Charts
  chkAutoChartSave->setChecked(m.AutoSave);
  SetOption(optChtPrompt, m.ConversionStatus);

  // Stations
  SetOption(optStations, m.StationMethod);
  StationsClicked(m.StationMethod);
  int days = 0, hours = 0;
  // Breaks the stored number of days into the two boxes; OkClicked puts them together again with
  // 24 hours to the day.
  SplitStationDays(m.StationTimeOrbDays, days, hours);
  UDStationDays0->setValue(days);
  UDStationDays1->setValue(hours);
  txtStationDegs->setText(Q(FormatDeclination(m.StationAngleOrbDegs + 0.00001, false)));
  txtStationSpeed->setText(Q(FormatDeclination(m.StationMinAbsDailyRate + 0.00001, false)));
  UDStationSpeedRatio->setValue(StationRatioPercent(m.StationRatioOfAvgSpeed));
  chkStationWheel->setChecked(m.ShowInWheels);

  // Eclipses
  SetOption(optEclipse, m.EclipsePhaseTimes ? 0 : 1);

  // AutoRun: the task file named in the "Assistant" section, when it can be read.
  ClearAutoTask();
  const std::string auto_file = ReadIniString("Assistant", "AutoFile", "");
  // A task file that no longer exists is not shown, so the page stays at "None selected".
  if (!auto_file.empty() && QFileInfo(Q(auto_file)).isFile()) ChooseAutoTask(auto_file);

  // Glyphs: each choice shows its own glyph; the one in use is set.
  for (const GlyphFrame& f : kGlyphFrames) {
    GlyphOptions& options = (Glyphs().*f.options)();
    const int count = f.first == 0 ? 3 : 2;
    for (int k = 1; k <= count; ++k) {
      // The choices count from 1 while the array counts from 0: the second Uranus choice is 3 + 2
      // - 1 = index 4.
      QRadioButton* option = optGlyph[static_cast<std::size_t>(f.first + k - 1)];
      option->setText(GlyphText(options.Alternate(k)));
      option->setChecked(options.which() == k);
    }
  }

  // From now on ShowPreferences calls only Activate, so the controls are not filled from the
  // settings again.
  loaded_ = true;
  Activate(tab);
}

// Runs at each showing, the first one included. A negative tab means the one last seen.
void PreferencesDialog::Activate(int tab) {
  const MainSettingsRecord& m = MainSettings();
  SelectTab(tab >= 0 ? tab : LastTab());
  // Recorded directly, because the tab signal does not fire when the requested tab was already the
  // current one.
  LastTab() = CurrentTab();
  // These two boxes are read from the settings at each showing; the other controls keep what they
  // showed before.
  chkVedicWarn->setChecked(m.VedicWarnTropical);
  chkTZLookup->setChecked(m.AutoTimezone);
}

// The size is worked out at the first showing over a parent only, so a size the user gives the
// window later is kept.
void PreferencesDialog::FitOnce() {
  if (sized_) return;
  sized_ = true;
  adjustSize();
  resize(FittingSize());
}

// Copies the controls into the settings record, writes some keys directly, then puts it all in
// force. Where a typed rate, angle or zodiac value cannot be parsed, or an option group has no
// button set and is tested for it, the old setting stays.
void PreferencesDialog::OkClicked() {
  MainSettingsRecord& m = MainSettings();
  // Calculations
  m.TrueNode = optNode->checkedId() == 0;
  m.TrueBlackMoon = optBlackMoon->checkedId() == 0;
  m.DayPartOnly = optPOF->checkedId() == 1;
  m.Geocentric = chkGeoLat->isChecked();
  m.Parallax = chkParallax->isChecked();
  m.VulcanCalc = optVulcan->checkedId() == 0 ? 1 : 2;
  m.MCAlwaysAbove = optMCPolar->checkedId() == 1;
  const bool rays = optRayWeight->checkedId() == 1;
  // Compared before the field is overwritten in the next line; the answer decides at the end
  // whether the rays table is loaded again.
  const bool rays_changed = rays != m.UseRaysTolmen;
  m.UseRaysTolmen = rays;
  if (optVoC->checkedId() >= 0) m.VoidOfCourseType = optVoC->checkedId();

  // Progs/Dirns
  m.ProgDay = optProgDayType->checkedId() == 1 ? 1 : 0;
  m.ProgAngles = cmbAngProgs->currentIndex() + 1;
  // The item data holds the method number. The index would give only the place in the display
  // order.
  if (cmbPrimaryRate->currentIndex() >= 0) m.PrimRateMethod = cmbPrimaryRate->currentData().toInt();
  m.PrimRateConverse = cmbPrimaryConverse->currentIndex() + 1;
  m.UserProgRate = ParseProfileNumber(TrimBlanks(S(cmbUserProgRate->currentText()))).value_or(m.UserProgRate);
  {
    double value = 0.0;
    bool failed = false;
    ParseAngle(TrimBlanks(S(cmbUserDirRate->currentText())), value, failed);
    if (!failed) m.UserDirRate = value;
  }
  m.RelocateLatOnly = chkRelocate->isChecked();
  // The value histories are written here and nowhere else in the dialog, so values committed
  // before a Cancel do not reach the stored lists.
  WriteValueHistory(ValueHistory::kProgRate, prog_history_);
  WriteValueHistory(ValueHistory::kDirRate, dir_history_);

  // Zodiac
  if (QListWidgetItem* item = lstZodiac->currentItem()) m.SidAyanamsa = item->data(Qt::UserRole).toInt();
  // Follows the line that stores SidAyanamsa, because a sidereal default copies it. With list code
  // 5, sidereal stores 5 and draconic 9, and the chosen ayanamsa is remembered in both cases.
  m.Ayanamsa = optZodType->checkedId() == 0 ? 1 : (optZodType->checkedId() == 1 ? m.SidAyanamsa : 9);
  // Only with code 10 does the box hold the user's own value. For a listed ayanamsa it shows that
  // one's value, which must not overwrite UserSVP.
  if (m.SidAyanamsa == 10) {
    double value = 0.0;
    bool failed = false;
    ParseAngle(TrimBlanks(S(cmbUserZodiac->currentText())), value, failed);
    if (!failed) m.UserSVP = value;
  }
  m.OverrideZodiac = optZodiac->checkedId() == 1;
  WriteValueHistory(ValueHistory::kZodiac, zodiac_history_);
  m.VedicWarnTropical = chkVedicWarn->isChecked();

  // Houses
  m.HouseSystem = lstHouses->currentRow() + 1;
  m.HouseSystemSid = lstHouses2->currentRow() + 1;
  m.OverrideHouses = optHouses->checkedId() == 1;
  if (OptBaseMPHouse->checkedId() >= 0) m.BaseMPHouse = OptBaseMPHouse->checkedId();
  m.AlwaysShowAsc = chkShowAsc->isChecked();
  m.AlwaysShowMC = chkShowMC->isChecked();

  // Points: two digits a point, the form the settings keep and the reader parses.
  {
    std::string order;
    for (int i = 0; i < lstPoints->count(); ++i) {
      // The clamp guarantees exactly two digits for each point, without which the string could not
      // be split again. Points 1, 7 and 12 in that order give "010712".
      const int point = std::clamp(lstPoints->item(i)->data(Qt::UserRole).toInt(), 0, 99);
      order += static_cast<char>('0' + point / 10);
      order += static_cast<char>('0' + point % 10);
    }
    m.PlanetOrder = order;
  }

  // View Menu
  m.ViewMenuPages = view_page_draft_;

  // Misc
  m.ParansAsLST = optParanDisplay->checkedId() >= 1;
  // Implies the flag above as well, since option 2 also satisfies its test for 1 or more.
  m.ParansLSTAsTime = optParanDisplay->checkedId() == 2;
  m.NowButtonGiveSecs = optNowPrecision->checkedId() == 1;
  m.Sound = chkSound->isChecked();
  m.AllowOwnTreeMPs = chkMPTreeOwn->isChecked();
  m.TreeMPOrderUseSign = chkMPTreeSign->isChecked();
  m.Rounding = chkRounding->isChecked();
  m.IsTeacher = chkTeacher->isChecked();
  const bool web_email = EmailPref->checkedId() == 1;
  // The key is written only when the choice has really changed, unlike the flags further down,
  // which are written on each OK.
  if (web_email != m.ForceWebEmail) {
    m.ForceWebEmail = web_email;
    WriteFlag("ForceWebEmail", web_email);
  }

  // Compliments
  for (std::size_t i = 0; i < 6; ++i) {
    m.Compliments[i] = S(CompText[i]->text());
    // The stored keys count from 1, so the first line goes to "Compliments1" and the last to
    // "Compliments6".
    WriteIniString(kSecProduct, "Compliments" + std::to_string(i + 1), m.Compliments[i]);
  }
  m.DoCompliments = !chkCompliments->isChecked();
  WriteFlag("DoCompliments", m.DoCompliments);

  // Dates
  m.DefCentury = txtDefCentury->TypedValue();
  WriteIniString(kSecProduct, "DefCentury", std::to_string(m.DefCentury));
  m.UseDefault = optCalendar->checkedId() == 0;
  m.YearRange0 = txtYear0->TypedValue();
  m.YearRange1 = txtYear1->TypedValue();
  m.ShowOverride = chkCalendarOverride->isChecked();

  // Interps
  m.RTFOn = chkRTF->isChecked();
  m.WordProcessor = TrimBlanks(S(txtWP->text()));
  WriteIniString(kSecProduct, "WordProcessor", m.WordProcessor);
  WriteFlag("RTFOn", m.RTFOn);
  m.UseDefaultWP = optWP->checkedId() == 0;
  WriteFlag("UseDefaultWP", m.UseDefaultWP);

  // Charts
  m.AutoSave = chkAutoChartSave->isChecked();
  WriteFlag("AutoSave", m.AutoSave);
  if (optChtPrompt->checkedId() >= 0) m.ConversionStatus = optChtPrompt->checkedId();

  // Places: the atlas choice and the time-zone check (the default place and the lists were kept
  // when the user changed them).
  m.UseAtlas = optAtlas->checkedId() != 0;
  // Taken from the live binding, which AtlasClicked has already set. With the place files chosen
  // it still tells which atlas was used last.
  m.EmbeddedAtlas = AtlasBinding().UseEmbeddedAtlas;
  m.AutoTimezone = chkTZLookup->isChecked();
  WriteFlag("AutoTimezone", m.AutoTimezone);

  // Ephemerides: a chosen folder was proved, put in force and kept when it was chosen.

  // Stations
  if (optStations->checkedId() >= 0) m.StationMethod = optStations->checkedId();
  // Two days and 12 hours are stored as 2 + 12 / 24 = 2.5 days.
  m.StationTimeOrbDays = UDStationDays0->value() + UDStationDays1->value() / 24.0;
  // The two angle fields follow one rule, so the loop pairs each box with a pointer to the setting
  // it fills.
  for (auto [box, field] : {std::pair{txtStationDegs, &MainSettingsRecord::StationAngleOrbDegs},
                            std::pair{txtStationSpeed, &MainSettingsRecord::StationMinAbsDailyRate}}) {
    double value = 0.0;
    bool failed = false;
    ParseAngle(TrimBlanks(S(box->text())), value, failed);
    if (!failed) m.*field = value;
  }
  // The box shows a percentage and the setting keeps a fraction: 25 is stored as 0.25.
  m.StationRatioOfAvgSpeed = UDStationSpeedRatio->value() / 100.0;
  m.ShowInWheels = chkStationWheel->isChecked();

  // Eclipses
  m.EclipsePhaseTimes = optEclipse->checkedId() == 0;

  // AutoRun
  WriteIniString("Assistant", "AutoFile", auto_task_path_);

  // Glyphs: a changed choice writes its key and draws with the chosen glyph from now on.
  for (const GlyphFrame& f : kGlyphFrames) {
    GlyphOptions& options = (Glyphs().*f.options)();
    const int count = f.first == 0 ? 3 : 2;
    int chosen = 0;
    for (int k = 1; k <= count; ++k) {
      if (optGlyph[static_cast<std::size_t>(f.first + k - 1)]->isChecked()) chosen = k;
    }
    // When no button of a two-choice frame is checked, the second glyph is taken. For the
    // three-choice frame chosen stays 0 and the glyph in use is left alone.
    if (f.first != 0 && chosen == 0) chosen = 2;
    if (chosen != 0 && chosen != options.which()) options.SetWhich(chosen);
  }

  // The program takes the settings as from a read of the settings file.
  ApplySettings();
  // Done after the settings are in force, and only when the weighting was switched.
  if (rays_changed) LoadRaysTable();
  accept();
}

void PreferencesDialog::CancelClicked() {
  // What the Places tab did (the atlas opened, the place lists and the default place) took effect
  // when the user acted, and stays.
  QDialog::reject();
}

// --- The program's dialog ---------------------------------------------------------------------

PreferencesDialog& PreferencesWindow() {
  // Made once and kept for the run (the window remembers its tab); Qt may not have it destroyed
  // after the application object has gone.
  static QPointer<PreferencesDialog> dialog;
  // ShowPreferences makes the dialog a child of the window it opens over, so it can be destroyed
  // along with that window. The guarded pointer then turns null, and the next call builds a fresh
  // dialog that is filled from the settings again.
  if (!dialog) {
    dialog = new PreferencesDialog;
    // The cleanup reads the pointer when it runs, not now. If the dialog has already gone with its
    // parent, it deletes null, which does nothing.
    ReleaseWithRun([] { delete dialog.data(); });
  }
  return *dialog;
}

// The runner takes the place of exec() and must show the dialog itself, since ShowPreferences only
// fills, sizes and positions it. An empty runner restores the ordinary modal loop.
void SetPreferencesModalRunner(PreferencesModalRunner runner) { ModalRunner() = std::move(runner); }

// Opens the window at the given tab, or at the last one seen when tab is negative. The dialog
// outlives the call, so its unsaved control states do too.
void ShowPreferences(QWidget* parent, int tab) {
  PreferencesDialog& dialog = PreferencesWindow();
  // Filled once; later showings keep what the controls showed when the window was last hidden.
  if (dialog.Loaded()) {
    dialog.Activate(tab);
  } else {
    dialog.LoadFromSettings(tab);
  }
  // Without a parent the dialog keeps the owner, size and place it already has. When the owner
  // changes, the window flags are passed along, because setParent without them would turn the
  // dialog into a plain child widget.
  if (parent) {
    // Over the window that opened it, and its child, so that closing it returns there.
    if (dialog.parentWidget() != parent->window()) dialog.setParent(parent->window(), dialog.windowFlags());
    // Sized before the position is worked out, as centring needs the final width and height.
    dialog.FitOnce();
    const QRect area = parent->window()->frameGeometry();
    QPoint at = area.center() - QPoint(dialog.width() / 2, dialog.height() / 2);
    if (const QScreen* s = parent->screen()) {
      const QRect room = s->availableGeometry();
      // Keeps the dialog on screen: in a free area from 0 to 1919, a width of 600 allows x from 0
      // to 1319. The inner max covers a dialog wider than the screen, where the upper bound would
      // fall below the lower one, which std::clamp does not permit; the left edge wins.
      at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - dialog.width())));
      at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - dialog.height())));
    }
    dialog.move(at);
  }
  if (ModalRunner()) {
    ModalRunner()(dialog);
  } else {
    dialog.exec();
  }
}

// Registers ShowPreferences as the program's preferences command, so other code can open the
// window without including this dialog. It has to run before that command is first used.
void InstallPreferences() {
  SetPreferencesCommand(&ShowPreferences);
  InstallUserInput();
}

}  // namespace hy
