#pragma once
// The questions the main window asks once, at its first activation in the first run of an
// installation: the default place, the update check, the import from an earlier version and the
// news links. "FirstRun" = 0 in the main settings ends them for good.
#include <functional>
#include <string>

class QWidget;

namespace hy {

class MainWindowBase;

// What a Yes does; an unset action leaves the question out.
struct FirstRunActions {
  std::function<void()> CheckUpdates;
  std::function<void()> ImportEarlierVersion;
  std::function<void()> NewsLinks;
};

// The first-run texts, for the tests and the boxes alike.
extern const char* const kFirstRunUpdateOffer;
extern const char* const kFirstRunImportOffer;
extern const char* const kFirstRunNewsOffer;

// True when the settings file of an earlier version 2 to 6 names its data folder, and no version 7
// or 8 settings file does (those are taken over by the start-up itself).
bool EarlierVersionSettingsFound(const std::string& settings_folder);

// Runs the first-run questions when "FirstRun" is not 0, then writes "FirstRun" = 0. The update offer
// is made only when the program file is older than "FirstUpdateCheckDays" (180) days. Returns whether
// the questions were asked.
bool AskFirstRunQuestions(QWidget* parent, const FirstRunActions& actions);

// Asks the questions at the window's first activation (once per run).
void AskFirstRunQuestionsOnFirstActivation(QWidget* window, FirstRunActions actions);
// The program's start: the main window's first activation asks the questions, a Yes running the
// window's own Help > Check for Updates, Utilities > Import (where it is built) and Help > news items.
void InstallFirstRunQuestions(MainWindowBase* window);

}  // namespace hy
