#include "halcyra/interps/ui/word_processor.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "halcyra/program/main_settings.h"
#include "halcyra/foundation/ui/url_opener.h"
#include "halcyra/foundation/message_box.h"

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

}  // namespace

void SetProgramStarter(ProgramStarter starter) { Starter() = std::move(starter); }

bool OpenInWordProcessor(const std::string& file_name, QWidget*) {
  MainSettingsRecord& s = MainSettings();
  if (s.WordProcessor.empty()) s.UseDefaultWP = true;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!s.UseDefaultWP) {
      const QString program = QString::fromStdString(s.WordProcessor);
      const bool found = QFileInfo(program).isExecutable() || !QStandardPaths::findExecutable(program).isEmpty();
      if (!found) {
        ShowMessage("The file " + Upper(s.WordProcessor) + " was not found.\r\n\r\n" +
                        "The default word processor will be tried instead.\r\n\r\n" +
                        "You may use the Word Processor menu item to specify the correct path and name of another "
                        "word processor if you wish.",
                    kMbOk | kMbIconStop, "Invalid Word Processor");
        // Changed for this run only; the stored settings keep the user's choice.
        s.UseDefaultWP = true;
        continue;
      }
      if (StartProgram(program, {QString::fromStdString(file_name)})) return true;
      ShowMessage("An error occurred whilst attempting to start the Word Processor: " + s.WordProcessor +
                      "\r\n\r\nError: 5\r\nThe program could not be started.",
                  kMbOk | kMbIconStop, "Cannot View Report");
      return false;
    }
    if (OpenUrl(QUrl::fromLocalFile(QString::fromStdString(file_name)))) return true;
    // Nothing on the desktop opens this file type: the configured word processor, when there is one.
    if (s.WordProcessor.empty()) return false;
    s.UseDefaultWP = false;
  }
  return false;
}

}  // namespace hy
