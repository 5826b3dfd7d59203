#pragma once
// Whether the program's file-management window has been registered (SetFileManagerWindow): the
// windows that can open it for a kind of file use it then, and their own file dialog otherwise.
namespace hy {

bool HasFileManagerWindow();

}  // namespace hy
