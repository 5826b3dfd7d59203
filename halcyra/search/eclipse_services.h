#pragma once
// What the rest of the program takes from the eclipse files, installed at start-up: the prior
// eclipse of the extra points, the names and descriptions of eclipse charts, and the eclipse-time
// switch of the main settings.
#include <cstdint>

#include "halcyra/search/eclipse_files.h"

namespace hy {

struct DriverHooks;
struct EclipseRecord;

// The eclipse of `kind` (0 either, 1 solar, 2 lunar) at or before jd from the files; `non_partial`
// skips partial solar eclipses. False when the files hold none.
bool FileEclipseBefore(double jd, int kind, bool non_partial, double& eclipse_jd, int& found_kind);
// The engine's form of a file record, for casting its chart.
EclipseRecord CalcEclipseFromFile(int kind, const SolarEclipseRecord& solar, const LunarEclipseRecord& lunar);
// Casts the chart of a file eclipse into the calculated-charts list (radix chart id or 0).
int CastEclipseChart(int kind, const SolarEclipseRecord& solar, const LunarEclipseRecord& lunar, int radix_id);

// The eclipse-chart texts of the driver.
void AddEclipseDriverHooks(DriverHooks& hooks);
// The prior-eclipse search of the extra points and the main settings' "EclipsePhaseTimes".
void RegisterEclipseServices();

}  // namespace hy
