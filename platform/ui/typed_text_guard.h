#pragma once
// Every editable list box takes what is typed, as typed: Qt's inline completion from the box's own
// list (which would turn a typed "0" into a remembered "02°Ar00'00''", or "Par" into the last
// Paris) is dropped as soon as the box is entered.

namespace hy {

// Installs the guard on the application (once; later calls do nothing).
void InstallTypedTextGuard();

}  // namespace hy
