#pragma once
// "Copy or Send Image": where a chart page goes (clipboard, file, e-mail), in which picture format,
// the JPEG quality and the monochrome and captions choices of drawn-again pages. The choices stay
// from one use to the next during the run.
#include <QDialog>

#include <memory>

#include "halcyra/chartwindows/page_image_output.h"

namespace Ui {
class CopyDialog;
}

namespace hy {

struct CopyChoice {
  enum Destination { kClipboard = 0, kFile = 1, kMail = 2 };
  Destination destination = kClipboard;
  PageImageFormat format = PageImageFormat::kPng;
  int jpeg_quality = 90;
  bool monochrome = false;
  bool captions = true;
};
// The choice of the last OK.
CopyChoice& LastCopyChoice();

class CopyDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CopyDialog(QWidget* parent = nullptr);
  ~CopyDialog() override;
  CopyChoice Choice() const;
  void SetChoice(const CopyChoice& choice);

 private:
  void UpdateControls();
  std::unique_ptr<Ui::CopyDialog> ui_;
};

}  // namespace hy
