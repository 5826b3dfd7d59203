#include "halcyra/calendar/calendar_settings.h"

#include <cmath>

#include "halcyra/entry/remembered_places.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/foundation/text_utils.h"

namespace hy {

CalendarSettings& CalSettings() {
  static CalendarSettings settings;
  return settings;
}

namespace {

constexpr const char* kWin = kCalendarWindowName;

std::string Text(const char* key, const std::string& fallback) { return ReadFormString(kWin, key, fallback); }
double Number(const char* key, double fallback) { return ReadFormNumber(kWin, key, "", fallback); }
bool Flag(const std::string& key, bool fallback) { return ReadFormNumber(kWin, key, "", fallback ? -1 : 0) != 0; }
int Whole(const char* key, int fallback) { return static_cast<int>(std::nearbyint(Number(key, fallback))); }
void PutFlag(const std::string& key, bool value) { SaveFormNumber(kWin, key, value ? -1 : 0); }
void PutText(const char* key, const std::string& value) { SaveFormString(kWin, key, value); }
void PutNumber(const char* key, double value) { SaveFormNumber(kWin, key, value); }

}  // namespace

void LoadCalendarSettings() {
  CalendarSettings& s = CalSettings();
  const PlaceRecord& home = DefaultPlace();
  s.Placename = TrimBlanks(Text("Placename", TrimBlanks(home.Place))).substr(0, 20);
  s.Country = TrimBlanks(Text("Country", TrimBlanks(home.Country))).substr(0, 20);
  s.Lati = static_cast<float>(Number("Lati", home.Latitude));
  s.Longi = static_cast<float>(Number("Longi", home.Longitude));
  s.Zone = static_cast<float>(Number("Zone", home.Zone.ZoneHours));
  s.ZoneMnemonic = Text("ZoneMnemonic", home.Zone.ZoneAbbrev);
  s.UseFixedTimeZone = Flag("UseFixedTimeZone", false);
  s.UserSelectedSettings = Whole("UserSelectedSettings", 0);
  for (int i = 1; i <= 9; ++i) s.CalEvents[static_cast<std::size_t>(i)] = Flag("CalEvents" + std::to_string(i), i <= 5);
  s.ExactTimes = Flag("ExactTimes", false);
  s.GardenType = Whole("GardenType", 0);
  s.TrPoints = Text("TrPoints", "sunout");
  s.PrPoints = Text("PrPoints", "planets");
  s.RaPoints = Text("RaPoints", "plan&ch");
  s.TrAspects = Text("TrAspects", "standard");
  s.PrAspects = Text("PrAspects", "standard");
  s.ExportWithInterps = Flag("ExportWithInterps", true);
  s.DelCategory = Text("DelCategory", "Halcyra");
  s.AddCategory = Text("AddCategory", "Halcyra");
  s.FontSizeIndex = Whole("FontSizeIndex", 1);
  if (s.FontSizeIndex < 0 || s.FontSizeIndex > 2) s.FontSizeIndex = 0;
  s.SelectPrecCorr = Flag("SelectPrecCorr", false);
  s.PrtMoonIngress = Flag("PrtMoonIngress", true);
  s.PrtVOCEvent = Flag("PrtVOCEvent", true);
  s.PrtGardening = Flag("PrtGardening", false);
}

void SaveCalendarSettings() {
  const CalendarSettings& s = CalSettings();
  PutText("Placename", TrimBlanks(s.Placename));
  PutText("Country", TrimBlanks(s.Country));
  PutNumber("Lati", s.Lati);
  PutNumber("Longi", s.Longi);
  PutNumber("Zone", s.Zone);
  PutText("ZoneMnemonic", s.ZoneMnemonic);
  PutFlag("UseFixedTimeZone", s.UseFixedTimeZone);
  PutNumber("UserSelectedSettings", s.UserSelectedSettings);
  for (int i = 1; i <= 9; ++i) PutFlag("CalEvents" + std::to_string(i), s.CalEvents[static_cast<std::size_t>(i)]);
  PutFlag("ExactTimes", s.ExactTimes);
  PutNumber("GardenType", s.GardenType);
  PutText("TrPoints", s.TrPoints);
  PutText("PrPoints", s.PrPoints);
  PutText("RaPoints", s.RaPoints);
  PutText("TrAspects", s.TrAspects);
  PutText("PrAspects", s.PrAspects);
  PutFlag("ExportWithInterps", s.ExportWithInterps);
  PutText("DelCategory", s.DelCategory);
  PutText("AddCategory", s.AddCategory);
  PutNumber("FontSizeIndex", s.FontSizeIndex);
  PutFlag("SelectPrecCorr", s.SelectPrecCorr);
  PutFlag("PrtMoonIngress", s.PrtMoonIngress);
  PutFlag("PrtVOCEvent", s.PrtVOCEvent);
  PutFlag("PrtGardening", s.PrtGardening);
}

}  // namespace hy
