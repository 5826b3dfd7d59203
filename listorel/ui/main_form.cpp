/*
 * Edits the Utilities menu as a list of entries with three text boxes for the selected one. Load
 * fills entries_ and the list from the file, ShowEntry copies one entry into the boxes, StoreBox
 * copies a box back, and Save writes all entries out. List rows and entries_ run in parallel, so a
 * change to one must be made to the other. position_ names the entry the boxes belong to, showing_
 * silences the list's row signal while code rearranges it, and changed_ decides whether Save
 * writes and whether closing asks.
 */
#include "listorel/ui/main_form.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>
#include <utility>

#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/ui/window_services.h"
#include "listorel/companion/file_errors.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"

namespace hy {
namespace {

constexpr const char* kMenuFileName = "Halcyra9.mnu";
constexpr const char* kCrLf = "\r\n";

// Being a function's static, the chooser is shared by all forms and is built at first use. While
// it is empty, FindFile opens the real file dialog.
MainForm::FileChooser& Chooser() {
  static MainForm::FileChooser chooser;
  return chooser;
}

// Ties box numbers to fields: 0 is the menu text, 1 the program, anything else the help text. The
// reference lets StoreBox write straight into the entry.
std::string& Field(UtilityMenuEntry& entry, int box) {
  switch (box) {
    case 0: return entry.Caption;
    case 1: return entry.Program;
    default: return entry.Help;
  }
}

}  // namespace

void MainForm::SetFileChooser(FileChooser chooser) { Chooser() = std::move(chooser); }

std::string MainForm::MenuFilePath(const std::string& command_line) {
  if (!command_line.empty()) return command_line;
  // The main program reads "Halcyra9.mnu"; a copy spelled otherwise in the folder is the same file.
  return MatchFileNameNoCase(FolderPath(kFolderSettings) + kMenuFileName);
}

MainForm::MainForm(const std::string& menu_file, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      path_(MenuFilePath(menu_file)) {
  setObjectName("MainForm");
  setWindowTitle("Edit Halcyra Utilities Menu");

  list_ = new QListWidget(this);
  list_->setObjectName("List1");
  list_->setMinimumSize(150, 240);

  auto make_box = [this](int index) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString("Text1_%1").arg(index));
    box->installEventFilter(this);
    // Finishing with Enter stores the text even though the focus stays in the box. If the focus
    // filter then stores it again, StoreBox finds it equal and does nothing.
    connect(box, &QLineEdit::editingFinished, this, [this, index] { StoreBox(index); });
    boxes_[index] = box;
    return box;
  };
  auto make_label = [this](const char* caption, QWidget* buddy, const char* name) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
  };
  auto make_button = [this](const char* caption, const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
  };

  QLineEdit* menu_text = make_box(0);
  QLineEdit* program = make_box(1);
  QLineEdit* help = make_box(2);
  browse_ = make_button("&Find File...", "btnBrowse");
  up_ = new QToolButton(this);
  up_->setObjectName("SpinUp");
  up_->setArrowType(Qt::UpArrow);
  up_->setToolTip("Move the entry up");
  down_ = new QToolButton(this);
  down_->setObjectName("SpinDown");
  down_->setArrowType(Qt::DownArrow);
  down_->setToolTip("Move the entry down");
  new_ = make_button("&New", "NewButton");
  delete_ = make_button("&Delete", "DeleteButton");
  save_ = make_button("&Save", "SaveButton");
  quit_ = make_button("&Quit", "CancelButton");

  auto* fields = new QGridLayout;
  fields->addWidget(make_label("Menu &Text", menu_text, "Label1"), 0, 0, 1, 2);
  fields->addWidget(menu_text, 1, 0);
  fields->addWidget(browse_, 1, 1);
  fields->addWidget(make_label("&Executable File (and Optional Path)", program, "Label2"), 2, 0, 1, 2);
  fields->addWidget(program, 3, 0, 1, 2);
  fields->addWidget(make_label("&Help Text", help, "Label3"), 4, 0, 1, 2);
  fields->addWidget(help, 5, 0, 1, 2);
  fields->setColumnStretch(0, 1);

  auto* arrows = new QVBoxLayout;
  arrows->addWidget(up_);
  arrows->addStretch();
  arrows->addWidget(down_);
  auto* edit_buttons = new QVBoxLayout;
  edit_buttons->addWidget(new_);
  edit_buttons->addStretch();
  edit_buttons->addWidget(delete_);
  auto* file_buttons = new QVBoxLayout;
  file_buttons->addWidget(save_);
  file_buttons->addStretch();
  file_buttons->addWidget(quit_);
  auto* buttons = new QHBoxLayout;
  buttons->addLayout(arrows);
  buttons->addSpacing(12);
  buttons->addLayout(edit_buttons);
  buttons->addStretch();
  buttons->addLayout(file_buttons);

  auto* right = new QVBoxLayout;
  right->addLayout(fields);
  right->addSpacing(12);
  right->addLayout(buttons, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_);
  layout->addSpacing(8);
  layout->addLayout(right, 1);
  // Holds the window at the size the layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  menu_text->setMinimumWidth(220);

  // The list reports row -1 when nothing is selected, which must not become position_. While
  // showing_ is set, the code changing the list calls ShowEntry itself once list and entries_
  // agree again.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && !showing_) ShowEntry(row);
  });
  connect(browse_, &QPushButton::clicked, this, &MainForm::FindFile);
  connect(up_, &QToolButton::clicked, this, [this] { MoveEntry(-1); });
  connect(down_, &QToolButton::clicked, this, [this] { MoveEntry(+1); });
  connect(new_, &QPushButton::clicked, this, &MainForm::NewEntry);
  connect(delete_, &QPushButton::clicked, this, &MainForm::DeleteEntry);
  connect(save_, &QPushButton::clicked, this, [this] { Save(); });
  connect(quit_, &QPushButton::clicked, this, &QWidget::close);

  // Comes last because it fills the list and, through the row signal connected above, the boxes.
  Load();
}

