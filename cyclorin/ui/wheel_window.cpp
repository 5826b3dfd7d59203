/*
 * Runs the main window of the wheel editor: preview, object list, property grid with its value
 * box, and menus. The design, its file name and the last saved copy live in WheelEditor(), not in
 * the window. Choosing an object copies its properties from the design into table_; an edit
 * changes one row there, the table is stored back, and list, caption and a delayed redraw follow.
 * Adding or deleting circles and charts goes straight to the design and ends in
 * AfterStructureChange. The flags filling_value_ and lists_ready_ keep the window's own updates
 * from being taken for the user's.
 */
#include "cyclorin/ui/wheel_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "cyclorin/design/design_edits.h"
#include "cyclorin/design/design_files.h"
#include "cyclorin/design/wheel_preview.h"
#include "cyclorin/ui/wheel_widgets.h"
#include "halcyra/foundation/resource_strings.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "listorel/companion/file_errors.h"
#include "plattera/editor/editor_shared.h"

#ifndef CYCLORIN_VERSION
// Used when the build defines no version; the About box shows it.
#define CYCLORIN_VERSION "0.0.0"
#endif

namespace hy {
namespace {

constexpr const char* kTitle = "Cyclorin";

// An empty function means that the real file dialogs are used. It is returned by reference so that
// SetWheelFileAsker can replace it.
WheelFileAsker& FileAsker() {
  static WheelFileAsker asker;
  return asker;
}

// Called with the present colour, which it overwrites with the new one. When it returns false the
// callers leave the design as it is.
WheelColourAsker& ColourAsker() {
  static WheelColourAsker asker;
  return asker;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

WheelDesignRecord& Design() { return WheelEditor().CurrentDesign; }

// Trims, cuts at the first NUL and trims again, because the cut can leave blanks at the new end.
// The length is not limited here; EditDescription does that when it stores the text.
std::string Trimmed80(const std::string& text) {
  std::string t = TrimBlanks(text);
  const std::size_t nul = t.find('\0');
  if (nul != std::string::npos) t = TrimBlanks(t.substr(0, nul));
  return t;
}

// Indexed by the number of charts less one, after UpdateWheelCaption has checked that the number
// is 1 to 5.
const char* const kWheelTypes[5] = {"Single Wheel", "Bi-Wheel", "Tri-Wheel", "Quadri-Wheel", "Quinqui-Wheel"};

}  // namespace

void SetWheelFileAsker(WheelFileAsker asker) { FileAsker() = std::move(asker); }
void SetWheelColourAsker(WheelColourAsker asker) { ColourAsker() = std::move(asker); }

// The order matters: the widgets are made first, then their callbacks and the menus, and the
// design is loaded last, since loading fills the list, the grid and the preview.
WheelWindow::WheelWindow(const std::string& argument, QWidget* parent) : QMainWindow(parent) {
  setObjectName("Wheel");
  setMinimumSize(640, 500);
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(4, 4, 4, 4);
  preview_ = new WheelPreviewWidget(central);
  row->addWidget(preview_, 1);

  auto* panel = new QWidget(central);
  panel->setObjectName("frmProps");
  panel->setFixedWidth(290);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  objects_ = new QComboBox(panel);
  objects_->setObjectName("cmbObjects");
  objects_->setMaxVisibleItems(30);
  column->addWidget(objects_);
  // The longest lists (21 rows) scroll in a small window.
  auto* scroller = new QScrollArea(panel);
  // The grid takes the scroller's width. What makes it scroll is the minimum height that
  // ShowObject sets from the number of rows.
  scroller->setWidgetResizable(true);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The grid refers to table_ itself, so refilling the table and calling update() is enough to
  // show another object.
  grid_ = new WheelPropertyGrid(table_, scroller);
  scroller->setWidget(grid_);
  column->addWidget(scroller, 1);
  auto* value_row = new QHBoxLayout;
  value_ = new QComboBox(panel);
  value_->setObjectName("cmbProperty");
  value_->setEditable(true);
  value_->setInsertPolicy(QComboBox::NoInsert);
  value_->setMaxVisibleItems(20);
  value_row->addWidget(value_, 1);
  more_ = new QPushButton("...", panel);
  more_->setObjectName("btnMore");
  more_->setFixedWidth(32);
  value_row->addWidget(more_);
  column->addLayout(value_row);
  auto* counts = new QGridLayout;
  counts->addWidget(new QLabel("Circles:", panel), 0, 0);
  circles_ = new QLabel(panel);
  circles_->setObjectName("lblCircles");
  counts->addWidget(circles_, 0, 1);
  counts->addWidget(new QLabel("Charts:", panel), 1, 0);
  charts_ = new QLabel(panel);
  charts_->setObjectName("lblCharts");
  counts->addWidget(charts_, 1, 1);
  wheel_type_ = new QLabel(panel);
  wheel_type_->setObjectName("lblWheelType");
  counts->addWidget(wheel_type_, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
  counts->setColumnStretch(1, 1);
  column->addLayout(counts);
  description_ = new QLabel(panel);
  description_->setObjectName("lblDesc");
  description_->setWordWrap(true);
  description_->setFrameShape(QFrame::StyledPanel);
  description_->setMinimumHeight(description_->fontMetrics().height() * 3);
  description_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  column->addWidget(description_);
  row->addWidget(panel);
  setCentralWidget(central);

  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  // ApplyWheelProperty restarts this timer at each change, so a run of quick edits ends in one
  // redraw 250 ms after the last.
  timer_->setSingleShot(true);
  timer_->setInterval(250);
  connect(timer_, &QTimer::timeout, this, [this] { RedrawPreview(); });

  // Lets eventFilter see the Delete key while the object list has the focus.
  objects_->installEventFilter(this);
  connect(objects_, &QComboBox::activated, this, [this](int index) { ShowObject(index); });
  grid_->OnRowClicked = [this](int row) {
    if (lists_ready_) SelectPropertyRow(row);
  };
  connect(value_, &QComboBox::activated, this, [this](int index) {
    if (filling_value_ || index < 0) return;
    // Choices count from 1 here, so the first item is passed as 1; 0 is kept for typed text.
    ApplyWheelProperty(index + 1, value_->itemText(index).toStdString());
  });
  connect(value_->lineEdit(), &QLineEdit::returnPressed, this, [this] { TypePropertyValue(value_->currentText().toStdString()); });
  // Leaving the box ends an edit as well as Return does, so typed text is applied without Return.
  // This holds for kinds 2, 3 and 6, the same kinds whose text ApplyWheelProperty writes back into
  // the box.
  connect(value_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (filling_value_ || table_.SelectedRow < 1 || table_.SelectedRow > table_.Count()) return;
    const int kind = table_.Row(table_.SelectedRow).Kind;
    if (kind == 2 || kind == 3 || kind == 6) ApplyWheelProperty(0, value_->currentText().toStdString());
  });
  connect(more_, &QPushButton::clicked, this, [this] { PickRowColour(); });
  preview_->OnPress = [this](double x, double y) { PreviewPress(x, y); };
  preview_->OnDrag = [this](double x, double y, bool release) { PreviewDrag(x, y, release); };
  preview_->OnKey = [this](int key) { PreviewKey(key); };
  preview_->OnResize = [this] { RedrawPreview(); };
  BuildMenus();
  // As large as the screen allows, up to a comfortable size; never below the window's minimum.
  QSize size(900, 640);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // On a screen with 800 by 600 available the bound is 760 by 570, so the window opens at that
    // size instead of 900 by 640.
    size = size.boundedTo(screen->availableGeometry().size() * 0.95);
  }
  resize(size.expandedTo(minimumSize()));

