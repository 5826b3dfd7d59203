#pragma once
// "Radius Search": the atlas places of the looked-up place's country within a distance (minutes
// of arc, in latitude and in longitude) of a point.
#include <QDialog>

class QLineEdit;

namespace hy {

class AtlasLookupDialog;

class AtlasRadiusSearch : public QDialog {
  Q_OBJECT
 public:
  AtlasRadiusSearch(AtlasLookupDialog* lookup, const QString& latitude, const QString& longitude);

  // Runs the search (the Start Search button); false when a coordinate cannot be read.
  bool StartSearch();
  void LeaveDistance();
  bool LeaveLatitude();
  bool LeaveLongitude();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

  AtlasLookupDialog* lookup_ = nullptr;
  QLineEdit* latitude_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  QLineEdit* distance_ = nullptr;
};

}  // namespace hy