void MainForm::Load() {
  // A file that is there but cannot be read is not a missing one: it is neither replaced by the
  // shipped copy nor shown as an empty menu without a word.
  std::error_code ec;
  if (std::filesystem::exists(path_, ec)) {
    std::string error;
    if (!ReadWholeFile(path_, &error)) {
      unreadable_ = true;
      ShowMessage("The Utilities menu file could not be read:" + std::string(kCrLf) + path_ + kCrLf + kCrLf + error +
                      kCrLf + kCrLf + "Its entries are not shown, and it is not written over.",
                  kMbOk | kMbIconExclamation, "Read Error");
      return;
    }
  }
  if (!FileExists(path_)) {
    // A missing file starts from the shipped copy; a file named on the command line gets one too.
    if (path_ == MatchFileNameNoCase(FolderPath(kFolderSettings) + kMenuFileName)) {
      EnsureUserFile(kMenuFileName, kFolderSettings);
      // Looks the name up again, as the folder may now hold the file in a spelling that was not
      // there before.
      path_ = MenuFilePath("");
    } else {
      const std::string source = MatchFileNameNoCase(DefaultUserFilesFolder(kFolderSettings) + kMenuFileName);
      if (FileExists(source)) {
        if (const auto bytes = ReadWholeFile(source)) WriteFileAtomically(path_, *bytes);
      }
    }
  }
  entries_ = ReadUtilitiesMenuFile(path_);
  showing_ = true;
  for (const UtilityMenuEntry& entry : entries_) list_->addItem(QString::fromStdString(entry.Caption));
  showing_ = false;
  // showing_ must be off again by now: this row change is what brings the first entry into the
  // boxes.
  if (!entries_.empty()) list_->setCurrentRow(0);
}

// Makes position the entry being edited. position_ and the box texts must change together, or
// StoreBox would write one entry's text into another. setText does not emit editingFinished, so
// filling the boxes stores nothing.
void MainForm::ShowEntry(int position) {
  position_ = position;
  if (position < 0 || position >= static_cast<int>(entries_.size())) return;
  const UtilityMenuEntry& entry = entries_[static_cast<std::size_t>(position)];
  boxes_[0]->setText(QString::fromStdString(entry.Caption));
  boxes_[1]->setText(QString::fromStdString(entry.Program));
  boxes_[2]->setText(QString::fromStdString(entry.Help));
  // A long text shows its beginning.
  for (QLineEdit* box : boxes_) box->setCursorPosition(0);
}

