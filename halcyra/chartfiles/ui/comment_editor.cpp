/*
 * Edits one text in a modal dialog and hands it back to the caller only after Save.
 * EditCommentText runs the dialog; Save and Cancel both end in done(), which compares the memo
 * with saved_text_ and asks before edits are dropped. saved_text_ is the baseline they share: the
 * opening text at first, the memo's text once Save has run.
 */
#include "halcyra/chartfiles/ui/comment_editor.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/message_box.h"

namespace hy {

CommentEditor::CommentEditor(const std::string& title, const std::string& text, QWidget* parent)
    : QDialog(parent), saved_text_(text) {
  setObjectName("Comment");
  setWindowTitle("Edit Charts Comments");
  auto* layout = new QVBoxLayout(this);
  lblName_ = new QLabel(QString::fromStdString(title), this);
  lblName_->setObjectName("lblName");
  QFont bold = lblName_->font();
  bold.setBold(true);
  lblName_->setFont(bold);
  Memo_ = new QPlainTextEdit(this);
  Memo_->setObjectName("Memo");
  Memo_->setPlainText(QString::fromStdString(text));
  // The buttons stand centred at a quarter and three quarters of the window's width, whatever its
  // size (PlaceButtons, on every resize).
  button_row_ = new QWidget(this);
  auto* cancel = new QPushButton("&Cancel", button_row_);
  cancel->setObjectName("btnCancel");
  auto* save = new QPushButton("&Save", button_row_);
  save->setObjectName("btnSave");
  cancel_ = cancel;
  save_ = save;
  // The button row has no layout of its own, so the buttons take their size here and the row takes
  // its height from them below.
  for (QPushButton* b : {cancel, save}) b->resize(b->sizeHint());
  button_row_->setFixedHeight(std::max(cancel->height(), save->height()));
  layout->addWidget(lblName_);
  layout->addWidget(Memo_, 1);
  layout->addWidget(button_row_);
  connect(save, &QPushButton::clicked, this, &CommentEditor::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(460, 320);
}

void CommentEditor::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceButtons();
}

void CommentEditor::PlaceButtons() {
  // The row's own layout position is set before the window hears of its new size.
  layout()->activate();
  const int w = width();
  const int row_left = button_row_->geometry().x();
  // In a window 460 wide a button 80 wide starts at 115 - 40 = 75. Positions count from the row,
  // not the window, so with the row at x = 11 it is moved to 64.
  cancel_->move(static_cast<int>(std::lround(w * 0.25 - cancel_->width() * 0.5)) - row_left, 0);
  save_->move(static_cast<int>(std::lround(w * 0.75 - save_->width() * 0.5)) - row_left, 0);
}

std::string CommentEditor::Text() const { return Memo_->toPlainText().toStdString(); }

void CommentEditor::Save() {
  saved_ = true;
  // accept() runs done(), so the baseline must hold the new text first; otherwise Save itself
  // would bring up the question about unsaved changes.
  saved_text_ = Text();
  accept();
}

// Escape and the close box arrive here too, through reject(). Answering Cancel returns before the
// base call, which keeps the window open with its text.
void CommentEditor::done(int result) {
  if (Text() != saved_text_ &&
      ShowMessage("The text has been changed. Are you sure that you wish to exit without saving the changes?",
                  kMbOkCancel | kMbIconExclamation, "Exit Without Saving?") == kIdCancel) {
    return;
  }
  QDialog::done(result);
}

bool EditCommentText(QWidget* parent, const std::string& title, std::string& text) {
  CommentEditor editor(title, text, parent);
  RunAtlasModal(editor);
  if (!editor.Saved()) return false;
  text = editor.Text();
  return true;
}

}  // namespace hy
