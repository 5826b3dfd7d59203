#pragma once
// Puts the calendar into the program: Dynamic > Calendar (and its toolbar button) opens or focuses
// the calendar window, and calendar calculations show the "Calendar Progress" panel with Cancel.
namespace hy {

void InstallCalendarWindows();

}  // namespace hy
