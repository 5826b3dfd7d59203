/*
 * Lets the user pick and edit the screen and printer colour schemes and name two more for chart
 * art. The dialog works on copies in edit_, while loaded_ holds each scheme as last loaded or
 * saved, so that a difference marks an unsaved edit. Choosing a scheme, a row or a palette ends in
 * ShowScheme, which applies the edited scheme to the program's current colours, and the sample is
 * painted from those. Ok copies the edits into the ColourSchemes() table, while cancelling applies
 * the table's screen scheme again. ShowColourSchemeDialog then copies the outcome into the main
 * settings.
 */
#include "halcyra/prefs/ui/colour_scheme_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/ui/selection_file_chooser.h"
#include "halcyra/calc/point_names.h"
#include "halcyra/chartwindows/chart_window_hooks.h"
#include "halcyra/reports/report_window_hooks.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/file_manager_presence.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/foundation/ui/screen_fit.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/foundation/system_services.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"
#include "halcyra/wheel/nakshatra_mgr.h"

namespace hy {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Red sits in the lowest byte, then green, then blue: 255 is pure red and 65280 (255 << 8) pure
// green. Bits above the third byte are ignored.
QColor ToQColor(std::uint32_t c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

// Replacements for the two pickers of the background rows. While one is empty, ClickRow opens the
// ordinary dialog instead.
struct Pickers {
  SchemeColourPicker colour;
  SchemePicturePicker picture;
};
Pickers& ThePickers() {
  static Pickers pickers;
  return pickers;
}

// When a runner is set, ShowColourSchemeDialog hands it the dialog instead of calling exec().
ColourSchemeRunner& Runner() {
  static ColourSchemeRunner runner;
  return runner;
}

// The colour-file rows: the file-management sub-kind of each row (-1: not a colour file).
constexpr std::array<int, 8> kRowSubKind = {3, 2, 0, 1, -1, -1, 4, 5};
// In the same row order as kRowSubKind, type_labels_ and file_labels_; the row numbers in the
// switches below count on it too.
const char* const kRowCaptions[8] = {"Aspect Colors",      "Point Colors",     "Sign Text Colors",
                                     "Sign Fill Colors",   "Background Color", "Background Graphic",
                                     "Nakshatra Colors",   "Nakshatra Fill Colors"};

// The reference lets ClickRow store a new name through it. Rows 4 and 5 have no colour file and
// would fall into the default, the nakshatra fill file, so callers must leave them out.
std::string& RowFile(ColourScheme& s, int row) {
  switch (row) {
    case 0: return s.AspectsFile;
    case 1: return s.PointsFile;
    case 2: return s.SignsFile;
    case 3: return s.SignFillFile;
    case 6: return s.NakshatraFile;
    default: return s.NakshatraFillFile;
  }
}

// The same rows as RowFile, but the file names the program has in force rather than those of an
// edited scheme. The same limit on rows 4 and 5 applies.
std::string& CurrentFileOfRow(int row) {
  CurrentColourSettings& c = CurrentColours();
  switch (row) {
    case 0: return c.ColAspFileName;
    case 1: return c.ColPntFileName;
    case 2: return c.ColSgnFileName;
    case 3: return c.ColSgnFillFileName;
    case 6: return c.ColNakFileName;
    default: return c.ColNakFillFileName;
  }
}

// Bold glyphs a little larger than the controls' text rather than the standard 9 points, which
// read too small beside the file names on today's screens.
QFont SampleFont(const QWidget* w) {
  // pointSizeF() is negative for a font whose size was set in pixels, hence the fixed 11 points
  // then. A 10 point control font gives 12 point glyphs.
  const double size = w->font().pointSizeF() > 0 ? w->font().pointSizeF() * 1.2 : 11.0;
  return GlyphFont(size, true);
}

}  // namespace

// The sample reads the dialog's private state while painting, so it keeps the pointer besides
// being its child. paintEvent fills the whole rectangle, so no automatic background is wanted.
ColourSchemeSample::ColourSchemeSample(ColourSchemeDialog* dialog) : QWidget(dialog), dialog_(dialog) {
  setObjectName("picDisplay");
  setAutoFillBackground(false);
}

// Allows nine tenths of a line height per glyph, for 27 to 60 glyphs: with a line height of 20 and
// 40 points the width is 20 * 40 * 9 / 10 = 720. The lower bound leaves room for the 27
// nakshatras.
QSize ColourSchemeSample::sizeHint() const {
  const QFontMetrics metrics(SampleFont(this));
  return {metrics.height() * std::max(27, std::min(NumPoints(), 60)) * 9 / 10, metrics.height() * 8};
}

// Much narrower than the size hint, so the layout can squeeze the sample on a small screen; the
// glyphs beyond the edge are then cut off.
QSize ColourSchemeSample::minimumSizeHint() const {
  const QFontMetrics metrics(SampleFont(this));
  return {metrics.height() * 6, metrics.height() * 8};
}

// Only the background comes from the edited scheme. The glyph and swatch colours are read from the
// program's current tables, which is why ShowScheme applies the scheme before it asks for a
// repaint.
void ColourSchemeSample::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int device = dialog_->device_;
  const ColourScheme& scheme = dialog_->edit_[static_cast<std::size_t>(device)];
  painter.fillRect(rect(), device == 0 ? ToQColor(scheme.BackColor) : QColor(Qt::white));
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QFont font = SampleFont(this);
  // Each row lines up with its file label in the dialog.
  auto row_box = [this](int row) {
    QLabel* label = dialog_->file_labels_[static_cast<std::size_t>(row)];
    // Both origins are mapped to the dialog, and their difference is the label's place in the
    // sample's own coordinates: a label at y 120 beside a sample starting at y 80 gives a row at y
    // 40.
    const QPoint top = label->mapTo(dialog_, QPoint(0, 0)) - mapTo(dialog_, QPoint(0, 0));
    return QRect(0, top.y(), width(), label->height());
  };
  auto text_row = [&painter](const QRect& box, const QFont& f, const std::vector<std::pair<QString, QColor>>& items) {
    painter.setFont(f);
    const QFontMetrics metrics(f);
    int x = 2;
    // drawText takes the baseline, not the top. In a box 20 high with ascent 12 and descent 4 the
    // baseline lies 14 below the box top, so the text fills 2 to 18 and is centred.
    const int y = box.top() + (box.height() + metrics.ascent() - metrics.descent()) / 2;
    for (const auto& [glyph, colour] : items) {
      painter.setPen(colour);
      painter.drawText(x, y, glyph);
      // At least half a line height per item, so an empty or very narrow glyph still takes up room
      // and its neighbours do not run together.
      x += std::max(metrics.horizontalAdvance(glyph), metrics.height() / 2);
    }
  };
  auto swatch_row = [&painter](const QRect& box, const std::vector<QColor>& colours) {
    // Squares with 2 pixels free above and below, so 16 wide in a box of 20. They touch each
    // other, and a very low box still gets squares of 4.
    const int side = std::max(4, box.height() - 4);
    int x = 2;
    for (const QColor& c : colours) {
      painter.fillRect(QRect(x, box.top() + (box.height() - side) / 2, side, side), c);
      x += side;
    }
  };

