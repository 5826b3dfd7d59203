/*
 * Edits the properties of one object drawn on a chart page and hands the result to the page's save
 * routine. The dialog works on its own copy of the drawn record and offers rows for what the
 * object's class allows. Picking a row loads the one shared combo box, as a fixed list or as a
 * text field. A choice, a typed value or a browsed file is written to the copy, and the property
 * list is then rebuilt from it. A ready flag keeps the editor's own signals from storing anything
 * while rows or editor are being refilled. Nothing reaches the page until the dialog is accepted.
 */
#include "halcyra/pagedraw/ui/object_properties_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "halcyra/program/main_settings.h"
#include "halcyra/program/rulerships.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/pagedraw/page_object_props.h"
#include "halcyra/pages/page_object_class.h"
#include "halcyra/wheel/wheel_design.h"

namespace hy {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Stands in a row's Flag beside the kOcu flags although no class flag switches this row on, so it
// has to differ from all of them: rows are told apart by this number alone.
constexpr std::int32_t kWheelRow = 1;
// The data-file kinds, in the order the first one a type has is offered.
constexpr std::int32_t kDataFlags[] = {kOcuGraphicFile, kOcuDignityFile, kOcuStarFile,  kOcuPartsFile,
                                       kOcuAsteroidFile, kOcuBodiesFile, kOcuExtraRingFile};

// One row that holds a file name: Caption names it in the list, Title goes into the file chooser's
// heading, and Folder is where a bare name is looked for when browsing.
struct FileKind {
  std::int32_t Flag;
  const char* Caption;
  const char* Title;
  int Folder;
  const char* Filter;
  const char* Extension;  // "" keeps the extension (graphics)
};
// The wheel entry has a null Filter because its pattern depends on the number of charts; Browse
// builds it and must not read the field for that row.
const FileKind kFileKinds[] = {
    {kWheelRow, "Wheel File", "Wheel File", kFolderWheelsDials, nullptr, ""},
    {kOcuPointsFile, "Points File", "Points File", kFolderPointsColors, "Points Files (*.pts)", ".pts"},
    {kOcuAspectFile, "Aspect File", "Aspect Set", kFolderAspects, "Aspect Files (*.asp)", ".asp"},
    {kOcuGraphicFile, "Graphic File", "Graphic File", kFolderReports,
     "All Graphics Files (*.bmp *.rle *.wmf *.emf *.jpg *.jpeg *.ico);;Bitmaps (*.bmp);;Metafiles (*.wmf);;JPEG "
     "(*.jpg *.jpeg)",
     ""},
    {kOcuDignityFile, "Dignity/Almuten File", "Dignity/Almuten File", kFolderAlmutensDignities,
     "Dignity/Almuten Files (*.alm)", ".alm"},
    {kOcuStarFile, "Star File", "Star File", kFolderPointsColors, "Fixed Star Files (*.fst)", ".fst"},
    {kOcuPartsFile, "Parts File", "Arabic Parts File", kFolderPointsColors, "Arabic Part Files (*.arp)", ".arp"},
    {kOcuAsteroidFile, "Asteroid File", "Asteroid Set", kFolderPointsColors, "Asteroid Files (*.ast)", ".ast"},
    {kOcuBodiesFile, "Extra Bodies File", "Body Elements File", kFolderPointsColors, "Body Element Files (*.dat)",
     ".dat"},
    {kOcuExtraRingFile, "Extra Ring File", "Extra Ring Points", kFolderPointsColors, "Extra Ring Files (*.pte)",
     ".pte"},
};

// A null result means that the row holds no file. SelectRow, CommitTyped and Browse rely on this
// to tell file rows from the others.
const FileKind* KindOf(std::int32_t flag) {
  for (const FileKind& k : kFileKinds)
    if (k.Flag == flag) return &k;
  return nullptr;
}

bool IsDataFlag(std::int32_t flag) { return std::find(std::begin(kDataFlags), std::end(kDataFlags), flag) != std::end(kDataFlags); }

// Fixed-width fields of the page record: longer texts are cut.
std::string Fit(const std::string& text, std::size_t width) { return TrimBlanks(TrimBlanks(text).substr(0, width)); }

std::string AngleText(double value) { return FormatPosition(value, 0, 1, true, true, false, false, false, false); }

// At least 1 even with no sets loaded, so the clamp in ChoiceIndex keeps a valid range and the
// choice list is not empty.
int NumRulershipSets() { return std::max<int>(1, static_cast<int>(RulershipTables().Sets.size())); }

// Sets count from 1. A number outside the table gives "Modern", so an empty table still yields the
// single choice "1 - Modern".
std::string RulershipName(int set) {
  const auto& sets = RulershipTables().Sets;
  if (set >= 1 && set <= static_cast<int>(sets.size())) return TrimBlanks(sets[static_cast<std::size_t>(set - 1)].Name);
  return "Modern";
}

// List rows one text line high (the text height and a pixel), whatever the style would pad.
class LineDelegate : public QStyledItemDelegate {
 public:
  LineDelegate(int line, QObject* parent) : QStyledItemDelegate(parent), line_(line) {}
  // Only the height is replaced; the width stays the style's, which the first column needs to size
  // itself to its contents. FitListToRows counts on this same height for each row.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), line_};
  }

