#pragma once
// The pen of an aspect line: its style and width from the aspect's own line style and, when the
// user has chosen aspect highlighting, from how tight the aspect is.
#include <cstdint>
#include <vector>

namespace hy {

struct AspectHighlightBand {
  float Limit = 0.0f;     // degrees of orb
  std::uint8_t Width = 1;
};

// What the highlighting dialog chose.
struct AspectHighlightSettings {
  // 0 none, 1 linear, 2 square root, 3 fourth root of the orb ratio, 4 partile only, 5 orb bands.
  std::int32_t HighlightType = 0;
  std::uint8_t LineWidthMultiplier = 1;
  std::vector<AspectHighlightBand> Bands;  // in the order entered
  bool AppSepStyle = false;                // applying solid, separating dotted
  bool DrawConjunction = false;            // conjunctions get lines too
};

// The program-wide choice (the settings' "AspectHighlight" section, then the highlighting dialog).
AspectHighlightSettings& AspectHighlightOptions();
void ResetAspectHighlightOptions();

// The width factor, at least 1.
int AspectHighlightWeight(float orb_size, float ratio, bool partile, const AspectHighlightSettings& settings);

// The pen of one line: `code` is the aspect's position in the active set, `orb` its signed
// deviation, `ratio` |orb / allowed orb|. `width` holds the caller's base width and receives the
// device pen width; `style` receives 0 solid, 1 dash, 2 dot, 3 dash-dot or 4 dash-dot-dot.
void AspectHighlightStyle(const AspectHighlightSettings& settings, int code, float orb, float ratio, bool partile,
                          bool applying, std::int16_t& style, std::int16_t& width);

}  // namespace hy
