#pragma once
// "Wait...": the small topmost window that shows the creation or migration of the user-files
// folders at start-up (the folder and file being worked on and a bar of one step per folder).
#include <memory>

#include "halcyra/foundation/user_files_setup.h"

class QWidget;

namespace hy {

// The window the start-up's folder work drives; its widget is made on first use.
std::unique_ptr<UserFilesWaitWindow> MakeUserFilesWaitWindow();
// The window's widget while one is shown (tests look at it), else nullptr.
QWidget* ShownUserFilesWaitWidget();

}  // namespace hy
