#include "halcyra/interps/ui/interps_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "halcyra/program/main_settings.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/interps/interp_files.h"
#include "halcyra/interps/interp_generator.h"
#include "halcyra/interps/interp_reports.h"

namespace hy {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Guarded, so a window closed with its parent is never deleted twice.
QPointer<Interps>& Instance() {
  static QPointer<Interps> window;
  return window;
}

// What a picked symbol shows: a point its house and sign, a house its house text, the chart its
// introduction; kinds without a text of their own keep the type.
int ChartTypeOfKind(int kind, int type) {
  switch (kind) {
    case 1: case 6: return 15;
    case 2: return 4;
    case 3: case 5: return 7;
    case 7: return 1;
    default: return type;
  }
}

// What choosing a type records as the picked symbol's kind, so that a later pick of another kind
// chooses its own type again.
constexpr int kTypeKinds[kInterpInfoTypeCount + 1] = {0, 7, 2, 2, 2, 0, 0, 5, 5, 0, 6, 0, 0, 3, 1, 1, 1, 1, 0, 0, 0, 0, 0};

int GeneralTypeOfKind(int kind, int type) {
  switch (kind) {
    case 0: case 7: return 1;
    case 2: case 4: return 4;
    case 5: return 7;
    default: return type;
  }
}

}  // namespace

Interps::Interps(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName("Interps");
  setAttribute(Qt::WA_DeleteOnClose, false);
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  panel_ = new QWidget(central);
  panel_->setObjectName("Panel1");
  auto* row = new QHBoxLayout(panel_);
  row->setContentsMargins(0, 0, 0, 0);
  item_ = new QComboBox(panel_);
  item_->setObjectName("ItemName1");
  item_->setMinimumContentsLength(18);
  item_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  row->addWidget(item_);
  item2_ = new QComboBox(panel_);
  item2_->setObjectName("ItemName2");
  item3_ = new QComboBox(panel_);
  item3_->setObjectName("ItemName3");
  for (int i = 1; i <= 12; ++i) {
    item2_->addItem(Q(OrdinalText(i) + " House"), i);
    item3_->addItem(Q(SignNames()[static_cast<std::size_t>(i - 1)]), i);
  }
  row->addWidget(item2_);
  row->addWidget(item3_);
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

  QMenu* file = menuBar()->addMenu("&File");
  QAction* exit = file->addAction("E&xit");
  exit->setObjectName("ExitInterp");
  connect(exit, &QAction::triggered, this, &QWidget::close);

  QMenu* mode = menuBar()->addMenu("&Mode");
  mode_general_ = mode->addAction("&General");
  mode_general_->setObjectName("ModeGeneral");
  mode_general_->setShortcut(QKeySequence("Ctrl+G"));
  mode_general_->setCheckable(true);
  mode_chart_ = mode->addAction("&Current Chart");
  mode_chart_->setObjectName("ModeChart");
  mode_chart_->setShortcut(QKeySequence("Ctrl+C"));
  mode_chart_->setCheckable(true);
  mode_chart_->setEnabled(false);
  connect(mode_general_, &QAction::triggered, this, [this] { ModeGeneralClick(); });
  connect(mode_chart_, &QAction::triggered, this, [this] { ModeChartClick(); });

  QMenu* info = menuBar()->addMenu("&Info");
  QAction* prev = info->addAction("&Prev");
  prev->setObjectName("InfoScroll0");
  prev->setShortcut(QKeySequence(Qt::Key_F2));
  QAction* next = info->addAction("&Next");
  next->setObjectName("InfoScroll1");
  next->setShortcut(QKeySequence(Qt::Key_F3));
  connect(prev, &QAction::triggered, this, [this] { InfoScrollClick(0); });
  connect(next, &QAction::triggered, this, [this] { InfoScrollClick(1); });
  info->addSeparator();
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) {
    QAction* a = info->addAction(InterpInfoTypeCaption(i));
    a->setObjectName(QString("InfoTypex%1").arg(i));
    a->setCheckable(true);
    a->setEnabled(InterpInfoTypeBuilt(i, false));
    connect(a, &QAction::triggered, this, [this, i] { InfoTypeClick(i); });
    info_[static_cast<std::size_t>(i)] = a;
  }
  connect(item_, &QComboBox::activated, this, [this](int r) { ItemChosen(r); });
  connect(item2_, &QComboBox::activated, this, [this](int) { PlaceChosen(); });
  connect(item3_, &QComboBox::activated, this, [this](int) { PlaceChosen(); });
  ApplySettings();
}

