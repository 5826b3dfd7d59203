/*
 * Shows interpretation texts for an astrological selection, either in general terms or for the
 * points of a current chart. The selection lives in a shared record: Activate fills its gaps from
 * the chart and enters one of two modes, which set the caption, the information type and up to
 * three lists. A list choice is read back into that record by ReadItemSelections, and RefreshText
 * then assembles title and body from it. Closing only hides the window and saves its settings, so
 * PrepareToShow has to run before a closed window is shown again.
 */
#include "halcyra/interps/ui/interps_window.h"
#include "halcyra/foundation/ui/window_lifetime.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "halcyra/aspects/aspect_set.h"
#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/extra_points.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/degree_math.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/interps/interp_reports.h"
#include "halcyra/interps/ui/interp_report_dialog.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/outside_programs.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/ui/control_font.h"
#include "platform/folders.h"

namespace hy {
namespace {

// Strings outside the widgets are UTF-8 std::string, and fromStdString decodes them as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Cuts blanks and NULs from the end only, in whatever order they are mixed; leading blanks stay. A
// string of nothing but padding comes back empty, which callers test for.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Guarded, so a window closed with its parent is never deleted twice.
QPointer<Interps>& Instance() {
  // Being a QPointer, it turns null by itself when the window is destroyed, so TheInterps can tell
  // a dead window from a living one and make a new one.
  static QPointer<Interps> window;
  return window;
}

// What choosing a type records as the picked symbol's kind, so that a later pick of another kind
// chooses its own type again.
constexpr int kTypeKinds[kInterpInfoTypeCount + 1] = {0, 7, 2, 2, 2, 0, 0, 5, 5, 0, 6, 0, 0, 3, 1, 1, 1, 1, 0, 0, 0, 0, 0};

// A picked symbol's type in chart mode: a point its house and sign, a degree its degree, a cusp its
// sign on the cusp, an aspect the aspect, the chart its introduction; other kinds keep the type.
int ChartTypeOfKind(int kind, int type) {
  // Kinds 4 and 5 are not listed because Activate sends them to general mode, where
  // GeneralTypeOfKind handles them.
  switch (kind) {
    case 1: return 15;
    case 2: return 2;
    case 3: return 13;
    case 6: return 10;
    case 7: return 1;
    default: return type;
  }
}

// The general-mode counterpart of ChartTypeOfKind. Kind 4 opens type 2 (degree and sign lists) and
// kind 5 type 7 (house and level lists); kinds 0 and 7 go to type 1, which has no lists, and the
// rest keep the current type.
int GeneralTypeOfKind(int kind, int type) {
  switch (kind) {
    case 0: case 7: return 1;
    case 4: return 2;
    case 5: return 7;
    default: return type;
  }
}

// The lists of each type (kinds: 2 degree, 3 decanate, 4 sign, 5 element, 6 mode, 7 house,
// 8 quadrant, 9 hemisphere, 10 aspect, 11 ray, 12 lunar phase, 14 point, 24 level); -1: the lists
// stay as they are.
struct ListKinds {
  // Filled from the left: the first 0 ends the row, so a kind placed after a 0 would not be shown.
  // SetupItemLists relies on this to count the lists.
  int k[3];
};
// Indexed by information type, with row 0 as filler since types start at 1. Type 15, for example,
// is {14, 7, 4}: a point, a house and a sign list. The order in a row matters, because
// ReadItemSelections reads the first, second and third list by position.
constexpr ListKinds kGeneralLists[kInterpInfoTypeCount + 1] = {
    {{0, 0, 0}},    {{0, 0, 0}},    {{2, 4, 0}},    {{3, 4, 0}},    {{4, 24, 0}},   {{5, 24, 0}},
    {{6, 24, 0}},   {{7, 24, 0}},   {{8, 24, 0}},   {{9, 24, 0}},   {{10, 0, 0}},   {{11, 24, 0}},
    {{12, 0, 0}},   {{4, 7, 0}},    {{14, 0, 0}},   {{14, 7, 4}},   {{-1, 0, 0}},   {{-1, 0, 0}},
    {{14, 10, 14}}, {{14, 0, 0}},   {{14, 14, 0}},  {{14, 14, 14}}, {{14, 14, 14}}};
// In chart mode one chosen point already fixes its house, sign and longitude, so most types with
// lists need a single point list. Type 10 takes two points, type 20 two midpoint points, and types
// 21 and 22 three; type 13 lists houses.
constexpr ListKinds kChartLists[kInterpInfoTypeCount + 1] = {
    {{0, 0, 0}},  {{0, 0, 0}},  {{14, 0, 0}},  {{14, 0, 0}},  {{0, 0, 0}},   {{0, 0, 0}},
    {{0, 0, 0}},  {{0, 0, 0}},  {{0, 0, 0}},   {{0, 0, 0}},   {{14, 14, 0}}, {{0, 0, 0}},
    {{0, 0, 0}},  {{7, 0, 0}},  {{14, 0, 0}},  {{14, 0, 0}},  {{14, 0, 0}},  {{14, 0, 0}},
    {{14, 0, 0}}, {{14, 0, 0}}, {{14, 14, 0}}, {{14, 14, 14}}, {{14, 14, 14}}};

// Each name stands for three houses in turn: FillList picks (house - 1) / 3, so houses 1 to 3 give
// "Eastern" and 7 to 9 "Western". Reordering the names would break that.
const char* const kHemispheres[] = {"Eastern", "Northern", "Western", "Southern"};
// In zodiac order, so that (sign - 1) % 4 finds a sign's element: sign 5 gives 0, "Fire".
const char* const kElements[] = {"Fire", "Earth", "Air", "Water"};
// In zodiac order as well, for (sign - 1) % 3: sign 5 gives 1, "Fixed".
const char* const kModes[] = {"Cardinal", "Fixed", "Mutable"};
// In steps of 45 degrees from the conjunction, matching the phase numbers 1 to 8 that
// ModeChartClick works out.
const char* const kPhases[] = {"New Moon", "Crescent", "First Quarter", "Gibbous",
                               "Full Moon", "Disseminating", "Third Quarter", "Balsamic"};
// Unlike the other names, these stand for numbers that start at 0, so a level of 0 is
// "Definition".
const char* const kLevels[] = {"Definition", "Weak", "Strong"};

// The size of a window never placed, as the settings' defaults give it.
constexpr double kDefaultWidthTwips = 4590, kDefaultHeightTwips = 3390;

// Falls back to 15 twips a pixel (1440 to the inch at 96 pixels) when the screen reports none. The
// result is used as a divisor, so it must never be 0.
double TwipsX() { return ScreenTwips().x > 0 ? ScreenTwips().x : 15; }
double TwipsY() { return ScreenTwips().y > 0 ? ScreenTwips().y : 15; }

// Red sits in the lowest byte and blue in the third, the reverse of Qt's usual order: 0x0000FF is
// pure red and 0xFF0000 pure blue.
QColor ColourOf(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace

// Builds the widgets first, then the menus, then calls Load. The order is fixed: Load fills the
// Rulerships menu and resets option actions that BuildMenus creates, and it sets the font of
// text_.
Interps::Interps(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName("Interps");
  // The object outlives its closing, so TheInterps hands out the same window again and
  // PrepareToShow gives it a fresh start.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // An open interpretation window must not keep the program running once the other windows are
  // closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  panel_ = new QWidget(central);
  panel_->setObjectName("Panel1");
  auto* row = new QHBoxLayout(panel_);
  row->setContentsMargins(0, 0, 0, 0);
  // Lists are numbered from 1 here and throughout, matching their object names; entry 0 of items_
  // is not set.
  for (int k = 1; k <= 3; ++k) {
    auto* list = new QComboBox(panel_);
    list->setObjectName(QString("ItemName%1").arg(k));
    ApplyControlFont(list);
    {
      // The entries lead with the glyphs of points, signs and aspects: the symbol fonts stand behind
      // the control's own.
      QFont font = list->font();
      QStringList families{font.family()};
      families << GlyphFontFamilies();
      font.setFamilies(families);
      list->setFont(font);
    }
    // Up to about 100 pixels each, as wide as the longest names need at most; in a narrower
    // window the three share its width (each list's entries open at their full width).
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Together with the size policy above, this bases the width on 13 characters instead of the
    // longest entry, so refilling a list with longer names does not push the window wider.
    list->setMinimumContentsLength(13);
    list->setMinimumWidth(list->fontMetrics().averageCharWidth() * 4 + 24);
    list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The window sees the lists' keys first, which lets eventFilter wrap Up and Down and move
    // between lists.
    list->installEventFilter(this);
    row->addWidget(list);
    // QComboBox emits activated only for a choice made by the user. Filling a list or calling
    // setCurrentIndex does not come through here, so code that moves the selection has to call
    // ItemClick itself.
    connect(list, &QComboBox::activated, this, [this, k](int) { ItemClick(k); });
    items_[static_cast<std::size_t>(k)] = list;
  }
  row->addStretch(1);
  title_ = new QLineEdit(central);
  title_->setObjectName("TitleText");
  title_->setReadOnly(true);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  text_ = new QTextEdit(central);
  text_->setObjectName("InterpText");
  text_->setReadOnly(true);
  layout->addWidget(panel_);
  layout->addWidget(title_);
  layout->addWidget(text_, 1);
  setCentralWidget(central);
  BuildMenus();
  Load();
}

// What every opening of a closed window does, as a newly made one: rich-text reports on, the
// rulership sets as they are now, the options of the menu off, the stored placement and font.
void Interps::Load() {
  MainSettings().RTFOn = true;
  FillRulerTypes();
  // Both options act on toggled, so unchecking one that was on also runs its handler and takes the
  // effect off the window. On a new window nothing changes and no handler runs.
  option_top_->setChecked(false);
  option_transparent_->setChecked(false);
  ApplySettings();
  lists_ready_ = true;
  // With no chart slots remembered and a last kind of -1, the next Activate treats the picked
  // symbol as new and lets its kind choose the information type.
  prepared1_ = prepared2_ = 0;
  last_kind_ = -1;
}

// Rebuilds the menu from the current sets. Clearing the menu deletes the actions it owns, so
// ruler_types_ has to be emptied with it or it would keep dangling pointers.
void Interps::FillRulerTypes() {
  rulerships_->clear();
  ruler_types_.clear();
  RulershipTablesRecord& rulers = RulershipTables();
  // Levels count from 1, as the entries do; a lower value is raised so that the first set is
  // checked.
  if (rulers.RulershipLevel < 1) rulers.RulershipLevel = 1;
  // At least one entry is made: with no sets at all, the menu still offers "Modern".
  const int sets = std::max<int>(1, static_cast<int>(rulers.Sets.size()));
  for (int i = 1; i <= sets; ++i) {
    const std::string name = i <= static_cast<int>(rulers.Sets.size()) ? Trimmed(rulers.Sets[static_cast<std::size_t>(i - 1)].Name) : "Modern";
    QAction* a = rulerships_->addAction(i == 1 && name.empty() ? "&Modern" : Q(name));
    a->setObjectName(QString("RulerType%1").arg(i));
    a->setCheckable(true);
    a->setChecked(i == rulers.RulershipLevel);
    connect(a, &QAction::triggered, this, [this, i] { RulerTypeClick(i); });
    ruler_types_.push_back(a);
  }
}

// Looks an action up by its object name and gives null if there is none. The names set in
// BuildMenus are therefore keys: renaming "SaveText" or "ViewReport" there would break the mode
// methods, which use the result unchecked.
QAction* Interps::Action(const char* name) const { return findChild<QAction*>(name); }

// Makes all actions once, for the life of the window; only the rulership entries are remade later.
// Enabled states and check marks set here are starting values that Activate and the mode methods
// adjust.
void Interps::BuildMenus() {
  // Returns the action it names, so that a menu entry can be made, named and connected in one
  // expression.
  auto named = [](QAction* a, const char* name) {
    a->setObjectName(name);
    return a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  connect(named(file->addAction("&Open..."), "OpenFile"), &QAction::triggered, this, [this] {
    // Another interpretation file of the current kind, kept as the kind's file for this run.
    const std::string folder = FolderPath(kFolderInterpretations);
    const QString chosen = QFileDialog::getOpenFileName(this, "Open Interpretation File", Q(folder),
                                                        "Interpretation files (*.int);;All Files (*)");
    // The dialog gives an empty path when it is cancelled, and the current file then stays in use.
    if (chosen.isEmpty()) return;
    // Only the last suffix is dropped, so "a.b.int" gives "a.b".
    const std::string base = QFileInfo(chosen).completeBaseName().toStdString();
    // The settings hold a base name in the Interpretations folder, nothing else.
    if (QFileInfo(chosen).absolutePath() != QFileInfo(Q(folder)).absolutePath() || base.empty() ||
        base.find_first_of("/\\") != std::string::npos) {
      ShowMessage("Interpretation files are opened from the Interpretations folder.", kMbOk | kMbIconExclamation,
                  "Halcyra");
      return;
    }
    // Kinds count from 1 and the array from 0. A kind outside the range has no entry of its own,
    // and the choice is then not kept.
    if (kind_ >= 1 && kind_ <= kInterpKindCount) MainSettings().InterpFile[static_cast<std::size_t>(kind_ - 1)] = base;
    // The open file is let go first, so that RefreshText opens the newly chosen one rather than
    // carrying on with the old.
    CloseInterpFile();
    RefreshText();
  });
  connect(named(file->addAction("&Edit Interpretations..."), "EditInterp"), &QAction::triggered, this,
          [this] { EditInterpClick(); });
  file->addSeparator();
  connect(named(file->addAction("&Speak Interpretations"), "SpeakInterps"), &QAction::triggered, this,
          [this] { SpeakClick(); });
  connect(named(file->addAction("&View Full Report..."), "ViewReport"), &QAction::triggered, this,
          [this] { ReportClick(true); });
  connect(named(file->addAction("Export &Text..."), "SaveText"), &QAction::triggered, this,
          [this] { ReportClick(false); });
  file->addSeparator();
  connect(named(file->addAction("E&xit"), "ExitInterp"), &QAction::triggered, this, &QWidget::close);

  QMenu* mode = menuBar()->addMenu("&Mode");
  mode_general_ = named(mode->addAction("&General"), "ModeGeneral");
  mode_general_->setShortcut(QKeySequence("Ctrl+G"));
  mode_general_->setCheckable(true);
  mode_chart_ = named(mode->addAction("&Current Chart"), "ModeChart");
  mode_chart_->setShortcut(QKeySequence("Ctrl+C"));
  mode_chart_->setCheckable(true);
  // Stays off until Activate finds a valid first chart.
  mode_chart_->setEnabled(false);
  connect(mode_general_, &QAction::triggered, this, [this] { ModeGeneralClick(); });
  connect(mode_chart_, &QAction::triggered, this, [this] { ModeChartClick(); });
  // Kept as a member because UpdateGenderMenus hides it along with the two gender menus; otherwise
  // a stray line would remain at the end of the Mode menu.
  gender_sep_ = mode->addSeparator();
  chart1_gender_ = mode->addMenu("Chart &1 Gender");
  chart1_gender_->menuAction()->setObjectName("Chart1Gender");
  chart2_gender_ = mode->addMenu("Chart &2 Gender");
  chart2_gender_->menuAction()->setObjectName("Chart2Gender");
  // Persons are numbered 1 and 2, while the entries are 0 for male and 1 for female, the same
  // numbers InterpGenders holds.
  for (int person = 1; person <= 2; ++person) {
    QMenu* menu = person == 1 ? chart1_gender_ : chart2_gender_;
    auto& entries = person == 1 ? gender1_ : gender2_;
    for (int i = 0; i < 2; ++i) {
      QAction* a = menu->addAction(i == 0 ? "&Male" : "&Female");
      a->setObjectName(QString("Gender%1_%2").arg(person).arg(i));
      a->setCheckable(true);
      connect(a, &QAction::triggered, this, [this, person, i] { GenderClick(person, i); });
      entries[static_cast<std::size_t>(i)] = a;
    }
  }

  QMenu* info = menuBar()->addMenu("&Info");
  QAction* prev = named(info->addAction("&Prev"), "InfoScroll0");
  prev->setShortcut(QKeySequence(Qt::Key_F2));
  QAction* next = named(info->addAction("&Next"), "InfoScroll1");
  next->setShortcut(QKeySequence(Qt::Key_F3));
  // 0 steps back and 1 forward; InfoScrollClick works the direction out from this number.
  connect(prev, &QAction::triggered, this, [this] { InfoScrollClick(0); });
  connect(next, &QAction::triggered, this, [this] { InfoScrollClick(1); });
  info->addSeparator();
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) {
    QAction* a = info->addAction(InterpInfoTypeCaption(i));
    a->setObjectName(QString("InfoTypex%1").arg(i));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] { InfoTypeClick(i); });
    info_[static_cast<std::size_t>(i)] = a;
  }

