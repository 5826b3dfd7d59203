#include "halcyra/userfiles/ui/new_file_dialog.h"
#include "halcyra/foundation/ui/window_lifetime.h"
#include "halcyra/foundation/ui/window_services.h"
#include "halcyra/userfiles/ui/colour_editor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "halcyra/aspects/ui/aspect_set_editor.h"
#include "halcyra/calc/asteroids.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/foundation/file_kinds.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/text_utils.h"
#include "halcyra/userfiles/ui/file_manager_dialog.h"
#include "halcyra/userfiles/user_file_commands.h"
#include "halcyra/wheel/colour_files.h"
#include "platform/ui/entry_keys.h"

namespace hy {
namespace {

// Guarded: the window may go with a window it was given to.
QPointer<NewFileDialog>& Instance() {
  static QPointer<NewFileDialog> dialog;
  return dialog;
}

}  // namespace

NewFileDialog::NewFileDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FileCreate");
  setWindowTitle("Create New File");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  name_ = new QLineEdit(this);
  name_->setObjectName("FileName");
  name_->setMinimumWidth(260);
  form->addRow("File Name", name_);
  SelectTextOnEntry(name_);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  // Enter in the name is OK.
  LetEnterPressDefault(this);
  QPushButton* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("CancelButton");
  layout->addWidget(buttons);
  connect(ok, &QPushButton::clicked, this, [this] {
    if (CreateNamed()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void NewFileDialog::Prepare(FileManagerDialog* owner) {
  owner_ = owner;
  folder_ = owner ? owner->Folder() : std::string();
  created_.clear();
  name_->clear();
  name_->setFocus();
}

void NewFileDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing starts in the name. Only then: a paint comes with every press of a button, and
  // taking the focus from the button while it is down would drop the click.
  name_->setFocus(Qt::OtherFocusReason);
}

bool NewFileDialog::CreateNamed() {
  const int kind = CurrentFile().kind;
  const int sub_kind = CurrentFile().sub_kind;
  std::string description;
  std::string kind_extension;
  GetFileTypeInfo(kind, sub_kind, description, kind_extension);
  const std::string extension = NewFileExtension(kind, kind_extension);
  const std::string name = TrimBlanks(name_->text().toStdString());
  std::string path;
  // A refused name is selected in the field, to be typed over; the focus may be there already
  // (Enter) or come back to it from OK (a click).
  const auto refuse = [this](const std::string& text, const std::string& title) {
    ShowMessage(text, kMbIconStop, title);
    name_->setFocus(Qt::OtherFocusReason);
    SelectAllText(name_);
    return false;
  };
  switch (CheckNewFileName(folder_, name, extension, path)) {
    case NewFileName::kBlank:
      return refuse("File name can not be blank.\n\nPlease specify file name.", "Invalid File Name");
    case NewFileName::kNotPlain:
      return refuse("Filename is not a valid name.\nPlease enter a name without a folder.", "File Name Error");
    case NewFileName::kDuplicate:
      return refuse("A file with this name already exists.\n\nPlease try another name.", "Duplicate File Name");
    case NewFileName::kTooLong:
      return refuse("Filename is not a valid name.\nPlease enter a name with up to 80\ncharacters without a file extension.",
                    "File Name Error");
    case NewFileName::kOk:
      break;
  }
  created_ = name + extension;
  hide();
  std::string error;
  switch (kind) {
    case kFileKindPoints:
      // The extra-point selections start empty; the others from the displayed points. The
      // creating routine opens the kind's editor on the new file.
      if (sub_kind >= 5 && sub_kind <= 7) {
        if (WriteEmptyUserFile(kind, path, error)) OpenUserFileEditor(owner_, kind, sub_kind, folder_, created_);
        break;
      }
      CurrentFileSubKind() = sub_kind;
      CreatePointFile(path, name);
      break;
    case kFileKindAspects:
    case kFileKindAspectsNoLoad:
      CreateAspectSetFile(owner_, path, name);
      break;
    case kFileKindColours:
      // The new file opens in the colour editor at once.
      if (!CreateColourFile(owner_, sub_kind, path, name)) error = "Cannot write " + path;
      break;
    case kFileKindAsteroids:
      CreateAsteroidFile(path, name);
      break;
    case kFileKindExtraRing:
    case kFileKindUserPoints:
      // A points file starts empty and opens in the points editor at once.
      if (WriteEmptyUserFile(kind, path, error)) OpenUserFileEditor(owner_, kind, sub_kind, folder_, created_);
      break;
    default:
      WriteEmptyUserFile(kind, path, error);
      break;
  }
  if (!error.empty()) ShowMessage(error, kMbIconStop, "Halcyra");
  return true;
}

NewFileDialog& NewFileWindow() {
  if (!Instance()) {
    Instance() = new NewFileDialog(nullptr);
    ReleaseWithRun([] { delete Instance().data(); });
  }
  return *Instance();
}

bool NewFileDialogExists() { return Instance() != nullptr; }

}  // namespace hy
