#pragma once
// Shared test fixtures: every test runs with HALCYRA_HOME set to a fresh temporary folder, and
// with a recording message back end so that no box blocks.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

class QFileDialog;

namespace hy {
class RecordingMessageBackend;

namespace test {

// A temporary HALCYRA_HOME for the duration of one test; removed afterwards.
class TempHomeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The temporary root, ending in '/'.
  const std::string& home() const { return home_; }
  // Writes a file below the root (folders created as needed) and returns its full path.
  std::string WriteFile(const std::string& relative, const std::string& bytes);
  std::string ReadFile(const std::string& path);

  RecordingMessageBackend& messages() { return *messages_; }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::string home_;
  RecordingMessageBackend* messages_ = nullptr;
};

// While it lives, the desktop knows no program for any file type and no mail program: the opener's
// look-up folders lie empty below `root`, no desktop session is named and the browser fallback
// fails. What the environment held comes back afterwards.
class NoDesktopHandlers {
 public:
  explicit NoDesktopHandlers(const std::string& root);
  ~NoDesktopHandlers();
  NoDesktopHandlers(const NoDesktopHandlers&) = delete;
  NoDesktopHandlers& operator=(const NoDesktopHandlers&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The source tree's data/ folder, ending in '/'.
std::string SourceDataDir();

// A copy of the shipped data/ folder at `folder` (ending in '/') whose strings/ folder also holds
// the language file `language_file`: the English table with every part of every text (the parts
// between "|") beginning with `marker` and made 40% longer, as a translation's often are. False
// when the copy could not be made.
bool CopyDataWithMarkedLanguage(const std::string& folder, const std::string& language_file,
                                const std::string& marker);

// Chooses `path` in an open file dialog and accepts it; false (the dialog left open) while the
// dialog does not yet name that file. The dialog leaves its name box alone while the box has the
// keyboard, so the name is typed there too: a poller calls this again until it returns true.
bool ChooseFileAndAccept(QFileDialog& dialog, const std::string& path);

// Kills a save at `kills` random moments, as a crash would: `save(round)` runs over and over in a
// child process, which is killed (SIGKILL) after a random wait. Returns how many times the file at
// `path` was then not one of `whole` exactly (missing counts as damaged). `path` holds whole[0]
// before the first kill.
int DamagedByKilledSaves(const std::string& path, const std::function<void(int round)>& save,
                         const std::vector<std::string>& whole, int kills = 200);

// Runs `work` on a thread of its own while this thread's event loop turns, and returns its result:
// for a call that waits on what this thread serves (a later instance handing over its line).
template <class Work>
auto WhileEventsTurn(Work work) {
  auto result = std::async(std::launch::async, std::move(work));
  while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return result.get();
}

}  // namespace test
}  // namespace hy
