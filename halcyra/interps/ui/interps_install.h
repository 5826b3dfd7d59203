#pragma once
// Puts the interpretations into the running program: the main window's firdaria and midpoint
// interpretation reports, the printer's paper size for documents, and the interpretation file
// services the dynamic report's event titles and texts read.
#include <functional>
#include <string>

namespace hy {

class MainWindowBase;
class frmMidpMod;
}
class QWidget;
namespace hy {

void InstallInterpretations();

// The full interpretation report dialog (view) on one chart (second 0) or a synastry pair.
void RunInterpretationsReport(QWidget* parent, int first, int second, bool view);

// Reports > Full Report and Synastry Report ("InterpsFull", "InterpsSyn"), Firdaria Report and Midpoints Report items ("mnuFirdaria0".."2", "mnuMidpoints0", "1").
void RunInterpsCommand(MainWindowBase* window, const std::string& item);

// Shows the midpoint options modally; installable so that tests fill it in (returns the dialog's
// result). Unset, the dialog's own exec().
using MidpointOptionsRunner = std::function<int(frmMidpMod& dialog)>;
void SetMidpointOptionsRunner(MidpointOptionsRunner runner);

// Where the reports are saved: "<name><ext>" in the user's reports folder.
std::string InterpDocumentPath(const std::string& name);

}  // namespace hy
