#pragma once
// "Copy Image To...": the one dialog in which the user chooses where a picture goes (clipboard,
// file or e-mail attachment) and in which form, with the JPEG quality and the monochrome and
// captions choices of vector pictures and PDF. The choice is program-wide: the window that asked
// produces the output from it. The code is kept in the main settings file as "CopyDestination".
#include <QDialog>

#include <array>
#include <memory>
#include <string>

class QRadioButton;

namespace Ui {
class CopyImageDialog;
}

namespace hy {

class CopyImageDialog : public QDialog {
  Q_OBJECT

 public:
  // Opens on the stored code and the program-wide options.
  explicit CopyImageDialog(QWidget* parent = nullptr);
  ~CopyImageDialog() override;
  // The code the options stand for (copy_image_codes.h); 0 when none fits.
  int Code() const;
  // As the user clicks an option.
  void ChooseDestination(int destination);
  void ChooseType(int type);
  // The destination and then the type of a code, as the dialog opens on a stored code.
  void ChooseCode(int code);

 private:
  void DestinationClicked();
  void TypeClicked();
  void OkClicked();
  int Destination() const;
  int Type() const;
  std::unique_ptr<Ui::CopyImageDialog> ui_;
  std::array<QRadioButton*, 3> destinations_{};
  std::array<QRadioButton*, 5> types_{};
  bool gif_writable_ = true;
  int code_ = 1;
};

// Shows "Copy Image To..." modally. On OK the program-wide code, captions, monochrome and JPEG
// quality are set and "CopyDestination" and "JPEGQuality" written to the main settings file; the
// code is returned. 0 when the user cancelled (nothing is then to be produced).
int AskCopyImage(QWidget* parent);
// The program-wide code last chosen (or set by a task step).
int CopyDestination();
void SetCopyDestination(int code);

// The target file of a file or e-mail code, asked in the image save dialog (in the Reports &
// Graphics folder, proposing `default_name` with the code's extension); "" when cancelled.
std::string AskCopyImageFile(QWidget* parent, const std::string& default_name);
// Sends a written picture as an e-mail attachment, as every window's copy does.
bool MailCopiedImage(const std::string& path, std::string& error);

}  // namespace hy
