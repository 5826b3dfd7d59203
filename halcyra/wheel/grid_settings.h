#pragma once
// The angle display of aspect grids: whether each cell shows the angle between its two points, in
// degrees-minutes-seconds or decimal degrees, measured up to 180 or up to 360 degrees.
namespace hy {

struct GridAngleSettings {
  int ShowAnglesInGrid = 0;   // non-zero: cells show their angle
  bool AngleInDMS = true;
  bool AngleBaseTo180 = true;
};

// True once the grid settings dialog was left with "&Exit"; the opener reads and clears it.
bool& GridSettingsSaved();

}  // namespace hy
