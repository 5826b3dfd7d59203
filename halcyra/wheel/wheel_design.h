#pragma once
// The wheel and dial design record: circles, up to five charts with their planet, extra-point,
// house-line, cusp, house-number and zodiac or dial rings, the aspect lines and the settings of the
// whole wheel. One design per file ("uni2.wh1", "dial90.di2"): 2964 bytes in the current layout,
// 962 bytes in version 1, which is converted on reading.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace hy {

inline constexpr std::size_t kWheelDesignSize = 2964;
inline constexpr std::size_t kWheelDesignV1Size = 962;
inline constexpr int kMaxDesignCircles = 20;
inline constexpr int kMaxDesignCharts = 5;

struct HouseLineBlock {
  std::int16_t InnerCircle = 5, OuterCircle = 3;
  std::int16_t AngularLineStyle = 0, OtherLineStyle = 0;
  std::int16_t AngularLineWidth = 2, OtherLineWidth = 1;
  std::int32_t AngularLineColor = 0, OtherLineColor = 0;
  std::int16_t ArrowOn10th = 0, ArrowOn1st = 0;
  float ArrowWidth = 0.03f, ArrowLength = 0.1f;
};

struct CuspBlock {
  std::int16_t InnerCircle = 3, OuterCircle = 2;
  std::int16_t CuspStyle = 1;
  std::int16_t ShowInterceptions = 0;
  float InnerTickLength = 0, OuterTickLength = 0;
  std::int16_t GlyphsVisible = -1;
  float GlyphsFontSize = 11.25f;
  std::int16_t GlyphsBold = -1, GlyphsItalic = 0;
  std::int16_t DegreesVisible = -1;
  float DegreesFontSize = 9;
  std::int16_t DegreesBold = 0;
  std::int16_t MinutesVisible = -1;
  float MinutesFontSize = 8.25f;
  std::int16_t MinutesBold = 0;
};

struct HouseNumberBlock {
  std::int16_t InnerCircle = 5, OuterCircle = 4;
  float PositionRatio = 0.5f;
  float NumbersFontSize = 8.25f;
  std::int16_t NumbersBold = 0;
};

struct ZodiacBlock {
  std::int16_t InnerCircle = 2, OuterCircle = 1;
  std::int16_t GlyphType = 2;
  std::int16_t FillSigns = 0;
  float GlyphsPosition = 0.55f;
  float GlyphsFontSize = 11.25f;
  std::int16_t GlyphsBold = -1, GlyphsItalic = 0;
  float GlyphWidening = 1.0f;
  float Reserved24 = 0;      // version 1 "Dial Degrees"
  std::int16_t Reserved28 = 0;  // version 1 "Fixed Anchor"
  float Reserved30 = 0;      // version 1 "Anchor Degrees"
  std::int16_t Reserved34 = 0;
  std::int16_t DivisionInterval = 30;
  float DivisionTickRatio = 1.0f;
  std::int16_t TickOnInner = -1;
  std::int32_t TickColor = 0;
  float LargeTickRatio = 0.25f, SmallTickRatio = 0.15f;
  std::int16_t LargeTickInterval = 10, SmallTickInterval = 1;
  std::int16_t TinyTickFraction = 2;
  float TinyTickRatio = 0;
  std::int16_t ZodiacType = 0;
};

struct PlanetRingBlock {
  std::int16_t InnerCircle = 4, OuterCircle = 3;
  float GlyphPosition = 0.85f, DegreesPosition = 0.67f, SignPosition = 0.51f, MinutesPosition = 0.35f,
        RetroPosition = 0.2f;
  float GlyphsFontSize = 13.5f;
  std::int16_t GlyphsBold = -1, GlyphsItalic = 0;
  float DegreesFontSize = 9;
  std::int16_t DegreesBold = 0;
  float MinutesFontSize = 8.25f;
  float InnerTickLength = 0.01f, OuterTickLength = 0;
  std::int16_t TickWidth = 2;
  float SignsFontSize = 8.25f;
  std::int16_t InnerTickSegmented = 0, OuterTickSegmented = 0, GlyphsAsText = 0, SignsAsText = 0;
  std::string Reserved64 = std::string(12, '\0');  // raw bytes
};

struct AspectLineBlock {
  std::int16_t FromCircle = 5, ToCircle = 5;
  std::int16_t FromChart = 1, ToChart = 1;
  float FromTickRatio = 0.01f, ToTickRatio = 0;
  std::int16_t FromTickWidth = 2, ToTickWidth = 1;
};

