/*
 * Edits a points file in a window with the chosen points on the left and the candidates of one
 * point type on the right. EditPointsFile loads the file into state_, has Prepare fill the widgets
 * and then runs the window; SaveClicked writes state_ back. Row k of lstSelected always stands for
 * state_.SelectedPoints[k], so handlers change both together. type_files_ holds the source file of
 * types 3 to 6 at index type - 3, and ShowPointType reads it to refill the candidates. While
 * filling_ is set, row changes made by code do not trigger ShowSelectedPoint.
 */
#include "halcyra/prefs/ui/points_editor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "halcyra/calc/point_names.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/startup.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/display_options.h"
#include "halcyra/wheel/font_manager.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "platform/cp1252.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/wheel/ui/control_font.h"

namespace hy {
namespace {

// The runner lives in a function so that it is created on first use. While it is empty, the editor
// runs as an ordinary modal window.
PointsEditorRunner& Runner() {
  static PointsEditorRunner runner;
  return runner;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Windows colour value (red in the low byte) to a colour and back.
QColor FromWindowsColour(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// Red goes to the low byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Alpha is
// dropped.
std::uint32_t ToWindowsColour(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

// Indexed by point type code, 0 to 9. The position in this table is also the id of the type's
// radio button, so the order must follow the codes.
const char* const kTypeCaptions[] = {"Point",       "Midpoint", "Fixed Position",    "Fixed Star",    "Arabic Part",
                                     "Asteroid",    "Extra Body", "Prior Lunar Phase", "Prior Eclipse", "Node"};

// The program's current source file of the types 3 to 6.
std::string& ProgramSourceFile(int type) {
  // The result refers to the live setting, not to a copy. Any type other than 3, 4 or 5 ends at
  // the element file, so callers check the range first.
  MainSettingsRecord& m = MainSettings();
  switch (type) {
    case 3: return m.StarFileName;
    case 4: return m.PartsFileName;
    case 5: return m.AstFileName;
    default: return m.ElemFileName;
  }
}
const char* SourceExtension(int type) {
  switch (type) {
    case 3: return ".fst";
    case 4: return ".arp";
    case 5: return ".ast";
    default: return ".dat";
  }
}

}  // namespace

// A record keeps its glyphs as UTF-8 text whose characters stand for one-byte codes. They are
// turned back into those bytes before the drawn text is looked up.
QString PointGlyphText(const std::string& record_glyph) { return GlyphText(Utf8ToCp1252(TrimBlanks(record_glyph))); }

// The way back from PointGlyphText: takes the text of the glyph field and returns the codes as
// UTF-8, ready for a record.
std::string PointGlyphFromText(const QString& drawn) {
  // Each drawn symbol goes back to its glyph code; other characters stay as typed.
  std::string codes;
  int at = 0;
  while (at < drawn.size()) {
    // Zero can mean "no symbol here" because the codes tried start at 127.
    int best = 0, best_length = 0;
    for (int code = 127; code <= 255; ++code) {
      const QString text = GlyphCodeText(code);
      // The longest match wins, since the text of one symbol may begin with the text of another:
      // with "a" and "ab" both known, "ab" is read as the second one. Between equal texts the
      // lowest code wins.
      if (!text.isEmpty() && text.size() > best_length && drawn.mid(at, text.size()) == text) {
        best = code;
        best_length = static_cast<int>(text.size());
      }
    }
    if (best != 0) {
      codes += static_cast<char>(best);
      at += best_length;
    } else {
      codes += Utf8ToCp1252(drawn.mid(at, 1).toStdString());
      ++at;
    }
  }
  return Cp1252ToUtf8(codes);
}

// Builds one button for each code that has a symbol, twelve to a row.
GlyphPicker::GlyphPicker(QWidget* parent) : QDialog(parent) {
  setObjectName("GlyphPicker");
  setWindowTitle("Glyphs");
  auto* grid = new QGridLayout(this);
  grid->setSpacing(2);
  int n = 0;
  for (int code = 127; code <= 255; ++code) {
    // Codes without a symbol are skipped and n counts only buttons made, so the grid has no gaps.
    // Button number 13 lands in row 1, column 1.
    if (!GlyphCodeIsSymbol(code)) continue;
    auto* b = new QToolButton(this);
    b->setObjectName(QString("Glyph%1").arg(code));
    b->setText(GlyphCodeText(code));
    b->setFont(GlyphFont(14));
    b->setFixedSize(34, 34);
    connect(b, &QToolButton::clicked, this, [this, code] { Choose(code); });
    grid->addWidget(b, n / 12, n % 12);
    ++n;
  }
  auto* close = new QPushButton("&Close", this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // The last row of buttons is (n - 1) / 12, so n / 12 + 1 is below it for any n. With 25 buttons
  // they end in row 2 and Close stands in row 3.
  grid->addWidget(close, n / 12 + 1, 0, 1, 12, Qt::AlignRight);
}

// The code is stored before the window closes, because the caller reads it once exec has returned.
void GlyphPicker::Choose(int code) {
  chosen_ = code;
  accept();
}

// Builds the widgets, then gives them their localized captions, and connects the signals last.
PointsEditorWindow::PointsEditorWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("frmExtras");
  auto* top = new QHBoxLayout(this);

  auto* frame2 = new QGroupBox("Selected Points", this);
  frame2->setObjectName("Frame2");
  // The tag picks the widget's caption from the string table, counted from the base 1500 given to
  // LocalizeForm: tag 2 is string 1502.
  frame2->setProperty("tag", 2);
  auto* left = new QVBoxLayout(frame2);
  lstSelected = new QListWidget(frame2);
  lstSelected->setObjectName("lstSelected");
  ApplyControlFont(lstSelected);
  left->addWidget(lstSelected, 1);
  auto* fields = new QGridLayout;
  auto* abbr_label = new QLabel("Abbr", frame2);
  abbr_label->setObjectName("Label3");
  abbr_label->setProperty("tag", 3);
  fields->addWidget(abbr_label, 0, 0);
  txtAbbr = new QLineEdit(frame2);
  txtAbbr->setObjectName("txtAbbr");
  // The same limit of 7 that AbbrEdited applies to the record.
  txtAbbr->setMaxLength(7);
  fields->addWidget(txtAbbr, 0, 1);
  auto* glyph_label = new QLabel("Glyph/s", frame2);
  glyph_label->setObjectName("Label2");
  glyph_label->setProperty("tag", 4);
  fields->addWidget(glyph_label, 1, 0);
  auto* glyph_row = new QHBoxLayout;
  txtGlyph = new QLineEdit(frame2);
  txtGlyph->setObjectName("txtGlyph");
  txtGlyph->setFont(GlyphFont(14));
  btnCharMap = new QPushButton(">", frame2);
  btnCharMap->setObjectName("btnCharMap");
  btnCharMap->setToolTip("Choose a glyph");
  btnCharMap->setFixedWidth(28);
  glyph_row->addWidget(txtGlyph, 1);
  glyph_row->addWidget(btnCharMap);
  fields->addLayout(glyph_row, 1, 1);
  lblFont = new QLabel(frame2);
  lblFont->setObjectName("lblFont");
  fields->addWidget(lblFont, 2, 0, 1, 2);
  auto* font_row = new QHBoxLayout;
  btnFont = new QPushButton("&Font...", frame2);
  btnFont->setObjectName("btnFont");
  btnFont->setProperty("tag", 5);
  btnColor = new QPushButton("&Color...", frame2);
  btnColor->setObjectName("btnColor");
  btnColor->setProperty("tag", 20);
  btnDel = new QPushButton("&Delete", frame2);
  btnDel->setObjectName("btnDel");
  font_row->addWidget(btnFont);
  font_row->addWidget(btnColor);
  font_row->addWidget(btnDel);
  fields->addLayout(font_row, 3, 0, 1, 2);
  left->addLayout(fields);
  auto* save_row = new QHBoxLayout;
  btnSave = new QPushButton("&Save", frame2);
  btnSave->setObjectName("btnSave");
  btnCancel = new QPushButton("&Cancel", frame2);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setToolTip("Exit without saving");
  save_row->addWidget(btnSave);
  save_row->addWidget(btnCancel);
  left->addLayout(save_row);
  top->addWidget(frame2, 1);

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  btnAdd = new QPushButton("<- &Add", this);
  btnAdd->setObjectName("btnAdd");
  btnAdd->setProperty("tag", 18);
  middle->addWidget(btnAdd);
  middle->addStretch();
  top->addLayout(middle);

  auto* frame3 = new QGroupBox("Available Points", this);
  frame3->setObjectName("Frame3");
  frame3->setProperty("tag", 6);
  auto* right = new QVBoxLayout(frame3);
  lstAvailable = new QListWidget(frame3);
  lstAvailable->setObjectName("lstAvailable");
  ApplyControlFont(lstAvailable);
  // Several candidates can be marked and added with one press of Add.
  lstAvailable->setSelectionMode(QAbstractItemView::ExtendedSelection);
  right->addWidget(lstAvailable, 1);
  auto* frame1 = new QGroupBox("Point Type", frame3);
  frame1->setObjectName("Frame1");
  frame1->setProperty("tag", 7);
  auto* types = new QGridLayout(frame1);
  optPType = new QButtonGroup(this);
  // In the order of their type codes, down the columns: Node, the type added last, stands last.
  // Each button keeps its type code as id.
  for (int position = 0; position < 10; ++position) {
    const int t = position;
    auto* option = new QRadioButton(kTypeCaptions[t], frame1);
    option->setObjectName(QString("optPType%1").arg(t));
    option->setProperty("tag", t < 9 ? 8 + t : 21);  // "Node" was added last: string 1521
    // The id passed on by the group's click signal is therefore the type code that ShowPointType
    // expects.
    optPType->addButton(option, t);
    // Five buttons to a column: position 7 stands in row 2 of the second column.
    types->addWidget(option, position % 5, position / 5);
  }
  right->addWidget(frame1);
  auto* fixed_row = new QHBoxLayout;
  txtFixed = new QLineEdit(frame3);
  txtFixed->setObjectName("txtFixed");
  fixed_row->addWidget(new QLabel("Longitude", frame3));
  fixed_row->addWidget(txtFixed, 1);
  right->addLayout(fixed_row);
  auto* file_row = new QHBoxLayout;
  btnFile = new QPushButton("&Select File...", frame3);
  btnFile->setObjectName("btnFile");
  btnFile->setProperty("tag", 17);
  lblFile = new QLabel(frame3);
  lblFile->setObjectName("lblFile");
  file_row->addWidget(btnFile);
  file_row->addWidget(lblFile, 1);
  right->addLayout(file_row);
  top->addWidget(frame3, 1);
  resize(760, 520);
  // Runs after the tagged widgets exist, as it can only caption what is already in the window.
  // Save, Cancel and Delete have no tag and take their captions from the string group 100 below.
  LocalizeForm(this, 1500);
  SetCaptionFromRes(btnSave, 100, 23);
  SetCaptionFromRes(btnCancel, 100, 3);
  SetCaptionFromRes(btnDel, 100, 24);

  for (QLineEdit* box : {txtAbbr, txtGlyph, txtFixed}) box->installEventFilter(this);

  // This signal also fires when code changes the row, which is why list refills set filling_
  // first.
  connect(lstSelected, &QListWidget::currentRowChanged, this, [this] { ShowSelectedPoint(); });
  // idClicked comes from clicks only. Code that checks a button with setChecked must call
  // ShowPointType itself.
  connect(optPType, &QButtonGroup::idClicked, this, &PointsEditorWindow::ShowPointType);
  connect(btnAdd, &QPushButton::clicked, this, &PointsEditorWindow::AddSelectedPoints);
  connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { AddSelectedPoints(); });
  connect(btnDel, &QPushButton::clicked, this, &PointsEditorWindow::DeleteSelected);
  // textEdited fires for the user's typing but not for setText, so showing another point in the
  // fields does not write back into its record.
  connect(txtAbbr, &QLineEdit::textEdited, this, &PointsEditorWindow::AbbrEdited);
  connect(txtGlyph, &QLineEdit::textEdited, this, &PointsEditorWindow::GlyphEdited);
  connect(txtFixed, &QLineEdit::editingFinished, this, &PointsEditorWindow::LeaveFixed);
  connect(btnFile, &QPushButton::clicked, this, &PointsEditorWindow::ChooseSourceFile);
  connect(btnFont, &QPushButton::clicked, this, &PointsEditorWindow::ChooseFont);
  connect(btnColor, &QPushButton::clicked, this, &PointsEditorWindow::ChooseColour);
  connect(btnCharMap, &QPushButton::clicked, this, &PointsEditorWindow::OpenGlyphPicker);
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClicked(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The mode is copied into state_ before the load, so that the file is read with the mode it is
// opened for.
void PointsEditorWindow::LoadFileForEdit(const std::string& path) {
  state_.PointsFileMode = PointsFileMode;
  state_.LoadFileForEdit(path);
}

// Brings the reused window back to a fresh start for the file just loaded. LoadFileForEdit must
// have run before, since the list and the title come from state_.
void PointsEditorWindow::Prepare() {
  // Emptying the list can move the current row, and ShowSelectedPoint must not run while rows and
  // records do not match yet.
  filling_ = true;
  txtFixed->setText(Q(FormatZodiacPosSecs(0.0)));
  // The source files start from the program's current ones and not from those left by the last
  // editing.
  for (int t = 3; t <= 6; ++t) type_files_[static_cast<std::size_t>(t - 3)] = TrimBlanks(ProgramSourceFile(t));
  optPType->button(0)->setChecked(true);
  ShowPointType(0);
  lstSelected->clear();
  for (const UserPointRecord& r : state_.SelectedPoints) lstSelected->addItem(Q(PointListText(r)));
  const std::string file = QFileInfo(Q(state_.EditFilePath)).fileName().toStdString();
  setWindowTitle(Q((PointsFileMode == 1 ? "User-Defined Points Selection" : GetResString(1500, 1)) + " - " + file));
  filling_ = false;
  lstSelected->setCurrentRow(lstSelected->count() > 0 ? 0 : -1);
  // Called directly as well, because an empty list has no row change to announce, and the fields
  // and buttons must still be cleared and disabled.
  ShowSelectedPoint();
}

// Makes a type current and refills the candidates for it. Row i of lstAvailable and available_[i]
// describe the same candidate, so both are emptied and filled together.
void PointsEditorWindow::ShowPointType(int type) {
  current_type_ = type;
  lstAvailable->clear();
  available_.clear();
  // A fixed position is typed as a longitude instead of being picked from a list.
  lstAvailable->setEnabled(type != UserPointType::kFixedPosition);
  txtFixed->setEnabled(type == UserPointType::kFixedPosition);
  const bool has_file = type >= 3 && type <= 6;
  btnFile->setEnabled(has_file);
  lblFile->setEnabled(has_file);
  lblFile->setText(has_file ? Q(type_files_[static_cast<std::size_t>(type - 3)]) : QString());
  bool failed = false;
  available_ = PointCandidates(type, type_files_, failed);
  // When the candidates cannot be read, the list stays empty, so there is no row to add.
  if (failed) return;
  for (const AvailablePointEntry& e : available_) {
    // The glyph at the line's start is drawn as the wheel draws it.
    const std::string& text = e.ListText;
    const bool leads_with_glyph = type == UserPointType::kPoint || type == UserPointType::kMidpoint;
    QString shown = Q(text);
    // Only a glyph that really opens the line is replaced by its drawn form; the rest of the line
    // is kept as it is.
    if (leads_with_glyph && text.rfind(e.Glyph, 0) == 0) shown = PointGlyphText(e.Glyph) + Q(text.substr(e.Glyph.size()));
    auto* item = new QListWidgetItem(shown, lstAvailable);
    // ShowSelectedPoint compares this value with a record's parameters to find the record's line
    // again.
    item->setData(Qt::UserRole, e.ItemValue);
  }
  // A fixed position is added from the text field, so its empty list does not disable Add.
  btnAdd->setEnabled(type == UserPointType::kFixedPosition || lstAvailable->count() > 0);
}

// Adds the typed fixed position, or each marked candidate, to the end of the records. The new
// records then get their lines in lstSelected.
void PointsEditorWindow::AddSelectedPoints() {
  const int before = static_cast<int>(state_.SelectedPoints.size());
  if (current_type_ == UserPointType::kFixedPosition) {
    double value = 0;
    bool failed = false;
    ParseAngle(txtFixed->text().toStdString(), value, failed);
    // Text that is not an angle counts as 0, the same as when the field is left.
    if (failed) value = 0;
    UserPointRecord r;
    r.PointType = UserPointType::kFixedPosition;
    r.FixedLongitude = value;
    ExtraPointName(r);
    state_.AddPointRecord(r);
  } else {
    for (int row = 0; row < lstAvailable->count(); ++row) {
      if (!lstAvailable->item(row)->isSelected()) continue;
      const std::size_t i = static_cast<std::size_t>(row);
      if (i >= available_.size()) break;
      const int v = available_[i].ItemValue;
      UserPointRecord r;
      r.PointType = static_cast<std::int16_t>(current_type_);
      const bool paired = current_type_ == UserPointType::kMidpoint || current_type_ == UserPointType::kNode;
      // Midpoints and nodes pack two numbers into one value: 312 gives Param1 = 312 % 100 = 12 and
      // Param2 = 312 / 100 = 3. Other types keep the value whole in Param1.
      r.Param1 = static_cast<std::int16_t>(paired ? v % 100 : v);
      r.Param2 = static_cast<std::int16_t>(paired ? v / 100 : 0);
      if (current_type_ >= 3 && current_type_ <= 6) r.DataFile = type_files_[static_cast<std::size_t>(current_type_ - 3)];
      r.Name = available_[i].Name;
      r.Abbreviation = available_[i].Abbreviation;
      r.Symbol = available_[i].Glyph;
      // Points from this source file take the standard asteroid font at once and need no glyph
      // lookup afterwards.
      const bool ast_glyphs = TrimBlanks(r.DataFile) == "AstGlyphs";
      if (ast_glyphs) r.SymbolFont = FontManagerClass::StdAstFont();
      const std::size_t n = state_.SelectedPoints.size();
      // A true result ends the adding. The size is compared next because a record may also be left
      // out without ending it, and the lookup must not then change the point before it.
      if (state_.AddPointRecord(r)) break;
      if (state_.SelectedPoints.size() > n && !ast_glyphs) state_.LookupAsteroidGlyph(state_.SelectedPoints.size() - 1);
    }
  }
  for (int k = before; k < static_cast<int>(state_.SelectedPoints.size()); ++k) {
    lstSelected->addItem(Q(PointListText(state_.SelectedPoints[static_cast<std::size_t>(k)])));
  }
  // Selecting the new line can refill the candidates through ShowSelectedPoint, so it waits until
  // the loop over them is done.
  if (static_cast<int>(state_.SelectedPoints.size()) > before) lstSelected->setCurrentRow(lstSelected->count() - 1);
}

// Removes the record and its line together. The selection then goes to the point that moved up
// into the gap, or to the new last one.
void PointsEditorWindow::DeleteSelected() {
  const int s = SelectedIndex();
  if (s < 0) return;
  state_.SelectedPoints.erase(state_.SelectedPoints.begin() + s);
  filling_ = true;
  // takeItem hands the item over to the caller, so it is deleted here.
  delete lstSelected->takeItem(s);
  filling_ = false;
  const int count = lstSelected->count();
  // With three points and the last one (row 2) deleted, two remain and min(2, 1) selects row 1.
  lstSelected->setCurrentRow(count == 0 ? -1 : std::min(s, count - 1));
  // The wanted row may already be current after the removal, and then no signal comes to refresh
  // the fields.
  ShowSelectedPoint();
}

// Gives -1 unless the row has a record behind it, so callers may index SelectedPoints with any
// result from 0 up.
int PointsEditorWindow::SelectedIndex() const {
  const int row = lstSelected->currentRow();
  return row >= 0 && row < static_cast<int>(state_.SelectedPoints.size()) ? row : -1;
}

// Shows the record's font and colour on the glyph field and names the font below it. An empty
// SymbolFont means the standard glyph font, which needs no check.
void PointsEditorWindow::ShowGlyphLook(const UserPointRecord& r) {
  const std::string font_name = TrimBlanks(r.SymbolFont);
  QFont font = GlyphFont(14);
  QString label = Q(font_name.empty() ? FontManagerClass::StdTTFont() : font_name);
  QString style;
  if (!font_name.empty() && font_name != FontManagerClass::StdTTFont()) {
    if (FontManagerClass::IsVeltraneFont(font_name, true)) {
      // One of the program's own fonts: drawn in the families the font manager gives it, as the
      // wheels draw it, and never missing.
      font.setFamilies(FontManagerClass::FamiliesFor(font_name));
    } else if (QFontDatabase::families().contains(Q(font_name))) {
      font = QFont(Q(font_name), 14);
    } else {
      // The glyph is drawn in Arial instead, but the record keeps the font it names, so saving
      // does not lose it.
      font = QFont("Arial", 14);
      label += " (Missing!)";
      style = "color: red";
    }
  }
  txtGlyph->setFont(font);
  lblFont->setText(label);
  lblFont->setStyleSheet(style);
  // Points with Param1 from 1 to 100 take their colour from the current colour tables. Others use
  // the colour stored in the record.
  const std::uint32_t colour = r.PointType == UserPointType::kPoint && r.Param1 >= 1 && r.Param1 <= 100
                                   ? ColourTables().PointColours[static_cast<std::size_t>(r.Param1)]
                                   : r.SymbolColour;
  QPalette palette = txtGlyph->palette();
  palette.setColor(QPalette::Text, FromWindowsColour(colour));
  txtGlyph->setPalette(palette);
}

// Shows the current record in the fields and brings the right side to its type, source file and
// line.
void PointsEditorWindow::ShowSelectedPoint() {
  if (filling_) return;
  const int s = SelectedIndex();
  for (QWidget* w : std::initializer_list<QWidget*>{txtAbbr, txtGlyph, btnFont, lblFont, btnCharMap, btnDel}) {
    w->setEnabled(s >= 0);
  }
  if (s < 0) {
    btnColor->setEnabled(false);
    txtAbbr->clear();
    txtGlyph->clear();
    return;
  }
  const UserPointRecord& r = state_.SelectedPoints[static_cast<std::size_t>(s)];
  // A point's colour comes from the colour tables, so it is not set here.
  btnColor->setEnabled(r.PointType != UserPointType::kPoint);
  txtAbbr->setText(Q(TrimBlanks(r.Abbreviation)));
  txtGlyph->setText(PointGlyphText(r.Symbol));
  ShowGlyphLook(r);
  // The record's own source file becomes the current one of its type, and this must come first
  // because ShowPointType reads it.
  if (r.PointType >= 3 && r.PointType <= 6) type_files_[static_cast<std::size_t>(r.PointType - 3)] = TrimBlanks(r.DataFile);
  // Types with a source file are refilled even when the type stays the same, since two stars may
  // come from different files.
  if (r.PointType != current_type_ || (r.PointType >= 3 && r.PointType <= 6)) {
    // The type code comes from a file and may be out of range, where there is no button to check.
    if (r.PointType >= 0 && r.PointType <= 9) {
      ShowPointType(r.PointType);
      optPType->button(r.PointType)->setChecked(true);
    }
  }
  // Needs the candidates just filled. It may also correct Param1, which the search below compares,
  // so it stands between the two.
  CheckSource(s);
  lstAvailable->clearSelection();
  available_top_ = -1;
  for (int row = 0; row < lstAvailable->count(); ++row) {
    const int v = lstAvailable->item(row)->data(Qt::UserRole).toInt();
    const bool paired = r.PointType == UserPointType::kMidpoint || r.PointType == UserPointType::kNode;
    if ((paired && v % 100 == r.Param1 && v / 100 == r.Param2) ||
        (!paired && r.PointType != UserPointType::kFixedPosition && v == r.Param1)) {
      lstAvailable->item(row)->setSelected(true);
      ScrollAvailableTo(row);
      // Only the first matching line is marked.
      break;
    }
  }
}

void PointsEditorWindow::ScrollAvailableTo(int row) {
  available_top_ = row >= 11 ? row - 10 : 0;
  PlaceAvailableTop();
}

void PointsEditorWindow::PlaceAvailableTop() {
  if (available_top_ < 0 || available_top_ >= lstAvailable->count()) return;
  lstAvailable->scrollTo(lstAvailable->model()->index(available_top_, 0), QAbstractItemView::PositionAtTop);
}

void PointsEditorWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Before its first showing the list has no size of its own yet, and a line placed then would
  // not stay where it was put.
  PlaceAvailableTop();
}

// Checks that a record of types 3 to 6 still points at the item it names, and moves Param1 to the
// item's new place if its source file has changed.
void PointsEditorWindow::CheckSource(int s) {
  UserPointRecord& r = state_.SelectedPoints[static_cast<std::size_t>(s)];
  if (r.PointType < UserPointType::kFixedStar || r.PointType > UserPointType::kExtraBody) return;
  const std::string name = TrimBlanks(r.Name);
  // The name now found at the record's position is written into a copy, so the stored name remains
  // for the comparison.
  UserPointRecord fresh = r;
  ExtraPointName(fresh);
  // The stored name only has to begin the current one, ignoring case: "Spi" still fits "Spica". An
  // empty name fits anything.
  if (AsciiLower(TrimBlanks(fresh.Name)).rfind(AsciiLower(name), 0) == 0) return;
  // The item has moved within its file, or left it: the record names it, so it is looked for.
  int found = 0;
  for (std::size_t i = 0; i < available_.size(); ++i) {
    // Positions count from 1, so 0 is free to mean "not found". If the name occurs twice, the
    // later one is taken.
    if (TrimBlanks(available_[i].Name) == name) found = static_cast<int>(i + 1);
  }
  // Only the record in memory changes. The points file keeps the old position until it is saved.
  if (found != 0) r.Param1 = static_cast<std::int16_t>(found);
  if (r.PointType == UserPointType::kAsteroid) return;  // asteroids follow silently
  if (found != 0) {
    ShowMessage(name + " has been found at a new location in the selected file.\r\n\r\n"
                "Please remember to re-save before exiting.",
                kMbIconExclamation, name);
  } else {
    ShowMessage(name + " no longer exists in the selected file.\r\n\r\n"
                "Please delete this selected point before re-saving.",
                kMbIconExclamation, name);
  }
}

void PointsEditorWindow::AbbrEdited() {
  const int s = SelectedIndex();
  if (s < 0) return;
  UserPointRecord& r = state_.SelectedPoints[static_cast<std::size_t>(s)];
  r.Abbreviation = Utf8Left(TrimBlanks(txtAbbr->text().toStdString()), 7);
  // The line in the list is made from the record, so it is written again to follow the typing.
  lstSelected->item(s)->setText(Q(PointListText(r)));
}

// Stores the typed glyphs as codes, cut to 3. The field itself is not rewritten, so the cursor
// stays where the user is typing.
void PointsEditorWindow::GlyphEdited() {
  const int s = SelectedIndex();
  if (s < 0) return;
  UserPointRecord& r = state_.SelectedPoints[static_cast<std::size_t>(s)];
  r.Symbol = Utf8Left(TrimBlanks(PointGlyphFromText(txtGlyph->text())), 3);
}

void PointsEditorWindow::InsertGlyphCode(int code) {
  if (SelectedIndex() < 0 || code <= 0) return;
  txtGlyph->insert(GlyphCodeText(code));
  // insert does not emit textEdited, so the record is updated by a direct call.
  GlyphEdited();
  // The field is filled again from the record, so a glyph beyond the limit of 3 disappears from it
  // too.
  txtGlyph->setText(PointGlyphText(state_.SelectedPoints[static_cast<std::size_t>(SelectedIndex())].Symbol));
}

void PointsEditorWindow::OpenGlyphPicker() {
  GlyphPicker picker(this);
  picker.exec();
  // The result of exec is not needed, because InsertGlyphCode ignores a code of 0 or less.
  InsertGlyphCode(picker.ChosenCode());
}

bool PointsEditorWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box && event->type() == QEvent::FocusIn) {
    SelectAllText(box);
    // Again once the click that gave the focus has placed its cursor.
    QTimer::singleShot(0, box, [box] { SelectAllText(box); });
  }
  // The event is passed on, so the field still handles its focus as usual.
  return QDialog::eventFilter(watched, event);
}

// Rewrites the typed longitude in the standard zodiac form when the field is left. Unreadable text
// becomes 0.
void PointsEditorWindow::LeaveFixed() {
  double value = 0;
  bool failed = false;
  ParseAngle(txtFixed->text().toStdString(), value, failed);
  if (failed) value = 0;
  txtFixed->setText(Q(FormatZodiacPosSecs(value)));
}

void PointsEditorWindow::ChooseFont() {
  const int s = SelectedIndex();
  if (s < 0) return;
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, txtGlyph->font(), this, "Select Font for Glyph");
  if (!ok) return;
  UserPointRecord& r = state_.SelectedPoints[static_cast<std::size_t>(s)];
  const std::string family = TrimBlanks(chosen.family().toStdString());
  // The standard font is stored as an empty name, the form in which ShowGlyphLook recognizes it.
  r.SymbolFont = family == FontManagerClass::StdTTFont() ? std::string() : family;
  ShowGlyphLook(r);
}

void PointsEditorWindow::ChooseColour() {
  const int s = SelectedIndex();
  if (s < 0) return;
  UserPointRecord& r = state_.SelectedPoints[static_cast<std::size_t>(s)];
  const QColor chosen = QColorDialog::getColor(FromWindowsColour(r.SymbolColour), this, "Select Color for Glyph");
  // An invalid colour means the dialog was cancelled, and the record stays as it was.
  if (!chosen.isValid()) return;
  r.SymbolColour = ToWindowsColour(chosen);
  ShowGlyphLook(r);
}

// Sets the source file of a type and refills the candidates of the type now shown. Types without a
// source file are ignored.
void PointsEditorWindow::SetSourceFile(int type, const std::string& name) {
  if (type < 3 || type > 6) return;
  type_files_[static_cast<std::size_t>(type - 3)] = TrimBlanks(name);
  ShowPointType(current_type_);
}

void PointsEditorWindow::ChooseSourceFile() {
  const int type = current_type_;
  if (type < 3 || type > 6) return;
  const QDir folder(Q(FolderPath(kFolderPointsColors)));
  QStringList names;
  for (const QString& entry : folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    // Names are listed without their last extension: "my.stars.fst" becomes "my.stars".
    if (entry.endsWith(SourceExtension(type), Qt::CaseInsensitive)) names << QFileInfo(entry).completeBaseName();
  }
  // A current file that is not in the folder gives -1, and the list then opens on its first entry.
  const int current = static_cast<int>(names.indexOf(Q(type_files_[static_cast<std::size_t>(type - 3)])));
  bool ok = false;
  const QString chosen = QInputDialog::getItem(this, "Select File", Q(kTypeCaptions[type]), names,
                                               std::max(0, current), false, &ok);
  // Cancelled: the program's current file of the kind, as when the window opened.
  SetSourceFile(type, ok ? chosen.toStdString() : TrimBlanks(ProgramSourceFile(type)));
}

// Writes the points and closes the window. SavePointsFile returns true on failure, and then the
// window stays open and the result is false.
bool PointsEditorWindow::SaveClicked() {
  if (state_.SavePointsFile()) return false;  // kept open with the edits
  // The user-defined points in use take the saved points at once.
  if (PointsFileMode == 1 && IsUserPointsFileInUse(state_.EditFilePath)) ReloadUserDefinedPoints();
  // Comes after the reload, so that the program's windows are updated with the saved points.
  DisplayOptions().UpdateForms();
  accept();
  return true;
}

// Builds the one editor on first use. It is released at the end of a run as well as with the
// application, and a later call after a release builds a new one.
PointsEditorWindow& PointsEditor() {
  static std::unique_ptr<PointsEditorWindow> window;
  if (!window) {
    window = std::make_unique<PointsEditorWindow>();
    ReleaseWithRun([] { window.reset(); });
    ReleaseWithApplication([] { window.reset(); });
  }
  return *window;
}

void SetPointsEditorRunner(PointsEditorRunner runner) { Runner() = std::move(runner); }

// Opens a points file for editing. The mode must be set before the load, which copies it, and
// Prepare must follow the load, since the window may still show the previous file.
void EditPointsFile(QWidget* parent, int mode, const std::string& path) {
  PointsEditorWindow& editor = PointsEditor();
  // The one editor outlives every window that opens it, so it is never their child.
  (void)parent;
  editor.PointsFileMode = mode;
  editor.LoadFileForEdit(path);
  editor.Prepare();
  // A runner receives the window fully prepared but not shown, and takes the place of the modal
  // loop.
  if (Runner()) {
    Runner()(editor);
    return;
  }
  editor.exec();
}

}  // namespace hy