// Placement (twips) and the text's font from the main settings; a stored size too small to read
// a text in grows to a usable one.
void Interps::ApplySettings() {
  const MainSettingsRecord& m = MainSettings();
  const double tx = ScreenTwips().x > 0 ? ScreenTwips().x : 15, ty = ScreenTwips().y > 0 ? ScreenTwips().y : 15;
  move(static_cast<int>(m.InterpLeft / tx), static_cast<int>(m.InterpTop / ty));
  int width = 560, height = 420;
  if (m.InterpWidth > 0) width = std::max(420, static_cast<int>(m.InterpWidth / tx));
  if (m.InterpHeight > 0) height = std::max(320, static_cast<int>(m.InterpHeight / ty));
  resize(width, height);
  QFont font = text_->font();
  if (!m.InterpFont.empty() && m.InterpFont[0] != '@') font.setFamily(QString::fromStdString(m.InterpFont));
  if (m.InterpFontSize > 0) font.setPointSizeF(m.InterpFontSize);
  font.setBold(m.InterpFontBold);
  font.setItalic(m.InterpFontItalic);
  text_->setFont(font);
  const int bgr = m.InterpFontCol;
  text_->setTextColor(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
  QPalette palette = text_->palette();
  palette.setColor(QPalette::Text, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
  text_->setPalette(palette);
}

void Interps::closeEvent(QCloseEvent* event) {
  MainSettingsRecord& m = MainSettings();
  const double tx = ScreenTwips().x > 0 ? ScreenTwips().x : 15, ty = ScreenTwips().y > 0 ? ScreenTwips().y : 15;
  m.InterpLeft = pos().x() * tx;
  m.InterpTop = pos().y() * ty;
  m.InterpWidth = width() * tx;
  m.InterpHeight = height() * ty;
  QMainWindow::closeEvent(event);
}

void Interps::SetInterpCaption() {
  const InterpSelectionState& s = InterpSelectionFields();
  std::string caption = "Interpretations - ";
  caption += InterpInfoTypeCaption(s.InterpInfoType);
  if (s.InterpChartMode && IsValidSlot(s.InterpChart1)) {
    std::string name = ChartTable(s.InterpChart1).Record.Details.Name;
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    if (!name.empty()) caption += " - " + name;
  }
  setWindowTitle(Q(caption));
}

void Interps::Activate() {
  InterpSelectionState& s = InterpSelectionFields();
  bool failed = false;
  OpenInterpFile(failed);
  if (failed) return;
  if (s.InterpChart2 == 0) s.InterpChart2 = s.InterpChart1;
  mode_chart_->setEnabled(IsValidSlot(s.InterpChart1));
  if (!IsValidSlot(s.InterpChart1) || s.InterpSymbolKind == 4 || s.InterpSymbolKind == 5) {
    ModeGeneralClick();
  } else {
    SetInterpChart(s.InterpChart1, s.InterpChart2 == s.InterpChart1 ? 0 : s.InterpChart2);
    ModeChartClick();
  }
  last_kind_ = s.InterpSymbolKind;
}

void Interps::ModeGeneralClick() {
  InterpSelectionState& s = InterpSelectionFields();
  s.InterpChartMode = false;
  mode_chart_->setChecked(false);
  mode_general_->setChecked(true);
  if (s.InterpSymbolKind != last_kind_) s.InterpInfoType = GeneralTypeOfKind(s.InterpSymbolKind, s.InterpInfoType);
  if (!InterpInfoTypeBuilt(s.InterpInfoType, s.InterpChartMode)) s.InterpInfoType = 14;
  last_kind_ = s.InterpSymbolKind;
  EnableInfoTypes();
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) info_[static_cast<std::size_t>(i)]->setChecked(i == s.InterpInfoType);
  SetInterpCaption();
  SetupItemLists();
  RefreshText();
}

void Interps::ModeChartClick() {
  InterpSelectionState& s = InterpSelectionFields();
  if (!IsValidSlot(s.InterpChart1)) return;
  s.InterpChartMode = true;
  mode_chart_->setChecked(true);
  mode_general_->setChecked(false);
  if (s.InterpSymbolKind != last_kind_) s.InterpInfoType = ChartTypeOfKind(s.InterpSymbolKind, s.InterpInfoType);
  if (!InterpInfoTypeBuilt(s.InterpInfoType, s.InterpChartMode)) s.InterpInfoType = 14;
  last_kind_ = s.InterpSymbolKind;
  EnableInfoTypes();
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) info_[static_cast<std::size_t>(i)]->setChecked(i == s.InterpInfoType);
  if (s.InterpPointA > 100) s.InterpPointA -= 100;
  const ChartSlot& chart = ChartTable(s.InterpChart1);
  const double moon = chart.Longitude[1], sun = chart.Longitude[3];
  s.InterpLunarPhase = static_cast<int>(std::fmod(std::fmod(moon - sun, 360.0) + 360.0, 360.0) / 45.0) % 8 + 1;
  s.InterpLevel = 0;
  SetInterpCaption();
  SetupItemLists();
  RefreshText();
}

