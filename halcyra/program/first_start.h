#pragma once
// What a first start leaves for the windows to ask once the main window is up.

namespace hy {

// This run's start chose the default place from the system's zone (a first start): the user is
// asked to confirm or change it.
bool& DefaultPlaceChosenFromZone();

// The default place's zone looked up afresh in the atlas (the zone in force now), written to the
// settings with the place; after the place was changed.
void UpdateDefaultPlaceZone();

}  // namespace hy
