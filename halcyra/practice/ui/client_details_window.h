#pragma once
// "Client Details": one client of the practice, edited, entered new, undone, cast as a natal chart,
// with the client's appointment history and a new appointment for the client.
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace hy {

class ClientRecordClass;

class ClientDetailsWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kBoxes = 22;

  explicit ClientDetailsWindow(QWidget* parent = nullptr);

  // The client shown; 0 while a new client is entered.
  std::int32_t ClientID() const { return client_id_; }
  bool DataChanged() const { return data_changed_; }
  // Empties the form for a new client (the history stays until another client is loaded).
  void Clear();
  // Stores the form; false (after a message) when nothing was stored.
  bool SaveClientDetails();
  // Shows client `id`; without `force` the client already shown is left as it is.
  void LoadClientData(std::int32_t id, bool force);
  void RefreshButtons();
  void CopyFormInfoTo(ClientRecordClass& client, bool is_new);
  void RefreshAppointmentList();

  // Buttons.
  void NewClientButton();
  void UndoChanges();
  void SaveButton();
  void CreateNatalChart();
  void CreateAppointment();

  // Text box n of the form (0..21, in the record's order of the original form).
  QLineEdit* Box(int n) const { return boxes_[static_cast<std::size_t>(n)]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  std::string BoxText(int n) const;
  std::string Notes() const;
  std::string ClientDisplayName() const;
  bool ConfirmSavedChanges();
  // True when there are no unsaved edits or the user agrees to lose them.
  bool MayLoseChanges();
  void Edited();
  void BoxLeft(int n);
  void HistoryHeaderClicked(int column);
  void HistoryDoubleClicked();

  std::array<QLineEdit*, kBoxes> boxes_{};  // box 21 (Notes) is the notes editor instead
  QPlainTextEdit* notes_ = nullptr;
  QComboBox* cmbTitle_ = nullptr;
  QTreeWidget* lvAppHistory_ = nullptr;
  QPushButton* btnClientSave_ = nullptr;
  QPushButton* btnClientCancel_ = nullptr;
  std::int32_t client_id_ = 0;
  bool data_changed_ = false;
  bool loading_ = false;
  bool placed_ = false;
  bool closing_ = false;  // a close is running (its question asked)
  bool framed_before_ = false;  // shown before in this run: placed by its frame
  int history_key_ = 3;
  Qt::SortOrder history_order_ = Qt::AscendingOrder;
};

}  // namespace hy