  std::vector<std::pair<QString, QColor>> items;
  const AspectTablesState& aspects = AspectTables();
  const AspectDisplaySource& display = AspectDisplay();
  for (int i = 1; i <= aspects.NumLongitudeAspects; ++i) {
    // The active definition wins and the standard one stands in for it; a number with neither is
    // left out of the row without a gap.
    const AspectDefinition* a = aspects.Active.At(i) ? aspects.Active.At(i) : aspects.Standard.At(i);
    if (!a) continue;
    // The symbol and colour the wheels draw for the aspect (its colour from the aspect colour file).
    QString glyph = GlyphText(Glyphs().Aspect(a->ID));
    // Without a symbol in the glyph set, the code stored in the aspect definition is drawn.
    if (glyph.isEmpty()) glyph = GlyphCodeText(a->Glyph);
    std::uint32_t colour = a->Colour;
    // The hook may be unset, and it may return no value for an aspect; in both cases the
    // definition's own colour stays.
    if (display.AspectColour) colour = display.AspectColour(a->ID).value_or(colour);
    items.emplace_back(glyph, ToQColor(colour));
  }
  text_row(row_box(0), font, items);
  items.clear();
  const ColourTablesRecord& tables = ColourTables();
  // Points count from 1, so entry 0 of the colour table is passed over. The second test stops at
  // the end of the table when there are more points than colours.
  for (int i = 1; i <= NumPoints() && i < static_cast<int>(tables.PointColours.size()); ++i) {
    items.emplace_back(GlyphText(Glyphs().Point(i)), ToQColor(tables.PointColours[static_cast<std::size_t>(i)]));
  }
  text_row(row_box(1), font, items);
  items.clear();
  for (int i = 1; i <= 13; ++i) {
    items.emplace_back(GlyphText(Glyphs().Sign(i)), ToQColor(tables.SignColours[static_cast<std::size_t>(i)]));
  }
  text_row(row_box(2), font, items);
  std::vector<QColor> swatches;
  for (int i = 1; i <= 12; ++i) swatches.push_back(ToQColor(tables.SignFillColours[static_cast<std::size_t>(i)]));
  swatch_row(row_box(3), swatches);
  items.clear();
  const NakshatraManager& nak = NakshatraMgr();
  for (int i = 1; i <= 27; ++i) items.emplace_back(NakshatraGlyphText(nak.Font(), nak.Code(i)), ToQColor(nak.Color(i)));
  // These codes belong to the nakshatra manager's own font, so the row cannot use the common glyph
  // font; it only takes over its size.
  text_row(row_box(6), NakshatraFont(nak.Font(), font.pointSizeF(), true), items);
  swatches.clear();
  for (int i = 1; i <= 27; ++i) swatches.push_back(ToQColor(nak.FillColor(i)));
  swatch_row(row_box(7), swatches);
}

