#pragma once
// What the page-drawing benchmarks share: a temporary home, the program's data folder, the wheel
// services, the displayed points and the page drawing installed, and one natal chart in slot 1
// (London latitude, 21 March 1990 12:00).
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

#include "halcyra/aspects/aspect_queries.h"
#include "halcyra/calc/chart_table.h"
#include "halcyra/calc/point_selection.h"
#include "halcyra/calc/work_slot_calc.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/pagedraw/pagedraw_install.h"
#include "halcyra/wheel/wheel_services.h"

namespace bench_support {

inline std::unique_ptr<QTemporaryDir> g_home;

inline void SetUpPageDrawingBench() {
  g_home = std::make_unique<QTemporaryDir>();
  setenv("HALCYRA_HOME", g_home->path().toUtf8().constData(), 1);
  setenv("HOME", g_home->path().toUtf8().constData(), 1);
  hy::InitFolders(0);
  hy::FolderTable().paths[hy::kFolderProgram] = std::string(HY_SOURCE_DATA_DIR) + "/";
  hy::InitWheelServices(hy::WheelStartSettings{}, g_home->path().toStdString() + "/none.ini");
  hy::InitPointOrder();
  hy::ResetPointSelections();
  bool failed = false;
  hy::ReadPointFile(std::string(HY_SOURCE_DATA_DIR) + "/defaults/Points & Colors/plan&ch.pts",
                    hy::PointSelections().DisplayedPoints, false, failed);
  hy::InstallPageDrawing();
  hy::ChartRecord r;
  r.ChartType = 1;
  r.Method = 1;
  r.HouseSystem = 5;
  r.Zodiac = 1;
  r.Coordinates = 1;
  r.Details.Name = "Bench";
  r.Details.Latitude = 51.5f;
  r.Details.Moment = hy::DateTimeRecord{1990, 3, 21, 12, 0, 0};
  hy::CalcChartForListing(r, hy::ChartTable(1));
  hy::ChartTable(1).ChartId = 1;
  hy::ChartTable(1).Record = r;
}

}  // namespace bench_support