struct WheelDesignRecord {
  std::int16_t Version = 2;
  std::string Description;  // 80 characters; raw padding kept as read
  std::int16_t NumCircles = 5;
  std::int16_t NumCharts = 1;
  std::int16_t DesignRadius = 207;
  std::int16_t HouseAnchorChart = 1;
  std::int16_t Reserved90 = 0;
  std::int32_t Reserved92 = 0x00FFFFFF;
  std::int16_t ThinPrinterLines = 0;
  std::string Reserved98 = std::string(12, '\0');
  std::int32_t Reserved110 = 0;
  std::array<float, 20> Radius{};
  std::array<std::int16_t, 20> Visible{};
  std::array<std::int16_t, 20> LineStyle{};
  std::array<std::int16_t, 20> LineWidth{};
  std::array<std::int32_t, 20> LineColor{};
  std::array<std::int16_t, 20> FillCircle{};
  std::array<std::int32_t, 20> FillColor{};
  // Ring-pair blocks: element (chart - 1) + 5 * (ring - 1).
  std::array<HouseLineBlock, 10> HouseLines{};
  std::array<CuspBlock, 10> CuspAnnotation{};
  std::array<HouseNumberBlock, 10> HouseNumbers{};
  std::array<ZodiacBlock, 10> ZodiacDial{};
  std::array<PlanetRingBlock, 5> ExtraRingPoints{};
  AspectLineBlock AspectLines{};
  std::array<PlanetRingBlock, 5> Planets{};
  float DialDegrees = 360;
  std::int16_t FixedAnchor = 0;
  float AnchorDegrees = 0;
  std::int16_t DegreesAlwaysOnLeft = 0;
  std::string Reserved2866 = std::string(98, '\0');

  // Element index of ring j (1, 2) of chart c (1..5).
  static std::size_t RingIndex(int chart, int ring) { return static_cast<std::size_t>((chart - 1) + 5 * (ring - 1)); }
  ZodiacBlock& Zodiac(int chart, int ring) { return ZodiacDial[RingIndex(chart, ring)]; }
  const ZodiacBlock& Zodiac(int chart, int ring) const { return ZodiacDial[RingIndex(chart, ring)]; }
  bool IsDial() const { return DialDegrees != 360.0f; }
};

// The design a new editor design starts from: five circles, chart 1's first rings in use.
WheelDesignRecord NewWheelDesign();
// A record with every field zero and the texts zero bytes (what the conversion starts from).
WheelDesignRecord EmptyWheelDesign();

// The 2964 bytes of a design (Version written as held).
std::string WheelDesignToBytes(const WheelDesignRecord& design);
// Reads a current-layout record from at least 2964 bytes; nullopt when shorter, or when its counts
// of circles or charts overrun the record's arrays (a damaged record nothing can draw or edit).
std::optional<WheelDesignRecord> WheelDesignFromBytes(const std::string& bytes);

// A version 1 record (962 bytes), kept as it stands for the conversion.
struct WheelDesignV1 {
  std::string bytes;
};

// Design file names: base name + ".wh" or ".di" + the chart count (6 and 7 use the one-chart design).
std::string DesignFileName(const std::string& base, bool dial, int chart_count);
// The default design of a chart count (1..7) from the settings "WheelFile"/"DialFile" values; the
// caller passes them in.
struct DesignDefaults {
  std::array<std::string, 7> WheelFile{"uni2.wh1", "bi2.wh2", "tri2.wh3", "quad1.wh4", "quin1.wh5", "uni2.wh1",
                                       "uni2.wh1"};
  std::array<std::string, 7> DialFile{"dial90b.di1", "dial90.di2", "dial90.di3", "dial90.di4", "dial90.di5",
                                      "dial90b.di1", "dial90b.di1"};
};
DesignDefaults& CurrentDesignDefaults();
// The full path of a design asked for by base name (empty: the default design) and chart count; a
// name without a folder is looked up in the wheels and dials folder, falling back to the default
// design there when missing.
std::string ResolveDesignPath(const std::string& base, bool dial, int chart_count);

// Reads a design file of either version, converts and checks it. On failure shows "Invalid Wheel
// File Version: " + the file name (title "Error", critical icon) unless `report` is false, and
// gives nothing. `repaired` tells whether the checks had to change a field.
std::optional<WheelDesignRecord> ReadWheelDesignFile(const std::string& path, bool report = true,
                                                     bool* repaired = nullptr);
// Writes the design (as version 2) through a temporary file; false when it cannot be written.
bool WriteWheelDesignFile(const std::string& path, WheelDesignRecord design);

}  // namespace hy
