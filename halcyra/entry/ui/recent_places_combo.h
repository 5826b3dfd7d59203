#pragma once
// The place list under an entry window's place field: the remembered places, favourites first.
class QComboBox;

namespace hy {

// Refills `combo`'s list with the remembered places' names and keeps its text; no entry is
// selected afterwards and no signal is sent.
void FillRecentPlacesCombo(QComboBox* combo);

}  // namespace hy
