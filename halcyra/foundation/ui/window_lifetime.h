#pragma once
// The lifetime and keyboard checks of windows: windows kept for the whole run end with the
// application object, and accelerators ("&X") are unique where they are pressed.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace hy {

// Runs `release` when the application object ends, before it takes the window system down, so that
// a window kept in a function-local static never outlives the application (deleting a widget after
// that crashes at exit). Each call adds one release; they run once, in the order given.
void ReleaseWithApplication(std::function<void()> release);

// The keyboard accelerators ("&X") that clash among the controls a window shows at once (its menu
// bar's titles with them). Items of one menu may share a letter, as the menus give them: the key
// then moves between those items. One text a clash, naming the window, the key and the captions;
// empty when every accelerator is unique.
std::vector<std::string> DuplicateAccelerators(QWidget* window);

}  // namespace hy
