#include "halcyra/pagedraw/pagedraw_install.h"

#include "halcyra/calc/chart_descriptions.h"
#include "halcyra/pagedraw/aspect_filter.h"
#include "halcyra/pagedraw/aspect_grid.h"
#include "halcyra/pagedraw/chart_texts.h"
#include "halcyra/pagedraw/wheel_object.h"
#include "halcyra/pages/captions.h"
#include "halcyra/pages/page_drawers.h"
#include "halcyra/program/main_settings.h"

namespace hy {

void InstallPageDrawing() {
  PageObjectDrawers drawers = InstalledPageObjectDrawers();
  drawers.DrawWheelObject = DrawWheelPageObject;
  drawers.DrawGridObject = DrawGridPageObject;
  drawers.DrawChartDetailsText = DrawChartDetailsTextObject;
  drawers.DrawPointPositionText = DrawPointPositionTextObject;
  SetPageObjectDrawers(std::move(drawers));
  // The superimposition caption object names the superimposition the wheels are drawn with.
  SetSuperimposeTextFunction(&SuperimposeText);
  // The aspect filter the user chose (and saved) hides its aspects from the first page on.
  AddSettingsListener(&LoadAspectFilterFromSettings);
  LoadAspectFilterFromSettings();
}

}  // namespace hy
