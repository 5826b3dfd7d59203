#pragma once

class QWidget;

namespace hy {

// Connects the dynamic report windows to the program: the dynamic report's Time Map button opens
// the time map, its Interps Report button writes the interpretations document, and Dynamic >
// Transits & Progressions opens the selection dialog.
void InstallDynamicWindows();

// "Interps &Report..": writes "dynamic" + the report extension in the reports folder from report 0
// and the event list's header, then opens it in the word processor (or, failing that, in the
// program's document window). A file that cannot be written is reported and nothing is opened.
void RunDynamicInterpsReport(QWidget* parent);

}  // namespace hy