void MainForm::StoreBox(int index) {
  if (position_ < 0 || position_ >= static_cast<int>(entries_.size())) return;
  UtilityMenuEntry& entry = entries_[static_cast<std::size_t>(position_)];
  std::string& field = Field(entry, index);
  const std::string text = boxes_[index]->text().trimmed().toStdString();
  // Unchanged text leaves changed_ alone. With "Paint" stored and " Paint " typed in box 0, the
  // trimmed text is equal, so only the box is tidied and closing will not ask about saving.
  if (text == field) {
    if (index == 0 && boxes_[0]->text().toStdString() != text) boxes_[0]->setText(QString::fromStdString(text));
    return;
  }
  // The file has no way to write a double quote inside a field: the main program's reader would
  // end the field there and take the rest for the following fields.
  if (text.find('"') != std::string::npos) {
    ShowMessage("A double quote (\") cannot be stored in the Utilities menu file." + std::string(kCrLf) + kCrLf +
                    "Please use single quotes (') instead.",
                kMbOk | kMbIconExclamation, "Edit Halcyra Utilities Menu");
    boxes_[index]->setText(QString::fromStdString(field));
    return;
  }
  field = text;
  if (index == 0) {
    // The list line takes the new menu text and the entry is shown again, its box trimmed too.
    if (QListWidgetItem* item = list_->item(position_)) item->setText(QString::fromStdString(text));
    boxes_[0]->setText(QString::fromStdString(text));
    boxes_[0]->setCursorPosition(0);
  }
  changed_ = true;
}

// Takes in text still being typed. A click on an arrow button does not move the focus out of a
// box, so callers run this before they change position_, reorder entries or look at changed_.
void MainForm::StoreAllBoxes() {
  for (int i = 0; i < 3; ++i) StoreBox(i);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 3; ++i) {
    if (watched != boxes_[i]) continue;
    if (event->type() == QEvent::FocusIn) {
      // After the click that gave the focus has placed the cursor.
      QLineEdit* box = boxes_[i];
      // With box as the timer's context, the call is dropped if the box is destroyed first.
      QTimer::singleShot(0, box, [box] { SelectAllText(box); });
    } else if (event->type() == QEvent::FocusOut) {
      StoreBox(i);
    }
  }
  // The event is passed on, so the line edit still does its own focus handling.
  return QWidget::eventFilter(watched, event);
}

void MainForm::FindFile() {
  StoreBox(1);
  // Programs live in the system's program folder, not in Halcyra's data folder.
  const std::string folder = "/usr/bin";
  std::string chosen;
  if (Chooser()) {
    chosen = Chooser()(this, folder);
  } else {
    chosen = QFileDialog::getOpenFileName(this, "Find File", QString::fromStdString(folder), "All files (*)")
                 .toStdString();
  }
  // An empty name means the dialog was cancelled; box and entry stay as they were.
  if (chosen.empty()) return;
  // The name is kept as chosen: file names here are case-sensitive.
  boxes_[1]->setText(QString::fromStdString(chosen));
  // setText does not trigger a store by itself. A chosen name with a double quote is refused here
  // like a typed one, and the box goes back to the stored program.
  StoreBox(1);
}

void MainForm::NewEntry() {
  // Must run before position_ moves to the new entry, or the typed text would be lost.
  StoreAllBoxes();
  // Added before the list line, so that the row change below finds an entry to show: with 4
  // entries the new one is number 4 in both.
  entries_.push_back({"?.exe", "?", "?"});
  list_->addItem("?");
  list_->setCurrentRow(list_->count() - 1);
  ShowEntry(list_->count() - 1);
  boxes_[0]->setFocus();
  changed_ = true;
}

void MainForm::DeleteEntry() {
  const int p = list_->currentRow();
  if (p < 0 || p >= static_cast<int>(entries_.size())) return;
  entries_.erase(entries_.begin() + p);
  // entries_ is already one shorter than the list here, and removing the line can move the current
  // row, so the signal is kept quiet until both match.
  showing_ = true;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete list_->takeItem(p);
  showing_ = false;
  if (list_->count() > 0) {
    // The entry that moved up takes the selection, or the one before if the last was deleted: of 3
    // entries, deleting row 2 selects row 1, and deleting row 0 selects row 0 again.
    const int row = p < list_->count() ? p : p - 1;
    list_->setCurrentRow(row);
    // Called directly because the list may already stand on this row after the removal, and then
    // setCurrentRow sends no signal.
    ShowEntry(row);
  } else {
    // With no entries, position 0 fails StoreBox's range check, so the emptied boxes are not
    // stored anywhere.
    position_ = 0;
    for (QLineEdit* box : boxes_) box->clear();
  }
  changed_ = true;
}

