#include "halcyra/dynamicviews/ui/dynamicviews_install.h"

#include "halcyra/dynamic/ui/dynamic_events_window.h"
#include "halcyra/dynamicviews/ui/dynamic_entry_dialog.h"
#include "halcyra/dynamicviews/ui/time_map_window.h"

namespace hy {

void InstallDynamicWindows() {
  TimeMapOpener() = [](QWidget* parent) { ShowTimeMap(parent); };
  DynamicSelectionOpener() = [](QWidget* parent) { ShowDynamicEntry(parent); };
}

}  // namespace hy
