#pragma once
// Shared test fixtures: every test runs with HALCYRA_HOME set to a fresh temporary folder, and
// with a recording message back end so that no box blocks.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// Chooses `path` in an open file dialog and accepts it; false (the dialog left open) while the
// dialog does not yet name that file. The dialog leaves its name box alone while the box has the
// keyboard, so the name is typed there too: a poller calls this again until it returns true.
bool ChooseFileAndAccept(QFileDialog& dialog, const std::string& path);

}  // namespace test
}  // namespace hy
