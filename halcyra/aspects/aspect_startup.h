#pragma once
// What start-up does for the aspects: the program-wide tables before the settings are read, and
// the settings once they are.
#include <string>

namespace hy {

// Fills the active and standard sets with the standard set, creates the active-set manager, sets
// the point speed order and reads the aspect-pattern definitions of the program-data folder.
void InitAspectTables();

// The aspect settings of the main settings file, as read.
struct AspectSettingValues {
  std::string AspectFileName = "standard";
  std::string AspectStarName = "stars";
  std::string AspectAstName = "asteroid";
  std::string AspectPartName = "parts";
  std::string AspectOrder;
  int PartileType = 0;
  double PartileOrb = 1.0;
  bool UseTranOrbsForTranCharts = true;
  std::string PatternPointsFileName;
};

// Hands the values to the finder and the manager, loads the pattern points and loads the active
// set from the manager's standard file, without messages.
void ApplyAspectSettings(const AspectSettingValues& values);

}  // namespace hy
