#pragma once
// The up and down arrows beside a date field.
#include <string>

class QLineEdit;

namespace hy {

// The up and down arrows of a date field, the same in every entry window: the date in `date_box` is
// stepped by CheckDateTimeBox (the name given follows it), and the box takes the focus with the
// part that was stepped selected, also when the focus only comes to it now and its entry selects
// the whole text. A date that cannot be read has said so; the box then only takes the focus.
void StepDateBox(QLineEdit* date_box, std::string& name, int field, int step);

}  // namespace hy
