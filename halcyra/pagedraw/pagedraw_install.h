#pragma once
// Plugs the chart-page drawing into the page renderer: wheels, dials and aspect grids.

namespace hy {

// Installs the wheel and grid drawers, keeping the drawers other subsystems installed.
void InstallPageDrawing();

}  // namespace hy
