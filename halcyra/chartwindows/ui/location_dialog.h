#pragma once
// "Change Location": the place and zone of one wheel of the animation window. The dialog is kept
// (hidden, never destroyed), so its fields hold what was last shown or typed.
#include <QDialog>

#include <array>
#include <string>

#include "halcyra/entry/place_fields.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace hy {

class LocationDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LocationDialog(QWidget* parent = nullptr);

  // Apply (true: the opener shows the dialog again) or OK (false): the fields into the chosen
  // wheel. A field that does not parse leaves that part of the wheel as it was.
  void ApplyLocation(bool reopen);
  // Place...: the atlas when it is in use (at the chosen wheel's moment), else the place files.
  void OpenPlaceDialog();
  int SelectedWheel() const;
  void SelectWheel(int wheel);
  // "Natal" (the default place) or "Relocated" (wheel 1).
  void FillFromNatal();
  void FillFromWheel1();
  // The zone box rewritten: a zone parsed, or local mean time worked out from the longitude.
  void ZoneStep();
  // The typed place and country looked up (only when typed since the last look-up); a place not
  // found leaves the coordinates and zone as they were.
  bool LookupTypedPlace();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void ShowWheelDateTime(int wheel);
  ZoneRecord NatalZone() const;
  bool ShowsDefaultPlace() const;
  void BoldOption(bool natal);
  EntryPlaceFields Fields() const;
  void SetFields(const EntryPlaceFields& fields);

  bool place_text_changed_ = false;
  bool place_found_ = false;

  std::array<QRadioButton*, 6> rb_wheel_{};
  QRadioButton* option_natal_ = nullptr;
  QRadioButton* option_reloc_ = nullptr;
  QComboBox* placename_ = nullptr;
  QLineEdit* country_ = nullptr;
  QLineEdit* latitude_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  QLineEdit* zone_ = nullptr;
  QLineEdit* chart_date_ = nullptr;
  QLineEdit* chart_time_ = nullptr;
};

// True after Apply, false after OK, Cancel, Escape and the close box.
bool& LocationReopen();
LocationDialog& LocationDialogInstance(QWidget* parent);
void DestroyLocationDialog();

}  // namespace hy
