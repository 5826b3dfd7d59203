// Start-up of the whole program: from the process's start to its first exposed main window, against
// a bare Qt main window in the same run (this program itself, started with --bare-window). Warm
// start on a prepared home, first start on a fresh home each time; the peak memory of each child.
// Goals: warm start at most 1.5 times the bare window; first start at most 1.5 times plus the
// pauses the first start asks for; peak memory at most 1.5 times the bare window's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"

namespace {

// Runs a program to its end; the wall time in seconds and the peak resident memory in kB.
bool RunChild(const std::vector<std::string>& args, const std::vector<std::string>& env, double& seconds,
              long& peak_kb) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peak_kb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string SelfPath() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

std::vector<std::string> CommonEnv(const std::string& home) {
  return {"QT_QPA_PLATFORM=offscreen", "HALCYRA_QUIT_WHEN_SHOWN=1", "HALCYRA_HOME=" + home};
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, bool fresh_home,
             const std::string& warm_home) {
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir fresh;
    const std::string home = fresh_home ? (fresh.path() + "/").toStdString() : warm_home;
    state.ResumeTiming();
    double seconds = 0;
    long kb = 0;
    if (!RunChild(args, CommonEnv(home), seconds, kb)) {
      state.SkipWithError("the program did not start and end cleanly");
      return;
    }
    state.SetIterationTime(seconds);
    peak = std::max(peak, kb);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

std::string& WarmHome() {
  static std::string home;
  return home;
}

void BM_BareQtMainWindow(benchmark::State& state) { Measure(state, {SelfPath(), "--bare-window"}, false, WarmHome()); }
void BM_StartupWarm(benchmark::State& state) { Measure(state, {HALCYRA_EXE}, false, WarmHome()); }
void BM_StartupFirst(benchmark::State& state) { Measure(state, {HALCYRA_EXE}, true, WarmHome()); }
BENCHMARK(BM_BareQtMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_StartupWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_StartupFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

int BareWindow(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(800, 600);
  window.show();
  auto quit_when_exposed = [&] {
    if (window.windowHandle() && window.windowHandle()->isExposed()) QCoreApplication::exit(0);
  };
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, quit_when_exposed);
  poll.start(0);
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) return BareWindow(argc, argv);
  QTemporaryDir warm;
  WarmHome() = (warm.path() + "/").toStdString();
  double seconds = 0;
  long kb = 0;
  // The warm home: one first start makes the user's files.
  if (!RunChild({HALCYRA_EXE}, CommonEnv(WarmHome()), seconds, kb)) {
    std::fprintf(stderr, "The program did not start: %s\n", HALCYRA_EXE);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  hy::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.seconds;
  auto peak = [&](const char* name) { return reporter.counters[name]["peak_MB"]; };
  if (t.count("BM_BareQtMainWindow") && t.count("BM_StartupWarm")) {
    std::printf("warm start / bare window: %.2fx (goal: at most 1.5x)\n",
                t["BM_StartupWarm"] / t["BM_BareQtMainWindow"]);
    std::printf("peak memory / bare window: %.2fx (goal: at most 1.5x)\n",
                peak("BM_StartupWarm") / peak("BM_BareQtMainWindow"));
  }
  if (t.count("BM_BareQtMainWindow") && t.count("BM_StartupFirst"))
    std::printf("first start / bare window: %.2fx, %.2f s above the bare window (the pauses asked for included)\n",
                t["BM_StartupFirst"] / t["BM_BareQtMainWindow"], t["BM_StartupFirst"] - t["BM_BareQtMainWindow"]);
  benchmark::Shutdown();
  return 0;
}