void MainForm::MoveEntry(int step) {
  const int p = list_->currentRow();
  const int q = p + step;
  // Moving the first entry up gives q = -1 and moving the last down gives q = count; both do
  // nothing and leave changed_ alone. With no selection p is -1 and a step down gives q = 0, so p
  // needs its own test.
  if (p < 0 || q < 0 || q >= list_->count() || q >= static_cast<int>(entries_.size())) return;
  // Stored before the swap, while position_ still names the entry the boxes show.
  StoreAllBoxes();
  std::swap(entries_[static_cast<std::size_t>(p)], entries_[static_cast<std::size_t>(q)]);
  showing_ = true;
  // The list items keep their places and only swap texts; the selection then follows the moved
  // entry to q.
  list_->item(p)->setText(QString::fromStdString(entries_[static_cast<std::size_t>(p)].Caption));
  list_->item(q)->setText(QString::fromStdString(entries_[static_cast<std::size_t>(q)].Caption));
  list_->setCurrentRow(q);
  showing_ = false;
  ShowEntry(q);
  changed_ = true;
}

// Returns true when nothing is left unsaved, also when there was nothing to write. After a failure
// changed_ stays set, so closing asks again.
bool MainForm::Save() {
  StoreAllBoxes();
  if (!changed_) return true;
  if (unreadable_) {
    // Writing now would replace entries that could not be read with the ones typed since.
    ShowMessage("The Utilities menu file could not be read when it was opened, so it is not written over:" +
                    std::string(kCrLf) + path_,
                kMbOk | kMbIconExclamation, "Save Error");
    return false;
  }
  std::string text;
  for (const UtilityMenuEntry& entry : entries_) {
    // One line per entry, with the program before the menu text, unlike the order of the boxes:
    // "gimp","Paint","Draws". Nothing is escaped, which relies on StoreBox refusing double quotes.
    text += "\"" + entry.Program + "\",\"" + entry.Caption + "\",\"" + entry.Help + "\"" + kCrLf;
  }
  // The menu file is opened for output where it is named: a folder that does not exist is an open
  // error, reported as such, and nothing is written (no folders are made).
  if (!FolderExists(FolderPart(path_))) {
    ShowMessage(path_, kMbOk | kMbIconExclamation, "Open Error");
    // Error 76 adds the "Path does not exist." box, so the user sees the same pair as for a failed
    // companion open.
    ShowFileError(76);
    return false;
  }
  std::string error;
  // The fields are UTF-8 in memory and become Windows-1252 only here, on the way to the file.
  if (!WriteFileAtomically(path_, Utf8ToCp1252(text), &error)) {
    ShowMessage("The menu could not be saved to" + std::string(kCrLf) + path_ + kCrLf + kCrLf + error,
                kMbOk | kMbIconExclamation, "Save Error");
    return false;
  }
  ShowMessage("Your changes have been saved." + std::string(kCrLf) + kCrLf +
                  "These changes will take effect next time that you start up Halcyra.",
              kMbOk | kMbIconInformation, "Changes Saved");
  changed_ = false;
  return true;
}

// The Quit button also ends up here through close(). The boxes are stored first, so that text
// typed just before closing counts as a change.
void MainForm::closeEvent(QCloseEvent* event) {
  StoreAllBoxes();
  if (!changed_) {
    event->accept();
    return;
  }
  switch (ShowMessage("Changes have been made. Do you wish to save these changes?", kMbYesNoCancel | kMbIconExclamation,
                      "Save Changes?")) {
    case kIdYes:
      // A save that failed keeps the window, so that the changes are not lost.
      if (Save()) event->accept();
      else event->ignore();
      break;
    case kIdNo: event->accept(); break;
    // Cancel, or any other answer, keeps the window open with its changes.
    default: event->ignore(); break;
  }
}

}  // namespace hy
