/*
 * Runs the modal choice of where a picture goes and in which form, packing destination and type
 * into one code. Opening turns the stored code into checked options; a destination click decides
 * which types are enabled and may change the type, and the type decides which extra options are
 * enabled. OK copies the result into the settings file and the program-wide state, which
 * AskCopyImage reads back for its caller. The last functions ask for the target file and mail the
 * finished picture.
 */
#include "halcyra/chartwindows/ui/copy_image_dialog.h"

#include <QPushButton>
#include <algorithm>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "halcyra/chartwindows/copy_image_codes.h"
#include "halcyra/chartwindows/page_image_output.h"
#include "halcyra/foundation/file_services.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/ui/file_dialogs.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/program_tables.h"
#include "halcyra/program/startup.h"
#include "ui_copy_image_dialog.h"

namespace hy {

CopyImageDialog::CopyImageDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CopyImageDialog>()) {
  ui_->setupUi(this);
  // Array positions are the destination and type numbers that the code functions take, so the
  // order matters.
  destinations_ = {ui_->optDest0, ui_->optDest1, ui_->optDest2};
  types_ = {ui_->optType0, ui_->optType1, ui_->optType2, ui_->optType3, ui_->optType4};
  std::string reason;
  // Must be known before ChooseCode below, because DestinationClicked reads it when it enables the
  // GIF option.
  gif_writable_ = GifWritable(reason);
  if (!gif_writable_) {
    ui_->optType3->setToolTip(QString::fromStdString("GIF pictures cannot be written here: " + reason));
  }
  for (int i = 0; i < 3; ++i) {
    connect(destinations_[i], &QRadioButton::clicked, this, [this] { DestinationClicked(); });
  }
  for (QRadioButton* b : types_) connect(b, &QRadioButton::toggled, this, [this] { TypeClicked(); });
  // A typed quality is read when the box is left (or Enter) and taken into 1..100: 250 reads as 100
  // rather than losing its last digit, 0 as 1.
  ui_->txtQuality->setKeyboardTracking(false);
  ui_->txtQuality->setRange(0, 9999);
  connect(ui_->txtQuality, &QSpinBox::valueChanged, this, [this](int typed) {
    const int v = std::clamp(typed, 1, 100);
    if (v != typed) {
      QSignalBlocker block(ui_->txtQuality);
      ui_->txtQuality->setValue(v);
    }
  });
  connect(ui_->btnOK, &QPushButton::clicked, this, &CopyImageDialog::OkClicked);
  connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The stored code selects its destination first and then its own type, so that the type kept
  // with the code wins over the one a destination click would pick.
  code_ = LimitCopyCode(ReadIniNumber(kSecProduct, "CopyDestination", 3));
  const MainSettingsRecord& m = MainSettings();
  ui_->chkCaptions->setChecked(m.MFCaptions);
  ui_->chkMonochrome->setChecked(m.MFMonochrome);
  ui_->txtQuality->setValue(std::clamp<int>(m.JPEGQuality, 1, 100));
  ChooseCode(code_);
}

CopyImageDialog::~CopyImageDialog() = default;

int CopyImageDialog::Destination() const {
  for (int i = 0; i < 3; ++i) {
    if (destinations_[i]->isChecked()) return i;
  }
  return -1;
}

int CopyImageDialog::Type() const {
  for (int i = 0; i < kCopyImageTypeCount; ++i) {
    if (types_[i]->isChecked()) return i;
  }
  return -1;
}

int CopyImageDialog::Code() const { return CopyCodeFor(Destination(), Type()); }

void CopyImageDialog::ChooseDestination(int destination) {
  if (destination < 0 || destination > 2) return;
  // setChecked does not emit clicked, so the handler is called directly.
  destinations_[destination]->setChecked(true);
  DestinationClicked();
}

void CopyImageDialog::ChooseType(int type) {
  // A type the current destination disables is ignored and the checked one stays, which is why
  // ChooseCode sets the destination first.
  if (type < 0 || type >= kCopyImageTypeCount || !types_[type]->isEnabled()) return;
  types_[type]->setChecked(true);
}

void CopyImageDialog::ChooseCode(int code) {
  ChooseDestination(CopyDestinationOfCode(code));
  ChooseType(CopyTypeOfCode(code));
}

void CopyImageDialog::DestinationClicked() {
  const int destination = Destination();
  for (int t = 0; t < kCopyImageTypeCount; ++t) {
    types_[t]->setEnabled(CopyTypeEnabled(destination, t) && (t != kCopyGif || gif_writable_));
  }
  // May replace the type: a JPEG file (code 5) switched to the clipboard becomes a bitmap (code
  // 1), and a PDF file (9) switched to mail becomes GIF (8).
  int type = CopyTypeAfterDestination(destination, Type());
  // Without a GIF writer, e-mail falls back on JPEG and a file on a bitmap.
  if (type == kCopyGif && !gif_writable_) type = destination == kCopyToMail ? kCopyJpeg : kCopyBitmap;
  if (type >= 0) types_[type]->setChecked(true);
  // When the type stays the same, toggled is not emitted, so the dependent options are refreshed
  // here.
  TypeClicked();
}

void CopyImageDialog::TypeClicked() {
  const int type = Type();
  const bool drawing = CopyTypeTakesDrawingOptions(type);
  ui_->chkCaptions->setEnabled(drawing);
  ui_->chkMonochrome->setEnabled(drawing);
  const bool quality = CopyTypeTakesQuality(type);
  ui_->txtQuality->setEnabled(quality);
  ui_->lblJPEG->setEnabled(quality);
}

void CopyImageDialog::OkClicked() {
  // When no code fits the checked options, Code() is 0 and the code the dialog opened with is
  // kept.
  if (const int code = Code(); code != 0) code_ = code;
  MainSettingsRecord& m = MainSettings();
  m.MFCaptions = ui_->chkCaptions->isChecked();
  m.MFMonochrome = ui_->chkMonochrome->isChecked();
  m.JPEGQuality = ui_->txtQuality->value();
  SetCopyDestination(code_);
  WriteIniNumber(kSecProduct, "CopyDestination", code_);
  // Kept at once, not only when the settings are saved on exit.
  WriteIniNumber(kSecProduct, "JPEGQuality", ui_->txtQuality->value());
  accept();
}

int AskCopyImage(QWidget* parent) {
  CopyImageDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return 0;
  return CopyDestination();
}

int CopyDestination() { return ImageOutput().format; }

void SetCopyDestination(int code) {
  // Limited before storing, so both places hold the same code; CopyDestination reads the one in
  // ImageOutput().
  code = LimitCopyCode(code);
  ImageOutput().format = code;
  MainSettings().CopyDest = code;
}

std::string AskCopyImageFile(QWidget* parent, const std::string& default_name) {
  std::string name = default_name;
  bool cancelled = false;
  // name carries the proposal in and the answer out; on cancel, whatever it then holds is dropped.
  SaveImageDialog(parent, name, cancelled);
  return cancelled ? std::string() : name;
}

bool MailCopiedImage(const std::string& path, std::string& error) {
  const std::string body = "Output from Halcyra " + Startup().VersionText + "\r\n" + ProgramTables().CreditLine;
  // The picture is the only attachment, and the outcome of SendFilesByMail is passed on unchanged.
  return SendFilesByMail("Halcyra Graphic", body, {path}, error);
}

}  // namespace hy