// Builds the widgets first and loads the schemes last, because ChooseDevice and FillArtSchemeLists
// write into the widgets as well as read edit_ and art_names_. Any device other than 1 means the
// screen.
ColourSchemeDialog::ColourSchemeDialog(int device, QWidget* parent) : QDialog(parent), device_(device == 1 ? 1 : 0) {
  setObjectName("frmCols");
  setWindowTitle("Chart/Report Color Scheme Selection");
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  const char* const device_captions[2] = {"Screen Colors", "Printer Colors"};
  for (int i = 0; i < 2; ++i) {
    device_options_[static_cast<std::size_t>(i)] = new QRadioButton(device_captions[i], this);
    device_options_[static_cast<std::size_t>(i)]->setObjectName(QString("optDevice%1").arg(i));
    top->addWidget(device_options_[static_cast<std::size_t>(i)]);
    // clicked is sent for the user's clicks but not for setChecked, so ChooseDevice can set these
    // buttons without being called again by them.
    connect(device_options_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { ChooseDevice(i); });
  }
  top->addSpacing(16);
  auto* scheme_label = new QLabel("Scheme Name", this);
  scheme_ = new QComboBox(this);
  scheme_->setObjectName("cmbScheme");
  scheme_->setMinimumContentsLength(22);
  scheme_label->setBuddy(scheme_);
  top->addWidget(scheme_label);
  top->addWidget(scheme_, 1);
  auto* save = new QPushButton("&Save As...", this);
  save->setObjectName("btnSave");
  auto* del = new QPushButton("&Delete", this);
  del->setObjectName("btnDelete");
  top->addWidget(save);
  top->addWidget(del);
  layout->addLayout(top);

  auto* rows = new QGridLayout;
  rows->addWidget(new QLabel("Sample", this), 0, 2);
  for (int r = 0; r < 8; ++r) {
    auto* type = new QLabel(kRowCaptions[r], this);
    type->setObjectName(QString("lblColType%1").arg(r));
    auto* file = new QLabel(this);
    file->setObjectName(QString("lblFile%1").arg(r));
    file->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    file->setMinimumWidth(150);
    // A long file name is cut short rather than widening the window past a small screen.
    file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    file->setCursor(Qt::PointingHandCursor);
    file->setToolTip("Click to change");
    // A QLabel has no click signal, so eventFilter picks up the mouse release and passes the row
    // to ClickRow.
    file->installEventFilter(this);
    type_labels_[static_cast<std::size_t>(r)] = type;
    file_labels_[static_cast<std::size_t>(r)] = file;
    rows->addWidget(type, r + 1, 0);
    rows->addWidget(file, r + 1, 1);
  }
  sample_ = new ColourSchemeSample(this);
  // Spans grid rows 1 to 8, the same rows as the eight file labels, so that each painted row can
  // stand level with its label.
  rows->addWidget(sample_, 1, 2, 8, 1);
  rows->setColumnStretch(2, 1);
  // The file names keep their room when the sample narrows on a small screen.
  rows->setColumnMinimumWidth(1, 150);
  layout->addLayout(rows);

  auto* options = new QHBoxLayout;
  auto* graphic = new QGroupBox(this);
  graphic->setObjectName("Frame2");
  auto* graphic_row = new QHBoxLayout(graphic);
  const char* const graphic_captions[2] = {"Tile", "Stretch"};
  for (int i = 0; i < 2; ++i) {
    graphic_options_[static_cast<std::size_t>(i)] = new QRadioButton(graphic_captions[i], graphic);
    graphic_options_[static_cast<std::size_t>(i)]->setObjectName(QString("optGraphic%1").arg(i));
    graphic_row->addWidget(graphic_options_[static_cast<std::size_t>(i)]);
    connect(graphic_options_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
            [this, i] { edit_[static_cast<std::size_t>(device_)].TileGraphic = i == 0; });
  }
  clear_ = new QPushButton("Clear", graphic);
  clear_->setObjectName("btnClear");
  graphic_row->addWidget(clear_);
  connect(clear_, &QPushButton::clicked, this, [this] {
    edit_[0].BackGraphic.clear();
    file_labels_[5]->clear();
  });
  options->addWidget(graphic);
  palette_frame_ = new QGroupBox("Palette for 256 Color Screens", this);
  palette_frame_->setObjectName("Frame3");
  auto* palette_row = new QHBoxLayout(palette_frame_);
  const char* const palette_captions[3] = {"Bright", "Pastel", "Rainbow"};
  for (int i = 0; i < 3; ++i) {
    palette_options_[static_cast<std::size_t>(i)] = new QRadioButton(palette_captions[i], palette_frame_);
    palette_options_[static_cast<std::size_t>(i)]->setObjectName(QString("optPalette%1").arg(i));
    palette_row->addWidget(palette_options_[static_cast<std::size_t>(i)]);
    connect(palette_options_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { ChoosePalette(i); });
  }
  // Only a screen of exactly 256 colours uses a palette; today's screens never do.
  palette_frame_->setEnabled(QApplication::primaryScreen() && QApplication::primaryScreen()->depth() == 8);
  options->addWidget(palette_frame_);
  layout->addLayout(options);

  auto* art = new QGroupBox("Color Schemes for Chart Art", this);
  auto* art_row = new QHBoxLayout(art);
  const char* const art_captions[2] = {"Light Backgrounds", "Dark Backgrounds"};
  for (int i = 0; i < 2; ++i) {
    art_lists_[static_cast<std::size_t>(i)] = new QComboBox(art);
    art_lists_[static_cast<std::size_t>(i)]->setObjectName(QString("cmbArtScheme%1").arg(i));
    art_lists_[static_cast<std::size_t>(i)]->setMinimumContentsLength(18);
    art_row->addWidget(new QLabel(art_captions[i], art));
    art_row->addWidget(art_lists_[static_cast<std::size_t>(i)], 1);
    // activated comes only from the user's choice, so refilling the list does not run this. Just
    // the name is kept here; Ok stores it.
    connect(art_lists_[static_cast<std::size_t>(i)], &QComboBox::activated, this, [this, i](int index) {
      if (index >= 0) art_names_[static_cast<std::size_t>(i)] = art_lists_[static_cast<std::size_t>(i)]->itemText(index).toStdString();
    });
  }
  layout->addWidget(art);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(scheme_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) ChooseScheme(scheme_->itemText(index).toStdString());
  });
  connect(save, &QPushButton::clicked, this, &ColourSchemeDialog::SaveAs);
  connect(del, &QPushButton::clicked, this, &ColourSchemeDialog::DeleteShown);
  connect(ok, &QPushButton::clicked, this, &ColourSchemeDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &ColourSchemeDialog::reject);

  // Load: both schemes as the program holds them, the device's shown.
  for (std::size_t i = 0; i < 2; ++i) edit_[i] = loaded_[i] = ColourSchemes()[i];
  // Entries 2 and 3 of the table are the chart art schemes for light and dark backgrounds. The
  // dialog edits only which scheme they name, not their colours.
  art_names_ = {ColourSchemes()[2].Name, ColourSchemes()[3].Name};
  ChooseDevice(device_);
  // The clamp keeps a stored palette number from indexing past the three buttons.
  palette_options_[static_cast<std::size_t>(std::clamp(edit_[0].Palette, 0, 2))]->setChecked(true);
  FillArtSchemeLists();
  adjustSize();
  FitWindowToScreen(this);
}

