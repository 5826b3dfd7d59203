#pragma once
// The up and down arrows beside a date field.
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QSpinBox;
class QWidget;

namespace hy {

// The up and down arrows of a date field, the same in every entry window: the date in `date_box` is
// stepped by CheckDateTimeBox (the name given follows it), and the box takes the focus with the
// part that was stepped selected, also when the focus only comes to it now and its entry selects
// the whole text. A date that cannot be read has said so; the box then only takes the focus, and
// the result is false. While a step's message is up, a further step of the same box (an arrow's
// repeat) does nothing and is false too.
bool StepDateBox(QLineEdit* date_box, std::string& name, int field, int step);

// Wires the arrows of a date field: `arrows[i]` steps part i of the date, one step at each press
// and each repeat while the arrow is held, through `step_date(i, +1 or -1)`. A step that fails
// (an unreadable date, told in a box) ends the arrow's press: the release went to the box, and the
// arrow would otherwise go on stepping, one box after another.
void ConnectDateArrows(const std::vector<QSpinBox*>& arrows, std::function<bool(int field, int step)> step_date);

// Ends the press an arrow holds (a spin box's or an auto-repeating button's) and with it its repeat.
void EndArrowPress(QWidget* arrow);

}  // namespace hy
