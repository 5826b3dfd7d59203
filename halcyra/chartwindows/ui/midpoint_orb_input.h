#pragma once
// The question both dial windows ask for the orb within which midpoints are found.
class QWidget;

namespace hy {

// Asks for the midpoint orb (the dial's "Change Orb"), checks the angle and stores it in the settings.
// False when the user cancelled or the text was not an angle.
bool AskMidpointOrb(QWidget* parent);

}  // namespace hy
