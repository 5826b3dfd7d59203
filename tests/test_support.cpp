/*
 * Gives tests a private home folder and ways to drive windows, saves and file permissions. The
 * fixture and the two guard classes change state of the process or thread (environment variables,
 * the message back end, effective capabilities) and undo it when they end, so their lifetimes must
 * nest. Waiting rests on two forms: WaitFor blocks its caller in short nested event loops, while
 * WhenReady returns at once and polls from a timer. WhenModal is built on WhenReady, and RunQueued
 * on WaitFor.
 */
#include "tests/test_support.h"

#include "tests/file_permissions.h"
#include "tests/wait_for.h"

#include <fstream>
#include <filesystem>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QPointer>
#include <QApplication>
#include <QWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/desktop_opener.h"
#include "platform/file_io.h"
#include "platform/message_backend.h"

namespace hy::test {

namespace {
// The two capabilities are numbers 1 and 2, so the mask is 2 | 4 = 6 and lies in the first 32-bit
// word, data[0].
constexpr unsigned kFileOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
// Version 3 of the call takes two data words. Pid 0 means the calling thread, so a
// HeldToFilePermissions must be destroyed on the thread that made it.
bool Capabilities(__user_cap_header_struct& header, __user_cap_data_struct (&data)[2], bool set) {
  header.version = _LINUX_CAPABILITY_VERSION_3;
  header.pid = 0;
  return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}
}  // namespace

HeldToFilePermissions::HeldToFilePermissions() {
  __user_cap_header_struct header{};
  __user_cap_data_struct data[2]{};
  if (!Capabilities(header, data, false)) return;
  effective_ = data[0].effective;
  if ((effective_ & kFileOverrides) == 0) return;
  // The permitted set keeps the bits; without them there the destructor could not raise the
  // effective ones again.
  data[0].effective &= ~kFileOverrides;
  changed_ = Capabilities(header, data, true);
}

HeldToFilePermissions::~HeldToFilePermissions() {
  if (!changed_) return;
  __user_cap_header_struct header{};
  __user_cap_data_struct data[2]{};
  if (!Capabilities(header, data, false)) return;
  data[0].effective = effective_;
  Capabilities(header, data, true);
}

int DamagedByKilledSaves(const std::string& path, const std::function<void(int round)>& save,
                         const std::vector<std::string>& whole, int kills) {
  // A failed set-up, here or at fork, counts all `kills` as damaged, so a test that expects 0 does
  // not pass on saves that never ran.
  if (whole.empty() || !WriteFileAtomically(path, whole[0])) return kills;
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> wait_us(0, 15000);
  int damaged = 0;
  for (int k = 0; k < kills; ++k) {
    const pid_t child = ::fork();
    if (child < 0) return kills;
    if (child == 0) {
      // The child must not fall out of this loop, or it would go on running the parent's tests.
      // Rounds start again at 1 in each child.
      for (int round = 1;; ++round) save(round);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(wait_us(random)));
    ::kill(child, SIGKILL);
    // Once the child is reaped it can write no more, so the file read next is what the kill left.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::optional<std::string> now = ReadWholeFile(path);
    if (!now || std::find(whole.begin(), whole.end(), *now) == whole.end()) ++damaged;
  }
  return damaged;
}

void TempHomeTest::SetUp() {
  dir_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir_->isValid());
  home_ = dir_->path().toStdString() + "/";
  setenv("HALCYRA_HOME", home_.c_str(), 1);
  auto backend = std::make_unique<RecordingMessageBackend>();
  // Taken before the move empties `backend`. The pointer does not own the recorder, so TearDown
  // clears it.
  messages_ = backend.get();
  SetMessageBackend(std::move(backend));
}

void TempHomeTest::TearDown() {
  ForgetPendingDesktopOpeners();
  SetMessageBackend(nullptr);
  messages_ = nullptr;
  unsetenv("HALCYRA_HOME");
  // The folder is deleted last, when HALCYRA_HOME no longer names it.
  dir_.reset();
}

