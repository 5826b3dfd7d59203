#pragma once
// The first start's question about the default place: the place taken from the system's zone is
// shown, and the user keeps it or picks another from the atlas.

class QWidget;

namespace hy {

// Asks once, on a first start that chose the default place from the system's zone. Keeping it
// changes nothing; a place picked from the atlas becomes the default place (with its zone in force
// now) and is written to the settings. Run through RunAtlasModal, so tests answer it.
void AskDefaultPlaceOnFirstRun(QWidget* parent);

}  // namespace hy