  rulerships_ = menuBar()->addMenu("&Rulerships");  // its entries are made at each opening

  QMenu* options = menuBar()->addMenu("&Options");
  option_top_ = named(options->addAction("&Always on Top"), "OptionTop");
  option_top_->setCheckable(true);
  // Connected to toggled and not to triggered, so that Load's setChecked also reaches the window;
  // triggered answers only to the user.
  connect(option_top_, &QAction::toggled, this, [this](bool on) { SetTopMost(this, on); });
  option_transparent_ = named(options->addAction("&Transparent"), "OptionTransparent");
  option_transparent_->setCheckable(true);
  connect(option_transparent_, &QAction::toggled, this, [this](bool on) { SetFormTransparency(this, on); });
  option_auto_speak_ = named(options->addAction("&AutoSpeak"), "OptionAutoSpeak");
  option_auto_speak_->setCheckable(true);
  // Activate sets this check mark from the same setting, so the handler then merely writes back
  // the value it came from.
  connect(option_auto_speak_, &QAction::toggled, this, [](bool on) { MainSettings().InterpAutoSpeak = on; });
  options->addSeparator();
  QAction* wp = named(options->addAction("&Word Processor Options..."), "OptionWP");
  connect(wp, &QAction::triggered, this, [this] {
    const PreferencesCommand& prefs = InstalledMainWindowCommands().Preferences;
    if (prefs) prefs(this, 9);  // the Interps page: the word processor and rich text
  });
  // Greyed out if no preferences command is installed when the window is made; the handler looks
  // the command up again at each click.
  wp->setEnabled(static_cast<bool>(InstalledMainWindowCommands().Preferences));
  connect(named(options->addAction("&Font..."), "OptionFont"), &QAction::triggered, this, [this] {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, text_->font(), this, "Font");
    // On cancel neither the text nor the settings change. An accepted font goes to the settings
    // record now and to the settings file when the window closes.
    if (!ok) return;
    text_->setFont(font);
    MainSettingsRecord& m = MainSettings();
    m.InterpFont = font.family().toStdString();
    m.InterpFontSize = static_cast<float>(font.pointSizeF());
    m.InterpFontBold = font.bold();
    m.InterpFontItalic = font.italic();
  });
}

