#pragma once
// "Updated File List" (`frmUpdatedFiles`): the shipped files that a release changed, offered once
// per list to be copied over the user's own; new files come along. Failed copies are named and the
// list keeps them, so they are offered again at the next start.
#include <QDialog>

#include <string>
#include <vector>

#include "halcyra/foundation/ui/one_run_at_a_time.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

namespace hy {

class UpdatedFilesWindow : public QDialog {
 public:
  explicit UpdatedFilesWindow(QWidget* parent = nullptr);
  void SelectAll(bool on);
  // "&Yes": copies the new files and the selected updated ones, then answers the list.
  void Yes();
  // "N&o": retires the list, copying nothing.
  void No();
  const std::vector<std::string>& NewFiles() const { return new_files_; }

  QLabel* Label = nullptr;
  QListWidget* FileList = nullptr;
  QPushButton* SSCommandOk = nullptr;
  QPushButton* SSCommandCncl = nullptr;
  QPushButton* SSCommandAll = nullptr;
  QPushButton* SSCommandNone = nullptr;
  QWidget* SSFrame = nullptr;
  QLabel* lblStatus = nullptr;
  QProgressBar* PBar = nullptr;

 private:
  std::vector<std::string> new_files_;
  OneRunAtATime work_;
};

// The main window's first activation: brings the list in and offers it when there is one.
void OfferUpdatedFiles(QWidget* parent);

}  // namespace hy
