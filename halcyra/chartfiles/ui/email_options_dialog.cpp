/*
 * Lets the user choose how charts are sent by email, working on a copy of the caller's options. A
 * click on an option writes its field of options_ and then calls ShowEmailOptions, which redraws
 * the controls from that record, so the record and not the widgets is the state.
 * ShowEmailOptionsDialog copies the record back after OK; any other way out leaves the caller's
 * options as they were.
 */
#include "halcyra/chartfiles/ui/email_options_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "halcyra/entry/ui/atlas_modal.h"
#include "halcyra/foundation/ui/window_services.h"

namespace hy {
namespace {
// Indexed like the three format buttons, so the order here must match captions and the FileVer
// choice in the constructor's click handler.
const char* const kFormatInfo[] = {
    "Halcyra v6 or higher chart files can only be read by others who already own those versions of Halcyra.",
    "Halcyra v4/v5 chart files can be read by others who own Halcyra v5 or higher. However, they cannot include any "
    "life events.",
    "Text files can be read by anyone, including those who do not have Halcyra, but cannot be used to open charts "
    "automatically within Halcyra."};
}  // namespace

EmailOptionsDialog::EmailOptionsDialog(const EmailOptionsRecord& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setObjectName("frmEmail");
  setWindowTitle("Email Charts");
  auto* main = new QVBoxLayout(this);
  chkPrompt_ = new QCheckBox("Show me this dialog each time I send charts by email", this);
  chkPrompt_->setObjectName("chkPrompt");
  lblInfo_ = new QLabel(this);
  lblInfo_->setObjectName("lblInfo");
  lblInfo_->setWordWrap(true);
  lblInfo_->setMinimumHeight(48);
  auto* frame = new QGroupBox("Chart Email Options", this);
  frame->setObjectName("Frame30");
  auto* f = new QVBoxLayout(frame);
  chkAttach_ = new QCheckBox("Attach chart file to email", frame);
  chkAttach_->setObjectName("chkAttach");
  frameFormat_ = new QGroupBox("Chart File Format", frame);
  frameFormat_->setObjectName("frameFormat");
  auto* formats = new QVBoxLayout(frameFormat_);
  const char* const captions[] = {"Halcyra v6 or higher", "Halcyra v5", "Text File"};
  for (int i = 0; i < 3; ++i) {
    chkFormat_[i] = new QRadioButton(captions[i], frameFormat_);
    chkFormat_[i]->setObjectName(QString("chkFormat%1").arg(i));
    formats->addWidget(chkFormat_[i]);
    connect(chkFormat_[i], &QRadioButton::clicked, this, [this, i] {
      // Button 0 stands for FileVer 3, button 1 for 2 and button 2 for -1. ShowEmailOptions maps
      // the values back to buttons, so the two mappings have to change together.
      options_.FileVer = i == 0 ? 3 : (i == 1 ? 2 : -1);
      lblInfo_->setText(kFormatInfo[i]);
      ShowEmailOptions();
    });
  }
  chkEmailText_ = new QCheckBox("Write chart details as text in body of email", frame);
  chkEmailText_->setObjectName("chkEmailText");
  // Index 0 belongs to the attached file and index 1 to the text in the message body;
  // options_.Comments and options_.Events use the same index.
  for (int i = 0; i < 2; ++i) {
    chkEmailComments_[i] = new QCheckBox("Include chart comments", frame);
    chkEmailComments_[i]->setObjectName(QString("chkEmailComments%1").arg(i));
    chkEmailEvents_[i] = new QCheckBox("Include life events", frame);
    chkEmailEvents_[i]->setObjectName(QString("chkEmailEvents%1").arg(i));
  }
  // The choices of the attachment and of the message text sit under their own box.
  auto indented = [](std::initializer_list<QWidget*> widgets) {
    auto* l = new QVBoxLayout;
    l->setContentsMargins(20, 0, 0, 0);
    for (QWidget* w : widgets) l->addWidget(w);
    return l;
  };
  f->addWidget(chkAttach_);
  f->addLayout(indented({frameFormat_, chkEmailComments_[0], chkEmailEvents_[0]}));
  f->addWidget(chkEmailText_);
  f->addLayout(indented({chkEmailComments_[1], chkEmailEvents_[1]}));
  main->addWidget(chkPrompt_);
  main->addWidget(lblInfo_);
  main->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("btnOK");
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("btnCancel");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  main->addLayout(buttons);
  // The clicked signal comes from the user and not from setChecked, so the redraw in
  // ShowEmailOptions does not run these handlers again. The field is a member of options_, which
  // lives as long as the dialog, so the captured reference stays valid after bind returns.
  auto bind = [this](QCheckBox* box, bool& field) {
    connect(box, &QCheckBox::clicked, this, [this, box, &field] {
      field = box->isChecked();
      ShowEmailOptions();
    });
  };
  bind(chkPrompt_, options_.Prompt);
  bind(chkAttach_, options_.Attach);
  bind(chkEmailText_, options_.Text);
  for (int i = 0; i < 2; ++i) {
    bind(chkEmailComments_[i], options_.Comments[i]);
    bind(chkEmailEvents_[i], options_.Events[i]);
  }
  // This is a second handler on the same box and runs after the bound one. Turning the box off
  // leaves the last information text standing.
  connect(chkEmailText_, &QCheckBox::clicked, this, [this](bool on) {
    if (on) {
      lblInfo_->setText("There is a limit to how many charts can be included in the body of the email. If this fails "
                        "to include all the charts, then you can send it as an attached text file instead.");
    }
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ShowEmailOptions();
}

void EmailOptionsDialog::ShowEmailOptions() {
  SetCheckBold(chkAttach_, options_.Attach);
  SetCheckBold(chkEmailText_, options_.Text);
  SetCheckBold(chkPrompt_, options_.Prompt);
  for (int i = 0; i < 2; ++i) {
    SetCheckBold(chkEmailComments_[i], options_.Comments[i]);
    SetCheckBold(chkEmailEvents_[i], options_.Events[i]);
  }
  // Any FileVer other than 3 or 2 is shown as the text file, so -1 gives button 2.
  const int selected = options_.FileVer == 3 ? 0 : (options_.FileVer == 2 ? 1 : 2);
  for (int i = 0; i < 3; ++i) {
    // The buttons share one parent and are therefore exclusive, and Qt ignores unchecking the
    // checked one. Going from button 0 to button 2, the first call changes nothing; button 0 goes
    // off when button 2 is checked.
    chkFormat_[i]->setChecked(i == selected);
    SetFontBold(chkFormat_[i], i == selected);
    chkFormat_[i]->setEnabled(options_.Attach);
  }
  frameFormat_->setEnabled(options_.Attach);
  chkEmailComments_[0]->setEnabled(options_.Attach);
  // A v4/v5 file cannot hold life events, so this box is disabled for it even with the attachment
  // on. Only the widget is disabled: Events[0] keeps its value and shows again when another format
  // is chosen.
  chkEmailEvents_[0]->setEnabled(options_.Attach && options_.FileVer != 2);
  chkEmailComments_[1]->setEnabled(options_.Text);
  chkEmailEvents_[1]->setEnabled(options_.Text);
}

bool ShowEmailOptionsDialog(QWidget* parent, EmailOptionsRecord& options) {
  EmailOptionsDialog dialog(options, parent);
  RunAtlasModal(dialog);
  if (dialog.result() != QDialog::Accepted) return false;
  options = dialog.Options();
  return true;
}

}  // namespace hy
