#pragma once
// The window the return searches share: progress of a long search with Cancel, and the choice of
// which of several found moments become charts.
#include <QDialog>
#include <QSize>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace hy {

class ReturnSelectWindow : public QDialog {
 public:
  explicit ReturnSelectWindow(QWidget* parent = nullptr);
  // Modeless progress text; Cancel stops the search at its next check.
  void ShowProgress(const std::string& text);
  // Before a search: the caption its progress shows under, the list emptied.
  void Begin(const std::string& caption);
  // Modal choice among `lines` (tab-separated date and kind); false when cancelled.
  bool Choose(const std::vector<std::string>& lines, std::vector<int>& chosen);
  // Modal choice with the search's own caption and heading, the proposed line selected.
  bool ChooseFromList(const std::string& caption, const std::string& heading, const std::vector<std::string>& lines,
                      int proposed, std::vector<int>& chosen);
  QListWidget* List() const { return list_; }
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A search left or ended hands the window back under the return search's caption.
  void hideEvent(QHideEvent* event) override;

 private:
  QLabel* label_ret_;
  QLabel* label_prompt_;
  QLabel* multi_select_;
  QListWidget* list_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool choosing_ = false;
  // The caption of a search's progress; a return search's unless one was begun under another.
  QString progress_caption_ = "Return Selection";
  // The size the window is laid out at: its least size.
  QSize design_size_;
  // Fixes the width at the designed width.
  void HoldWidth();
  // Shows the choice modally, the list in the focus so that Enter takes the current line.
  int RunChoice();
  // Runs the window modally; tests replace it to answer it.
 public:
  static std::function<int(ReturnSelectWindow&)>& Runner();
};

// Installs the window into the searches' hooks (start-up calls it once the main window exists).
void InstallReturnSelectWindow(QWidget* parent);
ReturnSelectWindow* ReturnSelectInstance();

}  // namespace hy
