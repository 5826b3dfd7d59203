// Start-up of the whole program: from the process's start to its first exposed main window, against
// a bare Qt main window in the same run (this program itself, started with --bare-window). Warm
// start on a prepared home, first start on a fresh home each time; the peak memory of each child.
// Goals: warm start at most 1.5 times the bare window; first start at most 1.5 times plus the
// pauses the first start asks for; peak memory at most 1.5 times the bare window's.
// The machine's speed drifts from one second to the next (by a third and more on a shared
// machine), so each start of the program is paired with a start of the bare window just before it,
// and the goals are checked on the medians of those interleaved starts (counters "median_ms" and
// "bare_ms"); the bare window's own benchmark is kept for reference.
// The processors of a virtual machine need not be alike either: on this one a page fault costs a
// third less on some than on others, and a child starts where its parent runs. A single-threaded
// bare window started from a benchmark that stays on a quick processor would then meet that
// processor at nearly every start, and a program whose threads spread over the others would not.
// So each pair of starts begins on the next processor in turn (the children themselves may run on
// any), and every processor has its share of both.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"

namespace {

// The processors this benchmark may use, as it started.
const cpu_set_t& AllProcessors() {
  static const cpu_set_t all = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) CPU_ZERO(&set);
    return set;
  }();
  return all;
}

// Moves this benchmark to the `turn`-th of its processors (counting round); its children are given
// all of them back when they start.
void StartFromProcessor(int turn) {
  const cpu_set_t& all = AllProcessors();
  const int count = CPU_COUNT(&all);
  if (count < 2) return;
  int wanted = turn % count;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &all) || wanted-- != 0) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    return;
  }
}

// Runs a program to its end; the wall time in seconds and the peak resident memory in kB.
bool RunChild(const std::vector<std::string>& args, const std::vector<std::string>& env, double& seconds,
              long& peak_kb) {
  const cpu_set_t& all = AllProcessors();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (CPU_COUNT(&all) > 0) sched_setaffinity(0, sizeof all, &all);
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

std::string& WarmHome() {
  static std::string home;
  return home;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration starts `args`; with `paired`, a bare window is started just before it, untimed.
void Measure(benchmark::State& state, const std::vector<std::string>& args, bool fresh_home, bool paired) {
  long peak = 0, bare_peak = 0;
  std::vector<double> times, bare_times;
  int turn = 0;
  for (auto _ : state) {
    StartFromProcessor(turn++);
    QTemporaryDir fresh;
    const std::string home = fresh_home ? (fresh.path() + "/").toStdString() : WarmHome();
    double seconds = 0;
    long kb = 0;
    if (paired) {
      if (!RunChild({SelfPath(), "--bare-window"}, CommonEnv(WarmHome()), seconds, kb)) {
        state.SkipWithError("the bare window did not start and end cleanly");
        return;
      }
      bare_times.push_back(seconds * 1e3);
      bare_peak = std::max(bare_peak, kb);
    }
    if (!RunChild(args, CommonEnv(home), seconds, kb)) {
      state.SkipWithError("the program did not start and end cleanly");
      return;
    }
    state.SetIterationTime(seconds);
    times.push_back(seconds * 1e3);
    peak = std::max(peak, kb);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
  state.counters["median_ms"] = Median(times);
  if (paired) {
    state.counters["bare_ms"] = Median(bare_times);
    state.counters["bare_peak_MB"] = static_cast<double>(bare_peak) / 1024.0;
  }
}

void BM_BareQtMainWindow(benchmark::State& state) { Measure(state, {SelfPath(), "--bare-window"}, false, false); }
void BM_StartupWarm(benchmark::State& state) { Measure(state, {HALCYRA_EXE}, false, true); }
void BM_StartupFirst(benchmark::State& state) { Measure(state, {HALCYRA_EXE}, true, true); }
BENCHMARK(BM_BareQtMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_StartupWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(24);
BENCHMARK(BM_StartupFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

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
  AllProcessors();  // noted before the benchmark moves itself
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
  auto counter = [&](const char* name, const char* which) { return reporter.counters[name][which]; };
  if (reporter.counters.count("BM_StartupWarm")) {
    const double bare = counter("BM_StartupWarm", "bare_ms");
    std::printf("warm start / bare window (medians of interleaved starts, %.1f ms / %.1f ms): %.2fx (goal: at most 1.5x)\n",
                counter("BM_StartupWarm", "median_ms"), bare, counter("BM_StartupWarm", "median_ms") / bare);
    std::printf("peak memory / bare window: %.2fx (goal: at most 1.5x)\n",
                counter("BM_StartupWarm", "peak_MB") / counter("BM_StartupWarm", "bare_peak_MB"));
  }
  if (reporter.counters.count("BM_StartupFirst")) {
    // The first start's one pause: the finished user-files window stays up two seconds.
    constexpr double kPausesMs = 2000;
    const double first = counter("BM_StartupFirst", "median_ms");
    const double bare = counter("BM_StartupFirst", "bare_ms");
    std::printf("first start (median of interleaved starts): %.0f ms, %.0f ms without the %.0f ms pause = %.2fx the bare "
                "window's %.1f ms (goal: at most 1.5x)\n",
                first, first - kPausesMs, kPausesMs, (first - kPausesMs) / bare, bare);
  }
  benchmark::Shutdown();
  return 0;
}
