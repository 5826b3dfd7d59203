#pragma once
// The one-line window in which a colour scheme's name is typed when it is saved.
namespace hy {

// Installs the window as the colour schemes' name asker.
void InstallSchemeNameAsker();

}  // namespace hy