// The order matters: ShowScheme may clear the scheme's name, and FillSchemeList leaves nothing
// selected, so the name is selected last. The list is not editable, so a name it does not contain,
// such as the empty one of an unsaved edit, leaves it without a selection.
void ColourSchemeDialog::ChooseDevice(int device) {
  device_ = device == 1 ? 1 : 0;
  for (int i = 0; i < 2; ++i) {
    QRadioButton* option = device_options_[static_cast<std::size_t>(i)];
    option->setChecked(i == device_);
    SetFontBold(option, i == device_);
  }
  ShowScheme();
  FillSchemeList();
  scheme_->setCurrentText(Q(edit_[static_cast<std::size_t>(device_)].Name));
}

void ColourSchemeDialog::FillSchemeList() {
  filling_ = true;
  scheme_->clear();
  for (const std::string& name : ListColourSchemes(device_)) scheme_->addItem(Q(name));
  // Adding to an empty combo box makes the first item current, which would show a scheme name
  // nobody chose; -1 takes that back.
  scheme_->setCurrentIndex(-1);
  filling_ = false;
}

// loaded_ must be updated before ShowScheme runs. Otherwise the new scheme would be compared with
// the previous one, taken for an unsaved edit, and lose its name at once.
void ColourSchemeDialog::ChooseScheme(const std::string& name) {
  ColourScheme& scheme = edit_[static_cast<std::size_t>(device_)];
  LoadColourScheme(scheme, device_, name);
  loaded_[static_cast<std::size_t>(device_)] = scheme;
  ShowScheme();
  scheme_->setCurrentText(Q(scheme.Name));
}

