#include "halcyra/aspects/aspect_highlight.h"

#include <algorithm>
#include <cmath>

#include "halcyra/aspects/aspect_set.h"

namespace hy {

AspectHighlightSettings& AspectHighlightOptions() {
  static AspectHighlightSettings settings;
  return settings;
}

void ResetAspectHighlightOptions() { AspectHighlightOptions() = AspectHighlightSettings{}; }

int AspectHighlightWeight(float orb_size, float ratio, bool partile, const AspectHighlightSettings& s) {
  const int n = s.LineWidthMultiplier;
  switch (s.HighlightType) {
    case 1:
    case 2:
    case 3: {
      float v = ratio;
      if (s.HighlightType >= 2) v = std::sqrt(v);
      if (s.HighlightType == 3) v = std::sqrt(v);
      if (!(v < 1.0f)) return 1;
      return std::max(1, n - static_cast<int>(std::floor(static_cast<float>(n) * v)));
    }
    case 4:
      return partile ? std::max(1, n) : 1;
    case 5:
      for (const AspectHighlightBand& band : s.Bands) {
        if (band.Limit > orb_size) return std::max(1, static_cast<int>(band.Width));
      }
      return 1;
    default:
      return 1;
  }
}

void AspectHighlightStyle(const AspectHighlightSettings& s, int code, float orb, float ratio, bool partile,
                          bool applying, std::int16_t& style, std::int16_t& width) {
  const AspectDefinition* a = AspectTables().Active.At(code);
  const int line_style = a ? a->LineStyle : 0;
  int w = width == 0 ? 1 : width;
  if (line_style < 0) w = -line_style;
  w *= AspectHighlightWeight(std::fabs(orb), ratio, partile, s);
  const auto& scale = AspectDisplay().ScaledPenWidth;
  w = scale ? scale(w) : w;
  width = static_cast<std::int16_t>(std::clamp(w, 1, 32767));
  if (s.AppSepStyle) {
    style = applying ? 0 : 2;
  } else {
    style = static_cast<std::int16_t>(line_style < 0 ? 0 : line_style);
  }
}

}  // namespace hy
