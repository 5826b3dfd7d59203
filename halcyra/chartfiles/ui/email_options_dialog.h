#pragma once
// "Email Charts": how charts travel by e-mail (attached chart or text file, text in the message,
// with or without comments and life events).
#include <QDialog>

#include "halcyra/chartfiles/chart_email.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace hy {

class EmailOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  EmailOptionsDialog(const EmailOptionsRecord& options, QWidget* parent = nullptr);
  const EmailOptionsRecord& Options() const { return options_; }
  void ShowEmailOptions();

 private:
  EmailOptionsRecord options_;
  QCheckBox* chkPrompt_ = nullptr;
  QCheckBox* chkAttach_ = nullptr;
  QCheckBox* chkEmailText_ = nullptr;
  QCheckBox* chkEmailComments_[2] = {nullptr, nullptr};
  QCheckBox* chkEmailEvents_[2] = {nullptr, nullptr};
  QRadioButton* chkFormat_[3] = {nullptr, nullptr, nullptr};
  QGroupBox* frameFormat_ = nullptr;
  QLabel* lblInfo_ = nullptr;
};

// Shows the window modally; true (and the options) after OK.
bool ShowEmailOptionsDialog(QWidget* parent, EmailOptionsRecord& options);

}  // namespace hy
