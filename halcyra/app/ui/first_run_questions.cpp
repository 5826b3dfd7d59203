/*
 * Puts up to three yes/no offers to the user on a first run and carries out those accepted.
 * InstallFirstRunQuestions turns menu items of the main window into callbacks, and an event filter
 * waits for the window's first activation. A zero timer then runs AskFirstRunQuestions, which
 * skips an offer whose callback is empty or whose condition fails. The "FirstRun" setting carries
 * the state from one run to the next: it is read before anything else happens and set to 0 after
 * the last offer.
 */
#include "halcyra/app/ui/first_run_questions.h"
#include "halcyra/foundation/text_utils.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "halcyra/app/ui/news_links.h"
#include "halcyra/app/ui/program_run.h"
#include "halcyra/foundation/folder_table.h"
#include "halcyra/foundation/message_box.h"
#include "halcyra/foundation/settings_files.h"
#include "halcyra/program/main_settings.h"
#include "halcyra/program/ui/main_window_base.h"
#include "platform/folders.h"

namespace hy {

const char* const kFirstRunUpdateOffer =
    "It is recommended that you allow Halcyra to check for the availability of program updates via the "
    "internet.\r\n\r\nWould you like to do this now? You can check at any later time by choosing Help / Check for "
    "Program Updates...\r\n\r\nChoose YES to check for updates now.\r\nChoose NO to skip this step.";
const char* const kFirstRunImportOffer =
    "An earlier version of Halcyra has been detected on your computer.\r\n\r\nWould you like to import any charts, "
    "files or settings from your earlier version?\r\n\r\nIf you do not want to do so now, you can do so later by "
    "choosing Utilities / Import Charts and Settings.\r\n\r\nChoose YES to run the import utility now.\r\nChoose NO "
    "to skip this step.";
const char* const kFirstRunNewsOffer =
    "Would you like to obtain the latest set of Vantor links via the internet?\r\n\r\nIf you do not want to do so "
    "now, you can do so later by choosing Help / Vantor.\r\n\r\nChoose YES to obtain the links now.\r\nChoose NO to "
    "skip this step.";

namespace {

// The questions go to the internet or start a long import: No is the button a hasty Enter presses.
constexpr int kQuestion = kMbYesNo | kMbIconQuestion | kMbDefButton2;

// A missing file and a file without a "SystemDataPath" value both give false, so a stray settings
// file does not count as an installation.
bool NamesDataFolder(const std::string& file) {
  return QFileInfo(QString::fromStdString(file)).isFile() &&
         !ReadIniStringFile(kSecProduct, "SystemDataPath", "", file).empty();
}

}  // namespace

// The second loop must come last, because it overrules the first: with halcyra5.ini and
// halcyra7.ini both naming a data folder, found becomes true at 5 and false again at 7.
bool EarlierVersionSettingsFound(const std::string& settings_folder) {
  std::string folder = settings_folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  bool found = false;
  for (int v = 6; v >= 2; --v) {
    // Version 2 has no number in its file name: v = 3 gives "halcyra3.ini", v = 2 gives
    // "halcyra.ini".
    const std::string name = v >= 3 ? "halcyra" + std::to_string(v) + ".ini" : "halcyra.ini";
    if (NamesDataFolder(MatchFileNameNoCase(folder + name))) found = true;
  }
  for (int v = 8; v >= 7; --v) {
    if (NamesDataFolder(MatchFileNameNoCase(folder + "halcyra" + std::to_string(v) + ".ini"))) found = false;
  }
  return found;
}

bool AskFirstRunQuestions(QWidget* parent, const FirstRunActions& actions) {
  // A missing value reads as -1 and so counts as a first run; only a stored 0 stops here.
  if (ReadIniNumber(kSecProduct, "FirstRun", -1) == 0) return false;
  QApplication::processEvents();
  // No automatic news check in the first run: the user is asked below.
  News().NewsAutoCheck = false;

  const int days = static_cast<int>(ReadIniNumber(kSecProduct, "FirstUpdateCheckDays", 180));
  const QFileInfo program(QCoreApplication::applicationFilePath());
  // Age is in whole days and the test below is strict: with the default of 180, a program file 180
  // days old brings no offer, one of 181 days does. A file that cannot be found counts as 0 days
  // old.
  const qint64 age = program.exists() ? program.lastModified().daysTo(QDateTime::currentDateTime()) : 0;
  if (actions.CheckUpdates && age > days &&
      ShowMessage(kFirstRunUpdateOffer, kQuestion, "Check for Updates?") == kIdYes) {
    actions.CheckUpdates();
  }
  if (actions.ImportEarlierVersion && EarlierVersionSettingsFound(GetSpecialFolder(36)) &&
      ShowMessage(kFirstRunImportOffer, kQuestion, "Import Charts/Files/Settings?") == kIdYes) {
    // Repaints at once, without waiting for the event loop, so the closed box leaves no hole in
    // the window while the import runs.
    if (parent) parent->repaint();
    actions.ImportEarlierVersion();
  }
  // Without a website address the links are the shipped ones: there is nothing to fetch.
  if (actions.NewsLinks && !TrimBlanks(MainSettings().WebsiteAddress).empty() &&
      ShowMessage(kFirstRunNewsOffer, kQuestion, "Vantor") == kIdYes) {
    if (parent) parent->repaint();
    actions.NewsLinks();
  }
  // Written last, so a run that ends while a box is still open asks again next time. Answering No,
  // or meeting no condition at all, also uses up the first run.
  WriteIniNumber(kSecProduct, "FirstRun", 0);
  return true;
}

namespace {

class FirstActivationWatcher : public QObject {
 public:
  FirstActivationWatcher(QWidget* window, FirstRunActions actions)
      : QObject(window), window_(window), actions_(std::move(actions)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::WindowActivate && !done_) {
      // Set before the timer is started: closing a message box activates the window again, which
      // would otherwise queue the questions a second time.
      done_ = true;
      // Asked once the activation has finished, so that the window stands painted behind the boxes.
      QPointer<QWidget> window = window_;
      FirstRunActions actions = actions_;
      // The window is the timer's context object, so destroying it cancels the call; the actions
      // are captured by copy and do not depend on this watcher.
      QTimer::singleShot(0, window_, [window, actions] {
        // A window closed or closing meanwhile (the program ending) asks nothing.
        if (window && window->isVisible() && !MainWindowClosing() && !MainWindowShutDown())
          AskFirstRunQuestions(window, actions);
      });
    }
    return false;
  }

 private:
  QWidget* window_;
  FirstRunActions actions_;
  bool done_ = false;
};

}  // namespace

void AskFirstRunQuestionsOnFirstActivation(QWidget* window, FirstRunActions actions) {
  if (!window) return;
  // The window owns the watcher as its child and deletes it.
  window->installEventFilter(new FirstActivationWatcher(window, std::move(actions)));
}

void InstallFirstRunQuestions(MainWindowBase* window) {
  if (!window) return;
  FirstRunActions actions;
  // Whether an item is enabled is decided here, once, so the menu must be set up before this call.
  // The callback keeps a bare pointer to the action, which must still exist when the user answers.
  auto item = [window](const char* name) -> std::function<void()> {
    QAction* action = window->Action(name);
    if (!action || !action->isEnabled()) return nullptr;  // a feature not built asks nothing
    return [action] { action->trigger(); };
  };
  actions.CheckUpdates = item("HelpCheckUpdate");
  actions.ImportEarlierVersion = item("UtilImport");
  actions.NewsLinks = item("mnuVantor");
  AskFirstRunQuestionsOnFirstActivation(window, std::move(actions));
}

}  // namespace hy
