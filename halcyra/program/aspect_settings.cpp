#include "halcyra/program/aspect_settings.h"

#include "halcyra/program/main_settings.h"

#include <algorithm>

#include "halcyra/aspects/aspect_highlight.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/aspect_startup.h"
#include "halcyra/wheel/colour_files.h"
#include "halcyra/wheel/glyph_fonts.h"
#include "halcyra/wheel/glyph_set.h"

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
  h.LineWidthMultiplier = static_cast<std::uint8_t>(std::clamp(s.HighlightMultiplier, 0, 255));
  h.AppSepStyle = s.UseAppSepLineStyle;
  h.DrawConjunction = s.DrawConjunction;
  h.Bands.clear();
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
  // Glyphs and colours of the aspects come from the wheel resources, read when they are drawn.
  switches.AspectGlyph = [](int id) {
    const std::string glyph = Glyphs().Aspect(id);
    return glyph.empty() ? std::uint8_t{0} : static_cast<std::uint8_t>(glyph[0]);
  };
  // The symbol itself (as the wheels draw it), not its plain-text name.
  switches.AspectGlyphText = [](int id) { return GlyphText(Glyphs().Aspect(id)).toStdString(); };
  switches.AspectColour = [](int id) -> std::optional<std::uint32_t> {
    if (id < 1 || id > 26) return std::nullopt;
    return ColourTables().AspectColours[static_cast<std::size_t>(id)];
  };
  SetAspectDisplaySource(std::move(switches));
  SetAspectAbbrevSource([](int aspect) {
    AspectDefinition definition;
    return GetAspectRecord(aspect, definition) ? definition.Abbrev : std::string();
  });
  SetAspectColourApplier([] { SetAspectColours(AspectTables().Active); });

  AddSettingsListener(&ApplyMainAspectSettings);
}

}  // namespace hy
