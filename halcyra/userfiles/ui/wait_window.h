#pragma once
// "Wait..." (`frmHYUFWait`): the small window that stays above the others while long file work runs
// with no other window on screen: the user-files folders made at a first start, a teacher package
// packed or loaded. The work drives it: it names the folder and file, advances the bar, closes it.
#include <QDialog>
#include <QElapsedTimer>

#include <memory>
#include <string>

#include "halcyra/foundation/user_files_setup.h"

class QLabel;
class QProgressBar;

namespace hy {

class WaitWindow : public QDialog {
 public:
  explicit WaitWindow(QWidget* parent = nullptr);
  // Shows the folder labels and the bar (0 of 14, one step per user-files subfolder) and names the
  // folder; the window comes up centred on the screen, without waiting, once the work has run a
  // moment or at its last step.
  void InitForFolderCreation(const std::string& folder);
  // A message instead of the folder labels (the teacher packages).
  void ShowMessageCentred(const std::string& text);
  void SetFolder(const std::string& text);
  void SetFile(const std::string& text);
  void Step();
  void HideProgress();

 protected:
  // While it shows the folder creation, a question or message another start-up step brings up gets
  // the screen: the window, which stays above the others, goes out of its way.
  bool eventFilter(QObject* watched, QEvent* event) override;

  QLabel* lblMessage = nullptr;
  QLabel* lblFolderDesc = nullptr;
  QLabel* lblFolder = nullptr;
  QLabel* lblFileDesc = nullptr;
  QLabel* lblFile = nullptr;
  QProgressBar* pbWait = nullptr;

 private:
  void ShowCentred();
  // Lets the window paint (and the window thread's timers run); at most once a frame unless `now`.
  void LetPaint(bool now = false);
  QElapsedTimer painted_;
  // The folder creation's window is to come up (LetPaint shows it); asked_ runs from the asking.
  bool show_pending_ = false;
  QElapsedTimer asked_;
};

// The one wait window of the program (made when first asked for), and its closing.
WaitWindow& TheWaitWindow();
void CloseWaitWindow();
// The wait window as the start-up's folder creation uses it (installed with SetUserFilesWaitWindow).
std::unique_ptr<UserFilesWaitWindow> MakeUserFilesWaitWindow();
// The wait window while one exists (tests look at it), else nullptr.
QWidget* ShownUserFilesWaitWidget();

}  // namespace hy
