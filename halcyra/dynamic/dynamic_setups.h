#pragma once
// Named dynamic selections kept by the selection dialog: dynsetup.fil (reports) and ephsetup.fil
// (graphic ephemeris), 870-byte records, and the upgrade of the two older layouts.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "halcyra/dynamic/dynamic_report.h"

namespace hy {

constexpr std::size_t kDynamicSetupSize = 870;
constexpr std::size_t kDynamicSetupV1Size = 294;
constexpr std::size_t kDynamicSetupV0Size = 136;

struct DynamicSetupRecord {
  std::int16_t SetupVersion = 2;
  std::string SetupName, StartText;
  std::int16_t PeriodValue = 0, PeriodUnit = 0;
  bool Relocated = false;
  std::array<std::int16_t, 16> SetupFlags{};
  float SetupModAng = 360;
  std::array<std::string, 8> SetupFiles{};
  std::int16_t SetupProgMethod = 1, SetupDirnMethod = 1;
  bool NoAutoDST = false;
  std::string SetupDateSpec = std::string(12, '\0');  // the dialog's start-date rule, kept as stored
};

std::string StoreDynamicSetup(const DynamicSetupRecord& r);
DynamicSetupRecord LoadDynamicSetup(const std::string& bytes);

// The file of a mode (0 report, 1 graphic ephemeris) in the settings folder.
std::string DynamicSetupFile(int mode);

// Converts a file of an older layout to 870-byte records. The new file replaces the old one whole
// or not at all; false (error set) when it cannot be read or written.
bool UpgradeDynamicSetupFile(const std::string& file, std::string* error = nullptr);
// Writes `record` as number `number` (0 appends); `saved` is the number written. A record whose
// angle could not be read (`angle_ok` false) is not written.
void SaveDynamicSetup(const DynamicSetupRecord& record, int number, int& saved, int mode, bool& failed,
                      bool angle_ok = true);
// Name and number of every record (after upgrading the file).
void ListDynamicSetups(std::vector<std::pair<std::string, int>>& list, int mode, bool& failed);
// Record n; selection file names that are not plain file names are dropped.
void ReadDynamicSetup(int number, int mode, DynamicSetupRecord& record, bool& failed);
// Removes record n; later records move down by one.
void DeleteDynamicSetup(int number, int mode, bool& failed);

// Puts a request's methods, selection files and event flags into the current selection.
void ApplyDynamicSettingsRecord(const DynamicRequestRecord& request);

}  // namespace hy
