/*
 * Checks three place fields as the focus leaves them: the text is parsed, a good value is written
 * back in its normal form, and a bad one is refused by returning false. A local mean time zone is
 * derived from the longitude, so leaving either field works it out again, and Ready does so once
 * more before the dialog is accepted. Attach must come first, since the other methods use the
 * fields without a null check.
 */
#include "halcyra/entry/ui/place_field_checks.h"

#include <QLineEdit>
#include <QTimer>

#include "halcyra/entry/place_file.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"
#include "platform/ui/entry_keys.h"

namespace hy {

namespace {

std::string Trimmed(const QLineEdit* field) { return TrimBlanks(field->text().toStdString()); }

// Tests only the first three letters: "lmt" and "LMT -9:14" both count, "LM" does not.
bool IsLocalMeanTime(const std::string& zone) { return zone.size() >= 3 && AsciiUpper(zone.substr(0, 3)) == "LMT"; }

// Runs once the current event has been handled, so the focus change under way cannot override it.
// The field is the timer's context, so nothing runs if it is destroyed first.
void FocusLater(QLineEdit* field) {
  QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

}  // namespace

void PlaceFieldChecks::Attach(QLineEdit* latitude, QLineEdit* longitude, QLineEdit* zone) {
  latitude_ = latitude;
  longitude_ = longitude;
  zone_ = zone;
  // The checks capture this object, so it must live as long as the fields can still be left.
  FieldLeave::Check(latitude_, {"Cancel", "Place"}, [this] { return LeaveLatitude(); });
  // The longitude is checked first; the zone is worked out again only from a good longitude and
  // only when it is local mean time.
  FieldLeave::Check(longitude_, {"Cancel", "Place"}, [this] {
    if (!LeaveLongitude()) return false;
    return !IsLocalMeanTime(Trimmed(zone_)) || LeaveZone();
  });
  FieldLeave::Check(zone_, {"Cancel", "Zone", "Place"}, [this] { return LeaveZone(); });
}

bool PlaceFieldChecks::LeaveLatitude() {
  double value = 0;
  bool bad = false;
  ParseLatitude(Trimmed(latitude_), value, bad);
  // The typed text stays untouched, so the user can correct it.
  if (bad) return false;
  latitude_->setText(QString::fromStdString(FormatLatitude(value)));
  return true;
}

bool PlaceFieldChecks::LeaveLongitude() {
  double value = 0;
  bool bad = false;
  ParseLongitude(Trimmed(longitude_), value, bad);
  if (bad) return false;
  longitude_->setText(QString::fromStdString(FormatLongitude(value)));
  return true;
}

// Local mean time is computed from the longitude field; other text is parsed as a zone and
// rewritten from its abbreviation and hours.
bool PlaceFieldChecks::LeaveZone() {
  const std::string text = Trimmed(zone_);
  if (IsLocalMeanTime(text)) {
    double longitude = 0;
    bool bad = false;
    ParseLongitude(Trimmed(longitude_), longitude, bad);
    if (bad) {
      FocusLater(longitude_);
      return true;  // the longitude's own message has been shown; the focus goes there
    }
    zone_->setText(QString::fromStdString(LocalMeanTimeText(longitude)));
    return true;
  }
  float hours = 0;
  std::string abbreviation;
  bool bad = false;
  ParseZone(text, hours, abbreviation, bad, true);
  if (bad) return false;
  zone_->setText(QString::fromStdString(ZoneTextOf(abbreviation, hours)));
  return true;
}

bool PlaceFieldChecks::Ready() {
  if (!IsLocalMeanTime(Trimmed(zone_))) return true;
  double longitude = 0;
  bool bad = false;
  ParseLongitude(Trimmed(longitude_), longitude, bad);
  if (bad) {
    longitude_->setFocus();
    return false;
  }
  // Covers a longitude that was edited after the zone was last worked out, as when OK is reached
  // without leaving the field.
  zone_->setText(QString::fromStdString(LocalMeanTimeText(longitude)));
  return true;
}

}  // namespace hy
