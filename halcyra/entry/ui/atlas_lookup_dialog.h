#pragma once
// Halcyra's atlas lookup window: a typed "place, country" with a date and time is looked up in the
// personal atlas and then the atlas; the place, its coordinates and the zone in force at that
// moment are shown and kept in LookedUpPlace. From it the user lists similar names, countries and
// states, the zone changes of the place, the places within a radius, and the personal atlas.
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hy {

class AtlasLookupDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AtlasLookupDialog(QWidget* parent = nullptr);

  // The Lookup button: MainLookup without the standard-table test.
  void btnLookup_Click();
  // Looks up the text of Place; see the source for the order of the sources asked.
  // country_list_shown is also set when the user chose the country or state from a list on the
  // way (Change State...), so that callers take the place's country as well as its coordinates.
  void MainLookup(bool& found, bool& std_table_flag, bool& country_list_shown, bool test_std_table);
  // The countries and states (those holding `place` when filtered); a choice runs MainLookup again.
  void ShowCountryList(const std::string& place, const std::string& country, bool& result, bool filter_by_place);
  // The places of a country or state by mode (0 all, 1 box, 2 pattern, 3 prefix, 4 prefix and the
  // namesakes in every other country); a choice is applied.
  void ShowPlaceList(int mode, const std::string& place, const std::string& country, float radius, double latitude,
                     double longitude, bool& found);
  // The zone changes of LookedUpPlace in the zone-change list.
  void ShowZoneChanges();
  // Writes the result into a window that has the entry fields (ChartDate, ChartTime, Placename,
  // Country, TimezoneEntry, Latitude, Longitude); nothing when no city is shown.
  // Copies the found place into the caller's fields. A place whose zone could not be looked up is
  // refused with a message (false): an empty zone would read as Greenwich time.
  bool CopyAtlasRec(QWidget* target) const;

  // Display text of a zone-change entry: the offset (or "LMT", ...), a blank and the kind's mark.
  static std::string GetZoneStr(float zone_hours, int zone_type);

  // Select hands the place to the caller through this; true hides the window. The default copies
  // into the top-level window whose object name is the caller name.
  static std::function<bool(AtlasLookupDialog&)>& ReturnPlaceToForm();
  void SetCallerName(const std::string& name) { caller_name_ = name; }
  const std::string& CallerName() const { return caller_name_; }

  QLineEdit* PlaceBox() const { return place_; }
  QLineEdit* DateBox() const { return date_; }
  QLineEdit* TimeBox() const { return time_; }
  std::string LabelText(const char* name) const;

 private:
  void OnSimilarNames();
  void OnFindState();
  void OnRadiusSearch();
  void OnPersonalAtlas();
  void OnSelect();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void LeaveDate();
  void LeaveTime();
  void MainLookupSteps(bool& found, bool& std_table_flag, bool& country_list_shown, bool test_std_table);
  // The zone at the dialog's date and time for a place; false (with a beep) when it fails.
  bool ZoneAtDialogMoment(std::int16_t first, std::int16_t second, double longitude, const std::string& fixed_abbrev,
                          float fixed_hours, bool fixed, float& hours, std::string& abbreviation);
  void ApplyAtlasPlace(int index, const std::string& country);
  // A new date or time in the window: the shown place's zone is taken again at that moment, so that
  // Select never hands over the zone of the moment it was first looked up for.
  void RefreshShownZone();
  // The window the place and country lists open over, and the field they open by.
  QWidget* PickerParent();
  QWidget* PickerField() const;

  QLineEdit* place_ = nullptr;
  QLineEdit* date_ = nullptr;
  QLineEdit* time_ = nullptr;
  QLabel* city_ = nullptr;
  QLabel* county_ = nullptr;
  QLabel* state_ = nullptr;
  QLabel* latitude_ = nullptr;
  QLabel* longitude_ = nullptr;
  QLabel* hours_ = nullptr;
  std::string lookup_country_;
  // The typed place the shown result was looked up for.
  std::string results_for_;
  // The place shown, as its zone is looked up: atlas codes and longitude, or a zone kept fixed.
  struct ShownPlace {
    bool valid = false;
    std::int16_t first = 0, second = 0;
    double longitude = 0;
    bool fixed = false;
  } shown_;
  std::string caller_name_;
  std::string error_texts_[5];
  bool state_changed_ = false;
  // Countries or states the user has chosen from a country list; MainLookup compares it before and
  // after, so a choice made anywhere in its course (also through Change State) counts as chosen.
  int country_choices_ = 0;
};

// The program's one lookup window (created on first use, hidden between uses).
AtlasLookupDialog& AtlasLookupWindow();

}  // namespace hy
