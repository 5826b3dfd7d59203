#pragma once
// Opens a finished report document: with UseDefaultWP through the desktop's opener for its file
// type, otherwise with the configured word processor (WordProcessor), falling back from one to the
// other once.
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

namespace hy {

// What a caller does when, later, no program took the document; `why` is a sentence for the user.
using DocumentNotOpened = std::function<void(const std::string& why)>;

// False when neither could be started (the caller then shows the document itself). The desktop's
// opener answers later: when nothing took the file, `not_opened` runs on the window thread, or,
// without one, ShowUnopenedDocument.
bool OpenInWordProcessor(const std::string& file_name, QWidget* parent, DocumentNotOpened not_opened = {});

// The usual pairing: the word processor, or, when none takes it, `document` (the file's text) in the
// program's own document window under `title`.
void OpenDocumentOrShowIt(const std::string& file_name, const std::string& title, const std::string& document,
                          bool rich, QWidget* parent, const std::string& kind = "Interpretations");

// A document no program opened: rich and plain text in the program's own document window, any
// other kind as a message saying where it was written, offering to open its folder.
void ShowUnopenedDocument(const std::string& file_name, const std::string& title, QWidget* parent,
                          const std::string& why = {});

// Starts a program with arguments, detached; installable so that tests record it.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetProgramStarter(ProgramStarter starter);

}  // namespace hy