// Brings the widgets, the program's current colours and the sample into line with the shown
// device's scheme. Call it after a change to edit_, and update loaded_ first if the change was a
// load or a save.
void ColourSchemeDialog::ShowScheme() {
  ColourScheme& scheme = edit_[static_cast<std::size_t>(device_)];
  if (!SchemesMatch(scheme, loaded_[static_cast<std::size_t>(device_)])) {
    // From here on an empty name stands for an unsaved edit: Ok keeps such a scheme's values
    // instead of loading them by name.
    scheme.Name.clear();
    scheme_->setCurrentIndex(-1);
  }
  for (int row : {0, 1, 2, 3, 6, 7}) file_labels_[static_cast<std::size_t>(row)]->setText(Q(RowFile(scheme, row)));
  const bool screen = device_ == 0;
  // A background colour and graphic exist for the screen only. Disabling the labels also blocks
  // the click, since ClickRow tests the label's enabled state.
  for (int row : {4, 5}) {
    file_labels_[static_cast<std::size_t>(row)]->setEnabled(screen);
    type_labels_[static_cast<std::size_t>(row)]->setEnabled(screen);
  }
  for (QRadioButton* option : graphic_options_) option->setEnabled(screen);
  clear_->setEnabled(screen);
  QLabel* back = file_labels_[4];
  back->setAutoFillBackground(true);
  QPalette palette = back->palette();
  palette.setColor(QPalette::Window, screen ? ToQColor(scheme.BackColor) : QApplication::palette().color(QPalette::Button));
  back->setPalette(palette);
  if (screen) {
    file_labels_[5]->setText(Q(scheme.BackGraphic));
    graphic_options_[0]->setChecked(scheme.TileGraphic);
    graphic_options_[1]->setChecked(!scheme.TileGraphic);
  } else {
    file_labels_[5]->clear();
  }
  // Has to come before the repaint, as the sample draws from the tables this call sets. The
  // program therefore holds the edited colours while the dialog is open, and every way of
  // cancelling must apply the screen scheme again.
  ApplyColourScheme(scheme, device_);
  sample_->update();
}