// Placement and size (twips) and the text's font from the main settings; a size of 0 or below
// leaves the window's size as it is (when first made, the settings' default size).
void Interps::ApplySettings() {
  const MainSettingsRecord& m = MainSettings();
  // Stored places are in twips, so a left edge of 3000 at 15 twips a pixel puts the window at
  // pixel 200.
  move(static_cast<int>(m.InterpLeft / TwipsX()), static_cast<int>(m.InterpTop / TwipsY()));
  // Qt sets WA_Resized once a widget has been given an explicit size. A new window therefore
  // starts from the defaults, 4590 / 15 = 306 by 3390 / 15 = 226 pixels, and a reopened one from
  // the size it has; a stored size above 0 overrides either.
  int width = testAttribute(Qt::WA_Resized) ? this->width() : static_cast<int>(kDefaultWidthTwips / TwipsX());
  int height = testAttribute(Qt::WA_Resized) ? this->height() : static_cast<int>(kDefaultHeightTwips / TwipsY());
  if (m.InterpWidth > 0) width = static_cast<int>(m.InterpWidth / TwipsX());
  if (m.InterpHeight > 0) height = static_cast<int>(m.InterpHeight / TwipsY());
  resize(width, height);
  QFont font = text_->font();
  // A leading '@' marks the vertical-writing variant of a font on Windows; such a family, like an
  // empty one, leaves the present family in place.
  if (!m.InterpFont.empty() && m.InterpFont[0] != '@') font.setFamily(QString::fromStdString(m.InterpFont));
  if (m.InterpFontSize > 0) font.setPointSizeF(m.InterpFontSize);
  font.setBold(m.InterpFontBold);
  font.setItalic(m.InterpFontItalic);
  text_->setFont(font);
  text_->setTextColor(ColourOf(m.InterpFontCol));
  // The palette colours text that carries no colour of its own, while setTextColor above sets only
  // the current character format.
  QPalette palette = text_->palette();
  palette.setColor(QPalette::Text, ColourOf(m.InterpFontCol));
  text_->setPalette(palette);
}