NoDesktopHandlers::NoDesktopHandlers(const std::string& root) {
  const std::string empty = root + "no-desktop-handlers";
  QDir().mkpath(QString::fromStdString(empty));
  // A null value means the variable is removed, not set to empty.
  const std::vector<std::pair<const char*, const char*>> set = {
      {"XDG_DATA_DIRS", empty.c_str()}, {"XDG_DATA_HOME", empty.c_str()}, {"XDG_CONFIG_HOME", empty.c_str()},
      {"XDG_CONFIG_DIRS", empty.c_str()}, {"BROWSER", "/bin/false"}, {"XDG_CURRENT_DESKTOP", nullptr},
      {"DESKTOP_SESSION", nullptr}, {"KDE_FULL_SESSION", nullptr}, {"GNOME_DESKTOP_SESSION_ID", nullptr},
      {"MATE_DESKTOP_SESSION_ID", nullptr}};
  for (const auto& [name, value] : set) {
    const char* old = std::getenv(name);
    // The old value is copied before setenv, which may invalidate getenv's pointer; nullopt keeps
    // an unset variable apart from an empty one.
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

bool CopyDataWithMarkedLanguage(const std::string& folder, const std::string& language_file,
                                const std::string& marker) {
  std::error_code error;
  // Without an overwrite option, a file already at the destination makes the copy fail.
  std::filesystem::copy(SourceDataDir(), folder,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                        error);
  if (error) return false;
  std::ifstream in(SourceDataDir() + "strings/english.txt", std::ios::binary);
  std::ofstream out(folder + "strings/" + language_file, std::ios::binary);
  if (!in || !out) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    std::string text = line.substr(tab + 1), marked;
    std::size_t start = 0;
    while (true) {
      const auto bar = text.find('|', start);
      const std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      if (!part.empty()) {
        // 40% of the part's bytes, rounded up; the marker counts towards it. With marker "~",
        // "Open|" has a part of 4: (16 + 9) / 10 = 2, so one 'x' is added and "~Openx|" results.
        // The empty part after the bar stays empty, which keeps the number of parts.
        const std::size_t longer = (part.size() * 4 + 9) / 10;
        marked += marker + part + std::string(longer > marker.size() ? longer - marker.size() : 0, 'x');
      }
      if (bar == std::string::npos) break;
      marked += '|';
      start = bar + 1;
    }
    out << line.substr(0, tab) << '\t' << marked << "\r\n";
  }
  return static_cast<bool>(out);
}

bool ChooseFileAndAccept(QFileDialog& dialog, const std::string& path) {
  const QString wanted = QString::fromStdString(path);
  dialog.selectFile(wanted);
  if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->setText(QFileInfo(wanted).fileName());
  const QStringList chosen = dialog.selectedFiles();
  // The dialog reports absolute paths, so `path` must be absolute to match.
  if (chosen.isEmpty() || chosen.first() != wanted) return false;
  static_cast<QDialog&>(dialog).accept();  // the file dialog's own accept() is protected
  return true;
}

// A condition that already holds returns true without turning the event loop.
bool WaitFor(const std::function<bool()>& condition, int bound_ms) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > bound_ms) return condition();
    QEventLoop loop;
    // Without this timer, exec() would not return to ask the condition again.
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void WhenReady(std::function<bool()> ready, std::function<void()> act, int bound_ms, std::function<void()> given_up) {
  // On the heap because the call returns before the first tick; the handler frees both.
  auto* poll = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(poll, &QTimer::timeout, [poll, clock, ready = std::move(ready), act = std::move(act), bound_ms,
                                            given_up = std::move(given_up)] {
    // Readiness is asked before the time, so a condition that holds at the first tick past the
    // bound still runs `act`.
    const bool now = ready();
    if (!now && clock->elapsed() <= bound_ms) return;
    // Stopped before the clock is deleted, so no later tick reads it.
    poll->stop();
    delete clock;
    // A copy: `act` may turn the event loop, which may then delete the timer and this handler.
    const std::function<void()> run = now ? act : given_up;
    poll->deleteLater();
    if (run) run();
  });
  poll->start(20);
}

void WhenModal(const char* name, std::function<void(QWidget&)> act, int bound_ms) {
  const std::string wanted = name;
  auto shown = [wanted]() -> QWidget* {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || (!wanted.empty() && w->objectName().toStdString() != wanted)) return nullptr;
    return w;
  };
  WhenReady(
      [shown] { return shown() != nullptr; },
      [shown, act = std::move(act)] {
        // Becomes null if `act` deletes the window, which the check after it relies on.
        QPointer<QWidget> w(shown());
        act(*w);
        if (w && w->isVisible()) w->close();
      },
      bound_ms, [wanted] { ADD_FAILURE() << (wanted.empty() ? std::string("no modal window") : wanted) << " never showed"; });
}

void RunQueued() {
  // A zero timer fires after a pass of the loop; the second turn gives calls queued during the
  // first their chance.
  for (int turn = 0; turn < 2; ++turn) {
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    WaitFor([&turned] { return turned; });
  }
}

}  // namespace hy::test
