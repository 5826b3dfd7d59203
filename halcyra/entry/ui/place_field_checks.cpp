#include "halcyra/entry/ui/place_field_checks.h"

#include <QLineEdit>
#include <QTimer>

#include "halcyra/entry/place_file.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

namespace {

std::string Trimmed(const QLineEdit* field) { return TrimBlanks(field->text().toStdString()); }

bool IsLocalMeanTime(const std::string& zone) { return zone.size() >= 3 && AsciiUpper(zone.substr(0, 3)) == "LMT"; }

void FocusLater(QLineEdit* field) {
  QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

}  // namespace

void PlaceFieldChecks::Attach(QLineEdit* latitude, QLineEdit* longitude, QLineEdit* zone) {
  latitude_ = latitude;
  longitude_ = longitude;
  zone_ = zone;
  QObject::connect(latitude_, &QLineEdit::editingFinished, latitude_, [this] { LeaveLatitude(); });
  QObject::connect(longitude_, &QLineEdit::editingFinished, longitude_, [this] {
    if (LeaveLongitude() && IsLocalMeanTime(Trimmed(zone_))) LeaveZone();
  });
  QObject::connect(zone_, &QLineEdit::editingFinished, zone_, [this] { LeaveZone(); });
}

bool PlaceFieldChecks::LeaveLatitude() {
  const std::string text = Trimmed(latitude_);
  if (text == reported_latitude_) return false;
  double value = 0;
  bool bad = false;
  ParseLatitude(text, value, bad);
  if (bad) {
    reported_latitude_ = text;
    FocusLater(latitude_);
    return false;
  }
  reported_latitude_.clear();
  latitude_->setText(QString::fromStdString(FormatLatitude(value)));
  return true;
}

bool PlaceFieldChecks::LeaveLongitude() {
  const std::string text = Trimmed(longitude_);
  if (text == reported_longitude_) return false;
  double value = 0;
  bool bad = false;
  ParseLongitude(text, value, bad);
  if (bad) {
    reported_longitude_ = text;
    FocusLater(longitude_);
    return false;
  }
  reported_longitude_.clear();
  longitude_->setText(QString::fromStdString(FormatLongitude(value)));
  return true;
}

bool PlaceFieldChecks::LeaveZone() {
  const std::string text = Trimmed(zone_);
  if (IsLocalMeanTime(text)) {
    const std::string typed = Trimmed(longitude_);
    if (typed == reported_longitude_) return false;
    double longitude = 0;
    bool bad = false;
    ParseLongitude(typed, longitude, bad);
    if (bad) {
      reported_longitude_ = typed;
      FocusLater(longitude_);
      return false;
    }
    reported_zone_.clear();
    zone_->setText(QString::fromStdString(LocalMeanTimeText(longitude)));
    return true;
  }
  if (text == reported_zone_) return false;
  float hours = 0;
  std::string abbreviation;
  bool bad = false;
  ParseZone(text, hours, abbreviation, bad, true);
  if (bad) {
    reported_zone_ = text;
    FocusLater(zone_);
    return false;
  }
  reported_zone_.clear();
  zone_->setText(QString::fromStdString(ZoneTextOf(abbreviation, hours)));
  return true;
}

bool PlaceFieldChecks::Ready() {
  const std::pair<QLineEdit*, const std::string*> fields[] = {
      {latitude_, &reported_latitude_}, {longitude_, &reported_longitude_}, {zone_, &reported_zone_}};
  for (const auto& [field, reported] : fields) {
    if (!reported->empty() && Trimmed(field) == *reported) {
      field->setFocus();
      return false;
    }
  }
  if (IsLocalMeanTime(Trimmed(zone_)) && !LeaveZone()) return false;
  return true;
}

}  // namespace hy