// Changes one row of the shown device's scheme: colour for row 4, picture for row 5, a colour file
// for the rest. Each branch ends in ShowScheme, even when the user cancelled the picker.
void ColourSchemeDialog::ClickRow(int row) {
  if (row < 0 || row > 7 || !file_labels_[static_cast<std::size_t>(row)]->isEnabled()) return;
  ColourScheme& scheme = edit_[static_cast<std::size_t>(device_)];
  if (row == 4) {
    // The picker works on a copy, so a cancelled choice leaves the scheme's colour as it was.
    std::uint32_t colour = scheme.BackColor;
    bool chosen = false;
    if (ThePickers().colour) {
      chosen = ThePickers().colour(colour, this);
    } else {
      const QColor c = QColorDialog::getColor(ToQColor(colour), this, "Select Background Color");
      // QColorDialog reports a cancel by returning an invalid colour.
      chosen = c.isValid();
      if (chosen) colour = ColourRgb(c.red(), c.green(), c.blue());
    }
    if (chosen) scheme.BackColor = colour;
  } else if (row == 5) {
    if (ThePickers().picture) {
      scheme.BackGraphic = ThePickers().picture(scheme.BackGraphic, this);
    } else {
      SelectBackgroundGraphic(this, scheme.BackGraphic, false);
    }
  } else {
    // The choosers work directly on the program's current file name. It is copied into the scheme
    // afterwards, so both name the same file when ShowScheme runs.
    std::string& current = CurrentFileOfRow(row);
    if (HasFileManagerWindow()) {
      // The file-management window lists the colour files of the row's kind, and edits them.
      SetupFileList(kFileKindColours, current, kRowSubKind[static_cast<std::size_t>(row)], "");
      const std::string chosen = TrimBlanks(CurrentFile().name);
      // A blank result from the file-management window counts as no choice and keeps the earlier
      // file.
      if (!chosen.empty()) current = chosen;
    } else {
      ChooseSelectionFile(this, kFileKindColours, kRowSubKind[static_cast<std::size_t>(row)], current);
    }
    RowFile(scheme, row) = current;
  }
  ShowScheme();
}

