#pragma once
// The page object under a point of a shown page, and the write-back of its edited properties into
// the page layout file it was drawn from.
#include <string>

#include "halcyra/pages/displayed_pages.h"

namespace hy {

// The object (1-based index among the page entry's drawn objects) under (x, y) in the page
// picture's pixels: the one drawn last first; a wheel only inside its circle, a half grid only on
// and below its diagonal, and types that cannot be selected never. 0 when none (also for an entry
// outside 1..17). `type_name` gets the full name of the type tested last.
int HitTestPageObject(int page_entry, float x, float y, std::string& type_name);

// The object of the shown pages that the chart view selected last (0 none), and its page entry.
struct PageObjectSelection {
  int Entry = 0;
  int Object = 0;
};
PageObjectSelection& SelectedPageObject();

// Copies the editable properties (frame, wheel file, data file, point files of chart places 1..4,
// aspect set, rulership set, modulus, orb, weighting, caption, zodiac) of the drawn objects of a
// page entry into its page layout file and saves it. `only_object` > 0 writes that object alone.
// Records that are empty or whose type no longer matches the layout's object are left out, so a
// layout changed since it was drawn never gets another object's values. False with `error` when
// the layout cannot be read or saved (the file is then unchanged). A shipped layout is never
// written: the save goes to the user's copy in the Pages folder, which the page entry then names,
// and `saved_to` (when given) gets that copy's path.
bool WriteBackPageObjects(const std::string& page_file, int format_index, int page_entry, int only_object,
                          std::string& error, std::string* saved_to = nullptr);

// Stores an edited copy of an object into the page entry's drawn-object record and writes it back
// into the page file.
bool SavePageObjectEdit(int page_entry, int object, const DrawnObject& edited, std::string& error,
                        std::string* saved_to = nullptr);

}  // namespace hy
