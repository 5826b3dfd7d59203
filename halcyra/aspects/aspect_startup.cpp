#include "halcyra/aspects/aspect_startup.h"

#include "halcyra/aspects/aspect_finder.h"
#include "halcyra/aspects/aspect_manager.h"
#include "halcyra/aspects/aspect_patterns.h"
#include "halcyra/aspects/aspect_queries.h"
#include "halcyra/aspects/aspect_set.h"
#include "halcyra/aspects/aspect_set_file.h"

namespace hy {

void InitAspectTables() {
  AspectTablesState& t = AspectTables();
  LoadStandardAspectSet(t.Active);
  LoadStandardAspectSet(t.Standard);
  AspectManager();
  InitPointOrder();
  LoadAspectPatterns();
}

void ApplyAspectSettings(const AspectSettingValues& v) {
  AspectSettings& s = AspectOptions();
  s.PartileType = v.PartileType;
  s.PartileOrb = v.PartileOrb;
  s.UseTranOrbsForTranCharts = v.UseTranOrbsForTranCharts;
  ParseAspectOrder(v.AspectOrder);
  AspectManager().SetIniValues(v.AspectFileName, v.AspectStarName, v.AspectAstName, v.AspectPartName);
  LoadPatternPointSelection(v.PatternPointsFileName);
  bool failed = false;
  LoadAspectSet(false, failed, std::string());
}

}  // namespace hy