// Does nothing for a window that is new or still open, so calling it before each showing does not
// reset a window in use.
void Interps::PrepareToShow() {
  if (!unloaded_) return;
  unloaded_ = false;
  // Load restores a normal window's place and size, so a state left from the last closing has to
  // go first.
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  Load();
}

// Saves the placement and font, stops the speech this window started, and marks the window as
// closed. The interpretation file is closed too, so a later opening reads it anew.
void Interps::closeEvent(QCloseEvent* event) {
  CloseInterpFile();
  MainSettingsRecord& m = MainSettings();
  // A minimized or maximized window does not have its normal place and size, so the values already
  // in the settings are kept and written instead.
  if (!isMinimized() && !isMaximized()) {
    m.InterpLeft = pos().x() * TwipsX();
    m.InterpTop = pos().y() * TwipsY();
    m.InterpWidth = width() * TwipsX();
    m.InterpHeight = height() * TwipsY();
  }
  // The placement and the text's font go to the main settings file as the window closes.
  const std::string file = MainSettingsPath();
  // Without a settings path nothing is written, but the record in memory still holds the new
  // placement for the next opening in this run.
  if (!file.empty()) {
    // Numbers and flags share one loop as doubles, a flag being -1 for on and 0 for off.
    for (const auto& [key, value] :
         {std::pair<const char*, double>{"InterpLeft", m.InterpLeft}, {"InterpTop", m.InterpTop},
          {"InterpWidth", m.InterpWidth}, {"InterpHeight", m.InterpHeight},
          {"InterpFontCol", static_cast<double>(m.InterpFontCol)}, {"InterpFontSize", m.InterpFontSize},
          {"InterpFontBold", m.InterpFontBold ? -1.0 : 0.0}, {"InterpFontItalic", m.InterpFontItalic ? -1.0 : 0.0}})
      WriteIniString(kSecProduct, key, SignFormNumber(value), file);
    WriteIniString(kSecProduct, "InterpFont", m.InterpFont, file);
    WriteIniNumber(kSecProduct, "InterpAutoSpeak", m.InterpAutoSpeak ? -1 : 0, file);
  }
  // Speech started elsewhere is left running: spoke_ is set only when this window's own SpeakText
  // call succeeded.
  if (spoke_) StopSpeaking();
  QMainWindow::closeEvent(event);
  // Tells PrepareToShow that the next showing is a new opening.
  unloaded_ = true;
}

// Escape goes through close(), so that closeEvent still saves the settings.
void Interps::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// General mode has one fixed caption. In chart mode the first chart names the window, except for
// type 10 between two different charts, where the file's kind words the relation. A case that fits
// none of these leaves the caption as it was.
void Interps::SetInterpCaption() {
  const InterpSelectionState& s = InterpSelectionFields();
  if (!s.InterpChartMode) {
    setWindowTitle("General Interpretations");
    return;
  }
  // A second chart equal to the first means a single chart, not a pair.
  const bool pair = s.InterpChart1 != s.InterpChart2 && IsValidSlot(s.InterpChart2);
  auto chart_text = [](int slot) {
    // A derived chart without a name of its own is its base chart's.
    const ChartRecord& r = ChartTable(slot).Record;
    std::string name = TrimBlanks(TrimNull(r.Details.Name));
    if (name.empty()) name = TrimBlanks(TrimNull(r.BaseDetails.Name));
    return name + " - " + Trimmed(ChartTypeNameOfSlot(slot));
  };
  // Only the aspect type reads both charts, so other types are captioned by chart 1 even when a
  // pair is set.
  if (s.InterpInfoType != 10 || !pair) {
    if (IsValidSlot(s.InterpChart1)) setWindowTitle(Q(chart_text(s.InterpChart1)));
    return;
  }
  const InterpPersons& people = InterpPeople();
  switch (kind_) {
    case 6: setWindowTitle(Q("Synastry - " + people.InterpNames[0] + " to " + people.InterpNames[1])); break;
    case 7: setWindowTitle(Q("Transits to " + chart_text(s.InterpChart2))); break;
    case 8: setWindowTitle(Q("Progressions to " + chart_text(s.InterpChart2))); break;
    case 9: setWindowTitle(Q("Directions to " + chart_text(s.InterpChart2))); break;
    default: break;
  }
}

// Gender matters to this window only for kind 6, the synastry texts, so the entries are hidden for
// other kinds. The check marks are set in either case; a gender other than 0 or 1 leaves both
// entries unchecked.
void Interps::UpdateGenderMenus() {
  const InterpPersons& people = InterpPeople();
  const bool synastry = kind_ == 6;
  gender_sep_->setVisible(synastry);
  chart1_gender_->menuAction()->setVisible(synastry);
  chart2_gender_->menuAction()->setVisible(synastry);
  for (int i = 0; i < 2; ++i) {
    gender1_[static_cast<std::size_t>(i)]->setChecked(people.InterpGenders[0] == i);
    gender2_[static_cast<std::size_t>(i)]->setChecked(people.InterpGenders[1] == i);
  }
  if (synastry) {
    chart1_gender_->setTitle(Q(people.InterpNames[0] + "'s Gender"));
    chart2_gender_->setTitle(Q(people.InterpNames[1] + "'s Gender"));
  }
}

