#pragma once
// "Time Zone Selection": picks a named zone and writes "MNEMO zone-time" into the calling window's
// control named TimezoneEntry (or, for the main window, sets the default place's zone).
#include <QDialog>
#include <QPointer>

#include <string>

class QTreeWidget;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QGroupBox;

namespace hy {

// The hand-over values of the zone dialogs.
QPointer<QWidget>& ZoneDialogCaller();
std::string& ZoneSearchText();

class TimeZoneDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TimeZoneDialog(QWidget* parent = nullptr);

  // Fills the list in one of the three orders (0 full name, 1 zone time, 2 mnemonic): the columns
  // come in that order and the rows are sorted by their text, first column first.
  void FillList(int order);
  // Preselects the zone of ZoneSearchText (the last zone with that mnemonic), keeping the zone
  // matched at an earlier showing when nothing matches.
  void SelectListedZone();
  // What Select would hand over for the selected line; empty when none.
  std::string ResultText() const;
  // Select: writes the result and hides the window.
  void Select();
  int order() const { return order_; }
  int matched_zone() const { return matched_zone_; }

  QTreeWidget* TimeZoneList = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QGroupBox* Frame3D1 = nullptr;
  QRadioButton* OptionFull[3] = {nullptr, nullptr, nullptr};
  QCheckBox* chkTZLookup = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int order_ = 0;
  int matched_zone_ = 0;
};

// The one program-wide window (created on first use) and its reset for tests.
TimeZoneDialog& TimeZonesWindow();
void ResetTimeZonesWindow();

// Opens the dialog for a caller as every Zone button does: ZoneDialogCaller = caller,
// ZoneSearchText = first 4 characters of the trimmed zone text; shown modally (tests may pass
// show_modal = false and drive the window themselves).
void OpenTimeZoneDialog(QWidget* caller, const std::string& zone_text, bool show_modal = true);

// The setting AutoTimezone (section "Halcyra" of the main settings).
bool ReadAutoTimezone();

}  // namespace hy
