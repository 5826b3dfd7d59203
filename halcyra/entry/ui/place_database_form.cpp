/*
 * Moves place data between records and any window whose controls carry the agreed object names, so
 * the windows need no common class. ControlText and SetControlText do the lookup, and the other
 * functions are built on them. A control that a window lacks is passed over without an error, so a
 * wrong name shows only as text that stays empty or unchanged.
 */
#include "halcyra/entry/ui/place_database_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "halcyra/entry/atlas_place_record.h"
#include "halcyra/entry/place_file.h"
#include "halcyra/foundation/angle_format.h"
#include "halcyra/foundation/date_parse.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {
// The search covers nested children too. A missing control, one of another type and an empty one
// all give the same empty text, so the caller cannot tell them apart.
std::string ControlText(QWidget* form, const char* name) {
  if (!form) return {};
  QWidget* w = form->findChild<QWidget*>(name);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
  return {};
}

void SetControlText(QWidget* form, const char* name, const std::string& text) {
  if (!form) return;
  QWidget* w = form->findChild<QWidget*>(name);
  const QString t = QString::fromStdString(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(t);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // An editable box takes any text. A fixed one can only switch to an entry that it already
    // holds, and otherwise stays as it is.
    if (c->isEditable()) c->setEditText(t);
    else c->setCurrentText(t);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(t);
  }
}

void PlaceDbRecordToForm(QWidget* form, const PlaceFileRecord& record) {
  auto trim_right = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  SetControlText(form, "Placename", trim_right(record.Placename));
  SetControlText(form, "Country", trim_right(record.Country));
  SetControlText(form, "TimezoneEntry", trim_right(record.TimezoneEntry));
  double lat = 0, lon = 0;
  bool failed = false;
  ParseLatitude(TrimBlanks(record.Latitude), lat, failed);
  // A coordinate that does not parse is shown as it is stored, so the user sees the bad text and
  // not a made-up 0.
  SetControlText(form, "Latitude", failed ? TrimBlanks(record.Latitude) : FormatLatitude(lat));
  // Cleared so that a bad latitude cannot make the longitude count as bad too.
  failed = false;
  ParseLongitude(TrimBlanks(record.Longitude), lon, failed);
  SetControlText(form, "Longitude", failed ? TrimBlanks(record.Longitude) : FormatLongitude(lon));
}

void PlaceRecordToEntryForm(const PlaceRecord& record, QWidget* form) {
  // An empty record must not wipe what the user has typed.
  if (TrimBlanks(record.Place).empty()) return;
  SetControlText(form, "Placename", TrimBlanks(record.Place));
  SetControlText(form, "Country", TrimBlanks(record.Country));
  SetControlText(form, "TimezoneEntry", ZoneText(record.Zone));
  SetControlText(form, "Latitude", FormatLatitude(record.Latitude));
  SetControlText(form, "Longitude", FormatLongitude(record.Longitude));
}

void ReadEntryFormPlaceMoment(QWidget* form, std::string& place, std::string& country, DateTimeRecord& moment) {
  place = TrimBlanks(ControlText(form, "Placename"));
  country = TrimBlanks(ControlText(form, "Country"));
  std::int16_t d = 1, m = 1, y = 0, cal = 0, h = 0, mi = 0, s = 0;
  bool failed = false;
  ParseDate(ControlText(form, "ChartDate"), d, m, y, failed, cal, true, 1, 0);
  // After a bad date the moment keeps the date that the caller passed in.
  if (!failed) SetDate(y, m, d, moment);
  // Skips the parser when there is no time field, so no message can appear for a field that the
  // user cannot see.
  if (form && form->findChild<QWidget*>("ChartTime")) {
    failed = false;
    ParseTime(ControlText(form, "ChartTime"), h, mi, s, failed, true);
    // Drops any part of the time read before the failure, leaving 0:00:00.
    if (failed) h = mi = s = 0;
  }
  SetTime(h, mi, s, moment);
}

}  // namespace hy
