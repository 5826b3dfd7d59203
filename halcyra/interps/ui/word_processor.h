#pragma once
// Opens a finished report document: with UseDefaultWP through the desktop's opener for its file
// type, otherwise with the configured word processor (WordProcessor), falling back from one to the
// other once.
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

namespace hy {

// False when neither could open it (the caller then shows the document itself).
bool OpenInWordProcessor(const std::string& file_name, QWidget* parent);

// Starts a program with arguments, detached; installable so that tests record it.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetProgramStarter(ProgramStarter starter);

}  // namespace hy
