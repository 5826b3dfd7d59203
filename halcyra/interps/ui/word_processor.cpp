/*
 * Gets a written report in front of the user by trying the configured program, the desktop's
 * opener and, as a last resort, the program's own document window or a message. UseDefaultWP in
 * the main settings picks which outside way goes first, and failed attempts can rewrite it, so one
 * call affects the next. The configured program answers at once but the desktop through a
 * callback, so the last resort can still run after OpenInWordProcessor has returned true.
 */
#include "halcyra/interps/ui/word_processor.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/interps/ui/interp_document_window.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace hy {
namespace {

ProgramStarter& Starter() {
  static ProgramStarter starter;
  return starter;
}

bool StartProgram(const QString& program, const QStringList& arguments) {
  if (Starter()) return Starter()(program, arguments);
  return QProcess::startDetached(program, arguments);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The document in front and active. While a dialog holds the program (the report dialog stays
// open after View), the document belongs to that dialog: a window outside it could not be used
// and would open behind it.
void BringUpDocument(QWidget& view) {
  QWidget* modal = QApplication::activeModalWidget();
  bool inside = false;
  // The walk starts at the view itself, so a view that is the modal dialog or lies below it keeps
  // its parent.
  for (const QWidget* w = &view; w && modal; w = w->parentWidget()) inside = inside || w == modal;
  if (modal && modal != &view && !inside) {
    // Read before setParent, which hides the widget and moves it. Passing the window flags along
    // keeps the view a separate window instead of embedding it in the dialog.
    const QRect placed = view.geometry();
    const bool was_shown = view.isVisible();
    view.setParent(modal, view.windowFlags());
    if (was_shown) view.setGeometry(placed);
  }
  if (view.isMinimized()) view.showNormal();
  view.show();
  view.raise();
  view.activateWindow();
}

}  // namespace

void SetProgramStarter(ProgramStarter starter) { Starter() = std::move(starter); }

namespace {

// The two failures differ for the caller: a missing program switches UseDefaultWP on, which lets
// the desktop be tried, while one that exists but does not start leaves the flag alone.
bool StartConfiguredWordProcessor(const std::string& file_name) {
  MainSettingsRecord& s = MainSettings();
  const QString program = QString::fromStdString(s.WordProcessor);
  // The first test takes a path; the second looks a bare name up in PATH.
  const bool found = QFileInfo(program).isExecutable() || !QStandardPaths::findExecutable(program).isEmpty();
  if (!found) {
    ShowMessage("The file " + Upper(s.WordProcessor) + " was not found.\r\n\r\n" +
                    "The default word processor will be tried instead.\r\n\r\n" +
                    "You may use the Word Processor menu item to specify the correct path and name of another "
                    "word processor if you wish.",
                kMbOk | kMbIconStop, "Invalid Word Processor");
    // Changed for this run only; the stored settings keep the user's choice.
    s.UseDefaultWP = true;
    return false;
  }
  if (StartProgram(program, {QString::fromStdString(file_name)})) return true;
  ShowMessage("An error occurred whilst attempting to start the Word Processor: " + s.WordProcessor +
                  "\r\n\r\nError: 5\r\nThe program could not be started.",
              kMbOk | kMbIconStop, "Cannot View Report");
  return false;
}

}  // namespace

bool OpenInWordProcessor(const std::string& file_name, QWidget* parent, DocumentNotOpened not_opened) {
  MainSettingsRecord& s = MainSettings();
  if (s.WordProcessor.empty()) s.UseDefaultWP = true;
  const bool tried_configured = !s.UseDefaultWP;
  if (tried_configured) {
    if (StartConfiguredWordProcessor(file_name)) return true;
    // Still off only when the program was found but did not start: the desktop is not tried and
    // the caller takes over.
    if (!s.UseDefaultWP) return false;
  }
  // The desktop's opener for the type; when it reports that nothing took the file, the configured
  // word processor, else the caller's own view of the document.
  QPointer<QWidget> owner(parent);
  const bool had_owner = parent != nullptr;
  // The callback may run after this function has returned, so it holds copies, and the QPointer
  // reads null once the parent is destroyed.
  OpenLocalFile(file_name, [file_name, owner, had_owner, not_opened, tried_configured](const DesktopOpenerResult& result) {
    if (result.Ok) return;
    MainSettingsRecord& settings = MainSettings();
    // tried_configured prevents a second attempt within one call. When the program starts here,
    // UseDefaultWP stays off and later calls try it first.
    if (!tried_configured && !settings.WordProcessor.empty()) {
      settings.UseDefaultWP = false;
      if (StartConfiguredWordProcessor(file_name)) return;
    }
    if (not_opened) {
      not_opened(result.Error);
      return;
    }
    ShowUnopenedDocument(file_name, "", had_owner ? owner.data() : nullptr, result.Error);
  });
  return true;
}

void OpenDocumentOrShowIt(const std::string& file_name, const std::string& title, const std::string& document,
                          bool rich, QWidget* parent, const std::string& kind) {
  QPointer<QWidget> owner(parent);
  auto show = [owner, title, document, rich, file_name, kind](const std::string&) {
    frmInterpDocument& view = TheInterpDocument(owner.data());
    view.ShowDocument(title, document, rich, file_name, kind);
    BringUpDocument(view);
  };
  // A false result comes back before the desktop is asked, so show cannot run both here and from
  // the callback.
  if (!OpenInWordProcessor(file_name, parent, show)) show({});
}

void ShowUnopenedDocument(const std::string& file_name, const std::string& title, QWidget* parent,
                          const std::string& why) {
  const QFileInfo info(QString::fromStdString(file_name));
  const QString suffix = info.suffix().toLower();
  if (suffix == "rtf" || suffix == "txt") {
    // A file that cannot be read falls through to the message below.
    const auto bytes = ReadWholeFile(file_name);
    if (bytes) {
      frmInterpDocument& view = TheInterpDocument(parent);
      view.ShowDocument(title.empty() ? info.fileName().toStdString() : title, Cp1252ToUtf8(*bytes), suffix == "rtf",
                        file_name);
      BringUpDocument(view);
      return;
    }
  }
  ShowFileWhereItWent(file_name, why);
}

}  // namespace hy
