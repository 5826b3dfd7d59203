/*
 * Lets the user choose a destination, picture format, JPEG quality and drawing options, and hands
 * them out as one CopyChoice. The controls are filled from the choice remembered at the last OK;
 * OK writes them back there before closing, while Cancel leaves it alone. A change of destination
 * or format runs UpdateControls, which greys out what does not apply.
 */
#include "halcyra/chartwindows/ui/copy_dialog.h"

#include <QPushButton>

#include "ui_copy_dialog.h"

namespace hy {
namespace {

// Row i of the format box stands for kFormats[i] and kFormatNames[i], so both arrays keep one
// order and six entries; UpdateControls also counts on JPEG being at index 4.
const PageImageFormat kFormats[] = {PageImageFormat::kPng, PageImageFormat::kSvg, PageImageFormat::kPdf,
                                    PageImageFormat::kBmp, PageImageFormat::kJpeg, PageImageFormat::kGif};
const char* const kFormatNames[] = {"PNG picture", "SVG drawing", "PDF document", "BMP picture", "JPEG picture",
                                    "GIF picture"};

}  // namespace

CopyChoice& LastCopyChoice() {
  static CopyChoice choice;
  return choice;
}

CopyDialog::CopyDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CopyDialog>()) {
  ui_->setupUi(this);
  for (int i = 0; i < 6; ++i) ui_->cmbFormat->addItem(kFormatNames[i], i);
  SetChoice(LastCopyChoice());
  connect(ui_->buttons, &QDialogButtonBox::accepted, this, [this] {
    LastCopyChoice() = Choice();
    accept();
  });
  connect(ui_->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  for (QRadioButton* b : {ui_->optClipboard, ui_->optFile, ui_->optMail}) {
    connect(b, &QRadioButton::toggled, this, [this] { UpdateControls(); });
  }
  connect(ui_->cmbFormat, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  // SetChoice ran before the signals were connected, so the enabled states are set once here.
  UpdateControls();
}

CopyDialog::~CopyDialog() = default;

CopyChoice CopyDialog::Choice() const {
  CopyChoice c;
  c.destination = ui_->optMail->isChecked()   ? CopyChoice::kMail
                  : ui_->optFile->isChecked() ? CopyChoice::kFile
                                              : CopyChoice::kClipboard;
  // With no row selected the index is -1, which is taken as entry 0, PNG.
  c.format = kFormats[std::max(0, ui_->cmbFormat->currentIndex())];
  c.jpeg_quality = ui_->spnQuality->value();
  c.monochrome = ui_->chkMonochrome->isChecked();
  c.captions = ui_->chkCaptions->isChecked();
  return c;
}

void CopyDialog::SetChoice(const CopyChoice& c) {
  ui_->optClipboard->setChecked(c.destination == CopyChoice::kClipboard);
  ui_->optFile->setChecked(c.destination == CopyChoice::kFile);
  ui_->optMail->setChecked(c.destination == CopyChoice::kMail);
  for (int i = 0; i < 6; ++i) {
    if (kFormats[i] == c.format) ui_->cmbFormat->setCurrentIndex(i);
  }
  ui_->spnQuality->setValue(c.jpeg_quality);
  ui_->chkMonochrome->setChecked(c.monochrome);
  ui_->chkCaptions->setChecked(c.captions);
}

void CopyDialog::UpdateControls() {
  // Mail counts as a file here, since both take a format.
  const bool to_file = !ui_->optClipboard->isChecked();
  ui_->cmbFormat->setEnabled(to_file);
  ui_->lblFormat->setEnabled(to_file);
  const bool jpeg = to_file && ui_->cmbFormat->currentIndex() == 4;
  ui_->spnQuality->setEnabled(jpeg);
  ui_->lblQuality->setEnabled(jpeg);
}

}  // namespace hy
