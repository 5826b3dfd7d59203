// Listorel: edits the Utilities menu file that Halcyra reads at its start.
#include <QApplication>
#include <QStringList>

#include <clocale>
#include <memory>

#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/settings_files.h"
#include "listorel/ui/main_form.h"
#include "platform/ui/qt_message_backend.h"
#include "platform/ui/modal_kept_shown.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/typed_text_guard.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The application object takes the desktop's locale for the C library too; numbers in files are
  // read and written with a point whatever the desktop's decimal comma (the shown ones follow QLocale).
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Listorel");
  hy::SetMessageBackend(std::make_unique<hy::QtMessageBackend>());
  hy::InstallWindowFit();
  hy::InstallWindowHandOver();
  hy::InstallModalKeptShown();
  hy::InstallTypedTextGuard();
  hy::InitFolders(0);
  hy::SetMainSettingsPathFromCommandLine("");  // the main program's settings file, as the other editors
  // The command line is the menu file's path; a path with blanks may arrive as several arguments.
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  hy::MainForm form(arguments.join(' ').toStdString());
  form.show();
  return QApplication::exec();
}
