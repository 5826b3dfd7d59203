#pragma once
// The design the wheel-design editor works on: the design in the window, its copy as last created,
// opened or saved (the change test), and the file it came from; reading the three file layouts
// (2964, 962 and 742 bytes), writing the current one, and the names the save dialog proposes.
#include <optional>
#include <string>

#include "halcyra/wheel/wheel_design.h"

namespace hy {

inline constexpr std::size_t kWheelDesignOldSize = 742;

struct WheelEditorState {
  WheelDesignRecord CurrentDesign;
  WheelDesignRecord SavedDesign;
  std::string DesignFileName;  // empty for a new design
};
WheelEditorState& WheelEditor();
void ResetWheelEditor();

// "Simple Wheel with Zodiac Ring": five circles, one chart whose rings use them, checked.
WheelDesignRecord DefaultWheelDesign();

// The 962 bytes of a version 1 record made from the 742 bytes of the oldest layout: the shared
// fields copied, each planet block given "Signs FontSize" 8.25 and the version 1 flags off.
std::string ConvertWheelDesignOld(const std::string& oldest);

// Reads a design file of 2964, 962 or 742 bytes into the current layout, checked (the charts are
// not yet ordered). On failure `error` says why (a missing file, another length, a damaged record);
// `unopenable` tells a file of a right length that could not be opened (no permission, a folder).
std::optional<WheelDesignRecord> ReadDesignForEditing(const std::string& path, std::string& error,
                                                      bool* unopenable = nullptr);

// True when the two designs differ in their file form.
bool DesignsDiffer(const WheelDesignRecord& a, const WheelDesignRecord& b);
// True when the design in the window differs from its saved copy; the preview's radius, which
// every redraw rewrites, does not count.
bool DesignChanged(const WheelEditorState& state);

// Writes the current design to `path` (version 2, 2964 bytes, the radius its saved copy holds);
// false when the file could not be written, the copy and the file then left as they were.
bool WriteEditedDesign(WheelEditorState& state, const std::string& path);

// The last digit of a design's file name: its number of charts.
char ChartDigit(const WheelDesignRecord& design);
// The default extension of the save dialog: "wh" or "di" (a dial) and the chart digit.
std::string DesignExtension(const WheelDesignRecord& design);
// The proposed name with its last character made the chart digit (empty stays empty).
std::string ProposedDesignName(const std::string& name, const WheelDesignRecord& design);

// The design file a command-line argument names: a name without a folder is looked up in the
// wheels and dials folder without regard to case; its letter case is kept. Empty when none.
std::string ResolveCommandLineDesign(const std::string& argument);

}  // namespace hy