// Takes up the selection other windows left in the shared record. The file is opened first, and a
// failure ends here with the window's mode and text unchanged. Missing parts of the selection are
// then filled in before the mode method builds the lists and the text from them.
void Interps::Activate() {
  InterpSelectionState& s = InterpSelectionFields();
  // Remembered as the window's own kind, because the shared one changes when another reader opens
  // a file; RefreshText puts it back.
  kind_ = InterpFiles().CurrentInterpKind;
  bool failed = false;
  OpenInterpFile(failed);
  if (failed) return;
  LoadWeightsFile();
  option_auto_speak_->setChecked(MainSettings().InterpAutoSpeak);
  // A second slot of 0 stands for "the same chart", and the comparisons of the two slots below
  // depend on it being filled in.
  if (s.InterpChart2 == 0) s.InterpChart2 = s.InterpChart1;
  mode_chart_->setEnabled(IsValidSlot(s.InterpChart1));
  // Kinds 4 and 5 are shown in general mode even when a chart is there; GeneralTypeOfKind then
  // picks their type.
  if (!IsValidSlot(s.InterpChart1) || s.InterpSymbolKind == 4 || s.InterpSymbolKind == 5) {
    ModeGeneralClick();
  } else {
    if (s.InterpChart1 != prepared1_ || s.InterpChart2 != prepared2_) {
      prepared1_ = s.InterpChart1;
      prepared2_ = s.InterpChart2;
    }
    // The same slot twice is passed as 0, meaning no second chart.
    SetInterpChart(s.InterpChart1, s.InterpChart2 == s.InterpChart1 ? 0 : s.InterpChart2);
    const ChartSlot& chart = ChartTable(s.InterpChart1);
    // Zero counts as not chosen for these fields. The order matters: the house and longitude come
    // from the point, and the sign from the longitude, so each must be settled before the next.
    if (s.InterpPointA == 0) s.InterpPointA = 1;
    // Numbers above kMaxPoints belong to extra-ring points and would run past the chart's
    // longitude array, so the house and longitude are looked up here for ordinary points only.
    if (s.InterpHouse == 0 && s.InterpPointA <= kMaxPoints) s.InterpHouse = InterpHouseOfPoint(s, s.InterpPointA);
    if (s.InterpLongitude == 0 && s.InterpPointA <= kMaxPoints)
      s.InterpLongitude = std::max(0.0, chart.Longitude[static_cast<std::size_t>(s.InterpPointA)]);
    if (s.InterpSign == 0) s.InterpSign = SignOfLongitude(s.InterpLongitude);
    if (s.InterpPointB == 0) s.InterpPointB = 1;
    ModeChartClick();
  }
  // Comes after SetInterpChart, so that the menu titles are built from the names of the charts now
  // shown.
  UpdateGenderMenus();
  last_kind_ = s.InterpSymbolKind;
}

// Switches to texts that need no chart. Report and export are turned off, since they are offered
// for a chart only. The type is settled before the check marks, lists and text, which all follow
// from it.
void Interps::ModeGeneralClick() {
  InterpSelectionState& s = InterpSelectionFields();
  s.InterpChartMode = false;
  mode_chart_->setChecked(false);
  mode_general_->setChecked(true);
  SetInterpCaption();
  Action("SaveText")->setEnabled(false);
  Action("ViewReport")->setEnabled(false);
  // Types 16 and 17 have no general lists (-1 in kGeneralLists) and can be chosen only with a
  // chart.
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) info_[static_cast<std::size_t>(i)]->setEnabled(i != 16 && i != 17);
  // A type carried over from chart mode may just have been disabled; type 14, a single point list,
  // takes its place.
  if (!info_[static_cast<std::size_t>(s.InterpInfoType)]->isEnabled()) s.InterpInfoType = 14;
  // Only a newly picked symbol chooses a type. A plain switch of mode finds the kind unchanged and
  // keeps the type the user was reading.
  if (s.InterpSymbolKind != last_kind_) s.InterpInfoType = GeneralTypeOfKind(s.InterpSymbolKind, s.InterpInfoType);
  last_kind_ = s.InterpSymbolKind;
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) info_[static_cast<std::size_t>(i)]->setChecked(i == s.InterpInfoType);
  SetupItemLists();
  RefreshText();
  // Types without lists hide them, and a hidden list cannot usefully take the focus.
  if (items_[1]->isVisible()) items_[1]->setFocus();
}

// Shows the texts for the current chart and does nothing without a valid one. The point positions
// are looked up before the lists are filled, the lists are read back so that house, sign and
// longitude fit the chosen entry, and only then is the text assembled.
void Interps::ModeChartClick() {
  InterpSelectionState& s = InterpSelectionFields();
  if (!IsValidSlot(s.InterpChart1)) return;
  if (s.InterpChart2 == 0) s.InterpChart2 = s.InterpChart1;
  s.InterpChartMode = true;
  mode_chart_->setChecked(true);
  mode_general_->setChecked(false);
  Action("SaveText")->setEnabled(true);
  Action("ViewReport")->setEnabled(true);
  // Types 21 and 22 are offered in general mode only.
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) info_[static_cast<std::size_t>(i)]->setEnabled(i != 21 && i != 22);
  if (s.InterpSymbolKind != last_kind_) s.InterpInfoType = ChartTypeOfKind(s.InterpSymbolKind, s.InterpInfoType);
  last_kind_ = s.InterpSymbolKind;
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) info_[static_cast<std::size_t>(i)]->setChecked(i == s.InterpInfoType);
  SetInterpCaption();
  // Fills InterpListPosA with the point's place in the list, which FillList uses to choose the
  // entry. A result of 0 means the point is not there; it is kept for the message at the end.
  const bool found = InterpPointIndex(s.InterpChart1, s.InterpPointA, s.InterpListPosA) != 0;
  // Must follow the lookup, which needs the number as it was picked. Point 103, for instance,
  // becomes 3 here; where a point list is shown, ReadItemSelections afterwards stores the number
  // of the chosen entry.
  if (s.InterpPointA > 100) s.InterpPointA -= 100;
  if (s.InterpChart1 == s.InterpChart2 && s.InterpPointB == s.InterpPointA) s.InterpListPosB = s.InterpListPosA;
  else InterpPointIndex(s.InterpChart2, s.InterpPointB, s.InterpListPosB);
  const ChartSlot& chart = ChartTable(s.InterpChart1);
  // The phase is the lead of point 1 over point 3 in steps of 45 degrees. At longitudes 100 and 10
  // the lead is 90, 90 / 45 is 2, and the phase is 3, "First Quarter". The % 8 keeps a quotient of
  // 8 from giving a phase 9.
  s.InterpLunarPhase = static_cast<int>(FMod(chart.Longitude[1] - chart.Longitude[3], 360.0) / 45.0) % 8 + 1;
  s.InterpLevel = 0;
  SetupItemLists();
  ReadItemSelections();
  RefreshText();
  // Placed after RefreshText, which would otherwise overwrite the message with the text of
  // whichever entry the list fell back to.
  if (!found) {
    title_->setText("No interpretation");
    text_->setPlainText("Selected symbol information: There is no interpretation available.");
  }
  if (items_[1]->isVisible()) items_[1]->setFocus();
}

// Changes the type but keeps the selection, so the same point or sign is carried from one type to
// the next where the new lists can show it.
void Interps::InfoTypeClick(int index) {
  if (index < 1 || index > kInterpInfoTypeCount) return;
  InterpSelectionState& s = InterpSelectionFields();
  s.InterpInfoType = index;
  SetInterpCaption();
  // A click toggles a checkable action, so choosing the current type again would uncheck it;
  // setting all the marks keeps exactly one on.
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) info_[static_cast<std::size_t>(i)]->setChecked(i == index);
  if (s.InterpChartMode) {
    // Reading a type without lists sets InterpListPosA to 0, so the positions are found again from
    // the point numbers before the lists are filled.
    InterpPointIndex(s.InterpChart1, s.InterpPointA, s.InterpListPosA);
    InterpPointIndex(s.InterpChart2, s.InterpPointB, s.InterpListPosB);
  }
  SetupItemLists();
  RefreshText();
  // Recorded as both the picked and the last kind, so that entering a mode again does not take
  // this choice for a new pick and change the type.
  s.InterpSymbolKind = kTypeKinds[index];
  last_kind_ = s.InterpSymbolKind;
  if (items_[1]->isVisible()) items_[1]->setFocus();
}

