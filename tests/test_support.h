#pragma once
// Shared test fixtures: every test runs with HALCYRA_HOME set to a fresh temporary folder, and
// with a recording message back end so that no box blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QTemporaryDir>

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

// The source tree's data/ folder, ending in '/'.
std::string SourceDataDir();

}  // namespace test
}  // namespace hy
