#pragma once
// The place list under an entry window's place field: the remembered places, favourites first.
class QComboBox;

namespace hy {

// Refills `combo`'s list with the remembered places' names and keeps its text; no entry is
// selected afterwards and no signal is sent.
void FillRecentPlacesCombo(QComboBox* combo);

// A place combo box takes a remembered place by its name alone only when the user has typed that
// name (or picks it from the list). The box's own habit is to select the entry of its text whenever
// editing ends: merely entering and leaving the field would then replace the country, zone and
// coordinates of another place of that name, which the fields show, by the remembered one's.
// FillRecentPlacesCombo does this for the boxes it fills; calling it again changes nothing.
void PickPlacesOnlyFromTheList(QComboBox* combo);

}  // namespace hy