void ColourSchemeDialog::ChoosePalette(int palette) {
  edit_[static_cast<std::size_t>(device_)].Palette = std::clamp(palette, 0, 2);
  ShowScheme();
}

// Only a successful save moves loaded_ up to the edited scheme; after a cancelled one the
// comparison still sees the edit. Both art lists are refilled because they offer the saved screen
// schemes, and ChooseDevice refills the scheme list and selects the name.
void ColourSchemeDialog::SaveAs() {
  ColourScheme& scheme = edit_[static_cast<std::size_t>(device_)];
  bool saved = false;
  SaveColourScheme(scheme, device_, scheme.Name, saved);
  if (saved) {
    loaded_[static_cast<std::size_t>(device_)] = scheme;
    FillArtSchemeLists();
  }
  ChooseDevice(device_);
}

// With no scheme selected, as for an unsaved edit, there is no name and nothing is deleted.
// Otherwise the first remaining scheme takes the place of the deleted one.
void ColourSchemeDialog::DeleteShown() {
  const std::string name = scheme_->currentText().trimmed().toStdString();
  if (name.empty()) return;
  DeleteColourScheme(device_, name);
  ShowScheme();
  FillSchemeList();
  if (scheme_->count() > 0) {
    scheme_->setCurrentIndex(0);
    // setCurrentIndex does not send activated, so the scheme has to be loaded by an explicit call.
    ChooseScheme(scheme_->itemText(0).toStdString());
  }
  FillArtSchemeLists();
}

// Refills both art lists from the screen schemes and keeps each earlier choice if its name is
// still there. Items are added in the order of names, so one index serves both.
void ColourSchemeDialog::FillArtSchemeLists() {
  const std::vector<std::string> names = ListColourSchemes(0);
  for (int k = 0; k < 2; ++k) {
    QComboBox* list = art_lists_[static_cast<std::size_t>(k)];
    std::string& chosen = art_names_[static_cast<std::size_t>(k)];
    list->clear();
    for (const std::string& name : names) list->addItem(Q(name));
    int index = -1;
    for (int i = 0; i < list->count(); ++i) {
      if (names[static_cast<std::size_t>(i)] == chosen) index = i;
    }
    if (index < 0) {
      // A scheme whose background suits the list: bright for light backgrounds, dim for dark ones.
      for (int i = 0; i < list->count() && index < 0; ++i) {
        // A scratch scheme is loaded only to measure its background. A brightness of 129 or more
        // suits list 0 and 128 or less suits list 1, so each scheme fits exactly one of them; the
        // first that fits is taken.
        ColourScheme scratch;
        LoadColourScheme(scratch, k + 2, names[static_cast<std::size_t>(i)]);
        const int brightness = ColourBrightness(scratch.BackColor);
        if (k == 0 ? brightness > 128 : brightness < 129) index = i;
      }
      // When no background suits, the first scheme is chosen; with no schemes at all the index
      // stays -1 and the name becomes empty.
      if (index < 0 && list->count() > 0) index = 0;
    }
    list->setCurrentIndex(index);
    // Written back through the reference, so art_names_ no longer holds a deleted scheme's name
    // when Ok stores it.
    chosen = index >= 0 ? names[static_cast<std::size_t>(index)] : std::string();
  }
}

// Stores the edits in the table, saves the two art names, and then reloads the named schemes.
// Nothing in the dialog changes the table before this point, which is what lets cancelling return
// to it.
void ColourSchemeDialog::Ok() {
  auto& table = ColourSchemes();
  for (std::size_t i = 0; i < 2; ++i) table[i] = edit_[i];
  table[2].Name = art_names_[0];
  table[3].Name = art_names_[1];
  SaveArtScheme(2, art_names_[0]);
  SaveArtScheme(3, art_names_[1]);
  // An unsaved edit has no name and keeps its values; a named scheme takes what is saved under it.
  for (int i = 0; i < 4; ++i) {
    ColourScheme& scheme = table[static_cast<std::size_t>(i)];
    if (!scheme.Name.empty()) LoadColourScheme(scheme, i, scheme.Name);
  }
  // The printer scheme may be the one last applied, if that device was shown, so the screen scheme
  // is put in force before closing.
  ApplyColourScheme(table[0], 0);
  accept();
}

