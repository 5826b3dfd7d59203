#pragma once
// "Search Location and Settings": the place, zone and chart options of the searches, either the
// program's defaults or the user's own. Modal; OK replaces the settings as a whole, Cancel keeps
// them. Place... and Zone... look places and zones up as the chart entry does.
#include <QDialog>

#include "halcyra/search/electional_search.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hy {

struct EntryPlaceFields;

class SearchSettingsDialog : public QDialog {
 public:
  SearchSettingsDialog(SearchSettings& settings, QWidget* parent = nullptr);

  // OK's checks and the copy into the settings; false (focus on the failing box) when a zone,
  // latitude or longitude does not parse.
  bool Accept();
  // The option buttons: 0 the program defaults, 1 the user's own.
  void ChooseOption(int option);
  // Leaving the zone box: "LMT" takes the longitude's local mean time, other texts are parsed;
  // false when the zone typed cannot be read (the parser has said so).
  bool ZoneLeft();

  QLineEdit* ZoneBox() const { return TimezoneEntry_; }
  QLineEdit* LongitudeBox() const { return Longitude_; }

 private:
  void ShowWorking();
  void OpenPlaceDialog();
  void LookUpPlace();
  // Applies remembered place n (from 1, favourites first) with its zone of today.
  void PickRememberedPlace(int n);
  void ShowPlaceFields(const EntryPlaceFields& fields);

  SearchSettings& target_;
  SearchSettings working_;
  bool place_changed_ = false;
  QRadioButton* opt_[2] = {nullptr, nullptr};
  QComboBox* Placename_ = nullptr;
  QLineEdit* Country_ = nullptr;
  QLineEdit* Latitude_ = nullptr;
  QLineEdit* Longitude_ = nullptr;
  QLineEdit* TimezoneEntry_ = nullptr;
  QLineEdit* ChartDate_ = nullptr;
  QCheckBox* chkAutoDST_ = nullptr;
  QPushButton* PlaceButton_ = nullptr;
  QPushButton* ZoneButton_ = nullptr;
  QComboBox* cmbCoords_ = nullptr;
  QComboBox* ZodiacList_ = nullptr;
  QComboBox* House_ = nullptr;
};

// Shows the dialog modally over `parent`; true when the settings were replaced.
bool EditSearchSettings(QWidget* parent, SearchSettings& settings);

}  // namespace hy