void Interps::EnableInfoTypes() {
  const bool chart = InterpSelectionFields().InterpChartMode;
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) info_[static_cast<std::size_t>(i)]->setEnabled(InterpInfoTypeBuilt(i, chart));
}

void Interps::InfoTypeClick(int index) {
  if (index < 1 || index > kInterpInfoTypeCount) return;
  InterpSelectionState& s = InterpSelectionFields();
  s.InterpInfoType = index;
  for (int i = 1; i <= kInterpInfoTypeCount; ++i) info_[static_cast<std::size_t>(i)]->setChecked(i == index);
  SetInterpCaption();
  SetupItemLists();
  RefreshText();
  s.InterpSymbolKind = kTypeKinds[index];
  last_kind_ = s.InterpSymbolKind;
}

void Interps::InfoScrollClick(int index) {
  int t = InterpSelectionFields().InterpInfoType;
  for (int n = 0; n < kInterpInfoTypeCount; ++n) {
    t = ((t + kInterpInfoTypeCount + 2 * index - 2) % kInterpInfoTypeCount) + 1;
    if (info_[static_cast<std::size_t>(t)]->isEnabled()) {
      InfoTypeClick(t);
      return;
    }
  }
}

// The list offers what the type needs: points for the point types (the chart's displayed points in
// chart mode), the signs or the houses; types without a choice hide it.
void Interps::SetupItemLists() {
  const InterpSelectionState& s = InterpSelectionFields();
  lists_ready_ = false;
  item_->clear();
  int current = -1;
  auto add = [&](const std::string& text, int value, bool selected) {
    item_->addItem(Q(text), value);
    if (selected) current = item_->count() - 1;
  };
  const int type = s.InterpInfoType;
  if (type == 14 || type == 15 || type == 18) {
    if (s.InterpChartMode && IsValidSlot(s.InterpChart1)) {
      const ChartSlot& chart = ChartTable(s.InterpChart1);
      for (int i = 1; i <= chart.DisplayedCount && i <= kMaxPoints; ++i) {
        const int p = chart.DisplayList[static_cast<std::size_t>(i)];
        if (p >= 1 && p <= 50 && !PointName(p).empty()) add(PointName(p), p, p == s.InterpPointA);
      }
    }
    if (item_->count() == 0) {
      const int n = InterpPointCount(InterpFiles().InterpFileVersion);
      for (int p = 1; p <= n; ++p)
        if (!PointName(p).empty()) add(PointName(p), p, p == s.InterpPointA);
    }
  } else if (type == 4 || type == 5 || type == 6) {
    for (int i = 1; i <= 12; ++i) add(SignNames()[static_cast<std::size_t>(i - 1)], i, i == s.InterpSign);
  } else if (type == 12 && !s.InterpChartMode) {
    int k = 0;
    for (const char* name : {"New Moon", "Crescent", "First Quarter", "Gibbous", "Full Moon", "Disseminating",
                             "Third Quarter", "Balsamic"})
      ++k, add(name, k, k == s.InterpLunarPhase);
  } else if (type == 7 || type == 8 || type == 9 || type == 13) {
    for (int i = 1; i <= 12; ++i) add(OrdinalText(i) + " House", i, i == s.InterpHouse);
  }
  // A point's house and sign are chosen in general mode; in chart mode they are the chart's own.
  const bool place_lists = type == 15 && !s.InterpChartMode;
  item2_->setVisible(place_lists);
  // A cusp's sign is chosen in general mode; in chart mode it is the chart's.
  item3_->setVisible(place_lists || (type == 13 && !s.InterpChartMode));
  if (type == 13) item3_->setCurrentIndex(std::clamp(s.InterpSign, 1, 12) - 1);
  if (place_lists) {
    item2_->setCurrentIndex(std::clamp(s.InterpHouse, 1, 12) - 1);
    item3_->setCurrentIndex(std::clamp(s.InterpSign, 1, 12) - 1);
  }
  const bool chart_placed = s.InterpChartMode && type >= 4 && type <= 9;
  panel_->setVisible(item_->count() > 0 && !chart_placed);
  if (current >= 0) item_->setCurrentIndex(current);
  else if (item_->count() > 0) {
    item_->setCurrentIndex(0);
    ItemChosen(0);
  }
  lists_ready_ = true;
}

