#pragma once
// The checks of typed latitude, longitude and zone fields as the user leaves them, for the dialogs
// that take a place without the chart entry window: a bad text is reported by its parser at each
// leave (none towards the controls tagged "Cancel" and "Place", nor "Zone" from the zone), and the
// focus goes back to it; a good one is written in its normal form. A zone beginning with
// "LMT" (any case) becomes the local mean time of the longitude and follows it when it changes.
class QLineEdit;

namespace hy {

class PlaceFieldChecks {
 public:
  PlaceFieldChecks() = default;
  // Watches the fields' leaving; the fields outlive this object's use.
  void Attach(QLineEdit* latitude, QLineEdit* longitude, QLineEdit* zone);

  bool LeaveLatitude();
  bool LeaveLongitude();
  bool LeaveZone();
  // Before the dialog's OK: false when a local mean time zone cannot follow the longitude. Every
  // other check is left to the caller.
  bool Ready();

 private:
  QLineEdit* latitude_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  QLineEdit* zone_ = nullptr;
};

}  // namespace hy