 private:
  int line_;
};

}  // namespace

// The record is copied into edited_, so cancelling leaves the caller's object untouched. The class
// lookup may give null; the dialog then opens with no rows and a disabled editor.
ObjectPropertiesDialog::ObjectPropertiesDialog(const DrawnObject& object, QWidget* parent)
    : QDialog(parent), edited_(object) {
  setObjectName("frmProps");
  setWindowTitle("Object Properties");
  type_ = PageObjectTypes().Class(object.ObjectClassID);
  auto* layout = new QVBoxLayout(this);
  object_label_ = new QLabel(this);
  object_label_->setObjectName("lblObject");
  QFont bold = object_label_->font();
  bold.setBold(true);
  object_label_->setFont(bold);
  layout->addWidget(object_label_);
  list_ = new QTreeWidget(this);
  list_->setObjectName("ListView1");
  list_->setColumnCount(2);
  list_->setHeaderLabels({"Property", "Value"});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  // A view does not take ownership of its delegate, so the list is also given as the parent that
  // deletes it.
  list_->setItemDelegate(new LineDelegate(ListLineHeight(), list_));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list_->header()->setStretchLastSection(true);
  layout->addWidget(list_);
  select_label_ = new QLabel(this);
  select_label_->setObjectName("Label1");
  layout->addWidget(select_label_);
  auto* editor_row = new QHBoxLayout;
  editor_ = new QComboBox(this);
  editor_->setObjectName("cmbProperty");
  editor_->setMinimumContentsLength(24);
  editor_->setInsertPolicy(QComboBox::NoInsert);  // a typed value is stored, not added to the choices
  editor_row->addWidget(editor_, 1);
  more_ = new QPushButton("...", this);
  more_->setObjectName("btnMore");
  more_->setToolTip("Browse for the file");
  more_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  more_->setFixedWidth(more_->fontMetrics().horizontalAdvance("...") * 3 + 12);
  editor_row->addWidget(more_);
  layout->addLayout(editor_row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* save = new QPushButton("&Save", this);
  save->setObjectName("btnSave");
  save->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  // itemClicked comes from the user's click and not from setCurrentItem, so SelectRow can set the
  // current item without calling itself again. Rows count from 1, tree items from 0.
  connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    SelectRow(list_->indexOfTopLevelItem(item) + 1);
  });
  // activated is sent for a user's choice only. Filling the box or setting its index from code
  // does not reach ChoiceMade, which is why SetRowValue calls it directly.
  connect(editor_, QOverload<int>::of(&QComboBox::activated), this, &ObjectPropertiesDialog::ChoiceMade);
  connect(more_, &QPushButton::clicked, this, &ObjectPropertiesDialog::Browse);
  // The button can be triggered while the text field still holds an uncommitted value, so that
  // text is stored before the dialog closes.
  connect(save, &QPushButton::clicked, this, [this] {
    if (editor_->isEditable()) CommitTyped();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Has to follow the creation of all widgets, since it fills and enables them, and come before
  // the resize, since it fixes the list height that the size hint includes.
  FillPropertyList(1);
  resize(std::max(420, sizeHint().width()), sizeHint().height());
}

// Child widgets are deleted by the base class destructor, after edited_ and rows_ are gone. A late
// editingFinished would make CommitTyped work on destroyed members.
ObjectPropertiesDialog::~ObjectPropertiesDialog() {
  // The editor loses the focus while the window goes: nothing is left to commit it into.
  if (editor_->lineEdit()) disconnect(editor_->lineEdit(), nullptr, this, nullptr);
}

// Gives a reference into edited_, used for reading and for storing. Any flag not named here falls
// through to GenericFile, so callers must rule out angle and choice rows first. Place counts from
// 1 and is clamped to the four points-file slots.
std::string& ObjectPropertiesDialog::FileField(const Row& row) {
  if (row.Flag == kWheelRow) return edited_.WheelFile;
  if (row.Flag == kOcuPointsFile) return edited_.PointsFile[static_cast<std::size_t>(std::clamp(row.Place, 1, 4) - 1)];
  if (row.Flag == kOcuAspectFile) return edited_.AspectsFile;
  return edited_.GenericFile;
}

// An empty result marks a row whose value is typed; SelectRow makes the editor editable on that
// sign. The order must agree with ChoiceIndex and with what ChoiceMade stores.
std::vector<std::string> ObjectPropertiesDialog::Choices(const Row& row) const {
  switch (row.Flag) {
    case kOcuFrame: return {"0 - No Frame", "1 - Single Line", "2 - Double Lines"};
    case kOcuZodiac: return {"0 - Use Default", "1 - Tropical", "2 - Sidereal"};
    case kOcuWeighted: return {"0 - Unweighted", "1 - Weighted"};
    case kOcuRulerships: {
      std::vector<std::string> out;
      for (int k = 1; k <= NumRulershipSets(); ++k) out.push_back(std::to_string(k) + " - " + RulershipName(k));
      return out;
    }
    default: return {};
  }
}

// Gives the position in Choices, or -1 for a typed row. Stored values are clamped so that the
// result can index the list: a FrameType of 7 shows as entry 2, and a Rulerships of 0 as entry 0.
// The record itself is not corrected by this.
int ObjectPropertiesDialog::ChoiceIndex(const Row& row) const {
  switch (row.Flag) {
    case kOcuFrame: return std::clamp<int>(edited_.FrameType, 0, 2);
    case kOcuZodiac: return std::clamp<int>(edited_.Zodiac, 0, 2);
    case kOcuWeighted: return edited_.Weighted != 0 ? 1 : 0;
    case kOcuRulerships: return std::clamp<int>(edited_.Rulerships, 1, NumRulershipSets()) - 1;
    default: return -1;
  }
}

// Tries the kinds in turn: a fixed choice, an angle, a stored file name, and last the default that
// an empty name stands for. The default is worked out for display only and is not written to the
// record.
std::string ObjectPropertiesDialog::ValueText(const Row& row) const {
  const int choice = ChoiceIndex(row);
  if (choice >= 0) return Choices(row)[static_cast<std::size_t>(choice)];
  if (row.Flag == kOcuModulus) return AngleText(edited_.Modulus);
  if (row.Flag == kOcuOrb) return AngleText(edited_.Orb);
  // The cast is needed because FileField returns a writable reference; here it is only read.
  // Choice and angle rows have returned above, so the fall-through to GenericFile is not reached
  // for them.
  const std::string value = TrimBlanks(const_cast<ObjectPropertiesDialog*>(this)->FileField(row));
  if (row.Flag == kWheelRow) {
    const int charts = type_ ? std::max<int>(1, type_->NumCharts()) : 1;
    if (!value.empty()) return value + ".wh" + std::to_string(charts);
    // A small single wheel has its own default design.
    const bool small = charts == 1 && (edited_.Width <= 0.55f || edited_.Height <= 0.55f);
    // The "- 1" belongs to the chart count alone: one full-size chart takes index 0, three take
    // index 2, seven or more take index 6, while a small single wheel takes index 5 as written.
    std::string name = CurrentDesignDefaults().WheelFile[static_cast<std::size_t>(small ? 5 : std::min(charts, 7) - 1)];
    // Cuts the extension, so "uni2.wh1" becomes "uni2". A name without a dot stays whole, since
    // substr then runs to the end.
    name = name.substr(0, name.rfind('.'));
    return "Default (" + name + ")";
  }
  if (!value.empty()) return value;
  const MainSettingsRecord& m = MainSettings();
  switch (row.Flag) {
    case kOcuPointsFile: return "Default (" + TrimBlanks(PointSelections().PointFileName) + ")";
    case kOcuAspectFile: return "Default (" + TrimBlanks(AspectManager().AspectFile()) + ")";
    case kOcuGraphicFile: return "";
    case kOcuDignityFile: return "Default";
    case kOcuStarFile: return "Default (" + TrimBlanks(m.StarFileName) + ")";
    case kOcuPartsFile: return "Default (" + TrimBlanks(m.PartsFileName) + ")";
    case kOcuAsteroidFile: return "Default (" + TrimBlanks(m.AstFileName) + ")";
    case kOcuBodiesFile: return "Default (" + TrimBlanks(m.ElemFileName) + ")";
    case kOcuExtraRingFile: return "Default (" + TrimBlanks(m.ExtraFileName) + ")";
    default: return "";
  }
}

// Rebuilds rows_ and the visible list together, so that row n is always item n - 1 of both. The
// ready flag stays off until the end, because clearing and refilling the editor must not store a
// value into a half-built row. Clearing rows_ also ends any Row reference a caller holds.
void ObjectPropertiesDialog::FillPropertyList(int select_row) {
  list_ready_ = false;
  list_->clear();
  rows_.clear();
  object_label_->setText(type_ ? Q(TrimBlanks(type_->FullName())) : QString("Unknown object"));
  if (type_) {
    auto add = [this](std::int32_t flag, const std::string& caption, int place = 0) {
      rows_.push_back({flag, caption, place});
    };
    if (type_->OCUFlag(kOcuFrame)) add(kOcuFrame, "Frame Type");
    if (type_->OCUFlag(kOcuPointsFile)) {
      // The record has four points-file slots, so at most four rows appear. Two charts give
      // "Points File 1" and "Points File 2"; one chart gives a caption without a number.
      const int n = std::clamp<int>(type_->NumCharts(), 1, 4);
      for (int i = 1; i <= n; ++i) add(kOcuPointsFile, n > 1 ? "Points File " + std::to_string(i) : "Points File", i);
    }
    if (type_->OCUFlag(kOcuAspectFile)) add(kOcuAspectFile, "Aspect File");
    if (type_->OCUFlag(kOcuRulerships)) add(kOcuRulerships, "Rulership Level");
    if (type_->OCUFlag(kOcuWeighted)) add(kOcuWeighted, "Weighted Scores");
    if (type_->OCUFlag(kOcuZodiac)) add(kOcuZodiac, "Zodiac Type");
    if (type_->OCUFlag(kOcuModulus)) add(kOcuModulus, "Modulus");
    if (type_->OCUFlag(kOcuOrb)) add(kOcuOrb, "Maximum Orb");
    // Stops at the first match because all these kinds share the one GenericFile field; a second
    // row would overwrite the first. Each flag in kDataFlags needs an entry in kFileKinds, as the
    // result of KindOf is used without a test.
    for (std::int32_t flag : kDataFlags) {
      if (type_->OCUFlag(flag)) {
        add(flag, KindOf(flag)->Caption);
        break;
      }
    }
    if (type_->ObjectType() == 1) add(kWheelRow, "Wheel File");
  }
  for (const Row& row : rows_) list_->addTopLevelItem(new QTreeWidgetItem({Q(row.Caption), Q(ValueText(row))}));
  // With no rows both limits are 0, and SelectRow(0) then disables the editor. Otherwise the
  // wanted row is held within 1 and the last one.
  SelectRow(std::clamp(select_row, rows_.empty() ? 0 : 1, static_cast<int>(rows_.size())));
  FitListToRows();
  list_ready_ = true;
}

// The text height of "X" is the font's line height (its ascent, descent and leading).
int ObjectPropertiesDialog::ListLineHeight() const { return list_->fontMetrics().height() + 1; }

void ObjectPropertiesDialog::FitListToRows() {
  // As tall as its rows and its heading, one line each, and 9 pixels for the frame: the window
  // grows or shrinks by what the list does.
  const int line = ListLineHeight();
  // With a line of 17 pixels and three rows this is 17 * 4 + 9 = 77; the added line is the
  // heading.
  const int height = line * (static_cast<int>(rows_.size()) + 1) + 9;
  list_->header()->setFixedHeight(line);
  if (list_->height() == height && list_->minimumHeight() == height) return;
  // Equal minimum and maximum mean that an earlier call fixed the height. On the first call they
  // differ, and -1 then prevents a resize based on a height that was never set here.
  const int before = list_->minimumHeight() == list_->maximumHeight() ? list_->minimumHeight() : -1;
  list_->setFixedHeight(height);
  // Before the window is shown the constructor's own resize settles its size, so only a visible
  // window is adjusted by the difference.
  if (before >= 0 && isVisible()) resize(width(), this->height() + height - before);
}

// Loads the editor for a row counted from 1. A row out of range disables the editor and leaves
// current_ as it was.
void ObjectPropertiesDialog::SelectRow(int row) {
  if (row < 1 || row > static_cast<int>(rows_.size())) {
    editor_->setEnabled(false);
    more_->setEnabled(false);
    return;
  }
  current_ = row;
  const Row& r = rows_[static_cast<std::size_t>(row - 1)];
  list_->setCurrentItem(list_->topLevelItem(row - 1));
  select_label_->setText(Q("Select " + r.Caption));
  // The flag is saved and later put back rather than set to true: FillPropertyList calls this with
  // the flag already off and needs it to stay off. While it is off, a signal from the editor being
  // emptied cannot store the old row's text into the new current_.
  const bool was_ready = list_ready_;
  list_ready_ = false;
  editor_->clear();
  const std::vector<std::string> choices = Choices(r);
  editor_->setEditable(choices.empty());
  if (!choices.empty()) {
    for (const std::string& c : choices) editor_->addItem(Q(c));
    editor_->setCurrentIndex(ChoiceIndex(r));
  } else if (r.Flag == kOcuModulus || r.Flag == kOcuOrb) {
    editor_->setEditText(Q(ValueText(r)));
  } else {
    // The stored name, so an empty field shows an empty editor and not the "Default" text.
    editor_->setEditText(Q(TrimBlanks(FileField(r))));
  }
  if (editor_->lineEdit()) {
    // The line edit survives when one typed row follows another, so the earlier connection must go
    // first, or each finished edit would be committed several times. Only connections to this
    // dialog are cut; the combo box keeps its own.
    disconnect(editor_->lineEdit(), nullptr, this, nullptr);
    connect(editor_->lineEdit(), &QLineEdit::editingFinished, this, &ObjectPropertiesDialog::CommitTyped);
    editor_->lineEdit()->removeEventFilter(this);
    editor_->lineEdit()->installEventFilter(this);
  }
  editor_->setEnabled(true);
  more_->setEnabled(KindOf(r.Flag) != nullptr);
  list_ready_ = was_ready;
}

// Stores the chosen position in the form the record uses. Rows with typed values are left alone.
void ObjectPropertiesDialog::ChoiceMade(int index) {
  if (!list_ready_ || current_ < 1 || index < 0) return;
  const Row& r = rows_[static_cast<std::size_t>(current_ - 1)];
  switch (r.Flag) {
    case kOcuZodiac: edited_.Zodiac = static_cast<std::int16_t>(index); break;
    // Weighted is kept as -1 for true; ChoiceIndex reads any non-zero value as weighted.
    case kOcuWeighted: edited_.Weighted = index == 1 ? -1 : 0; break;
    case kOcuFrame: edited_.FrameType = static_cast<std::int16_t>(index); break;
    // Sets count from 1 and the box from 0, so the first choice stores 1.
    case kOcuRulerships: edited_.Rulerships = static_cast<std::int16_t>(index + 1); break;
    default: return;
  }
  FillPropertyList(current_);
}

// Reached when editing ends, from Save and from SetRowValue, so the same text may be committed
// twice; storing it again changes nothing.
void ObjectPropertiesDialog::CommitTyped() {
  if (!list_ready_ || current_ < 1 || !editor_->isEditable()) return;
  const Row& r = rows_[static_cast<std::size_t>(current_ - 1)];
  const std::string text = TrimBlanks(editor_->currentText().toStdString());
  if (r.Flag == kOcuModulus || r.Flag == kOcuOrb) {
    double value = 0;
    bool failed = true;
    ParseAngle(text, value, failed);  // shows its own message on bad input
    // The record keeps its former value and the list is not rebuilt, so the typed text stays in
    // the editor to be corrected.
    if (failed) return;
    // The modulus is stored as parsed, while the orb is capped at 30: typing 45 stores 30, and the
    // rebuilt row shows the capped value.
    if (r.Flag == kOcuModulus) edited_.Modulus = static_cast<float>(value);
    else edited_.Orb = static_cast<float>(std::min(value, 30.0));
  } else if (KindOf(r.Flag)) {
    // The wheel, points and aspect names are cut at 80, the generic name at 255. Browse applies
    // the same widths, so a change here belongs there too.
    FileField(r) = Fit(text, r.Flag == kWheelRow || r.Flag == kOcuPointsFile || r.Flag == kOcuAspectFile ? 80 : 255);
  } else {
    return;
  }
  // Must come last: r points into rows_, which this call clears.
  FillPropertyList(current_);
}

// Stores the chosen file straight into the record, without passing through CommitTyped. Closing
// the file chooser without a choice changes nothing.
void ObjectPropertiesDialog::Browse() {
  if (current_ < 1) return;
  const Row& r = rows_[static_cast<std::size_t>(current_ - 1)];
  const FileKind* kind = KindOf(r.Flag);
  if (!kind) return;
  std::string current = TrimBlanks(FileField(r));
  std::string filter;
  if (r.Flag == kWheelRow) {
    // The extension ends in the number of charts, so an object for two charts lists "*.wh2" only.
    const std::string pattern = "*.wh" + std::to_string(type_ ? std::max<int>(1, type_->NumCharts()) : 1);
    filter = "Wheel Files (" + pattern + ")";
  } else {
    filter = kind->Filter;
  }
  const std::string folder = FolderPath(kind->Folder);
  const QFileInfo info(Q(current));
  // A name with a slash is taken as a full path. A bare name is joined directly to the kind's
  // folder, and an empty one leaves just the folder.
  const QString start = current.find('/') == std::string::npos ? Q(folder) + info.fileName() : Q(current);
  const QString chosen = QFileDialog::getOpenFileName(this, Q(std::string("Select ") + kind->Title), start, Q(filter));
  if (chosen.isEmpty()) return;
  QFileInfo file(chosen);
  std::string value = file.absoluteFilePath().toStdString();
  // A file of the kind's own folder is stored by its name alone.
  if (QDir(file.absolutePath()) == QDir(Q(folder))) value = file.fileName().toStdString();
  if (r.Flag != kOcuGraphicFile) {
    const auto dot = value.rfind('.');
    const auto slash = value.rfind('/');
    // The dot must lie after the last slash, so that a dot in a folder name is not taken for an
    // extension: "/a.b/wheel" stays whole, while "/a.b/wheel.wh1" becomes "/a.b/wheel". Graphics
    // keep theirs, since several formats are offered.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) value = value.substr(0, dot);
  }
  FileField(r) = Fit(value, r.Flag == kWheelRow || r.Flag == kOcuPointsFile || r.Flag == kOcuAspectFile ? 80 : 255);
  FillPropertyList(current_);
}

// Selects the whole text when the typed editor gets the focus, then lets the event run its normal
// course. The delayed second selection is tied to the line edit, so it is dropped if a change of
// row deletes that widget first.
bool ObjectPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box && box == editor_->lineEdit() && event->type() == QEvent::FocusIn) {
    SelectAllText(box);
    // Again once the click that gave the focus has placed its cursor.
    QTimer::singleShot(0, box, [box] { SelectAllText(box); });
  }
  return QDialog::eventFilter(watched, event);
}

