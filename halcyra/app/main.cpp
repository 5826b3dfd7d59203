// Halcyra's entry point: hands the command line to a running instance, or starts the program.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QThreadPool>
#include <QWindow>

#include <malloc.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "halcyra/app/ui/about_help.h"
#include "halcyra/app/ui/feature_installers.h"
#include "halcyra/app/ui/main_bars.h"
#include "halcyra/app/ui/main_window.h"
#include "halcyra/app/ui/program_run.h"
#include "halcyra/app/ui/program_start.h"
#include "halcyra/program/chart_commands.h"
#include "halcyra/program/instance_handover.h"
#include "halcyra/wheel/font_manager.h"
#include "platform/ui/font_database_warmup.h"
#include "platform/ui/qt_message_backend.h"

namespace {

// Ends the program at once when the main window is first exposed: the start-up benchmark times the
// whole process, from its start to the first exposed main window (HALCYRA_QUIT_WHEN_SHOWN set).
// Watched from the start, since a first start's questions may open over the window before the
// start-up returns; nothing is saved.
class QuitWhenMainWindowExposed : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Expose) return false;
    auto* handle = qobject_cast<QWindow*>(watched);
    if (!handle || !handle->isExposed()) return false;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->windowHandle() == handle && widget->inherits("hy::MainWindow")) std::_Exit(0);
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Two memory arenas: the window thread's, and a second that the font list's thread, the first to
  // start, takes (later threads share one of the two). With one arena for all, the font list's
  // reading of the font configuration, an allocation at every step, kept the window thread waiting
  // for the arena's lock while it made the application object: a tenth of the start-up. The second
  // arena costs some half a megabyte that stays resident (small pieces the configuration's reading
  // freed between what it keeps); its wholly free pages go back when the font list is done.
  mallopt(M_ARENA_MAX, 2);
  // The font list and the splash's picture are made on threads of their own while Qt starts (the
  // picture's waits for the splash window). Both use the application object, which is made after
  // they start and goes after they end. The font list's thread starts first of all: reading the
  // font configuration takes longer than making the application object.
  std::optional<QApplication> application;
  hy::FontDatabaseWarmUp fonts;
  // While the program starts, Qt's painting keeps to one helper thread: the splash picture's large
  // fills would otherwise start a thread for each part, beside the start-up's own threads.
  QThreadPool& painting_helpers = *QThreadPool::globalInstance();
  const int helper_threads = painting_helpers.maxThreadCount();
  painting_helpers.setMaxThreadCount(1);
  hy::EarlySplashPicture splash_picture(hy::SplashVersionText(HALCYRA_VERSION));
  QApplication& app = application.emplace(argc, argv);
  // The application object takes the desktop's locale for the C library too; numbers in files are
  // read and written with a point whatever the desktop's decimal comma (the shown ones follow QLocale).
  std::setlocale(LC_NUMERIC, "C");
  // The main window's lists show the standard screen font (as ControlFont gives it, unless the
  // settings put the glyph font everywhere): its fallback families are looked up on the font
  // list's thread too.
  fonts.ApplicationMade(hy::FontManagerClass::FamiliesFor(hy::FontManagerClass::StdScreenFont()),
                        hy::FontManagerClass::StdFontSize());
  QApplication::setStyle(hy::MakeProgramStyle());
  QApplication::setApplicationName("Halcyra");
  QApplication::setApplicationVersion(HALCYRA_VERSION);
  hy::SetMessageBackend(std::make_unique<hy::QtMessageBackend>());

  // Each argument stays one item of the command line, however many blanks its path holds.
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  std::vector<std::string> items;
  for (const QString& argument : arguments) items.push_back(argument.toStdString());
  const std::string command_line = hy::CommandLineFromArguments(items);

  // One instance works at a time: a later one passes its command line on and ends once the running
  // one says it took it. When none does (nobody runs, or the one that runs does not answer in
  // time) this one starts and serves its command line itself: a request is never dropped.
  if (hy::InstanceHandover::HandOver(command_line) == hy::HandoverResult::kTaken) return 0;
  hy::InstallFeatures();
  hy::InstanceHandover handover;
  handover.Listen();

  QuitWhenMainWindowExposed quit_when_shown;
  if (qEnvironmentVariableIsSet("HALCYRA_QUIT_WHEN_SHOWN")) app.installEventFilter(&quit_when_shown);
  std::string stop_message;
  std::unique_ptr<hy::MainWindow> window = hy::StartMainProgram(command_line, &handover, &stop_message);
  if (!window) {
    QMessageBox::warning(nullptr, "Halcyra", QString::fromStdString(stop_message));
    return 1;
  }
  painting_helpers.setMaxThreadCount(helper_threads);
  return hy::RunProgram(*window);
}
