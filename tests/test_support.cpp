#include "tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/desktop_opener.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"

namespace hy::test {

void TempHomeTest::SetUp() {
  dir_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir_->isValid());
  home_ = dir_->path().toStdString() + "/";
  setenv("HALCYRA_HOME", home_.c_str(), 1);
  auto backend = std::make_unique<RecordingMessageBackend>();
  messages_ = backend.get();
  SetMessageBackend(std::move(backend));
}

void TempHomeTest::TearDown() {
  ForgetPendingDesktopOpeners();
  SetMessageBackend(nullptr);
  messages_ = nullptr;
  unsetenv("HALCYRA_HOME");
  dir_.reset();
}

NoDesktopHandlers::NoDesktopHandlers(const std::string& root) {
  const std::string empty = root + "no-desktop-handlers";
  QDir().mkpath(QString::fromStdString(empty));
  const std::vector<std::pair<const char*, const char*>> set = {
      {"XDG_DATA_DIRS", empty.c_str()}, {"XDG_DATA_HOME", empty.c_str()}, {"XDG_CONFIG_HOME", empty.c_str()},
      {"XDG_CONFIG_DIRS", empty.c_str()}, {"BROWSER", "/bin/false"}, {"XDG_CURRENT_DESKTOP", nullptr},
      {"DESKTOP_SESSION", nullptr}, {"KDE_FULL_SESSION", nullptr}, {"GNOME_DESKTOP_SESSION_ID", nullptr},
      {"MATE_DESKTOP_SESSION_ID", nullptr}};
  for (const auto& [name, value] : set) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
}

NoDesktopHandlers::~NoDesktopHandlers() {
  for (const auto& [name, value] : saved_) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
}

std::string TempHomeTest::WriteFile(const std::string& relative, const std::string& bytes) {
  const std::string path = home_ + relative;
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return path;
}

std::string TempHomeTest::ReadFile(const std::string& path) { return ReadWholeFile(path).value_or(std::string()); }

std::string SourceDataDir() { return std::string(HY_SOURCE_DATA_DIR) + "/"; }

bool ChooseFileAndAccept(QFileDialog& dialog, const std::string& path) {
  const QString wanted = QString::fromStdString(path);
  dialog.selectFile(wanted);
  if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->setText(QFileInfo(wanted).fileName());
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first() != wanted) return false;
  static_cast<QDialog&>(dialog).accept();  // the file dialog's own accept() is protected
  return true;
}

}  // namespace hy::test
