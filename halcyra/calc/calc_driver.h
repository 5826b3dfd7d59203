#pragma once
// The chart calculation driver: a chart record becomes a calculated chart, listed as a new chart
// or recalculated in its slot; combined and derived charts are built from their partner or base
// charts through the subsidiary-chart subsystem.
#include <cstdint>
#include <functional>
#include <string>

#include "halcyra/calc/chart_record.h"

namespace hy {

struct EclipseRecord;

// The subsidiary chart being made (the fields this engine reads and writes).
struct SubsidiaryRequestRecord {
  std::uint8_t ChartType = 0;
  std::uint8_t Method = 0;
  ChartDetails Details;
  std::int16_t TypeValue = 0;
  std::uint8_t TypeParam1 = 0, TypeParam2 = 0, TypeParam3 = 0, Options = 0, Harmonic = 0;
  double Rate = 0;
};
SubsidiaryRequestRecord& SubsidiaryRequest();
void ClearSubsidiaryDetails();

// Set by every caller just before a chart is stored: true when it exists in no chart file.
bool& StoringNewChart();

// The settings the driver reads.
struct DriverSettings {
  int HouseSystem = 5;     // "HouseSystem"
  int HouseSystemSid = 5;  // "HouseSystemSid"
  int SidAyanamsa = 3;     // "SidAyanamsa"
  int Coords = 1;          // "Coords"
  bool AutoSave = false;   // "AutoSave"
  bool UseRadixPoint = false;  // "UseRadixPoint" of "SuperImposition"
  ChartPlace DefaultPlace{"Greenwich", "England", 0.0f, 51.4769f};
};
DriverSettings& DriverOptions();

// What the driver needs of the windows and the other subsystems; unset hooks do nothing.
struct DriverHooks {
  // The chart-entry dialog's "Replace Chart in &File" box is shown and ticked.
  std::function<bool()> ReplaceBoxTicked;
  std::function<void()> HideChartEntry;
  std::function<void(bool ask, bool replace)> SaveChartToFile;
  std::function<void()> SetMenuState;
  std::function<void(int base_slot, int target)> CalcSubsidiaryChart;
  std::function<void(const int ids[2], int count, const std::string& name1, const std::string& name2, int target)>
      CalcCompositeChart;
  // The eclipse files' texts of an eclipse (kind 1 solar, 2 lunar); unset, the engine words them.
  std::function<std::string(int kind, const EclipseRecord& eclipse, std::string& second_part)> EclipseTypeText;
  std::function<std::string(int kind, const EclipseRecord& solar, const EclipseRecord& lunar)> EclipseDescription;
  // The zone in force at a place at a local moment (Julian day of the local date and clock); unset,
  // the place's own zone.
  std::function<ZoneRecord(double local_jd, const ChartDetails& place)> ZoneAtLocalMoment;
};
void SetDriverHooks(DriverHooks hooks);

// Fills `slot` (1..114) from a moment and place; the slot's Record (zodiac, coordinates) is used.
// A moment or place the library cannot take (see IsCalculableMoment) leaves every point not
// computed, with one message a run, and no library call is made.
void CalcNatalPositions(int day, int month, int year, int hour, int minute, int second, float zone_hours,
                        double latitude, double longitude, int house_system, int slot);
// Returns the slot that holds the chart (0 for a slot outside the table).
int CalcAndStoreChart(const ChartRecord& record, const std::string& comment, const EventList& events,
                      const std::string& file_name, std::int32_t record_number, int slot, int list_argument);
// False when the chart was refused (a combined chart needs two free rows of the list).
bool CalcChartFromDetails(const ChartRecord& record, const std::string& comment, const EventList& events,
                          const std::string& file_name, std::int32_t record_number, int target);

void InitDefaultChartRecord(ChartRecord& record);
void InitEventChartRecord(const SubsidiaryRequestRecord& request, ChartRecord& record);
int DefaultHouseSystem(int zodiac);

// The five text fields of an entry window.
class ChartEntryFields {
 public:
  virtual ~ChartEntryFields() = default;
  virtual std::string FieldText(const std::string& control) const = 0;  // "ChartDate", "ChartTime", ...
  virtual void FocusField(const std::string& control) = 0;
};
void ReadChartEntryFields(ChartEntryFields& form, int& day, int& month, int& year, int& hour, int& minute,
                          int& second, int& calendar, float& zone_hours, std::string& zone_abbrev, double& latitude,
                          double& longitude, bool& bad);

void UnpackChartDetails(const ChartDetails& details, int& day, int& month, int& year, int& hour, int& minute,
                        int& second, int& calendar, float& zone_hours, std::string& zone_abbrev, double& latitude,
                        double& longitude);
// Julian day (universal time) of the moment; the stored date is already in the default calendar.
double ChartDetailsJulianDay(const ChartDetails& details);

// Rotation of chart B against chart A in a superimposed bi-wheel (type 0 none, 1 signs, 2 exact);
// the point codes are those of the superimposition settings. With "UseRadixPoint" a derived chart
// contributes the point of its base chart.
double SuperimposeRotation(int slot_a, int slot_b, int type, int point_b, int point_a);
inline double BaseChartPointLongitude(int slot_a, int slot_b, int type, int point_b, int point_a) {
  return SuperimposeRotation(slot_a, slot_b, type, point_b, point_a);
}
// The base charts SuperimposeRotation calculated last, so an unchanged base is not calculated again.
struct SuperimposeBaseEntry {
  bool Valid = false;
  ChartDetails BaseDetails;
  int PointCode = 0;
  double Longitude = 0;
};
struct SuperimposeBaseCacheRecord {
  SuperimposeBaseEntry Entries[2];  // 0 the outer chart B, 1 the inner chart A
  int Calculations = 0;             // base charts calculated so far
};
SuperimposeBaseCacheRecord& SuperimposeBaseCache();

// A new listed chart of an eclipse (kind 1 solar, 2 lunar) at the place of chart `chart_id` (0:
// the default place). Returns its list slot, 0 when no chart was made.
int CalcEclipseChart(int& kind, const EclipseRecord& solar, const EclipseRecord& lunar, int chart_id);
// The engine's own wording of an eclipse, used when the eclipse subsystem registers none.
std::string DefaultEclipseTypeText(int kind, const EclipseRecord& eclipse, std::string& second_part);
std::string DefaultEclipseDescription(int kind, const EclipseRecord& solar, const EclipseRecord& lunar);

void ToggleChartCoords(int slot, bool& done);
void ToggleChartZodiac(int slot, bool& done);
void ToggleChartNode(int slot, bool& done);

}  // namespace hy
