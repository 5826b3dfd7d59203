#pragma once
// "Edit Charts Comments": the small modal window in which the comment text of one chart is edited.
#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace hy {

class CommentEditor : public QDialog {
  Q_OBJECT
 public:
  CommentEditor(const std::string& title, const std::string& text, QWidget* parent = nullptr);
  std::string Text() const;
  bool Saved() const { return saved_; }
  void Save();

 protected:
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* lblName_ = nullptr;
  QPlainTextEdit* Memo_ = nullptr;
  QWidget* button_row_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* save_ = nullptr;
  void PlaceButtons();
  std::string saved_text_;
  bool saved_ = false;
};

// Shows the editor modally on `text` under the chart's title; true (and the edited text) on Save.
bool EditCommentText(QWidget* parent, const std::string& title, std::string& text);

}  // namespace hy
