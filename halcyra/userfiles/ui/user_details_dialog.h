#pragma once
// "Confirm Current Details" (`WebReg`): the user's name, e-mail and postal address, confirmed before
// a support or suggestion e-mail is written. Kept as per-user values of the registry stand-in; with
// nothing kept yet, the account's owner name is proposed.
#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace hy {

struct UserDetails {
  std::string name, email, addr1, addr2, state, pcode, country;
};
// The kept details; an empty name is completed from the account's full name (or login name).
UserDetails GetUserDetails();
// Keeps the seven values (Name, Email, Addr1, Addr2, State, PCode, Country).
void SaveUserDetails(const UserDetails& details);
// True once the dialog was closed with Proceed (false when it opens).
bool& UserDetailsConfirmed();

class UserDetailsDialog : public QDialog {
 public:
  explicit UserDetailsDialog(QWidget* parent = nullptr);
  // Checks the fields (stopping at the first too short) and keeps them; false leaves it open.
  bool Proceed();

  QLineEdit* txtFullName = nullptr;
  QLineEdit* txtEmail = nullptr;
  QLineEdit* txtAddr1 = nullptr;
  QLineEdit* txtAddr2 = nullptr;
  QLineEdit* txtState = nullptr;
  QLineEdit* txtPCode = nullptr;
  QComboBox* cmbCountry = nullptr;
  QPushButton* btnProceed = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the dialog modally; true when the user proceeded.
bool ConfirmUserDetails(QWidget* parent);

}  // namespace hy
