#pragma once
// Whether a window that has just become the active one was come to from elsewhere, or only got the
// keyboard back from a box it put up itself: the steps a window runs as the user comes to it
// (its lists and fields filled again from the program's state) belong to the first alone.
class QWidget;

namespace hy {

// True when `window` became the active window from another window of the program (or for the first
// time). False when it only took the keyboard back from a message box or a standard chooser (file,
// colour, font, print) that stood over it, or when it was the last window in use anyway (the user
// came back from another program). Asked from the window's own activation handler.
bool ActivatedFromElsewhere(const QWidget* window);

}  // namespace hy
