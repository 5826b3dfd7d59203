#pragma once
// "Calendar Preferences": which dynamic events the calendar collects, exact times, gardening
// advice, the place and zone it works in, the point and aspect files, the text size of the day
// boxes, precession correction and what is written with exported events. Works on a copy of the
// calendar settings; OK checks the location fields, stores the copy and clears the held period.
#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "halcyra/calendar/calendar_settings.h"
#include "halcyra/entry/ui/place_field_checks.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hy {

struct EntryPlaceFields;

// The rows of a box of file choices ("Transits:" and the file's name beside it). A click on a row,
// or Enter on the row the keyboard is on, asks for another file; the row under the pointer is
// drawn on the window's background, the others on the button face.
class SelectionFileBox : public QWidget {
  Q_OBJECT

 public:
  explicit SelectionFileBox(const std::vector<std::string>& captions, QWidget* parent = nullptr);
  void SetFileName(int row, const std::string& name);  // rows count from 0
  std::string FileName(int row) const;
  int RowCount() const { return static_cast<int>(captions_.size()); }
  // The row (from 0) whose band holds `y`, or -1 when the point lies below the last row.
  int RowAt(int y) const;
  QRect RowRect(int row) const;
  std::function<void(int row)> OnChoose;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int RowHeight() const;
  std::vector<std::string> captions_, names_;
  int hovered_ = -1;
  int current_ = 0;
};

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
  QComboBox* PlaceField() const { return place_; }
  SelectionFileBox* PointFiles() const { return point_files_; }
  SelectionFileBox* AspectFiles() const { return aspect_files_; }
  // Item 1 transiting, 2 progressing, 3 radix points, 4 the transits' aspect set, 5 the
  // progressions': the file-management window chooses the file of the working copy.
  void ChooseFile(int item);
  // "&OK": false (the dialog stays open) when a location field is bad.
  bool Accept();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  PlaceFieldChecks place_checks_;
  // The typed place looked up into the location fields; false when it was not found (the place
  // services said so) or no name is typed.
  bool LookUpPlace();
  // Remembered place n (from 1) into the location fields, with its zone of today.
  bool PickRememberedPlace(int n);
  void ShowPlaceFields(const EntryPlaceFields& fields);
  void UpdateHouseIngresses();
  // "Find Place...": the atlas (or the place files) look the place up into the location fields.
  void OpenPlaceLookUp();
  void ShowBaseLocation();
  void ShowFileNames();
  std::string* FileField(int item);
  CalendarSettings work_;
  std::array<QCheckBox*, 10> events_{};
  QCheckBox *times_ = nullptr, *gardening_ = nullptr, *auto_dst_ = nullptr, *interps_ = nullptr,
            *prec_ = nullptr, *voc_ = nullptr, *ingress_ = nullptr;
  std::array<QRadioButton*, 3> location_{};
  std::array<QRadioButton*, 3> size_{};
  QComboBox* place_ = nullptr;
  bool place_changed_ = false;  // the place name or country typed since the last look-up
  QLineEdit *country_ = nullptr, *latitude_ = nullptr, *longitude_ = nullptr, *zone_ = nullptr;
  SelectionFileBox* point_files_ = nullptr;
  SelectionFileBox* aspect_files_ = nullptr;
  QPushButton *place_button_ = nullptr, *zone_button_ = nullptr;
};

}  // namespace hy
