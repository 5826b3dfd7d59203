/*
 * Carries the aspect part of the main settings over to the aspect code. One function copies names,
 * orbs and line pens in a single pass; the startup function prepares the tables, installs two
 * display switches and registers the copying function as a settings listener.
 */
#include "halcyra/app/aspect_settings.h"

#include "halcyra/app/main_settings.h"
#include <algorithm>

#include "halcyra/aspects/aspect_highlight.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/aspect_startup.h"

namespace hy {

void ApplyMainAspectSettings() {
  const MainSettingsRecord& s = MainSettings();
  AspectSettingValues v;
  v.AspectFileName = s.AspectFileName;
  v.AspectStarName = s.AspectStarName;
  v.AspectAstName = s.AspectAstName;
  v.AspectPartName = s.AspectPartName;
  v.AspectOrder = s.AspectOrder;
  v.PartileType = s.PartileType;
  v.PartileOrb = s.PartileOrb;
  v.UseTranOrbsForTranCharts = s.UseTranOrbsForTranCharts;
  v.PatternPointsFileName = s.PatternPointsFileName;
  ApplyAspectSettings(v);

  // The pens of aspect lines.
  AspectHighlightSettings& h = AspectHighlightOptions();
  h.HighlightType = s.HighlightAlgorithm;
  // Clamped before narrowing to a byte: 300 becomes 255, where a bare cast would wrap to 44.
  h.LineWidthMultiplier = static_cast<std::uint8_t>(std::clamp(s.HighlightMultiplier, 0, 255));
  h.AppSepStyle = s.UseAppSepLineStyle;
  // The options object outlives this call, so without clearing, each further run would append the
  // bands again.
  h.Bands.clear();
  // The shorter list sets the number of bands: five orbs with three multipliers give three.
  for (std::size_t i = 0; i < s.HighlightMaxOrb.size() && i < s.HighlightStepMultiplier.size(); ++i) {
    h.Bands.push_back({static_cast<float>(s.HighlightMaxOrb[i]),
                       static_cast<std::uint8_t>(std::clamp(s.HighlightStepMultiplier[i], 0, 255))});
  }
}

void InitAspectsAtStartup() {
  InitAspectTables();
  // The switches are read at each test, so a menu toggle takes effect at once.
  AspectDisplaySource switches;
  switches.NodalOpposition = [] { return MainSettings().ShowNodalOpposition; };
  switches.AspectGlyphs = [] { return MainSettings().AspectGlyphs; };
  SetAspectDisplaySource(std::move(switches));
  // Names, orbs and pens are copies, so unlike the switches they follow a changed setting only
  // when this function runs again.
  AddSettingsListener(&ApplyMainAspectSettings);
}

}  // namespace hy
