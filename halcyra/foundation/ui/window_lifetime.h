#pragma once
// The lifetime and keyboard checks of windows: windows kept for the whole run end with the
// application object, and accelerators ("&X") are unique where they are pressed.
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace hy {

// Runs `release` when the application object ends, before it takes the window system down, so that
// a window kept in a function-local static never outlives the application (deleting a widget after
// that crashes at exit). Each call adds one release; they run once, in the order given.
void ReleaseWithApplication(std::function<void()> release);

// A window kept for the whole run (made on first use, hidden between uses) says here how it goes,
// when it is made: ReleaseRunWindows runs each `release` once, so that a run started again in the
// same process (a test starting the program) begins without the last run's windows, as a new
// process would. A release finds its window already gone (closed, or deleted with its owner) as
// often as not, and then does nothing.
void ReleaseWithRun(std::function<void()> release);
void ReleaseRunWindows();

// The keyboard accelerators ("&X") that clash among the controls a window shows at once (its menu
// bar's titles with them). Items of one menu may share a letter, as the menus give them: the key
// then moves between those items. One text a clash, naming the window, the key and the captions;
// empty when every accelerator is unique. A group of captions in `shared_by_design` (all the
// captions that share the letter, in any order) is no clash: a window whose given captions share a
// letter lets the key move the focus between those controls.
std::vector<std::string> DuplicateAccelerators(QWidget* window, const std::vector<QStringList>& shared_by_design = {});

}  // namespace hy