// Steps to the nearest enabled type, wrapping at both ends, and gives up after one full round so
// that it cannot loop for ever.
void Interps::InfoScrollClick(int index) {
  int t = InterpSelectionFields().InterpInfoType;
  for (int n = 0; n < kInterpInfoTypeCount; ++n) {
    // Works on types from 1 up. With 22 types, back from 1 is (1 + 22 - 2) % 22 + 1 = 22, and
    // forward from 22 is (22 + 22) % 22 + 1 = 1. Adding the count keeps the left side of % from
    // going negative.
    t = ((t + kInterpInfoTypeCount + 2 * index - 2) % kInterpInfoTypeCount) + 1;
    if (info_[static_cast<std::size_t>(t)]->isEnabled()) {
      InfoTypeClick(t);
      return;
    }
  }
}

void Interps::SetupItemLists() {
  const InterpSelectionState& s = InterpSelectionFields();
  // Keeps a type out of range from reading past the tables.
  const int type = std::clamp(s.InterpInfoType, 1, kInterpInfoTypeCount);
  const ListKinds& kinds = s.InterpChartMode ? kChartLists[type] : kGeneralLists[type];
  if (kinds.k[0] < 0) return;
  // Counts the kinds before the first 0: {14, 7, 4} shows three lists and {4, 24, 0} two.
  const int shown = kinds.k[0] == 0 ? 0 : kinds.k[1] == 0 ? 1 : kinds.k[2] == 0 ? 2 : 3;
  FillItemLists(kinds.k[0], kinds.k[1], kinds.k[2], shown);
}

void Interps::FillItemLists(int kind1, int kind2, int kind3, int shown) {
  // While the lists are half filled they do not match the selection, so ItemClick ignores calls
  // until this is set again.
  lists_ready_ = false;
  const int kinds[3] = {kind1, kind2, kind3};
  for (int k = 1; k <= 3; ++k) {
    QComboBox* list = items_[static_cast<std::size_t>(k)];
    // A hidden list keeps its old entries, which is why ReadItemSelections has to skip hidden
    // lists.
    if (k > shown) {
      list->hide();
      continue;
    }
    list->clear();
    FillList(k, kinds[k - 1]);
    list->show();
  }
  panel_->setVisible(shown > 0);
  lists_ready_ = true;
}

// One list of a kind, with the entry the selection stands for chosen. Each entry carries the
// number it stands for (a point, a sign, ...).
namespace {
// A glyph's drawable text, without the blanks a glyph table pads it with.
std::string GlyphOf(const std::string& codes) { return GlyphText(codes).trimmed().toStdString(); }
}  // namespace

// Fills a list that the caller has already cleared. selected counts from 0, as the combo box does,
// while most selection fields count from 1. An aspect or ray of 0, or a point the general list
// lacks, is set to 1 in the shared selection, not merely shown that way.
void Interps::FillList(int list, int kind) {
  InterpSelectionState& s = InterpSelectionFields();
  QComboBox* box = items_[static_cast<std::size_t>(list)];
  int selected = 0;
  auto add = [box](const std::string& text, int value) { box->addItem(Q(text), value); };
  // Clamped copies for choosing an entry; the selection's own sign and house are left alone.
  const int sign = std::clamp(s.InterpSign, 1, 12), house = std::clamp(s.InterpHouse, 1, 12);
  // The degree sign as UTF-8 bytes, which is what Q expects.
  const std::string degree = "\xC2\xB0";
  switch (kind) {
    case 2:
      for (int d = 0; d < 30; ++d) add(std::to_string(d) + degree + "00'-" + std::to_string(d) + degree + "59'", d + 1);
      // The whole degrees within the sign: longitude 45.5 leaves 15.5 and chooses entry 15, the
      // one from 15°00' to 15°59'.
      selected = static_cast<int>(FMod(s.InterpLongitude, 30.0));
      break;
    case 3:
      for (int d = 0; d < 30; d += 10) add(std::to_string(d) + degree + "00'-" + std::to_string(d + 9) + degree + "59'", d / 10 + 1);
      // Longitude 45.5 gives 15 / 10 = 1, the second decanate, from 10°00' to 19°59'.
      selected = static_cast<int>(FMod(s.InterpLongitude, 30.0)) / 10;
      break;
    case 4:
      for (int i = 1; i <= 12; ++i) add(GlyphOf(Glyphs().Sign(i)) + " " + SignNames()[static_cast<std::size_t>(i - 1)], i);
      selected = sign - 1;
      break;
    case 5:
      for (int i = 0; i < 4; ++i) add(kElements[i], i + 1);
      selected = (sign - 1) % 4;
      break;
    case 6:
      for (int i = 0; i < 3; ++i) add(kModes[i], i + 1);
      selected = (sign - 1) % 3;
      break;
    case 7:
      for (int i = 1; i <= 12; ++i) add(OrdinalText(i) + " House", i);
      selected = house - 1;
      break;
    case 8:
      for (int i = 1; i <= 4; ++i) add(OrdinalText(i) + " Quadrant", i);
      // Three houses to a quadrant: house 7 gives 6 / 3 = 2, the third entry.
      selected = (house - 1) / 3;
      break;
    case 9:
      for (int i = 0; i < 4; ++i) add(kHemispheres[i], i + 1);
      selected = (house - 1) / 3;
      break;
    case 10:
      // The first list offers the active aspect set, numbered as InterpAspect is. In a later list
      // the aspects are those named by the interpretation file, and that list starts at its first
      // entry.
      if (list == 1) {
        const AspectSet& set = AspectTables().Active;
        for (int i = 1; i <= set.Count(); ++i) {
          const AspectDefinition& a = set.Aspects[static_cast<std::size_t>(i - 1)];
          add(GlyphCodeText(a.Glyph).toStdString() + " " + Trimmed(a.Name), i);
        }
        if (s.InterpAspect == 0) s.InterpAspect = 1;
        selected = s.InterpAspect - 1;
      } else {
        const InterpFileState& f = InterpFiles();
        for (int i = 1; i <= f.InterpAspectCount; ++i) add(Trimmed(f.InterpAspectNames[static_cast<std::size_t>(i)]), i);
        selected = 0;
      }
      break;
    case 11:
      for (int i = 1; i <= 7; ++i) add(OrdinalText(i) + " Ray", i);
      if (s.InterpRay == 0) s.InterpRay = 1;
      selected = s.InterpRay - 1;
      break;
    case 12:
      for (int i = 0; i < 8; ++i) add(kPhases[i], i + 1);
      selected = std::clamp(s.InterpLunarPhase, 1, 8) - 1;
      break;
    case 14:
      if (s.InterpChartMode && IsValidSlot(s.InterpChart1)) {
        // Chart 1's points in the first list, chart 2's in the others (the midpoints are taken in
        // chart 1, so their lists all offer chart 1's points).
        const bool midpoint = s.InterpInfoType >= 20;
        // An invalid second slot falls back to chart 1 below, so a point list always has a chart
        // to read.
        const int slot = list == 1 || midpoint ? s.InterpChart1 : s.InterpChart2;
        const ChartSlot& chart = ChartTable(IsValidSlot(slot) ? slot : s.InterpChart1);
        for (int i = 1; i <= chart.DisplayedCount && i <= kMaxPoints; ++i) {
          const int p = chart.DisplayList[static_cast<std::size_t>(i)];
          // Numbers below 1 are not points; PointName and the glyph table are not asked about
          // them.
          if (p < 1) continue;
          if (p > kFixedPointCount && Trimmed(PointName(p)).empty()) continue;
          // Points beyond the fixed ones get blanks where a glyph would stand, so the names still
          // line up roughly.
          add((p > kFixedPointCount ? "   " : GlyphOf(Glyphs().Point(p)) + " ") + Trimmed(PointName(p)), p);
        }
        // Then the points the chart's wheel showed on an extra ring, numbered from 101.
        const std::vector<ExtraRingPoint> ring = ExtraRingPointsOf(IsValidSlot(slot) ? slot : s.InterpChart1);
        for (std::size_t e = 0; e < ring.size(); ++e) add("   " + ring[e].Name, kFirstExtraRingPoint + static_cast<int>(e));
        const int pos = list == 1 ? s.InterpListPosA : s.InterpListPosB;
        selected = pos >= 1 && pos <= box->count() ? pos - 1 : 1;
      } else {
        for (int p = 1; p <= kFixedPointCount; ++p) add(GlyphOf(Glyphs().Point(p)) + " " + Trimmed(PointName(p)), p);
        // A chart may have left a point here that the general list does not hold, so the selection
        // itself moves to point 1 to agree with the entry shown.
        if (s.InterpPointA < 1 || s.InterpPointA > kFixedPointCount) s.InterpPointA = 1;
        selected = s.InterpPointA - 1;
      }
      break;
    case 24:
      for (int i = 0; i < 3; ++i) add(kLevels[i], i);
      selected = std::clamp(s.InterpLevel, 0, 2);
      break;
    default:
      break;
  }
  // The clamp covers selections the list is too short for. An empty list is left without a current
  // entry, and ReadItemSelections then reads it as 0.
  if (box->count() > 0) box->setCurrentIndex(std::clamp(selected, 0, box->count() - 1));
}

