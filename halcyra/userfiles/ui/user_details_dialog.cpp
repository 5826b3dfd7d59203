#include "halcyra/userfiles/ui/user_details_dialog.h"

#include <pwd.h>
#include <unistd.h>

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "halcyra/foundation/message_box.h"
#include "platform/registry.h"

namespace hy {
namespace {

constexpr const char* kDetailsKey = "Software\\Veltrane\\Halcyra User Details";

// The account's full name from the password database (its first comma field), else its login name.
std::string AccountOwnerName() {
  const passwd* entry = ::getpwuid(::getuid());
  if (!entry) return {};
  std::string gecos = entry->pw_gecos ? entry->pw_gecos : "";
  gecos = gecos.substr(0, gecos.find(','));
  const QString full = QString::fromLocal8Bit(gecos.c_str()).trimmed();
  return full.isEmpty() ? std::string(entry->pw_name ? entry->pw_name : "") : full.toStdString();
}

}  // namespace

bool& UserDetailsConfirmed() {
  static bool confirmed = false;
  return confirmed;
}

UserDetails GetUserDetails() {
  const Registry64& r = RegistryReader();
  UserDetails d;
  d.name = r.GetRegVal(kHiveCurrentUser, kDetailsKey, "Name");
  d.email = r.GetRegVal(kHiveCurrentUser, kDetailsKey, "Email");
  d.addr1 = r.GetRegVal(kHiveCurrentUser, kDetailsKey, "Addr1");
  d.addr2 = r.GetRegVal(kHiveCurrentUser, kDetailsKey, "Addr2");
  d.state = r.GetRegVal(kHiveCurrentUser, kDetailsKey, "State");
  d.pcode = r.GetRegVal(kHiveCurrentUser, kDetailsKey, "PCode");
  d.country = r.GetRegVal(kHiveCurrentUser, kDetailsKey, "Country");
  if (d.name.empty()) d.name = AccountOwnerName();
  return d;
}

void SaveUserDetails(const UserDetails& d) {
  const Registry64& r = RegistryReader();
  r.SetRegVal(kHiveCurrentUser, kDetailsKey, "Name", d.name);
  r.SetRegVal(kHiveCurrentUser, kDetailsKey, "Email", d.email);
  r.SetRegVal(kHiveCurrentUser, kDetailsKey, "Addr1", d.addr1);
  r.SetRegVal(kHiveCurrentUser, kDetailsKey, "Addr2", d.addr2);
  r.SetRegVal(kHiveCurrentUser, kDetailsKey, "State", d.state);
  r.SetRegVal(kHiveCurrentUser, kDetailsKey, "PCode", d.pcode);
  r.SetRegVal(kHiveCurrentUser, kDetailsKey, "Country", d.country);
}

UserDetailsDialog::UserDetailsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("WebReg");
  setWindowTitle("Confirm Current Details");
  UserDetailsConfirmed() = false;
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel("Please complete or verify these details to ensure that we can continue to provide you "
                           "with the full support benefits that we offer.",
                           this);
  intro->setWordWrap(true);
  intro->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(intro);
  auto* form = new QFormLayout;
  auto field = [this](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    return edit;
  };
  txtFullName = field("txtFullName");
  txtEmail = field("txtEmail");
  txtAddr1 = field("txtAddr1");
  txtAddr2 = field("txtAddr2");
  txtState = field("txtState");
  txtPCode = field("txtPCode");
  cmbCountry = new QComboBox(this);
  cmbCountry->setObjectName("cmbCountry");
  cmbCountry->setEditable(true);
  cmbCountry->addItems({"Australia", "Canada", "New Zealand", "USA"});
  form->addRow("Full Name", txtFullName);
  form->addRow("Email address", txtEmail);
  form->addRow("Postal Address", txtAddr1);
  form->addRow("", txtAddr2);
  form->addRow("State", txtState);
  form->addRow("Zip/Postcode", txtPCode);
  form->addRow("Country", cmbCountry);
  layout->addLayout(form);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnProceed = new QPushButton("&Proceed", this);
  btnProceed->setObjectName("btnProceed");
  btnProceed->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  buttons->addWidget(btnProceed);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnProceed, &QPushButton::clicked, this, [this] {
    if (Proceed()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  const UserDetails d = GetUserDetails();
  txtFullName->setText(QString::fromStdString(d.name));
  txtEmail->setText(QString::fromStdString(d.email));
  txtAddr1->setText(QString::fromStdString(d.addr1));
  txtAddr2->setText(QString::fromStdString(d.addr2));
  txtState->setText(QString::fromStdString(d.state));
  txtPCode->setText(QString::fromStdString(d.pcode));
  cmbCountry->setCurrentText(QString::fromStdString(d.country));
  setMinimumWidth(440);
  for (QWidget* box : std::initializer_list<QWidget*>{txtFullName, txtEmail, txtAddr1, txtAddr2, txtState, txtPCode,
                                                      cmbCountry})
    box->installEventFilter(this);
}

bool UserDetailsDialog::eventFilter(QObject* watched, QEvent* event) {
  // A box that gets the focus has its whole text selected, blanks included, so that typing replaces
  // a proposed or refused value: these details are kept as typed, not padded to a width, and a box
  // of blanks refused by Proceed must not keep them behind what is typed. After the event loop
  // turns too: a click's own press would place the cursor over the selection.
  if (event->type() == QEvent::FocusIn) {
    QLineEdit* edit = watched == cmbCountry ? cmbCountry->lineEdit() : qobject_cast<QLineEdit*>(watched);
    if (edit) {
      edit->selectAll();
      const QString text = edit->text();
      QTimer::singleShot(0, edit, [edit, text] {
        if (edit->hasFocus() && !edit->hasSelectedText() && edit->text() == text) edit->selectAll();
      });
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool UserDetailsDialog::Proceed() {
  const std::pair<QWidget*, QString> fields[] = {{txtFullName, txtFullName->text()},
                                                 {txtEmail, txtEmail->text()},
                                                 {txtAddr1, txtAddr1->text()},
                                                 {txtAddr2, txtAddr2->text()},
                                                 {cmbCountry, cmbCountry->currentText()}};
  const int minimum[] = {6, 5, 1, 1, 2};
  for (int i = 0; i < 5; ++i) {
    if (fields[i].second.trimmed().size() < minimum[i]) {
      ShowMessage("You must complete these details before you can proceed.", kMbIconExclamation, "Halcyra");
      fields[i].first->setFocus();
      return false;
    }
  }
  UserDetailsConfirmed() = true;
  SaveUserDetails({txtFullName->text().toStdString(), txtEmail->text().toStdString(), txtAddr1->text().toStdString(),
                   txtAddr2->text().toStdString(), txtState->text().toStdString(), txtPCode->text().toStdString(),
                   cmbCountry->currentText().toStdString()});
  return true;
}

bool ConfirmUserDetails(QWidget* parent) {
  UserDetailsDialog dialog(parent);
  dialog.exec();
  return UserDetailsConfirmed();
}

}  // namespace hy
