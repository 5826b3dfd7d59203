#pragma once
// The place controls that entry windows share by name (Placename, Country, TimezoneEntry,
// Latitude, Longitude, ChartDate, ChartTime), reached through any window that has them.
#include <string>

class QWidget;

namespace hy {

struct PlaceFileRecord;
struct PlaceRecord;
struct DateTimeRecord;

// Text of a named control (line edit, editable combo box or label); empty when the window lacks it.
std::string ControlText(QWidget* form, const char* name);
// Sets a named control's text; a window without the control is skipped.
void SetControlText(QWidget* form, const char* name, const std::string& text);

// Writes a place-file record into a window: the three texts without trailing blanks, the
// coordinates as parsed and formatted again.
void PlaceDbRecordToForm(QWidget* form, const PlaceFileRecord& record);
// Writes a place into a window (nothing when its name is empty).
void PlaceRecordToEntryForm(const PlaceRecord& record, QWidget* form);
// Reads the place, country and moment of an entry window (date and time parsed with messages;
// a window without a time field gives 0:00:00).
void ReadEntryFormPlaceMoment(QWidget* form, std::string& place, std::string& country, DateTimeRecord& moment);

}  // namespace hy
