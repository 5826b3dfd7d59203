#pragma once
// Puts the interpretations into the running program: the main window's firdaria and midpoint
// interpretation reports, the printer's paper size for documents, and the interpretation file
// services the dynamic report's event titles and texts read.
#include <functional>
#include <string>

namespace hy {

class MainWindowBase;
class frmMidpMod;

void InstallInterpretations();

// Reports > Firdaria Report and Midpoints Report items ("mnuFirdaria0".."2", "mnuMidpoints0", "1").
void RunInterpsCommand(MainWindowBase* window, const std::string& item);

// Shows the midpoint options modally; installable so that tests fill it in (returns the dialog's
// result). Unset, the dialog's own exec().
using MidpointOptionsRunner = std::function<int(frmMidpMod& dialog)>;
void SetMidpointOptionsRunner(MidpointOptionsRunner runner);

// Where the reports are saved: "<name><ext>" in the user's reports folder.
std::string InterpDocumentPath(const std::string& name);

}  // namespace hy
