/*
 * Lets the user choose what a dynamic run follows, and paints the resulting event lines and their
 * headings. The selection bar's controls are filled from a request by Take and written back by
 * Apply, while Refill rebuilds the extra-point lists from the files on disk. For drawing, the list
 * delegate and the headings bar both turn their content into cells and hand them to
 * DrawDynamicCells. That function places the cells by the shared column layout, so headings and
 * lines agree as long as their scales do.
 */
#include "halcyra/dynamic/ui/dynamic_selection_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

#include "halcyra/dynamic/dynamic_display.h"
#include "halcyra/dynamic/dynamic_report.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/wheel/glyph_fonts.h"

namespace hy {

namespace {

// The lowest byte is red, then green, then blue, and higher bits are ignored: 0xFF8000 gives red
// 0, green 128, blue 255.
QColor ColourOf(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Indexed by list number, in the same order as extras_, the captions and object names in the
// constructor, and the index tables in Apply and Take. A change of order must be made in all of
// them.
const char* const kExtraExtensions[3] = {"erp", "etp", "epp"};

}  // namespace

DynamicSelectionBar::DynamicSelectionBar(QWidget* parent) : QWidget(parent) {
  setObjectName("DynamicSelection");
  // Two lines, the methods over the extra points, so that the window fits a small screen.
  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  auto* extras_row = new QHBoxLayout;
  lines->addLayout(row);
  lines->addLayout(extras_row);
  transits_ = new QCheckBox("&Transits", this);
  transits_->setObjectName("CheckTransits");
  transits_->setChecked(true);
  progressions_ = new QCheckBox("Pro&gressions", this);
  progressions_->setObjectName("CheckProgressions");
  directions_ = new QCheckBox("&Directions", this);
  directions_->setObjectName("CheckDirections");
  prog_ = new QComboBox(this);
  prog_->setObjectName("cmbProgs");
  // Each item carries its method code as data because codes and rows differ: "Age Harmonic" is row
  // 4 but code 13. Apply reads the code and Take searches for it, so items can be reordered
  // without changing what a request means.
  const std::pair<const char*, int> progs[] = {{"Secondary", 1},      {"Tertiary", 2},     {"Minor", 3},
                                               {"User Prog Rate", 4}, {"Age Harmonic", 13}, {"Age+1 Harmonic", 14}};
  for (const auto& [text, code] : progs) prog_->addItem(text, code);
  dirn_ = new QComboBox(this);
  dirn_->setObjectName("cmbDirns");
  const std::pair<const char*, int> dirns[] = {{"Solar Arc", 1},        {"Asc Arc", 2},
                                               {"Vtx Arc", 3},          {"User Arc", 4},
                                               {"Primary Mundane", 5},  {"Profections (Annual)", 6},
                                               {"Primary van Dam", 7},  {"Primary Zodiacal", 8}};
  for (const auto& [text, code] : dirns) dirn_->addItem(text, code);
  row->addWidget(transits_);
  row->addWidget(progressions_);
  row->addWidget(prog_);
  row->addWidget(directions_);
  row->addWidget(dirn_);
  void_of_course_ = new QCheckBox("&Void of Course Moon", this);
  void_of_course_->setObjectName("CheckVoidOfCourse");
  row->addWidget(void_of_course_);
  row->addStretch(1);
  const char* const captions[3] = {"Extra radix points:", "transiting:", "progressed:"};
  const char* const names[3] = {"cmbExtraRadix", "cmbExtraTransiting", "cmbExtraProgressed"};
  for (int i = 0; i < 3; ++i) {
    extras_row->addWidget(new QLabel(captions[i], this));
    extras_[i] = new QComboBox(this);
    extras_[i]->setObjectName(names[i]);
    extras_[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    extras_row->addWidget(extras_[i]);
  }
  extras_row->addStretch(1);
  // Runs last because it uses all three extras_ boxes.
  Refill();
}

void DynamicSelectionBar::Refill() {
  const QDir folder(QString::fromStdString(FolderTable().paths[kFolderPointsColors]));
  for (int i = 0; i < 3; ++i) {
    QComboBox* box = extras_[i];
    // The choice is remembered by name, since row numbers shift when files come or go. Row 0 is
    // "(none)" and a box not yet filled has index -1, so both count as no choice.
    const QString kept = box->currentIndex() > 0 ? box->currentText() : QString();
    box->clear();
    box->addItem("(none)");
    QStringList files;
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files)) {
      // The extension is matched without regard to case, and only the last suffix is dropped:
      // "a.b.erp" is listed as "a.b".
      if (f.suffix().compare(kExtraExtensions[i], Qt::CaseInsensitive) == 0) files << f.completeBaseName();
    }
    files.sort(Qt::CaseInsensitive);
    box->addItems(files);
    // findText gives -1 for a file that has gone, which the next line turns into row 0, "(none)".
    const int at = kept.isEmpty() ? 0 : box->findText(kept);
    box->setCurrentIndex(std::max(0, at));
  }
}

// Refilling first lets a file added since the last listing be found. When the name is missing, the
// list keeps the choice Refill left it with.
bool DynamicSelectionBar::ChooseExtraFile(int list, const std::string& base_name) {
  Refill();
  const int at = extras_[list]->findText(QString::fromStdString(base_name));
  if (at < 0) return false;
  extras_[list]->setCurrentIndex(at);
  return true;
}

void DynamicSelectionBar::Apply(DynamicRequestRecord& r) const {
  // A switched-on flag is stored as -1, a switched-off one as 0; Take accepts any nonzero value as
  // on.
  r.EventFlags[0] = transits_->isChecked() ? -1 : 0;
  r.EventFlags[4] = progressions_->isChecked() ? -1 : 0;
  r.EventFlags[6] = directions_->isChecked() ? -1 : 0;
  // Entry 12 holds two switches: bit 1 eclipses, bit 2 the void-of-course Moon.
  r.EventFlags[12] = static_cast<std::int16_t>((r.EventFlags[12] & ~2) | (void_of_course_->isChecked() ? 2 : 0));
  r.ProgMethod = static_cast<std::uint8_t>(prog_->currentData().toInt());
  r.DirnMethod = static_cast<std::uint8_t>(dirn_->currentData().toInt());
  // Entries 7, 5 and 6 of the selection files: radix, transiting and progressed extra points.
  const int index[3] = {7, 5, 6};
  // Row 0 is stored as an empty name, so the caption "(none)" never reaches the request as a file
  // name.
  for (int i = 0; i < 3; ++i)
    r.SelectionFiles[static_cast<std::size_t>(index[i])] =
        extras_[i]->currentIndex() > 0 ? extras_[i]->currentText().toStdString() : std::string();
}

void DynamicSelectionBar::Take(const DynamicRequestRecord& r) {
  transits_->setChecked(r.EventFlags[0] != 0);
  progressions_->setChecked(r.EventFlags[4] != 0);
  directions_->setChecked(r.EventFlags[6] != 0);
  void_of_course_->setChecked((r.EventFlags[12] & 2) != 0);
  // A code that no item carries gives -1 from findData, and the box then shows its first method.
  prog_->setCurrentIndex(std::max(0, prog_->findData(static_cast<int>(r.ProgMethod))));
  dirn_->setCurrentIndex(std::max(0, dirn_->findData(static_cast<int>(r.DirnMethod))));
  const int index[3] = {7, 5, 6};
  for (int i = 0; i < 3; ++i) {
    const std::string& name = r.SelectionFiles[static_cast<std::size_t>(index[i])];
    // ChooseExtraFile refills all three boxes each time, but Refill keeps choices by name, so
    // lists set earlier in this loop stay set. An empty or unlisted name selects "(none)".
    if (name.empty() || !ChooseExtraFile(i, name)) extras_[i]->setCurrentIndex(0);
  }
}

// Ten digits are taken as 60 units. Digits 9 pixels wide give 90 / 60 = 1.5 pixels a unit; digits
// 5 pixels wide would give 0.83 and are raised to 1.
double DynamicColumnScale(const QFontMetrics& metrics) {
  return std::max(1.0, metrics.horizontalAdvance(QStringLiteral("0000000000")) / 60.0);
}

void DrawDynamicCells(QPainter& p, const QRect& rect, const QFont& font, const QColor& plain,
                      const std::vector<DynamicCell>& cells, double scale) {
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  const QFontMetrics fm(font, p.device());
  if (scale <= 0) scale = DynamicColumnScale(fm);
  const bool bold = DynamicViewSwitches().BoldOn;
  // pointSizeF is not positive for a font sized in pixels, so the glyphs then take 10 points.
  const QFont glyph_font = GlyphFont(font.pointSizeF() > 0 ? font.pointSizeF() * 1.15 : 10.0, bold);
  const QFontMetrics gm(glyph_font, p.device());
  // Centres the text font's height in the row, and glyphs share this baseline. With height 20,
  // ascent 12 and descent 4 it lies 14 pixels below the top.
  const int baseline = rect.top() + (rect.height() + fm.ascent() - fm.descent()) / 2;
  // Layout columns count from 1 and cells from 0. The right edge is the next column's Left, so the
  // layout needs an entry after its last column.
  for (int k = 1; k <= layout.NumCols && k <= static_cast<int>(cells.size()); ++k) {
    // The 4-pixel margin stays unscaled: at scale 1.5, Left 64 gives 60 * 1.5 + 4 = 94 pixels from
    // the row's left edge.
    const int x = rect.left() + static_cast<int>(std::lround((layout.Cols[static_cast<std::size_t>(k)].Left - 4) * scale)) + 4;
    const int right =
        rect.left() + static_cast<int>(std::lround((layout.Cols[static_cast<std::size_t>(k + 1)].Left - 4) * scale)) + 4;
    p.save();
    // A cell never runs into its neighbour.
    p.setClipRect(QRect(x, rect.top(), std::max(0, right - x - 2), rect.height()));
    // Left, right or centred by the column's alignment.
    const DynamicCell& cell = cells[static_cast<std::size_t>(k - 1)];
    double width = 0;
    for (const DynamicCellPart& part : cell)
      width += (part.Glyph ? gm : fm).horizontalAdvance(part.Glyph ? GlyphText(part.Text) : QString::fromStdString(part.Text));
    const int align = layout.Cols[static_cast<std::size_t>(k)].Align;
    // With x 94, right 184 and width 30, the text starts at 150 for alignment 1, at 123 for
    // alignment 2 and at 94 otherwise. The width must be summed with the same fonts that advance
    // cx below.
    double cx = align == 1 ? right - 4 - width : align == 2 ? (x + right - 2) / 2.0 - width / 2 : x;
    for (const DynamicCellPart& part : cell) {
      const QString text = part.Glyph ? GlyphText(part.Text) : QString::fromStdString(part.Text);
      p.setFont(part.Glyph ? glyph_font : font);
      p.setPen(part.Coloured ? ColourOf(part.Colour) : plain);
      p.drawText(QPointF(cx, baseline), text);
      cx += (part.Glyph ? gm : fm).horizontalAdvance(text);
    }
    // Undoes the clip, which would otherwise cut off the next column.
    p.restore();
  }
}

std::vector<DynamicCell> DynamicHeadingCells() {
  std::vector<DynamicCell> cells;
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  for (int k = 1; k <= layout.NumCols; ++k) {
    DynamicCellPart part;
    part.Text = DynamicColumnHeading(layout.Cols[static_cast<std::size_t>(k)].Type);
    cells.push_back({part});
  }
  return cells;
}

void DynamicLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem o(option);
  initStyleOption(&o, index);
  // The style paints background and selection only; the item's own text would show beneath the
  // cells. initStyleOption sets the text, so it is cleared afterwards.
  o.text.clear();
  const QWidget* w = o.widget;
  (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
  const int event = index.data(Qt::UserRole).toInt();
  DynamicReportClass& report = DynamicReport(0);
  // An item without an event number reads as 0 and keeps just its background, as does a number
  // beyond the report's current events.
  if (event <= 0 || event > report.TranEvents()) return;
  const DynamicViewSwitchesRecord& sw = DynamicViewSwitches();
  const bool selected = o.state & QStyle::State_Selected;
  const QColor plain = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  painter->save();
  // Bold or not, the cells stand under the headings: the columns are measured in the regular font.
  QFont regular = o.font;
  regular.setBold(false);
  const double scale = DynamicColumnScale(QFontMetrics(regular, painter->device()));
  // A selected line drops the parts' own colours and is drawn wholly in the highlighted-text
  // colour.
  DrawDynamicCells(*painter, o.rect, o.font, plain, DynamicEventDrawnCells(report, event, sw.GlyphsOn, sw.ColorsOn && !selected),
                   scale);
  painter->restore();
}

QSize DynamicLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  const QFontMetrics gm(GlyphFont(option.font.pointSizeF() > 0 ? option.font.pointSizeF() * 1.15 : 10.0));
  // Glyphs are drawn 1.15 times the text size, so a row measured for text alone could be too low
  // for them.
  size.setHeight(std::max(size.height(), gm.height() + 2));
  return size;
}

DynamicHeadingsBar::DynamicHeadingsBar(QWidget* parent) : QWidget(parent) { setObjectName("Headings"); }

QSize DynamicHeadingsBar::sizeHint() const { return {400, fontMetrics().height() + 4}; }

QString DynamicHeadingsBar::text() const {
  QStringList parts;
  const DynamicColumnLayoutRecord& layout = DynamicColumnLayout();
  for (int k = 1; k <= layout.NumCols; ++k)
    parts << QString::fromStdString(DynamicColumnHeading(layout.Cols[static_cast<std::size_t>(k)].Type));
  return parts.join(' ');
}

// No scale is passed, so the columns are measured in the bar's own font. They meet those of the
// lines when that font's digits are as wide as the list's regular font.
void DynamicHeadingsBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The lines below sit in a list with a frame: the headings take the same left edge.
  DrawDynamicCells(p, rect().adjusted(1, 0, 0, 0), font(), palette().color(QPalette::WindowText), DynamicHeadingCells());
}

}  // namespace hy
