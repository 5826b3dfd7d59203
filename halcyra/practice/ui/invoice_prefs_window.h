#pragma once
// "Receipt Settings": the texts, rates and currency that receipts are written with.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hy {

class InvoicePrefsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit InvoicePrefsWindow(QWidget* parent = nullptr);

  // Fills the boxes from the program-wide settings.
  void LoadSettings();
  // Save: the boxes into the settings and the settings file; the window stays open.
  void StoreSettings();
  bool SettingsChanged() const { return settings_changed_; }
  QLineEdit* Box(const char* name) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Changed();
  // Says that the rate box `name` (captioned `caption`) holds no number and gives it the focus.
  void RateRefused(const char* name, const char* caption);
  QRadioButton* optName_[3] = {};
  QPushButton* btnSave_ = nullptr;
  bool settings_changed_ = false;
  bool loading_ = false;
  bool placed_ = false;
};

}  // namespace hy
