#pragma once
// The wheel and dial page object: its design read for the object, then ring by ring the frame,
// the zodiac or dial ring, each chart's houses and planet ring, the aspect lines or the dial
// pointer, on whatever device the page is drawn to.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "halcyra/calc/point_selection.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/wheel/wheel_design.h"

class QPainter;

namespace hy {

// The chart view's choice of wheels (0) or dials (1); a dial design is read only under 1.
int& ChartViewWheelType();

// What the last successful design read was asked for (the hit tests skip a read that matches).
struct LastDesignRead {
  std::string File;
  int ChartCount = 0;
};
LastDesignRead& LastWheelDesignRead();

// Reads the design an object names for its chart count (6 and 7 read the one-chart design): the
// named file from the Wheels & Dials folder, else the default design of the chart count. When no
// design can be read the reason goes to `problem` and the program's built-in design is given, so
// that a page always draws (nothing is created on disk). A design file that is there but cannot be
// read (a wrong version, a damaged record) sets `unreadable`: a page then ends at that wheel, while
// a preview shows the built-in design.
WheelDesignRecord ReadObjectDesign(const std::string& file_name, int chart_count, bool dial_wanted,
                                   std::string* problem = nullptr, bool* unreadable = nullptr);

// The built-in design of a chart count, used when no design file can be read.
WheelDesignRecord BuiltInWheelDesign(int chart_count);

// The angle by which a wheel turns the chart in `slot` against its anchor chart under the program's
// superimposition settings (0: not superimposed); the chart's superimposition point then falls on
// the anchor's base point, by exact position or by whole signs.
double WheelSuperimposeAngle(int slot, int anchor_slot);

// The points of an extra-ring file (".pte" in the Points & Colors folder; "" the settings'
// "ExtraFileName"); empty when the file is missing or unreadable, so that no ring is drawn.
std::vector<UserPointRecord> LoadExtraRingPoints(const std::string& file_name);

// The page renderer's wheel drawer.
bool DrawWheelPageObject(const PageDrawArgs& args, int chart_slot, double pointer_position,
                         WheelGeometry& geometry, std::string& error);

// Draws a wheel for the charts in the given slots (1..5 of them) into a square on any painter,
// with a design already read: the core of the page object, the previews and the benchmark.
// `page_slot` tags the glyph record for the hit tests.
struct WheelDrawRequest {
  const WheelDesignRecord* Design = nullptr;
  std::array<int, 6> Slots{};  // chart place 1..5 -> chart slot
  int NumCharts = 1;
  std::array<std::string, 6> PointFiles{};
  std::string ExtraRingFile;  // the extra-ring points file ("" the settings' default)
  double CentreX = 0, CentreY = 0, Radius = 0;
  int DeviceKind = 1;
  int PageSlot = 0;
  double PointerPosition = 0;
  int PointerSlot = 0;
};
void DrawWheel(QPainter& painter, const WheelDrawRequest& request);

}  // namespace hy
