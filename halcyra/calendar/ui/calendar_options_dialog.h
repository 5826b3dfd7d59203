#pragma once
// "Calendar Preferences": which dynamic events the calendar collects, exact times, gardening
// advice, the place and zone it works in, the point and aspect files, the text size of the day
// boxes, precession correction and what is written with exported events. Works on a copy of the
// calendar settings; OK checks the location fields, stores the copy and clears the held period.
#include <QDialog>

#include <array>

#include "halcyra/calendar/calendar_settings.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hy {

class CalendarOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CalendarOptionsDialog(QWidget* parent = nullptr);
  const CalendarSettings& WorkSettings() const { return work_; }
  QCheckBox* EventBox(int i) const { return events_[static_cast<std::size_t>(i)]; }
  QCheckBox* GardeningBox() const { return gardening_; }
  QRadioButton* LocationOption(int i) const { return location_[static_cast<std::size_t>(i)]; }
  QLineEdit* LatitudeField() const { return latitude_; }
  QLineEdit* ZoneField() const { return zone_; }
  QLineEdit* PlaceField() const { return place_; }
  // "&OK": false (the dialog stays open) when a location field is bad.
  bool Accept();

 private:
  void UpdateHouseIngresses();
  // "Find Place...": the atlas (or the place files) look the place up into the location fields.
  void OpenPlaceLookUp();
  void ShowBaseLocation();
  void Bold(QAbstractButton* button);
  CalendarSettings work_;
  std::array<QCheckBox*, 10> events_{};
  QCheckBox *times_ = nullptr, *gardening_ = nullptr, *auto_dst_ = nullptr, *interps_ = nullptr,
            *prec_ = nullptr, *voc_ = nullptr, *ingress_ = nullptr;
  std::array<QRadioButton*, 3> location_{};
  std::array<QRadioButton*, 3> size_{};
  QLineEdit *place_ = nullptr, *country_ = nullptr, *latitude_ = nullptr, *longitude_ = nullptr, *zone_ = nullptr;
  std::array<QLineEdit*, 5> files_{};
  QPushButton *place_button_ = nullptr, *zone_button_ = nullptr;
};

}  // namespace hy