void Interps::ItemChosen(int row) {
  if (row < 0 || row >= item_->count()) return;
  InterpSelectionState& s = InterpSelectionFields();
  const int value = item_->itemData(row).toInt();
  if (s.InterpInfoType >= 4 && s.InterpInfoType <= 6) s.InterpSign = value;
  else if ((s.InterpInfoType >= 7 && s.InterpInfoType <= 9) || s.InterpInfoType == 13) s.InterpHouse = value;
  else if (s.InterpInfoType == 12) s.InterpLunarPhase = value;
  else s.InterpPointA = value;
  if (lists_ready_) RefreshText();
}

void Interps::PlaceChosen() {
  InterpSelectionState& s = InterpSelectionFields();
  if (s.InterpInfoType != 13) s.InterpHouse = item2_->currentIndex() + 1;
  s.InterpSign = item3_->currentIndex() + 1;
  if (lists_ready_) RefreshText();
}

void Interps::RefreshText() {
  bool failed = false;
  OpenInterpFile(failed);
  std::string body, title;
  if (failed) {
    title_->setText("No interpretation");
    text_->setPlainText("The interpretation file could not be read.");
    return;
  }
  // A fault while assembling shows in the text box instead of ending the program.
  try {
    GenerateChartInterp(body, title);
  } catch (const std::exception& e) {
    text_->setPlainText(Q(std::string("Error: ") + e.what()));
    return;
  }
  title_->setText(Q(title));
  text_->setPlainText(Q(body));
}

Interps& TheInterps(QWidget* parent) {
  if (!Instance()) Instance() = new Interps(parent);
  return *Instance();
}

bool InterpsExists() { return static_cast<bool>(Instance()); }

void DestroyInterps() { delete Instance().data(); }

}  // namespace hy