// The reverse of FillList: turns the chosen entries back into the shared selection. Chart mode
// goes by the numbers the entries carry, since a chart's points may come in any order; general
// mode goes by position, since its lists run through their numbers from 1.
void Interps::ReadItemSelections() {
  InterpSelectionState& s = InterpSelectionFields();
  int p[4] = {0, 0, 0, 0};
  int v[4] = {0, 0, 0, 0};
  for (int k = 1; k <= 3; ++k) {
    QComboBox* list = items_[static_cast<std::size_t>(k)];
    // isHidden tells whether the list itself was hidden. isVisible would also be false while the
    // whole window is not yet shown, and the choices would be lost on the first opening.
    if (list->isHidden() || list->currentIndex() < 0) continue;
    p[k] = list->currentIndex() + 1;
    v[k] = list->currentData().toInt();
  }
  s.InterpListPosA = p[1];
  const int type = s.InterpInfoType;
  if (s.InterpChartMode && IsValidSlot(s.InterpChart1)) {
    const ChartSlot& chart = ChartTable(s.InterpChart1);
    if (type == 13) {
      // A cusp has no point, so its sign is taken from the longitude of the chosen house's cusp.
      s.InterpHouse = std::max(1, p[1]);
      s.InterpSign = SignOfLongitude(chart.Cusps[static_cast<std::size_t>(s.InterpHouse)]);
    } else if (type >= 20) {
      // A 0 means nothing was chosen in that list, and the earlier point stays.
      if (v[1]) s.InterpPointA = v[1];
      if (v[2]) s.InterpPointB = v[2];
      if (type >= 21 && v[3]) s.InterpPointC = v[3];
    } else if (v[1] >= 1) {
      s.InterpPointA = v[1];
      s.InterpListPosA = std::max(1, p[1]);
      // Ordinary points have their place in the chart's arrays; numbers above that are looked up
      // among the extra-ring points, which carry their own house and longitude.
      if (v[1] <= kMaxPoints) {
        s.InterpHouse = InterpHouseOfPoint(s, v[1]);
        s.InterpLongitude = std::max(0.0, chart.Longitude[static_cast<std::size_t>(v[1])]);
        s.InterpSign = SignOfLongitude(s.InterpLongitude);
      } else if (const std::optional<ExtraRingPoint> extra = InterpExtraRingPoint(s, v[1])) {
        s.InterpHouse = extra->House;
        s.InterpLongitude = extra->Longitude;
        s.InterpSign = SignOfLongitude(s.InterpLongitude);
      }
      if (type == 10 && v[2] >= 1) {
        s.InterpPointB = v[2];
        s.InterpListPosB = p[2];
      }
    }
    // The general rules below go by position and would overwrite what was just read from the
    // chart.
    return;
  }
  switch (type) {
    // Entry 16 of the degrees in sign 2 gives 30 + 15 + 0.5 = 45.5. The half degree keeps the
    // value clear of the boundary, so FillList finds the same degree and sign again.
    case 2: s.InterpLongitude = (p[2] - 1) * 30 + (p[1] - 1) + 0.5; s.InterpSign = SignOfLongitude(s.InterpLongitude); break;
    case 3: s.InterpLongitude = (p[2] - 1) * 30 + (p[1] - 1) * 10 + 0.5; s.InterpSign = SignOfLongitude(s.InterpLongitude); break;
    // The position is used as a sign for elements and modes too, giving the first sign that has
    // them: element 3, "Air", gives 60.5 and sign 3. The second list is the level, and the
    // position less 1 is its number.
    case 4: case 5: case 6:
      s.InterpLongitude = (p[1] - 1) * 30 + 0.5;
      s.InterpSign = SignOfLongitude(s.InterpLongitude);
      s.InterpLevel = std::max(0, p[2] - 1);
      break;
    case 7: s.InterpHouse = p[1]; s.InterpLevel = std::max(0, p[2] - 1); break;
    // Takes the first house of the group: entry 3 gives house 7, which FillList turns back into
    // entry 3.
    case 8: case 9: s.InterpHouse = (p[1] - 1) * 3 + 1; s.InterpLevel = std::max(0, p[2] - 1); break;
    case 10: s.InterpAspect = p[1]; s.InterpLevel = 0; break;
    case 11: s.InterpRay = p[1]; s.InterpLevel = std::max(0, p[2] - 1); break;
    case 12: s.InterpLunarPhase = p[1]; break;
    case 13: s.InterpSign = p[1]; s.InterpHouse = p[2]; break;
    case 14: case 19: s.InterpPointA = p[1]; break;
    // Matches the order of the lists in kGeneralLists for this type: point, house, sign. The two
    // have to be changed together.
    case 15: s.InterpPointA = p[1]; s.InterpHouse = p[2]; s.InterpSign = p[3]; break;
    case 18: s.InterpPointA = p[1]; s.InterpAspect = p[2]; s.InterpPointB = p[3]; break;
    case 20: s.InterpPointA = p[1]; s.InterpPointB = p[2]; break;
    case 21: case 22: s.InterpPointA = p[1]; s.InterpPointB = p[2]; s.InterpPointC = p[3]; break;
    default: break;
  }
}