// Also reached by the Escape key. The edits in edit_ are simply dropped; only the colours applied
// while editing need undoing.
void ColourSchemeDialog::reject() {
  ApplyColourScheme(ColourSchemes()[0], 0);
  QDialog::reject();
}

void ColourSchemeDialog::closeEvent(QCloseEvent* event) {
  // The close box is Cancel: the program goes back to drawing with the screen scheme it had.
  ApplyColourScheme(ColourSchemes()[0], 0);
  QDialog::closeEvent(event);
}

// Acts on the release of the left button over a file label and consumes the event, even if
// ClickRow then refuses a disabled row. The cast is valid only because the event type is tested
// first.
bool ColourSchemeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (int row = 0; row < 8; ++row) {
      if (watched == file_labels_[static_cast<std::size_t>(row)]) {
        ClickRow(row);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Replaces both pickers together; passing an empty function brings the ordinary dialog back for
// that row.
void SetSchemeColourPickers(SchemeColourPicker colour, SchemePicturePicker picture) {
  ThePickers() = {std::move(colour), std::move(picture)};
}

// Returns the previous runner so that the caller can put it back later. An empty runner means
// exec() again.
ColourSchemeRunner SetColourSchemeRunner(ColourSchemeRunner runner) {
  ColourSchemeRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

// The dialog's result is not looked at: after a cancel the table is unchanged and its screen
// scheme is in force again, so the copying below runs either way.
void ShowColourSchemeDialog(QWidget* parent, int device) {
  ColourSchemeDialog dialog(device, parent);
  if (Runner()) {
    Runner()(dialog);
  } else {
    dialog.exec();
  }
  // The settings file keeps the scheme names and the colours now in force.
  MainSettingsRecord& m = MainSettings();
  const auto& table = ColourSchemes();
  m.ColSchemeScreen = table[0].Name;
  m.ColSchemePrinter = table[1].Name;
  m.ColSchemeLight = table[2].Name;
  m.ColSchemeDark = table[3].Name;
  const CurrentColourSettings& c = CurrentColours();
  m.ColSgnFileName = c.ColSgnFileName;
  m.ColSgnFillFileName = c.ColSgnFillFileName;
  m.ColNakFileName = c.ColNakFileName;
  m.ColNakFillFileName = c.ColNakFillFileName;
  m.ColPntFileName = c.ColPntFileName;
  m.ColAspFileName = c.ColAspFileName;
  m.BackColor = static_cast<int>(c.BackColor);
  m.BackGraphic = c.BackGraphic;
  // The settings record keeps this flag as a number, with -1 for true.
  m.TileBackGraphic = c.TileBackGraphic ? -1 : 0;
  m.Palette = c.Palette;
  // The Current Settings panel names the screen and printer schemes.
  if (MainMenu()) MainMenu()->RefreshSettingsPanel();
  DisplayOptions().UpdateForms();
}

// Registers the dialog with the main window, chart window and report hooks. The command passes on
// the device it is given, while the two openers start with the screen; the window may be null, and
// then there is nothing to repaint.
void InstallColourSchemeDialog() {
  SetColourSchemeCommand([](MainWindowBase* window, int device) {
    ShowColourSchemeDialog(window, device);
    if (window) window->update();
  });
  SetColourSchemeOpener([](QWidget* parent) { ShowColourSchemeDialog(parent, 0); });
  SetReportColourSchemeOpener([](QWidget* parent) { ShowColourSchemeDialog(parent, 0); });
}

}  // namespace hy
