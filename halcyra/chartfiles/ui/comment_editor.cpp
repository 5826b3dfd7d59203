#include "halcyra/chartfiles/ui/comment_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
  auto* buttons = new QHBoxLayout;
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  auto* save = new QPushButton("&Save", this);
  save->setObjectName("btnSave");
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addStretch();
  layout->addWidget(lblName_);
  layout->addWidget(Memo_, 1);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, &CommentEditor::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(460, 320);
}

std::string CommentEditor::Text() const { return Memo_->toPlainText().toStdString(); }

void CommentEditor::Save() {
  saved_ = true;
  saved_text_ = Text();
  accept();
}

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
