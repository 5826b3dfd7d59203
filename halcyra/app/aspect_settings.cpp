#include "halcyra/app/aspect_settings.h"

#include "halcyra/app/main_settings.h"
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
}

void InitAspectsAtStartup() {
  InitAspectTables();
  // The switches are read at each test, so a menu toggle takes effect at once.
  AspectDisplaySource switches;
  switches.NodalOpposition = [] { return MainSettings().ShowNodalOpposition; };
  switches.AspectGlyphs = [] { return MainSettings().AspectGlyphs; };
  SetAspectDisplaySource(std::move(switches));
  AddSettingsListener(&ApplyMainAspectSettings);
}

}  // namespace hy
