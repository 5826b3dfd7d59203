#pragma once
// What a first start leaves for the windows to ask once the main window is up.

namespace hy {

// This run's start chose the default place from the system's zone (a first start): the user is
// asked to confirm or change it.
bool& DefaultPlaceChosenFromZone();

// The atlas steps that the start-up leaves until its main window is up, run once per start (a later
// call does nothing): on a first start the default place taken from the system's zone (see
// DefaultPlaceChosenFromZone), then, for that place or when the settings ask for it
// ("AutoTimezone"), the default place's zone in force now, given to the first favourite place too
// and saved. Charts cast from the command line or a start-up task list must see its result: they
// are cast after it. True when the default place or its zone was looked up afresh.
bool FinishStartupPlaceZone();

// The default place's zone looked up afresh in the atlas (the zone in force now), written to the
// settings with the place; after the place was changed.
void UpdateDefaultPlaceZone();

}  // namespace hy