// Which list was used does not matter, since the whole selection is read again.
void Interps::ItemClick(int) {
  if (!lists_ready_) return;
  ReadItemSelections();
  RefreshText();
}

// Up on the first entry wraps to the last and Down on the last to the first; Left and Right step
// between the shown lists.
bool Interps::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (int k = 1; k <= 3; ++k) {
      QComboBox* list = items_[static_cast<std::size_t>(k)];
      if (watched != list) continue;
      const int key = static_cast<QKeyEvent*>(event)->key();
      const int n = list->count();
      if (key == Qt::Key_Up && n > 0 && list->currentIndex() == 0) {
        // setCurrentIndex does not emit activated, so the text is refreshed by calling ItemClick.
        // Returning true keeps the list from handling the key a second time.
        list->setCurrentIndex(n - 1);
        ItemClick(k);
        return true;
      }
      if (key == Qt::Key_Down && n > 0 && list->currentIndex() == n - 1) {
        list->setCurrentIndex(0);
        ItemClick(k);
        return true;
      }
      // Left and Right are swallowed even at the outer lists, so that the combo box does not use
      // them to change its own entry.
      if (key == Qt::Key_Right) {
        if (k < 3 && !items_[static_cast<std::size_t>(k + 1)]->isHidden()) items_[static_cast<std::size_t>(k + 1)]->setFocus();
        return true;
      }
      if (key == Qt::Key_Left) {
        // Lists are shown from the left without gaps, so the one before a focused list is shown as
        // well.
        if (k > 1) items_[static_cast<std::size_t>(k - 1)]->setFocus();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Assembles the text for the present selection and shows it, speaking it if AutoSpeak is on. It
// reads the shared selection only, so callers must have stored their changes there first. A file
// that cannot be read, or a fault on the way, ends in a message and nothing is spoken.
void Interps::RefreshText() {
  // Other readers (the reports, Item Info) choose their own kinds; this window reads its own.
  InterpFiles().CurrentInterpKind = kind_;
  bool failed = false;
  OpenInterpFile(failed);
  if (failed) {
    title_->setText("No interpretation");
    text_->setPlainText("The interpretation file could not be read.");
    return;
  }
  std::string body, title;
  // A fault while assembling shows in the text box instead of ending the program.
  try {
    GenerateChartInterp(body, title, true);
  } catch (const std::exception& e) {
    text_->setPlainText(Q(std::string("Error: ") + e.what()));
    return;
  }
  title_->setText(Q(title));
  text_->setPlainText(Q(body));
  if (MainSettings().InterpAutoSpeak) {
    // A failure to speak is passed over silently here, as a message at each change of entry would
    // get in the way; SpeakClick reports it.
    if (SpeakText(title + "; " + body) != 0) spoke_ = true;
  }
}

// Speaks what the boxes hold at the moment, messages included, without assembling the text again.
void Interps::SpeakClick() {
  if (SpeakText(title_->text().toStdString() + "; " + text_->toPlainText().toStdString()) == 0) {
    ShowMessage("Unable to run speech engine.", kMbOk | kMbIconExclamation, "Halcyra");
    return;
  }
  spoke_ = true;
}

void Interps::EditInterpClick() {
  // The editor's section of each information type, two digits a type; the midpoint types have none.
  static constexpr char kSections[] = "01040514080913060711101218151715151910";
  const int type = InterpSelectionFields().InterpInfoType;
  int section = 0;
  // Type 3 reads the digits at 4 and 5, "05", for section 5. The table covers 19 types, so type 20
  // and up fail the length test and keep section 0.
  if (type >= 1 && 2 * type <= static_cast<int>(sizeof(kSections) - 1))
    section = (kSections[2 * (type - 1)] - '0') * 10 + (kSections[2 * (type - 1) + 1] - '0');
  // This window's file, whichever file another reader opened since.
  InterpFiles().CurrentInterpKind = kind_;
  InterpFilePath();
  StartTaskProgram({JoinPath(ProgramFileDir(), "lexora"),
                    {InterpFiles().InterpFileName, std::to_string(section), "1", "1", "1"}});
  // Closed whether the editor started or not: the editor may rewrite the file, and the next text
  // shown reads it afresh.
  CloseInterpFile();
}

// Stores the gender for the texts and also in the person's chart record, where it counts from 1:
// female is index 1 here and EventType 2 there.
void Interps::GenderClick(int person, int index) {
  InterpSelectionState& s = InterpSelectionFields();
  InterpPeople().InterpGenders[static_cast<std::size_t>(person - 1)] = index;
  auto& entries = person == 1 ? gender1_ : gender2_;
  // Both marks are set by hand, because clicking the entry already checked would have unchecked
  // it.
  for (int i = 0; i < 2; ++i) entries[static_cast<std::size_t>(i)]->setChecked(i == index);
  const int slot = person == 1 ? s.InterpChart1 : s.InterpChart2;
  if (IsValidSlot(slot)) ChartTable(slot).Record.EventType = static_cast<std::uint8_t>(index + 1);
  RefreshText();
}

void Interps::RulerTypeClick(int index) {
  RulershipTables().RulershipLevel = index;
  // Entry i of the vector is rulership level i + 1.
  for (std::size_t i = 0; i < ruler_types_.size(); ++i) ruler_types_[i]->setChecked(static_cast<int>(i) + 1 == index);
  RefreshText();
}

void Interps::ReportClick(bool view) {
  // Tells the report whether to show itself or be exported, so it has to be set before
  // RunIntPrint.
  InterpSelectionFields().InterpReportView = view;
  // An "Always on Top" window steps back while the dialog is shown.
  const bool top = option_top_->isChecked();
  // Goes to the window directly and leaves the menu option checked, so the choice survives the
  // dialog.
  if (top) SetTopMost(this, false);
  RunIntPrint(this);
  if (top) SetTopMost(this, true);
}

// Creates the window on first use and returns the same one afterwards; the parent counts only when
// a window is made. The caller gets a reference and does not own the window.
Interps& TheInterps(QWidget* parent) {
  if (!Instance()) {
    Instance() = new Interps(parent);
    // Registered once for each window made, so that it is released at the end of the run.
    ReleaseWithRun(DestroyInterps);
  }
  return *Instance();
}

bool InterpsExists() { return static_cast<bool>(Instance()); }

// Deleting a null pointer does nothing, so this may be called when no window was made or its
// parent has already destroyed it.
void DestroyInterps() { delete Instance().data(); }

}  // namespace hy