// Reads the list widget and not rows_, so it gives what is displayed, as "caption|value".
std::vector<std::string> ObjectPropertiesDialog::RowTexts() const {
  std::vector<std::string> out;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    out.push_back(list_->topLevelItem(i)->text(0).toStdString() + "|" + list_->topLevelItem(i)->text(1).toStdString());
  return out;
}

// Sets the first row with this caption by the same steps a user's edit takes. A choice must be
// given as its full text, such as "1 - Single Line". For a typed row, true means the row was found
// and the text handed to CommitTyped, even if an angle was then refused.
bool ObjectPropertiesDialog::SetRowValue(const std::string& caption, const std::string& value) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].Caption != caption) continue;
    SelectRow(static_cast<int>(i) + 1);
    if (editor_->isEditable()) {
      editor_->setEditText(Q(value));
      CommitTyped();
      return true;
    }
    const int index = editor_->findText(Q(value));
    if (index < 0) return false;
    editor_->setCurrentIndex(index);
    ChoiceMade(index);
    return true;
  }
  return false;
}

// Object counts from 1 within the page's records. The result is true only after a successful save;
// a bad place, a cancelled dialog and a failed save all give false.
bool ShowPageObjectInfo(QWidget* picture, int page_entry, int object, double device_pixel_ratio) {
  const DisplayedPageSlot* page = DisplayedPage(page_entry);
  if (!page || object < 1 || object > static_cast<int>(page->PageObjectList.Records.size())) return false;
  const DrawnObject& record = page->PageObjectList.Records[static_cast<std::size_t>(object - 1)];
  ObjectPropertiesDialog dialog(record, picture ? picture->window() : nullptr);
  // Centred over the object, kept on the screen.
  if (picture) {
    // The record is in device pixels and the widget in logical ones. With edges 200 and 400 and a
    // ratio of 2, the centre is 600 / 2 / 2 = 150. A ratio of zero or less counts as 1.
    const double dpr = device_pixel_ratio > 0 ? device_pixel_ratio : 1.0;
    const QPoint centre = picture->mapToGlobal(QPoint(static_cast<int>(std::lround((record.Left + record.Right) / 2.0 / dpr)),
                                                      static_cast<int>(std::lround((record.Top + record.Bottom) / 2.0 / dpr))));
    // The size must be settled before the frame is centred and clamped with it.
    dialog.adjustSize();
    QRect frame(centre - QPoint(dialog.width() / 2, dialog.height() / 2), dialog.size());
    if (const QScreen* screen = picture->screen()) {
      const QRect room = screen->availableGeometry();
      // The inner max keeps the upper limit from falling below the lower one when the dialog is
      // larger than the screen; its left edge then stays visible. With room from 0 to 799 and a
      // width of 300, a left of 600 becomes 499.
      frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
      frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
    }
    dialog.move(frame.topLeft());
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  std::string error;
  std::string saved_to;
  if (!SavePageObjectEdit(page_entry, object, dialog.Edited(), error, &saved_to)) {
    ShowMessage(error, kMbOk | kMbIconExclamation, "Object Properties");
    return false;
  }
  if (!saved_to.empty()) {
    ShowMessage("This page is one of the program's own pages, which stay as shipped. The change has been saved "
                "in your own copy:\r\n" + saved_to + "\r\n\r\nYour copy is used from now on.",
                kMbOk | kMbIconInformation, "Object Properties");
  }
  return true;
}

}  // namespace hy