  // The design named on the command line, or a new one.
  lists_ready_ = true;
  const std::string path = ResolveCommandLineDesign(argument);
  if (!path.empty() && FileExists(path)) {
    OpenWheelFile(path);
  } else {
    WheelEditor().DesignFileName.clear();
    Design() = DefaultWheelDesign();
    UpdateWheelCaption();
    FillWheelObjectList(false);
    // The saved copy is taken after the new design is in place, so the two start out equal.
    WheelEditor().SavedDesign = Design();
    RedrawPreview();
  }
}

WheelWindow::~WheelWindow() {
  // Taking the window down hides its children, and the value box then reports its edit as
  // finished or an item as chosen: by then the window's own parts are gone, so nothing of it may
  // answer.
  value_->disconnect(this);
  value_->lineEdit()->disconnect(this);
  objects_->disconnect(this);
}

// Looks an action up by the object name given in BuildMenus; the result is null when no action has
// that name.
QAction* WheelWindow::Action(const char* name) const { return findChild<QAction*>(name); }

void WheelWindow::BuildMenus() {
  // The object name is what Action() searches for, so it has to stay as it is when a caption
  // changes. Without a key the action gets no shortcut.
  auto add = [this](QMenu* menu, const char* name, const char* caption, auto slot,
                    QKeySequence key = QKeySequence()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  // The desktop's standard keys, as in the main program and the page-layout editor.
  add(file, "mnuFileNew", "&New", [this] { NewCommand(); }, QKeySequence("Ctrl+N"));
  add(file, "mnuFileOpen", "&Open...", [this] { OpenCommand(); }, QKeySequence("Ctrl+O"));
  add(file, "mnuFileSave", "&Save", [this] { SaveCommand(); }, QKeySequence("Ctrl+S"));
  add(file, "mnuFileSaveAs", "Save &As...", [this] { SaveAsCommand(); }, QKeySequence("Ctrl+Shift+S"));
  file->addSeparator();
  add(file, "mnuExit", "E&xit", [this] { close(); }, QKeySequence("Ctrl+Q"));
  QMenu* edit = menuBar()->addMenu("&Edit");
  add(edit, "mnuEditDesc", "&Wheel Description...", [this] { EditDescription(); });
  edit->addSeparator();
  add(edit, "mnuNewCircle", "&Add Circle...", [this] { AddCircleCommand(); });
  add(edit, "mnuDelCircle", "&Delete Circle...", [this] { DeleteCircleCommand(); });
  edit->addSeparator();
  add(edit, "mnuAddChart", "A&dd Chart...", [this] { AddChartCommand(); });
  add(edit, "mnuDelChart", "D&elete Chart...", [this] { DeleteChartCommand(); });
  edit->addSeparator();
  add(edit, "mnuSetAllColors", "Set All Lines &Colors...", [this] { SetAllLineColours(); });
  QMenu* help = menuBar()->addMenu("&Help");
  add(help, "mnuHelpContents", "&Contents", [this] { ShowHelpContents(); }, QKeySequence(Qt::Key_F1));
  // How the help window is used: its buttons and links, explained on the page itself.
  add(help, "mnuHelpHelp", "&Help on Help", [this] { ShowHelpOnHelp(); });
  help->addSeparator();
  add(help, "mnuAbout", "&About...", [this] { ShowAbout(); });
}

// ---- Files ----

void WheelWindow::NewWheelDesign() {
  // With no file name the caption reads "New Wheel" and SaveCommand asks where to save.
  WheelEditor().DesignFileName.clear();
  Design() = DefaultWheelDesign();
  WheelEditor().SavedDesign = Design();
  // The redraw clears the highlight and the refilled list then shows General Properties, so no
  // circle stays marked from the design before.
  RedrawPreview();
  UpdateWheelCaption();
  FillWheelObjectList(false);
}

bool WheelWindow::OpenWheelFile(const std::string& path) {
  std::string error;
  bool unopenable = false;
  std::optional<WheelDesignRecord> design = ReadDesignForEditing(path, error, &unopenable);
  if (!design && unopenable) {
    // The design in the window and the file it came from stay as they were. The report names the
    // error the opening itself meets (a permission has no message of its own).
    ReportCompanionOpenFailure(path, OpenFileChecked(path, kOpenTextRead, 0, false, false).error());
    return false;
  }
  // The file could be opened but gave no design. Unlike the case above, the design in the window
  // is given up here and a new default one takes its place.
  if (!design) {
    QApplication::beep();
    ShowEditorMessage("Error whilst attempting to open file " + path + "\r\n\r\n" + error, kMbIconStop, "Open Error");
    NewWheelDesign();
    return false;
  }
  Design() = *design;
  WheelEditor().DesignFileName = path;
  // Sorting comes before the list is filled and before the saved copy is taken, so both hold the
  // charts in their sorted order.
  ReportSorted(SortCharts(Design()));
  UpdateWheelCaption();
  FillWheelObjectList(false);
  WheelEditor().SavedDesign = Design();
  RedrawPreview();
  return true;
}

// Writes the design to DesignFileName, which the callers set beforehand, and returns true when the
// file was written. An empty name returns false without a message; the other failures are
// reported. The charts are sorted before writing, so the design in the window may change too.
bool WheelWindow::SaveWheelFile() {
  ReportSorted(SortCharts(Design()));
  const std::string path = WheelEditor().DesignFileName;
  if (path.empty()) return false;
  // The file is opened first, as the editor opens any file: one that cannot be opened or made (a
  // folder the user may not write in) is reported as that, not as a failed write.
  const bool existed = QFileInfo::exists(Q(path)) || QFileInfo(Q(path)).isSymLink();
  if (!OpenCompanionFile(path, kOpenBinary)) return false;
  // A symbolic link counted as existing above even if it points to nothing, so a failed write does
  // not delete the user's link.
  if (!WriteEditedDesign(WheelEditor(), path)) {
    // The opening made an empty file where there was none; a failed save leaves nothing behind.
    if (!existed) QFile::remove(Q(path));
    QApplication::beep();
    ShowEditorMessage("Error whilst attempting to save file " + path + "\r\n\r\nThe file could not be written.",
                      kMbIconStop, "Save Error");
    return false;
  }
  ShowEditorMessage("File was successfully saved:\r\n\r\n" + path + "\r\n", kMbIconInformation, "File Saved");
  // Save As may have brought a new file name, which the caption has to show.
  UpdateWheelCaption();
  return true;
}

namespace {

// The user's Wheels & Dials folder, made when missing, with its closing slash: a dialog given a
// folder that does not exist, or a folder without it, opens in the working folder instead.
std::string UserWheelsFolder() {
  std::string folder = FolderPath(kFolderWheelsDials);
  // An empty path is handed back at once; asking an empty string for its last character would be
  // undefined.
  if (folder.empty()) return folder;
  if (folder.back() != '/') folder += '/';
  MakeFolderPath(folder);
  return folder;
}

}  // namespace

// Returns false when no file was chosen. An asker that has been set replaces the dialog; its first
// argument is false for opening and true for saving.
bool WheelWindow::GetOpenWheelFileName(std::string& name) {
  if (FileAsker()) return FileAsker()(false, std::string(), name);
  const QString chosen = QFileDialog::getOpenFileName(
      this, "Open Wheel Design File", Q(UserWheelsFolder()),
      "All Wheels & Dials (*.wh* *.di*);;Wheel Files (*.wh*);;Dial Files (*.di*)");
  if (chosen.isEmpty()) return false;
  name = chosen.toStdString();
  return true;
}

bool WheelWindow::GetSaveWheelFileName(const std::string& proposed, std::string& name) {
  const std::string offered = ProposedDesignName(proposed, Design());
  if (FileAsker()) return FileAsker()(true, offered, name);
  // The filters follow the design: when ChartDigit gives 2, the dialog lists *.wh2 and *.di2.
  const std::string d(1, ChartDigit(Design()));
  // With nothing to offer, the dialog starts in the user's folder, which UserWheelsFolder makes
  // when needed.
  QFileDialog dialog(this, "Save Wheel Design As", Q(offered.empty() ? UserWheelsFolder() : offered),
                     Q("Wheel Files (*.wh" + d + ");;Dial Files (*.di" + d + ")"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Qt adds this suffix to a name typed without one.
  dialog.setDefaultSuffix(Q(DesignExtension(Design())));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  name = dialog.selectedFiles().front().toStdString();
  return true;
}

// Returns true when the caller must stop: the user cancelled the question or the file dialog, or
// saving failed. It returns false when nothing had changed, when the answer was No, or when the
// design was saved.
bool WheelWindow::QuerySaveWheelChanges() {
  if (!DesignChanged(WheelEditor())) return false;
  const int answer = ShowEditorMessage("Do you wish to save any changes you may have made?",
                                       kMbYesNoCancel | kMbIconExclamation, "Save Changes?");
  if (answer == kIdCancel) return true;
  if (answer == kIdNo) return false;
  std::string name;
  if (!GetSaveWheelFileName(WheelEditor().DesignFileName, name)) return true;
  // SaveWheelFile takes its path from here, so the name has to be set before the call.
  WheelEditor().DesignFileName = name;
  // A design that could not be saved is not given up.
  return !SaveWheelFile();
}

void WheelWindow::NewCommand() {
  if (!QuerySaveWheelChanges()) NewWheelDesign();
}

void WheelWindow::OpenCommand() {
  // The question about changes comes before the file dialog, so a cancelled question leaves
  // everything as it was.
  if (QuerySaveWheelChanges()) return;
  std::string name;
  if (GetOpenWheelFileName(name)) OpenWheelFile(name);
}

void WheelWindow::SaveCommand() {
  const std::string& current = WheelEditor().DesignFileName;
  // Saves without asking when the file name ends in the design's present chart digit. If
  // ChartDigit gives 2 and the file is "ring.wh1", the ends differ and a new name is asked for.
  // The test for an empty name must come first, because back() needs a character.
  if (!current.empty() && current.back() == ChartDigit(Design())) {
    SaveWheelFile();
    return;
  }
  std::string name;
  if (!GetSaveWheelFileName(std::string(), name)) return;
  WheelEditor().DesignFileName = name;
  SaveWheelFile();
}

void WheelWindow::SaveAsCommand() {
  std::string name;
  if (!GetSaveWheelFileName(WheelEditor().DesignFileName, name)) return;
  WheelEditor().DesignFileName = name;
  SaveWheelFile();
}

void WheelWindow::closeEvent(QCloseEvent* event) {
  // SkipCloseQuestion is tested first, so when it is set no message box appears and the window
  // just closes.
  if (!SkipCloseQuestion && QuerySaveWheelChanges()) {
    event->ignore();
    return;
  }
  FreeLanguageDLL();
  event->accept();
}

// ---- Caption and object list ----

void WheelWindow::UpdateWheelCaption() {
  const std::string name = TrimBlanks(WheelEditor().DesignFileName);
  setWindowTitle(Q(std::string(kTitle) + " - " + (name.empty() ? "New Wheel" : ShortenPath(name))));
  const WheelDesignRecord& d = Design();
  circles_->setText(QString::number(d.NumCircles));
  charts_->setText(QString::number(d.NumCharts));
  // Any other number of charts leaves the label as it was and keeps the index inside the table of
  // five names.
  if (d.NumCharts >= 1 && d.NumCharts <= 5) wheel_type_->setText(kWheelTypes[d.NumCharts - 1]);
}

// Rebuilds the object list from the design. Each entry carries its object code as data: 10000
// times the set or circle, plus 100 times the chart, plus the kind. The second House Lines of
// chart 2 are 20000 + 200 + 2 = 20202, and circle 3 is 30001. These numbers must agree with
// WheelObjectCode::Decode.
void WheelWindow::FillWheelObjectList(bool keep_selection) {
  // Read before clear(), which resets the current index to -1.
  const int kept = objects_->currentIndex();
  const WheelDesignRecord& d = Design();
  // A ring without both circles set is not in use; its entry starts with " - ", and the mark can
  // come or go when a property changes.
  auto in_use = [](int inner, int outer) { return inner >= 1 && outer > 0; };
  auto add = [this, &in_use](const std::string& text, int code, int inner, int outer) {
    objects_->addItem(Q((in_use(inner, outer) ? "" : " - ") + text), code);
  };
  objects_->clear();
  objects_->addItem("General Properties", 0);
  for (int n = 1; n <= d.NumCircles; ++n) objects_->addItem(Q("Circle " + std::to_string(n)), 1 + 10000 * n);
  // The clamp keeps the chart number within the per-chart arrays even if the design holds a count
  // outside 0 to 5.
  for (int c = 1; c <= std::clamp<int>(d.NumCharts, 0, kMaxDesignCharts); ++c) {
    const std::string chart = "Chart " + std::to_string(c);
    const PlanetRingBlock& p = d.Planets[static_cast<std::size_t>(c - 1)];
    const PlanetRingBlock& x = d.ExtraRingPoints[static_cast<std::size_t>(c - 1)];
    add(chart + " Planets", 100 * c + 7, p.InnerCircle, p.OuterCircle);
    add(chart + " Extra Ring Points", 100 * c + 8, x.InnerCircle, x.OuterCircle);
    for (int s = 1; s <= 2; ++s) {
      const HouseLineBlock& b = d.HouseLines[WheelDesignRecord::RingIndex(c, s)];
      add(chart + " House Lines (" + std::to_string(s) + ")", 10000 * s + 100 * c + 2, b.InnerCircle, b.OuterCircle);
    }
    for (int s = 1; s <= 2; ++s) {
      const CuspBlock& b = d.CuspAnnotation[WheelDesignRecord::RingIndex(c, s)];
      add(chart + " Cusp Annotation (" + std::to_string(s) + ")", 10000 * s + 100 * c + 3, b.InnerCircle,
          b.OuterCircle);
    }
    for (int s = 1; s <= 2; ++s) {
      const HouseNumberBlock& b = d.HouseNumbers[WheelDesignRecord::RingIndex(c, s)];
      add(chart + " House Numbers (" + std::to_string(s) + ")", 10000 * s + 100 * c + 4, b.InnerCircle,
          b.OuterCircle);
    }
    for (int s = 1; s <= 2; ++s) {
      const ZodiacBlock& b = d.Zodiac(c, s);
      add(chart + " Zodiac/Dial (" + std::to_string(s) + ")", 10000 * s + 100 * c + 5, b.InnerCircle, b.OuterCircle);
    }
  }
  objects_->addItem("Aspect Lines", 6);
  // Setting the index in code does not emit activated, so the grid is not rebuilt here and the
  // selected property row stays selected.
  if (keep_selection && kept >= 0 && kept < objects_->count()) {
    objects_->setCurrentIndex(kept);
  } else {
    objects_->setCurrentIndex(0);
    if (lists_ready_) ShowObject(0);
  }
}

int WheelWindow::ObjectCount() const { return objects_->count(); }

std::string WheelWindow::ObjectText(int index) const { return objects_->itemText(index).toStdString(); }

// The whole text must match, including the " - " before a ring that is not in use. Returns -1 when
// nothing matches.
int WheelWindow::FindObject(const std::string& text) const {
  for (int i = 0; i < objects_->count(); ++i) {
    if (objects_->itemText(i).toStdString() == text) return i;
  }
  return -1;
}

// The list reports only choices made by the user, so the object has to be shown by a call of its
// own.
void WheelWindow::ChooseObject(int index) {
  objects_->setCurrentIndex(index);
  ShowObject(index);
}

void WheelWindow::ShowObject(int index) {
  if (!lists_ready_ || index < 0 || index >= objects_->count()) return;
  // The code is kept because ApplyWheelProperty later needs it to store the table back into the
  // same object.
  object_code_ = objects_->itemData(index).toInt();
  BuildWheelPropertyList(Design(), object_code_, table_);
  grid_->setMinimumHeight(grid_->RowHeight() * table_.Count() + 2);
  const WheelObjectCode o = WheelObjectCode::Decode(object_code_);
  // A circle chosen in the list also becomes the selected circle, which the Delete Circle command
  // works on. Other kinds of object leave that selection alone.
  if (o.Kind == kObjectCircle) {
    selected_circle_ = o.Set;
    HighlightCircle(selected_circle_);
  }
  grid_->update();
  ShowValueChoices();
}

// ---- Property grid ----

int WheelWindow::FindPropertyRow(const std::string& name) const {
  // Rows count from 1 and 0 means that no row has the name. SelectPropertyRow refuses 0, so an
  // unknown name leaves the selection as it was.
  for (int r = 1; r <= table_.Count(); ++r) {
    if (table_.Row(r).Name == name) return r;
  }
  return 0;
}

void WheelWindow::SelectPropertyRow(int row) {
  if (row < 1 || row > table_.Count()) return;
  table_.SelectedRow = row;
  grid_->update();
  ShowValueChoices();
  // The focus goes to the value box so that the user can type at once after clicking a row.
  value_->setFocus();
}

void WheelWindow::ShowValueChoices() {
  // Clearing and filling the box can look like a user's edit. The handlers do nothing while this
  // flag is set, so it must be reset on every way out of the method.
  filling_value_ = true;
  value_->clear();
  more_->setEnabled(false);
  if (table_.SelectedRow >= 1 && table_.SelectedRow <= table_.Count()) {
    const WheelPropertyRow& row = table_.Row(table_.SelectedRow);
    const WheelValueChoices c = FillWheelValueChoices(row);
    for (const std::string& item : c.Items) value_->addItem(Q(item));
    value_->setCurrentIndex(c.Index);
    // The text is set after the index, because choosing an index puts that item's own text into
    // the box.
    value_->setEditText(Q(c.Text));
    more_->setEnabled(row.Kind == 5);
  }
  filling_value_ = false;
}

// Text equal to a list item is treated as choosing that item; anything else goes on as choice 0,
// typed text.
void WheelWindow::TypePropertyValue(const std::string& text) {
  const int match = value_->findText(Q(text), Qt::MatchExactly);
  if (match >= 0) {
    ChoosePropertyValue(text);
    return;
  }
  ApplyWheelProperty(0, text);
}

void WheelWindow::ChoosePropertyValue(const std::string& item) {
  // An item that is not in the present list is ignored, so the right row must have been selected
  // first.
  const int index = value_->findText(Q(item), Qt::MatchExactly);
  if (index < 0) return;
  filling_value_ = true;
  value_->setCurrentIndex(index);
  filling_value_ = false;
  ApplyWheelProperty(index + 1, item);
}

void WheelWindow::PickRowColour() {
  const int r = table_.SelectedRow;
  if (r < 1 || r > table_.Count() || table_.Row(r).Kind != 5) return;
  std::uint32_t colour = static_cast<std::uint32_t>(table_.Row(r).Value);
  const bool chosen = ColourAsker() ? ColourAsker()(colour) : PickColor(this, colour);
  if (!chosen) return;
  // Keeps the low 24 bits: 0xFF102030 becomes 0x102030.
  table_.Row(r).Value = colour & 0xFFFFFF;
  grid_->update();
  ShowValueChoices();
  // The picked colour is in the row already, so it is applied as the row's own colour (the
  // "Custom" choice keeps the row's value and counts as a change). Applying the box's selection
  // instead would find a picked colour that is one of the sixteen named ones unchanged, and it
  // would never reach the design.
  constexpr int kKeepRowColourChoice = 17;
  ApplyWheelProperty(kKeepRowColourChoice, value_->currentText().toStdString());
}

// Applies a value to the selected row and, if that changed it, carries the change into the design.
// A choice of 0 means typed text, higher numbers are list items counted from 1. The text is taken
// by value, so working on it here does not touch the caller's string.
void WheelWindow::ApplyWheelProperty(int choice, std::string text) {
  const int r = table_.SelectedRow;
  if (r < 1 || r > table_.Count()) return;
  WheelPropertyRow& row = table_.Row(r);
  const bool changed = ApplyWheelPropertyValue(row, choice, text);
  // The box is written again even if the row did not change, with the flag set so that this is not
  // taken for another edit.
  if (row.Kind == 2 || row.Kind == 3 || row.Kind == 6) {
    filling_value_ = true;
    value_->setEditText(Q(text));
    filling_value_ = false;
  }
  if (!changed) return;
  grid_->update();
  // The table goes into the design first, since the list and the caption below are read from the
  // design.
  StoreWheelPropertyList(Design(), object_code_, table_);
  // While this is false ShowObject does nothing, so refilling the list cannot rebuild table_ in
  // the middle of an edit.
  lists_ready_ = false;
  FillWheelObjectList(true);
  lists_ready_ = true;
  UpdateWheelCaption();
  // One redraw a quarter of a second after the last of several quick edits.
  timer_->stop();
  timer_->start();
}

// ---- Preview ----

void WheelWindow::RedrawPreview() {
  // The pixmap is made in device pixels: 600 by 400 at a ratio of 1.5 becomes 900 by 600. The
  // ratio is set before painting starts, so the drawing still works in widget coordinates.
  const qreal dpr = preview_->devicePixelRatioF();
  const int w = preview_->width(), h = preview_->height();
  QPixmap picture(static_cast<int>(w * dpr), static_cast<int>(h * dpr));
  picture.setDevicePixelRatio(dpr);
  {
    // The inner block ends the painter before the pixmap is copied to the preview.
    QPainter painter(&picture);
    DrawWheelPreview(painter, Design(), w, h);
  }
  preview_->Picture = picture;
  // A redraw drops the highlight, so code that wants a circle marked has to call HighlightCircle
  // afterwards.
  preview_->HighlightRadius = 0;
  description_->setText(Q(Trimmed80(Design().Description)));
  preview_->update();
}

void WheelWindow::HighlightCircle(int circle) {
  if (circle < 1 || circle > Design().NumCircles) {
    preview_->HighlightRadius = 0;
  } else {
    const double R = Design().DesignRadius;
    // Held one pixel inside the wheel's edge: with R = 300 a circle of radius 1.0 is marked at
    // 299. A circle number outside the design clears the mark instead.
    preview_->HighlightRadius = std::min(R * Design().Radius[static_cast<std::size_t>(circle - 1)], R - 1);
  }
  preview_->update();
}

// Keeps a dragged circle one pixel away from its neighbours; circles count from the outside in.
// With R = 300 and neighbours at 0.8 and 0.6 the range is 181 to 239. The innermost circle has no
// inner limit. The selected circle must be 2 or higher, since the one before it is read.
double WheelWindow::ClampedDragRadius(double r) const {
  const WheelDesignRecord& d = Design();
  const double R = d.DesignRadius;
  const auto n = static_cast<std::size_t>(selected_circle_ - 1);
  const double outer = R * d.Radius[n - 1] - 1;
  const double inner = selected_circle_ < d.NumCircles ? R * d.Radius[n + 1] + 1 : -1;
  // std::clamp needs a lower limit no higher than the upper one. Neighbours at 0.601 and 0.6 with
  // R = 300 give 181 and 179.3, so 179.3 serves as both.
  return std::clamp(r, std::min(inner, outer), outer);
}

// One press does one thing: it finishes a pending add or delete command, or else it selects the
// nearest circle and may start a drag. Distances are measured from the centre in the same pixels
// as DesignRadius.
void WheelWindow::PreviewPress(double x, double y) {
  WheelDesignRecord& d = Design();
  const double r = std::hypot(x, y);
  const double R = d.DesignRadius;
  if (add_circle_mode_) {
    // The mode ends with this press even if the circle is refused, so the next press selects
    // again.
    add_circle_mode_ = false;
    preview_->unsetCursor();
    std::string refusal;
    const int n = AddCircleAtRadius(d, r, R, refusal);
    if (n == 0) {
      ShowEditorMessage(refusal, kMbIconStop, "Add a Circle");
      return;
    }
    AfterStructureChange();
    return;
  }
  // Circle A: nearest to the click; B: the nearest on its other side.
  int a = 1;
  double best = 1e300;
  for (int i = 1; i <= d.NumCircles; ++i) {
    const double dist = r - R * d.Radius[static_cast<std::size_t>(i - 1)];
    // The strict comparison gives a tie to the circle with the lower number.
    if (std::fabs(dist) < best) {
      best = std::fabs(dist);
      a = i;
    }
  }
  const double da = r - R * d.Radius[static_cast<std::size_t>(a - 1)];
  int b = 0;
  double best_b = 1e300;
  for (int i = 1; i <= d.NumCircles; ++i) {
    const double dist = r - R * d.Radius[static_cast<std::size_t>(i - 1)];
    // Circles on the same side of the click as A are passed over. With circles at 300, 200 and 100
    // and a click at 170, A is circle 2; circle 1 also lies outside the click, so B is circle 3.
    if (i == a || (dist < 0) == (da < 0) || dist == 0) continue;
    if (std::fabs(dist) < best_b) {
      best_b = std::fabs(dist);
      b = i;
    }
  }
  // No circle on the other side means a click outside the outermost or inside the innermost one,
  // so the neighbour of A is taken.
  if (b == 0) b = a == 1 ? 2 : d.NumCircles - 1;
  if (add_chart_mode_) {
    add_chart_mode_ = false;
    preview_->unsetCursor();
    std::string refusal;
    bool sorted = false;
    if (!AddChartBetweenCircles(d, a, b, refusal, sorted)) {
      ShowEditorMessage(refusal, kMbIconStop, "Cannot Add Chart");
      return;
    }
    ReportSorted(sorted);
    AfterStructureChange();
    return;
  }
  if (delete_chart_mode_) {
    delete_chart_mode_ = false;
    preview_->unsetCursor();
    int chart = 1;
    for (int c = 1; c <= d.NumCharts; ++c) {
      const PlanetRingBlock& p = d.Planets[static_cast<std::size_t>(c - 1)];
      // Both orders are tested because A is the circle nearest to the click, which can be either
      // edge of the ring.
      if ((p.InnerCircle == a && p.OuterCircle == b) || (p.InnerCircle == b && p.OuterCircle == a)) chart = c;
    }
    if (ShowEditorMessage("Delete chart number " + std::to_string(chart) + "?", kMbOkCancel | kMbIconQuestion,
                          "Confirm Deletion") == kIdOk) {
      DeleteSelectedWheelObject(d, chart);
      AfterStructureChange();
    }
    return;
  }
  selected_circle_ = a;
  // The outermost circle can be selected but not dragged; it has no outer neighbour to limit it.
  dragging_ = a >= 2;
  HighlightCircle(a);
  // Choosing the list entry fills the grid with the circle's properties, just as if the user had
  // picked it there.
  const int entry = FindObject("Circle " + std::to_string(a));
  if (entry >= 0) ChooseObject(entry);
}

void WheelWindow::PreviewDrag(double x, double y, bool release) {
  // These checks are what ClampedDragRadius relies on. They also end a drag whose circle was
  // deselected with Escape.
  if (!dragging_ || selected_circle_ < 2 || selected_circle_ > Design().NumCircles) return;
  const double r = ClampedDragRadius(std::hypot(x, y));
  if (!release) {
    // While the button is held just the highlight moves; the design changes on release.
    preview_->HighlightRadius = r;
    preview_->update();
    return;
  }
  dragging_ = false;
  WheelDesignRecord& d = Design();
  const auto n = static_cast<std::size_t>(selected_circle_ - 1);
  // The radius is stored as a share of the design radius in thousandths: 151 of 320 pixels is
  // 0.471875 and becomes 0.472. A difference of 0.001 or less is not stored, so a plain click does
  // not move the circle.
  const double radius = std::round(r / d.DesignRadius * 1000.0) / 1000.0;
  if (std::fabs(radius - d.Radius[n]) > 0.001) {
    d.Radius[n] = static_cast<float>(radius);
    // If the grid shows this circle its table is read again; otherwise the next property edit
    // would store the old radius back.
    if (object_code_ == 1 + 10000 * selected_circle_) {
      BuildWheelPropertyList(d, object_code_, table_);
      grid_->update();
      ShowValueChoices();
    }
  }
  selected_circle_ = 0;
  RedrawPreview();
}

void WheelWindow::PreviewKey(int key) {
  if (key == Qt::Key_Escape) {
    // With no circle selected PreviewDrag ignores the rest of a running drag, so Escape leaves the
    // radius unchanged.
    selected_circle_ = 0;
    preview_->HighlightRadius = 0;
    preview_->update();
  } else if (key == Qt::Key_Delete && selected_circle_ > 0) {
    DeleteCircleCommand();
  }
}

// Run after circles or charts were added or deleted. Their numbers may have shifted, so the list
// starts again at General Properties, which also replaces a table that belonged to an object now
// gone. The redraw is immediate, without the timer.
void WheelWindow::AfterStructureChange() {
  UpdateWheelCaption();
  FillWheelObjectList(false);
  RedrawPreview();
}

void WheelWindow::ReportSorted(bool sorted) {
  if (sorted) ShowEditorMessage(kChartsSortedMessage, kMbIconInformation, "Charts Sorted");
}

bool WheelWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == objects_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeleteChosenObject();
    // The key press ends here and does not reach the list.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void WheelWindow::DeleteChosenObject() {
  // Works on the object shown in the grid, not on the circle selected in the preview. Planets and
  // Extra Ring Points both stand for their whole chart; on other kinds Delete does nothing.
  const WheelObjectCode o = WheelObjectCode::Decode(object_code_);
  WheelDesignRecord& d = Design();
  if (o.Kind == kObjectCircle) {
    if (d.NumCircles == 2) {
      ShowEditorMessage("Cannot delete this circle, as there are only two.", kMbOk, kTitle);
      return;
    }
    if (o.Set == 1) {
      ShowEditorMessage("You are not allowed to delete the outermost circle!", kMbIconStop, "Cannot Delete");
      return;
    }
    if (ShowEditorMessage("Delete circle number " + std::to_string(o.Set) + "?", kMbOkCancel | kMbIconQuestion,
                          "Confirm Deletion") != kIdOk)
      return;
    DeleteCircle(d, o.Set);
    selected_circle_ = 0;
    AfterStructureChange();
  } else if (o.Kind == kObjectPlanets || o.Kind == kObjectExtraRing) {
    if (d.NumCharts == 1) {
      ShowEditorMessage("Cannot delete this chart, as it is the only one.", kMbOk, kTitle);
      return;
    }
    if (ShowEditorMessage("Delete chart number " + std::to_string(o.Chart) + "?", kMbOkCancel | kMbIconQuestion,
                          "Confirm Deletion") != kIdOk)
      return;
    DeleteSelectedWheelObject(d, o.Chart);
    AfterStructureChange();
  }
}

// ---- Edit menu ----

void WheelWindow::EditDescription() {
  QDialog dialog(this);
  dialog.setObjectName("Desc");
  dialog.setWindowTitle("Wheel Description");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("Enter Description of Wheel", &dialog));
  auto* text = new QLineEdit(Q(Trimmed80(Design().Description)), &dialog);
  text->setObjectName("Text1");
  // No limit on the box: blanks typed before the text must not take the description's room. The
  // text is trimmed first and then cut to the field's 80 characters.
  text->setMinimumWidth(text->fontMetrics().averageCharWidth() * 60);
  text->selectAll();
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return;
  // The cut is made on a QString, where 80 counts UTF-16 units and not UTF-8 bytes, so an accented
  // letter is not split in the middle.
  Design().Description = Q(TrimBlanks(text->text().toStdString())).left(80).toStdString();
  // The label is set here because no redraw follows, which would otherwise have done it.
  description_->setText(Q(Trimmed80(Design().Description)));
}

void WheelWindow::AddCircleCommand() {
  if (Design().NumCircles >= kMaxDesignCircles) {
    ShowEditorMessage("Unable to add any more circles. The limit of 20 circles has been reached.", kMbIconStop,
                      "Limit Reached");
    return;
  }
  if (ShowEditorMessage("Use the mouse to click on a position on the chart ring after clicking the OK button. A "
                        "circle will be added at the radius given by that position.",
                        kMbOkCancel, "Add a Circle") != kIdOk)
    return;
  preview_->setCursor(Qt::CrossCursor);
  // Nothing is added yet: PreviewPress sees the flag at the next press, adds the circle at that
  // radius and restores the cursor.
  add_circle_mode_ = true;
}

// Serves the menu and the Delete key in the preview. It works on the selected circle and refuses,
// in this order, when none is selected, when it is the outermost, and when just two are left.
void WheelWindow::DeleteCircleCommand() {
  const int n = selected_circle_;
  if (n == 0) {
    ShowEditorMessage("You must select a circle with the mouse before you can delete it.", kMbIconStop,
                      "Delete Which Circle?");
    return;
  }
  if (n == 1) {
    ShowEditorMessage("You are not allowed to delete the outermost circle. If you do not wish to see it, then set "
                      "its VISIBLE property to False.",
                      kMbIconStop, "Cannot Delete");
    return;
  }
  if (Design().NumCircles <= 2) {
    ShowEditorMessage("Unable to delete any more circles. There must be at least 2 circles.", kMbIconStop,
                      "Limit Reached");
    return;
  }
  if (ShowEditorMessage("Delete circle number " + std::to_string(n) + "?", kMbOkCancel | kMbIconQuestion,
                        "Confirm Deletion") != kIdOk)
    return;
  DeleteCircle(Design(), n);
  selected_circle_ = 0;
  AfterStructureChange();
}

void WheelWindow::AddChartCommand() {
  if (Design().NumCharts >= kMaxDesignCharts) {
    ShowEditorMessage("Unable to add any more charts. The limit of 5 charts has been reached.", kMbIconStop,
                      "Limit Reached");
    return;
  }
  if (ShowEditorMessage("Use the mouse to click between two circles on the wheel after clicking the OK button. A "
                        "chart will be added between those circles.",
                        kMbOkCancel, "Add a Chart") != kIdOk)
    return;
  preview_->setCursor(Qt::CrossCursor);
  // The next press in the preview names the two circles; PreviewPress then adds the chart between
  // them.
  add_chart_mode_ = true;
}

void WheelWindow::DeleteChartCommand() {
  if (Design().NumCharts < 2) {
    ShowEditorMessage("Unable to delete any more charts. There must be at least 1 Chart.", kMbIconStop,
                      "Limit Reached");
    return;
  }
  if (ShowEditorMessage("Use the mouse to click between two circles after clicking the OK button. The chart planets "
                        "between those two circles will be deleted.",
                        kMbOkCancel, "Delete a Chart") != kIdOk)
    return;
  preview_->setCursor(Qt::CrossCursor);
  // The press that follows finds the chart by its circles, and the user is asked once more before
  // it is deleted.
  delete_chart_mode_ = true;
}

void WheelWindow::SetAllLineColours() {
  WheelDesignRecord& d = Design();
  // The choice starts from the colour of the first circle, without the bits above the low 24.
  std::uint32_t colour = static_cast<std::uint32_t>(d.LineColor[0]) & 0xFFFFFF;
  const bool chosen = ColourAsker() ? ColourAsker()(colour) : PickColor(this, colour);
  if (!chosen) return;
  for (auto& c : d.LineColor) c = static_cast<std::int32_t>(colour);
  // The first set of house lines is coloured for all chart places, including those beyond the
  // present number of charts; the second set keeps its colours.
  for (int c = 1; c <= kMaxDesignCharts; ++c) {
    HouseLineBlock& b = d.HouseLines[WheelDesignRecord::RingIndex(c, 1)];
    b.AngularLineColor = b.OtherLineColor = static_cast<std::int32_t>(colour);
  }
  // table_ still holds the old colours, and the next edit would store them back, so the shown
  // object is read again.
  if (objects_->currentIndex() >= 0) ShowObject(objects_->currentIndex());
  RedrawPreview();
}

// ---- Help menu ----

void WheelWindow::ShowHelpContents() { ShowEditorHelp(kTitle); }

void WheelWindow::ShowHelpOnHelp() { ShowEditorHelp(kTitle, "using-help"); }

void WheelWindow::ShowAbout() {
  // The first piece is made a std::string because + cannot join two plain string literals.
  ShowEditorMessage(std::string(kTitle) + "\r\n\r\nVersion " + CYCLORIN_VERSION +
                        "\r\n\r\nThe wheel and dial design editor of Halcyra. Free software under the GNU Affero "
                        "General Public License, version 3 or later.",
                    kMbIconInformation, std::string("About ") + kTitle);
}

}  // namespace hy
