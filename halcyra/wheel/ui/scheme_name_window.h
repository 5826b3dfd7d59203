#pragma once
// Asks for the name under which a colour scheme is saved, in the program's one-line input window.
namespace hy {

// Installs the window as the colour schemes' name asker.
void InstallSchemeNameAsker();

}  // namespace hy
