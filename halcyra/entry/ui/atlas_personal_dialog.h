#pragma once
// The personal atlas windows: the list of kept places ("Personal Atlas Locations") and the form
// that adds one ("Add Personal Atlas Location"), whose zone follows the nearest atlas place, a
// named atlas place, or a fixed zone.
#include <QDialog>

#include "halcyra/entry/personal_atlas.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace hy {

class PersonalAtlasDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PersonalAtlasDialog(QWidget* parent = nullptr);
  void Reload();
  void AddNew();
  void DeleteHighlighted();
  QListWidget* list() const { return list_; }
  QString Details() const;

 private:
  void OnHighlight(int row);

  QListWidget* list_ = nullptr;
  QLabel* details_ = nullptr;
  QPushButton* delete_ = nullptr;
};

class PersonalPlaceAddDialog : public QDialog {
  Q_OBJECT
 public:
  PersonalPlaceAddDialog(const PlaceRecord& start, QWidget* parent = nullptr);

  // 0 nearest atlas place, 1 a named atlas place, 2 a fixed zone.
  void SetZoneMode(int mode);
  void ApplyZoneMode();
  // Rewrites the zone text as it is left ("lmt" becomes the local mean time of the longitude).
  void LeaveZone();
  void FieldLeft(QWidget* field, QWidget* next);
  bool LeaveCoordinates();
  // The Add button: stores the entry and writes the file.
  void Add();
  const PersonalAtlasEntry& Entry() const { return entry_; }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

  PersonalAtlasEntry entry_;
  int zone_mode_ = 0;
  QLineEdit* place_ = nullptr;
  QLineEdit* country_ = nullptr;
  QLineEdit* latitude_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  QLineEdit* place_tz_ = nullptr;
  QLineEdit* zone_ = nullptr;
  QPushButton* zone_button_ = nullptr;
  QRadioButton* options_[3] = {};
  QString last_latitude_, last_longitude_;
};

}  // namespace hy
