/*
 * Repairs a loaded wheel design in place and reports whether it was already within its limits.
 * ValidateWheelDesign checks the general fields, the circles and the aspect lines, then the blocks
 * of each chart in use. The block checks hand their fields to ClampDesignField, which takes the
 * range from DesignFieldLimits or, for kinds without a fixed range, from the caller. NumCircles
 * and NumCharts bound many of those ranges and are read here but never changed. Results are
 * gathered with `ok &=`, which does not short-circuit, so after a first bad field the remaining
 * ones are still repaired.
 */
#include "halcyra/wheel/design_checks.h"

#include <cmath>

namespace hy {
namespace {

constexpr float kNoLimit = 0;

}  // namespace

// Kinds with a fixed range overwrite both limits. Kinds 2 and 3 reach the default case and keep
// what the caller passed in, and so would a new kind added without a case of its own.
void DesignFieldLimits(int kind, float& lower, float& upper) {
  switch (kind) {
    // True is stored as -1, so the range runs downwards from 0: a field holding 1 lies above the
    // upper limit and becomes 0, which is false, while -5 becomes -1.
    case 1: lower = -1; upper = 0; break;
    case 4: lower = 0; upper = 5; break;
    case 6: lower = 3.75f; upper = 22.5f; break;
    case 7: lower = 1; upper = 4; break;
    case 8: lower = 1; upper = 15; break;
    case 9: lower = 1; upper = 5; break;
    case 10: lower = 0; upper = 3; break;
    case 11: lower = -1; upper = 1; break;
    default: break;
  }
}

bool ClampDesignField(std::int16_t& field, int kind, float lower, float upper) {
  // Kind 5 has no range, so its value is accepted as it stands and never reported as changed.
  if (kind == 5) return true;
  DesignFieldLimits(kind, lower, upper);
  bool ok = true;
  if (field < lower) {
    // The limits may be fractional while the field is whole, so the lower one is rounded up and
    // the upper one down to land inside the range. For kind 6, 3.75 to 22.5, a 3 becomes 4 and a
    // 23 becomes 22.
    field = static_cast<std::int16_t>(std::ceil(lower));
    ok = false;
  }
  if (field > upper) {
    field = static_cast<std::int16_t>(std::floor(upper));
    ok = false;
  }
  return ok;
}

bool ClampDesignField(float& field, int kind, float lower, float upper) {
  if (kind == 5) return true;
  DesignFieldLimits(kind, lower, upper);
  bool ok = true;
  // A NaN compares false with both limits and would pass unnoticed, hence its own test. Infinities
  // need none, because the ordinary comparisons catch them.
  if (std::isnan(field) || field < lower) {
    field = lower;
    ok = false;
  }
  if (field > upper) {
    field = upper;
    ok = false;
  }
  return ok;
}

bool ValidateDesignCircles(WheelDesignRecord& d) {
  bool ok = true;
  // The cap keeps the index inside the per-circle arrays when the stored count is too large; a
  // count of zero or less skips the loop.
  const int circles = std::min<int>(d.NumCircles, kMaxDesignCircles);
  for (int i = 0; i < circles; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ok &= ClampDesignField(d.Visible[k], 1);
    ok &= ClampDesignField(d.LineStyle[k], 4);
    ok &= ClampDesignField(d.LineWidth[k], 9);
    ok &= ClampDesignField(d.FillCircle[k], 1);
    // Radii are fractions of the outer radius; the outermost circle is the wheel's edge.
    if (i == 0) {
      // The range is tested in negated form so that a NaN fails it too. Zero is refused here, and
      // a bad value becomes the full radius 1 instead of the nearest limit: both 0 and -0.2 turn
      // into 1.
      if (!(d.Radius[k] > 0.0f && d.Radius[k] <= 1.0f)) {
        d.Radius[k] = 1.0f;
        ok = false;
      }
    } else {
      // Inner circles may have radius 0. Their order is not checked, so circle 2 may still be
      // larger than circle 1.
      ok &= ClampDesignField(d.Radius[k], 3, 0.0f, 1.0f);
    }
  }
  return ok;
}

bool ValidateAspectLineBlock(WheelDesignRecord& d) {
  AspectLineBlock& b = d.AspectLines;
  const float c = d.NumCircles;
  const float n = d.NumCharts;
  bool ok = true;
  // Circle numbers run from 0 to NumCircles but chart numbers from 1 to NumCharts. With 6 circles
  // and 2 charts, circle 9 becomes 6 and chart 0 becomes 1.
  ok &= ClampDesignField(b.FromCircle, 2, 0, c);
  ok &= ClampDesignField(b.FromChart, 2, 1, n);
  ok &= ClampDesignField(b.FromTickRatio, 3, -1, 1);
  ok &= ClampDesignField(b.FromTickWidth, 9);
  ok &= ClampDesignField(b.ToCircle, 2, 0, c);
  ok &= ClampDesignField(b.ToChart, 2, 1, n);
  ok &= ClampDesignField(b.ToTickRatio, 3, -1, 1);
  ok &= ClampDesignField(b.ToTickWidth, 9);
  return ok;
}

bool ValidatePlanetBlock(const WheelDesignRecord& d, PlanetRingBlock& b) {
  const float c = d.NumCircles;
  bool ok = true;
  ok &= ClampDesignField(b.InnerCircle, 2, 0, c);
  ok &= ClampDesignField(b.OuterCircle, 2, 0, c);
  // The loop goes over the addresses of the fields, not copies, so that the clamp repairs the
  // block itself.
  for (float* f : {&b.GlyphPosition, &b.DegreesPosition, &b.SignPosition, &b.MinutesPosition, &b.RetroPosition}) {
    ok &= ClampDesignField(*f, 3, 0, 1);
  }
  ok &= ClampDesignField(b.GlyphsFontSize, 6);
  ok &= ClampDesignField(b.GlyphsBold, 1);
  ok &= ClampDesignField(b.GlyphsItalic, 1);
  ok &= ClampDesignField(b.DegreesFontSize, 6);
  ok &= ClampDesignField(b.DegreesBold, 1);
  ok &= ClampDesignField(b.SignsFontSize, 6);
  ok &= ClampDesignField(b.MinutesFontSize, 6);
  ok &= ClampDesignField(b.InnerTickLength, 3, 0, 1);
  ok &= ClampDesignField(b.OuterTickLength, 3, 0, 1);
  ok &= ClampDesignField(b.TickWidth, 9);
  ok &= ClampDesignField(b.InnerTickSegmented, 1);
  ok &= ClampDesignField(b.OuterTickSegmented, 1);
  ok &= ClampDesignField(b.GlyphsAsText, 1);
  ok &= ClampDesignField(b.SignsAsText, 1);
  return ok;
}

bool ValidateHouseLineBlock(const WheelDesignRecord& d, HouseLineBlock& b) {
  const float c = d.NumCircles;
  bool ok = true;
  ok &= ClampDesignField(b.InnerCircle, 2, 0, c);
  ok &= ClampDesignField(b.OuterCircle, 2, 0, c);
  ok &= ClampDesignField(b.AngularLineStyle, 4);
  ok &= ClampDesignField(b.OtherLineStyle, 4);
  ok &= ClampDesignField(b.AngularLineWidth, 9);
  ok &= ClampDesignField(b.OtherLineWidth, 9);
  ok &= ClampDesignField(b.ArrowOn10th, 1);
  ok &= ClampDesignField(b.ArrowOn1st, 1);
  ok &= ClampDesignField(b.ArrowWidth, 3, 0, 1);
  ok &= ClampDesignField(b.ArrowLength, 3, 0, 1);
  return ok;
}

bool ValidateCuspBlock(const WheelDesignRecord& d, CuspBlock& b) {
  const float c = d.NumCircles;
  bool ok = true;
  ok &= ClampDesignField(b.InnerCircle, 2, 0, c);
  ok &= ClampDesignField(b.OuterCircle, 2, 0, c);
  ok &= ClampDesignField(b.CuspStyle, 7);
  ok &= ClampDesignField(b.ShowInterceptions, 1);
  ok &= ClampDesignField(b.InnerTickLength, 3, 0, 1);
  ok &= ClampDesignField(b.OuterTickLength, 3, 0, 1);
  // Kind 11 allows -1, 0 and 1, so unlike the Boolean switches around it this field keeps a 1.
  ok &= ClampDesignField(b.GlyphsVisible, 11);
  ok &= ClampDesignField(b.GlyphsFontSize, 6);
  ok &= ClampDesignField(b.GlyphsBold, 1);
  ok &= ClampDesignField(b.GlyphsItalic, 1);
  ok &= ClampDesignField(b.DegreesVisible, 1);
  ok &= ClampDesignField(b.DegreesFontSize, 6);
  ok &= ClampDesignField(b.DegreesBold, 1);
  ok &= ClampDesignField(b.MinutesVisible, 1);
  ok &= ClampDesignField(b.MinutesFontSize, 6);
  ok &= ClampDesignField(b.MinutesBold, 1);
  return ok;
}

bool ValidateHouseNumberBlock(const WheelDesignRecord& d, HouseNumberBlock& b) {
  const float c = d.NumCircles;
  bool ok = true;
  ok &= ClampDesignField(b.InnerCircle, 2, 0, c);
  ok &= ClampDesignField(b.OuterCircle, 2, 0, c);
  ok &= ClampDesignField(b.PositionRatio, 3, 0, 1);
  ok &= ClampDesignField(b.NumbersFontSize, 6);
  ok &= ClampDesignField(b.NumbersBold, 1);
  return ok;
}

bool ValidateZodiacBlock(const WheelDesignRecord& d, ZodiacBlock& b) {
  const float c = d.NumCircles;
  bool ok = true;
  ok &= ClampDesignField(b.InnerCircle, 2, 0, c);
  ok &= ClampDesignField(b.OuterCircle, 2, 0, c);
  ok &= ClampDesignField(b.GlyphType, 8);
  ok &= ClampDesignField(b.FillSigns, 1);
  ok &= ClampDesignField(b.GlyphsPosition, 3, 0, 1);
  ok &= ClampDesignField(b.GlyphsFontSize, 6);
  ok &= ClampDesignField(b.GlyphsBold, 1);
  ok &= ClampDesignField(b.GlyphsItalic, 1);
  // The lower limit is 0.1 and not 0, so the widening factor stays positive after the check.
  ok &= ClampDesignField(b.GlyphWidening, 3, 0.1f, 10);
  // Division and tick intervals start at 1, so a zero or negative interval is raised to 1. The
  // upper limit of 360 lets 351 and 352 through unchanged.
  ok &= ClampDesignField(b.DivisionInterval, 2, 1, 360);
  ok &= ClampDesignField(b.DivisionTickRatio, 3, 0, 5);
  ok &= ClampDesignField(b.TickOnInner, 1);
  ok &= ClampDesignField(b.LargeTickRatio, 3, 0, 1);
  ok &= ClampDesignField(b.LargeTickInterval, 2, 1, 90);
  ok &= ClampDesignField(b.SmallTickRatio, 3, 0, 1);
  ok &= ClampDesignField(b.SmallTickInterval, 2, 1, 30);
  ok &= ClampDesignField(b.TinyTickRatio, 3, 0, 1);
  ok &= ClampDesignField(b.TinyTickFraction, 2, 2, 10);
  ok &= ClampDesignField(b.ZodiacType, 10);
  // 351 and 352 name the dignity-table divisions; other values above 360 were clamped above.
  return ok;
}

bool ValidateGeneralFields(WheelDesignRecord& d) {
  bool ok = true;
  // A dial of no degrees would divide by zero; a damaged value is read as the plain wheel.
  if (!(d.DialDegrees >= 1.0f && d.DialDegrees <= 360.0f)) {
    // The negated test also sends a NaN here. Any bad value, 0 as well as 400, becomes 360 and not
    // the nearest limit.
    d.DialDegrees = 360.0f;
    ok = false;
  }
  // Font sizes are scaled by the drawn radius over this one.
  if (d.DesignRadius < 1) {
    d.DesignRadius = 207;
    ok = false;
  }
  // Without a chart the range 1 to NumCharts would be empty: the clamp would raise the field to 1,
  // lower it again to 0 and report a change, so the check is skipped.
  if (d.NumCharts >= 1) ok &= ClampDesignField(d.HouseAnchorChart, 2, 1, d.NumCharts);
  ok &= ClampDesignField(d.ThinPrinterLines, 1);
  ok &= ClampDesignField(d.FixedAnchor, 1);
  ok &= ClampDesignField(d.DegreesAlwaysOnLeft, 1);
  // This test must come first: a NaN would slip through the comparisons below, and fmod of an
  // infinity gives a NaN.
  if (!std::isfinite(d.AnchorDegrees)) {
    d.AnchorDegrees = 0;
    ok = false;
  } else if (d.AnchorDegrees < 0 || d.AnchorDegrees > 360) {
    // The inner fmod keeps the sign, so 360 is added and the result reduced again: -30 gives 330,
    // and 750 gives 30, then 390, then 30. Exactly 360 is accepted and does not get here.
    d.AnchorDegrees = std::fmod(std::fmod(d.AnchorDegrees, 360.0f) + 360.0f, 360.0f);
    ok = false;
  }
  return ok;
}

bool ValidateWheelDesign(WheelDesignRecord& d) {
  bool ok = true;
  ok &= ValidateGeneralFields(d);
  ok &= ValidateDesignCircles(d);
  ok &= ValidateAspectLineBlock(d);
  // Blocks of charts beyond NumCharts are left unchecked, so raising the count later calls for a
  // new validation. The cap keeps the indexes inside the arrays.
  const int charts = std::min<int>(d.NumCharts, kMaxDesignCharts);
  for (int c = 1; c <= charts; ++c) {
    ok &= ValidatePlanetBlock(d, d.Planets[static_cast<std::size_t>(c - 1)]);
    ok &= ValidatePlanetBlock(d, d.ExtraRingPoints[static_cast<std::size_t>(c - 1)]);
    for (int j = 1; j <= 2; ++j) {
      // Charts and rings both count from 1 here. RingIndex turns the pair into the index shared by
      // the four arrays below, while the two planet arrays above have one block per chart.
      const std::size_t k = WheelDesignRecord::RingIndex(c, j);
      ok &= ValidateHouseLineBlock(d, d.HouseLines[k]);
      ok &= ValidateCuspBlock(d, d.CuspAnnotation[k]);
      ok &= ValidateHouseNumberBlock(d, d.HouseNumbers[k]);
      ok &= ValidateZodiacBlock(d, d.ZodiacDial[k]);
    }
  }
  return ok;
}

}  // namespace hy
