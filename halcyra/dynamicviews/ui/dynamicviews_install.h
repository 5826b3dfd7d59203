#pragma once

namespace hy {

// Connects the dynamic report windows to the program: the dynamic report's Time Map button opens
// the time map, and Dynamic > Transits & Progressions opens the selection dialog.
void InstallDynamicWindows();

}  // namespace hy
