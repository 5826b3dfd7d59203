#pragma once
// The checks of typed latitude, longitude and zone fields as the user leaves them, for the dialogs
// that take a place without the chart entry window: a bad text is reported once, by its parser,
// and the focus goes back to it; a good one is written in its normal form. A zone beginning with
// "LMT" (any case) becomes the local mean time of the longitude and follows it when it changes.
#include <string>

class QLineEdit;

namespace hy {

class PlaceFieldChecks {
 public:
  PlaceFieldChecks() = default;
  // Connects the fields' leaving; the fields outlive this object's use.
  void Attach(QLineEdit* latitude, QLineEdit* longitude, QLineEdit* zone);

  bool LeaveLatitude();
  bool LeaveLongitude();
  bool LeaveZone();
  // Before the dialog's OK: false, with the focus on the field, when a field still holds a text
  // that was reported as it was left (so the message is not shown twice), or when a local mean
  // time zone cannot follow the longitude. Every other check is left to the caller.
  bool Ready();

 private:
  QLineEdit* latitude_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  QLineEdit* zone_ = nullptr;
  std::string reported_latitude_, reported_longitude_, reported_zone_;
};

}  // namespace hy
