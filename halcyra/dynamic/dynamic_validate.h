#pragma once
// The dynamic selection dialog's state turned into a request: dates, zone, place and period checked
// with the shared parsers, the event choices made into the request's flags.
#include <array>
#include <string>
#include <vector>

#include "halcyra/dynamic/dynamic_report.h"

namespace hy {

// A plain view of the selection dialog (names as the dialog has them).
struct DynamicEntryView {
  int EntryMode = 0;  // 0 report, 1 graphic ephemeris
  int ProgMethod = 1, DirnMethod = 1;  // item data of cmbProgs, cmbDirns
  std::string ChartDate, TimezoneEntry, Latitude, Longitude, Placename, Country, Period;
  bool OptionDay = false, OptionMonth = false, OptionNatal = true;
  std::string SetupListText;
  bool AutoDST = false;
  std::array<bool, 18> CheckDyn{};         // 1..17
  std::array<bool, 18> CheckDynEnabled{};  // 1..17
  int EphemOption = 0;                     // optEphem 0..2
  int EphemType = 0;                       // item data of cmbEphemType: 0, 2, 3
  std::array<bool, 7> ChkEph{};
  std::string ModAng;
  int MultiplierTag = 0;
  int GlyphsOn = -1, ColorsOn = -1, BoldOn = -1, SortIndex = 0;  // the event window's switches
  std::string Focus;  // out: the control that gets the focus after a failed check
};

// Fills `request` from the dialog; `failed` true when a check failed (the caller then does not run).
void ValidateDynamicRequest(DynamicEntryView& entry, DynamicRequestRecord& request, bool& failed);

// The first item whose data equals `value` becomes selected; none: the selection stays.
void SelectComboByItemData(const std::vector<long>& item_data, int& selected, long value);

}  // namespace hy
